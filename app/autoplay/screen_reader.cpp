/*
 * Answers questions about the live screen by finding an object and then narrowing it down by
 * active state, opacity, rectangle and hit test. The overloads that take a name resolve it with
 * FindOnScreen and share their checks with the ones that take an object. Nothing is kept between
 * calls, so an answer holds only for the moment it was asked. A step that fails ends the query
 * with null, false or an empty optional.
 */
#include "autoplay/screen_reader.h"

#include "platform/runtime/game_object.h"
#include "platform/runtime/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace Brannock::App::Autoplay {

namespace {

// Below this a widget cannot be made out.
constexpr float kVisibleAlpha = 0.05f;

// Opacity multiplies up the parents: two nested groups at 0.2 each give 0.04, which counts as
// hidden though neither group alone would.
bool Shown(const Engine::GameObject& object) {
    float alpha = 1.0f;
    for (const Engine::Transform* t = object.transform(); t != nullptr; t = t->parent()) {
        if (const auto* group = t->gameObject()->GetComponent<Engine::UI::CanvasGroup>()) alpha *= group->alpha();
    }
    return alpha >= kVisibleAlpha;
}

// The hit may be a child, such as the label on a button, so the walk goes up from the hit until it
// meets the object. A null hit gives false.
bool IsSelfOrBelow(const Engine::GameObject* hit, const Engine::GameObject& object) {
    for (const Engine::Transform* t = hit != nullptr ? hit->transform() : nullptr; t != nullptr; t = t->parent()) {
        if (t == object.transform()) return true;
    }
    return false;
}

std::optional<std::string> TextOf(const Engine::GameObject& object) {
    if (!object.activeInHierarchy()) return std::nullopt;
    const auto* text = object.GetComponent<Engine::UI::Text>();
    if (text == nullptr) return std::nullopt;
    return text->text();
}

}  // namespace

Engine::GameObject* FindOnScreen(std::string_view path) {
    const auto slash = path.find('/');
    // Without a slash the whole path is the name. "Coin View/Amount" finds "Coin View" first and
    // then looks for "Amount" from its transform; if that fails, no other object called "Coin
    // View" is tried.
    Engine::GameObject* first = Engine::GameObject::Find(path.substr(0, slash));
    if (first == nullptr || slash == std::string_view::npos) return first;
    Engine::Transform* below = first->transform()->Find(path.substr(slash + 1));
    return below != nullptr ? below->gameObject() : nullptr;
}

bool IsShown(std::string_view path) {
    const Engine::GameObject* object = FindOnScreen(path);
    return object != nullptr && object->activeInHierarchy() && Shown(*object);
}

std::optional<Engine::Vector2> PressablePoint(std::string_view objectName) {
    const Engine::GameObject* object = FindOnScreen(objectName);
    if (object == nullptr) return std::nullopt;
    return PressablePoint(*object);
}

std::optional<Engine::Vector2> PressablePoint(const Engine::GameObject& object) {
    if (!object.activeInHierarchy()) return std::nullopt;
    const Engine::UI::RectTransform* rect = Engine::UI::RectTransform::Of(object);
    if (rect == nullptr || !Shown(object)) return std::nullopt;
    if (const auto* button = object.GetComponent<Engine::UI::Button>(); button != nullptr && !button->IsInteractable()) return std::nullopt;
    const Engine::Rect r = rect->GetScreenRect();
    if (r.width < 1.0f || r.height < 1.0f) return std::nullopt;
    const Engine::Vector2 centre = r.center();
    const Engine::UI::EventSystem* events = Engine::UI::EventSystem::Current();
    // With no event system a touch has nobody to deliver it, so the point is not pressable.
    if (events == nullptr || !IsSelfOrBelow(events->Raycast(centre).gameObject, object)) return std::nullopt;
    return centre;
}

std::optional<std::string> LabelText(std::string_view objectName) {
    const Engine::GameObject* object = FindOnScreen(objectName);
    if (object == nullptr) return std::nullopt;
    return TextOf(*object);
}

namespace {

// The first number in a text, as ShownNumber reads it.
std::optional<long long> NumberIn(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    // Digits only: a thousands separator of any locale, a unit after the number.
    long long value = 0;
    bool any = false;
    for (const char c : *text) {
        if (c >= '0' && c <= '9') {
            // Tested before the digit is added, so the result never passes 1,000,000,000,009 and
            // cannot overflow. A longer number gives nothing rather than a cut-off value.
            if (value > 100'000'000'000LL) return std::nullopt;
            value = value * 10 + (c - '0');
            any = true;
        } else if (any && (c == ' ' || c == '/')) {
            // "1,350 COINS" skips the comma and stops at the blank with 1350. Blanks before the
            // first digit do not stop the scan.
            break;
        }
    }
    if (!any) return std::nullopt;
    return value;
}

}  // namespace

std::optional<long long> ShownNumber(std::string_view path) { return NumberIn(LabelText(path)); }

std::optional<long long> ShownNumber(const Engine::GameObject& label) { return NumberIn(TextOf(label)); }

}  // namespace Brannock::App::Autoplay
