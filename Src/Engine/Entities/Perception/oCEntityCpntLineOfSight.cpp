/*
 * Computes the region visible from a viewpoint and shows it as a flat fan mesh. The settings class
 * reads versioned data and creates the component. Rebuild is the centre: it collects the occluder
 * segments in range, has CastToward send a pair of rays at the distinct end points and at four
 * fixed corners, sorts the resulting points by angle and hands them to the mesh. Rays are tested
 * either against direction bins filled by BinSegments or by a traverser in the scene's tree.
 * Rebuild uses the node and mesh made at spawn and the radius, locator and tree bound when links
 * are resolved, so both come before activation.
 */
#include "Engine/Entities/Perception/oCEntityCpntLineOfSight.h"

#include "Common/Files/oCDebugDrawFlagsMgr.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Engine/Entities/Perception/oCLosSceneContext.h"
#include "Engine/Entities/oCEntitySceneContext.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scene/oOwnedNodeDelete.h"
#include "Engine/World/Scene/oIGameScene.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntLineOfSightSettings, oCEntityCpntLineOfSightSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntLineOfSight, oCEntityCpntLineOfSight::ClassId, oIEntityCpnt,
                            oEMetaRoute::Virtual)

namespace
{
constexpr float s_fSqrt2 = 1.41421356f;
constexpr float s_fPi = 3.14159265f;
constexpr std::uint32_t s_uAngleBins = 2048;

// The bin of a direction angle (any finite angle; wraps).
std::uint32_t AngleBin(float a_fAngle)
{
    // Maps -pi..pi onto 0..2048, so a bin is about 0.003 radians wide. The floor then takes off
    // whole turns, which lets callers pass sums such as theta + delta that run past pi.
    float f = (a_fAngle + s_fPi) * (float(s_uAngleBins) / (2.0f * s_fPi));
    f = f - float(s_uAngleBins) * std::floor(f / float(s_uAngleBins));
    const std::uint32_t u = std::uint32_t(f);
    // Rounding can give exactly 2048: a value just below zero, say -1e-9, has 2048 added and the
    // tiny part is lost. The last bin takes that case, so the index stays in range.
    return u < s_uAngleBins ? u : s_uAngleBins - 1;
}

// A key of a point that is equal exactly when the coordinates compare
// equal (0 and -0 alike).
std::uint64_t PointKey(float a_fX, float a_fZ)
{
    // Adding 0.0f turns -0 into +0, whose bits would otherwise differ. Other finite values have a
    // single bit pattern, so equal bits then mean equal coordinates.
    const float fX = a_fX + 0.0f, fZ = a_fZ + 0.0f;
    std::uint32_t uX = 0, uZ = 0;
    std::memcpy(&uX, &fX, 4);
    std::memcpy(&uZ, &fZ, 4);
    return (std::uint64_t(uX) << 32) | uZ;
}
} // namespace

void oCEntityCpntLineOfSightSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetLineOfSightMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Line of sight"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCEntityCpntLineOfSightSettings::oCEntityCpntLineOfSightSettings()
{
    m_oRadius.m_oDefaultValue.SetFloat(10.0f);
    m_oLocator.SetOwner(this);
}

bool oCEntityCpntLineOfSightSettings::Serialize(oISerializer& a_rSerializer)
{
    // Writing uses the current minor version, so the branches for old data below run only when
    // reading. The fields have no tags: their order here is the stream layout and must not change.
    const std::uint32_t uVersion =
        a_rSerializer.IsWriting() ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!oIEntityCpntSettings::Serialize(a_rSerializer))
        return false;
    if (uVersion >= 3 && !a_rSerializer.SerializeBool(&m_bCastInTree, nullptr))
        return false;
    // Old streams hold a float at this place, which must be consumed to keep later reads aligned.
    // A 1.3 stream, for example, gives the cast flag, this float, the angle offset and the
    // material; the other members keep their defaults.
    if (uVersion <= 4)
    {
        float fDropped = 0.0f;
        if (!a_rSerializer.SerializeFloat(&fDropped, nullptr))
            return false;
    }
    if (uVersion >= 1 && !a_rSerializer.SerializeFloat(&m_fRayAngleOffset, nullptr))
        return false;
    if (uVersion >= 4 && !a_rSerializer.SerializeBool(&m_bUpdateEachFrame, nullptr))
        return false;
    if (uVersion >= 2 && !m_rMaterial.Serialize(a_rSerializer))
        return false;
    if (uVersion >= 5 && !a_rSerializer.SerializeObject(&m_oRadius, nullptr))
        return false;
    if (uVersion >= 7)
        return a_rSerializer.SerializeObject(&m_oLocator, nullptr);
    // Only 1.6 stored this older locator type. It is read into a temporary and converted, so the
    // rest of the code deals with one kind of locator.
    if (uVersion == 6)
    {
        oCEntity3dNodeCpntLocatorSettings oOld;
        if (!a_rSerializer.SerializeObject(&oOld, nullptr))
            return false;
        m_oLocator.CopyFrom(oOld);
    }
    return true;
}

