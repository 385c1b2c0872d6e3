#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderService.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextureFactory.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/SpriteLibrary.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiPalette.h"
#include "engine/ui/detail/SpriteCoverage.h"
#include "tests/support/TempFolder.h"

using namespace engine;

namespace {

struct Shot {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    // Screen pixel with the origin at the bottom-left, as widgets report their rects.
    Color At(int x, int y) const {
        const uint8_t* p = &rgba[(static_cast<size_t>(h - 1 - y) * w + x) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
    }
};

float Luma(Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

float ColorDistance(Color a, Color b) {
    return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
}

class Offscreen : public ::testing::Test {
protected:
    void SetUp() override {
        engine_ = std::make_unique<Engine>();
        render_ = engine_->AddService(std::make_unique<RenderService>(
            RenderOptions{.backend = RenderBackend::Headless, .width = 1280, .height = 720, .quality = 2}));
        if (render_->backend() != RenderBackend::Headless)
            GTEST_SKIP() << "no offscreen GL: " << render_->failure();
        Camera* cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
        cam->gameObject()->SetTag("MainCamera");
        cam->transform()->SetPosition({0, 4, -10});
        cam->transform()->LookAt(Vector3{0, 0.5f, 0});
        Light* sun = GameObject::Create("Sun")->AddComponent<Light>();
        RenderSettings::ApplyLook(RenderLook::Day(), sun);
        auto mat = std::make_shared<Material>("Lit");
        auto add = [&](MeshPtr mesh, Vector3 at, Color c) {
            GameObject* go = GameObject::Create("Mesh");
            go->transform()->SetPosition(at);
            go->AddComponent<MeshFilter>()->mesh = std::move(mesh);
            auto* r = go->AddComponent<MeshRenderer>();
            r->sharedMaterial = mat;
            r->SetColor(c);
        };
        add(MeshBuilder::MakePlane(200, 200), {0, 0, 0}, Color::Hex(0x6DBB4A));
        add(MeshBuilder::MakeBevelledBox({1.8f, 1.5f, 4.2f}, 0.2f), {-3, 0.75f, 2}, UiPalette::taxiYellow);
        add(MeshBuilder::MakeSphere(1.0f, 16), {2.5f, 1, 1}, UiPalette::accentRed);
        add(MeshBuilder::MakeCylinder(0.6f, 3, 16), {0, 1.5f, 6}, UiPalette::accentBlue);

        Canvas* canvas = UiFactory::CreateCanvas("HUD");
        panel_ = UiFactory::Panel(canvas->gameObject(), UiRect::At(UiAnchor::TopLeft, {40, -40}, {700, 220}));
        label_ = UiFactory::Label(panel_->gameObject(), "Fare 1250", UiRect::Fill(20), UiFontSizes::title,
                                  UiPalette::ink, TextAnchor::MiddleLeft, true);
        button_ = UiFactory::MakeButton(canvas->gameObject(), "PlayButton", "PLAY",
                                        UiRect::At(UiAnchor::BottomRight, {-60, 60}, {420, 180}));
    }
    void TearDown() override { engine_.reset(); }

    Shot Take() {
        Shot s;
        EXPECT_TRUE(render_->ReadPixels(s.rgba, s.w, s.h));
        return s;
    }

    std::unique_ptr<Engine> engine_;
    RenderService* render_ = nullptr;
    Image* panel_ = nullptr;
    Text* label_ = nullptr;
    Button* button_ = nullptr;
};

}  // namespace

TEST_F(Offscreen, SceneAndInterfaceAppearInTheFrame) {
    engine_->Frame(1.0 / 60);
    Shot s = Take();
    ASSERT_EQ(s.w, 1280);
    ASSERT_EQ(s.h, 720);

    // Not blank: the luminance varies across the frame.
    double sum = 0, sq = 0;
    for (int y = 0; y < s.h; y += 4)
        for (int x = 0; x < s.w; x += 4) {
            double l = Luma(s.At(x, y));
            sum += l, sq += l * l;
        }
    const double n = (s.w / 4) * (s.h / 4);
    EXPECT_GT(std::sqrt(sq / n - (sum / n) * (sum / n)), 0.08);

    // The button's colour where the button is (left of its label).
    ScreenRect b = button_->GetComponent<RectTransform>()->screenRect();
    Color sample = s.At(static_cast<int>(b.x + b.width * 0.1f), static_cast<int>(b.center().y));
    EXPECT_LT(ColorDistance(sample, UiPalette::taxiYellow), 0.12f)
        << sample.r << " " << sample.g << " " << sample.b;

    // Text: dark pixels inside the label, and the panel white around it.
    ScreenRect t = label_->GetComponent<RectTransform>()->screenRect();
    int ink = 0;
    for (int y = static_cast<int>(t.y); y < static_cast<int>(t.y + t.height); ++y)
        for (int x = static_cast<int>(t.x); x < static_cast<int>(t.x + t.width); ++x)
            if (Luma(s.At(x, y)) < 0.35f) ++ink;
    EXPECT_GT(ink, 800);
    ScreenRect p = panel_->GetComponent<RectTransform>()->screenRect();
    EXPECT_GT(Luma(s.At(static_cast<int>(p.x + p.width - 12), static_cast<int>(p.center().y))), 0.9f);

    // Sky (near the horizon at this camera pitch) above, the lit ground below.
    Color sky = s.At(640, 715);
    EXPECT_LT(ColorDistance(sky, RenderSettings::skyHorizonColor), 0.3f);
    EXPECT_GT(sky.b, sky.r);
    Color ground = s.At(640, 40);
    EXPECT_GT(ground.g, ground.r);
    EXPECT_GT(ground.g, ground.b);

    // The PNG holds the same frame.
    // TAXI_KEEP_SHOT keeps it at a known place, for looking at.
    const testkit::TempFolder temp("taxi-offscreen-test");
    const std::string path =
        std::getenv("TAXI_KEEP_SHOT")
            ? (std::filesystem::temp_directory_path() / "render_offscreen_test.png").string()
            : (temp / "shot.png").string();
    ASSERT_TRUE(render_->SaveScreenshot(path));
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&img, path.c_str()));
    EXPECT_EQ(img.width, 1280u);
    EXPECT_EQ(img.height, 720u);
    png_image_free(&img);
}

