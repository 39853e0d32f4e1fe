#pragma once
// The game playing itself (`game --autopilot`), as a player would: it reads
// the level (AutopilotSight) and acts only through the input a player has, a
// finger on the floating joystick and taps on the panels' buttons. Before
// every frame it may pick a new plan (carry chests home, pick up an open
// chest, buy what it can afford, empty a mine, fetch the weapon the chosen
// enemies need, fight them); each new plan is one line in the log. A plan
// that gets nowhere for a while (no coins, no weapons, no hit points lost) is
// given up for a time, and another is chosen: a player tries something else.
// It notes each change of the cash counter, stamped, in the log.
#include "app/autopilot/AutopilotSight.hpp"
#include "app/input/InputSource.hpp"
#include "app/input/InputTimeline.hpp"
#include "engine/navigation/NavMeshPath.hpp"

#include <functional>
#include <map>
#include <string>

namespace App {

class Autopilot : public InputSource {
public:
    using Deliver = std::function<void(const TimelineEvent&)>;
    explicit Autopilot(Deliver deliver) : deliver_(std::move(deliver)) {}

    // Decides and sends this frame's input; `now` is the session's clock.
    void Frame(Engine::World& world, double now) override;

    // How often it may change its mind, in seconds of the session's clock.
    static constexpr double kDecideInterval = 0.25;

private:
    enum class Task { Wait, Fetch, Fight, Pick, Carry, Buy, Collect };
    struct Plan {
        Task task = Task::Wait;
        Engine::Vec3 goal{0};
        float near = 0.6f; // close enough to the goal to stop
        Items::TypeItems kind = Items::TypeItems::Arrow;
        int need = 0;     // weapons to carry before leaving a generator
        std::string shop; // what is bought or emptied
        std::string whom; // the group or boss fought, or fetched for
        std::string key;  // what it is about, for giving up on it ("fight ...", "shop ...")
        std::string line; // the log line that tells it
    };

    Plan Decide(Engine::World& world, const Sight& sight);
    bool PlanFight(Engine::World& world, const Sight& sight, Plan& plan);
    bool PlanPurchase(Engine::World& world, const Sight& sight, Plan& plan);
    bool UsePanels(Engine::World& world, const Sight& sight, double now);
    void Steer(Engine::World& world, const Sight& sight, double now);
    // The finger held on the joystick towards `next`, a place on the ground (or across its way).
    void Push(Engine::World& world, const Sight& sight, Engine::Vec3 next, bool sideways = false);
    bool Reachable(Engine::World& world, const Sight& sight, Engine::Vec3 place, float within);
    void Adopt(Plan plan, const Sight& sight, double now);
    // Giving up on a plan that gets nowhere.
    static double Patience(Task task);
    bool Dropped(const std::string& key) const;
    long long ProgressMark(const Sight& sight) const;
    void Persevere(const Sight& sight, double now);

    void Send(TimelineEventType type, Engine::Vec2 at);
    void Tap(Engine::World& world, std::string_view name); // a well-known button of the level
    void Release();
    void Say(const std::string& line) const; // one line of the log, stamped with the game time

    Deliver deliver_;
    SightLists lists_;
    Sight sight_; // the last look, its glance's part renewed every frame
    Plan plan_;
    double decidedAt_ = -1;
    double plannedAt_ = 0;                        // when the current plan began
    std::map<std::string, double> shopRestUntil_; // shops just used: not again until then
    std::map<std::string, double> stalledFor_;    // seconds on a plan (by key) since it last got anywhere
    std::map<std::string, double> droppedUntil_;  // plans given up on, until then
    std::map<std::string, double> clearedAt_;     // when each group's chest was last seen open
    long long progressMark_ = 0;                  // the current plan's measure of progress, last seen
    double perseveredAt_ = -1;
    int cashSeen_ = 0;
    bool cashRead_ = false;
    double gameTime_ = 0;
    // The fight: the hit points standing, when they last fell, how much closer to go.
    int fightHitPoints_ = 0;
    double fightProgressAt_ = 0;
    float fightCloser_ = 0;
    // The finger on the joystick.
    bool fingerDown_ = false;
    Engine::Vec2 finger_{0};
    Engine::NavMeshPath path_;
    Engine::Vec3 pathGoal_{1e9f};
    double pathAt_ = -1;
    // Being stuck: little progress over a while makes it step aside.
    Engine::Vec3 progressFrom_{0};
    double progressAt_ = 0;
    double sidestepUntil_ = -1;
    // A trigger reached that did nothing: out of it and in again.
    double touchedAt_ = -1;
    double backOffUntil_ = -1;
    float sidestepSign_ = 1;
    // Panels.
    double panelOpenedAt_ = -1;
    bool watchTapped_ = false;
    int pendingUp_ = 0; // a tap's finger lifts on the next frame
    Engine::Vec2 tapAt_{0};
};

} // namespace App
