#pragma once
// The built-in player of `taxi --autoplay`: plays taxi rides in the gameplay
// scene with nothing but a player's means. It reads what the screen shows (the
// route line, waiting customers and their stop bays, which dialog is up, the
// results of the complete screen), taps the buttons a player would tap, and
// drives with the steering, pedal and handbrake axes through its Chauffeur.
// Added to the input service by the app, so it runs at the start of every
// frame. Started before the gameplay (the splash, the menus) it taps its way
// through the menus as a newcomer would, along the path the profile's stored
// choices give (MenuPath); after a failed ride it taps "Try again"; after a
// set number of delivered rides it goes Home and into the menus again. It takes
// the ride's video offers (the complete screen's "Double it", the free refuel
// and repair): it taps them, waits while the video covers the game, and reads
// from the screen whether the reward landed.
// Writes one line per finished or failed ride, and one per video offer taken,
// through its output function.
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/input/InputDriver.h"
#include "tools/autopilot/Chauffeur.h"
#include "tools/autopilot/LevelPilot.h"
#include "tools/autopilot/MenuPath.h"

namespace engine {
class GameObject;
class VehicleController;
}  // namespace engine
class GamePlayScript;

namespace autopilot {

struct AutopilotOptions {
    bool playMenus = true;   // tap the way in from the splash; off, the menus are left to someone else
    int homeAfterRides = 0;  // delivered rides before it taps Next, then Home (0: never)
};

class Autopilot : public engine::InputDriver {
public:
    // A line for the log, and whether it reports a finished ride.
    using LineOut = std::function<void(const std::string& line, bool rideFinished)>;
    explicit Autopilot(LineOut out, AutopilotOptions options = {});

    void BeforeInput(double frameTime) override;

    int ridesFinished() const { return rides_; }
    int ridesFailed() const { return failures_; }
    // Crashes of the ride under way (each crash notice on the screen counts once).
    int crashes() const { return crashes_; }

    // Video offers taken, and those whose reward landed.
    int videosTaken() const { return videosTaken_; }
    int videosGranted() const { return videosGranted_; }

private:
    enum class Aim { None, Customer, Spot, PickPoint };
    enum class Offer { None, Double, Refuel, Repair };

    void StartRun(engine::VehicleController& car);
    void PlayMenus();
    void GoHome(GamePlayScript& game);
    void AnswerFailure(GamePlayScript& game);
    bool HandleScreens(GamePlayScript& game, engine::VehicleController& car);
    void Drive(GamePlayScript& game, engine::VehicleController& car, float dt);
    void Seek(GamePlayScript& game, engine::VehicleController& car, float dt);
    void Ride(GamePlayScript& game, engine::VehicleController& car);
    void FinishRide(GamePlayScript& game);
    bool Click(const std::string& name);
    bool ClickSoon(const std::string& name, double after);
    void CountCrashes(GamePlayScript& game);
    void CloseFinishedAd();
    bool TakeVideo(Offer offer, const std::string& button, int ride);
    bool AwaitVideo(GamePlayScript& game, const engine::VehicleController& car);

    LineOut out_;
    AutopilotOptions options_;
    LevelPilot levelPilot_;      // plays the stunt and parking levels
    bool playedLevels_ = false;  // the last run was a level: the way back in leads to the level lists
    Chauffeur chauffeur_;
    double frameTime_ = 0;
    double lastClick_ = -1e9;
    double screenSince_ = -1;  // frame time the current screen came up
    // Identities are handles: a new object at the address of a destroyed one is a new object.
    engine::Ref<engine::GameObject> screen_;        // the screen being answered
    engine::Ref<engine::VehicleController> car_;    // the taxi of the run being played
    engine::Ref<engine::GameObject> failedScreen_;  // the failed screen already reported
    bool failureReported_ = false;                  // the ride that failed there has its line
    double restartTapped_ = -1e9;                   // frame time "Try again" was tapped
    // The way in being tapped: made from the profile when the menus come up,
    // dropped when a ride starts or the menus stop answering.
    std::vector<MenuStep> menuPath_;
    std::vector<bool> menuDone_;    // steps of the path tapped on this way in
    double menuTappedAt_ = -1e9;    // frame time of the last tap on the way in
    double menuSeen_ = -1;          // frame time the button to tap came up
    std::string menuSeenButton_;    // ... and which button that was
    double menuLooked_ = -1e9;      // frame time the menu was last looked at
    int ridesSinceHome_ = 0;        // rides delivered since the driver last went Home
    bool goingHome_ = false;        // enough rides: Home at the next chance (a next level too)
    bool homeTapped_ = false;       // Home was tapped; the menus are on their way
    double pauseTapped_ = -1e9;     // frame time the pause button was tapped on the way Home
    bool rideActive_ = false;       // the request panel was acknowledged; the customer is aboard
    bool awaitingResults_ = false;  // dropped off; the complete screen is still to be read
    bool completeDone_ = false;     // the complete screen now up was read and "next" tapped
    bool drivenSinceDone_ = false;  // the taxi was driving again since then
    bool goalSet_ = false;
    bool triedCoins_ = false;  // a dialog's coin button was tried and the store came up
    double rideStarted_ = 0;   // game time the ride began (the last ride ended)
    int rides_ = 0, failures_ = 0, crashes_ = 0;
    // The video offer tapped and not yet answered: what it was for, the ride
    // it was met on and the frame time of the tap (frame time stands still
    // while the video covers the game).
    Offer video_ = Offer::None;
    int videoRide_ = 0;
    double videoTapped_ = -1e9;
    // Offers already taken on the screen or dialog now up; cleared when it goes.
    bool doubleTaken_ = false, refuelTaken_ = false, repairTaken_ = false;
    int videosTaken_ = 0, videosGranted_ = 0;
    engine::Ref<engine::GameObject> adClosed_;  // the ad card's close button already tapped
    engine::Ref<engine::GameObject> lastCrashNotice_;
    Aim aim_ = Aim::None;
    engine::Ref<engine::GameObject> aimCustomer_;
    int aimSpot_ = -1;
    float arrivedFor_ = 0;                 // seconds stopped at the aim without a pick-up
    std::map<int, double> spotRestUntil_;  // spots that had nobody, by index: game time to skip them until
    std::vector<std::pair<engine::Ref<engine::GameObject>, double>>
        customerRestUntil_;  // would not board: skip until
};

}  // namespace autopilot
