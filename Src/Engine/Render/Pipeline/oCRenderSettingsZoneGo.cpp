/*
 * Fades linked settings objects in and out according to where the scene's viewpoint lies relative
 * to an oriented box. Each linked object gets one user at the same index, created and given its
 * owner at registration and again at game start. Every GameUpdate turns the viewpoint into a
 * weight with ComputeWeight and passes all users to the pipeline's SetSettingsUsers, which
 * attaches them while the weight is above zero. GameStop detaches and destroys them. The world
 * matrix and box corners are cached, so placement changes go through RebuildTransform.
 */
#include "Engine/Render/Pipeline/oCRenderSettingsZoneGo.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oVectorSerialize.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Render/Pipeline/oCRenderPipeline.h"
#include "Engine/Render/Pipeline/oMainRenderView.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCRenderSettingsZoneGo, oCRenderSettingsZoneGo::ClassId, oCDynPosRotGo,
                            oEMetaRoute::Virtual)

namespace oSettingsZoneImpl
{
const oCColor s_cBoxColor{0.2f, 0.8f, 1.0f, 1.0f};
const oCColor s_cFadeColor{0.2f, 0.5f, 0.7f, 1.0f};

// The value clamped into [a_fMin, a_fMax], written out so that a box whose
// minimum lies above its maximum still gives one answer.
float ClampInto(float a_fValue, float a_fMin, float a_fMax)
{
    return a_fValue < a_fMin ? a_fMin : (a_fValue > a_fMax ? a_fMax : a_fValue);
}

// Clamping gives the nearest point of a box centred on the origin, and the distance to it is 0
// inside. For half sizes of 1 and the point (4, 5, 0) the differences are 3, 4 and 0, so the
// result is 5.
float DistanceToBox(const oCVec3& a_rv3Point, const oCVec3& a_rv3Half)
{
    const float fDx = a_rv3Point.m_fX - ClampInto(a_rv3Point.m_fX, -a_rv3Half.m_fX, a_rv3Half.m_fX);
    const float fDy = a_rv3Point.m_fY - ClampInto(a_rv3Point.m_fY, -a_rv3Half.m_fY, a_rv3Half.m_fY);
    const float fDz = a_rv3Point.m_fZ - ClampInto(a_rv3Point.m_fZ, -a_rv3Half.m_fZ, a_rv3Half.m_fZ);
    return std::sqrt(fDx * fDx + fDy * fDy + fDz * fDz);
}

bool Within(float a_fValue, float a_fHalf)
{
    return a_fValue >= -a_fHalf && a_fValue <= a_fHalf;
}

float FadeWeight(float a_fRatio)
{
    // Falls linearly from 1 to 0 as the ratio goes from 0 to 1: 0.25 gives 0.75, and 1 or more
    // gives 0. A negative ratio, which slab mode produces inside the box, gives full weight.
    return a_fRatio > 0.0f ? 1.0f - (a_fRatio < 1.0f ? a_fRatio : 1.0f) : 1.0f;
}
} // namespace oSettingsZoneImpl

void oCRenderSettingsZoneGo::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Render Settings Zone"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCRenderSettingsZoneGo::oCRenderSettingsZoneGo()
{
    m_lSettingsObjects.SetOwner(static_cast<oIGoPtrOwner*>(this));
    SetWantsGameUpdate(true);
    RebuildTransform();
}

oCRenderSettingsZoneGo::~oCRenderSettingsZoneGo()
{
    // The users' destructors take them off their stacks.
    m_vUsers.Clear();
}

bool oCRenderSettingsZoneGo::Serialize(oISerializer& a_rSerializer)
{
    if (!oCDynPosRotGo::Serialize(a_rSerializer))
        return false;
    const bool bWriting = a_rSerializer.IsWriting();
    const std::uint32_t uMinor = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!a_rSerializer.SerializeFloat(&m_v3Size.m_fX, nullptr) || !a_rSerializer.SerializeFloat(&m_v3Size.m_fY, nullptr) ||
        !a_rSerializer.SerializeFloat(&m_v3Size.m_fZ, nullptr) || !a_rSerializer.SerializeFloat(&m_fBlendDistance, nullptr) ||
        !a_rSerializer.SerializeObject(&m_lSettingsObjects, nullptr))
        return false;
    // Data of minor 0 has no slab flag, so m_bSlabMode keeps the value it had.
    if (uMinor >= 1 && !a_rSerializer.SerializeBool(&m_bSlabMode, nullptr))
        return false;
    if (!bWriting)
        RebuildTransform();
    return true;
}

