/*
 * Runs the calibration as a small state machine driven by key presses and shown by the draw call.
 * Return moves a READY phase into its round, the last press of a round ends it, and the two
 * accepted medians give the offset to write. A Round object exists only while a round is in play,
 * and the code that dereferences it relies on the phase for that. An uneven round goes back to its
 * own READY phase, so a sound result already accepted survives a failed marker round.
 */
#include "SyncScreen.h"

#include "ConfigEdit.h"
#include "SyncStartUp.h"
#include "df/DisplayManager.h"
#include "df/EventKeyboard.h"
#include "df/GameManager.h"
#include "df/LogManager.h"
#include "df/Music.h"
#include "df/ResourceManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

namespace {

std::string ms(double value) {
    char text[32];
    // The plus flag puts a sign on positive numbers too, so 12.34 becomes "+12.3" and late presses
    // stand apart from early ones.
    std::snprintf(text, sizeof text, "%+.1f", value);
    return text;
}

std::string summary(const char* name, const RoundResult& result) {
    // A spread is never negative, so its first character is the plus sign, which substr(1) drops.
    return std::string(name) + " round: median error " + ms(result.median_ms) + " ms, spread " +
           ms(result.spread_ms).substr(1) + " ms (median absolute deviation) over " +
           std::to_string(result.presses) + " presses";
}

/// The same, short enough for one row of the window.
std::string shortSummary(const char* name, const RoundResult& result) {
    return std::string(name) + ": median " + ms(result.median_ms) + " ms, spread " +
           ms(result.spread_ms).substr(1) + " ms (median absolute deviation)";
}

}  // namespace

int64_t pressTime(const df::EventKeyboard& key) { return key.getTime(); }

SyncScreen::SyncScreen(std::filesystem::path config_path, std::optional<int> offset_in_force_ms)
    : m_config_path(std::move(config_path)), m_offset_in_force_ms(offset_in_force_ms) {
    setType(SYNC_SCREEN_TYPE);
    setSolidness(df::SPECTRAL);
    registerInterest(df::KEYBOARD_EVENT);
    // The track must already be loaded under this label when the screen is created. Later uses
    // test the pointer, so the rounds also run without it.
    m_p_click = df::RM().getMusic(CLICK_TRACK_LABEL);
    if (!m_offset_in_force_ms) {
        df::LM().writeMessage("SYNC: audio_offset auto is in force: measuring only");
    }
}

int SyncScreen::eventHandler(const df::Event* p_e) {
    if (p_e->getType() != df::KEYBOARD_EVENT) {
        return 0;
    }
    const auto* p_key = dynamic_cast<const df::EventKeyboard*>(p_e);
    // Other keyboard actions are ignored, so only the press itself is timed.
    if (p_key == nullptr || p_key->getKeyboardAction() != df::KEY_PRESSED) {
        return 0;
    }
    onKey(*p_key);
    return 1;
}

void SyncScreen::onKey(const df::EventKeyboard& key) {
    const df::Keyboard::Key code = key.getKey();
    // Quitting is tested first, so it works in every phase, in the middle of a round too.
    if (code == df::Keyboard::Q || code == df::Keyboard::ESCAPE) {
        df::GM().setGameOver(true);
    } else if (inRound() && code == df::Keyboard::SPACE) {
        // The event's own time stamp is used, not the time of handling, so a delay between the two
        // does not add to the error.
        m_round->press(pressTime(key));
        if (m_round->presses() >= PRESSES_PER_ROUND) {
            endRound();
        }
    } else if ((m_phase == Phase::READY_SOUND || m_phase == Phase::READY_MARKER) &&
               code == df::Keyboard::RETURN) {
        // Return does nothing during a round, which keeps a stray key from restarting it.
        startRound();
    } else if (m_phase == Phase::RESULT && code == df::Keyboard::Y && m_offset_in_force_ms) {
        writeOffset();
    } else if (m_phase == Phase::RESULT && code == df::Keyboard::R) {
        // The old medians need no clearing: RESULT is reached again only after both rounds have
        // replaced them.
        m_phase = Phase::READY_SOUND;
    }
}

void SyncScreen::startRound() {
    // Read before m_phase changes below, since the phase is what tells which round this is.
    const bool sound = m_phase == Phase::READY_SOUND;
    if (sound && m_p_click != nullptr) {
        m_p_click->play(true);
    }
    // The beats are counted from the moment the track is started, on the clock the presses use.
    // An offset in force starts the track that far in (or delays it): its clicks come that much
    // earlier, and counting from there measures the whole delay, the offset to write.
    const int64_t shift_us = sound ? int64_t{m_offset_in_force_ms.value_or(0)} * 1000 : 0;
    // With 40 ms in force, beat 0 is set 40 ms before now and beat 1 falls 460 ms after now. With
    // -40, beat 0 falls 40 ms after now. The marker round has no shift.
    m_round.emplace(df::GM().getTime() - shift_us, BEAT_PERIOD_US);
    m_phase = sound ? Phase::SOUND : Phase::MARKER;
    m_note.clear();
    df::LM().writeMessage(sound ? "SYNC: sound round started" : "SYNC: marker round started");
}

