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

// The next member of a squad member's chain (none for a hook that is not an
// enemy).
IKHook* KSquadNextMember(const IKHook* a_pHook);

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
    // The group's checks; a stored mode at or past the table's mode count
    // fails.
    int Prepare(int a_iKind) override;
    virtual int GetGroupKind() const { return GroupKind; }

    // One action of a response (its code the kind, its parameters the
    // arguments): false stops the response.
    virtual bool DoAction(const CKMsgAction::SResponse& a_rAction);
    // The hooks of the list (operators 0 and 1) or its live ones (2-5)
    // compared with v: 0 v = c, 1 v != c, 2 c < v, 3 c <= v, 4 c > v,
    // 5 c >= v; other operators false.
    bool CompareMemberCount(std::int32_t a_iValue, std::uint32_t a_uOperator);
    // The message (its low 16 bits; a squad's the whole word) sent with no
    // parameter to every hook of the list (IKBaseGroup::WalkHooks: a hook
    // that left the list before its turn is not told, one that joined
    // waits). False when an answer released or destroyed the squad: the
    // caller touches nothing of it then.
    [[nodiscard]] virtual bool SendToMembers(int a_iMessage);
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

// A member slot of a squad: the pool it takes members from, the component
// it lends them, the chain of its members (through their next-member
// field), and its counters: m_u8Byte the initial count, m_u8InPlay the live
// members (while the squad is inactive: the members to spawn at its
// activation), m_au8Counters the pending (waiting for a spawn point) and
// queued (waiting for a random point off camera) members, m_u16Taken the
// members spawned so far and m_i16Max the most it may ever spawn.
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

    static constexpr int Pending = 0;
    static constexpr int Queued = 1;

    // Whether one more may be taken (the limit only).
    bool HasRoom() const { return m_i16Max < 0 || int(m_u16Taken) < int(m_i16Max); }
    // The room left below the limit after the members given (a large number
    // without a limit; negative when past it).
    int RoomAfter(int a_iReserved) const { return m_i16Max < 0 ? 0x7FFFFFFF : int(m_i16Max) - int(m_u16Taken) - a_iReserved; }
};

// A marker with a slot index (entry and spawn points).
struct CSSquadMarker
{
    const CSMarker* m_pMarker = nullptr;
    std::uint8_t m_u8Byte = 0;
};

// What a squad reads of the camera: its position, target, view direction,
// axes, field of view (degrees) and frustum planes (none without them).
struct CSSquadView
{
    KV3d m_v3Eye{};
    KV3d m_v3Target{};
    KV3d m_v3Direction{0.0f, 0.0f, 1.0f};
    KV3d m_v3Right{1.0f, 0.0f, 0.0f};
    KV3d m_v3Up{0.0f, 1.0f, 0.0f};
    float m_fFov = 60.0f;
    // Six planes (normal, d), a point inside when n . p + d <= 0; without
    // them every sphere counts as seen.
    bool m_bPlanes = false;
    float m_afPlanes[6][4] = {};
};

