// A stand-in for the publisher's analytics SDK: the calls the game makes, each written to the log at
// information level. It makes no network connection. Listeners and completion callbacks are called on the
// main thread, in the frame after the call that makes them due.
//
//   AnalyticsSdk::Api().AddReadyListener(owner, [] { ... });
//   AnalyticsSdk::Api().Initialize(std::nullopt);
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class AnalyticsSdk : public EngineSystem {
public:
    using Callback = std::function<void()>;
    using Parameters = std::map<std::string, std::string>;

    explicit AnalyticsSdk(Engine& engine) : _engine(engine) {}
    /// The running engine's SDK.
    static AnalyticsSdk& Api();

    /// Registers a listener called once when the SDK is ready; with an owner, it is skipped once the owner
    /// is destroyed.
    void AddReadyListener(Callback listener);
    void AddReadyListener(const Object& owner, Callback listener);
    /// Starts the SDK; it reports ready in the next frame. A second call changes nothing.
    void Initialize(const std::optional<Parameters>& parameters);
    bool IsInitialized() const { return _initialized; }
    bool IsReady() const { return _ready; }

    void NotifyLevelStarted(std::int64_t level, Callback completion = {});
    void NotifyLevelCompleted(std::int64_t level, Callback completion = {},
                              const std::optional<std::string>& levelName = std::nullopt);
    void NotifyLevelFailed(std::int64_t level, Callback completion = {},
                           const std::optional<std::string>& levelName = std::nullopt);

    void OnLateUpdate(float deltaTime) override;

private:
    struct Due {
        Ref<Object> Owner;
        bool Owned = false;
        Callback Call;
        long long Frame; // called in a frame after this one
    };
    void Queue(Callback call, const Object* owner = nullptr);

    Engine& _engine;
    bool _initialized = false;
    bool _ready = false;
    long long _readyAfter = 0;
    std::vector<Due> _listeners;
    std::vector<Due> _due;
};

} // namespace engine
