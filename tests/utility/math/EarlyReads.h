// Values read by global initialisers of another file, before main runs.
#pragma once

namespace mathtest {

/// MMathf::Epsilon as a global initialiser in EarlyReads.cpp read it.
extern const float EpsilonAtStart;

} // namespace mathtest