// A squad (4, 24; class words 1540, 1156, 382, 4 and 12) commands a band of
// enemy hooks through an invisible anchor (m_pFrameB; m_pFrameA is the
// anchor it starts from): the anchor walks toward a goal over the
// path-finding grid and turns by the current choreography key, whose
// positions give every member its target. Members come from the slots'
// pools at activation, from spawn points chosen against the camera, from a
// random point off camera or at once by script, and go back to them when
// defeated or when the squad deactivates.
//
// Fields (the level record's order): m_uWordC the direction floor,
// m_v3Point the fixed goal point, m_pTargetHook/m_pTargetMarker the goal
// hook and marker, m_pTargetHook2/m_pTargetMarker2 the look hook and
// marker, m_oZone the goal zone, m_oZone2 the squad zone, m_vMarkersA the
// entry points, m_vMarkersB the spawn points, m_vMarkers the watch markers,
// m_uWordA/m_uWordB the default move and turn speeds (m_uWordA2/m_uWordB2
// the current ones), m_uWordD the arrival radius, m_uWordE the members in
// place, m_fTimer the countdown, m_fStartTime the reset delay, m_u16EventBit
// and m_u16SquadWord2 the first and second event ids, m_u8SquadState the
// counted slot (0xFF every slot, 0xFE none), m_u8SquadByte the path agent
// (255 none), m_u8PendingStart the freeze request, m_u8StartByte the
// initial freeze, m_v3Centre and m_i16GoalNode the anchor's path location.
// The float fields stored as words hold the float's bits.
//
// Squad flags: bit 1 active; bits 2-4 the goal kind; bits 5-7 the look kind
// (0 none, 1 the fixed point, 2 the hook, 3 the camera, 4 the marker, 5 the
// active hero); bits 9-12 the formation number; bit 13 frozen.
//
// Level record (kind 0), after the group record: the base squad's two
// fields, the two frames (4 rows of 3 floats), the direction floor, the
// fixed point, the goal hook and marker, the look hook and marker, the two
// zones (each centre then half-sizes), the choreography in force, the
// choreographies (count, then the references as one run), the keys (count,
// then the references), the entry and spawn points (count, then index and
// slot each), the watch markers (count, then indices), four words, the
// flags, the leader slot, the slots (count, then pool, component, initial
// count, limit, live, first member), the first event id, the reset delay,
// the initial freeze and the second event id. Every count is checked
// against the bytes left before room is claimed; a leader slot or
// choreography in force naming none of the squad's fails the load, and
// Prepare fails choreographies whose keys are not in the key list. Save:
// kind 0 the same.
class CKGrpSquad : public CKGrpBaseSquad
{
public:
    static constexpr int ClassId = 24;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr std::uint32_t BaseSquadClassWord = CKGrpBaseSquad::ClassWord;
    static constexpr std::uint16_t FlagInPlay = 1u << 1;
    static constexpr std::uint16_t FlagFrozen = 1u << 13;
    static constexpr int TargetShift = 2;
    static constexpr int FaceShift = 5;
    static constexpr std::uint16_t NoEventBit = 0xFFF8;
    static constexpr std::uint32_t ListCapacity = 5;
    static constexpr std::uint32_t PoolCapacity = 3;
    static constexpr std::uint8_t CountAllSlots = 0xFF;
    static constexpr std::uint8_t CountNoSlot = 0xFE;
    static constexpr std::uint8_t NoPathAgent = 255;

    // Messages the squad sends itself (they reach its table).
    static constexpr int MessageGoalOutside = 0x0D12;
    static constexpr int MessageActivated = 0x0D13;
    static constexpr int MessageGoalInside = 0x0D14;
    static constexpr int MessageCountdown = 0x0D15;
    static constexpr int MessageFinished = 0x0D16;
    // Messages of the level's script.
    static constexpr int MessageCountAll = 0x0D17;
    static constexpr int MessageCountLastPool = 0x0D1F;
    static constexpr int MessageExhaust = 0x0D21;
    static constexpr int MessageReset = 0x0D22;
    static constexpr int MessageResetIfLeft = 0x0D23;
    static constexpr int MessageRestartKeeping = 0x0D24;
    static constexpr int MessageRestartIfLeft = 0x0D25;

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
    // The group's checks, then the choreographies against the keys: their
    // key counts must fit the key list, and each current key its count.
    int Prepare(int a_iKind) override;
    // The family-13 messages of the script (each answered 0); any other
    // message goes to the table.
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    // The whole word, unlike the base squad.
    [[nodiscard]] bool SendToMembers(int a_iMessage) override;
    // The base squad's; kind 0 also declares every choreography and every
    // slot's component.
    int DeclareSave(int a_iKind) override;

