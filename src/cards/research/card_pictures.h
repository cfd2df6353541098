#pragma once
// Generated card pictures and the marks of the research screens, so the collection is readable
// before card artwork exists: a rounded card in its family's colour with the initials of its
// title. A picture already registered under the card's sprite name (artwork) is kept.
#include <vector>

namespace Engine::UI {
class SpriteRegistry;
}

namespace VeldmarkStudio::Brannock {

class CardSetting;

inline constexpr float kCardPictureSize = 96.0f;  // pixels; the screens show it at 0.7 to 3 times

void RegisterCardPictures(Engine::UI::SpriteRegistry& registry, const std::vector<CardSetting*>& cards);
// The research screens' own pieces: "Research/Cell", "Research/Lock", "Research/Busy",
// "Research/Bar", "Research/Box", "Research/Coin", "Research/Gem",
// "Research/Soul", "Research/Confetti".
void RegisterResearchSprites(Engine::UI::SpriteRegistry& registry);

}  // namespace VeldmarkStudio::Brannock