oIMetaClass* oCEntityCpntLineOfSightSettings::GetCpntMetaClass() const
{
    return oCEntityCpntLineOfSight::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntLineOfSightSettings::CreateCpnt() const
{
    return new oCEntityCpntLineOfSight(this);
}

void oCEntityCpntLineOfSightSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntSettings::SetOwner(a_pOwner);
    // The picker and the locator get their owner before their references are resolved. ClearOwner
    // runs the other way round and releases them before the base part lets go of the owner.
    m_oRadius.m_pOwner = this;
    m_oRadius.ResolveRefs();
    m_oLocator.SetOwner(this);
    m_oLocator.ResolveRefs();
    if (!m_rMaterial.IsEmpty() && !m_rMaterial.GetResource())
        m_rMaterial.Resolve();
}

void oCEntityCpntLineOfSightSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    m_rMaterial.ReleaseResource();
    m_oRadius.ReleaseRefs();
    m_oLocator.ReleaseRefs();
    oIEntityCpntSettings::ClearOwner(a_pOwner);
}

oCEntityCpntLineOfSight::oCEntityCpntLineOfSight(const oCEntityCpntLineOfSightSettings* a_pSettings)
    : oIEntityCpnt(a_pSettings)
{
}

oCEntityCpntLineOfSight::~oCEntityCpntLineOfSight()
{
    // Covers destruction without a preceding deactivation: the listener list holds this object's
    // address and would otherwise call into freed memory at the next teleport.
    if (m_bSubscribed && m_pEntity)
        m_pEntity->m_oTeleportListeners.Disconnect(this, &oCEntityCpntLineOfSight::OnTeleported);
    m_oSegmentTraverser.DetachFromTree();
    m_oRayTraverser.DetachFromTree();
    m_oRadiusListener.Unbind();
    // The mesh was created on the node, so it goes first, while the node can still exist.
    m_oMesh.Destroy();
    // The node is gone already when the graph it hung in ended first (it
    // deletes the nodes of its tree), or a handler deleted it.
    oDeleteOwnedNode(m_oNode);
}

// Gives null when the entity, its scene context or the scene is absent, or when the scene has no
// such context. _ResolveLinks then leaves the traversers detached, and Rebuild makes an empty
// area.
oCLosSceneContext* oCEntityCpntLineOfSight::FindContext() const
{
    oIGameScene* pScene = m_pEntity && m_pEntity->m_pSceneContext ? m_pEntity->m_pSceneContext->GetScene() : nullptr;
    if (!pScene)
        return nullptr;
    const _oCTKindOfTypeTester<oCLosSceneContext, oIGameSceneContext> oTester;
    return static_cast<oCLosSceneContext*>(pScene->FindContext(oTester));
}

void oCEntityCpntLineOfSight::_OnSpawn(oCEntity& a_rEntity)
{
    oIEntityCpnt::_OnSpawn(a_rEntity);
    // Despawning only takes the node off its parent, so a later spawn normally finds the same node
    // and hangs it in again. The parent test below keeps a node that is already in a graph from
    // being added twice.
    oCBasic3dGraphNode* pNode = m_oNode.Get();
    if (!pNode)
    {
        pNode = new oCBasic3dGraphNode();
        m_oNode.Set(pNode);
    }
    if (oI3dGraphNode* pRoot = a_rEntity.m_pSceneContext ? a_rEntity.m_pSceneContext->GetRootNode() : nullptr;
        pRoot && !pNode->GetParent())
        if (!pRoot->AddChild(pNode))
            return;
    if (!m_oMesh.Create(pNode, Settings().m_rMaterial.GetResource()))
        return;
    pNode->SetTranslation(a_rEntity.GetPosition());
}

