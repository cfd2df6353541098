#pragma once
// Scene-side drawing state: materials, renderers, lines, projectors, the sun, fog and sky, and
// procedural bodies for characters and monsters. Nothing here draws; the window's renderer
// reads it each frame.
#include "platform/graphics/body_builder.h"
#include "platform/graphics/material.h"
#include "platform/graphics/render_settings.h"
#include "platform/graphics/renderers.h"
