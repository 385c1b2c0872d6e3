#pragma once
// Facts about the running application and the device: platform, package
// identifier, target frame rate, screen size, quit. Set by the app at start-up.
#include <string>

namespace engine {

struct Application {
    static std::string identifier();  // the store package identifier
    static void SetIdentifier(const std::string& id);
    static bool isMobilePlatform();  // the phone mapping of the controls
    static void SetMobilePlatform(bool mobile);
    static bool isHeadless();
    static void SetHeadless(bool headless);
    static int targetFrameRate();
    static void SetTargetFrameRate(int fps);
    static int sleepTimeout();  // -1 = never sleep
    static void SetSleepTimeout(int t);
    static std::string persistentDataPath();
    static void SetPersistentDataPath(const std::string& path);
    // Asks the engine to stop after the current frame.
    static void Quit();
    static bool isFocused();

    // Opens a web or store address with the desktop's opener (xdg-open, started
    // directly with the address as its one argument, never through a shell).
    // Only http, https and market addresses without spaces or control
    // characters are opened; anything else is refused with a log line. Headless
    // runs only log the address. Returns whether the address was handed on.
    static bool OpenURL(const std::string& url);
    // Replaces what OpenURL does with a valid address (tests; null restores the opener).
    using UrlOpener = bool (*)(const std::string& url);
    static void SetUrlOpener(UrlOpener opener);
    static bool IsOpenableUrl(const std::string& url);
};

// Size of the drawing surface in pixels (headless: the offscreen target).
struct Screen {
    static int width();
    static int height();
    static void SetSize(int w, int h);
};

}  // namespace engine
