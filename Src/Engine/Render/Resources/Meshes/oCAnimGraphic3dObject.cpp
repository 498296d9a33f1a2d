/*
 * Drives a skinned object from its skeleton to the renderer. Giving it a geometry fixes the
 * skeleton and builds the bone maps; joining a scene graph puts it in a shared step that runs
 * _UpdateInternalAnimTree. GetPoseInUse decides between the external pose and the own one, and
 * bounds, bone queries and draw primitives all go through it. Whoever changes the pose must
 * refresh the bounds afterwards, as they are not derived on demand.
 */
#include "Engine/Render/Resources/Meshes/oCAnimGraphic3dObject.h"

#include "Engine/Scheduling/oCTArrayScheduleStep.h"
#include "Engine/Render/Resources/Meshes/oCSkeleton.h"
#include "Engine/Scene/oCSceneGraph.h"

#include <algorithm>
#include <cfloat>

oMETA_CLASS_DEFINE_CONCRETE(oCAnimGraphic3dObject, 5632, oCGraphic3dObject, oEMetaRoute::Virtual)

namespace
{
using oCAnimStep = oCTArrayScheduleStep<oCAnimGraphic3dObject, &oCAnimGraphic3dObject::_UpdateInternalAnimTree>;
} // namespace

oCAnimGraphic3dObject::~oCAnimGraphic3dObject()
{
    // Detached here rather than left to the base destructor, because virtual calls made from there
    // would no longer reach this class's overrides.
    if (GetNode())
        (void)GetNode()->DetachObject(this); // a teardown goes on
    // The step was given this pointer, so the object must leave it before it dies. This does
    // nothing if the detach already took it out.
    UnregisterAnimStep();
    // The player holds clips and reads the skeleton: it goes first.
    m_pClipPlayer.reset();
    m_pSkeleton.Release();
}

void oCAnimGraphic3dObject::SetGeometry(oCGeometry* a_pGeometry)
{
    oCGraphic3dObject::SetGeometry(a_pGeometry);
    TakeSkeletonOf(a_pGeometry);
}

void oCAnimGraphic3dObject::ReplaceGeometry(oCGeometry* a_pGeometry)
{
    oCGraphic3dObject::ReplaceGeometry(a_pGeometry);
    TakeSkeletonOf(a_pGeometry);
}

void oCAnimGraphic3dObject::TakeSkeletonOf(oCGeometry* a_pGeometry)
{
    if (!m_pSkeleton)
    {
        oCSkeleton* pSkeleton = a_pGeometry ? a_pGeometry->m_pSkeleton.Get() : nullptr;
        if (!pSkeleton)
            return;
        m_pSkeleton.Assign(pSkeleton);
        pSkeleton->GetBindPose(m_oModelPose.m_vBoneMatrices);
    }
    // Runs even when the skeleton was already held, since the new geometry brings other parts to
    // map.
    BuildBoneMaps();
    UpdateBoundsMargin();
}

void oCAnimGraphic3dObject::ClearGeometry()
{
    oCGraphic3dObject::ClearGeometry();
    if (m_pSkeleton)
    {
        m_fBoundsMargin = 0.0f;
        m_pSkeleton.Release();
    }
}

void oCAnimGraphic3dObject::BuildBoneMaps()
{
    const uint32_t uParts = m_pGeometry ? m_pGeometry->m_vpMeshes.Count() : 0;
    if (uParts == 0 || !m_pSkeleton)
        return;
    m_vBoneMaps.Clear();
    m_vBoneMaps.SetCapacity(uParts);
    // Every part gets a slot, even one without a mesh or buffer, so that the map index stays equal
    // to the part index StartPrimitive looks up.
    for (uint32_t i = 0; i < uParts; ++i)
        m_vBoneMaps.Add(oSMeshBoneMap());
    for (uint32_t i = 0; i < uParts; ++i)
    {
        oCMesh* pMesh = m_pGeometry->m_vpMeshes[i].Get();
        oCMeshBuffer* pBuffer = pMesh ? pMesh->m_pMeshBuffer.Get() : nullptr;
        // A buffer without triangle mesh gets an empty one, as every reader
        // of a buffer's first mesh does; its map is then empty.
        if (oSTriangleMesh* pFirst = pBuffer ? pBuffer->GetMesh() : nullptr)
            m_vBoneMaps[i].Build(*pFirst, *m_pSkeleton.Get());
    }
}

