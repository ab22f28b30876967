/*
 * Synthesizes a song's drum one-shots from decaying sines and filtered noise. makeKit runs the
 * generators one after another on a single Noise, so each sound's samples depend on how many
 * values the earlier ones drew: reordering the calls or changing a decay time alters the noise in
 * the later sounds. Each generator sizes its buffer from a decay time and multiplies its levels by
 * a constant factor per sample, so the longest-lived part is about 60 dB down where the buffer
 * ends.
 */
#include "Drums.h"

namespace songgen {

namespace {

// First-order high-pass by subtracting a one-pole low-pass: keeps the hiss, drops the body.
class HighPass {
public:
    explicit HighPass(double hz) : m_a(2.0 * 3.141592653589793 * hz / kRate) {
        // Dividing by 1 + m_a keeps the coefficient below 1 for any positive cutoff, so the
        // low-pass never overshoots its input: 7000 Hz gives 0.997, then 0.499.
        m_a = m_a / (1.0 + m_a);
    }
    double process(double x) {
        m_low += m_a * (x - m_low);
        return x - m_low;
    }

private:
    double m_a;
    double m_low = 0.0;
};

// The first half millisecond rises from zero so no hit starts with a step.
double onsetRamp(std::size_t n) { return n < 22 ? static_cast<double>(n) / 22.0 : 1.0; }

std::vector<float> kick(const KitTone& tone, Noise& noise) {
    std::vector<float> out(samplesOf(tone.kickDecay));
    const double body = decayFactor(tone.kickDecay);
    const double drop = decayFactor(0.12);
    const double click = decayFactor(0.012);
    HighPass bright(2500.0);
    double level = 1.0;
    double sweep = 1.0;
    double clickLevel = tone.kickClick;
    double phase = 0.0;
    for (std::size_t n = 0; n < out.size(); ++n) {
        // With the default tone the pitch falls from 52 * 2.8 = 145.6 Hz towards 52 Hz, and is
        // practically there after 0.12 s.
        const double hz = tone.kickHz * (1.0 + (tone.kickSweep - 1.0) * sweep);
        const double value = sineTurns(phase) * level + bright.process(noise.next()) * clickLevel;
        out[n] = static_cast<float>(value * onsetRamp(n));
        // Accumulating phase keeps the wave continuous while the pitch moves; computing it as hz
        // times elapsed time would bend it.
        phase += hz / kRate;
        phase -= phase >= 1.0 ? 1.0 : 0.0;
        level *= body;
        sweep *= drop;
        clickLevel *= click;
    }
    return out;
}

std::vector<float> snare(const KitTone& tone, Noise& noise) {
    std::vector<float> out(samplesOf(tone.snareDecay));
    // The shell has its own fixed, short decay, while the rattle follows snareDecay, which also
    // sets the buffer length; at the default 0.22 s the noise outlasts the tone.
    const double shell = decayFactor(0.09);
    const double rattle = decayFactor(tone.snareDecay);
    HighPass hiss(1200.0);
    LowPass soften(1.6);
    soften.setCutoff(5000.0);
    double toneLevel = 0.6;
    double noiseLevel = 0.8;
    double phase = 0.0;
    double phase2 = 0.0;
    for (std::size_t n = 0; n < out.size(); ++n) {
        const double body = 0.7 * sineTurns(phase) + 0.3 * sineTurns(phase2);
        const double value =
            body * toneLevel + soften.process(hiss.process(noise.next())) * noiseLevel;
        out[n] = static_cast<float>(value * onsetRamp(n));
        phase += tone.snareHz / kRate;
        phase -= phase >= 1.0 ? 1.0 : 0.0;
        phase2 += 1.78 * tone.snareHz / kRate;
        phase2 -= phase2 >= 1.0 ? 1.0 : 0.0;
        toneLevel *= shell;
        noiseLevel *= rattle;
    }
    return out;
}

std::vector<float> cymbal(double seconds, double cutoffHz, double attackSeconds, Noise& noise) {
    std::vector<float> out(samplesOf(seconds));
    const double decay = decayFactor(seconds);
    // The extra sample keeps the divisor below above zero even for a zero attack, and makes sample
    // 0 silent. An attack of 0.0005 s gives 22 + 1 = 23 samples.
    const std::size_t attack = samplesOf(attackSeconds) + 1;
    HighPass first(cutoffHz);
    HighPass second(cutoffHz);
    double level = 1.0;
    for (std::size_t n = 0; n < out.size(); ++n) {
        const double rise = n < attack ? static_cast<double>(n) / static_cast<double>(attack) : 1.0;
        // Two first-order stages in series cut the lows twice as steeply as one.
        out[n] = static_cast<float>(second.process(first.process(noise.next())) * level * rise);
        level *= decay;
    }
    return out;
}

std::vector<float> tom(const KitTone& tone, Noise& noise) {
    std::vector<float> out(samplesOf(0.4));
    const double body = decayFactor(0.4);
    const double drop = decayFactor(0.3);
    HighPass bright(3000.0);
    double level = 1.0;
    double sweep = 1.0;
    double hiss = 0.15;
    double phase = 0.0;
    for (std::size_t n = 0; n < out.size(); ++n) {
        const double hz = tone.tomHz * (1.0 + 0.6 * sweep);
        out[n] = static_cast<float>(
            (sineTurns(phase) * level + bright.process(noise.next()) * hiss) * onsetRamp(n));
        phase += hz / kRate;
        phase -= phase >= 1.0 ? 1.0 : 0.0;
        level *= body;
        sweep *= drop;
        // The hiss shares the pitch drop's factor, so it fades faster than the tone.
        hiss *= drop;
    }
    return out;
}

}  // namespace

DrumKit makeKit(const KitTone& tone, Noise& noise) {
    DrumKit kit;
    kit.kick = kick(tone, noise);
    kit.snare = snare(tone, noise);
    kit.hat = cymbal(tone.hatDecay, 7000.0, 0.0005, noise);
    kit.openHat = cymbal(tone.openDecay, 6000.0, 0.0005, noise);
    kit.crash = cymbal(tone.crashDecay, 4000.0, 0.0005, noise);
    kit.tom = tom(tone, noise);
    kit.shaker = cymbal(0.07, 5000.0, 0.006, noise);
    return kit;
}

}  // namespace songgen
