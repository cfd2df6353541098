#pragma once
// Routes touches and mouse buttons to widgets. Once a frame (as a world system, after the
// components' updates) it follows every pointer of the frame's latched input: a press goes to
// the topmost widget under it, moves become drags past the drag threshold, a release ends them
// and clicks. Topmost means: the canvas with the highest sortingOrder, and in it the graphic
// drawn last (later siblings are drawn over earlier ones). Only graphics that are raycast
// targets count, and only where every canvas group above them blocks raycasts; a group at alpha
// 0 that still blocks keeps stopping pointers. Inside a RectMask only the visible part counts.
//
// Canvases register themselves when enabled (installing the event system on first use).
#include <array>
#include <cstdint>
#include <vector>

#include "platform/input/input_system.h"
#include "platform/runtime/world.h"
#include "platform/ui/pointer_events.h"

namespace Engine::UI {

class Canvas;
class Graphic;

struct RaycastHit {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;
    [[nodiscard]] explicit operator bool() const { return gameObject != nullptr; }
};

class EventSystem final : public IWorldSystem, public IPointerBlocker {
public:
    static constexpr int kSystemOrder = 50;

    explicit EventSystem(World& world);
    ~EventSystem() override;
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // The world's event system (and its input system), created on first use.
    static EventSystem& Install(World& world);
    // The current world's event system, or nullptr.
    [[nodiscard]] static EventSystem* Current();

    void RegisterCanvas(Canvas* canvas);
    void UnregisterCanvas(Canvas* canvas);
    // Root canvases in drawing order (lowest sortingOrder first).
    [[nodiscard]] const std::vector<Canvas*>& rootCanvases() const;

    // The topmost graphic that takes pointers at a screen point.
    [[nodiscard]] RaycastHit Raycast(Vector2 screenPoint) const;
    // True when a widget that handles pointers lies under the point.
    [[nodiscard]] bool IsPointerOverUi(Vector2 screenPoint) const override;
    // True when the mouse, or any touch, is over a graphic that takes pointers.
    [[nodiscard]] bool IsPointerOverGameObject();

    // Pixels a pointer must move from its press before a drag starts.
    [[nodiscard]] float dragThreshold() const { return dragThreshold_; }
    void SetDragThreshold(float pixels) { dragThreshold_ = pixels; }
    // While false, pointers are not dispatched (the input still latches).
    [[nodiscard]] bool sendEvents() const { return sendEvents_; }
    void SetSendEvents(bool value) { sendEvents_ = value; }

    // Applies layout groups of every root canvas (done before dispatching and drawing).
    void ApplyLayouts() const;

    void Update(float dt, float unscaledDt) override;

private:
    struct Pointer {
        bool active = false;
        bool seen = false;
        PointerEventData data;
    };
    static constexpr int kMaxPointers = InputSystem::kMaxTouches + 3;

    void SortCanvases() const;
    Pointer* FindPointer(int id);
    Pointer* NewPointer(int id);
    void Press(Pointer& p, Vector2 position, int button);
    void Move(Pointer& p, Vector2 position);
    void Release(Pointer& p, Vector2 position);
    void Hover(Pointer& p, Vector2 position);
    void Scroll(Vector2 position, Vector2 delta);
    void ProcessTouches();
    void ProcessMouse();

    World& world_;
    InputSystem& input_;
    std::vector<Canvas*> canvases_;
    mutable std::vector<Canvas*> roots_;
    std::uint64_t nextSerial_ = 1;
    std::array<Pointer, kMaxPointers> pointers_{};
    Vector2 lastMouse_{-1.0f, -1.0f};
    float dragThreshold_ = 10.0f;
    bool sendEvents_ = true;
};

}  // namespace Engine::UI
