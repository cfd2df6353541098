#pragma once
// The user-interface seam: retained widgets as components on scene objects, laid out by
// RectTransforms under a Canvas, operated through the EventSystem, and read by the renderer
// through UiDrawList. Works headless: nothing here draws.
#include "platform/input/rect.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/event_trigger.h"
#include "platform/ui/graphic.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"
#include "platform/ui/slider.h"
#include "platform/ui/sprite_registry.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_builder.h"
#include "platform/ui/ui_draw_list.h"
#include "platform/ui/ui_event.h"
