/*
 * Bends a run of bones towards a target once a frame, after the animation has posed them. Load
 * fills the links and configurations, and Prepare must follow to bind each link to the node's bone
 * matrices; until then Ready answers false and the solvers do nothing. Update picks the solver by
 * m_iKind. The aim and reach solvers turn one joint at a time, renewing pose, bone matrices and
 * link positions in that order. Rotations kept in m_qStored carry a result into the next frame,
 * since the animation poses the bones anew.
 */
#include "Legacy/Scene/Chains/CKIKChain.h"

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
// The pair repeats Category and ClassId of CKIKChain and has to change with them.
const CKTClassRegistration<CKIKChain> s_oIKChainRegistration(13, 5);

// Anything but a CKTime, null included, counts as a step of zero, which holds SolveLookAt at the
// rotation it stored last.
float IKChainTimeStep(IKTime* a_pTime)
{
    const CKTime* pTime = dynamic_cast<const CKTime*>(a_pTime);
    return pTime ? pTime->GetDelta() : 0.0f;
}
} // namespace

namespace KCM = KChainMath;

// Leaves one default configuration rather than none, so that GetConfig has something to return at
// index 0. The node and the next chain are only forgotten, not destroyed.
void CKIKChain::Clear()
{
    m_pNode = nullptr;
    m_vConfigs.assign(1, CIKConfig{});
    m_uCurrentConfig = 0;
    m_vLinks.clear();
    m_pNextChain = nullptr;
}

int CKIKChain::DeclareSave(int a_iKind)
{
    (void)a_iKind;
    if (const CKYellowPages* pPages = oGetLegacyYellowPages())
        if (IKSavingInterfaces* pSaving = pPages->GetSavingManager())
            pSaving->RegisterObject(this, nullptr);
    return 1;
}

// Load reads one limit per link in each configuration, so every m_vLimits must hold as many
// entries as m_vLinks. Both counts go out as 8 bits, which caps links and configurations at 255.
int CKIKChain::Save(IKFile* a_pFile, int a_iKind)
{
    (void)a_iKind;
    KSceneWriteRef(a_pFile, m_pNextChain);
    KSceneWriteRef(a_pFile, m_pNode);
    KSceneWriteValue(a_pFile, std::uint8_t(m_vLinks.size()));
    KSceneWriteValue(a_pFile, m_iRootParentBone);
    KSceneWriteValue(a_pFile, std::uint8_t(m_vConfigs.size()));
    for (const CIKConfig& rConfig : m_vConfigs)
    {
        for (const KSIKLimit& rLimit : rConfig.m_vLimits)
        {
            a_pFile->WriteValues(rLimit.m_auLimited, 1, 3);
            for (int a = 0; a < 3; ++a)
            {
                KSceneWriteValue(a_pFile, rLimit.m_afMin[a]);
                KSceneWriteValue(a_pFile, rLimit.m_afMax[a]);
            }
        }
        KSceneWriteValue(a_pFile, rConfig.m_uFirst);
        KSceneWriteValue(a_pFile, rConfig.m_uLast);
        KSceneWriteValue(a_pFile, rConfig.m_fEffectorLength);
        a_pFile->WriteValues(&rConfig.m_vVector, 4, 3);
    }
    for (const KSIKLink& rLink : m_vLinks)
        KSceneWriteValue(a_pFile, rLink.m_iBone);
    KSceneWriteValue(a_pFile, m_uMaxIterations);
    return 1;
}

