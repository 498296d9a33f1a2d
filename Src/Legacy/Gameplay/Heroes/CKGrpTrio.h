#pragma once

#include "Legacy/Gameplay/Framework/IKGroupLife.h"
#include "Legacy/Gameplay/Heroes/IKGrpTrio.h"
#include "Legacy/Scene/Effects/CKLightningObjectNodeFx.h"
#include "Legacy/Scene/Ui2d/KNode2dFxParams.h"

#include <cstdint>
#include <vector>

class CKInputDico;
class CKTime;
class IKFx;
class IKHkTrio;
class IKTime;
struct CSMarker;
struct GfxMatrix;

// The heroes' group (4, 12; class words 772, 3332 for the trio base, 3140,
// 382, 4 and 12): the one object through which the rest of the game speaks
// to the three heroes. It holds them in a fixed order (0 Torvik, 1 Grumbo,
// 2 Wuffel), knows which human hero the player steers (the leader) and
// which follows (the tracker, always the other human hero; the dog always
// follows), switches the lead, keeps the camera-relative control heading
// and runs the group-wide steps of its life's frame.
//
// Level record (kinds 0-3; kind 0 is preceded by the group base part): the
// leader and tracker bytes, the three hero and three life references, then
// the tuning, effect, fight and marker rows in file order (see Load). Kinds
// 4-6 carry nothing. A record whose leader or tracker is not 0 or 1, whose
// two are the same hero, or that names no hero in one of the three places
// fails the load.
//
// Every message it receives is also recorded (KCallRecord) as
// "Trio.OnMessage(<message in hex>)".
class CKGrpTrio : public IKGrpTrio
{
public:
    static constexpr int ClassId = 12;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(4, ClassId);
    static constexpr std::uint32_t TrioClassWord = IKGrpTrio::ClassWord;
    static constexpr int HeroCount = 3;
    static constexpr int NearEnemies = 50;
    static constexpr int FightEvents = 16;
    // Events that address a marker list reach its first 50 slots.
    static constexpr int MarkerEvents = 50;

    // Bits of m_uGroupFlags.
    enum : std::uint32_t
    {
        FlagListsFresh = 1u << 0,
        FlagTransient = 1u << 1,
        FlagVehicleHeld = 1u << 2,
        FlagVehicleAnnounced = 1u << 3,
        FlagTorch = 1u << 4,
        FlagFight = 1u << 6,
        FlagEnemyClose = 1u << 7,
        FlagPathA = 1u << 8,
        FlagPathB = 1u << 9,
        FlagBoat = 1u << 10,
        FlagBallista = 1u << 11,
    };
    // Bits of m_uFxFlags.
    enum : std::uint32_t
    {
        FxSparklesDone = 1u << 0,
        FxHaloNarrow = 1u << 1,
        FxHaloTall = 1u << 2,
        FxHaloDone = 1u << 3,
        FxPushGrowing = 1u << 4,
        // Effects anchored on the leader's reference point (else on the
        // first hero's ground point); the whirl sets it.
        FxOnLeader = 1u << 5,
        FxSparklesEnded = 1u << 6,
        FxPowerLightning = 1u << 7,
        FxFadeSecondHalf = 1u << 9,
        FxFadeDone = 1u << 10,
        FxFadeRestarted = 1u << 11,
        FxRelight = 1u << 12,
    };

    // One kind of shock ring: max radius, growth rate, end margin, turn per
    // growth.
    struct SRingParams
    {
        float m_fMaxRadius = 0.0f;
        float m_fGrowthRate = 0.0f;
        float m_fEndMargin = 0.0f;
        float m_fTurnPerGrowth = 0.0f;
    };
    // The parameter of an order that carries a goal: where (three floats)
    // and which way (three floats).
    struct SGoal
    {
        const void* m_pPosition = nullptr;
        const void* m_pDirection = nullptr;
    };
    // Markers of the marker service's current table; a slot may be empty.
    struct SMarkerList
    {
        std::vector<const CSMarker*> m_vSlots;
        int GetCount() const { return int(m_vSlots.size()); }
        // Null past the count and for an empty slot.
        const CSMarker* At(int a_iIndex) const
        {
            return a_iIndex >= 0 && a_iIndex < GetCount() ? m_vSlots[std::size_t(a_iIndex)] : nullptr;
        }
    };

