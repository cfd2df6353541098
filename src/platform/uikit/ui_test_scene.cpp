#include "platform/uikit/ui_test_scene.h"

#include "platform/runtime/world.h"
#include "platform/ui/sprite_registry.h"
#include "platform/ui/ui_builder.h"
#include "platform/uikit/ui_layout.h"

namespace Engine::UI {

void RegisterUiTestScene(World& world, const std::filesystem::path& contentDir) {
    world.RegisterScene(kUiTestSceneName, [layout = contentDir / kUiTestLayoutFile] {
        RegisterBuiltInSprites(SpriteRegistry::Install(World::Current()));
        // Faults are logged by the reader; the screen shows whatever could be built.
        (void)BuildUiLayoutFile(layout);
    });
}

}  // namespace Engine::UI
