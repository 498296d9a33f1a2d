/*
 * Turns a chain of bones towards a target by writing sampled rotations straight into the node's
 * interpolated pose. Update is the per-frame entry: while active it either blends towards the
 * animation or tracks the target, and after deactivation it eases back to the animated pose. The
 * target setters only store values and flags; the next tracking step turns them into a yaw and
 * pitch, samples the key grid there and moves part of the way. The stored rotations carry the last
 * result from frame to frame, so each blend starts where the previous one ended.
 */
#include "Legacy/Scene/Chains/CKAnimatedChain.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/IKLoadingInterfaces.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Graphics/Frames/GfxAnimation.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Graphics/Frames/GfxHierarchy.h"
#include "Legacy/Scene/Chains/KChainMath.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Scene/KSceneRecords.h"

#include <algorithm>

namespace
{
const CKTClassRegistration<CKAnimatedChain> s_oAnimatedChainRegistration(13, 6);
constexpr GfxQuat s_qAnimatedChainIdentity{0.0f, 0.0f, 0.0f, 1.0f};
} // namespace

namespace KCM = KChainMath;

// Drops the pointers without freeing anything and leaves flags, speeds and angles alone; Load
// resets those it needs itself.
void CKAnimatedChain::Clear()
{
    m_pNode = nullptr;
    m_vBones.clear();
    m_vYawKeys.clear();
    m_vPitchKeys.clear();
    m_vGridRotations.clear();
    m_vStored.clear();
    m_pGrid = m_pSecondGrid = nullptr;
    m_pNextChain = nullptr;
}

int CKAnimatedChain::DeclareSave(int a_iKind)
{
    (void)a_iKind;
    if (const CKYellowPages* pPages = oGetLegacyYellowPages())
        if (IKSavingInterfaces* pSaving = pPages->GetSavingManager())
            pSaving->RegisterObject(this, nullptr);
    return 1;
}

int CKAnimatedChain::Save(IKFile* a_pFile, int a_iKind)
{
    (void)a_iKind;
    KSceneWriteRef(a_pFile, m_pNextChain);
    // Link and key counts go out as 8 bits, so neither may exceed 255. One key count serves both
    // key lists, which must therefore have equal length.
    KSceneWriteValue(a_pFile, std::uint8_t(m_vBones.size()));
    KSceneWriteRef(a_pFile, m_pNode);
    for (std::int32_t iBone : m_vBones)
        KSceneWriteValue(a_pFile, iBone);
    KSceneWriteValue(a_pFile, std::uint8_t(m_vYawKeys.size()));
    for (const std::vector<float>* pKeys : {&m_vYawKeys, &m_vPitchKeys})
        for (float f : *pKeys)
            KSceneWriteValue(a_pFile, f);
    return 1;
}

int CKAnimatedChain::Load(IKFile* a_pFile, int a_iKind)
{
    (void)a_iKind;
    // Clear also drops both grids, so the owner has to set them after loading; until then sampling
    // yields identity rotations.
    Clear();
    m_iAimBone = -1;
    // The record holds no speeds, flags or angles, so they restart from these values on each load.
    m_fInitialSpeed = 2.0f;
    m_fMaxSpeed = 2.0f;
    m_fMinSpeed = 0.0f;
    m_fAcceleration = 0.0f;
    m_fSpeed = m_fInitialSpeed;
    m_uFlags = 0;
    m_fYaw = m_fPitch = 0.0f;
    std::uint8_t uLinks = 0, uKeys = 0;
    if (!KSceneReadRef(a_pFile, m_pNextChain) || !KSceneReadValue(a_pFile, uLinks) || !KSceneReadRef(a_pFile, m_pNode))
        return 0;
    m_vBones.assign(uLinks, 0);
    for (std::int32_t& rBone : m_vBones)
        if (!KSceneReadValue(a_pFile, rBone))
            return 0;
    if (!KSceneReadValue(a_pFile, uKeys))
        return 0;
    m_vYawKeys.assign(uKeys, 0.0f);
    m_vPitchKeys.assign(uKeys, 0.0f);
    for (std::vector<float>* pKeys : {&m_vYawKeys, &m_vPitchKeys})
        for (float& f : *pKeys)
            if (!KSceneReadValue(a_pFile, f))
                return 0;
    return 1;
}

