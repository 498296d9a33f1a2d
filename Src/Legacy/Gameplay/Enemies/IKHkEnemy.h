#pragma once

#include "Legacy/Cinematics/CKStateTable.h"
#include "Legacy/Core/KMath.h"
#include "Legacy/Gameplay/Enemies/CKEnemyCpnt.h"
#include "Legacy/Gameplay/Framework/IKHook.h"
#include "Legacy/Scene/Shadows/CKShadowSpot.h"
#include "Legacy/Services/Avoidance/CKSrvAvoidance.h"
#include "Legacy/Services/Collision/KCollisionRecords.h"

#include <cstdint>
#include <memory>

class CKEnemyCpnt;
class CKHkWaterFx;
class CKShadowCpnt;
class IKBaseGroup;
struct KSWaterWake;

// The base of every enemy of the levels (2, 80; class words 5122, 2 and 12;
// abstract): placement and heading, hit points, the owning group and the
// tuning component the group lends, the avoidance body, the ground search,
// the shadow, the two wakes and a table-driven state machine.
//
// Headings: m_fYaw h in [0, 2 pi) faces (sin h, 0, cos h).
//
// Enemy flags (m_uEnemyFlags) this base sets or tests: bit 0 loaded (cleared
// by Init), bits 1-4 cleared by Restart; bit 1 lost, bit 4 re-enter the
// chosen state at the next update.
//
// Level record (kind 0) after the hook's, 58 bytes: the enemy flags, the
// position (3 floats), the heading, the hit points, the variant byte, the
// group (category 4), the avoidance velocity (3 floats) and radius, the
// component (read and dropped: the owning group lends it), the next member
// of the enemy's pool slot (category 2), the shadow component and the water
// effects hook. A record cut short or a reference of another kind fails the
// load. Other kinds read nothing. Enemies keep no saved state: DeclareSave
// registers nothing and Save writes nothing.
class IKHkEnemy : public IKHook
{
public:
    static constexpr int ClassId = 80;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr std::int64_t RecordSize = 58;
    // The kinds of GetRecord: the squad-member block, the avoidance body and
    // the component's movement record.
    static constexpr std::uint32_t SquadSlotWord = 70;
    static constexpr std::uint32_t AvoidanceWord = 134;
    static constexpr std::uint32_t MoveWord = 198;
    static constexpr std::uint32_t FlagLoaded = 1u << 0;
    static constexpr std::uint32_t FlagLost = 1u << 1;
    static constexpr std::uint32_t FlagReenter = 1u << 4;
    static constexpr float StuckLimit = 10.0f;
    // The ground flags of the marks, the wake kinds and the reuse depth that
    // takes no other enemy's wake over.
    static constexpr std::uint16_t GroundLiquid = 1u << 1;
    static constexpr std::uint16_t GroundTrail = 1u << 5;
    static constexpr std::uint8_t WakeKindInWater = 3;
    static constexpr std::uint8_t WakeKindOnGround = 7;
    static constexpr std::uint8_t WakeKindTrail = 8;
    static constexpr int NoWakeTakeOver = 3;
    static constexpr int MessageKindQuery = 0x0C0A;
    static constexpr int MessageVariantQuery = 0x1300;
    // Reports to the owning group: a member was hit, a member was beaten.
    static constexpr int MessageMemberHit = 0x4D08;
    static constexpr int MessageMemberBeaten = 0x4D09;

    // The squad the enemy belongs to (null: none); a whirl that hits the
    // enemy hands the squad the point its members scatter to.
    IKBaseClass* m_pSquad = nullptr;

