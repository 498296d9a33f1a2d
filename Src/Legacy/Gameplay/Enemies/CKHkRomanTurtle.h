#pragma once

#include "Legacy/Gameplay/Enemies/IKHkSeizableEnemy.h"

#include <cstdint>

class CAnimatedNode;
class CAnimationDictionary;
class CKRomanTurtleCpnt;
class CKSoundDictionaryID;
struct CSPairContactLink;
struct CSProjectileContactLink;

// The base of the turtle formations (2, 89; class words 5698, 5634, 5122, 2
// and 12; abstract): one squad hook for a block of soldiers marching behind
// their shields. It follows its squad's orders through the steering step,
// opens and closes its soldiers' shields by the orders word's shield order
// (bits 0-2; 5 runs the component's timed pattern table with a warning
// phase), raises its approach and leave events around the heroes' leader,
// drives the formation node's march animation and its sounds, takes hits
// on its shield volumes (kind 3) and breaks apart at 0 hit points.
//
// Soldier masks: bit i for soldier i. The first (raised) mask opens a
// soldier (state 1, its volumes on, it can be hit); the second (lowered)
// mask warns it (state 2, about to open), and wins over the first.
//
// States: 0 advance, 1 broken (final: its update marks the hook finished),
// 2 hit (left when the hit animation has played out). Enemy flag bits:
// 1 broken, 2 hit, 5 hit again while hit, 6 the march animation plays
// backwards this frame.
//
// Sound list entries: 0, 5, 6, 7 march steps in rotation, 1 soldiers open,
// 2 hit, 3 and 8-10 break, 4 the warning loop. A shorter list plays nothing
// for the entries it lacks.
//
// Level record (kind 0) after the squad enemy's, 164 bytes: the formation
// animation list, the two soldier animation lists, the sound list, the intact
// and damaged formation nodes, the collision object, the hit, break and break
// centre effects, four hit and five break effect points, the two masks, the
// approach and leave events, the two debris kinds. Both formation nodes are
// required (Prepare fails without them).
class IKHkRomanTurtle : public IKHkSquadEnemy
{
public:
    static constexpr int ClassId = 89;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr std::int64_t RecordSize = 164;
    // Enemy flags.
    static constexpr std::uint32_t FlagBroken = 1u << 1;
    static constexpr std::uint32_t FlagHit = 1u << 2;
    static constexpr std::uint32_t FlagRestarted = 1u << 3;
    static constexpr std::uint32_t FlagHitAgain = 1u << 5;
    static constexpr std::uint32_t FlagReverse = 1u << 6;
    // Request flags (m_u8FormationFlags).
    static constexpr std::uint8_t RequestMarchStep = 1u << 0;
    static constexpr std::uint8_t RequestOpenSound = 1u << 1;
    static constexpr std::uint8_t RequestHitSound = 1u << 2;
    static constexpr std::uint8_t RequestCleared = 1u << 3;
    static constexpr std::uint8_t RequestWarningPlaying = 1u << 4;
    static constexpr std::uint8_t FlagForceAnims = 1u << 5;
    static constexpr std::uint8_t RequestClosedOrder = 1u << 6;
    static constexpr std::uint8_t RequestImmediate = 1u << 7;
    // Progress flags (m_u8ProgressFlags).
    static constexpr std::uint8_t ProgressDamageApplied = 1u << 0;
    static constexpr std::uint8_t ProgressHitEntered = 1u << 1;
    static constexpr std::uint8_t ProgressOpenRequested = 1u << 2;
    static constexpr std::uint8_t ProgressBreakSounds = 1u << 3;
    static constexpr std::uint8_t ProgressHeroNear = 1u << 5;
    // The most soldiers a pattern drives (the masks' width).
    static constexpr int MaxSoldiers = 16;
    static constexpr float AttackerMemory = 0.05f;
    static constexpr float AnimationBlendTime = 0.12f;
    static constexpr float DebrisSpeed = 15.0f;
    static constexpr int MessageStruckTurtle = 0x4C0E;
    static constexpr int MessageFlagsQuery = 0x4C01;
    static constexpr int MessageBreak = 0x4C13;
    static constexpr int MessageVolumes = 0x0302;
    // Sound list entries.
    static constexpr std::uint32_t SoundMarch = 0;
    static constexpr std::uint32_t SoundOpen = 1;
    static constexpr std::uint32_t SoundHit = 2;
    static constexpr std::uint32_t SoundBreak = 3;
    static constexpr std::uint32_t SoundWarning = 4;
    static constexpr std::uint32_t SoundCount = 11;
    // Formation animations: 0 standing, 1 marking time, 2 marching, 3 to the
    // side, 4 straight on, 5 hit.
    static constexpr std::uint8_t AnimationHit = 5;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHkSquadEnemy::IsKindOf(a_uClassWord);
    }
    // The squad member's answers, then 0x4C01 (the enemy flags into the
    // word) and 0x4C13 (the defeat told, the formation broken at its next
    // step). 0.
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    int Load(IKFile* a_pFile, int a_iKind) override;
    // Init, the formation nodes checked and hung under the hook's node, the
    // soldiers and volumes placed and hung there, the sounds bound to it.
    int Prepare(int a_iKind) override;
    void Init(int a_iArgument) override;
    void Restart() override;
    void ReadBackNode() override;
    void Deactivate() override;
    // Sounds 0-10 stopped.
    void SuspendSounds() override;
    std::uint8_t ChooseState() override;
    int OnState0(int a_iPhase, int a_iArgument) override;
    int OnState1(int a_iPhase, int a_iArgument) override;
    int OnState2(int a_iPhase, int a_iArgument) override;
    // The frame: the ground move (without the formation's own collision
    // object), the state step, then, unless broken, the shield pattern, the
    // approach check, the formation animation and the soldiers; the sounds
    // asked for; the hitter slots' timers.
    void UpdateStep() override;

    // The formation's own parts, filled by each kind.
    virtual void AttachNodes() {}
    virtual CAnimatedNode* const* GetSoldierNodes() const { return nullptr; }
    // The number of soldier slots the kind has.
    virtual int GetSoldierSlots() const { return 0; }
    virtual void SetupVolumes() {}
    virtual void AttachVolumes() {}
    virtual void DisableSoldierVolumes() {}
    virtual void EnableBodyVolumes() {}
    virtual void DisableBodyVolumes() {}
    virtual void UpdateSoldierPoses() {}
    virtual void UpdateSoldierAnims() {}
    virtual void PlayRequestedSounds();
    virtual void SetHidden(bool a_bHidden);

    // The soldiers the pattern drives: the component's count, at most the
    // kind's slots and the masks' width.
    int GetSoldierLimit() const;
    // The shield orders, the approach check and the formation animation of
    // one step.
    void RunShieldPattern();
    void CheckApproach();
    void DriveFormationAnimation();
    // A hit of a hitting volume: remembered for AttackerMemory seconds in
    // one of two slots; true when it is a new hit.
    bool RememberAttacker(const IKBaseClass* a_pAttacker);
    void RegisterHit(std::uint8_t a_u8Damage);
    // The formation messages 0x0300 (attack contacts on shield volumes) and
    // 0x0301 (projectile contacts).
    // False when a call destroyed the turtle (KWalkContacts).
    [[nodiscard]] bool OnAttackContacts(const CSPairContactLink* a_pContacts);
    void OnProjectileContacts(const CSProjectileContactLink* a_pContacts);
    const CKRomanTurtleCpnt* GetTurtleCpnt() const;
    // The formation node shown now (the damaged one once shown).
    CSGLeaf* GetShownNode() const;

    CAnimationDictionary* m_pFormationAnims = nullptr;
    CAnimationDictionary* m_pSoldierAnimsA = nullptr;
    CAnimationDictionary* m_pSoldierAnimsB = nullptr;
    CKSoundDictionaryID* m_pSounds = nullptr;
    CSGLeaf* m_pIntactNode = nullptr;
    CSGLeaf* m_pBrokenNode = nullptr;
    IKBoundingVolume* m_pFormationCollision = nullptr;
    // The hit effect, the break effect and the break centre effect.
    INodeFx* m_apFx[3] = {};
    KV3d m_av3HitFxPoints[4] = {};
    KV3d m_av3BreakFxPoints[5] = {};
    std::uint16_t m_u16RaisedMask = 0;
    std::uint16_t m_u16LoweredMask = 0;
    std::uint16_t m_u16ApproachEvent = 0xFFFF;
    std::uint16_t m_u16LeaveEvent = 0xFFFF;
    IKBaseClass* m_apDebris[2] = {};
    std::uint8_t m_u8FormationFlags = 0;
    std::uint8_t m_u8ProgressFlags = 0;
    std::uint8_t m_u8PendingDamage = 0;
    std::uint8_t m_u8WantedAnim = 0;
    std::uint8_t m_u8CurrentAnim = 2;
    std::uint16_t m_u16PatternIndex = 0;
    float m_fPatternTimer = 0.0f;
    float m_fWarningTimer = 0.0f;
    float m_fFrameTime = 0.0f;
    float m_fMarchTimer = 0.0f;
    const IKBaseClass* m_apAttackers[2] = {};
    float m_afAttackerTimers[2] = {};

