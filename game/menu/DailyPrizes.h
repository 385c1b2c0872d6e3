#pragma once
// The prize of each day of the daily rewards: coins (which one video may
// double) or a vehicle. The main menu pays them and the daily page shows them
// from here, so the page can never promise another prize than the one paid.
#include <array>
#include <optional>

struct DailyPrize {
    int coins = 0;     // coins paid; 0 on a vehicle day
    int vehicle = -1;  // vehicle index unlocked; -1 on a coin day

    bool IsCoins() const { return coins > 0; }
};

namespace DailyPrizes {

inline constexpr int kDays = 7;
inline constexpr std::array<DailyPrize, kDays> kTable{{
    {1000, -1},   // day 1
    {0, 3},       // day 2
    {3000, -1},   // day 3
    {5000, -1},   // day 4
    {0, 5},       // day 5
    {10000, -1},  // day 6
    {0, 10},      // day 7
}};

// The prize of day 1..7; any other day has none.
inline std::optional<DailyPrize> ForDay(int day) {
    if (day < 1 || day > kDays) return std::nullopt;
    return kTable[static_cast<size_t>(day - 1)];
}

}  // namespace DailyPrizes
