/*
 * Keeps the list of registered file systems and turns path-based calls into calls on one file
 * system's function pointers. A record is prepared by GfxFsSetup, linked by GfxFsRegister and,
 * when it is unregistered or the manager shuts down, has its open slots closed before it is
 * destroyed. An open picks a file system from the path, takes a free slot and returns that slot as
 * the file; reads, writes, seeks and the close then go through the slot's m_pFileSystem. The list,
 * the default, the error callback and the last system error share one static record.
 */
#include "Legacy/Graphics/Textures/GfxFileSystem.h"

#include "Legacy/Graphics/Core/GfxMemory.h"

#include "Kernel/Text/oWideChar.h"

#include <cstdio>
#include <cstring>
#include <ctime>

namespace
{
// The member initialisers double as the reset values: init and shutdown assign a fresh record, so
// a field added here is reset along with the others.
struct GfxFileSystemManager
{
    // Newest first: GfxFsRegister links at the head, so a lookup meets the latest registration
    // before the older one.
    GfxFileSystem* m_pHead = nullptr;
    std::int32_t m_iCount = 0;
    std::int32_t m_iMax = GfxFsMaxFileSystems;
    // A plain reference that owns nothing. GfxFsSetDefault stores it without looking in the list;
    // GfxFsUnregister clears it when that file system goes.
    GfxFileSystem* m_pDefault = nullptr;
    GfxFileSystem* m_pWin32 = nullptr;
    void (*m_pfnError)(std::int32_t) = nullptr;
    bool m_bInitialised = false;
    // Also receives GfxFsErrNoSlot when an open finds every slot taken, so it can hold one of the
    // manager's own codes.
    int m_iLastSystemError = 0;
    std::uint32_t m_uWord = 0;
};
GfxFileSystemManager s_oGfxFs;

// Null on either side means no match, so a record whose prefix is not set yet matches nothing.
bool GfxFsSameNoCase(const char* a_pA, const char* a_pB)
{
    return a_pA && a_pB && oStrICmp(a_pA, a_pB) == 0;
}

// Closes and frees every slot that is in use, then lets the file system go.
void GfxFsDestroySystem(GfxFileSystem* a_pSystem, bool a_bCallUnregister)
{
    // Files are closed first, while the record and its function pointers still exist.
    for (std::int32_t i = 0; i < a_pSystem->m_iSlotCount; ++i)
    {
        GfxFsFile* pFile = a_pSystem->m_pfnGetSlot ? a_pSystem->m_pfnGetSlot(a_pSystem, i) : nullptr;
        if (pFile && pFile->m_iState != GfxFsStateFree)
        {
            if (a_pSystem->m_pfnClose)
                a_pSystem->m_pfnClose(pFile);
            // Set here as well, so the slot counts as free even when there is no close callback or
            // the callback leaves the state alone.
            pFile->m_iState = GfxFsStateFree;
        }
    }
    if (a_bCallUnregister && a_pSystem->m_pfnOnUnregister)
        a_pSystem->m_pfnOnUnregister(a_pSystem->m_acName);
    // Read before m_pfnDestroy, which receives the record and may change it; whether to free must
    // not depend on what is left afterwards.
    const bool bCallers = a_pSystem->m_uCallerRecord != 0;
    if (a_pSystem->m_pfnDestroy)
        a_pSystem->m_pfnDestroy(a_pSystem);
    if (!bCallers)
        GfxFree(a_pSystem);
}
} // namespace

int GfxFsManagerInit()
{
    // Replaces the whole state without closing anything: a manager already in use has to go
    // through GfxFsManagerShutdown first, or its list is lost.
    s_oGfxFs = GfxFileSystemManager{};
    s_oGfxFs.m_bInitialised = true;
    return 1;
}

