/*
 * Prints a header naming the settings file, then one tab-separated line per setting. The rows are
 * printed even when the file was unusable, and the exit status carries the failure.
 */
#include "app/SettingsTool.h"

#include <iostream>

#include "engine/io/Settings.h"
#include "game/data/GameSettings.h"

int RunSettingsTool(const std::filesystem::path& dataDir, const std::optional<std::filesystem::path>& file) {
    GameSettings::Register();
    const std::filesystem::path path = file ? *file : dataDir / "settings.json";
    // The second argument is true just when the caller named a file; the settings.json fallback in
    // the data folder passes false.
    const bool usable = engine::Settings::Load(path, file.has_value());
    std::cout << "# settings file: " << path.string() << (usable ? "" : " (unusable; see the log above)")
              << "\n";
    for (const engine::Settings::Entry& e : engine::Settings::Entries())
        std::cout << e.setting->key << '\t' << engine::Settings::TypeName(e.setting->type) << '\t'
                  << engine::Settings::Describe(e) << '\t' << (e.fromFile ? "file" : "default") << '\t'
                  << e.setting->appliesTo << '\n';
    return usable ? 0 : 1;
}
