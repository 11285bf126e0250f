/*
 * Keeps the group tree as a flat list in which each group stores its parent's index, and turns
 * decibel volumes into linear gains. Groups are only appended, so an index stays valid and a
 * parent precedes its children. Parameters are looked up by name and lead to a group index,
 * through which SetFloat and GetFloat reach the volume.
 */
#include "engine/audio/AudioMixer.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

AudioMixer::AudioMixer() { groups_.push_back({"Master", -1}); }

int AudioMixer::AddGroup(std::string name, std::string_view parent) {
    if (FindGroup(name) >= 0) {
        LogError(fmt::format("AudioMixer: there is already a group \"{}\"", name));
        return -1;
    }
    const int parentIndex = FindGroup(parent);
    if (parentIndex < 0) {
        LogError(fmt::format("AudioMixer: no parent group \"{}\" for \"{}\"", parent, name));
        return -1;
    }
    // Master counts towards the limit, which leaves room for seven more.
    if (groupCount() >= maxGroups) {
        LogError(fmt::format("AudioMixer: no room for group \"{}\" ({} groups at most)", name, maxGroups));
        return -1;
    }
    groups_.push_back({std::move(name), parentIndex});
    return groupCount() - 1;
}

bool AudioMixer::ExposeParameter(std::string parameter, std::string_view group) {
    const int index = FindGroup(group);
    if (index < 0) {
        LogError(fmt::format("AudioMixer: cannot expose \"{}\": no group \"{}\"", parameter, group));
        return false;
    }
    if (FindParameter(parameter)) {
        LogError(fmt::format("AudioMixer: \"{}\" is already exposed", parameter));
        return false;
    }
    // Several parameters may share one group; the last SetFloat then decides.
    parameters_.push_back({std::move(parameter), index});
    return true;
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
    const Parameter* p = FindParameter(parameter);
    if (!p) {
        LogWarning(fmt::format("AudioMixer: no exposed parameter \"{}\"", parameter));
        return false;
    }
    // Tested separately because clamp would let a NaN through into the gains.
    if (std::isnan(decibels)) {
        LogWarning(fmt::format("AudioMixer: \"{}\" cannot be set to NaN", parameter));
        return false;
    }
    groups_[p->group].decibels = std::clamp(decibels, silentDecibels, maxDecibels);
    return true;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& decibels) const {
    const Parameter* p = FindParameter(parameter);
    if (!p) return false;
    decibels = groups_[p->group].decibels;
    return true;
}

int AudioMixer::FindGroup(std::string_view name) const {
    for (int i = 0; i < groupCount(); ++i)
        if (groups_[i].name == name) return i;
    return -1;
}

float AudioMixer::GroupGain(int group) const {
    float gain = 1.0f;
    // Gains multiply up to Master, whose parent of -1 ends the walk: -20 dB under a parent at -20
    // dB gives 0.1 * 0.1 = 0.01.
    for (int g = group; g >= 0; g = groups_[g].parent) gain *= DecibelsToGain(groups_[g].decibels);
    return gain;
}

float AudioMixer::DecibelsToGain(float decibels) {
    // -80 dB would still be a gain of 0.0001; it is cut to true silence.
    if (decibels <= silentDecibels) return 0.0f;
    return std::pow(10.0f, std::min(decibels, maxDecibels) / 20.0f);
}

const AudioMixer::Parameter* AudioMixer::FindParameter(std::string_view name) const {
    for (const Parameter& p : parameters_)
        if (p.name == name) return &p;
    return nullptr;
}

}  // namespace engine
