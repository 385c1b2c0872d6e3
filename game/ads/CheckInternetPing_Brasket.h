#pragma once
// The connectivity probe: answers "is the network there?" by one ICMP echo to
// a numeric address, for screens that want to know before they offer
// something that needs the network. Created with the persistent services at
// start-up, it survives scene loads and is published in `_instance`.
//
// Connected means a reply came back in under 120 ms (119 connects, 120 does
// not) before `timeOut` seconds of unscaled frame time passed, so a paused
// game (time scale 0) still finishes its probes. CheckInternetConnection
// runs one probe at a time (`busy`) and drops calls meanwhile; CheckPing runs
// beside it, each probe counting its own time.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class IcmpEcho;
}

class CheckInternetPing_Brasket : public engine::Component {
public:
    static engine::Ref<CheckInternetPing_Brasket> _instance;
    // The address CheckInternetConnection probes: an IPv4 literal of a public
    // resolver, the setting "CheckInternetPing_Brasket.defaultAddress".
    static std::string defaultAddress;
    static void RegisterSettings();

    // An echo that comes back in this many milliseconds or more is too slow to count.
    static constexpr int kSlowEchoMs = 120;

    // Called once per probe that runs, with the answer and the finished echo.
    using Action = std::function<void(bool connected, const engine::IcmpEcho& echo)>;
    // Starts the echo of a probe. Unset: a real engine::IcmpEcho (tests script one).
    using EchoStarter = std::function<std::unique_ptr<engine::IcmpEcho>(const std::string& ip)>;
    static EchoStarter startEcho;

    float timeOut = 1.0f;   // seconds a probe may take
    float tempTime = 0.0f;  // seconds the running CheckInternetConnection probe has taken
    bool busy = false;      // a CheckInternetConnection probe is running

    void Awake() override;
    void OnDestroy() override;
    // Probes `defaultAddress`; ignored (the action never called) while `busy`.
    void CheckInternetConnection(Action action);
    // Probes `ip`, whatever else is running.
    void CheckPing(const std::string& ip, Action action);

private:
    engine::Routine Probe(std::string ip, Action action, bool holdsBusy);
};
