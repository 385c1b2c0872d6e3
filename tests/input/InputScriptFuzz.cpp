// libFuzzer target for the input script parser (`--script FILE` is outside
// input). Build with clang and -DTAXI_FUZZ=ON.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> errors;
    auto script = engine::InputScript::Parse(std::string_view(reinterpret_cast<const char*>(data), size),
                                             "fuzz", errors);
    // Either a script or at least one message; never both, never neither.
    if (!script == errors.empty()) __builtin_trap();
    return 0;
}
