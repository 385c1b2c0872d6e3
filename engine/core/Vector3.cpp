/*
 * Formats a vector as text with two decimals, like (1.00, -2.50, 0.00).
 */
#include "engine/core/Vector3.h"

#include <cstdio>

namespace engine {

std::string Vector3::ToString() const {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", x, y, z);
    return buf;
}

}  // namespace engine
