#include "platform/LoopPriority.h"

#include <windows.h>

namespace df {

namespace {

// avrt.dll's AvSetMmThreadCharacteristicsW, looked up at run time: the multimedia class
// scheduler is not there on every system (nor under every emulator).
using AvSetCharacteristics = HANDLE(WINAPI*)(LPCWSTR, LPDWORD);

bool joinGamesTask() {
    HMODULE avrt = LoadLibraryW(L"avrt.dll");
    if (avrt == nullptr) {
        return false;
    }
    // Through void (*)(), which g++ accepts as a cast to any function type without a warning.
    const auto set = reinterpret_cast<AvSetCharacteristics>(
        reinterpret_cast<void (*)()>(GetProcAddress(avrt, "AvSetMmThreadCharacteristicsW")));
    DWORD task = 0;
    // The task handle lives as long as the thread; the library stays loaded with it.
    return set != nullptr && set(L"Games", &task) != nullptr;
}

}  // namespace

std::string raiseLoopPriority() {
    const bool highest = SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_HIGHEST) != 0;
    const bool games = joinGamesTask();
    if (highest && games) {
        return "the highest thread priority, in the multimedia class scheduler's Games task";
    }
    if (highest) {
        return "the highest thread priority (the multimedia class scheduler is not available)";
    }
    if (games) {
        return "the multimedia class scheduler's Games task";
    }
    return "normal priority (the system granted no higher thread priority)";
}

}  // namespace df
