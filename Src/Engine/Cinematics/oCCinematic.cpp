#include "Engine/Cinematics/oCCinematic.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Common/Kernel/Serialize/oISerializer.h"
#include "Common/Kernel/Serialize/oTSerializeVector.h"
#include "Engine/Cinematics/oICineBloc.h"

#include <algorithm>
#include <cstring>

oMETA_CLASS_DEFINE_CONCRETE(oCCinematic, oCCinematic::ClassId, oISerializable, oEMetaRoute::Virtual)

void oCCinematic::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Cinematic"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCCinematic::~oCCinematic()
{
    DestroyBlocs();
}

void oCCinematic::DestroyBlocs()
{
    for (oICineBloc* pBloc : m_vpBlocs)
        if (pBloc)
            oDestroySerializable(pBloc);
    m_vpBlocs.Clear();
}

bool oCCinematic::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const bool bWriting = s.IsWriting();
    if (bWriting)
        SortBlocs();
    else
        DestroyBlocs();
    const std::uint32_t uVersion = bWriting ? VersionMinor : s.GetClassVersion(ClassId).m_uMinor;
    const bool bBlocs = oTSerializeOwnedVector(s, m_vpBlocs, nullptr);
    if (!bWriting)
        for (oICineBloc* pBloc : m_vpBlocs)
            if (pBloc)
                pBloc->m_pCinematic = this;
    if (!bBlocs)
        return false;
    if ((bWriting || uVersion >= 1) && !s.SerializeFloat(&m_fDuration, nullptr))
        return false;
    return !(bWriting || uVersion >= 2) || s.SerializeBool(&m_bFlag, nullptr);
}

void oCCinematic::CopyFrom(const oCCinematic& a_rSource)
{
    if (&a_rSource == this)
        return;
    DestroyBlocs();
    m_vpBlocs.SetCapacity(a_rSource.m_vpBlocs.Count());
    for (oICineBloc* pSource : a_rSource.m_vpBlocs)
    {
        oICineBloc* pClone = pSource ? static_cast<oICineBloc*>(DuplicateObject(pSource)) : nullptr;
        if (pClone)
        {
            pClone->m_pCinematic = this;
            pClone->m_bRegistered = false;
            pClone->m_bRunning = false;
        }
        m_vpBlocs.Add(pClone);
    }
    m_fDuration = a_rSource.m_fDuration;
    m_bFlag = a_rSource.m_bFlag;
}

void oCCinematic::AddBloc(oICineBloc* a_pBloc)
{
    if (!a_pBloc)
        return;
    m_vpBlocs.Add(a_pBloc);
    a_pBloc->m_pCinematic = this;
    if (m_bRegistered)
    {
        a_pBloc->Register();
        SortBlocs();
    }
}

bool oCCinematic::RemoveBloc(oICineBloc* a_pBloc)
{
    if (!a_pBloc)
        return false;
    if (a_pBloc->m_bRunning)
        a_pBloc->Stop(oSCineBlocTime{});
    a_pBloc->Unregister();
    for (std::uint32_t i = 0; i < m_vpBlocs.Count(); ++i)
        if (m_vpBlocs[i] == a_pBloc)
        {
            m_vpBlocs.RemoveAt(i);
            return true;
        }
    return false;
}

void oCCinematic::RegisterAll()
{
    if (m_bRegistered)
        return;
    for (oICineBloc* pBloc : m_vpBlocs)
        if (pBloc)
            pBloc->Register();
    m_bRegistered = true;
}

void oCCinematic::PostGameRegisterAll()
{
    for (oICineBloc* pBloc : m_vpBlocs)
        if (pBloc)
            pBloc->OnPostGameRegister();
}

void oCCinematic::UnregisterAll()
{
    if (!m_bRegistered)
        return;
    for (oICineBloc* pBloc : m_vpBlocs)
        if (pBloc)
            pBloc->Unregister();
    m_bRegistered = false;
}

void oCCinematic::SortBlocs()
{
    std::sort(m_vpBlocs.Data(), m_vpBlocs.Data() + m_vpBlocs.Count(), [](const oICineBloc* a, const oICineBloc* b) {
        // Empty slots last.
        if (!a || !b)
            return a && !b;
        if (a->m_uTrack != b->m_uTrack)
            return a->m_uTrack < b->m_uTrack;
        return a->m_fStartTime < b->m_fStartTime;
    });
}

oICineBloc* oCCinematic::FindBloc(const char* a_pszName) const
{
    const std::size_t uLength = std::strlen(a_pszName);
    for (oICineBloc* pBloc : m_vpBlocs)
        if (pBloc && pBloc->m_sBlocName.Length() == uLength &&
            std::memcmp(pBloc->m_sBlocName.GetText(), a_pszName, uLength) == 0)
            return pBloc;
    return nullptr;
}

void oCCinematic::AddOwner(void* a_pObject, oIMetaClass* a_pClass)
{
    if (!a_pObject || !a_pClass)
        return;
    for (const oSOwner& rOwner : m_oContext.m_vOwners)
        if (rOwner.m_pObject == a_pObject)
            return;
    m_oContext.m_vOwners.Add(oSOwner{a_pObject, a_pClass});
}

void oCCinematic::RemoveOwner(void* a_pObject)
{
    for (std::uint32_t i = 0; i < m_oContext.m_vOwners.Count(); ++i)
        if (m_oContext.m_vOwners[i].m_pObject == a_pObject)
        {
            m_oContext.m_vOwners.RemoveAt(i);
            return;
        }
}
