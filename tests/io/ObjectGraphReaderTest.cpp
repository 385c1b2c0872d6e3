// The saved customisation file reader: the files a real .NET serializer wrote,
// hand-made streams with every record kind, and damaged or hostile streams.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/io/CustomisationRecord.h"
#include "engine/io/ObjectGraphReader.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::CustomisationRecord;
using engine::ObjectGraph;
using engine::ObjectGraphReader;
using Bytes = std::vector<std::uint8_t>;

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty result rather
// than an error, which is why FilesOfARealWriter asserts that the bytes are not empty before
// judging them.
Bytes ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

std::filesystem::path Sample(const std::string& name) { return std::filesystem::path(NRBF_DIR) / name; }

// Writes streams record by record, as the .NET writer lays them out.
struct Stream {
    // The stream built so far. Each method appends to it and returns the same Stream, so calls
    // chain in the order the bytes must appear. Nothing is checked here, which lets the tests
    // write broken streams on purpose.
    Bytes b;
    Stream& u8(std::uint8_t v) {
        b.push_back(v);
        return *this;
    }
    // Least significant byte first. The value goes through an unsigned type before the shift, so
    // negative numbers keep their two's complement bytes: -1 becomes FF FF FF FF.
    Stream& i32(std::int32_t v) {
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
        return *this;
    }
    Stream& i64(std::int64_t v) {
        for (int i = 0; i < 8; ++i)
            b.push_back(static_cast<std::uint8_t>(static_cast<std::uint64_t>(v) >> (8 * i)));
        return *this;
    }
    // The length goes first, in groups of seven bits, lowest group first, with the top bit set
    // while more groups follow: 200 is written as C8 01. The loop body runs at least once, so an
    // empty string still gets its single zero length byte. The length counts bytes, not
    // characters, so "é" has length 2.
    Stream& str(const std::string& s) {
        std::uint32_t n = static_cast<std::uint32_t>(s.size());
        do {
            b.push_back(static_cast<std::uint8_t>((n & 0x7F) | (n > 0x7F ? 0x80 : 0)));
            n >>= 7;
        } while (n);
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    // Record 0: the id of the root object, a header id of -1, then the major version 1 and the
    // minor version 0. The root id may name an object that comes later in the stream, or one that
    // never comes.
    Stream& Header(std::int32_t root = 1) { return u8(0).i32(root).i32(-1).i32(1).i32(0); }
    Stream& Library(std::int32_t id, const std::string& name) { return u8(12).i32(id).str(name); }
    Stream& End() { return u8(11); }
    Stream& String(std::int32_t id, const std::string& s) { return u8(6).i32(id).str(s); }
    Stream& Reference(std::int32_t id) { return u8(9).i32(id); }
    // Class info and member type info for members of type String (1) or Int32 primitive (0, 8).
    struct Member {
        std::string name;
        std::uint8_t type;           // BinaryType
        std::uint8_t primitive = 0;  // for Primitive
    };
    // Record 5: the class description only. The names come first, then the type bytes of all
    // members, then the extra type information, then the library id. The caller must append the
    // member values straight after it, in the same order as `members`.
    Stream& TypedClass(std::int32_t id, const std::string& name, const std::vector<Member>& members,
                       std::int32_t library) {
        u8(5).i32(id).str(name).i32(static_cast<std::int32_t>(members.size()));
        for (const Member& m : members) str(m.name);
        for (const Member& m : members) u8(m.type);
        // Only a primitive (0) or an array of primitives (7) carries an extra byte naming the
        // primitive type. Writing one for a String member would shift everything after it by a
        // byte.
        for (const Member& m : members)
            if (m.type == 0 || m.type == 7) u8(m.primitive);
        return i32(library);
    }
};

// The three members CustomisationRecord looks for, in their usual order: a string and two Int32
// values (primitive code 8). Values written after a TypedClass with this list must follow that
// order.
const std::vector<Stream::Member> kPlayerData = {
    {"file_Name", 1}, {"currentRim", 0, 8}, {"currentTires", 0, 8}};

// A PlayerData as the writer lays it out, with its name string inline.
Stream PlayerData(const std::string& name, std::int32_t rim, std::int32_t tires,
                  const std::string& cls = "PlayerData") {
    Stream s;
    s.Header().Library(2, "Gen, Version=0.0.0.0").TypedClass(1, cls, kPlayerData, 2);
    // The name is a complete string record with its own id, while rim and tires are four bare
    // bytes each: the class has already declared them Int32, so no record byte stands before them.
    s.String(3, name).i32(rim).i32(tires).End();
    return s;
}

std::optional<CustomisationRecord> Parse(const Bytes& b) { return CustomisationRecord::Parse(b); }

void ExpectRecord(const std::optional<CustomisationRecord>& r, const std::string& name, int rim, int tires) {
    // The fatal assertion leaves only this helper, which is enough to keep the lines below from
    // reading an empty optional. The calling test goes on.
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->file_Name, name);
    EXPECT_EQ(r->currentRim, rim);
    EXPECT_EQ(r->currentTires, tires);
}

