#include "Engine/Resources/oIResource.h"

#include "Common/Files/oCArchive.h"
#include "Common/Files/oObjectLoadSave.h"
#include "Common/Reflection/oCTMetaItemUserData.h"
#include "Common/Reflection/oMetaUserDataKinds.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Resources/oResourceFileFilter.h"
#include "Engine/Resources/oSArchiveManager.h"

#include <cassert>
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

bool oIResource::LoadCooked(const oCString& a_sPath)
{
    return LoadObjectFile(this, a_sPath, true);
}

oCResourceRef oIResource::GetResourceRef() const
{
    if (!m_pEntry)
        return oCResourceRef(oSStringRef(), oSStringRef(), GetMetaClass());
    return oCResourceRef(m_pEntry->m_pArchive ? oSStringRef(m_pEntry->m_pArchive->m_sName) : oSStringRef(),
                         m_pEntry->m_sName, GetMetaClass());
}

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
    if (oSArchiveManager::Get().m_bUseResourceCache && UsesCooking())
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
        bLoaded = LoadCooked(sCooked);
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

void oIResource::RemoveListener(const oSResourceListener& a_rListener)
{
    for (std::uint32_t i = 0; i < m_vListeners.Count(); ++i)
        if (m_vListeners[i] == a_rListener)
        {
            m_vListeners.RemoveAt(i);
            // The walk in progress stands on the next entry already.
            if (m_iNotifyIndex >= 0 && static_cast<std::int32_t>(i) <= m_iNotifyIndex)
                --m_iNotifyIndex;
            return;
        }
}

void oIResource::Notify(std::uint32_t a_uEvent)
{
    const oSResourceEvent oEvent{this, a_uEvent};
    for (m_iNotifyIndex = 0; m_iNotifyIndex < static_cast<std::int32_t>(m_vListeners.Count()); ++m_iNotifyIndex)
    {
        const oSResourceListener oListener = m_vListeners[static_cast<std::uint32_t>(m_iNotifyIndex)];
        oListener.m_pfnNotify(oListener.m_pObject, oEvent);
    }
    m_iNotifyIndex = -1;
}
