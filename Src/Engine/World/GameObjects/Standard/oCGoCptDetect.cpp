/*
 * Holds a target pointer, a volume and the matrix that places the volume, and loads, checks and
 * draws them. The target is linked from start to stop, while the matrix is used as stored, both by
 * the check and by the drawing. Nothing here tests the target against the volume.
 */
#include "Engine/World/GameObjects/Standard/oCGoCptDetect.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Engine/World/GameObjects/Bindings/oGoMemberRegistration.h"
#include "Engine/World/GameObjects/oCGameObject.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCGoCptDetect, oCGoCptDetect::ClassId, oCGoComponent, oEMetaRoute::Virtual)

    void oCGoCptDetect::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCGoCptDetect;
    const oSGoClassRow* pRow = oRegisterGoClassIdentity(a_pClass);
    oAddGoTableAttribute<oCExtentUnion, C>(pRow, "m_oExtent", oMETA_OFFSETOF(C, m_oExtent));
    oAddGoTableAttribute<oCTGoPtrImpl<oCGameObject>, C>(pRow, "m_pTarget", oMETA_OFFSETOF(C, m_pTarget));
}

oCGoCptDetect::oCGoCptDetect() : m_pTarget(static_cast<oIGoPtrOwner*>(this))
{
    m_oExtent.SetBox(oCVec3(1.0f, 0.5f, 1.0f));
}

bool oCGoCptDetect::Serialize(oISerializer& a_rSerializer)
{
    if (!oCGoComponent::Serialize(a_rSerializer) || !m_pTarget.Serialize(a_rSerializer) ||
        !m_oExtent.Serialize(a_rSerializer))
        return false;
    // Row by row: index 6 is row 1, column 2. A failure midway leaves the earlier floats already
    // read.
    for (int i = 0; i < 16; ++i)
        if (!a_rSerializer.SerializeFloat(&m_m4Matrix.At(i / 4, i % 4), "value[]"))
            return false;
    return true;
}

bool oCGoCptDetect::IsOrthonormal(const oCMatrix4& a_rm4Matrix)
{
    // The tolerance applies to the squared length, so it is about half as wide on the length:
    // 1.0004 gives 1.0008 and passes, 1.001 gives 1.002 and fails. Row 3 is not looked at, and a
    // mirrored frame passes as well.
    constexpr float fTolerance = 0.001f;
    const oCVec3 av3Rows[3] = {a_rm4Matrix.GetRow(0), a_rm4Matrix.GetRow(1), a_rm4Matrix.GetRow(2)};
    for (int i = 0; i < 3; ++i)
    {
        // Written so that a value that is not a number fails.
        if (!(std::fabs(av3Rows[i].SquaredLength() - 1.0f) <= fTolerance))
            return false;
        // The modulo closes the cycle, giving the pairs 0-1, 1-2 and 2-0.
        if (!(std::fabs(oCVec3::Dot(av3Rows[i], av3Rows[(i + 1) % 3])) < fTolerance))
            return false;
    }
    return true;
}

void oCGoCptDetect::CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport)
{
    oCGoComponent::CheckData(a_uLevel, a_rReport);
    if (a_uLevel != 0)
        return;
    m_pTarget.ReportEmpty(a_rReport, oSStringRef("Detector has unknown target"), GetOwnerObject());
    if (!IsOrthonormal(m_m4Matrix))
        a_rReport.AddEntry(1, oCString("Transform is not orthonormal"), 0, nullptr).m_pObject =
            GetOwnerObject();
}

void oCGoCptDetect::GameStart()
{
    oCGoComponent::GameStart();
    // A target that is already linked is kept rather than linked a second time.
    if (!m_pTarget.GetTarget())
        m_pTarget.Link(oEGoPtrLinkReason::Link);
}

void oCGoCptDetect::GameStop()
{
    m_pTarget.Unlink();
    oCGoComponent::GameStop();
}

void oCGoCptDetect::DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions)
{
    const bool bHighlighted = a_rOptions.m_u8DrawBounds != 0 || a_rOptions.m_u8Selected != 0;
    m_oExtent.DebugDraw(a_rDrawer, m_m4Matrix, a_rOptions.m_cColor, bHighlighted);
}
