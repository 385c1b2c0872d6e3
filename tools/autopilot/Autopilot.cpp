#include "tools/autopilot/Autopilot.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>

#include "content/city/CityLayout.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/LineRenderer.h"
#include "engine/sdk/AdCards.h"
#include "engine/sdk/AdNetwork.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "engine/vehicle/VehicleController.h"
#include "game/levels/GameManagerScript.h"
#include "game/taxi/CustomerData.h"
#include "game/taxi/GamePlayScript.h"
#include "game/taxi/PlayerTriggerHandler.h"
#include "game/taxi/SpawnHandler.h"

namespace autopilot {

using engine::GameObject;
using engine::Vector3;

namespace {

constexpr double kClickGap = 0.4;          // seconds between two taps, as a quick player
constexpr double kReadResults = 3.0;       // seconds the complete screen counts up before it is read
constexpr float kGiveUp = 4.0f;            // seconds stopped at a spot or customer without a pick-up
constexpr double kSpotRest = 90.0;         // seconds an empty spot is left alone
constexpr float kSeeCustomers = 450.0f;    // metres: waiting customers farther than this are not noticed
constexpr float kSpotRadius = 8.0f;        // metres from a customer to the spot it waits at
constexpr double kReadFailure = 1.0;       // seconds the failed screen is read before "Try again"
constexpr double kRestartPatience = 10.0;  // seconds a tapped "Try again" is given to reload the city
constexpr double kMenuRead = 0.5;          // seconds a menu is looked at before its button is tapped
constexpr double kMenuLook = 0.1;          // seconds between two looks at the menu
constexpr double kMenuStandIn = 2.0;       // seconds a stand-in button waits for the step's own button
constexpr double kMenuStall = 20.0;        // seconds without a tap on the way in before it starts over
constexpr double kPauseRetry = 3.0;        // seconds before the pause button is tapped again on the way Home
// Seconds of play (frame time stands still while a video covers the game) a
// tapped video offer is given to start, play and pay before it counts as
// nothing granted; and before a dead end (an empty tank, a wreck) asks again.
constexpr double kVideoPatience = 3.0;
constexpr double kVideoRetry = 10.0;

const char* OfferName(int offer) {
    static const char* const names[] = {"", "double", "refuel", "repair"};
    return offer > 0 && offer < 4 ? names[offer] : "";
}

bool Up(const engine::Ref<GameObject>& go) { return go && go->activeInHierarchy(); }

// A full-screen ad covers the game: the application is paused for it, or the
// network shows one (a game may keep running under its ads).
bool AdCovers() {
    if (engine::Engine* e = engine::Engine::TryCurrent(); e && e->applicationPaused()) return true;
    const engine::AdNetwork* ads = engine::AdNetwork::Current();
    return ads && ads->fullScreenShowing();
}

// The same object: handles compare by the object's own slot, so a new object
// made at the address of a destroyed one is never taken for it.
template <class A, class B>
bool SameObject(const engine::Ref<A>& known, B* now) {
    return now ? known.rawSlot() == now->slot() : !known;
}

// An interactable button of that name is on screen.
bool ButtonUp(const std::string& name) {
    for (engine::Button* b : engine::FindObjectsOfType<engine::Button>())
        if (b->gameObject()->name() == name && b->IsInteractable()) return true;
    return false;
}

// A label of a button: it or one of its parents below `root` is a button.
bool OnButton(engine::Component& label, engine::Transform* root) {
    for (engine::Transform* t = label.transform(); t && t != root; t = t->parent())
        if (t->gameObject()->GetComponent<engine::Button>()) return true;
    return false;
}

// What the failed screen says went wrong: its text other than the title and the
// button labels, on one line.
std::string FailureCause(GamePlayScript& game) {
    std::string cause;
    if (!Up(game.levelfailScreen)) return "unknown";
    for (engine::Text* t : game.levelfailScreen->GetComponentsInChildren<engine::Text>()) {
        if (t->gameObject()->name() == "Title" || OnButton(*t, game.levelfailScreen->transform())) continue;
        std::string words = t->text();
        for (char& ch : words)
            if (ch == '\n' || ch == '\r' || ch == '\t') ch = ' ';
        if (words.find_first_not_of(' ') == std::string::npos) continue;
        if (!cause.empty()) cause += ' ';
        cause += words;
    }
    return cause.empty() ? "unknown" : cause;
}

// The first whole number in a label ("142", " 612 m"), or -1.
int NumberIn(const engine::Ref<engine::Text>& label) {
    if (!label) return -1;
    const std::string& s = label->text();
    for (size_t i = 0; i < s.size(); ++i)
        if (std::isdigit(static_cast<unsigned char>(s[i]))) {
            long v = 0;
            for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) && v < 1000000000L; ++i)
                v = v * 10 + (s[i] - '0');
            return static_cast<int>(v);
        }
    return -1;
}

