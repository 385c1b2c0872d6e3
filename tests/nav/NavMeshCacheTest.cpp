// Byte images and the cache folder: a round trip keeps every query the same,
// and damaged or foreign bytes are refused (never crash) and rebuilt.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>

#include "NavTestCity.h"
#include "engine/core/Debug.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/nav/detail/NavMeshFormat.h"
#include "tests/support/TempFolder.h"

using namespace engine;
using namespace navtest;
namespace fs = std::filesystem;

namespace {

// Checks that a navigation mesh survives being turned into bytes and back, and that the cache
// folder hands out only meshes matching their input. The suite builds one city mesh and its byte
// image once. Tests copy that image, damage the copy and expect a refusal, or put files in a
// temporary folder and watch whether the cache loads them or builds again. Equality is judged by a
// few fixed queries run on both meshes and by comparing bytes. Because mesh and image are shared,
// tests must leave them as they found them.
std::vector<unsigned char> ReadAll(const fs::path& file) {
    // A file that cannot be opened reads as an empty vector, because the stream iterator then
    // equals the end iterator at once.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
void WriteAll(const fs::path& file, const std::vector<unsigned char>& bytes) {
    // Truncation is what makes damage by shortening work: without it the tail of the longer old
    // file would stay. The folder must already exist, as opening a stream creates no directories.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Queries whose answers two equal meshes must share exactly.
struct Probe {
    Vector3 from, to;
    int mask;
};
// The four probes take different ways through the mesh: a turn on the road alone, a way over all
// areas, a walk that has a crossing to use, and one that has none and ends in a partial path.
const Probe kProbes[] = {
    {{-45, 0, 0}, {0, 0, 45}, 1 << NavMesh::kRoadArea},
    {{-45, kKerb, 28}, {-10, kKerb, 28}, NavMesh::kAllAreas},
    {{30, kKerb, 7}, {30, kKerb, -7}, 1 << NavMesh::kWalkableArea},
    {{7, kKerb, 30}, {-7, kKerb, 30}, 1 << NavMesh::kWalkableArea},
};

// Floats are compared exactly, not within a tolerance: a load has to bring back the same bits, and
// then the same query takes the same steps. A rebuild from the same input is held to this too.
void ExpectSameAnswers(const NavMesh& a, const NavMesh& b) {
    for (const Probe& p : kProbes) {
        NavMeshPath pa, pb;
        EXPECT_EQ(a.CalculatePath(p.from, p.to, p.mask, pa), b.CalculatePath(p.from, p.to, p.mask, pb));
        EXPECT_EQ(pa.status, pb.status);
        // Stops this helper when the counts differ, since the loop below indexes both corner lists
        // with one counter. It does not stop the calling test.
        ASSERT_EQ(pa.corners.size(), pb.corners.size());
        for (size_t i = 0; i < pa.corners.size(); ++i) {
            EXPECT_EQ(pa.corners[i].x, pb.corners[i].x);
            EXPECT_EQ(pa.corners[i].y, pb.corners[i].y);
            EXPECT_EQ(pa.corners[i].z, pb.corners[i].z);
        }
        // Both hits start out fresh and are compared even if nothing was found, so a failed sample
        // must also leave the same contents in both.
        NavHit ha, hb;
        EXPECT_EQ(a.SamplePosition(p.from, 3, p.mask, ha), b.SamplePosition(p.from, 3, p.mask, hb));
        EXPECT_EQ(ha.position.x, hb.position.x);
        EXPECT_EQ(ha.position.y, hb.position.y);
        EXPECT_EQ(ha.mask, hb.mask);
    }
}

// Holds one mesh and one image for the whole suite, because building is the slow part, and a new
// temporary folder for each test, so no test sees another's cache files.
class NavCacheTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        Debug::SetQuiet(true);
        mesh = NavMeshBuilder::Build(MakeCity()).release();
        // Returns before the next line would serialize through a null mesh.
        ASSERT_NE(mesh, nullptr);
        image = new std::vector<unsigned char>(mesh->Serialize());
    }
    static void TearDownTestSuite() {
        delete mesh;
        delete image;
    }
    // The captured log outlives a single test, so it is emptied here; otherwise a message from an
    // earlier test could satisfy Contains.
    void SetUp() override { Debug::ClearCaptured(); }

    static NavMesh* mesh;
    static std::vector<unsigned char>* image;
    // Must be declared before folder, which is initialised from it; members are constructed in
    // order of declaration.
    testkit::TempFolder temp{"taxi-nav-test"};
    const fs::path folder = temp / "cache";  // not there until the cache makes it
};
NavMesh* NavCacheTest::mesh = nullptr;
std::vector<unsigned char>* NavCacheTest::image = nullptr;

}  // namespace

