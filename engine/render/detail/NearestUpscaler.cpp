#include "engine/render/detail/NearestUpscaler.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TAXI_UPSCALE_SHUFFLE 1
#endif

namespace engine::detail {
namespace {

// The source index under the centre of output index i, as nearest sampling of
// a texture stretched over the output picks it: floor((i + 0.5) * s / d).
int NearestSource(int i, int s, int d) {
    const int64_t v = (static_cast<int64_t>(2 * i + 1) * s) / (2 * static_cast<int64_t>(d));
    return static_cast<int>(std::min<int64_t>(v, s - 1));
}

uint32_t SwapRedBlue(uint32_t p) { return (p & 0xff00ff00u) | ((p & 0xffu) << 16) | ((p >> 16) & 0xffu); }

#ifdef TAXI_UPSCALE_SHUFFLE
// Four output pixels at a time: one 16-byte load from their first source pixel
// and a byte shuffle that repeats (and, if asked, swaps) the pixels they take.
__attribute__((target("ssse3"))) void ShuffleBlocks(const uint32_t* in, uint32_t* out, const int* bases,
                                                    const uint8_t* masks, int blocks) {
    for (int b = 0; b < blocks; ++b) {
        const __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + bases[b]));
        const __m128i mask = _mm_loadu_si128(reinterpret_cast<const __m128i*>(masks + 16 * b));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * b), _mm_shuffle_epi8(px, mask));
    }
}

bool HasShuffle() {
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
}
#endif

}  // namespace

NearestUpscaler::NearestUpscaler() {
    if (std::thread::hardware_concurrency() > 1) worker_ = std::thread([this] { WorkerLoop(); });
}

NearestUpscaler::~NearestUpscaler() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
    }
    wake_.notify_one();
    if (worker_.joinable()) worker_.join();
}

void NearestUpscaler::Run(const uint32_t* src, int sw, int sh, uint32_t* dst, int dw, int dh,
                          bool swapRedBlue, bool flipRows) {
    if (!src || !dst || sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
    if (sw != mappedSw_ || sh != mappedSh_ || dw != mappedDw_ || dh != mappedDh_) {
        columns_.resize(static_cast<size_t>(dw));
        rows_.resize(static_cast<size_t>(dh));
        for (int x = 0; x < dw; ++x) columns_[static_cast<size_t>(x)] = NearestSource(x, sw, dw);
        for (int y = 0; y < dh; ++y) rows_[static_cast<size_t>(y)] = NearestSource(y, sh, dh);
        mappedSw_ = sw, mappedSh_ = sh, mappedDw_ = dw, mappedDh_ = dh;
        masksValid_ = false;
    }
    if (!masksValid_ || masksSwap_ != swapRedBlue) {
        // A block of four output pixels can be shuffled out of one 16-byte load
        // while its pixels lie within four source pixels that stay inside the row.
        blockBases_.clear();
        blockMasks_.clear();
        for (int x = 0; x + 4 <= dw; x += 4) {
            const int base = columns_[static_cast<size_t>(x)];
            if (columns_[static_cast<size_t>(x + 3)] - base > 3 || base + 4 > sw) break;
            blockBases_.push_back(base);
            for (int i = 0; i < 4; ++i) {
                const int from = 4 * (columns_[static_cast<size_t>(x + i)] - base);
                static constexpr int kStraight[4] = {0, 1, 2, 3}, kSwapped[4] = {2, 1, 0, 3};
                for (int c = 0; c < 4; ++c)
                    blockMasks_.push_back(
                        static_cast<uint8_t>(from + (swapRedBlue ? kSwapped[c] : kStraight[c])));
            }
        }
        masksSwap_ = swapRedBlue;
        masksValid_ = true;
    }
    Job whole{src, dst, sw, dw, dh, 0, dh, swapRedBlue, flipRows};
    if (!worker_.joinable() || dh < 64) {
        Rows(whole);
        return;
    }
    // The worker takes the upper half while this thread does the lower.
    Job upper = whole, lower = whole;
    lower.rowEnd = upper.rowBegin = dh / 2;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        job_ = upper;
        pending_ = true;
    }
    wake_.notify_one();
    Rows(lower);
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return !pending_; });
}

void NearestUpscaler::Rows(const Job& job) const {
    const int* columns = columns_.data();
    const uint32_t* previous = nullptr;
    for (int y = job.rowBegin; y < job.rowEnd; ++y) {
        const int outRow = job.flip ? job.dh - 1 - y : y;
        uint32_t* out = job.dst + static_cast<size_t>(outRow) * static_cast<size_t>(job.dw);
        // Rows that repeat a source row repeat the output row just made.
        if (previous && rows_[static_cast<size_t>(y)] == rows_[static_cast<size_t>(y - 1)]) {
            std::memcpy(out, previous, static_cast<size_t>(job.dw) * sizeof(uint32_t));
            previous = out;
            continue;
        }
        previous = out;
        const uint32_t* in = job.src + static_cast<size_t>(rows_[static_cast<size_t>(y)]) * job.sw;
        int x = 0;
#ifdef TAXI_UPSCALE_SHUFFLE
        if (HasShuffle()) {
            const int blocks = static_cast<int>(blockBases_.size());
            ShuffleBlocks(in, out, blockBases_.data(), blockMasks_.data(), blocks);
            x = 4 * blocks;
        }
#endif
        if (job.swap)
            for (; x < job.dw; ++x) out[x] = SwapRedBlue(in[columns[x]]);
        else
            for (; x < job.dw; ++x) out[x] = in[columns[x]];
    }
}

void NearestUpscaler::WorkerLoop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return pending_ || quit_; });
        if (quit_) return;
        const Job job = job_;
        lock.unlock();
        Rows(job);
        lock.lock();
        pending_ = false;
        done_.notify_one();
    }
}

}  // namespace engine::detail
