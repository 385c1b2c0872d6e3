/*
 * Logs a broken invariant with its condition, place and message, then aborts; stderr is flushed
 * first because abort need not write out buffered text.
 */
#include "engine/core/Assert.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Debug.h"

namespace engine::detail {

void AssertFailed(const char* condition, std::string_view message, const char* file, int line) {
    const std::string text = std::string("core: invariant broken at ") + file + ":" + std::to_string(line) +
                             ": " + condition + " (" + std::string(message) + ")";
    Debug::LogError(text);
    std::fflush(stderr);
    std::abort();
}

}  // namespace engine::detail