void GfxFsManagerShutdown()
{
    if (!s_oGfxFs.m_bInitialised)
        return;
    GfxFileSystem* pSystem = s_oGfxFs.m_pHead;
    // The list is emptied before the first file system is destroyed, so a callback that searches
    // it during the teardown finds nothing half destroyed.
    s_oGfxFs.m_pHead = nullptr;
    while (pSystem)
    {
        // The link is read first because GfxFsDestroySystem may free the record.
        GfxFileSystem* pNext = pSystem->m_pNext;
        pSystem->m_pNext = nullptr;
        GfxFsDestroySystem(pSystem, true);
        pSystem = pNext;
    }
    // Drops the default, the system file system and the error callback too, and marks the manager
    // as not initialised.
    s_oGfxFs = GfxFileSystemManager{};
}

bool GfxFsManagerIsInitialised()
{
    return s_oGfxFs.m_bInitialised;
}

int GfxFsSetErrorCallback(int a_iSelector, void (*a_pfnCallback)(std::int32_t))
{
    if (a_iSelector != 1)
        return 0;
    s_oGfxFs.m_pfnError = a_pfnCallback;
    return 1;
}

int GfxFsRaiseError(std::int32_t a_iCode)
{
    if (!s_oGfxFs.m_pfnError)
        return 0;
    s_oGfxFs.m_pfnError(a_iCode);
    return 1;
}

int GfxFsSetup(GfxFileSystem* a_pFileSystem, std::int32_t a_iSlotCount, const char* a_pName, const char* a_pPrefix)
{
    // GfxFsHasRoom and GfxFsNameInUse call the error callback themselves, so a refusal here
    // reaches it as well as the caller.
    if (!GfxFsHasRoom())
        return 2;
    const char* pName = a_pName ? a_pName : "";
    if (GfxFsNameInUse(pName))
        return 6;
    std::memset(a_pFileSystem->m_acName, 0, sizeof(a_pFileSystem->m_acName));
    // Names are cut to 7 characters plus the terminator: "abcdefgh" is stored as "abcdefg". The
    // earlier check compared the full text, while GfxFsRegister compares the stored names.
    std::strncpy(a_pFileSystem->m_acName, pName, sizeof(a_pFileSystem->m_acName) - 1);
    a_pFileSystem->m_iSlotCount = a_iSlotCount;
    a_pFileSystem->m_iAsync = 0;
    for (std::int32_t i = 0; i < a_iSlotCount; ++i)
    {
        // The slot callback must already be set, or no slot is prepared; a slot without the Free
        // state is never picked by GfxFsOpenOn.
        GfxFsFile* pFile = a_pFileSystem->m_pfnGetSlot ? a_pFileSystem->m_pfnGetSlot(a_pFileSystem, i) : nullptr;
        if (!pFile)
            continue;
        pFile->m_iState = GfxFsStateFree;
        pFile->m_uAsync = std::uint32_t(a_pFileSystem->m_iAsync);
        pFile->m_pFileSystem = a_pFileSystem;
        pFile->m_iHandle = -1;
    }
    // Cleared first, so a refused prefix leaves the record with none rather than with a stale
    // pointer.
    a_pFileSystem->m_pPrefix = nullptr;
    const int iPrefix = GfxFsSetPrefix(a_pFileSystem, a_pPrefix ? a_pPrefix : "");
    if (iPrefix != 1)
        return iPrefix;
    a_pFileSystem->m_iState = GfxFsStateReady;
    // Setup wipes both name callbacks, so GfxFsSetRegisterCallback has to be called after it and
    // before GfxFsRegister for the first one to run.
    a_pFileSystem->m_pfnOnRegister = nullptr;
    a_pFileSystem->m_pfnOnUnregister = nullptr;
    return 1;
}