TEST(CustomisationRecord, FilesOfARealWriter) {
    struct Case {
        const char* file;
        // No value means the file must be readable as a graph and still be turned down as a
        // record.
        std::optional<CustomisationRecord> expected;
    };
    const Case cases[] = {
        {"rim2.dat", CustomisationRecord{"Taxi3", 2, 1}},
        {"rim-negative.dat", CustomisationRecord{"x", -7, 0}},
        {"other-root.dat", std::nullopt},
        {"string-root.dat", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const Bytes bytes = ReadFile(Sample(c.file));
        ASSERT_FALSE(bytes.empty());
        // Every sample is a well-formed graph, whether or not it is a record.
        std::string error;
        // The reader is checked by itself first, so that a missing record below comes from the
        // content of the graph and not from a stream the reader could not follow.
        EXPECT_TRUE(ObjectGraphReader::Read(bytes, &error).has_value()) << error;
        const auto r = Parse(bytes);
        if (c.expected)
            ExpectRecord(r, c.expected->file_Name, c.expected->currentRim, c.expected->currentTires);
        else
            EXPECT_FALSE(r.has_value());
    }
}

// Any truncation and any one byte changed gives no record or a valid reading (and, under
// the sanitizers, touches nothing outside the input).
TEST(CustomisationRecord, DamagedCopiesOfTheRealFiles) {
    for (const char* file : {"rim2.dat", "rim-negative.dat", "other-root.dat", "string-root.dat"}) {
        SCOPED_TRACE(file);
        const Bytes bytes = ReadFile(Sample(file));
        // Each proper prefix is tried, from no bytes up to all but the last one. Since the end
        // record closes the stream, even the longest prefix is incomplete and must give no record.
        for (std::size_t n = 0; n < bytes.size(); ++n)
            EXPECT_FALSE(Parse(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(n)))) << "cut at " << n;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            // All 256 values are tried at each position, so one of the copies equals the original.
            // That makes 256 parses per byte of the file, which is affordable only because the
            // samples are small.
            for (int v = 0; v < 256; ++v) {
                Bytes changed = bytes;
                changed[i] = static_cast<std::uint8_t>(v);
                if (auto r = Parse(changed)) {
                    // A changed byte may well leave a readable record, for example when it falls
                    // inside the rim number, so success is allowed. The name's bytes have to come
                    // out of the input, so a name longer than the whole file would show a length
                    // that was believed without being checked.
                    EXPECT_LE(r->file_Name.size(), bytes.size());
                }
            }
        }
    }
}

