#pragma once
// Screens as content: a JSON layout of canvases, widgets, popup templates and the kit's
// connections (a button that opens a popup, closes its popup or changes scene), built into the
// current world. content/ui/README.md describes the format. Faults name the file, the element
// and the field, keep the bad text, and fall back to a safe default; the rest is still built.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {
class GameObject;
}

namespace Engine::UI {

class Canvas;

struct UiLayout {
    std::vector<Canvas*> canvases;
    // Inactive popup templates, under one inactive holder object.
    std::vector<GameObject*> templates;
    std::vector<std::string> faults;  // each also logged as an error
};

// Builds a layout from JSON text; `baseDir` resolves the sprite lists it names.
UiLayout BuildUiLayout(std::string_view jsonText, std::string_view sourceName, const std::filesystem::path& baseDir);
// The same from a file; a file that cannot be read is one fault and builds nothing.
UiLayout BuildUiLayoutFile(const std::filesystem::path& file);

}  // namespace Engine::UI
