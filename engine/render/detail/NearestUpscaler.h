#pragma once
// Stretches a reduced-resolution frame to the output size on the CPU, picking
// the nearest source pixel as a GPU's nearest filter would (the source texel
// under each output pixel's centre). A software rasteriser spends several
// milliseconds a frame shading every output pixel of a textured full-screen
// draw; the same stretch as plain memory moves costs a fraction of that. Owned
// by the GL renderer (made on the first reduced-resolution frame of a software
// rasteriser) and run on its thread; it splits the rows with one worker thread
// of its own, since the rasteriser's threads sit idle meanwhile.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace engine::detail {

class NearestUpscaler {
public:
    NearestUpscaler();
    ~NearestUpscaler();
    NearestUpscaler(const NearestUpscaler&) = delete;
    NearestUpscaler& operator=(const NearestUpscaler&) = delete;

    // src: sw x sh pixels, dst: dw x dh pixels, both 32-bit. swapRedBlue turns
    // RGBA byte order into BGRA (and back) on the way; flipRows writes the rows
    // in the opposite order (for a window whose first row is its top).
    void Run(const uint32_t* src, int sw, int sh, uint32_t* dst, int dw, int dh, bool swapRedBlue,
             bool flipRows = false);

private:
    struct Job {
        const uint32_t* src = nullptr;
        uint32_t* dst = nullptr;
        int sw = 0, dw = 0;
        int dh = 0;
        int rowBegin = 0, rowEnd = 0;
        bool swap = false, flip = false;
    };
    void Rows(const Job& job) const;
    void WorkerLoop();

    std::vector<int> columns_;  // source column of each output column
    std::vector<int> rows_;     // source row of each output row
    int mappedSw_ = 0, mappedSh_ = 0, mappedDw_ = 0, mappedDh_ = 0;
    bool masksValid_ = false, masksSwap_ = false;  // the block masks below, and the swap they were made for
    // Leading output columns in blocks of four: each block's first source column
    // and its 16-byte shuffle (for CPUs with byte shuffles).
    std::vector<int> blockBases_;
    std::vector<uint8_t> blockMasks_;

    std::thread worker_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    Job job_;
    bool pending_ = false, quit_ = false;
};

}  // namespace engine::detail