void oCEntityCpntLineOfSight::_OnDespawn()
{
    m_oMesh.Destroy();
    if (oCBasic3dGraphNode* pNode = m_oNode.Get())
        if (oI3dGraphNode* pParent = pNode->GetParent())
            (void)pParent->RemoveChild(pNode); // a teardown goes on
    oIEntityCpnt::_OnDespawn();
}

void oCEntityCpntLineOfSight::_ResolveLinks()
{
    oIEntityCpnt::_ResolveLinks();
    const oCEntityCpntLineOfSightSettings& rSettings = Settings();
    // The handler covers later changes only as far as this code relies on it: the current value is
    // fetched explicitly on the next line, because the range set below needs it.
    m_oRadiusListener.BindWithHandler(m_pEntity, this, &oCEntityCpntLineOfSight::OnRadius, rSettings.m_oRadius);
    m_fRadius = m_oRadiusListener.GetFloat();
    m_oLocator.Bind(m_pEntity, &rSettings.m_oLocator);
    if (oCLosSceneContext* pContext = FindContext())
    {
        // Range and query box are set before attaching, so the traverser enters the tree with a
        // box that fits the radius. The origin follows in Rebuild, which updates the box again.
        m_oSegmentTraverser.m_fRange = m_fRadius;
        m_oSegmentTraverser.UpdateQueryBox();
        m_oSegmentTraverser.AttachToTree(&pContext->GetTree());
        m_oRayTraverser.m_fSpread = rSettings.m_fRayAngleOffset;
        m_oRayTraverser.UpdateQueryBox();
        m_oRayTraverser.AttachToTree(&pContext->GetTree());
        m_bAttached = true;
    }
}

void oCEntityCpntLineOfSight::_UnresolveLinks()
{
    m_oSegmentTraverser.DetachFromTree();
    m_oRayTraverser.DetachFromTree();
    m_bAttached = false;
    m_oLocator.Reset();
    m_oRadiusListener.Unbind();
    oIEntityCpnt::_UnresolveLinks();
}

void oCEntityCpntLineOfSight::_OnActivate()
{
    m_oMesh.Show();
    // Builds the area at once, so the mesh just shown does not keep a shape from before a
    // deactivation, when radius changes and teleports led to no rebuild.
    Rebuild();
    // Exactly one refresh route is chosen: the per-frame update, or the teleport listener. The two
    // flags record which one, so that _OnDeactivate undoes what was done and a listener is not
    // connected twice.
    if (Settings().m_bUpdateEachFrame)
    {
        _RegisterLastUpdate(LastOrder);
        m_bScheduled = true;
    }
    else if (m_pEntity && !m_bSubscribed)
    {
        m_pEntity->m_oTeleportListeners.Connect(this, &oCEntityCpntLineOfSight::OnTeleported);
        m_bSubscribed = true;
    }
}

void oCEntityCpntLineOfSight::_OnDeactivate()
{
    if (m_bScheduled)
    {
        _UnregisterLastUpdate();
        m_bScheduled = false;
    }
    if (m_bSubscribed && m_pEntity)
        m_pEntity->m_oTeleportListeners.Disconnect(this, &oCEntityCpntLineOfSight::OnTeleported);
    m_bSubscribed = false;
    m_oMesh.Hide();
}

void oCEntityCpntLineOfSight::OnLastUpdate(const oSTime&)
{
    Rebuild();
}

void oCEntityCpntLineOfSight::OnRadius(void* a_pThis, const oCEntityValueUnion& a_rValue)
{
    auto* p = static_cast<oCEntityCpntLineOfSight*>(a_pThis);
    // The value is stored even while inactive, since activation rebuilds from it. With the
    // per-frame update running, the next update picks it up, and a rebuild here would be wasted
    // work.
    p->m_fRadius = a_rValue.AsFloat();
    if (p->IsActive() && !p->m_bScheduled)
        p->Rebuild();
}

void oCEntityCpntLineOfSight::OnTeleported(void* a_pThis, oCEntity&)
{
    static_cast<oCEntityCpntLineOfSight*>(a_pThis)->Rebuild();
}