protected:
    // Helpers of the kinds. A soldier's state from the masks (0 closed, 1
    // open, 2 warned).
    std::uint8_t SoldierState(int a_iSoldier) const;
    // One soldier's animation step: the time advanced while its state stays
    // (and no refresh is asked), else the state's pair of the list started
    // with the phase kept and the state remembered.
    void AnimateSoldier(CAnimatedNode* a_pClone, const CAnimationDictionary* a_pList, std::uint8_t a_u8State,
                        std::uint8_t& a_ru8Previous) const;
    // The clone shown, started on the list's first pair without blending.
    static void RestartSoldier(CAnimatedNode* a_pClone, const CAnimationDictionary* a_pList);
    // A leaf taken from its parent and hung under the hook's node, turned
    // about the vertical axis by a_fDegrees (0: kept) with its position kept.
    void HangUnderNode(CSGLeaf* a_pLeaf, float a_fDegrees = 0.0f);
    // A volume given its owner (this), kind, place in the node's space and
    // extents (its radius their length); a sphere only its radius.
    void PlaceVolume(IKBoundingVolume* a_pVolume, std::uint8_t a_u8Kind, const KV3d& a_rPosition,
                     const KV3d& a_rExtents);
    void PlaceSphere(IKBoundingVolume* a_pSphere, float a_fRadius);