TEST_F(NavCacheTest, RoundTripKeepsQueriesAndBytes) {
    std::unique_ptr<NavMesh> loaded = NavMesh::Load(*image);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->tileCount(), mesh->tileCount());
    EXPECT_EQ(loaded->polygonCount(), mesh->polygonCount());
    EXPECT_EQ(loaded->inputHash(), mesh->inputHash());
    EXPECT_EQ(loaded->settings().agentRadius, mesh->settings().agentRadius);
    ExpectSameAnswers(*mesh, *loaded);
    // Serializing the loaded mesh again must give the very same bytes. This covers stored fields
    // that none of the probes reads.
    EXPECT_EQ(loaded->Serialize(), *image);
}

// Spoils a fresh copy of the image in one way per case and expects a null mesh and a logged
// reason.
TEST_F(NavCacheTest, DamagedImagesAreRefused) {
    struct Case {
        const char* what;
        // A plain function pointer is enough here because none of the lambdas captures anything.
        void (*spoil)(std::vector<unsigned char>&);
    };
    // The cases rely on the header layout: the magic starts at byte 0, the format version at byte
    // 8 and the payload size at byte 32. The payload case flips a bit with XOR, which always
    // changes the byte, whereas storing a fixed value might happen to write what was already
    // there.
    const Case cases[] = {
        {"empty", [](std::vector<unsigned char>& b) { b.clear(); }},
        {"ten bytes", [](std::vector<unsigned char>& b) { b.resize(10); }},
        {"header only", [](std::vector<unsigned char>& b) { b.resize(detail::kImageHeaderSize); }},
        {"half", [](std::vector<unsigned char>& b) { b.resize(b.size() / 2); }},
        {"last byte missing", [](std::vector<unsigned char>& b) { b.pop_back(); }},
        {"a byte too many", [](std::vector<unsigned char>& b) { b.push_back(0); }},
        {"one payload byte changed", [](std::vector<unsigned char>& b) { b[b.size() / 2] ^= 0x10; }},
        {"other magic", [](std::vector<unsigned char>& b) { b[0] = 'X'; }},
        {"newer format", [](std::vector<unsigned char>& b) { b[8] += 1; }},
        {"payload size lies", [](std::vector<unsigned char>& b) { b[32] += 4; }},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> bytes = *image;
        c.spoil(bytes);
        // Emptied for each case, so the message found below was logged by this load and not by the
        // case before.
        Debug::ClearCaptured();
        EXPECT_EQ(NavMesh::Load(bytes), nullptr) << c.what;
        EXPECT_TRUE(Debug::Contains("navigation mesh data rejected")) << c.what;
    }
}