// Returns 0 at the first short read or bad range. The chain is then partly filled, and what it
// held before is already gone through Clear.
int CKIKChain::Load(IKFile* a_pFile, int a_iKind)
{
    (void)a_iKind;
    Clear();
    std::uint8_t uLinks = 0, uConfigs = 0;
    if (!KSceneReadRef(a_pFile, m_pNextChain) || !KSceneReadRef(a_pFile, m_pNode) || !KSceneReadValue(a_pFile, uLinks)
        || !KSceneReadValue(a_pFile, m_iRootParentBone) || !KSceneReadValue(a_pFile, uConfigs))
        return 0;
    m_vConfigs.assign(uConfigs, CIKConfig{});
    for (CIKConfig& rConfig : m_vConfigs)
    {
        rConfig.m_vLimits.assign(uLinks, KSIKLimit{});
        for (KSIKLimit& rLimit : rConfig.m_vLimits)
        {
            // ReadValues answers in bytes: three flags of one byte give 3, and the three floats of
            // the vector below give 12.
            if (a_pFile->ReadValues(rLimit.m_auLimited, 1, 3) != 3)
                return 0;
            for (int a = 0; a < 3; ++a)
                if (!KSceneReadValue(a_pFile, rLimit.m_afMin[a]) || !KSceneReadValue(a_pFile, rLimit.m_afMax[a]))
                    return 0;
        }
        if (!KSceneReadValue(a_pFile, rConfig.m_uFirst) || !KSceneReadValue(a_pFile, rConfig.m_uLast)
            || !KSceneReadValue(a_pFile, rConfig.m_fEffectorLength) || a_pFile->ReadValues(&rConfig.m_vVector, 4, 3) != 12)
            return 0;
        // The solvers index the links from first to last.
        if (rConfig.m_uFirst > rConfig.m_uLast || rConfig.m_uLast >= uLinks)
            return 0;
    }
    m_vLinks.assign(uLinks, KSIKLink{});
    for (KSIKLink& rLink : m_vLinks)
        if (!KSceneReadValue(a_pFile, rLink.m_iBone))
            return 0;
    if (!KSceneReadValue(a_pFile, m_uMaxIterations))
        return 0;
    // A record may hold no configuration. The default put in its place has no limits, so
    // ClampJoint leaves the joints free, and its range is link 0 alone.
    if (m_vConfigs.empty())
        m_vConfigs.assign(1, CIKConfig{});
    m_uCurrentConfig = 0;
    // A loaded chain stays off until SetEnabled or SetEnabledReset turns it on.
    m_uEnabled = 0;
    return 1;
}

// The links take pointers into the node's matrix array, so the skeleton must be there first, and
// replacing it calls for another Prepare. Links on a node without a skeleton fail, because its
// bone count is 0.
int CKIKChain::Prepare(int a_iKind)
{
    (void)a_iKind;
    if (m_vLinks.empty())
        return 1;
    if (!m_pNode)
        return 1; // a chain of no node stays inert
    const int iBones = m_pNode->GetBoneCount();
    if (m_iRootParentBone < 0 || m_iRootParentBone >= iBones)
        return 0;
    for (std::size_t i = 0; i < m_vLinks.size(); ++i)
    {
        KSIKLink& rLink = m_vLinks[i];
        if (rLink.m_iBone < 0 || rLink.m_iBone >= iBones)
            return 0;
        rLink.m_pBoneMatrix = m_pNode->GetBoneMatrix(rLink.m_iBone);
        // The first link hangs from the root parent bone, each later one from the link before it:
        // root parent 4 and links on bones 5, 6 and 7 get the parents 4, 5 and 6.
        rLink.m_pParentMatrix = m_pNode->GetBoneMatrix(i == 0 ? m_iRootParentBone : m_vLinks[i - 1].m_iBone);
    }
    return 1;
}

int CKIKChain::GetLinkBone(int a_iLink) const
{
    return a_iLink >= 0 && std::size_t(a_iLink) < m_vLinks.size() ? m_vLinks[std::size_t(a_iLink)].m_iBone : -1;
}

// The pointer goes into m_vConfigs and is dead after the next Clear or Load.
CIKConfig* CKIKChain::GetConfig()
{
    return m_uCurrentConfig < m_vConfigs.size() ? &m_vConfigs[m_uCurrentConfig] : nullptr;
}

KSIKLimit* CKIKChain::GetLinkLimits(int a_iLink)
{
    CIKConfig* pConfig = GetConfig();
    return pConfig && a_iLink >= 0 && std::size_t(a_iLink) < pConfig->m_vLimits.size()
               ? &pConfig->m_vLimits[std::size_t(a_iLink)]
               : nullptr;
}

