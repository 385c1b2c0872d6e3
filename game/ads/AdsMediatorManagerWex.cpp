/*
 * Serves ad requests from lists of units held in priority order, falling back from one unit to the
 * next. Awake publishes one manager, registers the rewarded sources and starts a staggered
 * bring-up that gives each handler its unit. Unit and handler lists run in parallel: index i in
 * one belongs to index i in the other, and also picks the placement name in reports. Banner and
 * interstitial requests walk on past the ad they show, to refill other units, while rewarded
 * requests stop at the first success. The showing flags and isCrossPromoShow carry state between
 * requests.
 */
#include "game/ads/AdsMediatorManagerWex.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/sdk/Analytics.h"
#include "game/ads/AdMob.h"
#include "game/ads/RewardedAdsController.h"
#include "game/analytics/Data_Vey.h"

using engine::Debug;
using engine::Ref;

engine::Ref<AdsMediatorManagerWex> AdsMediatorManagerWex::instance;

namespace {
constexpr float kBetweenFormats = 0.1f;  // seconds between the bring-up of two formats
constexpr float kBetweenUnits = 0.3f;    // seconds between two units of one format
constexpr float kAfterFormat = 0.1f;     // seconds a bring-up waits after its last unit
constexpr float kRewardedWait = 0.01f;   // the rewarded handlers' wait before their first load

const std::string kBannerName = "Banner";
const std::string kRectBannerName = "RectBanner";

int AdAction(engine::AdAction a) { return static_cast<int>(a); }
int AdKind(engine::AdType t) { return static_cast<int>(t); }

// Enabling makes the handler load its first ad; the line shows the timetable in the log.
void Enable(engine::Component& handler, const std::string& unit) {
    Debug::Log("Ads bring-up: " + handler.name() + " " + unit);
    handler.SetEnabled(true);
}
}  // namespace

// Maps a list position to its report name: 0 is "high", 1 is "medium", and 2 or anything else is
// "default". It relies on the lists being ordered highest priority first.
std::string AdsMediatorManagerWex::PlacementOf(int i) {
    return i == 0 ? "high" : i == 1 ? "medium" : "default";
}

void AdsMediatorManagerWex::Awake() {
    if (!instance) {
        // Published in the same branch that registers the sources, so a duplicate manager does not
        // add them a second time. Should the published manager be gone, a new one takes over, and
        // the old sources answer false through their own reference.
        instance = this;
        RegisterRewardedSources();
    } else if (instance.get() != this) {
        // Its scene was loaded again: the published manager already serves every request.
        Debug::Log("AdsMediatorManagerWex: a manager is already running; the new one is removed");
        engine::Destroy(gameObject());
        // Leaves before the bring-up is started, so the duplicate does not enable its handlers or
        // load ads of its own.
        return;
    }
    engine::SurviveSceneLoads(gameObject());
    CheckConfiguration();
    StartRoutine(initializeAds());
}

// The rewarded sources, in the order the rewarded-ad controller tries them.
// They hold this manager, so they answer false once it is gone.
void AdsMediatorManagerWex::RegisterRewardedSources() {
    const Ref<AdsMediatorManagerWex> self(this);
    RewardedAdsController::AddSource([self] { return self && self->playRewardedVideo(); });
    RewardedAdsController::AddSource([self] { return self && self->playInterstitialRewardedVideo(); });
    RewardedAdsController::AddSource([self] { return self && AdMob::ShowRewardedAdmob(); });
}

// Reports only and changes nothing, so the bring-up goes ahead after an error. Two units with one
// handler are logged; one unit with two handlers is not, as spare handlers are no error here.
void AdsMediatorManagerWex::CheckConfiguration() const {
    auto check = [](const char* list, size_t ids, size_t handlers) {
        if (handlers < ids)
            Debug::LogError("AdsMediatorManagerWex: configuration error: " + std::to_string(ids) + " " +
                            list + " units but " + std::to_string(handlers) + " handlers; only the first " +
                            std::to_string(handlers) + " are used");
    };
    check("banner", bannerAdUnitIds.size(), bannerHandlers.size());
    check("rectangle banner", RectbannerAdUnitIds.size(), RectbannerHandlers.size());
    check("interstitial", interstitalAdUnitIds.size(), interHandlers.size());
    check("rewarded video", rewardAdUnitIds.size(), rewardedHandlers.size());
    check("rewarded interstitial", rewardInterstitialAdUnitIds.size(), RewardedInderstitialHandlers.size());
}