// Checks each link's bone index against the node's skeleton, as the indices come unchecked from
// the record. A chain without links or node passes.
int CKAnimatedChain::Prepare(int a_iKind)
{
    (void)a_iKind;
    if (m_vBones.empty() || !m_pNode)
        return 1;
    const int iBones = m_pNode->GetBoneCount();
    for (std::int32_t iBone : m_vBones)
        if (iBone < 0 || iBone >= iBones)
            return 0;
    return 1;
}

int CKAnimatedChain::GetLinkBone(int a_iLink) const
{
    return a_iLink >= 0 && std::size_t(a_iLink) < m_vBones.size() ? m_vBones[std::size_t(a_iLink)] : -1;
}

// Counts outside 0 to 255 are ignored. A new count zeroes both key lists, while an unchanged one
// keeps the key values; either way the sampled and stored rotations return to identity, one per
// link.
void CKAnimatedChain::Resize(int a_iKeys)
{
    if (a_iKeys < 0 || a_iKeys > 255)
        return;
    if (std::size_t(a_iKeys) != m_vYawKeys.size())
    {
        m_vYawKeys.assign(std::size_t(a_iKeys), 0.0f);
        m_vPitchKeys.assign(std::size_t(a_iKeys), 0.0f);
    }
    m_vGridRotations.assign(m_vBones.size(), s_qAnimatedChainIdentity);
    m_vStored.assign(m_vBones.size(), s_qAnimatedChainIdentity);
}

// Points into the interpolator's own frame, so writing through it changes the pose. Null when
// there is no node or interpolator, the link or bone is out of range, or the frames are too small
// to be GfxAnimInterpFrame; callers skip such links.
GfxQuat* CKAnimatedChain::PoseRotation(int a_iLink) const
{
    const GfxAnimInterpolator* pMain = m_pNode ? m_pNode->GetInterpolator() : nullptr;
    const int iBone = GetLinkBone(a_iLink);
    if (!pMain || iBone < 0 || iBone >= pMain->m_iNumNodes || pMain->m_iFrameSize < std::int32_t(sizeof(GfxAnimInterpFrame)))
        return nullptr;
    return &static_cast<GfxAnimInterpFrame*>(GfxAnimInterpolatorGetFrame(pMain, iBone))->m_qRotation;
}

void CKAnimatedChain::SetActive(bool a_bActive)
{
    // Returning is set already on activation, so that a later deactivation finds it and Update
    // runs Return. Capture makes the first tracking step start from the pose shown at that moment.
    // Activating an active chain sets neither.
    if (a_bActive && !TestFlag(FlagActive))
        m_uFlags |= FlagReturning | FlagCapture;
    SetFlag(FlagReached, false);
    SetFlag(FlagActive, a_bActive);
}

// The value is used as a world direction, not a place: FlagDirection makes ComputeTargetAngles
// normalise it and ignore the aim bone's position.
void CKAnimatedChain::SetTargetPoint(const GfxVector3& a_rPoint, bool a_bSmooth)
{
    m_vTarget = a_rPoint;
    SetFlag(FlagSmooth, a_bSmooth);
    SetFlag(FlagAngles, false);
    SetFlag(FlagDirection, true);
}

void CKAnimatedChain::SetTargetPosition(const GfxVector3& a_rPoint, bool a_bSmooth)
{
    m_vTarget = a_rPoint;
    SetFlag(FlagSmooth, a_bSmooth);
    SetFlag(FlagAngles, false);
    SetFlag(FlagDirection, false);
}

// Keeps the smooth and direction flags, so the value is read the way the last target setter chose.
void CKAnimatedChain::MoveTarget(const GfxVector3& a_rPoint)
{
    m_vTarget = a_rPoint;
    SetFlag(FlagAngles, false);
}

void CKAnimatedChain::SetTargetAngles(float a_fYaw, float a_fPitch)
{
    m_fTargetYaw = a_fYaw;
    m_fTargetPitch = a_fPitch;
    SetFlag(FlagAngles, true);
}

