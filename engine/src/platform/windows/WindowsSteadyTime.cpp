#include "platform/SteadyTime.h"

#include <windows.h>
// After windows.h, which it needs.
#include <timeapi.h>

namespace df {

namespace {

// Missing from MinGW-w64 10's headers; Windows 10 1803 and later (and wine) know it.
constexpr DWORD HIGH_RESOLUTION_TIMER = 0x2;

int64_t counterFrequency() {
    LARGE_INTEGER f{};
    QueryPerformanceFrequency(&f);  // never fails on Windows XP and later
    return f.QuadPart;
}

/// One waitable timer a thread, made on its first sleep: high-resolution where the system has
/// it, else a plain one with the system timer raised to 1 ms for the rest of the process.
class ThreadTimer {
public:
    ThreadTimer() {
        m_handle =
            CreateWaitableTimerExW(nullptr, nullptr, HIGH_RESOLUTION_TIMER, TIMER_ALL_ACCESS);
        if (m_handle == nullptr) {
            raiseTimerResolution();
            m_handle = CreateWaitableTimerExW(nullptr, nullptr, 0, TIMER_ALL_ACCESS);
        }
    }
    ~ThreadTimer() {
        if (m_handle != nullptr) {
            CloseHandle(m_handle);
        }
    }
    ThreadTimer(const ThreadTimer&) = delete;
    ThreadTimer& operator=(const ThreadTimer&) = delete;

    /// Waits about micros; false when the timer cannot be used.
    bool wait(int64_t micros) {
        if (m_handle == nullptr) {
            return false;
        }
        LARGE_INTEGER due{};
        due.QuadPart = -micros * 10;  // negative: relative, in 100 ns units
        return SetWaitableTimer(m_handle, &due, 0, nullptr, nullptr, FALSE) != 0 &&
               WaitForSingleObject(m_handle, INFINITE) == WAIT_OBJECT_0;
    }

private:
    static void raiseTimerResolution() {
        static const bool raised = timeBeginPeriod(1) == TIMERR_NOERROR;
        (void)raised;
    }

    HANDLE m_handle = nullptr;
};

}  // namespace

int64_t steadyMicros() {
    static const int64_t frequency = counterFrequency();
    LARGE_INTEGER c{};
    QueryPerformanceCounter(&c);
    // Whole seconds and the rest apart, so the product cannot overflow.
    return c.QuadPart / frequency * 1000000 + c.QuadPart % frequency * 1000000 / frequency;
}

void sleepUntilMicros(int64_t deadline) {
    thread_local ThreadTimer timer;
    // A timer may wake a little early: look at the clock again and sleep the rest.
    for (int64_t now = steadyMicros(); now < deadline; now = steadyMicros()) {
        if (!timer.wait(deadline - now)) {
            // Sleep cannot fail; rounded up so that it never returns early.
            Sleep(static_cast<DWORD>((deadline - now + 999) / 1000));
        }
    }
}

// The window's input on Windows is a message queue, not a handle to wait on here.
bool waitReadableUntil(int /*handle*/, int64_t /*deadline*/) { return false; }

}  // namespace df
