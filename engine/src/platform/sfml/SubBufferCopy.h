#pragma once

namespace df {

/// A window pixel rectangle in OpenGL's convention: x and y from the window's bottom-left corner.
struct GlRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

/// Shows part of the window's back buffer without swapping it (GLX_MESA_copy_sub_buffer).
///
/// A swap leaves the back buffer undefined, so every frame must be drawn whole. Copying from the
/// back buffer instead leaves it holding the picture on screen, so the next frame need only
/// redraw, clipped to a scissor, where it differs: under a software driver, whose cost grows with
/// the pixels it touches, that makes a frame where a few things moved cost about those things.
///
/// The GL functions are looked up in the process (libGL is loaded with SFML's window module), so
/// no GL library is on the engine's link line; where the extension is missing (not GLX, or a
/// driver without it) available() is false and the window swaps whole frames as usual.
/// platform/x11/ looks the GLX functions up; on Windows (platform/windows/) it is never there.
class SubBufferCopy {
public:
    /// Looks at the context current on this thread, which must be the window's.
    SubBufferCopy();

    [[nodiscard]] bool available() const { return m_available; }
    /// Whether the driver can make swaps wait for the vertical blank. Assumed where it cannot be
    /// asked (not GLX): Windows drivers have it.
    [[nodiscard]] bool hasSwapControl() const { return m_swap_control; }

    /// Clips the drawing that follows to rect, until unclip().
    void clip(const GlRect& rect) const;
    void unclip() const;
    /// Copies rect of the back buffer to the window; the back buffer keeps its contents.
    void copy(const GlRect& rect) const;

private:
    using Enable = void (*)(unsigned);
    using Scissor = void (*)(int, int, int, int);
    using CurrentDisplay = void* (*)();
    using CurrentDrawable = unsigned long (*)();
    using CopySubBuffer = void (*)(void*, unsigned long, int, int, int, int);

    bool m_available = false;
    bool m_swap_control = false;
    Enable m_enable = nullptr;
    Enable m_disable = nullptr;
    Scissor m_scissor = nullptr;
    CurrentDisplay m_current_display = nullptr;
    CurrentDrawable m_current_drawable = nullptr;
    CopySubBuffer m_copy_sub_buffer = nullptr;
};

}  // namespace df
