#pragma once
// An animation clip: a length, whether it loops, events at times in the clip,
// and keyframed tracks of the local position, rotation and scale of named
// objects below the animated object (a draw of the bow, a throw, a hit, a
// fall), so that the drawing shows motion without skeletal meshes.
#include "engine/math/MathUtil.hpp"
#include "engine/scene/DataNode.hpp"

#include <string>
#include <vector>

namespace Engine {

// Calls the operation `function` of the animated object's components when
// playback passes `time` (seconds from the start of the clip). The optional
// constant argument is kept as written and read as the operation's parameter
// type when the event fires (a number, a text, an enumeration's value name,
// an asset's name, a record).
struct AnimationEvent {
    float time = 0;
    std::string function;
    DataNode argument; // null: none (an operation with a parameter gets its default value)
};

enum class ClipProperty { Position, Rotation, Scale };

// One keyframed property of one object. Keys are sorted by time; values are
// linear between keys (rotations spherically) and hold before the first key
// and after the last one.
struct ClipTrack {
    struct Key {
        float time = 0;
        Vec3 value{0}; // position or scale
        Quat rotation{kIdentityRotation};
    };
    std::string path; // below the animated object ("Body/Bow"); empty: the animated object itself
    ClipProperty property = ClipProperty::Position;
    std::vector<Key> keys;

    Vec3 SampleVector(float time) const;
    Quat SampleRotation(float time) const;
};

struct AnimationClip {
    std::string name;
    float length = 1; // seconds, greater than 0
    bool loop = false;
    std::vector<AnimationEvent> events; // sorted by time
    std::vector<ClipTrack> tracks;
};

} // namespace Engine
