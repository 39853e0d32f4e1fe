/*
 * Flattens a scene's "objects" list into roots in scene order, replacing each "include" entry by
 * the roots it names. A part file is read at its first include and shared by later ones. Each
 * placement is recorded, which catches a root placed twice at once and a root left out in a last
 * pass over the parts. The result owns the part nodes and file names its roots point to, but the
 * scene's own nodes stay with the caller and must outlive it.
 */
#include "engine/scene/SceneParts.hpp"

#include "engine/scene/ObjectBuilder.hpp"

#include <algorithm>
#include <map>

namespace Engine {

namespace {

// One part file already read and checked. The pointers lead into the deques of the SceneRoots
// being filled, and `placed` has one slot per root, in the file's order.
struct Part {
    const DataNode* root;
    const std::string* file;
    std::vector<const DataNode*> placed; // the entry that placed each root, or nullptr
};

// A part root's name: parts are placed by name, so each root must have its own.
const std::string& RootName(const DataNode& root) {
    const DataNode* name = root.IsObject() ? root.Find("name") : nullptr;
    if (!name) throw DataError(root.Line(), "a root of a part file needs a \"name\", by which the scene places it");
    return name->AsText();
}

} // namespace

SceneRoots ExpandSceneParts(const DataNode& objects, const std::string& sceneFile, const PartReader& read) {
    SceneRoots out;
    // Roots keep the address of this string. The deque lets further names be appended without
    // moving it.
    const std::string& scene = out.files.emplace_back(sceneFile);
    std::map<std::string, Part, std::less<>> parts;
    // The file that the handler at the end names. It must follow whichever file is being checked,
    // since a DataError carries just a line.
    const std::string* file = &scene;
    try {
        // Called only to provoke the fault when "objects" is not a list, so that the message can
        // name the field.
        objects.Items();
    } catch (const DataError& error) {
        throw LoadError(FormatLoadError(sceneFile, error.Line(), {}, "objects", error.Detail()));
    }
    try {
        for (const DataNode& entry : objects.Items()) {
            file = &scene;
            const DataNode* include = entry.IsObject() ? entry.Find("include") : nullptr;
            if (!include) {
                out.roots.push_back({&entry, &scene});
                continue;
            }
            // An include entry is not an object, so object members beside "include" are refused
            // rather than ignored.
            entry.ExpectOnly({"include", "objects"});
            const std::string& partName = include->AsText();
            auto found = parts.find(partName);
            if (found == parts.end()) {
                const DataNode& root = out.parts.emplace_back(read(partName));
                const std::string& partFile = out.files.emplace_back(partName);
                // Switched before the part's content is checked, so that a fault in it is reported
                // against the part and not the scene.
                file = &partFile;
                root.ExpectOnly({"objects"});
                std::vector<const DataNode*> none(root.Get("objects").Items().size(), nullptr);
                for (const DataNode& object : root.Get("objects").Items()) {
                    const std::string& name = RootName(object);
                    // Compares with earlier roots only, stopping at the root itself. For roots A,
                    // B, A the third meets the first, and the line reported is that of the later
                    // duplicate.
                    for (const DataNode& other : root.Get("objects").Items()) {
                        if (&other == &object) break;
                        if (RootName(other) == name)
                            throw DataError(object.Line(), "two roots are named \"" + name + "\"");
                    }
                }
                found = parts.emplace(partName, Part{&root, &partFile, std::move(none)}).first;
                file = &scene;
            }
            Part& part = found->second;
            const std::vector<DataNode>& roots = part.root->Get("objects").Items();
            // `by` is the scene node that asks for the root; its line is kept so that a second
            // request can point back to the first. Several entries may therefore draw on one part,
            // as long as they name different roots.
            auto place = [&](std::size_t index, const DataNode& by) {
                if (const DataNode* earlier = part.placed[index])
                    throw DataError(by.Line(), "\"" + RootName(roots[index]) + "\" of " + partName +
                                                   " is placed already, on line " + std::to_string(earlier->Line()));
                part.placed[index] = &by;
                out.roots.push_back({&roots[index], part.file});
            };
            const DataNode* names = entry.Find("objects");
            if (!names) {
                // Takes every root, so it fails if another entry has already placed one of them.
                for (std::size_t i = 0; i < roots.size(); ++i) place(i, *include);
                continue;
            }
            for (const DataNode& name : names->Items()) {
                // Names within a part are unique by now, so the first match is the only one.
                auto match = std::find_if(roots.begin(), roots.end(),
                                          [&](const DataNode& root) { return RootName(root) == name.AsText(); });
                if (match == roots.end())
                    throw DataError(name.Line(), partName + " has no root named \"" + name.AsText() + "\"");
                place(std::size_t(match - roots.begin()), name);
            }
        }
        for (auto& [name, part] : parts) {
            // The line reported below is that of the unplaced root, which lies in the part file.
            file = part.file;
            const std::vector<DataNode>& roots = part.root->Get("objects").Items();
            for (std::size_t i = 0; i < roots.size(); ++i)
                if (!part.placed[i])
                    throw DataError(roots[i].Line(), "\"" + RootName(roots[i]) + "\" is placed nowhere in " +
                                                         sceneFile + " (add it to an \"objects\" list there)");
        }
    } catch (const DataError& error) { throw LoadError(FormatLoadError(*file, error.Line(), {}, {}, error.Detail())); }
    return out;
}

} // namespace Engine
