// The idle-game kit's two money events. Spenders announce a delta on OnCoinsPicked, the money keeper applies
// it and announces the new state on OnCoinsChanged, and whatever shows money refreshes on that.
//
// Raisers raise only when an event has subscribers. Subscriptions follow engine::Multicast: a raise calls
// the subscriptions that existed when it began, in order; a handler that throws ends the raise.
#pragma once

#include "engine/core/Multicast.h"

#include <cstdint>

class IdleEvents {
public:
    IdleEvents() = delete;

    class Meta {
    public:
        Meta() = delete;

        /// The money total has just changed.
        static inline engine::Multicast<> OnCoinsChanged;
        /// Apply this money delta: positive is earned, negative is spent (a purchase passes minus its price).
        static inline engine::Multicast<std::int32_t> OnCoinsPicked;
    };
};
