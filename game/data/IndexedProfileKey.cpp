/*
 * Builds the key's name from the index and hands it to ProfileKey's shared store access.
 */
#include "game/data/IndexedProfileKey.h"

template <class T>
T IndexedProfileKey<T>::Get(int index) const {
    return ProfileKey<T>::Read(Name(index), fallback);
}

template <class T>
void IndexedProfileKey<T>::Set(int index, const T& value) const {
    ProfileKey<T>::Write(Name(index), value);
}

// Only int and float families are instantiated; another type needs a line here.
template class IndexedProfileKey<int>;
template class IndexedProfileKey<float>;
