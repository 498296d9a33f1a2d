#pragma once

#include "Legacy/Cinematics/CKStateTable.h"
#include "Legacy/Core/KMath.h"
#include "Legacy/Gameplay/Framework/IKHook.h"
#include "Legacy/Scene/Shadows/CKShadowSpot.h"
#include "Legacy/Services/Collision/KCollisionRecords.h"
#include "Legacy/Services/KHeroMovement.h"

#include <cstdint>

class CAnimationDictionary;
class CAnimatedNode;
class CDynamicGround;
class CKGrpTrio;
class CKSrvCamera;
class CKShadowCpnt;
class CKTorvikSlideFP;
class CKSoundDictionaryID;
class CSGBranch;
class CSGLeaf;
class IKBoundingVolume;
class IKTime;
struct KSWaterWake;

// One state of a hero's animation table: which handler runs it and the
// handler's argument (an animation index, a chain, a move-set variant).
struct KHeroAnimState
{
    std::uint8_t m_uHandler = 0;
    std::uint8_t m_uArgument = 0;
};

// What the object under the fist of an air punch answers to message
// 0x0906: whether the punch is over, else the point to face.
struct KHeroFistAnswer
{
    std::uint32_t m_uDone = 0;
    KV3d m_vPoint{};
};

// Message 0x0900's record: a push-pull block's offer (its hand-hold point,
// a scene node the hero walks up to and hangs under; the block; the allowed
// ways: 1 push, 2 pull, 3 both).
struct KHeroPushPullOffer
{
    CSGLeaf* m_pHandle = nullptr;
    IKHook* m_pBlock = nullptr;
    std::uint32_t m_u32Ways = 0;
};

class IKHkTrio;

// The record a cable car gets when a hero boards it (0x512B, 0x0908).
struct KHeroRideRecord
{
    IKHkTrio* m_pHero = nullptr;
    std::uint8_t m_u8One = 1;
};

// What the trio catapult answers to message 0x5134 in flight: the three
// seats' positions (by hero index), the heroes' facing and the flight's
// direction.
struct KTrioCatapultFlight
{
    KV3d m_avPositions[3] = {};
    KV3d m_vFacing{1.0f, 0.0f, 0.0f};
    KV3d m_vDirection{1.0f, 0.0f, 0.0f};
};

// What the object steering a follower (tracker state 12) answers to
// message 0x487B: where the hero is and which way it faces.
struct KHeroControlAnswer
{
    KV3d m_vPosition{};
    KV3d m_vFacing{};
};

// One hit of the slide's sweep: the mesh (none), the triangle, the normal
// (in the mesh's frame), the kind (0 a ground under the segment, 1 and 2 a
// wall, 3 nothing), the hits counted, the point (in the mesh's frame) and
// its distance along the sweep.
struct KSlideHit
{
    ICollisionMesh* m_pObject = nullptr;
    const KMeshTriangle* m_pTriangle = nullptr;
    KV3d m_vNormal{0.0f, 1.0f, 0.0f};
    int m_iKind = 3;
    int m_iCount = 0;
    KV3d m_vPoint{};
    float m_fDistance = 0.0f;
};

class IKHkTrio;

// The movement routines' view of a hero (KHeroMovement.h), kept by the hero
// and filled from it before a routine runs.
struct KTrioMoveView : KHeroMoveHook
{
    IKHkTrio* m_pOwner = nullptr;
};

// The hook shared by the three heroes of the trio (abstract, class id 25;
// class words 1602, 2 and 12): the hero's tuning read from the level, its
// movement and action state, its four state tables (animation, fight,
// special actions, tracker), its links to the trio group, the animation and
// sound dictionaries and the shadow, and the object it carries.
//
// Level record after the hook's (kind 0: 1,427 bytes; kinds 1-3: 887 bytes,
// without the per-start-point arrays), field by field in the member order
// below; the 21 slide values of the file go to m_afSlide entries 0-4, 7, 9,
// 10, 11, 13, 14, 8, 5, 6, 15-21 (entry 12 is the slide's own). The concrete
// hero's tail follows. A record cut short, a float depth that is not above 0
// (the buoyancy divides by it) or a reference of the wrong kind fails the
// load. Kinds 4-6 (saves) hold only m_pHeld, which must be a hook; Prepare
// of kind 4 hangs its node under m_pHandNode.
class IKHkTrio : public IKHook
{
public:
    static constexpr int ClassId = 25;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(2, ClassId);
    static constexpr int StartPoints = 20;
    static constexpr int SlideValues = 22;
    static constexpr int LevelRecordSize = 1427;
    static constexpr int SceneRecordSize = 887;
    static constexpr int FightStateCount = 17;
    static constexpr int TrackerStateCount = 16;
    static constexpr int SpecialStateCount = 18;
    static constexpr float Never = -1000.0f;
    // The control modes of m_u8Control bits 1-4 that have a chooser (0-9);
    // 10-15 keep the current animation state.
    static constexpr int ChoosingModes = 10;

    // The handlers of the animation states (KHeroAnimState::m_uHandler).
    enum : std::uint8_t
    {
        AnimHeroSpecific = 0,
        AnimOnFoot,
        AnimIdle,
        AnimAir,
        AnimLand,
        AnimPunch,
        AnimPush,
        AnimBeamSwing,
        AnimPushed,
        AnimCatapult,
        AnimChain,     // argument: ChainA..ChainG
        AnimLoop,      // argument: the animation
        AnimOnce,      // argument: the animation
        AnimOnceHit,   // 85 + move bits 21-22, air bit 23 on leave
        AnimMoveSetK,  // 75 + k
        AnimMoveSetJK, // 75 + 3j + k
        AnimSpeedSet,  // 88 or 87
    };
    enum : std::uint8_t
    {
        ChainA = 0,
        ChainB,
        ChainC,
        ChainD,
        ChainE,
        ChainF,
        ChainG,
    };