int GfxFsSetPrefix(GfxFileSystem* a_pFileSystem, const char* a_pPrefix)
{
    const char* pPrefix = a_pPrefix ? a_pPrefix : "";
    // The comparison is >= because the terminator needs a byte: 31 characters fit into the 32-byte
    // array, 32 do not.
    if (std::strlen(pPrefix) >= sizeof(a_pFileSystem->m_acPrefix))
        return 7;
    // The record itself is skipped, so a registered file system can be given its own prefix again
    // or a new one.
    for (GfxFileSystem* p = s_oGfxFs.m_pHead; p; p = p->m_pNext)
        if (p != a_pFileSystem && GfxFsSameNoCase(p->m_pPrefix, pPrefix))
            return 7;
    std::memset(a_pFileSystem->m_acPrefix, 0, sizeof(a_pFileSystem->m_acPrefix));
    std::memcpy(a_pFileSystem->m_acPrefix, pPrefix, std::strlen(pPrefix));
    a_pFileSystem->m_pPrefix = a_pFileSystem->m_acPrefix;
    return 1;
}

int GfxFsRegister(GfxFileSystem* a_pFileSystem)
{
    if (!a_pFileSystem || !GfxFsHasRoom())
        return 0;
    for (GfxFileSystem* p = s_oGfxFs.m_pHead; p; p = p->m_pNext)
        if (p == a_pFileSystem || std::strcmp(p->m_acName, a_pFileSystem->m_acName) == 0)
            return 0;
    // Runs before the record is linked, so a lookup by name from inside the callback does not find
    // it yet. Its result is ignored.
    if (a_pFileSystem->m_pfnOnRegister)
        a_pFileSystem->m_pfnOnRegister(a_pFileSystem->m_acName);
    a_pFileSystem->m_pNext = s_oGfxFs.m_pHead;
    s_oGfxFs.m_pHead = a_pFileSystem;
    ++s_oGfxFs.m_iCount;
    return 1;
}

void GfxFsUnregister(GfxFileSystem* a_pFileSystem)
{
    if (!a_pFileSystem)
        return;
    // Both shortcuts are dropped before the list is searched, so they are cleared even for a
    // record that was never registered.
    if (s_oGfxFs.m_pDefault == a_pFileSystem)
        s_oGfxFs.m_pDefault = nullptr;
    if (s_oGfxFs.m_pWin32 == a_pFileSystem)
        s_oGfxFs.m_pWin32 = nullptr;
    // Walks the links rather than the records, so removing the head and removing a later record
    // are the same assignment.
    GfxFileSystem** ppLink = &s_oGfxFs.m_pHead;
    while (*ppLink && *ppLink != a_pFileSystem)
        ppLink = &(*ppLink)->m_pNext;
    if (!*ppLink)
        return; // not registered
    *ppLink = a_pFileSystem->m_pNext;
    a_pFileSystem->m_pNext = nullptr;
    --s_oGfxFs.m_iCount;
    GfxFsDestroySystem(a_pFileSystem, true);
}

// A null name matches nothing and ends in the not-found error like an unknown one. The comparison
// respects case, unlike the one for prefixes.
GfxFileSystem* GfxFsFindByName(const char* a_pName)
{
    for (GfxFileSystem* p = s_oGfxFs.m_pHead; p; p = p->m_pNext)
        if (a_pName && std::strcmp(p->m_acName, a_pName) == 0)
            return p;
    GfxFsRaiseError(GfxFsErrNotFound);
    return nullptr;
}

int GfxFsNameInUse(const char* a_pName)
{
    for (GfxFileSystem* p = s_oGfxFs.m_pHead; p; p = p->m_pNext)
        if (a_pName && std::strcmp(p->m_acName, a_pName) == 0)
        {
            GfxFsRaiseError(GfxFsErrInUse);
            return 1;
        }
    return 0;
}

// A miss is silent: unlike GfxFsFindByName it does not call the error callback.
GfxFileSystem* GfxFsFindByPrefix(const char* a_pPrefix)
{
    for (GfxFileSystem* p = s_oGfxFs.m_pHead; p; p = p->m_pNext)
        if (GfxFsSameNoCase(p->m_pPrefix, a_pPrefix))
            return p;
    return nullptr;
}

