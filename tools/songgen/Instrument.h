#pragma once

#include "Dsp.h"

#include <cstddef>
#include <vector>

namespace songgen {

/// The oscillator an instrument is built on.
enum class Wave { Sine, Triangle, Saw, Square, Pluck, Bell };

/// A synthesizer patch: oscillator, envelope, filter and pitch wobble. Times are in seconds.
struct Instrument {
    Wave wave = Wave::Saw;       ///< oscillator shape
    int unison = 1;              ///< detuned copies of the oscillator, 1 to 3
    double detuneCents = 0.0;    ///< spread of the unison copies
    double attack = 0.005;       ///< linear rise to full level
    double decay = 0.3;          ///< time to fall 60 dB toward the sustain level
    double sustain = 0.7;        ///< held level, 0 to 1
    double release = 0.15;       ///< time to fall 60 dB after the note is let go
    double gate = 0.9;           ///< share of the written length the note is held
    double cutoffHz = 0.0;       ///< low-pass cutoff; 0 leaves the oscillator unfiltered
    double envCutoffHz = 0.0;    ///< extra cutoff at the attack, fading with filterDecay
    double filterDecay = 0.2;    ///< time the extra cutoff takes to fade
    double damping = 1.4;        ///< filter 1/Q
    double vibratoCents = 0.0;   ///< vibrato depth
    double vibratoHz = 5.0;      ///< vibrato rate
    double vibratoDelay = 0.25;  ///< time before the vibrato fades in
    double sub = 0.0;            ///< level of a sine one octave below

    /// Same patch, field by field (the note cache keys on it).
    bool operator==(const Instrument&) const = default;
};

/// One note of `inst` at `hz` and full level, held for `held` samples then released; the block
/// holds the note and its release tail, starting at the attack. Only Pluck draws on `noise`.
[[nodiscard]] std::vector<float> renderNote(const Instrument& inst, double hz, std::size_t held,
                                            Noise& noise);

}  // namespace songgen