TEST_F(Offscreen, EveryQualityLevelDrawsWithoutErrors) {
    Debug::ClearCaptured();
    for (int q = 0; q < QualitySettings::kLevels; ++q) {
        QualitySettings::SetQualityLevel(q);
        engine_->Frame(1.0 / 60);
        Shot s = Take();
        // The yellow car body is on screen at every level (lit differently, shadowed or not).
        int yellow = 0;
        for (int y = 0; y < s.h; y += 2)
            for (int x = 0; x < s.w / 2; x += 2) {
                Color c = s.At(x, y);
                if (c.r > 0.55f && c.g > 0.4f && c.b < 0.3f) ++yellow;
            }
        EXPECT_GT(yellow, 1000) << "quality " << q;
    }
    for (const LogLine& l : Debug::Captured()) EXPECT_NE(l.level, LogLevel::Error) << l.text;
    QualitySettings::SetQualityLevel(2);
}

TEST(OffscreenNull, NullRendererRunsWithoutGl) {
    Engine engine;
    auto* rs =
        engine.AddService(std::make_unique<RenderService>(RenderOptions{.backend = RenderBackend::Null}));
    GameObject::Create("Cam")->AddComponent<Camera>();
    engine.RunFrames(3);
    EXPECT_EQ(rs->backend(), RenderBackend::Null);
    EXPECT_EQ(rs->framesRendered(), 3u);
    EXPECT_FALSE(rs->SaveScreenshot("/nonexistent/shot.png"));
}

