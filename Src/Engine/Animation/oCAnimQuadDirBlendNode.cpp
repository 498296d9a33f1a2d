/*
 * Turns a stored heading toward a target and shows it as a mix of two neighbouring directional
 * clips. Each update runs in a fixed order: Turn moves the heading, ApplyDirection turns it into
 * two clips and a weight, then the embedded lerp advances the play nodes. Evaluate only reads what
 * the last such pass left behind. The lerp points into this object's own play nodes, so
 * construction and copying both end by linking them again.
 */
#include "Engine/Animation/oCAnimQuadDirBlendNode.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCAnimQuadDirBlendNode, oCAnimQuadDirBlendNode::ClassId, oIAnimNode, oEMetaRoute::Virtual)

namespace
{
constexpr float QuadPi = 3.14159265f;
constexpr float QuadTwoPi = 6.2831853f;
constexpr float QuadHalfPi = 1.57079633f;
constexpr float QuadQuarterPi = 0.7853982f;
constexpr float QuadThreeQuarterPi = 2.3561945f;

// The angle brought into [-pi, pi] (0 for one that is not finite); angles
// in range stay exactly as given (pi/4 is a boundary).
float WrapAngle(float a_fAngle)
{
    if (!std::isfinite(a_fAngle))
        return 0.0f;
    if (a_fAngle >= -QuadPi && a_fAngle <= QuadPi)
        return a_fAngle;
    float f = std::fmod(a_fAngle + QuadPi, QuadTwoPi);
    // fmod keeps the sign of its dividend, so a negative remainder is shifted up: -4 gives -0.858,
    // then 5.425, and returns 2.283.
    if (f < 0.0f)
        f += QuadTwoPi;
    return f - QuadPi;
}

// A difference of two angles in [-pi, pi] brought into (-pi, pi]: a half
// turn either way turns the positive way.
float WrapDifference(float a_fDifference)
{
    // Two angles in range differ by at most 2 pi, so a single shift is enough.
    if (a_fDifference > QuadPi)
        return a_fDifference - QuadTwoPi;
    if (a_fDifference <= -QuadPi)
        return a_fDifference + QuadTwoPi;
    return a_fDifference;
}
} // namespace

oCAnimQuadDirBlendNode::oCAnimQuadDirBlendNode() { Link(); }

oCAnimQuadDirBlendNode::oCAnimQuadDirBlendNode(const oCAnimQuadDirBlendNode& a_rOther)
    : oIAnimNode(a_rOther), m_fTargetDirection(a_rOther.m_fTargetDirection),
      m_fCurrentDirection(a_rOther.m_fCurrentDirection), m_fTurnRate(a_rOther.m_fTurnRate),
      m_oLerp(a_rOther.m_oLerp), m_aoPlay{a_rOther.m_aoPlay[0], a_rOther.m_aoPlay[1]},
      m_uPrimary(a_rOther.m_uPrimary), m_uSecondary(a_rOther.m_uSecondary)
{
    for (std::uint32_t i = 0; i < 4; ++i)
        m_apAnimations[i] = a_rOther.m_apAnimations[i];
    // The copied lerp still points at the other object's play nodes; without this it would play
    // those, and dangle once that object is gone.
    Link();
}

oCAnimQuadDirBlendNode& oCAnimQuadDirBlendNode::operator=(const oCAnimQuadDirBlendNode& a_rOther)
{
    if (this == &a_rOther)
        return *this;
    m_fTargetDirection = a_rOther.m_fTargetDirection;
    m_fCurrentDirection = a_rOther.m_fCurrentDirection;
    m_fTurnRate = a_rOther.m_fTurnRate;
    for (std::uint32_t i = 0; i < 4; ++i)
        m_apAnimations[i] = a_rOther.m_apAnimations[i];
    m_oLerp = a_rOther.m_oLerp;
    m_aoPlay[0] = a_rOther.m_aoPlay[0];
    m_aoPlay[1] = a_rOther.m_aoPlay[1];
    m_uPrimary = a_rOther.m_uPrimary;
    m_uSecondary = a_rOther.m_uSecondary;
    Link();
    return *this;
}

void oCAnimQuadDirBlendNode::Link() { m_oLerp.SetInputs(&m_aoPlay[0], &m_aoPlay[1]); }

void oCAnimQuadDirBlendNode::SetAnimations(const oCAnimation* a_pFront, const oCAnimation* a_pBack,
                                           const oCAnimation* a_pLeft, const oCAnimation* a_pRight)
{
    m_apAnimations[Front] = a_pFront;
    m_apAnimations[Back] = a_pBack;
    m_apAnimations[Left] = a_pLeft;
    m_apAnimations[Right] = a_pRight;
    // Until the next ApplyDirection both nodes show the front clip, whatever the heading, and the
    // stored indices and weight stay as they were.
    m_aoPlay[0].SetAnimation(a_pFront);
    m_aoPlay[1].SetAnimation(a_pFront);
}