void oCRenderSettingsZoneGo::RebuildTransform()
{
    m_m4World.SetRotationTranslation(m_v3DynPosition, m_qDynRotation);
    // GetBounds and DebugDraw use these cached corners, while the weight is computed from m_v3Size
    // directly. After changing the size, call this again or the two will disagree.
    m_v3BoxMax = m_v3Size * 0.5f;
    m_v3BoxMin = m_v3BoxMax * -1.0f;
}

float oCRenderSettingsZoneGo::ComputeWeight(const oCMatrix4& a_rm4Frame, const oCVec3& a_rv3Size, float a_fBlendDistance,
                                            bool a_bSlabMode, const oCVec3& a_rv3Point)
{
    using namespace oSettingsZoneImpl;
    const oCVec3 v3Offset = a_rv3Point - a_rm4Frame.GetTranslation();
    float afLocal[3];
    for (int i = 0; i < 3; ++i)
    {
        const oCVec3 v3Axis = a_rm4Frame.GetRow(i);
        const float fLength2 = oCVec3::Dot(v3Axis, v3Axis);
        // Written as a negation so that a NaN length is rejected along with a zero one, before the
        // division below.
        if (!(fLength2 > 0.0f))
            return 0.0f;
        // Dividing by the squared length undoes any scale in the row: with an axis of length 2 and
        // an offset of 4 along it, the dot product is 8 and the local coordinate 8 / 4 = 2. This
        // inverts the frame only while its rows are perpendicular.
        afLocal[i] = oCVec3::Dot(v3Offset, v3Axis) / fLength2;
    }
    const oCVec3 v3Local(afLocal[0], afLocal[1], afLocal[2]);
    const oCVec3 v3Half = a_rv3Size * 0.5f;
    float fWeight = 0.0f;
    // Slab mode fades along local X alone and cuts off hard at the Y and Z faces. With a half size
    // of 5 and a distance of 2, X = 6 gives (6 - 5) / 2 = 0.5 and so a weight of 0.5. The flag
    // matters only for a positive distance.
    if (a_fBlendDistance > 0.0f && a_bSlabMode)
    {
        if (Within(v3Local.m_fY, v3Half.m_fY) && Within(v3Local.m_fZ, v3Half.m_fZ))
            fWeight = FadeWeight((std::fabs(v3Local.m_fX) - v3Half.m_fX) / a_fBlendDistance);
    }
    else if (a_fBlendDistance > 0.0f)
        fWeight = FadeWeight(DistanceToBox(v3Local, v3Half) / a_fBlendDistance);
    else if (a_fBlendDistance < 0.0f)
    {
        // A negative distance fades inwards: weight is full in a smaller inner box and reaches 0
        // at the faces of the real one. With a half size of 5 and a distance of -2 the inner half
        // size is 3, so X = 4 on the axis gives 1 / 2 and a weight of 0.5. A box too thin to hold
        // an inner box has no weight anywhere.
        const float fFade = -a_fBlendDistance;
        const oCVec3 v3Inner(v3Half.m_fX - fFade, v3Half.m_fY - fFade, v3Half.m_fZ - fFade);
        // Empty along an axis: its maximum is not above its minimum.
        if (v3Inner.m_fX > 0.0f && v3Inner.m_fY > 0.0f && v3Inner.m_fZ > 0.0f)
            fWeight = FadeWeight(DistanceToBox(v3Local, v3Inner) / fFade);
    }
    else if (a_fBlendDistance == 0.0f)
        fWeight = Within(v3Local.m_fX, v3Half.m_fX) && Within(v3Local.m_fY, v3Half.m_fY) &&
                          Within(v3Local.m_fZ, v3Half.m_fZ)
                      ? 1.0f
                      : 0.0f;
    // Sizes and distances come from files: a result that is not a number
    // (infinite sizes, a NaN distance) contributes nothing.
    return fWeight >= 0.0f && fWeight <= 1.0f ? fWeight : 0.0f;
}

