// The frame's time by phase: a component's Update is gameplay, a scope opened
// inside it takes its time away from gameplay, and the phases add up to the frame.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/FramePhases.h"
#include "engine/core/GameObject.h"

using namespace engine;

namespace {

// Spends a little time of its own and much more inside a traffic scope.
class Busy : public Component {
public:
    void Update() override {
        Spin(std::chrono::milliseconds(2));
        FramePhases::Scope inner(Phase::Traffic);
        Spin(std::chrono::milliseconds(40));
    }
    static void Spin(std::chrono::milliseconds d) {
        const auto until = std::chrono::steady_clock::now() + d;
        while (std::chrono::steady_clock::now() < until) std::this_thread::yield();
    }
};

double InFrame(const std::array<double, FramePhases::kCount>& t) {
    double sum = 0;
    for (int i = 0; i < FramePhases::kCount; ++i)
        if (static_cast<Phase>(i) != Phase::Outside) sum += t[static_cast<size_t>(i)];
    return sum;
}

}  // namespace

TEST(FramePhases, NestedScopesChargeOnlyTheInnermostAndAddUpToTheFrame) {
    Engine e;
    GameObject::Create("busy")->AddComponent<Busy>();
    e.Frame(1.0 / 60);  // Start
    const auto before = FramePhases::Totals();
    const auto t0 = std::chrono::steady_clock::now();
    e.Frame(1.0 / 60);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const auto after = FramePhases::Totals();
    auto spent = [&](Phase p) { return after[static_cast<size_t>(p)] - before[static_cast<size_t>(p)]; };

    EXPECT_GE(spent(Phase::Traffic), 0.040);
    EXPECT_GE(spent(Phase::Gameplay), 0.002);
    EXPECT_LT(spent(Phase::Gameplay), 0.040) << "the traffic scope's time is not gameplay's too";
    EXPECT_LE(InFrame(after) - InFrame(before), wall + 1e-6);
    EXPECT_GE(InFrame(after) - InFrame(before), wall - 0.002)
        << "every step of the frame is charged to a phase";
}
