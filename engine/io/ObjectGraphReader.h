#pragma once
// A bounded, data-only reader of the .NET binary object-graph serialization
// stream (header, libraries, classes with and without member types, system
// classes, class-with-id, strings, typed and untyped primitives, references,
// nulls, every kind of array, end). Used for files from outside, such as the
// saved customisation file: it never creates a type, caps the input size, the
// counts, the string lengths and the nesting depth, rejects reference cycles,
// dangling ids and bytes after the end record, and returns a plain tree.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/io/ObjectGraph.h"

namespace engine {

class ObjectGraphReader {
public:
    struct Limits {
        std::size_t maxBytes = 64 * 1024;  // the whole stream
        std::size_t maxCount = 16384;      // members of a class, elements of an array, records
        std::size_t maxString = 16384;     // bytes of one string
        std::size_t maxNodes = 65536;      // values in the whole graph
        int maxDepth = 64;                 // nesting of objects and arrays
    };

    // The graph, or nullopt with the reason in `error` (when given).
    static std::optional<ObjectGraph> Read(std::span<const std::uint8_t> bytes, std::string* error,
                                           const Limits& limits);
    // The same with the default limits.
    static std::optional<ObjectGraph> Read(std::span<const std::uint8_t> bytes, std::string* error = nullptr);
};

}  // namespace engine
