#pragma once

#include "Legacy/Core/KMath.h"
#include "Legacy/Gameplay/Enemies/KEnemySupport.h"
#include "Legacy/Gameplay/Framework/CKMsgAction.h"
#include "Legacy/Gameplay/Framework/IKGroup.h"
#include "Legacy/Gameplay/Framework/IKGroupLife.h"
#include "Legacy/Gameplay/Framework/IKHook.h"
#include "Legacy/Services/Collision/KCollisionRecords.h"

#include <cstdint>
#include <vector>

class CKChoreoKey;
class CKChoreography;
class CKEnemyCpnt;
class IKHkEnemy;
class IKTime;
struct CSMarker;
struct GfxMatrix;

// The base of the scripted squads (4, 18; class words 1156, 382, 4 and 12):
// a group that answers messages through its message-action table. The entry
// in force (m_uMsgEntry) is a state of the table; a message runs, for every
// response of the entry that names it, its actions in order through DoAction,
// each response stopping at its first action that answers false.
//
// Level record (kind 0), after the group record: the entry in force, the
// table (category 12, 24). Save: the same for kind 0.
class CKGrpBaseSquad : public IKGroup<IKHook>
{
public:
    static constexpr int ClassId = 18;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr int GroupKind = 1;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKGroup<IKHook>::IsKindOf(a_uClassWord);
    }
    void Clear() override { ClearGroup(); }
    int GetClassId() const override { return ClassId; }
    int GetParentClassId() const override { return 1; }
    // 0 when some response named the message, 1 otherwise.
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    // Kinds 4-6: the group's declaration only; others register the squad
    // first, and kind 0 declares the table too.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;
    virtual int GetGroupKind() const { return GroupKind; }

    // One action of a response (its code the kind, its parameters the
    // arguments): false stops the response.
    virtual bool DoAction(const CKMsgAction::SResponse& a_rAction);
    // The hooks of the list (operators 0 and 1) or its live ones (2-5)
    // compared with v: 0 v = c, 1 v != c, 2 c < v, 3 c <= v, 4 c > v,
    // 5 c >= v; other operators false.
    bool CompareMemberCount(std::int32_t a_iValue, std::uint32_t a_uOperator);
    // The word sent as a message to every hook of the list.
    void SendToMembers(int a_iMessage);
    // The entry in force becomes a_uEntry when the table has it.
    bool SelectEntry(std::uint32_t a_uEntry);

    // The comparison of a count c with v by operator o (false past 5).
    static bool Compare(std::int64_t a_iCount, std::int64_t a_iValue, std::uint32_t a_uOperator);

    std::uint32_t m_uMsgEntry = 0;
    CKMsgAction* m_pMsgActions = nullptr;

protected:
    bool LoadBaseRecord(IKFile* a_pFile);
    void SaveBaseRecord(IKFile* a_pFile);
};

// A pool entry of a squad: where it takes members, the component it lends
// them, the run of its members in play in the squad's hook list, and the
// counts of the take.
struct CSSquadPool
{
    IKBaseGroup* m_pPool = nullptr;
    CKEnemyCpnt* m_pCpnt = nullptr;
    IKHook* m_pFirstInPlay = nullptr;
    std::uint32_t m_uWord = 0;
    std::uint8_t m_u8Byte = 0;
    std::uint8_t m_u8InPlay = 0;
    std::uint8_t m_au8Counters[2] = {};
    std::uint16_t m_u16Taken = 0;
    // Negative: no limit.
    std::int16_t m_i16Max = -1;

    // Whether one more may be taken (the limit only).
    bool HasRoom() const { return m_i16Max < 0 || int(m_u16Taken) < int(m_i16Max); }
};

// A marker with a byte.
struct CSSquadMarker
{
    const CSMarker* m_pMarker = nullptr;
    std::uint8_t m_u8Byte = 0;
};

