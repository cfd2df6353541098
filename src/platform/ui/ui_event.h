#pragma once
// The events widgets raise (a button's click, a toggle's or slider's new value). Two kinds of
// listener: runtime listeners (AddListener), which code adds while it runs and which a copy of
// the widget does not inherit; and persistent listeners (AddPersistentListener), the wiring that
// content makes when it builds a screen, which copies keep. A persistent listener receives the
// widget's own object, so it finds its target relative to where the widget is; that way a copied
// list item calls into the copy, not the original. Persistent listeners run first.
#include <cassert>
#include <functional>
#include <utility>
#include <vector>

#include "platform/runtime/component.h"
#include "platform/runtime/event.h"
#include "platform/runtime/game_object.h"

namespace Engine::UI {

template <class... Args>
class UiEvent {
public:
    using Persistent = std::function<void(GameObject& self, Args...)>;

    explicit UiEvent(const Component* owner) : owner_(owner) {}
    // For a copied widget: the persistent wiring, now raised by `owner`.
    UiEvent(const UiEvent& other, const Component* owner) : owner_(owner), persistent_(other.persistent_) {}
    UiEvent(const UiEvent&) = delete;
    UiEvent& operator=(const UiEvent&) = delete;

    ListenerId AddListener(std::function<void(Args...)> fn) { return runtime_.AddListener(std::move(fn)); }
    template <class T>
    ListenerId AddListener(T* obj, void (T::*fn)(Args...)) {
        return runtime_.AddListener(obj, fn);
    }
    bool RemoveListener(ListenerId id) { return runtime_.RemoveListener(id); }
    template <class T>
    bool RemoveListener(T* obj, void (T::*fn)(Args...)) {
        return runtime_.RemoveListener(obj, fn);
    }
    // Removes the runtime listeners; the persistent wiring stays.
    void RemoveAllListeners() { runtime_.RemoveAllListeners(); }

    // Content wiring; not while this event is being raised.
    void AddPersistentListener(Persistent fn) {
        assert(invoking_ == 0);
        persistent_.push_back(std::move(fn));
    }
    [[nodiscard]] int GetPersistentEventCount() const { return static_cast<int>(persistent_.size()); }
    [[nodiscard]] int ListenerCount() const { return runtime_.ListenerCount() + GetPersistentEventCount(); }

    // Calls the persistent listeners, then the runtime ones, in the order they were added.
    void Invoke(Args... args) {
        GameObject* self = owner_ != nullptr ? owner_->gameObject() : nullptr;
        if (self != nullptr) {
            ++invoking_;
            for (std::size_t i = 0; i < persistent_.size(); ++i) persistent_[i](*self, args...);
            --invoking_;
        }
        runtime_.Invoke(args...);
    }

private:
    const Component* owner_;
    std::vector<Persistent> persistent_;
    Event<Args...> runtime_;
    int invoking_ = 0;
};

}  // namespace Engine::UI
