#pragma once

#include "Legacy/Cinematics/CKStateTable.h"
#include "Legacy/Core/KMath.h"
#include "Legacy/Gameplay/Framework/IKGroup.h"
#include "Legacy/Gameplay/Framework/IKHook.h"
#include "Legacy/Gameplay/Framework/IKHookLife.h"
#include "Legacy/Services/Avoidance/CKSrvAvoidance.h"
#include "Legacy/Services/Collision/KCollisionRecords.h"

#include <cstdint>

class CAnimationDictionary;
class CKFlaggedPath;
class CKSoundDictionaryID;
class INodeFx;

// A non-player character that walks a flagged path (2, 196; class words
// 12546, 2 and 12): it walks to the path's end, then turns round and walks
// back (turn-back flag), walks the path again from where it stands (repeat
// flag) or stands idle there; it steps aside while the avoidance service
// pushes it, keeps to the ground (ground flag) and plays entry 0 (walk), 1
// (idle) or 2 (turn) of its animation list. Without a path it stands idle
// where its node stands. It handles no message.
//
// Level record (kind 0) after the hook's, 68 bytes: bone index (u8), the
// tuning block (eight f32: 1 walk speed, 2 turn speed in radians per
// second, 3 height kept above the ground, 4 largest side step, 6 and 7 the
// ground probe's tolerances; 0 and 5 kept), home position (three f32), one
// run of four references (animation list, flagged path, node effect, sound
// list; each may be none), the avoidance record's three words and radius,
// then one byte each: turn back, repeat, follow the ground. Other kinds
// read nothing more than the hook does. Save writes the same.
class CKHkWalkingCharacter : public IKHook
{
public:
    static constexpr int ClassId = 196;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(2, ClassId);
    static constexpr int RecordSize = 68;
    // States (and the mirror in flag bits 0-1).
    static constexpr std::uint8_t StateIdle = 0;
    static constexpr std::uint8_t StateWalk = 1;
    static constexpr std::uint8_t StateTurn = 2;
    static constexpr std::uint8_t StateWalkBack = 3;
    // Animation entries.
    static constexpr int AnimWalk = 0;
    static constexpr int AnimIdle = 1;
    static constexpr int AnimTurn = 2;
    // m_u32WalkFlags.
    static constexpr std::uint32_t StateMask = 0x3;
    static constexpr int PlayingShift = 2;
    static constexpr int RequestedShift = 4;
    static constexpr int SideShift = 6;
    static constexpr std::uint32_t FlagGround = 1u << 8;
    static constexpr std::uint32_t FlagReturning = 1u << 9;
    static constexpr std::uint32_t FlagRepeating = 1u << 10;
    static constexpr std::uint32_t Flag11 = 1u << 11;
    static constexpr std::uint32_t FlagOffGround = 1u << 12;

    CKHkWalkingCharacter();
    ~CKHkWalkingCharacter() override;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHook::IsKindOf(a_uClassWord);
    }
    // Leaves the avoidance service and empties the state table.
    void Clear() override;
    int GetClassId() const override { return ClassId; }
    // Kinds 4-6 nothing; others register the hook, then reach the animation
    // list, the sound list, the path and the node effect. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    // 1; 0 for a record cut short or a reference of another kind.
    int Load(IKFile* a_pFile, int a_iKind) override;
    // The avoidance record (the walker's component 134).
    CSAvoidanceAgent* GetAvoidanceRecord() { return &m_oAvoidance; }

    bool IsGroundFollowing() const { return (m_u32WalkFlags & FlagGround) != 0; }
    void SetGroundFollowing(std::uint8_t a_uOn) { SetWalkFlag(FlagGround, a_uOn); }
    bool IsReturning() const { return (m_u32WalkFlags & FlagReturning) != 0; }
    void SetReturning(std::uint8_t a_uOn) { SetWalkFlag(FlagReturning, a_uOn); }
    bool IsRepeating() const { return (m_u32WalkFlags & FlagRepeating) != 0; }
    void SetRepeating(std::uint8_t a_uOn) { SetWalkFlag(FlagRepeating, a_uOn); }
    bool IsFlag11() const { return (m_u32WalkFlags & Flag11) != 0; }
    void SetFlag11(std::uint8_t a_uOn) { SetWalkFlag(Flag11, a_uOn); }
    bool IsOffGround() const { return (m_u32WalkFlags & FlagOffGround) != 0; }
    void SetOffGround(std::uint8_t a_uOn) { SetWalkFlag(FlagOffGround, a_uOn); }

    // The life's calls: start (walking with a path, idle without), one
    // frame, stop (back home, idle).
    void StartWalk();
    void UpdateWalk(IKTime* a_pTime);
    void StopWalk();

    void RunStateMachine();
    void UpdateAnimation();
    void AdvanceForward();
    void AdvanceBackward();
    // Position, up and facing (made perpendicular to up) into the node's
    // frame.
    void ApplyPlacement();
    // Nothing when the mirror is already a_uState.
    void ChangeState(std::uint8_t a_uState);
    void SnapToGround();
    void InitStates();
    // Hangs the node effect on the bone of the animated node (or on the
    // node), taking it from where it hung before.
    void AttachNodeEffect();
    // Position, previous position, up and direction from the node's frame.
    void SyncFromNode();

    // Degrees: 90 - atan(z / x) in degrees, + 180 for x > 0 (the vector is
    // normalised first, unless it is zero).
    static float HeadingOf(KV3d& a_rDirection);
    static void RotateAboutVertical(const KV3d& a_rSource, KV3d& a_rDestination, float a_fRadians);

    // A state's callback (phase 0 update: the next state; 1 enter; 2 leave).
    int OnState(std::uint8_t a_uState, int a_iPhase, int a_iArgument);

    int GetState() const { return int(m_u32WalkFlags & StateMask); }
    int GetPlayingAnimation() const { return int((m_u32WalkFlags >> PlayingShift) & 3u); }
    int GetRequestedAnimation() const { return int((m_u32WalkFlags >> RequestedShift) & 3u); }
    int GetSide() const { return int((m_u32WalkFlags >> SideShift) & 3u); }
    float GetPathLength() const;

    std::uint8_t m_u8BoneIndex = 0;
    float m_afTuning[8] = {};
    KV3d m_v3HomePosition;
    CSGroundThresholds m_oProbeParameters;
    CAnimationDictionary* m_pAnimations = nullptr;
    CKFlaggedPath* m_pPath = nullptr;
    INodeFx* m_pNodeFx = nullptr;
    CKSoundDictionaryID* m_pSound = nullptr;
    float m_fDistance = 0.0f;
    float m_fSideOffset = 0.0f;
    KV3d m_v3Position;
    KV3d m_v3Up{0.0f, 1.0f, 0.0f};
    KV3d m_v3PrevPosition;
    KV3d m_v3Direction{0.0f, 0.0f, 1.0f};
    float m_fTargetHeading = 0.0f;
    float m_fTurnRate = 0.0f;
    float m_fHeading = 0.0f;
    float m_fGroundStep = 0.0f;
    float m_fBlendTime = 0.0f;
    std::uint32_t m_u32StateTimer = 0;
    IKTime* m_pTime = nullptr;
    CKStateTable m_oStates;
    CSAvoidanceAgent m_oAvoidance;
    CSGroundContact m_oProbe;
    std::uint32_t m_u32WalkFlags = 0;

    float WalkSpeed() const { return m_afTuning[1]; }
    float TurnSpeed() const { return m_afTuning[2]; }
    float GroundOffset() const { return m_afTuning[3]; }
    float SideStep() const { return m_afTuning[4]; }