// Jumps the current angles and the blend's starting rotations without touching the pose; the next
// smooth step continues from here unless a capture is pending.
void CKAnimatedChain::SetAngles(float a_fYaw, float a_fPitch)
{
    m_fYaw = a_fYaw;
    m_fPitch = a_fPitch;
    SampleGrid(a_fYaw, a_fPitch);
    m_vStored = m_vGridRotations;
}

// The interval never exceeds key count minus 2, so interval + 1 is a valid key too. With keys -60,
// 0, 60 an angle of 30 gives interval 1 and fraction 0.5, and 90 is clamped to 60 with interval 1
// and fraction 1. Fewer than two keys give 0 and 0 and leave the angle and FlagClamped as they
// were.
void CKAnimatedChain::SearchKeys(float& a_rAngle, const std::vector<float>& a_rKeys, int& a_rInterval, float& a_rFraction)
{
    const int k = int(a_rKeys.size());
    a_rInterval = 0;
    a_rFraction = 0.0f;
    if (k < 2)
        return;
    if (a_rAngle < a_rKeys.front())
    {
        a_rAngle = a_rKeys.front();
        SetFlag(FlagClamped, true);
        return;
    }
    if (a_rAngle > a_rKeys.back())
    {
        a_rAngle = a_rKeys.back();
        a_rInterval = k - 2;
        a_rFraction = 1.0f;
        SetFlag(FlagClamped, true);
        return;
    }
    SetFlag(FlagClamped, false);
    int i = 1;
    while (i < k - 1 && a_rKeys[std::size_t(i)] < a_rAngle)
        ++i;
    a_rInterval = i - 1;
    const float fSpan = a_rKeys[std::size_t(i)] - a_rKeys[std::size_t(i - 1)];
    // Two equal neighbouring keys have no span; fraction 0 avoids the division by zero.
    const float f = fSpan != 0.0f ? (a_rAngle - a_rKeys[std::size_t(i - 1)]) / fSpan : 0.0f;
    a_rFraction = std::min(std::max(f, 0.0f), 1.0f);
}

void CKAnimatedChain::SampleGrid(float a_fYaw, float a_fPitch)
{
    const int k = int(m_vYawKeys.size());
    if (m_vGridRotations.size() != m_vBones.size())
        m_vGridRotations.assign(m_vBones.size(), s_qAnimatedChainIdentity);
    if (k < 2 || !m_pGrid)
        return;
    int y = 0, p = 0;
    float fy = 0.0f, fp = 0.0f;
    // The searches clamp the parameters, which are copies, so the target angles held in the
    // members stay unclamped.
    SearchKeys(a_fYaw, m_vYawKeys, y, fy);
    SearchKeys(a_fPitch, m_vPitchKeys, p, fp);
    const auto Cell = [k](const GfxQuat* a_pGrid, std::size_t a_uLink, int a_iPitch, int a_iYaw) {
        // Each grid must hold links x K x K rotations. With K = 3, link 1, pitch key 2 and yaw key
        // 0 lie at (1 * 3 + 2) * 3 + 0 = 15.
        return a_pGrid[(a_uLink * std::size_t(k) + std::size_t(a_iPitch)) * std::size_t(k) + std::size_t(a_iYaw)];
    };
    for (std::size_t l = 0; l < m_vBones.size(); ++l)
    {
        const GfxQuat qA = KCM::Slerp(Cell(m_pGrid, l, p, y), Cell(m_pGrid, l, p + 1, y), fp);
        const GfxQuat qB = KCM::Slerp(Cell(m_pGrid, l, p, y + 1), Cell(m_pGrid, l, p + 1, y + 1), fp);
        GfxQuat q = KCM::Slerp(qA, qB, fy);
        if (TestFlag(FlagSecondGrid) && m_fSecondWeight > 0.0f && m_pSecondGrid)
        {
            // The second grid is blended along yaw first and then pitch, the reverse of the first.
            // Spherical blends do not commute in general, so changing the order can change the
            // pose.
            const GfxQuat qC = KCM::Slerp(Cell(m_pSecondGrid, l, p, y), Cell(m_pSecondGrid, l, p, y + 1), fy);
            const GfxQuat qD = KCM::Slerp(Cell(m_pSecondGrid, l, p + 1, y), Cell(m_pSecondGrid, l, p + 1, y + 1), fy);
            q = KCM::Slerp(q, KCM::Slerp(qC, qD, fp), m_fSecondWeight);
        }
        m_vGridRotations[l] = q;
    }
}

