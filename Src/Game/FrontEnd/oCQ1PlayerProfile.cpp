#include "Game/FrontEnd/oCQ1PlayerProfile.h"

#include "Common/Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClass.h"

oMETA_CLASS_DEFINE_CONCRETE(oCQ1PlayerProfile, oCQ1PlayerProfile::ClassId, oISerializable, oEMetaRoute::Virtual)

void oCQ1PlayerProfile::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel("Q1 Player Profile");
    a_pClass->SetVersion(1, Version);
}

oCQ1PlayerProfile::oCQ1PlayerProfile()
{
    ResetProfile();
    m_oProgression.CreateValues();
}

void oCQ1PlayerProfile::ResetProfile()
{
    m_bExtremeUnlocked = false;
    m_uLastSlot = DefaultLastSlot;
    m_oProgression.ResetValues();
}

bool oCQ1PlayerProfile::Serialize(oISerializer& a_rSerializer)
{
    if (a_rSerializer.IsWriting())
        return a_rSerializer.SerializeBool(&m_bExtremeUnlocked, nullptr) &&
               a_rSerializer.SerializeUInt32(&m_uLastSlot, nullptr) &&
               a_rSerializer.SerializeObject(&m_oProgression, nullptr);
    const std::uint32_t uVersion = a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    bool bExtreme = m_bExtremeUnlocked;
    std::uint32_t uLastSlot = m_uLastSlot;
    if (!a_rSerializer.SerializeBool(&bExtreme, nullptr) || !a_rSerializer.SerializeUInt32(&uLastSlot, nullptr))
        return false;
    if (uVersion >= 1 && !a_rSerializer.SerializeObject(&m_oProgression, nullptr))
    {
        // The progression dropped its values to read the stored ones: a cut
        // record leaves it fresh rather than half read (the new values are
        // registered when the progression is bound).
        m_oProgression.DestroyValues();
        m_oProgression.CreateValues();
        return false;
    }
    m_bExtremeUnlocked = bExtreme;
    m_uLastSlot = uLastSlot;
    return true;
}
