#pragma once
// What a person sees on the screen, read the way the bot needs it: whether a named button is
// up, visible and answering, and where to touch it; the text of a named label. Nothing here
// presses anything or calls the game.
#include <optional>
#include <string>
#include <string_view>

#include "platform/math/vector.h"

namespace Engine {
class GameObject;
}

namespace Brannock::App::Autoplay {

// The named active object, or the one at a path below it ("Coin View/Amount"), or nothing.
[[nodiscard]] Engine::GameObject* FindOnScreen(std::string_view path);

// The object is active and not faded out (whether or not something covers it).
[[nodiscard]] bool IsShown(std::string_view path);

// The screen point at the middle of the named object's rectangle when a touch there would reach
// it: the object is active, shown (no canvas group above it fully transparent), its button (if it
// has one) answers, and nothing is drawn over that point.
[[nodiscard]] std::optional<Engine::Vector2> PressablePoint(std::string_view objectName);
// The same for an object already found (one of several of the same name, as a row's items).
[[nodiscard]] std::optional<Engine::Vector2> PressablePoint(const Engine::GameObject& object);

// The text of the named active label, or nothing.
[[nodiscard]] std::optional<std::string> LabelText(std::string_view objectName);

// The first number a label shows, read as a person reads "1,350 COINS" or "2 / 3": its digits up
// to the first blank or slash after them; nothing when it shows none.
[[nodiscard]] std::optional<long long> ShownNumber(std::string_view path);
// The same for a label already found (one of several of the same name, as a row's items).
[[nodiscard]] std::optional<long long> ShownNumber(const Engine::GameObject& label);

}  // namespace Brannock::App::Autoplay