// A squad that places members (4, 24; class words 1540, 1156, 382, 4 and
// 12): two frames (the second's translation is the squad's centre), its
// choreographies and their keys, markers, target and face points, a zone and
// an activation box, and the pools it takes its members from.
//
// Squad flags: bit 1 members in play; bits 2-4 the kind of target the
// members head for (1 the fixed point, 2 the target hook, 4 the target
// marker); bits 5-7 the kind of point they face (2 the second hook, 4 the
// second marker); bits 9-12 the formation number; bit 13 cleared when the
// enemy group starts.
//
// Level record (kind 0), after the group record: the base squad's two
// fields, the two frames (4 rows of 3 floats), a word, the fixed point, the
// target hook and marker, the second hook and marker, the zone and the
// activation box (each centre then half-sizes), the choreography in force,
// the choreographies (count, then the references as one run), the keys
// (count, then the references), two marker lists (count, then index and
// byte each), a marker list (count, then indices), four words, the flags,
// the leader pool, the pools (count, then pool, component, byte, maximum,
// number in play, first hook in play), the event bit, the start time, the
// start byte and a word. Every count is checked against the bytes left
// before room is claimed; a choreography, leader pool or choreography in
// force naming none of the squad's fails the load. Save: kind 0 the same.
class CKGrpSquad : public CKGrpBaseSquad
{
public:
    static constexpr int ClassId = 24;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr std::uint32_t BaseSquadClassWord = CKGrpBaseSquad::ClassWord;
    static constexpr std::uint16_t FlagInPlay = 1u << 1;
    static constexpr std::uint16_t FlagEnemyGroupStart = 1u << 13;
    static constexpr int TargetShift = 2;
    static constexpr int FaceShift = 5;
    static constexpr std::uint16_t NoEventBit = 0xFFF8;
    static constexpr std::uint32_t ListCapacity = 5;
    static constexpr std::uint32_t PoolCapacity = 3;

