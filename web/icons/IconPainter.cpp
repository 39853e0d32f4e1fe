// Writes the page's icons into a folder: icon-192.png, icon-512.png and
// icon-maskable-512.png. Built and run by the browser build (under node).
//   icon_painter FOLDER
#include "web/icons/IconDrawing.hpp"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: icon_painter FOLDER\n");
        return 2;
    }
    struct Icon {
        const char* name;
        int size;
        bool maskable;
    };
    for (Icon icon : {Icon{"icon-192.png", 192, false}, Icon{"icon-512.png", 512, false},
                      Icon{"icon-maskable-512.png", 512, true}}) {
        const WebIcons::Picture picture = WebIcons::PaintIcon(icon.size, icon.maskable);
        const std::string file = std::string(argv[1]) + "/" + icon.name;
        if (!stbi_write_png(file.c_str(), picture.size, picture.size, 4, picture.rgba.data(), picture.size * 4)) {
            std::fprintf(stderr, "icon_painter: cannot write %s\n", file.c_str());
            return 1;
        }
    }
    return 0;
}