float oCRenderSettingsZoneGo::GetWeightAt(const oCVec3& a_rv3Point) const
{
    return ComputeWeight(m_m4World, m_v3Size, m_fBlendDistance, m_bSlabMode, a_rv3Point);
}

void oCRenderSettingsZoneGo::DetachAndResizeUsers(std::uint32_t a_uCount)
{
    // All users leave their stacks before the list changes, because a stack knows them by address
    // and resizing may move them. A copied user starts detached, so a move would not carry the
    // link over.
    for (oCRenderPipelineSettingsUser& rUser : m_vUsers)
        if (oCRenderPipelineSettingsStack* pStack = rUser.GetStack())
            pStack->RemoveUser(&rUser);
    while (m_vUsers.Count() > a_uCount)
        m_vUsers.RemoveAt(m_vUsers.Count() - 1);
    while (m_vUsers.Count() < a_uCount)
        m_vUsers.Add(oCRenderPipelineSettingsUser());
}

void oCRenderSettingsZoneGo::PointUsersToTargets()
{
    for (std::uint32_t i = 0; i < m_vUsers.Count(); ++i)
    {
        // A link without a target leaves its user without an owner, and SetSettingsUsers passes
        // over such a user. The slot stays, so user and link indices keep matching.
        oCRenderSettingsGo* pTarget = i < m_lSettingsObjects.Count() ? m_lSettingsObjects.GetTarget(i) : nullptr;
        m_vUsers[i].m_pOwner = pTarget;
    }
}

void oCRenderSettingsZoneGo::GameRegister()
{
    oCDynPosRotGo::GameRegister();
    RebuildTransform();
    m_lSettingsObjects.LinkAll();
}

void oCRenderSettingsZoneGo::OnPostGameRegister()
{
    oCDynPosRotGo::OnPostGameRegister();
    m_lSettingsObjects.ResolveAll();
    // The users are built here and not in GameRegister, since the links are resolved only just
    // above.
    DetachAndResizeUsers(m_lSettingsObjects.Count());
    PointUsersToTargets();
}

void oCRenderSettingsZoneGo::GameUnregister()
{
    m_lSettingsObjects.UnlinkAll();
    ResetDynamic();
    oCDynPosRotGo::GameUnregister();
}

void oCRenderSettingsZoneGo::GameStart()
{
    oCDynPosRotGo::GameStart();
    m_bInside = false;
    DetachAndResizeUsers(m_lSettingsObjects.Count());
    // Users made here would have no owner: every user takes its object
    // again (GameStop destroyed the users of an earlier run).
    PointUsersToTargets();
    // The users are already detached at this point, so zeroing the weights marks no stack dirty.
    // The first GameUpdate decides whether they attach.
    for (oCRenderPipelineSettingsUser& rUser : m_vUsers)
        rUser.SetWeight(0.0f);
}

void oCRenderSettingsZoneGo::GameUpdate(const oSTime& a_rTime)
{
    oCDynPosRotGo::GameUpdate(a_rTime);
    oCRenderPipeline* pPipeline = oGetMainRenderPipeline();
    oCGameScene* pScene = GetScene();
    if (pPipeline == nullptr || pScene == nullptr)
        return;
    const float fWeight = GetWeightAt(pScene->GetViewpointPosition());
    m_bInside = fWeight > 0.0f;
    // Calling this every frame is cheap while nothing changes: attached users are not added again
    // and an equal weight leaves the stack clean. Once the weight drops to 0, the same call
    // detaches them.
    pPipeline->SetSettingsUsers(m_vUsers, m_bInside, fWeight);
}

void oCRenderSettingsZoneGo::GameStop()
{
    // This must come before the list is cleared, while the users still exist for the pipeline to
    // walk.
    if (oCRenderPipeline* pPipeline = oGetMainRenderPipeline())
        pPipeline->DetachSettingsUsers(m_vUsers);
    m_bInside = false;
    // A user left on another stack (the main view changed) leaves it as it
    // is destroyed.
    m_vUsers.Clear();
    ResetDynamic();
    oCDynPosRotGo::GameStop();
}

