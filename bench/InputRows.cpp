/*
 * Measures what reading the window's input between steps gains and costs. For latency, a second
 * thread injects key presses through its own X connection while the calling thread steps the
 * engine; an object in the world logs each press, and the log is then paired by index with the
 * send times. For cost, a measurement supplied by the caller runs with and without the reading
 * between steps. Whatever cannot be measured still prints a row that says why.
 */
#include "InputRows.h"

#include "BenchSupport.h"
#include "EngineClock.h"
#include "df/EventKeyboard.h"
#include "df/GameManager.h"
#include "df/Object.h"
#include "df/Solidness.h"

#if DF_BENCH_HAS_XTEST
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#endif

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace dfbench {

#if DF_BENCH_HAS_XTEST
namespace {

// Send times are subtracted from engine times further down, so both must count microseconds on the
// same clock.
int64_t nowMicros() { return monotonicNanos() / 1000; }

void sleepMicros(int64_t us) { std::this_thread::sleep_for(std::chrono::microseconds(us)); }

/// Keeps, for each press of the left arrow key, its stamp and when the step delivered it.
class PressLog : public df::Object {
public:
    struct Press {
        int64_t stamp = 0;      ///< EventKeyboard::getTime
        int64_t delivered = 0;  ///< the engine clock in the step's input phase
    };

    PressLog() {
        setType("PressLog");
        setSolidness(df::SPECTRAL);
        registerInterest(df::KEYBOARD_EVENT);
    }
    int eventHandler(const df::Event* p_e) override {
        const auto* p_key = dynamic_cast<const df::EventKeyboard*>(p_e);
        // Releases are injected too, so they are filtered out here; otherwise the log would hold
        // two entries for one press.
        if (p_key == nullptr || p_key->getKey() != df::Keyboard::LEFTARROW ||
            p_key->getKeyboardAction() != df::KEY_PRESSED) {
            return 0;
        }
        presses().push_back({p_key->getTime(), df::GM().getTime()});
        return 1;
    }
    // The list is static, so it can be read without the object, but it also keeps its entries from
    // one run to the next.
    static std::vector<Press>& presses() {
        static std::vector<Press> list;
        return list;
    }
};

std::string medianAndP99(const Spread& s) {
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), "median %.2f ms, p99 %.2f ms", s.median, s.p99);
    return text.data();
}

}  // namespace
#endif

void readInputOnceAStep() { df::EngineClock::get().setInputPump(nullptr); }