std::vector<Vector3> RouteLine(GamePlayScript& game) {
    std::vector<Vector3> points;
    if (!Up(game.line)) return points;
    if (auto* line = game.line->GetComponent<engine::LineRenderer>())
        for (int i = 0; i < line->positionCount(); ++i) points.push_back(line->GetPosition(i));
    return points;
}

// A customer still waiting for a taxi: its hail volume is up and it has not become a pedestrian.
bool Waiting(GameObject* who) {
    if (!who || !who->activeInHierarchy() || who->CompareTag("People")) return false;
    auto* data = who->GetComponent<CustomerData>();
    return data && data->CheckPoint && data->CheckPoint->activeInHierarchy();
}

// What the autopilot decided, for the debug log.
void Trace(const std::string& what, const Vector3& at) {
    char where[64];
    std::snprintf(where, sizeof where, " at %.0f, %.0f", at.x, at.z);
    engine::Debug::Log("autopilot: " + what + where);
}

}  // namespace

Autopilot::Autopilot(LineOut out, AutopilotOptions options)
    : out_(std::move(out)), options_(options), levelPilot_(out_) {}

bool Autopilot::Click(const std::string& name) {
    if (frameTime_ - lastClick_ < kClickGap) return false;
    auto* events = engine::EventSystem::current();
    if (!events) return false;
    lastClick_ = frameTime_;
    engine::Debug::Log("autopilot: tap " + name);
    return events->ClickByName(name);
}

// Taps `name` once the current screen has been up for `after` seconds.
bool Autopilot::ClickSoon(const std::string& name, double after) {
    return frameTime_ - screenSince_ >= after && Click(name);
}

void Autopilot::BeforeInput(double frameTime) {
    const float dt = static_cast<float>(std::fmax(0.0, frameTime - frameTime_));
    frameTime_ = frameTime;
    // A full-screen ad covers the game: nothing to see or tap until it closes.
    if (AdCovers()) {
        // The offer's patience counts from the moment the ad closes.
        if (video_ != Offer::None) videoTapped_ = frameTime_;
        CloseFinishedAd();
        return;
    }
    adClosed_.reset();
    if (GameManagerScript* level = GameManagerScript::instance.get()) {
        // A stunt or parking level: its own player drives; the way back in leads to the level lists.
        menuPath_.clear();
        playedLevels_ = true;
        levelPilot_.Step(*level, frameTime, dt);
        return;
    }
    levelPilot_.Leave();
    GamePlayScript* game = GamePlayScript::_instance.get();
    if (!game) {
        // The splash, the menus or a load: no taxi to drive.
        if (car_) Chauffeur::Release();
        car_.reset();
        if (homeTapped_) {
            homeTapped_ = false;
            goingHome_ = false;
            ridesSinceHome_ = 0;
        }
        PlayMenus();
        return;
    }
    // In a ride: the next time the menus come up the way in is made afresh.
    menuPath_.clear();
    if (Up(game->levelfailScreen)) {
        // The failed screen is up and the taxi put away: report the ride and try again.
        if (car_) Chauffeur::Release();
        AnswerFailure(*game);
        return;
    }
    engine::VehicleController* car = SpawnHandler::_carcontroller.get();
    if (!car || !car->gameObject()->activeInHierarchy()) {
        if (car_) Chauffeur::Release();
        car_.reset();
        return;
    }
    if (!SameObject(car_, car)) StartRun(*car);
    CountCrashes(*game);
    PedalInput hold;
    hold.handbrake = 1;
    if (HandleScreens(*game, *car)) {
        Chauffeur::Apply(hold);
        return;
    }
    screen_.reset();
    if (goingHome_) {
        GoHome(*game);
        Chauffeur::Apply(hold);
        return;
    }
    Drive(*game, *car, dt);
}

