// The engine's content types, registered in one place.
#include "engine/serialization/Content.h"

namespace engine {

void RegisterEngineTypes() {}

} // namespace engine
