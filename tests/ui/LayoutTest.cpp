/*
 * Checks how canvas units become screen pixels and how a widget's own scale and rotation change
 * its screen rectangle. The first test resizes the screen under one canvas and reads the scale
 * back at once, with no frame in between, then places nodes and compares their pixel rectangles
 * with the same arithmetic done by hand. The second keeps the fixture's 1280x720 screen, so 2/3
 * turns its units into pixels.
 */
#include <cmath>

#include "UiFixture.h"
#include "engine/core/Quaternion.h"

using namespace engine;

TEST_F(UiFixture, CanvasScalesTheReferenceLayoutToTheScreen) {
    struct Case {
        int w, h;
        float scale;
    };
    // The default: the whole reference fits, whatever the screen's shape.
    const Case expand[] = {{1920, 1080, 1.0f},        {1280, 720, 2.0f / 3.0f},
                           {3840, 2160, 2.0f},        {2560, 1080, 1.0f},
                           {1600, 720, 2.0f / 3.0f},  {1024, 768, 1024.0f / 1920.0f},
                           {720, 1280, 720.0f / 1920}};
    // Expand takes the smaller of width/1920 and height/1080. At 1024x768 that is min(0.533,
    // 0.711) = 0.533, so the root frame is 1920 wide and 768/0.533 = 1440 high: the spare room
    // shows up as extra units, never as fewer than the reference.
    for (const Case& c : expand) {
        Screen::SetSize(c.w, c.h);
        EXPECT_NEAR(canvas_->scaleFactor(), c.scale, 1e-4f) << c.w << "x" << c.h;
        const RectTransform::Frame f = canvas_->RootFrame();
        EXPECT_GE(f.max.x - f.min.x, 1920.0f - 1e-2f) << c.w << "x" << c.h;
        EXPECT_GE(f.max.y - f.min.y, 1080.0f - 1e-2f) << c.w << "x" << c.h;
    }
    // Blending the two ratios halfway in log space.
    canvas_->screenMatch = CanvasScreenMatch::MatchWidthOrHeight;
    const Case blend[] = {{1920, 1080, 1.0f},
                          {1280, 720, 2.0f / 3.0f},
                          {3840, 2160, 2.0f},
                          {2560, 1080, std::sqrt(4.0f / 3.0f)}};
    // At 2560x1080 the ratios are 4/3 and 1, and their halfway point in log space is the geometric
    // mean, sqrt(4/3) = 1.155, where Expand gave 1.
    for (const Case& c : blend) {
        Screen::SetSize(c.w, c.h);
        EXPECT_NEAR(canvas_->scaleFactor(), c.scale, 1e-4f) << c.w << "x" << c.h;
    }
    canvas_->screenMatch = CanvasScreenMatch::Expand;
    Screen::SetSize(1280, 720);
    // The minimap corner: 320x320 reference units, 20 from the top-right corner.
    RectTransform* map =
        UiFactory::Node(root(), "Map", UiRect::At(UiAnchor::TopRight, {-20, -20}, {320, 320}));
    ScreenRect r = map->screenRect();
    const float k = 2.0f / 3.0f;
    EXPECT_NEAR(r.width, 320 * k, 1e-3f);
    EXPECT_NEAR(r.height, 320 * k, 1e-3f);
    // Screen y grows upwards, so the top edge is y + height. The 20-unit margin shrinks with the
    // canvas to 13.3 px, which puts the right edge at 1266.7.
    EXPECT_NEAR(r.x + r.width, 1280 - 20 * k, 1e-3f);
    EXPECT_NEAR(r.y + r.height, 720 - 20 * k, 1e-3f);
    // Stretched children follow their parent's rect.
    RectTransform* inner = UiFactory::Node(map->gameObject(), "Inner", UiRect::Fill(10));
    ScreenRect ir = inner->screenRect();
    EXPECT_NEAR(ir.x, r.x + 10 * k, 1e-3f);
    EXPECT_NEAR(ir.width, (320 - 20) * k, 1e-3f);
}

TEST_F(UiFixture, TransformScaleAndRotationActAroundThePivot) {
    RectTransform* w =
        UiFactory::Node(root(), "Wheel", UiRect::At(UiAnchor::BottomLeft, {300, 300}, {200, 100}));
    w->pivot = {0.5f, 0.5f};
    // Read after the pivot is set, since the later checks compare against this point.
    const Vector2 pivotBefore = w->ScreenPosition();
    w->transform()->SetLocalScale({2, 2, 1});
    ScreenRect scaled = w->screenRect();
    EXPECT_NEAR(scaled.width, 400 * 2.0f / 3.0f, 1e-3f);
    EXPECT_NEAR(scaled.center().x, pivotBefore.x, 1e-3f);
    // Back to unit scale so that the turn is measured alone.
    w->transform()->SetLocalScale({1, 1, 1});
    w->transform()->SetLocalRotation(Quaternion::Euler(0, 0, 90));
    ScreenRect turned = w->screenRect();
    EXPECT_NEAR(turned.width, 100 * 2.0f / 3.0f, 1e-2f);
    EXPECT_NEAR(turned.height, 200 * 2.0f / 3.0f, 1e-2f);
    // Turned, the wheel reaches 66.7 px up and 33.3 px sideways from its pivot, so 60 px is inside
    // vertically and outside horizontally. Unturned, both answers would be the other way round.
    EXPECT_TRUE(w->ContainsScreenPoint(pivotBefore + Vector2{0, 60}));
    EXPECT_FALSE(w->ContainsScreenPoint(pivotBefore + Vector2{60, 0}));
}
