/*
 * Builds event names from the callers' values and hands them to two sinks: the engine's Analytics
 * and, through LogEvent, the log bridge. Some senders use just one of the two. AdType is the only
 * state kept here, so the senders do not depend on each other's order.
 */
#include "game/analytics/Data_Vey.h"

#include "engine/core/Debug.h"
#include "engine/sdk/Analytics.h"
#include "game/analytics/firebasecall.h"

using engine::Analytics;
using engine::ProgressionStatus;

// Stays 0 until a request sets a code; RewardedAdWatched gives no reward for 0.
std::atomic<int> Data_Vey::AdType{0};

void Data_Vey::LogEvent(const std::string& name) {
    // Without a bridge the event is dropped, not queued for later.
    if (firebasecall* bridge = firebasecall::Instance.get()) bridge->Event(name);
}

void Data_Vey::SendScreenName(const std::string& currentScene) {
    Analytics::NewProgressionEvent(ProgressionStatus::ScreenProgression, "Screens", currentScene);
    LogEvent("Screen_" + currentScene);
}

void Data_Vey::SendButtonName(const std::string& ButtonName) {
    Analytics::NewProgressionEvent(ProgressionStatus::Button, ButtonName);
    LogEvent("Button_" + ButtonName);
}

void Data_Vey::SendOpenWordEvent(const std::string& modeName, const std::string& time, int points) {
    // Points 3, mode "Taxi" and time "90" give "CustomerPick 3" and " ModeName Taxi 90".
    Analytics::NewProgressionEvent(ProgressionStatus::Complete, "CustomerPick " + std::to_string(points),
                                   " ModeName " + modeName + " " + time);
    if (firebasecall* bridge = firebasecall::Instance.get())
        bridge->Event("OpenWorld_Complete", modeName + "_Mode_" + time, std::to_string(points));
}

void Data_Vey::SendCrossPromotionClick(const std::string& ScreanName, const std::string& GameName) {
    // Cleaned once, so both events carry the same title text.
    std::string title = SanitizeTitle(GameName);
    Analytics::NewProgressionEvent(ProgressionStatus::Button, ScreanName, title);
    LogEvent("ScreanName_" + title);
}

// Skips Analytics. The direct debug line appears even without a bridge; with one, the name is
// logged twice, first with the bridge's flag in front. Level 3 gives "LevelStart_StuntMode_3".
void Data_Vey::SendStuntModeStartEvent(int Level) {
    std::string name = "LevelStart_StuntMode_" + std::to_string(Level);
    LogEvent(name);
    engine::Debug::Log(name);
}

void Data_Vey::SendStuntModeCompleteEvent(int Level) {
    std::string name = "LevelComplete_StuntMode_" + std::to_string(Level);
    LogEvent(name);
    engine::Debug::Log(name);
}

void Data_Vey::SendStuntModeFailEvent(int Level) {
    std::string name = "LevelFail_StuntMode_" + std::to_string(Level);
    LogEvent(name);
    engine::Debug::Log(name);
}

void Data_Vey::SendImpressionName(int gAAdType, const std::string& Status, int gAAdAction) {
    // Prints the rewarded-ad purpose code, not the ad type it reports.
    engine::Debug::Log(std::to_string(AdType.load()) + " " + Status);
    // The casts are unchecked, so callers must pass the numeric values of the engine's
    // enumerations.
    Analytics::NewAdEvent(static_cast<engine::AdAction>(gAAdAction), static_cast<engine::AdType>(gAAdType),
                          "Admob", Status);
}

void Data_Vey::SendUnlockVehicleEvent(int vehicle) {
    Analytics::NewProgressionEvent(ProgressionStatus::Purchase, "Vehicle  " + std::to_string(vehicle), "");
}

void Data_Vey::SendError(int severity, const std::string& prefix, const std::string& what) {
    // No separator is added, so the prefix must bring its own.
    Analytics::NewErrorEvent(static_cast<engine::ErrorSeverity>(severity), prefix + what);
}

std::string Data_Vey::SanitizeTitle(const std::string& text) {
    constexpr size_t kMaxTitle = 64;
    std::string out;
    // Unsigned, because as negative signed chars the bytes of UTF-8 sequences would count as below
    // 0x20 and be dropped.
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7f) continue;
        out.push_back(static_cast<char>(c));
        // The cap counts kept bytes, not characters: dropped control bytes do not use it up.
        if (out.size() >= kMaxTitle) break;
    }
    // Do not leave a cut UTF-8 sequence at the end.
    while (!out.empty() && (static_cast<unsigned char>(out.back()) & 0xC0) == 0x80) out.pop_back();
    if (!out.empty() && (static_cast<unsigned char>(out.back()) & 0xC0) == 0xC0) out.pop_back();
    return out;
}