    CKGrpSquad();
    ~CKGrpSquad() override;
    CKGrpSquad(const CKGrpSquad&) = delete;
    CKGrpSquad& operator=(const CKGrpSquad&) = delete;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || CKGrpBaseSquad::IsKindOf(a_uClassWord);
    }
    // Both lists emptied and both frames destroyed.
    void Clear() override;
    int GetClassId() const override { return ClassId; }
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;
    // The level's script picks which pools count toward the enemies to
    // beat: 0x0D17 every pool, 0x0D17 + k pool k - 1 when the squad has k
    // pools (0 for both, the table not asked); other messages as the base.
    int OnMessage(int a_iMessage, void* a_pParameter) override;

    static constexpr int MessageCountAll = 0x0D17;
    static constexpr int MessageCountLastPool = 0x0D1F;

    // The activation: the pending start taken, the state 254 (no pool
    // counted until the script picks them).
    virtual void Activate();
    // The members given back to their pools; no member in play.
    virtual void Deactivate();
    // One legacy frame: the members stand at the current key's places
    // around the second frame.
    virtual void Update(IKTime* a_pTime);
    virtual void Restart();
    // The members stand at the current key's places (key place through the
    // second frame) facing the key's direction, members past its places at
    // the frame facing its way; the key's flags give every member its
    // orders (order bits 0-2 from key bits 3-5, movement bits 3-4 from key
    // bits 6-7).
    virtual void PlaceMembers();
    // Every member back in its pool (component cleared, node hidden).
    virtual void ReleaseMembers();
    // Whether the active hero is inside the zone.
    virtual bool TestZone();

    // The hook joins the squad in play (Algorithms of the squads of enemies).
    virtual void AddMember(IKHook* a_pHook, int a_iFlag);
    virtual void RemoveMember(IKHook* a_pHook);
    // Members counted beaten without a fight: n from a pool (-1 a random
    // one with room), bonuses dropped at the point when given. The number
    // discounted.
    virtual int DiscountMembers(int a_iCount, int a_iPool, const KV3d* a_pPoint);
    // 0 while no member is in play; for a pool its members in play that are
    // not lost, for another index the squad's hooks that are not lost.
    virtual std::uint32_t CountLiveMembers(int a_iPool);
    // The live count plus the pool entry's two counters (every entry's for
    // an index outside the pools).
    virtual std::uint32_t CountMembers(int a_iPool);
    // Neither bits 17, 18, 20, 21 nor 22 of the enemy flags.
    virtual bool IsUsableMember(IKHook* a_pHook);
    // The point the members head for; false without one.
    virtual bool GetTargetPoint(KV3d& a_rPoint);

    // The number taken from one pool, or with -1 from every pool.
    std::uint32_t CountTotal(int a_iPool) const;
    // One member from pool p: the pool's first free hook, lent the entry's
    // component, moved into the squad. None (nothing changes) when the pool
    // has no free hook or its maximum is reached.
    IKHook* TakeFromPool(int a_iPool);
    // The action operations.
    void PlayChoreography(std::int64_t a_iChoreo);
    void TargetHook(IKHook* a_pHook);
    void TargetMarker(const CSMarker* a_pMarker);
    void FaceHook(IKHook* a_pHook);
    void UseMarkerB(const CSMarker* a_pMarker);
    void SetWords(std::uint32_t a_uA, std::uint32_t a_uB);
    void MoveFrameTo(const CSMarker* a_pMarker);
    void RaiseEvent();
    void ClearTargetHook();
    void ClearFaceHook();
    // The key of the current step, or none.
    CKChoreoKey* GetCurrentKey();
    // The centre: the translation of the second frame.
    KV3d GetCentre() const;
    // Whether the index names a pool of the squad.
    bool IsPool(int a_iPool) const { return a_iPool >= 0 && std::size_t(a_iPool) < m_vPools.size(); }
    // The leader: the first hook in play of the leader pool.
    IKHook* GetLeader() const;

    GfxMatrix* m_pFrameA = nullptr;
    GfxMatrix* m_pFrameB = nullptr;
    std::uint32_t m_uChoreo = 0;
    std::vector<CKChoreography*> m_vChoreographies;
    std::vector<CKChoreoKey*> m_vChoreoKeys;
    std::vector<CSSquadMarker> m_vMarkersA;
    std::vector<CSSquadMarker> m_vMarkersB;
    std::vector<const CSMarker*> m_vMarkers;
    KV3d m_v3Point{};
    IKHook* m_pTargetHook = nullptr;
    const CSMarker* m_pTargetMarker = nullptr;
    IKHook* m_pTargetHook2 = nullptr;
    const CSMarker* m_pTargetMarker2 = nullptr;
    // The path-finding node the squad leads its members to (-1 none): a
    // member's path following ends once it reaches it.
    std::int16_t m_i16GoalNode = -1;
    std::int16_t m_i16GoalNode2 = -1;
    std::uint32_t m_uWordA = 0;
    std::uint32_t m_uWordB = 0;
    std::uint32_t m_uWordA2 = 0;
    std::uint32_t m_uWordB2 = 0;
    std::uint32_t m_uWordC = 0;
    std::uint32_t m_uWordD = 0;
    std::uint32_t m_uWordE = 0;
    KV3d m_v3Centre{};
    CSGroundContact m_oGround;
    CSBox m_oZone;
    CSBox m_oZone2;
    float m_fTimer = 0.0f;
    float m_fIdleTime = 0.0f;
    float m_fStartTime = 0.0f;
    std::uint16_t m_u16EventBit = 0xFFFF;
    std::uint16_t m_u16SquadWord2 = 0;
    std::vector<CSSquadPool> m_vPools;
    std::int8_t m_i8LeaderPool = -1;
    std::uint8_t m_u8SquadByte = 255;
    std::uint16_t m_u16SquadFlags = 0;
    std::uint8_t m_u8SquadState = 0;
    std::uint8_t m_u8PendingStart = 0;
    std::uint8_t m_u8StartByte = 0;
    // Set while the level is frozen (a clue man's dialogue).
    bool m_bFrozen = false;
    // The frame delta of the last update.
    float m_fLastDelta = 0.0f;

protected:
    bool LoadSquadRecord(IKFile* a_pFile);
    void SaveSquadRecord(IKFile* a_pFile);
    // The hooks in play of a pool, in list order (the run ends at the list's
    // end).
    template<class TFn>
    void ForPoolMembers(const CSSquadPool& a_rPool, TFn&& a_fn) const
    {
        IKHook* pHook = a_rPool.m_pFirstInPlay;
        for (std::uint32_t i = 0; i < a_rPool.m_u8InPlay && pHook; ++i, pHook = pHook->m_pNextHook)
            a_fn(pHook);
    }

