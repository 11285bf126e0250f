#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Mixer groups in a tree under "Master", each with a volume in decibels, and exposed parameters:
// names under which the game sets a group's volume (SetFloat("MusicVolume", -6)). A source's
// level is scaled by its group's volume and by every parent's.
class AudioMixer {
public:
    static constexpr float silentDecibels = -80.0f;  // this and below: no sound at all
    static constexpr float maxDecibels = 20.0f;
    static constexpr int maxGroups = 8;

    AudioMixer();  // just "Master"

    // Answers the new group's index, or -1 (and logs) for a taken name, an unknown parent or a full
    // mixer.
    int AddGroup(std::string name, std::string_view parent);
    // Makes `parameter` set and read the volume of `group`. False (and logs) for an unknown group
    // or a name already exposed.
    bool ExposeParameter(std::string parameter, std::string_view group);

    // Volumes are clamped to [silentDecibels, maxDecibels]; -infinity (a slider at 0) is silence.
    // False (and a warning, nothing changed) for an unknown parameter or NaN.
    bool SetFloat(std::string_view parameter, float decibels);
    bool GetFloat(std::string_view parameter, float& decibels) const;

    int FindGroup(std::string_view name) const;  // -1 when there is none
    int groupCount() const { return static_cast<int>(groups_.size()); }
    // Linear gain of a group through its parents.
    float GroupGain(int group) const;

    static float DecibelsToGain(float decibels);

private:
    struct Group {
        std::string name;
        int parent;  // -1 for Master
        float decibels = 0.0f;
    };
    struct Parameter {
        std::string name;
        int group;
    };
    const Parameter* FindParameter(std::string_view name) const;

    std::vector<Group> groups_;
    std::vector<Parameter> parameters_;
};

}  // namespace engine