void Autopilot::GoHome(GamePlayScript& game) {
    // Home is on the pause screen: pause, and HandleScreens answers it with Home.
    if (Up(game.pauseScreen) || frameTime_ - pauseTapped_ < kPauseRetry) return;
    if (Click("PauseButton")) pauseTapped_ = frameTime_;
}

void Autopilot::StartRun(engine::VehicleController& car) {
    // A new run or a new taxi: start over from what the screen shows. A restart
    // builds the city anew, so the road plan is made again too.
    car_ = &car;
    chauffeur_.ClearGoal();
    chauffeur_.ForgetCity();
    aim_ = Aim::None;
    aimCustomer_.reset();
    aimSpot_ = -1;
    rideActive_ = false;
    awaitingResults_ = false;
    completeDone_ = false;
    goalSet_ = false;
    triedCoins_ = false;
    video_ = Offer::None;
    doubleTaken_ = refuelTaken_ = repairTaken_ = false;
    spotRestUntil_.clear();
    customerRestUntil_.clear();
    rideStarted_ = engine::Time::time();
}

void Autopilot::PlayMenus() {
    // The first step of the way in not tapped yet whose button is on screen,
    // once it has been up a moment; a stand-in waits longer, for the step's own
    // button to come. A tapped step is not tapped again on this way in, so the
    // scene a button opens is never asked for twice. Looking means searching
    // every button, so it looks ten times a second.
    if (!options_.playMenus) return;
    if (frameTime_ - menuLooked_ < kMenuLook) return;
    menuLooked_ = frameTime_;
    if (!menuPath_.empty() && frameTime_ - menuTappedAt_ > kMenuStall) {
        engine::Debug::Log("autopilot: the menus did not answer; starting the way in again");
        menuPath_.clear();
    }
    if (menuPath_.empty()) {
        const StoredChoices choices = StoredChoices::FromProfile();
        menuPath_ = playedLevels_ ? LevelMenuPath(choices) : NewcomerMenuPath(choices);
        menuDone_.assign(menuPath_.size(), false);
        menuTappedAt_ = frameTime_;
        menuSeenButton_.clear();
    }
    for (size_t i = 0; i < menuPath_.size(); ++i) {
        if (menuDone_[i]) continue;
        const MenuStep& step = menuPath_[i];
        size_t up = 0;
        while (up < step.buttons.size() && !ButtonUp(step.buttons[up])) ++up;
        const bool approaching = up == step.buttons.size();
        std::string name;
        if (!approaching)
            name = step.buttons[up];
        else
            for (const std::string& a : step.approach)
                if (ButtonUp(a)) {
                    name = a;
                    break;
                }
        if (name.empty()) continue;
        if (menuSeenButton_ != name) {
            menuSeenButton_ = name;
            menuSeen_ = frameTime_;
        }
        if (frameTime_ - menuSeen_ < (up == 0 ? kMenuRead : kMenuStandIn)) return;
        if (Click(name)) {
            menuDone_[i] = !approaching;
            menuTappedAt_ = frameTime_;
            menuSeenButton_.clear();
        }
        return;
    }
    menuSeenButton_.clear();
}

