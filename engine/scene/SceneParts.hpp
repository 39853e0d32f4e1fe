#pragma once
// A scene in parts: an entry of a scene's "objects" list may be
//   {"include": "level/Camp/Forest.json", "objects": ["ForestEdge", "Forest"]}
// which places those roots of the part file there, in that order, as if they
// were written in the scene (their references are read as the scene's). A part
// file is {"objects": [...]} whose every root has a name; each of its roots is
// placed exactly once ("objects" left out: all of them, in the file's order),
// so that nothing of a part is dropped unnoticed.
#include "engine/scene/DataNode.hpp"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace Engine {

struct SceneRoot {
    const DataNode* node;
    const std::string* file; // for messages, and the scope its references are read in
};

struct SceneRoots {
    std::deque<DataNode> parts;    // the part files read, which the roots point into
    std::deque<std::string> files; // their names, then the scene's own
    std::vector<SceneRoot> roots;  // in the scene's order
};

// Reads a part file by its name relative to the data folder; throws a LoadError.
using PartReader = std::function<DataNode(const std::string& file)>;

// The scene's roots with the parts expanded; throws a LoadError naming file and line.
SceneRoots ExpandSceneParts(const DataNode& objects, const std::string& sceneFile, const PartReader& read);

} // namespace Engine