// Checks once what the solvers then take for granted. The frame size counts because Pose casts the
// interpolator's frames to GfxAnimInterpFrame, and smaller frames would be read past their end.
bool CKIKChain::Ready() const
{
    if (!m_pNode || m_vLinks.empty() || !m_pNode->GetInterpolator() || m_uCurrentConfig >= m_vConfigs.size())
        return false;
    for (const KSIKLink& rLink : m_vLinks)
        if (!rLink.m_pBoneMatrix || !rLink.m_pParentMatrix)
            return false;
    const GfxAnimInterpolator* pMain = m_pNode->GetInterpolator();
    return pMain->m_iFrameSize >= std::int32_t(sizeof(GfxAnimInterpFrame));
}

// The link index is not checked, so callers keep it inside m_vLinks. The frame is the
// interpolator's own: writing to it changes the pose that the hierarchy's matrices are computed
// from.
GfxAnimInterpFrame* CKIKChain::Pose(int a_iLink) const
{
    const GfxAnimInterpolator* pMain = m_pNode ? m_pNode->GetInterpolator() : nullptr;
    const int iBone = m_vLinks[std::size_t(a_iLink)].m_iBone;
    if (!pMain || iBone < 0 || iBone >= pMain->m_iNumNodes)
        return nullptr;
    return static_cast<GfxAnimInterpFrame*>(GfxAnimInterpolatorGetFrame(pMain, iBone));
}

// An index outside the configurations, such as -1, sets the enabled state and keeps the current
// configuration. The stored rotations stay, so a chain switched on again can resume from them.
void CKIKChain::SetEnabled(std::uint8_t a_uEnabled, int a_iConfig)
{
    m_uEnabled = a_uEnabled;
    if (a_iConfig >= 0 && std::size_t(a_iConfig) < m_vConfigs.size())
        m_uCurrentConfig = std::uint8_t(a_iConfig);
}

// Only the value 1 resets. Other non-zero values enable the chain too, as Update tests for
// non-zero, but keep the stored rotations. The reset covers just the current configuration's range
// of links.
void CKIKChain::SetEnabledReset(std::uint8_t a_uEnabled)
{
    m_uEnabled = a_uEnabled;
    const CIKConfig* pConfig = GetConfig();
    if (a_uEnabled != 1 || !pConfig)
        return;
    for (int i = pConfig->m_uFirst; i <= pConfig->m_uLast && std::size_t(i) < m_vLinks.size(); ++i)
        m_vLinks[std::size_t(i)].m_qStored = {0.0f, 0.0f, 0.0f, 1.0f};
}

void CKIKChain::SetAim(float a_fTolerance, float a_fRate, int a_iMode)
{
    m_iKind = 0;
    m_fTolerance = a_fTolerance;
    m_fRate = a_fRate;
    m_iMode = a_iMode;
}

void CKIKChain::SetReach(float a_fSpeed, float a_fTolerance, int a_iMode)
{
    m_iKind = 2;
    // A speed of 4 gives a rate of 0.25. Speeds of 0.1 or less, zero and negative ones included,
    // all give 10, so nothing is divided by zero.
    m_fRate = a_fSpeed > 0.1f ? 1.0f / a_fSpeed : 10.0f;
    // SolveReach compares this with a squared distance: 0.01 lets it stop within 0.1 of the
    // target.
    m_fTolerance = a_fTolerance;
    m_iMode = a_iMode;
}

// Update runs SolveLookAt in mode 0 only; in another mode it just recomputes the hierarchy's
// matrices.
void CKIKChain::SetLookAt(float a_fRate, int a_iMode)
{
    m_iKind = 4;
    m_fRate = a_fRate;
    m_iMode = a_iMode;
}

// a_iBone is a bone of the skeleton, not a link index, and the first link on it takes the range.
// Only the current configuration changes, so select that one beforehand. The axis must be 0 to 2.
// m_auLimited is left alone, so a range on an unflagged axis has no effect in ClampJoint.
void CKIKChain::SetLinkLimits(int a_iAxis, int a_iBone, float a_fMin, float a_fMax)
{
    for (std::size_t i = 0; i < m_vLinks.size(); ++i)
        if (m_vLinks[i].m_iBone == a_iBone)
        {
            if (KSIKLimit* pLimit = GetLinkLimits(int(i)))
            {
                pLimit->m_afMin[a_iAxis] = a_fMin;
                pLimit->m_afMax[a_iAxis] = a_fMax;
            }
            return;
        }
}

