// How the C library's allocator treats freed memory, set once when the program starts.
#pragma once

namespace app {

/// Keeps freed heap memory in the process instead of handing it back to the kernel as soon as the top of the
/// heap is free: a frame that allocates and frees large buffers (the GL driver's vertex and command
/// buffers) would otherwise fault their pages in again on the next frame. Large blocks come from the heap
/// too, for the same reason. Call before the window opens.
void KeepFreedHeapMemory();

} // namespace app
