#pragma once
// Key names as SDL names them ("W", "Space", "Left Ctrl"). Lookups from game
// code, scripts and the event pump all pass through CanonicalKeyName, so "w",
// "W" and "space" reach the same key. Main thread only.
#include <string>
#include <string_view>

namespace engine::detail {

// The canonical spelling of a key name, or "" when SDL knows no such key.
// Names are cached after the first lookup.
const std::string& CanonicalKeyName(std::string_view name);

// Internal names of the right and middle mouse buttons (kept with the keys so
// they get the same edges); no SDL key has these names.
inline constexpr const char* kMouseButtonKey[3] = {"", "Mouse 1", "Mouse 2"};

}  // namespace engine::detail