GfxFileSystem* GfxFsFindForPath(const char* a_pPath)
{
    if (s_oGfxFs.m_iCount > 0 && a_pPath)
    {
        // Tries the text up to each colon in turn, so a prefix may itself contain colons and the
        // shortest matching one wins. For "pc:a:b" the first round compares 3 characters with
        // "pc:", the second 5 with "pc:a:". The length must be equal, so an empty prefix never
        // matches here and is reached only as the default.
        for (const char* pColon = std::strchr(a_pPath, ':'); pColon; pColon = std::strchr(pColon + 1, ':'))
        {
            const std::size_t uLength = std::size_t(pColon - a_pPath) + 1;
            for (GfxFileSystem* p = s_oGfxFs.m_pHead; p; p = p->m_pNext)
                if (p->m_pPrefix && std::strlen(p->m_pPrefix) == uLength
                    && oStrNICmp(p->m_pPrefix, a_pPath, std::uint32_t(uLength)) == 0)
                    return p;
        }
        // Consulted only while at least one file system is registered; with an empty list even a
        // set default is not returned.
        if (s_oGfxFs.m_pDefault)
            return s_oGfxFs.m_pDefault;
    }
    GfxFsRaiseError(GfxFsErrNotFound);
    return nullptr;
}

GfxFileSystem* GfxFsGetList()
{
    return s_oGfxFs.m_pHead;
}

GfxFileSystem* GfxFsGetDefault()
{
    return s_oGfxFs.m_pDefault;
}

void GfxFsUseWin32AsDefault()
{
    if (s_oGfxFs.m_pWin32)
        s_oGfxFs.m_pDefault = s_oGfxFs.m_pWin32;
}

void GfxFsSetDefault(GfxFileSystem* a_pFileSystem)
{
    s_oGfxFs.m_pDefault = a_pFileSystem;
}

std::uint32_t GfxFsGetManagerWord()
{
    return s_oGfxFs.m_uWord;
}

// A question with a side effect: when the count has reached the maximum, the error callback is
// called before 0 is returned.
int GfxFsHasRoom()
{
    if (s_oGfxFs.m_iCount < s_oGfxFs.m_iMax)
        return 1;
    GfxFsRaiseError(GfxFsErrTooMany);
    return 0;
}

int GfxFsGetLastSystemError()
{
    return s_oGfxFs.m_iLastSystemError;
}

void GfxFsSetLastSystemError(int a_iError)
{
    s_oGfxFs.m_iLastSystemError = a_iError;
}

GfxFileSystem* GfxFsGetWin32()
{
    return s_oGfxFs.m_pWin32;
}

void GfxFsSetWin32(GfxFileSystem* a_pFileSystem)
{
    s_oGfxFs.m_pWin32 = a_pFileSystem;
}

// --- Files ---------------------------------------------------------------------

std::uint32_t GfxFsModeFlags(const char* a_pMode)
{
    if (!a_pMode)
        return 0;
    const bool bPlus = std::strchr(a_pMode, '+') != nullptr;
    std::uint32_t uFlags = 0;
    // The letters may stand anywhere in the text, so "rb+" and "r+b" give the same flags. Worked
    // values: "r" 0x1, "w" 0x6, "w+" 0x7, "a" 0xA, "ab" 0xE. The "b" matters only together with
    // "a".
    if (std::strchr(a_pMode, 'r'))
        uFlags = bPlus ? 0xB : 0x1;
    if (std::strchr(a_pMode, 'w'))
        uFlags += 6 + (bPlus ? 1 : 0);
    if (std::strchr(a_pMode, 'a'))
        uFlags += 0xA + (bPlus ? 1 : 0) + (std::strchr(a_pMode, 'b') ? 4 : 0);
    return uFlags;
}

GfxFsFile* GfxFsOpenMode(const char* a_pPath, const char* a_pMode)
{
    return GfxFsOpen(a_pPath, GfxFsModeFlags(a_pMode));
}