// --- start-up --------------------------------------------------------------
// Each format's bring-up runs by itself once started, so the formats overlap:
// the first loads go out over about a second rather than all at once.

engine::Routine AdsMediatorManagerWex::initializeAds() {
    // The formats start at about 0, 0.1, 0.2, 0.3 and 0.4 seconds. With three units each, 0.3
    // seconds apart, the last format enables its third unit at about 0.4 + 0.6 = 1.0 seconds.
    StartRoutine(initialize_RectbannerAds());
    co_await engine::WaitForSeconds{kBetweenFormats};
    StartRoutine(initialize_bannerAds());
    co_await engine::WaitForSeconds{kBetweenFormats};
    StartRoutine(initialize_interstitialAds());
    co_await engine::WaitForSeconds{kBetweenFormats};
    StartRoutine(initialize_rewardAds());
    co_await engine::WaitForSeconds{kBetweenFormats};
    StartRoutine(initialize_InterstitialrewardAds());
}

engine::Routine AdsMediatorManagerWex::initialize_RectbannerAds() {
    for (size_t i = 0; i < Usable(RectbannerAdUnitIds, RectbannerHandlers); ++i) {
        // A slot whose handler is gone is skipped, but its wait still runs, so the units after it
        // keep their place in the timetable.
        if (AdMob_BannerHandler* h = RectbannerHandlers[i].get()) {
            // Size, position and unit are set before Enable, because the handler's first frame
            // already requests a banner with them. Rectangle banners use this fixed size and
            // corner, not the manager's own settings.
            h->m_bannerSize = BannerSize::MediumRectangle;
            h->m_bannerPosition = BannerPosition::BottomLeft;
            h->bannerID = RectbannerAdUnitIds[i];
            Enable(*h, RectbannerAdUnitIds[i]);
        }
        co_await engine::WaitForSeconds{kBetweenUnits};
    }
    co_await engine::WaitForSeconds{kAfterFormat};
}

engine::Routine AdsMediatorManagerWex::initialize_bannerAds() {
    for (size_t i = 0; i < Usable(bannerAdUnitIds, bannerHandlers); ++i) {
        if (AdMob_BannerHandler* h = bannerHandlers[i].get()) {
            // Standard banners take the size and position held by the manager, so a change made
            // there after this point does not reach the handler through this routine.
            h->m_bannerSize = m_bannerSize;
            h->m_bannerPosition = m_bannerPosition;
            h->bannerID = bannerAdUnitIds[i];
            Enable(*h, bannerAdUnitIds[i]);
        }
        co_await engine::WaitForSeconds{kBetweenUnits};
    }
    co_await engine::WaitForSeconds{kAfterFormat};
}

engine::Routine AdsMediatorManagerWex::initialize_interstitialAds() {
    for (size_t i = 0; i < Usable(interstitalAdUnitIds, interHandlers); ++i) {
        if (AdMob_InterstitialHandler* h = interHandlers[i].get()) {
            // The unit must be in place before Enable, since Start builds the ad from it.
            h->interstitialID = interstitalAdUnitIds[i];
            Enable(*h, interstitalAdUnitIds[i]);
        }
        co_await engine::WaitForSeconds{kBetweenUnits};
    }
    co_await engine::WaitForSeconds{kAfterFormat};
}

engine::Routine AdsMediatorManagerWex::initialize_rewardAds() {
    for (size_t i = 0; i < Usable(rewardAdUnitIds, rewardedHandlers); ++i) {
        if (AdMob_RewardedVideoHandler* h = rewardedHandlers[i].get()) {
            // Replaces the handler's default of 0.025 seconds with 0.01. It has to precede Enable,
            // as the routine begun in Start reads it.
            h->waitTime = kRewardedWait;
            h->rewardAdUnitId = rewardAdUnitIds[i];
            Enable(*h, rewardAdUnitIds[i]);
        }
        co_await engine::WaitForSeconds{kBetweenUnits};
    }
    co_await engine::WaitForSeconds{kAfterFormat};
}

