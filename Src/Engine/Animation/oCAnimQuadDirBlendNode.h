#pragma once

#include "Engine/Animation/oCAnimPlayNode.h"
#include "Engine/Animation/oIAnimNode.h"

#include <cstdint>

class oCAnimation;
class oCSkeleton;

// Directional locomotion: four clips (front, back, left, right) on two play
// nodes, chosen and mixed by a current direction (radians, 0 front, pi
// back, +pi/2 left, -pi/2 right) that turns toward the target direction by
// at most the turn rate x delta a step (never more than pi), the shorter
// way, wrapping at +-pi. With a the current direction: |a| <= pi/4 front
// with the side on a's side; |a| > 3pi/4 back with that side; else left (a
// > 0) or right, with front or back. The second play node follows the
// first one's time; the lerp weight is the angular distance from the
// primary clip's axis over pi/2.
class oCAnimQuadDirBlendNode : public oIAnimNode
{
    oMETA_CLASS_DECLARE(oCAnimQuadDirBlendNode);

public:
    static constexpr std::uint32_t ClassId = 0xFADF24B;

    oMETA_CLASS_VIRTUALS()
    enum : std::uint32_t
    {
        Front = 0,
        Back = 1,
        Left = 2,
        Right = 3,
    };

    void Update(const oSTime& a_rTime) override;
    void Evaluate(oSAnimPose& a_rPose) override;

    void SetAnimations(const oCAnimation* a_pFront, const oCAnimation* a_pBack, const oCAnimation* a_pLeft,
                       const oCAnimation* a_pRight);
    const oCAnimation* GetAnimation(std::uint32_t a_uIndex) const { return m_apAnimations[a_uIndex & 3]; }
    void BindSkeleton(const oCSkeleton* a_pSkeleton);
    // Chooses the two clips and the weight for the current direction (the
    // update does it after turning).
    void ApplyDirection();
    // Turns the current direction toward the target (see above).
    void Turn(float a_fDelta);
    // The time of both play nodes.
    void SetTime(float a_fTime);
    // Advances the first play node and gives the second its time.
    void AdvancePlay(float a_fDelta);

    oCAnimPlayNode& GetPlayNode(std::uint32_t a_uIndex) { return m_aoPlay[a_uIndex & 1]; }
    const oCAnimPlayNode& GetPlayNode(std::uint32_t a_uIndex) const { return m_aoPlay[a_uIndex & 1]; }
    std::uint32_t GetPrimary() const { return m_uPrimary; }
    std::uint32_t GetSecondary() const { return m_uSecondary; }
    float GetLerpWeight() const { return m_fLerp; }

    float m_fTargetDirection = 0.0f;
    float m_fCurrentDirection = 0.0f;
    float m_fTurnRate = 6.2831855f;

private:
    const oCAnimation* m_apAnimations[4] = {};
    oCAnimPlayNode m_aoPlay[2];
    std::uint32_t m_uPrimary = Front;
    std::uint32_t m_uSecondary = Left;
    float m_fLerp = 0.0f;
    oSAnimPose m_oScratch;
};
