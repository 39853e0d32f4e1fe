// The demo world as a program of its own: demo_world [SECONDS [SEED]].
#include "examples/DemoWorld.hpp"

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    Examples::DemoSettings settings;
    try {
        // Text that is not a number, or one out of range, throws from the conversion and ends in
        // the usage message; left-out arguments keep the defaults.
        if (argc > 1) settings.seconds = std::stod(argv[1]);
        if (argc > 2) settings.seed = static_cast<std::uint32_t>(std::stoul(argv[2]));
    } catch (const std::exception&) {
        std::fprintf(stderr, "demo_world: usage: demo_world [SECONDS [SEED]]\n");
        return 2;
    }
    // Written as a negated comparison so that "nan", which stod accepts, is refused as well.
    if (argc > 3 || !(settings.seconds > 0)) {
        std::fprintf(stderr, "demo_world: usage: demo_world [SECONDS [SEED]] (SECONDS above 0)\n");
        return 2;
    }
    Examples::RunDemoWorld(settings, std::cout);
    return 0;
}