GfxFsFile* GfxFsOpen(const char* a_pPath, std::uint32_t a_uFlags)
{
    // With no file system for the path the error callback is called twice: GfxFsErrNotFound from
    // the search, then GfxFsErrNoFileSystem from GfxFsOpenOn.
    return GfxFsOpenOn(GfxFsFindForPath(a_pPath), a_pPath, a_uFlags);
}

GfxFsFile* GfxFsOpenOn(GfxFileSystem* a_pFileSystem, const char* a_pPath, std::uint32_t a_uFlags)
{
    if (!a_pFileSystem)
    {
        GfxFsRaiseError(GfxFsErrNoFileSystem);
        return nullptr;
    }
    if (!a_pPath || !a_pFileSystem->m_pfnOpen || !a_pFileSystem->m_pfnGetSlot)
        return nullptr;
    GfxFsFile* pFile = nullptr;
    for (std::int32_t i = 0; i < a_pFileSystem->m_iSlotCount && !pFile; ++i)
    {
        GfxFsFile* pSlot = a_pFileSystem->m_pfnGetSlot(a_pFileSystem, i);
        if (pSlot && pSlot->m_iState == GfxFsStateFree)
            pFile = pSlot;
    }
    if (!pFile)
    {
        s_oGfxFs.m_iLastSystemError = GfxFsErrNoSlot;
        GfxFsRaiseError(GfxFsErrNoSlot);
        return nullptr;
    }
    // Taken before m_pfnOpen runs, so an open made from inside that callback cannot pick the same
    // slot.
    pFile->m_iState = GfxFsStateOpening;
    pFile->m_pFileSystem = a_pFileSystem;
    // A file system that works asynchronously opens every file that way.
    if (a_pFileSystem->m_iAsync)
        a_uFlags |= GfxFsOpenAsync;
    // Prepared before m_pfnOpen, so a completion reported during the open finds the operation set
    // and no callback left over from the slot's previous file.
    if ((a_uFlags & GfxFsOpenAsync) || pFile->m_uAsync)
    {
        pFile->m_uPendingOp = GfxFsOpOpen;
        pFile->m_pfnCompletion = nullptr;
        pFile->m_pUserData = nullptr;
    }
    if (a_pFileSystem->m_pfnOpen(a_pFileSystem, pFile, a_pPath, a_uFlags) == 1)
    {
        pFile->m_uOpenMarker = 2;
        return pFile;
    }
    // A failed open gives the slot back; otherwise each failure would use one up for good.
    pFile->m_iState = GfxFsStateFree;
    return nullptr;
}

std::uint32_t GfxFsRead(GfxFsFile* a_pFile, void* a_pBuffer, std::uint32_t a_uBytes)
{
    if (!GfxFsIsOpen(a_pFile) || !a_pFile->m_pFileSystem->m_pfnRead)
        return 0;
    const std::uint32_t uRead = a_pFile->m_pFileSystem->m_pfnRead(a_pFile, a_pBuffer, a_uBytes);
    // The count never exceeds the request, whatever the file system returns. GfxFsReadLine relies
    // on this when it writes its terminator at that index.
    return uRead > a_uBytes ? a_uBytes : uRead;
}

std::uint32_t GfxFsWrite(GfxFsFile* a_pFile, const void* a_pBuffer, std::uint32_t a_uBytes)
{
    if (!GfxFsIsOpen(a_pFile) || !a_pFile->m_pFileSystem->m_pfnWrite)
        return 0;
    const std::uint32_t uWritten = a_pFile->m_pFileSystem->m_pfnWrite(a_pFile, a_pBuffer, a_uBytes);
    return uWritten > a_uBytes ? a_uBytes : uWritten;
}

// The result is 0 on both paths, so it does not tell whether a file was closed. A second close of
// the same slot does nothing while the slot is free.
int GfxFsClose(GfxFsFile* a_pFile)
{
    if (!GfxFsIsOpen(a_pFile))
        return 0;
    if (a_pFile->m_pFileSystem->m_pfnClose)
        a_pFile->m_pFileSystem->m_pfnClose(a_pFile);
    a_pFile->m_iState = GfxFsStateFree;
    return 0;
}

