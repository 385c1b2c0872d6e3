/*
 * Decodes a saved object graph and picks the customisation fields out of it. Parse starts from
 * bytes and Load from a file, and both pass the graph from ObjectGraphReader to FromGraph, which
 * yields a complete record or none. Load also checks the kind of file, limits how much it reads
 * and logs what went wrong.
 */
#include "engine/io/CustomisationRecord.h"

#include <fstream>
#include <system_error>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/io/ObjectGraphReader.h"

namespace engine {

namespace {

// An int32 member: other widths (or an unsigned value) are not this record's fields.
bool Int32Member(const ObjectGraph& graph, const ObjectGraph::Node& root, const char* name,
                 std::int32_t& out) {
    // A negative index means there is no such member. `out` is written only on success.
    const int i = graph.Member(root, name);
    if (i < 0) return false;
    const ObjectGraph::Node& n = graph.at(i);
    if (n.kind != ObjectGraph::Kind::Integer || n.integerBits != 32) return false;
    out = static_cast<std::int32_t>(n.integer);
    return true;
}

std::optional<CustomisationRecord> FromGraph(const ObjectGraph& graph) {
    const ObjectGraph::Node& root = graph.rootNode();
    if (root.kind != ObjectGraph::Kind::Object || root.text != "PlayerData") return std::nullopt;
    CustomisationRecord record;
    const int name = graph.Member(root, "file_Name");
    if (name < 0 || graph.at(name).kind != ObjectGraph::Kind::String) return std::nullopt;
    record.file_Name = graph.at(name).text;
    // One missing or mistyped field rejects the whole record, so the default 0 is never mistaken
    // for a saved value.
    if (!Int32Member(graph, root, "currentRim", record.currentRim) ||
        !Int32Member(graph, root, "currentTires", record.currentTires))
        return std::nullopt;
    return record;
}

}  // namespace

std::optional<CustomisationRecord> CustomisationRecord::Parse(std::span<const std::uint8_t> bytes) {
    // Parse logs nothing and drops the reader's reason; Load is the one that reports it.
    std::optional<ObjectGraph> graph = ObjectGraphReader::Read(bytes);
    if (!graph) return std::nullopt;
    return FromGraph(*graph);
}

std::optional<CustomisationRecord> CustomisationRecord::Load(const std::filesystem::path& file,
                                                             FileStatus* status) {
    auto report = [status](FileStatus s) {
        if (status) *status = s;
    };
    std::error_code ec;
    // A path that cannot be checked also counts as NotFound, and this case is not logged.
    if (!std::filesystem::exists(file, ec) || ec) {
        report(FileStatus::NotFound);
        return std::nullopt;
    }
    // Only a regular file: a folder has no bytes, and a pipe or a device (a
    // planted fifo, /dev/zero) could block the reader or never end.
    if (!std::filesystem::is_regular_file(file, ec) || ec) {
        report(FileStatus::Unreadable);
        Debug::LogWarning("customisation: " + file.string() + " is not a regular file");
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        report(FileStatus::Unreadable);
        Debug::LogWarning("customisation: cannot open " + file.string());
        return std::nullopt;
    }
    // One byte past the cap tells a file too large from one exactly at the cap.
    const ObjectGraphReader::Limits limits;
    std::vector<std::uint8_t> bytes(limits.maxBytes + 1);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A file shorter than the buffer sets the fail and end-of-file bits, which is the normal case
    // here; only bad() means the read itself went wrong.
    if (in.bad()) {
        report(FileStatus::Unreadable);
        Debug::LogWarning("customisation: cannot read " + file.string());
        return std::nullopt;
    }
    // Cut to the bytes really read, or the reader would see the buffer's zero padding as part of
    // the file.
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    // Reported before parsing, because the status speaks only of the file: nullopt together with
    // Read means the contents were damaged or held no record.
    report(FileStatus::Read);
    std::string error;
    std::optional<ObjectGraph> graph = ObjectGraphReader::Read(bytes, &error, limits);
    if (!graph) {
        Debug::LogWarning("customisation: " + file.string() + " is not a saved object graph (" + error + ")");
        return std::nullopt;
    }
    std::optional<CustomisationRecord> record = FromGraph(*graph);
    // The graph itself was readable here, so this is a plain log line and not a warning.
    if (!record) Debug::Log("customisation: " + file.string() + " holds no PlayerData record");
    return record;
}

}  // namespace engine
