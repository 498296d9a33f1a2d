// Feeds the program-binary cache's file reader with cache files built from
// the input, the driver behind a recording stub. Input: one byte of driver
// behaviour (bit 0: the binary raises a GL error, bit 1: the program links,
// bits 2-3: the formats the driver lists: none, the file's word, another,
// both, bit 4: the sources' key differs from the file's), two bytes of the
// executable's time relative to the file (signed seconds), then the file's
// bytes (header: magic, version, source key, format word; then the binary).
// Checks that only a linked program of a listed format, with the current
// magic, version and source key, in a file newer than the executable is
// accepted, that the driver gets exactly the bytes after the header, that
// every program made and refused is deleted, and that a saved binary reads
// back unchanged under its key and is refused under another.
#include "Engine/Render/Gl/oCGlslProgramCache.h"

#include "Common/Files/oWholeFile.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace
{
struct oSFuzzDriver
{
    bool m_bError = false;
    bool m_bLinks = true;
    uint32_t m_uCreated = 0;
    uint32_t m_uDeleted = 0;
    uint32_t m_uPendingError = 0;
    std::string m_sReceived;
    uint32_t m_uReceivedFormat = 0;
    std::string m_sBinary;
    uint32_t m_uBinaryFormat = 0;
};
oSFuzzDriver g_oFuzzDriver;

oSGlslBinaryCalls FuzzCalls()
{
    oSGlslBinaryCalls o;
    o.m_pfnCreateProgram = [] { return ++g_oFuzzDriver.m_uCreated; };
    o.m_pfnDeleteProgram = [](uint32_t) { ++g_oFuzzDriver.m_uDeleted; };
    o.m_pfnProgramBinary = [](uint32_t, uint32_t a_uFormat, const void* a_pData, int32_t a_iSize) {
        if (a_iSize < 0)
            std::abort();
        g_oFuzzDriver.m_uReceivedFormat = a_uFormat;
        g_oFuzzDriver.m_sReceived.assign(static_cast<const char*>(a_pData), size_t(a_iSize));
        g_oFuzzDriver.m_uPendingError = g_oFuzzDriver.m_bError ? GL_INVALID_VALUE : 0;
    };
    o.m_pfnGetError = [] {
        const uint32_t u = g_oFuzzDriver.m_uPendingError;
        g_oFuzzDriver.m_uPendingError = 0;
        return u;
    };
    o.m_pfnGetProgramInt = [](uint32_t, uint32_t a_uName) -> int32_t {
        if (a_uName == GL_LINK_STATUS)
            return g_oFuzzDriver.m_bLinks ? 1 : 0;
        return a_uName == GL_PROGRAM_BINARY_LENGTH ? int32_t(g_oFuzzDriver.m_sBinary.size()) : 0;
    };
    o.m_pfnGetProgramBinary = [](uint32_t, int32_t a_iCapacity, uint32_t* a_puFormat, void* a_pOut) {
        const int32_t iSize =
            a_iCapacity < int32_t(g_oFuzzDriver.m_sBinary.size()) ? a_iCapacity : int32_t(g_oFuzzDriver.m_sBinary.size());
        std::memcpy(a_pOut, g_oFuzzDriver.m_sBinary.data(), size_t(iSize));
        *a_puFormat = g_oFuzzDriver.m_uBinaryFormat;
        return iSize;
    };
    return o;
}

const std::string& FuzzFolder()
{
    static const std::string s_sFolder = [] {
        std::string sTemplate = "/tmp/korvel-glsl-cache-fuzz-XXXXXX";
        const char* pMade = ::mkdtemp(sTemplate.data());
        return std::string(pMade != nullptr ? pMade : "/tmp") + "/";
    }();
    return s_sFolder;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    if (a_uSize < 3)
        return 0;
    const uint8_t u8Driver = a_pData[0];
    const int16_t iAhead = int16_t(uint16_t(a_pData[1]) | uint16_t(a_pData[2]) << 8);
    const uint8_t* pFile = a_pData + 3;
    const size_t uFileSize = a_uSize - 3;
    auto Word = [pFile, uFileSize](size_t a_uAt, size_t a_uBytes) {
        uint64_t u = 0;
        for (size_t i = 0; i < a_uBytes && a_uAt + i < uFileSize; ++i)
            u |= uint64_t(pFile[a_uAt + i]) << (8 * i);
        return u;
    };
    const uint32_t uFileFormat = uint32_t(Word(16, 4));
    const uint64_t uFileKey = Word(8, 8);
    const uint64_t uSourceKey = (u8Driver & 16) != 0 ? uFileKey ^ 1u : uFileKey;
    const bool bHeaderGood = uFileSize > oCGlslProgramCache::HeaderSize &&
                             Word(0, 4) == oCGlslProgramCache::FileMagic &&
                             Word(4, 4) == oCGlslProgramCache::FileVersion && uSourceKey == uFileKey;

    g_oFuzzDriver = oSFuzzDriver();
    g_oFuzzDriver.m_bError = (u8Driver & 1) != 0;
    g_oFuzzDriver.m_bLinks = (u8Driver & 2) != 0;
    oCGlslProgramCache oCache;
    oCache.SetCalls(FuzzCalls());
    oCache.SetFolder(oCString(oSStringRef(FuzzFolder())));
    oCTVector<uint32_t> vuFormats;
    const uint32_t uListing = (u8Driver >> 2) & 3;
    if (uListing & 1)
        vuFormats.Add(uFileFormat);
    if (uListing & 2)
        vuFormats.Add(uFileFormat ^ 0x5A5A5A5Au);
    oCache.SetFormats(vuFormats);

    oCString sPath;
    oCache.GetPath(oCString("Fuzz.px.ot"), u8Driver, sPath);
    if (!oWriteFileBytes(sPath.GetText(), pFile, uint32_t(uFileSize)))
        return 0;
    const int64_t iFileTime = oCGlslProgramCache::GetNewestTime(sPath);
    oCache.SetExecutableTime(iFileTime + iAhead);

    const uint32_t uProgram = oCache.Load(sPath, uSourceKey);
    const bool bShouldLoad = bHeaderGood && iAhead <= 0 && (uListing & 1) != 0 && !g_oFuzzDriver.m_bError &&
                             g_oFuzzDriver.m_bLinks;
    // A refused header never reaches the driver.
    if (!bHeaderGood && g_oFuzzDriver.m_uCreated != 0)
        std::abort();
    if ((uProgram != 0) != bShouldLoad)
        std::abort();
    // Every program made is either handed out or deleted.
    if (g_oFuzzDriver.m_uCreated != g_oFuzzDriver.m_uDeleted + (uProgram != 0 ? 1u : 0u))
        std::abort();
    if (uProgram != 0 && (g_oFuzzDriver.m_uReceivedFormat != uFileFormat ||
                          g_oFuzzDriver.m_sReceived !=
                              std::string(reinterpret_cast<const char*>(pFile) + oCGlslProgramCache::HeaderSize,
                                          uFileSize - oCGlslProgramCache::HeaderSize)))
        std::abort();

    // A binary the driver hands out reads back as it was written.
    oCache.Delete(sPath);
    g_oFuzzDriver = oSFuzzDriver();
    g_oFuzzDriver.m_sBinary.assign(reinterpret_cast<const char*>(pFile), uFileSize);
    g_oFuzzDriver.m_uBinaryFormat = uFileFormat;
    oCTVector<uint32_t> vuSaved;
    vuSaved.Add(uFileFormat);
    oCache.SetFormats(vuSaved);
    oCache.SetExecutableTime(0);
    oCache.Save(sPath, 1, uFileKey);
    if (oCache.Load(sPath, uFileKey ^ 0x8000000000000000ull) != 0)
        std::abort();
    const uint32_t uReloaded = oCache.Load(sPath, uFileKey);
    if ((uReloaded != 0) != (uFileSize != 0) ||
        (uReloaded != 0 && g_oFuzzDriver.m_sReceived != g_oFuzzDriver.m_sBinary))
        std::abort();
    oCache.Delete(sPath);
    return 0;
}
