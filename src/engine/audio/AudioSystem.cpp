/*
 * Keeps a fixed table of voices and mirrors it to the renderer through commands while a device is
 * open. Play fills a slot, ProcessInput advances each voice on the clock and frees finished slots,
 * and Render compares the playing voices with their sources and queues what changed. Both submit
 * the commands gathered so far. The clock here, not the renderer, decides whether a sound counts
 * as playing, but a voice sent to the device keeps its slot and clip until the renderer reports
 * its end.
 */
#include "engine/audio/AudioSystem.h"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

AudioSystem* instance = nullptr;

// At 48000 frames a second this makes 4.8e10 frames, more than 32 bits hold.
constexpr double kMaxDelay = 1e6;  // seconds; keeps the frame count of a delay in range

void Callback(void* renderer, Uint8* stream, int length) {
    // SDL gives the length in bytes. A stereo float frame takes 8, so 4096 bytes are 512 frames.
    static_cast<AudioRenderer*>(renderer)->Render(reinterpret_cast<float*>(stream),
                                                  length / static_cast<int>(sizeof(float) * AudioRenderer::channels));
}

// Written as a test for above zero so that NaN, which fails every comparison, gives silence.
float SourceGain(const AudioSource& source) { return source.volume > 0.0f ? std::min(source.volume, 1.0f) : 0.0f; }

float SourcePitch(const AudioSource& source) {
    // std::clamp would hand NaN back unchanged, so it is caught first.
    if (std::isnan(source.pitch)) return 1.0f;
    return std::clamp(source.pitch, AudioSystem::minPitch, AudioSystem::maxPitch);
}

}  // namespace

AudioSystem& AudioSystem::Instance() {
    // Never destroyed: sources stop their sounds while the process tears its scenes down.
    if (!instance) {
        instance = new AudioSystem();
        Engine::Instance().AddSystem(instance);
    }
    return *instance;
}

bool AudioSystem::Exists() { return instance != nullptr; }