void SyncScreen::endRound() {
    const bool sound = m_phase == Phase::SOUND;
    if (sound && m_p_click != nullptr) {
        m_p_click->stop();
    }
    // The result is copied out before reset() destroys the round; each path below then leaves the
    // in-round phases.
    const RoundResult result = m_round->result();
    m_round.reset();
    df::LM().writeMessage("SYNC: " + summary(sound ? "sound" : "marker", result));
    // A spread of exactly 25 ms still passes.
    if (result.spread_ms > MAX_SPREAD_MS) {
        m_note = "Spread " + ms(result.spread_ms).substr(1) + " ms is above " +
                 std::to_string(static_cast<int>(MAX_SPREAD_MS)) +
                 " ms: too uneven to tell. Return: another round.";
        df::LM().writeMessage("SYNC: spread above 25 ms, round not used");
        m_phase = sound ? Phase::READY_SOUND : Phase::READY_MARKER;
        return;
    }
    if (sound) {
        m_sound = result;
        m_phase = Phase::READY_MARKER;
        return;
    }
    m_marker = result;
    // The eyes and hands are late by the same amount in both rounds; what the sound round adds
    // on top is the audio's own delay.
    const long share = std::lround(m_sound.median_ms - m_marker.median_ms);
    // Medians of 62.4 and 21.7 ms differ by 40.7, which rounds to 41. A difference of 612 would be
    // held to 500, so the file never gets a value outside the range. The casts give std::clamp the
    // single type it needs.
    m_offset_ms = static_cast<int>(
        std::clamp(share, -static_cast<long>(MAX_OFFSET_MS), static_cast<long>(MAX_OFFSET_MS)));
    df::LM().writeMessage("SYNC: audio offset " + std::to_string(m_offset_ms) + " ms");
    m_phase = Phase::RESULT;
}

void SyncScreen::writeOffset() {
    const std::string failure = writeAudioOffset(m_config_path, m_offset_ms);
    if (failure.empty()) {
        m_note = "Written: audio_offset = " + std::to_string(m_offset_ms) + " in " +
                 m_config_path.string();
        df::LM().writeMessage("SYNC: wrote audio_offset = " + std::to_string(m_offset_ms) + " to " +
                              m_config_path.string());
    } else {
        m_note = failure;
        df::LM().writeMessage("SYNC: " + failure);
    }
    // Set after a failure as well; from here only Q and Escape act, and m_note tells the outcome.
    m_phase = Phase::DONE;
}

int SyncScreen::draw() {
    const float middle = static_cast<float>(df::DM().getHorizontal()) / 2.0F;
    const auto line = [&](float row, const std::string& text, df::Color color = df::WHITE) {
        (void)df::DM().drawString(df::Vector(middle, row), text, df::CENTER_JUSTIFIED, color);
    };
    line(1, "Audio calibration");
    if (!m_offset_in_force_ms) {
        // This notice has the row just below the one m_note uses, so both can show together.
        line(static_cast<float>(df::DM().getVertical() - 2),
             "audio_offset = auto in force: set a number to calibrate; nothing is written");
    }
    switch (m_phase) {
        case Phase::READY_SOUND:
            line(3, "Round 1 of 2: sound and marker. Press Space on each click.");
            line(4, "Press Return to start, Q to quit.");
            break;
        case Phase::READY_MARKER:
            line(3, shortSummary("Sound", m_sound));
            line(5, "Round 2 of 2: the marker alone, no sound. Press Space each time it lights.");
            line(6, "Press Return to start, Q to quit.");
            break;
        case Phase::SOUND:
        case Phase::MARKER:
            line(3, m_phase == Phase::SOUND ? "Round 1: press Space on each click"
                                            : "Round 2: press Space each time the marker lights");
            // m_round holds a value in these two phases, so it needs no test here.
            line(4, std::to_string(m_round->presses()) + " / " + std::to_string(PRESSES_PER_ROUND) +
                        " presses");
            // The marker is lit by the same engine clock the beats were started on.
            drawMarker(df::GM().getTime());
            break;
        case Phase::RESULT:
            line(3, shortSummary("Sound", m_sound));
            line(4, shortSummary("Marker", m_marker));
            line(6, "The sound's share: audio_offset = " + std::to_string(m_offset_ms), df::YELLOW);
            // The same condition guards the Y key in onKey, so the key is offered only when it
            // works.
            if (m_offset_in_force_ms) {
                line(8, "Y: write it to " + m_config_path.string());
            }
            line(9, "R: start over   Q: quit without writing");
            break;
        case Phase::DONE:
            line(3, "audio_offset = " + std::to_string(m_offset_ms));
            line(6, "Press Q to quit.");
            break;
    }
    if (!m_note.empty()) {
        line(static_cast<float>(df::DM().getVertical() - 3), m_note, df::YELLOW);
    }
    return 0;
}

void SyncScreen::drawMarker(int64_t now_us) const {
    const bool lit = m_round->onBeat(now_us, FLASH_US);
    const float middle = static_cast<float>(df::DM().getHorizontal()) / 2.0F;
    // One row above the middle, so the three rows are centred: with 24 rows they are 11, 12 and
    // 13.
    const float top = static_cast<float>(df::DM().getVertical()) / 2.0F - 1.0F;
    // The lit, corner and blank strings are all seven characters wide, so centring puts them in
    // the same columns.
    const std::string row = lit ? "#######" : ".     .";
    for (int r = 0; r < 3; ++r) {
        // The unlit marker has only its corners, with a blank middle row. The conditional yields a
        // temporary string, which the const reference keeps alive for this pass of the loop.
        const std::string& text = (r == 1 && !lit) ? std::string("       ") : row;
        (void)df::DM().drawString(df::Vector(middle, top + static_cast<float>(r)), text,
                                  df::CENTER_JUSTIFIED, lit ? df::YELLOW : df::WHITE);
    }
}
