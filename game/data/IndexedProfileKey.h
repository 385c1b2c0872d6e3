#pragma once
// A family of profile values, one per vehicle or per achievement: the index in
// plain decimal without leading zeros, between a fixed prefix and a fixed suffix
// ("Vehicle" 3, 3 "FuelValue", "Achievement" 3 "Claimed"). The constants in
// ProfileKeys are made of it; reads and writes go to engine::Prefs.
#include <string>

#include "game/data/ProfileKey.h"

template <class T>
class IndexedProfileKey {
public:
    using Fallback = typename ProfileKey<T>::Fallback;

    const char* prefix;   // exact stored spelling before the index (may be empty)
    const char* suffix;   // exact stored spelling after the index (may be empty)
    Fallback fallback{};  // what a read of a never-written key gives

    consteval IndexedProfileKey(const char* before, const char* after, Fallback def = Fallback{})
        : prefix(before), suffix(after), fallback(def) {}

    std::string Name(int index) const { return prefix + std::to_string(index) + suffix; }
    T Get(int index) const;
    void Set(int index, const T& value) const;
};

extern template class IndexedProfileKey<int>;
extern template class IndexedProfileKey<float>;
