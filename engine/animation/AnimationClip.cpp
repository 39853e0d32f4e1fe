/*
 * Turns a track's keys into a value at a given time. Both sample methods answer an empty track
 * themselves, then ask Locate for two key indices and a fraction, and blend between those keys.
 */
#include "engine/animation/AnimationClip.hpp"

#include <algorithm>

namespace Engine {

namespace {
// The keys around `time` and the fraction between them.
struct KeySpan {
    std::size_t from = 0;
    std::size_t to = 0;
    float fraction = 0;
};

KeySpan Locate(const std::vector<ClipTrack::Key>& keys, float time) {
    // The default span points at key 0, so callers must have ruled out an empty list.
    if (keys.size() < 2 || time <= keys.front().time) return {};
    if (time >= keys.back().time) return {keys.size() - 1, keys.size() - 1, 0};
    // Finds the first key later than `time`. With keys at 0, 1 and 3, time 1.5 gives keys 1 and 2
    // and fraction 0.25.
    auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                  [](float t, const ClipTrack::Key& key) { return t < key.time; });
    std::size_t to = static_cast<std::size_t>(after - keys.begin());
    const ClipTrack::Key& a = keys[to - 1];
    const ClipTrack::Key& b = keys[to];
    float span = b.time - a.time;
    return {to - 1, to, span > 0 ? (time - a.time) / span : 1.0f};
}
} // namespace

Vec3 ClipTrack::SampleVector(float time) const {
    if (keys.empty()) return property == ClipProperty::Scale ? Vectors::One : Vectors::Zero;
    KeySpan span = Locate(keys, time);
    return LerpUnclamped(keys[span.from].value, keys[span.to].value, span.fraction);
}

Quat ClipTrack::SampleRotation(float time) const {
    if (keys.empty()) return kIdentityRotation;
    KeySpan span = Locate(keys, time);
    return glm::normalize(glm::slerp(keys[span.from].rotation, keys[span.to].rotation, span.fraction));
}

} // namespace Engine
