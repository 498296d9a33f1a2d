// The library's file system of real files. It keeps the role (and the names)
// the library gives the operating system's files; here they are POSIX files:
// open, pread, pwrite and fstat on the native path. No lock is taken, so
// several readers may share a file. Asynchronous files are opened at once, but
// every read, write, seek and the open itself stay pending (busy) until the
// next sync completes them, which is when the completion callback runs.

#include "Legacy/Graphics/Textures/GfxFileSystem.h"

#include "Legacy/Graphics/Core/GfxMemory.h"

#include "Kernel/Process/oOpenRegularFile.h"
#include "Platform/Files/oPlatformPath.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace
{
constexpr std::uint32_t GfxFsHint = 0x401BE;

// Returns null for an index outside the slot range and also when no slot array exists, so callers
// must check the result before using it.
GfxFsFile* GfxWin32FsGetSlot(GfxFileSystem* a_pFileSystem, std::int32_t a_iIndex)
{
    return a_iIndex >= 0 && a_iIndex < GfxWin32FsSlotCount && a_pFileSystem->m_pSlots ? &a_pFileSystem->m_pSlots[a_iIndex]
                                                                                       : nullptr;
}

// Frees only the slot array, not the file system object itself. Clearing the pointer makes a later
// slot lookup return null instead of an address in freed memory.
void GfxWin32FsDestroy(GfxFileSystem* a_pFileSystem)
{
    GfxFree(a_pFileSystem->m_pSlots);
    a_pFileSystem->m_pSlots = nullptr;
}

// The path after its first ":" joined to the prefix must fit a slot's buffer.
bool GfxWin32FsPathFits(const GfxFileSystem* a_pFileSystem, const char* a_pPath)
{
    // A null path counts as not fitting, so open answers 5 and exists answers 0 without touching
    // the path.
    if (!a_pPath)
        return false;
    const char* pColon = std::strchr(a_pPath, ':');
    const char* pRest = pColon ? pColon + 1 : a_pPath;
    const std::size_t uPrefix = a_pFileSystem->m_pPrefix ? std::strlen(a_pFileSystem->m_pPrefix) : 0;
    // The one byte held back is for the terminator. With prefix "data/" and path "host:tex/a.dds",
    // 5 + 9 = 14 characters are counted, because everything up to the first colon is left out.
    return uPrefix + std::strlen(pRest) <= GfxFsPathMax - 1;
}

// Opens the descriptor for the slot's stored path and flags; false when the
// system refuses.
bool GfxWin32FsOpenHandle(GfxFsFile* a_pFile)
{
    const std::uint32_t uFlags = a_pFile->m_uOpenFlags;
    int iMode = O_RDONLY;
    if (uFlags & GfxFsOpenWrite)
    {
        // Write alone gives O_WRONLY, write with read gives O_RDWR, and both create a missing
        // file. Unless append is also set, the existing contents are cut to nothing as soon as the
        // open succeeds.
        iMode = ((uFlags & GfxFsOpenRead) ? O_RDWR : O_WRONLY) | O_CREAT;
        if (!(uFlags & GfxFsOpenAppend))
            iMode |= O_TRUNC;
    }
    const std::string sNative = oPlatformNativePath(a_pFile->m_acPath);
    // A reader never waits on a named pipe and reads regular files only;
    // folders are never opened (oOpenRegularFileDescriptor).
    const int iHandle = oOpenRegularFileDescriptor(sNative.c_str(), iMode, 0644);
    // A successful open stores 0, which clears the error left by an earlier failure.
    GfxFsSetLastSystemError(iHandle < 0 ? errno : 0);
    if (iHandle < 0)
        return false;
    struct stat oStat{};
    if (::fstat(iHandle, &oStat) != 0)
    {
        // The error is saved before the close, since close may change errno.
        GfxFsSetLastSystemError(errno);
        ::close(iHandle);
        return false;
    }
    // The slot is filled only after both system calls have succeeded, so a failed attempt leaves
    // its handle, size and position as they were.
    a_pFile->m_iHandle = iHandle;
    a_pFile->m_uSize = std::uint64_t(oStat.st_size);
    // Append is done by starting the position at the end of the file. O_APPEND is not used, so a
    // later seek can move the writes elsewhere.
    a_pFile->m_uPosition = (uFlags & GfxFsOpenAppend) ? a_pFile->m_uSize : 0;
    return true;
}

// Returns 5 for a path that is null or too long, 3 when a synchronous open fails, and 1 otherwise.
// For an asynchronous file, 1 means only that the request was accepted: the file may not be open
// yet.
int GfxWin32FsOpen(GfxFileSystem* a_pFileSystem, GfxFsFile* a_pFile, const char* a_pPath, std::uint32_t a_uFlags)
{
    if (!GfxWin32FsPathFits(a_pFileSystem, a_pPath))
        return 5;
    const bool bAsync = (a_uFlags & GfxFsOpenAsync) != 0;
    a_pFile->m_uAsync = bAsync ? 1 : 0;
    if (bAsync)
        a_pFile->m_iState = GfxFsStateBusy;
    // The buffer is zeroed and the copy stops one byte short, so the stored path is terminated at
    // any length. Path and flags are kept because a retry from sync opens from them alone.
    std::memset(a_pFile->m_acPath, 0, sizeof(a_pFile->m_acPath));
    std::strncpy(a_pFile->m_acPath, a_pPath, sizeof(a_pFile->m_acPath) - 1);
    a_pFile->m_uOpenFlags = a_uFlags;
    a_pFile->m_uPosition = 0;
    a_pFile->m_uSize = 0;
    a_pFile->m_uOpened = 1;
    a_pFile->m_iHandle = -1;
    if (!GfxWin32FsOpenHandle(a_pFile))
    {
        if (!bAsync)
            return 3;
        a_pFile->m_iState = GfxFsStateOpening; // every sync tries again
        return 1;
    }
    if (!bAsync)
        a_pFile->m_iState = GfxFsStateReady;
    return 1;
}

// A request still pending is dropped: its bytes are not moved and no completion is notified.
void GfxWin32FsClose(GfxFsFile* a_pFile)
{
    if (a_pFile->m_iHandle >= 0)
        ::close(a_pFile->m_iHandle);
    // With the handle at -1, a second close skips the system call and cannot close a descriptor
    // number that has since been given to another file.
    a_pFile->m_iHandle = -1;
    a_pFile->m_iState = GfxFsStateFree;
    a_pFile->m_pPendingBuffer = nullptr;
    a_pFile->m_uPendingSize = 0;
    if (a_pFile->m_pFileSystem)
        a_pFile->m_pFileSystem->m_iState = GfxFsStateReady;
}

// Reads or writes the whole request at the file's position; the bytes moved.
std::uint32_t GfxWin32FsTransfer(GfxFsFile* a_pFile, void* a_pBuffer, std::uint32_t a_uBytes, bool a_bWrite, bool& a_rbFailed)
{
    // Short transfers are continued until the request is met, the file ends or an error occurs.
    // Reading 100 bytes at position 50 of a 120-byte file moves 70, then 0, so the result is 70,
    // the position is 120 and nothing is marked as failed.
    std::uint32_t uDone = 0;
    a_rbFailed = false;
    while (uDone < a_uBytes)
    {
        // The offset is passed explicitly on every call, so the descriptor's own offset is never
        // used and m_uPosition alone decides where data goes.
        const off_t iOffset = off_t(a_pFile->m_uPosition + uDone);
        const ssize_t iMoved =
            a_bWrite ? ::pwrite(a_pFile->m_iHandle, static_cast<const char*>(a_pBuffer) + uDone, a_uBytes - uDone, iOffset)
                     : ::pread(a_pFile->m_iHandle, static_cast<char*>(a_pBuffer) + uDone, a_uBytes - uDone, iOffset);
        // A signal that interrupts the call before any byte moved is no error; the same piece is
        // tried again.
        if (iMoved < 0 && errno == EINTR)
            continue;
        if (iMoved < 0)
        {
            GfxFsSetLastSystemError(errno);
            a_rbFailed = true;
            break;
        }
        if (iMoved == 0)
            break;
        uDone += std::uint32_t(iMoved);
    }
    // Runs after an error too, so the position still covers the bytes moved before it.
    a_pFile->m_uPosition += uDone;
    if (a_bWrite && a_pFile->m_uPosition > a_pFile->m_uSize)
        a_pFile->m_uSize = a_pFile->m_uPosition;
    return uDone;
}

std::uint32_t GfxWin32FsRead(GfxFsFile* a_pFile, void* a_pBuffer, std::uint32_t a_uBytes)
{
    // A file that is not ready (busy or failed) is not touched: a pending
    // write keeps its buffer.
    if (a_pFile->m_iState != GfxFsStateReady)
        return 0;
    // The asynchronous path only records the request here. The buffer must stay valid until sync
    // has filled it, and the byte count then appears in m_uLastBytes, as this call returns 0.
    a_pFile->m_pPendingBuffer = a_pBuffer;
    a_pFile->m_uPendingSize = a_uBytes;
    if (a_pFile->m_uAsync)
    {
        a_pFile->m_uPendingOp = GfxFsOpRead;
        a_pFile->m_iState = GfxFsStateBusy;
        return 0;
    }
    a_pFile->m_iState = GfxFsStateBusy;
    bool bFailed = false;
    const std::uint32_t uRead = GfxWin32FsTransfer(a_pFile, a_pBuffer, a_uBytes, false, bFailed);
    // After an error the state is no longer ready, so later reads and writes return 0 at once.
    a_pFile->m_iState = bFailed ? GfxFsStateError : GfxFsStateReady;
    return uRead;
}

std::uint32_t GfxWin32FsWrite(GfxFsFile* a_pFile, const void* a_pBuffer, std::uint32_t a_uBytes)
{
    if (a_pFile->m_iState != GfxFsStateReady)
        return 0;
    if (a_pFile->m_uAsync)
    {
        // The caller keeps the buffer until the sync has written it.
        a_pFile->m_pPendingBuffer = const_cast<void*>(a_pBuffer);
        a_pFile->m_uPendingSize = a_uBytes;
        a_pFile->m_iState = GfxFsStateBusy;
        return 0;
    }
    a_pFile->m_iState = GfxFsStateBusy;
    bool bFailed = false;
    const std::uint32_t uWritten = GfxWin32FsTransfer(a_pFile, const_cast<void*>(a_pBuffer), a_uBytes, true, bFailed);
    a_pFile->m_iState = bFailed ? GfxFsStateError : GfxFsStateReady;
    return uWritten;
}

// Whence 1 counts from the start, 2 from the current position and any other value from the end;
// these are not the POSIX SEEK numbers. Only the stored position changes, with no system call, and
// it may go past the end of the file.
std::int64_t GfxWin32FsSeek(GfxFsFile* a_pFile, std::int64_t a_iOffset, int a_iWhence)
{
    std::int64_t iBase = 0;
    if (a_iWhence == 2)
        iBase = std::int64_t(a_pFile->m_uPosition);
    else if (a_iWhence != 1)
        iBase = std::int64_t(a_pFile->m_uSize);
    // Rejects a target before the start or beyond the signed 64-bit range, leaving the position
    // alone. At position 40 with whence 2, offset -50 fails because 50 > 40, while -40 gives 0.
    if ((a_iOffset < 0 && -a_iOffset > iBase) || (a_iOffset > 0 && a_iOffset > INT64_MAX - iBase))
        return -1;
    a_pFile->m_uPosition = std::uint64_t(iBase + a_iOffset);
    return std::int64_t(a_pFile->m_uPosition);
}

std::int32_t GfxWin32FsSync(GfxFsFile* a_pFile, int)
{
    if (!a_pFile->m_uAsync)
        return a_pFile->m_iState;
    GfxFileSystem* pSystem = a_pFile->m_pFileSystem;
    if (a_pFile->m_iState == GfxFsStateOpening)
    {
        // The file system shows an error while the open is being retried, and keeps it if the
        // retry fails. The file then stays in the opening state for the next sync.
        if (pSystem)
            pSystem->m_iState = GfxFsStateError;
        if (GfxWin32FsOpenHandle(a_pFile))
        {
            // Going to busy lets the same call run on and complete the open below, so the
            // completion is notified once, by the sync that succeeded.
            a_pFile->m_iState = GfxFsStateBusy;
            if (pSystem)
                pSystem->m_iState = GfxFsStateReady;
        }
        else
            return a_pFile->m_iState;
    }
    if (a_pFile->m_iState != GfxFsStateBusy)
        return a_pFile->m_iState;
    // With no transfer pending, the file size is reported as the byte count; a transfer replaces
    // it with the bytes it moved.
    a_pFile->m_uLastBytes = std::uint32_t(a_pFile->m_uSize);
    if (a_pFile->m_pPendingBuffer && a_pFile->m_uPendingOp != GfxFsOpOpen && a_pFile->m_uPendingOp != GfxFsOpSeek)
    {
        const bool bWrite = a_pFile->m_uPendingOp != GfxFsOpRead;
        bool bFailed = false;
        const std::uint32_t uMoved =
            GfxWin32FsTransfer(a_pFile, a_pFile->m_pPendingBuffer, a_pFile->m_uPendingSize, bWrite, bFailed);
        // The request is cleared before the notification, so it cannot be run a second time by a
        // later sync.
        a_pFile->m_pPendingBuffer = nullptr;
        a_pFile->m_uPendingSize = 0;
        if (pSystem)
            pSystem->m_iState = GfxFsStateReady;
        a_pFile->m_uLastBytes = uMoved;
        if (bFailed)
        {
            a_pFile->m_iState = GfxFsStateError;
            GfxFsNotifyCompletion(a_pFile);
            return a_pFile->m_iState;
        }
    }
    a_pFile->m_iState = GfxFsStateReady;
    GfxFsNotifyCompletion(a_pFile);
    // Returns the constant and not the field, so the result describes the request just completed
    // even if the state changed during the notification.
    return GfxFsStateReady;
}

int GfxWin32FsRelease(GfxFsFile* a_pFile)
{
    a_pFile->m_iState = GfxFsStateFree;
    return 1;
}

int GfxWin32FsAtEnd(GfxFsFile* a_pFile)
{
    if (a_pFile->m_uPosition == ~std::uint64_t(0))
        return 1;
    return a_pFile->m_uPosition >= a_pFile->m_uSize ? 1 : 0;
}

// Asking for the status also drives the work: it runs a sync, so polling an asynchronous file is
// enough to complete its pending request or retry its open. Free slots are left alone.
std::int32_t GfxWin32FsStatus(GfxFsFile* a_pFile)
{
    if (a_pFile->m_iState != GfxFsStateFree)
        GfxWin32FsSync(a_pFile, 0);
    return a_pFile->m_iState;
}

int GfxWin32FsExists(GfxFileSystem* a_pFileSystem, const char* a_pPath)
{
    if (!GfxWin32FsPathFits(a_pFileSystem, a_pPath))
        return 0;
    struct stat oStat{};
    // Any entry that stat can reach counts, folders included, so a 1 does not promise that the
    // path can be opened as a file.
    return ::stat(oPlatformNativePath(a_pPath).c_str(), &oStat) == 0 ? 1 : 0;
}
} // namespace

