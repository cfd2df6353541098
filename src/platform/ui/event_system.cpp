/*
 * Turns the frame's input into handler calls: Update applies layouts, then handles touches, then
 * the mouse when no touch is present. Each touch or mouse button has a slot in pointers_, and
 * Press, Move and Release carry its state from the first hit to a click or drag end. Raycast finds
 * the graphic, and FindHandler climbs from it to the nearest object with a live handler of the
 * wanted kind. Canvases are held as raw pointers, so each must unregister before it dies; the
 * destructor clears their back pointers in turn.
 */
#include "platform/ui/event_system.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/runtime/game_object.h"
#include "platform/runtime/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/ui_walk.h"

namespace Engine::UI {

namespace {

// `p` turned by `degrees` (counter-clockwise, y up) about `centre`.
Vector2 TurnedAbout(Vector2 p, Vector2 centre, float degrees) {
    // The factor is pi / 180. Turning (1, 0) about the origin by 90 degrees gives (0, 1).
    const float r = degrees * 0.0174532925f;
    const float cs = std::cos(r), sn = std::sin(r);
    const Vector2 d = p - centre;
    return {centre.x + d.x * cs - d.y * sn, centre.y + d.x * sn + d.y * cs};
}
// Current() trusts these two only as a pair. Install and Current set them together, and the
// destructor clears them together.
World* gCachedWorld = nullptr;
EventSystem* gCached = nullptr;

template <class H>
bool HasHandler(const GameObject& go) {
    for (const auto& c : go.components()) {
        // Disabled or dying components do not count, so FindHandler climbs past an object whose
        // only handler is switched off.
        if (!c->IsDestroying() && c->isActiveAndEnabled() && dynamic_cast<H*>(c.get()) != nullptr) return true;
    }
    return false;
}

// The object itself or its nearest ancestor with a handler of this kind.
template <class H>
GameObject* FindHandler(GameObject* from) {
    for (Transform* t = from != nullptr ? from->transform() : nullptr; t != nullptr; t = t->parent()) {
        if (HasHandler<H>(*t->gameObject())) return t->gameObject();
    }
    return nullptr;
}

// Calls every live handler of this kind on the object.
template <class H, class F>
void Execute(GameObject* go, F&& call) {
    if (go == nullptr || !go->activeInHierarchy() || go->IsDestroying()) return;
    // Walked by index with size() read again on each turn, because a handler may change the
    // component list while it runs.
    const auto& comps = go->components();
    for (std::size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (c->IsDestroying() || !c->isActiveAndEnabled()) continue;
        if (H* h = dynamic_cast<H*>(c)) call(*h);
    }
}

bool HandlesPointers(GameObject* go) {
    return FindHandler<IPointerDownHandler>(go) != nullptr || FindHandler<IPointerClickHandler>(go) != nullptr ||
           FindHandler<IDragHandler>(go) != nullptr || FindHandler<IBeginDragHandler>(go) != nullptr;
}

// Ids count down from kMouseLeft, so button 2 gets kMouseLeft - 2. ProcessTouches takes ids of 0
// and above for fingers, so these must stay negative.
int MouseId(int button) { return PointerEventData::kMouseLeft - button; }
}  // namespace

EventSystem::EventSystem(World& world) : world_(world), input_(InputSystem::Install(world)) {
    canvases_.reserve(8);
    roots_.reserve(8);
}

EventSystem::~EventSystem() {
    world_.RemoveSystem(this);
    // Withdraws only its own registration; a blocker set later by someone else stays.
    if (input_.pointerBlocker() == this) input_.SetPointerBlocker(nullptr);
    for (Canvas* c : canvases_) c->registeredWith_ = nullptr;
    if (gCached == this) {
        gCached = nullptr;
        gCachedWorld = nullptr;
    }
}

EventSystem& EventSystem::Install(World& world) {
    if (EventSystem* existing = world.FindService<EventSystem>()) return *existing;
    EventSystem& es = world.AddService(std::make_unique<EventSystem>(world));
    world.AddSystem(&es, kSystemOrder);
    es.input_.SetPointerBlocker(&es);
    gCachedWorld = &world;
    gCached = &es;
    return es;
}

EventSystem* EventSystem::Current() {
    World* w = World::CurrentOrNull();
    if (w == nullptr) return nullptr;
    // A failed lookup is not cached, so a system installed later is still found by the search
    // below.
    if (w == gCachedWorld && gCached != nullptr) return gCached;
    EventSystem* es = w->FindService<EventSystem>();
    if (es != nullptr) {
        gCachedWorld = w;
        gCached = es;
    }
    return es;
}

void EventSystem::RegisterCanvas(Canvas* canvas) {
    // Registering twice keeps the first serial. Unregistering and registering again gives a new,
    // higher one, which puts the canvas above others of equal sortingOrder.
    if (std::find(canvases_.begin(), canvases_.end(), canvas) != canvases_.end()) return;
    canvas->serial_ = nextSerial_++;
    canvas->registeredWith_ = this;
    canvases_.push_back(canvas);
}

void EventSystem::UnregisterCanvas(Canvas* canvas) {
    std::erase(canvases_, canvas);
    if (canvas->registeredWith_ == this) canvas->registeredWith_ = nullptr;
}

void EventSystem::SortCanvases() const {
    roots_.clear();
    for (Canvas* c : canvases_) {
        if (!c->IsDestroying() && c->isActiveAndEnabled() && c->isRootCanvas()) roots_.push_back(c);
    }
    // Insertion sort: stable, allocation-free, and the list is tiny and nearly always sorted.
    for (std::size_t i = 1; i < roots_.size(); ++i) {
        Canvas* c = roots_[i];
        std::size_t j = i;
        // The serial breaks ties. Canvases with order/serial 1/1, 0/2 and 1/3 end up as 0/2, 1/1,
        // 1/3.
        while (j > 0 && (roots_[j - 1]->sortingOrder() > c->sortingOrder() ||
                         (roots_[j - 1]->sortingOrder() == c->sortingOrder() && roots_[j - 1]->serial() > c->serial()))) {
            roots_[j] = roots_[j - 1];
            --j;
        }
        roots_[j] = c;
    }
}

// The returned list is the shared scratch vector. Raycast, ApplyLayouts and further calls rebuild
// it, so do not hold on to it across them.
const std::vector<Canvas*>& EventSystem::rootCanvases() const {
    SortCanvases();
    return roots_;
}

void EventSystem::ApplyLayouts() const {
    // Placing grids is all the walk does: with none live it would change nothing.
    if (GridLayoutGroup::LiveCount() == 0) return;
    SortCanvases();
    for (Canvas* c : roots_) detail::WalkCanvas(*c, [](const detail::WalkNode&) {});
}

RaycastHit EventSystem::Raycast(Vector2 p) const {
    SortCanvases();
    // Goes from the topmost canvas down; the first canvas with a hit ends the search, whatever
    // lies in the lower ones.
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) {
        RaycastHit best;
        Canvas* canvas = *it;
        detail::WalkCanvas(*canvas, [&](const detail::WalkNode& n) {
            if (n.graphic == nullptr || !n.graphic->raycastTarget() || !n.groups.blocksRaycasts) return;
            // A turned element is drawn turned about its pivot: test the point turned back.
            const Vector2 local = n.rotation != 0.0f ? TurnedAbout(p, n.layout.toScreen.offset, -n.rotation) : p;
            // The rectangle is tested with the point turned back, but the clip with the original
            // point.
            if (!n.screenRect.Contains(local) || (n.clipped && !n.clip.Contains(p))) return;
            // Each later match replaces the earlier one, so the graphic visited last in this
            // canvas wins.
            best = RaycastHit{n.rect->gameObject(), n.graphic, canvas};
        });
        if (best) return best;
    }
    return {};
}

