#pragma once
// The built-in player of `taxi --autoplay`: plays taxi rides in the gameplay
// scene with nothing but a player's means. It reads what the screen shows (the
// route line, waiting customers and their stop bays, which dialog is up, the
// results of the complete screen), taps the buttons a player would tap, and
// drives with the steering, pedal and handbrake axes through its Chauffeur.
// Added to the input service by the app, so it runs at the start of every
// frame; it waits quietly while no gameplay scene is up. Writes one line per
// finished ride through its output function.
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/input/InputDriver.h"
#include "tools/autopilot/Chauffeur.h"

namespace engine {
class GameObject;
class VehicleController;
}  // namespace engine
class GamePlayScript;

namespace autopilot {

class Autopilot : public engine::InputDriver {
public:
    // A line for the log, and whether it reports a finished ride.
    using LineOut = std::function<void(const std::string& line, bool rideFinished)>;
    explicit Autopilot(LineOut out);

    void BeforeInput(double frameTime) override;

    int ridesFinished() const { return rides_; }
    int ridesFailed() const { return failures_; }

private:
    enum class Aim { None, Customer, Spot, PickPoint };

    bool HandleScreens(GamePlayScript& game, engine::VehicleController& car);
    void Drive(GamePlayScript& game, engine::VehicleController& car, float dt);
    void Seek(GamePlayScript& game, engine::VehicleController& car, float dt);
    void Ride(GamePlayScript& game, engine::VehicleController& car);
    void FinishRide(GamePlayScript& game);
    bool Click(const std::string& name);
    bool ClickSoon(const std::string& name, double after);
    void CountCrashes(GamePlayScript& game);

    LineOut out_;
    Chauffeur chauffeur_;
    double frameTime_ = 0;
    double lastClick_ = -1e9;
    double screenSince_ = -1;          // frame time the current screen came up
    engine::GameObject* screen_ = nullptr;  // identity only, never dereferenced
    engine::VehicleController* car_ = nullptr;  // identity only: the taxi changed
    bool rideActive_ = false;          // the request panel was acknowledged; the customer is aboard
    bool awaitingResults_ = false;     // dropped off; the complete screen is still to be read
    bool completeDone_ = false;        // the complete screen now up was read and "next" tapped
    bool drivenSinceDone_ = false;     // the taxi was driving again since then
    bool goalSet_ = false;
    bool triedCoins_ = false;          // a dialog's coin button was tried and the store came up
    double rideStarted_ = 0;           // game time the ride began (the last ride ended)
    int rides_ = 0, failures_ = 0, crashes_ = 0;
    engine::GameObject* lastCrashNotice_ = nullptr;  // identity only
    Aim aim_ = Aim::None;
    engine::Ref<engine::GameObject> aimCustomer_;
    int aimSpot_ = -1;
    float arrivedFor_ = 0;             // seconds stopped at the aim without a pick-up
    std::map<int, double> spotRestUntil_;  // spots that had nobody, by index: game time to skip them until
    std::vector<std::pair<engine::Ref<engine::GameObject>, double>> customerRestUntil_;  // would not board: skip until
};

}  // namespace autopilot
