/*
 * Records in one fixed table which files are synced and renamed, and in which order. The fsync()
 * and rename() defined here note the call and then go to the kernel. diskLog::start() empties the
 * table and opens it, and stop() closes it but leaves the entries to be read.
 */
#include "tests/platform/DiskLog.h"

#include <atomic>
#include <climits>
#include <cstdio>

#include <sys/syscall.h>
#include <unistd.h>

namespace
{
struct Entry
{
    char kind;
    char path[PATH_MAX];
};

constexpr int capacity = 64;
Entry entries[capacity];
std::atomic<int> count { 0 };
std::atomic<bool> isOpen { false };

void note (char kind, const char* path)
{
    if (! isOpen)
        return;

    // The atomic step gives concurrent calls separate slots. The count runs on past 64 while
    // further entries are dropped, which is why size() limits it.
    if (const auto index = count.fetch_add (1); index < capacity)
    {
        entries[index].kind = kind;
        std::snprintf (entries[index].path, sizeof (entries[index].path), "%s", path);
    }
}
} // namespace

extern "C" int fsync (int descriptor)
{
    char link[64], path[PATH_MAX] {};
    std::snprintf (link, sizeof (link), "/proc/self/fd/%d", descriptor);

    // The descriptor's link under /proc gives its path. readlink() adds no terminator, so the
    // buffer starts zeroed and its last byte is held back.
    if (readlink (link, path, sizeof (path) - 1) > 0)
        note ('s', path);

    // The system call is made directly, as calling fsync() by name would lead back here.
    return (int) syscall (SYS_fsync, descriptor);
}

extern "C" int rename (const char* from, const char* to)
{
    note ('r', to);
    return (int) syscall (SYS_rename, from, to);
}

void diskLog::start()
{
    count = 0;
    isOpen = true;
}

void diskLog::stop()
{
    isOpen = false;
}

int diskLog::size()
{
    return count < capacity ? count.load() : capacity;
}

char diskLog::kindAt (int index)
{
    return entries[index].kind;
}

const char* diskLog::pathAt (int index)
{
    return entries[index].path;
}
