#include "platform/LoopPriority.h"

#include <algorithm>
#include <cerrno>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace df {

namespace {

// A low real-time priority: above every ordinary thread, below the kernel's own and the sound
// server's (which take 5 to 20 or more), so that the loop never delays the audio it paces.
constexpr int LOOP_RT_PRIORITY = 2;

// The RLIMIT_RTPRIO or RLIMIT_NICE soft limit (99 for no limit), or 0 when it cannot be read.
rlim_t softLimit(int resource) {
    rlimit limit{};
    if (getrlimit(resource, &limit) != 0) {
        return 0;
    }
    return limit.rlim_cur == RLIM_INFINITY ? 99 : limit.rlim_cur;
}

bool tryRealTime(std::string& granted) {
    // Root (CAP_SYS_NICE) may always; others as far as RLIMIT_RTPRIO lets them.
    const int allowed =
        geteuid() == 0 ? LOOP_RT_PRIORITY
                       : std::min(LOOP_RT_PRIORITY, static_cast<int>(softLimit(RLIMIT_RTPRIO)));
    if (allowed < 1) {
        return false;
    }
    sched_param param{};
    param.sched_priority = allowed;
    if (pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) != 0) {
        return false;
    }
    granted = "real-time priority (SCHED_FIFO " + std::to_string(allowed) + ")";
    return true;
}

bool tryNice(std::string& granted) {
    // RLIMIT_NICE n allows nice values down to 20 - n; the thread's own nice is set by its id.
    const auto tid = static_cast<id_t>(syscall(SYS_gettid));
    errno = 0;
    const int current = getpriority(PRIO_PROCESS, tid);
    if (errno != 0) {
        return false;
    }
    const int lowest = geteuid() == 0 ? -20 : 20 - static_cast<int>(softLimit(RLIMIT_NICE));
    const int wanted = std::max(-20, lowest);
    if (wanted >= current || setpriority(PRIO_PROCESS, tid, wanted) != 0) {
        return false;
    }
    granted = "nice " + std::to_string(wanted) + " (no real-time priority granted)";
    return true;
}

}  // namespace

std::string raiseLoopPriority() {
    std::string granted;
    if (tryRealTime(granted) || tryNice(granted)) {
        return granted;
    }
    return "normal priority (neither real-time priority nor a lower nice value is granted: "
           "RLIMIT_RTPRIO " +
           std::to_string(softLimit(RLIMIT_RTPRIO)) + ", RLIMIT_NICE " +
           std::to_string(softLimit(RLIMIT_NICE)) + ")";
}

}  // namespace df
