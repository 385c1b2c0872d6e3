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

#include "engine/nav/detail/NavMeshImpl.h"

namespace engine::detail {

inline constexpr size_t kImageHeaderSize = 40;
inline constexpr std::uint32_t kImageVersion = 1;
// Upper bounds a valid image never exceeds; anything above is corruption.
inline constexpr int kMaxImageTiles = 1 << 12;
inline constexpr std::uint64_t kMaxTileBytes = 64ull << 20;

std::vector<unsigned char> WriteImage(const NavMeshImpl& mesh);
// Null with `why` set when the bytes are not a valid image.
std::unique_ptr<NavMeshImpl> ReadImage(std::span<const unsigned char> bytes, std::string& why);
// Recomputes the payload hash of an image after its payload was edited.
void SealImage(std::vector<unsigned char>& image);
// Checks that a tile's counts match its size and that every index inside stays
// in range, so Detour can walk it safely.
bool ValidateTileData(const unsigned char* data, size_t size, int maxPolysPerTile, std::string& why);

}  // namespace engine::detail
