#include "engine/core/Application.h"

#include <atomic>
#include <mutex>

#include "engine/core/Engine.h"

namespace engine {
namespace {

struct AppState {
    std::mutex mutex;
    std::string identifier = "com.citycab.taxidriver";
    std::string dataPath;
    bool mobile = false;
    bool headless = true;
    int targetFrameRate = -1;
    int sleepTimeout = -2;
    int width = 1280, height = 720;
};

AppState& State() {
    static AppState s;
    return s;
}

}  // namespace

std::string Application::identifier() {
    std::lock_guard l(State().mutex);
    return State().identifier;
}
void Application::SetIdentifier(const std::string& id) {
    std::lock_guard l(State().mutex);
    State().identifier = id;
}
bool Application::isMobilePlatform() { return State().mobile; }
void Application::SetMobilePlatform(bool mobile) { State().mobile = mobile; }
bool Application::isHeadless() { return State().headless; }
void Application::SetHeadless(bool headless) { State().headless = headless; }
int Application::targetFrameRate() { return State().targetFrameRate; }
void Application::SetTargetFrameRate(int fps) { State().targetFrameRate = fps; }
int Application::sleepTimeout() { return State().sleepTimeout; }
void Application::SetSleepTimeout(int t) { State().sleepTimeout = t; }
std::string Application::persistentDataPath() {
    std::lock_guard l(State().mutex);
    return State().dataPath;
}
void Application::SetPersistentDataPath(const std::string& path) {
    std::lock_guard l(State().mutex);
    State().dataPath = path;
}
void Application::Quit() {
    if (Engine* e = Engine::TryCurrent()) e->RequestQuit();
}
bool Application::isFocused() {
    Engine* e = Engine::TryCurrent();
    return e && !e->applicationPaused();
}

int Screen::width() { return State().width; }
int Screen::height() { return State().height; }
void Screen::SetSize(int w, int h) {
    State().width = w > 0 ? w : 1;
    State().height = h > 0 ? h : 1;
}

}  // namespace engine
