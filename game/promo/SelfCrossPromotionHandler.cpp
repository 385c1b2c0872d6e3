/*
 * Picks one app at random from the descriptor, shows its icon, and gets another ready when the
 * promotion closes. updateUI makes the choice and keeps its index, id and play action; ShowPromo
 * only displays the kept index, so a refresh has to come before it. The banner flags set by
 * ShowPromo are read back by CloseButtonClick, which then starts the next refresh.
 */
#include "game/promo/SelfCrossPromotionHandler.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "game/ads/AdsMediatorManagerWex.h"
#include "game/data/GameConstants.h"
#include "game/promo/PromoDescriptorParser.h"
#include "game/promo/PromoSettings.h"
#include "game/promo/PromoStoreLink.h"
#include "game/promo/SelfCrossPromoUtils.h"

namespace {

void ShowImageObject(const engine::Ref<engine::Image>& image, bool on) {
    if (engine::Image* i = image.get()) i->gameObject()->SetActive(on);
}

}  // namespace

const PromoFileSet& SelfCrossPromotionHandler::files() const {
    return Pellix::SelfCrossPromo::SelfCrossPromoUtils::Files();
}

std::optional<PromoDescriptor> SelfCrossPromotionHandler::parseResponse(std::string_view json) {
    return PromoDescriptorParser::Parse(json);
}

std::function<void()> SelfCrossPromotionHandler::getBtnAction(const std::string& id) const {
    std::string url = PromoStoreLink::DetailsAddress(id);
    // An empty function rather than one that opens an empty address; the play listener tests for
    // it before calling.
    if (url.empty()) return {};
    return [url = std::move(url)] { engine::Application::OpenURL(url); };
}

void SelfCrossPromotionHandler::Awake() {
    if (configFileUrl.empty()) configFileUrl = PromoSettings::ConfigFileUrl("SelfCrossPromotionHandler");
}

void SelfCrossPromotionHandler::Start() {
    WireButtons();
    StartRoutine(StartRoutineBody());
}

engine::Routine SelfCrossPromotionHandler::StartRoutineBody() {
    StartUp();
    co_await engine::WaitForSeconds{1};
}

void SelfCrossPromotionHandler::WireButtons() {
    // Both Start and ShowPromo come through here, so the buttons work even if the first show
    // precedes Start; the flag stops the second call from adding the listeners again.
    if (wired_) return;
    wired_ = true;
    engine::Ref<SelfCrossPromotionHandler> self(this);
    if (engine::Button* play = PlayBtn.get())
        play->onClick.AddListener([self] {
            if (self && self->playAction_) self->playAction_();
        });
    engine::Button* close = closeBtn ? closeBtn->GetComponent<engine::Button>() : nullptr;
    if (close)
        close->onClick.AddListener([self] {
            if (!self) return;
            self->CloseButtonClick();
            // The promotion display itself goes with the close.
            if (AdsMediatorManagerWex* m = AdsMediatorManagerWex::instance.get())
                engine::SetActiveIfAlive(m->PromotionObject, false);
        });
}

engine::Routine SelfCrossPromotionHandler::updateMoreAppsPage(std::string responseJson) {
    return AcceptDescriptor(std::move(responseJson));
}

engine::Routine SelfCrossPromotionHandler::updateUI(bool forceReplace) {
    if (!_currentDesc) co_return;
    co_await FetchIcons(forceReplace);
    // Bound after the wait, so the pick uses the descriptor as it stands when the icon fetch ends.
    const std::vector<PromoAppItem>& items = _currentDesc->Items;
    if (items.empty()) {
        randomNumberofApps = -1;
        id.clear();
        loaded_ = false;
        playAction_ = nullptr;
    } else {
        const int b = engine::Random::Range(0, static_cast<int>(items.size()));
        // The same index later selects the icon in ShowPromo, so icon files and items must keep
        // the same order.
        randomNumberofApps = b;
        id = items[static_cast<size_t>(b)].Id;
        // The descriptor keeps the game's own entry, so the draw can land on it. Nothing is ready
        // then, and isLoaded stays false until a later refresh draws another app.
        if (id == GameConstants::_PackageName) {
            engine::SetActiveIfAlive(closeBtn, false);
            ShowImageObject(PromoImage, false);
            loaded_ = false;
        } else {
            loaded_ = true;
        }
        playAction_ = getBtnAction(id);
    }
    // A forced refresh never starts a check from here.
    if (!forceReplace && !updatesChecked()) checkForUpdates();
}

void SelfCrossPromotionHandler::ShowPromo() {
    WireButtons();
    AdsMediatorManagerWex* m = AdsMediatorManagerWex::instance.get();
    // The flags are set only when a banner was really up, and a second show before the close
    // leaves them set, so the close restores exactly what was hidden.
    if (m && m->isRectBannerShowing) {
        isrecthide = true;
        engine::Debug::Log("HideRect");
        m->HideRectBanner();
    }
    if (m && m->isSmartBannerShowing) {
        isbannerhide = true;
        m->hideBanner();
    }
    engine::SetActiveIfAlive(closeBtn, true);
    ShowImageObject(PromoImage, true);
    if (engine::Image* image = PromoImage.get()) {
        image->sprite = files().Sprite(randomNumberofApps);
        image->SetEnabled(image->sprite != nullptr);  // no blank tile without the icon file
    }
}

void SelfCrossPromotionHandler::CloseButtonClick() {
    // Cleared first, so isLoaded reports nothing ready until updateUI has drawn again.
    loaded_ = false;
    AdsMediatorManagerWex* m = AdsMediatorManagerWex::instance.get();
    // The promotion is over before the banners come back: the manager refuses
    // rectangle banners while it is up.
    if (m) m->isCrossPromoShow = false;
    if (isrecthide) {
        isrecthide = false;
        if (m) m->ShowRectBanner();
    }
    if (isbannerhide) {
        isbannerhide = false;
        if (m) m->showBanner();
    }
    engine::Debug::Log("CloseButtonClick");
    // With a cached descriptor the next app is prepared from it; without one there is nothing to
    // draw from, so a check comes first.
    if (files().ConfigFileExists()) {
        loadConfig();
        StartRoutine(updateUI(false));
    } else {
        checkForUpdates();
    }
}
