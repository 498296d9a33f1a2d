/*
 * Builds, describes and loads the placed object that holds the quad tree and the shared parameters
 * of the RVO test agents. Registration ties members to an id, a name and an offset, while
 * Serialize relies purely on the order of its calls, so the two lists need not match in order. The
 * constructor fixes the extent of the tree before the object is used.
 */
#include "Engine/Entities/Action/oCRVOTestSceneGo.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

oMETA_CLASS_DEFINE_CONCRETE(oCRVOTestSceneGo, oCRVOTestSceneGo::ClassId, oCPosRotGo, oEMetaRoute::Virtual)

void oCRVOTestSceneGo::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCRVOTestSceneGo;
    a_pClass->SetLabel(oSStringRef("RVO Test Scene"));
    a_pClass->SetVersion(1, VersionMinor);
    // Test objects are not copyable: without a copy callback a copy request
    // stops with an error before anything is built.
    a_pClass->SetValueCallbacks(a_pClass->GetConstructCallback(), nullptr, a_pClass->GetDestroyCallback());
    oCreateMetaAttribute<oCRVOSettings, C>(0x0E41DEAB, oSStringRef("m_oRVOSettings"), oMETA_OFFSETOF(C, m_oRVOSettings));
    oCreateMetaAttribute<oCSteeringDef, C>(0x0E41DEA5, oSStringRef("m_oTargetSteering"),
                                           oMETA_OFFSETOF(C, m_oTargetSteering))
        ->SetCategory(oSStringRef("Agent Settings"));
    struct oSRow
    {
        std::uint32_t m_uId;
        const char* m_szName;
        std::uint32_t m_uOffset;
    };
    // These floats differ just in id, name and offset, so one loop registers them and gives them
    // the same category.
    const oSRow aRows[] = {
        {0x0E41DEA6, "m_fRadius", oMETA_OFFSETOF(C, m_fRadius)},
        {0x0E41DEA7, "m_fVelocityMax", oMETA_OFFSETOF(C, m_fVelocityMax)},
        {0x0E41DEA4, "m_fMinSteeringToMove", oMETA_OFFSETOF(C, m_fMinSteeringToMove)},
        {0x0E41DEA8, "m_fMinSpeedToMove", oMETA_OFFSETOF(C, m_fMinSpeedToMove)},
        {0x0E41DEA9, "m_fMaxSteeringToStop", oMETA_OFFSETOF(C, m_fMaxSteeringToStop)},
        {0x0E41DEAA, "m_fMaxSpeedToStop", oMETA_OFFSETOF(C, m_fMaxSpeedToStop)},
    };
    for (const oSRow& rRow : aRows)
        oCreateMetaAttribute<float, C>(rRow.m_uId, oSStringRef(rRow.m_szName), rRow.m_uOffset)
            ->SetCategory(oSStringRef("Agent Settings"));
}

oCRVOTestSceneGo::oCRVOTestSceneGo()
{
    // The root square runs from -1000 to 1000 on both axes, so it is 2000 units wide and centred
    // on the origin.
    m_oGpnRoot.SetRootBounds(oSQuadBox2{-1000.0f, -1000.0f, 1000.0f, 1000.0f});
    SetWantsGameUpdate(true);
}

bool oCRVOTestSceneGo::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const bool bWriting = s.IsWriting();
    // Writing uses the current minor, so the blocks below are stored in full. Reading uses the
    // minor found in the file: with minor 1 the radius and maximum speed are read, and the four
    // thresholds keep the values they had.
    const std::uint32_t uMinor = bWriting ? VersionMinor : s.GetClassVersion(ClassId).m_uMinor;
    // No names are passed, so a value is recognised by its place alone. Moving a call breaks
    // existing files; a new member belongs at the end under a higher minor.
    if (!oCPosRotGo::Serialize(s) || !s.SerializeObject(&m_oRVOSettings, nullptr) ||
        !s.SerializeObject(&m_oTargetSteering, nullptr))
        return false;
    if (uMinor >= 1 && (!s.SerializeFloat(&m_fRadius, nullptr) || !s.SerializeFloat(&m_fVelocityMax, nullptr)))
        return false;
    if (uMinor >= 2 &&
        (!s.SerializeFloat(&m_fMinSteeringToMove, nullptr) || !s.SerializeFloat(&m_fMinSpeedToMove, nullptr)))
        return false;
    // An older file ends here and counts as a success.
    return uMinor < 3 ||
           (s.SerializeFloat(&m_fMaxSteeringToStop, nullptr) && s.SerializeFloat(&m_fMaxSpeedToStop, nullptr));
}
