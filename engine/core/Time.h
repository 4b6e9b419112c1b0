// Frame timing of the running engine.
#pragma once

namespace engine {

struct TimeState {
    float DeltaTime = 0;         // scaled seconds of this frame
    float UnscaledDeltaTime = 0; // real seconds of this frame
    float TimeScale = 1;
    double Time = 0; // scaled seconds since start, at the start of this frame
    double UnscaledTime = 0;
    long long FrameCount = 0;
};

/// Static access to the running engine's clock.
class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    /// Scaled seconds since start.
    static float TimeSinceStart();
    static float UnscaledTime();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static long long FrameCount();
};

} // namespace engine
