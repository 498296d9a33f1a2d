#pragma once

#include "Legacy/Gameplay/Enemies/IKHkEnemy.h"
#include "Legacy/Gameplay/Enemies/KEnemySupport.h"

#include <cstdint>

class CAnimatedNode;
class IKBoundingVolume;
class INodeFx;
struct CSDisplaySlot;

// The enemies the heroes seize, carry, spin and throw (2, 84; class words
// 5378, 5122, 2 and 12; abstract): four collision shapes, three effect
// nodes, a borrowed display slot, the attachment point the heroes grab and
// the animation bytes.
//
// Seven states: 0 Normal (walks), 1 Defeated, 2 Hit, 3 Seized, 4 Released
// (the flight toward the active hero), 5 Dazed and 6 Guarding; squad
// members add 7 Holding. The choice (ChooseState) follows the enemy flags
// below; a hit's reaction runs by the hit kind (bits 1-4 of the hook flags)
// and, for strikes, by the striker's strength (message 0x4601) and the
// guard count. A pair contact with a strike volume (kind 2) of a hook that
// is not an enemy is that hook's strike: once per striker and contact run.
//
// Level record (kind 0) after the enemy's, 80 bytes: the stun time, the
// current, requested and carried animations, the four collision shapes
// (one run of references), the defeat, dust and daze effects, the head
// marker pool, the marker (read and dropped), the hitter, then the grab
// point (node, bone, offset and rotation). Bit 0 of the enemy flags is set
// for every kind.
class IKHkSeizableEnemy : public IKHkEnemy
{
public:
    static constexpr int ClassId = 84;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr std::int64_t RecordSize = 80 - CSAttachPoint::RecordSize;
    static constexpr int ShapeCount = 4;
    // Enemy flags of the seizable behaviour.
    static constexpr std::uint32_t FlagOutOfPlay = 1u << 1;
    static constexpr std::uint32_t FlagBusy = 1u << 2;
    static constexpr std::uint32_t FlagSeizedDone = 1u << 3;
    static constexpr std::uint32_t FlagSeizeRequested = 1u << 5;
    static constexpr std::uint32_t FlagStruckAgain = 1u << 6;
    static constexpr std::uint32_t FlagStruck = 1u << 7;
    static constexpr std::uint32_t FlagStunned = 1u << 8;
    static constexpr std::uint32_t FlagMark = 1u << 9;
    static constexpr std::uint32_t FlagAirborne = 1u << 10;
    static constexpr std::uint32_t FlagReleaseRequested = 1u << 11;
    static constexpr std::uint32_t FlagLandingWarned = 1u << 12;
    static constexpr std::uint32_t FlagPinned = 1u << 14;
    static constexpr std::uint32_t FlagDazed = 1u << 15;
    static constexpr std::uint32_t FlagGuarding = 1u << 16;
    static constexpr std::uint32_t FlagStandAndFace = 1u << 18;
    static constexpr std::uint32_t FlagRespawned = 1u << 19;
    static constexpr std::uint32_t FlagLedgeFall = 1u << 21;
    static constexpr std::uint32_t FlagWhirling = 1u << 22;
    static constexpr std::uint32_t FlagPushed = 1u << 23;
    static constexpr std::uint32_t FlagHelmetLost = 1u << 24;
    // The names the kinds built on the first form use.
    static constexpr std::uint32_t FlagHit = FlagDazed;
    static constexpr std::uint32_t FlagStrikeWindow = FlagGuarding;
    // Component behaviour bits: strikes daze, guarding, squad members keep
    // their post while guarding, guard again after the extra hits.
    static constexpr std::uint32_t CpntStrikesDaze = 1u << 3;
    static constexpr std::uint32_t CpntGuards = 1u << 4;
    static constexpr std::uint32_t CpntKeepPost = 1u << 5;
    static constexpr std::uint32_t CpntGuardAgain = 1u << 6;
    // The states.
    static constexpr std::uint8_t StateNormal = 0;
    static constexpr std::uint8_t StateDefeated = 1;
    static constexpr std::uint8_t StateHit = 2;
    static constexpr std::uint8_t StateSeized = 3;
    static constexpr std::uint8_t StateReleased = 4;
    static constexpr std::uint8_t StateDazed = 5;
    static constexpr std::uint8_t StateGuarding = 6;
    static constexpr std::uint8_t StateHolding = 7;
    // Hit kinds (bits 1-4 of the hook flags).
    static constexpr std::uint32_t HitFront = 0;
    static constexpr std::uint32_t HitBehind = 1;
    static constexpr std::uint32_t HitLanding = 2;
    static constexpr std::uint32_t HitStrikeBehind = 3;
    static constexpr std::uint32_t HitStrikeFront = 4;
    static constexpr std::uint32_t HitAirborne = 5;
    static constexpr std::uint32_t HitLedge = 6;
    static constexpr std::uint32_t HitWhirl = 7;
    static constexpr std::uint32_t HitGrab = 8;
    static constexpr int MessagePairContacts = 0x0300;
    static constexpr int MessageGrabPoint = 0x4C09;
    static constexpr int MessageStrength = 0x4601;
    static constexpr int MessageStrikeLanded = 0x4C0E;
    static constexpr int MessageStrikeBlocked = 0x4C1D;
    static constexpr int MessageLandingWarning = 0x4C06;
    static constexpr std::uint8_t PunchZoneKind = 2;
    // The path grid's agent kind of the walkable test, and the radius of
    // the wall sweep without ground.
    static constexpr std::uint32_t PathCellKind = 2;
    static constexpr float SweepRadius = 0.01f;
    // The share of the daze time after which the daze effect (node C)
    // plays every update.
    static constexpr float DazeFxShare = 0.66f;
    // Ground flag of a pit floor (GroundLiquid is the enemy's).
    static constexpr std::uint16_t GroundPit = 1u << 2;

