#pragma once
// Reads animator controllers from JSON (the files in data/animators/):
//
// {
//   "parameters": [ {"name": "open", "type": "bool", "default": false},
//                   {"name": "Hide", "type": "trigger"},
//                   {"name": "Vertical", "type": "float", "default": 0} ],
//   "clips": [ {"name": "Opening", "length": 0.5, "loop": false,
//               "events": [ {"time": 0.5, "function": "OpenEventInvoke"},
//                           {"time": 0.1, "function": "AnimatonAttack", "argument": "Hit"} ],
//               "tracks": [ {"path": "Lid", "property": "rotation",      // or "position", "scale"
//                            "keys": [ {"time": 0, "value": [0, 0, 0]},  // rotations in Euler degrees
//                                      {"time": 0.5, "value": [-70, 0, 0]} ]} ]} ],
//   "defaultState": "Closed",                  // optional: the first state
//   "states": [ {"name": "Closed"},            // no clip: plays one second, no loop
//               {"name": "Opening", "clip": "Opening", "speed": 1,
//                "behaviours": [ {"type": "IKPass"} ],   // type name plus its own fields
//                "transitions": [ {"to": "Closed", "conditions": [ {"parameter": "open", "is": false} ]},
//                                 {"to": "Open", "exitTime": 1} ]} ],
//   "anyState": [ {"to": "Hidden", "conditions": [ {"parameter": "Hide"} ],
//                  "canTransitionToSelf": false} ]
// }
//
// Conditions: a bool takes "is": true/false; a trigger takes nothing more;
// a float takes "greater" or "less" with a threshold. Unknown keys, unknown
// names and impossible values are errors that name the file, the line and
// the place ("Hero.json:12: states[1] ("Shoot").transitions[0].to: ...").
#include "engine/animation/AnimatorController.hpp"

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Engine {

class AnimatorControllerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads one controller from JSON text or a parsed document. `path` names it
// in messages, and its file name without ".json" becomes the controller's
// name. Throws AnimatorControllerError. The game data's data/animators/ are
// read this way (see RegisterAnimationTypes), with the animation system's
// behaviour types.
std::unique_ptr<AnimatorController> ReadAnimatorController(std::string_view text, const std::string& path,
                                                           const StateMachineBehaviourFactory& behaviours);
std::unique_ptr<AnimatorController> ReadAnimatorController(const DataNode& document, const std::string& path,
                                                           const StateMachineBehaviourFactory& behaviours);
std::unique_ptr<AnimatorController> LoadAnimatorControllerFile(const std::string& path,
                                                               const StateMachineBehaviourFactory& behaviours);

} // namespace Engine
