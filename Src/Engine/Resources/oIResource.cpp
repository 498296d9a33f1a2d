#include "Engine/Resources/oIResource.h"
#include "Common/Files/oFileSystem.h"
#include "Common/Files/oOpenFileHandle.h"
#include "Common/Files/oSFileOpenMode.h"
#include "Kernel/Diagnostics/oRunFault.h"
#include "Engine/Resources/oCookedFileSeal.h"
#include "Platform/Files/oPlatformFileSystem.h"

#include "Common/Files/oCArchive.h"
#include "Common/Files/oObjectLoadSave.h"
#include "Common/Reflection/oCTMetaItemUserData.h"
#include "Common/Reflection/oMetaUserDataKinds.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Resources/oResourceFileFilter.h"
#include "Engine/Resources/oSArchiveManager.h"

#include <cassert>
#include <cstdio>
#include <limits>
#include <cmath>

oMETA_CLASS_DEFINE_ABSTRACT(oIApiObject, 126890, oISerializable, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_ABSTRACT(oIResource, 6070, oIApiObject, oEMetaRoute::Virtual)

void oIResource::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Resource"));
    oSetResourceFileFilter(a_pClass, oSStringRef("*.*"));
}

oSLoadProgress& oGetLoadProgress()
{
    static oSLoadProgress s_oProgress;
    return s_oProgress;
}

void oIResource::AppendLabel(oCTString<char>& a_rOut) const
{
    if (m_pEntry)
    {
        a_rOut.Append(m_pEntry->m_sName);
        return;
    }
    a_rOut.Append(oSStringRef("[dynamic "));
    oIMetaClass* pClass = GetMetaClass();
    if (pClass && !pClass->GetLabel().IsEmpty())
        a_rOut.Append(pClass->GetLabel());
    else if (pClass)
        a_rOut.Append(oSStringRef(pClass->GetNameText()));
    a_rOut.Append(oSStringRef("]"));
}

void oIResource::Lock()
{
    m_bLocked = true;
}

void oIResource::MarkDirty() {}

void oIResource::ClearDirty(std::uint32_t)
{
    assert(!"ClearDirty asked of a resource class without a change mask");
}

void oIResource::Unlock()
{
    m_bLocked = false;
}

void oIResource::AddMemoryUsage(std::uint64_t& a_ruMainTotal, std::uint64_t&) const
{
    if (oIMetaClass* pClass = GetMetaClass())
        if (const oSMetaSizeAlign* pSize = pClass->GetSizeAlign())
            a_ruMainTotal += pSize->m_uSize;
}

void oIResource::GetInfo(oCTString<char>& a_rOut) const
{
    a_rOut.Reset();
}

bool oIResource::RestoreApiObject()
{
    m_bApiObjectLost = false;
    return true;
}

void oIResource::CollectDependencies(oCTVector<oCResourceRef>& a_rRefs) const
{
    if (!m_pEntry)
        return;
    const oCResourceRef oRef = GetResourceRef();
    for (const oCResourceRef& rRef : a_rRefs)
        if (rRef == oRef)
            return;
    a_rRefs.Add(oRef);
}

bool oIResource::CreateApiObject()
{
    return true;
}

bool oIResource::ReleaseApiObject()
{
    return true;
}

bool oIResource::LoadContent()
{
    return false;
}

void oIResource::DiscardSourceData() {}

void oIResource::Invalidate()
{
    m_bDefaultContent = true;
}

void oIResource::OnLoadCancelled()
{
    m_bLoadCancelled = true;
}

void oIResource::ResetContent()
{
    m_uApiObjectCreated = 0;
    m_bDefaultContent = false;
    m_uLoaded = 0;
}

bool oIResource::UsesCooking() const
{
    return false;
}

bool oIResource::CanUseResourceCache() const
{
    return false;
}

bool oIResource::LoadCooked(const oCString& a_sPath)
{
    return LoadObjectFile(this, a_sPath, true);
}

bool oIResource::LoadCookedBytes(const oCTVector<std::uint8_t>& a_rvBytes, const oCString&)
{
    return LoadFromBinaryBuffer(a_rvBytes, this);
}

