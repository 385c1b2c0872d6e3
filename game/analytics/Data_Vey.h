#pragma once
// Static senders of analytics and log events. Each sends the analytics event
// first and the log event second. Safe to call from an SDK thread: the sinks
// are thread-safe and AdType is atomic.
#include <atomic>
#include <string>

class Data_Vey {
public:
    // The rewarded-video purpose code, set right before a video is requested.
    static std::atomic<int> AdType;

    // Grants the reward of a watched rewarded video for the current AdType, by
    // calling the completion of the screen that asked for it (the body is with
    // the ad code, game/ads/RewardDispatch.cpp). Main thread only: the rewarded
    // sources call it from their every-frame check, once per earned reward.
    static void RewardedAdWatched();

    static void SendScreenName(const std::string& currentScene);
    static void SendButtonName(const std::string& ButtonName);
    static void SendOpenWordEvent(const std::string& modeName, const std::string& time, int points);
    static void SendCrossPromotionClick(const std::string& ScreanName, const std::string& GameName);
    static void SendStuntModeStartEvent(int Level);
    static void SendStuntModeCompleteEvent(int Level);
    static void SendStuntModeFailEvent(int Level);
    static void SendImpressionName(int gAAdType, const std::string& Status, int gAAdAction);
    static void SendUnlockVehicleEvent(int vehicle);
    // A caught error: the message is the fixed prefix followed by the exception's text.
    static void SendError(int severity, const std::string& prefix, const std::string& what);

    // Downloaded titles go into events: control characters are dropped and the length capped.
    static std::string SanitizeTitle(const std::string& text);

    // Writes a log event through the bridge, when one exists.
    static void LogEvent(const std::string& name);
};