void CKAnimatedChain::ComputeTargetAngles()
{
    // On this and the next early return the previous target angles stay in force.
    if (!m_pNode || !m_pNode->GetFrame() || m_vBones.empty())
        return;
    const GfxMatrix* pNodeWorld = GfxFrameGetWorldMatrix(m_pNode->GetFrame());
    const GfxMatrix* pAim = m_pNode->GetBoneMatrix(m_iAimBone < 0 ? m_vBones[0] : m_iAimBone);
    const GfxMatrix* pSpace = m_pNode->GetBoneMatrix(m_uSpaceBone);
    if (!pAim || !pSpace)
        return;
    const GfxVector3 vAim = KCM::TransformPoint(pAim->m_vPos, *pNodeWorld);
    const GfxVector3 vDirection = TestFlag(FlagDirection) ? KCM::Normalised(m_vTarget) : KCM::Sub(m_vTarget, vAim);
    GfxMatrix oSpace{}, oInverse{};
    // Bone matrices are relative to the node, so the node's world matrix is applied before
    // inverting. The inverse then takes the world direction into the space bone's axes.
    GfxMatrixMultiply(&oSpace, pSpace, pNodeWorld);
    GfxMatrixInvert(&oInverse, &oSpace);
    const GfxVector3 vLocal = KCM::Normalised(KCM::TransformVector(vDirection, oInverse));
    const GfxVector3 vFlat = KCM::Normalised(GfxVector3{vLocal.x, 0.0f, vLocal.z});
    // Yaw is 0 along +z and negative towards +x. A local direction of (0.48, 0.6, 0.64) flattens
    // to (0.6, 0, 0.8), giving yaw -36.87 and, from the dot product 0.8, pitch 36.87. Cosines from
    // 0.9999 up, within about 0.8 degrees, snap to 0, which also keeps rounding above 1 out of the
    // arc cosine.
    m_fTargetYaw = vFlat.z >= 0.9999f ? 0.0f : KCM::AcosDegrees(vFlat.z);
    if (vFlat.x > 0.0f)
        m_fTargetYaw = -m_fTargetYaw;
    // The elevation of the direction above its horizontal part.
    const float c = GfxDot3(vLocal, vFlat);
    m_fTargetPitch = c >= 0.9999f ? 0.0f : KCM::AcosDegrees(c);
    if (vLocal.y < 0.0f)
        m_fTargetPitch = -m_fTargetPitch;
}

// Distance and speed are in radians, the angles in degrees. With 90 degrees of yaw to go (1.571),
// speed 2, no acceleration and a time step of 0.1, the step is 0.2, the fraction 0.127 and the yaw
// advances 11.46 degrees. A distance of 0 takes the reached path, so the division never sees it.
bool CKAnimatedChain::StepAngles(float a_fTimeStep, float& a_rFraction)
{
    const float fDy = (m_fTargetYaw - m_fYaw) * KCM::RadiansPerDegree;
    const float fDp = (m_fTargetPitch - m_fPitch) * KCM::RadiansPerDegree;
    const float d = std::sqrt(fDy * fDy + fDp * fDp);
    // Growth scales with the square of the speed, so a speed of 0 stays there unless the minimum
    // lifts it.
    m_fSpeed += m_fAcceleration * m_fSpeed * m_fSpeed * a_fTimeStep;
    m_fSpeed = std::min(std::max(m_fSpeed, m_fMinSpeed), m_fMaxSpeed);
    const float fStep = m_fSpeed * a_fTimeStep;
    if (d > fStep)
    {
        a_rFraction = fStep / d;
        m_fYaw += (m_fTargetYaw - m_fYaw) * a_rFraction;
        m_fPitch += (m_fTargetPitch - m_fPitch) * a_rFraction;
        return false;
    }
    m_fSpeed = m_fInitialSpeed;
    m_fYaw = m_fTargetYaw;
    m_fPitch = m_fTargetPitch;
    a_rFraction = 1.0f;
    return true;
}

