#pragma once

#include "Dsp.h"

#include <vector>

namespace songgen {

/// How a kit sounds; each song tunes its own.
struct KitTone {
    double kickHz = 52.0;      ///< pitch the kick settles to
    double kickSweep = 2.8;    ///< start pitch as a multiple of kickHz
    double kickDecay = 0.45;   ///< kick ring time (60 dB)
    double kickClick = 0.35;   ///< level of the beater click that marks the attack
    double snareHz = 185.0;    ///< snare shell tone
    double snareDecay = 0.22;  ///< snare rattle ring time
    double hatDecay = 0.05;    ///< closed hi-hat ring time
    double openDecay = 0.3;    ///< open hi-hat ring time
    double crashDecay = 1.6;   ///< crash ring time
    double tomHz = 110.0;      ///< tom pitch
};

/// One-shot drum sounds, each rendered once per song and mixed in at every hit.
struct DrumKit {
    std::vector<float> kick;     ///< sine drop with a click
    std::vector<float> snare;    ///< tone plus band-limited noise
    std::vector<float> hat;      ///< short high noise
    std::vector<float> openHat;  ///< long high noise
    std::vector<float> crash;    ///< long bright noise swell-free cymbal
    std::vector<float> tom;      ///< pitched drop for fills
    std::vector<float> shaker;   ///< soft short noise with a slower attack
};

/// Renders the kit for `tone`; every sound starts at its attack, from silence.
[[nodiscard]] DrumKit makeKit(const KitTone& tone, Noise& noise);

}  // namespace songgen
