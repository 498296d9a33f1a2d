/*
 * Samples one clip at one time into a pose, either bone by bone through a table that matches
 * skeleton bones to clip tracks by name, or track by track in direct mode. The setters hold the
 * skeleton and clip and bring the table up to date when either changes, so Evaluate only reads it.
 * With root motion on, Evaluate yields a root's movement since m_fRootMotionRefTime and then moves
 * that time up; a second call at the same time therefore yields none. The sampling functions at
 * the end run a temporary node for a single pose.
 */
#include "Engine/Animation/oCAnimEvalNode.h"

#include "Engine/Animation/oAnimHold.h"
#include "Engine/Animation/oCAnimation.h"
#include "Engine/Render/Resources/Meshes/oCAnimGraphic3dObject.h"
#include "Engine/Render/Resources/Meshes/oCSkeleton.h"

#include <cmath>
#include <cstring>

oMETA_CLASS_DEFINE_CONCRETE(oCAnimEvalNode, oCAnimEvalNode::ClassId, oIAnimNode, oEMetaRoute::Virtual)

namespace
{
bool SameKey(const oCString& a_rsA, const oCString& a_rsB)
{
    const char* pA = nullptr;
    const char* pB = nullptr;
    std::uint32_t uA = 0;
    std::uint32_t uB = 0;
    oNameAfterLastColon(a_rsA, pA, uA);
    oNameAfterLastColon(a_rsB, pB, uB);
    // Lengths are compared first, then bytes, so case counts. Two empty parts are equal without a
    // memcmp call, as their pointers may be null.
    return uA == uB && (uA == 0 || std::memcmp(pA, pB, uA) == 0);
}
} // namespace

oSAnimBoneTrackMap::oSAnimBoneTrackMap(const oSAnimBoneTrackMap& a_rOther) { *this = a_rOther; }

oSAnimBoneTrackMap& oSAnimBoneTrackMap::operator=(const oSAnimBoneTrackMap& a_rOther)
{
    if (this == &a_rOther)
        return *this;
    // The pointers go through oAnimHold, not plain assignment, so that each map has a reference of
    // its own to let go in Clear.
    oAnimHold(m_pClip, a_rOther.m_pClip);
    oAnimHold(m_pSkeleton, a_rOther.m_pSkeleton);
    m_viTrackOfBone = a_rOther.m_viTrackOfBone;
    m_bDirect = a_rOther.m_bDirect;
    return *this;
}

void oSAnimBoneTrackMap::Clear()
{
    oAnimHold(m_pClip, static_cast<const oCAnimation*>(nullptr));
    oAnimHold(m_pSkeleton, static_cast<const oCSkeleton*>(nullptr));
    m_viTrackOfBone.Clear();
    m_bDirect = false;
}

void oSAnimBoneTrackMap::SetDirect(const oCAnimation* a_pClip)
{
    oAnimHold(m_pClip, a_pClip);
    oAnimHold(m_pSkeleton, static_cast<const oCSkeleton*>(nullptr));
    // A direct map needs no table: GetTrackIndex takes the bone index itself as the track index.
    m_viTrackOfBone.SetCount(0);
    m_bDirect = true;
}

