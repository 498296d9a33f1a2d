#pragma once

#include "Engine/Animation/oCAnimQuadDirBlendNode.h"

// Two directional sets, slow and fast, mixed by a current mix (0 slow, 1
// fast) that moves toward its target at the mix rate per second. Nothing
// advances while the speed factor is 0 or less. The set of larger weight
// leads: with the mix (before this frame's change) above 0.5 the slow set
// takes the fast set's time scaled by the ratio of durations and its
// direction, otherwise the fast set follows the slow one so; with D =
// (1 - mix) x slow duration + mix x fast duration the slow play nodes run at
// D / slow duration and the fast ones at D / fast duration, advanced by the
// delta times the speed factor. The durations are those of the clips held
// by each set's first play node (0 without one); a ratio whose divisor is 0
// gives time 0 and rate 1.
class oCAnimQuadDirTwoSpeedBlendNode : public oIAnimNode
{
    oMETA_CLASS_DECLARE(oCAnimQuadDirTwoSpeedBlendNode);

public:
    static constexpr std::uint32_t ClassId = 0xFB0902D;

    oMETA_CLASS_VIRTUALS()
    void Update(const oSTime& a_rTime) override;
    void Evaluate(oSAnimPose& a_rPose) override;

    void BindSkeleton(const oCSkeleton* a_pSkeleton);
    oCAnimQuadDirBlendNode& GetSlow() { return m_oSlow; }
    oCAnimQuadDirBlendNode& GetFast() { return m_oFast; }
    const oCAnimQuadDirBlendNode& GetSlow() const { return m_oSlow; }
    const oCAnimQuadDirBlendNode& GetFast() const { return m_oFast; }
    float GetSlowDuration() const { return m_oSlow.GetPlayNode(0).GetDuration(); }
    float GetFastDuration() const { return m_oFast.GetPlayNode(0).GetDuration(); }
    // a_fTime x a_fTo / a_fFrom, 0 when a_fFrom is not above 0.
    static float ScaleTime(float a_fTime, float a_fTo, float a_fFrom);
    // a_fNumerator / a_fDivisor, 1 when the divisor is not above 0.
    static float Rate(float a_fNumerator, float a_fDivisor);

    float m_fSpeedFactor = 1.0f;
    float m_fCurrentMix = 0.0f;
    float m_fTargetMix = 0.0f;
    float m_fMixRate = 5.0f;

private:
    oCAnimQuadDirBlendNode m_oSlow;
    oCAnimQuadDirBlendNode m_oFast;
    oSAnimPose m_oScratch;
};
