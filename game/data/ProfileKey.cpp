/*
 * Maps each typed profile key to the matching call of the preference store. Get and Set both go
 * through the static Read and Write, which indexed keys use as well.
 */
#include "game/data/ProfileKey.h"

#include "engine/io/Prefs.h"

using engine::Prefs;

template <class T>
T ProfileKey<T>::Read(const std::string& key, const Fallback& def) {
    // Chosen at compile time, as the branches return different types and only the matching one may
    // be compiled.
    if constexpr (std::is_same_v<T, int>)
        return Prefs::GetInt(key, def);
    else if constexpr (std::is_same_v<T, float>)
        return Prefs::GetFloat(key, def);
    else
        return Prefs::GetString(key, std::string(def));
}

template <class T>
void ProfileKey<T>::Write(const std::string& key, const T& value) {
    if constexpr (std::is_same_v<T, int>)
        Prefs::SetInt(key, value);
    else if constexpr (std::is_same_v<T, float>)
        Prefs::SetFloat(key, value);
    else
        Prefs::SetString(key, value);
}

template <class T>
T ProfileKey<T>::Get() const {
    return Read(name, fallback);
}

template <class T>
T ProfileKey<T>::Get(const Fallback& def) const {
    // Replaces the key's own fallback for this read only; a stored value still wins.
    return Read(name, def);
}

template <class T>
void ProfileKey<T>::Set(const T& value) const {
    Write(name, value);
}

// The template bodies live here, so these three instantiations are what other files link against.
template class ProfileKey<int>;
template class ProfileKey<float>;
template class ProfileKey<std::string>;
