#pragma once
// The amounts of the taxi gameplay that more than one place relies on: what a
// crash, speeding or a red light costs, what a road coin gives, and the sweeps of
// the fuel and damage dials. The game applies them and the HUD shows them from
// here, so a notice can never announce a different amount than the one taken.
#include <string>

namespace GameAmounts {

inline constexpr int kCrashPenalty = 10;     // coins taken by a crash
inline constexpr int kSpeedingPenalty = 20;  // coins taken when the customer says "slow down"
inline constexpr int kRedLightPenalty = 20;  // coins taken by a red light run with a penalty
inline constexpr int kRedLightXpLoss = 50;   // experience lost by running a red light through traffic
inline constexpr int kRoadCoin = 10;         // coins given by a coin picked up on the road

inline constexpr float kFuelDialDegrees = 135.0f;    // fuel needle turn from empty to a full tank
inline constexpr float kDamageDialDegrees = 100.0f;  // damage needle turn from intact to wrecked

// A notice's line with the coins it costs: "Crash!" and 10 give "Crash! -10".
inline std::string PenaltyNotice(const std::string& what, int coins) {
    return what + " -" + std::to_string(coins);
}

}  // namespace GameAmounts