// Goes upwards because a link's parent matrix is the bone matrix of the link before it: in reverse
// order links would be multiplied by parents not yet renewed. The matrix before a_iFirst must
// already be current. Links past m_uLast keep their old matrices.
void CKIKChain::UpdateLinkMatrices(int a_iFirst)
{
    const CIKConfig* pConfig = GetConfig();
    if (!pConfig)
        return;
    for (int i = std::max(a_iFirst, 0); i <= pConfig->m_uLast && std::size_t(i) < m_vLinks.size(); ++i)
    {
        KSIKLink& rLink = m_vLinks[std::size_t(i)];
        const GfxAnimInterpFrame* pPose = Pose(i);
        if (!pPose || !rLink.m_pBoneMatrix || !rLink.m_pParentMatrix)
            continue;
        GfxMatrix oLocal{};
        GfxQuatToMatrixAxes(&oLocal, pPose->m_qRotation);
        oLocal.m_vPos = pPose->m_vTranslation;
        oLocal.m_uFlags = 0;
        GfxMatrixMultiply(rLink.m_pBoneMatrix, &oLocal, rLink.m_pParentMatrix);
    }
}

// Reads the bone matrices, so it belongs after UpdateLinkMatrices. It runs to the end of the links
// and not to m_uLast, since the effector hangs from the very last link.
void CKIKChain::UpdateLinkPositions(int a_iFirst)
{
    for (int i = std::max(a_iFirst, 0); std::size_t(i) < m_vLinks.size(); ++i)
        if (const GfxAnimInterpFrame* pPose = Pose(i); pPose && m_vLinks[std::size_t(i)].m_pBoneMatrix)
            m_vLinks[std::size_t(i)].m_vPosition = KCM::TransformPoint(pPose->m_vTranslation, *m_vLinks[std::size_t(i)].m_pBoneMatrix);
    UpdateEffector();
}

void CKIKChain::UpdateEffector()
{
    const CIKConfig* pConfig = GetConfig();
    if (!pConfig || m_vLinks.empty())
        return;
    const int iLast = int(m_vLinks.size()) - 1;
    const GfxAnimInterpFrame* pPose = Pose(iLast);
    if (!pPose || !m_vLinks.back().m_pBoneMatrix)
        return;
    // A last bone without translation has no direction to extend: the offset is zero and the
    // effector sits at that bone's position.
    const GfxVector3 vOffset = KCM::Scale(KCM::Normalised(pPose->m_vTranslation), pConfig->m_fEffectorLength);
    m_vEffector = KCM::Add(KCM::TransformPoint(vOffset, *m_vLinks.back().m_pBoneMatrix), vOffset);
}

float CKIKChain::DistanceToTarget()
{
    UpdateLinkPositions(0);
    const GfxVector3 d = KCM::Sub(m_vEffector, m_vTarget);
    return std::sqrt(GfxDot3(d, d));
}

// Works in bone space because TurnJoint takes its axis there. Both results have length 1 unless
// the points coincide, so their dot product is the cosine of the angle to turn. The target must be
// in the space of the bone matrices, as the link positions are.
void CKIKChain::LinkDirections(int a_iLink, const GfxVector3& a_rTarget, GfxVector3& a_rEffector,
                               GfxVector3& a_rToTarget) const
{
    const KSIKLink& rLink = m_vLinks[std::size_t(a_iLink)];
    GfxMatrix oInverse{};
    GfxMatrixInvert(&oInverse, rLink.m_pBoneMatrix);
    a_rEffector = KCM::Normalised(KCM::TransformVector(KCM::Sub(m_vEffector, rLink.m_vPosition), oInverse));
    a_rToTarget = KCM::Normalised(KCM::TransformVector(KCM::Sub(a_rTarget, rLink.m_vPosition), oInverse));
}

