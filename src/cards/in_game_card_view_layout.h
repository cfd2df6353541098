#pragma once
// The look of the in-game card view: the popup (list on the left, the focused card's details on
// the right, a close button) and the list item, built in code until artwork exists.
#include <span>

namespace Engine {
class GameObject;
class Transform;
class World;
}  // namespace Engine

namespace VeldmarkStudio::Brannock {
class CardSetting;
}

namespace VeldmarkStudio::Brannock::UI {

inline constexpr const char* kInGameCardViewItemTemplate = "InGameCardView Item";

// Registers the item template (once per world) and, for every card of the stage lists whose
// picture the sprite registry lacks, a generated tile coloured by the card's kind.
void RegisterInGameCardViewTemplates(Engine::World& world);
void RegisterCardPictures(std::span<CardSetting* const> cards);

// The popup object (active) under `parent`, with its presenter, view, list row and close button.
Engine::GameObject* BuildInGameCardViewPopup(Engine::Transform* parent);

}  // namespace VeldmarkStudio::Brannock::UI
