/*
 * Writing stores the live members directly, while reading fills a pending copy that changes
 * nothing here until OnPostLoad copies its values across. The write and read branches of Serialize
 * must list the members in the same order, and a new member needs a version check like the
 * progression's.
 */
#include "Game/FrontEnd/oCQ1PlayerProfile.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClass.h"

#include <memory>

oMETA_CLASS_DEFINE_CONCRETE(oCQ1PlayerProfile, oCQ1PlayerProfile::ClassId, oISerializable, oEMetaRoute::Virtual)

void oCQ1PlayerProfile::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel("Q1 Player Profile");
    a_pClass->SetVersion(1, Version);
}

oCQ1PlayerProfile::oCQ1PlayerProfile()
{
    ResetProfile();
    // The reset above has already run by now, so ResetValues is also called before the values are
    // created.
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
    // The record goes into a fresh profile, which OnPostLoad takes once the
    // file was accepted; its progression unlocks nothing meanwhile.
    oCQ1PlayerProfile& rRead = m_oPendingRead.Start(std::make_unique<oCQ1PlayerProfile>());
    rRead.m_oProgression.SetReadsQuietly(true);
    rRead.m_bProgressionRead = uVersion >= 1;
    // With minor version 0, m_bProgressionRead is false, so the last test short-circuits and two
    // good reads are enough to succeed.
    if (!a_rSerializer.SerializeBool(&rRead.m_bExtremeUnlocked, nullptr) ||
        !a_rSerializer.SerializeUInt32(&rRead.m_uLastSlot, nullptr) ||
        (rRead.m_bProgressionRead && !a_rSerializer.SerializeObject(&rRead.m_oProgression, nullptr)))
    {
        m_oPendingRead.Drop();
        return false;
    }
    return true;
}

void oCQ1PlayerProfile::OnPostLoad(oISerializerPostLoad&)
{
    // Take hands over ownership, so the copy is destroyed when this function returns.
    const std::unique_ptr<oCQ1PlayerProfile> pRead = m_oPendingRead.Take();
    if (!pRead)
        return;
    m_bExtremeUnlocked = pRead->m_bExtremeUnlocked;
    m_uLastSlot = pRead->m_uLastSlot;
    if (pRead->m_bProgressionRead)
        m_oProgression.TakeValuesFrom(pRead->m_oProgression);
}
