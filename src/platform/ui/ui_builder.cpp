/*
 * Assembles ready-made widgets as small trees of scene objects. Each builder goes through
 * CreateUiObject, which gives the object its RectTransform and placement, and then adds graphics,
 * children and the controlling component. Controllers are linked to their parts once those parts
 * exist. The sprites are referred to by name only, and RegisterBuiltInSprites supplies the
 * definitions behind those names.
 */
#include "platform/ui/ui_builder.h"

#include "platform/runtime/game_object.h"
#include "platform/runtime/transform.h"
#include "platform/runtime/world.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite_registry.h"

namespace Engine::UI {

// Copies the spec as it stands. RectSpec::Fill(6), for example, gives anchors (0,0) to (1,1) and a
// size delta of (-12,-12), which is 6 units off each side.
void Place(RectTransform& rect, const RectSpec& place) {
    rect.SetAnchors(place.anchorMin, place.anchorMax);
    rect.SetPivot(place.pivot);
    rect.SetAnchoredPosition(place.position);
    rect.SetSizeDelta(place.size);
}

GameObject* CreateUiObject(std::string name, Transform* parent, const RectSpec& place) {
    GameObject* go = World::Current().CreateGameObject(std::move(name), parent);
    go->SetLayer(Layers::UI);
    // Placed before the object is returned, so components that callers add next find a
    // RectTransform with its final placement.
    Place(*go->AddComponent<RectTransform>(), place);
    return go;
}

Canvas* CreateCanvas(std::string name, int sortingOrder) {
    // No placement is passed, so the canvas object gets the default RectSpec::Fill() with no
    // inset.
    GameObject* go = CreateUiObject(std::move(name), nullptr);
    Canvas* c = go->AddComponent<Canvas>();
    c->SetSortingOrder(sortingOrder);
    return c;
}

Image* CreateImage(Transform* parent, std::string name, const RectSpec& place, std::string_view sprite, Color color) {
    GameObject* go = CreateUiObject(std::move(name), parent, place);
    return go->AddComponent<Image>(sprite, color);
}

Text* CreateText(Transform* parent, std::string name, const RectSpec& place, std::string_view text, int fontSize, Color color,
                 TextAnchor alignment) {
    GameObject* go = CreateUiObject(std::move(name), parent, place);
    Text* t = go->AddComponent<Text>(text, fontSize, color);
    t->SetAlignment(alignment);
    return t;
}

Button* CreateButton(Transform* parent, std::string name, const RectSpec& place, std::string_view label, std::string_view sprite,
                     int fontSize) {
    GameObject* go = CreateUiObject(std::move(name), parent, place);
    go->AddComponent<Image>(sprite);
    Button* b = go->AddComponent<Button>();
    if (!label.empty()) {
        Text* t = CreateText(go->transform(), "Text", RectSpec::Fill(4.0f), label, fontSize, Color(0.1f, 0.1f, 0.12f, 1.0f));
        // The label lies over the button, so it is taken out of pointer hits and the background
        // image receives them.
        t->SetRaycastTarget(false);
    }
    return b;
}

Toggle* CreateToggle(Transform* parent, std::string name, const RectSpec& place, std::string_view label, bool isOn) {
    GameObject* go = CreateUiObject(std::move(name), parent, place);
    go->AddComponent<Image>("UI/Background");
    Toggle* toggle = go->AddComponent<Toggle>(isOn);
    Image* check = CreateImage(go->transform(), "Checkmark", RectSpec::Fill(6.0f), "UI/Checkmark");
    check->SetRaycastTarget(false);
    // SetGraphic applies the current value at once, so a toggle built with isOn false starts with
    // its check mark disabled.
    toggle->SetGraphic(check);
    if (!label.empty()) {
        // Both anchors lie on the toggle's right edge and span its height, and the pivot is at the
        // label's left middle. The label therefore runs from 12 to 332 units right of the toggle,
        // outside its rectangle.
        const RectSpec labelSpec{{1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.5f}, {12.0f, 0.0f}, {320.0f, 0.0f}};
        Text* t = CreateText(go->transform(), "Label", labelSpec, label, 24, Color::white(), TextAnchor::MiddleLeft);
        t->SetRaycastTarget(false);
    }
    return toggle;
}

Slider* CreateSlider(Transform* parent, std::string name, const RectSpec& place, float minValue, float maxValue, float value) {
    GameObject* go = CreateUiObject(std::move(name), parent, place);
    go->AddComponent<Image>("UI/Background");
    GameObject* fillArea = CreateUiObject("Fill Area", go->transform(), RectSpec::Fill(4.0f));
    Image* fill = CreateImage(fillArea->transform(), "Fill", RectSpec::Fill(), "UI/Fill");
    fill->SetRaycastTarget(false);
    GameObject* handleArea = CreateUiObject("Handle Slide Area", go->transform(), RectSpec::Fill(4.0f));
    // The handle is as wide as the slider is high. For a height of 24, the handle area is 24 - 8 =
    // 16 high and the handle adds 8, giving a 24 by 24 knob. This needs a spec whose two y anchors
    // are equal, since otherwise size.y is a difference from the parent's height.
    const float h = place.size.y;
    Image* handle = CreateImage(handleArea->transform(), "Handle", {{0.0f, 0.0f}, {0.0f, 1.0f}, {0.5f, 0.5f}, {}, {h, 8.0f}}, "UI/Knob");
    handle->SetRaycastTarget(false);
    Slider* s = go->AddComponent<Slider>();
    // rectTransform() can be null here, in which case the component is looked up on the object
    // itself.
    s->SetFillRect(fill->rectTransform() != nullptr ? fill->rectTransform() : RectTransform::Of(*fill->gameObject()));
    s->SetHandleRect(RectTransform::Of(*handle->gameObject()));
    // The limits go in before the value, so a start value of 50 for a range of 0 to 100 is not set
    // while the slider still has its earlier range. Listeners are not told about the start value.
    s->SetMinValue(minValue);
    s->SetMaxValue(maxValue);
    s->SetValueWithoutNotify(value);
    return s;
}

ScrollRect* CreateScrollView(Transform* parent, std::string name, const RectSpec& place, GridLayoutGroup** grid) {
    GameObject* go = CreateUiObject(std::move(name), parent, place);
    go->AddComponent<Image>("UI/Background", Color(1.0f, 1.0f, 1.0f, 0.6f));
    GameObject* viewport = CreateUiObject("Viewport", go->transform(), RectSpec::Fill(6.0f));
    viewport->AddComponent<RectMask>();
    // Anchored along the viewport's top edge with the pivot at the top left, so the content is as
    // wide as the viewport and a change of height moves its bottom edge. The 300 is a starting
    // height.
    GameObject* content = CreateUiObject("Content", viewport->transform(), {{0.0f, 1.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}, {}, {0.0f, 300.0f}});
    GridLayoutGroup* g = content->AddComponent<GridLayoutGroup>();
    g->SetFitContentSize(true);
    // The grid is handed out only on request; callers that pass nullptr get just the scroll view.
    if (grid != nullptr) *grid = g;
    ScrollRect* sr = go->AddComponent<ScrollRect>();
    sr->SetViewport(RectTransform::Of(*viewport));
    sr->SetContent(RectTransform::Of(*content));
    return sr;
}

void RegisterBuiltInSprites(SpriteRegistry& registry) {
    // Every definition is marked Generated, so its look comes from the shape, colours and border
    // given here.
    const auto shape = [&](const char* name, SpriteShape s, Vector2 size, Color color, float radius, Color border, float borderWidth) {
        SpriteDef d;
        d.name = name;
        d.source = SpriteSource::Generated;
        d.shape = s;
        d.size = size;
        d.color = color;
        d.cornerRadius = radius;
        d.borderColor = border;
        d.borderWidth = borderWidth;
        registry.Register(std::move(d));
    };
    const Color edge(0.12f, 0.14f, 0.2f, 1.0f);
    // The names must match the strings used by the builders and their default arguments; an image
    // whose name is not registered ends up with kNoSprite.
    shape("UI/Panel", SpriteShape::RoundedRectangle, {64, 64}, Color(0.16f, 0.19f, 0.27f, 1.0f), 12.0f, edge, 2.0f);
    shape("UI/Button", SpriteShape::RoundedRectangle, {160, 48}, Color(0.93f, 0.76f, 0.29f, 1.0f), 10.0f, Color(0.55f, 0.42f, 0.1f, 1.0f), 2.0f);
    shape("UI/Background", SpriteShape::RoundedRectangle, {64, 64}, Color(0.3f, 0.33f, 0.42f, 1.0f), 8.0f, edge, 2.0f);
    shape("UI/Checkmark", SpriteShape::RoundedRectangle, {32, 32}, Color(0.36f, 0.85f, 0.45f, 1.0f), 6.0f, Color::clear(), 0.0f);
    // The radius of 16 is half of the 32 by 32 size.
    shape("UI/Knob", SpriteShape::Circle, {32, 32}, Color(0.95f, 0.95f, 0.97f, 1.0f), 16.0f, edge, 2.0f);
    shape("UI/Fill", SpriteShape::RoundedRectangle, {32, 16}, Color(0.33f, 0.62f, 0.95f, 1.0f), 6.0f, Color::clear(), 0.0f);
    shape("UI/White", SpriteShape::Rectangle, {4, 4}, Color::white(), 0.0f, Color::clear(), 0.0f);
}

}  // namespace Engine::UI
