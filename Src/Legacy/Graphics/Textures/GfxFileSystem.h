#pragma once

#include <cstdint>

// The library's file-system manager. Files are opened by path through a list
// of registered file systems (at most two): a path is served by the file
// system whose prefix (a drive-like name ending in ":", compared ignoring
// ASCII case) it starts with, else by the default file system. Each file
// system has a fixed number of file slots; opening takes the first free one.
//
// A file is synchronous or asynchronous. An asynchronous read or write only
// marks the file busy (state 3); the file system's sync callback completes it
// and calls the file's completion callback. Positions and sizes are 64-bit.
//
// The manager hard-codes no prefix: the operating system's file system has
// the empty prefix (and becomes the default), the legacy engine registers its
// own. The manager keeps process globals and takes no lock: one thread at a
// time.

struct GfxFileSystem;
struct GfxFsFile;

// Slot states.
enum EGfxFsState : std::int32_t
{
    GfxFsStateFree = 1,
    GfxFsStateReady = 2,
    GfxFsStateBusy = 3,
    GfxFsStateError = 4,
    GfxFsStateOpening = 5,
};

// Pending operations of an asynchronous file.
enum EGfxFsOperation : std::uint32_t
{
    GfxFsOpNone = 1,
    GfxFsOpOpen = 2,
    GfxFsOpSeek = 4,
    GfxFsOpRead = 5,
};

// Open flags.
inline constexpr std::uint32_t GfxFsOpenRead = 0x1;
inline constexpr std::uint32_t GfxFsOpenWrite = 0x2;
inline constexpr std::uint32_t GfxFsOpenCreate = 0x4; // set by "w" and "ab"; the system file system ignores it
inline constexpr std::uint32_t GfxFsOpenAppend = 0x8;
inline constexpr std::uint32_t GfxFsOpenAsync = 0x10;

// Error callback codes.
enum EGfxFsError : std::int32_t
{
    GfxFsErrNoFileSystem = 4, // open on no file system
    GfxFsErrTooMany = 5,      // the manager is full
    GfxFsErrNotFound = 6,     // no file system of that name or for that path
    GfxFsErrInUse = 7,        // name or prefix already in use
    GfxFsErrNoSlot = 8,       // no free file slot
};

inline constexpr int GfxFsMaxFileSystems = 2;
inline constexpr int GfxFsPathMax = 256; // path buffer of a slot, terminator included
inline constexpr int GfxFsNameMax = 8;
inline constexpr int GfxFsPrefixMax = 32;

using GfxFsCompletionFn = void (*)(GfxFsFile* a_pFile, std::int64_t a_iBytesOrPosition, std::int32_t a_iState,
                                   std::uint32_t a_uOperation, void* a_pUserData);
using GfxFsNameCallbackFn = int (*)(const char* a_pName);

// A file slot.
struct GfxFsFile
{
    std::uint64_t m_uSize;
    std::uint64_t m_uPosition;
    void* m_pUserData; // the caller's word (GfxFsGetUserData)
    std::uint32_t m_uAsync;
    std::uint32_t m_uOpenMarker; // 2 after a successful open
    std::int32_t m_iState;       // EGfxFsState
    std::uint32_t m_uOpened;     // set to 1 by open
    std::uint32_t m_uPendingOp;  // EGfxFsOperation
    std::uint32_t m_uLastBytes;  // bytes of the last completed operation
    GfxFsCompletionFn m_pfnCompletion;
    void* m_pCompletionData;
    GfxFileSystem* m_pFileSystem; // the owning file system
    int m_iHandle;                // the operating system's descriptor, -1 when none
    void* m_pNative;              // a file system's own object behind the file
    char m_acPath[GfxFsPathMax];
    std::uint32_t m_uOpenFlags;
    void* m_pPendingBuffer; // the pending read or write
    std::uint32_t m_uPendingSize;
};

