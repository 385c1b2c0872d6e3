/*
 * Turns a navigation mesh into a flat byte image and back, and refuses any image whose contents
 * Detour could not walk within bounds. The image is a header (magic, two versions, input hash,
 * payload checksum, payload size) followed by a payload of build settings, tiling parameters and
 * the raw Detour tiles, so the write and read sides must agree on field order and width. ReadImage
 * checks from the outside in: header, checksum, settings, tiling, then ValidateTileData on each
 * tile before Detour receives it. MatchesInput is a separate question, asked of a mesh already in
 * memory: whether its settings and tiling are what a given input and layout would produce.
 */
#include "engine/nav/detail/NavMeshFormat.h"

#include <DetourAlloc.h>
#include <DetourCommon.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "engine/nav/detail/NavHash.h"
#include "engine/nav/detail/NavLayout.h"

namespace engine::detail {

// Put and Get copy the bytes of values as they lie in memory with no swapping, so a big-endian
// build would write images that other builds misread.
static_assert(std::endian::native == std::endian::little,
              "the image is written in host order, little-endian");

namespace {

constexpr unsigned char kMagic[8] = {'N', 'A', 'V', 'M', 'E', 'S', 'H', 0x1A};

// Grows a byte buffer field by field. WriteImage uses two of them, one for the payload and one for
// the finished image, because the header holds the payload's hash and size.
class Writer {
public:
    std::vector<unsigned char> bytes;
    template <class T>
    void Put(const T& v) {
        // The type of the argument sets how many bytes go into the image, which is why callers
        // cast integers to fixed-width types first. A struct with padding would put indeterminate
        // bytes into the checksum.
        const auto* p = reinterpret_cast<const unsigned char*>(&v);
        bytes.insert(bytes.end(), p, p + sizeof v);
    }
    void PutBytes(const unsigned char* p, size_t n) { bytes.insert(bytes.end(), p, p + n); }
    // Counts from the start of this buffer: after 10 bytes it adds two zeros, after 12 none.
    // Reader::SkipPadding counts from the start of the whole image instead; the two agree because
    // the header is 40 bytes, a multiple of 4.
    void PadTo4() {
        while (bytes.size() % 4) bytes.push_back(0);
    }
};

// A cursor over bytes it does not own. A read that would pass the end fails and leaves the
// position where it was, so pos_ stays at or below the size.
class Reader {
public:
    explicit Reader(std::span<const unsigned char> b) : bytes_(b) {}
    template <class T>
    bool Get(T& v) {
        // Written as a subtraction because pos_ never exceeds the size, so it cannot wrap; adding
        // the wanted length to pos_ could. The memcpy that follows also copes with a field at an
        // unaligned address.
        if (bytes_.size() - pos_ < sizeof v) return false;
        std::memcpy(&v, bytes_.data() + pos_, sizeof v);
        pos_ += sizeof v;
        return true;
    }
    // Returns a pointer into the caller's span, without copying and with no promise about
    // alignment. It is valid as long as the span's memory is.
    const unsigned char* Take(size_t n) {
        if (bytes_.size() - pos_ < n) return nullptr;
        const unsigned char* p = bytes_.data() + pos_;
        pos_ += n;
        return p;
    }
    // At position 98 this skips 2 bytes, at 100 none, the outer remainder turning 4 into 0. The
    // values of the skipped bytes are not looked at.
    bool SkipPadding() { return Take((4 - pos_ % 4) % 4) != nullptr; }
    size_t remaining() const { return bytes_.size() - pos_; }

private:
    std::span<const unsigned char> bytes_;
    size_t pos_ = 0;
};

bool Finite(float v) { return std::isfinite(v); }
// Finite and within kMaxCoordinate: squared distances between such points
// stay finite, which Detour's nearest-edge search needs to find any edge.
bool AllInWorld(const float* v, std::uint64_t n) {
    // The comparison is negated so that NaN, which compares false with everything, is refused
    // along with infinities and large values.
    for (std::uint64_t i = 0; i < n; ++i)
        if (!(std::fabs(v[i]) <= kMaxCoordinate)) return false;
    return true;
}
// Rounds up to a multiple of 4: 13 becomes 16, 12 stays 12.
std::uint64_t Align4(std::uint64_t n) { return (n + 3) & ~std::uint64_t{3}; }

// Thirteen fields of 4 bytes, 52 in all, in the order GetSettings reads them. Changing the order
// or adding a field shifts everything behind it, so both functions and kImageVersion have to
// change together.
void PutSettings(Writer& w, const NavBuildSettings& s) {
    w.Put(s.cellSize);
    w.Put(s.cellHeight);
    w.Put(s.agentRadius);
    w.Put(s.agentHeight);
    w.Put(s.agentMaxClimb);
    w.Put(s.agentMaxSlope);
    w.Put(static_cast<std::int32_t>(s.tileSize));
    w.Put(s.minRegionArea);
    w.Put(s.mergeRegionArea);
    w.Put(s.maxEdgeLength);
    w.Put(s.maxSimplificationError);
    w.Put(s.detailSampleDistance);
    w.Put(s.detailSampleMaxError);
}

// Reads what PutSettings wrote and checks the ranges. On failure `s` may be partly filled, so the
// caller must discard it.
bool GetSettings(Reader& r, NavBuildSettings& s) {
    std::int32_t tileSize = 0;
    // The chain stops at the first short read, and the range checks below run only when every
    // field arrived.
    bool ok = r.Get(s.cellSize) && r.Get(s.cellHeight) && r.Get(s.agentRadius) && r.Get(s.agentHeight) &&
              r.Get(s.agentMaxClimb) && r.Get(s.agentMaxSlope) && r.Get(tileSize) && r.Get(s.minRegionArea) &&
              r.Get(s.mergeRegionArea) && r.Get(s.maxEdgeLength) && r.Get(s.maxSimplificationError) &&
              r.Get(s.detailSampleDistance) && r.Get(s.detailSampleMaxError);
    s.tileSize = tileSize;
    if (!ok) return false;
    for (float v : {s.cellSize, s.cellHeight, s.agentRadius, s.agentHeight, s.agentMaxClimb, s.agentMaxSlope,
                    s.minRegionArea, s.mergeRegionArea, s.maxEdgeLength, s.maxSimplificationError,
                    s.detailSampleDistance, s.detailSampleMaxError})
        if (!Finite(v) || v < 0) return false;
    // Detour finds tiles by walking the grid cells a query box covers, so the
    // cell and tile sizes bound the work of every query: a tile a hair wide
    // would turn one path query into billions of steps.
    return s.cellSize >= kMinCellSize && s.cellSize <= kMaxCellSize && s.cellHeight >= kMinCellSize &&
           s.cellHeight <= kMaxCellSize && tileSize >= kMinTileCells && tileSize <= kMaxTileCells;
}

// Clearing the lowest set bit leaves zero only for a power of two: 64 & 63 is 0, while 96 & 95 is
// 64. Zero and negative values are refused first.
bool IsPowerOfTwo(std::int32_t v) { return v > 0 && (v & (v - 1)) == 0; }

// Exact comparison for values that were stored or computed by the same expression, with no
// tolerance. Unlike ==, it tells 0.0 from -0.0 and finds a NaN equal to its own copy.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

std::uint64_t PayloadHash(const unsigned char* p, size_t n) {
    NavHash h;
    h.Add(p, n);
    return h.Finish();
}

}  // namespace

// Serialises a live mesh. The settings, tiling parameters and tile count come to 84 bytes, a
// multiple of 4, and each tile record starts with 12 more, so with the padding each tile's data
// starts at a multiple of 4 within the image.
std::vector<unsigned char> WriteImage(const NavMeshImpl& impl) {
    Writer payload;
    PutSettings(payload, impl.settings);
    const dtNavMeshParams* params = impl.mesh->getParams();
    for (float v : params->orig) payload.Put(v);
    payload.Put(params->tileWidth);
    payload.Put(params->tileHeight);
    payload.Put(static_cast<std::int32_t>(params->maxTiles));
    payload.Put(static_cast<std::int32_t>(params->maxPolys));

    const dtNavMesh* mesh = impl.mesh;
    std::uint32_t count = 0;
    // Tile slots may be empty, so the tiles are counted first. The test here must stay the exact
    // opposite of the skip in the writing loop: ReadImage reads this many records and then insists
    // that nothing is left over.
    for (int i = 0; i < mesh->getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh->getTile(i);
        if (tile && tile->header && tile->dataSize > 0) ++count;
    }
    payload.Put(count);
    for (int i = 0; i < mesh->getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh->getTile(i);
        if (!tile || !tile->header || tile->dataSize <= 0) continue;
        // The grid position is also inside the tile's own header; ReadImage compares the two and
        // refuses the tile when they differ.
        payload.Put(static_cast<std::int32_t>(tile->header->x));
        payload.Put(static_cast<std::int32_t>(tile->header->y));
        payload.Put(static_cast<std::uint32_t>(tile->dataSize));
        payload.PutBytes(tile->data, static_cast<size_t>(tile->dataSize));
        payload.PadTo4();
    }

    Writer out;
    out.PutBytes(kMagic, sizeof kMagic);
    out.Put(kImageVersion);
    out.Put(static_cast<std::uint32_t>(DT_NAVMESH_VERSION));
    out.Put(impl.inputHash);
    out.Put(PayloadHash(payload.bytes.data(), payload.bytes.size()));
    out.Put(static_cast<std::uint64_t>(payload.bytes.size()));
    out.PutBytes(payload.bytes.data(), payload.bytes.size());
    // A member of a local object is not moved implicitly on return, so without std::move the whole
    // image would be copied.
    return std::move(out.bytes);
}

// Recomputes the checksum after the payload has been edited in place. The size field is left
// alone, so an image whose payload changed length is still refused by ReadImage. Anything shorter
// than a header is left as it is.
void SealImage(std::vector<unsigned char>& image) {
    if (image.size() < kImageHeaderSize) return;
    std::uint64_t h = PayloadHash(image.data() + kImageHeaderSize, image.size() - kImageHeaderSize);
    // The checksum follows the magic (8 bytes), two 4-byte versions and the 8-byte input hash: 8 +
    // 4 + 4 + 8 = 24. This offset has to move with any change to the header that WriteImage
    // writes.
    std::memcpy(image.data() + 24, &h, sizeof h);
}

// Tells whether the mesh has the settings and tiling the builder would use for this input, with
// the first difference in `why`. `layout` must be the plan made for the same input. The geometry
// counts only through the layout's bounds and grid, and impl.inputHash is not consulted.
bool MatchesInput(const NavMeshImpl& impl, const NavBuildInput& input, const NavLayout& layout,
                  std::string& why) {
    const NavBuildSettings& a = impl.settings;
    const NavBuildSettings& b = input.settings;
    const struct {
        const char* name;
        float have, want;
    } fields[] = {{"cell size", a.cellSize, b.cellSize},
                  {"cell height", a.cellHeight, b.cellHeight},
                  {"agent radius", a.agentRadius, b.agentRadius},
                  {"agent height", a.agentHeight, b.agentHeight},
                  {"agent climb", a.agentMaxClimb, b.agentMaxClimb},
                  {"agent slope", a.agentMaxSlope, b.agentMaxSlope},
                  {"minimum region area", a.minRegionArea, b.minRegionArea},
                  {"merge region area", a.mergeRegionArea, b.mergeRegionArea},
                  {"edge length", a.maxEdgeLength, b.maxEdgeLength},
                  {"simplification error", a.maxSimplificationError, b.maxSimplificationError},
                  {"detail sample distance", a.detailSampleDistance, b.detailSampleDistance},
                  {"detail sample error", a.detailSampleMaxError, b.detailSampleMaxError}};
    for (const auto& f : fields)
        if (!SameBits(f.have, f.want)) {
            why = std::string(f.name) + " is " + std::to_string(f.have) + ", the input's " +
                  std::to_string(f.want);
            return false;
        }
    // Compared with the layout and not with the input's own setting, since PlanLayout doubles the
    // tile size until the grid fits. A setting of 64 cells that had to grow once gives 128 here,
    // and the mesh must hold 128.
    if (a.tileSize != layout.tileCells) {
        why = "tile size is " + std::to_string(a.tileSize) + " cells, the input's " +
              std::to_string(layout.tileCells);
        return false;
    }
    const dtNavMeshParams* p = impl.mesh->getParams();
    // The height of the origin counts too, so geometry that reaches lower than before is a
    // mismatch even when its ground outline is the same.
    for (int k = 0; k < 3; ++k)
        if (!SameBits(p->orig[k], layout.bmin[k])) {
            why = "origin differs from the input's bounds";
            return false;
        }
    if (!SameBits(p->tileWidth, layout.tileWorld) || !SameBits(p->tileHeight, layout.tileWorld)) {
        why = "tile edge is " + std::to_string(p->tileWidth) + " x " + std::to_string(p->tileHeight) +
              " m, the input's " + std::to_string(layout.tileWorld) + " m";
        return false;
    }
    // The slot count alone does not fix the grid, as 3 x 2 and 4 x 2 tiles both round up to 8
    // slots; the loop over the tiles below compares positions with the real grid.
    if (p->maxTiles != layout.maxTiles || p->maxPolys != layout.maxPolys) {
        why = "tile slots " + std::to_string(p->maxTiles) + " of " + std::to_string(p->maxPolys) +
              " polygons, the input's " + std::to_string(layout.maxTiles) + " of " +
              std::to_string(layout.maxPolys);
        return false;
    }
    const dtNavMesh* mesh = impl.mesh;
    for (int i = 0; i < mesh->getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh->getTile(i);
        if (!tile || !tile->header) continue;
        if (tile->header->x >= layout.tilesX || tile->header->y >= layout.tilesZ) {
            why = "tile at " + std::to_string(tile->header->x) + ", " + std::to_string(tile->header->y) +
                  " lies outside the input's " + std::to_string(layout.tilesX) + " x " +
                  std::to_string(layout.tilesZ) + " grid";
            return false;
        }
    }
    return true;
}

// Checks one tile's bytes before Detour reads them as structs. Sizes come first, then the section
// offsets built from them, then the indices inside the sections, because each step relies on the
// one before. `maxPolysPerTile` is the mesh's limit, and `why` is set on every refusal.
bool ValidateTileData(const unsigned char* data, size_t size, int maxPolysPerTile, std::string& why) {
    if (size < sizeof(dtMeshHeader) || reinterpret_cast<std::uintptr_t>(data) % alignof(dtMeshHeader) != 0) {
        why = "tile shorter than its header";
        return false;
    }
    const auto* h = reinterpret_cast<const dtMeshHeader*>(data);
    if (h->magic != DT_NAVMESH_MAGIC || h->version != DT_NAVMESH_VERSION) {
        why = "tile magic or version";
        return false;
    }
    // Vertex indices are 16-bit, hence the limit on vertices. Detail meshes are looked up by
    // polygon index, so their count must equal the polygon count. Off-mesh connections are not
    // supported in an image: their count must be zero, which is why the size sum below has no
    // section for them. Negative counts have to be refused here, before they are converted to
    // unsigned sizes.
    if (h->polyCount <= 0 || h->polyCount > maxPolysPerTile || h->vertCount < 3 || h->vertCount > 0xffff ||
        h->maxLinkCount <= 0 || h->maxLinkCount > h->polyCount * DT_VERTS_PER_POLYGON * 4 ||
        h->detailMeshCount != h->polyCount || h->detailVertCount < 0 || h->detailTriCount < 0 ||
        h->bvNodeCount < 0 || h->bvNodeCount > h->polyCount * 2 || h->offMeshConCount != 0 ||
        h->offMeshBase != h->polyCount || h->layer < 0 || h->layer > 255) {
        why = "tile counts out of range";
        return false;
    }
    // AllInWorld runs before the minimum and maximum are compared, so NaN never reaches those
    // comparisons. The quantisation factor matters only when the tile has a bounding volume tree.
    if (!AllInWorld(h->bmin, 3) || !AllInWorld(h->bmax, 3) || h->bmin[0] > h->bmax[0] ||
        h->bmin[1] > h->bmax[1] || h->bmin[2] > h->bmax[2] || !Finite(h->walkableHeight) ||
        !Finite(h->walkableRadius) || !Finite(h->walkableClimb) ||
        (h->bvNodeCount > 0 && !(Finite(h->bvQuantFactor) && h->bvQuantFactor > 0))) {
        why = "tile bounds not finite";
        return false;
    }
    // Same layout as Detour's own: each section 4-byte aligned, in this order.
    const std::uint64_t header = Align4(sizeof(dtMeshHeader));
    // Widening the count to 64 bits before multiplying keeps the products and their sum from
    // wrapping, so a huge count gives a huge size and fails the comparison below.
    const std::uint64_t verts = Align4(sizeof(float) * 3 * std::uint64_t(h->vertCount));
    const std::uint64_t polys = Align4(sizeof(dtPoly) * std::uint64_t(h->polyCount));
    const std::uint64_t links = Align4(sizeof(dtLink) * std::uint64_t(h->maxLinkCount));
    const std::uint64_t details = Align4(sizeof(dtPolyDetail) * std::uint64_t(h->detailMeshCount));
    const std::uint64_t detailVerts = Align4(sizeof(float) * 3 * std::uint64_t(h->detailVertCount));
    const std::uint64_t detailTris = Align4(4 * std::uint64_t(h->detailTriCount));
    const std::uint64_t bv = Align4(sizeof(dtBVNode) * std::uint64_t(h->bvNodeCount));
    // Equality, not just a large enough buffer: after it, each section pointer formed below and
    // every element its count allows lies inside the tile.
    if (header + verts + polys + links + details + detailVerts + detailTris + bv != size) {
        why = "tile size does not match its counts";
        return false;
    }
    const unsigned char* p = data + header;
    const auto* v = reinterpret_cast<const float*>(p);
    p += verts;
    const auto* poly = reinterpret_cast<const dtPoly*>(p);
    // The link section is stepped over unread, since Detour rebuilds the links when the tile is
    // added.
    p += polys + links;
    const auto* detail = reinterpret_cast<const dtPolyDetail*>(p);
    p += details;
    const auto* dverts = reinterpret_cast<const float*>(p);
    p += detailVerts;
    const unsigned char* dtris = p;
    p += detailTris;
    const auto* nodes = reinterpret_cast<const dtBVNode*>(p);

    if (!AllInWorld(v, 3 * std::uint64_t(h->vertCount)) ||
        !AllInWorld(dverts, 3 * std::uint64_t(h->detailVertCount))) {
        why = "tile vertex not finite or out of the world";
        return false;
    }
    for (int i = 0; i < h->polyCount; ++i) {
        const dtPoly& pl = poly[i];
        // The vertex count must be checked before the loop below, which uses it to index arrays of
        // DT_VERTS_PER_POLYGON entries.
        if (pl.getType() != DT_POLYTYPE_GROUND || pl.vertCount < 3 || pl.vertCount > DT_VERTS_PER_POLYGON) {
            why = "polygon type or size";
            return false;
        }
        for (int j = 0; j < pl.vertCount; ++j) {
            // Zero means no neighbour, a value with DT_EXT_LINK marks an edge on the tile border,
            // and anything else is a polygon index plus one. With 10 polygons, 10 names the last
            // one and 11 is refused.
            const unsigned short n = pl.neis[j];
            if (pl.verts[j] >= h->vertCount || (n != 0 && !(n & DT_EXT_LINK) && n - 1 >= h->polyCount)) {
                why = "polygon index out of range";
                return false;
            }
        }
        const dtPolyDetail& d = detail[i];
        // Detour's closest point on a polygon walks the outline edges of its
        // detail triangles and reads through a null pointer when there are none.
        if (d.triCount == 0) {
            why = "polygon without detail triangles";
            return false;
        }
        // Added in 64 bits because the bases are 32-bit: a base of 4294967295 plus 2 triangles
        // would otherwise wrap to 1 and pass.
        if (std::uint64_t(d.vertBase) + d.vertCount > std::uint64_t(h->detailVertCount) ||
            std::uint64_t(d.triBase) + d.triCount > std::uint64_t(h->detailTriCount)) {
            why = "detail mesh out of range";
            return false;
        }
        // Every edge flag of a detail triangle, two bits an edge; 1 marks the polygon's outline.
        constexpr unsigned char kAnyOutlineEdge = 0x01 | 0x04 | 0x10;
        bool outline = false;
        for (int t = 0; t < d.triCount; ++t) {
            const unsigned char* tri = dtris + 4 * (std::uint64_t(d.triBase) + t);
            // A detail triangle's indices count the polygon's own vertices first and its extra
            // detail vertices after them. With 4 and 2 of these, 0 to 3 are outline corners, 4 and
            // 5 are extra, and 6 is refused.
            for (int k = 0; k < 3; ++k)
                if (tri[k] >= pl.vertCount + d.vertCount) {
                    why = "detail triangle index out of range";
                    return false;
                }
            // The fourth byte of a detail triangle holds its edge flags. One marked edge in any of
            // the polygon's triangles is enough.
            outline |= (tri[3] & kAnyOutlineEdge) != 0;
        }
        // Outside a polygon, the closest point is sought on these edges only.
        if (!outline) {
            why = "detail mesh without an outline edge";
            return false;
        }
    }
    for (int i = 0; i < h->bvNodeCount; ++i) {
        // A leaf holds a polygon index; a negative value tells how many nodes to skip when the
        // query box misses this one. With 6 nodes, -6 is accepted and -7 refused.
        const int idx = nodes[i].i;
        if (idx >= h->polyCount || (idx < 0 && idx < -h->bvNodeCount)) {
            why = "bounding volume node out of range";
            return false;
        }
    }
    return true;
}

// Builds a mesh from an image, or returns null with the reason in `why`. The bytes are needed only
// during the call, as each tile is copied. It says nothing about whether the mesh suits a
// particular input, which is MatchesInput's part.
std::unique_ptr<NavMeshImpl> ReadImage(std::span<const unsigned char> bytes, std::string& why) {
    Reader r(bytes);
    const unsigned char* magic = r.Take(sizeof kMagic);
    if (!magic || std::memcmp(magic, kMagic, sizeof kMagic) != 0) {
        why = bytes.size() < sizeof kMagic ? "too short" : "not a navigation mesh image";
        return nullptr;
    }
    std::uint32_t version = 0, tileVersion = 0;
    std::uint64_t inputHash = 0, payloadHash = 0, payloadSize = 0;
    if (!r.Get(version) || !r.Get(tileVersion) || !r.Get(inputHash) || !r.Get(payloadHash) ||
        !r.Get(payloadSize)) {
        why = "truncated header";
        return nullptr;
    }
    // Both versions must match exactly, since tiles are stored as Detour's own structs and their
    // layout belongs to its version.
    if (version != kImageVersion || tileVersion != static_cast<std::uint32_t>(DT_NAVMESH_VERSION)) {
        why = "format version " + std::to_string(version) + "/" + std::to_string(tileVersion) +
              ", expected " + std::to_string(kImageVersion) + "/" + std::to_string(DT_NAVMESH_VERSION);
        return nullptr;
    }
    // Comes before the checksum so that a cut or extended file is reported as such and not as a
    // mismatch. The checksum covers the payload only, not the header fields.
    if (payloadSize != r.remaining()) {
        why = "payload is " + std::to_string(r.remaining()) + " bytes, header says " +
              std::to_string(payloadSize);
        return nullptr;
    }
    if (PayloadHash(bytes.data() + kImageHeaderSize, bytes.size() - kImageHeaderSize) != payloadHash) {
        why = "checksum mismatch";
        return nullptr;
    }

    auto impl = std::make_unique<NavMeshImpl>();
    impl->inputHash = inputHash;
    if (!GetSettings(r, impl->settings)) {
        why = "bad build settings";
        return nullptr;
    }
    dtNavMeshParams params{};
    // Read as fixed-width values, then copied into Detour's parameters once they have passed the
    // checks.
    std::int32_t maxTiles = 0, maxPolys = 0;
    std::uint32_t tileCount = 0;
    if (!r.Get(params.orig[0]) || !r.Get(params.orig[1]) || !r.Get(params.orig[2]) ||
        !r.Get(params.tileWidth) || !r.Get(params.tileHeight) || !r.Get(maxTiles) || !r.Get(maxPolys) ||
        !r.Get(tileCount)) {
        why = "truncated tiling parameters";
        return nullptr;
    }
    // The tiling follows from the settings exactly as the builder makes it: the
    // tile edge is the tile size in cells times the cell size, the slot count a
    // power of two, and the polygons per tile what the reference bits leave.
    const float tileWorld = static_cast<float>(impl->settings.tileSize) * impl->settings.cellSize;
    if (!AllInWorld(params.orig, 3) || !SameBits(params.tileWidth, tileWorld) ||
        !SameBits(params.tileHeight, tileWorld) || !IsPowerOfTwo(maxTiles) || maxTiles > kMaxImageTiles ||
        maxPolys != (1 << std::min(16, kPolyRefBits - Log2Ceil(static_cast<unsigned>(maxTiles)))) ||
        tileCount > static_cast<std::uint32_t>(maxTiles)) {
        why = "bad tiling parameters";
        return nullptr;
    }
    params.maxTiles = maxTiles;
    params.maxPolys = maxPolys;
    if (!impl->Init(params, why)) return nullptr;

    for (std::uint32_t t = 0; t < tileCount; ++t) {
        std::int32_t x = 0, y = 0;
        std::uint32_t size = 0;
        // The size limit is tested before the bytes are taken and memory is allocated for them.
        if (!r.Get(x) || !r.Get(y) || !r.Get(size) || size > kMaxTileBytes) {
            why = "truncated tile " + std::to_string(t);
            return nullptr;
        }
        const unsigned char* src = r.Take(size);
        if (!src || !r.SkipPadding()) {
            why = "truncated tile " + std::to_string(t);
            return nullptr;
        }
        // Detour keeps the tile in place and reads its structs directly: copy to aligned memory it owns.
        auto* data = static_cast<unsigned char*>(dtAlloc(size, DT_ALLOC_PERM));
        if (!data) {
            why = "out of memory";
            return nullptr;
        }
        std::memcpy(data, src, size);
        std::string tileWhy;
        const auto* header = reinterpret_cast<const dtMeshHeader*>(data);
        // `tileWhy` stays empty when the tile data passed, which is how the message below knows
        // that the position was at fault. The smallest grid that contains the tile must fit the
        // slots: with 8 slots, tile (3, 1) needs 4 x 2 and passes, while (4, 1) needs 10 and is
        // refused. The product is taken in 64 bits so that large positions cannot overflow.
        if (!ValidateTileData(data, size, maxPolys, tileWhy) || header->x != x || header->y != y || x < 0 ||
            y < 0 || (std::int64_t{x} + 1) * (std::int64_t{y} + 1) > maxTiles) {
            dtFree(data);
            why = "tile " + std::to_string(t) + ": " +
                  (tileWhy.empty() ? "grid position out of range" : tileWhy);
            return nullptr;
        }
        // With DT_TILE_FREE_DATA the mesh takes over the buffer and frees it later, but only if
        // the call succeeds; after a failure it is still ours to free.
        if (dtStatusFailed(
                impl->mesh->addTile(data, static_cast<int>(size), DT_TILE_FREE_DATA, 0, nullptr))) {
            dtFree(data);
            why = "tile " + std::to_string(t) + " rejected (duplicate position or full mesh)";
            return nullptr;
        }
    }
    // The tile count is thereby held against the payload size: a count that is too low leaves
    // bytes over, and one that is too high fails as a truncated tile.
    if (r.remaining() != 0) {
        why = "trailing bytes after the last tile";
        return nullptr;
    }
    return impl;
}

}  // namespace engine::detail
