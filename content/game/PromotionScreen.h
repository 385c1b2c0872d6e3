#pragma once
class AdsMediatorManagerWex;
namespace engine {
class GameObject;
}

namespace content {

// Builds the self cross-promotion under the ad services' root: the handler on
// an object of its own (it runs while the promotion is hidden) and the
// full-screen promotion (icon, play and close), hidden, handed to the manager
// as its PromotionObject with the handler as its promotionHandler.
void BuildPromotionScreen(engine::GameObject& root, AdsMediatorManagerWex& manager);

}  // namespace content
