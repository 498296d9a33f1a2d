#include "Engine/Render/Resources/Meshes/oSAnimPose.h"

#include "Engine/Render/Resources/Meshes/oSAnimModelPose.h"
#include "Engine/Render/Resources/Meshes/oCSkeleton.h"

void oSAnimPose::Resize(uint32_t a_uCount)
{
    if (a_uCount < m_vBones.Count())
    {
        m_vBones.SetCount(a_uCount);
        return;
    }
    if (m_vBones.Capacity() < a_uCount)
        m_vBones.SetCapacity(a_uCount);
    while (m_vBones.Count() < a_uCount)
        m_vBones.Add(oSBoneTransform{});
}

void oSAnimPose::ToModelSpace(const oSAnimPose& a_rPose, const oCSkeleton& a_rSkeleton, oSAnimModelPose& a_rOut)
{
    const oSSkeletonOrder& rOrder = a_rSkeleton.GetOrder();
    const uint32_t uCount = a_rPose.m_vBones.Count();
    if (uCount == 0 || uCount != rOrder.m_viEvaluationOrder.Count() || uCount != rOrder.m_viParents.Count())
    {
        a_rOut.m_vBoneMatrices.Clear();
        return;
    }
    oCTVector<oCMatrix4>& rvOut = a_rOut.m_vBoneMatrices;
    if (rvOut.Count() > uCount)
        rvOut.SetCount(uCount);
    if (rvOut.Capacity() < uCount)
        rvOut.SetCapacity(uCount);
    while (rvOut.Count() < uCount)
        rvOut.Add(oCMatrix4());
    a_rOut.m_b3Bounds = oCBox3::Empty();
    for (uint32_t i = 0; i < uCount; ++i)
    {
        const int32_t iBone = rOrder.m_viEvaluationOrder[i];
        if (iBone < 0 || uint32_t(iBone) >= uCount)
            continue;
        const oSBoneTransform& rBone = a_rPose.m_vBones[uint32_t(iBone)];
        oCMatrix4& rm4 = rvOut[uint32_t(iBone)];
        rm4.SetRotationTranslation(rBone.m_v3Translation, rBone.m_qRotation);
        const int32_t iParent = rOrder.m_viParents[uint32_t(iBone)];
        if (iParent >= 0 && uint32_t(iParent) < uCount)
        {
            // Row vectors: the bone's own transform first, then its parent's.
            oCMatrix4 m4;
            m4.Multiply(rvOut[uint32_t(iParent)], rm4);
            rm4 = m4;
        }
        a_rOut.m_b3Bounds.Grow(rm4.GetTranslation());
    }
    a_rOut.m_m4Transform.SetRotationTranslation(a_rPose.m_v3RootTranslationDelta, a_rPose.m_qRootRotationDelta);
}