// Damage the checksum does not see (the checksum is recomputed) must still be
// caught before Detour trusts the tile's counts and indices.
TEST_F(NavCacheTest, TileContentsAreCheckedNotTrusted) {
    const dtNavMesh* detour = mesh->impl().mesh;
    const dtMeshTile* tile = nullptr;
    // Takes the first used tile that has a bounding volume tree, since two of the cases edit its
    // first node. Unused tile slots have no header and are passed over.
    for (int i = 0; i < detour->getMaxTiles() && !tile; ++i)
        if (const dtMeshTile* t = detour->getTile(i); t && t->header && t->header->bvNodeCount > 0) tile = t;
    ASSERT_NE(tile, nullptr);
    const size_t size = static_cast<size_t>(tile->dataSize);
    const int maxPolys = detour->getParams()->maxPolys;

    // Editable views into a copy of the tile, laid out as Detour lays them out.
    struct View {
        dtMeshHeader* h;
        float* verts;
        dtPoly* polys;
        dtPolyDetail* details;
        unsigned char* detailTris;
        dtBVNode* nodes;
    };
    // Rounds up to a multiple of 4, as Detour does for each section: 5 gives (5 + 3) & ~3 = 8, and
    // 8 stays 8.
    auto align = [](size_t n) { return (n + 3) & ~size_t{3}; };
    // Finds each section by walking the tile in its fixed order: header, vertices, polygons,
    // links, detail meshes, detail vertices, detail triangles, tree. Each step depends on counts
    // in the header, so one wrong count shifts all the sections after it.
    auto view = [&](unsigned char* d) {
        View v{};
        v.h = reinterpret_cast<dtMeshHeader*>(d);
        unsigned char* p = d + align(sizeof(dtMeshHeader));
        v.verts = reinterpret_cast<float*>(p);
        // A vertex is three floats, 12 bytes.
        p += align(12 * size_t(v.h->vertCount));
        v.polys = reinterpret_cast<dtPoly*>(p);
        // Steps over the polygons and also the links, which no case edits through a pointer. The
        // next step passes the detail vertices in the same way.
        p += align(sizeof(dtPoly) * size_t(v.h->polyCount)) +
             align(sizeof(dtLink) * size_t(v.h->maxLinkCount));
        v.details = reinterpret_cast<dtPolyDetail*>(p);
        p += align(sizeof(dtPolyDetail) * size_t(v.h->detailMeshCount)) +
             align(12 * size_t(v.h->detailVertCount));
        v.detailTris = p;
        p += align(4 * size_t(v.h->detailTriCount));
        v.nodes = reinterpret_cast<dtBVNode*>(p);
        return v;
    };
    struct Case {
        const char* what;
        void (*spoil)(View&);
    };
    // Many values are the first one out of range, to catch checks that are off by one. Vertex
    // indices count from 0, so vertCount is just too large. Neighbours are stored plus one, with 0
    // for none, so polyCount + 1 names polygon polyCount. A tree node holds a polygon index if it
    // is a leaf, or a negative jump if not; the smallest int has no positive counterpart, so
    // simply negating it overflows.
    const Case cases[] = {
        {"polygon count above the data", [](View& v) { v.h->polyCount += 1; }},
        {"no links at all", [](View& v) { v.h->maxLinkCount = 0; }},
        {"an off-mesh link count", [](View& v) { v.h->offMeshConCount = 1; }},
        {"vertex index past the vertices",
         [](View& v) { v.polys[0].verts[1] = static_cast<unsigned short>(v.h->vertCount); }},
        {"neighbour past the polygons",
         [](View& v) { v.polys[0].neis[0] = static_cast<unsigned short>(v.h->polyCount + 1); }},
        {"seven-sided polygon", [](View& v) { v.polys[0].vertCount = 7; }},
        {"off-mesh polygon type", [](View& v) { v.polys[0].setType(DT_POLYTYPE_OFFMESH_CONNECTION); }},
        {"detail triangles past the end",
         [](View& v) { v.details[0].triBase = static_cast<unsigned>(v.h->detailTriCount); }},
        {"detail triangle corner out of range", [](View& v) { v.detailTris[0] = 250; }},
        {"tree leaf past the polygons", [](View& v) { v.nodes[0].i = v.h->polyCount; }},
        {"tree jump past the end", [](View& v) { v.nodes[0].i = std::numeric_limits<int>::min(); }},
        {"vertex not a number", [](View& v) { v.verts[4] = std::numeric_limits<float>::quiet_NaN(); }},
        {"vertex far outside the world", [](View& v) { v.verts[3] = 1e30f; }},
        {"polygon without detail triangles", [](View& v) { v.details[0].triCount = 0; }},
        {"detail triangles without an outline edge",
         [](View& v) {
             // The fourth byte of a detail triangle holds its edge flags. Clearing it on all
             // triangles of polygon 0 leaves that polygon without an edge marked as boundary,
             // while its indices all stay in range.
             for (unsigned t = 0; t < v.details[0].triCount; ++t)
                 v.detailTris[4 * (v.details[0].triBase + t) + 3] = 0;
         }},
        {"tile bounds inside out", [](View& v) { std::swap(v.h->bmin[0], v.h->bmax[0]); }},
        {"other tile version", [](View& v) { v.h->version += 1; }},
    };
    // Rounds up to whole words so the copy fits: a size of 10 would give (10 + 3) / 4 = 3 words,
    // or 12 bytes.
    std::vector<std::uint32_t> storage((size + 3) / 4);  // aligned like Detour's own allocation
    auto* data = reinterpret_cast<unsigned char*>(storage.data());
    std::memcpy(data, tile->data, size);
    std::string why;
    // The untouched tile has to pass first; if it did not, the refusals below would prove nothing.
    ASSERT_TRUE(detail::ValidateTileData(data, size, maxPolys, why)) << why;
    for (const Case& c : cases) {
        std::memcpy(data, tile->data, size);
        // The view is taken from the restored tile before the edit. Taken afterwards, a changed
        // count would move the pointers.
        View v = view(data);
        c.spoil(v);
        // Cleared so that a non-empty text proves this refusal gave its own reason.
        why.clear();
        EXPECT_FALSE(detail::ValidateTileData(data, size, maxPolys, why)) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
    }
    EXPECT_FALSE(detail::ValidateTileData(data, size - 4, maxPolys, why)) << "cut short";
}

