/*
 * Keeps linked GL programs as files and turns them back into programs on a later run. Init decides
 * whether the cache is on and picks a folder named after the driver and the build; QueryFormats
 * lists the binary formats the driver takes, without which Load rejects what it reads. HashSources
 * gives the key that Save writes into the header and Load compares. Load and Save reach GL through
 * the call table in m_oCalls, whose default wrappers cope with missing entry points.
 */
#include "Engine/Render/Gl/oCGlslProgramCache.h"
#include "Kernel/Diagnostics/oLiveCounts.h"

#include "Common/Files/oFileSystem.h"
#include "Common/Files/oWholeFile.h"
#include "Kernel/Hash/oHash.h"
#include "Kernel/Text/oPath.h"
#include "Engine/Render/Gl/oGlEntryPoints.h"
#include "Platform/Files/oPlatformFileSystem.h"

#include <cstring>
#include <limits>
#include <string>
#include <string_view>

namespace oGlslCacheImpl
{
uint32_t CreateProgram()
{
    const uint32_t uProgram = oglCreateProgram != nullptr ? oglCreateProgram() : 0;
    oLiveCountAdd(oELiveCount::GlPrograms, uProgram != 0 ? 1 : 0);
    return uProgram;
}

// The live count goes down by the same rule by which CreateProgram raised it, so the two must be
// used as a pair.
void DeleteProgram(uint32_t a_uProgram)
{
    if (oglDeleteProgram != nullptr)
        oglDeleteProgram(a_uProgram);
    oLiveCountAdd(oELiveCount::GlPrograms, a_uProgram != 0 ? -1 : 0);
}

void ProgramBinary(uint32_t a_uProgram, uint32_t a_uFormat, const void* a_pData, int32_t a_iSize)
{
    if (oglProgramBinary != nullptr)
        oglProgramBinary(a_uProgram, a_uFormat, a_pData, a_iSize);
}

uint32_t GetError()
{
    return glGetError();
}

int32_t GetProgramInt(uint32_t a_uProgram, uint32_t a_uName)
{
    // Starting from 0 makes a missing entry point read as "not linked" in Load and as "no binary"
    // in Save.
    GLint iValue = 0;
    if (oglGetProgramiv != nullptr)
        oglGetProgramiv(a_uProgram, a_uName, &iValue);
    return iValue;
}

int32_t GetProgramBinary(uint32_t a_uProgram, int32_t a_iCapacity, uint32_t* a_puFormat, void* a_pOut)
{
    GLsizei iWritten = 0;
    GLenum eFormat = 0;
    if (oglGetProgramBinary != nullptr)
        oglGetProgramBinary(a_uProgram, a_iCapacity, &iWritten, &eFormat, a_pOut);
    *a_puFormat = eFormat;
    return iWritten;
}

// The wrappers test the entry points when they are called, not here, so the table may be filled
// before those are loaded.
const oSGlslBinaryCalls s_oGlCalls = [] {
    oSGlslBinaryCalls oCalls;
    oCalls.m_pfnCreateProgram = &CreateProgram;
    oCalls.m_pfnDeleteProgram = &DeleteProgram;
    oCalls.m_pfnProgramBinary = &ProgramBinary;
    oCalls.m_pfnGetError = &GetError;
    oCalls.m_pfnGetProgramInt = &GetProgramInt;
    oCalls.m_pfnGetProgramBinary = &GetProgramBinary;
    return oCalls;
}();

// Errors left by earlier calls would be taken for a refused binary; the
// driver queues at most a few, so a short bounded drain suffices.
void DrainErrors(const oSGlslBinaryCalls& a_rCalls)
{
    for (int i = 0; i < 16 && a_rCalls.m_pfnGetError() != 0; ++i)
    {
    }
}
} // namespace oGlslCacheImpl

const oSGlslBinaryCalls& oGetGlslBinaryCalls()
{
    return oGlslCacheImpl::s_oGlCalls;
}

oCGlslProgramCache::oCGlslProgramCache() : m_oCalls(oGlslCacheImpl::s_oGlCalls) {}

