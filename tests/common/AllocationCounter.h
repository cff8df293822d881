#pragma once

#include <cstddef>

/** Counts what the calling thread takes from the heap while the counter lives.

    It sees operator new; with glibc, or under a sanitizer that has allocation hooks, it also sees malloc,
    calloc and realloc, whichever library calls them.
*/
class AllocationCounter
{
public:
    AllocationCounter();

    /** The number of allocations since construction. */
    std::size_t count() const;

    /** Their total size, whether or not they were freed again. */
    std::size_t bytes() const;

    /** False where only operator new can be watched. */
    static bool seesMalloc();

private:
    std::size_t countAtStart, bytesAtStart;
};