void Autopilot::AnswerFailure(GamePlayScript& game) {
    GameObject* screen = game.levelfailScreen.get();
    if (!SameObject(failedScreen_, screen)) {
        failedScreen_ = screen;
        screenSince_ = frameTime_;
        failureReported_ = false;
        restartTapped_ = -1e9;
    }
    // Read the screen once it has settled and report the ride, then "Try again":
    // one tap, and another only if the reload never came.
    if (frameTime_ - screenSince_ < kReadFailure) return;
    if (!failureReported_) {
        failureReported_ = true;
        ++failures_;
        if (out_)
            out_("ride " + std::to_string(rides_ + failures_) + " failed: " + FailureCause(game), false);
        rideActive_ = false;
        awaitingResults_ = false;
        crashes_ = 0;
    }
    if (frameTime_ - restartTapped_ < kRestartPatience) return;
    if (Click("FailRestartButton")) restartTapped_ = frameTime_;
}

void Autopilot::CountCrashes(GamePlayScript& game) {
    // Each crash shows its notice; a notice not seen before is a new crash.
    const engine::Ref<GameObject>& notice = game._crashedObj;
    if (notice && !SameObject(lastCrashNotice_, notice.get())) ++crashes_;
    lastCrashNotice_ = notice;
}

bool Autopilot::HandleScreens(GamePlayScript& game, engine::VehicleController& car) {
    // The topmost screen first; each is answered the way a player who wants to keep driving would.
    // Once its results are read and "next" is tapped, the complete screen is done with; the
    // taxi's controller, switched off by each completion, tells a new one from the old.
    if (!Up(game.levelcompleteScreen)) {
        completeDone_ = false;
    } else if (completeDone_) {
        if (car.enabled())
            drivenSinceDone_ = true;
        else if (drivenSinceDone_)
            completeDone_ = false;
    }
    if (!Up(game.levelcompleteScreen)) doubleTaken_ = false;
    if (!Up(game.FuelPanel)) refuelTaken_ = false;
    if (!Up(game.DemagePanel)) repairTaken_ = false;
    if (video_ != Offer::None && AwaitVideo(game, car)) return true;
    GameObject* up = nullptr;
    for (const engine::Ref<GameObject>* s :
         {&game.pauseScreen, &game.objectiveScreen, &game.StorePanel, &game.FullFuelPanel,
          &game.CarUptoDatePanel, &game.FuelPanel, &game.DemagePanel, &game.VipCarPanel,
          &game.clientPanelObject, &game.FreeRickshwa, &game.rateScreen, &game.levelcompleteScreen})
        if (Up(*s) && !(s == &game.levelcompleteScreen && completeDone_)) {
            up = s->get();
            break;
        }
    if (!up) return false;
    if (!SameObject(screen_, up)) {
        screen_ = up;
        screenSince_ = frameTime_;
    }
    if (up == game.pauseScreen.get()) {
        if (!goingHome_)
            ClickSoon("ResumeButton", 0.5);
        else if (!homeTapped_ && ClickSoon("HomeButton", 0.5))
            homeTapped_ = true;
    } else if (up == game.objectiveScreen.get()) {
        ClickSoon("ObjectiveOkButton", 0.5);
    } else if (up == game.StorePanel.get()) {
        if (ClickSoon("StoreCloseButton", 0.5)) triedCoins_ = true;
    } else if (up == game.FullFuelPanel.get()) {
        ClickSoon("FullFuelOkButton", 0.5);
    } else if (up == game.CarUptoDatePanel.get()) {
        ClickSoon("UpToDateOkButton", 0.5);
    } else if (up == game.FuelPanel.get()) {
        // The free refill first; coins when the needle is low and the video paid
        // nothing; otherwise drive on. An empty tank cannot drive on, so it asks
        // for the video again now and then.
        const bool low = car.fuelTank < 0.35f, empty = car.fuelTank <= 0.0f;
        if (!refuelTaken_ || (empty && frameTime_ - videoTapped_ > kVideoRetry)) {
            if (frameTime_ - screenSince_ >= 0.5 &&
                TakeVideo(Offer::Refuel, "FuelVideoButton", rides_ + failures_ + 1))
                refuelTaken_ = true;
        } else if (ClickSoon(low && !triedCoins_ ? "FuelCoinsButton" : "FuelCloseButton", 0.5) && !low) {
            triedCoins_ = false;
        }
    } else if (up == game.DemagePanel.get()) {
        // The same for a repair; a wreck cannot drive on.
        const bool dented = game.CarDamageValue > 0.5f, wrecked = game.CarDamageValue >= 1.0f;
        if (!repairTaken_ || (wrecked && frameTime_ - videoTapped_ > kVideoRetry)) {
            if (frameTime_ - screenSince_ >= 0.5 &&
                TakeVideo(Offer::Repair, "RepairVideoButton", rides_ + failures_ + 1))
                repairTaken_ = true;
        } else if (ClickSoon(dented && !triedCoins_ ? "RepairCoinsButton" : "RepairCloseButton", 0.5) &&
                   !dented) {
            triedCoins_ = false;
        }
    } else if (up == game.VipCarPanel.get()) {
        ClickSoon("VipCloseButton", 0.5);
    } else if (up == game.clientPanelObject.get()) {
        if (ClickSoon("ClientPanelOkButton", 0.8)) {
            rideActive_ = true;
            goalSet_ = false;
            triedCoins_ = false;
        }
    } else if (up == game.FreeRickshwa.get()) {
        ClickSoon("OfferCloseButton", 0.8);
    } else if (up == game.rateScreen.get()) {
        ClickSoon("NotNowButton", 0.8);
    } else if (up == game.levelcompleteScreen.get()) {
        if (frameTime_ - screenSince_ >= kReadResults && awaitingResults_) FinishRide(game);
        // Results read: the doubling video while it is offered, then the next ride.
        const bool doubleOffered = game.DoubleRewardBtn && game.DoubleRewardBtn->interactable &&
                                   game.DoubleRewardBtn->gameObject()->activeInHierarchy();
        if (awaitingResults_ || frameTime_ - screenSince_ < kReadResults) {
        } else if (!doubleTaken_ && doubleOffered) {
            if (TakeVideo(Offer::Double, "DoubleRewardButton", rides_ + failures_)) doubleTaken_ = true;
        } else if (ClickSoon("NextButton", kReadResults)) {
            completeDone_ = true;
            drivenSinceDone_ = false;
        }
    }
    return true;
}

