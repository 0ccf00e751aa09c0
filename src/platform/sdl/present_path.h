#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quarlow {

// How the window shows the screen: scaled by the game itself into the window's framebuffer,
// with no GL at all, or drawn by the GPU through SDL's accelerated renderer.
enum class PresentPath { framebuffer, accelerated };

std::string_view presentPathName(PresentPath path);

// The path a name asks for: "framebuffer" or "accelerated" (any case); nothing for any other
// name, "auto" or an empty one.
std::optional<PresentPath> presentPathNamed(std::string_view name);

// What the choice at start-up knows about the machine, gathered without touching GL.
struct PresentFacts {
    std::optional<PresentPath> forced;  // asked for by a setting or QUARLOW_PRESENT
    bool softwareGlAsked = false;       // LIBGL_ALWAYS_SOFTWARE is set to a true value
    bool gpuDevice = false;             // a GPU device node this process may open
};

struct PresentChoice {
    PresentPath path = PresentPath::framebuffer;
    std::string reason;  // for the debug line
};

// Accelerated only where a GPU may render: forced paths win, then software GL asked for or
// no GPU device means the framebuffer. Where the accelerated renderer turns out to run on a
// software rasteriser after all, the window drops it (see softwareRasteriser).
PresentChoice choosePresentPath(const PresentFacts& facts);

// The facts of this process: its environment and the device nodes it can open. A
// QUARLOW_PRESENT that names no path is warned about on standard error and ignored.
PresentFacts presentFacts(std::optional<PresentPath> setting);

// Whether a GL renderer's name (GL_RENDERER) names a rasteriser that runs on the CPU.
bool softwareRasteriser(std::string_view rendererName);

// Whether QUARLOW_DEBUG asks for the window's debug lines on standard error.
bool debugLinesWanted();

}  // namespace quarlow