void CKIKChain::ClampJoint(int a_iLink)
{
    GfxAnimInterpFrame* pPose = Pose(a_iLink);
    const KSIKLimit* pLimit = GetLinkLimits(a_iLink);
    if (!pPose || !pLimit)
        return;
    // The limits are angles per axis, so the rotation goes through Euler angles and back: with a
    // range of -30 to 45, 60 becomes 45 and -40 becomes -30.
    GfxVector3 e = KCM::EulerDegrees(pPose->m_qRotation);
    float* af[3] = {&e.x, &e.y, &e.z};
    for (int a = 0; a < 3; ++a)
        if (pLimit->m_auLimited[a])
            *af[a] = std::min(std::max(*af[a], pLimit->m_afMin[a]), pLimit->m_afMax[a]);
    pPose->m_qRotation = KCM::FromEulerDegrees(e);
}

// The order matters: matrices are built from the clamped rotation and positions from the matrices.
// Links before a_iLink do not move and are skipped. The effector is renewed as well, so the next
// pass measures from where the chain now stands.
void CKIKChain::TurnJoint(int a_iLink, const GfxVector3& a_rAxis, float a_fDegrees)
{
    if (GfxAnimInterpFrame* pPose = Pose(a_iLink))
        GfxQuatRotate(&pPose->m_qRotation, &a_rAxis, a_fDegrees);
    ClampJoint(a_iLink);
    UpdateLinkMatrices(a_iLink);
    UpdateLinkPositions(a_iLink);
}

// Each iteration turns one joint to swing the effector towards the target, then goes one link
// nearer the root and wraps to the last. m_uMaxIterations counts single joints, so 30 over three
// links make ten sweeps. Only positions are refreshed on entry: the bone matrices must already
// match the pose.
bool CKIKChain::SolveReach(const GfxVector3& a_rTarget)
{
    const CIKConfig* pConfig = GetConfig();
    if (!Ready() || !pConfig || m_uMaxIterations == 0)
        return false;
    UpdateLinkPositions(0);
    int iLink = pConfig->m_uLast;
    int iIterations = 0;
    for (;;)
    {
        const GfxVector3 d = KCM::Sub(m_vEffector, a_rTarget);
        // The negated test also ends the loop when the distance is not a number.
        if (!(GfxDot3(d, d) > m_fTolerance))
            break;
        GfxVector3 vEffector{}, vTarget{};
        LinkDirections(iLink, a_rTarget, vEffector, vTarget);
        const float c = GfxDot3(vEffector, vTarget);
        // Within about 2.6 degrees of the same or the opposite direction the cross product is too
        // short to give a dependable axis, so the joint is passed over. The iteration still
        // counts.
        if (c > -0.999f && c < 0.999f)
            TurnJoint(iLink, KCM::Cross(vEffector, vTarget), KCM::AcosDegrees(c));
        if (--iLink < pConfig->m_uFirst)
            iLink = pConfig->m_uLast;
        if (++iIterations >= m_uMaxIterations)
            break;
    }
    return iIterations < m_uMaxIterations;
}

// Judges by direction as seen from the last link, not by distance. A target on the same line but
// on the opposite side counts as aimed too.
bool CKIKChain::SolveAim(const GfxVector3& a_rTarget)
{
    const CIKConfig* pConfig = GetConfig();
    if (!Ready() || !pConfig)
        return false;
    UpdateLinkPositions(0);
    const int n = std::uint8_t(pConfig->m_uLast - pConfig->m_uFirst);
    // Cuts 50 passes down to whole sweeps, so that each link gets equally many turns: three links
    // make n 2, and 50 - 50 % 3 gives 48 passes, 16 per link. With more than 50 links the
    // remainder is 50 and no pass runs.
    const int iPasses = 50 - 50 % (n + 1);
    int iLink = pConfig->m_uLast;
    m_iLastPasses = 0;
    for (int iPass = 0; iPass < iPasses; ++iPass)
    {
        m_iLastPasses = iPass + 1;
        GfxVector3 vEffector{}, vTarget{};
        LinkDirections(iLink, a_rTarget, vEffector, vTarget);
        const float c = GfxDot3(vEffector, vTarget);
        // A link within about 5.7 degrees of the line is not turned. If it is the last link, that
        // ends the solve from iPass 6 on: with three links it comes up at 0, 3 and 6, so two full
        // sweeps have run by then.
        if (c > -0.995f && c < 0.995f)
            TurnJoint(iLink, KCM::Cross(vEffector, vTarget), KCM::AcosDegrees(c));
        else if (iLink == pConfig->m_uLast && iPass >= 6)
            return true;
        if (--iLink < pConfig->m_uFirst)
            iLink = pConfig->m_uLast;
    }
    // After the last pass a wider margin decides, about 11.5 degrees.
    GfxVector3 vEffector{}, vTarget{};
    LinkDirections(pConfig->m_uLast, a_rTarget, vEffector, vTarget);
    const float c = GfxDot3(vEffector, vTarget);
    return c >= 0.98f || c <= -0.98f;
}