// Random edits with a fixed checksum: whatever loads must answer queries safely
// (run under the sanitizers this is where an unchecked index would show).
TEST_F(NavCacheTest, RandomDamageNeverCrashes) {
    // The fixed seed makes a failing round repeatable.
    std::mt19937 rng(7);
    int refused = 0, loaded = 0;
    for (int round = 0; round < 300; ++round) {
        std::vector<unsigned char> bytes = *image;
        // Both ends of the range are included, hence size - 1. It starts behind the header, so the
        // edits land in the payload.
        std::uniform_int_distribution<size_t> at(detail::kImageHeaderSize, bytes.size() - 1);
        // One to four edits in turn: round 0 makes one, round 3 makes four, round 4 makes one
        // again.
        const int edits = 1 + round % 4;
        for (int e = 0; e < edits; ++e) bytes[at(rng)] = static_cast<unsigned char>(rng());
        // Without a new checksum nearly every round would be refused at that first check, and the
        // checks on the contents would hardly run.
        detail::SealImage(bytes);
        std::unique_ptr<NavMesh> m = NavMesh::Load(bytes);
        if (!m) {
            ++refused;
            continue;
        }
        ++loaded;
        for (const Probe& p : kProbes) {
            NavMeshPath path;
            NavHit hit;
            // The answers are not compared, as a damaged mesh may well give odd ones. The calls
            // only have to return without a bad access.
            m->CalculatePath(p.from, p.to, p.mask, path);
            m->SamplePosition(p.to, 5, p.mask, hit);
            m->Raycast(p.from, p.to, p.mask, hit);
        }
    }
    // Both counts must be above zero, or the test would have exercised only one of the two
    // outcomes.
    EXPECT_GT(refused, 0);
    EXPECT_GT(loaded, 0);  // edits of coordinates are not detectable and must still be safe
}

