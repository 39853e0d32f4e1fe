/*
 * Encodes pictures as PNG in memory with stb_image_write, then hands the bytes to the file layer.
 * Saving goes through the encoder, so both share its check of the picture, and an empty byte
 * vector is how the encoder reports failure.
 */
#include "engine/graphics/Bitmap.hpp"

#include "engine/base/Log.hpp"
#include "engine/base/Files.hpp"

// The library is compiled privately here; the parts this file does not call stay unused.
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace Engine {

std::vector<std::uint8_t> EncodePng(const Bitmap& image) {
    std::vector<std::uint8_t> png;
    // The product is taken in size_t, so 50000 x 50000 x 4 does not overflow int here; a shorter
    // buffer would be read past its end.
    if (image.Empty() || image.rgba.size() < static_cast<std::size_t>(image.width) * image.height * 4) return png;
    stbi_write_png_to_func(
        [](void* context, void* data, int size) {
            auto* out = static_cast<std::vector<std::uint8_t>*>(context);
            auto* bytes = static_cast<const std::uint8_t*>(data);
            // Appends, so the result is right however many pieces the data comes in.
            out->insert(out->end(), bytes, bytes + size);
        },
        &png, image.width, image.height, 4, image.rgba.data(), image.width * 4);
    return png;
}

bool SavePng(const Bitmap& image, const std::filesystem::path& path) {
    std::vector<std::uint8_t> png = EncodePng(image);
    // Returns before touching the path, so an existing file there stays as it was.
    if (png.empty()) {
        Log::Error("cannot write " + path.string() + ": there is no picture to write");
        return false;
    }
    return Files::WriteAllBytes(path, png);
}

} // namespace Engine