    IKHkSeizableEnemy();
    // A head marker still held goes back to its pool.
    ~IKHkSeizableEnemy() override;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHkEnemy::IsKindOf(a_uClassWord);
    }
    // The enemy's answers, then the messages 0x0300 (pair contacts) and
    // 0x4C00-0x4C1B of the heroes and their fight; family 0x4C answers 0
    // (0x4C1A without a parameter 2).
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    int Load(IKFile* a_pFile, int a_iKind) override;

    void Init(int a_iArgument) override;
    void Restart() override;
    void Deactivate() override;
    // The base's read-back, then the head marker goes back to its pool.
    void ReadBackNode() override;
    // Seven states (eight for squad members); enters Normal.
    void SetupStates() override;
    std::uint8_t ChooseState() override;
    int OnState0(int a_iPhase, int) override;
    int OnState1(int a_iPhase, int) override;
    int OnState2(int a_iPhase, int a_iArgument) override;
    // The enemy's step, then the daze frame, the guard timer, the push
    // check, the display slot and the animation request.
    void UpdateStep() override;
    // Position and heading into the node unless whirling, released,
    // airborne or seized.
    void SyncNode() override;

    virtual void ApplyAnimRequest() { m_u8AnimCurrent = m_u8AnimRequest; }
    // While stunned the enemy holds a head marker from the pool its record
    // names (none when the pool is used up), placed 0.4 above the bone of
    // its third sphere; otherwise it gives the marker back.
    virtual void UpdateDisplaySlot();
    void ReturnDisplaySlot();
    // Reaction hooks of the kinds: impact, defeat in the air, block,
    // grabbed, defeat on the ground.
    virtual void PlayCueA() {}
    virtual void PlayCueB() {}
    virtual void PlayCueC() {}
    virtual void PlayCueD() {}
    virtual void PlayCueE() {}
    virtual int OnState3(int a_iPhase, int);
    virtual int OnState4(int a_iPhase, int);
    virtual int OnState5(int a_iPhase, int);
    virtual int OnState6(int a_iPhase, int);
    // The daze frame, the end of a daze, a hit entered; the hit points
    // changed.
    virtual void OnHit() {}
    virtual void OnRecovered() {}
    virtual void OnHitEntered() {}
    virtual void UpdateArmour() {}
    // The four shapes switched on (the first three also with bit 3) or off.
    virtual void EnableCollision();
    virtual void DisableCollision();
    // The shapes hung on their bones with the component's sizes.
    virtual void PlaceCollision();
    // The defeat effect (node A, StartFxA) and the dust (node B, PlaceFxB)
    // started at the enemy's position, and any particle effect node at a
    // point (a burst there, EmitFxAt), unless the enemy stands under a
    // liquid surface (ground flag GroundLiquid) whose level is above it.
    virtual void StartFxA();
    virtual void PlaceFxB();
    void EmitFxAt(INodeFx* a_pFx, const KV3d& a_rAt);

    // Motion steps. Translate adds the step unless pinned, then moves on
    // the ground; TurnToward turns the heading at 2 pi rad/s toward the
    // direction (its opposite with a_bFace false), landing on it.
    virtual void Translate(float a_fDx, float a_fDy, float a_fDz);
    void TurnToward(const KV3d& a_rDirection, bool a_bFace);
    // The ground step of the walking states. The position must lie in a
    // zone of the path grid: outside every zone the enemy goes back to its
    // previous position and is pinned; on a cell walkable for squads
    // (PathCellKind) it is unpinned, except while dazed, when it is pinned
    // there. Then the ground: a drop of 1 or more under the enemy starts a
    // ledge fall (struck, hit kind 6), a smaller one snaps it onto the
    // ground; a moving ground under it carries it first by as much as its
    // last contact moved with the ground (m_v3GroundAnchor); with no
    // ground under it the move from the previous position is swept against
    // the walls: a free or blocked move goes back to the previous position,
    // a slide keeps the correction at the previous height (blocked is set
    // by both).
    virtual void GroundStep();
    // Gravity on the velocity, the position along it; airborne clears as
    // soon as the enemy falls.
    void BallisticStep(float a_fGravityScale = 1.0f);
    // The released flight from the start point toward the active hero; true
    // once landed. An arc of no time (arc speed at or below 0) lands at once.
    bool ArcStep();

    // The whirl around the centre of message 0x4C0D: the angle at 4.5
    // rad/s, the radius widening to 0.95 and narrowing to 0.35 of the
    // centre's distance to the camera at 0.5 per second, the height rising
    // 2 per second, 1 once a third of the whirl height is reached. Beyond the
    // whirl height, or once the active hero leaves its whirl states (fight
    // states 9 and 10), the enemy is defeated.
    void WhirlStep();
    // A pushed enemy slides along the active hero's facing at the hero's
    // push speed.
    void PushStep();
    // The roll after landing: along the node's facing, 2 / length of the
    // roll per second; under a liquid surface above it the enemy is
    // defeated.
    void RollStep(float a_fRollLength);
    // A bonus of the kind launched from the enemy's position raised by the
    // bonus height with the velocity (1 - 2 r1, 2 + 2 r2, 1 - 2 r3), r drawn
    // uniform in [0, 1] in that order; nothing (and no draw) without the
    // level's bonus group.
    void DropBonus(std::uint32_t a_uKind);
    // Whether the hook is a hero in one of its whirl states.
    static bool IsWhirlingHero(const IKBaseClass* a_pHook);

    // The reported defeat (the game layer told) and out of play.
    void SetOutOfPlay(bool a_bOn);
    std::uint32_t GetHitKind() const { return (m_u32Flags >> 1) & 0xFu; }
    void SetHitKind(std::uint32_t a_uKind) { m_u32Flags = (m_u32Flags & ~0x1Eu) | ((a_uKind & 0xFu) << 1); }
    // The strength of the hitter's strike (0-6; 0 without a hitter).
    std::uint32_t AskStrength(IKBaseClass* a_pHook) const;
    // The strike of the hitter (hit kind 0, Hit entered): guarded by the
    // guard count, landed by the strength.
    void OnStrike();
    bool IsBeaten() const { return (m_uEnemyFlags & FlagOutOfPlay) != 0 && m_u8HitPoints == 0; }
    const CKSeizableEnemyCpnt* GetSeizableCpnt() const;

    CSGLeaf* m_pSpinCentre = nullptr;
    std::uint8_t m_bSpinShrink = 0;
    float m_fSpinAngle = 0.0f;
    std::uint32_t m_uSeize0 = 0;
    std::uint32_t m_auSeize1[3] = {};
    KV3d m_v3Seize{};
    std::uint32_t m_uSeize2 = 0;
    // The guard hit count; the hit reaction's duration (-1: the
    // component's stun time) and the stun time run (from the record).
    std::uint8_t m_u8SeizeCount = 0;
    float m_fSeizeTime = -1.0f;
    float m_fSeizeTimer2 = 0.0f;
    std::uint32_t m_uSeize3 = 0;
    // The released flight: duration, time run, apex height and start.
    float m_fArcDuration = 0.0f;
    float m_fArcElapsed = 0.0f;
    float m_fArcApex = 0.0f;
    KV3d m_v3ArcStart{};
    // The guard timer, the push-back time run and the daze timer.
    float m_fGuardTimer = 0.0f;
    float m_fPushTime = 0.0f;
    float m_fDazeTimer = 0.0f;
    // Set by a blow that dazes the enemy until its daze begins (the dazed
    // state is entered): a blow that beats it starts no daze.
    bool m_bDazeToCome = false;
    // The whirl's centre (a copy of the point message 0x4C0D points at: the
    // sender's point need not outlive the message), radius and height above
    // the centre.
    KV3d m_v3WhirlCentre{};
    float m_fWhirlRadius = 0.0f;
    float m_fWhirlHeight = 0.0f;
    // The world point of the last contact on a moving ground, as probed.
    KV3d m_v3GroundAnchor{};
    // The carried animation (message 0x4C10).
    std::uint8_t m_u8AnimCarried = 0;
    CSAttachPoint m_oGrabPoint;
    IKBoundingVolume* m_apCollision[ShapeCount] = {};
    INodeFx* m_pFxNodeA = nullptr;
    INodeFx* m_pFxNodeB = nullptr;
    INodeFx* m_pFxNodeC = nullptr;
    IKBaseClass* m_pSlotPool = nullptr;
    CSDisplaySlot* m_pSlot = nullptr;
    // The hitter: the hook that last struck, seized or threw the enemy.
    IKBaseClass* m_pSlotOwner = nullptr;
    std::uint8_t m_u8AnimCurrent = 0;
    std::uint8_t m_u8AnimRequest = 0;
    std::uint8_t m_u8AnimNext = 0;
    // The voice sounds' pitch factor, in [0.85, 1.3].
    float m_fVoice = 1.0f;

