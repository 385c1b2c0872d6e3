#pragma once
// A promotion panel on an interface screen: shows the icon of one of the
// maker's other apps, chosen at random from its handler's descriptor, and a
// tap on the play button opens that app's store page and reports the click.
// The six handler classes (NativeAdsHandler ... IconLinkHandler) are this with
// their own files and download flag (CrossPromoPanelHandlerOf). Placed on the
// menu pages by their builders; runs its start step before its first frame.
//
// The play button carries one action for the panel's whole life, which runs
// the app chosen by the latest refresh, so refreshing never stacks store
// pages on a tap. A descriptor without any app leaves the panel without one:
// the close control and the image hidden, the button doing nothing.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/promo/PromoDescriptorParser.h"
#include "game/promo/PromoDescriptorSteps.h"

class CrossPromoPanelHandler : public engine::Component, public PromoDescriptorSteps {
public:
    engine::Ref<engine::Image> PromoImage;        // the chosen app's icon
    engine::Ref<engine::Button> PlayBtn;          // opens the chosen app's store page
    engine::Ref<engine::GameObject> closeButton;  // shown once an app is chosen
    std::string MenuName;                         // the screen the panel is on, reported with clicks
    std::string AppName;                          // the chosen app's title

    // The descriptor with the running game's own entry dropped; none when unreadable.
    static std::optional<PromoDescriptor> parseResponse(std::string_view json);
    static std::optional<PromoAppItem> parseItem(const engine::JsonValue& node) {
        return PromoDescriptorParser::ParseItem(node);
    }
    // Opens the store page of `id` and reports the click; empty when `id` is not a package id.
    std::function<void()> getBtnAction(const std::string& id, const std::string& AppName) const;

    engine::Routine updateNativeAds(std::string responseJson);
    engine::Routine updateUI(bool forceReplace) override;

    void Awake() override;
    void Start() override;

protected:
    // The class name, which names the descriptor address setting.
    virtual const char* HandlerClass() const = 0;
    std::string_view logPrefix() const override { return "NativeAds: "; }
    std::optional<PromoDescriptor> Parse(std::string_view json) const override { return parseResponse(json); }
    engine::Component& owner() override { return *this; }

private:
    std::function<void()> playAction_;  // the latest refresh's choice; empty: none
};
