#pragma once

#include "Legacy/Graphics/Core/GfxMatrix.h"
#include "Legacy/Graphics/Extensions/GfxQuat.h"
#include "Legacy/Scene/Chains/IKKinematicsChain.h"

#include <cstdint>
#include <vector>

class CAnimatedNode;
struct GfxAnimInterpFrame;

// The angle limits of one link in one configuration: per axis whether it is
// limited and its range in degrees.
struct KSIKLimit
{
    std::uint8_t m_auLimited[3] = {1, 1, 1};
    float m_afMin[3] = {};
    float m_afMax[3] = {};
};

// A configuration of an inverse-kinematics chain: the limits of every link,
// the range of links the solvers work on, the effector's distance beyond
// the last link and a vector kept with it.
class CIKConfig
{
public:
    std::vector<KSIKLimit> m_vLimits;
    std::uint8_t m_uFirst = 0;
    std::uint8_t m_uLast = 0;
    float m_fEffectorLength = 0.1f;
    GfxVector3 m_vVector{};
};

// One link: its position (world), bone, the bone's matrix and the matrix of
// the bone before it in the hierarchy's array, and the rotation kept from
// the last solve.
struct KSIKLink
{
    GfxVector3 m_vPosition{};
    std::int32_t m_iBone = 0;
    GfxMatrix* m_pBoneMatrix = nullptr;
    GfxMatrix* m_pParentMatrix = nullptr;
    GfxQuat m_qStored{0.0f, 0.0f, 0.0f, 1.0f};
};

// An inverse-kinematics chain (13, 5; class word 333): bends a run of bones
// of an animated node by cyclic coordinate descent within the joint limits
// of its current configuration, in five solver kinds: 0 and 1 aim, 2 and 3
// reach, 4 look-at (mode 0 smoothed or on the pose, mode 1 on the stored
// rotations; see Update).
//
// Record: next chain and node (references), link count N (8 bits), root
// parent bone (32 bits), configuration count C (8 bits), C configurations
// (per link three limit flags and six limits, then first and last link,
// effector length and a vector), N link bones (32 bits each), the maximum of
// iterations (8 bits). Configurations naming links the chain lacks, and
// bones the node's skeleton lacks, fail the load.
class CKIKChain : public IKKinematicsChain
{
public:
    static constexpr int ClassId = 5;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKKinematicsChain::IsKindOf(a_uClassWord);
    }
    void Clear() override;
    int GetClassId() const override { return ClassId; }
    // Registers with the saving manager. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;
    // Binds the links to the node's bone matrices; 0 for a bone the node's
    // skeleton lacks.
    int Prepare(int a_iKind) override;
    int GetLinkBone(int a_iLink) const override;
    void Update(IKTime* a_pTime) override;

    void SetEnabled(std::uint8_t a_uEnabled, int a_iConfig);
    void SetEnabledReset(std::uint8_t a_uEnabled);
    void SetTarget(const GfxVector3& a_rTarget) { m_vTarget = a_rTarget; }
    void SetAim(float a_fTolerance, float a_fRate, int a_iMode);
    void SetReach(float a_fSpeed, float a_fTolerance, int a_iMode);
    void SetLookAt(float a_fRate, int a_iMode);
    void SetLinkLimits(int a_iAxis, int a_iBone, float a_fMin, float a_fMax);
    void SetLinkLimitsX(int a_iBone, float a_fMin, float a_fMax) { SetLinkLimits(0, a_iBone, a_fMin, a_fMax); }
    void SetLinkLimitsY(int a_iBone, float a_fMin, float a_fMax) { SetLinkLimits(1, a_iBone, a_fMin, a_fMax); }
    void SetLinkLimitsZ(int a_iBone, float a_fMin, float a_fMax) { SetLinkLimits(2, a_iBone, a_fMin, a_fMax); }
    float GetRate() const { return m_fRate; }
    float GetResult() const { return m_fResult; }
    // The current configuration's limits of a link (null past the links).
    KSIKLimit* GetLinkLimits(int a_iLink);
    CIKConfig* GetConfig();
    // Refreshes every link position; the distance from effector to target.
    float DistanceToTarget();

    // The solvers (their answer: converged).
    bool SolveReach(const GfxVector3& a_rTarget);
    bool SolveAim(const GfxVector3& a_rTarget);
    void SolveLookAt(float a_fTimeStep);

    void UpdateLinkMatrices(int a_iFirst);
    void UpdateLinkPositions(int a_iFirst);
    void UpdateEffector();

    CAnimatedNode* m_pNode = nullptr;
    std::int32_t m_iRootParentBone = 0;
    std::vector<CIKConfig> m_vConfigs;
    std::uint8_t m_uCurrentConfig = 0;
    std::vector<KSIKLink> m_vLinks;
    GfxVector3 m_vEffector{};
    std::uint8_t m_uEnabled = 0;
    std::int32_t m_iMode = 0;
    std::int32_t m_iKind = 0;
    GfxVector3 m_vTarget{};
    float m_fTolerance = 0.0f;
    std::uint8_t m_uMaxIterations = 0;
    float m_fRate = 0.0f;
    float m_fResult = 0.0f;
    // The passes the last aim ran.
    int m_iLastPasses = 0;

private:
    // The pose frame of a link's bone (null without one).
    GfxAnimInterpFrame* Pose(int a_iLink) const;
    // Turns a link's joint about the axis and clamps it by its limits.
    void TurnJoint(int a_iLink, const GfxVector3& a_rAxis, float a_fDegrees);
    void ClampJoint(int a_iLink);
    // The directions from a link to the effector and to the target, in its
    // bone's space, normalised.
    void LinkDirections(int a_iLink, const GfxVector3& a_rTarget, GfxVector3& a_rEffector, GfxVector3& a_rToTarget) const;
    bool Ready() const;
};
