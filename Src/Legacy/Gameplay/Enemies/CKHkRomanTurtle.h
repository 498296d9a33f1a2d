#pragma once

#include "Legacy/Gameplay/Enemies/IKHkSeizableEnemy.h"

#include <cstdint>

class CAnimatedNode;
class CAnimationDictionary;
class CKRomanTurtleCpnt;
class CKSoundDictionaryID;

// The base of the turtle formations (2, 89; class words 5698, 5634, 5122, 2
// and 12; abstract): one squad hook for a block of soldiers behind their
// shields. Two soldier masks (bit i soldier i): raised soldiers show pose 1
// and can be hit, lowered ones pose 2. States 0 normal, 1 dead, 2 hit:
// entering the hit takes the pending damage from the hit points (not below
// 0) and shows the broken model from half the component's maximum; at 0
// the formation is beaten and dead.
//
// In this form the formation holds its place: it does not march along its
// squad's path, open its shields by pattern or play its sounds.
//
// Level record (kind 0) after the squad enemy's, 164 bytes: the formation
// animation list, the two soldier animation sets, the sound list, the intact
// and broken model nodes, the collision object, three effects, four hit and
// five break effect points, the raised and lowered masks, the approach and
// leave events, the two debris kinds.
class IKHkRomanTurtle : public IKHkSquadEnemy
{
public:
    static constexpr int ClassId = 89;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr std::int64_t RecordSize = 164;
    static constexpr std::uint32_t FlagHit = 1u << 2;
    static constexpr std::uint32_t FlagHitAgain = 1u << 5;
    static constexpr std::uint8_t FlagForceAnims = 1u << 5;
    static constexpr std::uint8_t FlagDead = 1u << 0;
    static constexpr float AttackerMemory = 0.05f;
    static constexpr int MessageStruckTurtle = 0x4C0E;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHkSquadEnemy::IsKindOf(a_uClassWord);
    }
    int Load(IKFile* a_pFile, int a_iKind) override;
    // Init, then the sub-nodes and volumes hung on the hook's node.
    int Prepare(int a_iKind) override;
    void Restart() override;
    std::uint8_t ChooseState() override;
    int OnState0(int a_iPhase, int a_iArgument) override;
    int OnState1(int a_iPhase, int a_iArgument) override;
    int OnState2(int a_iPhase, int a_iArgument) override;

    // The formation's own parts, filled by each kind.
    virtual void AttachNodes() {}
    virtual CAnimatedNode* const* GetSoldierNodes() const { return nullptr; }
    virtual void SetupVolumes() {}
    virtual void AttachVolumes() {}
    virtual void DisableSoldierVolumes() {}
    virtual void EnableBodyVolumes() {}
    virtual void DisableBodyVolumes() {}
    virtual void UpdateSoldierPoses() {}
    virtual void UpdateSoldierAnims() {}
    virtual void SetHidden(bool a_bHidden);

    // A hit of an attacking volume: remembered for AttackerMemory seconds
    // in one of two slots; true when it is a new hit.
    bool RememberAttacker(const IKBaseClass* a_pAttacker);
    void RegisterHit(std::uint8_t a_u8Damage);
    const CKRomanTurtleCpnt* GetTurtleCpnt() const;

    CAnimationDictionary* m_pFormationAnims = nullptr;
    CAnimationDictionary* m_pSoldierAnimsA = nullptr;
    CAnimationDictionary* m_pSoldierAnimsB = nullptr;
    CKSoundDictionaryID* m_pSounds = nullptr;
    CSGLeaf* m_pIntactNode = nullptr;
    CSGLeaf* m_pBrokenNode = nullptr;
    IKBoundingVolume* m_pFormationCollision = nullptr;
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
    std::uint16_t m_u16PatternIndex = 0;
    const IKBaseClass* m_apAttackers[2] = {};
    float m_afAttackerTimers[2] = {};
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

private:
    void OnContacts(void* a_pContacts, bool a_bSpecial);
    // A contact of a special attack (a volume of kind 7 or 8, or flagged
    // 0x10): the component's special damage.
    void OnSpecialContact(const IKBoundingVolume* a_pOther);
    void OnProjectileContacts(void* a_pContacts);
};

// The other formations' identities (their soldiers and volumes are not
// built): the turtle base under their classes.
template <int TClassId> class CKTRomanTurtle : public IKHkRomanTurtle
{
public:
    static constexpr int ClassId = TClassId;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHkRomanTurtle::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
};
using CKHkTriangularTurtle = CKTRomanTurtle<90>;
using CKHkSquareTurtle = CKTRomanTurtle<110>;
using CKHkDonutTurtle = CKTRomanTurtle<124>;

static_assert(IKHkRomanTurtle::ClassWord == 5698u && CKHkPyramidalTurtle::ClassWord == 8002u &&
              CKHkSquareTurtle::ClassWord == 7042u && CKHkDonutTurtle::ClassWord == 7938u &&
              CKHkTriangularTurtle::ClassWord == 5762u);
