#pragma once

#include "Kernel/Math/oCBox3.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Math/oCQuaternion.h"
#include "Kernel/Math/oCVec3.h"
#include "Kernel/Text/oCTString.h"
#include "Engine/Animation/oCAnimBlendNode.h"
#include "Engine/Animation/oCAnimation.h"
#include "Engine/Render/Resources/Meshes/oCGoCptGeometry.h"
#include "Engine/Render/Resources/Meshes/oSAnimModelPose.h"
#include "Engine/Render/Resources/Meshes/oSAnimPose.h"
#include "Engine/Scheduling/oIScheduleStep.h"
#include "Engine/World/GameObjects/oCGameObject.h"

#include <cstdint>

class oCAnimGraphic3dObject;
class oCGameScene;
class oCMeshBuffer;

// The editor's animation tester ("Animation tester", class 85395920,
// version 1.7): one clip on one animated geometry (its embedded
// "Geometry" component), played in a loop at the play speed, or held at the
// fixed time (clamped to 0 and the clip's length). Two named bones may be
// turned about their Z axis by fixed angles after the clip posed them. The
// eight switches choose what the debug drawing shows; the two exports write
// the clip's keys and the geometry's meshes as text files.
//
// The tester is a step of its scene's main scheduler (priority 0) from
// registration to unregistration; the step advances the clip by the frame
// time and hands the pose to the animated object. Not copyable.
//
// Stored form (no member keys; nothing past the game object without the
// object-data option): stored position and rotation, the geometry component,
// the bind-pose and skeleton-at-node switches, the clip-pose switch, the
// clip reference; from 1.1 play speed and fixed time; 1.2 use-fixed-time;
// 1.3 posed-skeleton switch; 1.4 bone name A, angle A, bone name B, angle B;
// 1.5 trajectory switch; 1.6 pose-box and graphic-bounds switches; 1.7
// grown-pose-box switch. Older files leave the later fields at their
// defaults.
class oCAnimTesterGO : public oCGameObject, public oIScheduleStep
{
    oMETA_CLASS_DECLARE(oCAnimTesterGO);

public:
    static constexpr std::uint32_t ClassId = 85395920;
    static constexpr std::uint16_t VersionMinor = 7;
    static constexpr std::int32_t StepPriority = 0;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCAnimTesterGO();
    oCAnimTesterGO(const oCAnimTesterGO&) = delete;
    oCAnimTesterGO& operator=(const oCAnimTesterGO&) = delete;
    ~oCAnimTesterGO() override;