int GfxFsSkip(GfxFsFile* a_pFile, std::int64_t a_iOffset)
{
    if (!GfxFsIsOpen(a_pFile) || !a_pFile->m_pFileSystem->m_pfnSeek)
        return 0;
    if (a_pFile->m_uAsync)
    {
        a_pFile->m_uPendingOp = GfxFsOpSeek;
        a_pFile->m_iState = GfxFsStateBusy;
    }
    const std::uint64_t uPosition = a_pFile->m_uPosition;
    // Refuses a move to before the start. The offset is negated after adding 1 because the lowest
    // 64-bit value has no positive counterpart: for -5 this is 4 + 1 = 5.
    if (a_iOffset < 0 && std::uint64_t(-(a_iOffset + 1)) + 1 > uPosition)
        return 0;
    // A negative offset wraps as an unsigned value and the sum wraps back: 100 with -30 gives 70.
    const std::uint64_t uWanted = uPosition + std::uint64_t(a_iOffset);
    // Only files opened for reading alone are held at their end; a file open for writing may be
    // moved beyond it. The file goes to its end and the result is 0, as the wanted position was
    // not reached.
    if ((a_pFile->m_uOpenFlags & GfxFsOpenRead) && !(a_pFile->m_uOpenFlags & GfxFsOpenWrite) && a_iOffset > 0
        && uWanted > a_pFile->m_uSize)
    {
        a_pFile->m_pFileSystem->m_pfnSeek(a_pFile, 0, 3);
        return 0;
    }
    const std::int64_t iPosition = a_pFile->m_pFileSystem->m_pfnSeek(a_pFile, a_iOffset, 2);
    return iPosition >= 0 && std::uint64_t(iPosition) == uWanted ? 1 : 0;
}

char* GfxFsReadLine(char* a_pBuffer, std::int32_t a_iSize, GfxFsFile* a_pFile)
{
    // The smallest useful buffer holds one character and the terminator.
    if (!a_pBuffer || a_iSize < 2 || !GfxFsIsOpen(a_pFile))
        return nullptr;
    // Reads a full buffer rather than byte by byte, then returns the surplus by seeking back.
    std::uint32_t uRead = GfxFsRead(a_pFile, a_pBuffer, std::uint32_t(a_iSize - 1));
    if (uRead == 0)
        return nullptr;
    for (std::uint32_t i = 0; i < uRead; ++i)
    {
        if (a_pBuffer[i] == '\r' && i + 1 < uRead && a_pBuffer[i + 1] == '\n')
        {
            // "\r\n" ends the line as "\n". The dropped "\r" was read from
            // the file: the seek back below counts from the bytes that remain
            // after the "\n".
            std::memmove(a_pBuffer + i, a_pBuffer + i + 1, uRead - i - 1);
            --uRead;
        }
        if (a_pBuffer[i] == '\n')
        {
            // With "ab\r\ncd" six bytes are read; dropping the "\r" leaves five, the "\n" is at
            // index 2 and two bytes follow it. Seeking back by 2 from position 6 leaves the file
            // at 4, on the "c".
            const std::uint32_t uAfter = uRead - (i + 1);
            a_pBuffer[i + 1] = '\0';
            if (a_pFile->m_uAsync)
            {
                a_pFile->m_uPendingOp = GfxFsOpSeek;
                a_pFile->m_iState = GfxFsStateBusy;
            }
            if (uAfter)
                a_pFile->m_pFileSystem->m_pfnSeek(a_pFile, -std::int64_t(uAfter), 2);
            return a_pBuffer;
        }
    }
    // No line end in what was read: the text is a part of a longer line, or the last line of a
    // file that has no final "\n".
    a_pBuffer[uRead] = '\0';
    return a_pBuffer;
}