bool AudioSystem::OpenDevice() {
    if (device_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        LogWarning(fmt::format("Audio: no audio ({}); the game runs silent", SDL_GetError()));
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = AudioClip::frequency;
    want.format = AUDIO_F32SYS;
    want.channels = AudioRenderer::channels;
    want.samples = 512;  // about 11 ms
    want.callback = &Callback;
    want.userdata = &renderer_;
    // No changes allowed: SDL converts to whatever the hardware wants.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (!device_) {
        LogWarning(fmt::format("Audio: cannot open an audio device ({}); the game runs silent", SDL_GetError()));
        // SDL counts subsystem starts, so the successful one above is paired with a quit before
        // giving up.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // SDL opens a device paused, so the callback is not running yet and the renderer can be reset
    // and given the group gains before the first sound is asked for.
    renderer_.Reset();
    for (int g = 0; g < mixer_.groupCount(); ++g) renderer_.SetGroupGain(g, mixer_.GroupGain(g));
    SDL_PauseAudioDevice(device_, 0);
    LogInfo(fmt::format("Audio: {} at {} Hz", SDL_GetCurrentAudioDriver(), AudioClip::frequency));
    return true;
}

void AudioSystem::CloseDevice() {
    if (!device_) return;
    SDL_CloseAudioDevice(device_);  // waits for a running callback to return
    device_ = 0;
    // With the device closed no callback reads the renderer any more. Waiting commands are dropped
    // because they were meant for that device.
    renderer_.Reset();
    commands_.clear();
    // The voices play on by the clock. Cleared, the flag lets Finished free them without waiting
    // for an end the renderer will not report.
    for (Voice& voice : voices_) voice.onDevice = false;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioSystem::SetDevicePaused(bool paused) {
    if (device_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void AudioSystem::Play(AudioSource& source, const std::shared_ptr<const AudioClip>& clip, float delay,
                       float volumeScale, bool oneShot) {
    // A clip without frames gets no voice, so ProcessInput need not wrap a loop around an empty
    // clip.
    if (!clip || clip->frameCount() == 0) return;
    if (!source.isActiveAndEnabled()) {
        LogWarning(fmt::format("AudioSource: cannot play on \"{}\": the object is inactive or the source disabled",
                               source.name()));
        return;
    }
    // A replaced voice that is on the device holds its slot until the renderer lets go, so the new
    // sound needs another slot meanwhile. Without a device the old slot is free at once.
    if (!oneShot)
        for (int slot = 0; slot < AudioRenderer::maxVoices; ++slot)
            if (voices_[slot].playing && !voices_[slot].oneShot && voices_[slot].source == source.Id()) StopVoice(slot);

    const int slot = FreeSlot();
    if (slot < 0) {
        LogWarning(fmt::format("Audio: no free voice for \"{}\" ({} sounds at once)", clip->name(),
                               AudioRenderer::maxVoices));
        return;
    }
    int group = mixer_.FindGroup(source.outputAudioMixerGroup);
    if (group < 0) {
        // Once per name: a missing group would otherwise be reported with every bounce.
        if (std::find(missingGroups_.begin(), missingGroups_.end(), source.outputAudioMixerGroup) == missingGroups_.end()) {
            LogWarning(fmt::format("AudioSource: no mixer group \"{}\" (first asked for by \"{}\"), playing through Master",
                                   source.outputAudioMixerGroup, source.name()));
            missingGroups_.push_back(source.outputAudioMixerGroup);
        }
        group = 0;
    }
    if (++nextSerial_ == 0) ++nextSerial_;  // 0 names no voice

    Voice& voice = voices_[slot];
    voice = Voice{};
    voice.source = source.Id();
    voice.sourceRef = Ref<AudioSource>(source);
    voice.clip = clip;
    voice.serial = nextSerial_;
    voice.playing = true;
    voice.oneShot = oneShot;
    voice.group = group;
    // Negative and NaN scales become 0 here, and likewise the delay below.
    voice.volumeScale = volumeScale > 0.0f ? volumeScale : 0.0f;
    voice.delay = delay > 0.0f ? std::min<double>(delay, kMaxDelay) : 0.0;
    // ProcessInput compares this with the current frame, so a sound started in frame 10 begins to
    // advance in frame 11.
    voice.startFrame = Time::frameCount;
    voice.gain = SourceGain(source) * voice.volumeScale;
    voice.pitch = SourcePitch(source);
    voice.loop = !oneShot && source.loop;
    if (device_) {
        AudioRenderer::Command start;
        start.kind = AudioRenderer::Command::Kind::Start;
        start.slot = static_cast<uint8_t>(slot);
        start.group = static_cast<uint8_t>(group);
        start.loop = voice.loop;
        start.serial = voice.serial;
        // The command carries a bare pointer. The shared pointer in the voice keeps the clip alive
        // until Finished says the renderer is done.
        start.clip = clip.get();
        // Half a second becomes 24000 frames.
        start.delayFrames = std::llround(voice.delay * AudioClip::frequency);
        start.gain = voice.gain;
        start.pitch = voice.pitch;
        commands_.push_back(start);
        voice.onDevice = true;
    }
}

void AudioSystem::Stop(const AudioSource& source) {
    // Asks for a clip rather than for playing, so a voice that has run out on the clock but may
    // still sound on the device is stopped too.
    for (int slot = 0; slot < AudioRenderer::maxVoices; ++slot)
        if (voices_[slot].clip && voices_[slot].source == source.Id()) StopVoice(slot);
}

bool AudioSystem::IsPlaying(const AudioSource& source) const {
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const Voice& v) { return v.playing && v.source == source.Id(); });
}

float AudioSystem::PlaybackTime(const AudioSource& source) const {
    // At most one voice matches, since Play stops the source's earlier one before it fills a slot.
    for (const Voice& v : voices_)
        if (v.playing && !v.oneShot && v.source == source.Id()) return static_cast<float>(v.position);
    return 0.0f;
}

void AudioSystem::ProcessInput() {
    const double dt = Time::unscaledDeltaTime;
    for (int slot = 0; slot < AudioRenderer::maxVoices; ++slot) {
        Voice& v = voices_[slot];
        // A sound started during this frame's fixed steps has not played yet.
        if (v.playing && v.startFrame < Time::frameCount) {
            // The delay uses up the frame's time first and the rest moves the clip. With 0.05 s
            // passed, 0.03 s of delay left and pitch 2, 0.02 s remain and the position moves by
            // 0.04.
            double left = dt;
            const double waited = std::min(v.delay, left);
            v.delay -= waited;
            left -= waited;
            v.position += left * v.pitch;
            const double length = v.clip->length();
            if (v.position >= length) {
                // The remainder is kept so that a loop does not drift: position 2.3 in a clip of 2
                // s becomes 0.3. It also holds when one frame passes several lengths.
                if (v.loop)
                    v.position = std::fmod(v.position, length);
                else
                    v.playing = false;
            }
        }
        if (Finished(slot)) voices_[slot] = Voice{};  // lets the clip go
    }
    // Hands over what was queued before this point in the frame, such as starts from fixed steps,
    // without waiting for Render.
    renderer_.Submit(commands_);
}

void AudioSystem::Render() {
    for (int slot = 0; slot < AudioRenderer::maxVoices; ++slot) {
        Voice& v = voices_[slot];
        if (!v.playing) continue;
        const AudioSource* source = v.sourceRef.Get();
        // A source that was disabled, deactivated or destroyed loses its sounds here at the
        // latest, without a call to Stop.
        if (!source || !source->isActiveAndEnabled()) {
            StopVoice(slot);
            continue;
        }
        const float gain = SourceGain(*source) * v.volumeScale;
        const float pitch = SourcePitch(*source);
        const bool loop = !v.oneShot && source->loop;
        // Exact comparison is enough, because these are the very values last sent; a source left
        // alone sends nothing.
        if (gain == v.gain && pitch == v.pitch && loop == v.loop) continue;
        v.gain = gain;
        v.pitch = pitch;
        v.loop = loop;
        if (v.onDevice) {
            AudioRenderer::Command update;
            update.kind = AudioRenderer::Command::Kind::Update;
            update.slot = static_cast<uint8_t>(slot);
            update.serial = v.serial;
            update.gain = gain;
            update.pitch = pitch;
            update.loop = loop;
            commands_.push_back(update);
        }
    }
    // Group gains go to the renderer directly, not as commands.
    if (device_)
        for (int g = 0; g < mixer_.groupCount(); ++g) renderer_.SetGroupGain(g, mixer_.GroupGain(g));
    renderer_.Submit(commands_);
}

// A voice is over when the clock has ended it and, if it was sent, the renderer has too. The
// serial tells this sound's end from that of an earlier one in the same slot.
bool AudioSystem::Finished(int slot) const {
    const Voice& v = voices_[slot];
    return v.clip && !v.playing && (!v.onDevice || renderer_.EndedSerial(slot) == v.serial);
}

// Clears finished voices as it looks, so a slot the renderer released since ProcessInput can be
// used at once. Gives -1 when all are taken.
int AudioSystem::FreeSlot() {
    for (int slot = 0; slot < AudioRenderer::maxVoices; ++slot) {
        if (Finished(slot)) voices_[slot] = Voice{};
        if (!voices_[slot].clip) return slot;
    }
    return -1;
}

// Ends the sound for isPlaying at once but leaves the slot filled: the renderer may still be
// reading the clip, and Finished decides when it can go.
void AudioSystem::StopVoice(int slot) {
    Voice& v = voices_[slot];
    v.playing = false;
    if (!v.onDevice) return;
    AudioRenderer::Command stop;
    stop.kind = AudioRenderer::Command::Kind::Stop;
    stop.slot = static_cast<uint8_t>(slot);
    stop.serial = v.serial;
    commands_.push_back(stop);
}

}  // namespace engine
