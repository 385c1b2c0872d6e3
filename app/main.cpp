// taxi: the game and its tools (see UsageText for the command line).
#include <iostream>
#include <string>
#include <vector>

#include "app/Bench.h"
#include "app/CommandLine.h"
#include "app/CustomisationTool.h"
#include "app/GameApp.h"
#include "app/ProfileTool.h"
#include "app/SettingsTool.h"
#include "engine/io/DataFolder.h"

// Parses the command line, checks the paths in it, then runs one command and returns that
// command's status. A bad command line or path ends with status 2 before any command starts; an
// exception derived from std::exception becomes a message and status 1.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = ParseCommandLine(args, error);
    if (!options) {
        std::cerr << "taxi: " << error << "\n" << UsageText();
        return 2;
    }
    if (!CheckOptionPaths(*options, error)) {
        std::cerr << "taxi: " << error << "\n";
        return 2;
    }
    // Resolving the folder is put off until a command asks for it, so help, bench and
    // customisation do not touch it here. The calls sit inside the try block, so a failure to
    // resolve is reported like other exceptions.
    auto dataFolder = [&] {
        return engine::ResolveDataFolder(
            options->dataDir ? std::optional<std::filesystem::path>(*options->dataDir) : std::nullopt);
    };
    try {
        switch (options->command) {
            case Options::Command::Help:
                std::cout << UsageText();
                return 0;
            case Options::Command::Bench:
                return RunBench(options->args);
            case Options::Command::Profile:
                return RunProfileTool(dataFolder(), options->args);
            case Options::Command::Settings:
                return RunSettingsTool(
                    dataFolder(), options->settings ? std::optional<std::filesystem::path>(*options->settings)
                                                    : std::nullopt);
            case Options::Command::Customisation:
                return RunCustomisationTool(options->args[0]);
            case Options::Command::Play: {
                GameApp app(*options);
                return app.Run();
            }
        }
    } catch (const std::exception& e) {
        std::cerr << "taxi: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