bool EventSystem::IsPointerOverUi(Vector2 screenPoint) const {
    const RaycastHit hit = Raycast(screenPoint);
    // A bare graphic with no pointer handler on it or its ancestors does not count here, while
    // IsPointerOverGameObject accepts it.
    return hit && HandlesPointers(hit.gameObject);
}

bool EventSystem::IsPointerOverGameObject() {
    const int n = input_.touchCount();
    for (int i = 0; i < n; ++i) {
        if (Raycast(input_.GetTouch(i).position)) return true;
    }
    // The mouse position counts only when there are no touches.
    return n == 0 && static_cast<bool>(Raycast(input_.realMousePosition()));
}

EventSystem::Pointer* EventSystem::FindPointer(int id) {
    for (Pointer& p : pointers_) {
        if (p.active && p.data.pointerId == id) return &p;
    }
    return nullptr;
}

EventSystem::Pointer* EventSystem::NewPointer(int id) {
    for (Pointer& p : pointers_) {
        if (!p.active) {
            // Resets the whole slot so that no press, hover or click count from its previous user
            // remains. When all slots are taken the result is nullptr and the callers skip that
            // pointer.
            p = Pointer{};
            p.active = true;
            p.data.pointerId = id;
            return &p;
        }
    }
    return nullptr;
}

