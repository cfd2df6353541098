/*
 * Holds the screen size in two file-level integers and stores a zero or negative dimension as 1.
 */
#include "platform/runtime/screen.h"

namespace Engine::Screen {

namespace {
int gWidth = 1280;
int gHeight = 720;
}  // namespace

int width() { return gWidth; }
int height() { return gHeight; }
void SetSize(int w, int h) {
    gWidth = w > 0 ? w : 1;
    gHeight = h > 0 ? h : 1;
}

}  // namespace Engine::Screen
