/*
 * Finds image files by name and hands them to the reader or writer registered for their extension.
 * The format list, the search path and one scratch buffer live in the image module, and without
 * that module the functions give null or 0. A read picks the format first, then GfxImagePathSearch
 * builds each candidate path in the scratch buffer and passes it to a probe, which ends the search
 * by returning 0. Results come back through the probe's data pointer, not through the search's
 * return value. Writing uses the name as given and ignores the search path.
 */
#include "Legacy/Graphics/Textures/GfxImageFile.h"

#include "Legacy/Graphics/Core/GfxError.h"
#include "Legacy/Graphics/Textures/GfxFileSystem.h"
#include "Legacy/Graphics/Textures/GfxImage.h"

#include "Kernel/Text/oWideChar.h"

#include <cstring>
#include <initializer_list>
#include <string>

namespace
{
constexpr std::uint32_t GfxFormatRecordHint = 0x30406;
constexpr std::uint32_t GfxPathHint = 0x1040406;
constexpr std::uint32_t GfxScratchHint = 0x1040018;

// The extension of a name: from the last "." of its last component.
const char* GfxNameExtension(const char* a_pName)
{
    // Each search starts in what the one before left, so a dot in a folder name is not taken for
    // an extension: "a.b/file" is cut to "file" and gives null.
    const char* pPart = a_pName;
    if (const char* p = std::strrchr(pPart, ':'))
        pPart = p + 1;
    if (const char* p = std::strrchr(pPart, '/'))
        pPart = p + 1;
    if (const char* p = std::strrchr(pPart, '\\'))
        pPart = p + 1;
    return std::strrchr(pPart, '.');
}

// Carries the reader into GfxReadProbe and the image back out through the search's single void
// pointer.
struct SGfxReadProbe
{
    GfxImageReadFn m_pfnRead;
    GfxImage* m_pImage;
};

// Returns 1 to go on to the next folder, also when the file exists but its read fails, so a later
// folder can still supply the image.
int GfxReadProbe(char* a_pPath, void* a_pData)
{
    auto* pProbe = static_cast<SGfxReadProbe*>(a_pData);
    GfxFileSystem* pSystem = GfxFsFindForPath(a_pPath);
    if (!pSystem || !pSystem->m_pfnExists || !pSystem->m_pfnExists(pSystem, a_pPath))
        return 1;
    pProbe->m_pImage = pProbe->m_pfnRead(a_pPath);
    return pProbe->m_pImage ? 0 : 1;
}

// Hands back a pointer into the format record rather than into the scratch buffer, so the result
// outlasts the next use of that buffer.
int GfxExtensionProbe(char* a_pPath, void* a_pData)
{
    const char* pFound = GfxImageProbeExtensions(a_pPath);
    if (!pFound)
        return 1;
    *static_cast<const char**>(a_pData) = pFound;
    return 0;
}
} // namespace

int GfxImageRegisterFileFormat(const char* a_pExtension, GfxImageReadFn a_pfnRead, GfxImageWriteFn a_pfnWrite)
{
    GfxImageModule* pModule = GfxImageModuleGet();
    if (!pModule || !a_pExtension)
        return 0;
    // The dot takes index 0 and up to 18 characters follow, which leaves index 19 as the
    // terminator; longer extensions are cut. Pass the extension without its dot: "TGA" is stored
    // as ".tga".
    char acLower[20] = {'.'};
    std::size_t uLength = 0;
    while (a_pExtension[uLength] && uLength < 18)
    {
        acLower[1 + uLength] = oToLowerChar(a_pExtension[uLength]);
        ++uLength;
    }
    for (GfxImageFileFormat* p = pModule->m_pFormatHead; p; p = p->m_pNext)
        if (std::strcmp(p->m_acLower, acLower) == 0)
        {
            // A null argument keeps the present function, so reader and writer can be registered
            // by separate calls.
            if (a_pfnRead)
                p->m_pfnRead = a_pfnRead;
            if (a_pfnWrite)
                p->m_pfnWrite = a_pfnWrite;
            return 1;
        }
    auto* pFormat = static_cast<GfxImageFileFormat*>(GfxFreeListAlloc(pModule->m_pFormats, GfxFormatRecordHint));
    if (!pFormat)
        return 0;
    // The loop that fills m_acUpper stops before the terminator and relies on these zeros to end
    // the string.
    std::memset(static_cast<void*>(pFormat), 0, sizeof(GfxImageFileFormat));
    std::memcpy(pFormat->m_acLower, acLower, sizeof(acLower));
    for (std::size_t i = 0; i < sizeof(acLower) && acLower[i]; ++i)
        pFormat->m_acUpper[i] = oToUpperChar(acLower[i]);
    pFormat->m_pfnRead = a_pfnRead;
    pFormat->m_pfnWrite = a_pfnWrite;
    // New records go to the front, so GfxImageProbeExtensions tries the latest registered format
    // first.
    pFormat->m_pNext = pModule->m_pFormatHead;
    pModule->m_pFormatHead = pFormat;
    return 1;
}

