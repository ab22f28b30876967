#include "Instrument.h"

#include <array>
#include <cmath>

namespace songgen {

namespace {

// Samples between updates of the slow controls (vibrato, filter sweep): about 0.7 ms.
constexpr std::size_t kControlBlock = 32;

// Smooths the jump of a saw or square so high notes don't alias into harsh inharmonic tones.
double polyBlep(double t, double dt) {
    if (t < dt) {
        const double x = t / dt;
        return x + x - x * x - 1.0;
    }
    if (t > 1.0 - dt) {
        const double x = (t - 1.0) / dt;
        return x * x + x + x + 1.0;
    }
    return 0.0;
}

double wrap(double phase) { return phase >= 1.0 ? phase - 1.0 : phase; }

// A triangle drawn as straight lines would alias audibly on high notes; integrating the smoothed
// square gives a band-limited one. The slight leak keeps the integral from wandering off.
constexpr double kTriangleLeak = 0.999;

double naiveTriangle(double phase) { return phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase; }

double oscillator(Wave wave, double phase, double dt) {
    switch (wave) {
        case Wave::Sine:
            return sineTurns(phase);
        case Wave::Saw:
            return 2.0 * phase - 1.0 - polyBlep(phase, dt);
        case Wave::Square:
            return (phase < 0.5 ? 1.0 : -1.0) + polyBlep(phase, dt) -
                   polyBlep(wrap(phase + 0.5), dt);
        case Wave::Triangle:  // integrated from the square in renderNote
        case Wave::Pluck:
        case Wave::Bell:
            break;
    }
    return 0.0;
}

// Attack, decay to sustain, release: one level per sample.
class Envelope {
public:
    Envelope(const Instrument& inst, std::size_t held)
        : m_attack(samplesOf(inst.attack) + 1),
          m_held(held),
          m_sustain(inst.sustain),
          m_decay(decayFactor(inst.decay)),
          m_release(decayFactor(inst.release)) {}