void oCGlslProgramCache::BuildIdentity(const char* a_pVersion, const char* a_pRenderer, oCString& a_rsOut)
{
    a_rsOut = "CI-";
    if (a_pVersion != nullptr)
    {
        a_rsOut.AppendCStr(a_pVersion);
        a_rsOut.AppendChar('-');
    }
    if (a_pRenderer != nullptr)
        a_rsOut.AppendCStr(a_pRenderer);
    // The identity becomes part of a folder name, where a separator would split it. Version "4.6
    // A/1" with renderer "R<2>" gives "CI-4.6A1-R2".
    for (const char* pDrop : {" ", "/", "\\", "@", "?", "<", ">", "|", "*"})
        a_rsOut.ReplaceAll(oSStringRef(pDrop), oSStringRef(""));
}

uint32_t oCGlslProgramCache::CleanUp(const oCString& a_rsLocalData, const oCString& a_rsKeep)
{
    if (!oFolderExists(a_rsLocalData))
        return 0;
    oCTVector<oSFileEntry> vFolders;
    oListFolders(a_rsLocalData, vFolders);
    uint32_t uDeleted = 0;
    for (const oSFileEntry& rFolder : vFolders)
    {
        if (!rFolder.Name.StartsWith(oSStringRef("Glsl")) || rFolder.Name.Equals(a_rsKeep))
            continue;
        if (oDeleteFolder(rFolder.Path))
            ++uDeleted;
    }
    return uDeleted;
}

int64_t oCGlslProgramCache::GetNewestTime(const oCString& a_rsPath)
{
    oSPlatformFileStatus oStatus;
    if (!oPlatformGetStatus(a_rsPath.GetText(), oStatus))
        return 0;
    // A file put in place with an old modification time still counts as new through its change
    // time: modified 100 and changed 250 gives 250.
    return oStatus.m_iModified > oStatus.m_iChanged ? oStatus.m_iModified : oStatus.m_iChanged;
}

void oCGlslProgramCache::Init(const oSGlslCacheSetup& a_rSetup)
{
    m_iExecutableTime = a_rSetup.m_iExecutableTime;
    BuildIdentity(a_rSetup.m_pVersion, a_rSetup.m_pRenderer, m_sIdentity);
    // Without a resource root there is no installation to cache for (a
    // program started without its data must not fill the user's folder).
    m_bOn = a_rSetup.m_bSettingOn && a_rSetup.m_bEntryPointsPresent && !a_rSetup.m_sResourceRoot.IsEmpty() &&
            oFolderExists(a_rSetup.m_sResourceRoot);
    // Cleared before the early return, so a cache that is off has no folder left from an earlier
    // Init.
    m_sFolder.Reset();
    if (!m_bOn)
        return;
    // The root of a read-only installation cannot hold the cache: the user's
    // data folder does.
    oCString sLocalData = a_rSetup.m_sResourceRoot;
    if (oIsReadOnly(sLocalData) && !a_rSetup.m_sUserFolder.IsEmpty())
        sLocalData = a_rSetup.m_sUserFolder;
    oPathAppendSeparator(sLocalData, '\\');
    sLocalData.AppendCStr("_LocalData\\");
    // The driver identity and the label are both in the name, so a driver update or a new label
    // leads to another folder. Without a label the name ends in "_Dev".
    oCString sName("Glsl_");
    sName.Append(m_sIdentity);
    sName.AppendChar('_');
    sName.Append(a_rSetup.m_sBuildLabel.IsEmpty() ? oCString("Dev") : a_rSetup.m_sBuildLabel);
    sName.ReplaceAll(oSStringRef("/"), oSStringRef("\\"));
    // The build label is outside text: a cache folder it would move out of
    // the local-data folder (".." segments, a link) switches the cache off.
    oCString sResolved;
    if (!oResolvePathUnderRoot(sLocalData, sName, sResolved, true))
    {
        m_bOn = false;
        return;
    }
    CleanUp(sLocalData, sName);
    m_sFolder = sLocalData;
    m_sFolder.Append(sName);
    m_sFolder.AppendChar('\\');
    oCreateFolderRecursive(m_sFolder, false);
}

