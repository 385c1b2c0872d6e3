#include "engine/traffic/Node.h"

#include "engine/core/GameObject.h"

namespace engine {

void Node::Awake() {
    if (Transform* next = nextNode.get())
        nodeState = next->gameObject()->GetComponent<WayControl>() ? "NextPoint" : "PreviousPoint";
}

}  // namespace engine
