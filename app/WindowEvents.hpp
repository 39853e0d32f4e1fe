#pragma once
// What a desktop window's or a browser page's events mean to the game:
// pointer and key events pass through; losing focus, iconifying or hiding
// the page pauses; getting them back resumes; closing quits.
#include "app/InputTimeline.hpp"
#include "engine/render/WindowEvent.hpp"

namespace App {
TimelineEvent TranslateWindowEvent(const Engine::WindowEvent& event);
} // namespace App
