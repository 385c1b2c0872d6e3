#pragma once
// Small helpers shared by the scene builders on top of the interface factory.
#include <functional>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiPalette.h"

namespace content {

// The object to show or hide for a dialog built by UiFactory::Dialog (the panel's root).
inline engine::GameObject* DialogRoot(engine::Image* panel) {
    return panel->transform()->parent()->parent()->gameObject();
}

// A button that sends 1 while held and 0 on release (pedals, arrows).
inline engine::Button* HeldButton(engine::GameObject* parent, const std::string& name, const std::string& icon,
                                  const engine::UiRect& rect, std::function<void(int)> send) {
    engine::Button* b = engine::UiFactory::IconButton(parent, name, icon, rect);
    auto* trigger = b->gameObject()->AddComponent<engine::EventTrigger>();
    trigger->onPointerDown.AddListener([send](const engine::PointerEventData&) { send(1); });
    trigger->onPointerUp.AddListener([send](const engine::PointerEventData&) { send(0); });
    return b;
}

inline void OnClick(engine::Button* b, std::function<void()> fn) { b->onClick.AddListener(std::move(fn)); }

}  // namespace content