// Turns the first link alone. The target is a world position here, because the bone matrix is
// multiplied by the node's world matrix; the aim and reach solvers compare theirs with the bone
// matrices directly.
void CKIKChain::SolveLookAt(float a_fTimeStep)
{
    if (!Ready() || !m_pNode->GetFrame())
        return;
    const GfxMatrix* pNodeWorld = GfxFrameGetWorldMatrix(m_pNode->GetFrame());
    GfxMatrix oBoneWorld{};
    GfxMatrixMultiply(&oBoneWorld, m_vLinks[0].m_pBoneMatrix, pNodeWorld);
    const GfxVector3 vBone = oBoneWorld.m_vPos;
    const GfxVector3 vTo = KCM::Sub(m_vTarget, vBone);
    // Angle x: the direction without its part along the bone's right axis,
    // against the bone's at axis; up is negative.
    const GfxVector3 vRight = KCM::Normalised(oBoneWorld.m_vRight);
    const GfxVector3 vPlane = KCM::Normalised(KCM::Sub(vTo, KCM::Scale(vRight, GfxDot3(vTo, vRight))));
    const float cx = GfxDot3(vPlane, KCM::Normalised(oBoneWorld.m_vAt));
    GfxVector3 e{};
    // A target behind the bone, where the cosine is not positive, gets no tilt.
    e.x = cx > 0.0f ? KCM::AcosDegrees(cx) : 0.0f;
    if (GfxDot3(vPlane, oBoneWorld.m_vUp) > 0.0f)
        e.x = -e.x;
    // Angle y: horizontal direction against the bone's horizontal at axis.
    const GfxVector3 vFlat = KCM::Normalised(GfxVector3{vTo.x, 0.0f, vTo.z});
    const GfxVector3 vAtFlat = KCM::Normalised(GfxVector3{oBoneWorld.m_vAt.x, 0.0f, oBoneWorld.m_vAt.z});
    const float cy = GfxDot3(vFlat, vAtFlat);
    if (cy < 1.0f)
    {
        // With the at axis along z, a target along x gives a cosine of 0 and so 90 degrees. The
        // side vector is then (1, 0, 0), which leaves +90 for +x and makes -90 for -x.
        e.y = KCM::AcosDegrees(cy);
        if (GfxDot3(vFlat, GfxVector3{vAtFlat.z, 0.0f, -vAtFlat.x}) <= 0.0f)
            e.y = -e.y;
    }
    // All three axes are clamped here whatever m_auLimited says. e.z starts at 0 and takes the
    // nearest value of its range.
    if (const KSIKLimit* pLimit = GetLinkLimits(0))
    {
        float* af[3] = {&e.x, &e.y, &e.z};
        for (int a = 0; a < 3; ++a)
            *af[a] = std::min(std::max(*af[a], pLimit->m_afMin[a]), pLimit->m_afMax[a]);
    }
    // The change per frame is limited to rate x 100 x frame time.
    const GfxVector3 vOld = KCM::EulerDegrees(m_vLinks[0].m_qStored);
    const GfxVector3 vChange = KCM::Sub(e, vOld);
    const float d = std::sqrt(GfxDot3(vChange, vChange));
    // A rate of 0.5 and a frame time of 0.02 allow 1 degree, measured over the three angles
    // together: a change of 10 degrees is then scaled by 0.1.
    const float fMost = m_fRate * 100.0f * a_fTimeStep;
    if (d > fMost && d > 0.0f)
        e = KCM::Add(vOld, KCM::Scale(vChange, fMost / d));
    const GfxQuat q = KCM::FromEulerDegrees(e);
    if (GfxAnimInterpFrame* pPose = Pose(0))
        pPose->m_qRotation = q;
    // The animation poses the bone again before the next call, so the next change is measured from
    // this copy.
    m_vLinks[0].m_qStored = q;
}

