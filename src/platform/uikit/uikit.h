#pragma once
// The ready-made interface kit on top of the widgets: popups that fade in over a dark backdrop,
// the opener that makes them from templates, and the faded scene change. Screens read from
// content layouts are in ui_layout.h, the development screen in ui_test_scene.h.
#include "platform/uikit/popup.h"
#include "platform/uikit/popup_opener.h"
#include "platform/uikit/scene_transition.h"