oCResourceRef oIResource::GetResourceRef() const
{
    if (!m_pEntry)
        return oCResourceRef(oSStringRef(), oSStringRef(), GetMetaClass());
    return oCResourceRef(m_pEntry->m_pArchive ? oSStringRef(m_pEntry->m_pArchive->m_sName) : oSStringRef(),
                         m_pEntry->m_sName, GetMetaClass());
}

namespace oResourceDetail
{
// A source this program can cook again: an engine text object file (".ot"),
// whose object the cooked file holds in binary form.
bool IsRecookable(const oCString& a_rsSource)
{
    const oSStringRef sSource(a_rsSource);
    return sSource.Length() > 3 && oSStringRef(sSource.GetText() + sSource.Length() - 3).EqualsNoCase(oSStringRef(".ot"));
}

// Loads a_rResource from its source and writes the sealed cooked file from
// what was read. A failed write is reported; the resource stays loaded.
bool Recook(oIResource& a_rResource, const oCString& a_rsSource, const oCString& a_rsCooked, bool a_bReset)
{
    if (a_bReset)
        a_rResource.ResetContent();
    if (!LoadObjectFile(&a_rResource, a_rsSource, false))
    {
        std::fprintf(stderr, "Warning: the source \"%s\" cannot be read either\n", a_rsSource.GetText());
        return false;
    }
    if (!oSaveCookedObjectFile(&a_rResource, a_rsCooked))
        std::fprintf(stderr, "Warning: the cooked file \"%s\" could not be written again\n", a_rsCooked.GetText());
    return true;
}

// A file's last-write time (seconds), as the cookers compare them: a
// change of mode or owner (the status-change time) changes no content, so
// it never makes a cooked file stale. False when the file has no status or
// is a folder.
bool FileTime(const oCString& a_rsPath, std::int64_t& a_riOut)
{
    oCString sSystem;
    oToSystemPath(a_rsPath.GetText(), sSystem);
    oSPlatformFileStatus oStatus;
    if (sSystem.IsEmpty() || !oPlatformGetStatus(sSystem.GetText(), oStatus) || oStatus.m_bFolder)
        return false;
    a_riOut = oStatus.m_iModified;
    return true;
}

// A warning about a cooked file that the run needed and did not find whole:
// said, and the run ends with the fault code (the resource itself may still
// have been made from its source).
void SayCookedFault(const char* a_pFormat, const char* a_pFirst, const char* a_pSecond = "",
                    const char* a_pThird = "")
{
    char acLine[2048];
    std::snprintf(acLine, sizeof(acLine), a_pFormat, a_pFirst, a_pSecond, a_pThird);
    oReportRunFault(acLine);
}

// Reads the whole cooked file and its time from the one open stream.
bool ReadCooked(const oCString& a_rsPath, oCTVector<std::uint8_t>& a_rvBytes, std::int64_t& a_riTime)
{
    FILE* pFile = nullptr;
    if (!oOpenFileHandle(&pFile, a_rsPath.GetText(), oFileModeReadBinary))
        return false;
    // Read straight into the bytes: the size is known, and a stream buffer
    // would cost its own status call and a copy.
    std::setvbuf(pFile, nullptr, _IONBF, 0);
    oSPlatformFileStatus oStatus;
    bool bRead = oPlatformGetStreamStatus(pFile, oStatus) && oStatus.m_iSize >= 0 &&
                 oStatus.m_iSize <= std::int64_t(std::numeric_limits<std::uint32_t>::max());
    if (bRead)
    {
        a_riTime = oStatus.m_iModified;
        a_rvBytes.Resize(std::uint32_t(oStatus.m_iSize));
        bRead = a_rvBytes.Count() == 0 || std::fread(a_rvBytes.Data(), 1, a_rvBytes.Count(), pFile) == a_rvBytes.Count();
        // A file that grew while read is read again by the next load, not here.
        bRead = bRead && std::fgetc(pFile) == EOF;
    }
    std::fclose(pFile);
    return bRead;
}

bool LoadCheckedCooked(oIResource& a_rResource, const oSArchiveEntry& a_rEntry, const oCString& a_rsCooked)
{
    // One read serves the check and the load: a whole sealed file is read
    // from these bytes.
    oCTVector<std::uint8_t> vBytes;
    std::int64_t iCookedTime = 0;
    const bool bRead = ReadCooked(a_rsCooked, vBytes, iCookedTime);
    const oCString& rsSource = a_rEntry.m_sSourcePath;
    std::int64_t iSourceTime = 0;
    const bool bSource = !rsSource.IsEmpty() && FileTime(rsSource, iSourceTime);
    const bool bRecookable = bSource && IsRecookable(rsSource);
    // A folder (or pipe) where the cooked file should be is said, not taken
    // for a missing file; the resource is made from its source when it can
    // be.
    if (!bRead)
        if (const char* pKind = oNotAFileKind(a_rsCooked))
        {
            if (bRecookable)
            {
                SayCookedFault("Warning: the cooked file \"%s\" is %s; the resource is made from \"%s\"",
                               a_rsCooked.GetText(), pKind, rsSource.GetText());
                a_rResource.ResetContent();
                return LoadObjectFile(&a_rResource, rsSource, false);
            }
            SayCookedFault("Warning: the cooked file \"%s\" is %s; the resource is not loaded", a_rsCooked.GetText(),
                           pKind);
            return false;
        }
    // A missing cooked file is the type's to handle, as it always was; when
    // the type cannot, it is said.
    if (!bRead && !oFileExists(a_rsCooked))
    {
        const bool bLoaded = a_rResource.LoadCooked(a_rsCooked);
        if (bLoaded || !a_rResource.ReadsCookedFile())
            return bLoaded;
        SayCookedFault("Warning: the cooked file \"%s\" does not exist; the resource is not loaded",
                       a_rsCooked.GetText());
        return false;
    }
    // Without source folders (cooked data only) no source is expected. With
    // them, a source that is gone (or a folder in its place) is a damaged
    // root: the cooked file is used, and the run ends with the fault code.
    if (!bSource && oSArchiveManager::Get().m_bLoadSourceFolders)
        SayCookedFault(rsSource.IsEmpty() ? "Warning: the source of the cooked file \"%s\" is gone%s"
                                          : "Warning: the source of the cooked file \"%s\" is gone (\"%s\")",
                       a_rsCooked.GetText(), rsSource.GetText());

    const char* pReason = "it cannot be read";
    const oECookedFileState eState =
        bRead ? oCheckCookedBytes(vBytes.Data(), vBytes.Count(), &pReason) : oECookedFileState::Damaged;
    if (eState == oECookedFileState::Damaged)
    {
        if (bRecookable)
        {
            SayCookedFault("Warning: the cooked file \"%s\" is damaged (%s); it is cooked again from \"%s\"",
                           a_rsCooked.GetText(), pReason, rsSource.GetText());
            return Recook(a_rResource, rsSource, a_rsCooked, false);
        }
        SayCookedFault("Warning: the cooked file \"%s\" is damaged (%s) and cannot be cooked again here; the "
                       "resource is not loaded",
                       a_rsCooked.GetText(), pReason);
        return false;
    }
    if (bSource && iCookedTime < iSourceTime)
    {
        if (bRecookable)
        {
            std::fprintf(stderr, "Warning: the cooked file \"%s\" is older than its source \"%s\"; it is cooked again\n",
                         a_rsCooked.GetText(), rsSource.GetText());
            if (Recook(a_rResource, rsSource, a_rsCooked, false))
                return true;
            // The newer source does not read: the cooked file, whole, is
            // what the run has. The resource is made from it (not from what
            // the failed read left), and it is left as it is.
            if (eState != oECookedFileState::Whole)
                return false;
            a_rResource.ResetContent();
            vBytes.Truncate(vBytes.Count() - oCookedSealSize);
            const bool bFromCooked = a_rResource.LoadCookedBytes(vBytes, a_rsCooked);
            SayCookedFault(bFromCooked ? "Warning: the source \"%s\" cannot be read; the cooked file \"%s\" is used"
                                       : "Warning: the source \"%s\" cannot be read; the cooked file \"%s\" cannot be "
                                         "read either",
                           rsSource.GetText(), a_rsCooked.GetText());
            return bFromCooked;
        }
        std::fprintf(stderr, "Warning: the cooked file \"%s\" is older than its source \"%s\" and cannot be cooked "
                             "again here; the older one is used\n",
                     a_rsCooked.GetText(), rsSource.GetText());
    }
    else if (eState == oECookedFileState::Unsealed && bRecookable)
    {
        // Written before cooked files carried a seal: it cannot be checked,
        // so it is made again rather than trusted.
        std::fprintf(stderr, "Warning: the cooked file \"%s\" has no checksum (an earlier format); it is cooked again "
                             "from \"%s\"\n",
                     a_rsCooked.GetText(), rsSource.GetText());
        return Recook(a_rResource, rsSource, a_rsCooked, false);
    }
    bool bLoaded = false;
    if (eState == oECookedFileState::Whole)
    {
        vBytes.Truncate(vBytes.Count() - oCookedSealSize);
        bLoaded = a_rResource.LoadCookedBytes(vBytes, a_rsCooked);
    }
    else
        bLoaded = a_rResource.LoadCooked(a_rsCooked);
    if (bLoaded)
        return true;
    SayCookedFault("Warning: the cooked file \"%s\" cannot be read%s", a_rsCooked.GetText(),
                   bRecookable ? "; it is cooked again from its source" : "");
    return bRecookable && Recook(a_rResource, rsSource, a_rsCooked, true);
}
} // namespace oResourceDetail

