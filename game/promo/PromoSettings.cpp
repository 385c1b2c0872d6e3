/*
 * Registers one descriptor address setting per handler class and keeps the applied values in a map
 * for ConfigFileUrl. A panel copies its address in Awake, so a value applied later does not reach
 * it.
 */
#include "game/promo/PromoSettings.h"

#include <map>

#include "engine/io/Settings.h"

namespace {

// These must match the HandlerClass() strings exactly, or the lookup finds no address and the
// panel downloads nothing.
const char* const kHandlers[] = {"NativeAdsHandler",         "GameLink2Handler", "GameLink3Handler",
                                 "GameLink4Handler",         "GameLink5Handler", "IconLinkHandler",
                                 "SelfCrossPromotionHandler"};

std::map<std::string, std::string>& Addresses() {
    // Created on first use, so it does not depend on the initialization order of other statics.
    static std::map<std::string, std::string> addresses;
    return addresses;
}

}  // namespace

void PromoSettings::Register() {
    using engine::Settings;
    for (const char* handler : kHandlers) {
        const std::string name = handler;
        Settings::Register(
            {.key = name + ".configFileUrl",
             .type = Settings::Type::String,
             .defaultValue = "https://apps.example.com/promo/" + name + ".json",
             .appliesTo = name == "SelfCrossPromotionHandler"
                              ? "the cross-promotion descriptor of the full-screen promotion"
                              : "the cross-promotion descriptor of the " + name + " panels",
             .check = Settings::HttpAddress(false),
             .apply = [name](const Settings::Value& v) { Addresses()[name] = std::get<std::string>(v); }});
    }
}

std::string PromoSettings::ConfigFileUrl(const std::string& handlerClass) {
    // Uses find because operator[] would add an empty entry for an unknown class.
    const auto it = Addresses().find(handlerClass);
    return it == Addresses().end() ? std::string() : it->second;
}
