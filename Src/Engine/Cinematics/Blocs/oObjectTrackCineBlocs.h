#pragma once

#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oCQuaternion.h"
#include "Kernel/Math/oEasing.h"
#include "Engine/Animation/oCAnimation.h"
#include "Engine/Animation/oCAnimationTrack.h"
#include "Engine/Cinematics/oICineBloc.h"
#include "Engine/World/GameObjects/Pointers/oCTGoPtr.h"

#include <cstdint>

// Moves one object along a key track (class 0x69D988A, version 1.2,
// "Object track animation"): the first track of its animation whose key
// count is not 1, or, without an animation or with one without tracks, its
// own track. Played in world space or relative to the placement the object
// had at the start (its placed position and rotation, each by its flag).
// The object keeps the last placement at the stop.
//
// Track times wrap by remainder: a negative time is brought up by the
// animation's length (the own track's last key time without an animation);
// a period of 0 or less gives time 0.
//
// Stored form (keyless): the bloc's; the animation reference; the target;
// (files of version 1.0 and 1.1: one bool for both relative flags); from 1.2
// relative position and relative rotation; the speed; from 1.1 the own track.
class oCObjectTrackAnimCineBloc : public oICineBloc
{
    oMETA_CLASS_DECLARE(oCObjectTrackAnimCineBloc);

public:
    static constexpr std::uint32_t ClassId = 0x69D988A;
    static constexpr std::uint16_t VersionMinor = 2;
    // The gizmo's path is cut there.
    static constexpr std::uint32_t MaxGizmoPoints = 100000;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCObjectTrackAnimCineBloc();
    oCObjectTrackAnimCineBloc(const oCObjectTrackAnimCineBloc& a_rOther);

    bool Serialize(oISerializer& a_rSerializer) override;
    void Register() override;
    void Start(const oSCineBlocTime& a_rTime) override;
    void Update(const oSCineBlocTime& a_rTime) override;
    void Stop(const oSCineBlocTime& a_rTime) override;
    bool HasDuration() const override { return GetTrack() == &m_oTrack; }
    // 0 for |speed| < 0.01 or without a track; 1 for a track without keys;
    // else the last key time over the speed.
    float GetDuration() const override;
    // The own track only: its last key moves to the time, or, without keys,
    // it gains two identity keys at 0 and at the time.
    void SetDuration(float a_fDuration) override;
    void BuildTimelineCurve(oCTVector<oCVec2>& a_rvPoints) const override;
    void GetKeyTimes(oCTVector<float>& a_rvTimes) const override;
    // Stores the time and tells the installed edit listener
    // (oICineBlocEditListener), which may destroy this bloc.
    void SetEditTime(float a_fTime) override;
    void DrawGizmo(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions, float a_fLocalTime) override;

    // The track in use, or null.
    const oCAnimationTrack* GetTrack() const;
    // The track time of a bloc time: speed times it, wrapped into the period.
    float GetTrackTime(float a_fLocalTime) const;
    // The placement a sampled key gives with the start placement.
    void Place(const oSBoneTransform& a_rKey, oCVec3& a_rv3Position, oCQuaternion& a_rqRotation) const;
    // Placed position and rotation, each kept by its relative flag.
    oCMatrix4 ComputeStartPlacement(const oCGameObject& a_rTarget) const;
    const oCMatrix4& GetStartPlacement() const { return m_m4StartPlacement; }
    float GetEditTime() const { return m_fEditTime; }

    oCTGoPtrImpl<oCGameObject> m_pTarget;
    oCTResourceRef<oCAnimation> m_rAnimation;
    bool m_bRelativePosition = true;
    bool m_bRelativeRotation = true;
    float m_fSpeed = 1.0f;
    oCAnimationTrack m_oTrack;

private:
    oCMatrix4 m_m4StartPlacement;
    float m_fEditTime = 0.0f;
};

// Moves one object from the placement of one marker to that of another
// (class 0x19D506E, version 1.4, "Object move") over its duration, along
// an easing curve, with a world offset added to both marker positions, a
// world rotation offset before both marker rotations and a local offset in
// the object's own frame. The markers' current placements are taken at each
// start. A duration of 0 or less stands at the end.
//
// Stored form (keyless): the bloc's; the duration; the target and both
// markers; (files of version 1.0 to 1.3: a smoothing bool, true giving
// "InOutSine", false "Linear"); from 1.4 the ease (0 to 30); from 1.1 the
// world offset; from 1.2 the local offset; from 1.3 the rotation offset.
class oCCineBlocDummyAnim : public oICineBloc
{
    oMETA_CLASS_DECLARE(oCCineBlocDummyAnim);

public:
    static constexpr std::uint32_t ClassId = 0x19D506E;
    static constexpr std::uint16_t VersionMinor = 4;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCCineBlocDummyAnim();
    oCCineBlocDummyAnim(const oCCineBlocDummyAnim& a_rOther);

    bool Serialize(oISerializer& a_rSerializer) override;
    bool HasDuration() const override { return true; }
    float GetDuration() const override { return m_fDuration; }
    void SetDuration(float a_fDuration) override { m_fDuration = a_fDuration; }
    void Start(const oSCineBlocTime& a_rTime) override;
    void Update(const oSCineBlocTime& a_rTime) override;
    void CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport, oCGameObject* a_pGame) override;
    void DrawGizmo(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions, float a_fLocalTime) override;

    // The eased progress at a local time, in [0, 1].
    float GetProgress(float a_fLocalTime) const;
    bool IsActive() const { return m_bActive; }
    const oCVec3& GetStartPosition() const { return m_v3StartPosition; }
    const oCVec3& GetEndPosition() const { return m_v3EndPosition; }

    float m_fDuration = 5.0f;
    oCTGoPtrImpl<oCGameObject> m_pTarget;
    oCTGoPtrImpl<oCGameObject> m_pPoint1;
    oCTGoPtrImpl<oCGameObject> m_pPoint2;
    oSEase::EType m_eEase = oSEase::Linear;
    oCVec3 m_v3LocalOffset;
    oCVec3 m_v3WorldOffset;
    oCQuaternion m_qWorldRotationOffset;

private:
    oCVec3 m_v3StartPosition;
    oCVec3 m_v3EndPosition;
    oCQuaternion m_qStartRotation;
    oCQuaternion m_qEndRotation;
    bool m_bActive = false;
    bool m_bRotationsDiffer = false;
    bool m_bPositionsDiffer = false;
    bool m_bFirstUpdate = false;
};
