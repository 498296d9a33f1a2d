#pragma once

#include "Legacy/Graphics/Core/GfxMatrix.h"
#include "Legacy/Graphics/Extensions/GfxQuat.h"
#include "Legacy/Scene/Chains/IKKinematicsChain.h"

#include <cstdint>
#include <vector>

class CAnimatedNode;

// A look-at chain driven by two angles (13, 6; class word 397): each link's
// rotation is sampled from a grid of key rotations (per link, per pitch key,
// per yaw key) by bilinear spherical interpolation; the chain turns towards
// its target with an accelerating angular speed and returns to the
// animation when released. The owner supplies the grids and the space bone.
//
// Flags: bit 0 active, 1 smooth tracking, 2 returning to the animation, 3
// target given as angles, 4 target is a direction, 5 target reached, 6 use
// the second grid, 7 blend towards the animation by the release factor, 8
// capture the pose at the next update, 9 the last key search clamped.
//
// Record: next chain (reference), link count L (8 bits), node (reference),
// L link bones (32 bits), key count K (8 bits), K yaw keys and K pitch keys
// (floats, degrees, ascending). Bones the node's skeleton lacks fail the
// load; a chain of fewer than 2 keys samples nothing.
class CKAnimatedChain : public IKKinematicsChain
{
public:
    static constexpr int ClassId = 6;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    enum EFlags : std::uint16_t
    {
        FlagActive = 0x1,
        FlagSmooth = 0x2,
        FlagReturning = 0x4,
        FlagAngles = 0x8,
        FlagDirection = 0x10,
        FlagReached = 0x20,
        FlagSecondGrid = 0x40,
        FlagRelease = 0x80,
        FlagCapture = 0x100,
        FlagClamped = 0x200,
    };

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKKinematicsChain::IsKindOf(a_uClassWord);
    }
    void Clear() override;
    int GetClassId() const override { return ClassId; }
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;
    int Prepare(int a_iKind) override;
    int GetLinkBone(int a_iLink) const override;
    void Update(IKTime* a_pTime) override;

    void SetActive(bool a_bActive);
    void SetTargetPoint(const GfxVector3& a_rPoint, bool a_bSmooth);
    void SetTargetPosition(const GfxVector3& a_rPoint, bool a_bSmooth);
    void MoveTarget(const GfxVector3& a_rPoint);
    void SetTargetAngles(float a_fYaw, float a_fPitch);
    void SetAngles(float a_fYaw, float a_fPitch);
    // Grids of links x keys x keys rotations (pitch major), the owner's.
    void SetKeyGrid(const GfxQuat* a_pGrid) { m_pGrid = a_pGrid; }
    void SetSecondKeyGrid(const GfxQuat* a_pGrid) { m_pSecondGrid = a_pGrid; }
    void SetFlag(std::uint16_t a_uFlag, bool a_bOn)
    {
        m_uFlags = std::uint16_t(a_bOn ? m_uFlags | a_uFlag : m_uFlags & ~a_uFlag);
    }
    bool TestFlag(std::uint16_t a_uFlag) const { return (m_uFlags & a_uFlag) != 0; }
    void Resize(int a_iKeys);

    // The key search of an angle: the interval and the fraction in it; the
    // angle is clamped to the keys (flag bit 9 tells).
    void SearchKeys(float& a_rAngle, const std::vector<float>& a_rKeys, int& a_rInterval, float& a_rFraction);
    // Samples the grids at the angles into the grid rotations.
    void SampleGrid(float a_fYaw, float a_fPitch);
    // The target's yaw and pitch as seen from the aim bone in the space
    // bone's space.
    void ComputeTargetAngles();

    CAnimatedNode* m_pNode = nullptr;
    std::vector<std::int32_t> m_vBones;
    std::vector<float> m_vYawKeys;
    std::vector<float> m_vPitchKeys;
    std::uint8_t m_uSpaceBone = 0;
    std::int8_t m_iAimBone = -1;
    float m_fTargetYaw = 0.0f, m_fTargetPitch = 0.0f;
    GfxVector3 m_vTarget{};
    float m_fYaw = 0.0f, m_fPitch = 0.0f;
    const GfxQuat* m_pGrid = nullptr;
    const GfxQuat* m_pSecondGrid = nullptr;
    std::vector<GfxQuat> m_vGridRotations;
    std::vector<GfxQuat> m_vStored;
    float m_fAcceleration = 0.0f;
    float m_fSpeed = 50.0f;
    float m_fInitialSpeed = 50.0f;
    float m_fMinSpeed = 0.0f;
    float m_fMaxSpeed = 2.0f;
    float m_fSecondWeight = 0.0f;
    float m_fReleaseFactor = 0.0f;
    std::uint16_t m_uFlags = 0;

private:
    GfxQuat* PoseRotation(int a_iLink) const;
    // Steps 3 and 4 of tracking: the fraction of the way to go this frame;
    // true when the target angles were reached.
    bool StepAngles(float a_fTimeStep, float& a_rFraction);
    void Track(float a_fTimeStep);
    void Return(float a_fTimeStep);
};
