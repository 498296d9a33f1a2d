#include "Engine/Render/Resources/Meshes/oSAnimPose.h"

#include "Engine/Render/Resources/Meshes/oCAnimGraphic3dObject.h"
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

void oSAnimPose::ToModelSpace(const oSAnimPose& a_rPose, const oCSkeleton& a_rSkeleton, oSAnimSource& a_rOut)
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

namespace
{
void BlendBones(oSAnimPose& a_rOut, const oSAnimPose& a_rA, const oSAnimPose& a_rB, float a_fWeight,
                const float* a_pfWeights, uint32_t a_uWeights)
{
    const uint32_t uA = a_rA.m_vBones.Count();
    const uint32_t uB = a_rB.m_vBones.Count();
    // Sizing a_rOut may move a or b when it is one of them: their counts
    // are taken first and their entries read after.
    a_rOut.Resize(uA);
    const uint32_t uCommon = uA < uB ? uA : uB;
    oSBoneTransform* pOut = a_rOut.m_vBones.Data();
    const oSBoneTransform* pA = a_rA.m_vBones.Data();
    const oSBoneTransform* pB = a_rB.m_vBones.Data();
    for (uint32_t i = 0; i < uCommon; ++i)
    {
        const float w = a_pfWeights && i < a_uWeights ? a_pfWeights[i] * a_fWeight : a_fWeight;
        oCQuaternion q;
        q.Slerp(pA[i].m_qRotation, pB[i].m_qRotation, w);
        const oCVec3 v3 = pA[i].m_v3Translation * (1.0f - w) + pB[i].m_v3Translation * w;
        pOut[i].m_qRotation = q;
        pOut[i].m_v3Translation = v3;
    }
    if (pOut != pA)
        for (uint32_t i = uCommon; i < uA; ++i)
            pOut[i] = pA[i];
}

void BlendRoot(oSAnimPose& a_rOut, const oSAnimPose& a_rA, const oSAnimPose& a_rB, float a_fWeight)
{
    oCQuaternion q;
    q.Slerp(a_rA.m_qRootRotationDelta, a_rB.m_qRootRotationDelta, a_fWeight);
    a_rOut.m_v3RootTranslationDelta =
        a_rA.m_v3RootTranslationDelta * (1.0f - a_fWeight) + a_rB.m_v3RootTranslationDelta * a_fWeight;
    a_rOut.m_qRootRotationDelta = q;
}
} // namespace

void oSAnimPose::Blend(oSAnimPose& a_rOut, float a_fWeight, const oSAnimPose& a_rA, const oSAnimPose& a_rB)
{
    BlendBones(a_rOut, a_rA, a_rB, a_fWeight, nullptr, 0);
    BlendRoot(a_rOut, a_rA, a_rB, a_fWeight);
}

void oSAnimPose::BlendMasked(oSAnimPose& a_rOut, float a_fWeight, const oSAnimPose& a_rA, const oSAnimPose& a_rB,
                             const float* a_pfWeights, uint32_t a_uWeights)
{
    const int32_t iRoot = a_rA.m_iRootBoneIndex;
    const bool bRoot = iRoot >= 0 && iRoot == a_rB.m_iRootBoneIndex;
    const float fRootWeight = bRoot && a_pfWeights && uint32_t(iRoot) < a_uWeights ? a_pfWeights[iRoot] : 1.0f;
    BlendBones(a_rOut, a_rA, a_rB, a_fWeight, a_pfWeights, a_uWeights);
    if (bRoot)
        BlendRoot(a_rOut, a_rA, a_rB, fRootWeight);
}

void oSAnimPose::Assign(oSAnimPose& a_rOut, const oSAnimPose& a_rSource)
{
    if (&a_rOut == &a_rSource)
        return;
    a_rOut.m_vBones = a_rSource.m_vBones;
    a_rOut.m_qRootRotationDelta = a_rSource.m_qRootRotationDelta;
    a_rOut.m_v3RootTranslationDelta = a_rSource.m_v3RootTranslationDelta;
}
