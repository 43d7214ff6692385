// The process's memory allocator, set up once by each entry point (and by the benchmarks that
// stand for one) before anything is allocated.
#pragma once

namespace vindrel {

// Buffers of 256 KiB and more (decoded pictures, software GL's textures and frames) get pages
// of their own, which go back to the system when freed. By default glibc raises that bound
// to 32 MiB once the first such buffer is freed; from then on freed pictures stay in the
// heap between smaller blocks that live on, and a long session's memory only grows. Does
// nothing with other C libraries.
void SetUpAllocator();

}  // namespace vindrel
