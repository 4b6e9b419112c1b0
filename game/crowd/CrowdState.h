// A customer's phase.
#pragma once

#include <cstdint>
#include <span>

namespace engine {
struct EnumName;
}

enum class CrowdState : std::int32_t {
    /// Waiting, or on its way to a gathering point or to the buy point; the only state the player selects.
    Idle = 0,
    /// Walking a shop path; its next contact with the shop's trigger makes it pay.
    Shopping = 1,
    /// Has paid and carries its item, on its way out.
    Exiting = 2,
};

/// The names, for content and messages.
std::span<const engine::EnumName> EnumNames(CrowdState);