    IKHkTrio();

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHook::IsKindOf(a_uClassWord);
    }
    // Empties the four state tables and leaves the group (its hook list no
    // longer holds the hero, m_pGroup is none).
    void Clear() override;
    // Registers the hook; kinds other than 4-6 then declare the animation
    // and sound dictionaries and the shadow. 1.
    int DeclareSave(int a_iKind) override;
    // Kinds 4-6: m_pHeld. Kinds 0-3: the hook's part and the record above
    // (so that what a level load read saves back the same). 1.
    int Save(IKFile* a_pFile, int a_iKind) override;
    // 1; 0 for a damaged record (see the class comment).
    int Load(IKFile* a_pFile, int a_iKind) override;
    // Kind 0: m_pHeld none, then the hook's check. Kind 4: the held
    // object's node hangs under the hand. 1 (0 as the hook answers).
    // Level kind: also spawns the hero's engine entity (below).
    int Prepare(int a_iKind) override;
    // The game layer's template for this hero's index (null: none).
    const void* GetEntitySettings() override;
    // The shadow tuning (CKShadowCpnt::ClassWord): m_pShadow; none else.
    IKComponent* GetComponent(std::uint32_t a_uClassWord) override;
    // The hero's shadow record, m_oShadowCpnt.
    CKGroundContact* GetGroundContact() override { return &m_oShadowCpnt; }

    // 0 first hero, 1 second hero, 2 the dog.
    virtual int GetHeroIndex() const = 0;
    // The animation choosers of control modes 0-1, 2-3, 4-5, 6-7 and 8-9:
    // a state of the hero's animation table (255: none).
    virtual std::uint8_t ChooseAnimStateOnFoot() = 0;
    virtual std::uint8_t ChooseAnimStateMode2() = 0;
    virtual std::uint8_t ChooseAnimStateMode4() = 0;
    virtual std::uint8_t ChooseAnimStateMode6() = 0;
    virtual std::uint8_t ChooseAnimStateSwim() = 0;
    // True while a hand-held prop is shown.
    virtual bool IsPropShown() const = 0;
    // Builds the hero's animation table once (later calls keep it).
    virtual void BuildAnimStates() = 0;
    // The hero's own record after the base's, for kinds 0-3 (1; 0 when
    // damaged), and its save.
    virtual int LoadTail(IKFile* a_pFile) = 0;
    virtual void SaveTail(IKFile* a_pFile) = 0;
    // The engine object the game layer's bridge keeps for this hero (null:
    // none).
    void* GetEngineCounterpart();
    // The hero's sub-nodes are attached to its node once the level's hooks
    // exist; nothing in the base.
    virtual void AttachNodes() {}

    // The presentation steps of the frame tail, each hero's own: the hand
    // props moved onto their anchors, the effect nodes started, placed and
    // stopped, the trail strips switched by the clip, the pad vibration of
    // the steered hero, the sounds of the sound list; and their shutdown
    // (effects and vibration off, looping sounds stopped). Nothing in the
    // base. Effect and sound indices past the hero's lists do nothing.
    virtual void PlaceProps() {}
    virtual void UpdateEffects() {}
    virtual void UpdateSounds() {}
    virtual void StopEffects() {}
    virtual void StopLoopSounds() {}
    // Both prop volumes on or off (first and second hero).
    virtual void SwitchPropVolumes(bool) {}

    // What the shared presentation steps read of each hero.
    struct KLook
    {
        // Props A and B, their shown bytes, their default anchors, prop A's
        // anchor while m_u32Fight bit 14 is set and prop B's while clip 53
        // plays (none for the dog).
        IKBaseClass* m_apProp[2] = {};
        std::uint8_t* m_apShown[2] = {};
        IKBaseClass* m_apAnchor[2] = {};
        IKBaseClass* m_pHoldAnchorA = nullptr;
        IKBaseClass* m_pClipAnchorB = nullptr;
        // The effect nodes of the effect update, the step effect and its
        // two anchors, the stepping clips.
        IKBaseClass* m_apFx[12] = {};
        int m_iFxCount = 0;
        IKBaseClass* m_pStepFx = nullptr;
        IKBaseClass* m_apStepAnchor[2] = {};
        const std::uint32_t* m_puStepClips = nullptr;
        int m_iStepClipCount = 0;
        // The held-vibration flag.
        std::uint32_t* m_puHeldFlags = nullptr;
        std::uint32_t m_uHeldBit = 0;
    };
    // The shared steps (KLook of the hero).
    void PlacePropsOf(const KLook& a_rLook);
    void UpdateEffectsOf(const KLook& a_rLook);
    void UpdatePadVibration(const KLook& a_rLook);
    // The trail strips by the clip that started this frame (m_u32Misc bit 5).
    void UpdateTrailStrips();
    void StopEffectsOf(const KLook& a_rLook, int a_iStrips);
    void UpdateSoundsOf();
    // The engine component's effects by the changes the sounds see (the air
    // state and fight phase of last frame and of this one): the first
    // effect is on while a blow's fight phase (1 to 3) runs, the second
    // while the hero is off the ground, the third starts as it lands.
    void SwitchEngineFx(int a_iAirWas, int a_iAir, int a_iPhaseWas, int a_iPhase);
    // Effect node i of the look (none past its count).
    static IKBaseClass* LookFx(const KLook& a_rLook, int a_iIndex)
    {
        return a_iIndex >= 0 && a_iIndex < a_rLook.m_iFxCount ? a_rLook.m_apFx[a_iIndex] : nullptr;
    }
    // Entry n of the sound list played (at a level), looped (its loop flag
    // is a bit of m_u32Fight), stopped, its level set; nothing past the
    // list or without a sound manager.
    void PlayHeroSound(int a_iEntry, float a_fLevel = 1.0f);
    void LoopHeroSound(int a_iEntry, float a_fLevel, std::uint32_t a_uFightBit);
    void StopHeroSound(int a_iEntry);
    void SetHeroSoundLevel(int a_iEntry, float a_fLevel);
    bool IsHeroSoundPlaying(int a_iEntry) const;
    // The pad of the player (only while the game manager's vibration flag
    // is set): a pulse of a motor, an endless hold, every request stopped.
    static void PulsePad(int a_iMotor, int a_iStrength, float a_fSeconds);
    static void HoldPad(int a_iMotor, int a_iStrength);
    static void StopPad();
    // The clip passes its half, or ends, with this frame's step.
    bool ClipPassesHalf() const;
    bool ClipEnds() const;
    // What the presentation steps saw last frame: the fight phase of the
    // vibration, the air state and fight phase of the sounds (their
    // "changed this frame").
    std::uint8_t m_u8LookPhase = 0;
    std::uint8_t m_u8SoundAirState = 0;
    std::uint8_t m_u8SoundPhase = 0;
    // The voice clock: when the last voice was tried.
    float m_fVoiceTime = Never;

    // The level start: the start point of the current legacy level (the
    // game layer's index 0-19), the clocks at Never, the state tables with
    // no state, the words cleared, the shadow, the node and the body
    // volumes.
    void InitAtLevelStart();

    // One frame of a table: the wanted state is entered (leaving the
    // current one), then the current state's update runs and its answer is
    // entered. An answer at or past the table's count (but 255) keeps the
    // state.
    static void RunStateTable(CKStateTable& a_rTable, std::uint8_t a_uWanted);
    // The animation table with the chooser of the control mode.
    void RunAnimStates();
    // The other three tables with the wanted state their chooser named.
    void RunFightStates(std::uint8_t a_uWanted);
    void RunSpecialStates(std::uint8_t a_uWanted);
    void RunTrackerStates(std::uint8_t a_uWanted);

    // Plays entry a_iIndex of the animation dictionary on the node from
    // a_fStart, blended over a_fBlend seconds (at once for 0 or with misc
    // bit 9, which is then cleared). An index the dictionary does not hold
    // plays nothing and changes nothing.
    void PlayAnim(float a_fStart, float a_fBlend, int a_iIndex);
    // The start time of entry a_iIndex that keeps the phase of the
    // animation playing (advanced by a_fAdvance); 0 without one.
    float PhaseStartTime(float a_fAdvance, int a_iIndex) const;
    // One animation state's handler (phase 0 update: the state to be in; 1
    // enter; 2 leave).
    int RunAnimState(std::uint8_t a_uState, int a_iPhase, int a_iArgument);

    // Motion (walking, air, carriers, ground effects). Headings are radians
    // in [0, 2 pi) standing for (cos h, 0, sin h); dt is the legacy frame
    // step.
    //
    // The walking step of control modes 0 and 1, after the states set the
    // targets: carrier, speed from the turn, slope and steep ground, pushes,
    // speed and heading approach, the move against the moving objects and
    // the ground, the node's pose, its pitch and roll.
    void WalkStep();
    // The frame's walking-mode move: attached to a carrier only the ground
    // contact is refreshed; a spent bounce jump ends; then WalkStep.
    void Move();
    // Moves and turns the hero with the moving ground under it; a ground
    // that moved more than 150 units per second carries nothing.
    void FollowCarrier();
    // The ground under a_rPoint into m_oGround, judged for a move from
    // a_rOld: true when accepted; the point may be rewritten (snapped,
    // kept back, lowered), and a fall may start or a landing happen.
    // While the hero follows a path (the leader in its path-finding special
    // actions, a follower in its path-finding tracker states), the point
    // becomes the hero's path position, kept inside its zone's box and on a
    // free cell, and put on a rise the move would otherwise stop at.
    void ClampToPathZone(KV3d& a_rPoint);
    // The hero's path position and zone: its position located on the grid,
    // the nearest zone's point when no zone holds it (unchanged without
    // zones).
    void UpdatePathPosition();
    // Whether ClampToPathZone applies this frame.
    bool IsPathFinding() const;
    bool TestGroundUnderMove(KV3d& a_rPoint, const KV3d& a_rOld, const ICollisionMesh* a_pPrevious, bool a_bRetry);
    void Land();
    // 0 on the ground, 1 falling or first jump, 2 from steep ground or second
    // jump, 3 third jump, 4 launched; the previous state goes to bits 3-5 and
    // the active hero's camera learns when the hero leaves or regains the
    // ground.
    void SetAirState(int a_iState);
    void SetHover(bool a_bOn);
    // A jump request: the kind the hero's state allows (none, first, late
    // first within the grace time, second, the first hero's boosted third).
    void Jump();
    // The frame's height change in the air under gravity, in steps of at
    // most 1/45 s, the fall speed held at m_fMaxFallSpeed.
    float IntegrateVertical();
    void BounceLaunch(float a_fSpeed, const KV3d& a_rDirection);
    // Leaves the ground in air state 4 with the vertical speed.
    void Launch(float a_fSpeed);
    void AttachTo(IKHook* a_pObject);
    // As AttachTo, under a node of its own (a beam's grip).
    void AttachTo(CSGLeaf* a_pNode);
    void DetachToRoot();
    void SnapFromNode();
    // The node turned to the heading about the vertical and placed at the
    // hero's position (nothing without a node or frame).
    void ApplyToNode();
    void StickFromHeading();
    void KeepPrevious();
    void EnterWater();
    // What the ground under the hero does to it: bounce, death, harm and the
    // push back to the last safe place, the shadow.
    void ApplyGroundEffects();
    // The swimming step of control modes 8 and 9: velocity under gravity,
    // buoyancy, drag, the wish and the nearest current, then the walls and
    // the water's ground.
    void SwimStep();
    // The push of the nearest beacon of the first non-empty group of water
    // currents (kind 15) around the hero; zero without one.
    KV3d GetCurrentPush() const;
    bool TestSwimGround(KV3d& a_rPoint, const KV3d& a_rOld, const ICollisionMesh* a_pPrevious);
    // Walking steering towards a goal: target speed ramped down near it over
    // m_fFollowRatio, target heading at it; tracker bit 4 when arrived and
    // facing. The goal is kept in m_vSteerGoal.
    void SteerTo(const KV3d& a_rGoal, const KV3d& a_rReference, bool a_bArriving, bool a_bRun, bool a_bKeepSpeed);
    // The variant that stops at the goal and faces the reference direction,
    // following a moving goal at its own speed.
    void SteerArrive(const KV3d& a_rGoal, const KV3d& a_rReference, bool a_bArriving);
    // The leader's input of the frame from the group's input block: the
    // stick (m_vStick, class in input bits 0-2) and the buttons (bits 3-12,
    // the gated ones only when the game manager allows their action).
    // Slots past the block's read 0.
    void SampleInput();
    // The input as intentions: slow walk and wanted speed class, target
    // speed, the stick turned by the camera into the target heading, the
    // punch press and its buffer, the jump, the presses that need the ground.
    void ApplyInput();
    // The swimming leader's stick (unit, no classes) and jump bit.
    void SampleStick();
    // The stick turned by the camera into m_vGoalDir (the swim wish).
    void StickToWorld();
    // Move bit 2 (boosted): the first hero while the player's power-up
    // lasts; never the others.
    void UpdateBoost();
    // The value (0-255) of slot a_iSlot of the group's input block.
    std::uint8_t InputValue(int a_iSlot) const;
    // The movement routines' view filled from the hero: its position as the
    // previous one, the body cylinder, no bounce off borders, the top speed
    // bounding overlap pushes, the node, the air word as the state word;
    // the slide keeps the border's normal in m_vWallNormal (answer 0) and
    // the refresh takes the hero's place from its node.
    KHeroMoveHook& MoveView();
    // The routine's result back into the hero: the re-attached bit (air
    // bit 29).
    void TakeMoveView();
    // The action prompt the interface shows for the leader (the game
    // manager's hint).
    void UpdateActionPrompt();
    // The group slide's stick and its level (0-1), zero while switched off;
    // a jump press on the ground asks the slide to jump.
    void SampleSlideStick();
    // The slide stick turned by the camera and laid across the node's side
    // axis, normalised (unchanged at level 0).
    void SteerSlide();
    // The leader trail: the leader's position at the next place of the
    // ring of 15.
    void SampleLeader();
    // The tracker state to run for the wished one: a move without the grid
    // at once, hit reactions, arrivals that wait, outside control taken and
    // left, fights without a target given up (a hit becomes a send in the
    // group's fight), the dog's leash, a path to clear while pushed. The
    // searches for enemies to fight belong to the fight chooser.
    std::uint8_t ChooseTrackerState(std::uint8_t a_uWished);

    // Fights. The fight table's seventeen states (BuildFightStates, the
    // same handlers for the three heroes) and their chooser; the target
    // operations the states share. Enemy messages (family 0x4C) answer
    // through a 32-bit word, heights and radii through a float.
    void BuildFightStates();
    int RunFightState(std::uint8_t a_uState, int a_iPhase, int a_iArgument);
    // The fight state to run after a_uCurrent: the joint attack a follower
    // joins, the leader's attacks by its buttons, then the state's own rule.
    std::uint8_t ChooseFightState(std::uint8_t a_uCurrent);
    // The special action to run after a_uCurrent (death: "Mourir").
    std::uint8_t ChooseSpecialAction(std::uint8_t a_uCurrent);
    // Whether the punch press goes to a context action (input bit 13).
    void TakePunch();
    // The nearest enemy within m_fTargetDistance becomes the target (with
    // a_bGrabOnly one that may be grabbed and does not refuse it).
    bool TakeNearestEnemy(bool a_bGrabOnly);
    // 5 when an enemy can be grabbed, else 6 (the missed grab).
    std::uint8_t TryGrab();
    bool IsTargetValid(bool a_bAttackableOnly);
    void AttachTarget();
    void DetachTarget();
    void FaceTarget();
    bool IsTurningLeft() const;
    // Pushed away from a_rPoint by push k (1-4; another push moves nothing)
    // and hopped up.
    void KnockBack(int a_iPush, const KV3d& a_rPoint);
    void RideObject(IKHook* a_pObject);
    // A fight move cancelled or left: the camera, the effects, the carrier.
    void EndFightMove();
    // Phase 0 lets a target go that is not kept (fight bit 11).
    void SetFightPhase(int a_iPhase);
    void SetTarget(IKHook* a_pHook);
    // The nearest enemy near the leader when m_u8TrackerCount of them are
    // nearer than m_fTrackerValueA, not the leader's target; null else.
    IKHook* CountEnemiesNear();

    // Messages and hits.
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    // A hit by an attacker (its hook, where it stands, its collision
    // object; a_bGuard: through a hit record): refused, taken, or taken and
    // the attacker's answer to the damage query or the group's to the hit
    // destroyed the hero (touch nothing of it then).
    enum class EHitAnswer : std::uint8_t
    {
        Refused,
        Taken,
        HeroGone,
    };
    [[nodiscard]] EHitAnswer HitBy(IKHook* a_pAttacker, const KV3d& a_rPoint, IKBoundingVolume* a_pObject, bool a_bGuard);
    // A pair of the hero's body with another body: pushes by relation. The
    // other's answer to the status query may destroy the hero: false then.
    [[nodiscard]] bool BodyContact(IKBoundingVolume* a_pMine, IKBoundingVolume* a_pOther, IKBaseClass* a_pOwner,
                     const struct CSPairContact* a_pContact, bool a_bFirstMine, const IKBaseClass* a_pCamera);

    // The whirl attack of fight states 9 and 10 (the group's tuning and
    // effects): its start, the spin (true when it ended this frame), the
    // whirl point, the steering, the hits, and its end (a_iHow 1: the state
    // was left; 0: the hero stopped).
    void WhirlStart(bool a_bJoint);
    bool WhirlSpin();
    void WhirlPoint(bool a_bForced);
    void WhirlSteer();
    void WhirlHits(bool a_bJoint);
    void WhirlEnd(int a_iHow, bool a_bJoint);
    int RunWhirlState(bool a_bJoint, int a_iPhase);
    // The other hero of a joint whirl: the leader for a follower, the
    // group's other human hero for the leader.
    IKHkTrio* WhirlPartner() const;

    // Special actions. The table of eighteen (first and second hero).
    void BuildSpecialStates();
    int RunSpecialState(std::uint8_t a_uState, int a_iPhase, int a_iArgument);
    // Special action 13, run by the leader for the three heroes: seats,
    // the wait of 17 s, loading, the flight and the landing.
    int RunTrioCatapult(int a_iPhase);

    // Path following over the path-finding grid (agent in m_u8PathAgent,
    // 255 none; agents of kind 0). The goal becomes m_vNextPoint, then the
    // steering runs on it; straight at the goal without m_bFollowByPath.
    void GoTo(const KV3d& a_rGoal, const KV3d& a_rReference, bool a_bRun, bool a_bKeepSpeed);
    void GoArrive(const KV3d& a_rGoal, const KV3d& a_rReference, const IKHkTrio* a_pGoalObject);
    // The point of the frame is the hero's own place (it waits).
    bool IsWaitingOnPath() const;
    // The point to steer to this frame into m_vNextPoint: the goal when it
    // is zero, in the hero's cell or in a straight walk; else the waypoints
    // of a search, crossing links (kind 1 and 2 jump) and giving up a link
    // crossed longer than m_fTrackerDelayA by a teleport onto the far side.
    // True when done or walking straight, false while waiting (a search
    // just started, a link waypoint reached in the air, the hero off the
    // grid). A goal object lends its path zone to the goal.
    bool NextPathPoint(const KV3d& a_rFrom, const KV3d& a_rGoal, const IKHkTrio* a_pGoalObject);
    // Lets the path agent go (nothing without one) and clears tracker bit 3.
    void ReleasePathAgent();
    // Towards a formation spot beside the midpoint of the leader and its
    // trail position m_u8TrailLag samples back.
    void FollowLeaderTrail();
    // One of the three spots at the follow distance around a_rCentre (left,
    // behind, right of a_rReference) by cost, standable and within
    // m_fFollowLimit of the leader's height; the spot angle turns towards
    // it. False, a_rSpot unchanged, when none is found and the leader's
    // ground is static; false with the hero's position over moving ground.
    bool ChooseFormationSpot(const KV3d& a_rCentre, const KV3d& a_rReference, KV3d& a_rSpot);
    // The cost of spot a_iSpot at a_rSpot (lower is better).
    float FormationSpotCost(int a_iSpot, const KV3d& a_rSpot) const;
    // Whether the hero can stand at a_rPoint: a ground near enough under
    // it, neither deadly, harmful nor skipped by probes; the point becomes
    // the ground's (lifted to the surface over water deeper than the swim
    // depth), located on the grid (in the leader's zone with the flag) on a
    // free cell. a_rContact and a_ruZone receive the ground and the zone.
    bool IsStandablePoint(CSGroundContact& a_rContact, std::uint16_t& a_ruZone, KV3d& a_rPoint, bool a_bLeaderZone);
    // True when the way from a_rPoint to the leader lies within pi/4 of the
    // group's control direction.
    bool IsInLeaderCone(const KV3d& a_rPoint) const;
    // The point lies in zone a_uZone (found when none) on a free cell.
    bool IsOnFreeCell(const KV3d& a_rPoint, std::uint16_t a_uZone) const;
    // The moving-object test from the hero to a_rEnd (the result in
    // m_eWallHit); true when nothing is hit.
    bool TestMove(const KV3d& a_rEnd);
    // Puts the hero at a standable point near a_rPoint (zone a_uZone; the
    // found point or a_rPoint itself): node under the root, speed 0, the
    // ground and the path cell refreshed. False when nothing is standable.
    bool TeleportTo(const KV3d& a_rPoint, std::uint16_t a_uZone, bool a_bKeepFound);
    // The path position back at the hero (the nearest zone's point off the
    // grid, a free point of its cell when blocked), the agent let go;
    // answers the agent held (255 none).
    std::uint8_t RefreshPathCell();
    // Back onto the grid: unless ordered to wait (request 3) or riding a
    // cable car (9), a straight move to the path position when the way is
    // free, else a teleport there at its zone's floor.
    void FixPathPosition();
    // The leader's slow walk (near it) and boost (while it is fast).
    void CopyLeaderBits();
    // A follower left outside the active sector (action bit 10) is put
    // behind the group's gathering point as the camera sees it.
    void CatchUpLeader();
    // The follower's table of the 16 tracker states, built once.
    void BuildTrackerStates();
    // One tracker state's handler (phases as the animation states').
    int RunTrackerState(std::uint8_t a_uState, int a_iPhase, int a_iArgument);
    // Lets the target go (message 0x4C00 with 0 unless it is also the
    // leader's) and forgets it.
    void ReleaseTarget();
    // The followers' enemy searches over the group's near enemies (status
    // by message 0x4C01, bit 0 attackable). The nearest attackable one in
    // the front cone within m_fTargetDistance becomes the target (true).
    bool FindHitTarget();
    // The enemy to send (grab) by the lowest score of its place against the
    // leader, the hero and the control direction; null for none.
    IKHook* FindSendTarget();
    // The dog's enemy: the leader's own when it fights it, else the nearest
    // attackable one within m_fTrackerDistanceB; null for none.
    IKHook* FindFightTarget();
    // The candidate stands on standable ground, on the hero's own moving
    // ground when either stands on one.
    bool CheckTargetReachable(IKHook* a_pCandidate);
    // The speed class of a_fSpeed for the hero's tuning set.
    int SpeedClass(float a_fSpeed) const;
    // m_u32Air bits 8-10 from m_fSpeed.
    void UpdateSpeedClass();
    static float GetHeading(const KV3d& a_rV);
    // The contact's point and normal in world space (through the mesh's
    // matrix for a moving ground); the hero's position and (0, 1, 0)
    // without a ground.
    KV3d GetGroundPointInWorld(const CSGroundContact& a_rContact) const;
    KV3d GetGroundNormalInWorld(const CSGroundContact& a_rContact) const;

    // The hero's start at a life restart: the level start, the hero's own
    // resets, its animation, special-action (not the dog) and tracker
    // tables when still empty, the props let go, then the place the player
    // record keeps for the party (unless the hero keeps its placement) and,
    // for a leading human hero, the camera, the group's leader and the path
    // cell. Record fields out of range (a mode past 9, a follower field
    // past 1, a position or angle that is not a number) count as none.
    void StartAtLevel();

    // The frame around the life's handler. Before: the damage cooldown, the
    // frame's collision height (a human hero in the air on foot: at least
    // its height node's height above the feet), the per-frame steps and
    // fight-phase copy, the way to the target, the button gate (move bit 12
    // while the buttons do not count), the follower's and the landing's
    // bits, the fast-fight bit, the body volumes placed, death from the player's health, what the first hero holds
    // (action bit 26). After: the per-frame bits cleared, the previous air
    // state and deep-water bit kept.
    void PreUpdate();
    void PostUpdate();
    // The body's collision objects at the frame's height: both volumes at g
    // (half the frame's collision height, a third for the dog), the wall at
    // (0, g, 0) with the collision radius, half height g and the bounding
    // radius of both (a cylinder's).
    void PlaceBodyVolumes();
    // Bit 10 of the body wall's flag word (the leader's, or a follower
    // standing still).
    void SetBodyWallStill(bool a_bOn);
    // The hero's own body volumes on or off (on foot on; the first hero's
    // slide off). Nothing in the base (the dog has none).
    virtual void SwitchBodyVolumes(bool) {}
    // The hero's shadow registered with the shadow service (on) or taken
    // out of it (off), when that changes anything.
    void EnableShadow(bool a_bOn);

    // The slide (control modes 6 and 7). The slide entries of m_afSlide by
    // name (SlideGravity ... RailDamping).
    enum : int
    {
        SlideGravity = 0,
        SlopeGravityFactor,
        SlopeMaxNormalY,
        BrakeAccel,
        StickAccel,
        AirControl,
        SnapDistance,
        Bounce,
        SlideDrag,
        SlideMaxSpeed,
        StickMaxSpeed,
        MinPathSpeedCap,
        MinPathSpeedEntry,
        StopSpeed,
        JumpSpeed,
        GuidedSpeeds,
        RailSpeeds,
        GuideSpring,
        GuideDamping,
        RailSpring,
        RailDamping,
    };
    // One legacy frame of the slide: the rejoin flight of a carried
    // follower, else the velocity step of the path mode (0 free, 1 guided,
    // 2 on rails without collision), then in modes 0 and 1 the moving
    // objects, the sweep, the ground and the commit. Nothing while frozen.
    void SlideStep();
    // m_fPathParam: the body's parameter along the slide path by the path's
    // nearest control point; -1 without a path, before its start or past
    // its end, and for a path with fewer than two points or whose
    // neighbouring points coincide (nothing to project on).
    void UpdatePathParam();
    // The marks of a_pPath up to a_fParam (CKTorvikSlideFP::FireMarks).
    static void FireSlideMarks(CKTorvikSlideFP* a_pPath, KV3d& a_rPosition, float a_fParam);
    // Two sliding heroes bumped at a_rPoint: both pushed apart along this
    // hero's side axis and the way to the second hero, their velocities and
    // path speed floors dropped (nothing while the second hero is pushed).
    void BumpHeroes(const KV3d& a_rPoint);
    // A slide starts (the group's slide events): the body from the node or
    // from the carrier's pose, the orientation records, the path.
    void EnterSlide(CKTorvikSlideFP* a_pPath);
    // The slide states' enter and leave steps.
    void BeginSlide();
    void EndSlide();
    // Small operations for the group, the lives and the level start.
    // Death on or off: the engine component's entity activated or
    // deactivated when it changes.
    void SetDeathState(bool a_bOn);
    // The four state words cleared (the death's deactivation first).
    void ClearStateWords();
    // Message 0x0B00's answer: 2 without a slot; else the ground (none in
    // the air or attached) and 0.
    int QueryGround(ICollisionMesh** a_ppGround) const;
    void NotifyTakeOff(bool a_bOn);
    void LeaveWater();
    // The jump press asks the group to leave the vehicle (0x4806).
    void AskLeave();
    IKHook* GetTarget() const { return m_pTarget; }
    // One frame of vertical motion alone: the carrier followed, the fall
    // (or rise) of the frame, the ground under the new place judged from
    // the old one, the node placed.
    void FallOnly();
    // The marks the hero leaves, once a frame after its move: a mark trail
    // on ground flagged 5 (not the dog), a wake and splashes in water
    // (flag 1), both from the effect pool of m_pTrailSource. A hero the
    // scene did not draw this frame gives both back and leaves none.
    void UpdateTrails();
    // Both trails given back (their owners' slots emptied).
    void ReleaseTrails();
    // Every child of the node whose first geometry has a material gets that
    // material's colour white with the alpha, then its materials refreshed;
    // children without one are skipped, the node itself is left alone.
    static void SetChildrenAlpha(CSGLeaf* a_pNode, std::uint8_t a_uAlpha);
    void SetEngineCpnt(void* a_pCpnt) { m_pEngineCpnt = a_pCpnt; }
    void ClearEngineCpnt() { m_pEngineCpnt = nullptr; }

    // The state words' fields.
    int GetControlMode() const { return (m_u8Control >> 1) & 0xF; }
    bool IsFollower() const { return (m_u8Control & 1u) != 0; }
    int GetAirState() const { return int(m_u32Air & 7u); }
    int GetPrevAirState() const { return int((m_u32Air >> 3) & 7u); }
    int GetSpeedClass() const { return int((m_u32Air >> 8) & 7u); }
    int GetFightPhase() const { return int((m_u32Fight >> 16) & 0x3Fu); }
    int GetSpecialPhase() const { return int((m_u32Input >> 25) & 0x3Fu); }
    float Now() const;
    float FrameDelta() const;
    CAnimatedNode* GetAnimatedNode() const;

    // The record (kinds 0-3), in file order.
    CKGrpTrio* m_pGroup = nullptr;
    std::uint8_t m_bAbsent = 0;
    std::uint8_t m_bKeepPlacement = 0;
    float m_fIdleVariantDelay = 0.0f;
    float m_fIdleVariantChance = 0.0f;
    std::uint32_t m_u32Reserved1 = 0;
    float m_fBounceSpeed = 0.0f;
    float m_fBounceControl = 0.0f;
    float m_fJumpToPositionTime = 0.0f;
    float m_fJumpGraceTime = 0.0f;
    float m_fStepHeight = 0.0f;
    float m_fCollisionHeight = 0.0f;
    IKBaseClass* m_pHeightNode = nullptr;
    float m_fSwimDepth = 0.0f;
    float m_fBuoyancyDepth = 0.0f;
    float m_fWaterDrag = 0.0f;
    float m_fSwimAccel = 0.0f;
    float m_fSwimMaxSpeed = 0.0f;
    float m_fHeldWetDepth = 0.0f;
    float m_fFloatDepth = 0.0f;
    float m_fSwimAlignSpeed = 0.0f;
    float m_fSwimFastMaxSpeed = 0.0f;
    float m_fSwimFastAccel = 0.0f;
    float m_fSwimThrustRate = 0.0f;
    CAnimationDictionary* m_pAnimDict = nullptr;
    float m_fRunAnimRateSpread = 0.0f;
    float m_afComboPushSpeed[3] = {};
    float m_afComboPushDecay[3] = {};
    float m_fComboAimRange = 0.0f;
    float m_fAirComboRange = 0.0f;
    IKBaseClass* m_pGrabBranch = nullptr;
    float m_afPunchAnimRate[3] = {};
    std::uint8_t m_u8VoiceChance = 0;
    float m_fVoiceInterval = 0.0f;
    float m_fAttackerMemory = 0.0f;
    float m_fHazardPushDecay = 0.0f;
    float m_afHazardPushSpeed[4] = {};
    float m_afHazardHopSpeed[4] = {};
    std::uint8_t m_au8HazardDamage[3] = {};
    std::uint32_t m_u32Reserved2 = 0;
    IKBaseClass* m_pBodyVolumeLow = nullptr;
    float m_fCollisionRadius = 0.0f;
    std::uint32_t m_u32Reserved3 = 0;
    IKBaseClass* m_pBodyVolumeHigh = nullptr;
    IKBaseClass* m_pBodyWall = nullptr;
    float m_fWallFriction = 0.0f;
    float m_fCollisionBase = 0.0f;
    IKBaseClass* m_pFxNode = nullptr;
    IKBaseClass* m_pFxSet = nullptr;
    CKSoundDictionaryID* m_pSoundDict = nullptr;
    float m_fLandSoundLevel = 0.0f;
    float m_fVoicePitchMin = 0.0f;
    float m_fVoicePitchRange = 0.0f;
    KV3d m_avStartPos[StartPoints] = {};
    KV3d m_avStartDir[StartPoints] = {};
    std::uint8_t m_au8StartTracker[StartPoints] = {};
    std::uint8_t m_au8StartControl[StartPoints] = {};
    std::uint8_t m_abStartKeepPlacement[StartPoints] = {};
    float m_fPunchBuffer = 0.0f;
    float m_fTargetAngle = 0.0f;
    float m_fTargetDistance = 0.0f;
    float m_fTargetMemory = 0.0f;
    float m_fSwingAnimSwitch = 0.0f;
    std::uint32_t m_u32Reserved4 = 0;
    std::uint32_t m_u32Reserved5 = 0;
    float m_fThrowHoldTime = 0.0f;
    float m_afSwingTime[3] = {};
    float m_fSwingRadius = 0.0f;
    float m_afSwingAngle[3] = {};
    std::uint32_t m_u32Reserved6 = 0;
    float m_fLeapSpeed = 0.0f;
    float m_fDiveSpeed = 0.0f;
    float m_fDiveGravity = 0.0f;
    float m_fLeapPunchWindow = 0.0f;
    float m_fHoldPhaseTime = 0.0f;
    float m_fFightDelay = 0.0f;
    float m_fFightLimitA = 0.0f;
    float m_fFightLimitB = 0.0f;
    float m_fHeroValueA = 0.0f;
    std::uint32_t m_u32Reserved7 = 0;
    CSGBranch* m_pHandNode = nullptr;
    float m_fBlockPushSpeed = 0.0f;
    float m_fBlockPushScale = 0.0f;
    float m_fApproachTime = 0.0f;
    float m_fApproachRange = 0.0f;
    float m_fApproachAngle = 0.0f;
    float m_fGroupValue = 0.0f;
    float m_fBumperAccel = 0.0f;
    float m_fBumperTurnRate = 0.0f;
    float m_fBumperSpeed = 0.0f;
    std::uint8_t m_bFollowByPath = 0;
    float m_fFollowDistance = 0.0f;
    float m_fFollowDistanceFast = 0.0f;
    float m_fFollowSpacing = 0.0f;
    float m_fFollowSpeedFactor = 0.0f;
    float m_fFollowSpeedBias = 0.0f;
    std::uint32_t m_u32Reserved9 = 0;
    std::uint32_t m_u32Reserved10 = 0;
    float m_fFollowLimit = 0.0f;
    float m_fArriveRadius = 0.0f;
    std::uint32_t m_u32Reserved11 = 0;
    float m_fFollowTurnRate = 0.0f;
    std::uint32_t m_u32Reserved12 = 0;
    std::uint32_t m_u32Reserved13 = 0;
    float m_afFollowSpeeds[8] = {};
    float m_fFollowRatio = 0.0f;
    float m_fFollowDistanceB = 0.0f;
    float m_fUnreachableTime = 0.0f;
    float m_fFollowAngle = 0.0f;
    float m_fNearLeaderDistance = 0.0f;
    std::uint8_t m_u8TrailLag = 0;
    std::uint8_t m_bCheckLeaderReach = 0;
    float m_fLeaderMoveWindow = 0.0f;
    float m_fTrackerDelayA = 0.0f;
    std::uint32_t m_u32Reserved14 = 0;
    float m_fTrackerDistanceA = 0.0f;
    float m_fTrackerValueA = 0.0f;
    std::uint8_t m_u8TrackerCount = 0;
    float m_fTrackerDistanceB = 0.0f;
    float m_fTrackerDelayB = 0.0f;
    float m_fTrackerWeightA = 0.0f;
    float m_fTrackerWeightB = 0.0f;
    float m_fTrackerValueB = 0.0f;
    float m_fShareTargetDistance = 0.0f;
    float m_fGrabReach = 0.0f;
    float m_fTrackerValueC = 0.0f;
    std::uint8_t m_u8TrackerRatio = 0;
    float m_aafSpeedByClass[2][8] = {};
    float m_afAcceleration[2] = {};
    float m_fSlopeLimit = 0.0f;
    float m_fSlopePercent = 0.0f;
    float m_fSlopeMinFactor = 0.0f;
    float m_fSlipLimit = 0.0f;
    float m_fSlipSpeed = 0.0f;
    float m_fSlipAccel = 0.0f;
    float m_fSlipStop = 0.0f;
    float m_fSlipDelay = 0.0f;
    float m_fSlipTurnRate = 0.0f;
    float m_afJumpSpeed[5] = {};
    float m_fGravity = 0.0f;
    float m_fMaxFallSpeed = 0.0f;
    float m_fLandFlagTime = 0.0f;
    float m_aafTurnRate[2][8] = {};
    float m_fLeanAngle = 0.0f;
    float m_fLeanRate = 0.0f;
    float m_fSlopeTilt = 0.0f;
    float m_fSlopeTiltRate = 0.0f;
    std::uint32_t m_u32Reserved15 = 0;
    float m_afSlide[SlideValues] = {};
    // Stored in the record as words and kept as floats of those values.
    float m_fUpRate = 0.0f;
    float m_fForwardRate = 0.0f;
    float m_fReserved16 = 0.0f;
    CKShadowCpnt* m_pShadow = nullptr;
    IKBaseClass* m_pTrailSource = nullptr;
    float m_fTrailWidth = 0.0f;
    // The trails lent by the pool of m_pTrailSource (none: none held).
    KSWaterWake* m_pMarkTrail = nullptr;
    KSWaterWake* m_pWakeTrail = nullptr;

    // Run time.
    // Bit 0 follower; bits 1-4 the control mode.
    std::uint8_t m_u8Control = 0;
    KV3d m_vPosition{};
    KV3d m_vExternalStep{};
    float m_fTargetSpeed = 0.0f;
    float m_fAcceleration = 0.0f;
    float m_fSpeed = 0.0f;
    KV3d m_vFrameStep{};
    float m_fVerticalSpeed = 0.0f;
    float m_fTakeOffTime = 0.0f;
    KV3d m_vFacing{};
    KV3d m_vPrevFacing{};
    float m_fTargetHeading = 0.0f;
    float m_fTurnRate = 0.0f;
    float m_fHeading = 0.0f;
    CKStateTable m_oAnimStates;
    std::uint32_t m_u32AnimIndex = 0;
    float m_fPunchPressTime = 0.0f;
    float m_fPhaseStartTime = 0.0f;
    IKHook* m_pTarget = nullptr;
    float m_fTargetHeight = 0.0f;
    IKBaseClass* m_pTargetGrip = nullptr;
    KV3d m_vToTarget{};
    CKStateTable m_oFightStates;
    IKHook* m_pTargetCandidate = nullptr;
    float m_fTargetCandidateTime = 0.0f;
    std::uint8_t m_u8PowerLevel = 0;
    IKTime* m_pTime = nullptr;
    std::uint32_t m_u32Air = 0;
    std::uint32_t m_u32Move = 0;
    std::uint32_t m_u32Fight = 0;
    std::uint32_t m_u32Misc = 0;
    // The shadow the hero casts: ground point, direction, size, registered.
    KSShadowRequest m_oShadowCpnt;
    CKStateTable m_oSpecialStates;
    std::uint32_t m_u32Input = 0;
    std::uint32_t m_u32Action = 0;
    IKHook* m_pHeld = nullptr;
    KV3d m_vStick{};
    CKStateTable m_oTrackerStates;
    std::uint8_t m_u8TrackerRequest = 0;
    std::uint32_t m_uTrackFlags = 0;
    void* m_pEngineCpnt = nullptr;
    float m_fDamageCooldown = 0.0f;
    // Clocks and working values the level start resets.
    float m_fIdleClock = 0.0f;
    float m_fFightEndTime = 0.0f;
    float m_fVoiceClock = 0.0f;
    float m_afPathTimers[2] = {};
    std::int16_t m_ai16PathCells[4] = {-1, -1, -1, -1};
    std::uint8_t m_u8PathAgent = 255;
    // The recent attackers' collision objects and when they hit.
    IKBaseClass* m_apAttackers[5] = {};
    float m_afAttackerTimes[5] = {};
    KV3d m_avLeaderTrail[15] = {};
    std::uint8_t m_u8LeaderTrailIndex = 0;
    float m_fGravityNow = 0.0f;
    float m_fLeanRateNow = 0.0f;
    float m_fTiltRateNow = 0.0f;
    KV3d m_vSwimThrust{};
    float m_fSwimThrustRateNow = 0.02f;
    std::uint32_t m_u32Swim = 0;
    std::uint32_t m_uWaterFlags = 0;
    // Motion state.
    CSGroundContact m_oGround;
    CSGroundContact m_oPrevGround;
    CSGroundThresholds m_oGroundWindow;
    KV3d m_vGroundPoint{};
    KV3d m_vGroundNormal{0.0f, 1.0f, 0.0f};
    // The last moving-object test: the correction or imposed move, the wall
    // normal, the flags (bit 1: keep only the class 1 speed) and the result.
    KV3d m_vWallMove{};
    KV3d m_vWallNormal{};
    std::uint32_t m_uWallFlags = 0;
    int m_eWallHit = 0;
    const CDynamicGround* m_pCarrierGround = nullptr;
    float m_fCarrierHeading = 0.0f;
    float m_fFrameHeight = 0.0f;
    float m_fLean = 0.0f;
    float m_fLeanTarget = 0.0f;
    float m_fTilt = 0.0f;
    float m_fTiltTarget = 0.0f;
    // The slope factor of the last walking step (0: level or not asked).
    float m_fSlopeFactor = 0.0f;
    KV3d m_vPushDir{};
    float m_fPushSpeed = 0.0f;
    float m_fPushTarget = 0.0f;
    float m_fPushRate = 0.0f;
    // The steep-ground slide's direction approach.
    KPointMover m_oPushSteer;
    KV3d m_vPushMove{};
    KV3d m_vTakeOffPos{};
    KV3d m_vSafePos{};
    // Where the last hit came from (harmful ground: where the hero stood);
    // "Recevoir un coup" faces it.
    KV3d m_vHitPos{};
    KV3d m_vSwimVel{};
    float m_fWaterDepth = 0.0f;
    KV3d m_vGoalDir{};
    // The water current's displacement approach.
    KPointMover m_oCurrentPush;
    KV3d m_vSteerGoal{};
    // Where the hero stands on the path grid and its zone (0xFFFF none).
    KV3d m_vPathPos{};
    std::uint16_t m_uPathZone = 0xFFFF;
    // The ground under a clamped path position.
    CSGroundContact m_oPathGround;
    // The distance to the leader at the last trail sample.
    float m_fLeaderDistance = 0.0f;
    // Path following: the goal of the request and the goal the agent's
    // path was searched for (zones 0xFFFF none), the point steered to this
    // frame, the current waypoint (zero none) and its agent flags, the link
    // being crossed (kind 6 none, start time, far zone -1 none).
    KV3d m_vPathGoal{};
    std::uint16_t m_uPathGoalZone = 0xFFFF;
    KV3d m_vPathTarget{};
    std::uint16_t m_uPathTargetZone = 0xFFFF;
    KV3d m_vNextPoint{};
    KV3d m_vWaypoint{};
    std::uint32_t m_uWaypointFlags = 0;
    std::uint8_t m_eLinkKind = 6;
    float m_fLinkStartTime = -1.0f;
    std::int16_t m_iLinkEndZone = -1;
    // The formation: the current spot angle around the centre, and the
    // range about the group's camera within which a spot costs more (no
    // record field holds it: 0, no cost).
    float m_fFormationAngle = 0.0f;
    float m_fSpotCenterRange = 0.0f;
    // The tracker states' goal and facing, and the goal of a move without
    // the grid (tracker states 13-15, misc bit 7).
    KV3d m_vTrackGoal{};
    KV3d m_vTrackGoalDir{};
    KV3d m_vDirectGoal{};
    // The beam to hang from (tracker state 8) as the rotary beam hands it to
    // the group: a marker byte, the node the hero hangs under (the beam's
    // end) and the beam, told with 0x0C05 when the hero hangs on (a set
    // parameter) and lets go (a null one). The object steering the hero
    // (state 12) and the enemy that last pushed it (state 11).
    struct KBeamGrip
    {
        std::uint8_t m_u8Marker = 255;
        CSGLeaf* m_pGrip = nullptr;
        IKHook* m_pBeam = nullptr;
    };
    KBeamGrip m_oBeamGrip;
    IKHook* m_pController = nullptr;
    IKHook* m_pBlocker = nullptr;
    // Following the leader: bit 0 of m_u32Leader joins its fight (kept for
    // m_fLeaderMoveWindow after its last fight phase, dropped once it has
    // been out of reach for m_fUnreachableTime), the distance from the
    // leader to the gathering point, when the jump to a position started.
    std::uint32_t m_u32Leader = 0;
    float m_fLeaderFightTime = Never;
    float m_fUnreachableFor = 0.0f;
    float m_fLeaderToGoal = 0.0f;
    float m_fJumpToPositionStart = Never;
    // When the follower last looked for a fight.
    float m_fFightLookTime = Never;
    KTrioMoveView m_oMoveView;
    // The group slide's stick, its level, its switch and the jump asked.
    KV3d m_vSlideStick{};
    float m_fSlideStickLevel = 0.0f;
    std::uint8_t m_bSlideStickOff = 0;
    std::uint8_t m_bSlideJump = 0;
    float m_fSteepStartTime = Never;
    float m_fLandingTime = Never;
    // Off over grounds flagged 5 or 7.
    std::uint8_t m_bShadowOn = 1;
    // The move-set variants (k, j) the move-set state last played.
    std::uint8_t m_u8MoveSetK = 0;
    std::uint8_t m_u8MoveSetJ = 0;
    // The hero's animation table (BuildAnimStates).
    const KHeroAnimState* m_pAnimDescriptors = nullptr;
    // Fights: when the dash started, the object under the fist of an air
    // punch (0x0906 asks it where it is), the first hero's press count of
    // fight phase 30.
    float m_fDashStartTime = Never;
    IKHook* m_pAirPunchObject = nullptr;
    // The whirl's run-time values.
    struct KWhirl
    {
        float m_fPhaseClock = 0.0f;
        float m_fSpinAngle = 0.0f;
        float m_fWhirlClock = 0.0f;
        KV3d m_vPoint{};
        float m_fCircling = 0.0f;
        float m_fAuraAngle = 0.0f;
        float m_fRadiusTarget = 0.0f;
        float m_fRadiusRate = 0.0f;
        float m_fRadius = 0.0f;
        IKHook* m_pChosen = nullptr;
        IKBaseClass* m_apHitGroups[4] = {};
        int m_aiHitCounts[4] = {};
        float m_fHitTime = 0.0f;
        float m_fFlashPause = 0.0f;
        float m_fLastFlash = 0.0f;
        std::uint8_t m_u8Met = 0;
        std::uint8_t m_u8Go = 0;
        std::uint8_t m_u8EarlyFlash = 0;
    };
    KWhirl m_oWhirl;
    // A follower's grab distance squared (SetTarget).
    float m_fGrabDistanceSq = 0.0f;
    // Special actions: what the mechanisms offered before the action
    // starts. The push-pull block (0x0900: hand-hold point, block, allowed
    // ways 1 push, 2 pull, 3 both) and the last push speed; the cable car's
    // boarding point and car (the points and the catapult's seats are scene
    // nodes the hero hangs under); the tow point and the object told of the
    // pull; the bumper, its launch direction and speed; the fire place; the
    // two characters to talk to; the second hero's catapult and its launch;
    // the trio catapult and the three seats it fills; when a talk or the
    // trio catapult started, when a walk-up started.
    struct KTalkSpots
    {
        IKHook* m_pCharacter = nullptr;
        KV3d m_vFirstPos{};
        KV3d m_vFirstDir{};
        KV3d m_vSecondPos{};
        KV3d m_vSecondDir{};
    };
    struct KLaunchRecord
    {
        KV3d m_vDirection{};
        float m_fSpeed = 0.0f;
    };
    CSGLeaf* m_pPushHandle = nullptr;
    IKHook* m_pPushObject = nullptr;
    std::uint32_t m_u32PushDirs = 0;
    float m_fPushStored = 0.0f;
    CSGLeaf* m_pCableHandle = nullptr;
    IKHook* m_pCableCar = nullptr;
    IKHook* m_pTowPoint = nullptr;
    IKHook* m_pTowKeeper = nullptr;
    IKHook* m_pBumper = nullptr;
    const KV3d* m_pBumperDir = nullptr;
    float m_fBumperGiven = 0.0f;
    IKHook* m_pHearth = nullptr;
    KTalkSpots m_oHintTalk;
    KTalkSpots m_oShopTalk;
    IKHook* m_pCatapult = nullptr;
    KLaunchRecord m_oCatapultLaunch;
    IKHook* m_pTrioCatapult = nullptr;
    CSGLeaf* m_apSeats[3] = {};
    // What the group's orders hand the hero besides (its state machines
    // read them): the mechanism of a contact, the kind byte of the cable
    // car's link, the tow handle's position, the seize link and when it
    // came, the powder keg that asks for the torch, the target of the
    // second hero's catapult, the tracker's link object.
    IKBaseClass* m_pMechanism = nullptr;
    std::uint8_t m_u8CableCarKind = 0;
    const KV3d* m_pTowHandlePos = nullptr;
    void* m_pSeizeLink = nullptr;
    float m_fSeizeEventTime = Never;
    IKBaseClass* m_pActionSource = nullptr;
    IKBaseClass* m_pCatapultTarget = nullptr;
    IKBaseClass* m_pTrackerLink = nullptr;
    // The path control of the level's events (family 0x4E): the path mode,
    // hold, sync, the jump and its arming, the two locks, run and stop.
    std::uint8_t m_u8PathMode = 0;
    std::uint8_t m_bPathHold = 0;
    std::uint8_t m_bPathSync = 0;
    std::uint8_t m_bPathJump = 0;
    std::uint8_t m_bPathJumpArmed = 0;
    std::uint8_t m_bPathLockA = 0;
    std::uint8_t m_bPathLockB = 0;
    std::uint8_t m_bPathRun = 0;
    std::uint8_t m_bPathStop = 0;
    // The records of the orders that carry them: a bumper's launch
    // direction and speed; a cable car's link {kind, attach node, car}; a
    // towing {handle position, towed car}; an area hit {point, radius,
    // source, answer}.
    struct KBumperGift
    {
        const KV3d* m_pDirection = nullptr;
        float m_fSpeed = 0.0f;
    };
    struct KCableCarLink
    {
        std::uint8_t m_u8Kind = 0;
        CSGLeaf* m_pAttach = nullptr;
        IKHook* m_pCar = nullptr;
    };
    struct KTowing
    {
        const KV3d* m_pHandlePos = nullptr;
        IKHook* m_pCar = nullptr;
    };
    struct KAreaHit
    {
        KV3d m_vPoint{};
        float m_fRadius = 0.0f;
        IKHook* m_pSource = nullptr;
        std::uint8_t m_u8Answer = 0;
    };
    float m_fActionTime = Never;
    float m_fApproachStart = Never;
    // The slide body: position, velocity, the push that decays, the
    // contact and ground normals, the last position with ground under it,
    // the previous frame's position and velocity.
    KV3d m_vBodyPos{};
    KV3d m_vBodyVel{};
    KV3d m_vBodyImpulse{};
    KV3d m_vContactNormal{0.0f, 1.0f, 0.0f};
    KV3d m_vBodyGroundNormal{0.0f, 1.0f, 0.0f};
    KV3d m_vLastGoodPos{};
    KV3d m_vPrevBodyPos{};
    KV3d m_vPrevBodyVel{};
    // The slide's orientation: forward and up approached at their rates,
    // the steered direction (and the record after it).
    KV3d m_vForwardTarget{1.0f, 0.0f, 0.0f};
    KV3d m_vForward{1.0f, 0.0f, 0.0f};
    KV3d m_vUpTarget{0.0f, 1.0f, 0.0f};
    KV3d m_vUp{0.0f, 1.0f, 0.0f};
    KPointMover m_oSteerDir;
    KPointMover m_oSteerDirB;
    CKTorvikSlideFP* m_pSlidePath = nullptr;
    float m_fPathParam = -1.0f;
    std::uint8_t m_ePathMode = 0;
    std::uint8_t m_u8SpeedIndex = 0;
    float m_fMinPathSpeed = 0.0f;
    std::uint8_t m_bJumpRequest = 0;
    std::uint8_t m_bOnGround = 0;
    std::uint8_t m_bFrozen = 0;
    std::uint8_t m_bRejoinFlight = 0;
    std::uint8_t m_bStopWhenSlow = 0;
    std::uint8_t m_bSlideFromCarrier = 0;
    std::uint8_t m_bMatchLeaderSpeed = 0;
    std::uint8_t m_bImpactArmed = 0;
    std::uint8_t m_bLandArmed = 0;
    std::uint8_t m_bNoImpactEffect = 0;
    float m_fRejoinTime = 0.3f;
    KSlideHit m_oSlideHit;
    KSlideHit m_oSlideWallHit;

