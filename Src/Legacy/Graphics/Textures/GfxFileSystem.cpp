#include "Legacy/Graphics/Textures/GfxFileSystem.h"

#include "Common/Kernel/Text/oWideChar.h"

#include <cstring>
#include <new>

namespace
{
constexpr int GfxFsMaxSystems = 2;
GfxFileSystem* s_apGfxFileSystems[GfxFsMaxSystems] = {};
} // namespace

void GfxFsRegister(GfxFileSystem* a_pFileSystem)
{
    if (!a_pFileSystem)
        return;
    for (GfxFileSystem*& rSlot : s_apGfxFileSystems)
        if (rSlot == a_pFileSystem)
            return;
    for (GfxFileSystem*& rSlot : s_apGfxFileSystems)
        if (!rSlot)
        {
            rSlot = a_pFileSystem;
            return;
        }
}

void GfxFsUnregister(GfxFileSystem* a_pFileSystem)
{
    for (GfxFileSystem*& rSlot : s_apGfxFileSystems)
        if (rSlot == a_pFileSystem)
            rSlot = nullptr;
}

GfxFileSystem* GfxFsFindForPath(const char* a_pPath)
{
    if (!a_pPath)
        return nullptr;
    // Each ":" from the left ends a candidate prefix.
    for (const char* pColon = std::strchr(a_pPath, ':'); pColon; pColon = std::strchr(pColon + 1, ':'))
    {
        const std::uint32_t uLength = std::uint32_t(pColon - a_pPath + 1);
        for (GfxFileSystem* pSystem : s_apGfxFileSystems)
            if (pSystem && pSystem->m_pPrefix && std::strlen(pSystem->m_pPrefix) == uLength
                && oStrNICmp(pSystem->m_pPrefix, a_pPath, uLength) == 0)
                return pSystem;
    }
    return nullptr;
}

std::uint32_t GfxFsModeFlags(const char* a_pMode)
{
    if (!a_pMode)
        return 0;
    const bool bPlus = std::strchr(a_pMode, '+') != nullptr;
    std::uint32_t uFlags = 0;
    if (std::strchr(a_pMode, 'r'))
        uFlags = bPlus ? 0xB : 0x1;
    if (std::strchr(a_pMode, 'w'))
        uFlags |= 0x6 | (bPlus ? 0x1 : 0);
    if (std::strchr(a_pMode, 'a'))
        uFlags |= 0xA | (bPlus ? 0x1 : 0) | (std::strchr(a_pMode, 'b') ? 0x4 : 0);
    return uFlags;
}

GfxFsFile* GfxFsOpenMode(const char* a_pPath, const char* a_pMode)
{
    const std::uint32_t uFlags = GfxFsModeFlags(a_pMode);
    return uFlags ? GfxFsOpen(a_pPath, uFlags) : nullptr;
}

GfxFsFile* GfxFsOpen(const char* a_pPath, std::uint32_t a_uFlags)
{
    GfxFileSystem* pSystem = GfxFsFindForPath(a_pPath);
    if (!pSystem || !pSystem->m_pfnOpen)
        return nullptr;
    GfxFsFile* pFile = new (std::nothrow) GfxFsFile{pSystem, nullptr, 0, 0, a_uFlags};
    if (!pFile)
        return nullptr;
    if (pSystem->m_pfnOpen(pSystem, pFile, a_pPath, a_uFlags) != 1)
    {
        delete pFile;
        return nullptr;
    }
    return pFile;
}

int GfxFsClose(GfxFsFile* a_pFile)
{
    if (!a_pFile)
        return 0;
    if (a_pFile->m_pFileSystem && a_pFile->m_pFileSystem->m_pfnClose)
        a_pFile->m_pFileSystem->m_pfnClose(a_pFile);
    delete a_pFile;
    return 0;
}

std::uint32_t GfxFsRead(GfxFsFile* a_pFile, void* a_pBuffer, std::uint32_t a_uBytes)
{
    if (!GfxFsIsOpen(a_pFile) || !a_pFile->m_pFileSystem->m_pfnRead)
        return 0;
    std::uint32_t uRead = a_pFile->m_pFileSystem->m_pfnRead(a_pFile, a_pBuffer, a_uBytes);
    if (uRead > a_uBytes)
        uRead = a_uBytes;
    a_pFile->m_uPosition += uRead;
    return uRead;
}

std::uint32_t GfxFsWrite(GfxFsFile* a_pFile, const void* a_pBuffer, std::uint32_t a_uBytes)
{
    if (!GfxFsIsOpen(a_pFile) || !a_pFile->m_pFileSystem->m_pfnWrite)
        return 0;
    std::uint32_t uWritten = a_pFile->m_pFileSystem->m_pfnWrite(a_pFile, a_pBuffer, a_uBytes);
    if (uWritten > a_uBytes)
        uWritten = a_uBytes;
    a_pFile->m_uPosition += uWritten;
    if (a_pFile->m_uPosition > a_pFile->m_uSize)
        a_pFile->m_uSize = a_pFile->m_uPosition;
    return uWritten;
}

int GfxFsSkip(GfxFsFile* a_pFile, std::uint32_t a_uBytes)
{
    if (!GfxFsIsOpen(a_pFile) || !a_pFile->m_pFileSystem->m_pfnSeek)
        return 0;
    const std::uint64_t uWanted = a_pFile->m_uPosition + a_uBytes;
    if ((a_pFile->m_uOpenFlags & GfxFsOpenRead) && !(a_pFile->m_uOpenFlags & GfxFsOpenWrite) && uWanted > a_pFile->m_uSize)
    {
        a_pFile->m_uPosition = a_pFile->m_pFileSystem->m_pfnSeek(a_pFile, 0, 3) >= 0 ? a_pFile->m_uSize : a_pFile->m_uPosition;
        return 0;
    }
    const std::int64_t iPosition = a_pFile->m_pFileSystem->m_pfnSeek(a_pFile, std::int64_t(a_uBytes), 2);
    if (iPosition < 0)
        return 0;
    a_pFile->m_uPosition = std::uint64_t(iPosition);
    return a_pFile->m_uPosition == uWanted ? 1 : 0;
}

int GfxFsAtEnd(const GfxFsFile* a_pFile)
{
    return a_pFile && a_pFile->m_uPosition >= a_pFile->m_uSize ? 1 : 0;
}

int GfxFsFileExists(const char* a_pPath)
{
    GfxFileSystem* pSystem = GfxFsFindForPath(a_pPath);
    return pSystem && pSystem->m_pfnExists && pSystem->m_pfnExists(pSystem, a_pPath) ? 1 : 0;
}

bool GfxFsIsOpen(const GfxFsFile* a_pFile)
{
    return a_pFile && a_pFile->m_pFileSystem;
}
