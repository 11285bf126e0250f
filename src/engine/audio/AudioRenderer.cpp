/*
 * Mixes voices into the device's buffer on the audio thread, steered by commands queued on the
 * main thread. Submit appends to pending_ under the lock; Render swaps that batch out, applies it,
 * then adds up the active voices. When a voice finishes, End publishes its serial, which tells the
 * main thread that the clip is no longer being read.
 */
#include "engine/audio/AudioRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace engine {

AudioRenderer::AudioRenderer() {
    // Room for a busy frame's commands, so that the audio thread's swap never needs more.
    pending_.reserve(1024);
    inbox_.reserve(1024);
    for (auto& gain : groupGain_) gain.store(1.0f);
    // A slot reads 0 until a voice ends in it, so a voice with serial 0 would look finished from
    // the start.
    for (auto& serial : ended_) serial.store(0);
}

void AudioRenderer::Submit(std::vector<Command>& commands) {
    if (commands.empty()) return;
    {
        std::lock_guard lock(mutex_);
        // If the batch outgrows its capacity, the allocation happens here, on the main thread.
        pending_.insert(pending_.end(), commands.begin(), commands.end());
    }
    commands.clear();
}

void AudioRenderer::Reset() {
    std::lock_guard lock(mutex_);
    pending_.clear();
    inbox_.clear();
    for (int slot = 0; slot < maxVoices; ++slot)
        if (voices_[slot].active) End(voices_[slot], slot);
}

void AudioRenderer::Render(float* out, int frames) {
    // The buffers swap without allocating: each keeps its capacity, and Command holds no resources.
    if (mutex_.try_lock()) {
        inbox_.swap(pending_);
        mutex_.unlock();
        for (const Command& command : inbox_) Apply(command);
        // Must be empty before the next swap, or old commands would return to pending_ and run
        // again.
        inbox_.clear();
    }
    std::fill(out, out + static_cast<ptrdiff_t>(frames) * channels, 0.0f);
    for (int slot = 0; slot < maxVoices; ++slot)
        if (voices_[slot].active) MixVoice(voices_[slot], slot, out, frames);
    // Clipped after the sum, so voices can cancel: 0.8 + 0.8 - 0.7 is 0.9 and stays whole.
    for (int i = 0; i < frames * channels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
    rendered_.fetch_add(static_cast<uint64_t>(frames), std::memory_order_release);
}

void AudioRenderer::Apply(const Command& command) {
    // The slot and group indexes are used unchecked; the sender must keep them below maxVoices and
    // maxGroups.
    Voice& voice = voices_[command.slot];
    switch (command.kind) {
        case Command::Kind::Start:
            // Reports the voice being replaced, whose serial would otherwise be overwritten
            // unpublished.
            if (voice.active) End(voice, command.slot);
            voice = Voice{};
            voice.active = true;
            voice.serial = command.serial;
            voice.data = command.clip->pcm().data();
            voice.frames = command.clip->frameCount();
            voice.clipChannels = command.clip->channels();
            voice.pitch = command.pitch;
            voice.delayFrames = command.delayFrames;
            voice.loop = command.loop;
            voice.group = command.group;
            voice.gain = command.gain;
            // No ramp in: the clip's own attack shapes its start.
            voice.appliedGain = command.gain * groupGain_[command.group].load(std::memory_order_relaxed);
            break;
        case Command::Kind::Stop:
            if (!voice.active || voice.serial != command.serial) break;
            // A voice still in its delay has made no sound, so it needs no fade.
            if (voice.delayFrames > 0)
                End(voice, command.slot);
            else if (voice.fadeLeft < 0)
                voice.fadeLeft = stopFadeFrames;
            break;
        case Command::Kind::Update:
            if (!voice.active || voice.serial != command.serial) break;
            voice.gain = command.gain;
            voice.pitch = command.pitch;
            voice.loop = command.loop;
            break;
    }
}

void AudioRenderer::MixVoice(Voice& voice, int slot, float* out, int frames) {
    // Gain changes glide across the buffer instead of stepping, which would click.
    const float target = voice.gain * groupGain_[voice.group].load(std::memory_order_relaxed);
    const float from = voice.appliedGain;
    const float slope = (target - from) / static_cast<float>(frames);
    // A delay of 1000 with 512 frames leaves 488, and the next buffer starts the sound at frame
    // 488. The gain follows the target meanwhile, so the voice does not begin with a glide.
    if (voice.delayFrames >= frames) {
        voice.delayFrames -= frames;
        voice.appliedGain = target;
        return;
    }
    const int cc = voice.clipChannels;
    for (int i = 0; i < frames; ++i) {
        if (voice.delayFrames > 0) {
            --voice.delayFrames;
            continue;
        }
        // i + 1 makes the last frame reach the target: from 0 to 1 over 4 frames gives 0.25, 0.5,
        // 0.75, 1.
        float gain = from + slope * static_cast<float>(i + 1);
        if (voice.fadeLeft >= 0) {
            if (voice.fadeLeft == 0) {
                End(voice, slot);
                return;
            }
            // Runs from 240/240 down to 1/240; the frame after that ends the voice.
            gain *= static_cast<float>(voice.fadeLeft) / stopFadeFrames;
            --voice.fadeLeft;
        }
        const int64_t i0 = static_cast<int64_t>(voice.cursor);
        const float frac = static_cast<float>(voice.cursor - static_cast<double>(i0));
        // After the last frame a loop blends into its first frame, and a one-shot blends towards
        // silence.
        const int64_t i1 = i0 + 1 < voice.frames ? i0 + 1 : (voice.loop ? 0 : -1);
        float sample[2] = {0.0f, 0.0f};
        for (int c = 0; c < cc; ++c) {
            const float a = static_cast<float>(voice.data[i0 * cc + c]);
            const float b = i1 >= 0 ? static_cast<float>(voice.data[i1 * cc + c]) : 0.0f;
            sample[c] = (a + (b - a) * frac) * AudioClip::pcmScale;
        }
        if (cc == 1) sample[1] = sample[0];
        out[2 * i] += sample[0] * gain;
        out[2 * i + 1] += sample[1] * gain;

        voice.cursor += voice.pitch;
        if (voice.cursor >= static_cast<double>(voice.frames)) {
            if (!voice.loop) {
                End(voice, slot);
                return;
            }
            // fmod keeps the fraction, so the loop stays in time: 100.5 in a clip of 100 frames
            // becomes 0.5. It also copes with a pitch step longer than the clip.
            voice.cursor = std::fmod(voice.cursor, static_cast<double>(voice.frames));
        }
    }
    voice.appliedGain = target;
}

void AudioRenderer::End(Voice& voice, int slot) {
    voice.active = false;
    // The release pairs with the acquire in EndedSerial: whoever sees this serial knows the sample
    // reads are over. Callers must therefore not touch voice.data after End.
    ended_[slot].store(voice.serial, std::memory_order_release);
}

}  // namespace engine
