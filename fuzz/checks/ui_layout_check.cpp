#include "checks/ui_layout_check.h"

#include <filesystem>

#include "platform/runtime/screen.h"
#include "platform/runtime/world.h"
#include "platform/ui/button.h"
#include "platform/ui/sprite_registry.h"
#include "platform/ui/ui_builder.h"
#include "platform/ui/ui_draw_list.h"
#include "platform/uikit/ui_layout.h"

#ifndef BRANNOCK_CONTENT_DIR
#error "BRANNOCK_CONTENT_DIR names the shipped content pack"
#endif

namespace Brannock::Fuzz {

UiLayoutReport CheckUiLayoutText(std::string_view text) {
    UiLayoutReport report;
    Engine::Screen::SetSize(1280, 720);
    Engine::World world;
    // The scenes a button may change to, as the game registers them (empty here: the change itself
    // and the fades are what a layout drives).
    for (const char* scene : {"0.Brannock-Title", "1.Brannock-Robby", "2.Brannock-Downtown", "3.Brannock-Harbor",
                              "4.Brannock-Farmland", "UiTest", "Sandbox"}) {
        world.RegisterScene(scene, [] {});
    }
    Engine::UI::RegisterBuiltInSprites(Engine::UI::SpriteRegistry::Install(world));
    // Sprite lists are named relative to the shipped screens' folder.
    const Engine::UI::UiLayout layout =
        Engine::UI::BuildUiLayout(text, "fuzz_layout.json", std::filesystem::path(BRANNOCK_CONTENT_DIR) / "ui");
    report.canvases = static_cast<int>(layout.canvases.size());
    report.faults = layout.faults;
    for (const std::string& fault : layout.faults) {
        if (fault.empty()) {
            report.violation = "an empty fault line";
            break;
        }
    }
    for (const auto* canvas : layout.canvases) {
        if (canvas == nullptr && report.violation.empty()) report.violation = "a null canvas in the built layout";
    }
    // Layout groups, widgets and popups do their work over the first frames and in the draw list.
    world.StepFrames(3);
    Engine::UI::UiDrawList list;
    list.Build(world);
    // Then a few presses, as a player would: buttons open and close the layout's popups and change
    // scenes. Looked up again after each press, since a press may destroy buttons.
    constexpr int kPresses = 6;
    for (int press = 0; press < kPresses; ++press) {
        const std::vector<Engine::UI::Button*> buttons = world.FindObjectsOfType<Engine::UI::Button>();
        if (buttons.empty()) break;
        Engine::UI::Button* button = buttons[static_cast<std::size_t>(press) % buttons.size()];
        if (button->IsInteractable()) button->onClick.Invoke();
        world.StepFrames(10);
        list.Build(world);
    }
    return report;
}

}  // namespace Brannock::Fuzz