void oSAnimBoneTrackMap::Build(const oCSkeleton* a_pSkeleton, const oCAnimation* a_pClip)
{
    m_bDirect = false;
    oAnimHold(m_pSkeleton, a_pSkeleton);
    oAnimHold(m_pClip, a_pClip);
    const std::uint32_t uBones = a_pSkeleton ? a_pSkeleton->GetBoneCount() : 0;
    if (m_viTrackOfBone.Capacity() < uBones)
        m_viTrackOfBone.SetCapacity(uBones);
    m_viTrackOfBone.SetCount(0);
    const std::uint32_t uTracks = a_pClip ? a_pClip->GetTrackCount() : 0;
    for (std::uint32_t i = 0; i < uBones; ++i)
    {
        std::int32_t iTrack = -1;
        const oCString& rsBone = a_pSkeleton->GetBone(i).m_sName;
        for (std::uint32_t j = 0; j < uTracks; ++j)
        {
            // The search starts at the track with the bone's own index and wraps round, so a clip
            // in skeleton order matches at the first try. With 4 tracks, bone 3 tries 3, 0, 1, 2.
            // The 64-bit sum cannot overflow, and without tracks the loop never reaches the
            // modulo.
            const std::uint32_t h = std::uint32_t((std::uint64_t(i) + j) % uTracks);
            if (SameKey(rsBone, a_pClip->m_vTracks[h].m_sName))
            {
                iTrack = std::int32_t(h);
                break;
            }
        }
        // Bones without a match are added as -1, which keeps the table index equal to the bone
        // index.
        m_viTrackOfBone.Add(iTrack);
    }
}

oCAnimEvalNode::oCAnimEvalNode(const oCAnimEvalNode& a_rOther) : oIAnimNode(a_rOther) { *this = a_rOther; }

oCAnimEvalNode& oCAnimEvalNode::operator=(const oCAnimEvalNode& a_rOther)
{
    if (this == &a_rOther)
        return *this;
    m_bLoop = a_rOther.m_bLoop;
    m_eRootMotion = a_rOther.m_eRootMotion;
    m_fRootMotionScale = a_rOther.m_fRootMotionScale;
    m_fRootMotionRefTime = a_rOther.m_fRootMotionRefTime;
    m_fTime = a_rOther.m_fTime;
    m_bDirectMode = a_rOther.m_bDirectMode;
    oAnimHold(m_pSkeleton, a_rOther.m_pSkeleton);
    oAnimHold(m_pAnimation, a_rOther.m_pAnimation);
    // The table depends only on the skeleton and clip taken over above, so it is copied instead of
    // searched again.
    m_oMap = a_rOther.m_oMap;
    return *this;
}

oCAnimEvalNode::~oCAnimEvalNode()
{
    m_oMap.Clear();
    oAnimHold(m_pAnimation, static_cast<const oCAnimation*>(nullptr));
    oAnimHold(m_pSkeleton, static_cast<const oCSkeleton*>(nullptr));
}

void oCAnimEvalNode::RebuildMap()
{
    // Without a skeleton only direct mode yields a usable map; a clip alone gets an empty one, and
    // Evaluate then gives no bones.
    if (m_pSkeleton && m_pAnimation)
        m_oMap.Build(m_pSkeleton, m_pAnimation);
    else if (m_pAnimation && m_bDirectMode)
        m_oMap.SetDirect(m_pAnimation);
    else
        m_oMap.Clear();
}

void oCAnimEvalNode::SetSkeleton(const oCSkeleton* a_pSkeleton)
{
    // Setting a skeleton ends direct mode, so the early return must not apply after it: the same
    // skeleton set again still has to replace the direct map by the name table.
    const bool bWasDirect = m_bDirectMode;
    m_bDirectMode = false;
    if (a_pSkeleton == m_pSkeleton && !bWasDirect)
        return;
    oAnimHold(m_pSkeleton, a_pSkeleton);
    RebuildMap();
}

void oCAnimEvalNode::SetAnimation(const oCAnimation* a_pAnimation)
{
    // The blend player sets the clip at each slot advance, so an unchanged one must return before
    // the name search.
    if (a_pAnimation == m_pAnimation)
        return;
    oAnimHold(m_pAnimation, a_pAnimation);
    RebuildMap();
}

void oCAnimEvalNode::SetDirectMode(bool a_bDirect)
{
    m_bDirectMode = a_bDirect;
    if (!m_pAnimation)
        m_oMap.Clear();
    else if (a_bDirect)
        m_oMap.SetDirect(m_pAnimation);
    else
        RebuildMap();
}

