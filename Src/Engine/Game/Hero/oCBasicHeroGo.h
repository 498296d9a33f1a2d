#pragma once

#include "Kernel/Math/oCQuaternion.h"
#include "Kernel/Math/oCVec2.h"
#include "Kernel/Math/oCVec3.h"
#include "Engine/Camera/Objects/oCBasicCamGo.h"
#include "Engine/Physics/Objects/oCPhysicCharacterGoCpt.h"
#include "Engine/Render/Resources/Meshes/oCGoCptGeometry.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Engine/Resources/oCTResourcePtr.h"
#include "Engine/World/GameObjects/Calls/oCGameCallSignal.h"
#include "Engine/World/GameObjects/Calls/oCGameProbe.h"
#include "Engine/World/GameObjects/Calls/oIGameCall.h"
#include "Engine/World/GameObjects/Periphery/oCPosRotGo.h"
#include "Engine/World/GameObjects/Pointers/oCTGoPtr.h"
#include "Engine/World/GameObjects/Standard/oCGoCptVirtualStick.h"

#include <cstdint>

class oIMeshClipPlayer;
class oIPhysicObject;
struct oSTime;

// A ready-made playable character: an animated body, a virtual stick and a
// physics character, embedded and owned. Each frame (the scene's array step
// 41709178, priority 40, while the hero is visible) it reads the stick,
// turns and walks or runs relative to the view or to the world, jumps on
// Space (or the first pad's button 0), and picks one of five animations.
// While Ctrl (or the first pad's right shoulder) is held it aims: it stands,
// the aim camera is shown, the marker goes where the view's ray meets the
// physics world and an aimed detector within reach can be triggered with
// Return (or button 0). An AI move (oCBasicHeroAiMoveCall) walks it to a
// position and facing under automatic control, the stick being ignored.
//
// The yaw is kept in [-pi, pi); a yaw that is not finite restarts at 0.
//
// The animations (the five and the extra ones) are loaded from the animation
// library at registration and released at unregistration. When the body's
// mesh is animated, the idle clip plays at once at start and each change of
// the chosen animation cross-fades to its clip over 0.25 s, looping; a choice
// whose clip is not loaded keeps the last one playing.
class oCBasicHeroGo : public oCPosRotGo
{
    oMETA_CLASS_DECLARE(oCBasicHeroGo);

public:
    static constexpr std::uint32_t ClassId = 41709178;
    static constexpr std::uint16_t VersionMinor = 14;
    static constexpr std::int32_t UpdatePriority = 40;
    static constexpr std::uint32_t DetectorClassId = 8220;

    // The animations, in the order GetAnimationChoice answers.
    enum EAnim : std::int32_t
    {
        AnimNone = -1,
        AnimIdle = 0,
        AnimWalk,
        AnimAir,
        AnimRun,
        AnimTurn,
    };

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCBasicHeroGo();
    oCBasicHeroGo(const oCBasicHeroGo&) = delete;
    ~oCBasicHeroGo() override;

    // Every stored minor from 0 to 14 is read; writing stores minor 14.
    bool Serialize(oISerializer& a_rSerializer) override;
    void GameRegister() override;
    void OnPostGameRegister() override;
    void GameUnregister() override;
    void GameStart() override;
    // Leaves the update step whenever it joined it.
    void GameStop() override;
    void CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport) override;
    void SetVisible(bool a_bVisible) override;
    // The body's bounds in the world (the empty box without a shown object).
    void GetBounds(oCBox3& a_rOut) const override;

    void SetPosition(const oCVec3& a_rv3Position) override;
    void SetRotation(const oCQuaternion& a_rqRotation) override;
    oCVec3 GetWorldPosition() const override { return m_v3CurrentPosition; }
    oCQuaternion GetWorldRotation() const override { return m_qCurrentRotation; }
    // Also teleports the physics character.
    void SetWorldPosition(const oCVec3& a_rv3Position) override;
    // Also sets the yaw (the heading) and the physics character's rotation.
    void SetWorldRotation(const oCQuaternion& a_rqRotation) override;

    // Starts an AI move to the position and rotation.
    void SetAiTarget(const oCVec3& a_rv3Position, const oCQuaternion& a_rqRotation);
    bool IsAiActive() const { return m_bAiActive; }

    // The per-frame update run by the step.
    void _GameUpdate(const oSTime& a_rTime);

    float GetYaw() const { return m_fYaw; }
    void SetYaw(float a_fYaw) { m_fYaw = a_fYaw; }
    bool IsInReach() const { return m_bInReach; }
    bool IsAiming() const { return m_bAimState; }
    bool IsInStep() const { return m_bInStep; }
    float GetArrivalDistance() const { return m_fArrivalDistance; }
    // The animation the last update chose, and the last one started on the
    // body (AnimNone before any).
    EAnim GetAnimationChoice() const { return m_eChosenAnim; }
    EAnim GetStartedAnimation() const { return m_eStartedAnim; }
    // The seconds a change of animation cross-fades over.
    static constexpr float AnimBlendTime = 0.25f;

    // The heading of a rotation: the yaw about y that turns +z to its z axis.
    static float Heading(const oCQuaternion& a_rqRotation);
    // The angle brought into [-pi, pi); 0 for a value that is not finite.
    static float WrapYaw(float a_fYaw);

    // Embedded components.
    oCGoCptGeometryAnim m_oAnimatedBody;
    oCGoCptVirtualStick m_oStick;
    oCPhysicCharacterGoCpt m_oCharacter;

    // Stored.
    oCResourceRef m_rIdleAnim;
    oCResourceRef m_rWalkAnim;
    oCResourceRef m_rAirAnim;
    oCResourceRef m_rRunAnim;
    oCResourceRef m_rTurnAnim;
    oCTVector<oCResourceRef> m_vrExtraAnims;
    float m_fWalkSpeed = 1.0f;
    float m_fRunSpeed = 2.0f;
    float m_fTurnSpeed = 1.5707964f;
    float m_fRunThreshold = 0.6f;
    oCVec2 m_v2StickSmoothing{0.0f, 0.0f};
    bool m_bUsePhysics = false;
    bool m_bWorldSpaceStick = false;
    bool m_bShowBody = true;
    bool m_bPlayerControlled = true;
    // The follow cameras: the one shown outside aim mode and the aim camera.
    // An object of another class is not taken.
    oCTGoPtrImpl<oCBasicCamGo> m_pCamera;
    oCTGoPtrImpl<oCBasicCamGo> m_pAimCamera;
    oCTGoPtrImpl<oCGameObject> m_pAimMarker;
    float m_fActionReach = 10.0f;
    oCGameProbe m_oControlProbe;
    oCGameCallSignal m_oTargetInReachSignal;
    oCGameCallSignal m_oTargetOutOfReachSignal;
    oCGameCallSignal m_oActionSignal;
    oCGameCallSignal m_oAimStartSignal;
    oCGameCallSignal m_oAimEndSignal;
    oCGameCallSignal m_oJumpSignal;
    oCGameCallSignal m_oAiMoveDoneSignal;