protected:
    bool LoadSeizableRecord(IKFile* a_pFile);
    // The punches of a contact list.
    void OnPairContacts(void* a_pContacts);
    // The shots of a projectile contact list (message 0x0301): a shot of
    // kind 7 or 8, or with volume flag 0x10, that meets one of the enemy's
    // volumes of kind 3 or 1 knocks it away from the shot (the horizontal
    // direction with a rise of 0.33, normalised, at the knock-back speed):
    // no hitter, airborne, defeated.
    void OnProjectileContacts(void* a_pContacts);
    // The Hit state's entry by hit kind.
    // Answers false when the squad's answer to "member hit" destroyed the
    // enemy (or built another in its storage): nothing of it is touched then.
    [[nodiscard]] bool EnterHit();
    // A blocked strike: the push-back pose, the hitter told.
    void BlockStrike(std::uint32_t a_uStrength);
    // Tells the squad (through TellOther): false when its answer destroyed
    // the enemy, which the caller then touches no more.
    [[nodiscard]] bool TellGroup(int a_iMessage);
    // The enemy's node as an animated node (null for another kind), the
    // time of its animation, and whether that animation ends with this
    // frame (true without an animated node or an animation).
    CAnimatedNode* AnimatedNode() const;
    float AnimTime() const;
    bool AnimEndsThisFrame() const;
    // The ground probe at the enemy (keeping the anchor on a moving ground),
    // and whether the last probe found a moving ground.
    int ProbeGround();
    bool OnMovingGround() const;
    // The grid's pin of GroundStep, and its sweep without ground.
    void PinToPathCell();
    // Kept inside its squad's zone (the activation box; an unset, empty box
    // confines nothing): outside it goes back to its previous position,
    // pinned, or, when that was outside too, is lost (out of play). False
    // when it was lost here.
    bool KeepInGroupZone();
    void SweepFromPrevious();
    // The active hero and its position.
    IKHook* ActiveHero() const;
    KV3d ActiveHeroPosition() const;

    // The striker of this update and of the one before: a contact that goes
    // on counts once.
    const IKBaseClass* m_pStriker = nullptr;
    const IKBaseClass* m_pPrevStriker = nullptr;
};