// A guide ribbon on the ground and a light column against the sky, as the route
// line and the destination marker draw them: the tiled ribbon repeats its
// chevrons along the whole line (stretched, one segment shows one), and the
// column keeps its colour over the sky.
TEST_F(Offscreen, TiledRibbonsRepeatTheirMarksAndLightColumnsShowAgainstTheSky) {
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    auto ribbon = [](const char* name, LineTextureMode mode, float z) {
        auto* line = GameObject::Create(name)->AddComponent<LineRenderer>();
        line->alignment = LineAlignment::Flat;
        line->SetWidth(1.6f);
        line->SetPositions({{-9, 0.35f, z}, {9, 0.35f, z}});
        auto mat = std::make_shared<Material>("Ribbon", Color::white(), Shading::Transparent);
        mat->mainTexture =
            TextureFactory::Chevrons(Color::Hex(0x35C46A), Color::Hex(0x1E7F43), Color::white());
        line->material = mat;
        line->textureMode = mode;
        line->tileLength = 2.0f;
        return line;
    };
    ribbon("Tiled", LineTextureMode::Tile, -2.5f);
    ribbon("Stretched", LineTextureMode::Stretch, 0.0f);
    auto* column = GameObject::Create("Column")->AddComponent<LineRenderer>();
    column->SetPositions({{6, 0, 12}, {6, 60, 12}});
    column->SetWidth(3.0f);
    column->SetColor(Color{0.4f, 0.95f, 0.58f, 0.9f});
    column->material = std::make_shared<Material>("Column", Color::white(), Shading::Transparent);
    column->material->mainTexture = TextureFactory::Beam();
    engine_->Frame(1.0 / 60);
    Shot s = Take();

    // Bands of the white chevron mark met walking along each ribbon's centre line on screen.
    auto markBands = [&](float z) {
        int bands = 0;
        bool inMark = false;
        for (float x = -8.5f; x <= 8.5f; x += 0.05f) {
            const Vector3 p = cam->WorldToScreenPoint({x, 0.35f, z});
            const Color c = s.At(static_cast<int>(p.x), static_cast<int>(p.y));
            const bool mark = Luma(c) > 0.75f;
            bands += mark && !inMark;
            inMark = mark;
        }
        return bands;
    };
    EXPECT_GE(markBands(-2.5f), 7) << "18 m of ribbon at 2 m a chevron";
    EXPECT_LE(markBands(0.0f), 2) << "one segment stretched over one chevron";

    // A point of the column seen over the horizon, in the top part of the frame.
    Vector3 up = cam->WorldToScreenPoint({6, 2, 12});
    for (float y = 2; y < 60 && up.y < s.h * 0.8f; y += 0.5f) up = cam->WorldToScreenPoint({6, y, 12});
    ASSERT_TRUE(up.y >= s.h * 0.8f && up.y < s.h) << "the sample lies over the sky";
    const Color c = s.At(static_cast<int>(up.x), static_cast<int>(up.y));
    EXPECT_GT(c.g, c.b) << "green over the blue sky: " << c.r << " " << c.g << " " << c.b;
    EXPECT_GT(c.g, c.r);
}

TEST_F(Offscreen, LinesAndParticlesAreCulledByTheCameraLayerMask) {
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    constexpr int kHidden = 11;
    // A wide bright line across the view on a layer the camera leaves out, and one it draws.
    auto line = [](float z, int layer) {
        GameObject* go = GameObject::Create("Line");
        go->SetLayer(layer);
        auto* l = go->AddComponent<LineRenderer>();
        l->alignment = LineAlignment::Flat;
        l->SetWidth(1.2f);
        l->SetColor(Color::Hex(0xFF00FF));
        l->SetPositions({{-6, 0.3f, z}, {6, 0.3f, z}});
        l->material = std::make_shared<Material>("Line", Color::white(), Shading::Unlit);
        return l;
    };
    line(-3.0f, 0);
    line(-5.5f, kHidden);
    GameObject* sparks = GameObject::Create("Sparks");
    sparks->SetLayer(kHidden);
    sparks->transform()->SetPosition({0, 2, -4});
    auto* ps = sparks->AddComponent<ParticleSystem>();
    ps->settings.rate = 0;
    ps->settings.speedMin = ps->settings.speedMax = 0;
    ps->settings.gravity = Vector3::zero();
    ps->settings.lifetimeMin = ps->settings.lifetimeMax = 10;
    ps->settings.sizeStart = ps->settings.sizeEnd = 3.0f;
    ps->settings.colorStart = ps->settings.colorEnd = Color::Hex(0xFF00FF);
    ps->Emit(20);
    cam->cullingMask &= ~(1u << kHidden);
    engine_->Frame(1.0 / 60);
    Shot s = Take();
    auto magenta = [&](const Vector3& world) {
        const Vector3 p = cam->WorldToScreenPoint(world);
        const Color c = s.At(static_cast<int>(p.x), static_cast<int>(p.y));
        return c.r > 0.8f && c.b > 0.8f && c.g < 0.3f;
    };
    EXPECT_TRUE(magenta({0, 0.3f, -3.0f})) << "the line on a drawn layer";
    EXPECT_FALSE(magenta({0, 0.3f, -5.5f})) << "the line on a layer left out";
    EXPECT_FALSE(magenta({0, 2, -4})) << "particles on a layer left out";

    cam->cullingMask |= 1u << kHidden;
    engine_->Frame(1.0 / 60);
    s = Take();
    EXPECT_TRUE(magenta({0, 0.3f, -5.5f}));
    EXPECT_TRUE(magenta({0, 2, -4}));
}

