// The minimap camera: a top-down orthographic view into its own render
// texture that follows whichever player object it was last told about, and
// its image placed in the top-right corner of a HUD canvas.
#include <gtest/gtest.h>

#include "content/city/CityLayers.h"
#include "content/city/MinimapCamera.h"
#include "engine/core/Engine.h"
#include "engine/core/Template.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"

using namespace engine;
using content::MinimapCamera;

TEST(MinimapCamera, FollowsThePlayerItIsToldAbout) {
    Engine engine;
    MinimapCamera* map = MinimapCamera::Create();
    Camera* cam = map->camera();
    ASSERT_NE(cam, nullptr);
    ASSERT_TRUE(map->texture());
    EXPECT_TRUE(map->texture()->isRenderTarget());
    EXPECT_EQ(cam->targetTexture, map->texture());
    EXPECT_TRUE(cam->orthographic);
    EXPECT_NE(cam->cullingMask & content::city_layers::kMapMarkerMask, 0u);

    GameObject* first = GameObject::Create("Taxi1");
    first->transform()->SetPosition({100, 0, -50});
    GameObject* second = GameObject::Create("Taxi2");
    second->transform()->SetPosition({-200, 0, 300});
    map->SetPlayer(first);
    engine.Frame(1.0 / 60);
    Vector3 p = map->transform()->position();
    EXPECT_NEAR(p.x, 100, 1e-3);
    EXPECT_NEAR(p.z, -50, 1e-3);
    EXPECT_GT(p.y, 50);
    EXPECT_LT(Vector3::Distance(map->transform()->forward(), Vector3::down()), 1e-3f);

    first->transform()->SetPosition({120, 0, -50});
    engine.Frame(1.0 / 60);
    EXPECT_NEAR(map->transform()->position().x, 120, 1e-3);

    // A swapped taxi takes over; a destroyed one leaves the map where it was.
    map->SetPlayer(second);
    engine.Frame(1.0 / 60);
    EXPECT_NEAR(map->transform()->position().z, 300, 1e-3);
    Destroy(second);
    engine.Frame(1.0 / 60);
    engine.Frame(1.0 / 60);
    EXPECT_EQ(map->player(), nullptr);
}

TEST(MinimapCamera, ImageSitsInTheTopRightOfTheHud) {
    Engine engine;
    Canvas* canvas = UiFactory::CreateCanvas("HUD");
    MinimapCamera* map = MinimapCamera::Create();
    Image* img = map->AddToCanvas(canvas->gameObject());
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->texture, map->texture());
    engine.Frame(1.0 / 60);
    auto* frame = img->transform()->parent()->gameObject()->GetComponent<RectTransform>();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->anchorMin, (Vector2{1, 1}));
    EXPECT_NEAR(frame->sizeDelta.x, 332, 1);
    EXPECT_EQ(map->AddToCanvas(nullptr), nullptr);
}
