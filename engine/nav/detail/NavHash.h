#pragma once
// 64-bit content hash for cache names and checksums: FNV-style multiply-xor
// over 8-byte little-endian words with a final avalanche, so hashing a city's
// geometry costs milliseconds. Not for security; a cache file is checked
// structurally as well.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace engine::detail {

class NavHash {
public:
    void Add(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        // Finish a partial word from the previous call first.
        while (size > 0 && pending_ > 0) {
            AddByte(*p++);
            --size;
        }
        for (; size >= 8; size -= 8, p += 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            Mix(word);
        }
        while (size-- > 0) AddByte(*p++);
    }
    template <class T>
    void AddValue(const T& v) {
        Add(&v, sizeof v);
    }
    void Add(std::span<const unsigned char> bytes) { Add(bytes.data(), bytes.size()); }

    std::uint64_t Finish() const {
        std::uint64_t h = state_;
        if (pending_ > 0) h = (h ^ partial_) * kPrime;
        h ^= length_;
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdULL;
        h ^= h >> 33;
        h *= 0xc4ceb9fe1a85ec53ULL;
        h ^= h >> 33;
        return h;
    }

private:
    static constexpr std::uint64_t kPrime = 0x100000001b3ULL;
    void Mix(std::uint64_t word) {
        state_ = (state_ ^ word) * kPrime;
        length_ += 8;
    }
    void AddByte(unsigned char b) {
        partial_ |= static_cast<std::uint64_t>(b) << (8 * pending_);
        ++length_;
        if (++pending_ == 8) {
            state_ = (state_ ^ partial_) * kPrime;
            partial_ = 0;
            pending_ = 0;
        }
    }

    std::uint64_t state_ = 0xcbf29ce484222325ULL;
    std::uint64_t partial_ = 0;
    std::uint64_t length_ = 0;
    int pending_ = 0;
};

}  // namespace engine::detail
