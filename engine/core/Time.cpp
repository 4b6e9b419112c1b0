/*
 * Reads frame timing from the current engine on each call and caches nothing here; the two running
 * totals are kept as doubles and narrowed to float on return.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace engine {

float Time::DeltaTime() {
    return Engine::Current().GetTime().DeltaTime;
}
float Time::UnscaledDeltaTime() {
    return Engine::Current().GetTime().UnscaledDeltaTime;
}
float Time::TimeSinceStart() {
    return static_cast<float>(Engine::Current().GetTime().Time);
}
float Time::UnscaledTime() {
    return static_cast<float>(Engine::Current().GetTime().UnscaledTime);
}
float Time::TimeScale() {
    return Engine::Current().GetTime().TimeScale;
}
void Time::SetTimeScale(float scale) {
    // Negative scales become 0, so -1 stops scaled time instead of reversing it.
    Engine::Current().GetTime().TimeScale = scale < 0 ? 0 : scale;
}
long long Time::FrameCount() {
    return Engine::Current().GetTime().FrameCount;
}

} // namespace engine
