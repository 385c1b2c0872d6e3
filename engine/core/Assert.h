#pragma once
// Contract checks. TAXI_ASSERT(condition, message) states an invariant of the
// code itself (never of outside data, which is checked and logged where it is
// read). In the debug and sanitizer builds a broken invariant prints the
// message with its place and aborts, so tests and CI stop at the fault; in the
// release build the check compiles to nothing and the code goes on as written.
#include <string_view>

namespace engine::detail {
[[noreturn]] void AssertFailed(const char* condition, std::string_view message, const char* file, int line);
}  // namespace engine::detail

#if defined(TAXI_ASSERTS)
#define TAXI_ASSERT(condition, message)                                                              \
    do {                                                                                             \
        if (!(condition)) ::engine::detail::AssertFailed(#condition, (message), __FILE__, __LINE__); \
    } while (false)
#else
#define TAXI_ASSERT(condition, message) \
    do {                                \
        (void)sizeof(!(condition));     \
    } while (false)
#endif
