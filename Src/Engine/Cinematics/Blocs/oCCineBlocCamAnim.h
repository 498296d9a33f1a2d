#pragma once

#include "Kernel/Math/oCMatrix4.h"
#include "Common/Reflection/oMetaEnumGlue.h"
#include "Engine/Animation/oCAnimation.h"
#include "Engine/Animation/oCAnimationTrack.h"
#include "Engine/Camera/Objects/Modifiers/oCNearFarCameraModifier.h"
#include "Engine/Camera/Objects/Modifiers/oCPositionCameraModifier.h"
#include "Engine/Cinematics/Blocs/oCCamRootCineBloc.h"
#include "Engine/Cinematics/oICineBloc.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Engine/World/GameObjects/Pointers/oCTGoPtr.h"

class oCCameraGameObject;
class oCCamera;

// Which tracks drive the camera animation ("Cine Cam Anim Mode", class
// 0x108F83DD; value v has the identifier 0x108F83DE + v).
namespace oSCineCamAnimMode
{
enum EType : std::int32_t
{
    Manual = 0,                    // the bloc's own track
    BoneMatrix = 1,                // the whole transform of the eye bone's track
    BonePositionAndBoneTarget = 2, // eye and target from two bones' positions
};
}
oMETA_ENUM_DECLARE(oSCineCamAnimMode::EType);

// Plays a camera path from animation tracks (class 0x013F0893, version
// 1.14, "Camera animation"): its own keyed track, one bone's track of an
// animation, or two bones' positions for eye and target. The track time is
// speed × local time + start offset; the path is placed by a reference
// object when one resolves (captured at the start), else by the
// cinematic's placement. Each update writes eye, target, up, field of view,
// roll and near/far planes to one sink:
// - a camera game object named by a path that does not end with ':' (an
//   unresolved one makes the update do nothing);
// - else a position and a near/far modifier hung under the cinematic's
//   "Camera Root" bloc's modifier, or under the camera context's root
//   without one (the camera then cuts in and out), in the tree exactly
//   between start and stop;
// - else the game's main camera record.
//
// Unregistering takes the modifiers out of any tree and forgets where they
// hung. A speed of 0 gives an unbounded duration.
//
// Stored form (keyless): the bloc's; the animation reference; (before 1.2:
// one float, dropped); the camera pointer; from 1.13 the mode (above 2
// refused), eye bone, target bone; from 1.1 the own track; from 1.2 start
// offset and end trim; (1.3 to 1.10: one float, into both reserved floats);
// from 1.4 the weight, 1.5 field of view, 1.6 speed, 1.7 roll; from 1.8 the
// reference pointer; from 1.9 the reference-rotation flag; from 1.10 near
// and far planes; from 1.11 the two reserved floats; from 1.12 the target
// distance; from 1.14 the loop flag.
class oCCineBlocCamAnim : public oICineBloc
{
    oMETA_CLASS_DECLARE(oCCineBlocCamAnim);

public:
    static constexpr std::uint32_t ClassId = 0x013F0893;
    static constexpr std::uint16_t VersionMinor = 14;
    static constexpr std::int32_t NoBone = 2147483647;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCCineBlocCamAnim();
    oCCineBlocCamAnim(const oCCineBlocCamAnim&) = delete;

    bool Serialize(oISerializer& a_rSerializer) override;
    // The animation's path, else the class's label.
    void AppendLabel(oCTString<char>& a_rOut) const override;
    void Register() override;
    void Unregister() override;
    void Start(const oSCineBlocTime& a_rTime) override;
    void Update(const oSCineBlocTime& a_rTime) override;
    void Stop(const oSCineBlocTime& a_rTime) override;
    bool HasDuration() const override { return true; }
    // (track length - end trim - start offset) / speed: infinite for a
    // speed of 0.
    float GetDuration() const override;
    // A value of 0 or more moves the end trim; a negative one is ignored.
    void SetDuration(float a_fDuration) override;
    void Translate(const oCVec3& a_rv3Offset) override;
    void DrawGizmo(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions, float a_fLocalTime) override;

    // Eye, target and up at a local time, placed and with a unit up.
    void Evaluate(float a_fLocalTime, oCVec3& a_rv3Eye, oCVec3& a_rv3Target, oCVec3& a_rv3Up) const;
    // The up the roll gives for a view from eye to target (the evaluated
    // up when the roll is 0).
    oCVec3 GetRolledUp(const oCVec3& a_rv3Eye, const oCVec3& a_rv3Target, const oCVec3& a_rv3Up) const;
    // Whether the camera pointer names a camera object.
    bool HasCameraSink() const { return m_pCamera.IsSet(); }
    float GetTrackLength() const { return m_fTrackLength; }
    oCCameraModifier* GetTargetModifier() const { return m_pTargetModifier; }
    const oCPositionCameraModifier& GetPositionModifier() const { return m_oPosition; }
    const oCNearFarCameraModifier& GetNearFarModifier() const { return m_oNearFar; }

    // Editing operations for tools.
    // The own track becomes two keys, at 0 and at the duration.
    void MakeTwoKeyTrack();
    // The first or last key from a view camera: its eye, looking at its target.
    void SetFirstKeyFromCamera(const oCCamera& a_rCamera);
    void SetLastKeyFromCamera(const oCCamera& a_rCamera);
    // Ten passes, each inner key taking its neighbours' interpolation of the
    // previous pass at its time's fraction.
    void SmoothTrack(bool a_bRotations, bool a_bPositions);
    // Sets the pointer or the animation and registers the bloc again.
    void SetCameraPath(const oSStringRef& a_rPath);
    void SetAnimation(const oCResourceRef& a_rAnimation);

    oCTResourceRef<oCAnimation> m_rAnimation;
    oCAnimationTrack m_oTrack;
    std::int32_t m_iMode = oSCineCamAnimMode::BoneMatrix;
    std::int32_t m_iEyeBone = NoBone;
    std::int32_t m_iTargetBone = NoBone;
    float m_fStartOffset = 0.0f;
    float m_fEndTrim = 0.0f;
    oCTGoPtrImpl<oCCameraGameObject> m_pCamera;
    float m_fWeight = 1.0f;
    float m_fFieldOfView = 70.0f; // degrees
    float m_fSpeed = 1.0f;
    float m_fRoll = 0.0f; // radians
    oCTGoPtrImpl<oCGameObject> m_pReference;
    bool m_bUseReferenceRotation = true;
    bool m_bLoop = true;
    float m_fTargetDistance = 1.0f;
    float m_fNear = 0.1f;
    float m_fFar = 5000.0f;
    // Stored, never read at run time.
    float m_afReserved[2] = {0.0f, 0.0f};

private:
    // The loaded animation, else null.
    const oCAnimation* GetLoadedAnimation() const;
    // The track at a local time, as a placement of rows right, up, forward
    // and the position.
    oCMatrix4 SampleTrack(const oCAnimationTrack& a_rTrack, float a_fLocalTime) const;
    void ComputeTrackLength();
    // Where the modifiers go now: the root bloc's modifier while that bloc
    // is still in the cinematic, else the camera context's root.
    oCCameraModifier* FindTargetModifier();
    void SetKeyFromCamera(const oCCamera& a_rCamera, bool a_bLast);

    oCPositionCameraModifier m_oPosition;
    oCNearFarCameraModifier m_oNearFar;
    float m_fTrackLength = 0.0f;
    oCCameraModifier* m_pTargetModifier = nullptr;
    oSCamRootLink m_oRootBloc;
    oCMatrix4 m_m4Reference;
};
