/*
 * Turns analytics calls into log lines and holds their callbacks for a later frame. Queue stamps a
 * callback with the current frame, and OnLateUpdate runs it once the frame count has passed that
 * stamp, so a callback never runs inside the call that queued it. Ready listeners wait in a
 * separate list until a frame has passed since Initialize, then join the same queue.
 */
#include "engine/analytics/AnalyticsSdk.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// Level 3 "completed" with the name "Park" gives "Analytics: level completed 3 (Park)".
std::string Notice(const char* what, std::int64_t level, const std::optional<std::string>& name) {
    std::string line = std::string("Analytics: level ") + what + " " + std::to_string(level);
    if (name)
        line += " (" + *name + ")";
    return line;
}

} // namespace

AnalyticsSdk& AnalyticsSdk::Api() {
    return Engine::Current().GetSystem<AnalyticsSdk>();
}

void AnalyticsSdk::AddReadyListener(Callback listener) {
    if (!listener)
        return;
    // A listener that comes after the SDK is ready is still queued, not called on the spot.
    if (_ready)
        Queue(std::move(listener));
    else
        _listeners.push_back({{}, false, std::move(listener), 0});
}

void AnalyticsSdk::AddReadyListener(const Object& owner, Callback listener) {
    if (!listener)
        return;
    // The const_cast is there because the reference holds a non-const Object pointer.
    if (_ready)
        Queue(std::move(listener), &owner);
    else
        _listeners.push_back({Ref<Object>(const_cast<Object*>(&owner)), true, std::move(listener), 0});
}

void AnalyticsSdk::Initialize(const std::optional<Parameters>& parameters) {
    if (_initialized) {
        Log::Warning("Analytics: already initialized");
        return;
    }
    _initialized = true;
    _readyAfter = _engine.FrameCount();
    Log::Info(std::string("Analytics: initialize (") +
              (parameters ? std::to_string(parameters->size()) + " parameters" : "no parameters") + ")");
}

void AnalyticsSdk::Queue(Callback call, const Object* owner) {
    if (!call)
        return;
    // Owned is stored apart from the reference, to tell a callback without an owner from one whose
    // owner has since been destroyed.
    _due.push_back(
        {Ref<Object>(const_cast<Object*>(owner)), owner != nullptr, std::move(call), _engine.FrameCount()});
}

void AnalyticsSdk::NotifyLevelStarted(std::int64_t level, Callback completion) {
    Log::Info(Notice("started", level, std::nullopt));
    Queue(std::move(completion));
}

void AnalyticsSdk::NotifyLevelCompleted(std::int64_t level, Callback completion,
                                        const std::optional<std::string>& levelName) {
    Log::Info(Notice("completed", level, levelName));
    Queue(std::move(completion));
}

void AnalyticsSdk::NotifyLevelFailed(std::int64_t level, Callback completion,
                                     const std::optional<std::string>& levelName) {
    Log::Info(Notice("failed", level, levelName));
    Queue(std::move(completion));
}

void AnalyticsSdk::OnLateUpdate(float) {
    const long long frame = _engine.FrameCount();
    // Initialize in frame 10 makes the SDK ready in frame 11 at the earliest.
    if (_initialized && !_ready && frame > _readyAfter) {
        _ready = true;
        Log::Info("Analytics: ready");
        for (auto& listener : _listeners) {
            // Stamped one frame back so that listeners pass the due test below in this same call.
            listener.Frame = frame - 1;
            _due.push_back(std::move(listener));
        }
        _listeners.clear();
    }
    if (_due.empty())
        return;
    // Due entries are moved out before any is called, because a callback may queue another and
    // change _due. The new one carries the current frame and waits for the next.
    std::vector<Due> now;
    std::erase_if(_due, [&](Due& d) {
        if (d.Frame >= frame)
            return false;
        now.push_back(std::move(d));
        return true;
    });
    for (Due& d : now) {
        if (d.Owned && !d.Owner)
            continue; // its owner is gone
        // Caught per callback, so that one exception does not keep the rest from running.
        try {
            d.Call();
        } catch (const std::exception& e) {
            World::ReportException(d.Owned ? d.Owner.Get() : nullptr, e);
        }
    }
}

} // namespace engine
