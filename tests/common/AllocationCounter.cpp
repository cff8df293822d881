/*
 * Counts the heap allocations of each thread, and an AllocationCounter reports how many were added
 * since it was constructed. Depending on the build, the calls are caught by a sanitizer hook, by
 * replacing glibc's allocation functions, or by replacing operator new alone.
 */
#include "tests/common/AllocationCounter.h"

#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    #define HALVERN_SANITIZER_OWNS_HEAP
#elif defined(__has_feature)
    #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
        #define HALVERN_SANITIZER_OWNS_HEAP
    #endif
#endif

namespace
{
// Both totals only grow, as freeing is not recorded. Being per thread, they need no lock.
thread_local std::size_t allocationCount = 0, allocatedBytes = 0;

void record (std::size_t size)
{
    ++allocationCount;
    allocatedBytes += size;
}
} // namespace

#if defined(HALVERN_SANITIZER_OWNS_HEAP)

// The sanitizer's allocator must stay in place; it calls this hook for everything it hands out.
extern "C" __attribute__ ((visibility ("default"))) void __sanitizer_malloc_hook (const volatile void*,
                                                                                  std::size_t size)
{
    record (size);
}

#elif defined(__GLIBC__)

    // Definitions in the program take precedence over glibc's, for operator new and shared libraries too.
    #pragma GCC visibility push(default)
extern "C"
{
    // The replacements below forward to these glibc entry points, because calling malloc from
    // within malloc would recurse without end.
    void* __libc_malloc (std::size_t);
    void* __libc_calloc (std::size_t, std::size_t);
    void* __libc_realloc (void*, std::size_t);
    void* __libc_memalign (std::size_t, std::size_t);

    void* malloc (std::size_t size) noexcept
    {
        record (size);
        return __libc_malloc (size);
    }

    void* calloc (std::size_t count, std::size_t size) noexcept
    {
        record (count * size);
        return __libc_calloc (count, size);
    }

    void* realloc (void* block, std::size_t size) noexcept
    {
        // A resize counts as one allocation of the full new size: growing a block from 64 to 96
        // bytes adds 96, not 32.
        record (size);
        return __libc_realloc (block, size);
    }

    void* aligned_alloc (std::size_t alignment, std::size_t size) noexcept
    {
        record (size);
        return __libc_memalign (alignment, size);
    }
}
    #pragma GCC visibility pop

#else

    #define HALVERN_ONLY_NEW_IS_WATCHED

// The array and non-throwing forms call these.
void* operator new (std::size_t size)
{
    record (size);

    // operator new must return a non-null pointer even for size 0, while malloc (0) may return
    // null.
    if (auto* block = std::malloc (size > 0 ? size : 1))
        return block;

    throw std::bad_alloc();
}

void operator delete (void* block) noexcept
{
    std::free (block);
}

void operator delete (void* block, std::size_t) noexcept
{
    std::free (block);
}

#endif

// Read the counter on the thread that constructed it; another thread has different totals.
AllocationCounter::AllocationCounter() : countAtStart (allocationCount), bytesAtStart (allocatedBytes) {}

std::size_t AllocationCounter::count() const
{
    return allocationCount - countAtStart;
}

std::size_t AllocationCounter::bytes() const
{
    return allocatedBytes - bytesAtStart;
}

bool AllocationCounter::seesMalloc()
{
#if defined(HALVERN_ONLY_NEW_IS_WATCHED)
    return false;
#else
    return true;
#endif
}
