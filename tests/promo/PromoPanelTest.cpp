// The promotion panels against a loopback server, built by the menu pages'
// own panel builder: a first run without a cache, later runs with a newer and
// a not-newer descriptor, a shrunken list, failing downloads, an unreadable
// cache, two panels of one class, an empty list, and taps after refreshes.
#include "PromoFixture.h"
#include "content/game/PromoPanel.h"
#include "engine/io/AtomicFile.h"
#include "game/promo/NativeAdsUtils.h"

using Pellix::SelfCrossPromo::NativeAdsUtils;

namespace {

struct Panel {
    CrossPromoPanelHandler* handler;
    engine::Button* play;
    engine::GameObject* close;
};

}  // namespace

class PromoPanelTest : public PromoFixture {
protected:
    // A menu page with one panel of class H whose descriptor is served at `path`.
    template <class H = NativeAdsHandler>
    Panel MakePanel(const std::string& path = "/promo.json", const std::string& family = "NativeAds") {
        engine::Canvas* canvas = engine::UiFactory::CreateCanvas("MenuCanvas");
        engine::GameObject* page =
            engine::UiFactory::Node(canvas->gameObject(), "MainPage", engine::UiRect::Fill())->gameObject();
        H* h = content::AddPromoPanel<H>(
            page, family, "MainMenu",
            engine::UiRect::At(engine::UiAnchor::BottomLeft, {40, 40}, content::kPromoPanelSize));
        h->configFileUrl = server.Url(path);
        h->logOn = true;
        h->descriptorTimeoutSeconds = h->iconTimeoutSeconds = 1;
        return {h, h->PlayBtn.get(), h->closeButton.get()};
    }
    // The panel shows an app: close control shown, icon picture on.
    static bool Shows(const Panel& p) {
        return p.close->activeSelf() && p.handler->PromoImage->enabled() && p.handler->PromoImage->sprite;
    }
    std::filesystem::path IconFile(int i) const { return NativeAdsUtils::GetImagePath(i); }
};

TEST_F(PromoPanelTest, FirstRunDownloadsThenOnlyANewerVersionReplacesTheCache) {
    const std::string v3 =
        Descriptor(3, {"com.a.one", "com.a.two", "com.a.three", "com.a.four", "com.a.five"});
    server.Serve("/promo.json", {.body = v3});
    Panel p = MakePanel();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Lines("NativeAds: First time file load"), 1);
    EXPECT_EQ(ReadFile(NativeAdsUtils::GetSettingsFilePath()), v3);
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(std::filesystem::exists(IconFile(i))) << i;
    EXPECT_EQ(ReadFile(IconFile(0)), Icon(9 * 7 + 'e'));  // "com.a.one": the bytes as served
    EXPECT_EQ(server.hits("/promo.json"), 1);             // the refresh after it starts no second download
    ASSERT_TRUE(Shows(p));
    ASSERT_TRUE(p.play->Press());
    ASSERT_EQ(OpenedUrls().size(), 1u);
    EXPECT_EQ(OpenedUrls()[0], "https://apps.example.com/details?id=" + p.handler->id);

    // Next run, same version: the cache is shown, one check, nothing replaced.
    NewRun();
    engine::Debug::ClearCaptured();
    p = MakePanel();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Lines("NativeAds: Downloaded version is not new."), 1);
    EXPECT_EQ(server.hits("/promo.json"), 2);
    EXPECT_EQ(server.hits("/icon/com.a.one.png"), 1);  // present icons are not fetched again
    EXPECT_TRUE(Shows(p));

    // Next run, version 4 with three apps: icons 3 and 4 go, the rest are fetched again.
    NewRun();
    const std::string v4 = Descriptor(4, {"com.b.one", "com.b.two", "com.b.three"});
    server.Serve("/promo.json", {.body = v4});
    p = MakePanel();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(ReadFile(NativeAdsUtils::GetSettingsFilePath()), v4);
    EXPECT_FALSE(std::filesystem::exists(IconFile(3)));
    EXPECT_FALSE(std::filesystem::exists(IconFile(4)));
    EXPECT_EQ(ReadFile(IconFile(0)), Icon(9 * 7 + 'e'));  // "com.b.one"
    EXPECT_EQ(server.hits("/icon/com.b.one.png"), 1);
    ASSERT_EQ(p.handler->_currentDesc->Version, 4);
    EXPECT_EQ(p.handler->id.substr(0, 6), "com.b.");

    // Two refreshes ran in this run (cache, then the newer download): one tap, one page, one click event.
    OpenedUrls().clear();
    const size_t events = engine::Analytics::Events().size();
    ASSERT_TRUE(p.play->Press());
    ASSERT_EQ(OpenedUrls().size(), 1u);
    EXPECT_EQ(OpenedUrls()[0], "https://apps.example.com/details?id=" + p.handler->id);
    ASSERT_EQ(engine::Analytics::Events().size(), events + 1);
    EXPECT_EQ(engine::Analytics::Events().back().progression01.value_or(""), "MainMenu");
    EXPECT_EQ(engine::Analytics::Events().back().progression02.value_or(""), "Title " + p.handler->id);
}