TEST_F(Offscreen, ShadowMapLevelsDarkenTheGroundBehindTheShapes) {
    // The same frame at the default level (no shadow map) and at each level with one:
    // the shadows are the large areas that turn darker (about 1200 samples here, 3 without).
    engine_->Frame(1.0 / 60);
    const Shot plain = Take();
    for (int q = 3; q < QualitySettings::kLevels; ++q) {
        QualitySettings::SetQualityLevel(q);
        engine_->Frame(1.0 / 60);
        const Shot shadowed = Take();
        int darker = 0;
        for (int y = 0; y < plain.h / 2; y += 2)
            for (int x = 0; x < plain.w; x += 2)
                if (Luma(shadowed.At(x, y)) < 0.7f * Luma(plain.At(x, y))) ++darker;
        EXPECT_GT(darker, 600) << "quality " << q << " ("
                               << (QualitySettings::Level(q).perPixelLighting ? "per pixel" : "per vertex")
                               << ")";
    }
    QualitySettings::SetQualityLevel(2);
}

TEST_F(Offscreen, TargetCameraWithAnIntervalKeepsItsPictureBetweenDraws) {
    // A camera drawing a plain colour into a texture that covers the whole screen.
    auto target = Texture::CreateRenderTarget(64, 64, "Interval");
    Camera* cam = GameObject::Create("Target Camera")->AddComponent<Camera>();
    cam->targetTexture = target;
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->cullingMask = 0;
    cam->depth = -10;
    cam->renderInterval = 2;
    Canvas* canvas = UiFactory::CreateCanvas("Picture");
    canvas->sortingOrder = 100;
    Image* picture = UiFactory::Panel(canvas->gameObject(), UiRect::Fill(), Color::white());
    picture->sprite = nullptr;
    picture->texture = target;
    const Color colours[] = {Color::Hex(0xFF0000), Color::Hex(0x0000FF), Color::Hex(0x00FF00),
                             Color::Hex(0xFFFF00), Color::Hex(0xFF00FF)};
    // The first frame always draws, then every second one: each frame shows the colour last drawn.
    const int shown[] = {0, 1, 1, 3, 3};
    for (int f = 0; f < 5; ++f) {
        cam->backgroundColor = colours[f];
        engine_->Frame(1.0 / 60);
        const Shot s = Take();
        EXPECT_LT(ColorDistance(s.At(s.w / 2, s.h / 2), colours[shown[f]]), 0.1f) << "frame " << f;
    }
}

// Every interface sprite, as the HUD draws them (rounded panels sliced, icons and
// discs whole, tinted and translucent), looks the same whether its uniform middle
// is filled plain and its empty corners left out or the whole quad is sampled.
TEST_F(Offscreen, SpritesDrawnInPlainAndSampledPartsMatchTheWholeSprite) {
    Canvas* canvas = UiFactory::CreateCanvas("Sprites");
    canvas->sortingOrder = 100;
    UiFactory::Scrim(canvas->gameObject())->color = Color::Hex(0x3A3D42);
    std::vector<std::shared_ptr<Sprite>> sprites;
    int cell = 0;
    for (const std::string& name : SpriteLibrary::Names()) {
        sprites.push_back(SpriteLibrary::Get(name));
        const bool sliced = sprites.back()->sliced();
        const Vector2 at{40.0f + (cell % 7) * 265.0f, -30.0f - (cell / 7) * 205.0f};
        Image* img =
            UiFactory::Icon(canvas->gameObject(), name,
                            UiRect::At(UiAnchor::TopLeft, at, sliced ? Vector2{250, 90} : Vector2{190, 190}),
                            cell % 2 ? UiPalette::hudBadge : Color::white());
        img->preserveAspect = false;
        if (sliced) img->type = ImageType::Sliced;
        ++cell;
    }
    engine_->Frame(1.0 / 60);
    const Shot parts = Take();
    // The coverage is in use: the round button's middle is plain, the panel's middle too.
    ASSERT_TRUE(SpriteLibrary::Get("Circle")->coverage);
    EXPECT_TRUE(SpriteLibrary::Get("Circle")->coverage->trimmed);
    EXPECT_TRUE(SpriteLibrary::Get("RoundedPanel")->coverage->uniformCentre);

    for (auto& s : sprites) s->coverage = std::make_shared<const detail::SpriteCoverage>();  // sample it all
    engine_->Frame(1.0 / 60);
    const Shot whole = Take();
    for (auto& s : sprites) s->coverage.reset();

    int differing = 0, worst = 0;
    for (size_t i = 0; i < parts.rgba.size(); ++i) {
        const int d = std::abs(parts.rgba[i] - whole.rgba[i]);
        worst = std::max(worst, d);
        if (d > 1) ++differing;
    }
    EXPECT_LE(worst, 2) << differing << " channel values differ by more than 1";
}

