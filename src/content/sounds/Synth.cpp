#include "content/sounds/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace quobble::synth {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr float kPeak = 0.70794578f;  // -3 dBFS
constexpr double kHighestPartial = 20000.0;

// A table sine: the music alone needs tens of millions of partial samples.
constexpr int kTableSize = 4096;  // 2^kTableBits
const std::array<float, kTableSize + 1>& SineTable() {
    static const auto table = [] {
        std::array<float, kTableSize + 1> t{};
        for (int i = 0; i <= kTableSize; ++i) t[i] = static_cast<float>(std::sin(kTwoPi * i / kTableSize));
        return t;
    }();
    return table;
}

// Phases are 32-bit fractions of a cycle: they wrap by themselves and their top bits index the
// table, which keeps the inner loop free of floor() and doubles.
constexpr int kTableBits = 12;
constexpr int kFractionBits = 32 - kTableBits;

float SineOfPhase(uint32_t phase) {
    const auto& table = SineTable();
    const uint32_t i = phase >> kFractionBits;
    const float frac = static_cast<float>(phase & ((1u << kFractionBits) - 1)) * (1.0f / (1u << kFractionBits));
    return table[i] + (table[i + 1] - table[i]) * frac;
}

uint32_t PhaseStep(double hz) { return static_cast<uint32_t>(static_cast<int64_t>(hz / kRate * 4294967296.0 + 0.5)); }

int64_t ToFrames(double seconds) { return std::llround(seconds * kRate); }

// Equal-power pan gains.
std::pair<float, float> PanGains(float pan) {
    const double angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0) * kTwoPi / 8.0;
    return {static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))};
}

double Glide(double from, double to, double t, double over) {
    if (to <= 0.0) return from;
    return from * std::pow(to / from, std::min(1.0, t / over));
}

// Walks an envelope a frame at a time: an exponential for every frame of every note would cost
// more than all the rest of the music.
class EnvelopeSteps {
public:
    EnvelopeSteps(const Envelope& e, int64_t count)
        : attack_(e.attack * kRate),
          release_(e.release * kRate),
          count_(static_cast<double>(count)),
          decayStep_(e.decay > 0.0 ? std::exp(-1.0 / (e.decay * kRate)) : 1.0) {}

    float Next() {
        const double j = static_cast<double>(frame_++);
        double level = attack_ > 0.0 ? std::min(1.0, j / attack_) : 1.0;
        if (j > attack_) decay_ *= decayStep_;
        level *= decay_;
        if (release_ > 0.0) level *= std::min(1.0, (count_ - j) / release_);
        return static_cast<float>(level);
    }

private:
    double attack_, release_, count_, decayStep_;
    double decay_ = 1.0;
    int64_t frame_ = 0;
};

}  // namespace

double NoteHz(double midi) { return 440.0 * std::exp2((midi - 69.0) / 12.0); }

Buffer::Buffer(double seconds, int channels, bool loop)
    : channels_(channels), loop_(loop), samples_(static_cast<size_t>(ToFrames(seconds) * channels), 0.0f) {}

void Buffer::Put(int64_t frame, float value, std::pair<float, float> gains) {
    const int64_t n = frames();
    if (frame >= n) {
        if (!loop_) return;
        frame %= n;
    }
    if (channels_ == 1) {
        samples_[static_cast<size_t>(frame)] += value;
        return;
    }
    samples_[static_cast<size_t>(frame * 2)] += value * gains.first;
    samples_[static_cast<size_t>(frame * 2 + 1)] += value * gains.second;
}

void Buffer::Add(const Tone& tone) {
    const int64_t first = ToFrames(tone.start);
    const int64_t count = ToFrames(tone.length);
    // The glide is exponential: the same factor every frame until it arrives.
    const int64_t glideFrames = tone.endHz > 0.0 ? ToFrames(tone.glide > 0.0 ? tone.glide : tone.length) : 0;
    const double glideStep = glideFrames > 0 ? std::pow(tone.endHz / tone.hz, 1.0 / static_cast<double>(glideFrames)) : 1.0;
    // Vibrato depths are a few cents, where 2^x is 1 + x ln 2 to well within a cent.
    const double vibratoDepth = tone.vibratoCents / 1200.0 * std::log(2.0);
    const size_t n = tone.partials.size();
    std::vector<uint32_t> phases(n, 0), steps(n);
    std::vector<float> amplitudes(n), damping(n, 1.0f), dampingStep(n);
    auto tune = [&](double hz) {
        for (size_t p = 0; p < n; ++p) {
            const double partialHz = hz * tone.partials[p].ratio;
            const bool audible = partialHz < kHighestPartial;
            steps[p] = audible ? PhaseStep(partialHz) : 0;
            amplitudes[p] = audible ? tone.partials[p].amplitude : 0.0f;
        }
    };
    // Higher partials die away faster, as on a struck or plucked body.
    for (size_t p = 0; p < n; ++p)
        dampingStep[p] = static_cast<float>(std::exp(-tone.partials[p].ratio * tone.partialDamping / kRate));
    const uint32_t vibratoStep = PhaseStep(tone.vibratoHz), tremoloStep = PhaseStep(tone.tremoloHz);
    uint32_t vibratoPhase = 0, tremoloPhase = 0;
    const auto gains = PanGains(tone.pan);
    EnvelopeSteps envelope(tone.envelope, count);
    double hz = tone.hz;
    tune(hz);
    for (int64_t j = 0; j < count; ++j) {
        float sample = 0.0f;
        for (size_t p = 0; p < n; ++p) {
            sample += amplitudes[p] * damping[p] * SineOfPhase(phases[p]);
            phases[p] += steps[p];
            damping[p] *= dampingStep[p];
        }
        if (tone.tremoloDepth > 0.0f) {
            sample *= 1.0f - tone.tremoloDepth * (0.5f + 0.5f * SineOfPhase(tremoloPhase));
            tremoloPhase += tremoloStep;
        }
        Put(first + j, tone.amp * envelope.Next() * sample, gains);
        if (j < glideFrames) hz *= glideStep;
        if (vibratoDepth > 0.0) {
            tune(hz * (1.0 + vibratoDepth * SineOfPhase(vibratoPhase)));
            vibratoPhase += vibratoStep;
        } else if (j < glideFrames) {
            tune(hz);
        }
    }
}

