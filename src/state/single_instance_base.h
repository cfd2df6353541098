#pragma once
// A base for components that exist once: on creation it finds the scene's component of type T,
// keeps it in `instance` and calls Init(). No game component uses it today; the long-lived ones
// keep their own static Instance.
#include "platform/runtime/engine.h"

namespace VeldmarkStudio::Common {

template <class T>
class SingleInstanceBase : public Engine::Component {
public:
    static inline T* instance = nullptr;

    // Forgets the instance when the application quits.
    void OnApplicateQuit() { instance = nullptr; }

protected:
    void Awake() override {
        instance = Engine::FindObjectOfType<T>();
        Init();
    }
    virtual void Init() {}
};

}  // namespace VeldmarkStudio::Common