// Steps depend on each other: the viewpoint comes first, then the segments in range, their end
// points, the bins, the casts, and last the sort. The vectors are members that are cleared and
// refilled, which lets them serve as scratch space from one rebuild to the next.
void oCEntityCpntLineOfSight::Rebuild()
{
    m_v3Viewpoint = m_oLocator.IsBound() ? m_oLocator.GetWorldPosition()
                                         : (m_pEntity ? m_pEntity->GetPosition() : oCVec3());
    // Area points are stored relative to the viewpoint, so the node that carries the mesh has to
    // stand exactly there.
    if (oCBasic3dGraphNode* pNode = m_oNode.Get())
        pNode->SetTranslation(m_v3Viewpoint);
    m_vv2Area.Clear();
    const float fRadius = m_fRadius;
    // Without a tree nothing is cast. The area stays empty, and the code below still runs and
    // passes zero points to the mesh, replacing the former fan.
    if (m_bAttached)
    {
        m_oSegmentTraverser.m_fOriginX = m_v3Viewpoint.m_fX;
        m_oSegmentTraverser.m_fOriginZ = m_v3Viewpoint.m_fZ;
        m_oSegmentTraverser.m_fRange = fRadius;
        m_oSegmentTraverser.UpdateQueryBox();
        m_vSegments.Clear();
        m_oSegmentTraverser.Collect(m_vSegments);

        // Each distinct end point once (exact equality), in segment order.
        m_vv2EndPoints.Clear();
        // Consecutive edges of a shape share corners, so most points come up twice. A square gives
        // 8 entries for 4 corners, and each repeat left in would cost two more rays and add
        // duplicate points to the fan.
        for (std::uint32_t i = 0; i < m_vSegments.Count(); ++i)
        {
            const oSLosSegment& r = m_vSegments[i];
            m_vv2EndPoints.Add(oCVec2(r.m_fStartX, r.m_fStartZ));
            m_vv2EndPoints.Add(oCVec2(r.m_fStartX + r.m_fVectorX, r.m_fStartZ + r.m_fVectorZ));
        }
        // Sorted by key, each key's first point is kept (NaN equals
        // nothing, not even itself: each one is kept), in segment order.
        const std::uint32_t uEnds = m_vv2EndPoints.Count();
        m_vuKeyOrder.Clear();
        m_vu64Keys.Clear();
        for (std::uint32_t i = 0; i < uEnds; ++i)
        {
            m_vuKeyOrder.Add(i);
            m_vu64Keys.Add(PointKey(m_vv2EndPoints[i].m_fX, m_vv2EndPoints[i].m_fY));
        }
        std::sort(m_vuKeyOrder.Data(), m_vuKeyOrder.Data() + uEnds, [this](std::uint32_t a_uA, std::uint32_t a_uB) {
            // The index breaks ties because std::sort is not stable. It puts the earliest
            // occurrence of a key at the front of its run, and that is the one the next loop
            // leaves marked.
            return m_vu64Keys[a_uA] != m_vu64Keys[a_uB] ? m_vu64Keys[a_uA] < m_vu64Keys[a_uB] : a_uA < a_uB;
        });
        m_vbKeep.Clear();
        for (std::uint32_t i = 0; i < uEnds; ++i)
            m_vbKeep.Add(true);
        for (std::uint32_t i = 1; i < uEnds; ++i)
        {
            // Equal keys are neighbours after the sort, so comparing with the previous entry is
            // enough. For points A, B, A the key order may be 0, 2, 1: entry 2 repeats entry 0 and
            // is dropped, leaving A, B.
            const oCVec2& r = m_vv2EndPoints[m_vuKeyOrder[i]];
            if (m_vu64Keys[m_vuKeyOrder[i]] == m_vu64Keys[m_vuKeyOrder[i - 1]] && r.m_fX == r.m_fX && r.m_fY == r.m_fY)
                m_vbKeep[m_vuKeyOrder[i]] = false;
        }
        // Compacts in place. uKept never passes i, so no point is overwritten before it has been
        // read.
        std::uint32_t uKept = 0;
        for (std::uint32_t i = 0; i < uEnds; ++i)
            if (m_vbKeep[i])
                m_vv2EndPoints[uKept++] = m_vv2EndPoints[i];
        m_vv2EndPoints.Truncate(uKept);
        // Must follow the collection and precede the first cast, as CastToward reads the bins in
        // this mode. It uses m_vuOrder as scratch, which is free until the angle sort below clears
        // it.
        if (!Settings().m_bCastInTree)
            BinSegments();
        for (std::uint32_t i = 0; i < m_vv2EndPoints.Count(); ++i)
            CastToward(m_vv2EndPoints[i].m_fX - m_v3Viewpoint.m_fX, m_vv2EndPoints[i].m_fY - m_v3Viewpoint.m_fZ);
        // Rays at 45, 135, 225 and 315 degrees reach the corners of the square: for radius 10 the
        // length is 14.142, and the first ends at about (10, 10). With no occluder in range these
        // four points are the whole area.
        const float fCorner = fRadius * s_fSqrt2;
        for (float fAngle : {0.78539816f, 2.35619449f, 3.92699082f, 5.49778714f})
            CastToward(fCorner * std::cos(fAngle), fCorner * std::sin(fAngle));
    }
    // Largest angle first; equal angles keep their order.
    const std::uint32_t uPoints = m_vv2Area.Count();
    // m_vfAngles stays in the order of the area points and only the indices in m_vuOrder are
    // sorted, so the comparison can look up an angle by index without computing atan2 again.
    m_vfAngles.Clear();
    m_vuOrder.Clear();
    for (std::uint32_t i = 0; i < uPoints; ++i)
    {
        m_vfAngles.Add(std::atan2(m_vv2Area[i].m_fY, m_vv2Area[i].m_fX));
        m_vuOrder.Add(i);
    }
    std::stable_sort(m_vuOrder.Data(), m_vuOrder.Data() + uPoints,
                     [this](std::uint32_t a_uA, std::uint32_t a_uB) { return m_vfAngles[a_uA] > m_vfAngles[a_uB]; });
    m_vv2Sorted.Clear();
    for (std::uint32_t i = 0; i < uPoints; ++i)
        m_vv2Sorted.Add(m_vv2Area[m_vuOrder[i]]);
    std::swap(m_vv2Sorted, m_vv2Area);
    // The texture coordinates divide by 2r: a radius of (nearly) zero is
    // raised to 1e-7 for them.
    m_oMesh.BuildFan(m_vv2Area.Data(), m_vv2Area.Count(), std::max(fRadius, 1e-7f));
}