GfxImage* GfxImageRead(const char* a_pName)
{
    GfxImageModule* pModule = GfxImageModuleGet();
    if (!pModule || !a_pName)
        return nullptr;
    const char* pExtension = GfxNameExtension(a_pName);
    if (!pExtension)
        return nullptr;
    const GfxImageFileFormat* pFormat = pModule->m_pFormatHead;
    // Both sides include the dot. ".tga" and ".TGA" match a format registered as "tga", but the
    // mixed ".Tga" does not.
    while (pFormat && std::strcmp(pFormat->m_acLower, pExtension) != 0 && std::strcmp(pFormat->m_acUpper, pExtension) != 0)
        pFormat = pFormat->m_pNext;
    if (!pFormat || !pFormat->m_pfnRead)
        return nullptr;
    SGfxReadProbe oProbe{pFormat->m_pfnRead, nullptr};
    GfxImagePathSearch(a_pName, 5, &GfxReadProbe, &oProbe);
    return oProbe.m_pImage;
}

// The caller owns the one image returned; the mask is destroyed on every path that loaded it. With
// a null or empty mask name the plain image is returned, but a named mask that cannot be read or
// applied makes the whole call fail.
GfxImage* GfxImageReadMasked(const char* a_pName, const char* a_pMaskName)
{
    GfxImage* pImage = GfxImageRead(a_pName);
    if (!pImage || !a_pMaskName || !*a_pMaskName)
        return pImage;
    GfxImage* pMask = GfxImageRead(a_pMaskName);
    if (!pMask)
    {
        GfxImageDestroy(pImage);
        return nullptr;
    }
    GfxImageMakeMask(pMask);
    if (!GfxImageApplyMask(pImage, pMask))
    {
        GfxImageDestroy(pMask);
        GfxImageDestroy(pImage);
        return nullptr;
    }
    GfxImageDestroy(pMask);
    return pImage;
}

int GfxImageWrite(const GfxImage* a_pImage, const char* a_pName)
{
    GfxImageModule* pModule = GfxImageModuleGet();
    // A missing module also leaves pExtension null, so the single test below guards the list walk
    // as well.
    const char* pExtension = pModule && a_pName ? std::strrchr(a_pName, '.') : nullptr;
    if (!pExtension)
        return 0;
    for (const GfxImageFileFormat* p = pModule->m_pFormatHead; p; p = p->m_pNext)
        if ((std::strcmp(p->m_acLower, pExtension) == 0 || std::strcmp(p->m_acUpper, pExtension) == 0) && p->m_pfnWrite)
            return p->m_pfnWrite(a_pImage, a_pName);
    return 0;
}

// On success this returns the caller's own pointer as a sign, not the module's buffer;
// GfxImageGetPath gives the latter.
const char* GfxImageSetPath(const char* a_pPath)
{
    GfxImageModule* pModule = GfxImageModuleGet();
    if (!pModule)
        return nullptr;
    return GfxTextBufferSet(pModule->m_pPath, pModule->m_uPathCapacity, a_pPath, GfxPathHint) ? a_pPath : nullptr;
}

const char* GfxImageGetPath()
{
    GfxImageModule* pModule = GfxImageModuleGet();
    return pModule ? pModule->m_pPath : nullptr;
}

void GfxImageGetPathBuffer(char** a_ppPath, std::uint32_t* a_puCapacity)
{
    GfxImageModule* pModule = GfxImageModuleGet();
    if (a_ppPath)
        *a_ppPath = pModule ? pModule->m_pPath : nullptr;
    if (a_puCapacity)
        *a_puCapacity = pModule ? pModule->m_uPathCapacity : 0;
}