void printKeyStampRows(int presses) {
    const char* row = "input: XTest key press to its stamp (engine window, real clock)";
#if !DF_BENCH_HAS_XTEST
    (void)presses;
    printRow(row, "not measured: built without the XTest library (libxtst-dev)", "", "", "", "-");
#else
    Display* p_display = XOpenDisplay(nullptr);
    int event_base = 0;
    int error_base = 0;
    int major = 0;
    int minor = 0;
    if (p_display == nullptr ||
        !XTestQueryExtension(p_display, &event_base, &error_base, &major, &minor)) {
        printRow(row, "not measured: no X display with the XTest extension", "", "", "", "-");
        if (p_display != nullptr) {
            XCloseDisplay(p_display);
        }
        return;
    }
    // Declared before the engine session, so the directory is destroyed after it.
    const ScratchDir dir;
    df::Configuration config = headlessConfig(dir.path());
    // Injected keys need a real window to arrive in, and the injector sleeps in real time, so the
    // steps must follow the real clock as well.
    config.display = df::Configuration::Display::WINDOW;
    config.clock = df::Configuration::ClockMode::REAL;
    const EngineSession engine(config);
    if (!engine.ok()) {
        printRow(row, "not measured: the engine did not open a window", "", "", "", "-");
        XCloseDisplay(p_display);
        return;
    }
    new PressLog;
    // Presses left from an earlier call would upset the count check below.
    PressLog::presses().clear();
    for (int i = 0; i < 10; ++i) {
        df::GM().step();  // the window maps and takes the focus
    }
    const KeyCode left = XKeysymToKeycode(p_display, XK_Left);
    std::vector<int64_t> sent;
    std::atomic<bool> done{false};
    // Presses 41 ms apart (no whole number of steps) land at every moment of a step in turn.
    std::thread injector([&] {
        // Until the join, only this thread touches p_display and sent, so neither needs a lock;
        // done is the one variable both threads use, hence atomic.
        for (int i = 0; i < presses; ++i) {
            sleepMicros(21000);
            // Taken before the event is sent, so the latency includes the way through the X
            // server.
            sent.push_back(nowMicros());
            XTestFakeKeyEvent(p_display, left, True, CurrentTime);
            // Without the flush the request could wait in Xlib's buffer, and that delay would
            // count as latency.
            XFlush(p_display);
            sleepMicros(20000);
            XTestFakeKeyEvent(p_display, left, False, CurrentTime);
            XFlush(p_display);
        }
        done = true;
    });
    while (!done) {
        df::GM().step();
    }
    injector.join();
    // The last events may still be on their way when the injector ends; these steps give them time
    // to be delivered.
    for (int i = 0; i < 5; ++i) {
        df::GM().step();
    }
    XCloseDisplay(p_display);
    const std::vector<PressLog::Press>& got = PressLog::presses();
    // Entry i of one list is compared with entry i of the other, so a single lost or extra press
    // would shift all later pairs. Unequal counts therefore give no figures at all.
    if (got.size() != sent.size()) {
        std::array<char, 96> text{};
        std::snprintf(text.data(), text.size(), "not measured: %zu presses sent, %zu received",
                      sent.size(), got.size());
        printRow(row, text.data(), "", "", "", "-");
        return;
    }
    std::vector<double> stamped;
    std::vector<double> per_step;
    for (std::size_t i = 0; i < sent.size(); ++i) {
        // Microseconds to milliseconds: a press sent at 5000 and stamped at 6500 gives 1.5 ms. If
        // its step delivered it at 21000, the line below gives 16 ms.
        stamped.push_back(static_cast<double>(got[i].stamp - sent[i]) / 1000.0);
        per_step.push_back(static_cast<double>(got[i].delivered - sent[i]) / 1000.0);
    }
    const Spread s = spreadOf(stamped);
    const Spread step = spreadOf(per_step);
    printRow(row, medianAndP99(s) + " (" + std::to_string(sent.size()) + " presses)",
             medianAndP99(step) + " read once a step (in the step's input phase)", "",
             "<= 2 ms median, <= 4 ms p99", metText(s.median <= 2.0 && s.p99 <= 4.0));
#endif
}

void printInputCpuRow(
    const char* row,
    const std::function<double(const std::function<void()>& after_start_up)>& measure) {
    // 1.0 is the top of the share's range, so the first round's result replaces it.
    double reading = 1.0;
    double once = 1.0;
    for (int round = 0; round < 2; ++round) {
        const double a = measure([] {});
        const double b = measure(readInputOnceAStep);
        if (a < 0.0 || b < 0.0) {
            printRow(row, "not measured: the engine did not start", "", "", "", "-");
            return;
        }
        // Other load on the machine tends to raise a share, so the lower of two runs is the
        // steadier figure. Runs of 0.052 and 0.050 against 0.041 and 0.043 leave 0.050 and 0.041:
        // +0.90 % of a core, within the goal of 2 %.
        reading = std::min(reading, a);
        once = std::min(once, b);
    }
    std::array<char, 96> figure{};
    std::snprintf(figure.data(), figure.size(), "%.1f %% CPU (%+.2f %% of a core)", reading * 100.0,
                  (reading - once) * 100.0);
    std::array<char, 96> reference{};
    std::snprintf(reference.data(), reference.size(), "%.1f %% CPU reading once a step",
                  once * 100.0);
    printRow(row, figure.data(), reference.data(), "", "<= +2 % of a core",
             metText(reading - once <= 0.02));
}

}  // namespace dfbench