    // The squad's life, driven by the enemy group's.
    // Event flags cleared, no slot counted, the freeze request the initial
    // freeze.
    virtual void Start();
    // Deactivated, slot counters reset, event flags cleared. False when the
    // deactivation let the squad go (nothing of it is touched then).
    [[nodiscard]] virtual bool Stop();
    // Deactivated, no slot counted; with a reset delay (not negative) the
    // slot counters reset and the event flags cleared. False as Stop.
    [[nodiscard]] virtual bool Restart();
    // One legacy frame: a freeze request deactivates, an inactive squad
    // activates; an active one runs its countdown, reports its goal,
    // recycles its defeated members, spawns, and moves its anchor and
    // members.
    virtual void Update(IKTime* a_pTime);
    // Members spawned and placed; the active bit; 0x0D13. False when a
    // spawn's or placing's notice, a sibling's deactivation or the message
    // let the squad go (released or destroyed): nothing of it after.
    [[nodiscard]] virtual bool Activate();
    // Every member back to its pool; the counts of the members not in play
    // kept for the next activation. Only while active. A release's notices
    // may take members out (they are passed over) or let the squad go:
    // false then, nothing of it touched after.
    [[nodiscard]] virtual bool Deactivate();
    // What CheckVisibility found: the squad still seen, out of view (it was
    // deactivated) or let go by that deactivation (nothing of it is touched
    // then).
    enum class ESight : std::uint8_t
    {
        Seen,
        OutOfView,
        Gone,
    };
    // Deactivated when the zone's bounding sphere is out of the camera's
    // view.
    [[nodiscard]] virtual ESight CheckVisibility();
    // Every active sibling squad whose zone does not hold the camera's
    // target deactivated. False when a deactivation let this squad go.
    [[nodiscard]] virtual bool DeactivateOthers();
    // The pending and queued members spawned. False when a spawn's notice
    // let the squad go.
    [[nodiscard]] virtual bool ProcessSpawns();
    // False when a spawn's notice let the squad go.
    [[nodiscard]] virtual bool SpawnAtPoints(int a_iCount, int a_iSlot);
    // The member's node shown, its order flags cleared; it restarts.
    virtual void OnMemberPlaced(IKHook* a_pHook);
    // The member's node hidden, its component cleared, its enemy
    // deactivated.
    virtual void OnMemberReleased(IKHook* a_pHook);
    // Members that will never appear counted as defeated: up to n from a
    // slot (-1 a random one with a limit not reached), each reported to the
    // game layer like a defeat and sent to the squad as 0x4D09; given a
    // point, a bonus for each is thrown from it. The number taken.
    virtual int DefeatUnspawned(int a_iCount, int a_iSlot, const KV3d* a_pPoint);
    // The live members of a slot (every slot for an index outside them)
    // while active, else 0.
    virtual std::uint32_t CountLive(int a_iSlot);
    // CountLive plus the pending and queued members.
    virtual std::uint32_t CountAlive(int a_iSlot);
    // Whether the anchor may stand on the ground found under it.
    virtual bool AcceptGround() { return true; }
    // By the goal kind; false for kind 0 (or a missing hook or marker).
    virtual bool GetGoalPosition(KV3d& a_rPoint);
    // The goal of kinds 1-4 inside the goal zone (bounds included).
    virtual bool IsGoalInGoalZone();
    virtual bool GetGoalDirection(KV3d& a_rDirection);
    virtual bool GetLookPosition(KV3d& a_rPoint);
    virtual bool GetLookDirection(KV3d& a_rDirection);
    // Neither bits 17, 18, 20, 21 nor 22 of the enemy flags.
    virtual bool IsUsableMember(IKHook* a_pHook);
    // The camera as the squad sees it; false without a camera.
    virtual bool GetView(CSSquadView& a_rView);

    // The action operations (the squad of enemies maps its codes to them).
    void SelectChoreography(std::int64_t a_iChoreo);
    void GoToHook(IKHook* a_pHook);
    void GoToMarker(const CSMarker* a_pMarker);
    void AddPending(int a_iCount, int a_iSlot);
    void TopUp(int a_iCount, int a_iSlot);
    [[nodiscard]] bool SpawnNow(int a_iCount, const CSMarker* a_pMarker, int a_iSlot);
    void LookAtHook(IKHook* a_pHook);
    void LookAtMarker(const CSMarker* a_pMarker);
    void SetSpeeds(std::uint32_t a_uMove, std::uint32_t a_uTurn);
    void PlaceAnchor(const CSMarker* a_pMarker);
    void RaiseEvent();
    void SetCountdown(float a_fSeconds) { m_fTimer = a_fSeconds; }
    bool TestSlotCount(std::int64_t a_iValue, std::uint32_t a_uOperator, int a_iSlot) const;
    void GoToHero();
    void LookAtHero();
    void QueueSpawns(int a_iCount, int a_iSlot);

