#pragma once
// The descriptor address of each promotion handler class, a setting named
// "<handler class>.configFileUrl" in settings.json (https by default). The
// store address the panels open is the game's "storeDetailsAddress".
// Registered with the game's settings at start; handlers read their address
// when they wake unless the scene set one.
#include <string>

class PromoSettings {
public:
    static void Register();
    // The address in force for a handler class name; empty for an unknown name.
    static std::string ConfigFileUrl(const std::string& handlerClass);
};