std::int32_t oCAnimEvalNode::GetTrackIndex(std::int32_t a_iBone) const
{
    // Only the range matters in direct mode: with 10 tracks, 9 gives 9 and 10 gives -1.
    if (m_oMap.m_bDirect)
        return m_pAnimation && a_iBone >= 0 && std::uint32_t(a_iBone) < m_pAnimation->GetTrackCount() ? a_iBone : -1;
    if (a_iBone < 0 || std::uint32_t(a_iBone) >= m_oMap.m_viTrackOfBone.Count())
        return -1;
    return m_oMap.m_viTrackOfBone[std::uint32_t(a_iBone)];
}

// With the reference at the current time, the next Evaluate at that time finds no step and yields
// zero deltas.
void oCAnimEvalNode::ResetRootMotion()
{
    if (m_eRootMotion != oSRootMotion::None)
        m_fRootMotionRefTime = m_fTime;
}

float oCAnimEvalNode::GetDuration() const { return m_pAnimation ? m_pAnimation->GetDuration() : 0.0f; }

void oCAnimEvalNode::Evaluate(oSAnimPose& a_rPose)
{
    if (!m_pAnimation)
    {
        a_rPose.m_vBones.Clear();
        return;
    }
    if (m_oMap.m_bDirect)
    {
        const std::uint32_t uTracks = m_pAnimation->GetTrackCount();
        // Tracks are written by their own index; the root index and root deltas are not written in
        // this mode.
        a_rPose.Resize(uTracks);
        for (std::uint32_t i = 0; i < uTracks; ++i)
            m_pAnimation->m_vTracks[i].Sample(m_fTime, a_rPose.m_vBones[i], m_bLoop);
        return;
    }
    if (!m_oMap.m_pSkeleton || m_oMap.m_viTrackOfBone.IsEmpty())
    {
        a_rPose.m_vBones.Clear();
        return;
    }
    const oCSkeleton& rSkeleton = *m_oMap.m_pSkeleton;
    // A skeleton edited since the map was built: bones past the table have
    // no track.
    const std::uint32_t uBones = rSkeleton.GetBoneCount();
    const std::uint32_t uMapped = m_oMap.m_viTrackOfBone.Count();
    a_rPose.Resize(uBones);
    const std::uint32_t uTracks = m_pAnimation->GetTrackCount();
    const float fPrevious = m_fRootMotionRefTime;
    bool bMoved = false;
    for (std::uint32_t i = 0; i < uBones; ++i)
    {
        const std::int32_t iTrack = i < uMapped ? m_oMap.m_viTrackOfBone[i] : -1;
        // The table may also name a track that the clip no longer has. Such a bone is skipped and
        // keeps the transform Resize leaves there.
        if (iTrack < 0 || std::uint32_t(iTrack) >= uTracks)
            continue;
        const oCBone& rBone = rSkeleton.GetBone(i);
        const oCAnimationTrack& rTrack = m_pAnimation->m_vTracks[std::uint32_t(iTrack)];
        if (rBone.m_iParentIndex >= 0)
        {
            oBoneSampleTrack(rBone, rTrack, m_fTime, a_rPose.m_vBones[i], m_bLoop);
            continue;
        }
        a_rPose.m_iRootBoneIndex = std::int32_t(i);
        if (m_eRootMotion == oSRootMotion::None)
        {
            oBoneSampleTrack(rBone, rTrack, m_fTime, a_rPose.m_vBones[i], m_bLoop);
            a_rPose.m_qRootRotationDelta = oCQuaternion();
            a_rPose.m_v3RootTranslationDelta = oCVec3(0.0f, 0.0f, 0.0f);
            continue;
        }
        // With root motion on, the root bone's own transform is not written; its movement goes
        // into the two deltas instead.
        bMoved = true;
        if (fPrevious == m_fTime)
        {
            a_rPose.m_qRootRotationDelta = oCQuaternion();
            a_rPose.m_v3RootTranslationDelta = oCVec3(0.0f, 0.0f, 0.0f);
            continue;
        }
        oSBoneTransform oA;
        oSBoneTransform oB;
        oBoneSampleTrack(rBone, rTrack, fPrevious, oA, m_bLoop);
        oBoneSampleTrack(rBone, rTrack, m_fTime, oB, m_bLoop);
        oCVec3 v3Delta = oB.m_v3Translation - oA.m_v3Translation;
        // Height is dropped, so only movement in the ground plane counts. The scale applies to
        // this translation, not to the turn.
        v3Delta.m_fY = 0.0f;
        v3Delta = v3Delta * m_fRootMotionScale;
        if (m_eRootMotion == oSRootMotion::TranslationXZRotationY)
        {
            const float fYawA = oQuaternionGetYaw(oA.m_qRotation);
            const float fYawB = oQuaternionGetYaw(oB.m_qRotation);
            // A turn by an angle about Y is the quaternion (0, sin(angle/2), 0, cos(angle/2)): yaw
            // going from 0.2 to 0.6 gives a half angle of 0.2.
            const float fHalf = (fYawB - fYawA) * 0.5f;
            a_rPose.m_qRootRotationDelta = oCQuaternion(0.0f, std::sin(fHalf), 0.0f, std::cos(fHalf));
            // Expresses the step relative to the root's heading at the previous time. With a yaw
            // of 90 degrees there, a move along +X in the clip becomes one along +Z.
            const oCQuaternion qA(0.0f, std::sin(fYawA * 0.5f), 0.0f, std::cos(fYawA * 0.5f));
            v3Delta = oQuaternionInverseRotate(qA, v3Delta);
        }
        else
            a_rPose.m_qRootRotationDelta = oCQuaternion();
        a_rPose.m_v3RootTranslationDelta = v3Delta;
    }
    // Every root of the skeleton measures from the same previous time.
    if (bMoved)
        m_fRootMotionRefTime = m_fTime;
}

