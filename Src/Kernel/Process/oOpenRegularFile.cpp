/*
 * Opens a native path and then judges the open descriptor with fstat, not the path, so the file
 * checked is the file later read even if the path is replaced in between. The stream version goes
 * through the descriptor version, so both share its refusals and its log.
 */
#include "Kernel/Process/oOpenRegularFile.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// The log of the developer switch, opened once (-1 without the switch).
int OpenedFilesLog()
{
    // Initialised by the first call, one thread at a time; later changes of the variable have no
    // effect.
    static const int s_iLog = [] {
        const char* pPath = std::getenv(oOpenedFilesLogVariable);
        return pPath != nullptr && pPath[0] != '\0'
                   ? ::open(pPath, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644)
                   : -1;
    }();
    return s_iLog;
}

void NoteOpened(const char* a_pNativePath)
{
    const int iLog = OpenedFilesLog();
    if (iLog < 0)
        return;
    // One write per line: lines of threads that open at once stay whole.
    const std::string sLine = std::string(a_pNativePath) + "\n";
    if (::write(iLog, sLine.data(), sLine.size()) < 0)
        return;
}
} // namespace

int oOpenRegularFileDescriptor(const char* a_pNativePath, int a_iFlags, int a_iMode)
{
    if (a_pNativePath == nullptr || a_pNativePath[0] == '\0')
    {
        errno = ENOENT;
        return -1;
    }
    NoteOpened(a_pNativePath);
    const bool bReadOnly = (a_iFlags & O_ACCMODE) == O_RDONLY;
    // O_NONBLOCK lets a read-only open of a pipe without a writer return at once; fcntl clears it
    // below once the file proves regular.
    const int iFd = ::open(a_pNativePath, a_iFlags | O_CLOEXEC | (bReadOnly ? O_NONBLOCK : 0), a_iMode);
    if (iFd < 0)
        return -1;
    struct stat oStat;
    int iError = 0;
    if (::fstat(iFd, &oStat) != 0)
        iError = errno;
    else if (S_ISDIR(oStat.st_mode))
        iError = EISDIR;
    else if (bReadOnly && !S_ISREG(oStat.st_mode))
        iError = EINVAL;
    else if (bReadOnly && ::fcntl(iFd, F_SETFL, ::fcntl(iFd, F_GETFL) & ~O_NONBLOCK) != 0)
        iError = errno;
    // The code waits in iError because close may overwrite errno.
    if (iError != 0)
    {
        ::close(iFd);
        errno = iError;
        return -1;
    }
    return iFd;
}

FILE* oOpenRegularFileForReading(const char* a_pNativePath)
{
    const int iFd = oOpenRegularFileDescriptor(a_pNativePath, O_RDONLY);
    if (iFd < 0)
        return nullptr;
    // On success the stream owns the descriptor, and fclose closes it.
    FILE* pFile = ::fdopen(iFd, "rb");
    if (pFile == nullptr)
        ::close(iFd);
    return pFile;
}
