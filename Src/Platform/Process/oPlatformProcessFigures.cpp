/*
 * Reads the running process's own memory, thread and descriptor figures from /proc. The status
 * numbers and the descriptor folder are all read before the result is written, so a failure leaves
 * the caller's record untouched.
 */
#include "Platform/Process/oPlatformProcess.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <dirent.h>
#include <unistd.h>

namespace
{
// The first number after the label on a line of /proc/self/status.
bool ReadStatusNumber(const char* a_pLabel, uint64_t& a_ruOut)
{
    FILE* pFile = std::fopen("/proc/self/status", "r");
    if (pFile == nullptr)
        return false;
    char acLine[256];
    const size_t uLabel = std::strlen(a_pLabel);
    bool bFound = false;
    while (!bFound && std::fgets(acLine, sizeof(acLine), pFile) != nullptr)
    {
        if (std::strncmp(acLine, a_pLabel, uLabel) != 0)
            continue;
        char* pEnd = nullptr;
        // strtoull skips the blanks after the label and stops at the unit.
        const unsigned long long uValue = std::strtoull(acLine + uLabel, &pEnd, 10);
        bFound = pEnd != acLine + uLabel;
        a_ruOut = uValue;
    }
    std::fclose(pFile);
    return bFound;
}
} // namespace

bool oPlatformReadOwnFigures(oSPlatformProcessFigures& a_rOut)
{
    uint64_t uResidentKb = 0;
    uint64_t uThreads = 0;
    if (!ReadStatusNumber("VmRSS:", uResidentKb) || !ReadStatusNumber("Threads:", uThreads))
        return false;
    DIR* pFolder = opendir("/proc/self/fd");
    if (pFolder == nullptr)
        return false;
    uint32_t uOpen = 0;
    // The folder has one entry per open descriptor, besides "." and "..", which the dot test
    // leaves out.
    while (const dirent* pEntry = readdir(pFolder))
        if (pEntry->d_name[0] != '.')
            ++uOpen;
    // The listing's own descriptor is not one the process holds.
    const uint32_t uListing = dirfd(pFolder) >= 0 ? 1 : 0;
    closedir(pFolder);
    // The kernel gives VmRSS in kB: 2048 becomes 2097152 bytes.
    a_rOut.m_uResidentBytes = uResidentKb * 1024;
    a_rOut.m_uThreads = uThreads > UINT32_MAX ? UINT32_MAX : uint32_t(uThreads);
    a_rOut.m_uOpenFiles = uOpen >= uListing ? uOpen - uListing : 0;
    return true;
}