// Follows one cache file through its life: built and written, loaded, damaged and replaced, then
// copied to the name of another input.
TEST_F(NavCacheTest, LoadOrBuildWritesOnceThenLoadsAndRebuildsDamage) {
    const NavBuildInput input = MakeCity();
    NavMeshCache::Result first = NavMeshCache::LoadOrBuild(input, folder);
    ASSERT_NE(first.mesh, nullptr);
    EXPECT_FALSE(first.loadedFromCache);
    EXPECT_EQ(first.file, NavMeshCache::CacheFile(input, folder));
    char expectedName[40];
    // The name is the content hash as 16 hex digits padded with zeros, so a hash of 0xab gives
    // navmesh-00000000000000ab.bin. That is 28 characters and the closing zero, within the buffer
    // of 40.
    std::snprintf(expectedName, sizeof expectedName, "navmesh-%016llx.bin",
                  static_cast<unsigned long long>(NavMeshBuilder::ContentHash(input)));
    EXPECT_EQ(first.file.filename(), expectedName);
    ASSERT_TRUE(fs::exists(first.file));

    NavMeshCache::Result second = NavMeshCache::LoadOrBuild(input, folder);
    ASSERT_NE(second.mesh, nullptr);
    EXPECT_TRUE(second.loadedFromCache);
    ExpectSameAnswers(*first.mesh, *second.mesh);

    // Damaged on disk: refused, rebuilt, and replaced by a good file.
    for (size_t keep : {size_t{0}, size_t{100}, ReadAll(first.file).size() - 1}) {
        // Each round begins with a good file, because the rebuild of the round before put one
        // back.
        std::vector<unsigned char> bytes = ReadAll(first.file);
        // The three lengths leave an empty file, a short beginning, and a file lacking only its
        // last byte.
        bytes.resize(keep);
        WriteAll(first.file, bytes);
        Debug::ClearCaptured();
        NavMeshCache::Result rebuilt = NavMeshCache::LoadOrBuild(input, folder);
        ASSERT_NE(rebuilt.mesh, nullptr);
        EXPECT_FALSE(rebuilt.loadedFromCache) << keep;
        EXPECT_TRUE(Debug::Contains("rebuilding")) << keep;
        ExpectSameAnswers(*first.mesh, *rebuilt.mesh);
        // Loading on the next call shows that the rebuild also replaced the file on disk, and did
        // not merely return a mesh.
        EXPECT_TRUE(NavMeshCache::LoadOrBuild(input, folder).loadedFromCache) << keep;
    }

    // A valid file under the wrong name (made from other input) is not used.
    NavBuildInput other = MakeCity();
    // One centimetre on one vertex is enough for another content hash, and so for another file
    // name.
    other.vertices[0].y += 0.01f;
    // The copy is a whole file with a matching checksum, so a check for damage alone would accept
    // it. It still carries the hash of the first input.
    fs::copy_file(first.file, NavMeshCache::CacheFile(other, folder));
    NavMeshCache::Result foreign = NavMeshCache::LoadOrBuild(other, folder);
    ASSERT_NE(foreign.mesh, nullptr);
    EXPECT_FALSE(foreign.loadedFromCache);
    EXPECT_EQ(foreign.mesh->inputHash(), NavMeshBuilder::ContentHash(other));

    // Only the two cache files remain: no temporary files left behind.
    int files = 0;
    for (const auto& e : fs::directory_iterator(folder)) {
        ++files;
        // A leftover such as .navmesh-ab.bin.tmp-1-0 has the extension .tmp-1-0 and would fail
        // here.
        EXPECT_EQ(e.path().extension(), ".bin") << e.path();
    }
    EXPECT_EQ(files, 2);
}

