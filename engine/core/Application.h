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
};

// Size of the drawing surface in pixels (headless: the offscreen target).
struct Screen {
    static int width();
    static int height();
    static void SetSize(int w, int h);
};

}  // namespace engine
