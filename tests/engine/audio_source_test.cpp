/*
 * Checks what a source reports about itself, whether it plays and where it is in its clip, as
 * harness frames go by. The parameterized tests run once without a device and once with a
 * recording one, and must give the same answers both times, because the frame clock and not the
 * mixed output decides. Two separate tests cover the audio system's fallbacks for an unknown mixer
 * group and for a device that will not open.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "support/Harness.h"
#include "AudioDisk.h"

namespace {

using namespace audio_testing;
using engine::AudioSource;

// Playback state must not depend on whether a device mixes the sound: the game's rules read it.
enum class Output { Silent, Disk };

class AudioSourceTest : public testing::TestWithParam<Output> {
protected:
    // Opens the device before the test body creates any source. A failed assertion here makes the
    // test framework skip the body.
    void SetUp() override {
        if (GetParam() == Output::Disk) {
            disk_.emplace();
            ASSERT_TRUE(disk_->opened());
        }
    }

    AudioSource& MakeSource(float clipSeconds = 0.5f) {
        auto& source = engine::GameObject::Create("speaker").AddComponent<AudioSource>();
        source.playOnAwake = false;
        source.clip = Tone(440.0f, clipSeconds);
        return source;
    }

    // Whole frames: Advance() can take one more when float frame times add up short.
    void RunFor(double seconds) { harness.Frames(static_cast<int>(std::lround(seconds / harness.frameTime()))); }

    testing_support::Harness harness{0.01f};
    // Empty in the Silent runs. Declared after the harness, so it is destroyed before it.
    std::optional<DiskAudio> disk_;
};

// The time field is the position inside the clip, which differs from the elapsed seconds with
// pitch, delay or looping.
struct Check {
    double at;  // seconds after the call
    bool playing;
    float time;
};

struct PlaybackCase {
    const char* label;
    float pitch;
    bool loop;
    float delay;
    // Must be in ascending order, because the test runs only the time between one check and the
    // next.
    std::vector<Check> checks;
};

// The clip lasts 0.5 s. Pitch 2 puts it at 0.4 after 0.2 s and ends it at 0.25 s. A delay of 0.5 s
// holds the position at 0 until then, so 0.75 s reads 0.25. The loop at 2.45 s has gone round four
// times and stands at 0.45. A source that has finished reports position 0.
TEST_P(AudioSourceTest, PlaybackFollowsTheClock) {
    const PlaybackCase cases[] = {
        {"plays for the clip's length", 1.0f, false, 0.0f, {{0.01, true, 0.01f}, {0.25, true, 0.25f}, {0.52, false, 0.0f}}},
        {"pitch 2 plays twice as fast", 2.0f, false, 0.0f, {{0.2, true, 0.4f}, {0.27, false, 0.0f}}},
        {"pitch 0.5 plays half as fast", 0.5f, false, 0.0f, {{0.9, true, 0.45f}, {1.02, false, 0.0f}}},
        {"a delayed sound is playing while it waits", 1.0f, false, 0.5f,
         {{0.25, true, 0.0f}, {0.75, true, 0.25f}, {1.02, false, 0.0f}}},
        {"a loop goes round", 1.0f, true, 0.0f, {{1.2, true, 0.2f}, {2.45, true, 0.45f}}},
    };
    for (const PlaybackCase& c : cases) {
        SCOPED_TRACE(c.label);
        AudioSource& source = MakeSource();
        source.pitch = c.pitch;
        source.loop = c.loop;
        source.PlayDelayed(c.delay);
        double elapsed = 0.0;
        for (const Check& check : c.checks) {
            RunFor(check.at - elapsed);
            elapsed = check.at;
            EXPECT_EQ(source.isPlaying(), check.playing) << "at " << check.at << " s";
            EXPECT_NEAR(source.time(), check.time, 0.002f) << "at " << check.at << " s";
        }
        // The looping case would never end by itself.
        source.Stop();
    }
}

TEST_P(AudioSourceTest, StopAndRestart) {
    AudioSource& source = MakeSource();
    source.Play();
    RunFor(0.3);
    source.Play();  // from the beginning again
    EXPECT_NEAR(source.time(), 0.0f, 1e-6f);
    // Together with the 0.3 s before the restart this is 0.75 s, longer than the clip, so the
    // source can only be playing if the restart counted from zero.
    RunFor(0.45);
    EXPECT_TRUE(source.isPlaying());
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.time(), 0.0f);
    source.Stop();  // stopping a stopped source does nothing
    EXPECT_FALSE(source.isPlaying());
}

// The one-shots start at 0.1 s and last until 1.1 s. At 0.6 s the clip is over but they are not,
// so isPlaying stays true while time, which follows the clip alone, is back at 0.
TEST_P(AudioSourceTest, OneShotsOverlapAndStopWithTheSource) {
    AudioSource& source = MakeSource(0.5f);
    const auto longShot = Tone(880.0f, 1.0f);
    source.Play();
    RunFor(0.1);
    source.PlayOneShot(longShot, 0.5f);
    source.PlayOneShot(longShot, 0.5f);
    EXPECT_NEAR(source.time(), 0.1f, 0.002f) << "a one-shot does not restart the clip";
    RunFor(0.5);
    EXPECT_TRUE(source.isPlaying()) << "the clip has ended, the one-shots have not";
    EXPECT_EQ(source.time(), 0.0f);
    // Starts the clip again over the running one-shots, so that Stop has both kinds to end.
    source.Play();
    harness.Frame();
    EXPECT_TRUE(source.isPlaying());
    source.Stop();
    EXPECT_FALSE(source.isPlaying()) << "Stop ends the one-shots too";
}

TEST_P(AudioSourceTest, SoundEndsWithItsObject) {
    AudioSource& source = MakeSource();
    engine::GameObject& speaker = source.gameObject();
    source.Play();
    harness.Frame();
    // Deactivating is enough to end the sound; nobody calls Stop.
    speaker.SetActive(false);
    harness.Frame();
    EXPECT_FALSE(source.isPlaying()) << "an inactive object falls silent";

    speaker.SetActive(true);
    source.Play();
    harness.Frame();
    // After the next frame the references to this source and its object must not be used any more.
    engine::Destroy(speaker);
    harness.Frame();
    AudioSource& other = MakeSource();
    EXPECT_FALSE(other.isPlaying());
    // 60 frames are 0.6 s, longer than the 0.5 s clip, so a leftover voice would have reached its
    // end within them.
    harness.Frames(60);  // no voice of the destroyed source is left to touch it
}

TEST_P(AudioSourceTest, PlayOnAwakeStartsATemplateSound) {
    const auto clip = Tone(440.0f, 0.5f);
    // The lambda holds its own share of the clip. It leaves playOnAwake alone, so the test relies
    // on that being on by default.
    engine::Resources::Register("Jingle", [clip](engine::GameObject& root) {
        root.AddComponent<AudioSource>().clip = clip;
    });
    engine::GameObject& jingle = engine::Instantiate(*engine::Resources::Load("Jingle"));
    // The sound has started by the time Instantiate returns; no frame is needed.
    EXPECT_TRUE(jingle.GetComponent<AudioSource>()->isPlaying());
    // Drops the registration so that later tests do not find this template.
    engine::Resources::Clear();
}

TEST_P(AudioSourceTest, CannotPlayOnAnInactiveObject) {
    AudioSource& source = MakeSource();
    source.gameObject().SetActive(false);
    source.Play();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(harness.log().ContainsSubstring("cannot play on \"speaker\""));
}

// Runs the parameterized tests above for both outputs and puts a readable name in place of an
// index.
INSTANTIATE_TEST_SUITE_P(Output, AudioSourceTest, testing::Values(Output::Silent, Output::Disk),
                         [](const testing::TestParamInfo<Output>& info) {
                             return info.param == Output::Silent ? "Silent" : "Disk";
                         });

TEST(AudioSystemTest, UnknownGroupPlaysThroughMasterAndIsReportedOnce) {
    testing_support::Harness harness;
    auto& source = engine::GameObject::Create("bell").AddComponent<AudioSource>();
    source.playOnAwake = false;
    source.clip = Tone(440.0f, 0.5f);
    source.outputAudioMixerGroup = "Choir";
    source.Play();
    // The second call meets the same unknown group, yet the warning count must stay at 1.
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(harness.log().Count(engine::LogLevel::Warning), 1);
    EXPECT_TRUE(harness.log().ContainsSubstring("no mixer group \"Choir\""));
}

TEST(AudioSystemTest, RunsSilentWithoutADevice) {
    testing_support::Harness harness;
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // Copied because changing the variable may invalidate the pointer from getenv. Afterwards the
    // pointer only tells whether the variable was set at all.
    const std::string saved = old ? old : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_FALSE(engine::AudioSystem::Instance().OpenDevice());
    EXPECT_FALSE(engine::AudioSystem::Instance().hasDevice());
    EXPECT_TRUE(harness.log().ContainsSubstring("the game runs silent"));
    // Restores the environment for later tests, telling a variable that was unset from one that
    // was set but empty.
    if (old)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
