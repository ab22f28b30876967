// A library for LD_PRELOAD that counts the GL draw calls and buffer swaps of a process and passes
// every call on unchanged. A copy of part of the back buffer to the window (glXCopySubBufferMESA,
// how a window that redraws only what changed shows a frame) counts as a swap: either shows one
// frame. The window benchmark reads the counts through dfGlDrawCalls and
// dfGlSwaps; with DF_GLCOUNT_STAMPS=<file> it also appends the CLOCK_MONOTONIC time of the first
// swap, and of the first swap after a draw call, to that file, so that a launcher can tell when
// the first drawn frame reached the screen. dfGlSwapTimes hands out the CLOCK_MONOTONIC times of
// the latest swaps, for the frame-rate and latency rows, and dfGlSwapCallTimes when each of them
// was asked for (the difference is the driver finishing the frame).

#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

// GL's own types, spelled out so that no GL header is needed.
using GLenum = unsigned int;
using GLint = int;
using GLsizei = int;
using DrawArrays = void (*)(GLenum, GLint, GLsizei);
using DrawElements = void (*)(GLenum, GLsizei, GLenum, const void*);
using SwapBuffers = void (*)(void*, unsigned long);
using CopySubBuffer = void (*)(void*, unsigned long, int, int, int, int);

std::atomic<uint64_t>& drawCount() {
    static std::atomic<uint64_t> count{0};
    return count;
}

std::atomic<uint64_t>& swapCount() {
    static std::atomic<uint64_t> count{0};
    return count;
}

template <typename Fn>
Fn next(const char* name) {
    void* p = dlsym(RTLD_NEXT, name);
    if (p == nullptr) {
        std::fprintf(stderr, "df-glcount: %s not found: %s\n", name, dlerror());
        std::abort();
    }
    return reinterpret_cast<Fn>(p);
}

constexpr std::size_t SWAP_TIMES = 1U << 14U;

using SwapTimes = std::array<int64_t, SWAP_TIMES>;

/// The times (ns) of the latest swaps, oldest overwritten first; written by the drawing thread.
SwapTimes& swapTimes() {
    static SwapTimes times{};
    return times;
}

/// When each of those swaps was called.
SwapTimes& swapCallTimes() {
    static SwapTimes times{};
    return times;
}

uint64_t copyTimes(const SwapTimes& times, uint64_t first, int64_t* out, uint64_t max) {
    const uint64_t count = swapCount().load();
    if (count > SWAP_TIMES && first < count - SWAP_TIMES) {
        first = count - SWAP_TIMES;
    }
    uint64_t n = 0;
    for (uint64_t i = first; i < count && n < max; ++i, ++n) {
        out[n] = times[i % SWAP_TIMES];
    }
    return n;
}

int64_t monotonicNanos() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

void stamp(const char* what) {
    const char* path = std::getenv("DF_GLCOUNT_STAMPS");
    if (path == nullptr || *path == '\0') {
        return;
    }
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    std::array<char, 96> line{};
    const int n = std::snprintf(line.data(), line.size(), "%s %lld\n", what,
                                static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec);
    const int fd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd >= 0 && n > 0) {
        const ssize_t written = write(fd, line.data(), static_cast<std::size_t>(n));
        (void)written;  // a lost stamp only leaves a gap in the trace
    }
    if (fd >= 0) {
        close(fd);
    }
}

/// Counts and stamps one frame shown by show().
template <typename Show>
void countShown(Show show) {
    static uint64_t draws_at_last_swap = 0;
    static bool drawn_frame_seen = false;
    const uint64_t swaps = swapCount().fetch_add(1);
    const uint64_t draws = drawCount().load();
    swapCallTimes()[swaps % SWAP_TIMES] = monotonicNanos();
    show();
    swapTimes()[swaps % SWAP_TIMES] = monotonicNanos();
    // Stamped after the swap returns: the frame has then been handed to the X server.
    if (swaps == 0) {
        stamp("first_swap");
    }
    if (!drawn_frame_seen && draws > draws_at_last_swap) {
        drawn_frame_seen = true;
        stamp("first_drawn_swap");
    }
    draws_at_last_swap = draws;
}

}  // namespace

extern "C" {

/// Copies the times (CLOCK_MONOTONIC nanoseconds, after the swap returned) of swaps number first
/// and later, up to max of them, into out; returns how many. Only the latest 16384 are kept.
__attribute__((visibility("default"))) uint64_t dfGlSwapTimes(uint64_t first, int64_t* out,
                                                              uint64_t max) {
    return copyTimes(swapTimes(), first, out, max);
}

/// The same for the times the swaps were called.
__attribute__((visibility("default"))) uint64_t dfGlSwapCallTimes(uint64_t first, int64_t* out,
                                                                  uint64_t max) {
    return copyTimes(swapCallTimes(), first, out, max);
}

/// Draw calls (glDrawArrays and glDrawElements) made so far.
__attribute__((visibility("default"))) uint64_t dfGlDrawCalls() { return drawCount().load(); }

/// Buffer swaps (glXSwapBuffers and glXCopySubBufferMESA) made so far.
__attribute__((visibility("default"))) uint64_t dfGlSwaps() { return swapCount().load(); }

__attribute__((visibility("default"))) void glDrawArrays(GLenum mode, GLint first, GLsizei count) {
    static const auto real = next<DrawArrays>("glDrawArrays");
    drawCount().fetch_add(1);
    real(mode, first, count);
}

__attribute__((visibility("default"))) void glDrawElements(GLenum mode, GLsizei count, GLenum type,
                                                           const void* indices) {
    static const auto real = next<DrawElements>("glDrawElements");
    drawCount().fetch_add(1);
    real(mode, count, type, indices);
}

__attribute__((visibility("default"))) void glXSwapBuffers(void* display, unsigned long drawable) {
    static const auto real = next<SwapBuffers>("glXSwapBuffers");
    countShown([&] { real(display, drawable); });
}

__attribute__((visibility("default"))) void glXCopySubBufferMESA(void* display,
                                                                 unsigned long drawable, int x,
                                                                 int y, int width, int height) {
    static const auto real = next<CopySubBuffer>("glXCopySubBufferMESA");
    countShown([&] { real(display, drawable, x, y, width, height); });
}

}  // extern "C"
