#include "platform/render/ui_canvas_draw.h"

namespace Engine::RenderDetail {

void DrawOverlayHooks(World& /*world*/) {}

}  // namespace Engine::RenderDetail
