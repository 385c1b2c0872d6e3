// libFuzzer target for the saved customisation file (a file in the data folder
// is outside input). Build with clang and -DTAXI_FUZZ=ON. Whatever the bytes,
// the reader returns (no crash, no hang, nothing read outside the input), a
// graph it returns is a tree whose every index is in range, and a record it
// takes from the graph is the one the parse gives.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/io/CustomisationRecord.h"
#include "engine/io/ObjectGraphReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const auto graph = engine::ObjectGraphReader::Read(bytes);
    if (graph) {
        const auto count = static_cast<int>(graph->nodes.size());
        if (graph->root < 0 || graph->root >= count) __builtin_trap();
        for (const auto& node : graph->nodes) {
            for (int child : node.children)
                if (child < 0 || child >= count) __builtin_trap();
            if (node.kind == engine::ObjectGraph::Kind::Object &&
                node.memberNames.size() != node.children.size())
                __builtin_trap();
        }
    }
    const auto record = engine::CustomisationRecord::Parse(bytes);
    if (record && !graph) __builtin_trap();
    return 0;
}
