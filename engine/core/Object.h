#pragma once
// Base of everything that can be destroyed (scene objects, components,
// transforms) and the weak handle `Ref<T>` that reads null once the object is
// gone. Statics and cross-object references in game code are always Refs, so a
// destroyed object reads as absent instead of dangling.
#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/Errors.h"

namespace engine {

class Object;

namespace detail {
// Shared between an object and every handle to it; the object clears `ptr` when it dies.
struct ObjectSlot {
    Object* ptr = nullptr;
};
std::string Demangle(const char* mangled);
[[noreturn]] void ThrowNullRef(const char* typeName, bool wasSet);
}  // namespace detail

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<detail::ObjectSlot>& slot() const { return slot_; }
    // The dynamic class name, e.g. "GamePlayScript".
    std::string TypeName() const;

private:
    std::shared_ptr<detail::ObjectSlot> slot_;
};

template <class T>
std::string TypeNameOf() {
    return detail::Demangle(typeid(T).name());
}

// Weak handle to an Object. Reads null after the object is destroyed; `->` on a
// null handle throws NullReferenceException with a readable text.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : slot_(p ? p->slot() : nullptr) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o) : slot_(o.rawSlot()) {}

    T* get() const { return (slot_ && slot_->ptr) ? static_cast<T*>(slot_->ptr) : nullptr; }
    T* operator->() const {
        T* p = get();
        if (!p) detail::ThrowNullRef(TypeNameOf<T>().c_str(), slot_ != nullptr);
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return get() != nullptr; }
    // True when the handle was set to an object that has since been destroyed.
    bool destroyed() const { return slot_ && !slot_->ptr; }
    void reset() { slot_.reset(); }

    const std::shared_ptr<detail::ObjectSlot>& rawSlot() const { return slot_; }

    template <class U>
    bool operator==(const Ref<U>& o) const {
        return static_cast<const void*>(get()) == static_cast<const void*>(o.get());
    }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }
    bool operator==(const T* p) const { return get() == p; }

private:
    std::shared_ptr<detail::ObjectSlot> slot_;
};

// Down-cast of a handle; null when the object is not a U.
template <class U, class T>
Ref<U> RefCast(const Ref<T>& r) {
    return Ref<U>(dynamic_cast<U*>(r.get()));
}

}  // namespace engine