// Works as a counting sort in three passes: count the segments per bin, turn the counts into start
// offsets, then write the segment indices. A segment listed in too many bins only costs time,
// while one absent from a bin would let rays through, so each doubt widens the range.
void oCEntityCpntLineOfSight::BinSegments()
{
    const std::uint32_t uCount = m_vSegments.Count();
    const float fOx = m_v3Viewpoint.m_fX, fOz = m_v3Viewpoint.m_fZ;
    // Per segment its first bin and its bin count (all bins for one that
    // passes by the viewpoint, spans nearly half a turn or is not finite).
    m_vuOrder.Clear();
    m_vuBinStart.Clear();
    m_vfBinNear.Clear();
    m_vuNearOrder.Clear();
    // One entry more than there are bins, so that the end of the last bin can be read as
    // m_vuBinStart[b + 1] like any other.
    for (std::uint32_t b = 0; b <= s_uAngleBins; ++b)
        m_vuBinStart.Add(0);
    for (std::uint32_t i = 0; i < uCount; ++i)
    {
        const oSLosSegment& r = m_vSegments[i];
        // The ray test's point on the segment has x = start + vector * s for
        // s in (-1e-6, 1.000001), computed with rounding: its distance in x
        // to the viewpoint is at least the gap to that range, less a margin
        // far above the rounding of those sums. 0 (no bound) when anything
        // is not finite.
        {
            const float fFx = std::fabs(r.m_fVectorX);
            const float fLow = std::min(r.m_fStartX, r.m_fStartX + r.m_fVectorX) - 2e-6f * fFx;
            const float fHigh = std::max(r.m_fStartX, r.m_fStartX + r.m_fVectorX) + 2e-6f * fFx;
            // With the viewpoint at x = 0 and a segment from x = 3 to x = 5 the gap is about 3,
            // and the bound ends up near 2.99995. A segment whose x range contains the viewpoint's
            // has gap 0 and so bound 0.
            const float fGap = std::max({0.0f, fLow - fOx, fOx - fHigh});
            const float fNear = fGap - 1e-5f * (fFx + std::fabs(r.m_fStartX) + std::fabs(fOx));
            m_vfBinNear.Add(fNear > 0.0f && std::isfinite(fNear) ? fNear : 0.0f);
            m_vuNearOrder.Add(i);
        }
        const float x0 = r.m_fStartX - fOx, z0 = r.m_fStartZ - fOz;
        const float x1 = x0 + r.m_fVectorX, z1 = z0 + r.m_fVectorZ;
        const float fLength2 = r.m_fVectorX * r.m_fVectorX + r.m_fVectorZ * r.m_fVectorZ;
        // The distance from the viewpoint to the segment.
        float t = fLength2 > 0.0f ? -(x0 * r.m_fVectorX + z0 * r.m_fVectorZ) / fLength2 : 0.0f;
        // Clamping keeps the nearest point on the segment itself and not on its extended line. A
        // segment of no length has t = 0, its start.
        t = std::clamp(t, 0.0f, 1.0f);
        const float fDx = x0 + t * r.m_fVectorX, fDz = z0 + t * r.m_fVectorZ;
        const float fDistance = std::sqrt(fDx * fDx + fDz * fDz);
        std::uint32_t uFirst = 0, uBins = s_uAngleBins;
        if (std::isfinite(x0 + z0 + x1 + z1) && fDistance > 1e-3f)
        {
            const float a0 = std::atan2(z0, x0), a1 = std::atan2(z1, x1);
            // Takes the short way round where atan2 jumps. Ends at angles 3.0 and -3.0 give -6.0,
            // corrected to about 0.283, so the range runs from 3.0 across pi instead of nearly all
            // the way round through 0.
            float fSpan = a1 - a0;
            if (fSpan > s_fPi)
                fSpan -= 2.0f * s_fPi;
            else if (fSpan < -s_fPi)
                fSpan += 2.0f * s_fPi;
            // The rays' tolerance on the segment (1e-6 of its length past
            // either end) and rounding, as an angle.
            const float fPad = 2e-4f + 4e-6f * std::sqrt(fLength2) / fDistance;
            // The range always runs toward larger angles: with a negative span it begins at the
            // second end and reaches the first.
            const float fStart = (fSpan >= 0.0f ? a0 : a1) - fPad;
            const float fWidth = std::fabs(fSpan) + 2.0f * fPad;
            if (fWidth < s_fPi)
            {
                uFirst = AngleBin(fStart);
                const std::uint32_t uLast = AngleBin(fStart + fWidth);
                // Counts both end bins and copes with wrapping. From bin 2040 to bin 5 it gives (5
                // + 2048 - 2040) % 2048 + 1 = 14: eight bins up to 2047 and six from 0 to 5.
                uBins = (uLast + s_uAngleBins - uFirst) % s_uAngleBins + 1;
            }
        }
        // Two entries per segment: the first bin at 2 * i and the bin count at 2 * i + 1. The
        // filling pass reads them back through rvuFill.
        m_vuOrder.Add(uFirst);
        m_vuOrder.Add(uBins);
        for (std::uint32_t k = 0; k < uBins; ++k)
            ++m_vuBinStart[(uFirst + k) % s_uAngleBins + 1];
    }
    // Counts were stored one place ahead, so a running sum makes them offsets. Counts 2, 0, 3
    // stand as 0, 2, 0, 3 and become 0, 2, 2, 5: the third bin covers items 2 to 4, and the empty
    // one starts where it ends.
    for (std::uint32_t b = 0; b < s_uAngleBins; ++b)
        m_vuBinStart[b + 1] += m_vuBinStart[b];
    m_vuBinItems.Clear();
    m_vuBinItems.InsertDefault(0, m_vuBinStart[s_uAngleBins]);
    // Filled by rising bound (ties by index): each bin lists its segments
    // in that order.
    const float* pfNear = m_vfBinNear.Data();
    std::sort(m_vuNearOrder.Data(), m_vuNearOrder.Data() + uCount, [pfNear](std::uint32_t a_uA, std::uint32_t a_uB) {
        return pfNear[a_uA] != pfNear[a_uB] ? pfNear[a_uA] < pfNear[a_uB] : a_uA < a_uB;
    });
    const oCTVector<std::uint32_t>& rvuFill = m_vuOrder;
    std::uint32_t auNext[s_uAngleBins];
    // Separate write positions, because m_vuBinStart must keep the starts for the casts.
    for (std::uint32_t b = 0; b < s_uAngleBins; ++b)
        auNext[b] = m_vuBinStart[b];
    // Visiting the segments by rising bound leaves every bin in that order without sorting each
    // one.
    for (std::uint32_t n = 0; n < uCount; ++n)
    {
        const std::uint32_t i = m_vuNearOrder[n];
        const std::uint32_t uFirst = rvuFill[2 * i], uBins = rvuFill[2 * i + 1];
        for (std::uint32_t k = 0; k < uBins; ++k)
            m_vuBinItems[auNext[(uFirst + k) % s_uAngleBins]++] = i;
    }
}