// The squad-member block a squad writes for each member: the place it is
// given, the point it faces and three words of the squad's bookkeeping.
struct CSSquadSlot
{
    static constexpr int RecordSize = 36;

    KV3d m_v3Place{};
    KV3d m_v3Face{};
    std::uint32_t m_au32Words[3] = {};
};
// Reads or writes the block and the squad word (40 bytes); false when the
// file ends inside them.
bool KReadSquadSlot(IKFile* a_pFile, CSSquadSlot& a_rSlot, std::uint32_t& a_ruSquadWord);
void KWriteSquadSlot(IKFile* a_pFile, const CSSquadSlot& a_rSlot, std::uint32_t a_uSquadWord);
// The formation number of a member's squad (bits 9-12 of the squad's flags;
// 0 without a squad).
std::uint32_t KSquadFormationNumber(const IKBaseGroup* a_pGroup);

// A squad member (2, 88; class words 5634, 5122, 2 and 12; abstract): the
// block and the squad word after the enemy's record. Every message is
// answered (0): the enemy's, and 0x4C1A, the squad's formation number into
// the word (2 without one).
class IKHkSquadEnemy : public IKHkEnemy
{
public:
    static constexpr int ClassId = 88;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr int MessageFormation = 0x4C1A;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHkEnemy::IsKindOf(a_uClassWord);
    }
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    int Load(IKFile* a_pFile, int a_iKind) override;
    void* GetRecord(std::uint32_t a_uWord) override;

    CSSquadSlot m_oSquadSlot;
    std::uint32_t m_uSquadWord = 0;
};

