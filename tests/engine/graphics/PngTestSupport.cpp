/*
 * Decodes PNG bytes in memory into an RGBA bitmap, using a copy of stb_image private to this
 * source.
 */
#include "tests/engine/graphics/PngTestSupport.hpp"

// The library is compiled privately here; the parts not called stay unused.
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
#pragma GCC diagnostic pop

namespace TestSupport {

Engine::Bitmap DecodePng(std::span<const std::uint8_t> png) {
    Engine::Bitmap image;
    int channels = 0;
    // The final 4 asks for RGBA whatever the file holds; `channels` merely receives the file's own
    // count.
    stbi_uc* pixels =
        stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &image.width, &image.height, &channels, 4);
    if (!pixels) return {};
    // The pixels are copied out before stb's buffer is freed.
    image.rgba.assign(pixels, pixels + static_cast<std::size_t>(image.width) * image.height * 4);
    stbi_image_free(pixels);
    return image;
}

} // namespace TestSupport
