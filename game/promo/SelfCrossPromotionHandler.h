#pragma once
// The full-screen promotion of one of the maker's other apps that stands in
// for an interstitial when no ad can be shown. Created with the ad services
// and handed to the mediation manager as its promotionHandler; it keeps its
// own descriptor and icons (SelfCrossPromoUtils), prepares an app at each
// refresh, and on ShowPromo puts it on screen with the banners hidden; the
// close control restores them, hides the promotion and prepares the next app.
//
// The close and play buttons each carry one action for the handler's life:
// the close is registered once and the play action runs the app chosen by the
// latest refresh, so repeated shows never multiply closes or store pages.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/ads/InterstitialPromotion.h"
#include "game/promo/PromoDescriptorParser.h"
#include "game/promo/PromoDescriptorSteps.h"

class SelfCrossPromotionHandler : public InterstitialPromotion, public PromoDescriptorSteps {
public:
    static inline bool _updatesChecked = false;  // per app run

    engine::Ref<engine::Image> PromoImage;  // the promoted app's icon (its object shown and hidden)
    engine::Ref<engine::Button> PlayBtn;    // opens the promoted app's store page
    engine::Ref<engine::GameObject> closeBtn;
    bool isrecthide = false;    // this promotion hid the rectangle banner and restores it
    bool isbannerhide = false;  // the same for the standard banner

    bool isLoaded() const override { return loaded_; }
    void ShowPromo() override;
    void CloseButtonClick();

    // The descriptor with every entry kept, the game's own too; none when unreadable.
    static std::optional<PromoDescriptor> parseResponse(std::string_view json);
    static std::optional<PromoAppItem> parseItem(const engine::JsonValue& node) {
        return PromoDescriptorParser::ParseItem(node);
    }
    std::function<void()> getBtnAction(const std::string& id) const;
    engine::Routine updateMoreAppsPage(std::string responseJson);
    engine::Routine updateUI(bool forceReplace) override;

    void Awake() override;
    void Start() override;

protected:
    const PromoFileSet& files() const override;
    bool& updatesChecked() override { return _updatesChecked; }
    std::string_view logPrefix() const override { return "SelfCrossPromo: "; }
    std::optional<PromoDescriptor> Parse(std::string_view json) const override { return parseResponse(json); }
    engine::Component& owner() override { return *this; }

private:
    engine::Routine StartRoutineBody();
    void WireButtons();
    bool loaded_ = false;  // a promotion of another app is ready
    bool wired_ = false;
    std::function<void()> playAction_;  // the latest refresh's choice
};
