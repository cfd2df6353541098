#pragma once
// A listener that calls through an interface must not outlive the engine object behind it (the
// camera shaker, the shoot animation): this keeps a weak reference beside the interface pointer.
// Interfaces implemented by plain objects (no engine object behind them) are always called.
#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace VeldmarkStudio::Brannock {

template <class I>
class Guarded {
public:
    Guarded() = default;
    explicit Guarded(I* iface) : iface_(iface) {
        auto* component = dynamic_cast<Engine::Component*>(iface);
        ref_ = component;
        isObject_ = component != nullptr;
    }
    // The interface while its object stands, else null.
    [[nodiscard]] I* get() const { return iface_ != nullptr && (!isObject_ || ref_.get() != nullptr) ? iface_ : nullptr; }

private:
    I* iface_ = nullptr;
    Engine::Ref<Engine::Component> ref_;
    bool isObject_ = false;
};

}  // namespace VeldmarkStudio::Brannock
