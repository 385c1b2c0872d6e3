#pragma once
// The byte image of a navigation mesh, as kept in the cache file. Layout,
// little-endian: a 40-byte header (magic, format version, tile data version,
// input hash, payload hash, payload size), then the payload: build settings,
// tiling parameters and each tile's Detour data. Reading checks every size,
// the payload hash and the inside of every tile before Detour sees it, because
// Detour trusts the counts in a tile and would read out of bounds.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/nav/detail/NavLayout.h"
#include "engine/nav/detail/NavMeshImpl.h"

namespace engine::detail {

inline constexpr size_t kImageHeaderSize = 40;
inline constexpr std::uint32_t kImageVersion = 1;
// Upper bounds a valid image never exceeds; anything above is corruption.
inline constexpr int kMaxImageTiles = 1 << 12;
inline constexpr std::uint64_t kMaxTileBytes = 64ull << 20;
// Cell width and height an image may have, metres. Together with the tile size
// in cells they bound the tile edge, and so the grid cells a query box covers.
inline constexpr float kMinCellSize = 0.01f;
inline constexpr float kMaxCellSize = 10.0f;
// Largest coordinate of any point of an image, metres.
inline constexpr float kMaxCoordinate = 1.0e6f;

std::vector<unsigned char> WriteImage(const NavMeshImpl& mesh);
// Null with `why` set when the bytes are not a valid image.
std::unique_ptr<NavMeshImpl> ReadImage(std::span<const unsigned char> bytes, std::string& why);
// Recomputes the payload hash of an image after its payload was edited.
void SealImage(std::vector<unsigned char>& image);
// False, with `why` naming the first field that differs, when the mesh's
// settings or tiling are not what building `input` gives (`layout` is
// PlanLayout's for it): a cache file made by another build, or edited.
bool MatchesInput(const NavMeshImpl& mesh, const NavBuildInput& input, const NavLayout& layout,
                  std::string& why);
// Checks that a tile's counts match its size and that every index inside stays
// in range, so Detour can walk it safely.
bool ValidateTileData(const unsigned char* data, size_t size, int maxPolysPerTile, std::string& why);

}  // namespace engine::detail
