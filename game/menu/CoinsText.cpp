/*
 * Counts a label up to a stored balance. OnEnable reads the target once into temp, and ShowCoins
 * steps towards it.
 */
#include "game/menu/CoinsText.h"

#include "engine/ui/Text.h"
#include "game/data/GameConstants.h"
#include "game/data/ProfileKeys.h"

engine::Text* CoinsText::Label() { return GetComponent<engine::Text>(); }

void CoinsText::OnEnable() {
    temp = (current != 0 ? ProfileKeys::TotalXP : ProfileKeys::TotalCoins).Get(GameConstants::_TotalCoins);
    if (engine::Text* label = Label()) label->SetText("");
    StartRoutine(ShowCoins());
}

engine::Routine CoinsText::ShowCoins() {
    long long i = 0;
    // A target of 500 shows 0, 200, 400; the write after the loop then lands on exactly 500. A
    // target of 0 or less skips straight to that write.
    while (i < temp) {
        co_await engine::WaitForSeconds{0.01f};
        if (engine::Text* label = Label()) label->SetText(std::to_string(i));
        i += 200;
    }
    if (engine::Text* label = Label()) label->SetText(std::to_string(temp));
}