TEST(ObjectGraphReader, EveryRecordKindIntoOnePlainTree) {
    // Root: an untyped class whose members are a typed primitive, a reference to a
    // string written later, a null, a rectangular array, a jagged array, and the
    // three single arrays; then a system class, a class-with-id and the deferred string.
    Stream s;
    s.Header(1).Library(2, "Gen");
    // Record 3 gives nine member names and no types, so each value below must say for itself what
    // it is. The library id follows the names.
    s.u8(3).i32(1).str("Garage").i32(9);
    for (const char* m : {"count", "title", "none", "grid", "jagged", "bytes", "objects", "names", "extra"})
        s.str(m);
    s.i32(2);
    // Byte 8 announces a primitive with its type, and 9 is that type, Int64. The eight value bytes
    // come after both.
    s.u8(8).u8(9).i64(-5);  // count: Int64
    s.Reference(20);        // title: the string written at top level below
    s.u8(10);               // none
    // grid: a 2x2 rectangular array of Int16, raw values
    s.u8(7).i32(4).u8(2).i32(2).i32(2).i32(2).u8(0).u8(7);
    // Two bytes per element, low byte first, with no record byte between them because the array
    // has declared its element type: -4 is written as FC FF.
    for (std::int16_t v : {1, 2, 3, -4})
        s.u8(static_cast<std::uint8_t>(v)).u8(static_cast<std::uint8_t>(v >> 8));
    // jagged: one element, an inner single-offset array of objects holding one null
    s.u8(7).i32(5).u8(1).i32(1).i32(1).u8(5);
    // The inner array is of the kind that carries a lower bound for each dimension, so after rank
    // 1 and length 1 comes one more number, the bound 0. The outer array's kind has no such field.
    s.u8(7).i32(6).u8(3).i32(1).i32(1).i32(0).u8(2).u8(10);
    s.u8(15).i32(7).i32(3).u8(2).u8(0xFF).u8(0).u8(7);                        // bytes: 255, 0, 7
    s.u8(16).i32(8).i32(4).u8(13).u8(2).u8(6).i32(9).str("é").u8(14).i32(1);  // objects: null x2, "é", null
    s.u8(17).i32(10).i32(2).String(11, "a").Reference(11);                    // names: "a" and the same "a"
    // extra: a system class with typed members (a double, a char, a decimal, a bool)
    s.u8(4).i32(12).str("System.Thing").i32(4).str("d").str("c").str("m").str("b");
    // Four primitive members, then their types in member order: Double (6), Char (3), Decimal (5)
    // and Boolean (1). Record 4 has no library id, so the values start right after these bytes.
    s.u8(0).u8(0).u8(0).u8(0).u8(6).u8(3).u8(5).u8(1);
    // The double is written as its bit pattern, which is 1.5. The char is UTF-8 of whatever length
    // it needs, here three bytes for "€", and the decimal is text with a length prefix.
    s.i64(0x3FF8000000000000).u8(0xE2).u8(0x82).u8(0xAC).str("1.50").u8(1);
    // A second Garage through class-with-id, and the deferred string.
    s.u8(1).i32(13).i32(1);
    // Object 13 borrows the nine member names of object 1, so nine values are due: the Int64 7 for
    // count, a run of seven nulls covering title through names, and an empty string array for
    // extra. The run shows that one null record can fill several members, not just array elements.
    s.u8(8).u8(9).i64(7).u8(13).u8(7).u8(17).i32(14).i32(0);
    // Supplies id 20, which title referred to long before. The reader therefore has to settle
    // references after the records are read, not while it meets them.
    s.String(20, "Main");
    s.End();

    std::string error;
    const auto g = ObjectGraphReader::Read(s.b, &error);
    ASSERT_TRUE(g.has_value()) << error;
    const ObjectGraph::Node& root = g->rootNode();
    EXPECT_EQ(root.kind, ObjectGraph::Kind::Object);
    EXPECT_EQ(root.text, "Garage");
    EXPECT_EQ(root.library, "Gen");
    // Nodes refer to one another by index into the graph: Member finds the index of a named member
    // and at() turns it into the node. A negative index means there is no such member.
    auto member = [&](const ObjectGraph::Node& n, const char* name) -> const ObjectGraph::Node& {
        const int i = g->Member(n, name);
        EXPECT_GE(i, 0) << name;
        return g->at(i);
    };
    EXPECT_EQ(member(root, "count").integer, -5);
    EXPECT_EQ(member(root, "count").integerBits, 64);
    EXPECT_EQ(member(root, "title").text, "Main");
    EXPECT_EQ(member(root, "none").kind, ObjectGraph::Kind::Null);
    const ObjectGraph::Node& grid = member(root, "grid");
    EXPECT_EQ(grid.lengths, (std::vector<std::int32_t>{2, 2}));
    // A rectangular array is kept as one flat list of children with its lengths beside it, so 2 by
    // 2 gives four children and the last cell is index 3.
    ASSERT_EQ(grid.children.size(), 4u);
    EXPECT_EQ(g->at(grid.children[3]).integer, -4);
    const ObjectGraph::Node& jagged = member(root, "jagged");
    ASSERT_EQ(jagged.children.size(), 1u);
    EXPECT_EQ(g->at(g->at(jagged.children[0]).children[0]).kind, ObjectGraph::Kind::Null);
    const ObjectGraph::Node& bytes = member(root, "bytes");
    ASSERT_EQ(bytes.children.size(), 3u);
    EXPECT_EQ(g->at(bytes.children[0]).unsigned_, 255u);
    const ObjectGraph::Node& objects = member(root, "objects");
    // Null runs are expanded to one child per element: two from the first run, the string, and one
    // from the second run make four, which puts "é" at index 2.
    ASSERT_EQ(objects.children.size(), 4u);
    EXPECT_EQ(g->at(objects.children[1]).kind, ObjectGraph::Kind::Null);
    EXPECT_EQ(g->at(objects.children[2]).text, "é");
    EXPECT_EQ(g->at(objects.children[3]).kind, ObjectGraph::Kind::Null);
    const ObjectGraph::Node& names = member(root, "names");
    ASSERT_EQ(names.children.size(), 2u);
    EXPECT_EQ(names.children[0], names.children[1]);  // a shared string is one node
    const ObjectGraph::Node& extra = member(root, "extra");
    EXPECT_EQ(extra.library, "");
    EXPECT_DOUBLE_EQ(member(extra, "d").floating, 1.5);
    EXPECT_EQ(member(extra, "c").text, "€");
    EXPECT_EQ(member(extra, "m").text, "1.50");
    EXPECT_TRUE(member(extra, "b").boolean);
}

