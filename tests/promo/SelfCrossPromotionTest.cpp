// The self cross-promotion standing in for an interstitial, on the real
// promotion screen under a mediation manager with no ad units: ready only for
// another app, shown with the banners hidden, and closed by one tap that runs
// one close and one refresh however often it was shown.
#include "PromoFixture.h"
#include "content/game/PromotionScreen.h"
#include "game/ads/AdsMediatorManagerWex.h"

class SelfCrossPromotionTest : public PromoFixture {
protected:
    void Build(const std::string& descriptor) {
        server.Serve("/self.json", {.body = descriptor});
        engine::GameObject* root = engine::GameObject::Create("AdsMediatorManagerWex");
        manager = root->AddComponent<AdsMediatorManagerWex>();
        content::BuildPromotionScreen(*root, *manager);
        promo = static_cast<SelfCrossPromotionHandler*>(manager->promotionHandler.get());
        promo->configFileUrl = server.Url("/self.json");
        promo->descriptorTimeoutSeconds = promo->iconTimeoutSeconds = 1;
        close = promo->closeBtn->GetComponent<engine::Button>();
        ASSERT_TRUE(Settle());
    }
    AdsMediatorManagerWex* manager = nullptr;
    SelfCrossPromotionHandler* promo = nullptr;
    engine::Button* close = nullptr;
};

TEST_F(SelfCrossPromotionTest, OnlyTheGameItselfIsNeverReady) {
    Build(Descriptor(1, {"com.citycab.taxidriver"}));
    EXPECT_FALSE(promo->isLoaded());
    EXPECT_EQ(promo->_currentDesc->Items.size(), 1u);  // kept, unlike on the panels
    manager->ShowMediatorInterstitial();
    EXPECT_FALSE(manager->isCrossPromoShow);
    EXPECT_FALSE(manager->PromotionObject->activeSelf());
}

TEST_F(SelfCrossPromotionTest, ShowsOverHiddenBannersAndOneTapClosesOnceAfterManyShows) {
    Build(Descriptor(1, {"com.a.one"}));
    ASSERT_TRUE(promo->isLoaded());
    for (int show = 1; show <= 3; ++show) {
        SCOPED_TRACE(show);
        manager->isRectBannerShowing = true;  // a rectangle banner is up
        manager->ShowMediatorInterstitial();
        ASSERT_TRUE(manager->isCrossPromoShow);
        EXPECT_TRUE(manager->PromotionObject->activeSelf());
        EXPECT_TRUE(promo->isrecthide);
        EXPECT_FALSE(manager->isRectBannerShowing);
        EXPECT_TRUE(promo->PromoImage->sprite);

        engine::Debug::ClearCaptured();
        OpenedUrls().clear();
        ASSERT_TRUE(promo->PlayBtn->Press());
        EXPECT_EQ(OpenedUrls(), std::vector<std::string>{"https://apps.example.com/details?id=com.a.one"});

        ASSERT_TRUE(close->Press());
        EXPECT_EQ(Lines("CloseButtonClick"), 1);
        EXPECT_FALSE(manager->isCrossPromoShow);
        EXPECT_FALSE(manager->PromotionObject->activeSelf());
        EXPECT_FALSE(promo->isrecthide);
        // The rectangle banner was asked for again, not refused as if the promotion were still up.
        EXPECT_EQ(Lines("Return from show rect cross promo "), 0);
        ASSERT_TRUE(Settle());
        EXPECT_TRUE(promo->isLoaded());  // the close's refresh chose the next app
    }
}
