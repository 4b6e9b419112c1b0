// Heap allocations counted by replacing the global allocation functions (linked into every benchmark).
#pragma once

namespace bench {

/// Allocations made through operator new since the program started.
long long AllocationCount();

} // namespace bench
