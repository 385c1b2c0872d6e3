/*
 * Ties each Object to a shared slot that its handles consult, clearing the slot on destruction,
 * and turns runtime type names into readable text for messages.
 */
#include "engine/core/Object.h"

#include <cxxabi.h>

#include <cstdlib>

namespace engine {
namespace detail {

std::string Demangle(const char* mangled) {
    int status = 0;
    char* out = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = (status == 0 && out) ? out : mangled;
    // The demangler allocates with malloc, so free the buffer only after copying it.
    std::free(out);
    // Game classes read best without their namespace.
    auto pos = name.rfind("::");
    // Template names stay whole, since their last "::" may lie inside an argument.
    if (pos != std::string::npos && name.find('<') == std::string::npos) name = name.substr(pos + 2);
    return name;
}

void ThrowNullRef(const char* typeName, bool wasSet) {
    if (wasSet)
        throw NullReferenceException(std::string("The object of type '") + typeName +
                                     "' has been destroyed but you are still trying to access it.");
    throw NullReferenceException(std::string("Object reference not set to an instance of an object (") +
                                 typeName + ").");
}

}  // namespace detail

Object::Object() : slot_(std::make_shared<detail::ObjectSlot>()) { slot_->ptr = this; }

// Runs after derived destructors, so handles still resolve during those.
Object::~Object() { slot_->ptr = nullptr; }

std::string Object::TypeName() const { return detail::Demangle(typeid(*this).name()); }

}  // namespace engine