// PlayerData read the ways a writer may lay it out.
TEST(CustomisationRecord, LayoutsOfTheSameRecord) {
    {
        SCOPED_TRACE("name written after the root, by reference");
        Stream s;
        s.Header().Library(2, "Other").TypedClass(1, "PlayerData", kPlayerData, 2);
        // The root's name refers to id 5, and that string comes only after the root's own values
        // are complete.
        s.Reference(5).i32(4).i32(3).String(5, "Cab").End();
        ExpectRecord(Parse(s.b), "Cab", 4, 3);
    }
    {
        SCOPED_TRACE("untyped members, each a typed primitive record");
        Stream s;
        s.Header().Library(2, "Gen").u8(3).i32(1).str("PlayerData").i32(3);
        // The members stand in another order here: tires, name, rim. The values below follow it,
        // so 1 is the tires and 9 the rim, and the record comes out right only if members are
        // matched by name and not by position.
        s.str("currentTires").str("file_Name").str("currentRim").i32(2);
        s.u8(8).u8(8).i32(1).String(3, "T").u8(8).u8(8).i32(9).End();
        ExpectRecord(Parse(s.b), "T", 9, 1);
    }
    {
        SCOPED_TRACE("the root is the second PlayerData of a stream, through class-with-id");
        Stream s;
        // The header names object 4 as the root. Object 1 is there to describe the class, and its
        // values "A", 1 and 1 must not end up in the record.
        s.Header(4)
            .Library(2, "Gen")
            .TypedClass(1, "PlayerData", kPlayerData, 2)
            .String(3, "A")
            .i32(1)
            .i32(1);
        // Own id 4, then id 1, whose class description is reused. The types come with it, so rim
        // and tires are bare Int32 values again.
        s.u8(1).i32(4).i32(1).String(5, "B").i32(2).i32(0).End();
        ExpectRecord(Parse(s.b), "B", 2, 0);
    }
}