protected:
    // Advances the node's animation time; true when this advance reaches
    // the end of the animation playing.
    bool AdvanceAnim(float a_fAdvance);
    bool ReachesEnd(float a_fAdvance) const;
    // Holds at the last frame and marks the end (move bit 14).
    void HoldAnim();
    float CurrentLength() const;
    float CurrentTime() const;
    // The hero's own animation states (handler AnimHeroSpecific): phase 1
    // enter, 2 leave, 0 update; nothing in the base.
    virtual void RunHeroAnim(std::uint8_t, int) {}
    // The clip that is playing, and the operations of the hero's own
    // states: play a clip, play on.
    int PlayingClip() const { return int(m_u32AnimIndex); }
    void PlayOn() { AdvanceAnim(FrameDelta()); }
    // The swimming clip follows the speed (87 slow, 88 fast, bit 0 of
    // m_uWaterFlags set while the slow one plays); the swim choosers call it
    // before they answer.
    void SwitchSwimClip();
    // A table of a_uCount animation states on this hook.
    void SetAnimTable(const KHeroAnimState* a_pDescriptors, std::uint8_t a_uCount);
    // The tail's references read as one run (none without the file's
    // reader); false when the file ends inside it.
    static bool ReadTailRefs(IKFile* a_pFile, IKBaseClass** a_ppRefs, int a_iCount);
    static void WriteTailRefs(IKFile* a_pFile, IKBaseClass* const* a_ppRefs, int a_iCount);
    // The speed of the speed class in the hero's tuning set (0 leader, 1
    // follower).
    float ClassSpeed(int a_iClass) const;

