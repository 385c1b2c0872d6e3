#pragma once
// One value of the player's profile: its stored name, its type and what a read
// gives while it was never written. The constants in ProfileKeys are made of it,
// so each key is spelt once and always read and written with the same type.
// Reads and writes go to the engine's preference store (engine::Prefs).
#include <string>
#include <string_view>
#include <type_traits>

template <class T>
class ProfileKey {
public:
    static_assert(std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, std::string>,
                  "the store holds int, float and string values");
    // A string key's fallback is a literal, so that keys stay compile-time constants.
    using Fallback = std::conditional_t<std::is_same_v<T, std::string>, std::string_view, T>;

    const char* name;     // exact stored spelling: stored files rely on it
    Fallback fallback{};  // what a read of a never-written key gives

    consteval ProfileKey(const char* key, Fallback def = Fallback{}) : name(key), fallback(def) {}

    T Get() const;
    // For the few readers whose default differs from the key's own (documented at the call).
    T Get(const Fallback& def) const;
    void Set(const T& value) const;

    // The store access of every key of this type, by a built name (IndexedProfileKey).
    static T Read(const std::string& key, const Fallback& def);
    static void Write(const std::string& key, const T& value);
};

extern template class ProfileKey<int>;
extern template class ProfileKey<float>;
extern template class ProfileKey<std::string>;
