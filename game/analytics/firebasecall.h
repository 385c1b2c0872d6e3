#pragma once
// The event-log bridge: turns a named log event into one debug-log line. It
// lives across scene loads; the first bridge created is published in Instance.
#include <string>

#include "engine/core/Component.h"

class firebasecall : public engine::Component {
public:
    static engine::Ref<firebasecall> Instance;
    bool firebaseInitialized = false;  // nothing sets it; printed in every line

    void Awake() override;
    // Writes "<True|False> <name>". Thread-safe (the debug log is).
    void Event(const std::string& name);
    void Event(const std::string& name, const std::string& parameterName, const std::string& parameterValue);
    void OnFireBase();
};