float oQuaternionGetYaw(const oCQuaternion& a_q)
{
    // For a unit quaternion, c and s are the Z and X parts of the turned Z axis, so the yaw is
    // that axis's angle in the ground plane.
    const float c = 1.0f - 2.0f * (a_q.m_fX * a_q.m_fX + a_q.m_fY * a_q.m_fY);
    const float s = 2.0f * (a_q.m_fX * a_q.m_fZ + a_q.m_fW * a_q.m_fY);
    // Near a quarter turn the sign of s decides. An axis pointing straight up or down, where both
    // parts are about 0, thus still gets a fixed value.
    if (std::fabs(c) < 1e-6f)
        return s < 0.0f ? -1.57079633f : 1.57079633f;
    return std::atan2(s, c);
}

// The conjugate is the inverse only for a unit quaternion.
oCVec3 oQuaternionInverseRotate(const oCQuaternion& a_q, const oCVec3& a_v3) { return a_q.Conjugate().Rotate(a_v3); }

void oAnimSampleClipPose(const oCSkeleton* a_pSkeleton, const oCAnimation* a_pClip, float a_fTime, oSAnimPose& a_rOut)
{
    // Each call builds the name table anew, with up to bones times tracks comparisons, so frequent
    // sampling is cheaper with a node that is kept.
    oCAnimEvalNode oNode;
    oNode.SetSkeleton(a_pSkeleton);
    oNode.SetAnimation(a_pClip);
    oNode.SetTime(a_fTime);
    oNode.Evaluate(a_rOut);
}

void oAnimSampleClipModelPose(const oCSkeleton* a_pSkeleton, const oCAnimation* a_pClip, float a_fTime,
                              oSAnimModelPose& a_rOut)
{
    oSAnimPose oPose;
    oAnimSampleClipPose(a_pSkeleton, a_pClip, a_fTime, oPose);
    // Without a skeleton or clip the pose is empty and a_rOut stays untouched.
    if (!oPose.IsEmpty() && a_pSkeleton)
        oSAnimPose::ToModelSpace(oPose, *a_pSkeleton, a_rOut);
}