void oCAnimQuadDirBlendNode::SetSkeleton(const oCSkeleton* a_pSkeleton)
{
    m_aoPlay[0].SetSkeleton(a_pSkeleton);
    m_aoPlay[1].SetSkeleton(a_pSkeleton);
    Link();
    m_oLerp.m_fWeight = 0.0f;
}

void oCAnimQuadDirBlendNode::SetLooping(bool a_bLoop) { m_aoPlay[0].m_bLoop = m_aoPlay[1].m_bLoop = a_bLoop; }

void oCAnimQuadDirBlendNode::SetTime(float a_fTime)
{
    m_aoPlay[0].SetTime(a_fTime);
    m_aoPlay[1].SetTime(a_fTime);
}

// The speeds must match because the second node restarts from the first one's time and then
// advances by its own speed.
void oCAnimQuadDirBlendNode::SetSpeed(float a_fSpeed) { m_aoPlay[0].m_fSpeed = m_aoPlay[1].m_fSpeed = a_fSpeed; }

void oCAnimQuadDirBlendNode::Turn(float a_fDelta)
{
    const float fTarget = WrapAngle(m_fTargetDirection);
    const float fCurrent = WrapAngle(m_fCurrentDirection);
    if (fTarget == fCurrent)
    {
        m_fCurrentDirection = fTarget;
        return;
    }
    // The sign gives the shorter way: from 3.0 to -3.0 the raw -6.0 becomes about +0.283, so the
    // heading rises through pi and comes out near -pi.
    const float c = WrapDifference(fTarget - fCurrent);
    // A negative rate or delta does not turn the other way.
    float fStep = m_fTurnRate * a_fDelta;
    // The negated test also turns a step that is not a number into 0.
    if (!(fStep > 0.0f))
        fStep = 0.0f;
    if (fStep > QuadPi)
        fStep = QuadPi;
    // Landing exactly on the target prevents overshoot and lets the equality test above end later
    // calls early.
    if (fStep >= std::fabs(c))
        m_fCurrentDirection = fTarget;
    else if (c >= 0.0f)
    {
        m_fCurrentDirection = fCurrent + fStep;
        if (m_fCurrentDirection > QuadPi)
            m_fCurrentDirection -= QuadTwoPi;
    }
    else
    {
        m_fCurrentDirection = fCurrent - fStep;
        if (m_fCurrentDirection < -QuadPi)
            m_fCurrentDirection += QuadTwoPi;
    }
}

void oCAnimQuadDirBlendNode::ApplyDirection()
{
    const float a = WrapAngle(m_fCurrentDirection);
    float s = 0.0f;
    std::uint32_t uPositive = Left;
    std::uint32_t uNegative = Right;
    // Exactly pi/4 still counts as front, and exactly 3 pi/4 as left or right. At a boundary the
    // weight is 0.5 on both sides while the two clips swap roles, so the mix does not jump.
    if (std::fabs(a) <= QuadQuarterPi)
    {
        m_uPrimary = Front;
        s = a / QuadHalfPi;
    }
    else if (std::fabs(a) > QuadThreeQuarterPi)
    {
        m_uPrimary = Back;
        s = WrapDifference(QuadPi - a) / QuadHalfPi;
    }
    else if (a > 0.0f)
    {
        m_uPrimary = Left;
        s = WrapDifference(QuadHalfPi - a) / QuadHalfPi;
        uPositive = Front;
        uNegative = Back;
    }
    else
    {
        m_uPrimary = Right;
        s = WrapDifference(-QuadHalfPi - a) / QuadHalfPi;
        uPositive = Back;
        uNegative = Front;
    }
    // The sign of s picks the neighbour and its size the weight. A heading of 2.0 lies in the left
    // sector: (1.571 - 2.0) / 1.571 is about -0.27, so back is mixed in at 0.27.
    m_uSecondary = s >= 0.0f ? uPositive : uNegative;
    m_aoPlay[0].SetAnimation(m_apAnimations[m_uPrimary]);
    m_aoPlay[1].SetAnimation(m_apAnimations[m_uSecondary]);
    // The lerp does not update the second node at weight 0, so its own time could lag; copying
    // before the lerp's update makes both step from the same time.
    m_aoPlay[1].SetTime(m_aoPlay[0].GetTime());
    m_oLerp.m_fWeight = std::fabs(s);
}

void oCAnimQuadDirBlendNode::Update(const oSTime& a_rTime)
{
    Turn(a_rTime.m_fDelta);
    ApplyDirection();
    m_oLerp.Update(a_rTime);
}

void oCAnimQuadDirBlendNode::Evaluate(oSAnimPose& a_rPose) { m_oLerp.Evaluate(a_rPose); }
