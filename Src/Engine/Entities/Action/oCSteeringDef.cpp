/*
 * Registers, stores, applies and draws one steering influence. ApplyWeight turns a raw steering
 * vector into the weighted and bounded one, and the drawing shows the zone set by the radius and
 * angle. The members are public plain values, so the bound is tested at the moment of use and not
 * when it is set.
 */
#include "Engine/Entities/Action/oCSteeringDef.h"

#include "Kernel/Diagnostics/oDebugShapes.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oSUnit.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCTClampMetaConstraint.h"
#include "Common/Reflection/oMetaFieldUnit.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Entities/Perception/oSGpnNode.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCSteeringDef, oCSteeringDef::ClassId, oISerializable, oEMetaRoute::Virtual)

    void oCSteeringDef::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCSteeringDef;
    a_pClass->SetLabel(oSStringRef("Steering settings"));
    a_pClass->SetVersion(1, 0);
    oIMetaField* pField = oCreateMetaAttribute<bool, C>(0x0E41CF04, oSStringRef("m_bFullCircle"),
                                                        oMETA_OFFSETOF(C, m_bFullCircle));
    pField->SetLabel(oSStringRef("Full circle"));
    struct oSRow
    {
        std::uint32_t m_uId;
        const char* m_szName;
        const char* m_szLabel;
        std::uint32_t m_uOffset;
        const oSUnit* m_pUnit;
    };
    // A row carries what differs between the float members; the weight and the bound have no unit,
    // hence the null entries.
    const oSRow aRows[] = {
        {0x0E41CF03, "m_fAngle", "Angle", oMETA_OFFSETOF(C, m_fAngle), oSUnit::Find("Angle", "rad")},
        {0x0E41CF05, "m_fRadius", "Radius", oMETA_OFFSETOF(C, m_fRadius), oSUnit::Find("Distance", "m")},
        {0x0E41CF06, "m_fWeight", "Weight", oMETA_OFFSETOF(C, m_fWeight), nullptr},
        {0x0E41CF07, "m_fSecurity", "Security (Max)", oMETA_OFFSETOF(C, m_fSecurity), nullptr},
    };
    for (const oSRow& rRow : aRows)
    {
        pField = oCreateMetaAttribute<float, C>(rRow.m_uId, oSStringRef(rRow.m_szName), rRow.m_uOffset);
        pField->SetLabel(oSStringRef(rRow.m_szLabel));
        if (rRow.m_pUnit != nullptr)
            oSetMetaFieldUnit(pField, rRow.m_pUnit);
        // The angle alone is limited, to the range from 0 to a full turn.
        if (rRow.m_uId == 0x0E41CF03)
            oAddMetaConstraint<oCTClampMetaConstraint<float>>(pField, 0.0f, FullAngle);
    }
}

bool oCSteeringDef::Serialize(oISerializer& a_rSerializer)
{
    // The chain stops at the first value that fails, leaving the later members as they were. The
    // order of the calls is the stored format.
    return a_rSerializer.SerializeBool(&m_bFullCircle, nullptr) &&
           a_rSerializer.SerializeFloat(&m_fAngle, nullptr) &&
           a_rSerializer.SerializeFloat(&m_fRadius, nullptr) &&
           a_rSerializer.SerializeFloat(&m_fWeight, nullptr) &&
           a_rSerializer.SerializeFloat(&m_fSecurity, nullptr);
}

oCVec3 oCSteeringDef::ApplyWeight(const oCVec3& a_v3Vector) const
{
    // With weight 2 the vector (3, 0, 4) becomes (6, 0, 8), of length 10. A bound of 5 then scales
    // it by 5 / 10, giving (3, 0, 4) again; a bound of 12 leaves it at length 10.
    oCVec3 v3 = a_v3Vector * m_fWeight;
    if (!HasSecurity())
        return v3;
    const float fLength = std::sqrt(oCVec3::Dot(v3, v3));
    // The bound is above zero here, so a longer vector has a length above zero and the division is
    // defined. Scaling by one factor keeps the direction.
    if (fLength > m_fSecurity)
        v3 = v3 * (m_fSecurity / fLength);
    return v3;
}

void oCSteeringDef::DebugDraw(oIDebugDrawer& a_rDrawer, const oSGpnNode& a_rNode,
                              const oCColor& a_cColor) const
{
    // The zone is measured from the rim of the node: a radius of 10 around a node of radius 0.5 is
    // drawn at 10.5.
    const float fRadius = m_fRadius + (a_rNode.m_bHasRadius ? a_rNode.m_fRadius : 0.0f);
    if (m_bFullCircle)
        a_rDrawer.DrawCircleAbout(a_rNode.m_v3Position, fRadius, oCVec3(0.0f, 1.0f, 0.0f), a_cColor);
    else
        oDrawDebugArc(a_rDrawer, a_rNode.m_v3Position, a_rNode.m_v3Direction, a_cColor, fRadius, m_fAngle);
}

void oCSteeringDef::DebugDraw(oIDebugDrawer& a_rDrawer, const oSDrawArgs& a_rArgs) const
{
    // Without a node there is no place to draw at, so the call does nothing.
    if (a_rArgs.m_pNode != nullptr)
        DebugDraw(a_rDrawer, *a_rArgs.m_pNode, a_rArgs.m_cColor);
}