// One buffer serves all callers and is never shrunk. A later call may move it and the next search
// overwrites it, so don't keep the pointer across either.
char* GfxImageGetScratchBuffer(std::uint32_t a_uSize)
{
    GfxImageModule* pModule = GfxImageModuleGet();
    if (!pModule)
        return nullptr;
    if (a_uSize > pModule->m_uScratchCapacity || !pModule->m_pScratch)
    {
        // The module's fields change only after success, so a failed growth leaves the old buffer
        // and its capacity usable.
        auto* pGrown = static_cast<char*>(pModule->m_pScratch ? GfxRealloc(pModule->m_pScratch, a_uSize, GfxScratchHint)
                                                              : GfxMalloc(a_uSize, GfxScratchHint));
        if (!pGrown)
        {
            GfxErrorSetCode(E_GFX_NOMEM);
            return nullptr;
        }
        pModule->m_pScratch = pGrown;
        pModule->m_uScratchCapacity = a_uSize;
    }
    return pModule->m_pScratch;
}

const char* GfxImagePathSearch(const char* a_pName, std::uint32_t a_uExtra, int (*a_pfnCallback)(char*, void*),
                               void* a_pData)
{
    const char* pPath = GfxImageGetPath();
    if (!pPath || !a_pName)
        return nullptr;
    const std::size_t uName = std::strlen(a_pName);
    // Keeps the name's length plus a small a_uExtra within the 32-bit size passed to the scratch
    // buffer.
    if (uName > 0x10000000)
        return nullptr;
    if (GfxFsIsAbsolutePath(a_pName) || !*pPath)
    {
        char* pBuffer = GfxImageGetScratchBuffer(std::uint32_t(uName + a_uExtra + 1));
        if (!pBuffer)
            return nullptr;
        std::memcpy(pBuffer, a_pName, uName + 1);
        a_pfnCallback(pBuffer, a_pData);
        return a_pName;
    }
    // The folders as the search starts: a callback that sets the path (the
    // module's buffer changed or moved) or grows the scratch buffer leaves
    // them as they were; the next search takes the new path.
    const std::string sPath(pPath);
    // With the path "a/;b/" and the name "x.tga", the first pass has uEnd 2 and tries "a/x.tga";
    // the second starts at 3, finds no ";" and tries "b/x.tga". A path ending in ";" yields an
    // empty last folder, so the bare name is tried last.
    std::size_t uFolderStart = 0;
    for (;;)
    {
        const std::size_t uEnd = sPath.find(';', uFolderStart);
        const std::size_t uFolder = (uEnd == std::string::npos ? sPath.size() : uEnd) - uFolderStart;
        // Fetched anew for each folder, because the callback may have moved the buffer or changed
        // its text.
        char* pBuffer = GfxImageGetScratchBuffer(std::uint32_t(uFolder + uName + a_uExtra + 1));
        if (!pBuffer)
            return nullptr;
        std::memcpy(pBuffer, sPath.data() + uFolderStart, uFolder);
        std::memcpy(pBuffer + uFolder, a_pName, uName + 1);
        if (a_pfnCallback(pBuffer, a_pData) == 0 || uEnd == std::string::npos)
            break;
        uFolderStart = uEnd + 1;
    }
    // The name is returned even if no callback returned 0; success has to be read from a_pData.
    return a_pName;
}

const char* GfxImageProbeExtensions(char* a_pPath)
{
    GfxImageModule* pModule = GfxImageModuleGet();
    if (!pModule)
        return nullptr;
    const std::size_t uLength = std::strlen(a_pPath);
    for (const GfxImageFileFormat* p = pModule->m_pFormatHead; p; p = p->m_pNext)
    {
        for (const char* pForm : {p->m_acLower, p->m_acUpper})
        {
            // Writing at the fixed uLength replaces the previous extension. The base name is
            // restored before either return, so the caller's buffer ends up unchanged.
            std::strcpy(a_pPath + uLength, pForm);
            if (GfxFsFileExists(a_pPath))
            {
                a_pPath[uLength] = '\0';
                return pForm;
            }
        }
    }
    a_pPath[uLength] = '\0';
    return nullptr;
}

const char* GfxImageFindFile(const char* a_pBaseName)
{
    const char* pFound = nullptr;
    // The 20 spare bytes match the size of a stored extension form, which GfxImageProbeExtensions
    // appends in place.
    if (!GfxImagePathSearch(a_pBaseName, 20, &GfxExtensionProbe, &pFound))
        return nullptr;
    return pFound;
}
