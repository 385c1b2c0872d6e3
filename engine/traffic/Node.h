#pragma once
// A lane path node of the traffic kit: traffic vehicles drive from node to node
// along `nextNode`. Laid out by the city generator; read by traffic vehicles
// and by the route guidance. Defaults are set at construction.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"
#include "engine/render/Color.h"

namespace engine {

class WayControl;

class Node : public Component {
public:
    Ref<Transform> previousNode;
    Ref<Transform> nextNode;
    float widthDistance = 5.0f;  // lane width in metres
    Color nodeColor = Color::Hex(0x00FF00);
    int trafficMode = 1;
    std::string nodeState;  // "NextPoint" or "PreviousPoint", set when created
    std::string mode = "OneWay";
    std::string parentPath;
    bool firistNode = false;
    bool lastNode = false;
    bool trafficNode = false;
    Vector3 directionLookAt;

    // The Node on nextNode's object, and the WayControl on this node's object
    // (null when none). Found once and again whenever nextNode or the objects'
    // components change, since traffic reads them for every car every frame.
    Node* next() const;
    WayControl* control() const;

    void Awake() override;

private:
    mutable Transform* nextSeen_ = nullptr;  // nextNode when next_ was found
    mutable size_t nextParts_ = 0;           // its object's component count then
    mutable Ref<Node> next_;
    mutable size_t parts_ = ~size_t{0};  // this object's component count when control_ was found
    mutable Ref<WayControl> control_;
};

// Marks a node where traffic must obey a control (a signal's stop line).
// `stop` is true while vehicles must wait here (red and yellow).
class WayControl : public Component {
public:
    bool stop = false;
};

}  // namespace engine