private:
    void SetWalkFlag(std::uint32_t a_uBit, std::uint8_t a_uOn)
    {
        m_u32WalkFlags = a_uOn ? (m_u32WalkFlags | a_uBit) : (m_u32WalkFlags & ~a_uBit);
    }
    void SetPlaying(int a_iEntry);
    void Request(int a_iEntry, float a_fBlend);
    float FrameTime() const;
    // The path at the distance: position and direction (unit tangent), the
    // flags passed raising their events when a_bAdvance.
    void EvaluatePath(float a_fDistance, bool a_bAdvance);
    void TakeUpFromFrame();
    void ApplySideStep(float a_fLength, const KV3d& a_rPush);
    void StepSide(bool a_bBackward);
    void SetupTurn();
    std::uint8_t UpdateTurn();
    // Leave the current state (unless none), become a_uState and enter it:
    // the start's entry into walking or idling.
    void EnterDirectly(std::uint8_t a_uState);
    // Bits 0-1 and the table's state become a_uState (leaving and entering).
    void GoTo(std::uint8_t a_uState);
    void SetNodeEffectActive(bool a_bOn);
    void LeaveAvoidance();

    bool m_bAvoiding = false;
};

// The life of a walking character (3, 126): start, frame and stop go to the
// hook; the level's thaw takes the hook's placement again from its node.
class CKHkWalkingCharacterLife : public IKHookLife
{
public:
    static constexpr int ClassId = 126;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(3, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHookLife::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassId() const override { return ClassId; }
    // The hook's first; then the life registers unless the kind is 4-6.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile* a_pFile, int a_iKind) override { return IKHookLife::Load(a_pFile, a_iKind); }
    void Start() override;
    void Restart() override {}
    void Stop() override;
    void Pause() override {}
    void Resume() override {}
    void Update(IKTime* a_pTime) override;
    int GetGroupClassId() const override { return 45; }
    void OnThaw() override;

    CKHkWalkingCharacter* Character() const;
};

// The group of a level's walking characters (4, 45; class words 2884, 382,
// 4, 12) and the plain storage group (4, 59; 3780, 382, 4, 12), which holds
// the animated characters, movable characters, viewers and scenery. Their
// record is the group record (kind 0); they save nothing. The walking group
// declares its tree first and registers after (not for kinds 4-6); the
// storage group registers first, for every kind.
class CKGrpWalkingCharacter : public IKGroup<IKHook>
{
public:
    static constexpr int ClassId = 45;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(4, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKGroup<IKHook>::IsKindOf(a_uClassWord);
    }
    void Clear() override { ClearGroup(); }
    int GetClassId() const override { return ClassId; }
    int GetParentClassId() const override { return 1; }
    int DeclareSave(int a_iKind) override;
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile* a_pFile, int a_iKind) override;
    // The group's kind answer: 0.
    virtual int GetStorageKind() const { return 0; }
};

class CKGrpStorageStd : public IKGroup<IKHook>
{
public:
    static constexpr int ClassId = 59;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(4, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKGroup<IKHook>::IsKindOf(a_uClassWord);
    }
    void Clear() override { ClearGroup(); }
    int GetClassId() const override { return ClassId; }
    int GetParentClassId() const override { return 1; }
    int DeclareSave(int a_iKind) override;
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile* a_pFile, int a_iKind) override;
    // The group's kind answer: 1.
    virtual int GetStorageKind() const { return 1; }
};
