#include "Engine/Render/Pipeline/oRenderSettingsRuntimes.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Memory/oMemoryManager.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Common/Reflection/oCTVectorMetaClass.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

#include <utility>

oMETA_CLASS_DEFINE_ABSTRACT(oIRsSettings, oIRsSettings::ClassId, oISerializable, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_ABSTRACT(oIRsRuntime, oIRsRuntime::ClassId, oCNullClass, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_ABSTRACT(oIRsSettingsGroup, oIRsSettingsGroup::ClassId, oISerializable, oEMetaRoute::Virtual)
oMETA_COLLECTION_DEFINE(oIRsSettings*)

oIRsRuntime* oCreateRsRuntime(oIMetaClass* a_pClass)
{
    oIMetaClass* pRuntime = oIRsRuntime::GetStaticMetaClass();
    if (a_pClass == nullptr || a_pClass == oMetaClassNotCreated() || pRuntime == nullptr ||
        pRuntime == oMetaClassNotCreated() || !a_pClass->IsKindOf(pRuntime) ||
        a_pClass->HasFlag(oEMetaItemFlag::Abstract))
        return nullptr;
    // Runtime classes have oIRsRuntime on their first base path, so the
    // block's address is the runtime's.
    return static_cast<oIRsRuntime*>(a_pClass->CreateInstance());
}

void oDestroyRsRuntime(oIRsRuntime* a_pRuntime)
{
    if (a_pRuntime == nullptr)
        return;
    void* pBlock = dynamic_cast<void*>(a_pRuntime);
    a_pRuntime->~oIRsRuntime();
    oAlignedFree(pBlock);
}

oIRsRuntime* oIRsSettings::CreateRuntime()
{
    oIRsRuntime* pRuntime = oCreateRsRuntime(GetRuntimeMetaClass());
    if (pRuntime != nullptr)
        pRuntime->ApplySettings(this);
    return pRuntime;
}

void oIRsRuntime::ApplySettings(oIRsSettings* a_pSettings)
{
    if (a_pSettings == m_pSettings)
        return;
    m_pSettings = a_pSettings;
    if (a_pSettings != nullptr)
        OnSettingsSet();
    else
        OnSettingsCleared();
}

// --- pools

oCRsRuntimePool::~oCRsRuntimePool()
{
    // Taken out before the first hook, so the walk owns what it walks: a
    // hook's DestroyRuntime on this pool finds nothing (the runtime goes in
    // its turn here), and one a hook adds goes in the next round.
    while (m_vpRuntimes.Count() != 0)
    {
        oCTVector<oIRsRuntime*> vpRuntimes(std::move(m_vpRuntimes));
        for (oIRsRuntime* pRuntime : vpRuntimes)
        {
            pRuntime->ApplySettings(nullptr);
            oDestroyRsRuntime(pRuntime);
        }
    }
    m_vpRuntimes.Clear();
}

void oCRsRuntimePool::AddRuntime(oIRsRuntime* a_pRuntime)
{
    if (a_pRuntime == nullptr)
        return;
    const oCLifeGuard oAlive(m_oLife);
    OnRuntimeAdded(a_pRuntime);
    if (!oAlive.IsAlive())
    {
        // Nobody holds it any more.
        a_pRuntime->ApplySettings(nullptr);
        oDestroyRsRuntime(a_pRuntime);
        return;
    }
    m_vpRuntimes.Add(a_pRuntime);
}

void oCRsRuntimePool::DestroyRuntime(oIRsRuntime* a_pRuntime)
{
    if (a_pRuntime == nullptr || !m_vpRuntimes.Remove(a_pRuntime))
        return;
    OnRuntimeRemoved(a_pRuntime);
    a_pRuntime->ApplySettings(nullptr);
    oDestroyRsRuntime(a_pRuntime);
}

bool oCRsRuntimePool::DestroyAll()
{
    // Taken out first: a hook that looks at the pool sees it empty, and the
    // runtimes are this walk's own even when a hook destroys the pool (they
    // then go without the pool's hook, as in the pool's destructor).
    oCTVector<oIRsRuntime*> vpRuntimes(std::move(m_vpRuntimes));
    const oCLifeGuard oAlive(m_oLife);
    for (oIRsRuntime* pRuntime : vpRuntimes)
    {
        if (oAlive.IsAlive())
            OnRuntimeRemoved(pRuntime);
        pRuntime->ApplySettings(nullptr);
        oDestroyRsRuntime(pRuntime);
    }
    vpRuntimes.Clear();
    return oAlive.IsAlive();
}

bool oCTypeRuntimeFilter::Visit(oIRsRuntime* a_pRuntime)
{
    if (!a_pRuntime || !m_pWanted || a_pRuntime->GetMetaClass() != m_pWanted)
        return true;
    m_pFound = a_pRuntime;
    return false;
}

bool oCRsRuntimePool::Traverse(oIRsRuntimeTraverser& a_rTraverser)
{
    for (oIRsRuntime* pRuntime : m_vpRuntimes)
        if (!a_rTraverser.Visit(pRuntime))
            return false;
    return true;
}

// --- groups

void oIRsSettingsGroup::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oIRsSettingsGroup;
    (void)a_pClass;
    oCreateMetaAttribute<oCTVector<oIRsSettings*>, C>(SettingsMemberId, "m_vpSettings", oMETA_OFFSETOF(C, m_vpSettings))
        ->SetLabel(oSStringRef("Settings list"));
}

oIRsSettingsGroup::~oIRsSettingsGroup()
{
    DestroySettings();
}

void oIRsSettingsGroup::DestroySettings()
{
    for (oIRsSettings* pSettings : m_vpSettings)
        oDestroySerializable(pSettings);
    m_vpSettings.Clear();
}

bool oIRsSettingsGroup::Serialize(oISerializer& a_rSerializer)
{
    if (a_rSerializer.IsWriting())
        return oTSerializeOwnedVector(a_rSerializer, m_vpSettings, "m_vpSettings");
    DestroySettings();
    // Settings of another kind are given back before anything is taken, not
    // destroyed: the file may hand the same object to another field, and an
    // object nobody takes goes with the load.
    oCTVector<oIRsSettings*> vpRead;
    const bool bRead = oTSerializeVector(a_rSerializer, vpRead, "m_vpSettings");
    oIMetaClass* pClass = GetSettingsMetaClass();
    bool bTaken = true;
    for (oIRsSettings* pSettings : vpRead)
    {
        if (pSettings == nullptr)
            continue;
        if (pClass == nullptr || !pSettings->GetMetaClass()->IsKindOf(pClass))
        {
            a_rSerializer.ReturnReference(pSettings);
            continue;
        }
        if (!a_rSerializer.TakeReference(pSettings))
        {
            bTaken = false;
            continue;
        }
        m_vpSettings.Add(pSettings);
    }
    return bRead && bTaken;
}

void oIRsSettingsGroup::AddSettings(oIRsSettings* a_pSettings)
{
    if (a_pSettings != nullptr)
        m_vpSettings.Add(a_pSettings);
}

void oIRsSettingsGroup::RemoveSettings(oIRsSettings* a_pSettings)
{
    if (a_pSettings != nullptr && m_vpSettings.Remove(a_pSettings))
        oDestroySerializable(a_pSettings);
}

void oIRsSettingsGroup::AddCopy(oIRsSettings* a_pSettings)
{
    if (a_pSettings == nullptr)
        return;
    oISerializable* pCopy = DuplicateObject(a_pSettings);
    oIRsSettings* pSettings = dynamic_cast<oIRsSettings*>(pCopy);
    if (pSettings == nullptr)
    {
        oDestroySerializable(pCopy);
        return;
    }
    AddSettings(pSettings);
}

bool oIRsSettingsGroup::UpdateRuntimePool(oCRsRuntimePool& a_rPool)
{
    const std::uint32_t uCount = m_vpSettings.Count();
    bool bSame = a_rPool.m_vpRuntimes.Count() == uCount;
    for (std::uint32_t i = 0; bSame && i < uCount; ++i)
        bSame = a_rPool.m_vpRuntimes[i]->GetMetaClass() == m_vpSettings[i]->GetRuntimeMetaClass();
    const oCLifeGuard oAlive(a_rPool.GetLife());
    if (bSame)
    {
        // A hook may shorten the pool or the list: the counts are read again.
        for (std::uint32_t i = 0; i < uCount && i < a_rPool.m_vpRuntimes.Count() && i < m_vpSettings.Count(); ++i)
        {
            a_rPool.m_vpRuntimes[i]->ApplySettings(m_vpSettings[i]);
            if (!oAlive.IsAlive())
                return false;
        }
        return true;
    }
    if (!a_rPool.DestroyAll())
        return false;
    for (oIRsSettings* pSettings : m_vpSettings)
    {
        oIRsRuntime* pRuntime = oCreateRsRuntime(pSettings->GetRuntimeMetaClass());
        if (pRuntime == nullptr)
            continue;
        pRuntime->ApplySettings(pSettings);
        if (!oAlive.IsAlive())
        {
            // Nobody holds it: it goes as the pool's runtimes went.
            pRuntime->ApplySettings(nullptr);
            oDestroyRsRuntime(pRuntime);
            return false;
        }
        a_rPool.AddRuntime(pRuntime);
        if (!oAlive.IsAlive())
            return false;
    }
    return true;
}
