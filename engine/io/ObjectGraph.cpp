/*
 * Finds a member's child node by a linear scan that continues past the first match, so that a
 * repeated name gives -1.
 */
#include "engine/io/ObjectGraph.h"

namespace engine {

int ObjectGraph::Member(const Node& object, const std::string& name) const {
    if (object.kind != Kind::Object) return -1;
    int found = -1;
    for (std::size_t i = 0; i < object.memberNames.size() && i < object.children.size(); ++i) {
        if (object.memberNames[i] != name) continue;
        if (found >= 0) return -1;
        found = object.children[i];
    }
    return found;
}

}  // namespace engine
