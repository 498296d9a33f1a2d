#pragma once

#include "Engine/Animation/oCAnimAutoLerpNode.h"
#include "Engine/Animation/oCAnimLerpNode.h"
#include "Engine/Animation/oCAnimQuadDirBlendNode.h"

// Two directional sets, slow and fast, mixed by an embedded lerp whose
// weight is the current mix (0 slow, 1 fast), moving toward its target at
// the mix rate per second. Nothing advances while the speed factor (a scale
// on the frame time) is 0 or less. The set of larger weight leads: with the
// mix above 0.5 (before this frame's change) the slow set takes the fast
// set's phase and direction, otherwise the fast set follows the slow one.
// With dS and dF the durations of each set's first clip and L = (1 - mix) x
// dS + mix x dF, the slow play nodes run at dS / L and the fast ones at dF /
// L, so both cycles last L. A set without a clip or with one of no duration
// has no phase: matching is off and both sets play at speed 1.
class oCAnimQuadDirTwoSpeedBlendNode : public oIAnimNode
{
    oMETA_CLASS_DECLARE(oCAnimQuadDirTwoSpeedBlendNode);

public:
    static constexpr std::uint32_t ClassId = 0xFB0902D;

    oMETA_CLASS_VIRTUALS()
    oCAnimQuadDirTwoSpeedBlendNode();
    // The copy links its own lerp to its own sets.
    oCAnimQuadDirTwoSpeedBlendNode(const oCAnimQuadDirTwoSpeedBlendNode& a_rOther);
    oCAnimQuadDirTwoSpeedBlendNode& operator=(const oCAnimQuadDirTwoSpeedBlendNode& a_rOther);

    void Update(const oSTime& a_rTime) override;
    void Evaluate(oSAnimPose& a_rPose) override;

    // Both sets get the skeleton; the lerp links slow and fast at weight 0.
    void SetSkeleton(const oCSkeleton* a_pSkeleton);
    void BindSkeleton(const oCSkeleton* a_pSkeleton) { SetSkeleton(a_pSkeleton); }
    // The mix rate from a blend time (kept when the time is not above 1e-7).
    void SetBlendTime(float a_fSeconds);

    oCAnimQuadDirBlendNode& GetSlow() { return m_oSlow; }
    oCAnimQuadDirBlendNode& GetFast() { return m_oFast; }
    const oCAnimQuadDirBlendNode& GetSlow() const { return m_oSlow; }
    const oCAnimQuadDirBlendNode& GetFast() const { return m_oFast; }
    const oCAnimLerpNode& GetLerp() const { return m_oLerp; }
    float GetSlowDuration() const { return m_oSlow.GetDuration(); }
    float GetFastDuration() const { return m_oFast.GetDuration(); }
    // a_fTime x a_fTo / a_fFrom, 0 when a_fFrom is not above 0.
    static float ScaleTime(float a_fTime, float a_fTo, float a_fFrom);
    // a_fNumerator / a_fDivisor, 1 when the divisor is not above 0.
    static float Rate(float a_fNumerator, float a_fDivisor);

    float m_fSpeedFactor = 1.0f;
    float m_fCurrentMix = 0.0f;
    float m_fTargetMix = 0.0f;
    float m_fMixRate = 1.0f;

private:
    void Link();

    oCAnimLerpNode m_oLerp;
    oCAnimQuadDirBlendNode m_oSlow;
    oCAnimQuadDirBlendNode m_oFast;
};
