#include "game/menu/BalanceText.h"

#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiScaleIn.h"
#include "game/data/ProfileKeys.h"

int BalanceText::Read(Balance which) {
    return which == Balance::Coins ? ProfileKeys::Coins.Get() : ProfileKeys::TotalXP.Get();
}

void BalanceText::OnEnable() {
    // Shown again (a badge hidden for its pop-up comes back): the value as it is, without a pop.
    Show(Read(balance));
    if (bubbleLeft_ > 0) {
        bubbleLeft_ = 0;
        engine::SetActiveIfAlive(changeBubble, false);
    }
}

void BalanceText::LateUpdate() {
    const int now = Read(balance);
    // Others may write the label too (the coin label's own " 265"): the balance wins, in one format.
    if (auto* label = GetComponent<engine::Text>(); label && label->text() != text_) label->SetText(text_);
    if (now != shown_) {
        const int64_t change = static_cast<int64_t>(now) - shown_;
        Show(now);
        if (badge) badge->Pop();
        if (changeBubble) {
            if (changeText) changeText->SetText((change > 0 ? "+" : "") + std::to_string(change));
            changeBubble->SetActive(true);
            bubbleLeft_ = changeSeconds;
        }
    } else if (bubbleLeft_ > 0) {
        bubbleLeft_ -= engine::Time::unscaledDeltaTime();
        if (bubbleLeft_ <= 0) engine::SetActiveIfAlive(changeBubble, false);
    }
}

void BalanceText::Show(int value) {
    shown_ = value;
    text_ = std::to_string(value);
    if (auto* label = GetComponent<engine::Text>()) label->SetText(text_);
}
