/*
 * Measures the samples of each sound that GameSounds names, then checks lookup by name. The peak
 * is taken over all channels together, while offset and clicks are judged channel by channel.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "content/sounds/GameSounds.h"
#include "engine/core/Log.h"

namespace {

using quobble::GameSounds;

TEST(GameSoundsTest, EveryClipIsCleanAndAtItsLevel) {
    for (std::string_view name : GameSounds::Names()) {
        SCOPED_TRACE(std::string(name));
        const auto clip = GameSounds::Get(name);
        ASSERT_TRUE(clip);
        const int64_t frames = clip->frameCount();
        ASSERT_GT(frames, 0);
        const auto& s = clip->samples();
        const int channels = clip->channels();
        float peak = 0.0f;
        for (float v : s) peak = std::max(peak, std::fabs(v));
        // -3 dBFS is 10^(-3/20) of full scale, about 0.708.
        EXPECT_NEAR(peak, 0.708f, 0.01f) << "peaks are normalised to -3 dBFS";
        for (int c = 0; c < channels; ++c) {
            // Samples are interleaved: in a clip of two channels, frame 5 of channel 1 is sample 5
            // * 2 + 1 = 11.
            auto at = [&](int64_t frame) { return s[static_cast<size_t>(frame * channels + c)]; };
            double sum = 0.0;
            float largestStep = 0.0f;
            for (int64_t i = 0; i < frames; ++i) {
                sum += at(i);
                if (i > 0) largestStep = std::max(largestStep, std::fabs(at(i) - at(i - 1)));
            }
            EXPECT_LT(std::fabs(sum / static_cast<double>(frames)), 0.005) << "offset on channel " << c;
            if (GameSounds::IsLoop(name)) {
                // A loop plays its first sample straight after its last, so that jump may be no
                // larger than the largest step inside the clip.
                EXPECT_LE(std::fabs(at(0) - at(frames - 1)), largestStep) << "the loop point clicks";
            } else {
                EXPECT_LT(std::fabs(at(0)), 0.01f) << "starts with a click";
                EXPECT_LT(std::fabs(at(frames - 1)), 0.01f) << "ends with a click";
            }
        }
    }
}

TEST(GameSoundsTest, SameClipForTheSameNameAndNoneForAnUnknownOne) {
    EXPECT_EQ(GameSounds::Get("coin"), GameSounds::Get("coin"));
    engine::LogCapture log;
    EXPECT_FALSE(GameSounds::Get("trumpet"));
    EXPECT_TRUE(log.ContainsSubstring("no sound \"trumpet\""));
}

}  // namespace
