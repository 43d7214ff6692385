#include "app/allocator.h"

#include <cstdlib>  // defines __GLIBC__ with glibc
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace vindrel {

void SetUpAllocator() {
#if defined(__GLIBC__)
    constexpr int OWN_PAGES_FROM = 256 * 1024;
    mallopt(M_MMAP_THRESHOLD, OWN_PAGES_FROM);  // a fixed bound: glibc no longer moves it
#endif
}

}  // namespace vindrel
