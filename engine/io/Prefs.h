#pragma once
// The preference store game code uses: static access to the store the app (or a
// test) put in use. Without a store, reads give their defaults and writes are
// dropped with one warning, so logic-only tools still run.
#include <string>

#include "engine/core/EngineService.h"

namespace engine {

class PrefsStore;

class Prefs {
public:
    static void Use(PrefsStore* store);
    static PrefsStore* store();

    static int GetInt(const std::string& key, int def = 0);
    static float GetFloat(const std::string& key, float def = 0.0f);
    static std::string GetString(const std::string& key, const std::string& def = "");
    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    // Commits at once (pause, quit, scene change); otherwise writes are batched.
    static void Save();
};

// Commits the store at the moments a phone may kill the app: pause, scene change, quit.
class PrefsService : public EngineService {
public:
    void ApplicationPause(bool paused) override;
    void SceneChanged() override;
    void Quit() override;
};

}  // namespace engine