void Autopilot::CloseFinishedAd() {
    // In a window the player closes the card; its button reads "Close" once the
    // reward is earned (or the ad gives none) and "Skip" before. Headless the
    // card closes itself. One tap per card: frame time stands still under it,
    // so the usual gap between taps cannot be waited for.
    if (engine::Application::isHeadless()) return;
    GameObject* close = GameObject::Find(engine::AdCards::kCloseButtonName);
    if (!close || SameObject(adClosed_, close)) return;
    auto* label = close->GetComponentInChildren<engine::Text>();
    auto* events = engine::EventSystem::current();
    if (!label || label->text() != "Close" || !events) return;
    adClosed_ = close;
    engine::Debug::Log("autopilot: tap " + close->name());
    events->ClickByName(close->name());
}

bool Autopilot::TakeVideo(Offer offer, const std::string& button, int ride) {
    if (!Click(button)) return false;
    video_ = offer;
    videoRide_ = ride;
    videoTapped_ = frameTime_;
    ++videosTaken_;
    return true;
}

bool Autopilot::AwaitVideo(GamePlayScript& game, const engine::VehicleController& car) {
    // The reward as the screen shows it: the doubling offer spent, a full
    // needle, no damage. Until it shows (or patience runs out) nothing else is tapped.
    bool granted = false;
    switch (video_) {
        case Offer::Double:
            granted = game.DoubleRewardBtn && !game.DoubleRewardBtn->interactable;
            break;
        case Offer::Refuel:
            granted = car.fuelTank >= 0.99f;
            break;
        case Offer::Repair:
            granted = game.CarDamageValue <= 0.0f;
            break;
        case Offer::None:
            return false;
    }
    if (!granted && frameTime_ - videoTapped_ < kVideoPatience) return true;
    const std::string name = OfferName(static_cast<int>(video_));
    if (granted) ++videosGranted_;
    engine::Debug::Log("autopilot: video " + name + (granted ? " granted" : ": nothing granted"));
    if (out_)
        out_("ride " + std::to_string(videoRide_) + " video " + name +
                 (granted ? ": granted" : ": nothing granted"),
             false);
    video_ = Offer::None;
    return false;
}

