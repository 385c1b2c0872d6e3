#pragma once
// Every live Animator, in creation order, for the animation service to walk.
// Animators add themselves on construction and leave on destruction.
#include <vector>

namespace engine {
class Animator;
namespace detail {

std::vector<Animator*>& LiveAnimators();

}  // namespace detail
}  // namespace engine