std::uint32_t GfxFsWriteText(const char* a_pText, GfxFsFile* a_pFile)
{
    if (!a_pText || !*a_pText)
        return 0;
    return GfxFsWrite(a_pFile, a_pText, std::uint32_t(std::strlen(a_pText)));
}

int GfxFsFileExists(const char* a_pPath)
{
    GfxFileSystem* pSystem = GfxFsFindForPath(a_pPath);
    return pSystem && pSystem->m_pfnExists && pSystem->m_pfnExists(pSystem, a_pPath) ? 1 : 0;
}

int GfxFsCanOpen(GfxFileSystem* a_pFileSystem, const char* a_pPath)
{
    // Tests by really opening, so it needs a free slot: with every slot taken it answers 0 even
    // for a file that exists.
    GfxFsFile* pFile = GfxFsOpenOn(a_pFileSystem, a_pPath, GfxFsOpenRead);
    if (!pFile)
        return 0;
    GfxFsClose(pFile);
    return 1;
}

std::int32_t GfxFsGetStatus(GfxFsFile* a_pFile)
{
    // Without a status callback the slot's own state is the answer; a null file counts as a free
    // slot.
    if (!a_pFile || !a_pFile->m_pFileSystem || !a_pFile->m_pFileSystem->m_pfnStatus)
        return a_pFile ? a_pFile->m_iState : GfxFsStateFree;
    return a_pFile->m_pFileSystem->m_pfnStatus(a_pFile);
}

int GfxFsRelease(GfxFsFile* a_pFile)
{
    if (!a_pFile || !a_pFile->m_pFileSystem || !a_pFile->m_pFileSystem->m_pfnRelease)
        return 0;
    return a_pFile->m_pFileSystem->m_pfnRelease(a_pFile);
}

int GfxFsAtEnd(GfxFsFile* a_pFile)
{
    // A null file counts as ended, so a loop that reads until the end stops.
    if (!a_pFile)
        return 1;
    if (a_pFile->m_pFileSystem && a_pFile->m_pFileSystem->m_pfnAtEnd)
        return a_pFile->m_pFileSystem->m_pfnAtEnd(a_pFile);
    return a_pFile->m_uPosition >= a_pFile->m_uSize ? 1 : 0;
}

void GfxFsSyncAll()
{
    for (GfxFileSystem* p = s_oGfxFs.m_pHead; p; p = p->m_pNext)
    {
        if (!p->m_pfnSync || !p->m_pfnGetSlot)
            continue;
        for (std::int32_t i = 0; i < p->m_iSlotCount; ++i)
        {
            GfxFsFile* pFile = p->m_pfnGetSlot(p, i);
            // Every slot in use is visited, not only the busy ones; the 0 asks the callback not to
            // wait.
            if (pFile && pFile->m_iState != GfxFsStateFree)
                p->m_pfnSync(pFile, 0);
        }
    }
}

void GfxFsSetCompletionCallback(GfxFsFile* a_pFile, GfxFsCompletionFn a_pfnCallback, void* a_pUserData)
{
    if (!a_pFile)
        return;
    a_pFile->m_pfnCompletion = a_pfnCallback;
    a_pFile->m_pCompletionData = a_pUserData;
}

void GfxFsNotifyCompletion(GfxFsFile* a_pFile)
{
    if (!a_pFile || !a_pFile->m_uAsync)
        return;
    if (a_pFile->m_uPendingOp != GfxFsOpNone && a_pFile->m_pfnCompletion)
    {
        // A seek reports the new position, other operations the number of bytes.
        const std::int64_t iValue = a_pFile->m_uPendingOp == GfxFsOpSeek ? std::int64_t(a_pFile->m_uPosition)
                                                                           : std::int64_t(a_pFile->m_uLastBytes);
        a_pFile->m_pfnCompletion(a_pFile, iValue, a_pFile->m_iState, a_pFile->m_uPendingOp, a_pFile->m_pCompletionData);
    }
    // Cleared after the callback, which therefore still finds the finished operation in the
    // record. A synchronous file never gets this far.
    a_pFile->m_uPendingOp = GfxFsOpNone;
}

