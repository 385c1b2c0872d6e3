/*
 * Looks up a node's successor and control through caches that are refreshed when the searched
 * object's component count changes, which spares a GetComponent call on most reads.
 */
#include "engine/traffic/Node.h"

#include "engine/core/GameObject.h"

namespace engine {

Node* Node::next() const {
    Transform* t = nextNode.get();
    if (!t) return nullptr;
    const size_t parts = t->gameObject()->components().size();
    // The last test catches a cached Node that was set but no longer resolves, even if the count
    // is unchanged.
    if (t != nextSeen_ || parts != nextParts_ || (next_.rawSlot() && !next_)) {
        nextSeen_ = t;
        nextParts_ = parts;
        next_ = t->gameObject()->GetComponent<Node>();
    }
    return next_.get();
}

WayControl* Node::control() const {
    const size_t parts = gameObject()->components().size();
    // parts_ starts at the largest size_t, so the first call searches; a null result is then
    // cached as well.
    if (parts != parts_) {
        parts_ = parts;
        control_ = gameObject()->GetComponent<WayControl>();
    }
    return control_.get();
}

void Node::Awake() {
    if (Transform* next = nextNode.get())
        nodeState = next->gameObject()->GetComponent<WayControl>() ? "NextPoint" : "PreviousPoint";
}

}  // namespace engine
