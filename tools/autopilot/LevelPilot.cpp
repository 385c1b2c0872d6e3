/*
 * Plays a level one frame at a time through Step. A panel on show is dealt with first, by a tap on
 * its button. With none up and the run on, the car's position, heading and speed go to the course
 * driver, whose answer comes back as pedals and nitro. The tap timing reads frameTime_, so Step
 * stores it before anything else, and a different game controller makes it set up the per-level
 * state afresh. Leave must be called when the level goes, to release the controls.
 */
#include "tools/autopilot/LevelPilot.h"

#include <cstdio>

#include "content/levels/CourseLoader.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/VehicleController.h"
#include "game/data/ProfileKeys.h"
#include "game/levels/CharacterSittingScript.h"
#include "game/levels/GameManagerScript.h"
#include "tools/autopilot/Chauffeur.h"

namespace autopilot {
namespace {

constexpr double kClickGap = 0.4;    // seconds between two taps, as a quick player
constexpr double kReadScreen = 1.0;  // seconds a screen is read before its button is tapped
constexpr double kTapAgain = 3.0;    // seconds before a screen still up is tapped again

bool Up(const engine::Ref<engine::GameObject>& go) { return go && go->activeInHierarchy(); }

const char* ModeWord(int mode) { return mode == 1 ? "parking" : "stunt"; }

// Takes the number at the front of a label, so "40 x" gives 40. std::stoi throws when no number
// leads the text or it does not fit an int; that, like a null label, becomes -1, and the report
// line still goes out.
int NumberIn(const engine::Ref<engine::Text>& label) {
    if (!label) return -1;
    try {
        return std::stoi(label->text());
    } catch (...) {
        return -1;
    }
}

}  // namespace

std::string LevelPilot::CompleteLine(int level, int mode, int coins, double seconds) {
    char line[160];
    std::snprintf(line, sizeof line, "level %d (%s): complete coins %d time %.1f s", level, ModeWord(mode),
                  coins, seconds);
    return line;
}

std::string LevelPilot::FailedLine(int level, int mode, const std::string& cause) {
    return "level " + std::to_string(level) + " (" + ModeWord(mode) + ") failed: " + cause;
}

void LevelPilot::Leave() {
    // driver_ is tested as well, so the controls are released even if level_ no longer reads as
    // set. After the resets a second call releases nothing more.
    if (level_ || driver_) Chauffeur::Release();
    level_.reset();
    driver_.reset();
}

bool LevelPilot::Click(const std::string& name) {
    // A screen is tapped once; again only if it is still up a while later (a reload that did not come).
    if (frameTime_ - lastClick_ < (screenTapped_ ? kTapAgain : kClickGap) ||
        frameTime_ - screenSince_ < kReadScreen)
        return false;
    screenTapped_ = true;
    auto* events = engine::EventSystem::current();
    if (!events) return false;
    lastClick_ = frameTime_;
    engine::Debug::Log("autopilot: tap " + name);
    return events->ClickByName(name);
}

void LevelPilot::StartLevel(GameManagerScript& game) {
    level_ = &game;
    reported_ = false;
    nitroHeld_ = false;
    resync_ = false;
    screen_.reset();
    driver_.reset();
    const int mode = ProfileKeys::LevelMode.Get();
    std::string error;
    // Only 0 and 1 are cast to CourseMode. With another mode, a course that does not load or a
    // line of fewer than two points, driver_ stays null: Drive returns early, while screens are
    // still answered.
    if (mode == 0 || mode == 1) {
        auto course = content::CourseLoader::Load(static_cast<content::CourseMode>(mode),
                                                  ProfileKeys::CurrentLevel.Get(), &error);
        if (course && course->line.size() >= 2)
            driver_ = std::make_unique<CourseDriver>(course->line);
        else
            engine::Debug::Log("autopilot: no driving line for this level (" + error + ")");
    }
}

void LevelPilot::Step(GameManagerScript& game, double frameTime, float dt) {
    frameTime_ = frameTime;
    if (level_.get() != &game) StartLevel(game);
    PedalInput hold;
    hold.handbrake = 1;
    // AnswerScreens stands first so that it runs on every frame, also before the start and after
    // completion, when the flags alone would stop the drive. Nitro is let go here because Drive,
    // which otherwise releases it, is not reached.
    if (AnswerScreens(game) || !GameManagerScript::GameStart || GameManagerScript::GameComplete) {
        if (nitroHeld_) game.NosClick(false);
        nitroHeld_ = false;
        Chauffeur::Apply(hold);
        return;
    }
    // Forgets the last screen once driving, so the same panel coming up again counts as new and
    // gets its full reading time.
    screen_.reset();
    Drive(game, dt);
}

bool LevelPilot::AnswerScreens(GameManagerScript& game) {
    // The topmost screen first; each answered the way a player who wants to finish would.
    engine::GameObject* up = nullptr;
    for (const engine::Ref<engine::GameObject>* s :
         {&game.Loading, &game.PauseDialouge, &game.FailedPanel, &game.CompletePanel, &game.RateusPanel,
          &game.ResetVideoPanel, &game.chancePanel})
        if (Up(*s)) {
            up = s->get();
            break;
        }
    if (!up) return false;
    if (screen_.get() != up) {
        screen_ = up;
        screenSince_ = frameTime_;
        screenTapped_ = false;
    }
    const int mode = ProfileKeys::LevelMode.Get();
    if (up == game.Loading.get()) {
        // On the way to the next level.
    } else if (up == game.PauseDialouge.get()) {
        Click("ResumeButton");
    } else if (up == game.FailedPanel.get()) {
        // The panel stays up for many frames; reported_ lets one of them count and print. The
        // complete panel shares the flag, and StartLevel clears it.
        if (!reported_) {
            reported_ = true;
            ++failed_;
            const std::string cause = game.failReason ? game.failReason->text() : "unknown";
            if (out_) out_(FailedLine(game.currentLevel, mode, cause), false);
        }
        Click("FailRestartButton");
    } else if (up == game.CompletePanel.get()) {
        if (!reported_) {
            reported_ = true;
            ++finished_;
            const double seconds = GameManagerScript::kLevelSeconds - GameManagerScript::currentTime;
            if (out_)
                out_(CompleteLine(game.currentLevel, mode, NumberIn(game.completeCoinsText), seconds), true);
        }
        Click("NextButton");
    } else if (up == game.RateusPanel.get()) {
        Click("NotNowButton");
    } else if (up == game.ResetVideoPanel.get()) {
        // One try for the video; without one the offer runs out.
        if (Click("ReviveVideoButton")) resync_ = true;
    } else if (up == game.chancePanel.get()) {
        if (Click("ChanceContinueButton")) resync_ = true;
    }
    return true;
}

void LevelPilot::Drive(GameManagerScript& game, float dt) {
    engine::GameObject* carObject = game.levelCar.get();
    auto* car = carObject ? carObject->GetComponent<engine::VehicleController>() : nullptr;
    if (!car || !driver_ || !carObject->activeInHierarchy()) return;
    // Stands after the early return, so a resync asked for while the car is missing or inactive
    // waits until there is a position to read.
    if (resync_) {
        resync_ = false;
        driver_->Resync(car->transform()->position());
    }
    CourseCarState state;
    state.position = car->transform()->position();
    state.forward = car->transform()->forward();
    state.speed = car->speed();
    state.steerLock = car->settings.steeringLock;
    state.topSpeed = car->settings.topSpeed;
    // The driver waits in the pick-up spot until the car's seating has the passenger aboard.
    if (auto* seating = carObject->GetComponent<CharacterSittingScript>())
        state.passengerAboard = seating->passengerAboard;
    const CourseDriveInput in = driver_->Step(state, dt);
    PedalInput pedals;
    pedals.steer = in.steer;
    pedals.pedal = in.pedal;
    pedals.handbrake = in.handbrake;
    Chauffeur::Apply(pedals);
    // The nitro is a button on the HUD, there only while the bar holds some.
    const bool nitro = in.nitro && Up(game.Nos);
    // NosClick is sent on a change alone, as a press or a release. When game.Nos goes out of
    // sight, nitro turns false and the button is let go even if the driver still asks for it.
    if (nitro != nitroHeld_) {
        nitroHeld_ = nitro;
        game.NosClick(nitro);
    }
}

}  // namespace autopilot
