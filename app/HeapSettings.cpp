#include "app/HeapSettings.h"

#include <malloc.h>

namespace app {
namespace {

constexpr int MiB = 1024 * 1024;

} // namespace

void KeepFreedHeapMemory() {
    // Setting the trim threshold also ends glibc's sliding mmap threshold, so that one is fixed as well:
    // blocks under 32 MiB come from the heap and stay there once freed.
    mallopt(M_MMAP_THRESHOLD, 32 * MiB);
    mallopt(M_TRIM_THRESHOLD, 64 * MiB);
    mallopt(M_TOP_PAD, 16 * MiB);
}

} // namespace app
