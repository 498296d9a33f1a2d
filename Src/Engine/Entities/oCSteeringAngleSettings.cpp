/*
 * Describes the steering limits to the editor and reads or writes them in a fixed, unnamed order.
 * Registration walks a table for the four floats and adds the flag separately; reading then
 * adjusts values from older minors.
 */
#include "Engine/Entities/oCSteeringAngleSettings.h"

#include "Kernel/Math/oSUnit.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCTClampMetaConstraint.h"
#include "Common/Reflection/oMetaFieldUnit.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

#include <algorithm>

oMETA_CLASS_DEFINE_CONCRETE(oCSteeringAngleSettings, oCSteeringAngleSettings::ClassId, oISerializable,
                            oEMetaRoute::Virtual)

void oCSteeringAngleSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCSteeringAngleSettings;
    a_pClass->SetLabel(oSStringRef("Steering Angle settings"));
    a_pClass->SetVersion(1, VersionMinor);
    struct oSRow
    {
        std::uint32_t m_uId;
        const char* m_szName;
        const char* m_szLabel;
        std::uint32_t m_uOffset;
        const oSUnit* m_pUnit;
        float m_fMin;
        float m_fMax;
    };
    // One row per float: identifier, names, offset, unit and editor range. The identifiers run on
    // from 0x0E41D418, and the flag registered after the loop takes the next one.
    const oSRow aRows[] = {
        {0x0E41D418, "m_fMaxSpeed", "Angle speed", oMETA_OFFSETOF(C, m_fMaxSpeed),
         oSUnit::Find("Angular speed", "rad/s"), 0.0f, 10000.0f},
        {0x0E41D419, "m_fMaxAcc", "Max Angle Acc", oMETA_OFFSETOF(C, m_fMaxAcc),
         oSUnit::Find("Angular acceleration", "rad/s2"), 0.0f, 10000.0f},
        {0x0E41D41A, "m_fBrakeDist", "Brake angle", oMETA_OFFSETOF(C, m_fBrakeDist), oSUnit::Find("Angle", "rad"),
         0.0f, 3.1415927f},
        {0x0E41D41B, "m_fSteeringRatio", "Weight", oMETA_OFFSETOF(C, m_fSteeringRatio), nullptr, 0.01f, 100.0f},
    };
    for (const oSRow& rRow : aRows)
    {
        oIMetaField* pField = oCreateMetaAttribute<float, C>(rRow.m_uId, oSStringRef(rRow.m_szName), rRow.m_uOffset);
        pField->SetLabel(oSStringRef(rRow.m_szLabel));
        // The ratio has no unit, and a failed lookup is skipped the same way.
        if (rRow.m_pUnit != nullptr)
            oSetMetaFieldUnit(pField, rRow.m_pUnit);
        oAddMetaConstraint<oCTClampMetaConstraint<float>>(pField, rRow.m_fMin, rRow.m_fMax);
    }
    oCreateMetaAttribute<bool, C>(0x0E41D41C, oSStringRef("m_bClampToTarget"), oMETA_OFFSETOF(C, m_bClampToTarget));
}

bool oCSteeringAngleSettings::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    // Writing uses the current minor, so the flag is included in what is written.
    const std::uint32_t uVersion = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    // The order here is the file format, since no names are passed. A failure returns at once,
    // leaving the floats already read in place and the adjustments below undone.
    if (!a_rSerializer.SerializeFloat(&m_fMaxSpeed, nullptr) || !a_rSerializer.SerializeFloat(&m_fMaxAcc, nullptr) ||
        !a_rSerializer.SerializeFloat(&m_fBrakeDist, nullptr) ||
        !a_rSerializer.SerializeFloat(&m_fSteeringRatio, nullptr))
        return false;
    // For minors 0 and 1 the flag keeps whatever the object held before the read.
    if (uVersion >= 2 && !a_rSerializer.SerializeBool(&m_bClampToTarget, nullptr))
        return false;
    // The adjustments below apply to loaded values only; saving must not alter the live settings.
    if (bWriting)
        return true;
    // A stored ratio of 80 becomes 50, while 20 stays 20.
    if (uVersion == 0)
        m_fSteeringRatio = std::min(m_fSteeringRatio, DefaultSteeringRatio);
    // The stored acceleration was still read above, because skipping it would shift the fields
    // that follow.
    if (uVersion <= 1)
        m_fMaxAcc = DefaultMaxAcc;
    return true;
}
