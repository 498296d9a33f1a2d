#include "Engine/Animation/oCAnimQuadDirBlendNode.h"

#include "Engine/Animation/oAnimPoseBlend.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCAnimQuadDirBlendNode, oCAnimQuadDirBlendNode::ClassId, oIAnimNode, oEMetaRoute::Virtual)

namespace
{
constexpr float QuadPi = 3.14159265f;
constexpr float QuadHalfPi = 1.57079633f;
constexpr float QuadQuarterPi = 0.7853982f;
constexpr float QuadThreeQuarterPi = 2.3561945f;

// The angle brought into [-pi, pi].
float WrapAngle(float a_fAngle)
{
    if (!std::isfinite(a_fAngle))
        return 0.0f;
    // Angles in range stay exactly as given (pi/4 is a boundary).
    if (a_fAngle >= -QuadPi && a_fAngle <= QuadPi)
        return a_fAngle;
    float f = std::fmod(a_fAngle + QuadPi, 2.0f * QuadPi);
    if (f < 0.0f)
        f += 2.0f * QuadPi;
    return f - QuadPi;
}
} // namespace

void oCAnimQuadDirBlendNode::SetAnimations(const oCAnimation* a_pFront, const oCAnimation* a_pBack,
                                           const oCAnimation* a_pLeft, const oCAnimation* a_pRight)
{
    m_apAnimations[Front] = a_pFront;
    m_apAnimations[Back] = a_pBack;
    m_apAnimations[Left] = a_pLeft;
    m_apAnimations[Right] = a_pRight;
    m_aoPlay[0].SetAnimation(m_apAnimations[m_uPrimary]);
    m_aoPlay[1].SetAnimation(m_apAnimations[m_uSecondary]);
}

void oCAnimQuadDirBlendNode::BindSkeleton(const oCSkeleton* a_pSkeleton)
{
    m_aoPlay[0].SetSkeleton(a_pSkeleton);
    m_aoPlay[1].SetSkeleton(a_pSkeleton);
}

void oCAnimQuadDirBlendNode::Turn(float a_fDelta)
{
    const float fTarget = WrapAngle(m_fTargetDirection);
    const float fCurrent = WrapAngle(m_fCurrentDirection);
    const float fGap = WrapAngle(fTarget - fCurrent);
    float fStep = m_fTurnRate * a_fDelta;
    if (!(fStep > 0.0f))
        fStep = 0.0f;
    if (fStep > QuadPi)
        fStep = QuadPi;
    if (std::fabs(fGap) <= fStep)
        m_fCurrentDirection = fTarget;
    else
        m_fCurrentDirection = WrapAngle(fCurrent + (fGap > 0.0f ? fStep : -fStep));
}

void oCAnimQuadDirBlendNode::ApplyDirection()
{
    const float a = WrapAngle(m_fCurrentDirection);
    const float fAbs = std::fabs(a);
    const std::uint32_t uSide = a > 0.0f ? Left : Right;
    if (fAbs <= QuadQuarterPi)
    {
        m_uPrimary = Front;
        m_uSecondary = uSide;
        m_fLerp = fAbs / QuadHalfPi;
    }
    else if (fAbs > QuadThreeQuarterPi)
    {
        m_uPrimary = Back;
        m_uSecondary = uSide;
        m_fLerp = (QuadPi - fAbs) / QuadHalfPi;
    }
    else
    {
        m_uPrimary = uSide;
        m_uSecondary = fAbs < QuadHalfPi ? Front : Back;
        m_fLerp = std::fabs(fAbs - QuadHalfPi) / QuadHalfPi;
    }
    if (m_aoPlay[0].GetAnimation() != m_apAnimations[m_uPrimary])
        m_aoPlay[0].SetAnimation(m_apAnimations[m_uPrimary]);
    if (m_aoPlay[1].GetAnimation() != m_apAnimations[m_uSecondary])
        m_aoPlay[1].SetAnimation(m_apAnimations[m_uSecondary]);
}

void oCAnimQuadDirBlendNode::SetTime(float a_fTime)
{
    m_aoPlay[0].SetTime(a_fTime);
    m_aoPlay[1].SetTime(a_fTime);
}

void oCAnimQuadDirBlendNode::AdvancePlay(float a_fDelta)
{
    const std::int32_t iWraps = m_aoPlay[0].Advance(a_fDelta);
    m_aoPlay[1].SetTime(m_aoPlay[0].GetTime());
    m_aoPlay[1].Advance(0.0f);
    // The follower wraps with the leader: neither measures motion across it.
    if (iWraps != 0)
        m_aoPlay[1].ResetRootMotion();
}

void oCAnimQuadDirBlendNode::Update(const oSTime& a_rTime)
{
    Turn(a_rTime.m_fDelta);
    ApplyDirection();
    AdvancePlay(a_rTime.m_fDelta);
}

void oCAnimQuadDirBlendNode::Evaluate(oSAnimPose& a_rPose)
{
    m_aoPlay[0].Evaluate(a_rPose);
    if (m_fLerp <= 0.0f)
        return;
    m_aoPlay[1].Evaluate(m_oScratch);
    oBlendAnimPose(a_rPose, m_oScratch, m_fLerp);
}