void oCAnimGraphic3dObject::UpdateBoundsMargin()
{
    m_fBoundsMargin = 0.0f;
}

void oCAnimGraphic3dObject::RefreshBounds()
{
    const oSAnimModelPose& rPose = GetPoseInUse();
    const oCBox3& rPoseBox = rPose.m_b3Bounds;
    // Keeps an infinite coordinate, such as one from an overflowing sum, within the finite float
    // range.
    const auto Clamped = [](const oCVec3& a_v3) {
        return oCVec3(std::clamp(a_v3.m_fX, -FLT_MAX, FLT_MAX), std::clamp(a_v3.m_fY, -FLT_MAX, FLT_MAX),
                      std::clamp(a_v3.m_fZ, -FLT_MAX, FLT_MAX));
    };
    // UpdateBoundsMargin sets zero, so this branch is taken only after something else has written
    // the public margin.
    if (m_fBoundsMargin > 0.0f)
    {
        const oCVec3 v3Margin(m_fBoundsMargin, m_fBoundsMargin, m_fBoundsMargin);
        SetLocalBounds(oCBox3(Clamped(rPoseBox.m_v3Min - v3Margin), Clamped(rPoseBox.m_v3Max + v3Margin)));
        return;
    }
    if (!m_pGeometry)
    {
        SetLocalBounds(oCBox3::Empty());
        return;
    }
    const oCBox3& rGeometryBox = m_pGeometry->m_b3Bounds;
    // A minimum above its maximum on one axis is enough to reject the pose's box, as for a pose
    // without computed bounds.
    const bool bPoseValid = rPoseBox.m_v3Min.m_fX <= rPoseBox.m_v3Max.m_fX &&
                            rPoseBox.m_v3Min.m_fY <= rPoseBox.m_v3Max.m_fY &&
                            rPoseBox.m_v3Min.m_fZ <= rPoseBox.m_v3Max.m_fZ;
    if (!bPoseValid)
    {
        SetLocalBounds(oCBox3(Clamped(rGeometryBox.m_v3Min), Clamped(rGeometryBox.m_v3Max)));
        return;
    }
    // The bones move the mesh around them by at most about its own size.
    const oCVec3 v3Size = rGeometryBox.m_v3Max - rGeometryBox.m_v3Min;
    // For a geometry box from (0,0,0) to (2,4,6), t is 6 and c is (1,2,3). A pose box from
    // (-1,-1,-1) to (1,1,1) then gives bounds from (-6,-5,-4) to (8,9,10).
    const float t = std::max(v3Size.m_fX, std::max(v3Size.m_fY, v3Size.m_fZ));
    const oCVec3 c = (rGeometryBox.m_v3Min + rGeometryBox.m_v3Max) * 0.5f;
    const oCVec3 v3T(t, t, t);
    SetLocalBounds(oCBox3(Clamped(rPoseBox.m_v3Min - v3T + c), Clamped(rPoseBox.m_v3Max + v3T + c)));
}

void oCAnimGraphic3dObject::OnAttachToGraph(oCSceneGraph* a_pGraph)
{
    // The base goes first because RegisterAnimStep asks GetGraph for the step host.
    oCGraphic3dObject::OnAttachToGraph(a_pGraph);
    RegisterAnimStep();
}

void oCAnimGraphic3dObject::OnDetachFromGraph()
{
    UnregisterAnimStep();
    oCGraphic3dObject::OnDetachFromGraph();
}

void oCAnimGraphic3dObject::RegisterAnimStep()
{
    if (m_bStepRegistered || !GetGraph() || !GetGraph()->GetStepHost())
        return;
    // The host is remembered so that unregistering uses the one that was joined, whatever the
    // graph returns by then.
    m_pStepHost = GetGraph()->GetStepHost();
    oCAnimStep::Schedule(*m_pStepHost, this, AnimStepPriority, AnimStepId);
    m_bStepRegistered = true;
}

void oCAnimGraphic3dObject::UnregisterAnimStep()
{
    if (!m_bStepRegistered)
        return;
    oCAnimStep::Unschedule(*m_pStepHost, this, AnimStepPriority, AnimStepId);
    m_pStepHost = nullptr;
    m_bStepRegistered = false;
}

