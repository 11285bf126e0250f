/*
 * Checks the mixer's arithmetic and name handling without any sound. A parameter name leads to a
 * group, setting it stores clamped decibels, and the gain read back is linear and multiplied along
 * the chain of parents. Tests build a new mixer, so values start at 0 dB.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"

namespace {

using engine::AudioMixer;

// Master exists from the start and is not added here. Groups come before the parameters, because
// exposing a parameter on an unknown group fails.
AudioMixer GameLikeMixer() {
    AudioMixer mixer;
    mixer.AddGroup("Music", "Master");
    mixer.AddGroup("Effects", "Master");
    mixer.ExposeParameter("MusicVolume", "Music");
    mixer.ExposeParameter("SoundsVolume", "Effects");
    return mixer;
}

struct SetCase {
    const char* label;
    float decibels;
    bool accepted;
    float stored;  // what GetFloat answers afterwards (it starts at 0)
    float gain;    // the group's linear gain afterwards
};

// Gain is 10^(dB / 20), so -6 gives 0.501 and +20 gives 10. The floor is an exception: -80 would
// come to 0.0001 but counts as exactly 0.
TEST(AudioMixerTest, SetFloatStoresClampedDecibels) {
    const float inf = std::numeric_limits<float>::infinity();
    const SetCase cases[] = {
        {"0 dB is unity", 0.0f, true, 0.0f, 1.0f},
        {"-6 dB is about half", -6.0f, true, -6.0f, 0.501187f},
        {"a slider at 0.5 (20 ln 0.5)", 20.0f * std::log(0.5f), true, -13.8629f, 0.202699f},
        {"-80 dB is silence", -80.0f, true, -80.0f, 0.0f},
        {"below -80 is clamped to silence", -120.0f, true, -80.0f, 0.0f},
        {"a slider at 0 gives -infinity: silence", -inf, true, -80.0f, 0.0f},
        {"above +20 is clamped", 40.0f, true, 20.0f, 10.0f},
        {"NaN is refused", std::nanf(""), false, 0.0f, 1.0f},
    };
    for (const SetCase& c : cases) {
        SCOPED_TRACE(c.label);
        AudioMixer mixer = GameLikeMixer();
        EXPECT_EQ(mixer.SetFloat("MusicVolume", c.decibels), c.accepted);
        // A value no case expects, so a GetFloat that succeeds without writing is caught.
        float stored = 123.0f;
        ASSERT_TRUE(mixer.GetFloat("MusicVolume", stored));
        EXPECT_NEAR(stored, c.stored, 1e-3f);
        EXPECT_NEAR(mixer.GroupGain(mixer.FindGroup("Music")), c.gain, 1e-5f);
        EXPECT_EQ(mixer.GroupGain(mixer.FindGroup("Effects")), 1.0f) << "another group changed";
    }
}

// Two steps of -6 dB multiply to about 0.251 for Effects; Music gets only the master's 0.501.
TEST(AudioMixerTest, GroupGainIncludesItsParents) {
    AudioMixer mixer = GameLikeMixer();
    mixer.ExposeParameter("MasterVolume", "Master");
    mixer.SetFloat("MasterVolume", -6.0f);
    mixer.SetFloat("SoundsVolume", -6.0f);
    EXPECT_NEAR(mixer.GroupGain(mixer.FindGroup("Effects")), 0.501187f * 0.501187f, 1e-5f);
    EXPECT_NEAR(mixer.GroupGain(mixer.FindGroup("Music")), 0.501187f, 1e-5f);
    mixer.SetFloat("MasterVolume", -80.0f);
    EXPECT_EQ(mixer.GroupGain(mixer.FindGroup("Music")), 0.0f) << "a silent master silences every group";
}

TEST(AudioMixerTest, UnknownNamesAreReportedAndChangeNothing) {
    engine::LogCapture log;
    AudioMixer mixer = GameLikeMixer();
    // Names are case-sensitive: only the first letter differs from the exposed one.
    EXPECT_FALSE(mixer.SetFloat("musicVolume", -10.0f));
    EXPECT_TRUE(log.ContainsSubstring("no exposed parameter \"musicVolume\""));
    float value = 5.0f;
    EXPECT_FALSE(mixer.GetFloat("Nothing", value));
    EXPECT_EQ(value, 5.0f);
    EXPECT_EQ(mixer.AddGroup("Music", "Master"), -1) << "names are unique";
    EXPECT_EQ(mixer.AddGroup("Voices", "Nowhere"), -1);
    EXPECT_FALSE(mixer.ExposeParameter("VoiceVolume", "Voices"));
    EXPECT_FALSE(mixer.ExposeParameter("MusicVolume", "Effects")) << "one name, one group";
    // The refused second exposure must leave the existing parameter usable.
    mixer.SetFloat("MusicVolume", -3.0f);
    ASSERT_TRUE(mixer.GetFloat("MusicVolume", value));
    EXPECT_EQ(value, -3.0f);
}

}  // namespace