engine::Routine AdsMediatorManagerWex::initialize_InterstitialrewardAds() {
    for (size_t i = 0; i < Usable(rewardInterstitialAdUnitIds, RewardedInderstitialHandlers); ++i) {
        if (AdMob_RewardedInderstitialHandler* h = RewardedInderstitialHandlers[i].get()) {
            // Set ahead of Enable for the same reason as in the rewarded video bring-up: the first
            // load waits this long and then uses the unit below.
            h->waitTime = kRewardedWait;
            h->rewardAdUnitId = rewardInterstitialAdUnitIds[i];
            Enable(*h, rewardInterstitialAdUnitIds[i]);
        }
        co_await engine::WaitForSeconds{kBetweenUnits};
    }
    co_await engine::WaitForSeconds{kAfterFormat};
}

// --- banners ---------------------------------------------------------------

void AdsMediatorManagerWex::showBanner() {
    // Hiding comes first because the choice may differ from last time. If unit 1 was visible and
    // unit 0 has loaded since, showing unit 0 alone would leave both on screen.
    HideBannersOf(bannerHandlers, isSmartBannerShowing);
    ShowBannerOf(bannerHandlers, bannerAdUnitIds, currentBannerHandler, isSmartBannerShowing, kBannerName);
}

void AdsMediatorManagerWex::ShowRectBanner() {
    // Runs before the cross-promotion test, so the rectangle banner is hidden and marked as not
    // showing even when the request ends there.
    HideBannersOf(RectbannerHandlers, isRectBannerShowing);
    if (isCrossPromoShow) {
        Debug::Log("Return from show rect cross promo ");
        return;
    }
    ShowBannerOf(RectbannerHandlers, RectbannerAdUnitIds, currentRectBannerHandler, isRectBannerShowing,
                 kRectBannerName);
}

// Shows the first loaded unit. Units before it without a banner are asked for
// one, except those whose last load missed the eCPM floor; every unit after
// it without a banner is asked as well, mark or not. A banner that loads later
// stays hidden until the next show request.
void AdsMediatorManagerWex::ShowBannerOf(std::vector<Ref<AdMob_BannerHandler>>& handlers,
                                         const std::vector<std::string>& ids,
                                         Ref<AdMob_BannerHandler>& current, bool& showing,
                                         const std::string& bannerName) {
    // Tells the units before the shown one from those after it. Say unit 0 missed the price floor,
    // unit 1 is loaded and unit 2 is empty: 0 is passed over, 1 is shown and ends the search, and
    // 2 is requested. If none is loaded, `current` keeps its earlier value and `showing` stays
    // false from the hide before.
    bool searching = true;
    for (size_t i = 0; i < Usable(ids, handlers); ++i) {
        AdMob_BannerHandler* h = handlers[i].get();
        if (!h) continue;
        const int index = static_cast<int>(i);
        if (searching && h->isLoaded) {
            current = h;
            if (h->bannerView) {
                h->CalledFromShow = true;
                h->bannerView->Show();
            }
            showing = true;
            searching = false;
        } else if (!h->isLoaded && !(searching && h->notLoadDuetoEcpm)) {
            h->RequestBanner();
            bannerLogRequest(index, bannerName);
        }
    }
}

void AdsMediatorManagerWex::hideBanner() { HideBannersOf(bannerHandlers, isSmartBannerShowing); }
void AdsMediatorManagerWex::HideRectBanner() { HideBannersOf(RectbannerHandlers, isRectBannerShowing); }

// Goes through all handlers instead of just the current one, so no view depends on `current` being
// right. The handlers' isLoaded is not touched here, which lets the next show request reuse a
// hidden banner without a new load.
void AdsMediatorManagerWex::HideBannersOf(std::vector<Ref<AdMob_BannerHandler>>& handlers, bool& showing) {
    for (const Ref<AdMob_BannerHandler>& handler : handlers)
        if (AdMob_BannerHandler* h = handler.get(); h && h->bannerView) h->bannerView->Hide();
    showing = false;
}

// --- interstitials ---------------------------------------------------------

