#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oCVec3.h"

#include <cstdint>

class oIDebugDrawer;
struct oSGpnNode;

// One steering influence (class 0x0C3A8FA9, "Steering settings", 1.0): the
// zone around an agent where it acts (the full circle, or a sector of the
// angle along the agent's facing, of the radius), its weight and the most a
// steering vector it makes may measure (0: no bound).
//
// Stored form (no member names): the full-circle switch, then the angle,
// radius, weight and bound, for every version. The editor keeps the angle
// within 0 and 2 pi; a file's value is taken as it stands.
class oCSteeringDef : public oISerializable
{
    oMETA_CLASS_DECLARE(oCSteeringDef);

public:
    static constexpr std::uint32_t ClassId = 0x0C3A8FA9;
    static constexpr float FullAngle = 6.2831855f;
    // A bound at or below this is none.
    static constexpr float SecurityEpsilon = 1e-7f;

    oMETA_CLASS_VIRTUALS() static void RegisterMembers(oCMetaClass* a_pClass);

    oCSteeringDef() = default;
    oCSteeringDef(const oCSteeringDef& a_rOther)
        : oISerializable(), m_bFullCircle(a_rOther.m_bFullCircle), m_fAngle(a_rOther.m_fAngle),
          m_fRadius(a_rOther.m_fRadius), m_fWeight(a_rOther.m_fWeight), m_fSecurity(a_rOther.m_fSecurity)
    {
    }
    oCSteeringDef& operator=(const oCSteeringDef& a_rOther)
    {
        m_bFullCircle = a_rOther.m_bFullCircle;
        m_fAngle = a_rOther.m_fAngle;
        m_fRadius = a_rOther.m_fRadius;
        m_fWeight = a_rOther.m_fWeight;
        m_fSecurity = a_rOther.m_fSecurity;
        return *this;
    }

    bool Serialize(oISerializer& a_rSerializer) override;

    // The vector times the weight, shortened to the bound when it has one
    // and is longer.
    oCVec3 ApplyWeight(const oCVec3& a_v3Vector) const;
    bool HasSecurity() const { return m_fSecurity > SecurityEpsilon; }

    // How the zone is drawn.
    struct oSDrawArgs
    {
        const oSGpnNode* m_pNode = nullptr;
        oCColor m_cColor = oCColor(1.0f, 1.0f, 1.0f, 1.0f);
    };
    // The zone around the node in the horizontal plane: the radius, plus the
    // node's own when it has one; a circle about the up axis, or the sector
    // of the angle along the node's direction.
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oSGpnNode& a_rNode, const oCColor& a_cColor) const;
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oSDrawArgs& a_rArgs) const;

    bool m_bFullCircle = true;
    float m_fAngle = FullAngle;
    float m_fRadius = 10.0f;
    float m_fWeight = 1.0f;
    float m_fSecurity = 0.0f;
};
