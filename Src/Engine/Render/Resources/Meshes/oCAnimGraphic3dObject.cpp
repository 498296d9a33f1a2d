#include "Engine/Render/Resources/Meshes/oCAnimGraphic3dObject.h"

#include "Engine/Scheduling/oCTArrayScheduleStep.h"
#include "Engine/Render/Resources/Meshes/oCSkeleton.h"
#include "Engine/Scene/oCSceneGraph.h"

oMETA_CLASS_DEFINE_CONCRETE(oCAnimGraphic3dObject, 5632, oCGraphic3dObject, oEMetaRoute::Virtual)

namespace
{
using oCAnimStep = oCTArrayScheduleStep<oCAnimGraphic3dObject, &oCAnimGraphic3dObject::_UpdateInternalAnimTree>;
} // namespace

oCAnimGraphic3dObject::~oCAnimGraphic3dObject()
{
    if (GetNode())
        GetNode()->DetachObject(this);
    UnregisterAnimStep();
}

void oCAnimGraphic3dObject::OnAttachToGraph(oCSceneGraph* a_pGraph)
{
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

void oCAnimGraphic3dObject::SetAnimSource(oSAnimSource* a_pSource)
{
    m_pAnimSource = a_pSource;
    UnregisterAnimStep();
    RefreshBounds();
}

const oCTVector<oCMatrix4>& oCAnimGraphic3dObject::GetBoneMatrices() const
{
    return m_pAnimSource ? m_pAnimSource->m_vBoneMatrices : m_vOwnBoneMatrices;
}

oCSkeleton* oCAnimGraphic3dObject::GetSkeleton() const
{
    return m_pGeometry ? m_pGeometry->m_pSkeleton.Get() : nullptr;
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
    return uBones < rvMatrices.Count() ? &rvMatrices[uBones] : nullptr;
}

void oCAnimGraphic3dObject::_UpdateInternalAnimTree(const oSTime&)
{
    // No animation tree drives the own matrices yet: the pose stays as set.
    ++m_uAnimUpdates;
}

void oCAnimGraphic3dObject::StartPrimitive(oSDrawPrimitive& a_rPrimitive, uint32_t a_uPart,
                                           oIDrawPrimitiveHandler& a_rHandler) const
{
    oCGraphic3dObject::StartPrimitive(a_rPrimitive, a_uPart, a_rHandler);
    const oCTVector<oCMatrix4>& rvMatrices = GetBoneMatrices();
    a_rPrimitive.m_auSkinning[0] = reinterpret_cast<uintptr_t>(rvMatrices.Data());
    a_rPrimitive.m_auSkinning[1] =
        a_uPart < m_vSkinning.Count() ? reinterpret_cast<uintptr_t>(&m_vSkinning[a_uPart]) : 0;
    a_rPrimitive.m_auSkinning[2] = rvMatrices.Count();
}