// Adds at most two points for one direction, given relative to the viewpoint. Two side rays pass
// just left and right of the target: where one is stopped by an edge and the other slips past it,
// the area needs both the near corner and the point behind it.
void oCEntityCpntLineOfSight::CastToward(float a_fX, float a_fY)
{
    const float fSquared = a_fX * a_fX + a_fY * a_fY;
    // A target within 2e-6 of the viewpoint has no usable direction and adds nothing.
    if (fSquared < 4e-12f)
        return;
    const float fRadius = m_fRadius;
    const float fLength = std::sqrt(fSquared);
    const float fUx = fLength > 1e-4f ? a_fX / fLength : 0.0f;
    const float fUy = fLength > 1e-4f ? a_fY / fLength : 0.0f;
    // Rays reach at least the corner distance, and farther for a target beyond it. With radius 10
    // and target (3, 4) the length is 5 and the reach 14.142, so the middle ray is about (8.49,
    // 11.31).
    const float fM = std::max(fLength, fRadius * s_fSqrt2);
    const float fRayX = fUx * fM, fRayY = fUy * fM;
    const float fTheta = std::atan2(fRayY, fRayX);
    const float fDelta = Settings().m_fRayAngleOffset;
    // The side rays at theta +- delta: the ray's direction ((1, 0) for a
    // ray of no length, whose angle is 0) turned by the cached +-delta.
    if (fDelta != m_fCachedDelta)
    {
        // The initial members (0, cosine 1, sine 0) already agree with a zero offset, so that case
        // needs no computation.
        m_fCachedDelta = fDelta;
        m_fCosDelta = std::cos(fDelta);
        m_fSinDelta = std::sin(fDelta);
    }
    const float fDx = fLength > 1e-4f ? fUx : 1.0f, fDy = fLength > 1e-4f ? fUy : 0.0f;
    // Turning keeps the length fM, so hit fractions of both side rays and of the middle ray
    // measure the same distance and can be compared directly.
    const float fAx = fM * (fDx * m_fCosDelta - fDy * m_fSinDelta), fAy = fM * (fDy * m_fCosDelta + fDx * m_fSinDelta);
    const float fBx = fM * (fDx * m_fCosDelta + fDy * m_fSinDelta), fBy = fM * (fDy * m_fCosDelta - fDx * m_fSinDelta);
    float fTA = 1.0f, fTB = 1.0f;
    if (!Settings().m_bCastInTree)
    {
        const float fOx = m_v3Viewpoint.m_fX, fOz = m_v3Viewpoint.m_fZ;
        // Only the segments of each side ray's direction bin can meet it.
        const float* pfNear = m_vfBinNear.Data();
        const auto fnNearest = [&](float a_fRx, float a_fRz, float a_fAngle) {
            // A fraction of 1 means the ray gets to its end unhindered, which is also the result
            // for an empty bin.
            float fBest = 1.0f;
            const std::uint32_t uBin = AngleBin(a_fAngle);
            // A ray the test follows along x meets a segment at t >= bound /
            // |x of the ray| (less a rounding): once the bound passes the
            // nearest hit so far, no later segment of the bin comes nearer.
            // A hit at t < 0 (the test lets t reach -1e-6) has a bound below
            // 1e-6 of the ray, so the stop waits for a hit past 1e-5.
            const bool bAlongX = std::fabs(a_fRx) > 1e-7f || a_fRz == 0.0f;
            const float fRx = std::fabs(a_fRx) * (1.0f + 1e-5f);
            for (std::uint32_t j = m_vuBinStart[uBin]; j < m_vuBinStart[uBin + 1]; ++j)
            {
                const std::uint32_t uSegment = m_vuBinItems[j];
                // With a nearest hit at 0.5 and a ray 10 long in x, a segment bounded at 6 cannot
                // be met before x = 5. Those after it have bounds at least as large, so the loop
                // can end.
                if (bAlongX && fBest > 1e-5f && pfNear[uSegment] > fBest * fRx)
                    break;
                const oSLosSegment& r = m_vSegments[uSegment];
                float fHit = 1.0f;
                if (oCLosRayCastTraverser::IntersectRay(fOx, fOz, a_fRx, a_fRz, r.m_fStartX, r.m_fStartZ,
                                                        r.m_fVectorX, r.m_fVectorZ, fHit))
                    fBest = std::min(fBest, fHit);
            }
            return fBest;
        };
        // An angle that is not finite has no bin. Both rays then count as unhindered.
        if (std::isfinite(fTheta + fDelta))
        {
            fTA = fnNearest(fAx, fAy, fTheta + fDelta);
            fTB = fnNearest(fBx, fBy, fTheta - fDelta);
        }
    }
    else
    {
        // The traverser is shared by all casts, so origin, sight and spread are set anew and the
        // query box is updated before casting. The result is read from its two fractions; the hit
        // point is not needed.
        m_oRayTraverser.m_fOriginX = m_v3Viewpoint.m_fX;
        m_oRayTraverser.m_fOriginZ = m_v3Viewpoint.m_fZ;
        m_oRayTraverser.m_fSightX = fRayX;
        m_oRayTraverser.m_fSightZ = fRayY;
        m_oRayTraverser.m_fSpread = fDelta;
        m_oRayTraverser.UpdateQueryBox();
        float fHitX = 0.0f, fHitZ = 0.0f;
        (void)m_oRayTraverser.RayCast(fHitX, fHitZ);
        fTA = m_oRayTraverser.m_fTA;
        fTB = m_oRayTraverser.m_fTB;
    }
    // The farther ray decides. For the target 5 away with reach 14.142, its fraction is 0.354. If
    // one ray runs to 1, both points are added. If a wall stops both at 0.2, the target is hidden
    // and the single point lies 2.83 away.
    const float fT = std::max(fTA, fTB);
    // The end point counts as nearer only by more than rounding: a corner
    // at r x sqrt(2), or an end point where the farther ray stops, gives
    // one point.
    if (fLength / fM < fT * (1.0f - 1e-5f))
    {
        m_vv2Area.Add(oCVec2(a_fX, a_fY));
        // The far point comes from the ray that got farther. With a positive offset, the one at
        // theta + delta sorts ahead of the target and the one at theta - delta after it, so the
        // fan's outline steps out on the open side.
        if (fTA >= fTB)
            m_vv2Area.Add(oCVec2(fAx * fT, fAy * fT));
        else
            m_vv2Area.Add(oCVec2(fBx * fT, fBy * fT));
    }
    else
        m_vv2Area.Add(oCVec2(fRayX * fT, fRayY * fT));
}