void oCRenderSettingsZoneGo::SetPosition(const oCVec3& a_rv3Position)
{
    oCDynPosRotGo::SetPosition(a_rv3Position);
    // The weight, bounds and debug boxes all read the cached matrix, which would otherwise stay at
    // the former place.
    RebuildTransform();
}

void oCRenderSettingsZoneGo::SetRotation(const oCQuaternion& a_rqRotation)
{
    oCDynPosRotGo::SetRotation(a_rqRotation);
    RebuildTransform();
}

void oCRenderSettingsZoneGo::GetBounds(oCBox3& a_rOut) const
{
    const float fMax = 3.4028235e38f;
    // The box starts inside out, so the first corner replaces both limits.
    a_rOut.m_v3Min = oCVec3(fMax, fMax, fMax);
    a_rOut.m_v3Max = oCVec3(-fMax, -fMax, -fMax);
    for (int i = 0; i < 8; ++i)
    {
        // Each bit of i picks the maximum or minimum on one axis; i = 5, binary 101, takes maximum
        // X, minimum Y and maximum Z. The corners are those of the box itself, so an outward fade
        // reaches beyond these bounds.
        const oCVec3 v3Corner((i & 1) ? m_v3BoxMax.m_fX : m_v3BoxMin.m_fX, (i & 2) ? m_v3BoxMax.m_fY : m_v3BoxMin.m_fY,
                              (i & 4) ? m_v3BoxMax.m_fZ : m_v3BoxMin.m_fZ);
        const oCVec3 v3World = m_m4World.GetRow(0) * v3Corner.m_fX + m_m4World.GetRow(1) * v3Corner.m_fY +
                               m_m4World.GetRow(2) * v3Corner.m_fZ + m_m4World.GetTranslation();
        a_rOut.m_v3Min = oCVec3(std::fmin(a_rOut.m_v3Min.m_fX, v3World.m_fX), std::fmin(a_rOut.m_v3Min.m_fY, v3World.m_fY),
                                std::fmin(a_rOut.m_v3Min.m_fZ, v3World.m_fZ));
        a_rOut.m_v3Max = oCVec3(std::fmax(a_rOut.m_v3Max.m_fX, v3World.m_fX), std::fmax(a_rOut.m_v3Max.m_fY, v3World.m_fY),
                                std::fmax(a_rOut.m_v3Max.m_fZ, v3World.m_fZ));
    }
}

void oCRenderSettingsZoneGo::DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions)
{
    oCDynPosRotGo::DebugDraw(a_rDrawer, a_rOptions);
    a_rDrawer.DrawPlacedBox(m_v3BoxMin, m_v3BoxMax, m_m4World, oSettingsZoneImpl::s_cBoxColor);
    if (m_fBlendDistance == 0.0f)
        return;
    const float fGrow = m_fBlendDistance;
    const oCVec3 v3Grow(fGrow, m_bSlabMode ? 0.0f : fGrow, m_bSlabMode ? 0.0f : fGrow);
    // For a positive distance the second box marks the reach of the fade along the axes. Outside
    // slab mode the true limit is rounded at the corners: with half size 1 and distance 1, the
    // drawn corner (2, 2, 2) is about 1.73 from the box and already has no weight.
    a_rDrawer.DrawPlacedBox(m_v3BoxMin - v3Grow, m_v3BoxMax + v3Grow, m_m4World, oSettingsZoneImpl::s_cFadeColor);
}

void oCRenderSettingsZoneGo::GetDisplayName(oCString& a_rOut) const
{
    // An unnamed zone borrows the name of its first linked object. The count is tested before
    // GetTarget(0), and an unresolved first link falls back to the base name.
    if (GetName().IsEmpty() && m_lSettingsObjects.Count() != 0)
        if (const oCRenderSettingsGo* pFirst = m_lSettingsObjects.GetTarget(0))
        {
            pFirst->GetDisplayName(a_rOut);
            return;
        }
    oCDynPosRotGo::GetDisplayName(a_rOut);
}