    // Slot counters: every slot back to its initial count with nothing
    // spawned; or (RestartKeepingLive) the anchor restarted and what is in
    // play kept as spawned.
    void ResetSlotCounters();
    void RestartKeepingLive();
    // Both event flags cleared.
    void ClearEvents();
    // The anchor state back to its start (goal, look, speeds, mode,
    // choreography 0, timers, path agent released).
    void RestartAnchor();
    // One member from slot s: the pool's first free hook moved into the
    // squad, lent the slot's component, shown and chained at the end of the
    // slot's members. None (nothing changes) without a free hook or with
    // the limit reached, and none when the transfer's notices let the squad
    // or the member go (the caller's guard on the squad tells which).
    IKHook* SpawnMember(int a_iSlot);
    // The member back to its pool; the slot's last member takes its place.
    // A transfer notice or OnMemberReleased that releases or destroys the
    // squad ends it there; one that destroys the member leaves it untouched
    // after (no OnMemberReleased then), the slot still counting it out.
    void ReleaseMember(IKHook* a_pHook);
    // The steps a release and a deactivation share: the member moved to slot
    // a_uSlot's pool (when the slot still has one), told by OnMemberReleased
    // and unchained, each step left out for a member its notices destroyed.
    // False when the notices let the squad go (nothing of it touched after).
    [[nodiscard]] bool GiveBackMember(IKHook* a_pHook, std::size_t a_uSlot);
    // Defeated members released; 0x0D16 when all are gone for good. False
    // when the squad went meanwhile (released or destroyed).
    [[nodiscard]] bool RecycleMembers();
    // The anchor walks toward the goal and turns by the current key.
    void MoveAnchor(float a_fDelta);
    // A new path agent from the anchor to the goal.
    void RequestPath();
    // The point moved onto the path-finding grid (height kept).
    void ClampToGrid(KV3d& a_rPoint);
    // Every member's target from the current key (Algorithms of the
    // formation); the members in place counted.
    void AssignFormation();
    // The member's target from key position a_iIndex (-1: the anchor).
    void SetMemberTarget(IKHook* a_pHook, const CKChoreoKey* a_pKey, int a_iIndex);

    // The number spawned by one slot, or with -1 by every slot.
    std::uint32_t CountTotal(int a_iPool) const;
    // The key of the current step, or none.
    CKChoreoKey* GetCurrentKey();
    // The anchor's position.
    KV3d GetCentre() const;
    // Whether the index names a slot of the squad.
    bool IsPool(int a_iPool) const { return a_iPool >= 0 && std::size_t(a_iPool) < m_vPools.size(); }
    // The leader: the first member of the leader slot.
    IKHook* GetLeader() const;
    // Frozen by the enemy group or asked to freeze.
    bool IsFrozen() const { return (m_u16SquadFlags & FlagFrozen) || m_u8PendingStart; }
    bool IsActive() const { return (m_u16SquadFlags & FlagInPlay) != 0; }
    // A uniform slot index, -1 for a squad without slots.
    int RandomSlot() const;
    // The members of a slot in chain order (bounded by its live count and
    // the chain's end).
    template<class TFn>
    void ForSlotMembers(const CSSquadPool& a_rSlot, TFn&& a_fn) const;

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
    // The frame delta of the last update.
    float m_fLastDelta = 0.0f;
    // The path waypoint the anchor heads for until it stands on it (none
    // after a new path).
    KV3d m_v3Waypoint{};
    bool m_bWaypoint = false;

protected:
    bool LoadSquadRecord(IKFile* a_pFile);
    void SaveSquadRecord(IKFile* a_pFile);
    // The slot whose chain holds the member, -1 for none.
    int SlotOf(const IKHook* a_pHook) const;
    // A member stood at a point facing a direction, then OnMemberPlaced.
    void StandMember(IKHook* a_pHook, const KV3d& a_rAt, const KV3d& a_rFacing);
    // The members placed at activation (key positions, entry points). A
    // placing's notice may take members out (passed over) or let the squad
    // go (false).
    [[nodiscard]] bool PlaceAtActivation();
    // Whether a slot can still produce members.
    bool CanProduce(const CSSquadPool& a_rSlot) const;
    // Whether some slot is not exhausted (0x0D23, 0x0D25).
    bool HasSlotLeft() const;
    void ReleasePathAgent();

private:
    void DestroyFrames();
};

template<class TFn>
void CKGrpSquad::ForSlotMembers(const CSSquadPool& a_rSlot, TFn&& a_fn) const
{
    IKHook* pHook = a_rSlot.m_pFirstInPlay;
    for (std::uint32_t i = 0; i < a_rSlot.m_u8InPlay && pHook; ++i)
    {
        IKHook* pNext = KSquadNextMember(pHook);
        a_fn(pHook);
        pHook = pNext;
    }
}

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
