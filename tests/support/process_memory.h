#pragma once

#include <QtGlobal>
#include <cstdio>
#include <unistd.h>

// For the soak tests: whether the sanitizer build is running (it holds freed memory back on
// purpose, so resident memory says nothing there), and this process's resident memory.
#if defined(__SANITIZE_ADDRESS__)
#define SOAK_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SOAK_UNDER_ASAN 1
#endif
#endif

// Resident memory of this process in bytes, from /proc/self/statm (second field, in pages).
inline qint64 residentBytes()
{
    std::FILE *f = std::fopen("/proc/self/statm", "r");
    if (!f)
        return -1;
    long size = 0, resident = 0;
    const int read = std::fscanf(f, "%ld %ld", &size, &resident);
    std::fclose(f);
    return read == 2 ? qint64(resident) * sysconf(_SC_PAGESIZE) : -1;
}