// Returns 0 when the query fails. A null or empty path stands for the current folder, and the
// block size is used if the fragment size is reported as 0.
std::uint32_t GfxWin32FsGetSectorSize(const char* a_pRootPath)
{
    struct statvfs oStat{};
    const std::string sNative = oPlatformNativePath(a_pRootPath && *a_pRootPath ? a_pRootPath : ".");
    if (::statvfs(sNative.c_str(), &oStat) != 0)
        return 0;
    return std::uint32_t(oStat.f_frsize ? oStat.f_frsize : oStat.f_bsize);
}

GfxFileSystem* GfxWin32FsCreate()
{
    // The list is searched before anything is allocated, so this early return has nothing to free.
    for (GfxFileSystem* p = GfxFsGetList(); p; p = p->m_pNext)
        if (p->m_acName[0] == '\0')
            return nullptr;
    auto* pSystem = static_cast<GfxFileSystem*>(GfxMalloc(sizeof(GfxFileSystem), GfxFsHint));
    if (!pSystem)
        return nullptr;
    // Zeroing makes the fields not set below start as null or 0; the path check relies on this by
    // treating a null prefix as length 0.
    std::memset(static_cast<void*>(pSystem), 0, sizeof(GfxFileSystem));
    pSystem->m_pfnGetSlot = &GfxWin32FsGetSlot;
    pSystem->m_pfnDestroy = &GfxWin32FsDestroy;
    pSystem->m_pfnOpen = &GfxWin32FsOpen;
    pSystem->m_pfnClose = &GfxWin32FsClose;
    pSystem->m_pfnRead = &GfxWin32FsRead;
    pSystem->m_pfnWrite = &GfxWin32FsWrite;
    pSystem->m_pfnSeek = &GfxWin32FsSeek;
    pSystem->m_pfnSync = &GfxWin32FsSync;
    pSystem->m_pfnRelease = &GfxWin32FsRelease;
    pSystem->m_pfnAtEnd = &GfxWin32FsAtEnd;
    pSystem->m_pfnStatus = &GfxWin32FsStatus;
    pSystem->m_pfnExists = &GfxWin32FsExists;
    pSystem->m_pSlots = static_cast<GfxFsFile*>(GfxCalloc(GfxWin32FsSlotCount, sizeof(GfxFsFile), GfxFsHint));
    // The function table and the slots are in place before the setup call. If either step fails,
    // both allocations are given back and the caller gets null.
    if (!pSystem->m_pSlots || GfxFsSetup(pSystem, GfxWin32FsSlotCount, "", "") != 1)
    {
        GfxFree(pSystem->m_pSlots);
        GfxFree(pSystem);
        return nullptr;
    }
    pSystem->m_uSectorSize = GfxWin32FsGetSectorSize(".");
    GfxFsSetWin32(pSystem);
    return pSystem;
}
