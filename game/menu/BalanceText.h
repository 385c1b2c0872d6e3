#pragma once
// A HUD badge's balance: the profile's coin balance ("Coins") or experience
// ("Total_XP"), kept on its label however the value changed (payout, penalty,
// refill, store, a direct write to the profile). The gameplay HUD builder puts
// one on each badge's balance label. It reads the profile's memory once a frame
// after every Update, so a change shows in the frame it was made; a change pops
// the badge and, where a bubble is set, shows the difference ("+225", "-10")
// beside it for a moment.
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Text;
class UiScaleIn;
}  // namespace engine

class BalanceText : public engine::Component {
public:
    enum class Balance { Coins, Experience };

    Balance balance = Balance::Coins;
    engine::Ref<engine::UiScaleIn> badge;          // pops on a change; optional
    engine::Ref<engine::GameObject> changeBubble;  // shows the difference; optional
    engine::Ref<engine::Text> changeText;          // the difference's label, inside the bubble
    float changeSeconds = 1.2f;                    // real time the bubble stays up

    // The balance as stored now; experience never stored reads 0, as the payout counts it.
    static int Read(Balance which);

    void OnEnable() override;
    void LateUpdate() override;

private:
    void Show(int value);
    int shown_ = 0;
    std::string text_;      // what the label shows
    float bubbleLeft_ = 0;  // seconds
};