struct GfxFileSystem
{
    GfxFileSystem* m_pNext;
    std::int32_t m_iSlotCount;
    std::int32_t m_iState; // 2 ready; 4 while an asynchronous error is retried
    const char* m_pPrefix; // points at m_acPrefix
    std::int32_t m_iAsync; // every file of this file system is asynchronous
    GfxFsFile* (*m_pfnGetSlot)(GfxFileSystem* a_pFileSystem, std::int32_t a_iIndex);
    void (*m_pfnDestroy)(GfxFileSystem* a_pFileSystem);
    GfxFsNameCallbackFn m_pfnOnRegister;
    GfxFsNameCallbackFn m_pfnOnUnregister;
    // 1 on success, another code on failure.
    int (*m_pfnOpen)(GfxFileSystem* a_pFileSystem, GfxFsFile* a_pFile, const char* a_pPath, std::uint32_t a_uFlags);
    void (*m_pfnClose)(GfxFsFile* a_pFile);
    std::uint32_t (*m_pfnRead)(GfxFsFile* a_pFile, void* a_pBuffer, std::uint32_t a_uBytes);
    std::uint32_t (*m_pfnWrite)(GfxFsFile* a_pFile, const void* a_pBuffer, std::uint32_t a_uBytes);
    // Whence: 1 from the start, 2 from the current position, else from the
    // end. The new position, or a negative value.
    std::int64_t (*m_pfnSeek)(GfxFsFile* a_pFile, std::int64_t a_iOffset, int a_iWhence);
    std::int32_t (*m_pfnSync)(GfxFsFile* a_pFile, int a_iWait);
    int (*m_pfnRelease)(GfxFsFile* a_pFile);
    int (*m_pfnAtEnd)(GfxFsFile* a_pFile);
    std::int32_t (*m_pfnStatus)(GfxFsFile* a_pFile);
    int (*m_pfnExists)(GfxFileSystem* a_pFileSystem, const char* a_pPath);
    char m_acName[GfxFsNameMax];
    std::uint32_t m_uSectorSize;
    GfxFsFile* m_pSlots;
    // The record belongs to its caller (a static record): unregistering does
    // not free it. Records made by GfxWin32FsCreate are the library's.
    std::uint32_t m_uCallerRecord;
    char m_acPrefix[GfxFsPrefixMax];
};

// --- Manager -----------------------------------------------------------------

// No file systems, no error callback, no default. 1.
int GfxFsManagerInit();
// Closes every open slot, destroys and unregisters every file system.
void GfxFsManagerShutdown();
bool GfxFsManagerIsInitialised();
// Selector 1 stores the callback (1); any other selector 0.
int GfxFsSetErrorCallback(int a_iSelector, void (*a_pfnCallback)(std::int32_t a_iCode));
// 1 when a callback is set (it is called), else 0.
int GfxFsRaiseError(std::int32_t a_iCode);
// Prepares a record: 1; 2 when the manager is full, 6 when the name is taken,
// 7 when the prefix is in use. The slots (m_pSlots) must be set before.
int GfxFsSetup(GfxFileSystem* a_pFileSystem, std::int32_t a_iSlotCount, const char* a_pName, const char* a_pPrefix);
// 1, or 7 when another registered file system has that prefix (ignoring case).
// A prefix of GfxFsPrefixMax characters or more is refused with 7 too.
int GfxFsSetPrefix(GfxFileSystem* a_pFileSystem, const char* a_pPrefix);
// 1, or 0 when the manager is full or the name is registered.
int GfxFsRegister(GfxFileSystem* a_pFileSystem);
// Unregisters and destroys the file system (its record is freed unless it is
// the caller's). Files still open on it must be closed first.
void GfxFsUnregister(GfxFileSystem* a_pFileSystem);
GfxFileSystem* GfxFsFindByName(const char* a_pName);
int GfxFsNameInUse(const char* a_pName);
GfxFileSystem* GfxFsFindByPrefix(const char* a_pPrefix);
// The file system of the path's first prefix that matches, else the default;
// null (error 6) when there is neither.
GfxFileSystem* GfxFsFindForPath(const char* a_pPath);
GfxFileSystem* GfxFsGetList();
GfxFileSystem* GfxFsGetDefault();
// Makes the system file system (GfxWin32FsCreate) the default when one exists.
void GfxFsUseWin32AsDefault();
void GfxFsSetDefault(GfxFileSystem* a_pFileSystem);
std::uint32_t GfxFsGetManagerWord();
int GfxFsHasRoom();
// The last error code of the operating system's file system.
int GfxFsGetLastSystemError();
void GfxFsSetLastSystemError(int a_iError);
// The system file system, as GfxWin32FsCreate registered it.
GfxFileSystem* GfxFsGetWin32();
void GfxFsSetWin32(GfxFileSystem* a_pFileSystem);