private:
    CKSrvCamera* LeaderCamera() const;
    // The stick turned by the camera's forward vector (kept as it is
    // without a camera or a zero stick).
    KV3d StickByCamera(const KV3d& a_rStick) const;
    float TopSpeed() const { return ClassSpeed(4); }
    // The group speed of the steering ramp.
    float SteerGroupSpeed() const;
    // One turn step of the heading towards the target heading.
    void TurnHeading(float a_fStep);
    // The record in either direction.
    bool TransferRecord(IKFile* a_pFile, int a_iKind, bool a_bRead);
    std::uint8_t ChooseAnimState();
    // The animation handlers.
    int OnFootAnim(int a_iPhase);
    int IdleAnim(int a_iPhase);
    int AirAnim(int a_iPhase);
    int LandAnim(int a_iPhase);
    int PunchAnim(int a_iPhase, int a_iArgument);
    int PushAnim(int a_iPhase);
    int BeamSwingAnim(int a_iPhase);
    int PushedAnim(int a_iPhase);
    int CatapultAnim(int a_iPhase);
    int ChainAnim(int a_iChain, int a_iPhase);
    int LoopAnim(int a_iIndex, int a_iPhase);
    int OnceAnim(int a_iIndex, int a_iPhase);
    int OnceHitAnim(int a_iPhase);
    int MoveSetAnim(bool a_bWithJ, int a_iPhase);
    int SpeedSetAnim(int a_iPhase);
    // The slide's parts: the three velocity steps, the stick of the free
    // slide (steered direction, its acceleration, the brake and jump
    // term), the target speed of entry a_iEntry (or the leader's), the path
    // point and tangent at the body's parameter (the marks fired), the
    // speed floor along the path, the impact and landing bits, the air
    // state cleared without the camera's landing, the rejoin flight.
    void FreeStep(float a_fDt, KV3d& a_rVel, KV3d& a_rCand);
    void GuidedStep(float a_fDt, KV3d& a_rVel, KV3d& a_rCand);
    void RailStep(float a_fDt);
    void SlideStick(float a_fDt, const KV3d& a_rDir, KV3d& a_rSteered, KV3d& a_rAcc, KV3d& a_rJump);
    float SlideTargetSpeed(int a_iEntry) const;
    void PathPoint(KV3d& a_rPoint, KV3d& a_rTangent);
    void PathRatchet();
    void SlideImpact(const KV3d& a_rVel, const KV3d& a_rNormal);
    void SlideLanding();
    void ClearAirDirect();
    void RejoinFlight(float a_fDt);
    int m_iStateArgument = 0;
};