private:
    void ChooseMarchAnimation();
    void TakeHitDamage();
    void FireHitEffect();
    void CheckDamagedLook();
    // False when the squad's answer destroyed the turtle: touch nothing of
    // it then.
    [[nodiscard]] bool BreakApart();
    void ReleaseBonuses();
    void LaunchDebris();
};

// The pyramidal turtle (2, 125; class word 8002): nine soldiers in three
// layers (0 the top, 1-4 the middle ring, 5-8 the bottom ring), a hit and a
// wall box per layer, a box per soldier and a sphere round the formation.
//
// Level record (kind 0) after the turtle's, 320 bytes: the three layer hit
// boxes, the three wall boxes, the nine soldier boxes, the outer sphere,
// the soldiers' box centres and half sizes (nine triples each), the nine
// soldier nodes and the lower soldiers' animation set.
//
// Messages: the turtle's, then 0x0C0A as the enemy with a third word of 0,
// 0x0300 (a layer hit box struck: damage 1, or the component's power-up
// damage while the player's power-up runs), 0x0301 (a projectile of a special attack:
// the component's special damage) and 0x0302 (the outer
// sphere into the parameter). Answers 0.
class CKHkPyramidalTurtle : public IKHkRomanTurtle
{
public:
    static constexpr int ClassId = 125;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr int SoldierCount = 9;
    static constexpr int LayerCount = 3;
    static constexpr std::int64_t RecordSize = 4 * (3 + 3 + 9 + 1) + 12 * 9 * 2 + 4 * 9 + 4;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHkRomanTurtle::IsKindOf(a_uClassWord);
    }
    void Clear() override { IKHkRomanTurtle::Clear(); }
    int GetClassId() const override { return ClassId; }
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    int Load(IKFile* a_pFile, int a_iKind) override;
    void Restart() override;
    void ReadBackNode() override;

    void AttachNodes() override;
    CAnimatedNode* const* GetSoldierNodes() const override { return m_apSoldierNodes; }
    int GetSoldierSlots() const override { return SoldierCount; }
    void SetupVolumes() override;
    void AttachVolumes() override;
    void DisableSoldierVolumes() override;
    void EnableBodyVolumes() override;
    void DisableBodyVolumes() override;
    void UpdateSoldierPoses() override;
    void UpdateSoldierAnims() override;
    void SetHidden(bool a_bHidden) override;

    void EnableSoldierBox(int a_iSoldier);
    void DisableSoldierBox(int a_iSoldier);
    void EnableSoldierBoxes();

    std::uint8_t m_au8SoldierPose[SoldierCount] = {};
    std::uint8_t m_au8ShownPose[SoldierCount] = {};
    float m_afSoldierX[SoldierCount] = {};
    float m_afSoldierY[SoldierCount] = {};
    float m_afSoldierZ[SoldierCount] = {};
    float m_afSoldierHalfX[SoldierCount] = {};
    float m_afSoldierHalfY[SoldierCount] = {};
    float m_afSoldierHalfZ[SoldierCount] = {};
    IKBoundingVolume* m_pOuterSphere = nullptr;
    IKBoundingVolume* m_apLayerHitBoxes[LayerCount] = {};
    IKBoundingVolume* m_apLayerWallBoxes[LayerCount] = {};
    IKBoundingVolume* m_apSoldierBoxes[SoldierCount] = {};
    CAnimatedNode* m_apSoldierNodes[SoldierCount] = {};
    CAnimationDictionary* m_pLowerAnimSet = nullptr;
};

static_assert(IKHkRomanTurtle::ClassWord == 5698u && CKHkPyramidalTurtle::ClassWord == 8002u);
