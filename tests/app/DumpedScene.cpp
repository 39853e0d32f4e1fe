/*
 * Rebuilds a dumped scene as a world of bare transforms and answers questions about it. The
 * constructor walks the dump once, creating a mirror object per entry and noting its parent, and
 * adds a camera to the first usable main camera entry. Searches then go over the flat object list
 * by path, while the picture queries combine mirrored transforms with component fields read from
 * the JSON. Objects handed out hold pointers into this instance, so they must not outlive it.
 */
#include "tests/app/DumpedScene.hpp"

#include "engine/camera/Camera.hpp"
#include "engine/platform/Screen.hpp"

#include <fstream>
#include <map>

namespace TestSupport {

namespace {

// Anything but an array of at least three entries gives the fallback, so a missing position or
// scale does not stop the load.
Engine::Vec3 Vector3(const nlohmann::json& value, Engine::Vec3 otherwise) {
    if (!value.is_array() || value.size() < 3) return otherwise;
    return {value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
}

// Accepts null fields, so callers can pass the result of Fields without checking it.
Engine::Vec2 Vector2(const nlohmann::json* fields, const char* name, Engine::Vec2 otherwise) {
    if (!fields || !fields->contains(name)) return otherwise;
    const nlohmann::json& value = (*fields)[name];
    if (!value.is_array() || value.size() < 2) return otherwise;
    return {value[0].get<float>(), value[1].get<float>()};
}

// "Camp/Hero/Pile" gives "Camp/Hero"; a root such as "Camp" has no slash and gives an empty view.
std::string_view ParentPath(std::string_view path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
}

// The view points into the dump's own string, so no copy is made and it lasts as long as the dump.
std::string_view PathOf(const DumpedScene::Object& object) {
    return (*object.dump)["path"].get_ref<const std::string&>();
}

} // namespace

DumpedScene::DumpedScene(const std::filesystem::path& dump, int width, int height)
    : width_(width), height_(height), world_(std::make_unique<Engine::World>()) {
    std::ifstream file(dump);
    dump_ = nlohmann::json::parse(file, nullptr, false);
    // Leaving early keeps the camera null, which is how Loaded reports an unreadable dump.
    if (dump_.is_discarded() || !dump_.contains("scenes")) return;
    world_->System<Engine::Screen>().SetSize(width, height);
    Engine::Scene& scene = world_->CreateScene("Dumped");
    // The dump lists each object right after its parent's subtree began, so the
    // latest object at the parent's path is the parent, even among pooled copies.
    std::map<std::string, std::size_t, std::less<>> latest;
    for (const nlohmann::json& dumpedScene : dump_["scenes"])
        for (const nlohmann::json& entry : dumpedScene["objects"]) {
            const std::string& path = entry["path"].get_ref<const std::string&>();
            std::optional<std::size_t> parent;
            if (auto found = latest.find(ParentPath(path)); found != latest.end() && !ParentPath(path).empty())
                parent = found->second;
            // The name is the part after the last slash, or the whole path for a root.
            std::string name(path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1));
            Engine::GameObject& mirror = parent
                                             ? world_->CreateGameObject(name, objects_[*parent].mirror->GetTransform())
                                             : world_->CreateGameObject(name, &scene);
            Engine::Transform& transform = mirror.GetTransform();
            transform.SetLocalPosition(Vector3(entry["position"], Engine::Vec3(0)));
            transform.SetLocalEulerAngles(Vector3(entry["rotation"], Engine::Vec3(0)));
            transform.SetLocalScale(Vector3(entry["scale"], Engine::Vec3(1)));
            // The parent's flag already includes its own ancestors, so looking one level up is
            // enough to get the state in the hierarchy.
            bool active = entry.value("active", true) && (!parent || objects_[*parent].active);
            // The index is the list's size before the push, and parents_ grows in step, so one
            // index serves both lists. The entry's address stays valid because dump_ is not
            // changed after parsing.
            objects_.push_back({&mirror, &entry, active, objects_.size()});
            parents_.push_back(parent);
            // Overwrites an earlier copy at the same path, so children that follow attach to the
            // newest one.
            latest[path] = objects_.size() - 1;
            // Only the first tagged object that also has a Camera component is used; a tagged one
            // without it is passed over.
            if (entry.value("tag", "") == Engine::Camera::kMainCameraTag && !camera_) {
                if (const nlohmann::json* fields = Fields(objects_.back(), "Camera")) {
                    camera_ = &mirror.AddComponent<Engine::Camera>();
                    camera_->SetFieldOfView(fields->value("fieldOfView", 60.0f));
                }
            }
        }
}

DumpedScene::~DumpedScene() = default;

std::vector<DumpedScene::Object> DumpedScene::All(std::string_view path) const {
    std::vector<Object> found;
    for (const Object& object : objects_)
        if (PathOf(object) == path) found.push_back(object);
    return found;
}

std::optional<DumpedScene::Object> DumpedScene::First(std::string_view path) const {
    for (const Object& object : objects_)
        if (PathOf(object) == path) return object;
    return std::nullopt;
}

std::vector<DumpedScene::Object> DumpedScene::Matching(const std::function<bool(const Object&)>& test) const {
    std::vector<Object> found;
    for (const Object& object : objects_)
        if (test(object)) found.push_back(object);
    return found;
}

std::vector<DumpedScene::Object> DumpedScene::Below(const Object& object, std::string_view name) const {
    // The closing slash keeps siblings out: below "A/B", the name "C" finds "A/B/C" and "A/B/D/C",
    // but "A/BX/C" ends the search.
    std::string prefix = std::string(PathOf(object)) + "/";
    std::string ending = "/" + std::string(name);
    std::vector<Object> found;
    // Its subtree follows it in the dump; a pooled twin at the same path ends it.
    for (std::size_t i = object.index + 1; i < objects_.size() && PathOf(objects_[i]).starts_with(prefix); ++i)
        if (PathOf(objects_[i]).ends_with(ending)) found.push_back(objects_[i]);
    return found;
}

const nlohmann::json* DumpedScene::Fields(const Object& object, std::string_view type) {
    for (const nlohmann::json& component : (*object.dump)["components"])
        if (component.value("type", "") == type) return &component["fields"];
    return nullptr;
}

std::optional<Engine::Color> DumpedScene::ColourOf(const Object& object, std::string_view type) {
    const nlohmann::json* fields = Fields(object, type);
    if (!fields || !fields->contains("color")) return std::nullopt;
    const nlohmann::json& c = (*fields)["color"];
    // Needs at least three numbers; any dumped alpha is ignored and the colour is returned opaque.
    return Engine::Color{c[0].get<float>(), c[1].get<float>(), c[2].get<float>(), 1};
}

std::optional<Engine::Vec2> DumpedScene::PicturePoint(const Engine::Vec3& world) const {
    if (!camera_) return std::nullopt;
    Engine::Vec3 screen = camera_->WorldToScreenPoint(world);
    // A depth of 0 or less means the point is not in front of the camera, where its x and y would
    // mislead.
    if (screen.z <= 0) return std::nullopt;
    // Screen y counts from the bottom and picture y from the top: at a height of 720, y 100
    // becomes 620.
    return Engine::Vec2(screen.x, static_cast<float>(height_) - screen.y);
}

Engine::Vec3 DumpedScene::CameraRight() const {
    // Without a camera the world's x axis stands in.
    return camera_ ? camera_->GetGameObject().GetTransform().Right() : Engine::Vec3(1, 0, 0);
}

Engine::Vec2 DumpedScene::UiSize(const Object& object) const {
    const nlohmann::json* rect = Fields(object, "RectTransform");
    Engine::Vec2 size = Vector2(rect, "sizeDelta", Engine::Vec2(0));
    Engine::Vec2 stretch =
        Vector2(rect, "anchorMax", Engine::Vec2(0.5f)) - Vector2(rect, "anchorMin", Engine::Vec2(0.5f));
    std::optional<std::size_t> parent = parents_[object.index];
    // Stretched anchors add a share of the parent's size, found by recursion. Anchors from 0 to 1
    // with a sizeDelta of (-20, 0) in a 400 x 200 parent give 380 x 200. Equal anchors, or no
    // parent, end the recursion.
    if (parent && (stretch.x != 0 || stretch.y != 0)) size += stretch * UiSize(objects_[*parent]);
    return size;
}

PictureBox DumpedScene::UiBox(const Object& object) const {
    const Engine::Transform& transform = object.mirror->GetTransform();
    Engine::Vec3 scale = transform.LossyScale();
    // The accumulated scale turns canvas units into screen pixels.
    Engine::Vec2 size = UiSize(object) * Engine::Vec2(scale.x, scale.y);
    Engine::Vec2 pivot = Vector2(Fields(object, "RectTransform"), "pivot", Engine::Vec2(0.5f));
    // The canvas places UI in screen pixels from the bottom left.
    Engine::Vec2 lowerLeft = Engine::Vec2(transform.Position()) - size * pivot;
    // At a height of 720, a 40 x 20 rectangle centred on (100, 50) has its lower left at (80, 40),
    // so the box runs from 80 to 120 across and from 660 to 680 down.
    return {static_cast<int>(lowerLeft.x), static_cast<int>(static_cast<float>(height_) - lowerLeft.y - size.y),
            static_cast<int>(lowerLeft.x + size.x), static_cast<int>(static_cast<float>(height_) - lowerLeft.y)};
}

// The box is twice the given sizes across and down, and is not cut at the picture's edges: (100,
// 50) with 10 and 5 gives 90 to 110 and 45 to 55.
PictureBox BoxAround(Engine::Vec2 centre, float halfWidth, float halfHeight) {
    return {static_cast<int>(centre.x - halfWidth), static_cast<int>(centre.y - halfHeight),
            static_cast<int>(centre.x + halfWidth), static_cast<int>(centre.y + halfHeight)};
}

} // namespace TestSupport
