#pragma once
// PNG files written chunk by chunk for the decoder's tests and its fuzz
// target: each part (header fields, the data, extra chunks, the CRCs) is
// exactly as the case needs it, faults included.
#include <zlib.h>

#include <cstdint>
#include <span>
#include <string>

namespace pngtest {

inline void Put32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

inline std::string Chunk(const std::string& type, const std::string& data) {
    std::string out;
    Put32(out, static_cast<uint32_t>(data.size()));
    const std::string body = type + data;
    out += body;
    Put32(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
    return out;
}

inline std::string Compress(const std::string& raw) {
    uLongf size = compressBound(raw.size());
    std::string out(size, '\0');
    compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
             raw.size());
    out.resize(size);
    return out;
}

struct PngSpec {
    uint32_t width = 2, height = 2;
    int depth = 8, colorType = 6;  // 6 RGBA, 2 RGB, 0 grey, 4 grey+alpha, 3 palette
    std::string rows;    // sample bytes, top row first; a 0 filter byte is added per row (none: no data)
    std::string before;  // chunks between the header and the data (PLTE, tRNS)
};

inline std::string Encode(const PngSpec& s) {
    std::string ihdr;
    Put32(ihdr, s.width);
    Put32(ihdr, s.height);
    ihdr += static_cast<char>(s.depth);
    ihdr += static_cast<char>(s.colorType);
    ihdr += std::string(3, '\0');  // deflate, adaptive filters, no interlace
    std::string raw;
    const size_t rowBytes = s.height ? s.rows.size() / s.height : 0;
    for (uint32_t y = 0; !s.rows.empty() && y < s.height; ++y)
        raw += '\0' + s.rows.substr(y * rowBytes, rowBytes);
    return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", ihdr) + s.before +
           Chunk("IDAT", Compress(raw)) + Chunk("IEND", "");
}

inline std::span<const uint8_t> Bytes(const std::string& s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// Recomputes every chunk's CRC in place, as far as the chunks are whole: a
// mutated file then reaches the decoder's later stages instead of stopping
// at the first CRC check.
inline void SealCrcs(uint8_t* data, size_t size) {
    size_t at = 8;
    while (at + 12 <= size) {
        const uint32_t length = (uint32_t(data[at]) << 24) | (uint32_t(data[at + 1]) << 16) |
                                (uint32_t(data[at + 2]) << 8) | uint32_t(data[at + 3]);
        if (length > size - at - 12) break;
        const uint32_t crc = static_cast<uint32_t>(crc32(0, data + at + 4, length + 4));
        uint8_t* out = data + at + 8 + length;
        for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
        at += 12 + length;
    }
}

}  // namespace pngtest