std::uint64_t GfxFsGetPosition(const GfxFsFile* a_pFile)
{
    return a_pFile ? a_pFile->m_uPosition : 0;
}

void* GfxFsGetUserData(const GfxFsFile* a_pFile)
{
    return a_pFile ? a_pFile->m_pUserData : nullptr;
}

void GfxFsSetUserData(GfxFsFile* a_pFile, void* a_pData)
{
    if (a_pFile)
        a_pFile->m_pUserData = a_pData;
}

bool GfxFsIsAbsolutePath(const char* a_pPath)
{
    if (!a_pPath)
        return false;
    // A leading separator of either form: the host's absolute paths start with "/".
    if (a_pPath[0] == '\\' || a_pPath[0] == '/')
        return true;
    // The second character is looked at only after a letter, so an empty path ends here with
    // false. "c:name" counts as absolute although no separator follows the colon.
    const char c = a_pPath[0];
    return ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) && a_pPath[1] == ':';
}

char* GfxFsGetTimeText(char* a_pBuffer, std::int32_t a_iSize)
{
    if (!a_pBuffer || a_iSize <= 0)
        return nullptr;
    const std::time_t iNow = std::time(nullptr);
    std::tm oLocal{};
    if (!localtime_r(&iNow, &oLocal))
        return nullptr;
    static const char* const s_apDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const s_apMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char acText[64];
    const int iLength = std::snprintf(acText, sizeof(acText), "%s %s %2d %02d:%02d:%02d %d\n", s_apDays[oLocal.tm_wday % 7],
                                      s_apMonths[oLocal.tm_mon % 12], oLocal.tm_mday, oLocal.tm_hour, oLocal.tm_min,
                                      oLocal.tm_sec, oLocal.tm_year + 1900);
    // A four-digit year gives 25 characters, and this test then wants a buffer of at least 27
    // bytes. A text that does not fit is refused, never cut, and the buffer stays untouched.
    if (iLength < 0 || iLength >= a_iSize - 1)
        return nullptr;
    std::memcpy(a_pBuffer, acText, std::size_t(iLength) + 1);
    return a_pBuffer;
}

int GfxFsCallRegisterCallback(int a_iSelector, GfxFileSystem* a_pFileSystem)
{
    // For a null file system the lookup yields null, so the name is not read from it. The same 0
    // stands for no callback and for a callback that returned 0.
    GfxFsNameCallbackFn pfn = GfxFsGetRegisterCallback(a_pFileSystem, a_iSelector);
    return pfn ? pfn(a_pFileSystem->m_acName) : 0;
}

GfxFsNameCallbackFn GfxFsGetRegisterCallback(GfxFileSystem* a_pFileSystem, int a_iSelector)
{
    if (!a_pFileSystem)
        return nullptr;
    return a_iSelector == 1 ? a_pFileSystem->m_pfnOnRegister : a_iSelector == 2 ? a_pFileSystem->m_pfnOnUnregister : nullptr;
}

int GfxFsSetRegisterCallback(int a_iSelector, GfxFileSystem* a_pFileSystem, GfxFsNameCallbackFn a_pfnCallback)
{
    if (!a_pFileSystem || (a_iSelector != 1 && a_iSelector != 2))
        return 0;
    (a_iSelector == 1 ? a_pFileSystem->m_pfnOnRegister : a_pFileSystem->m_pfnOnUnregister) = a_pfnCallback;
    return 1;
}

bool GfxFsIsOpen(const GfxFsFile* a_pFile)
{
    // Busy, opening and error states count as open too; only the free state, or a slot without an
    // owner, does not.
    return a_pFile && a_pFile->m_pFileSystem && a_pFile->m_iState != GfxFsStateFree;
}
