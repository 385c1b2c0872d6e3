/*
 * Chooses one prompt per frame from the state of the ride and shows it on the card if this profile
 * has not seen it. Wanted reads the situation without changing anything; Update compares its
 * answer with the hint on screen, hides or replaces that one, and stores the profile flag just
 * before Show. The flag, not the timer, is what keeps a hint from returning.
 */
#include "game/taxi/RideHints.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/io/Prefs.h"
#include "engine/ui/Text.h"
#include "game/data/ProfileKeys.h"
#include "game/taxi/ClientRequirement.h"
#include "game/taxi/GamePlayScript.h"
#include "game/taxi/PlayerTriggerHandler.h"
#include "game/taxi/SpawnHandler.h"

// Indexed by the numeric value of Hint, so the order here must follow the enum. None is -1 and
// must be filtered out before any lookup.
const std::array<RideHints::Entry, 4> RideHints::kHints{{
    {ProfileKeys::HintShownDriveToCustomer.name, "Drive to the waving customer"},
    {ProfileKeys::HintShownStopInBay.name, "Stop in the yellow bay"},
    {ProfileKeys::HintShownFollowArrow.name, "Follow the arrow"},
    {ProfileKeys::HintShownDropOff.name, "Stop in the bay to drop them off"},
}};

namespace {

bool Up(const engine::Ref<engine::GameObject>& screen) { return screen && screen->activeInHierarchy(); }

}  // namespace

void RideHints::Start() { Hide(); }

RideHints::Hint RideHints::Wanted() const {
    GamePlayScript* game = GamePlayScript::_instance.get();
    engine::GameObject* taxi = SpawnHandler::Selected_Taxi.get();
    if (!game || !taxi || !taxi->activeInHierarchy() || engine::Time::timeScale() == 0) return Hint::None;
    // Nothing over the start-up cover, a dialog or the end screens.
    if (Up(game->LoadingatStart) || Up(game->loading) || Up(game->clientPanelObject) ||
        Up(game->levelcompleteScreen) || Up(game->levelfailScreen) || Up(game->pauseScreen))
        return Hint::None;
    const engine::Vector3 here = taxi->transform()->position();
    if (PlayerTriggerHandler::pickCustomer) {
        // Boarding until the meter runs; then the ride.
        engine::Transform* destination = SpawnHandler::TargetTrans.get();
        // Between pick-up and the moment the fare display is up there is no hint at all, which
        // also covers a destination not yet chosen.
        if (!GamePlayScript::clientRequirement || !destination || !Up(game->FairObject)) return Hint::None;
        // At 60 m from the destination this gives DropOff; at exactly 70 m it is still
        // FollowArrow.
        return engine::Vector3::Distance(destination->position(), here) < dropOffDistance ? Hint::DropOff
                                                                                          : Hint::FollowArrow;
    }
    // A negative value means no waiting customer has been found yet, as a distance cannot be below
    // zero.
    float nearest = -1;
    for (const auto& who : game->customersList) {
        engine::GameObject* c = who.get();
        if (!c || !c->activeInHierarchy() || !c->GetComponent<ClientRequirement>()) continue;
        const float d = engine::Vector3::Distance(c->transform()->position(), here);
        if (nearest < 0 || d < nearest) nearest = d;
    }
    if (nearest < 0) return Hint::None;
    return nearest < bayDistance ? Hint::StopInBay : Hint::DriveToCustomer;
}

void RideHints::Update() {
    const Hint wanted = Wanted();
    if (showing_ != Hint::None) {
        shownFor_ += engine::Time::deltaTime();
        // Hiding first sets showing_ to None, so a different hint can appear in this same frame.
        // After a timeout the same hint is still wanted, and the stored flag stops it below. A
        // pause makes the wanted hint None, so it also takes the card down for good.
        if (wanted != showing_ || shownFor_ >= showSeconds) Hide();
    }
    if (wanted == Hint::None || wanted == showing_) return;
    const Entry& entry = kHints[static_cast<size_t>(wanted)];
    if (engine::Prefs::GetInt(entry.key) != 0) return;
    engine::Prefs::SetInt(entry.key, 1);
    Show(wanted);
}

void RideHints::Show(Hint hint) {
    showing_ = hint;
    shownFor_ = 0;
    const char* text = kHints[static_cast<size_t>(hint)].text;
    engine::Debug::Log(std::string("RideHints: ") + text);
    if (label) label->SetText(text);
    if (card) card->SetActive(true);
}

void RideHints::Hide() {
    showing_ = Hint::None;
    if (card) card->SetActive(false);
}