    IKHkEnemy();
    ~IKHkEnemy() override;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHook::IsKindOf(a_uClassWord);
    }
    // The state table freed (no state), the engine entity destroyed.
    void Clear() override;
    int GetClassId() const override { return ClassId; }
    // 0x0C0A: the component's hero class byte and kind bits 0-2 into the
    // record {u8; u32} (zeros without a component); 0x1300: the variant
    // into the byte. Both answer 0 (2 without a record); others 1.
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    int DeclareSave(int) override { return 1; }
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile* a_pFile, int a_iKind) override;
    // The hook's check, then Init(0).
    int Prepare(int a_iKind) override;
    // The records the legacy code asks a hook for by these words (70, 134,
    // 198): they are not components, so they are answered here, typed by
    // the word, and GetComponent answers none for them.
    virtual void* GetRecord(std::uint32_t a_uWord);
    // The game layer's settings for m_iEnemyIndex, its default for an empty
    // entry, or none.
    const void* GetEntitySettings() override;

    virtual void Init(int a_iArgument);
    virtual void Restart();
    // Position and heading taken from the node's matrix.
    virtual void ReadBackNode();
    virtual void ReleasePathAgent();
    // The avoidance body, the shadow, the wakes and the path slot given back.
    virtual void Deactivate();
    virtual void SuspendSounds() {}
    virtual void UnsuspendSounds() {}
    // An empty operation of the table that no enemy class fills.
    virtual void Idle() {}
    // The ground under the enemy: on ground the position takes the contact
    // height; without ground it stays.
    virtual void SettlePosition();
    virtual IKBaseClass* GetGround();
    // Three states: 0 OnState0, 1 OnState1, 2 OnState2; enters state 0.
    virtual void SetupStates();
    virtual std::uint8_t ChooseState() = 0;
    virtual int OnState0(int a_iPhase, int a_iArgument) = 0;
    virtual int OnState2(int a_iPhase, int a_iArgument) = 0;
    virtual int OnState1(int a_iPhase, int a_iArgument) = 0;
    // Once a legacy frame, from the life, only with a component.
    // Ends at once when a state's call destroyed the enemy (an override
    // that goes on after it holds a guard on m_oAnchor).
    virtual void UpdateStep();
    // Position and heading into the node.
    virtual void SyncNode();
    // The shadow's placement: on ground the contact point and the ground's
    // normal (a moving ground's carried into the world) and the height above
    // it; without a probe this frame the node's position over the last
    // placement's height; with no ground the enemy's position, no direction
    // and no height.
    virtual void PlaceShadow();
    // The marks of the water effects hook on the ground, while the scene
    // drew the enemy this frame: on a ground with GroundTrail (and the trail
    // allowed) a trail wake at the contact point, kind 8; on one with
    // GroundLiquid (and the splash allowed) a splash wake, on the surface
    // with no up vector, kind 3, when the enemy is below it, else at the
    // enemy with the ground's normal, kind 7. Both follow the heading, the
    // horizontal speed and the component's effect size. A mark not made is
    // given back; undrawn, both are.
    virtual void UpdateFx(int a_iSplash, int a_iTrail);
    // Stuck or following a path for more than StuckLimit seconds: the enemy
    // is reported lost to the game layer and marked lost.
    virtual void UpdateStuckTime();
    virtual void ResetFlags();

    // The enemy beaten: the game layer told, the group told, the
    // component's reward queued with the level's bonus spitters. False when
    // the group's answer destroyed the enemy: touch nothing of it then.
    [[nodiscard]] bool OnDefeated();
    // State switch with the leave and enter callbacks (255: none).
    void ChangeState(std::uint8_t a_u8State);
    std::uint8_t GetState() const { return m_oStates.m_uCurrent; }
    float FrameDelta() const;
    // One steering step of the component's steering record toward a place
    // while facing a direction: the avoidance body's velocity in and out,
    // its push, the enemy's detour. Nothing without a component.
    void SteerToward(const KV3d& a_rPlace, const KV3d& a_rFacing, int a_iKind);
    KV3d GetVelocity() const;
    void SetVelocity(const KV3d& a_rVelocity);
    // The avoidance body (GetRecord 134).
    CSAvoidanceAgent& GetAvoidanceBody() { return m_oAvoid; }

    std::uint8_t m_u8Variant = 0;
    // The state machine: m_pOwner, its own copy of the entries and their
    // count, and the current state (255 none).
    CKStateTable m_oStates;
    std::uint32_t m_uEnemyFlags = 0;
    IKTime* m_pTime = nullptr;
    KV3d m_v3Position{};
    KV3d m_v3PrevPosition{};
    float m_fYaw = 0.0f;
    std::uint8_t m_u8HitPoints = 0;
    IKBaseGroup* m_pGroup = nullptr;
    // The next member of the enemy's pool slot (Squads).
    IKHook* m_pNextMember = nullptr;
    CKEnemyCpnt* m_pCpnt = nullptr;
    // The avoidance body: its velocity (first three words), radius, node,
    // push and word.
    CSAvoidanceAgent m_oAvoid;
    KV3d m_v3MoveA{};
    KV3d m_v3MoveB{};
    std::int16_t m_i16PathNodeA = -1;
    std::int16_t m_i16PathNodeB = -1;
    std::int8_t m_i8PathSlot = -1;
    std::uint16_t m_u16PathStatus = 0;
    std::uint8_t m_u8PathFollow = 0;
    KV3d m_v3PathGoal{};
    std::int16_t m_i16PathRequest = -1;
    // The ground search's window (up 0.2, down 2.0, the third field) and
    // the contact record it fills.
    CSGroundThresholds m_oProbe;
    CSGroundContact m_oGround;
    std::uint8_t m_bBlocked = 0;
    // The detour of the steering step.
    CSEnemyDetour m_oDetour;
    // The shadow placement; its registered byte is set while the shadow
    // service holds it.
    KSShadowRequest m_oShadow;
    CKShadowCpnt* m_pShadow = nullptr;
    CKHkWaterFx* m_pFxSource = nullptr;
    KSWaterWake* m_pFxA = nullptr;
    KSWaterWake* m_pFxB = nullptr;
    float m_fStuckTime = 0.0f;
    void* m_pEntityCpnt = nullptr;
    std::int32_t m_iEnemyIndex = -1;

    // A state handler of a class: the table calls it on the enemy.
    template <class T, int (T::*Handler)(int, int)> static KStateEntry StateEntry()
    {
        return {&StateThunk<T, Handler>, 0};
    }

protected:
    // Allocates the handler table, owner this; no state entered.
    void BuildStateTable(const KStateEntry* a_pEntries, std::uint8_t a_u8Count);
    // Leaves the current state (with 0) and enters state 0.
    void EnterFirstState();
    // The ground contact record reset (mesh none, kind 4, skip count and
    // sector 0; the skip counter kept).
    void ResetGroundRecord();
    bool LoadEnemyRecord(IKFile* a_pFile);

private:
    template <class T, int (T::*Handler)(int, int)>
    static int StateThunk(void* a_pOwner, int a_iPhase, int a_iArgument)
    {
        return (static_cast<T*>(static_cast<IKHkEnemy*>(a_pOwner))->*Handler)(a_iPhase, a_iArgument);
    }
};

static_assert(IKHkEnemy::ClassWord == 5122u);
