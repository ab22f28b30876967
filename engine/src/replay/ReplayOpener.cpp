#include "replay/ReplayOpener.h"

#include "RandFingerprint.h"
#include "TextFile.h"
#include "df/Configuration.h"
#include "replay/ReplayFile.h"
#include "replay/ReplayPlayer.h"
#include "replay/ReplayRecorder.h"

#include <utility>
#include <vector>

namespace df {

namespace {

std::unique_ptr<ReplaySession> openPlayback(Configuration& config, std::vector<std::string>& notes,
                                            std::string& error) {
    const std::string& path = config.replay_play;
    std::string text;
    std::string why;
    if (!readTextFile(path, MAX_REPLAY_BYTES, text, why)) {
        error = path + ": " + why;
        return nullptr;
    }
    Replay replay;
    Diagnostic problem;
    if (!parseReplay(text, replay, problem)) {
        error = located(path, problem);
        return nullptr;
    }
    // A game's chances come from the C run-time's rand(): another system's generator would play
    // another run from the same seed. Files without the line (older ones) play as they always did;
    // a line of fewer or more values than the recorder writes is compared as far as it goes.
    const std::vector<int64_t> here = randValues(replay.rand_values.size());
    if (!replay.rand_values.empty() && replay.rand_values != here) {
        const auto list = [](const std::vector<int64_t>& values) {
            std::string joined;
            for (const int64_t v : values) {
                if (!joined.empty()) {
                    joined += ' ';
                }
                joined += std::to_string(v);
            }
            return joined;
        };
        error = path + ":" + std::to_string(replay.rand_line) +
                ": recorded on a system whose rand() differs from this one's (first values after "
                "srand(1): " +
                list(replay.rand_values) + "; here: " + list(here) +
                "): the run would not be the one recorded, so it is not played";
        return nullptr;
    }
    // The world's size and the step length shape the run; a replay played with others would
    // diverge at once, so it is refused instead.
    if (replay.frame_time != config.frame_time) {
        error = located(
            path, {replay.frame_time_line,
                   "recorded with frame_time " + std::to_string(replay.frame_time) +
                       ", but this run has frame_time " + std::to_string(config.frame_time) +
                       "; set frame_time = " + std::to_string(replay.frame_time) + " to play it"});
        return nullptr;
    }
    if (replay.chars_h != config.window_horizontal_chars ||
        replay.chars_v != config.window_vertical_chars) {
        error =
            located(path, {replay.size_line,
                           "recorded with a window of " + std::to_string(replay.chars_h) + "x" +
                               std::to_string(replay.chars_v) + " characters, but this run has " +
                               std::to_string(config.window_horizontal_chars) + "x" +
                               std::to_string(config.window_vertical_chars) +
                               " (window_horizontal_chars and window_vertical_chars)"});
        return nullptr;
    }
    if (!config.input_script.empty()) {
        notes.emplace_back("REPLAY: input_script is ignored: the input comes from the replay");
    }
    // In a window the run is watched: paced by the configured clock, its music on the configured
    // audio. Headless it is played as fast as it goes, in silence. Either way the game reads the
    // recorded clock, input and music.
    if (config.display == Configuration::Display::HEADLESS) {
        config.clock = Configuration::ClockMode::VIRTUAL;
        config.audio = Configuration::Audio::SIMULATED;
    }
    config.random_seed = replay.seed;
    // The music keeps the timing it had: a replay without the line was recorded with none.
    config.audio_offset = replay.audio_offset;
    config.input_script.clear();
    return makeReplayPlayer(path, std::move(replay));
}

}  // namespace

std::unique_ptr<ReplaySession> openReplay(Configuration& config, std::vector<std::string>& notes,
                                          std::string& error) {
    if (config.replay_record.empty() && config.replay_play.empty()) {
        return nullptr;
    }
    // Before the engine seeds the generator: working the fingerprint out reseeds it.
    (void)randFingerprint();
    if (!config.replay_record.empty() && !config.replay_play.empty()) {
        error = "replay_record and replay_play are both set: a run records a replay or plays one";
        return nullptr;
    }
    if (!config.replay_play.empty()) {
        return openPlayback(config, notes, error);
    }
    if (config.random_seed == -1) {
        // A replay must know the seed, and with -1 the engine would not.
        config.random_seed = 0;
        notes.emplace_back(
            "REPLAY: random_seed -1 leaves the seed unknown; the recorded run is seeded with the "
            "time");
    }
    return makeReplayRecorder(config, error);
}

}  // namespace df
