/*
 * Checks that the pixel buffer covers the dimensions, then encodes it through stb.
 */
#include <stb_image_write.h>

#include "platform/render/render.h"

namespace Engine {

bool SavePng(const FrameImage& image, const std::string& path) {
    // Casting width first computes the product in size_t, not int; oversized buffers pass.
    if (image.width <= 0 || image.height <= 0 || image.rgba.size() < static_cast<std::size_t>(image.width) * image.height * 4) return false;
    return stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4) != 0;
}

}  // namespace Engine