void EventSystem::Hover(Pointer& p, Vector2 position) {
    PointerEventData& d = p.data;
    d.position = position;
    const RaycastHit hit = Raycast(position);
    d.pointerCurrentRaycast = hit.gameObject;
    GameObject* enter = FindHandler<IPointerEnterHandler>(hit.gameObject);
    GameObject* old = d.pointerEnter.get();
    if (enter == old) return;
    // Exit comes before enter. During the exit call pointerEnter still names the old object, while
    // pointerCurrentRaycast already names the new hit.
    Execute<IPointerExitHandler>(old, [&](IPointerExitHandler& h) { h.OnPointerExit(d); });
    d.pointerEnter = enter;
    Execute<IPointerEnterHandler>(enter, [&](IPointerEnterHandler& h) { h.OnPointerEnter(d); });
}

void EventSystem::Press(Pointer& p, Vector2 position, int button) {
    PointerEventData& d = p.data;
    d.button = button;
    d.position = position;
    d.pressPosition = position;
    d.delta = {};
    d.dragging = false;
    d.eligibleForClick = true;
    d.used = false;
    // Runs before the press is dispatched: it fills pointerCurrentRaycast, which the next line
    // reads, and makes enter arrive before down.
    Hover(p, position);
    GameObject* hit = d.pointerCurrentRaycast.get();

    GameObject* press = FindHandler<IPointerDownHandler>(hit);
    Execute<IPointerDownHandler>(press, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    // An object that handles only clicks gets no down call but is still remembered, since Release
    // compares it with the click target.
    if (press == nullptr) press = FindHandler<IPointerClickHandler>(hit);
    d.pointerPress = press;
    d.rawPointerPress = hit;
    // Looked up apart from the press, so pressing a button inside a draggable area can press the
    // button and later drag the area.
    d.pointerDrag = FindHandler<IDragHandler>(hit);
}

void EventSystem::Move(Pointer& p, Vector2 position) {
    PointerEventData& d = p.data;
    // Must be computed before position is overwritten.
    d.delta = position - d.position;
    d.position = position;
    GameObject* drag = d.pointerDrag.get();
    if (drag == nullptr) return;
    // Measured from the press point, not from the last move. With the default threshold of 10,
    // steps of 6 and then 5 pixels in one direction reach 11 and start the drag on the second.
    if (!d.dragging && (position - d.pressPosition).magnitude() >= dragThreshold_) {
        d.dragging = true;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        // Dragging something else than what was pressed lets go of the press: no click.
        GameObject* press = d.pointerPress.get();
        if (press != nullptr && press != drag) {
            Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
            d.pointerPress = nullptr;
            d.rawPointerPress = nullptr;
        }
        // The local press still holds the object from before the reset above, so a click survives
        // a drag only when one object takes both.
        d.eligibleForClick = d.eligibleForClick && press == drag;
    }
    if (d.dragging && d.delta != Vector2{}) {
        // Read again because OnBeginDrag may have destroyed the object. The move that starts a
        // drag also delivers its own delta here.
        if (GameObject* still = d.pointerDrag.get()) Execute<IDragHandler>(still, [&](IDragHandler& h) { h.OnDrag(d); });
    }
}

void EventSystem::Release(Pointer& p, Vector2 position) {
    PointerEventData& d = p.data;
    d.delta = position - d.position;
    d.position = position;
    // Only the hit is refreshed, not the hover: pointerEnter keeps its object, and ProcessTouches
    // sends the exit for fingers afterwards.
    const RaycastHit hit = Raycast(position);
    d.pointerCurrentRaycast = hit.gameObject;

    GameObject* press = d.pointerPress.get();
    Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    GameObject* clickTarget = FindHandler<IPointerClickHandler>(hit.gameObject);
    // Pressing A and releasing over B sends up to A and no click, because the click target is now
    // B. Up always comes before click.
    if (press != nullptr && press == clickTarget && d.eligibleForClick) {
        ++d.clickCount;
        Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    }
    if (d.dragging) {
        Execute<IEndDragHandler>(d.pointerDrag.get(), [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    }
    // Cleared after the handlers have run, so they can still read the press and drag state.
    d.dragging = false;
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    d.pointerDrag = nullptr;
}

void EventSystem::Scroll(Vector2 position, Vector2 delta) {
    const RaycastHit hit = Raycast(position);
    GameObject* target = FindHandler<IScrollHandler>(hit.gameObject);
    if (target == nullptr) return;
    // Wheel events use a temporary event and leave the pointer slots and any running drag
    // untouched.
    PointerEventData d;
    d.position = position;
    d.scrollDelta = delta;
    d.pointerCurrentRaycast = hit.gameObject;
    Execute<IScrollHandler>(target, [&](IScrollHandler& h) { h.OnScroll(d); });
}

void EventSystem::ProcessTouches() {
    // Marks for the sweep at the end: a finger slot still unseen there has disappeared from the
    // input.
    for (Pointer& p : pointers_) p.seen = false;
    const int n = input_.touchCount();
    for (int i = 0; i < n; ++i) {
        const Touch t = input_.GetTouch(i);
        Pointer* p = FindPointer(t.fingerId);
        if (t.phase == TouchPhase::Began) {
            if (p == nullptr) p = NewPointer(t.fingerId);
            if (p == nullptr) continue;
            Press(*p, t.position, 0);
        }
        // A touch whose start was never dispatched, for example because sendEvents_ was false at
        // the time, is ignored until it ends.
        if (p == nullptr) continue;
        p->seen = true;
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            // A cancelled touch still gets its up and end-drag calls, but no click.
            if (t.phase == TouchPhase::Canceled) p->data.eligibleForClick = false;
            // Applied before the release, so the last stretch of movement can still cross the
            // threshold and start a drag.
            Move(*p, t.position);
            Release(*p, t.position);
            // A lifted finger hovers over nothing, so its enter is closed here before the slot is
            // freed.
            Execute<IPointerExitHandler>(p->data.pointerEnter.get(), [&](IPointerExitHandler& h) { h.OnPointerExit(p->data); });
            p->active = false;
        } else if (t.position != p->data.position) {
            Move(*p, t.position);
        }
    }
    // A finger that vanished without an end (the touch table was reset) lets go quietly.
    for (Pointer& p : pointers_) {
        // Mouse slots have negative ids and are left alone, since they stay active between
        // presses.
        if (p.active && p.data.pointerId >= 0 && !p.seen) {
            p.data.eligibleForClick = false;
            Release(p, p.data.position);
            p.active = false;
        }
    }
}

void EventSystem::ProcessMouse() {
    const Vector2 pos = input_.realMousePosition();
    for (int b = 0; b < kMouseButtonCount; ++b) {
        const int id = MouseId(b);
        Pointer* p = FindPointer(id);
        if (p == nullptr) p = NewPointer(id);
        if (p == nullptr) continue;
        const bool down = input_.GetRealMouseButtonDown(b);
        const bool held = input_.GetRealMouseButton(b);
        const bool up = input_.GetRealMouseButtonUp(b);
        // Hover follows the left button's slot alone, and only while that button is idle and the
        // mouse has moved since the last call.
        if (b == 0 && !down && !held && !up && pos != lastMouse_) Hover(*p, pos);
        if (down) Press(*p, pos, b);
        // Press, move, release in this order lets a button that went down and up within one frame
        // still produce a full click.
        if (down || held || up) {
            if (pos != p->data.position) Move(*p, pos);
        }
        if (up) Release(*p, pos);
    }
    lastMouse_ = pos;
    const Vector2 wheel = input_.mouseScrollDelta();
    if (wheel != Vector2{}) Scroll(pos, wheel);
}

void EventSystem::Update(float /*dt*/, float /*unscaledDt*/) {
    input_.EnsureLatched();
    ApplyLayouts();
    // Checked after the layouts, so grids keep being placed while dispatch is off.
    if (!sendEvents_) return;
    ProcessTouches();
    // The mouse speaks only while no finger is down, so a touch is never seen twice.
    if (input_.touchCount() == 0) ProcessMouse();
}

}  // namespace Engine::UI
