/*
 * Finds the GL, GLX and Xlib entry points in the running process, then asks the current display
 * which GLX extensions it has. The constructor settles both flags once: each early return leaves
 * them false, so a missing function or context means whole-frame swaps.
 */
#include "platform/sfml/SubBufferCopy.h"

#include <cstring>
#include <dlfcn.h>

namespace df {

namespace {

template <typename F>
F lookUp(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
}

// Matches whole names in a space-separated list: GLX_EXT_swap_control must not be found inside
// GLX_EXT_swap_control_tear, where an underscore follows the match.
bool hasExtension(const char* list, const char* name) {
    const std::size_t length = std::strlen(name);
    for (const char* at = list; (at = std::strstr(at, name)) != nullptr; at += length) {
        const bool starts = at == list || at[-1] == ' ';
        const bool ends = at[length] == ' ' || at[length] == '\0';
        if (starts && ends) {
            return true;
        }
    }
    return false;
}

}  // namespace

SubBufferCopy::SubBufferCopy() {
    using QueryExtensions = const char* (*)(void*, int);
    using DefaultScreen = int (*)(void*);
    using ProcAddress = void* (*)(const unsigned char*);
    m_enable = lookUp<Enable>("glEnable");
    m_disable = lookUp<Enable>("glDisable");
    m_scissor = lookUp<Scissor>("glScissor");
    m_current_display = lookUp<CurrentDisplay>("glXGetCurrentDisplay");
    m_current_drawable = lookUp<CurrentDrawable>("glXGetCurrentDrawable");
    auto* query = lookUp<QueryExtensions>("glXQueryExtensionsString");
    auto* default_screen = lookUp<DefaultScreen>("XDefaultScreen");
    m_copy_sub_buffer = lookUp<CopySubBuffer>("glXCopySubBufferMESA");
    // libGL need not export an extension's function as a symbol, so GLX's own lookup is asked
    // next.
    if (m_copy_sub_buffer == nullptr) {
        if (auto* proc = lookUp<ProcAddress>("glXGetProcAddressARB")) {
            m_copy_sub_buffer = reinterpret_cast<CopySubBuffer>(
                proc(reinterpret_cast<const unsigned char*>("glXCopySubBufferMESA")));
        }
    }
    if (m_enable == nullptr || m_disable == nullptr || m_scissor == nullptr ||
        m_current_display == nullptr || m_current_drawable == nullptr || query == nullptr ||
        default_screen == nullptr) {
        return;
    }
    // The extension query needs a display, which exists here only while a GLX context is current.
    void* display = m_current_display();
    if (display == nullptr || m_current_drawable() == 0) {
        return;
    }
    const char* extensions = query(display, default_screen(display));
    if (extensions == nullptr) {
        return;
    }
    m_swap_control = hasExtension(extensions, "GLX_EXT_swap_control") ||
                     hasExtension(extensions, "GLX_MESA_swap_control") ||
                     hasExtension(extensions, "GLX_SGI_swap_control");
    // A non-null pointer is not enough: glXGetProcAddressARB may return a stub for a function the
    // driver lacks, so the extension must be listed too.
    m_available =
        m_copy_sub_buffer != nullptr && hasExtension(extensions, "GLX_MESA_copy_sub_buffer");
}

}  // namespace df