void Autopilot::FinishRide(GamePlayScript& game) {
    // Read the results as the complete screen shows them, once.
    awaitingResults_ = false;
    ++rides_;
    const int fare = NumberIn(game.LevelCompleteCoinsText);
    const int distance = NumberIn(game.DistanceTraveledText);
    const double now = engine::Time::time();
    if (out_) {
        char line[160];
        std::snprintf(line, sizeof line, "ride %d: fare %d distance %d m crashes %d time %.1f s",
                      rides_ + failures_, fare, distance, crashes_, now - rideStarted_);
        out_(line, true);
    }
    ++ridesSinceHome_;
    if (options_.homeAfterRides > 0 && ridesSinceHome_ >= options_.homeAfterRides) goingHome_ = true;
    crashes_ = 0;
    rideStarted_ = now;
}

void Autopilot::Drive(GamePlayScript& game, engine::VehicleController& car, float dt) {
    PedalInput hold;
    hold.handbrake = 1;
    if (PlayerTriggerHandler::pickCustomer) {
        // Boarding (the taxi is held) until the request panel was acknowledged; then the ride.
        aim_ = Aim::None;
        if (rideActive_) {
            Ride(game, car);
        } else {
            chauffeur_.ClearGoal();
        }
    } else if (rideActive_) {
        // Dropped off: the complete screen is on its way.
        rideActive_ = false;
        awaitingResults_ = true;
        chauffeur_.ClearGoal();
    } else if (!awaitingResults_) {
        Seek(game, car, dt);
    }
    Chauffeur::Apply(chauffeur_.Update(car, dt));
}

void Autopilot::Ride(GamePlayScript& game, engine::VehicleController& car) {
    if (goalSet_) return;
    // The route line ends at the destination's lane; the reach point's beacon stands there too.
    const std::vector<Vector3> line = RouteLine(game);
    const Vector3 here = car.transform()->position();
    std::optional<Vector3> end;
    if (line.size() >= 2 && Vector3::Distance(line.back(), here) > 15.0f) end = line.back();
    if (!end)
        if (engine::Transform* target = SpawnHandler::TargetTrans.get()) end = target->position();
    const RoadRouter* router = chauffeur_.router();
    if (!end || !router) return;
    if (auto goal = router->LaneBeside(*end)) {
        Trace("to the destination", goal->point);
        chauffeur_.SetGoal(*goal, line);
        goalSet_ = true;
    }
}

