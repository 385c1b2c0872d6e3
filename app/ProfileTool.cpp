/*
 * Runs one profile command against the profile.db store in the data folder and turns the outcome
 * into an exit status. Dumping and getting read the same list of entries through ValueText, but
 * only the dump escapes its text, so that get prints a string value byte for byte. Setting parses
 * the text strictly by the named type, changes the store, then saves it. Status 2 means the
 * arguments were malformed; status 1 means the key was absent, or the store refused the value or
 * could not write it.
 */
#include "app/ProfileTool.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string_view>

#include "engine/io/PrefsStore.h"

namespace {

// Nine significant digits are enough for any 32-bit float to be read back to the same value, so a
// dumped number can be passed to set without loss: 0.1f prints as 0.100000001.
std::string FormatFloat(float f) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(f));
    return buf;
}

std::string ValueText(const engine::PrefsStore::Entry& e) {
    using T = engine::PrefsStore::Entry::Type;
    switch (e.type) {
        case T::Int:
            return std::to_string(e.i);
        case T::Float:
            return FormatFloat(e.f);
        case T::String:
            return e.s;
    }
    return {};
}

// Keys and strings may hold any bytes; dump lines stay one entry a line, its
// three fields split by tabs, so tabs, line breaks, backslashes and other
// control characters are written as escapes.
std::string Escaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Taking each byte as unsigned keeps those from 0x80 up out of the c < 0x20 test, so UTF-8
    // text passes through unchanged.
    for (unsigned char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    char hex[8];
                    std::snprintf(hex, sizeof hex, "\\x%02x", c);
                    out += hex;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out;
}

const char* TypeText(const engine::PrefsStore::Entry& e) {
    using T = engine::PrefsStore::Entry::Type;
    return e.type == T::Int ? "int" : e.type == T::Float ? "float" : "string";
}

}  // namespace

// Any verb other than dump and get is handled as set. The caller must already have checked the
// argument count: get reads args[1], and set reads up to args[3].
int RunProfileTool(const std::filesystem::path& dataDir, const std::vector<std::string>& args) {
    engine::PrefsStore store(dataDir / "profile.db");
    const std::string& verb = args.at(0);
    if (verb == "dump") {
        for (const auto& e : store.Dump())
            std::cout << Escaped(e.key) << '\t' << TypeText(e) << '\t' << Escaped(ValueText(e)) << '\n';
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
    bool stored = false;
    if (type == "int") {
        char* end = nullptr;
        // strtoll sets errno on overflow but does not clear it on success, so an old value would
        // reject a good number.
        errno = 0;
        long long v = std::strtoll(value.c_str(), &end, 10);
        // An empty string needs its own test, because there end already points at the terminator
        // and the result is 0. The *end test rejects trailing text such as 12x, and the range test
        // catches 2147483648, which fits a long long but not an int.
        if (value.empty() || errno || *end || v < INT_MIN || v > INT_MAX) {
            std::cerr << "taxi profile: '" << value << "' is not a 32-bit integer\n";
            return 2;
        }
        stored = store.SetInt(key, static_cast<int>(v));
    } else if (type == "float") {
        char* end = nullptr;
        errno = 0;
        float v = std::strtof(value.c_str(), &end);
        // strtof accepts "inf" and "nan" without an error, so isfinite has to turn them away; 1e50
        // is caught by errno.
        if (value.empty() || errno || *end || !std::isfinite(v)) {
            std::cerr << "taxi profile: '" << value << "' is not a number\n";
            return 2;
        }
        stored = store.SetFloat(key, v);
    } else if (type == "string") {
        stored = store.SetString(key, value);
    } else {
        std::cerr << "taxi profile: type must be int, float or string, not '" << type << "'\n";
        return 2;
    }
    if (!stored) {
        std::cerr << "taxi profile: '" << Escaped(key.substr(0, 40)) << (key.size() > 40 ? "..." : "")
                  << "' was not stored (a key is at most " << engine::PrefsStore::kMaxKeyBytes
                  << " bytes, a string at most " << engine::PrefsStore::kMaxStringBytes << ")\n";
        return 1;
    }
    // The setter's success only means that the store took the value; the command succeeds once
    // Save has written it.
    if (!store.Save()) {
        std::cerr << "taxi profile: the value was not saved: " << store.SaveProblem() << "\n";
        return 1;
    }
    return 0;
}