std::vector<float> Buffer::FilteredNoise(const Noise& noise, int64_t count, engine::RandomGenerator& random) const {
    // A state-variable filter in trapezoidal form: stable while its frequency sweeps.
    std::vector<float> out(static_cast<size_t>(count));
    const double k = 1.0 / noise.q;
    double ic1 = 0.0, ic2 = 0.0, sumSquares = 0.0;
    for (int64_t j = 0; j < count; ++j) {
        const double t = static_cast<double>(j) / kRate;
        const double hz = std::min(Glide(noise.hz, noise.endHz, t, noise.length), 0.45 * kRate);
        const double g = std::tan(kTwoPi / 2.0 * hz / kRate);
        const double a1 = 1.0 / (1.0 + g * (g + k));
        const double a2 = g * a1;
        const double a3 = g * a2;
        const double x = 2.0 * random.Value() - 1.0;
        const double v3 = x - ic2;
        const double v1 = a1 * ic1 + a2 * v3;
        const double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2.0 * v1 - ic1;
        ic2 = 2.0 * v2 - ic2;
        double y = v1;
        if (noise.filter == Noise::Filter::LowPass) y = v2;
        if (noise.filter == Noise::Filter::HighPass) y = x - k * v1 - v2;
        out[static_cast<size_t>(j)] = static_cast<float>(y);
        sumSquares += y * y;
    }
    // Filtered noise at a level comparable to a tone of the same amp, whatever its bandwidth.
    const double rms = count > 0 ? std::sqrt(sumSquares / static_cast<double>(count)) : 0.0;
    if (rms > 0.0)
        for (float& s : out) s = static_cast<float>(s * 0.35 / rms);
    return out;
}

void Buffer::Add(const Noise& noise, engine::RandomGenerator& random) {
    const int64_t first = ToFrames(noise.start);
    const int64_t count = ToFrames(noise.length);
    const std::vector<float> signal = FilteredNoise(noise, count, random);
    const auto gains = PanGains(noise.pan);
    EnvelopeSteps envelope(noise.envelope, count);
    for (int64_t j = 0; j < count; ++j) {
        Put(first + j, noise.amp * envelope.Next() * signal[static_cast<size_t>(j)], gains);
    }
}

void Buffer::AddLoopingNoise(const Noise& noise, engine::RandomGenerator& random) {
    const int64_t n = frames();
    const int64_t fade = std::min<int64_t>(n / 4, kRate / 4);
    const std::vector<float> signal = FilteredNoise(noise, n + fade, random);
    const auto gains = PanGains(noise.pan);
    for (int64_t j = 0; j < n; ++j) {
        float y = signal[static_cast<size_t>(j)];
        if (j < fade) {
            // Equal power: the two ends are unrelated noise.
            const float w = static_cast<float>(j) / static_cast<float>(fade);
            y = y * std::sqrt(w) + signal[static_cast<size_t>(n + j)] * std::sqrt(1.0f - w);
        }
        Put(j, noise.amp * y, gains);
    }
}

std::shared_ptr<engine::AudioClip> Buffer::Finish(std::string name) {
    const int64_t n = frames();
    for (int c = 0; c < channels_; ++c) {
        if (loop_) {
            // A loop has no edges: taking the mean away cannot make a step anywhere.
            double sum = 0.0;
            for (int64_t j = 0; j < n; ++j) sum += samples_[static_cast<size_t>(j * channels_ + c)];
            const float mean = static_cast<float>(sum / static_cast<double>(n));
            for (int64_t j = 0; j < n; ++j) samples_[static_cast<size_t>(j * channels_ + c)] -= mean;
            continue;
        }
        // A gentle high-pass (about 20 Hz) takes any offset away; then the edges fade so the
        // clip starts and ends at zero.
        const float r = 1.0f - static_cast<float>(kTwoPi * 20.0 / kRate);
        float previousIn = 0.0f, previousOut = 0.0f;
        const int64_t fadeIn = kRate / 2000, fadeOut = kRate / 200;
        for (int64_t j = 0; j < n; ++j) {
            float& s = samples_[static_cast<size_t>(j * channels_ + c)];
            const float out = s - previousIn + r * previousOut;
            previousIn = s;
            previousOut = out;
            float edge = 1.0f;
            if (j < fadeIn) edge = static_cast<float>(j) / fadeIn;
            if (n - 1 - j < fadeOut) edge = std::min(edge, static_cast<float>(n - 1 - j) / fadeOut);
            s = out * edge;
        }
    }
    float peak = 0.0f;
    for (float s : samples_) peak = std::max(peak, std::fabs(s));
    if (peak > 0.0f)
        for (float& s : samples_) s *= kPeak / peak;
    return engine::AudioClip::Create(std::move(name), std::move(samples_), channels_);
}

}  // namespace quobble::synth