void oCGlslProgramCache::QueryFormats()
{
    // Emptied first, so each early return below leaves no formats.
    m_vuFormats.Clear();
    // Takes away an error left by an earlier call, which the check after the query would blame on
    // the query.
    oGetGlErrorOnce();
    GLint iCount = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &iCount);
    if (oGetGlErrorOnce() != 0 || iCount <= 0)
        return;
    // A driver lists a handful; the bound keeps a broken count from claiming
    // memory.
    if (iCount > 4096)
        iCount = 4096;
    oCTVector<GLint> viFormats;
    viFormats.Resize(uint32_t(iCount));
    glGetIntegerv(GL_PROGRAM_BINARY_FORMATS, viFormats.Data());
    if (oGetGlErrorOnce() != 0)
        return;
    for (GLint iFormat : viFormats)
        m_vuFormats.Add(uint32_t(iFormat));
}

std::string_view oCGlslProgramCache::GetBaseName(const oCString& a_rsShaderName)
{
    std::string_view sName = a_rsShaderName.AsStdView();
    const size_t uSlash = sName.find_last_of("\\/");
    if (uSlash != std::string_view::npos)
        sName.remove_prefix(uSlash + 1);
    // Without a '.' the search gives npos and the whole name is kept. The result is a view into
    // the caller's string, which must outlive it.
    return sName.substr(0, sName.find('.'));
}

void oCGlslProgramCache::GetPath(const oCString& a_rsShaderName, uint64_t a_uKey, oCString& a_rsOut) const
{
    a_rsOut = m_sFolder;
    a_rsOut.Append(oSStringRef(GetBaseName(a_rsShaderName)));
    a_rsOut.Append(oCString::Format("~UID%llu.bin", static_cast<unsigned long long>(a_uKey)));
}

uint64_t oCGlslProgramCache::HashSources(const oCString* a_psPaths, uint32_t a_uCount)
{
    // Per file: a presence byte, then its size and both times to the
    // nanosecond, little-endian. An absent file keeps only its byte.
    std::string sKeyed;
    for (uint32_t i = 0; i < a_uCount; ++i)
    {
        oSPlatformFileStatus oStatus;
        const bool bThere = oPlatformGetStatus(a_psPaths[i].GetText(), oStatus) && !oStatus.m_bFolder;
        sKeyed.push_back(bThere ? 'F' : '-');
        if (!bThere)
            continue;
        // Each value is widened to 8 bytes, so a file that is there adds 1 + 5 * 8 = 41 bytes and
        // an absent one adds 1. Two files there give 82 bytes to hash.
        for (const int64_t iValue : {oStatus.m_iSize, oStatus.m_iModified, int64_t(oStatus.m_iModifiedNs),
                                     oStatus.m_iChanged, int64_t(oStatus.m_iChangedNs)})
            for (uint32_t b = 0; b < 8; ++b)
                sKeyed.push_back(char(uint64_t(iValue) >> (8 * b)));
    }
    return oCrc64(sKeyed.data(), sKeyed.size());
}

