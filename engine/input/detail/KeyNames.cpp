#include "engine/input/detail/KeyNames.h"

#include <SDL.h>

#include <unordered_map>

namespace engine::detail {

const std::string& CanonicalKeyName(std::string_view name) {
    // SDL's name tables are plain data: these two calls need no initialised subsystem.
    static std::unordered_map<std::string, std::string> cache;
    static const std::string unknown;
    if (name.empty() || name.size() > 64) return unknown;
    std::string key(name);
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    if (cache.size() > 4096) cache.clear();  // junk names from a bad caller must not grow it forever
    SDL_Keycode code = SDL_GetKeyFromName(key.c_str());
    std::string canonical = code == SDLK_UNKNOWN ? std::string() : std::string(SDL_GetKeyName(code));
    return cache.emplace(std::move(key), std::move(canonical)).first->second;
}

}  // namespace engine::detail
