/*
 * Stamps a debug line with its end time on the unscaled clock and hands it to the RenderSystem.
 */
#include "engine/render/Debug.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

#include <cmath>

namespace engine {

void Debug::DrawLine(Vector3 start, Vector3 end, Color color, float duration) {
    if (!Engine::HasCurrent())
        return;
    Engine& engine = Engine::Current();
    // Infinite, NaN and negative durations count as 0.
    const double seconds = std::isfinite(duration) && duration > 0 ? duration : 0.0;
    engine.GetSystem<RenderSystem>().AddLine({start, end, color, engine.GetTime().UnscaledTime + seconds});
}

} // namespace engine