void Autopilot::Seek(GamePlayScript& game, engine::VehicleController& car, float dt) {
    const RoadRouter* router = chauffeur_.router();
    const content::CityLayout* city = content::CityLayout::Current();
    if (!router || !city) return;
    const Vector3 here = car.transform()->position();
    const double now = engine::Time::time();
    std::erase_if(customerRestUntil_, [now](const auto& e) { return !e.first || e.second < now; });
    auto resting = [&](GameObject* who) {
        for (const auto& e : customerRestUntil_)
            if (e.first.get() == who) return true;
        return false;
    };

    // A customer in sight beats everything else: the nearest one who still waits.
    // A taxi level's one customer is where its route leads, however far away.
    GameObject* nearest = nullptr;
    float best = game.NewcurrentMode == NewGameMode::LevelMode ? std::numeric_limits<float>::infinity()
                                                               : kSeeCustomers;
    for (const auto& c : game.customersList) {
        GameObject* who = c.get();
        if (!Waiting(who) || resting(who)) continue;
        const float d = Vector3::Distance(who->transform()->position(), here);
        if (d < best) best = d, nearest = who;
    }
    if (nearest && (aim_ != Aim::Customer || aimCustomer_.get() != nearest)) {
        // Stop in the spot's bay when the customer waits at one, else in the lane beside them.
        const Vector3 at = nearest->transform()->position();
        std::optional<LaneGoal> goal;
        for (const content::CitySpot& s : city->spots)
            if (Vector3::Distance(s.position, at) < kSpotRadius) goal = router->LaneBeside(s.lanePoint);
        if (!goal) goal = router->LaneBeside(at);
        if (goal) {
            Trace("to the customer " + nearest->name(), goal->point);
            chauffeur_.SetGoal(*goal);
            aim_ = Aim::Customer;
            aimCustomer_ = nearest;
            arrivedFor_ = 0;
        }
    } else if (aim_ == Aim::Customer && !Waiting(aimCustomer_.get())) {
        aim_ = Aim::None;
    }

    if (aim_ == Aim::None && !nearest) {
        // Nobody in sight: free mode drives to the nearest spot (customers appear as the taxi
        // comes near); career mode to the nearest pick point, where its customers wait.
        const bool career = game.NewcurrentMode == NewGameMode::CareerMode;
        const Vector3 fwd = car.transform()->forward();
        float bestLen = std::numeric_limits<float>::infinity();
        std::optional<LaneGoal> bestGoal;
        int bestSpot = -1;
        const size_t count = career ? city->pickPoints.size() : city->spots.size();
        for (size_t i = 0; i < count; ++i) {
            const Vector3 at = career ? city->pickPoints[i].position : city->spots[i].lanePoint;
            auto rest = spotRestUntil_.find(static_cast<int>(i));
            if (rest != spotRestUntil_.end() && rest->second > now) continue;
            if (Vector3::Distance(at, here) > 600.0f) continue;
            auto goal = router->LaneBeside(at);
            if (!goal) continue;
            const float len = router->RouteLength(here, fwd, *goal);
            if (len >= 0 && len < bestLen) bestLen = len, bestGoal = goal, bestSpot = static_cast<int>(i);
        }
        if (bestGoal) {
            Trace(career ? "to the pick point" : "to the spot", bestGoal->point);
            chauffeur_.SetGoal(*bestGoal);
            aim_ = career ? Aim::PickPoint : Aim::Spot;
            aimSpot_ = bestSpot;
            arrivedFor_ = 0;
        } else {
            spotRestUntil_.clear();
        }
    }

    // Stopped where we meant to be and nothing happens: try elsewhere.
    arrivedFor_ = chauffeur_.arrived() ? arrivedFor_ + dt : 0.0f;
    if (arrivedFor_ > kGiveUp) {
        Trace("nobody boards here", here);
        if (aim_ == Aim::Customer && aimCustomer_)
            customerRestUntil_.push_back({aimCustomer_, now + 30.0});
        else if (aimSpot_ >= 0)
            spotRestUntil_[aimSpot_] = now + kSpotRest;
        aim_ = Aim::None;
        chauffeur_.ClearGoal();
        arrivedFor_ = 0;
    }
}

}  // namespace autopilot
