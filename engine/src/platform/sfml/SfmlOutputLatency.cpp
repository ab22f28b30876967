#include "df/LogManager.h"
#include "platform/Backends.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <SFML/Audio/SoundBuffer.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <thread>

namespace df {

namespace {

/// Readings of the latency taken 2 ms apart: 50 ms, more than the two periods of the largest
/// buffers OpenAL Soft is set up with.
constexpr int LATENCY_READINGS = 26;
constexpr std::chrono::milliseconds LATENCY_READING_GAP{2};

/// What OpenAL Soft says of the device SFML plays on, through the current context: SFML keeps
/// its device to itself, but makes its context current for the whole process.
struct DeviceReport {
    std::string device;   ///< the device's name
    std::string library;  ///< the OpenAL implementation and its version
    bool has_latency = false;
    double latency_ms = 0;  ///< from a sound's start to its leaving the device, on average
    double buffer_ms = 0;   ///< what the device holds ahead, at its fullest
    double period_ms = 0;   ///< the mixer's period
    std::string why_not;    ///< when has_latency is false
};

DeviceReport readDevice() {
    DeviceReport report;
    ALCcontext* p_context = alcGetCurrentContext();
    ALCdevice* p_device = p_context != nullptr ? alcGetContextsDevice(p_context) : nullptr;
    if (p_device == nullptr) {
        report.why_not = "no audio context is current";
        return report;
    }
    if (const ALCchar* name = alcGetString(p_device, ALC_DEVICE_SPECIFIER); name != nullptr) {
        report.device = name;
    }
    if (const ALchar* version = alGetString(AL_VERSION); version != nullptr) {
        report.library = version;
    }
    // The device clock extension gives the time from a sample being mixed to it leaving the
    // device (ALC_DEVICE_LATENCY_SOFT, nanoseconds); the later output-latency extension answers
    // the same query.
    const bool clock = alcIsExtensionPresent(p_device, "ALC_SOFT_device_clock") == ALC_TRUE ||
                       alcIsExtensionPresent(p_device, "ALC_SOFT_output_latency") == ALC_TRUE;
    auto* p_get = clock ? reinterpret_cast<LPALCGETINTEGER64VSOFT>(
                              alcGetProcAddress(p_device, "alcGetInteger64vSOFT"))
                        : nullptr;
    if (p_get == nullptr) {
        report.why_not = "the device does not report it (no ALC_SOFT_device_clock)";
        return report;
    }
    // One reading says how much is queued at that instant, which falls by a period and then
    // jumps back as the device takes and refills its buffer. A sound that starts now is mixed
    // at the next refill and waits behind a full buffer, so the largest of the readings over a
    // few periods is its latency.
    ALCint64SOFT largest = -1;
    for (int i = 0; i < LATENCY_READINGS; ++i) {
        if (i > 0) {
            std::this_thread::sleep_for(LATENCY_READING_GAP);
        }
        ALCint64SOFT nanoseconds = -1;
        p_get(p_device, ALC_DEVICE_LATENCY_SOFT, 1, &nanoseconds);
        if (alcGetError(p_device) != ALC_NO_ERROR || nanoseconds < 0) {
            report.why_not = "the device's latency query failed";
            return report;
        }
        largest = std::max(largest, nanoseconds);
    }
    // The mixer runs once a period, so a sound also waits for its first mix: half a period on
    // average (ALC_REFRESH is periods per second).
    ALCint refresh = 0;
    alcGetIntegerv(p_device, ALC_REFRESH, 1, &refresh);
    report.period_ms = refresh > 0 ? 1000.0 / refresh : 0.0;
    report.buffer_ms = static_cast<double>(largest) / 1.0e6;
    report.has_latency = true;
    report.latency_ms = report.buffer_ms + report.period_ms / 2;
    return report;
}

/// The backend OpenAL Soft was asked for: OpenAL has no query for the one it chose.
std::string backendName() {
    const char* drivers = std::getenv("ALSOFT_DRIVERS");
    if (drivers == nullptr || *drivers == '\0') {
        return "the first that works";
    }
    return drivers;
}

class SfmlAudioDeviceWatch final : public AudioDeviceWatch {
public:
    SfmlAudioDeviceWatch() {
        const DeviceReport report = readDevice();
        if (report.has_latency) {
            m_start_ms = report.latency_ms;
            LM().writeLog(
                "AUDIO: output latency %.1f ms (%.1f ms buffered, half of a %.1f ms "
                "mixing period; backend %s, device '%s', %s)",
                report.latency_ms, report.buffer_ms, report.period_ms, backendName().c_str(),
                report.device.c_str(), report.library.c_str());
        } else {
            LM().writeLog("AUDIO: output latency unknown: %s (backend %s, device '%s', %s)",
                          report.why_not.c_str(), backendName().c_str(), report.device.c_str(),
                          report.library.c_str());
        }
    }

    ~SfmlAudioDeviceWatch() override {
        if (!m_start_ms) {
            return;
        }
        const DeviceReport report = readDevice();
        // Readings move by a fraction of a millisecond as the device's buffer drains and fills;
        // only a change a player could hear is reported.
        if (report.has_latency && std::fabs(report.latency_ms - *m_start_ms) >= 1.0) {
            LM().writeLog(
                "AUDIO: output latency changed during the run: %.1f ms at the start, "
                "%.1f ms at the end",
                *m_start_ms, report.latency_ms);
        }
    }
    SfmlAudioDeviceWatch(const SfmlAudioDeviceWatch&) = delete;
    SfmlAudioDeviceWatch& operator=(const SfmlAudioDeviceWatch&) = delete;
    SfmlAudioDeviceWatch(SfmlAudioDeviceWatch&&) = delete;
    SfmlAudioDeviceWatch& operator=(SfmlAudioDeviceWatch&&) = delete;

    [[nodiscard]] std::optional<double> startLatencyMs() const override { return m_start_ms; }

private:
    // Declared first: any SFML audio object opens SFML's device, which stays open while one
    // exists, so the device this reports on is the one the music streams play on.
    sf::SoundBuffer m_keeps_device_open;
    std::optional<double> m_start_ms;
};

}  // namespace

std::shared_ptr<AudioDeviceWatch> watchSfmlAudioDevice() {
    return std::make_shared<SfmlAudioDeviceWatch>();
}

}  // namespace df
