/*
 * Tests for a connection by sending one echo and waiting, frame by frame, for a reply or the time
 * out. The default check and the check of a given address share one coroutine, which hands the
 * verdict and the echo to the caller's action. Only the default check takes `busy`, so checks of
 * given addresses can overlap it and each other.
 */
#include "game/ads/CheckInternetPing_Brasket.h"

#include <arpa/inet.h>

#include "engine/core/Debug.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/io/IcmpEcho.h"
#include "engine/io/Settings.h"

engine::Ref<CheckInternetPing_Brasket> CheckInternetPing_Brasket::_instance;
std::string CheckInternetPing_Brasket::defaultAddress = "8.8.8.8";
CheckInternetPing_Brasket::EchoStarter CheckInternetPing_Brasket::startEcho;

void CheckInternetPing_Brasket::RegisterSettings() {
    using engine::Settings;
    Settings::Register(
        {.key = "CheckInternetPing_Brasket.defaultAddress",
         .type = Settings::Type::String,
         .defaultValue = std::string("8.8.8.8"),
         .appliesTo = "the connectivity probe's echo address: a public resolver's IPv4 literal",
         .check =
             [](const Settings::Value& v) {
                 // inet_pton with AF_INET takes dotted IPv4 text only, so a host name or an IPv6
                 // address is refused.
                 in_addr parsed{};
                 const std::string& text = std::get<std::string>(v);
                 return inet_pton(AF_INET, text.c_str(), &parsed) == 1
                            ? std::string()
                            : std::string("is not an IPv4 address such as 8.8.8.8");
             },
         .apply = [](const Settings::Value& v) { defaultAddress = std::get<std::string>(v); }});
}

void CheckInternetPing_Brasket::Awake() {
    // One probe per process: a second services object (the first scene opened
    // again) leaves the published one in charge.
    if (_instance && _instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    engine::SurviveSceneLoads(gameObject());
    _instance = this;
}

void CheckInternetPing_Brasket::OnDestroy() {
    // A duplicate removed in Awake also comes through here and must not clear the published
    // instance.
    if (_instance.get() == this) _instance = nullptr;
}

void CheckInternetPing_Brasket::CheckInternetConnection(Action action) {
    // A call during a running default check is dropped, and its action is never called.
    if (busy) return;
    busy = true;
    StartRoutine(Probe(defaultAddress, std::move(action), true));
}

void CheckInternetPing_Brasket::CheckPing(const std::string& ip, Action action) {
    StartRoutine(Probe(ip, std::move(action), false));
}

// The address is taken by value: the coroutine outlives the call, and a reference could dangle or
// change with the setting.
engine::Routine CheckInternetPing_Brasket::Probe(std::string ip, Action action, bool holdsBusy) {
    std::unique_ptr<engine::IcmpEcho> echo;
    if (startEcho) echo = startEcho(ip);
    // Also used when the installed starter returns no echo, so `echo` is set from here on.
    if (!echo) echo = std::make_unique<engine::IcmpEcho>(ip, static_cast<double>(timeOut));
    float elapsed = 0.0f;
    // Unscaled: at time scale 0 the probe still runs out, so `busy` is not held for ever.
    while (!echo->isDone() && elapsed < timeOut) {
        elapsed += engine::Time::unscaledDeltaTime();
        if (holdsBusy) tempTime = elapsed;
        co_await engine::WaitForEndOfFrame{};
    }
    // Only a reply counts: a failed echo (time -1) within the time out is not a connection.
    const int ms = echo->time();
    // The time out is strict: a reply first seen once `elapsed` has reached `timeOut` does not
    // count.
    const bool connected = timeOut > elapsed && echo->isDone() && ms >= 0 && ms < kSlowEchoMs;
    if (holdsBusy) {
        // Released before the action runs, so the action can start another default check.
        busy = false;
        tempTime = 0.0f;
    }
    engine::Debug::Log("Ping " + ip + ": " + (connected ? "connected" : "not connected") + " (" +
                       std::to_string(ms) + " ms)");
    // The echo belongs to this coroutine and ends with it, so the action must not keep the
    // reference.
    if (action) action(connected, *echo);
}
