#pragma once
// The research screens as registered popup templates: the card collection with its selected-card
// panel and research slots, the research popup, the cancel and slot-purchase confirmations and
// the result popup. Object names of the buttons are in research_ui_names.h.
#include <cstdint>
#include <vector>

namespace Engine {
class World;
}

namespace VeldmarkStudio::Brannock {

struct ResearchScreensContent {
    std::vector<std::int32_t> slotPrices;  // coin price of the 2nd, 3rd, ... research slot
};

// Registers the five templates (again: replaces them) and the screens' sprites. The collection
// makes one grid cell per card of the scene's UICardPresenter when it is opened.
void RegisterCardResearchTemplates(Engine::World& world, const ResearchScreensContent& content);

}  // namespace VeldmarkStudio::Brannock
