/*
 * Walks the chunks of a WAVE file in order, remembers the format chunk, and converts the first
 * data chunk to floats, which ends the walk. The format has to come first, since the width and
 * channel count are needed to cut the data into samples. Other chunks are stepped over. Each
 * refusal sets the error text, and the output is not touched until a data chunk has passed its
 * checks.
 */
#include "engine/audio/detail/WavReader.h"

#include <cstdint>
#include <cstring>

namespace engine::detail {
namespace {

// Builds the number from little-endian bytes whatever the host's order or the pointer's alignment.
// The top byte is made unsigned first, because shifting 128 or more up by 24 would overflow an
// int.
uint32_t U32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

constexpr uint16_t kPcm = 1, kFloat = 3, kExtensible = 0xFFFE;
// The limit counts samples of all channels together and comes to 256 MiB once they are floats.
constexpr size_t kMaxSamples = 64u << 20;  // floats; a 64 MiB 16-bit file is 32 Mi samples

float Decode(const unsigned char* p, int bits, bool isFloat) {
    if (isFloat) {
        float f;
        // Copied bytewise because a sample may sit at an unaligned address. Float samples are
        // passed on as stored, without a clamp to -1..1.
        std::memcpy(&f, p, 4);
        return f;
    }
    switch (bits) {
        case 8:
            return (static_cast<int>(p[0]) - 128) / 128.0f;  // 8-bit WAV is unsigned
        case 16:
            return static_cast<int16_t>(U16(p)) / 32768.0f;
        case 24: {
            // The three bytes go into the top of the word so that the shift back down carries the
            // sign with it: FF FF FF becomes -256 and then -1, not 16777215.
            int32_t v = static_cast<int32_t>((p[0] << 8) | (p[1] << 16) | (uint32_t(p[2]) << 24)) >> 8;
            return static_cast<float>(v) / 8388608.0f;
        }
        default:
            // Divided as a double, so the value is rounded once, on the way to float.
            return static_cast<float>(static_cast<int32_t>(U32(p)) / 2147483648.0);
    }
}

}  // namespace

bool DecodeWav(std::span<const unsigned char> bytes, WavData& out, std::string& error) {
    const unsigned char* b = bytes.data();
    const size_t n = bytes.size();
    if (n < 12 || std::memcmp(b, "RIFF", 4) != 0 || std::memcmp(b + 8, "WAVE", 4) != 0) {
        error = "not a RIFF/WAVE file";
        return false;
    }
    bool haveFormat = false, isFloat = false;
    int channels = 0, bits = 0;
    uint32_t rate = 0;
    size_t pos = 12;
    // A chunk header is 8 bytes; this test also keeps the subtraction below from going under 0.
    // Fewer than 8 bytes left over at the end are ignored.
    while (pos + 8 <= n) {
        const unsigned char* chunk = b + pos;
        uint64_t size = U32(chunk + 4);
        size_t body = pos + 8;
        // A truncated data chunk is common (a recorder that was killed); take what is there.
        uint64_t avail = n - body;
        bool isData = std::memcmp(chunk, "data", 4) == 0;
        // From here on a chunk other than the data lies wholly inside the input, so a check of its
        // size is enough before reading its fields.
        if (size > avail && !isData) {
            error = "chunk '" + std::string(reinterpret_cast<const char*>(chunk), 4) + "' runs past the end";
            return false;
        }
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // The fields read below end at byte 16 of the chunk.
            if (size < 16) {
                error = "format chunk too short";
                return false;
            }
            uint16_t format = U16(b + body);
            channels = U16(b + body + 2);
            rate = U32(b + body + 4);
            bits = U16(b + body + 14);
            if (format == kExtensible && size >= 40)
                format = U16(b + body + 24);  // the sub-format's first field
            // A later format chunk replaces an earlier one entirely.
            isFloat = format == kFloat && bits == 32;
            // Float in any width but 32 bits ends up here as well, since its format is not PCM.
            if (!isFloat && (format != kPcm || (bits != 8 && bits != 16 && bits != 24 && bits != 32))) {
                error = "unsupported encoding (format " + std::to_string(format) + ", " +
                        std::to_string(bits) + " bits); use PCM 8/16/24/32-bit or 32-bit float";
                return false;
            }
            if (channels != 1 && channels != 2) {
                error = std::to_string(channels) + " channels; only mono and stereo are played";
                return false;
            }
            if (rate < 8000 || rate > 192000) {
                error = "sample rate " + std::to_string(rate) + " Hz is out of range";
                return false;
            }
            haveFormat = true;
        } else if (isData) {
            if (!haveFormat) {
                error = "sample data before the format chunk";
                return false;
            }
            // Cannot be 0, as the format checks leave 1 or 2 channels and at least 8 bits.
            size_t frameBytes = static_cast<size_t>(channels) * static_cast<size_t>(bits / 8);
            size_t usable = static_cast<size_t>(size > avail ? avail : size);
            // Whole frames only: 10 bytes of 16-bit stereo, at 4 bytes a frame, give 2 frames and
            // the last 2 bytes are dropped.
            size_t frames = usable / frameBytes;
            // Checked before the resize, so an oversized file is refused without claiming the
            // memory.
            if (frames * static_cast<size_t>(channels) > kMaxSamples) {
                error = "too long to play from memory";
                return false;
            }
            out.samples.resize(frames * static_cast<size_t>(channels));
            const unsigned char* p = b + body;
            for (size_t i = 0; i < out.samples.size(); ++i, p += bits / 8)
                out.samples[i] = Decode(p, bits, isFloat);
            out.channels = channels;
            out.sampleRate = static_cast<int>(rate);
            if (out.samples.empty()) {
                error = "no samples";
                return false;
            }
            return true;
        }
        // A chunk of 5 bytes is followed by one pad byte, so the next header is 6 bytes on. The
        // position may pass the end, which ends the loop.
        pos = body + static_cast<size_t>(size) + (size & 1);  // chunks are padded to even sizes
    }
    error = haveFormat ? "no sample data" : "no format chunk";
    return false;
}

}  // namespace engine::detail