    CKGrpTrio();
    ~CKGrpTrio() override;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKGrpTrio::IsKindOf(a_uClassWord);
    }
    // Hook list emptied, the flash textures dropped.
    void Clear() override;
    int GetClassId() const override { return ClassId; }
    int GetParentClassId() const override { return 1; }
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    // Kinds 0-3 register the group with the saving manager; kind 0 also
    // declares the sparkle effect, the halo node and the sound list; then
    // the base declaration. 1.
    int DeclareSave(int a_iKind) override;
    // Kinds 0-3: the level record (kind 0 with the group base part first,
    // so that what is saved loads again). 1.
    int Save(IKFile* a_pFile, int a_iKind) override;
    // Kinds 0-3: the level record, then the member reset. 1; 0 when the
    // record is cut short or refused (see the class comment).
    int Load(IKFile* a_pFile, int a_iKind) override;

    // The halo's texture-scroll matrix and the fading node's (kinds 0-3),
    // hung on the texture animation of their nodes' geometry. 1; 0 when the
    // base refuses.
    int Prepare(int a_iKind) override;

    // The leader's answers the mechanisms ask for (the leader is the hero at
    // m_u8Leader).
    IKHook* GetLeader() override { return HeroAt(m_u8Leader); }
    CSGLeaf* GetLeaderNode() override;
    // The position and forward rows of the leader node's world matrix (the
    // shared zero vector without a leader node).
    const KV3d& GetLeaderPosition() override;
    const KV3d& GetLeaderForward() override;
    // The ground the leader stands on; none while it is airborne.
    IKBaseClass* GetLeaderGround() override;
    // The leader shows its prop and its fight phase is 1, 2 or 3.
    bool IsLeaderInAction() override;
    // The first of the leader's scalars is the time its animation has left;
    // its vector is its reference point. (The two scalars after the first
    // keep the base's 0: no hero value is named for them.)
    float GetLeaderScalarA() override { return GetLeaderAnimTimeLeft(); }
    const KV3d& GetLeaderVector() override { return GetLeaderReferencePoint(); }
    float GetLeaderStrength() override;
    float GetLeaderSpeed() override;

    // The group's own questions.
    IKHook* GetActiveHero() const { return HeroAt(m_u8Leader); }
    IKHook* GetCompanion() const { return HeroAt(m_u8Tracker); }
    IKHook* GetTracker() const { return HeroAt(m_u8Tracker); }
    // The hero at an index as a hero hook (null past 2, or for a hook that
    // is not a hero).
    IKHkTrio* GetHero(int a_iIndex) const;
    bool IsFirstHeroActive() const { return m_u8Leader == 0; }
    bool IsTorvikLeader() const { return m_u8Leader == 0; }
    // 0, 1 or 2; 3 for a hook that is not one of the heroes (and for null).
    int GetHeroIndex(const IKHook* a_pHook) const;
    // The scene node of hero 0, 1 or 2 (null for another index or a hero
    // without one).
    CSGLeaf* GetHeroNode(int a_iHero) const
    {
        const IKHook* pHero = HeroAt(a_iHero);
        return pHero ? pHero->m_pNode : nullptr;
    }
    // Bits 1-4 and bit 0 of hero i's control byte (0 without the hero).
    int GetHeroMode(int a_iHero) const;
    bool IsHeroFollower(int a_iHero) const;
    bool GetHeroKeepPlacement(int a_iHero) const;
    // The tracker's and the dog's world positions, and the grounds under
    // the leader, the tracker and the dog (none while airborne; the "Any"
    // forms also in the air).
    const KV3d& GetCompanionPosition() const;
    const KV3d& GetTrackerPosition() const { return GetCompanionPosition(); }
    IKBaseClass* GetCompanionGround() const;
    IKBaseClass* GetTrackerGround() const { return GetCompanionGround(); }
    IKBaseClass* GetDogGround() const;
    IKBaseClass* GetLeaderGroundAny() const;
    IKBaseClass* GetTrackerGroundAny() const;
    // The moving grounds that carry the leader and the tracker (none when
    // they stand on a fixed one).
    IKBaseClass* GetCarrierGround() const;
    IKBaseClass* GetCompanionCarrierGround() const;
    // The leader's reference point (its position; the shared zero vector
    // without a leader) and the hook it holds as its target.
    const KV3d& GetLeaderReferencePoint() const;
    IKHook* GetLeaderTarget() const;
    // The first hero's view frame for the projectile and camera services:
    // its node's world axes with the forward axis negated, at the point of
    // what it holds while its animation state is 35, else at its node. The
    // identity at the origin without the hero's node.
    void FillViewFrame(GfxMatrix& a_rFrame) const;
    // What the leader and the first hero hold (the links the rocket Roman and
    // the mechanisms ask for; none: nothing); the power
    // number of what the first hero holds is bits 2-4 of its answer to
    // 0x4C1B (0 without a held object).
    IKBaseClass* GetHeldObject() const;
    IKBaseClass* GetFirstHeroHeldObject() const;
    int GetFirstHeroHeldPower() const;
    // The current state of the tracker's tracker table is 3 ("Attendre").
    bool IsTrackerWaiting() const;
    bool IsLeaderPlayable() const { return LeaderMode() == 0; }
    bool IsLeaderMode(int a_iMode) const { return LeaderMode() == a_iMode; }
    bool IsLeaderPhase8() const;
    bool IsLeaderMotion9or10() const;
    // Length of the animation on the leader's node less its time (taken
    // modulo the length); 0 without animation.
    float GetLeaderAnimTimeLeft() const;
    // How the group classes an object: 1 one of the heroes, 3 an enemy
    // (one of the near enemies, or an enemy hook), 0 anything else.
    int RelationOf(const IKBaseClass* a_pObject) const;
    // Plays entry i of the group's sound list at level 1.0 (nothing past the
    // list or without one).
    void PlayGroupSound(int a_iEntry);

    // Switching: hero a_iHero (0 or 1) leads. Nothing when it already leads
    // or the leader's m_u32Misc bit 2 is set. The camera follows the new
    // leader over 1 s when a_bAlwaysBlend or the human heroes stand closer
    // than m_fSwitchBlendDistance, else it cuts. 0 (handled).
    int SwitchLeader(int a_iHero, bool a_bAlwaysBlend);

    // The life's steps.
    void OnLifeStart();
    // The member reset.
    void OnLifeRestart();
    void OnLifeStop();
    void UpdateGroup(IKTime* a_pTime);
    // Step 1: the cheat shortcuts (game manager flag bit 7).
    void RunCheats();
    // Step 2: a paused leader's life leaves its position to the node.
    void CatchUpPausedLeader();
    // Step 3: the frame latches of the group flags.
    void LatchFlags();
    // Step 5: the camera-relative control heading.
    void UpdateControlHeading(float a_fDelta);

    // The shared effects. Effects taken from the effect service are skipped
    // when it has no free instance (their handle stays null); a handle is
    // dropped once its instance has ended.
    //
    // The shock ring of a kind at a point: the ring sphere placed there and
    // switched on, the ring node shown, scaled to the first radius and
    // white; a running ring starts again from here.
    void StartRing(const KV3d& a_rPoint, const SRingParams& a_rKind);
    // Step 6: while the ring sphere is on (and no power-up push grows) the
    // radius approaches the kind's maximum, the node turns and fades in its
    // last quarter; it ends past the maximum less the end margin, and with a
    // margin of 0 once it grows by less than RingSettled a frame.
    void StepRing(float a_fDelta);
    // The ring sphere off and the ring node hidden.
    void StopRing();
    // The rising marker from a point: it speeds up toward 100 units a second
    // by the acceleration, holds at the rise height for the hold time, then
    // falls back below the point and hides.
    void StartRisingMarker(const KV3d& a_rPoint, float a_fAcceleration, float a_fStartSpeed, float a_fHoldTime,
                           float a_fRiseHeight);
    // Step 7.
    void StepRisingMarker(float a_fDelta, float a_fNow);
    // The action flash, its size and start height a_fTime.
    void StartActionFlash(float a_fTime);
    // A random lightning strike of descriptor A or B near a point, on the
    // camera's side of it (two draws of the C generator, the first across).
    void StrikeLightningA(float a_fValue, const KV3d& a_rTarget);
    void StrikeLightningB(float a_fValue, const KV3d& a_rTarget);
    // Strike A again between the points of the last strike.
    void StartLightningAt(float a_fValue);
    // Aura pair 0 or 1 on a matrix at a point, scaled by the current scale
    // (which approaches 2.0 when forced, the power-up scale while the
    // power-up runs, else 1.0, at m_fAuraRate a second).
    void UpdateAura(const GfxMatrix& a_rMatrix, int a_iPair, const KV3d& a_rPoint, bool a_bForced, float a_fDelta);
    void ShowAura(int a_iPair, bool a_bVisible);
    // Pair 0 shown; target 1.0, rate 0.5, scale 1.0.
    void ResetAura();
    // The effect reset of the life's start and the member reset.
    void ResetEffects();
    // Step 8: the power-up sequence while the player's power-up time is
    // positive (started on the first such frame, stopped on the first frame
    // after).
    void StepPowerUp(float a_fDelta, float a_fNow);
    void StopPowerUp();
    bool IsPowerUpRunning() const { return m_bPowerRunning != 0; }
    // Where the power-up's effects stand: the leader's reference point with
    // FxOnLeader, else the first hero's ground point.
    KV3d PowerUpAnchor() const;
    // The ring ends once it grows by less than this a frame, whatever its
    // margin.
    static constexpr float RingSettled = 0.001f;

    // Bit 6 of the group flags: a fight is in progress.
    bool IsInFight() const { return (m_uGroupFlags & FlagFight) != 0; }

    // Fight detection. The lists, brought up to date first when bit 0 of
    // the group flags is clear (queries 63-70).
    IKHook* const* GetNearSeizable();
    const float* GetNearSeizableDist();
    IKHook* const* GetNearOther();
    const float* GetNearOtherDist();
    std::uint8_t HasNearSeizable();
    std::uint8_t HasNearOther();
    bool HasEnemyNearby();
    bool IsEnemyClose();
    // Both lists as one: the seizable enemies, then the others (as they
    // stand; the heroes' searches read them after the frame's collection).
    int GetNearEnemyCount() const { return m_u8NearCountA + m_u8NearCountB; }
    IKHook* GetNearEnemy(int a_iIndex) const
    {
        if (a_iIndex < 0)
            return nullptr;
        if (a_iIndex < m_u8NearCountA)
            return m_apNearSeizable[a_iIndex];
        return a_iIndex - m_u8NearCountA < m_u8NearCountB ? m_apNearOther[a_iIndex - m_u8NearCountA] : nullptr;
    }
    // Fills the lists from the enemy group tree (squad pools left out; the
    // tree is walked at most KMaxGroupDepth deep); sets group flag bit 0,
    // and bit 7 for an enemy within m_fFightInnerRadius.
    void CollectEnemiesNearby();
    // Step 4 of the frame: starts a fight on the first visible listed enemy
    // within m_fFightTriggerDistance that answers a fight number, ends it
    // m_fFightEndDelay seconds after the last sighting.
    void DetectFight(float a_fNow);

    // Core members, in class order.
    bool m_bCheatToggle = false;
    const CKInputDico* m_pInputMap = nullptr;
    std::uint8_t m_u8Leader = 0;
    std::uint8_t m_u8Tracker = 1;
    IKHook* m_apHero[HeroCount] = {};
    IKBaseClass* m_apHeroLife[HeroCount] = {};
    IKBaseClass* m_pVehicle = nullptr;
    IKBaseClass* m_pTorch = nullptr;
    float m_fBeamReach = 0.0f;
    IKBaseGroup* m_pEnemyGroupRoot = nullptr;
    // The enemies near the leader (horizontally within m_fFightRadius), of
    // the seizable kind and of the other kinds, in visiting order; each list
    // null-terminated, at most NearEnemies - 1 entries, with the horizontal
    // distances beside it.
    IKHook* m_apNearSeizable[NearEnemies] = {};
    IKHook* m_apNearOther[NearEnemies] = {};
    float m_afNearSeizableDist[NearEnemies] = {};
    float m_afNearOtherDist[NearEnemies] = {};
    std::uint8_t m_u8NearCountA = 0;
    std::uint8_t m_u8NearCountB = 0;
    float m_fControlHeadingTarget = 0.0f;
    float m_fControlTurnRate = 0.0f;
    float m_fControlHeading = 0.0f;
    float m_fControlTurnRateDeg = 0.0f;
    float m_fSwitchBlendDistance = 0.0f;
    // The camera's position and the control direction (cos h, 0, sin h) of
    // the frame.
    KV3d m_v3CameraPos{};
    KV3d m_v3ControlDir{};
    // The whirl attack's tuning (m_afFollowTuning by entry: 0 spin time, 1
    // whirl time, 2 radius, 3 choice range, 4 hit range, 5 pull, 6 circling
    // rate, 7 aura turn rate, 8 meeting distance, 9 early flash lead, 10
    // spin rate).
    float m_afFollowTuning[11] = {};
    float m_fAuraScaleA = 0.0f;
    float m_fAuraScaleB = 0.0f;
    float m_afSpare0[2] = {};
    float m_fPowerUpAuraScale = 0.0f;
    std::uint32_t m_uGroupFlags = 0;
    float m_fFightRadius = 0.0f;
    float m_fFightInnerRadius = 0.0f;
    float m_fFightTriggerDistance = 0.0f;
    float m_fFightEndDelay = 0.0f;
    float m_fFightEndTime = -1000.0f;
    std::uint16_t m_u16FightEndEvent = 0xFFFF;
    std::uint16_t m_au16FightEvents[FightEvents] = {};
    std::uint16_t m_u16FollowEventA = 0xFFFF;
    std::uint16_t m_u16FollowEventB = 0xFFFF;
    SMarkerList m_vpGoMarkers;
    SMarkerList m_vpJumpMarkers;
    SMarkerList m_vpTeleportMarkers;

    // Effect members (level values and their running state).
    IKBaseClass* m_pRingNode = nullptr;
    SRingParams m_aoRingParams[2];
    IKBaseClass* m_pRingSphere = nullptr;
    IKBaseClass* m_pMarkerNode = nullptr;
    IKBaseClass* m_pMarkerFx = nullptr;
    IKBaseClass* m_apAuraNodes[4] = {};
    float m_afSpare1[2] = {};
    IKBaseClass* m_pScreenFilter = nullptr;
    float m_afFilterAlt[3] = {};
    float m_afShakeAlt[3] = {};
    CKLightningRecord m_oLightningA;
    CKLightningRecord m_oLightningB;
    CSFlashFxParams m_oFlashAction;
    IKBaseClass* m_pSpare2 = nullptr;
    float m_afSpare3[3] = {};
    CSFlashFxParams m_oFlashSparkle;
    IKBaseClass* m_pSparkleFx = nullptr;
    float m_afSparkleDelay[2] = {};
    float m_fShakeA = 0.0f;
    float m_fShakeB = 0.0f;
    float m_fShakeD = 0.0f;
    float m_fShakeE = 0.0f;
    std::int32_t m_iShakeCount = 0;
    IKBaseClass* m_pHaloNode = nullptr;
    float m_fHaloShrinkRate = 0.0f;
    float m_fHaloSpare = 0.0f;
    float m_fHaloGrowRate = 0.0f;
    float m_fHaloStartWidth = 0.0f;
    float m_fHaloMinWidth = 0.0f;
    float m_fHaloFadeDelay = 0.0f;
    float m_fHaloFadeRate = 0.0f;
    float m_afHaloUvRate[2] = {};
    IKBaseClass* m_pDiscA = nullptr;
    IKBaseClass* m_pDiscB = nullptr;
    float m_afSpare4[3] = {};
    std::uint8_t m_u8HaloAlpha = 0;
    IKBaseClass* m_pPowerNodeA = nullptr;
    IKBaseClass* m_pPowerNodeB = nullptr;
    float m_fPushRate = 0.0f;
    float m_fPushMaxRadius = 0.0f;
    IKBaseClass* m_pPowerNodeC = nullptr;
    float m_fPowerNodeCPeriod = 0.0f;
    float m_fFilterSpeed = 0.0f;
    float m_fFilterTargetA = 0.0f;
    float m_fFilterTargetB = 0.0f;
    CSFlashFxParams m_oFlashStart;
    float m_fPowerLightningTime = 0.0f;
    float m_fFadeAmplitudeA = 0.0f;
    float m_fFadeAmplitudeB = 0.0f;
    CKLightningRecord m_oLightningPower;
    IKBaseClass* m_pSoundList = nullptr;
    float m_fPowerSoundDelay = 0.0f;
    float m_fFadeBaseA = 0.0f;
    float m_fFadeBaseB = 0.0f;
    float m_fPowerFadeBack = 0.0f;
    float m_fSpare5 = 0.0f;
    // The 16-byte effect timer block, the effect flags and the four effect
    // activity bytes.
    float m_afFxTimers[4] = {};
    std::uint32_t m_uFxFlags = 0;
    std::uint8_t m_au8FxActive[4] = {};
    // The aura's scale aimed at, its rate per second and its current scale.
    float m_fAuraTarget = 1.0f;
    float m_fAuraRate = 0.5f;
    float m_fAuraScale = 1.0f;
    // The whirl bit (bit 1) of the spare object's flags.
    std::uint8_t m_u8Spare2Flags = 0;

    // The running effects.
    SRingParams m_oRing;
    struct SRisingMarker
    {
        float m_fTargetHeight = 0.0f;
        float m_fTopSpeed = 100.0f;
        float m_fSpeed = 0.0f;
        float m_fAcceleration = 0.0f;
        float m_fHeight = 0.0f;
        float m_fHoldTime = 0.0f;
        float m_fHoldStart = 0.0f;
        float m_fRiseHeight = 0.0f;
        std::uint8_t m_bRising = 1;
        std::uint8_t m_bFirstHold = 1;
        std::uint8_t m_bActive = 0;
    } m_oMarker;
    IKFx* m_pLightningAFx = nullptr;
    IKFx* m_pLightningBFx = nullptr;
    IKFx* m_pFlashActionFx = nullptr;
    IKFx* m_pFlashStartFx = nullptr;
    IKFx* m_pLightningPowerFx = nullptr;
    // The power-up: the levels seen (A when a fade or push last ended, B the
    // last level that relit the lightning), whether the fade-out runs and
    // whether the sequence runs.
    std::uint32_t m_uPowerSeenA = 0;
    std::uint32_t m_uPowerSeenB = 0;
    std::uint8_t m_bPowerFadeOut = 0;
    std::uint8_t m_bPowerRunning = 0;
    float m_fPowerLightningLeft = 0.0f;
    int m_iSparkleStep = 0;
    float m_fSparkleCountdown = 0.0f;
    float m_fHaloWidth = 0.0f;
    float m_fHaloHeight = 1.0f;
    float m_fHaloFadeTimer = 0.0f;
    std::uint8_t m_u8HaloAlphaNow = 0;
    float m_afHaloUv[2] = {};
    float m_fFadeTime = 0.0f;
    float m_fFadeValueA = 0.0f;
    float m_fFadeValueB = 0.0f;
    float m_fPushRadius = 0.0f;
    float m_fPowerNodeCTimer = 0.0f;
    float m_fPowerSoundTimer = 0.0f;
    // What the screen filter is given while the power-up tints the screen.
    CSFilterFxParams m_oPowerFilter;
    GfxMatrix* m_pHaloUvMatrix = nullptr;
    GfxMatrix* m_pPowerUvMatrix = nullptr;
    // The step of the last group frame (the ring's first radius).
    float m_fFrameDelta = 0.02f;

    // What the leader is offered this frame (the heroes' own searches fill
    // these): the two interaction queries' answers and the interaction kind,
    // a push-pull block (bit 0 it may be pushed, bit 1 pulled; 0 none), an
    // object to take, and whether a special action is offered here at all;
    // where the followers gather round the leader and whether they keep
    // their wide formation.
    bool m_abInteraction[2] = {};
    std::uint8_t m_u8InteractionKind = 0;
    std::uint8_t m_u8PushPull = 0;
    bool m_bObjectOffered = false;
    bool m_bSpecialActionHere = false;
    IKHook* m_pOfferedObject = nullptr;
    KV3d m_vGatheringPoint{};
    bool m_bWideFormation = false;
    // The reference position a held enemy is let go against, and the points
    // the heroes' fights hand the group: the last swing point and the last
    // slam (counted, so that each hand-off shows).
    KV3d m_vReferencePosition{};
    KV3d m_vSwingPoint{};
    KV3d m_vSlamPoint{};
    int m_iSwingPoints = 0;
    int m_iSlamPoints = 0;
    void TakeSwingPoint(const KV3d& a_rPoint)
    {
        m_vSwingPoint = a_rPoint;
        ++m_iSwingPoints;
    }
    void TakeSlamPoint(const KV3d& a_rPoint)
    {
        m_vSlamPoint = a_rPoint;
        ++m_iSlamPoints;
    }

    // The whirl's effects (the aura pairs by hero index, the action flash,
    // the two lightning strikes, the screen filter, the heroes' own whirl
    // effects), each recorded as "Trio.WhirlFx(<effect>,<hero>)". The aura,
    // flash and lightning requests run the group's effects; the filter and
    // the heroes' own effects are only recorded.
    enum class EWhirlFx : std::uint8_t
    {
        HeroFxOn,      // the hero's effects attached to it and on
        GroupFxOn,     // the hero's effects attached to the group and on
        FxOff,         // the hero's effects off
        HideAura,
        ShowAura,
        UpdateAura,    // at the point, turned by the value
        UpdateAuraForced,
        PlaceFx,       // halfway to the camera, turned by the value
        StartFlash,    // the value: its time
        ReleaseFlash,
        PlaceImpact,
        StartLightning, // the value: its duration
        StrikeA,       // the value: the draw; at the point
        StrikeB,
        StretchA,      // between the point and the second point
        ReleaseA,
        ReleaseB,
        FilterWhirl,
        FilterRestore,
        FilterPowerUp,
        ClearInterfaceFlag,
    };
    virtual void WhirlFx(EWhirlFx a_eFx, int a_iHero, float a_fValue, const KV3d& a_rPoint, const KV3d& a_rSecond);
    // Whether the action flash, strike A or strike B runs.
    virtual bool IsWhirlFxRunning(EWhirlFx a_eFx) const;
    // An enemy group hit by a whirl is handed the point its enemies
    // scatter to (recorded as "Trio.Scatter").
    virtual void ScatterEnemies(IKBaseClass* a_pEnemyGroup, const KV3d& a_rPoint);

