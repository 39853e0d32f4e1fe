#pragma once
// An RGBA picture in memory, rows from the top, and its PNG form.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace Engine {

struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; // 4 bytes per pixel, width x height, top row first

    bool Empty() const { return width <= 0 || height <= 0; }
};

// The PNG file of an image; empty for an empty image.
std::vector<std::uint8_t> EncodePng(const Bitmap& image);
// Writes the image as a PNG file, replacing any old one whole; false (and a
// log line naming the file) when it cannot be written or the image is empty.
bool SavePng(const Bitmap& image, const std::filesystem::path& path);

} // namespace Engine
