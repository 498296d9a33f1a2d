/*
 * Stores flag conditions for a GPN query and turns them into a tester. Serialize moves the data by
 * position, so reading and writing share one fixed order, and SetupTester later hands the same
 * vectors to an oCGpnFlagTester.
 */
#include "Engine/Entities/Perception/oCGpnFilter.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Engine/Entities/Perception/oCGpnFlagTester.h"

oMETA_CLASS_DEFINE_CONCRETE(oCGpnFilterCustomFlag, oCGpnFilterCustomFlag::ClassId, oISerializable,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCGpnFilter, oCGpnFilter::ClassId, oISerializable, oEMetaRoute::Virtual)

void oCGpnFilterCustomFlag::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Gpn Filter Custom Flag"));
    a_pClass->SetVersion(1, VersionMinor);
}

bool oCGpnFilterCustomFlag::Serialize(oISerializer& a_rSerializer)
{
    // The order is the stored layout, and a failed flag stops the call before the bool is touched.
    return m_oFlag.Serialize(a_rSerializer) && a_rSerializer.SerializeBool(&m_bInclude, nullptr);
}

void oCGpnFilter::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Gpn Filter"));
    a_pClass->SetVersion(1, VersionMinor);
}

bool oCGpnFilter::Serialize(oISerializer& a_rSerializer)
{
    // Writing uses the current minor version; reading uses the one recorded in the data, which
    // decides whether named flags follow.
    const std::uint32_t uVersion =
        a_rSerializer.IsWriting() ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!a_rSerializer.SerializeInt32(&m_iGpnId, nullptr) ||
        !oTSerializeVector(a_rSerializer, m_vAnyConditions, nullptr) ||
        !oTSerializeVector(a_rSerializer, m_vAllConditions, nullptr))
        return false;
    if (uVersion < 1)
    {
        // Data of version 1.0 holds no named flags, so those left from an earlier use of this
        // object are dropped.
        m_vCustomFlags.Clear();
        return true;
    }
    return oTSerializeVector(a_rSerializer, m_vCustomFlags, nullptr);
}

void oCGpnFilter::SetupTester(oCGpnFlagTester& a_rTester) const
{
    // Setup rebuilds the bit masks but leaves the Id lists alone, so the loop below appends to
    // whatever Ids the tester already holds.
    a_rTester.Setup(m_vAnyConditions, m_vAllConditions);
    for (std::uint32_t i = 0; i < m_vCustomFlags.Count(); ++i)
    {
        if (m_vCustomFlags[i].m_bInclude)
            a_rTester.AddRequiredId(m_vCustomFlags[i].m_oFlag.GetHash());
        else
            a_rTester.AddExcludedId(m_vCustomFlags[i].m_oFlag.GetHash());
    }
}
