#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Random.h"

// A small synthesiser for the game's sounds: enveloped tones and filtered noise drawn into a
// buffer, then finished into a clip. Every note starts and ends at zero, so nothing clicks.
namespace quobble::synth {

constexpr int kRate = engine::AudioClip::frequency;

// Frequency of a MIDI note (69 is A4, 440 Hz).
double NoteHz(double midi);

struct Envelope {
    double attack = 0.005;  // seconds of linear rise
    double decay = 0.0;     // time constant of the exponential fall after the attack; 0 holds
    double release = 0.02;  // seconds of fade to silence at the end of the note
};

struct Partial {
    float ratio;      // to the tone's frequency
    float amplitude;
};

struct Tone {
    double start = 0.0;
    double length = 0.2;
    double hz = 440.0;
    double endHz = 0.0;  // above 0: an exponential glide to it over `glide` seconds (or the whole note)
    double glide = 0.0;
    std::vector<Partial> partials = {Partial{1.0f, 1.0f}};
    float partialDamping = 0.0f;  // a partial of ratio r also decays by exp(-r * damping * t)
    float amp = 0.5f;
    float pan = 0.0f;  // -1 left to 1 right, for stereo buffers
    double vibratoHz = 0.0;
    double vibratoCents = 0.0;
    double tremoloHz = 0.0;
    float tremoloDepth = 0.0f;
    Envelope envelope;
};

struct Noise {
    enum class Filter { LowPass, BandPass, HighPass };
    double start = 0.0;
    double length = 0.2;
    Filter filter = Filter::BandPass;
    double hz = 1000.0;  // cut-off or centre
    double endHz = 0.0;  // above 0: an exponential sweep to it over the note
    double q = 0.7;
    float amp = 0.5f;
    float pan = 0.0f;
    Envelope envelope;
};

// Mono or stereo samples being drawn into. A looping buffer wraps what runs past its end round to
// the start, so a note's tail carries over the loop point seamlessly.
class Buffer {
public:
    Buffer(double seconds, int channels, bool loop = false);

    void Add(const Tone& tone);
    void Add(const Noise& noise, engine::RandomGenerator& random);
    // Noise that loops without a seam: the tail is cross-faded into the head.
    void AddLoopingNoise(const Noise& noise, engine::RandomGenerator& random);

    // Removes any offset, fades the edges of a one-shot, and scales the peak to -3 dBFS.
    std::shared_ptr<engine::AudioClip> Finish(std::string name);

    int channels() const { return channels_; }
    int64_t frames() const { return static_cast<int64_t>(samples_.size()) / channels_; }

private:
    void Put(int64_t frame, float value, std::pair<float, float> gains);
    std::vector<float> FilteredNoise(const Noise& noise, int64_t count, engine::RandomGenerator& random) const;

    int channels_;
    bool loop_;
    std::vector<float> samples_;
};

}  // namespace quobble::synth