private:
    IKFx* TakeFx(std::uint32_t a_uClassWord, void* a_pParams);
    void Strike(CKLightningRecord& a_rDesc, IKFx*& a_rpFx, float a_fValue, const KV3d& a_rTarget);
    void StartPowerUp();
    void RunPowerUp(float a_fDelta, float a_fNow);
    void StartPowerLightning();
    void PlacePowerLightning();
    void StepPowerLightning(float a_fDelta);
    void StartSparkles(int a_iStep);
    void StepSparkles(float a_fDelta);
    void StartHalo();
    void StepHalo(float a_fDelta, float a_fDirection, float a_fNow);
    void StepFade(float a_fDelta);
    void StartPush();
    void StepPush(float a_fDelta);
    void SetFadeValues(float a_fA, float a_fB);
    void FilterPowerUp(bool a_bOn);
    void DestroyUvMatrices();
    std::uint32_t PowerLevel() const;
    float PowerUpTime() const;
    // The camera service's ground height under a point (the point's own
    // height without a camera ground).
    float GroundHeightUnder(const KV3d& a_rPoint) const;

    IKHook* HeroAt(int a_iIndex) const
    {
        return a_iIndex >= 0 && a_iIndex < HeroCount ? m_apHero[a_iIndex] : nullptr;
    }
    int LeaderMode() const { return GetHeroMode(m_u8Leader); }
    bool TransferRecord(IKFile* a_pFile, int a_iKind, bool a_bRead);
    // The group's events and orders (family 0x48), by event.
    int OnFamily72(int a_iEvent, void* a_pParameter);
    // Events 11-15: both human heroes start down a slide path (see the
    // events' comment in the source). 2 without a slide path.
    int StartSlide(int a_iEvent, void* a_pParameter);
    // The level's path control (family 0x4E): 0, 3 when the leader takes
    // over its own motion, 1 for events 8-10 and past 0x13.
    int OnPathControl(int a_iEvent);
    // Whether a follower may be told to wait or follow; the order itself
    // (a refusal formats its diagnostic text with the follower's request).
    bool MayOrder(const IKHkTrio& a_rFollower) const;
    int OrderWaitOrFollow(IKHkTrio* a_pFollower, bool a_bWait, const char* a_pRefusal);
    // The tracker to go-marker (list 0) or jump-marker (list 1) n; a hero
    // teleported to teleport-marker n. 2 for an empty or missing slot.
    int OrderToMarker(int a_iList, int a_iIndex);
    int TeleportToMarker(int a_iHero, int a_iIndex);
    // A boat, ballista or stele announces itself (ignored while a vehicle
    // sequence runs); leaving it gives every hero its base mode 0.
    void AnnounceVehicle(IKBaseClass* a_pVehicle, std::uint32_t a_uKind);
    int LeaveVehicle();
    // The world position of a hero's node into a_rOut (the shared zero
    // vector without one).
    const KV3d& HeroPosition(int a_iHero, KV3d& a_rOut) const;

    // Copies of the node rows the position answers point at.
    mutable KV3d m_vLeaderPosition{};
    mutable KV3d m_vLeaderForward{};
    mutable KV3d m_vTrackerPosition{};
};

// The life of the heroes' group (5, 6): its frame runs the group's steps.
// Record (kind 0): the group life's record (12 bytes), whose group must be
// a heroes' group; other kinds read and write nothing.
class CKGrpTrioLife : public IKGroupLife
{
public:
    static constexpr int ClassId = 6;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKGroupLife::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassId() const override { return ClassId; }
    int GetGroupClassId() const override { return CKGrpTrio::ClassId; }
    // The group's own declaration with the same kind; kinds 0-3 also
    // register the life. 1.
    int DeclareSave(int a_iKind) override;
    // Nothing. 1.
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;

    void Start() override;
    void Restart() override;
    void Stop() override;
    void Pause() override {}
    void Resume() override {}
    void Update(IKTime* a_pTime) override;

    CKGrpTrio* GetTrio() const;
};

static_assert(CKGrpTrio::ClassWord == 772u && CKGrpTrio::TrioClassWord == 3332u && CKGrpTrioLife::ClassWord == 389u);