TEST_F(PromoPanelTest, AFailedDownloadLeavesThePanelAsBuiltAndIsNotRetried) {
    struct Case {
        const char* what;
        testkit::LoopbackHttpServer::Response reply;
    };
    const std::vector<Case> cases = {
        {"404", {.status = 404, .body = "missing"}},
        {"stalled server", {.stall = true}},
        {"huge body", {.body = "{", .extraBytes = 300 * 1024}},
        {"redirect to file://", testkit::LoopbackHttpServer::Redirect("file:///etc/passwd")},
        {"not a descriptor", {.body = "<html>oops</html>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewRun();
        const std::string path = "/" + std::to_string(&c - cases.data()) + ".json";
        server.Serve(path, c.reply);
        Panel p = MakePanel(path);
        ASSERT_TRUE(RunUntil([&] { return server.hits(path) == 1; }));
        ASSERT_TRUE(Settle());
        EXPECT_FALSE(NativeAdsUtils::ConfigFileExists());
        EXPECT_FALSE(p.close->activeSelf());
        EXPECT_FALSE(p.handler->PromoImage->enabled());
        EXPECT_TRUE(p.play->Press());
        EXPECT_TRUE(OpenedUrls().empty());
        EXPECT_EQ(server.hits(path), 1);
    }
}

TEST_F(PromoPanelTest, AnUnreadableCacheIsReplacedByTheNextGoodDownload) {
    ASSERT_TRUE(
        engine::WriteFileAtomic(NativeAdsUtils::GetSettingsFilePath(), std::string_view("{\"Version\":9,")));
    ASSERT_TRUE(engine::WriteFileAtomic(IconFile(0), std::string_view("stale icon of another app")));
    const std::string v1 = Descriptor(1, {"com.a.one"});
    server.Serve("/promo.json", {.body = v1});
    Panel p = MakePanel();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(ReadFile(NativeAdsUtils::GetSettingsFilePath()), v1);
    EXPECT_EQ(ReadFile(IconFile(0)), Icon(9 * 7 + 'e'));
    EXPECT_TRUE(Shows(p));
    EXPECT_EQ(p.handler->id, "com.a.one");
}

TEST_F(PromoPanelTest, TwoPanelsOfOneClassWithoutACacheBothShowAnApp) {
    server.Serve("/promo.json", {.body = Descriptor(2, {"com.a.one", "com.a.two"})});
    Panel first = MakePanel();
    Panel second = MakePanel();
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(Shows(first));
    EXPECT_TRUE(Shows(second));
    EXPECT_EQ(server.hits("/promo.json"), 2);
}

TEST_F(PromoPanelTest, AnEmptyListOrOnlyTheGameItselfLeavesThePanelWithoutAnApp) {
    for (const std::vector<std::string>& ids :
         {std::vector<std::string>{}, std::vector<std::string>{"com.citycab.taxidriver"}}) {
        SCOPED_TRACE(ids.size());
        std::filesystem::remove(NativeAdsUtils::GetSettingsFilePath());
        NewRun();
        server.Serve("/promo.json", {.body = Descriptor(1, ids)});
        Panel p = MakePanel();
        ASSERT_TRUE(Settle());
        EXPECT_TRUE(NativeAdsUtils::ConfigFileExists());
        EXPECT_FALSE(p.close->activeSelf());
        EXPECT_FALSE(p.handler->PromoImage->enabled());
        EXPECT_TRUE(p.play->Press());
        EXPECT_TRUE(OpenedUrls().empty());
    }
}

TEST_F(PromoPanelTest, IconLinkPanelsWriteTheirDownloadLinesWhateverLogOnSays) {
    server.Serve("/icons.json", {.body = Descriptor(1, {"com.a.one", "com.citycab.taxidriver"})});
    Panel p = MakePanel<IconLinkHandler>("/icons.json", "IconLink");
    p.handler->logOn = false;
    ASSERT_TRUE(Settle());
    // Position 1 is past the end of Items (the game's own entry was dropped): a failed download.
    EXPECT_EQ(Lines("1 Count is 0"), 1);
    EXPECT_EQ(Lines("1 Count is 1"), 1);
    EXPECT_EQ(Lines("True"), 1);
    EXPECT_EQ(Lines("False"), 1);
    EXPECT_EQ(Lines("NativeAds: First time file load"), 0);
    EXPECT_TRUE(std::filesystem::exists(data.path() / "icon_Ads.json"));
    EXPECT_TRUE(std::filesystem::exists(data.path() / "IconAds_0.png"));
}
