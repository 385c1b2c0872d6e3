/*
 * Awake publishes the bridge, and the one-argument Event writes the flag's text, a space and the
 * name.
 */
#include "game/analytics/firebasecall.h"

#include "engine/core/Debug.h"
#include "engine/core/Errors.h"
#include "engine/core/Template.h"

engine::Ref<firebasecall> firebasecall::Instance;

void firebasecall::Awake() {
    engine::SurviveSceneLoads(gameObject());
    // A later bridge does not replace a live published one, so callers keep the same target.
    if (!Instance) Instance = this;
}

void firebasecall::Event(const std::string& name) {
    engine::Debug::Log(std::string(engine::BoolText(firebaseInitialized)) + " " + name);
}

// The parameter form is not forwarded anywhere.
void firebasecall::Event(const std::string&, const std::string&, const std::string&) {}

void firebasecall::OnFireBase() {}
