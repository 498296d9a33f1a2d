/*
 * Describes the solver settings to the reflection system, copies them and moves them to and from a
 * serializer. The stream carries no member names, so Serialize relies purely on the order of its
 * calls and on the minor version to know which values are present. The minimums given to the
 * reflection system apply to editing; values read from a stream are limited separately at the end
 * of Serialize.
 */
#include "Engine/Entities/Action/oCRVOSettings.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCTMinMetaConstraint.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

#include <algorithm>

oMETA_CLASS_DEFINE_CONCRETE(oCRVOSettings, oCRVOSettings::ClassId, oISerializable, oEMetaRoute::Virtual)

    void oCRVOSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCRVOSettings;
    a_pClass->SetLabel(oSStringRef("RVO settings"));
    a_pClass->SetVersion(1, VersionMinor);
    struct oSRow
    {
        std::uint32_t m_uId;
        const char* m_szName;
        std::uint32_t m_uOffset;
    };
    // The six weights differ only in id, name and offset, so one loop registers them all as floats
    // under the same category.
    const oSRow aWeights[] = {
        {0x0E41CF22, "m_fPenetrationWeight", oMETA_OFFSETOF(C, m_fPenetrationWeight)},
        {0x0E41CF23, "m_fTOIWeight", oMETA_OFFSETOF(C, m_fTOIWeight)},
        {0x0E41CF24, "m_fSideWeight", oMETA_OFFSETOF(C, m_fSideWeight)},
        {0x0E41CF25, "m_fDVelWeight", oMETA_OFFSETOF(C, m_fDVelWeight)},
        {0x0E41CF26, "m_fDCurVelWeight", oMETA_OFFSETOF(C, m_fDCurVelWeight)},
        {0x0E41CF27, "m_fDNormVelWeight", oMETA_OFFSETOF(C, m_fDNormVelWeight)},
    };
    for (const oSRow& rRow : aWeights)
        oCreateMetaAttribute<float, C>(rRow.m_uId, oSStringRef(rRow.m_szName), rRow.m_uOffset)
            ->SetCategory(oSStringRef("Weight"));
    oIMetaField* pField = oCreateMetaAttribute<float, C>(0x0E41CF2B, oSStringRef("m_fVelocityScale"),
                                                         oMETA_OFFSETOF(C, m_fVelocityScale));
    pField->SetCategory(oSStringRef("Setup"));
    oAddMetaConstraint<oCTMinMetaConstraint<float>>(pField, 0.1f);
    pField = oCreateMetaAttribute<std::uint32_t, C>(0x0E41CF28, oSStringRef("m_uCellSideCount"),
                                                    oMETA_OFFSETOF(C, m_uCellSideCount));
    pField->SetCategory(oSStringRef("Setup"));
    oAddMetaConstraint<oCTMinMetaConstraint<unsigned int>>(pField, 2u);
    pField = oCreateMetaAttribute<float, C>(0x0E41CF29, oSStringRef("m_fBiasRatio"),
                                            oMETA_OFFSETOF(C, m_fBiasRatio));
    pField->SetCategory(oSStringRef("Setup"));
    pField = oCreateMetaAttribute<std::uint32_t, C>(0x0E41CF2A, oSStringRef("m_uAdaptiveIteration"),
                                                    oMETA_OFFSETOF(C, m_uAdaptiveIteration));
    pField->SetCategory(oSStringRef("Setup"));
    oAddMetaConstraint<oCTMinMetaConstraint<unsigned int>>(pField, 1u);
}

// Copies field by field, and the copy constructor goes through here too, so a new setting must be
// added to this list or copies will hold its default.
oCRVOSettings& oCRVOSettings::operator=(const oCRVOSettings& a_rOther)
{
    m_fPenetrationWeight = a_rOther.m_fPenetrationWeight;
    m_fTOIWeight = a_rOther.m_fTOIWeight;
    m_fSideWeight = a_rOther.m_fSideWeight;
    m_fDVelWeight = a_rOther.m_fDVelWeight;
    m_fDCurVelWeight = a_rOther.m_fDCurVelWeight;
    m_fDNormVelWeight = a_rOther.m_fDNormVelWeight;
    m_fVelocityScale = a_rOther.m_fVelocityScale;
    m_uCellSideCount = a_rOther.m_uCellSideCount;
    m_fBiasRatio = a_rOther.m_fBiasRatio;
    m_uAdaptiveIteration = a_rOther.m_uAdaptiveIteration;
    return *this;
}

bool oCRVOSettings::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const bool bWriting = s.IsWriting();
    // Writing uses the current minor version, so the newest layout is produced; reading follows
    // the version stored with the data.
    const std::uint32_t v = bWriting ? VersionMinor : s.GetClassVersion(ClassId).m_uMinor;
    // The value is read only to move past it; without this the following weights would be taken
    // from the wrong place.
    if (v == 2 || v == 3)
    {
        float fDropped = 0.0f;
        if (!s.SerializeFloat(&fDropped, ""))
            return false;
    }
    if (v >= 7 && !s.SerializeFloat(&m_fPenetrationWeight, nullptr))
        return false;
    // The version tests follow stream order, not age. A version 5 stream, for example, yields
    // these three weights, then the side count, the bias ratio and the grid count, and leaves the
    // other fields as they were.
    if (v >= 3 && (!s.SerializeFloat(&m_fTOIWeight, nullptr) || !s.SerializeFloat(&m_fSideWeight, nullptr) ||
                   !s.SerializeFloat(&m_fDVelWeight, nullptr)))
        return false;
    if (v >= 6 && !s.SerializeFloat(&m_fDCurVelWeight, nullptr))
        return false;
    if (v >= 8 && !s.SerializeFloat(&m_fDNormVelWeight, nullptr))
        return false;
    if (v >= 4)
    {
        if (!s.SerializeUInt32(&m_uCellSideCount, nullptr))
            return false;
        // Version 4 has a bool in the slot where later versions hold the bias ratio, so exactly
        // one of the two is read before the grid count.
        if (v == 4)
        {
            bool bDropped = false;
            if (!s.SerializeBool(&bDropped, ""))
                return false;
        }
        else if (!s.SerializeFloat(&m_fBiasRatio, nullptr))
            return false;
        if (!s.SerializeUInt32(&m_uAdaptiveIteration, nullptr))
            return false;
    }
    if (v >= 9 && !s.SerializeFloat(&m_fVelocityScale, nullptr))
        return false;
    // Limits are applied only after reading; writing stores the members unchanged. A read that
    // fails has returned before this point, with the fields read so far already replaced.
    if (!bWriting)
    {
        // A stored side of 0 or 1 becomes 2 and one of 500 becomes 64. At both upper limits a
        // solve works with 16 grids of 64 x 64 = 4096 cells.
        m_uCellSideCount = std::clamp(m_uCellSideCount, 2u, MaxCellSideCount);
        m_uAdaptiveIteration = std::clamp(m_uAdaptiveIteration, 1u, MaxAdaptiveIteration);
        // Not below the minimum, and never NaN.
        if (!(m_fVelocityScale >= MinVelocityScale))
            m_fVelocityScale = MinVelocityScale;
    }
    return true;
}
