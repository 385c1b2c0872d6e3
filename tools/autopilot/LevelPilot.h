#pragma once
// The autopilot's player of the stunt and parking levels: drives the level
// car along the stored course's driving line (CourseDriver) through the
// player's axes and the nitro button, answers the level's screens as a player
// who wants to finish would (Continue after a fall, the revive video, Resume),
// reports each finished level on one line, then taps Next (or Try again after
// a failure) and plays on. Run by Autopilot while a level controller is up.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "tools/autopilot/CourseDriver.h"

namespace engine {
class GameObject;
}
class GameManagerScript;

namespace autopilot {

class LevelPilot {
public:
    using LineOut = std::function<void(const std::string& line, bool levelFinished)>;
    explicit LevelPilot(LineOut out) : out_(std::move(out)) {}

    void Step(GameManagerScript& game, double frameTime, float dt);
    // The level scene is gone (a load, the menus): forget the level played.
    void Leave();

    int finished() const { return finished_; }
    int failed() const { return failed_; }

    // "level 3 (stunt): complete coins 40 time 61.2 s", "level 3 (parking) failed: The clock ran out."
    static std::string CompleteLine(int level, int mode, int coins, double seconds);
    static std::string FailedLine(int level, int mode, const std::string& cause);

private:
    void StartLevel(GameManagerScript& game);
    bool AnswerScreens(GameManagerScript& game);
    void Drive(GameManagerScript& game, float dt);
    bool Click(const std::string& name);

    LineOut out_;
    engine::Ref<GameManagerScript> level_;  // the controller of the level being played
    std::unique_ptr<CourseDriver> driver_;
    double frameTime_ = 0, lastClick_ = -1e9, screenSince_ = -1;
    engine::Ref<engine::GameObject> screen_;  // the screen being answered
    bool screenTapped_ = false;               // ... and its button was tapped
    bool reported_ = false;                   // this level's line is out
    bool nitroHeld_ = false;
    bool resync_ = false;  // the car was put back: pick up the line where it stands
    int finished_ = 0, failed_ = 0;
};

}  // namespace autopilot
