// The ride's controls on the real HUD and the real ad network: a banner along
// the bottom lifts the pedals, arrows and gauges just clear of it, leaves the
// widgets already above it where they are, and they come back when it goes.
#include "AdsFixture.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/BannerClearance.h"

namespace {

float Bottom(const char* name) {
    engine::GameObject* go = engine::GameObject::Find(name);
    EXPECT_NE(go, nullptr) << name;
    return go ? go->GetComponent<engine::RectTransform>()->screenRect().y : -1;
}

}  // namespace

class BannerClearanceOnTheRide : public AdsFixture {};

TEST_F(BannerClearanceOnTheRide, ControlsRiseAboveABottomBannerAndComeBack) {
    engine::Screen::SetSize(1280, 720);
    game->AddService(std::make_unique<engine::EventSystem>());
    game->AddService(std::make_unique<engine::PhysicsWorld>());
    Network(R"({"default": {"latency": 0.2}})");
    Services();
    game->scenes().LoadSceneNow("_GamePlay");
    Run(3.0);  // the bring-up and the first loads

    const char* covered[] = {"Accelerator", "Brake", "SteerLeft", "FuelGauge", "DamageGauge"};
    std::vector<float> before;
    for (const char* w : covered) before.push_back(Bottom(w));
    const float handbrake = Bottom("Handbrake");

    AdMob::bannerShow();
    Frames(2);
    ASSERT_EQ(VisibleBanners().size(), 1u);
    const float banner = BannerClearance::BottomBannerPixels();
    ASSERT_GT(banner, 0.0f);
    for (size_t i = 0; i < std::size(covered); ++i) {
        ASSERT_LT(before[i], banner) << covered[i] << " starts under the banner";
        EXPECT_GE(Bottom(covered[i]), banner) << covered[i];
        EXPECT_LT(Bottom(covered[i]), banner + 20) << covered[i] << " rises just clear, not further";
    }
    EXPECT_EQ(Bottom("Handbrake"), handbrake) << "already above the banner";

    AdMob::bannerHide();
    Frames(2);
    EXPECT_EQ(BannerClearance::BottomBannerPixels(), 0.0f);
    for (size_t i = 0; i < std::size(covered); ++i) EXPECT_EQ(Bottom(covered[i]), before[i]) << covered[i];
}