// Plain and sampled triangles land in separate draws, yet overlapping ones keep
// the order they were given: a plain square over a star over a disc over a plain panel.
TEST_F(Offscreen, PlainAndSampledOverlaysKeepTheirOrderAndColours) {
    Canvas* canvas = UiFactory::CreateCanvas("Stack");
    canvas->sortingOrder = 100;
    GameObject* root = canvas->gameObject();
    auto add = [&](const char* sprite, float size, Color c) {
        Image* img = UiFactory::Icon(root, sprite, UiRect::Center({size, size}), c);
        if (!sprite[0]) img->sprite = nullptr;  // plain
    };
    add("", 600, UiPalette::accentRed);
    add("Circle", 400, UiPalette::accentGreen);
    add("Star", 160, Color::white());
    add("", 30, UiPalette::accentBlue);
    engine_->Frame(1.0 / 60);
    const Shot s = Take();
    const int cx = s.w / 2, cy = s.h / 2;
    auto at = [&](float ux, float uy) { return s.At(cx + int(ux * s.h / 1080), cy + int(uy * s.h / 1080)); };
    EXPECT_LT(ColorDistance(at(0, 0), UiPalette::accentBlue), 0.05f);     // the square on top
    EXPECT_LT(ColorDistance(at(0, 50), Color::white()), 0.05f);           // the star's top point
    EXPECT_LT(ColorDistance(at(150, 0), UiPalette::accentGreen), 0.05f);  // the disc's middle
    EXPECT_LT(ColorDistance(at(190, 150), UiPalette::accentRed), 0.05f);  // the panel past the disc's rim
}

TEST(OffscreenTextures, LevelsWithoutSmoothTexturesShowTexelsUnblended) {
    // A 2x2 black and white checker magnified over the whole view, unlit: read texel by
    // texel only the two colours appear; filtered, the greys between them as well.
    Engine engine;
    auto* rs = engine.AddService(std::make_unique<RenderService>(
        RenderOptions{.backend = RenderBackend::Headless, .width = 320, .height = 180, .quality = 2}));
    if (rs->backend() != RenderBackend::Headless) GTEST_SKIP() << "no offscreen GL: " << rs->failure();
    Camera* cam = GameObject::Create("Cam")->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->transform()->SetPositionAndRotation({0, 6, 0}, Quaternion::Euler(90, 0, 0));
    auto mat = std::make_shared<Material>("Checker", Color::white(), Shading::Unlit);
    GameObject* plane = GameObject::Create("Plane");
    plane->AddComponent<MeshFilter>()->mesh = MeshBuilder::MakePlane(40, 40);
    plane->AddComponent<MeshRenderer>()->sharedMaterial = mat;
    for (TextureFilter filter : {TextureFilter::Linear, TextureFilter::Mipmapped}) {
        auto checker = std::make_shared<Texture>(2, 2, Color::white(), "Checker");
        checker->filter = filter;
        checker->FillRect(0, 0, 1, 1, Color::black());
        checker->FillRect(1, 1, 1, 1, Color::black());
        checker->MarkDirty();
        mat->mainTexture = checker;
        for (int q = 0; q < QualitySettings::kLevels; ++q) {
            QualitySettings::SetQualityLevel(q);
            engine.Frame(1.0 / 60);
            Shot s;
            ASSERT_TRUE(rs->ReadPixels(s.rgba, s.w, s.h));
            int between = 0;
            for (int x = 0; x < s.w; ++x)
                if (const float l = Luma(s.At(x, s.h / 3)); l > 0.1f && l < 0.9f) ++between;
            if (QualitySettings::Level(q).smoothTextures)
                EXPECT_GT(between, 20) << "quality " << q;
            else
                EXPECT_EQ(between, 0) << "quality " << q;
        }
    }
    QualitySettings::SetQualityLevel(2);
}