void CKAnimatedChain::Track(float a_fTimeStep)
{
    if (!TestFlag(FlagAngles))
        ComputeTargetAngles();
    // Samples at the target, not at the current angles; the smooth path below covers the distance
    // by blending.
    SampleGrid(m_fTargetYaw, m_fTargetPitch);
    if (m_vStored.size() != m_vBones.size())
        m_vStored.assign(m_vBones.size(), s_qAnimatedChainIdentity);
    if (!TestFlag(FlagSmooth))
    {
        if (!TestFlag(FlagClamped))
            SetFlag(FlagReached, true);
        m_fSpeed = m_fInitialSpeed;
        m_fYaw = m_fTargetYaw;
        m_fPitch = m_fTargetPitch;
        for (std::size_t l = 0; l < m_vBones.size(); ++l)
        {
            if (GfxQuat* pPose = PoseRotation(int(l)))
                *pPose = m_vGridRotations[l];
            m_vStored[l] = m_vGridRotations[l];
        }
        return;
    }
    float fFraction = 0.0f;
    if (StepAngles(a_fTimeStep, fFraction))
    {
        if (!TestFlag(FlagClamped))
            SetFlag(FlagReached, true);
    }
    else
        SetFlag(FlagReached, false);
    for (std::size_t l = 0; l < m_vBones.size(); ++l)
    {
        // The fraction is the share of the remaining way, the same one the angles moved by, so
        // rotations and angles arrive together.
        const GfxQuat q = KCM::Slerp(m_vStored[l], m_vGridRotations[l], fFraction);
        if (GfxQuat* pPose = PoseRotation(int(l)))
            *pPose = q;
        m_vStored[l] = q;
    }
}

void CKAnimatedChain::Return(float a_fTimeStep)
{
    if (m_vStored.size() != m_vBones.size())
        m_vStored.assign(m_vBones.size(), s_qAnimatedChainIdentity);
    float fFraction = 0.0f;
    if (StepAngles(a_fTimeStep, fFraction))
        SetFlag(FlagReturning, false);
    for (std::size_t l = 0; l < m_vBones.size(); ++l)
        if (GfxQuat* pPose = PoseRotation(int(l)))
        {
            *pPose = KCM::Slerp(m_vStored[l], *pPose, fFraction);
            m_vStored[l] = *pPose;
        }
}

void CKAnimatedChain::Update(IKTime* a_pTime)
{
    if ((a_pTime && a_pTime->GetState() == IKTime::Paused) || !m_pNode)
        return;
    const CKTime* pTime = dynamic_cast<const CKTime*>(a_pTime);
    // A missing time, or one that is not a CKTime, gives a step of 0: smooth motion then stands
    // still, while direct tracking still applies.
    const float fStep = pTime ? pTime->GetDelta() : 0.0f;
    if (m_vStored.size() != m_vBones.size())
        m_vStored.assign(m_vBones.size(), s_qAnimatedChainIdentity);
    if (TestFlag(FlagActive))
    {
        if (TestFlag(FlagRelease))
        {
            for (std::size_t l = 0; l < m_vBones.size(); ++l)
                if (GfxQuat* pPose = PoseRotation(int(l)))
                {
                    // A factor of 1 follows the animation at once, 0 holds the stored rotation. A
                    // pending capture is not consumed in this branch.
                    m_vStored[l] = KCM::Slerp(m_vStored[l], *pPose, m_fReleaseFactor);
                    *pPose = m_vStored[l];
                }
        }
        else
        {
            if (TestFlag(FlagCapture))
            {
                for (std::size_t l = 0; l < m_vBones.size(); ++l)
                    if (const GfxQuat* pPose = PoseRotation(int(l)))
                        m_vStored[l] = *pPose;
                SetFlag(FlagCapture, false);
                m_fSpeed = m_fInitialSpeed;
            }
            Track(fStep);
        }
    }
    else if (TestFlag(FlagReturning))
        Return(fStep);
    else
        return;
    // Bone matrices are rebuilt only after a branch that may have written the pose; an idle chain
    // returned above.
    GfxHierarchyUpdateMatrices(m_pNode->GetHierarchy());
}