private:
    void Fire(oCGameCallSignal& a_rSignal);
    void JoinStep();
    void LeaveStep();
    void ShowBody();
    // The body's clip player (null when its mesh is not animated or no
    // animation library is there) and the cross-fade to an animation's clip.
    oIMeshClipPlayer* BodyClipPlayer() const;
    void StartAnimation(EAnim a_eAnim, float a_fBlendTime);
    bool IsControlEnabled();
    bool IsGrounded() const;
    void CollectHeroes();
    // The aim marker placed on the view's line and the detectors it meets.
    // False when the marker's setters or listeners destroyed this hero:
    // the update returns at once.
    [[nodiscard]] bool UpdateAim(bool a_bControl);
    void ClearReach();
    oCVec3 CharacterPosition() const;

    oCVec3 m_v3CurrentPosition;
    oCQuaternion m_qCurrentRotation;
    float m_fYaw = 0.0f;
    float m_fPreviousX = 0.0f;
    float m_fPreviousY = 0.0f;
    oCVec3 m_v3AiPosition;
    oCQuaternion m_qAiRotation;
    bool m_bAiActive = false;
    float m_fArrivalDistance = 0.8f;
    oCTVector<oCBasicHeroGo*> m_vpHeroes;
    oCTVector<oIPhysicObject*> m_vpBodies;
    EAnim m_eChosenAnim = AnimNone;
    EAnim m_eStartedAnim = AnimNone;
    // The loaded clips of the five animations (by EAnim) and the extra ones.
    oCTResourcePtr<oIResource> m_apClips[5];
    oCTVector<oCTResourcePtr<oIResource>> m_vpExtraClips;
    bool m_bInReach = false;
    bool m_bAimState = false;
    bool m_bInStep = false;
};

// Sends a hero to another object's world position and rotation (an AI
// move). Nothing happens without a hero; without a destination the call only
// counts as invoked.
class oCBasicHeroAiMoveCall : public oIGameCall
{
    oMETA_CLASS_DECLARE(oCBasicHeroAiMoveCall);

public:
    static constexpr std::uint32_t ClassId = 116074117;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCBasicHeroAiMoveCall() : m_pHero(this), m_pDestination(this) {}
    // The paths; the pointers belong to the copy, unlinked.
    oCBasicHeroAiMoveCall(const oCBasicHeroAiMoveCall& a_rOther);

    // The base, the hero, the destination.
    bool Serialize(oISerializer& a_rSerializer) override;
    void Invoke() override;
    // "Ai Move <hero path> to <destination path>".
    void AppendLabel(oCString& a_rsOut) const override;
    // Level 0: "Ai Move Call hero ptr" (empty or not found) and "Ai Move Call
    // dest ptr" (not found).
    void CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport, oCGameObject* a_pObject) override;
    void OnSignalRegister() override;
    void OnSignalUnregister() override;
    void OnSignalPostRegister() override;

    bool WasInvoked() const { return m_bInvoked; }

    oCTGoPtrImpl<oCBasicHeroGo> m_pHero;
    oCTGoPtrImpl<oCGameObject> m_pDestination;

private:
    bool m_bInvoked = false;
};
