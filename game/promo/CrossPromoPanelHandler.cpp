/*
 * Wires the play button once and keeps the panel's chosen app up to date. Start runs StartUp,
 * which leads through the cache or a download to updateUI; that fetches icons, picks an app and
 * replaces playAction_, which the listener reads at the moment of a tap. Awake has to come first,
 * since StartUp may already need configFileUrl.
 */
#include "game/promo/CrossPromoPanelHandler.h"

#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "game/analytics/Data_Vey.h"
#include "game/data/GameConstants.h"
#include "game/promo/PromoDescriptorParser.h"
#include "game/promo/PromoSettings.h"
#include "game/promo/PromoStoreLink.h"

std::optional<PromoDescriptor> CrossPromoPanelHandler::parseResponse(std::string_view json) {
    return PromoDescriptorParser::Parse(json, GameConstants::_PackageName);
}

std::function<void()> CrossPromoPanelHandler::getBtnAction(const std::string& id,
                                                           const std::string& AppName) const {
    std::string url = PromoStoreLink::DetailsAddress(id);
    // An id that yields no address gives an empty function, which the listener tests before
    // calling.
    if (url.empty()) return {};
    return [url = std::move(url), menu = MenuName, app = AppName] {
        engine::Application::OpenURL(url);
        Data_Vey::SendCrossPromotionClick(menu, app);
    };
}

void CrossPromoPanelHandler::Awake() {
    if (configFileUrl.empty()) configFileUrl = PromoSettings::ConfigFileUrl(HandlerClass());
}

void CrossPromoPanelHandler::Start() {
    if (engine::Button* play = PlayBtn.get()) {
        engine::Ref<CrossPromoPanelHandler> self(this);
        play->onClick.AddListener([self] {
            if (self && self->playAction_) self->playAction_();
        });
    }
    StartUp();
}

engine::Routine CrossPromoPanelHandler::updateNativeAds(std::string responseJson) {
    return AcceptDescriptor(std::move(responseJson));
}

engine::Routine CrossPromoPanelHandler::updateUI(bool forceReplace) {
    if (!_currentDesc) co_return;
    co_await FetchIcons(forceReplace);
    // Taken after the wait, during which another accepted download may have replaced the
    // descriptor.
    const std::vector<PromoAppItem>& items = _currentDesc->Items;
    if (items.empty()) {
        randomNumberofApps = -1;
        id.clear();
        AppName.clear();
        playAction_ = nullptr;
        engine::SetActiveIfAlive(closeButton, false);
        if (engine::Image* image = PromoImage.get()) image->SetEnabled(false);
    } else {
        // One position serves both the entry and its icon, because downloadImage stores the icon
        // of Items[b] in file b.
        const int b = engine::Random::Range(0, static_cast<int>(items.size()));
        randomNumberofApps = b;
        id = items[static_cast<size_t>(b)].Id;
        AppName = items[static_cast<size_t>(b)].AppTitle;
        engine::SetActiveIfAlive(closeButton, true);
        if (engine::Image* image = PromoImage.get()) {
            image->sprite = files().Sprite(b);
            // Without its icon file the image shows nothing rather than a blank tile.
            image->SetEnabled(image->sprite != nullptr);
        }
        playAction_ = getBtnAction(id, AppName);
    }
    // A refresh from the cache goes on to look for a newer version unless a panel of this class
    // already has.
    if (!forceReplace && !updatesChecked()) checkForUpdates();
}