// A seizable squad member (2, 92; class words 5890, 5378, 5122, 2 and 12;
// abstract): the squad part after the seizable record, and state 7 (walk to
// the squad place).
class IKHkSquadSeizableEnemy : public IKHkSeizableEnemy
{
public:
    static constexpr int ClassId = 92;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr std::uint32_t FlagMoveOrder = 1u << 25;
    static constexpr std::uint32_t FlagMoveDone = 1u << 26;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHkSeizableEnemy::IsKindOf(a_uClassWord);
    }
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    int Load(IKFile* a_pFile, int a_iKind) override;
    void* GetRecord(std::uint32_t a_uWord) override;
    void Restart() override;
    void SetupStates() override;
    // The seizable choice; then a member holding its post holds it (or is
    // dazed), one without it walks.
    std::uint8_t ChooseState() override;

    // State 7, Holding (holding post: FlagMoveOrder): the member waits at
    // its post until the active hero comes within the component's alert
    // radius (the squad told 0x4D0B, PlayCueF), then walks back to the
    // squad place (returning: FlagMoveDone) and, there, tells the squad
    // 0x4D0C and holds no more.
    virtual int OnState7(int a_iPhase, int a_iArgument);
    // The enemy's marks, without a trail while the member holds its post
    // (not yet returning) or flies.
    void UpdateFx(int a_iSplash, int a_iTrail) override;
    // Guarding as a member: stand and face is the component's bit 5; with it
    // the member guards where it stands, else at the squad place, facing
    // the active hero.
    int OnState6(int a_iPhase, int a_iArgument) override;
    virtual void PlayCueF() {}
    static constexpr int MessageAlert = 0x4D0B;
    static constexpr int MessageAtPost = 0x4D0C;

    CSSquadSlot m_oSquadSlot;
    std::uint32_t m_uSquadWord = 0;

protected:
    // The handlers of the squad member's states 0 to 7, then a subclass's
    // own a_u8OwnCount (at most MaxOwnStates) as states 8 and up.
    static constexpr std::uint8_t SquadStateCount = 8;
    static constexpr std::uint8_t MaxOwnStates = 8;
    void BuildSquadStateTable(const KStateEntry* a_pOwn, std::uint8_t a_u8OwnCount);
};

static_assert(IKHkSeizableEnemy::ClassWord == 5378u && IKHkSquadEnemy::ClassWord == 5634u &&
              IKHkSquadSeizableEnemy::ClassWord == 5890u);