private:
    void DestroyFrames();
};

// A squad of enemies (4, 26; class words 1668, 1540, 1156, 382, 4 and 12):
// the action table, the conditions checked at the end of each update and
// the engage and disengage radii. Record: the squad's (kind 0 only), then
// for every kind the two radii; Save writes the two radii for every kind.
class CKGrpSquadEnemy : public CKGrpSquad
{
public:
    static constexpr int ClassId = 26;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr int GroupKind = 39;
    static constexpr int ConditionCount = 39;
    static constexpr int MessageFirstCondition = 0x4D00;
    static constexpr int MessageLeaderLost = 0x4D07;
    static constexpr int MessageMemberBeaten = 0x4D09;
    static constexpr int MessageStopped = 0x4D17;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || CKGrpSquad::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    int GetGroupKind() const override { return GroupKind; }
    // 0x4D09 also tells the squad 0x4D07 when its leader is lost.
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;
    // Kinds 1 and 9 take their hook, 2, 10 and 13 their marker, only from a
    // parameter that holds one (none otherwise).
    bool DoAction(const CKMsgAction::SResponse& a_rAction) override;
    // The squad's update, then the conditions.
    void Update(IKTime* a_pTime) override;
    // Each condition named by the entry in force evaluated once; a true one
    // sends the squad its message.
    void CheckConditions();

    // a within r of b on the ground plane.
    static bool WithinFlat(const KV3d& a_rA, const KV3d& a_rB, float a_fRadius);
    // a within r of b in space (each axis, then the squared distance).
    static bool WithinSphere(const KV3d& a_rA, const KV3d& a_rB, float a_fRadius);

    std::uint32_t m_uSquadEnemyWord = 0;
    float m_fEngageRadius = 0.0f;
    float m_fDisengageRadius = 0.0f;

private:
    // The condition's message, or 0 when it sends none.
    int EvaluateCondition(int a_iCondition);
};

// A base squad of enemies without placing (4, 41; class words 2628, 1156,
// 382, 4 and 12). Record (kind 0): the base squad's, then two words. Save:
// kind 0 the base squad's fields; every kind the two words.
class CKGrpBaseSquadEnemy : public CKGrpBaseSquad
{
public:
    static constexpr int ClassId = 41;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || CKGrpBaseSquad::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;

    std::uint32_t m_uBaseWordA = 0;
    std::uint32_t m_uBaseWordB = 0;
};

// The squads' lives (5, 8 / 13 / 14 / 18): the group life's record; their
// cycle does nothing (the enemy group drives the squads). Kinds 4-6 forward
// the declaration to the group only; others register the life first.
template<int TClassId, class TGroup>
class CKTSquadLife : public IKGroupLife
{
public:
    static constexpr int ClassId = TClassId;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override;
    void Clear() override {}
    int GetClassId() const override { return ClassId; }
    int GetGroupClassId() const override { return TGroup::ClassId; }
    int DeclareSave(int a_iKind) override;
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile* a_pFile, int a_iKind) override { return IKGroupLife::Load(a_pFile, a_iKind); }
    void Start() override {}
    void Restart() override {}
    void Stop() override {}
    void Pause() override {}
    void Resume() override {}
    void Update(IKTime*) override {}
};

using CKGrpBaseSquadLife = CKTSquadLife<8, CKGrpBaseSquad>;
using CKGrpSquadLife = CKTSquadLife<13, CKGrpSquad>;
using CKGrpSquadEnemyLife = CKTSquadLife<14, CKGrpSquadEnemy>;
using CKGrpBaseSquadEnemyLife = CKTSquadLife<18, CKGrpBaseSquadEnemy>;

static_assert(CKGrpBaseSquad::ClassWord == 1156u && CKGrpSquad::ClassWord == 1540u &&
              CKGrpSquadEnemy::ClassWord == 1668u && CKGrpBaseSquadEnemy::ClassWord == 2628u);
static_assert(CKGrpBaseSquadLife::ClassWord == 517u && CKGrpSquadLife::ClassWord == 837u &&
              CKGrpSquadEnemyLife::ClassWord == 901u && CKGrpBaseSquadEnemyLife::ClassWord == 1157u);
