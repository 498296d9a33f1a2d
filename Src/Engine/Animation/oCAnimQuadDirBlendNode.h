#pragma once

#include "Engine/Animation/oCAnimLerpNode.h"
#include "Engine/Animation/oCAnimPlayNode.h"
#include "Engine/Animation/oIAnimNode.h"

#include <cstdint>

class oCAnimation;
class oCSkeleton;

// Directional locomotion: four clips (front, back, left, right) on two play
// nodes mixed by an embedded lerp, chosen by a current direction (radians,
// 0 front, +pi/2 left, -pi/2 right, +-pi back) that turns toward the target
// by at most turn rate x delta a step (never more than pi), the short way,
// wrapping at +-pi. The first play node plays the clip of the sector the
// direction lies in and keeps its time when the sector changes; the second
// plays the neighbouring clip from the first one's time; the lerp weight is
// the angular distance from the first clip's axis over pi/2 (at most 0.5).
// The clips are borrowed: the owner holds them while they are set.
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

    oCAnimQuadDirBlendNode();
    // The copy links its own lerp to its own play nodes.
    oCAnimQuadDirBlendNode(const oCAnimQuadDirBlendNode& a_rOther);
    oCAnimQuadDirBlendNode& operator=(const oCAnimQuadDirBlendNode& a_rOther);

    void Update(const oSTime& a_rTime) override;
    void Evaluate(oSAnimPose& a_rPose) override;

    // Keeps the four clips and gives the front one to both play nodes.
    void SetAnimations(const oCAnimation* a_pFront, const oCAnimation* a_pBack, const oCAnimation* a_pLeft,
                       const oCAnimation* a_pRight);
    const oCAnimation* GetAnimation(std::uint32_t a_uIndex) const { return m_apAnimations[a_uIndex & 3]; }
    // Both play nodes get the skeleton; the lerp links them at weight 0.
    void SetSkeleton(const oCSkeleton* a_pSkeleton);
    void BindSkeleton(const oCSkeleton* a_pSkeleton) { SetSkeleton(a_pSkeleton); }
    // Chooses the two clips and the weight for the current direction (the
    // update does it after turning).
    void ApplyDirection();
    // Turns the current direction toward the target (see above).
    void Turn(float a_fDelta);

    // Of the first play node: its clip's duration (0 without one), loop,
    // time and speed.
    float GetDuration() const { return m_aoPlay[0].GetDuration(); }
    bool IsLooping() const { return m_aoPlay[0].m_bLoop; }
    float GetTime() const { return m_aoPlay[0].GetTime(); }
    float GetSpeed() const { return m_aoPlay[0].m_fSpeed; }
    // Of both play nodes.
    void SetLooping(bool a_bLoop);
    void SetTime(float a_fTime);
    void SetSpeed(float a_fSpeed);

    oCAnimPlayNode& GetPlayNode(std::uint32_t a_uIndex) { return m_aoPlay[a_uIndex & 1]; }
    const oCAnimPlayNode& GetPlayNode(std::uint32_t a_uIndex) const { return m_aoPlay[a_uIndex & 1]; }
    const oCAnimLerpNode& GetLerp() const { return m_oLerp; }
    std::uint32_t GetPrimary() const { return m_uPrimary; }
    std::uint32_t GetSecondary() const { return m_uSecondary; }
    float GetLerpWeight() const { return m_oLerp.m_fWeight; }

    float m_fTargetDirection = 0.0f;
    float m_fCurrentDirection = 0.0f;
    float m_fTurnRate = 6.2831855f;

private:
    void Link();

    const oCAnimation* m_apAnimations[4] = {};
    oCAnimLerpNode m_oLerp;
    oCAnimPlayNode m_aoPlay[2];
    std::uint32_t m_uPrimary = Front;
    std::uint32_t m_uSecondary = Left;
};
