#pragma once

/** What this test program asked the disk to keep, and in which order: its fsync and rename stand in for the C
    library's and forward to the kernel, noting each call while a log is open. */
namespace diskLog
{
void start();
void stop();

int size();
char kindAt (int index);        ///< 's' for an fsync, 'r' for a rename
const char* pathAt (int index); ///< of the file synced, or the new name of the one renamed
} // namespace diskLog
