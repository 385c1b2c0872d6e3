/*
 * Decodes a .NET binary object-graph stream into an ObjectGraph in one forward pass followed by a
 * fix-up. Parser reads the header, then top-level records until the end record; classes and arrays
 * recurse through ReadSlots, ReadValue and ReadRecordBody for their contents. Each object is
 * entered in a table under its stream id, and references are only noted, since they may name an
 * object that comes later. Resolve fills them in after the last record and then checks the graph
 * for cycles and depth. The first failure sets the error text and ends the read without a graph.
 */
#include "engine/io/ObjectGraphReader.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

namespace {

using Kind = ObjectGraph::Kind;

// Record kinds of the stream. The remoting records (method calls and returns)
// are not part of a stored object graph and are refused.
enum Record : std::uint8_t {
    kHeader = 0,
    kClassWithId = 1,
    kSystemClassWithMembers = 2,
    kClassWithMembers = 3,
    kSystemClassWithMembersAndTypes = 4,
    kClassWithMembersAndTypes = 5,
    kObjectString = 6,
    kBinaryArray = 7,
    kMemberPrimitiveTyped = 8,
    kMemberReference = 9,
    kObjectNull = 10,
    kMessageEnd = 11,
    kLibrary = 12,
    kObjectNullMultiple256 = 13,
    kObjectNullMultiple = 14,
    kArraySinglePrimitive = 15,
    kArraySingleObject = 16,
    kArraySingleString = 17,
};

// Type codes as they stand in the stream. Code 4 has no entry, which is why IsValuePrimitive
// excludes it by number.
enum Primitive : std::uint8_t {
    kBoolean = 1,
    kByte = 2,
    kChar = 3,
    kDecimal = 5,
    kDouble = 6,
    kInt16 = 7,
    kInt32 = 8,
    kInt64 = 9,
    kSByte = 10,
    kSingle = 11,
    kTimeSpan = 12,
    kDateTime = 13,
    kUInt16 = 14,
    kUInt32 = 15,
    kUInt64 = 16,
    kNullType = 17,
    kStringType = 18,
};

// These records define no object id, so at top level nothing could refer to what they hold.
bool IsValueOnly(std::uint8_t kind) {
    return kind == kMemberPrimitiveTyped || kind == kMemberReference || kind == kObjectNull ||
           kind == kObjectNullMultiple256 || kind == kObjectNullMultiple;
}

// A value of one of the primitive types above (Null and String are not values).
bool IsValuePrimitive(std::uint8_t t) { return t >= kBoolean && t <= kUInt64 && t != 4; }

// ReadBinaryType casts a checked byte from 0 to 7 straight to this type, so the enumerators must
// keep covering that range without gaps.
enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7
};

struct MemberType {
    BinaryType type = BinaryType::Object;
    std::uint8_t primitive = 0;  // Primitive and PrimitiveArray
};

// What a class record declares, kept for the class-with-id records that repeat it.
struct ClassLayout {
    std::string name, library;
    std::vector<std::string> memberNames;
    std::vector<MemberType> memberTypes;  // empty for a class written without member types
    // When false, ReadClass passes no member types on and every member is read as a full record,
    // even a number.
    bool typed = false;
};

// What one record in a value position gave.
struct Value {
    int node = -1;               // a value read in place
    std::int32_t reference = 0;  // a reference to an object by id (node == -1)
    std::int64_t nulls = 0;      // a run of nulls (node == -1)
};

// One pass over the stream; every read is checked against the end and the limits.
class Parser {
public:
    Parser(std::span<const std::uint8_t> bytes, const ObjectGraphReader::Limits& limits)
        : bytes_(bytes), limits_(limits) {}