TEST(CustomisationRecord, NotARecord) {
    struct Case {
        const char* what;
        Bytes bytes;
    };
    // Builds a PlayerData whose members differ from the expected ones. `values` must write exactly
    // one value for each entry of `members`, in the same order, or the stream itself would be
    // damaged and the test would fail at the reader instead of at the record.
    auto withMembers = [](const std::vector<Stream::Member>& members, auto values) {
        Stream s;
        s.Header().Library(2, "Gen").TypedClass(1, "PlayerData", members, 2);
        values(s);
        return s.End().b;
    };
    const Case cases[] = {
        {"another class", PlayerData("x", 1, 1, "Gen.PlayerData").b},
        {"rim as Int64", withMembers({{"file_Name", 1}, {"currentRim", 0, 9}, {"currentTires", 0, 8}},
                                     [](Stream& s) { s.String(3, "x").i64(1).i32(1); })},
        {"name as Int32", withMembers({{"file_Name", 0, 8}, {"currentRim", 0, 8}, {"currentTires", 0, 8}},
                                      [](Stream& s) { s.i32(1).i32(1).i32(1); })},
        {"name null", withMembers(kPlayerData, [](Stream& s) { s.u8(10).i32(1).i32(1); })},
        {"no tyres",
         withMembers({{"file_Name", 1}, {"currentRim", 0, 8}}, [](Stream& s) { s.String(3, "x").i32(1); })},
        {"rim twice",
         withMembers({{"file_Name", 1}, {"currentRim", 0, 8}, {"currentRim", 0, 8}, {"currentTires", 0, 8}},
                     [](Stream& s) { s.String(3, "x").i32(1).i32(2).i32(1); })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_TRUE(ObjectGraphReader::Read(c.bytes, &error).has_value()) << error;  // a graph, not a record
        EXPECT_FALSE(Parse(c.bytes).has_value());
    }
}

TEST(ObjectGraphReader, RefusesDamagedAndHostileStreams) {
    const Bytes good = PlayerData("Taxi", 1, 2).b;
    // The damaged copies below are made from this stream, so it has to be readable to begin with;
    // otherwise their refusals would prove nothing.
    ASSERT_TRUE(ObjectGraphReader::Read(good).has_value());
    auto nested = [](int depth) {  // objects inside objects, each one member deep
        Stream s;
        s.Header().Library(2, "Gen");
        s.u8(5).i32(1).str("Box").i32(1).str("inner").u8(2).i32(2);
        // Each object is the only member value of the one before it and borrows the class of
        // object 1, so the depth equals the number of objects. The null after the loop fills the
        // innermost member: nested(3) writes objects 1, 2 and 3, then the null.
        for (int i = 2; i <= depth; ++i) s.u8(1).i32(i).i32(1);
        s.u8(10);
        return s.End().b;
    };
    struct Case {
        const char* what;
        Bytes bytes;
        // A part of the error text that must appear. It ties each refusal to the intended check,
        // so a stream refused for some other reason fails the test.
        const char* reason;
    };
    Bytes trailing = good;
    trailing.push_back(0);
    Bytes oversize = good;
    // The zeros go in before the final end record, and 64 KiB of them puts the total over the cap
    // whatever the size of the good stream. A zero byte read as a record would be a second header,
    // so expecting the size reason shows that the size is judged first.
    oversize.insert(oversize.end() - 1, 64 * 1024, 0);
    // Some of the numbers: the length bytes FF FF 03 mean 127 + 127 * 128 + 3 * 16384 = 65535, and
    // a 32-bit length never needs more than five such bytes. C0 80 is an overlong form, which
    // UTF-8 forbids. Four dimensions of 1024 multiply to 2^40, which does not fit in 32 bits, so
    // the product has to be checked and not just each length.
    const Case cases[] = {
        {"empty", {}, "truncated"},
        {"no end record", Bytes(good.begin(), good.end() - 1), "truncated"},
        {"bytes after the end", trailing, "after the end"},
        {"over 64 KiB", oversize, "size cap"},
        {"no header", Stream().String(1, "x").End().b, "header"},
        {"version 2", Stream().u8(0).i32(1).i32(-1).i32(2).i32(0).End().b, "version"},
        {"second header", Stream().Header().Header().End().b, "header"},
        {"remoting call record", Stream().Header().u8(21).End().b, "unknown record"},
        {"unknown record", Stream().Header().u8(19).End().b, "unknown record"},
        {"loose null at top level", Stream().Header().u8(10).End().b, "not an object"},
        {"root names no object", Stream().Header(7).String(1, "x").End().b, "root"},
        {"object id used twice", Stream().Header().String(1, "a").String(1, "b").End().b, "twice"},
        {"library id used twice", Stream().Header().Library(2, "a").Library(2, "b").String(1, "x").End().b,
         "twice"},
        {"class of an undeclared library",
         Stream().Header().TypedClass(1, "PlayerData", kPlayerData, 9).String(3, "x").i32(1).i32(1).End().b,
         "library"},
        {"reference to nothing",
         Stream()
             .Header()
             .Library(2, "G")
             .TypedClass(1, "PlayerData", kPlayerData, 2)
             .Reference(8)
             .i32(1)
             .i32(1)
             .End()
             .b,
         "unknown id"},
        {"reference cycle",
         Stream()
             .Header()
             .Library(2, "G")
             .u8(5)
             .i32(1)
             .str("Node")
             .i32(1)
             .str("next")
             .u8(2)
             .i32(2)
             .Reference(1)
             .End()
             .b,
         "cycle"},
        {"two objects in a cycle",
         Stream().Header().u8(16).i32(1).i32(1).Reference(2).u8(16).i32(2).i32(1).Reference(1).End().b,
         "cycle"},
        {"nested too deeply", nested(200), "deeply"},
        {"string over the cap", Stream().Header().u8(6).i32(1).u8(0xFF).u8(0xFF).u8(0x03).End().b, "cap"},
        {"string length of six bytes",
         Stream().Header().u8(6).i32(1).u8(0xFF).u8(0xFF).u8(0xFF).u8(0xFF).u8(0xFF).u8(0x01).End().b,
         "length"},
        {"string not UTF-8", Stream().Header().u8(6).i32(1).u8(2).u8(0xC0).u8(0x80).End().b, "UTF-8"},
        {"two billion members",
         Stream().Header().Library(2, "G").u8(5).i32(1).str("C").i32(0x7FFFFFFF).End().b, "too many"},
        {"negative array length", Stream().Header().u8(16).i32(1).i32(-1).End().b, "negative"},
        {"rectangular array of 2^40 elements",
         Stream().Header().u8(7).i32(1).u8(2).i32(4).i32(1024).i32(1024).i32(1024).i32(1024).u8(2).End().b,
         "too many"},
        {"null run past the array", Stream().Header().u8(16).i32(1).i32(2).u8(14).i32(1000000).End().b,
         "past"},
        {"empty null run", Stream().Header().u8(16).i32(1).i32(1).u8(13).u8(0).End().b, "empty"},
        {"primitive array of strings", Stream().Header().u8(15).i32(1).i32(1).u8(18).End().b, "primitive"},
        {"boolean of 2", Stream().Header().u8(15).i32(1).i32(1).u8(1).u8(2).End().b, "boolean"},
        {"class-with-id of an unknown class", Stream().Header().u8(1).i32(1).i32(5).End().b, "unknown class"},
        {"object id 0", Stream().Header(0).String(0, "x").End().b, "id 0"},
        {"end inside a value", Stream().Header().u8(16).i32(1).i32(1).End().b, "end record"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(ObjectGraphReader::Read(c.bytes, &error).has_value());
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_FALSE(Parse(c.bytes).has_value());
    }
    // Just inside the depth cap still reads.
    EXPECT_TRUE(ObjectGraphReader::Read(nested(60)).has_value());
}

TEST(CustomisationRecord, LoadTellsAMissingFileFromABadOne) {
    testkit::TempFolder folder("customisation");
    engine::Debug::SetQuiet(true);
    using Status = CustomisationRecord::FileStatus;
    // Starts as a value the first call must not leave behind, so the check for NotFound also shows
    // that Load wrote the status.
    Status status = Status::Read;
    EXPECT_FALSE(CustomisationRecord::Load(folder.path() / "absent.dat", &status));
    EXPECT_EQ(status, Status::NotFound);
    // The folder itself exists but is not a regular file, so it counts as unreadable and not as
    // missing.
    EXPECT_FALSE(CustomisationRecord::Load(folder.path(), &status));
    EXPECT_EQ(status, Status::Unreadable);
    // A pipe planted under the file's name is refused, not waited on.
    const auto fifo = folder.path() / "fifo.dat";
    // Opening a pipe for reading normally blocks until somebody opens it for writing. Nobody does
    // here, so a plain blocking open in Load would hang the test.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(CustomisationRecord::Load(fifo, &status));
    EXPECT_EQ(status, Status::Unreadable);
    // This device never reaches an end of file, so reading until the end would not return.
    EXPECT_FALSE(CustomisationRecord::Load("/dev/zero", &status));
    EXPECT_EQ(status, Status::Unreadable);

    std::ofstream(folder.path() / "junk.dat") << "not a graph";
    // Captured messages are emptied first, so the name found below can only come from this Load.
    engine::Debug::ClearCaptured();
    EXPECT_FALSE(CustomisationRecord::Load(folder.path() / "junk.dat", &status));
    // The status speaks of the file and the result speaks of its content: bytes that were read but
    // make no record give Read together with no record.
    EXPECT_EQ(status, Status::Read);
    EXPECT_TRUE(engine::Debug::Contains("junk.dat"));

    // A file past the cap is refused without reading it whole into the parser.
    const Bytes big = ReadFile(Sample("rim2.dat"));
    {
        std::ofstream out(folder.path() / "big.dat", std::ios::binary);
        out.write(reinterpret_cast<const char*>(big.data()), static_cast<std::streamsize>(big.size()));
        // A valid record followed by 71680 zero bytes, which is over the 64 KiB cap. The block
        // closes the stream, so the bytes are on disk before Load opens the file.
        out << std::string(70 * 1024, '\0');
    }
    EXPECT_FALSE(CustomisationRecord::Load(folder.path() / "big.dat", &status));
    EXPECT_EQ(status, Status::Read);

    const auto r = CustomisationRecord::Load(Sample("rim2.dat"), &status);
    EXPECT_EQ(status, Status::Read);
    ExpectRecord(r, "Taxi3", 2, 1);
}

}  // namespace
