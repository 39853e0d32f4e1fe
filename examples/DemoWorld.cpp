/*
 * Steps a small world at a fixed frame time and sums up what its routines did. The Spawner keeps a
 * pool of inactive walkers and switches one on at intervals; the walker's own routine sends it
 * from spot to spot and switches it off, which makes it free to lend again. The components add to
 * one DemoCounters owned by RunDemoWorld, while the Reporter reads the Spawner and the world's
 * clock for its lines. The final report joins those counters with totals read from the world.
 */
#include "examples/DemoWorld.hpp"

#include "engine/core/World.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

namespace Examples {

namespace {

using namespace Engine;

std::string OneDecimal(double value) {
    char text[32];
    // The size limit cuts a very long number to 31 characters and the terminator instead of
    // writing past the buffer.
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// The components raise these by hand around their routines, so a new routine shows up in the
// totals only if its code counts it too.
struct DemoCounters {
    int lent = 0;
    int returned = 0;
    int routinesStarted = 0;
    int routinesFinished = 0;
};

// Walks to a few random spots, resting at each, then returns to its pool by
// disabling itself.
class Walker : public Behaviour {
public:
    explicit Walker(DemoCounters& counters) : counters_(&counters) {}

    void OnEnable() override {
        // Counts Wander alone; each WalkTo it awaits adds one more, so an outing of two legs comes
        // to three routines started.
        ++counters_->routinesStarted;
        StartRoutine(Wander());
    }
    void Update() override {
        Transform& transform = GetTransform();
        float step = kSpeed * GetWorld().GetTime().DeltaTime();
        // WalkTo waits for exact equality with target_, so the last step has to land on the target
        // itself. At 60 frames a second a step is about 0.067 units.
        transform.SetPosition(MoveTowards(transform.Position(), target_, step));
        // On arrival the difference is zero and gives no direction to face, so the walker keeps
        // its last heading.
        if (target_ != transform.Position()) transform.SetForward(target_ - transform.Position());
    }

private:
    static constexpr float kSpeed = 4;

    Routine Wander() {
        Random& random = GetWorld().GetRandom();
        int legs = random.Range(1, 4);
        for (int leg = 0; leg < legs; ++leg) {
            // A braced list is evaluated from left to right, so x is drawn before z with every
            // compiler; as arguments of an ordinary call the order could differ, and with it the
            // walk a seed gives.
            co_await WalkTo({random.Range(-10.0f, 10.0f), 0, random.Range(-10.0f, 10.0f)});
            co_await Seconds{random.Range(0.2f, 1.0f)};
        }
        ++counters_->routinesFinished;
        ++counters_->returned;
        // Being inactive is the only mark of a free walker, so this line is what hands it back to
        // Lend.
        GetGameObject().SetActive(false);
    }

    // Only sets the goal and waits; Update does the moving, frame by frame, and stands still once
    // the goal is reached.
    Routine WalkTo(Vec3 target) {
        ++counters_->routinesStarted;
        target_ = target;
        co_await Until{[this] { return GetTransform().Position() == target_; }};
        ++counters_->routinesFinished;
    }

    DemoCounters* counters_;
    Vec3 target_{0};
};

// Owns a pool of walkers, filled at creation; lends the first free one every half second.
class Spawner : public Behaviour {
public:
    explicit Spawner(DemoCounters& counters) : counters_(&counters) {}

    void Awake() override {
        World::ConstructionScope fill(GetWorld());
        for (int i = 0; i < kPoolSize; ++i) {
            GameObject& walker = GetWorld().CreateGameObject("Walker " + std::to_string(i + 1), GetTransform());
            walker.AddComponent<Walker>(*counters_);
            // Switched off before it joins the pool, since Lend and Out take an active walker for
            // one already lent.
            walker.SetActive(false);
            pool_.push_back(&walker);
        }
    }
    void Start() override {
        ++counters_->routinesStarted;
        StartRoutine(Lend());
    }
    int Out() const {
        int out = 0;
        for (auto& walker : pool_) out += walker && walker->ActiveSelf() ? 1 : 0;
        return out;
    }
    int PoolSize() const { return static_cast<int>(pool_.size()); }
    // How far the walker farthest out has gone from the camp.
    float Farthest() const {
        // Walkers are created under this object's transform, so the length of a local position is
        // the distance from the camp. With nobody out the result is 0.
        float farthest = 0;
        for (auto& walker : pool_)
            if (walker && walker->ActiveSelf())
                farthest = std::max(farthest, glm::length(walker->GetTransform().LocalPosition()));
        return farthest;
    }

private:
    static constexpr int kPoolSize = 12;

    Routine Lend() {
        for (;;) {
            co_await Seconds{0.5f};
            // Takes the first inactive walker in pool order: with 1 and 2 out, number 3 goes. When
            // all twelve are out nothing is lent, and the next try comes half a second later.
            for (auto& walker : pool_) {
                if (!walker || walker->ActiveSelf()) continue;
                // Placed at the camp before it is switched on, so that its outing does not begin
                // where the last one ended.
                walker->GetTransform().SetLocalPosition(Vectors::Zero);
                walker->SetActive(true);
                ++counters_->lent;
                break;
            }
        }
    }

    DemoCounters* counters_;
    std::vector<Ref<GameObject>> pool_;
};

// Turns a fixed angle every physics step.
class Windmill : public Behaviour {
public:
    explicit Windmill(DemoCounters& counters) : counters_(&counters) {}
    void Start() override {
        ++counters_->routinesStarted;
        StartRoutine(Turn());
    }

private:
    Routine Turn() {
        for (;;) {
            co_await NextPhysicsStep{};
            // The rate is 90 degrees per second: a delta of 0.02 s turns it by 1.8 degrees.
            // Multiplying on the right turns it about its own forward axis.
            float degrees = 90 * GetWorld().GetTime().DeltaTime();
            GetTransform().SetLocalRotation(GetTransform().LocalRotation() * AngleAxis(degrees, Vectors::Forward));
        }
    }
    DemoCounters* counters_;
};

// Prints a line every game second and counts the frames it sees end.
class Reporter : public Behaviour {
public:
    Reporter(DemoCounters& counters, const Spawner& spawner, std::ostream& out)
        : counters_(&counters), spawner_(&spawner), out_(&out) {}
    void OnEnable() override {
        // Stands for the two routines started below; both loop for ever, so they never add to
        // routinesFinished.
        counters_->routinesStarted += 2;
        StartRoutine(EverySecond());
        StartRoutine(CountFrameEnds());
    }
    std::uint64_t FrameEnds() const { return frameEnds_; }

private:
    Routine EverySecond() {
        for (;;) {
            co_await Seconds{1};
            const Time& time = GetWorld().GetTime();
            *out_ << "t=" << std::lround(time.Now()) << " s: frame " << time.FrameCount() << ", physics step "
                  << time.PhysicsStepCount() << ", walkers out " << spawner_->Out() << " of " << spawner_->PoolSize()
                  << " (farthest " << OneDecimal(spawner_->Farthest()) << " from the camp), routines waiting "
                  << GetWorld().Routines().WaitingCount() << "\n";
        }
    }
    Routine CountFrameEnds() {
        for (;;) {
            co_await EndOfFrame{};
            ++frameEnds_;
        }
    }

    DemoCounters* counters_;
    const Spawner* spawner_;
    std::ostream* out_;
    std::uint64_t frameEnds_ = 0;
};

// Counts the object itself and everything below it. The camp, its twelve walkers and the windmill
// make 14; the Reporter, a root of its own, brings the demo to 15.
std::size_t CountObjects(const GameObject& object) {
    std::size_t count = 1;
    for (auto& child : object.Children()) count += CountObjects(*child);
    return count;
}

} // namespace

DemoReport RunDemoWorld(const DemoSettings& settings, std::ostream& out) {
    World world({.seed = settings.seed});
    Scene& scene = world.CreateScene("Demo");
    DemoCounters counters;
    {
        // The block ends this scope before the first step. The camp comes first because the
        // Reporter needs a reference to its Spawner.
        World::ConstructionScope load(world);
        GameObject& camp = world.CreateGameObject("Camp", &scene);
        Spawner& spawner = camp.AddComponent<Spawner>(counters);
        world.CreateGameObject("Windmill", camp.GetTransform()).AddComponent<Windmill>(counters);
        world.CreateGameObject("Reporter", &scene).AddComponent<Reporter>(counters, spawner, out);
    }

    // Rounds a part frame up to a whole one: ten seconds at 1/60 give 600 steps. The small
    // subtraction keeps a quotient such as 600.0000001 from becoming 601. The frame time must be
    // above 0.
    auto frames = static_cast<std::uint64_t>(std::ceil(settings.seconds / settings.frameTime - 1e-6));
    for (std::uint64_t i = 0; i < frames; ++i) world.Step(settings.frameTime);

    DemoReport report;
    report.frames = world.GetTime().FrameCount();
    report.physicsSteps = world.GetTime().PhysicsStepCount();
    for (auto& loaded : world.Scenes())
        for (auto& root : loaded->Roots()) report.objects += CountObjects(*root);
    report.lent = counters.lent;
    report.returned = counters.returned;
    report.routinesStarted = counters.routinesStarted;
    // Stays at least four behind the started count once everything runs, as Lend, Turn and the
    // Reporter's two routines have no end.
    report.routinesFinished = counters.routinesFinished;
    report.routinesWaiting = world.Routines().WaitingCount();

    out << "Demo world: " << OneDecimal(world.GetTime().Now()) << " s of game time in " << report.frames
        << " frames and " << report.physicsSteps << " physics steps\n"
        << "  objects: " << report.objects << "; walkers lent " << report.lent << " times, back in the pool "
        << report.returned << " times\n"
        << "  routines: " << report.routinesStarted << " started, " << report.routinesFinished << " finished, "
        << report.routinesWaiting << " waiting\n";
    return report;
}

} // namespace Examples