    std::optional<ObjectGraph> Run() {
        if (bytes_.size() > limits_.maxBytes) return Fail("larger than the size cap");
        if (!ReadHeader()) return std::nullopt;
        std::size_t records = 0;
        for (;;) {
            // Counts top-level records only; the values nested inside them are bounded by the node
            // cap in NewNode.
            if (++records > limits_.maxCount) return Fail("too many records");
            std::uint8_t kind = 0;
            if (!Byte(kind)) return std::nullopt;
            if (kind == kMessageEnd) break;
            if (kind == kLibrary) {
                if (!ReadLibrary()) return std::nullopt;
                continue;
            }
            // Between the header and the end stand objects (and libraries) only:
            // nulls, references and loose primitives belong inside them.
            if (IsValueOnly(kind)) return Fail("a top-level record that is not an object");
            // The value is dropped on purpose: a top-level object stays reachable through its id
            // in defined_, which is how Resolve finds the root.
            Value v;
            if (!ReadRecordBody(kind, 0, v)) return std::nullopt;
        }
        if (pos_ != bytes_.size()) return Fail("bytes after the end record");
        if (!Resolve()) return std::nullopt;
        // Moves the graph out, and the cursor is at the end by now, so a Parser serves for a
        // single Run.
        return std::move(graph_);
    }

    const std::string& error() const { return error_; }

private:
    // Keeps the first message only, so the callers that fail in turn on the way out cannot
    // overwrite the cause. The position is where the cursor stands at that moment, which for a
    // value that was read and then refused is just behind it.
    std::nullopt_t Fail(const std::string& why) {
        if (error_.empty()) error_ = "at byte " + std::to_string(pos_) + ": " + why;
        return std::nullopt;
    }
    bool Failed(const std::string& why) {
        Fail(why);
        return false;
    }

    // --- the cursor -------------------------------------------------------
    bool Take(std::size_t n, const std::uint8_t*& out) {
        // Compares against the bytes left instead of adding n to pos_, which could overflow for a
        // large n. With 10 bytes and pos_ at 8, a request for 4 fails as 2 < 4 and the cursor
        // stays at 8. Since pos_ never passes the size, the subtraction cannot wrap.
        if (bytes_.size() - pos_ < n) return Failed("truncated");
        out = bytes_.data() + pos_;
        pos_ += n;
        return true;
    }
    bool Byte(std::uint8_t& out) {
        const std::uint8_t* p = nullptr;
        if (!Take(1, p)) return false;
        out = *p;
        return true;
    }
    template <class T>
    bool Fixed(T& out) {  // little-endian, as the stream is written
        const std::uint8_t* p = nullptr;
        if (!Take(sizeof(T), p)) return false;
        std::uint64_t v = 0;
        // Puts the value together by shifts, so the result does not depend on the byte order of
        // the host: the bytes 2C 01 give 0x012C, which is 300.
        for (std::size_t i = 0; i < sizeof(T); ++i) v |= std::uint64_t(p[i]) << (8 * i);
        if constexpr (sizeof(T) == 8) {
            std::memcpy(&out, &v, 8);
        } else {
            // Narrows before copying, because the first bytes of the 64-bit v would be the wrong
            // ones on a big-endian host. The copy carries the bit pattern into signed types, so FF
            // FF read as a 16-bit integer becomes -1.
            const auto narrow = static_cast<std::make_unsigned_t<T>>(v);
            std::memcpy(&out, &narrow, sizeof(T));
        }
        return true;
    }
    bool Int32(std::int32_t& out) { return Fixed(out); }
    // A count in [0, cap].
    bool Count(std::int32_t& out, std::size_t cap, const char* what) {
        if (!Int32(out)) return false;
        // Has to precede the cap test: cast to size_t, a negative count would turn into a huge one
        // and be reported as too many.
        if (out < 0) return Failed(std::string("negative ") + what);
        if (static_cast<std::size_t>(out) > cap) return Failed(std::string("too many ") + what);
        return true;
    }

    // A UTF-8 string with a 7-bit-encoded length (at most five bytes).
    bool String(std::string& out) {
        std::uint32_t length = 0;
        for (int shift = 0;; shift += 7) {
            std::uint8_t b = 0;
            if (!Byte(b)) return false;
            // The fifth byte may add only three bits, so the length stays within 31 bits. The mask
            // also refuses a continuation bit here, which ends the loop after five bytes at the
            // latest.
            if (shift == 28 && (b & 0xF8)) return Failed("bad string length");
            // Seven bits per byte, lowest group first: AC 02 gives 0x2C + (2 << 7) = 44 + 256 =
            // 300.
            length |= std::uint32_t(b & 0x7F) << shift;
            if (!(b & 0x80)) break;
        }
        if (length > limits_.maxString) return Failed("string longer than the cap");
        const std::uint8_t* p = nullptr;
        if (!Take(length, p)) return false;
        if (!ValidUtf8(p, length)) return Failed("string is not UTF-8");
        out.assign(reinterpret_cast<const char*>(p), length);
        return true;
    }