void oCAnimGraphic3dObject::RegisterAnimStepAndRefresh()
{
    RegisterAnimStep();
    RefreshBounds();
}

void oCAnimGraphic3dObject::SetAnimSource(oSAnimModelPose* a_pSource)
{
    m_pAnimSource = a_pSource;
    // Also happens for a null source, so the object is not updated per frame again until
    // RegisterAnimStep or a new attach. With an external pose, its owner refreshes the bounds or
    // rejoins through RegisterAnimStepAndRefresh.
    UnregisterAnimStep();
    RefreshBounds();
}

oCVec3 oCAnimGraphic3dObject::TransformBonePoint(int32_t a_iBone, const oCMatrix4& a_m4, const oCVec3& a_v3Point) const
{
    const oCTVector<oCMatrix4>& rvMatrices = GetBoneMatrices();
    oCVec3 v3 = a_v3Point;
    // An index the matrices in use do not reach (a skeleton changed under a
    // caller) applies no bone rather than reading past the array.
    if (a_iBone >= 0 && static_cast<uint32_t>(a_iBone) < rvMatrices.Count())
        v3 = rvMatrices[static_cast<uint32_t>(a_iBone)].TransformPoint(v3);
    return a_m4.TransformPoint(v3);
}

const oCMatrix4* oCAnimGraphic3dObject::GetMatricesAfterBones() const
{
    const oCSkeleton* pSkeleton = GetSkeleton();
    const uint32_t uBones = pSkeleton ? pSkeleton->GetBoneCount() : 0;
    const oCTVector<oCMatrix4>& rvMatrices = GetBoneMatrices();
    // With 50 bones and 52 matrices this points at index 50; with exactly 50 it is null. The
    // pointer goes into the pose's array and does not outlive a reallocation of it.
    return uBones < rvMatrices.Count() ? &rvMatrices[uBones] : nullptr;
}

oIMeshClipPlayer* oCAnimGraphic3dObject::GetClipPlayer()
{
    // A missing skeleton or service is not remembered, so a later call tries again.
    if (!m_pClipPlayer && m_pSkeleton)
        if (oIMeshClipService* pService = oGetMeshClipService())
            m_pClipPlayer = pService->MakePlayer(*this);
    return m_pClipPlayer.get();
}

namespace
{
// Not owned and null until oSetMeshClipService runs; players already made are not affected by a
// change.
oIMeshClipService* s_pMeshClipService = nullptr;
} // namespace

void oSetMeshClipService(oIMeshClipService* a_pService)
{
    s_pMeshClipService = a_pService;
}

oIMeshClipService* oGetMeshClipService()
{
    return s_pMeshClipService;
}

void oCAnimGraphic3dObject::_UpdateInternalAnimTree(const oSTime& a_rTime)
{
    // Written as a negated test so that a NaN delta returns as well as zero and negative ones.
    if (!(a_rTime.m_fDelta > 0.0f))
        return;
    if (!m_pAnimSource && m_pClipPlayer)
    {
        // The player writes the own pose first, as the bounds are computed from it.
        m_pClipPlayer->Advance(a_rTime, *this);
        RefreshBounds();
        return;
    }
    if (!m_pAnimSource)
    {
        // The object plays no clip itself: its own pose is the bind pose
        // until an owner hands it a pose.
        if (m_pSkeleton)
            m_pSkeleton->GetBindPose(m_oModelPose.m_vBoneMatrices);
        return;
    }
    RefreshBounds();
}

void oCAnimGraphic3dObject::StartPrimitive(oSDrawPrimitive& a_rPrimitive, uint32_t a_uPart,
                                           oIDrawPrimitiveHandler& a_rHandler) const
{
    oCGraphic3dObject::StartPrimitive(a_rPrimitive, a_uPart, a_rHandler);
    if (!m_pSkeleton)
        return;
    // These words are raw addresses of members, so the object must stay alive, and its bone maps
    // must not be rebuilt, while the primitive is in use.
    a_rPrimitive.m_auSkinning[0] = reinterpret_cast<uintptr_t>(&GetPoseInUse());
    a_rPrimitive.m_auSkinning[1] = a_uPart < m_vBoneMaps.Count() ? reinterpret_cast<uintptr_t>(&m_vBoneMaps[a_uPart]) : 0;
    a_rPrimitive.m_auSkinning[2] = reinterpret_cast<uintptr_t>(m_pSkeleton.Get());
}
