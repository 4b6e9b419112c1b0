// The shop on the level's shop object. Its crowd event is declared here; the shop's trigger raises it.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Multicast.h"

class Crowd;

class Shop : public engine::Component {
public:
    /// Announces an idle customer that enters the shop, before it starts shopping.
    static inline engine::Multicast<Crowd&> OnCrowdShopping;
};
