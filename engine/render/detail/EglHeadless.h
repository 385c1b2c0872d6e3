#pragma once
// A GLES 3 context with no window and no display server: Mesa's EGL
// surfaceless platform. The renderer draws into its own framebuffers.
#include <memory>
#include <string>

namespace engine::detail {

class EglHeadless {
public:
    // Null (with the reason in `error`) when the platform is not available.
    static std::unique_ptr<EglHeadless> Create(std::string& error);
    ~EglHeadless();
    bool MakeCurrent();

private:
    EglHeadless() = default;
    void* display_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace engine::detail
