#include "app/ProfileTool.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "engine/io/PrefsStore.h"

namespace {

std::string FormatFloat(float f) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(f));
    return buf;
}

std::string ValueText(const engine::PrefsStore::Entry& e) {
    using T = engine::PrefsStore::Entry::Type;
    switch (e.type) {
        case T::Int: return std::to_string(e.i);
        case T::Float: return FormatFloat(e.f);
        case T::String: return e.s;
    }
    return {};
}

const char* TypeText(const engine::PrefsStore::Entry& e) {
    using T = engine::PrefsStore::Entry::Type;
    return e.type == T::Int ? "int" : e.type == T::Float ? "float" : "string";
}

}  // namespace

int RunProfileTool(const std::filesystem::path& dataDir, const std::vector<std::string>& args) {
    engine::PrefsStore store(dataDir / "profile.db");
    const std::string& verb = args.at(0);
    if (verb == "dump") {
        for (const auto& e : store.Dump()) std::cout << e.key << '\t' << TypeText(e) << '\t' << ValueText(e) << '\n';
        return 0;
    }
    if (verb == "get") {
        for (const auto& e : store.Dump())
            if (e.key == args[1]) {
                std::cout << ValueText(e) << '\n';
                return 0;
            }
        std::cerr << "taxi profile: no key '" << args[1] << "'\n";
        return 1;
    }
    // set KEY TYPE VALUE
    const std::string &key = args[1], &type = args[2], &value = args[3];
    if (type == "int") {
        char* end = nullptr;
        errno = 0;
        long long v = std::strtoll(value.c_str(), &end, 10);
        if (value.empty() || errno || *end || v < INT_MIN || v > INT_MAX) {
            std::cerr << "taxi profile: '" << value << "' is not a 32-bit integer\n";
            return 2;
        }
        store.SetInt(key, static_cast<int>(v));
    } else if (type == "float") {
        char* end = nullptr;
        errno = 0;
        float v = std::strtof(value.c_str(), &end);
        if (value.empty() || errno || *end || !std::isfinite(v)) {
            std::cerr << "taxi profile: '" << value << "' is not a number\n";
            return 2;
        }
        store.SetFloat(key, v);
    } else if (type == "string") {
        store.SetString(key, value);
    } else {
        std::cerr << "taxi profile: type must be int, float or string, not '" << type << "'\n";
        return 2;
    }
    store.Save();
    return 0;
}
