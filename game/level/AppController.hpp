#pragma once
// Which level the player is on and how far it has got, and the two level
// analytics events: "level_start" once before the first frame, "level_finish"
// at every pause of the application (never at a resume). It counts the
// game's starts in the settings store under "AllGame". Chests raise
// `procent`, the advert chest `viewADSCount`, opened gates `level`.
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/platform/AnalyticsClient.hpp"

#include <cstdint>
#include <string>

namespace Engine {
template <class T> class TypeBuilder;
}

// The level start and the analytics controller start after every other
// before-the-first-frame step, so that they see the level the gates of a
// loaded game have raised.
inline constexpr int kAfterGatesStartOrder = 100;

class AppController : public Engine::Behaviour {
public:
    // The controller of the level, set at its creation.
    static Engine::Ref<AppController> instance;

private:
    Engine::AnalyticsParameters levelStartData; // of "level_start"
    Engine::AnalyticsParameters levelExitData;  // of "level_finish", refilled at every report

public:
    std::int32_t level = 1;        // the current level, from 1
    std::int32_t procent = 0;      // progress of the level in percent; reported at most 100
    std::int32_t viewADSCount = 0; // advert offers in this level

    // Sends "level_finish" with the values of now; `procent` is first cut to 100.
    void ReportExit();

    void Awake() override;
    void Start() override;
    static constexpr int kExecutionOrder = kAfterGatesStartOrder;
    int ExecutionOrder() const override { return kExecutionOrder; }
    void FixedUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    std::int32_t AllGame() const { return allGame; }
    // Game seconds since the controller started, exact to the microsecond.
    double TimeInLevel() const { return static_cast<double>(timeInLevelMicroseconds) / kMicrosecondsPerSecond; }

    static void Describe(Engine::TypeBuilder<AppController>& type);

    static constexpr const char* kStartsKey = "AllGame";
    static constexpr std::int32_t kFullProgress = 100;
    static constexpr std::int64_t kMicrosecondsPerSecond = 1000000;

private:
    void CountStart();
    // The keys both events carry after their first one, in their order.
    void SetLevelKeys(Engine::AnalyticsParameters& parameters) const;
    void Send(const char* eventName, const Engine::AnalyticsParameters& parameters);

    std::int32_t allGame = 0; // game starts, this one included
    std::string abTest;       // the test group
    // Game time since the controller started, never reset: whole microseconds,
    // since a float sum of 0.02 s steps is seconds off within hours.
    std::int64_t timeInLevelMicroseconds = 0;
    bool levelStarted = false; // "level_start" was sent; no "level_finish" comes before it
};