void oCEntityCpntLineOfSight::DebugDraw(oIDebugDrawer& a_rDrawer, bool a_bOptionA, bool a_bOptionB)
{
    // Draws what the last Rebuild left behind and casts nothing itself, so the picture shows the
    // area actually in the mesh.
    if (!a_bOptionA && !a_bOptionB && !Settings().m_bDebugDraw &&
        !oCDebugDrawFlagsMgr::IsFlagEnabled(oCLosSceneContext::DebugDrawFlagId))
        return;
    const oCVec3 v3Centre = m_v3Viewpoint;
    const oCColor cColor(1.0f, 1.0f, 0.0f, 1.0f);
    a_rDrawer.DrawCircleAbout(v3Centre, m_fRadius, oCVec3(0.0f, 1.0f, 0.0f), cColor);
    for (std::uint32_t i = 0; i < m_vSegments.Count(); ++i)
        a_rDrawer.DrawSphere(oCVec3(m_vSegments[i].m_fStartX, v3Centre.m_fY, m_vSegments[i].m_fStartZ), 0.2f, cColor);
    const std::uint32_t uCount = m_vv2Area.Count();
    for (std::uint32_t i = 0; i < uCount; ++i)
    {
        const oCVec2& r = m_vv2Area[i];
        // The first point is joined to the last, which closes the outline.
        const oCVec2& rPrevious = m_vv2Area[i == 0 ? uCount - 1 : i - 1];
        const oCVec3 v3Point(v3Centre.m_fX + r.m_fX, v3Centre.m_fY, v3Centre.m_fZ + r.m_fY);
        a_rDrawer.DrawSphere(v3Point, 0.1f, cColor);
        a_rDrawer.DrawLine(v3Centre, v3Point, cColor, 1.0f);
        a_rDrawer.DrawLine(oCVec3(v3Centre.m_fX + rPrevious.m_fX, v3Centre.m_fY, v3Centre.m_fZ + rPrevious.m_fY),
                           v3Point, cColor, 1.0f);
    }
}