    // Length of a UTF-8 sequence by its lead byte, or 0 for a byte that cannot start one:
    // continuation bytes (80 to BF), C0 and C1, which could only begin overlong forms, and F5
    // upward, which would pass U+10FFFF.
    static int Utf8Length(std::uint8_t lead) {
        if (lead < 0x80) return 1;
        if (lead >= 0xC2 && lead <= 0xDF) return 2;
        if (lead >= 0xE0 && lead <= 0xEF) return 3;
        if (lead >= 0xF0 && lead <= 0xF4) return 4;
        return 0;
    }
    static bool ValidUtf8(const std::uint8_t* p, std::size_t n) {
        for (std::size_t i = 0; i < n;) {
            const int len = Utf8Length(p[i]);
            if (len == 0 || n - i < static_cast<std::size_t>(len)) return false;
            // The shifted mask strips the length marker from the lead byte, 0x0F for three bytes.
            // E2 82 AC starts as 2, becomes 0x82 and ends as 0x20AC.
            std::uint32_t cp = len == 1 ? p[i] : p[i] & (0x7F >> len);
            for (int k = 1; k < len; ++k) {
                if ((p[i + k] & 0xC0) != 0x80) return false;
                cp = (cp << 6) | (p[i + k] & 0x3F);
            }
            // Overlong forms, surrogates and values past U+10FFFF.
            if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
                (cp >= 0xD800 && cp <= 0xDFFF))
                return false;
            i += static_cast<std::size_t>(len);
        }
        return true;
    }

    // --- nodes ------------------------------------------------------------
    int NewNode(Kind kind) {
        // Each value in the graph gets its node here, so this one test bounds the size of the
        // whole result. Callers receive an index, or -1 with the error set.
        if (graph_.nodes.size() >= limits_.maxNodes) {
            Fail("too many values");
            return -1;
        }
        graph_.nodes.emplace_back().kind = kind;
        return static_cast<int>(graph_.nodes.size() - 1);
    }
    // The reference holds only until the next NewNode, which may move the vector's storage. Fetch
    // it again after reading anything nested.
    ObjectGraph::Node& NodeAt(int i) { return graph_.nodes[static_cast<std::size_t>(i)]; }

    // Registers the object a record defines under its id; ids are unique and not 0.
    bool Define(std::int32_t id, int node) {
        if (id == 0) return Failed("object id 0");
        // Classes, strings and arrays share this one id space, so a string cannot reuse the id of
        // an array.
        if (!defined_.emplace(id, node).second) return Failed("object id used twice");
        return true;
    }

    // --- records ----------------------------------------------------------
    bool ReadHeader() {
        std::uint8_t kind = 0;
        if (!Byte(kind)) return false;
        if (kind != kHeader) return Failed("no stream header");
        std::int32_t headerId = 0, major = 0, minor = 0;
        // The root id is kept until Resolve, since its object has not been read yet. The header id
        // is read only to move the cursor past it.
        if (!Int32(rootId_) || !Int32(headerId) || !Int32(major) || !Int32(minor)) return false;
        if (major != 1 || minor != 0) return Failed("unknown format version");
        return true;
    }

    bool ReadLibrary() {
        std::int32_t id = 0;
        std::string name;
        if (!Int32(id) || !String(name)) return false;
        if (!libraries_.emplace(id, std::move(name)).second) return Failed("library id used twice");
        return true;
    }

    // Reads the bare bytes of one primitive whose type is already known, from a member type, an
    // array's element type or the type byte of a typed record. The node is created first, the
    // value is gathered in a local Node and moved in only if the whole read succeeded.
    bool ReadPrimitive(std::uint8_t type, int& node) {
        if (!IsValuePrimitive(type)) return Failed("unknown primitive type");
        Kind kind = Kind::Integer;
        switch (type) {
            case kBoolean:
                kind = Kind::Boolean;
                break;
            case kByte:
            case kUInt16:
            case kUInt32:
            case kUInt64:
                kind = Kind::Unsigned;
                break;
            case kChar:
                kind = Kind::Char;
                break;
            case kDecimal:
                kind = Kind::Decimal;
                break;
            case kDouble:
            case kSingle:
                kind = Kind::Floating;
                break;
            case kTimeSpan:
                kind = Kind::TimeSpan;
                break;
            case kDateTime:
                kind = Kind::DateTime;
                break;
            // What remains are the signed integers, SByte to Int64, which keep the Integer set
            // above.
            default:
                break;
        }
        node = NewNode(kind);
        if (node < 0) return false;
        ObjectGraph::Node n;
        n.kind = kind;
        bool ok = true;
        switch (type) {
            case kBoolean: {
                std::uint8_t b = 0;
                // Failed returns false, so "test || Failed(...)" records the reason and makes the
                // whole expression false in one step. If Byte itself fails, the && stops there and
                // its own message stands.
                ok = Byte(b) && (b <= 1 || Failed("boolean other than 0 or 1"));
                n.boolean = b == 1;
                break;
            }
            case kByte: {
                std::uint8_t v = 0;
                ok = Byte(v);
                n.unsigned_ = v;
                n.integerBits = 8;
                break;
            }
            case kUInt16: {
                std::uint16_t v = 0;
                ok = Fixed(v);
                n.unsigned_ = v;
                n.integerBits = 16;
                break;
            }
            case kUInt32: {
                std::uint32_t v = 0;
                ok = Fixed(v);
                n.unsigned_ = v;
                n.integerBits = 32;
                break;
            }
            case kUInt64: {
                std::uint64_t v = 0;
                ok = Fixed(v);
                n.unsigned_ = v;
                n.integerBits = 64;
                break;
            }
            case kSByte: {
                std::int8_t v = 0;
                ok = Fixed(v);
                n.integer = v;
                n.integerBits = 8;
                break;
            }
            case kInt16: {
                std::int16_t v = 0;
                ok = Fixed(v);
                n.integer = v;
                n.integerBits = 16;
                break;
            }
            case kInt32: {
                std::int32_t v = 0;
                ok = Fixed(v);
                n.integer = v;
                n.integerBits = 32;
                break;
            }
            case kInt64:
            case kTimeSpan:
            case kDateTime: {
                std::int64_t v = 0;
                ok = Fixed(v);
                n.integer = v;
                n.integerBits = 64;
                break;
            }
            // Reads the bits as an integer first, so that Fixed settles the byte order, and then
            // copies them into the float. Widening to double is exact; integerBits still tells
            // that 32 bits were written.
            case kSingle: {
                std::uint32_t bits = 0;
                float f = 0;
                ok = Fixed(bits);
                std::memcpy(&f, &bits, 4);
                n.floating = f;
                n.integerBits = 32;
                break;
            }
            case kDouble: {
                std::uint64_t bits = 0;
                ok = Fixed(bits);
                std::memcpy(&n.floating, &bits, 8);
                n.integerBits = 64;
                break;
            }
            case kChar: {  // one character, UTF-8
                std::uint8_t lead = 0;
                ok = Byte(lead);
                const int len = ok ? Utf8Length(lead) : 0;
                const std::uint8_t* rest = nullptr;
                // The lead byte says how many bytes follow, two for E2. The && chain matters: for
                // a length of 0, len - 1 would wrap to a huge size, and it is not evaluated then.
                ok = ok && (len > 0 || Failed("bad character")) &&
                     Take(static_cast<std::size_t>(len - 1), rest);
                if (ok) {
                    n.text.assign(1, static_cast<char>(lead));
                    n.text.append(reinterpret_cast<const char*>(rest), static_cast<std::size_t>(len - 1));
                    ok = ValidUtf8(reinterpret_cast<const std::uint8_t*>(n.text.data()), n.text.size()) ||
                         Failed("bad character");
                }
                break;
            }
            // Stored as the text in the stream and not converted, so no digits are lost; the
            // content is checked as UTF-8 but not as a number.
            case kDecimal:
                ok = String(n.text);
                break;
            default:
                break;
        }
        if (!ok) return false;
        // Replaces the whole node, so kind has to be set in the local copy as well.
        NodeAt(node) = std::move(n);
        return true;
    }

    // Reads the extra data that follows some type codes: a primitive code, a class name, or a
    // class name with a library id. Even what is not kept must be consumed, or the next read would
    // start in the middle of it.
    bool ReadMemberType(BinaryType type, MemberType& out) {
        out.type = type;
        switch (type) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                if (!Byte(out.primitive)) return false;
                if (!IsValuePrimitive(out.primitive)) return Failed("unknown primitive type");
                return true;
            case BinaryType::SystemClass: {
                std::string ignored;  // the class named, a hint only: nothing is created from it
                return String(ignored);
            }
            case BinaryType::Class: {
                std::string ignored;
                std::int32_t library = 0;
                return String(ignored) && Int32(library);
            }
            case BinaryType::String:
            case BinaryType::Object:
            case BinaryType::ObjectArray:
            case BinaryType::StringArray:
                return true;
        }
        return Failed("unknown member type");
    }
    bool ReadBinaryType(BinaryType& out) {
        std::uint8_t b = 0;
        if (!Byte(b)) return false;
        // Tested before the cast, so that the switch in ReadMemberType meets named values only.
        if (b > 7) return Failed("unknown member type");
        out = static_cast<BinaryType>(b);
        return true;
    }

    bool ReadClassInfo(std::int32_t& id, ClassLayout& layout) {
        std::int32_t count = 0;
        if (!Int32(id) || !String(layout.name) || !Count(count, limits_.maxCount, "members")) return false;
        layout.memberNames.resize(static_cast<std::size_t>(count));
        for (std::string& name : layout.memberNames)
            if (!String(name)) return false;
        return true;
    }

    // Reads one object in any of the five class forms. Four of them declare their layout in place;
    // the class-with-id form borrows the layout of an earlier object. After that all take the same
    // path: create the node, register the id, read the members, then fill the node.
    bool ReadClass(std::uint8_t kind, int depth, Value& v) {
        std::int32_t id = 0;
        ClassLayout layout;
        if (kind == kClassWithId) {
            std::int32_t metadataId = 0;
            if (!Int32(id) || !Int32(metadataId)) return false;
            // The metadata id is the object id of the instance whose record declared the layout.
            // If object 5 declared its class, a later record with id 9 and metadata id 5 has the
            // same members.
            auto it = layouts_.find(metadataId);
            if (it == layouts_.end()) return Failed("class-with-id of an unknown class");
            // A copy, since the names are moved into the node at the end while layouts_ must keep
            // its own for further instances.
            layout = it->second;
        } else {
            if (!ReadClassInfo(id, layout)) return false;
            layout.typed = kind == kSystemClassWithMembersAndTypes || kind == kClassWithMembersAndTypes;
            if (layout.typed) {
                layout.memberTypes.resize(layout.memberNames.size());
                // Two loops, because the stream holds all type codes first and all extra data
                // after them. An Int32 member followed by a String member is written 0, 1, 8; a
                // single merged loop would take the 1 for the primitive code of the first member.
                for (MemberType& t : layout.memberTypes)
                    if (!ReadBinaryType(t.type)) return false;
                for (MemberType& t : layout.memberTypes)
                    if (!ReadMemberType(t.type, t)) return false;
            }
            // The library id comes after the member types, and its library must have been declared
            // by then. System classes have no such field, so their library stays empty.
            if (kind == kClassWithMembers || kind == kClassWithMembersAndTypes) {
                std::int32_t libraryId = 0;
                if (!Int32(libraryId)) return false;
                auto lib = libraries_.find(libraryId);
                if (lib == libraries_.end()) return Failed("class of an undeclared library");
                layout.library = lib->second;
            }
            // Stored before the members are read, because a member may itself be an instance of
            // this class that refers back to this id.
            if (!layouts_.emplace(id, layout).second) return Failed("object id used twice");
        }
        const int node = NewNode(Kind::Object);
        if (node < 0 || !Define(id, node)) return false;
        // Collected outside the node: reading members adds nodes, which can move the vector and
        // invalidate a reference into it. The node is fetched only after ReadSlots returns.
        std::vector<int> members;
        if (!ReadSlots(node, layout.memberNames.size(), layout.typed ? &layout.memberTypes : nullptr, nullptr,
                       depth, members))
            return false;
        ObjectGraph::Node& n = NodeAt(node);
        n.text = std::move(layout.name);
        n.library = std::move(layout.library);
        n.memberNames = std::move(layout.memberNames);
        n.children = std::move(members);
        v.node = node;
        return true;
    }

    // Fills `count` members or elements: raw primitives where a member type (or the
    // array's element type) says so, otherwise one record each, with null runs
    // spanning several slots. References are resolved once the whole stream is read.
    bool ReadSlots(int parent, std::size_t count, const std::vector<MemberType>* types,
                   const std::uint8_t* elementPrimitive, int depth, std::vector<int>& out) {
        // A slot left at -1 waits for a reference; Resolve overwrites it before the graph is
        // walked.
        out.assign(count, -1);
        std::int64_t nulls = 0;
        for (std::size_t i = 0; i < count; ++i) {
            // Uses up a run begun in an earlier slot without reading from the stream. A run of 3
            // met at slot 1 fills slots 1, 2 and 3, and slot 4 reads the next record.
            if (nulls > 0) {
                --nulls;
                if ((out[i] = NewNode(Kind::Null)) < 0) return false;
                continue;
            }
            const std::uint8_t* primitive = elementPrimitive;
            // Only Primitive members are written raw. A PrimitiveArray member also has a primitive
            // code set, but its value is an array record or a reference.
            if (types && (*types)[i].type == BinaryType::Primitive) primitive = &(*types)[i].primitive;
            if (primitive) {
                if (!ReadPrimitive(*primitive, out[i])) return false;
                continue;
            }
            Value v;
            if (!ReadValue(depth + 1, v)) return false;
            if (v.node >= 0) {
                out[i] = v.node;
            } else if (v.nulls > 0) {
                // A run must fit into the slots left, counting this one. With 5 slots, a run of 3
                // at slot 3 is refused since only 2 remain; otherwise the surplus would vanish
                // unnoticed.
                if (static_cast<std::uint64_t>(v.nulls) > count - i) return Failed("null run past the end");
                nulls = v.nulls - 1;
                if ((out[i] = NewNode(Kind::Null)) < 0) return false;
            } else {
                // The parent is noted by index and slot, since its children are still in the local
                // vector and its node may move before Resolve runs.
                pending_.push_back({parent, i, v.reference});
            }
        }
        return true;
    }

    // One record in a value position (libraries declared on the way are taken in).
    bool ReadValue(int depth, Value& v) {
        // Each turn consumes at least the kind byte, so the loop ends with the input at the
        // latest.
        for (;;) {
            std::uint8_t kind = 0;
            if (!Byte(kind)) return false;
            if (kind != kLibrary) return ReadRecordBody(kind, depth, v);
            if (!ReadLibrary()) return false;
        }
    }

    // Dispatches one record whose kind byte is already taken and reports through v what it gave: a
    // node, a reference or a run of nulls. Shared by the top level, at depth 0, and by ReadValue.
    bool ReadRecordBody(std::uint8_t kind, int depth, Value& v) {
        // Bounds the recursion through ReadClass or the array readers, ReadSlots and ReadValue,
        // and with it the use of the call stack. ReadSlots adds one to the depth for each nested
        // record.
        if (depth > limits_.maxDepth) return Failed("nested too deeply");
        switch (kind) {
            case kClassWithId:
            case kSystemClassWithMembers:
            case kClassWithMembers:
            case kSystemClassWithMembersAndTypes:
            case kClassWithMembersAndTypes:
                return ReadClass(kind, depth, v);
            case kObjectString: {
                std::int32_t id = 0;
                std::string text;
                if (!Int32(id) || !String(text)) return false;
                v.node = NewNode(Kind::String);
                if (v.node < 0 || !Define(id, v.node)) return false;
                NodeAt(v.node).text = std::move(text);
                return true;
            }
            case kBinaryArray:
                return ReadBinaryArray(depth, v);
            case kArraySinglePrimitive:
            case kArraySingleObject:
            case kArraySingleString:
                return ReadSingleArray(kind, depth, v);
            case kMemberPrimitiveTyped: {
                std::uint8_t type = 0;
                return Byte(type) && ReadPrimitive(type, v.node);
            }
            case kMemberReference:
                if (!Int32(v.reference)) return false;
                // Define refuses id 0, so such a reference could never be resolved.
                if (v.reference == 0) return Failed("reference to id 0");
                return true;
            case kObjectNull:
                v.nulls = 1;
                return true;
            case kObjectNullMultiple256: {
                std::uint8_t n = 0;
                if (!Byte(n)) return false;
                // A run of 0 would leave both node and nulls unset, and ReadSlots would then take
                // the value for a reference.
                if (n == 0) return Failed("empty null run");
                v.nulls = n;
                return true;
            }
            case kObjectNullMultiple: {
                std::int32_t n = 0;
                if (!Int32(n)) return false;
                if (n <= 0) return Failed("empty null run");
                v.nulls = n;
                return true;
            }
            case kHeader:
                return Failed("a second stream header");
            case kMessageEnd:
                return Failed("end record inside a value");
            default:
                return Failed("unknown record " + std::to_string(kind));
        }
    }

    bool ReadSingleArray(std::uint8_t kind, int depth, Value& v) {
        std::int32_t id = 0, length = 0;
        if (!Int32(id) || !Count(length, limits_.maxCount, "array elements")) return false;
        std::uint8_t primitive = 0;
        // Only the primitive form has a type byte after the length. Object and string arrays hold
        // one record per element, so ReadSlots gets no element type for them.
        if (kind == kArraySinglePrimitive) {
            if (!Byte(primitive)) return false;
            if (!IsValuePrimitive(primitive)) return Failed("unknown primitive type");
        }
        const int node = NewNode(Kind::Array);
        if (node < 0 || !Define(id, node)) return false;
        std::vector<int> elements;
        if (!ReadSlots(node, static_cast<std::size_t>(length), nullptr,
                       kind == kArraySinglePrimitive ? &primitive : nullptr, depth, elements))
            return false;
        NodeAt(node).children = std::move(elements);
        NodeAt(node).lengths = {length};
        v.node = node;
        return true;
    }

    bool ReadBinaryArray(int depth, Value& v) {
        std::int32_t id = 0, rank = 0;
        std::uint8_t arrayKind = 0;
        if (!Int32(id) || !Byte(arrayKind) || !Int32(rank)) return false;
        // Single, jagged, rectangular, and the three with lower bounds.
        if (arrayKind > 5) return Failed("unknown array kind");
        constexpr std::int32_t kMaxRank = 32;
        if (rank < 1 || rank > kMaxRank) return Failed("bad array rank");
        // Kinds 3 to 5 repeat 0 to 2 with lower bounds added, so 2 and 5 are the rectangular pair
        // and the only ones that may have more than one dimension.
        const bool rectangular = arrayKind == 2 || arrayKind == 5;
        if (!rectangular && rank != 1) return Failed("bad array rank");
        std::vector<std::int32_t> lengths(static_cast<std::size_t>(rank));
        // The number of elements over all dimensions: lengths 2 and 3 give 6. A dimension of 0
        // makes the total 0, and the array then has its lengths but no children.
        std::size_t total = 1;
        for (std::int32_t& length : lengths) {
            if (!Count(length, limits_.maxCount, "array elements")) return false;
            total *=
                static_cast<std::size_t>(length);  // each factor is capped, so checking each step suffices
            if (total > limits_.maxCount) return Failed("too many array elements");
        }
        // One lower bound per dimension, consumed and not kept, because the element type stands
        // behind them. Children are indexed from 0 whatever the bounds were.
        if (arrayKind >= 3) {
            for (std::int32_t i = 0; i < rank; ++i) {
                std::int32_t lowerBound = 0;
                if (!Int32(lowerBound)) return false;
            }
        }
        MemberType element;
        if (!ReadBinaryType(element.type) || !ReadMemberType(element.type, element)) return false;
        const int node = NewNode(Kind::Array);
        if (node < 0 || !Define(id, node)) return false;
        std::vector<int> elements;
        const bool raw = element.type == BinaryType::Primitive;
        if (!ReadSlots(node, total, nullptr, raw ? &element.primitive : nullptr, depth, elements))
            return false;
        // Elements stay in one flat list in stream order; lengths carries the shape.
        NodeAt(node).children = std::move(elements);
        NodeAt(node).lengths = std::move(lengths);
        v.node = node;
        return true;
    }

    // --- after the stream -------------------------------------------------
    bool Resolve() {
        for (const Pending& p : pending_) {
            auto it = defined_.find(p.id);
            if (it == defined_.end()) return Failed("reference to an unknown id");
            NodeAt(p.parent).children[p.slot] = it->second;
        }
        // Only classes, strings and arrays have ids, so the root is one of these.
        auto root = defined_.find(rootId_);
        if (root == defined_.end()) return Failed("the root id names no object");
        graph_.root = root->second;
        return CheckTree();
    }

    // Walks the graph from the root without recursion: a reference back to an
    // object still being walked is a cycle; a chain deeper than the cap is refused.
    bool CheckTree() {
        enum : std::uint8_t { kNew, kOpen, kDone };
        std::vector<std::uint8_t> state(graph_.nodes.size(), kNew);
        std::vector<int> height(graph_.nodes.size(), 0);
        struct Frame {
            int node;
            std::size_t next;
        };
        std::vector<Frame> stack{{graph_.root, 0}};
        state[static_cast<std::size_t>(graph_.root)] = kOpen;
        while (!stack.empty()) {
            // push_back below may move the stack and leave f dangling, so next is advanced before
            // the push and f is not used after it.
            Frame& f = stack.back();
            const auto& children = graph_.nodes[static_cast<std::size_t>(f.node)].children;
            if (f.next < children.size()) {
                const int c = children[f.next++];
                const auto ci = static_cast<std::size_t>(c);
                // Open means the node lies on the path now being walked, so meeting it again
                // closes a loop. A node already done is merely shared, which is allowed.
                if (state[ci] == kOpen) return Failed("reference cycle");
                if (state[ci] == kNew) {
                    // The stack holds the path from the root. With a cap of 2, a child and a
                    // grandchild can be pushed, but the next level meets a stack of 3 and is
                    // refused.
                    if (static_cast<int>(stack.size()) > limits_.maxDepth) return Failed("nested too deeply");
                    state[ci] = kOpen;
                    stack.push_back({c, 0});
                }
                continue;
            }
            int h = 0;
            // The stack test misses depth below a shared node, which is not walked twice, so
            // heights are added up as well. Take a cap of 3 and a root with children A and X,
            // where A heads a chain of height 2 and X refers to A: X gets height 3 and the root 4,
            // which is refused.
            for (int c : children) h = std::max(h, height[static_cast<std::size_t>(c)] + 1);
            if (h > limits_.maxDepth) return Failed("nested too deeply");
            height[static_cast<std::size_t>(f.node)] = h;
            state[static_cast<std::size_t>(f.node)] = kDone;
            stack.pop_back();
        }
        return true;
    }

    // A slot whose value is a reference: children[slot] of node parent is to become the node
    // registered under id.
    struct Pending {
        int parent;
        std::size_t slot;
        std::int32_t id;
    };

    std::span<const std::uint8_t> bytes_;
    // Held by reference, so the caller's Limits must outlive the Parser.
    const ObjectGraphReader::Limits& limits_;
    std::size_t pos_ = 0;
    std::string error_;
    ObjectGraph graph_;
    std::int32_t rootId_ = 0;
    std::unordered_map<std::int32_t, std::string> libraries_;
    // Keyed by the object id of the instance that declared the class, not by class name.
    std::unordered_map<std::int32_t, ClassLayout> layouts_;
    std::unordered_map<std::int32_t, int> defined_;
    std::vector<Pending> pending_;
};

}  // namespace

std::optional<ObjectGraph> ObjectGraphReader::Read(std::span<const std::uint8_t> bytes, std::string* error,
                                                   const Limits& limits) {
    Parser parser(bytes, limits);
    std::optional<ObjectGraph> graph = parser.Run();
    // The error text is written on failure only; after a success the caller's string is left as it
    // was.
    if (!graph && error) *error = parser.error();
    return graph;
}

std::optional<ObjectGraph> ObjectGraphReader::Read(std::span<const std::uint8_t> bytes, std::string* error) {
    // The temporary Limits lives until the call returns, which is as long as the Parser inside
    // needs it.
    return Read(bytes, error, Limits{});
}

}  // namespace engine