// --- Files ---------------------------------------------------------------------

// Open flags from a mode text ("r", "rb", "w", "r+", "ab", ...); 0 for others.
std::uint32_t GfxFsModeFlags(const char* a_pMode);
GfxFsFile* GfxFsOpenMode(const char* a_pPath, const char* a_pMode);
GfxFsFile* GfxFsOpen(const char* a_pPath, std::uint32_t a_uFlags);
GfxFsFile* GfxFsOpenOn(GfxFileSystem* a_pFileSystem, const char* a_pPath, std::uint32_t a_uFlags);
std::uint32_t GfxFsRead(GfxFsFile* a_pFile, void* a_pBuffer, std::uint32_t a_uBytes);
std::uint32_t GfxFsWrite(GfxFsFile* a_pFile, const void* a_pBuffer, std::uint32_t a_uBytes);
// The file system's close; the slot is free afterwards. 0.
int GfxFsClose(GfxFsFile* a_pFile);
// Moves by a_iOffset from the current position; 1 when the file reached the
// position asked for. A read-only file is not moved past its end.
int GfxFsSkip(GfxFsFile* a_pFile, std::int64_t a_iOffset);
// Reads a line of at most a_iSize - 1 bytes ending after its "\n" (a "\r"
// before it is dropped); the file is left just after the "\n". Null when
// nothing was read.
char* GfxFsReadLine(char* a_pBuffer, std::int32_t a_iSize, GfxFsFile* a_pFile);
std::uint32_t GfxFsWriteText(const char* a_pText, GfxFsFile* a_pFile);
int GfxFsFileExists(const char* a_pPath);
int GfxFsCanOpen(GfxFileSystem* a_pFileSystem, const char* a_pPath);
std::int32_t GfxFsGetStatus(GfxFsFile* a_pFile);
int GfxFsRelease(GfxFsFile* a_pFile);
int GfxFsAtEnd(GfxFsFile* a_pFile);
// Syncs every busy file of every file system without waiting.
void GfxFsSyncAll();
void GfxFsSetCompletionCallback(GfxFsFile* a_pFile, GfxFsCompletionFn a_pfnCallback, void* a_pUserData);
void GfxFsNotifyCompletion(GfxFsFile* a_pFile);
std::uint64_t GfxFsGetPosition(const GfxFsFile* a_pFile);
void* GfxFsGetUserData(const GfxFsFile* a_pFile);
void GfxFsSetUserData(GfxFsFile* a_pFile, void* a_pData);
// True for "\...", "/..." (the host's absolute paths) and "<letter>:...".
bool GfxFsIsAbsolutePath(const char* a_pPath);
// The local time as "Www Mmm dd hh:mm:ss yyyy\n", or null when it does not fit.
char* GfxFsGetTimeText(char* a_pBuffer, std::int32_t a_iSize);
// Selector 1 the on-register callback, 2 the on-unregister one.
int GfxFsCallRegisterCallback(int a_iSelector, GfxFileSystem* a_pFileSystem);
GfxFsNameCallbackFn GfxFsGetRegisterCallback(GfxFileSystem* a_pFileSystem, int a_iSelector);
int GfxFsSetRegisterCallback(int a_iSelector, GfxFileSystem* a_pFileSystem, GfxFsNameCallbackFn a_pfnCallback);
// Whether the slot holds an open file (a stream refuses another).
bool GfxFsIsOpen(const GfxFsFile* a_pFile);

// --- The operating system's file system ---------------------------------------

inline constexpr int GfxWin32FsSlotCount = 3;

// The file system of real files: empty name and prefix, three slots. Paths
// go through oPlatformNativePath; files are shared between readers (no lock
// is taken). Asynchronous reads and writes are done by the next sync. Null
// when a file system with the empty name is registered or memory fails; the
// caller registers it (GfxFsRegister) and may make it the default.
GfxFileSystem* GfxWin32FsCreate();
// Bytes per sector of the medium holding the path, or 0.
std::uint32_t GfxWin32FsGetSectorSize(const char* a_pRootPath);
