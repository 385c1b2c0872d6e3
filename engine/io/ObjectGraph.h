#pragma once
// A plain tree read from a .NET binary object-graph stream: every value of the
// stream as a node (null, a primitive, a string, an object with named members,
// an array), with references already resolved to the node they name. Built by
// ObjectGraphReader; holds data only, never a type or code of the writer's.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct ObjectGraph {
    enum class Kind {
        Null,
        Boolean,
        Integer,
        Unsigned,
        Floating,
        Char,
        Decimal,
        DateTime,
        TimeSpan,
        String,
        Object,
        Array
    };

    struct Node {
        Kind kind = Kind::Null;
        bool boolean = false;
        std::int64_t integer = 0;     // Integer (SByte..Int64), DateTime and TimeSpan ticks
        std::uint64_t unsigned_ = 0;  // Unsigned (Byte..UInt64)
        double floating = 0;          // Single and Double
        std::string text;             // String; Char as UTF-8; Decimal as written; Object's class name
        std::string library;          // Object: the library's name ("" for system classes)
        int integerBits = 0;          // Integer, Unsigned, Floating: width of the written value
        std::vector<std::string> memberNames;  // Object: one per child
        std::vector<int> children;             // Object members or Array elements (node indices)
        std::vector<std::int32_t> lengths;     // Array: length of each dimension
    };

    std::vector<Node> nodes;
    int root = -1;

    const Node& at(int index) const { return nodes.at(static_cast<std::size_t>(index)); }
    const Node& rootNode() const { return at(root); }
    // The member of an Object node by name, or -1 when it has none or more
    // than one of that name (a derived class may repeat a base's name).
    int Member(const Node& object, const std::string& name) const;
};

}  // namespace engine
