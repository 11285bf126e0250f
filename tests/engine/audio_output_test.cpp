/*
 * Plays sources through the real audio system into a recording and measures what came out. A test
 * opens the recording device, sets up the shared mixer, starts a source, and runs a harness frame
 * to hand the sound over; only then does it mix a stretch of time and fetch the interleaved stereo
 * output. Pitch, level and timing are judged from the first audible sample onwards, since the
 * sound need not begin at the start of the recording.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "support/Harness.h"
#include "AudioDisk.h"

namespace {

using namespace audio_testing;
using engine::AudioMixer;
using engine::AudioSource;
using engine::AudioSystem;

// Frames per second, so kRate / 20 is 50 ms and kRate / 4 a quarter of a second. One frame holds a
// sample for each output channel.
constexpr long kRate = engine::AudioClip::frequency;

// A mixer laid out as the game lays out its own: effects under the master.
void SetUpMixer(float masterDb, float effectsDb) {
    AudioMixer& mixer = AudioSystem::Instance().mixer();
    // The mixer is shared and group names must be unique, so it is replaced before the groups are
    // added; otherwise the second case in a loop would be refused.
    mixer = AudioMixer();
    mixer.AddGroup("Effects", "Master");
    mixer.ExposeParameter("MasterVolume", "Master");
    mixer.ExposeParameter("SoundsVolume", "Effects");
    mixer.SetFloat("MasterVolume", masterDb);
    mixer.SetFloat("SoundsVolume", effectsDb);
}

// Automatic start is off, so a sound begins only when the test calls for it. The returned source
// is owned by its new object.
AudioSource& MakeSource(const std::shared_ptr<engine::AudioClip>& clip, const char* group = "Effects") {
    auto& source = engine::GameObject::Create("speaker").AddComponent<AudioSource>();
    source.playOnAwake = false;
    source.clip = clip;
    source.outputAudioMixerGroup = group;
    return source;
}

class AudioOutputTest : public testing::Test {
protected:
    // Puts the shared mixer back to its initial state, so later tests in the process do not
    // inherit groups or volumes.
    void TearDown() override { AudioSystem::Instance().mixer() = AudioMixer(); }
    testing_support::Harness harness;
};

struct LevelCase {
    const char* label;
    float pitch;
    float volume;
    float masterDb;
    float effectsDb;
    double expectedHz;
    float expectedPeak;
    float oneShotScale = 0.0f;  // above 0: PlayOneShot with this scale instead of Play
};

TEST_F(AudioOutputTest, ToneComesOutAtTheRequestedPitchAndLevel) {
    const LevelCase cases[] = {
        {"unchanged", 1.0f, 1.0f, 0.0f, 0.0f, 1000.0, 0.5f},
        {"pitch 1.5 resamples up", 1.5f, 1.0f, 0.0f, 0.0f, 1500.0, 0.5f},
        {"pitch 0.5 resamples down", 0.5f, 1.0f, 0.0f, 0.0f, 500.0, 0.5f},
        {"source volume 0.5", 1.0f, 0.5f, 0.0f, 0.0f, 1000.0, 0.25f},
        {"-6 dB on the group halves", 1.0f, 1.0f, 0.0f, -6.0f, 1000.0, 0.2506f},
        {"the master's -6 dB multiplies", 1.0f, 1.0f, -6.0f, -6.0f, 1000.0, 0.1256f},
        {"+6 dB doubles", 1.0f, 0.5f, 0.0f, 6.0f, 1000.0, 0.4988f},
        {"a one-shot's scale multiplies the volume", 1.0f, 0.5f, 0.0f, 0.0f, 1000.0, 0.125f, 0.5f},
    };
    for (const LevelCase& c : cases) {
        SCOPED_TRACE(c.label);
        DiskAudio disk;
        ASSERT_TRUE(disk.opened());
        SetUpMixer(c.masterDb, c.effectsDb);
        AudioSource& source = MakeSource(Tone(1000.0f, 1.0f));
        source.pitch = c.pitch;
        source.volume = c.volume;
        if (c.oneShotScale > 0.0f)
            source.PlayOneShot(source.clip, c.oneShotScale);
        else
            source.Play();
        // Play only queues the sound for the device; the frame sends it, so it has to run before
        // mixing.
        harness.Frame();
        disk.Mix(0.5);
        const std::vector<float> out = disk.Finish();
        // The clip is mono and must be heard equally on both sides.
        for (int channel : {0, 1}) {
            const std::vector<float> signal = Channel(out, channel);
            const long onset = Onset(signal, 0.005f);
            ASSERT_GE(onset, 0) << "channel " << channel << " stayed silent";
            // 50 ms in, any gain glide is over; 0.25 s fits the shortest (pitch 1.5) playback.
            const long from = onset + kRate / 20, count = kRate / 4;
            // The tolerances are relative: 0.2 % in pitch, 2 Hz at 1000 Hz, and 1 % in level.
            EXPECT_NEAR(Frequency(signal, from, count), c.expectedHz, c.expectedHz * 0.002) << "channel " << channel;
            EXPECT_NEAR(Peak(signal, from, count), c.expectedPeak, c.expectedPeak * 0.01) << "channel " << channel;
        }
        harness.Frame();
    }
}

TEST_F(AudioOutputTest, GroupAtMinus80DecibelsIsSilent) {
    DiskAudio disk;
    ASSERT_TRUE(disk.opened());
    SetUpMixer(0.0f, AudioMixer::silentDecibels);
    MakeSource(Tone(1000.0f, 1.0f)).Play();
    harness.Frame();
    disk.Mix(0.3);
    const std::vector<float> out = disk.Finish();
    // Makes sure something was recorded, since an empty recording would also have a peak of 0. Two
    // samples make a frame, so this asks for more than a quarter of a second.
    ASSERT_GT(out.size(), static_cast<size_t>(kRate / 2));
    EXPECT_EQ(Peak(out, 0, static_cast<long>(out.size())), 0.0f);
}

TEST_F(AudioOutputTest, PlayDelayedStartsOnTheFrame) {
    DiskAudio disk;
    ASSERT_TRUE(disk.opened());
    SetUpMixer(0.0f, 0.0f);
    // Both go out in the same frame's batch, so the reference blip marks the moment of the call.
    AudioSource& reference = MakeSource(Tone(3000.0f, 0.02f));
    AudioSource& delayed = MakeSource(Tone(1000.0f, 0.1f));
    reference.Play();
    delayed.PlayDelayed(0.25f);
    harness.Frame();
    disk.Mix(0.5);
    const std::vector<float> left = Channel(disk.Finish(), 0);
    const long start = Onset(left, 0.05f);
    ASSERT_GE(start, 0);
    // Starts looking 40 ms after the reference began, when that 20 ms blip is over, so it cannot
    // be taken for the delayed sound.
    const long later = Onset(left, 0.05f, start + kRate / 25);
    ASSERT_GE(later, 0) << "the delayed sound never played";
    // A delay of 0.25 s is kRate / 4 frames, and it may be off by two at most.
    EXPECT_NEAR(later - start, kRate / 4, 2);
}

TEST_F(AudioOutputTest, StereoClipKeepsItsChannels) {
    DiskAudio disk;
    ASSERT_TRUE(disk.opened());
    SetUpMixer(0.0f, 0.0f);
    const int frames = kRate / 2;
    std::vector<float> samples(static_cast<size_t>(frames) * 2, 0.0f);
    // Fills the even positions, the left channel; the odd ones keep their zeros.
    for (int i = 0; i < frames; ++i) samples[2 * i] = 0.5f * std::sin(2.0 * M_PI * 440.0 * i / kRate);
    MakeSource(engine::AudioClip::Create("left only", std::move(samples), 2)).Play();
    harness.Frame();
    disk.Mix(0.6);
    const std::vector<float> out = disk.Finish();
    const std::vector<float> left = Channel(out, 0), right = Channel(out, 1);
    EXPECT_NEAR(Peak(left, 0, static_cast<long>(left.size())), 0.5f, 0.005f);
    // Must be exactly zero, so even slight bleeding from the left fails.
    EXPECT_EQ(Peak(right, 0, static_cast<long>(right.size())), 0.0f);
}

TEST_F(AudioOutputTest, StopFadesOutWithoutAClick) {
    DiskAudio disk;
    ASSERT_TRUE(disk.opened());
    SetUpMixer(0.0f, 0.0f);
    AudioSource& source = MakeSource(Tone(1000.0f, 1.0f));
    // Looping rules out the clip's own end as the reason for the silence at the end.
    source.loop = true;
    source.Play();
    harness.Frame();
    disk.Mix(0.2);
    // Takes effect on the device with the next frame, so the mixing after it contains both the
    // fade and the silence that follows.
    source.Stop();
    harness.Frame();
    disk.Mix(0.2);
    const std::vector<float> left = Channel(disk.Finish(), 0);
    const long onset = Onset(left, 0.005f);
    ASSERT_GE(onset, 0);
    // The largest step a 1 kHz tone at 0.5 takes between frames is about 0.065; a cut would jump.
    float largestStep = 0.0f;
    // Begins one sample after the onset because each step looks back at the previous sample. The
    // range covers the steady tone as well as the fade.
    for (size_t i = static_cast<size_t>(onset) + 1; i < left.size(); ++i)
        largestStep = std::max(largestStep, std::fabs(left[i] - left[i - 1]));
    EXPECT_LT(largestStep, 0.07f);
    // The last 100 ms must be exactly silent, which leaves the fade roughly the first half of the
    // 200 ms mixed after Stop.
    EXPECT_EQ(Peak(left, static_cast<long>(left.size()) - kRate / 10, kRate / 10), 0.0f) << "still sounding";
}

}  // namespace
