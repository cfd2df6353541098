// The interface widgets plug into the tweens through their own accessors; this breaks the
// build, not a popup at run time, if either side renames them.

#include "platform/camera/camera.h"
#include "platform/tween/tween.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace {

using namespace Engine;

static_assert(detail::HasAlpha<UI::CanvasGroup>, "canvas groups fade through their alpha");
static_assert(detail::HasColor<UI::Image> && detail::HasColor<UI::Text>, "images and texts fade and tint through their colour");
static_assert(detail::HasAnchoredPosition<UI::RectTransform>, "rect transforms move by anchored position");
static_assert(detail::HasFieldOfView<Camera>, "cameras zoom through their field of view");

}  // namespace