// m_iMode has opposite senses: the aim kinds start from the stored rotations in mode 0, the reach
// kinds in any mode but 0. Otherwise they start from the pose the animation left. A paused,
// disabled or unready chain returns before touching anything, matrices included.
void CKIKChain::Update(IKTime* a_pTime)
{
    if ((a_pTime && a_pTime->GetState() == IKTime::Paused) || !m_uEnabled || !Ready())
        return;
    const float fStep = IKChainTimeStep(a_pTime);
    const CIKConfig* pConfig = GetConfig();
    const auto CopyStoredToPose = [this](int a_iFirst, int a_iLast) {
        for (int i = a_iFirst; i <= a_iLast; ++i)
            if (GfxAnimInterpFrame* pPose = Pose(i))
                pPose->m_qRotation = m_vLinks[std::size_t(i)].m_qStored;
    };
    const auto CopyPoseToStored = [this](int a_iFirst, int a_iLast) {
        for (int i = a_iFirst; i <= a_iLast; ++i)
            if (const GfxAnimInterpFrame* pPose = Pose(i))
                m_vLinks[std::size_t(i)].m_qStored = pPose->m_qRotation;
    };
    const int iAll = int(m_vLinks.size()) - 1;
    if (m_iKind == 0 || m_iKind == 1)
    {
        if (m_iMode == 0)
        {
            CopyStoredToPose(0, iAll);
            // The copy changed only the pose. Without new matrices and positions, vBefore would be
            // measured on the animated chain instead of the one stored last frame.
            UpdateLinkMatrices(pConfig->m_uFirst);
            UpdateLinkPositions(0);
            const GfxVector3 vBefore = m_vEffector;
            SolveAim(m_vTarget);
            const GfxVector3 vMoved = KCM::Sub(m_vEffector, vBefore);
            const float a = GfxDot3(vMoved, vMoved);
            // Both values are squares: a rate of 2 and a frame time of 0.02 give a distance of
            // 0.04 and make b 0.0016.
            const float b = (m_fRate * fStep) * (m_fRate * fStep);
            if (a > b)
            {
                const float c = std::min(1.0f, b / a);
                for (int i = 0; i <= iAll; ++i)
                    if (GfxAnimInterpFrame* pPose = Pose(i))
                        pPose->m_qRotation = KCM::Slerp(pPose->m_qRotation, m_vLinks[std::size_t(i)].m_qStored, c);
            }
            CopyPoseToStored(0, iAll);
        }
        else
            m_fResult = SolveAim(m_vTarget) ? 1.0f : 0.0f;
    }
    else if (m_iKind == 2 || m_iKind == 3)
    {
        // In mode 0 the matrices already match the animated pose and the solver can start at once.
        // In the other branch the stored rotations go in first, so the matrices have to be
        // rebuilt.
        if (m_iMode == 0)
            m_fResult = SolveReach(m_vTarget) ? 1.0f : 0.0f;
        else
        {
            CopyStoredToPose(pConfig->m_uFirst, pConfig->m_uLast);
            UpdateLinkMatrices(pConfig->m_uFirst);
            m_fResult = SolveReach(m_vTarget) ? 1.0f : 0.0f;
            CopyPoseToStored(pConfig->m_uFirst, pConfig->m_uLast);
        }
    }
    else if (m_iKind == 4 && m_iMode == 0)
        SolveLookAt(fStep);
    // The solvers renew at most the chain's own links. This brings in the bones hanging from them,
    // and the look-at's turn, which changed only the pose, before the node's next chain or its
    // bone children read the matrices.
    GfxHierarchyUpdateMatrices(m_pNode->GetHierarchy());
}
