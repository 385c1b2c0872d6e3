#pragma once
// Small helpers shared by the scene builders on top of the interface factory.
#include <functional>
#include <string>

#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiPalette.h"
#include "game/menu/VideoButton.h"

namespace content {

// The object to show or hide for a dialog built by UiFactory::Dialog (the panel's root).
inline engine::GameObject* DialogRoot(engine::Image* panel) {
    return panel->transform()->parent()->parent()->gameObject();
}

// A button that sends 1 while held and 0 on release (pedals, arrows). Its press
// puts the on-screen driving controls in charge until the next key or stick input.
inline engine::Button* HeldButton(engine::GameObject* parent, const std::string& name,
                                  const std::string& icon, const engine::UiRect& rect,
                                  std::function<void(int)> send) {
    engine::Button* b = engine::UiFactory::IconButton(parent, name, icon, rect);
    auto* trigger = b->gameObject()->AddComponent<engine::EventTrigger>();
    trigger->onPointerDown.AddListener([send](const engine::PointerEventData&) {
        engine::Input::NoteTouchControlPress();
        send(1);
    });
    trigger->onPointerUp.AddListener([send](const engine::PointerEventData&) { send(0); });
    return b;
}

inline void OnClick(engine::Button* b, std::function<void()> fn) { b->onClick.AddListener(std::move(fn)); }

// Makes `b` a coded video button: it carries rewarded-video purpose `code`
// (a VideoButton on it), and a click stores that code and asks for the video;
// with `reportName` the click also reports the button's name first.
inline void CodedVideoButton(engine::Button* b, int code, bool reportName = false) {
    engine::Ref<VideoButton> vb(b->gameObject()->AddComponent<VideoButton>());
    const std::string name = reportName ? b->gameObject()->name() : std::string();
    OnClick(b, [vb, code, name] {
        if (!vb) return;
        if (!name.empty()) vb->SendButtonNameEvent(name);
        vb->ShowRewardedAd(code);
    });
}

// A button with an icon left of its label (prices, "watch a video" offers).
struct IconLabelButtonParts {
    engine::Button* button = nullptr;
    engine::Text* label = nullptr;
};
inline IconLabelButtonParts IconLabelButton(engine::GameObject* parent, const std::string& name,
                                            const std::string& icon, const std::string& label,
                                            const engine::UiRect& rect,
                                            engine::ButtonStyle style = engine::ButtonStyle::Primary) {
    using engine::UiFactory;
    IconLabelButtonParts out;
    out.button = UiFactory::MakeButton(parent, name, "", rect, style);
    const float h = rect.size.y;
    const engine::Color ink = UiFactory::StyleTextColor(style);
    // Icon and label share the width: the icon keeps to the left third. A coin
    // on a yellow button sits on a dark disc so it stands out.
    if (icon == "Coin" && style == engine::ButtonStyle::Primary)
        UiFactory::Icon(out.button->gameObject(), "Circle",
                        engine::UiRect::At(engine::UiAnchor::Left, {h * 0.25f, 0}, {h * 0.66f, h * 0.66f}),
                        engine::UiPalette::ink, "IconBack")
            ->raycastTarget = false;
    engine::Image* ic =
        UiFactory::Icon(out.button->gameObject(), icon,
                        engine::UiRect::At(engine::UiAnchor::Left, {h * 0.3f, 0}, {h * 0.56f, h * 0.56f}),
                        icon == "Coin" ? engine::Color::white() : ink);
    ic->raycastTarget = false;
    engine::UiRect textRect = engine::UiRect::Fill();
    textRect.size = {-h * 1.0f, 0};
    textRect.position = {h * 0.4f, 0};
    out.label = UiFactory::Label(out.button->gameObject(), label, textRect,
                                 style == engine::ButtonStyle::Primary ? 44 : engine::UiFontSizes::body, ink,
                                 engine::TextAnchor::MiddleCenter, true, "Text");
    return out;
}

// The round close (X) button at the right end of a dialog's title bar.
inline engine::Button* CloseButton(engine::Image* panel, const std::string& name) {
    return engine::UiFactory::IconButton(
        panel->gameObject(), name, "Close",
        engine::UiRect::At(engine::UiAnchor::TopRight, {-22, -20}, {80, 80}));
}

}  // namespace content