// A file edited and re-sealed passes both hashes; its settings and tiling are
// still held against what the input builds. Tile edges a hair wide made the
// first path query walk billions of grid cells, so the game hung at start.
TEST_F(NavCacheTest, ResealedFileWithOtherTilingIsRebuilt) {
    const NavBuildInput input = MakeCity();
    // The folder is new, so this call has to build; it leaves behind the good file that the cases
    // start from.
    ASSERT_FALSE(NavMeshCache::LoadOrBuild(input, folder).loadedFromCache);
    const fs::path file = NavMeshCache::CacheFile(input, folder);
    const std::vector<unsigned char> good = ReadAll(file);

    // Payload offsets: the build settings come first, then the tiling.
    constexpr size_t kCellSize = 40, kAgentRadius = 48, kTileCells = 64, kOriginX = 92, kTileWidth = 104,
                     kTileHeight = 108, kMaxTiles = 112, kMaxPolys = 116;
    // Copies the bytes with memcpy because a byte vector holds no float objects to point at. The
    // other three helpers do the same.
    auto putFloat = [](std::vector<unsigned char>& b, size_t at, float v) { std::memcpy(&b[at], &v, 4); };
    auto putInt = [](std::vector<unsigned char>& b, size_t at, std::int32_t v) {
        std::memcpy(&b[at], &v, 4);
    };
    auto getFloat = [](const std::vector<unsigned char>& b, size_t at) {
        float v;
        std::memcpy(&v, &b[at], 4);
        return v;
    };
    auto getInt = [](const std::vector<unsigned char>& b, size_t at) {
        std::int32_t v;
        std::memcpy(&v, &b[at], 4);
        return v;
    };
    // These two checks tie the offsets to the real layout. If a field moves, the test stops here
    // instead of editing the wrong bytes and passing for another reason.
    ASSERT_EQ(getFloat(good, kCellSize), input.settings.cellSize);
    // A tile edge is the cell size times the cells per tile: with 0.3 m and 256 cells, 76.8 m.
    ASSERT_EQ(getFloat(good, kTileWidth), getFloat(good, kCellSize) * float(getInt(good, kTileCells)));

    struct Case {
        const char* what;
        // Needs std::function, not a function pointer, because the lambdas capture the helpers
        // above.
        std::function<void(std::vector<unsigned char>&)> edit;
    };
    // Several cases change fields together so that the file still agrees with itself. A check of
    // tile edge against cell size alone would pass them; only a comparison with the input's own
    // settings and tiling finds them.
    const Case cases[] = {
        {"both tile edges 1e-5 m",
         [&](auto& b) { putFloat(b, kTileWidth, 1e-5f), putFloat(b, kTileHeight, 1e-5f); }},
        {"cell size 1e-7 m with tile edges to match",
         [&](auto& b) {
             // With 256 cells the edge becomes about 2.56e-5 m, matching the tiny cell.
             const float edge = 1e-7f * float(getInt(b, kTileCells));
             putFloat(b, kCellSize, 1e-7f), putFloat(b, kTileWidth, edge), putFloat(b, kTileHeight, edge);
         }},
        {"tile size of 1 cell", [&](auto& b) { putInt(b, kTileCells, 1); }},
        {"twice the cell size, tile edges to match",
         [&](auto& b) {
             const float cell = 2 * getFloat(b, kCellSize), edge = cell * float(getInt(b, kTileCells));
             putFloat(b, kCellSize, cell), putFloat(b, kTileWidth, edge), putFloat(b, kTileHeight, edge);
         }},
        {"half the tile size, tile edges to match",
         [&](auto& b) {
             // From 256 cells to 128, which makes the edge 38.4 m at 0.3 m a cell.
             const int cells = getInt(b, kTileCells) / 2;
             const float edge = getFloat(b, kCellSize) * float(cells);
             putInt(b, kTileCells, cells), putFloat(b, kTileWidth, edge), putFloat(b, kTileHeight, edge);
         }},
        {"origin a kilometre off", [&](auto& b) { putFloat(b, kOriginX, getFloat(b, kOriginX) - 1000); }},
        {"another agent radius", [&](auto& b) { putFloat(b, kAgentRadius, 2.0f); }},
        {"twice the tile slots, polygons to match",
         [&](auto& b) {
             // Doubling one and halving the other keeps their product, so a limit on the total of
             // polygons would not notice.
             putInt(b, kMaxTiles, getInt(b, kMaxTiles) * 2), putInt(b, kMaxPolys, getInt(b, kMaxPolys) / 2);
         }},
    };
    for (const Case& c : cases) {
        std::vector<unsigned char> bytes = good;
        c.edit(bytes);
        // Sealing has to come after the edit, so that the checksum covers the edited bytes.
        detail::SealImage(bytes);
        // Guards against an edit that writes the value already there, which would leave a good
        // file and test nothing.
        ASSERT_NE(bytes, good) << c.what;
        WriteAll(file, bytes);
        Debug::ClearCaptured();
        NavMeshCache::Result r = NavMeshCache::LoadOrBuild(input, folder);
        ASSERT_NE(r.mesh, nullptr) << c.what;
        EXPECT_FALSE(r.loadedFromCache) << c.what;
        EXPECT_TRUE(Debug::Contains("; rebuilding")) << c.what;
        ExpectSameAnswers(*mesh, *r.mesh);
        // Byte equality is possible because the same input always has to build the same image.
        EXPECT_EQ(ReadAll(file), good) << c.what << ": the file is replaced by a good one";
    }
}

// A temporary's name ends in the process id of its writer and a number. The cache removes one only
// if the name is of its own kind and that process is gone.
TEST_F(NavCacheTest, UnfinishedTemporariesOfGoneWritersAreRemoved) {
    fs::create_directories(folder);
    // The test's own id surely belongs to a running process. The 999999999 used below lies above
    // the highest process id Linux gives out.
    const std::string self = std::to_string(::getpid());
    const struct {
        std::string name;
        bool stays;
    } files[] = {
        {".navmesh-00000000000000ab.bin.tmp-999999999-0", false},    // writer gone
        {".navmesh-00000000000000ab.bin.tmp-" + self + "-3", true},  // writer still running
        {"navmesh-00000000000000ab.bin", true},                      // a cache file
        {".profile.db.tmp-999999999-0", true},                       // not the cache's
    };
    for (const auto& f : files) WriteAll(folder / f.name, {1, 2, 3});
    // The contents of the planted files do not matter here; an ordinary call for the city does the
    // clearing up as a side effect.
    NavMeshCache::LoadOrBuild(MakeCity(), folder);
    for (const auto& f : files) EXPECT_EQ(fs::exists(folder / f.name), f.stays) << f.name;
}

