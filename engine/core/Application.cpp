/*
 * Keeps the process-wide facts about the app and its screen in one AppState, and passes web
 * addresses on to the desktop. The accessors read and write that state directly, while the strings
 * are copied under its mutex. OpenURL first checks the address, then gives it to the installed
 * opener or, with none set, to a spawned xdg-open. Quit and isFocused ask the current Engine and
 * cope with there being none.
 */
#include "engine/core/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <atomic>
#include <mutex>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"

extern char** environ;

namespace engine {
namespace {

struct AppState {
    std::mutex mutex;
    std::string identifier = "com.citycab.taxidriver";
    std::string dataPath;
    bool mobile = false;
    // Headless until told otherwise, so a program that sets nothing logs addresses and starts no
    // browser.
    bool headless = true;
    int targetFrameRate = -1;
    int sleepTimeout = -2;
    int width = 1280, height = 720;
};

// Created on first use, so it can be used from other static initialisers whatever order they run
// in.
AppState& State() {
    static AppState s;
    return s;
}

}  // namespace

std::string Application::identifier() {
    // The lock is held until the returned copy is made, so the caller's string is unaffected by a
    // later set.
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
namespace {

// Null means that OpenURL uses SpawnOpener.
std::atomic<Application::UrlOpener> g_urlOpener{nullptr};

// Searching backwards from position 0 can match only at the start, so the rest of the string is
// not scanned.
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// The desktop's opener, as a child process of its own that is not waited for.
bool SpawnOpener(const std::string& url) {
    // Counts as success, so callers behave the same in a run without a desktop.
    if (Application::isHeadless()) {
        Debug::Log("Open URL (headless, not opened): " + url);
        return true;
    }
    // The list has to end with null. The address is borrowed from the string, which outlives the
    // spawn call.
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    pid_t pid = 0;
    // Looks the program up on the PATH and returns an error number directly, 0 for success.
    int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ);
    if (rc != 0) {
        Debug::LogWarning("Open URL: no opener could be started for " + url);
        return false;
    }
    // The opener hands the address to a browser and exits; reap it without blocking.
    waitpid(pid, nullptr, WNOHANG);
    Debug::Log("Open URL: " + url);
    return true;
}

}  // namespace

bool Application::IsOpenableUrl(const std::string& url) {
    if (url.size() > 2048) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return false;
    const char* schemes[] = {"https://", "http://", "market://"};
    for (const char* scheme : schemes)
        if (StartsWith(url, scheme) && url.size() > std::char_traits<char>::length(scheme)) return true;
    return false;
}

bool Application::OpenURL(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        Debug::LogWarning("Open URL: refused an address that is not http, https or market: \"" +
                          url.substr(0, 200) + "\"");
        return false;
    }
    // Read once, so a change from another thread cannot turn the pointer null between the test and
    // the call.
    UrlOpener opener = g_urlOpener.load();
    return opener ? opener(url) : SpawnOpener(url);
}

void Application::SetUrlOpener(UrlOpener opener) { g_urlOpener = opener; }

void Application::Quit() {
    if (Engine* e = Engine::TryCurrent()) e->RequestQuit();
}
// Focus here means that an engine exists and is not paused.
bool Application::isFocused() {
    Engine* e = Engine::TryCurrent();
    return e && !e->applicationPaused();
}

int Screen::width() { return State().width; }
int Screen::height() { return State().height; }
// Sizes of 0 or less become 1, so SetSize(0, 720) stores 1 by 720 and a ratio of the two never
// divides by 0.
void Screen::SetSize(int w, int h) {
    State().width = w > 0 ? w : 1;
    State().height = h > 0 ? h : 1;
}

}  // namespace engine
