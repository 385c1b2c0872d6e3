#pragma once
// A long operation a routine can wait for or a caller can poll each frame
// (scene loads; web requests derive from it).
#include <string>

namespace engine {

class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    // For scene loads: while false, progress stops at 0.9 and the scene is not activated.
    bool allowSceneActivation = true;
    // Set when the operation ended without doing its job (unknown scene, failed request).
    bool failed() const { return failed_; }
    const std::string& error() const { return error_; }

    void SetProgress(float p) { progress_ = p; }
    void Complete() {
        progress_ = 1.0f;
        done_ = true;
    }
    void Fail(std::string error) {
        failed_ = true;
        error_ = std::move(error);
        Complete();
    }

private:
    float progress_ = 0.0f;
    bool done_ = false;
    bool failed_ = false;
    std::string error_;
};

}  // namespace engine