TEST_F(NavCacheTest, MalformedInputBuildsNothingAndWritesNothing) {
    NavBuildInput bad = MakeCity();
    // Leaves one area fewer than there are triangles.
    bad.areas.pop_back();
    NavMeshCache::Result r = NavMeshCache::LoadOrBuild(bad, folder);
    EXPECT_EQ(r.mesh, nullptr);
    EXPECT_FALSE(fs::exists(r.file));
}

TEST(NavContentHash, ChangesWithEverythingThatShapesTheMesh) {
    const NavBuildInput base = MakeCity();
    const std::uint64_t h = NavMeshBuilder::ContentHash(base);
    struct Case {
        const char* what;
        void (*edit)(NavBuildInput&);
        bool changes;
    };
    // Each edit must differ from what the city already has, or the hash would rightly stay the
    // same. Swapping two corners turns the triangle over, so it counts as a change. The thread
    // count affects only how the work is shared, so machines with different counts keep the same
    // cache file.
    const Case cases[] = {
        {"a vertex moved a millimetre", [](NavBuildInput& in) { in.vertices[3].x += 0.001f; }, true},
        {"an area changed", [](NavBuildInput& in) { in.areas[0] = NavMesh::kWalkableArea; }, true},
        {"triangle corners reordered", [](NavBuildInput& in) { std::swap(in.indices[0], in.indices[1]); },
         true},
        {"a triangle more", [](NavBuildInput& in) { AddQuad(in, 60, 60, 61, 61, 0, 0); }, true},
        {"agent radius", [](NavBuildInput& in) { in.settings.agentRadius = 0.5f; }, true},
        {"cell size", [](NavBuildInput& in) { in.settings.cellSize = 0.25f; }, true},
        {"tile size", [](NavBuildInput& in) { in.settings.tileSize = 128; }, true},
        {"thread count", [](NavBuildInput& in) { in.settings.threads = 3; }, false},
    };
    for (const Case& c : cases) {
        NavBuildInput in = base;
        c.edit(in);
        // Compares "did it change" with "should it change", so one line tests both directions.
        EXPECT_EQ(NavMeshBuilder::ContentHash(in) != h, c.changes) << c.what;
    }
}

// The per-machine folder follows the base-directory rules: an absolute
// $XDG_CACHE_HOME, else $HOME/.cache; none when neither is usable.
TEST(NavCacheFolder, FollowsTheUsersCacheHome) {
    struct Case {
        const char* xdg;   // nullptr: unset
        const char* home;  // nullptr: unset
        const char* want;
    };
    const Case cases[] = {
        {"/var/cache/me", "/home/me", "/var/cache/me/taxi-game"},
        {"relative/cache", "/home/me", "/home/me/.cache/taxi-game"},  // invalid, ignored
        {"", "/home/me", "/home/me/.cache/taxi-game"},
        {nullptr, "/home/me", "/home/me/.cache/taxi-game"},
        {nullptr, nullptr, ""},
    };
    // Copies the text, because a later setenv may invalidate the pointer getenv returned. The
    // optional keeps an unset variable apart from an empty one.
    auto saved = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    auto put = [](const char* name, const std::optional<std::string>& v) {
        if (v)
            ::setenv(name, v->c_str(), 1);
        else
            ::unsetenv(name);
    };
    // The environment belongs to the whole process, so both values are kept here and put back
    // after the loop.
    const std::optional<std::string> xdg = saved("XDG_CACHE_HOME"), home = saved("HOME");
    for (const Case& c : cases) {
        put("XDG_CACHE_HOME", c.xdg ? std::optional<std::string>(c.xdg) : std::nullopt);
        put("HOME", c.home ? std::optional<std::string>(c.home) : std::nullopt);
        // The folder has to be worked out anew on each call, since the variables change between
        // cases. With neither set, the result is an empty path.
        EXPECT_EQ(NavMeshCache::UserFolder(), fs::path(c.want)) << (c.xdg ? c.xdg : "(unset)");
    }
    put("XDG_CACHE_HOME", xdg);
    put("HOME", home);
}
