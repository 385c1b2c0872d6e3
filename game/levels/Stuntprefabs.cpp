/*
 * Scans the catalogue in list order for an exact, case-sensitive name and returns a pointer into
 * AllProps, which holds only while that vector is unchanged.
 */
#include "game/levels/Stuntprefabs.h"

const Props* Stuntprefabs::Find(const std::string& name) const {
    for (const Props& p : AllProps)
        if (p.Name == name) return &p;
    return nullptr;
}