    double next() {
        double level = 0.0;
        if (m_n < m_attack) {
            level = static_cast<double>(m_n) / static_cast<double>(m_attack);
            // Decay picks up from wherever the attack left off if the note is that short.
            level *= m_sustain + (1.0 - m_sustain) * m_decayLevel;
        } else {
            m_decayLevel *= m_decay;
            level = m_sustain + (1.0 - m_sustain) * m_decayLevel;
        }
        if (m_n >= m_held) {
            if (m_n == m_held) {
                m_releaseFrom = level;
            }
            m_releaseLevel *= m_release;
            level = m_releaseFrom * m_releaseLevel;
        }
        ++m_n;
        return level;
    }

private:
    std::size_t m_attack;
    std::size_t m_held;
    double m_sustain;
    double m_decay;
    double m_release;
    std::size_t m_n = 0;
    double m_decayLevel = 1.0;
    double m_releaseFrom = 0.0;
    double m_releaseLevel = 1.0;
};

// Karplus-Strong string: a noise burst circulating in a delay line one period long, averaged on
// each pass so the upper partials die first, as on a plucked string.
void pluck(std::vector<float>& out, const Instrument& inst, double hz, std::size_t held,
           Noise& noise) {
    const double period = kRate / hz - 0.5;
    const std::size_t length = period < 2.0 ? 2 : static_cast<std::size_t>(std::lround(period));
    std::vector<double> line(length);
    LowPass soften(1.8);
    soften.setCutoff(inst.cutoffHz > 0.0 ? inst.cutoffHz : 4000.0);
    for (double& v : line) {
        v = soften.process(noise.next());
    }
    // One pass through the line loses what inst.decay allows for that many samples.
    const double loss = decayFactor(inst.decay);
    double keep = 1.0;
    for (std::size_t i = 0; i < length; ++i) {
        keep *= loss;
    }
    const double release = decayFactor(inst.release);
    double tail = 1.0;
    std::size_t at = 0;
    for (std::size_t n = 0; n < out.size(); ++n) {
        const std::size_t next = at + 1 == length ? 0 : at + 1;
        const double value = line[at];
        line[at] = 0.5 * (value + line[next]) * keep;
        at = next;
        if (n >= held) {
            tail *= release;
        }
        const double fadeIn = n < 32 ? static_cast<double>(n) / 32.0 : 1.0;
        out[n] = static_cast<float>(value * tail * fadeIn);
    }
}

// A struck bar: a few partials, the higher ones fading faster.
void bell(std::vector<float>& out, const Instrument& inst, double hz, std::size_t held) {
    constexpr std::array<double, 4> kRatio = {1.0, 2.0, 3.0, 4.16};
    constexpr std::array<double, 4> kLevel = {1.0, 0.45, 0.18, 0.1};
    constexpr std::array<double, 4> kLife = {1.0, 0.55, 0.3, 0.15};
    const double release = decayFactor(inst.release);
    for (std::size_t p = 0; p < kRatio.size(); ++p) {
        const double dt = hz * kRatio[p] / kRate;
        if (dt >= 0.45) {
            continue;
        }
        const double decay = decayFactor(inst.decay * kLife[p]);
        double level = kLevel[p];
        double tail = 1.0;
        double phase = 0.0;
        for (std::size_t n = 0; n < out.size(); ++n) {
            if (n >= held) {
                tail *= release;
            }
            const double fadeIn = n < 44 ? static_cast<double>(n) / 44.0 : 1.0;
            out[n] += static_cast<float>(sineTurns(phase) * level * tail * fadeIn);
            level *= decay;
            phase = wrap(phase + dt);
        }
    }
}

}  // namespace

std::vector<float> renderNote(const Instrument& inst, double hz, std::size_t held, Noise& noise) {
    const double gated = static_cast<double>(held) * inst.gate;
    const std::size_t hold = gated < 1.0 ? 1 : static_cast<std::size_t>(gated);
    std::vector<float> out(hold + samplesOf(inst.release));
    if (inst.wave == Wave::Pluck) {
        pluck(out, inst, hz, hold, noise);
        return out;
    }
    if (inst.wave == Wave::Bell) {
        bell(out, inst, hz, hold);
        return out;
    }

    const int copies = inst.unison < 1 ? 1 : (inst.unison > 3 ? 3 : inst.unison);
    std::array<double, 3> phase = {0.0, 0.37, 0.71};
    std::array<double, 3> detune = {1.0, 1.0, 1.0};
    if (copies == 2) {
        detune = {centsRatio(-0.5 * inst.detuneCents), centsRatio(0.5 * inst.detuneCents), 1.0};
    } else if (copies == 3) {
        detune = {1.0, centsRatio(-inst.detuneCents), centsRatio(inst.detuneCents)};
    }
    const double scale = 1.0 / static_cast<double>(copies);

    Envelope envelope(inst, hold);
    LowPass filter(inst.damping);
    const bool filtered = inst.cutoffHz > 0.0;
    const double sweepStep = decayFactor(inst.filterDecay / static_cast<double>(kControlBlock));
    double sweep = 1.0;
    const std::size_t vibratoStart = samplesOf(inst.vibratoDelay);
    double lfo = 0.0;
    double subPhase = 0.0;
    double ratio = 1.0;
    std::array<double, 3> triangle = {naiveTriangle(phase[0]), naiveTriangle(phase[1]),
                                      naiveTriangle(phase[2])};
    const bool integrate = inst.wave == Wave::Triangle;

    for (std::size_t n = 0; n < out.size(); ++n) {
        if (n % kControlBlock == 0) {
            if (inst.vibratoCents > 0.0 && n >= vibratoStart) {
                // Fades in over half a second so long notes start steady.
                const double depth = static_cast<double>(n - vibratoStart) / (0.5 * kRate);
                ratio =
                    centsRatio(inst.vibratoCents * (depth > 1.0 ? 1.0 : depth) * sineTurns(lfo));
                lfo = lfo + inst.vibratoHz * static_cast<double>(kControlBlock) / kRate;
                lfo -= lfo >= 1.0 ? 1.0 : 0.0;
            }
            if (filtered) {
                filter.setCutoff(inst.cutoffHz + inst.envCutoffHz * sweep);
                sweep *= sweepStep;
            }
        }
        const double base = hz * ratio / kRate;
        double value = 0.0;
        for (std::size_t c = 0; c < static_cast<std::size_t>(copies); ++c) {
            const double dt = base * detune[c];
            if (integrate) {
                triangle[c] =
                    kTriangleLeak * triangle[c] + 4.0 * dt * oscillator(Wave::Square, phase[c], dt);
                value += triangle[c];
            } else {
                value += oscillator(inst.wave, phase[c], dt);
            }
            phase[c] = wrap(phase[c] + dt);
        }
        value *= scale;
        if (inst.sub > 0.0) {
            value += inst.sub * sineTurns(subPhase);
            subPhase = wrap(subPhase + 0.5 * base);
        }
        if (filtered) {
            value = filter.process(value);
        }
        out[n] = static_cast<float>(value * envelope.next());
    }
    return out;
}

}  // namespace songgen
