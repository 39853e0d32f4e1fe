#pragma once
// The game's icon, drawn from shapes: a fir tree on the camp's green with a
// gold coin for a sun. The maskable version keeps everything inside the
// middle 80 % circle that launchers may cut the icon to, on a full square
// of the background colour.
#include <cstdint>
#include <vector>

namespace WebIcons {

struct Picture {
    int size = 0;
    std::vector<std::uint8_t> rgba; // size x size pixels, rows from the top
};

Picture PaintIcon(int size, bool maskable);

} // namespace WebIcons
