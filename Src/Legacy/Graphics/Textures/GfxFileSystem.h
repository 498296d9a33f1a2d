#pragma once

#include <cstdint>

// The library's file layer as far as its streams use it: files are opened by
// path through the registered file system whose prefix the path starts with
// (compared ignoring ASCII case). Nothing is registered by default; the
// legacy engine registers its own file system. Synchronous files only.

struct GfxFileSystem;

struct GfxFsFile
{
    GfxFileSystem* m_pFileSystem; // null once closed
    void* m_pUserData;            // the file system's object behind the file
    std::uint64_t m_uSize;        // set by the file system's open
    std::uint64_t m_uPosition;
    std::uint32_t m_uOpenFlags;
};

// Open flags.
inline constexpr std::uint32_t GfxFsOpenRead = 0x1;
inline constexpr std::uint32_t GfxFsOpenWrite = 0x2;
inline constexpr std::uint32_t GfxFsOpenCreate = 0x4;
inline constexpr std::uint32_t GfxFsOpenAppend = 0x8;

struct GfxFileSystem
{
    const char* m_pPrefix;
    // 1 on success; fills the file's user data and size.
    int (*m_pfnOpen)(GfxFileSystem* a_pFileSystem, GfxFsFile* a_pFile, const char* a_pPath, std::uint32_t a_uFlags);
    void (*m_pfnClose)(GfxFsFile* a_pFile);
    std::uint32_t (*m_pfnRead)(GfxFsFile* a_pFile, void* a_pBuffer, std::uint32_t a_uBytes);
    std::uint32_t (*m_pfnWrite)(GfxFsFile* a_pFile, const void* a_pBuffer, std::uint32_t a_uBytes);
    // Whence: 1 from the start, 2 from the current position, else from the
    // end. The new position, or a negative value.
    std::int64_t (*m_pfnSeek)(GfxFsFile* a_pFile, std::int64_t a_iOffset, int a_iWhence);
    int (*m_pfnExists)(GfxFileSystem* a_pFileSystem, const char* a_pPath);
};

// Registers (or, with null prefix match, replaces) a file system; it must
// outlive every file opened on it. Unregister forgets it.
void GfxFsRegister(GfxFileSystem* a_pFileSystem);
void GfxFsUnregister(GfxFileSystem* a_pFileSystem);
GfxFileSystem* GfxFsFindForPath(const char* a_pPath);

// Flags from a mode text ("r", "rb", "w", "wb", "ab", "r+", ...).
std::uint32_t GfxFsModeFlags(const char* a_pMode);
// Null when no file system serves the path or its open fails.
GfxFsFile* GfxFsOpenMode(const char* a_pPath, const char* a_pMode);
GfxFsFile* GfxFsOpen(const char* a_pPath, std::uint32_t a_uFlags);
int GfxFsClose(GfxFsFile* a_pFile);
std::uint32_t GfxFsRead(GfxFsFile* a_pFile, void* a_pBuffer, std::uint32_t a_uBytes);
std::uint32_t GfxFsWrite(GfxFsFile* a_pFile, const void* a_pBuffer, std::uint32_t a_uBytes);
// Moves forward; 1 when the new position is the one asked for.
int GfxFsSkip(GfxFsFile* a_pFile, std::uint32_t a_uBytes);
int GfxFsAtEnd(const GfxFsFile* a_pFile);
int GfxFsFileExists(const char* a_pPath);
// Whether the file is open (a stream refuses a closed one).
bool GfxFsIsOpen(const GfxFsFile* a_pFile);
