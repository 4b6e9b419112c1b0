/*
 * Copies MMathf::Epsilon before main for a later check of initialisation order.
 */
#include "tests/utility/math/EarlyReads.h"

#include "utility/MMathf.h"

namespace mathtest {

const float EpsilonAtStart = Tessal::MMathf::Epsilon;

} // namespace mathtest