    bool Serialize(oISerializer& a_rSerializer) override;
    // The geometry component's label.
    void AppendLabel(oCTString<char>& a_rOut) const override;
    // The base, the stored rotation and position applied, the clip
    // prepared (PrepareAnimation), the step scheduled.
    void GameRegister() override;
    // The step unscheduled, the animated object back on its own pose, the
    // player emptied, the base.
    void GameUnregister() override;
    // Shows or hides the component's node when the value differs from the
    // last one applied.
    void SetVisible(bool a_bVisible) override;
    // Nothing unless the component is ready with a graphic object; see the
    // switches. The drawer may stop, change or destroy the tester: the
    // drawing goes on with what it copied, and stops after a call that
    // destroyed it.
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions) override;
    // The graphic object's world bounds; the empty box without one.
    void GetBounds(oCBox3& a_rOut) const override;

    // Stored position and rotation: set stores, then applies.
    const oCVec3& GetPosition() const override { return m_v3StoredPosition; }
    void SetPosition(const oCVec3& a_rPosition) override;
    const oCQuaternion& GetRotation() const override { return m_qStoredRotation; }
    void SetRotation(const oCQuaternion& a_rRotation) override;
    // Applied position (given to the component's node) and rotation (set on
    // the node when there is one).
    oCVec3 GetWorldPosition() const override { return m_v3Position; }
    void SetWorldPosition(const oCVec3& a_rPosition) override;
    oCQuaternion GetWorldRotation() const override { return m_qRotation; }
    void SetWorldRotation(const oCQuaternion& a_rRotation) override;
    // The local position; a new one moves the component's node.
    virtual const oCVec3& GetLocalPosition() const { return m_v3LocalPosition; }
    virtual void SetLocalPosition(const oCVec3& a_v3Position);

    // The frame step: the clip advanced by the frame time and evaluated,
    // the twists applied, the pose converted and handed to the object.
    void Run(const oSTime& a_rTime) override;

    // Resolves the clip when needed; with the component ready, an animated
    // object with a skeleton and a clip: binds the player to the skeleton,
    // starts the clip unless it is the one playing, holds it at the clamped
    // fixed time (use-fixed-time) or sets the play speed, and advances it
    // once by the scene's frame time.
    void PrepareAnimation();

    // The fixed time held: 0 for a time not above 0 (or not a number), the
    // clip's length for one not below it.
    static float ClampFixedTime(float a_fTime, float a_fDuration);
    // Euler angles in degrees of a key rotation, the export's columns.
    static oCVec3 KeyEulerDegrees(const oCQuaternion& a_q);

    // The clip as text: per track its name line, then the "\tTIME;", "\ttX;",
    // "\ttY;", "\ttZ;", "\trX;", "\trY;", "\trZ;" lines, one "%g;" value per
    // key each.
    static void FormatAnimation(const oCAnimation& a_rClip, oCString& a_rsOut);
    // The geometry's meshes as text: per mesh part its header line, then
    // the first triangle mesh's "VX[j] P=[x|y|z] N=[..] UV=[u|v] C=[r|g|b|a]"
    // and "TRI[j] A=a B=b C=c" lines. A part without a triangle mesh prints
    // its header only and is left as it was (no mesh is added to a buffer
    // other geometries may share).
    static void FormatMeshes(const oCGeometry& a_rGeometry, oCString& a_rsOut);
    // Asks for the file (proposed: resource root + the clip's file name +
    // ".anim.csv") and writes FormatAnimation there in one piece. Nothing
    // without a clip or when the answer is empty; a file that cannot be
    // written is not reported.
    void ExportAnimation();
    // The same with FormatMeshes and ".mesh.txt", the geometry's file name;
    // nothing without a graphic object.
    void ExportMeshes();

    oCGoCptGeometry& GetGeometry() { return m_oGeometry; }
    const oCGoCptGeometry& GetGeometry() const { return m_oGeometry; }
    oCAnimBlendNode& GetPlayer() { return m_oPlayer; }
    const oSAnimPose& GetPose() const { return m_oPose; }
    const oSAnimModelPose& GetSkinning() const { return m_oSkinning; }
    bool IsStepScheduled() const { return m_pStepScene != nullptr; }
    bool IsFrozen() const { return m_bFrozen; }

    // Stored.
    oCVec3 m_v3StoredPosition{0.0f, 0.0f, 0.0f};
    oCQuaternion m_qStoredRotation;
    float m_fTwistAngleA = 0.0f; // radians
    float m_fTwistAngleB = 0.0f;
    oCString m_sBoneNameA{"weapon"};
    oCString m_sBoneNameB{"gatling"};
    // Drawing switches.
    bool m_bDrawBindPose = true;
    bool m_bDrawSkeletonAtNode = true;
    bool m_bDrawPoseBox = false;
    bool m_bDrawGraphicBounds = false;
    bool m_bDrawGrownPoseBox = false;
    bool m_bDrawAnimPoseAtTime = false;
    bool m_bDrawTrajectory = false;
    bool m_bDrawPosedSkeleton = false;
    oCTResourceRef<oCAnimation> m_rAnimation;
    float m_fPlaySpeed = 1.0f;
    float m_fFixedTime = 0.0f;
    bool m_bUseFixedTime = false;

    // Run time: the bones the names found (-1 until found).
    std::int32_t m_iBoneIndexA = -1;
    std::int32_t m_iBoneIndexB = -1;

private:
    oCAnimGraphic3dObject* GetAnimatedObject() const;
    // Looks the bone up (storing its index) and turns it in the pose.
    void ApplyTwist(const oCSkeleton& a_rSkeleton, const oCString& a_rsBone, float a_fAngle,
                    std::int32_t& a_riIndex);
    void ScheduleStep(bool a_bScheduled);

    oCVec3 m_v3Position{0.0f, 0.0f, 0.0f};
    oCQuaternion m_qRotation;
    oCVec3 m_v3LocalPosition{0.0f, 0.0f, 0.0f};
    oCAnimBlendNode m_oPlayer;
    oCAnimation* m_pClip = nullptr; // the player's clip slot (the reference holds it)
    bool m_bFrozen = false;
    oSAnimPose m_oPose;
    oSAnimModelPose m_oSkinning;
    oCGoCptGeometry m_oGeometry;
    bool m_bAppliedVisible = true;
    oCGameScene* m_pStepScene = nullptr;
    oCAnimGraphic3dObject* m_pPosedObject = nullptr; // the object shown with m_oSkinning
    oCLifeAnchor m_oLife;
};
