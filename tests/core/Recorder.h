#pragma once
// Test component that records every hook it receives, as "name:Hook", into a shared list.
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace enginetest {

inline std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

// The id the next Recorder takes (Awake runs inside AddComponent, before a caller could set it).
inline std::string& NextId() {
    static std::string id;
    return id;
}

class Recorder : public engine::Component {
public:
    std::string id = NextId();
    void Note(const char* hook) { Log().push_back(id + ":" + hook); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
};

inline int Count(const std::string& entry) {
    int n = 0;
    for (auto& e : Log()) n += e == entry;
    return n;
}

}  // namespace enginetest
