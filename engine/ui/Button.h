// A clickable UI element: a press that starts over it and is released over it calls its click listeners
// once. The press belongs to the UI: the game's world does not see it as a held pointer.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Multicast.h"

namespace engine {

class Button : public Component {
public:
    /// The click listeners, called in order on each click.
    Multicast<>& OnClick() { return _onClick; }

private:
    friend class UiSystem;
    Multicast<> _onClick;
};

} // namespace engine
