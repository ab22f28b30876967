#include "platform/sfml/SubBufferCopy.h"

namespace df {

namespace {

// From GL/gl.h, kept here so that no GL header (and its X macros) is needed.
constexpr unsigned GL_SCISSOR_TEST = 0x0C11;

}  // namespace

void SubBufferCopy::clip(const GlRect& rect) const {
    m_enable(GL_SCISSOR_TEST);
    m_scissor(rect.x, rect.y, rect.width, rect.height);
}

void SubBufferCopy::unclip() const { m_disable(GL_SCISSOR_TEST); }

void SubBufferCopy::copy(const GlRect& rect) const {
    // The window may have been made again (fullscreen) since: ask for its drawable each time.
    m_copy_sub_buffer(m_current_display(), m_current_drawable(), rect.x, rect.y, rect.width,
                      rect.height);
}

}  // namespace df
