#pragma once
// Writes RGBA8 images (top row first) as PNG files through libpng.
#include <cstdint>
#include <string>
#include <vector>

namespace engine::detail {

bool WritePng(const std::string& path, const std::vector<uint8_t>& rgba, int width, int height,
              std::string& error);

}  // namespace engine::detail