bool oIResource::LoadWithCooking(bool a_bLoadCooked)
{
    oSLoadProgress& rProgress = oGetLoadProgress();
    rProgress.m_fPosition += 1.0f;
    if (rProgress.m_fRange > 1e-7f)
        rProgress.m_fPosition = std::fmod(rProgress.m_fPosition, rProgress.m_fRange);
    if (rProgress.m_pfnCallback)
    {
        const int iAnswer = rProgress.m_pfnCallback(1, rProgress.m_fRange, 1.0f, rProgress.m_fPosition);
        if (iAnswer == 2)
        {
            OnLoadCancelled();
            return false;
        }
        if (iAnswer == 1)
            oSResourceManager::Get().ReleaseAllUnused();
    }
    static const oSArchiveEntry s_oNoEntry;
    const oSArchiveEntry& rEntry = m_pEntry ? *m_pEntry : s_oNoEntry;
    if (oSArchiveManager::Get().m_bUseResourceCache && (UsesCooking() || CanUseResourceCache()))
    {
        oCString sRecorded;
        rEntry.GetRecordedCookedPath(GetMetaClass(), sRecorded);
        if (sRecorded.IsEmpty())
            return false;
        if (LoadCooked(sRecorded))
        {
            MarkDirty();
            return true;
        }
    }
    bool bLoaded = false;
    if (a_bLoadCooked)
    {
        oCString sCooked;
        rEntry.GetCookedPath(GetMetaClass(), oSStringRef(".gen"), oSStringRef("_Cooking"), sCooked);
        bLoaded = oResourceDetail::LoadCheckedCooked(*this, rEntry, sCooked);
    }
    else
    {
        bLoaded = LoadContent();
    }
    if (bLoaded)
        MarkDirty();
    return bLoaded;
}

oCString oIResource::Ui_GetName() const
{
    return m_pEntry ? m_pEntry->m_sName : oCString();
}

void oIResource::Ui_SetLocked(bool a_bLocked)
{
    if (a_bLocked && !m_bLocked)
    {
        Lock();
        MarkDirty();
    }
    else if (!a_bLocked && m_bLocked)
    {
        Unlock();
    }
}

bool oIResource::Notify(std::uint32_t a_uEvent)
{
    const oSResourceEvent oEvent{this, a_uEvent};
    return m_lListeners.ForEach([&oEvent](const oSResourceListener& a_rListener)
                                { a_rListener.m_pfnNotify(a_rListener.m_pObject, oEvent); });
}
