#pragma once
// A label that counts up to the coin balance ("Total_Coins") or the experience
// ("Total_XP") in steps of 200 every 0.01 s, each time it is shown.
#include "engine/core/Component.h"

namespace engine {
class Text;
}

class CoinsText : public engine::Component {
public:
    int current = 0;  // 0 shows coins, anything else experience
    int temp = 0;     // the value being counted to

    void OnEnable() override;
    engine::Routine ShowCoins();

private:
    engine::Text* Label();
};
