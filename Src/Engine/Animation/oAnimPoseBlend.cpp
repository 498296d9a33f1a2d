#include "Engine/Animation/oAnimPoseBlend.h"

void oBlendAnimPose(oSAnimPose& a_rInOut, const oSAnimPose& a_rOther, float a_fWeight,
                    const float* a_pfBoneWeights, std::uint32_t a_uBoneWeights)
{
    if (a_rOther.IsEmpty())
        return;
    if (a_rInOut.IsEmpty())
    {
        a_rInOut = a_rOther;
        return;
    }
    if (a_pfBoneWeights)
        oSAnimPose::BlendMasked(a_rInOut, a_fWeight, a_rInOut, a_rOther, a_pfBoneWeights, a_uBoneWeights);
    else
        oSAnimPose::Blend(a_rInOut, a_fWeight, a_rInOut, a_rOther);
    if (a_rInOut.m_iRootBoneIndex < 0)
        a_rInOut.m_iRootBoneIndex = a_rOther.m_iRootBoneIndex;
}