uint32_t oCGlslProgramCache::Load(const oCString& a_rsPath, uint64_t a_uSourceKey) const
{
    oSPlatformFileStatus oStatus;
    if (!oPlatformGetStatus(a_rsPath.GetText(), oStatus) || oStatus.m_bFolder)
        return 0;
    // A file from the same second as the executable is still accepted.
    if (GetNewestTime(a_rsPath) < m_iExecutableTime)
        return 0;
    // glProgramBinary takes a signed 32-bit length.
    if (oStatus.m_iSize <= int64_t(HeaderSize) || oStatus.m_iSize > int64_t(std::numeric_limits<int32_t>::max()))
        return 0;
    oCTVector<uint8_t> vBytes;
    // The size is tested again on the bytes read, since the file may have changed after its status
    // was taken. It also keeps the header reads below in bounds.
    if (!oReadFileBytes(a_rsPath.GetText(), vBytes) || vBytes.Count() <= HeaderSize ||
        vBytes.Count() > uint32_t(std::numeric_limits<int32_t>::max()))
        return 0;
    // Joins bytes with the lowest first, whatever the processor's own order: 02 00 00 00 gives 2.
    auto Word = [&vBytes](uint32_t a_uAt, uint32_t a_uBytes) {
        uint64_t u = 0;
        for (uint32_t i = 0; i < a_uBytes; ++i)
            u |= uint64_t(vBytes[a_uAt + i]) << (8 * i);
        return u;
    };
    if (Word(0, 4) != FileMagic || Word(4, 4) != FileVersion || Word(8, 8) != a_uSourceKey)
        return 0;
    const uint32_t uFormat = uint32_t(Word(16, 4));
    bool bKnown = false;
    for (uint32_t uListed : m_vuFormats)
        bKnown = bKnown || uListed == uFormat;
    const uint32_t uProgram = m_oCalls.m_pfnCreateProgram();
    if (uProgram == 0)
        return 0;
    if (!bKnown)
    {
        m_oCalls.m_pfnDeleteProgram(uProgram);
        return 0;
    }
    oGlslCacheImpl::DrainErrors(m_oCalls);
    m_oCalls.m_pfnProgramBinary(uProgram, uFormat, vBytes.Data() + HeaderSize, int32_t(vBytes.Count() - HeaderSize));
    // From here the caller owns the returned program; on a refusal it is deleted, which also
    // brings the live count back.
    if (m_oCalls.m_pfnGetError() != 0 || m_oCalls.m_pfnGetProgramInt(uProgram, GL_LINK_STATUS) != GL_TRUE)
    {
        m_oCalls.m_pfnDeleteProgram(uProgram);
        return 0;
    }
    return uProgram;
}

void oCGlslProgramCache::Save(const oCString& a_rsPath, uint32_t a_uProgram, uint64_t a_uSourceKey) const
{
    // A file already there is kept as it is, so a rejected one must be deleted before its program
    // is saved again.
    if (oFileExists(a_rsPath))
        return;
    const int32_t iLength = m_oCalls.m_pfnGetProgramInt(a_uProgram, GL_PROGRAM_BINARY_LENGTH);
    // Keeps the length plus the 20 header bytes within a signed 32-bit size, the limit Load also
    // applies.
    if (iLength <= 0 || iLength > std::numeric_limits<int32_t>::max() - int32_t(HeaderSize))
        return;
    oCTVector<uint8_t> vBytes;
    vBytes.Resize(uint32_t(iLength) + HeaderSize);
    std::memset(vBytes.Data(), 0, vBytes.Count());
    uint32_t uFormat = 0;
    const int32_t iWritten = m_oCalls.m_pfnGetProgramBinary(a_uProgram, iLength, &uFormat, vBytes.Data() + HeaderSize);
    if (iWritten <= 0 || iWritten > iLength)
        return;
    // The reverse of Word in Load; offsets and widths must match there, and a changed layout needs
    // a new FileVersion.
    auto Put = [&vBytes](uint32_t a_uAt, uint64_t a_uValue, uint32_t a_uBytes) {
        for (uint32_t i = 0; i < a_uBytes; ++i)
            vBytes[a_uAt + i] = uint8_t(a_uValue >> (8 * i));
    };
    Put(0, FileMagic, 4);
    Put(4, FileVersion, 4);
    Put(8, a_uSourceKey, 8);
    Put(16, uFormat, 4);
    // The size comes from what the driver wrote, not from what it announced: 1000 announced and
    // 900 written makes a file of 920 bytes.
    oWriteFileBytes(a_rsPath.GetText(), vBytes.Data(), uint32_t(iWritten) + HeaderSize);
}

void oCGlslProgramCache::Delete(const oCString& a_rsPath) const
{
    if (oFileExists(a_rsPath))
        oDeleteFile(a_rsPath, true);
}
