#include "Engine/Animation/oAnimPoseBlend.h"

void oBlendAnimPose(oSAnimPose& a_rInOut, const oSAnimPose& a_rOther, float a_fWeight,
                    const float* a_pfBoneWeights, std::uint32_t a_uBoneWeights)
{
    if (a_rOther.IsEmpty())
        return;
    if (a_rInOut.IsEmpty() || a_rInOut.m_vBones.Count() != a_rOther.m_vBones.Count())
    {
        if (a_rInOut.IsEmpty() || a_rOther.m_vBones.Count() > a_rInOut.m_vBones.Count() || a_fWeight >= 0.5f)
            a_rInOut = a_rOther;
        return;
    }
    const std::uint32_t uBones = a_rInOut.m_vBones.Count();
    for (std::uint32_t i = 0; i < uBones; ++i)
    {
        const float fWeight = a_pfBoneWeights && i < a_uBoneWeights ? a_fWeight * a_pfBoneWeights[i] : a_fWeight;
        if (fWeight <= 0.0f)
            continue;
        oSBoneTransform& rA = a_rInOut.m_vBones[i];
        const oSBoneTransform& rB = a_rOther.m_vBones[i];
        if (fWeight >= 1.0f)
        {
            rA = rB;
            continue;
        }
        const oCQuaternion qFrom = rA.m_qRotation;
        rA.m_qRotation.Slerp(qFrom, rB.m_qRotation, fWeight);
        rA.m_v3Translation = rA.m_v3Translation + (rB.m_v3Translation - rA.m_v3Translation) * fWeight;
    }
    a_rInOut.m_v3RootTranslationDelta = a_rInOut.m_v3RootTranslationDelta +
                                        (a_rOther.m_v3RootTranslationDelta - a_rInOut.m_v3RootTranslationDelta) * a_fWeight;
    const oCQuaternion qRootFrom = a_rInOut.m_qRootRotationDelta;
    a_rInOut.m_qRootRotationDelta.Slerp(qRootFrom, a_rOther.m_qRootRotationDelta, a_fWeight);
    if (a_rInOut.m_iRootBoneIndex < 0)
        a_rInOut.m_iRootBoneIndex = a_rOther.m_iRootBoneIndex;
}
