#include "Engine/Animation/oCAnimPlayNode.h"

#include "Engine/Animation/oCAnimation.h"
#include "Engine/Render/Resources/Meshes/oCSkeleton.h"

#include <cmath>

float oCAnimPlayNode::YawOf(const oCQuaternion& a_q)
{
    // The twist about the vertical axis (0 for a half turn about a
    // horizontal axis, which has none).
    if (a_q.m_fY == 0.0f && a_q.m_fW == 0.0f)
        return 0.0f;
    return WrapAngle(2.0f * std::atan2(a_q.m_fY, a_q.m_fW));
}

oCQuaternion oCAnimPlayNode::YawRotation(float a_fYaw)
{
    return oCQuaternion(0.0f, std::sin(0.5f * a_fYaw), 0.0f, std::cos(0.5f * a_fYaw));
}

float oCAnimPlayNode::WrapAngle(float a_fAngle)
{
    if (!std::isfinite(a_fAngle))
        return 0.0f;
    constexpr float Pi = 3.14159265f;
    float f = std::fmod(a_fAngle + Pi, 2.0f * Pi);
    if (f < 0.0f)
        f += 2.0f * Pi;
    return f - Pi;
}

void oCAnimPlayNode::SetAnimation(const oCAnimation* a_pAnimation)
{
    m_pAnimation = a_pAnimation;
    MapTracks();
}

float oCAnimPlayNode::GetDuration() const
{
    return m_pAnimation ? m_pAnimation->GetDuration() : 0.0f;
}

void oCAnimPlayNode::BindSkeleton(const oCSkeleton* a_pSkeleton)
{
    m_pSkeleton = a_pSkeleton;
    MapTracks();
}

void oCAnimPlayNode::MapTracks()
{
    m_viTracks.clear();
    if (!m_pSkeleton)
        return;
    m_viTracks.resize(m_pSkeleton->GetBoneCount(), -1);
    if (!m_pAnimation)
        return;
    for (std::uint32_t i = 0; i < m_pSkeleton->GetBoneCount(); ++i)
        m_viTracks[i] = m_pAnimation->FindTrackIndex(m_pSkeleton->GetBone(i).m_sName);
}

void oCAnimPlayNode::Update(const oSTime& a_rTime)
{
    Advance(a_rTime.m_fDelta);
}

void oCAnimPlayNode::Advance(float a_fDelta)
{
    const float fDuration = GetDuration();
    float fTime = m_fTime + m_fSpeed * a_fDelta;
    if (!std::isfinite(fTime) || !(fDuration > 0.0f))
        fTime = 0.0f;
    else if (m_bLoop)
    {
        fTime = std::fmod(fTime, fDuration);
        if (fTime < 0.0f)
            fTime += fDuration;
    }
    else
        fTime = fTime < 0.0f ? 0.0f : (fTime > fDuration ? fDuration : fTime);
    m_fTime = fTime;
}

void oCAnimPlayNode::Evaluate(oSAnimPose& a_rPose)
{
    a_rPose.m_qRootRotationDelta = oCQuaternion();
    a_rPose.m_v3RootTranslationDelta = oCVec3(0.0f, 0.0f, 0.0f);
    a_rPose.m_iRootBoneIndex = -1;
    if (m_bWholeObject && !m_pSkeleton)
    {
        a_rPose.Resize(1);
        a_rPose.m_vBones[0] = oSBoneTransform();
        if (m_pAnimation && !m_pAnimation->m_vTracks.IsEmpty())
            m_pAnimation->m_vTracks[0].Sample(m_fTime, a_rPose.m_vBones[0], false);
        return;
    }
    if (!m_pSkeleton)
    {
        a_rPose.Resize(0);
        return;
    }
    const std::uint32_t uBones = m_pSkeleton->GetBoneCount();
    a_rPose.Resize(uBones);
    for (std::uint32_t i = 0; i < uBones; ++i)
    {
        const oCBone& rBone = m_pSkeleton->GetBone(i);
        oSBoneTransform& rOut = a_rPose.m_vBones[i];
        rOut.m_qRotation = rBone.m_qRotation;
        rOut.m_v3Translation = rBone.m_v3Translation;
        if (m_pAnimation && i < m_viTracks.size() && m_viTracks[i] >= 0)
            m_pAnimation->m_vTracks[std::uint32_t(m_viTracks[i])].Sample(m_fTime, rOut, false);
    }
    if (m_eRootMotion == oSRootMotion::None || !m_pAnimation)
        return;
    const std::int32_t iRoot = m_pSkeleton->GetRootBoneIndex();
    if (iRoot < 0 || std::uint32_t(iRoot) >= m_viTracks.size() || m_viTracks[std::size_t(iRoot)] < 0)
        return;
    const oCAnimationTrack& rTrack = m_pAnimation->m_vTracks[std::uint32_t(m_viTracks[std::size_t(iRoot)])];
    oSBoneTransform oRef = a_rPose.m_vBones[std::size_t(iRoot)];
    rTrack.Sample(m_fRootMotionRefTime, oRef, false);
    oSBoneTransform& rRoot = a_rPose.m_vBones[std::size_t(iRoot)];
    oSBoneTransform oStart = rRoot;
    rTrack.Sample(0.0f, oStart, false);
    // A wrap of a looping clip starts the reference again: no backward jump.
    const bool bWrapped = m_fTime < m_fRootMotionRefTime;
    oCVec3 v3Delta = rRoot.m_v3Translation - oRef.m_v3Translation;
    v3Delta.m_fY = 0.0f;
    if (m_eRootMotion == oSRootMotion::TranslationXZRotationY)
    {
        // The object has already turned by what the root turned from the
        // start to the reference: the step's motion is taken in that frame.
        // The root itself keeps the start's turn.
        const float fStartYaw = YawOf(oStart.m_qRotation);
        const float fRefYaw = YawOf(oRef.m_qRotation);
        const float fYaw = YawOf(rRoot.m_qRotation);
        if (!bWrapped)
        {
            v3Delta = YawRotation(fStartYaw - fRefYaw).Rotate(v3Delta);
            a_rPose.m_qRootRotationDelta = YawRotation(WrapAngle(fYaw - fRefYaw));
        }
        rRoot.m_qRotation = YawRotation(fStartYaw - fYaw) * rRoot.m_qRotation;
        rRoot.m_qRotation.Normalize();
    }
    if (bWrapped)
        v3Delta = oCVec3(0.0f, 0.0f, 0.0f);
    a_rPose.m_iRootBoneIndex = iRoot;
    a_rPose.m_v3RootTranslationDelta = v3Delta * m_fRootMotionScale;
    rRoot.m_v3Translation.m_fX = oStart.m_v3Translation.m_fX;
    rRoot.m_v3Translation.m_fZ = oStart.m_v3Translation.m_fZ;
    m_fRootMotionRefTime = m_fTime;
}
