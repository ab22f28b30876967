#pragma once

#include "Round.h"
#include "df/Object.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace df {
class EventKeyboard;
class Music;
}  // namespace df

/// Type string of the calibration screen.
inline constexpr char SYNC_SCREEN_TYPE[] = "SyncScreen";

/// Presses that make a round.
inline constexpr int PRESSES_PER_ROUND = 32;
/// A round whose spread (median absolute deviation) is above this many milliseconds is not used.
inline constexpr double MAX_SPREAD_MS = 25.0;
/// The clicks' tempo: one every half second; the click track is made at the same tempo.
inline constexpr int64_t BEAT_PERIOD_US = 500'000;
/// How long the beat marker stays lit after each beat.
inline constexpr int64_t FLASH_US = 100'000;
/// The range the game accepts for audio_offset, in milliseconds.
inline constexpr int MAX_OFFSET_MS = 500;

/// The whole calibration: a round with the click track and the marker, a round with the marker
/// alone, then the audio's share (the difference of their medians) offered for the configuration
/// file. Return starts a round, Space is pressed on each beat, Y writes the offset, Q or Escape
/// ends the program. The world owns it; it lives for the whole run.
class SyncScreen : public df::Object {
public:
    /// Enters the world listening for keys; config_path is the file Y writes. offset_in_force_ms
    /// is the audio_offset the engine plays the click track with, or none for `auto`, whose
    /// value the program cannot know: then it measures but offers nothing to write.
    SyncScreen(std::filesystem::path config_path, std::optional<int> offset_in_force_ms);

    int eventHandler(const df::Event* p_e) override;
    int draw() override;

private:
    enum class Phase { READY_SOUND, SOUND, READY_MARKER, MARKER, RESULT, DONE };

    void onKey(const df::EventKeyboard& key);
    void startRound();
    /// Ends the round in play: keeps it, or asks for it again when its spread is too wide.
    void endRound();
    void writeOffset();
    [[nodiscard]] bool inRound() const {
        return m_phase == Phase::SOUND || m_phase == Phase::MARKER;
    }
    void drawMarker(int64_t now_us) const;

    std::filesystem::path m_config_path;
    std::optional<int> m_offset_in_force_ms;
    df::Music* m_p_click =
        nullptr;  ///< the click track, owned by the resource manager; may be null
    Phase m_phase = Phase::READY_SOUND;
    std::optional<Round> m_round;
    RoundResult m_sound;
    RoundResult m_marker;
    int m_offset_ms = 0;
    std::string m_note;  ///< the last verdict or outcome, shown under the instructions
};

/// The moment a press was made on the engine clock, in microseconds: the stamp the engine gave
/// the key event when it read it.
[[nodiscard]] int64_t pressTime(const df::EventKeyboard& key);