void AdsMediatorManagerWex::ShowMediatorInterstitial() {
    // The order is the fallback chain: this manager's units, then the facade's own interstitial,
    // then the cross promotion. Each step runs only if the one before showed nothing, and
    // showInterstitial has by then asked its units without a ready ad to load.
    if (showInterstitial()) return;
    if (AdMob::ShowAdMobSimpleInterstitial()) return;
    if (InterstitialPromotion* promo = promotionHandler.get(); promo && promo->isLoaded()) {
        // The object is activated before the promotion is told to show; if it no longer exists,
        // the promotion is still asked.
        if (engine::GameObject* shown = PromotionObject.get()) shown->SetActive(true);
        promo->ShowPromo();
        Data_Vey::LogEvent("CrossPromotion_Interstitial_Show");
        // Read by ShowRectBanner, which shows no rectangle banner while this is set.
        isCrossPromoShow = true;
        return;
    }
    // Loads requested on the way continue in the background.
    Data_Vey::LogEvent("No_Interstitial_Ad_Avaliable");
}

// Shows at most one ad but visits the whole list. With unit 0 empty, 1 and 2 ready, it requests 0,
// shows 1 and leaves 2 loaded for a later call. The answer tells the caller whether to fall back
// further.
bool AdsMediatorManagerWex::showInterstitial() {
    bool shown = false;
    for (size_t i = 0; i < Usable(interstitalAdUnitIds, interHandlers); ++i) {
        AdMob_InterstitialHandler* h = interHandlers[i].get();
        if (!h) continue;
        const int index = static_cast<int>(i);
        // The shown unit must not reach the branch below in the same pass: requestInterstitial
        // destroys the ad it holds, which would be the one on screen.
        if (!shown && h->IsInterstitialReady()) {
            h->ShowInterstitial();
            interLogRequest(index, 1);
            shown = true;
        } else if (!h->IsInterstitialReady()) {
            h->requestInterstitial();
            interLogRequest(index, 0);
        }
    }
    return shown;
}

// --- rewarded --------------------------------------------------------------

bool AdsMediatorManagerWex::playRewardedVideo() {
    for (size_t i = 0; i < Usable(rewardAdUnitIds, rewardedHandlers); ++i) {
        AdMob_RewardedVideoHandler* h = rewardedHandlers[i].get();
        if (!h || !h->ShowRewardedAdmobCheck()) continue;
        Data_Vey::SendImpressionName(AdKind(engine::AdType::RewardedVideo), PlacementOf(static_cast<int>(i)),
                                     AdAction(engine::AdAction::Show));
        return true;
    }
    return false;
}

// Works like playRewardedVideo, with the handler again starting a load on each miss. A success is
// reported twice, as an ad event and as a named event; for index 1 the latter is
// "Rewarded_interstitial_Shown_medium".
bool AdsMediatorManagerWex::playInterstitialRewardedVideo() {
    for (size_t i = 0; i < Usable(rewardInterstitialAdUnitIds, RewardedInderstitialHandlers); ++i) {
        AdMob_RewardedInderstitialHandler* h = RewardedInderstitialHandlers[i].get();
        if (!h || !h->playRewardedVideo()) continue;
        const std::string placement = PlacementOf(static_cast<int>(i));
        engine::Analytics::NewAdEvent(engine::AdAction::Show, engine::AdType::RewardedVideo, "Admob",
                                      "Rewarded_Interstitial_" + placement);
        Data_Vey::LogEvent("Rewarded_interstitial_Shown_" + placement);
        return true;
    }
    return false;
}

// --- reports ---------------------------------------------------------------

void AdsMediatorManagerWex::bannerLogRequest(int i, const std::string&) {
    Data_Vey::SendImpressionName(AdKind(engine::AdType::Banner), PlacementOf(i),
                                 AdAction(engine::AdAction::Request));
}

void AdsMediatorManagerWex::bannerLog(int i, const std::string&) {
    Data_Vey::SendImpressionName(AdKind(engine::AdType::Banner), PlacementOf(i),
                                 AdAction(engine::AdAction::Show));
}

// A value of 1 reports a show and any other value a request; showInterstitial passes 1 or 0.
void AdsMediatorManagerWex::interLogRequest(int i, int value) {
    Data_Vey::SendImpressionName(AdKind(engine::AdType::Interstitial), PlacementOf(i),
                                 AdAction(value == 1 ? engine::AdAction::Show : engine::AdAction::Request));
}
