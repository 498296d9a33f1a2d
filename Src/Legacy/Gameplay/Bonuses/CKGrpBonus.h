#pragma once

#include "Legacy/Core/KMath.h"
#include "Legacy/Gameplay/Bonuses/IKHkBonus.h"
#include "Legacy/Gameplay/Framework/IKGroup.h"
#include "Legacy/Gameplay/Framework/IKGroupLife.h"

#include <cstdint>
#include <vector>

class CParticlesNodeFx;
class ICollisionMesh;
class IKBonusCpnt;
class IKGrpLeader;

// The pool of one bonus kind (4, 61; class word 3908; parent class 48): a
// fixed set of bonus hooks and three lists over them, chained through the
// bonuses' m_pNextPooled: the bonuses placed on beacons this frame, those
// moving on their own (spawned or attracted) and the free ones. Beacon
// bonuses are not kept: every frame the pool frees them all and places free
// hooks again on the near beacons of its kind whose bonus is not taken, so a
// small pool serves a whole level; whether a beacon's bonus was taken lives
// in the beacon's state bits.
//
// Flag bits (m_u32Flags): 2 never restore taken beacon bonuses on 0x1002; 3
// frozen (free bonuses do not age); 4 restore on 0x1003 (while bit 2 is
// clear).
//
// Level record (kind 0), after the group record, 40 bytes: bonus kind,
// beacon kind (low byte used) and the most beacon bonuses placed a frame
// (u32 each), then seven references: the moving, placed and free lists'
// first bonuses, the component, the sparkle and pick-up effects, the
// alternative component (or none). Kinds 1-3 are passed to the component's
// Load, kinds 4-6 read nothing. Nothing is saved.
class CKGrpBonusPool : public IKGroup<IKHkBonus>
{
public:
    static constexpr int ClassId = 61;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr int RecordSize = 40;
    static constexpr std::uint32_t FlagNeverRestore = 1u << 2;
    static constexpr std::uint32_t FlagFrozen = 1u << 3;
    static constexpr std::uint32_t FlagRestoreOnRefill = 1u << 4;
    static constexpr int MessageUseAltCpnt = 0x0E00;
    static constexpr int MessageUseMainCpnt = 0x0E01;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKGroup<IKHkBonus>::IsKindOf(a_uClassWord);
    }
    // Both lists emptied (the hooks belong to the factory).
    void Clear() override { ClearGroup(); }
    int GetClassId() const override { return ClassId; }
    int GetParentClassId() const override { return 48; }
    // 0x0E00 and 0x0E01 switch the basic bonuses to the alternative or the
    // main component (when it is a CKBonusCpnt); 0x1000 and 0x1001 write and
    // read a beacon block; 0x1002 and 0x1003 (low byte the sector) as
    // OnBeaconsReset and OnBeaconsRefill; 0x1004 ReleasePlaced, then
    // ResetBonuses. Every message answers 0.
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    // The group's declaration (children, then hooks); kinds 4-6 stop there;
    // the others register the pool and have the component, the alternative
    // component, the sparkle and the pick-up effect declare the kind. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile* a_pFile, int a_iKind) override;
    // The group's checks; kind 0 also fails a hook list holding a hook that
    // is not a bonus and lists that hold a bonus of another group or one
    // bonus twice.
    int Prepare(int a_iKind) override;

    // The operations the pool classes add, in slot order.
    // Placed and moving lists emptied, every bonus of the hook list to the
    // free list in hook-list order (other hooks left out), the frozen bit
    // cleared.
    virtual void OnLifeStart();
    // ReleaseAll, then 0x0E01 to itself.
    virtual void OnLifeStop();
    // One frame (see the source).
    virtual void Update(IKTime* a_pTime);
    // ReleaseAll, the frozen bit cleared, 0x0E01 to itself.
    virtual void OnLifeRestart();
    // The first free bonus goes to the front of the moving list and is
    // spawned there with the component's lifetime; null when none is free.
    virtual IKHkBonus* Spawn(const KV3d& a_rPosition);
    // Every moving and placed bonus hidden; both lists appended to the free
    // list, the moving one first.
    virtual void ReleaseAll();
    // Every placed bonus hidden; the placed list put in front of the free
    // list.
    virtual void ReleasePlaced();
    // Clears the taken bit (state bit 0) of every beacon of the pool's kind
    // in the sector.
    virtual void RestoreBeacons(int a_iSector);
    // RestoreBeacons unless bit 2 is set.
    virtual void OnBeaconsReset(int a_iSector);
    // RestoreBeacons when bit 4 is set and bit 2 clear.
    virtual void OnBeaconsRefill(int a_iSector);
    // Every bonus of the group: ResetState.
    virtual void ResetBonuses();
    // Whether a thrown bonus may land on the ground: when there is one.
    virtual bool AcceptsGround(const ICollisionMesh* a_pGround) { return a_pGround != nullptr; }
    virtual bool CanAttractTo(IKHook* a_pLeader)
    {
        (void)a_pLeader;
        return true;
    }
    // A bonus reached its collector; nothing here (the heroes' pool counts
    // it).
    virtual void OnCollected(IKHook* a_pCollector) { (void)a_pCollector; }
    // Whether the pool's kind may appear now: without it no bonus is placed
    // on the beacons (those placed are released). Always in the base.
    virtual bool MayAppear() { return true; }

    bool IsFrozen() const { return (m_u32Flags & FlagFrozen) != 0; }
    // The attraction range of the component (0 without one).
    float GetAttractRange() const;

    std::uint32_t m_u32BonusKind = 0;
    std::uint32_t m_u32BeaconKind = 0;
    std::uint32_t m_u32MaxPlaced = 0;
    IKHkBonus* m_pMoving = nullptr;
    IKHkBonus* m_pPlaced = nullptr;
    IKHkBonus* m_pFree = nullptr;
    IKBonusCpnt* m_pCpnt = nullptr;
    CParticlesNodeFx* m_pSparkleFx = nullptr;
    CParticlesNodeFx* m_pPickFx = nullptr;
    IKBonusCpnt* m_pAltCpnt = nullptr;

protected:
    // Every basic bonus of the group takes the component when it is a
    // CKBonusCpnt.
    void UseComponent(IKBonusCpnt* a_pCpnt);
    // Appends a list at the end of the free list.
    void AppendToFree(IKHkBonus* a_pFirst);
    // Takes the first free bonus off the free list (null when empty).
    IKHkBonus* TakeFree();
    // The moving list's pass of an update: each moving bonus updated, then
    // given to a_fnAfter, then freed when it went out of play (hidden or
    // without a node). The calls may relink the lists (the pool's own
    // operations end m_oLists), or take out or destroy the bonus being
    // updated: the pass ends there and a_rbListsKept is false (the bonuses
    // left are updated the next frame). False when a call released or
    // destroyed the pool: the caller touches nothing of it then.
    template<class TFn>
    [[nodiscard]] bool UpdateMoving(IKTime* a_pTime, TFn&& a_fnAfter, bool& a_rbListsKept);
    static bool IsOutOfPlay(const IKHkBonus& a_rBonus);

    // The three lists as they stand: ended by each operation that relinks
    // them other than an update's own pass (TakeFree, ReleaseAll,
    // ReleasePlaced, OnLifeStart).
    oCLifeAnchor m_oLists;

private:
    // The placed bonuses of a frame that stay placed, in list order: the
    // frame hides them and frees them without walking their list again.
    std::vector<IKHkBonus*> m_vStaying;
};

template<class TFn>
bool CKGrpBonusPool::UpdateMoving(IKTime* a_pTime, TFn&& a_fnAfter, bool& a_rbListsKept)
{
    const oCLifeGuard oAlive(m_oLife);
    const oCLifeGuard oLists(m_oLists);
    a_rbListsKept = true;
    for (IKHkBonus** ppLink = &m_pMoving; *ppLink;)
    {
        IKHkBonus* p = *ppLink;
        const oCLifeGuard oBonus(p->m_oGroupPlace);
        p->Update(a_pTime);
        if (oAlive.IsAlive() && oLists.IsAlive() && oBonus.IsAlive())
            a_fnAfter(*p);
        if (!oAlive.IsAlive())
            return false;
        if (!oLists.IsAlive() || !oBonus.IsAlive())
        {
            a_rbListsKept = false;
            return true;
        }
        if (!IsOutOfPlay(*p))
        {
            ppLink = &p->m_pNextPooled;
            continue;
        }
        *ppLink = p->m_pNextPooled;
        p->m_pNextPooled = m_pFree;
        m_pFree = p;
    }
    return true;
}

// The group of every bonus pool of the level (4, 48; class word 3076;
// parent class 1), the game manager's fourth level group. Its record is the
// group record (kind 0); nothing is saved.
class CKGrpBonus : public IKGroup<IKHkBonus>
{
public:
    static constexpr int ClassId = 48;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKGroup<IKHkBonus>::IsKindOf(a_uClassWord);
    }
    void Clear() override { ClearGroup(); }
    int GetClassId() const override { return ClassId; }
    int GetParentClassId() const override { return 1; }
    // The group's declaration; kinds other than 4-6 also register the
    // group. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile* a_pFile, int a_iKind) override;

    // The first child pool of the bonus kind, or null.
    CKGrpBonusPool* FindPool(std::uint32_t a_uKind);
    // A bonus of that kind spawned at the position by the first pool of the
    // kind; null when there is no such pool or it has no free bonus.
    IKHkBonus* SpawnFromPool(std::uint32_t a_uKind, const KV3d& a_rPosition);
};

// The bonus group's life (5, 19; class word 1221): Start, Restart, Stop and
// Update go to every child pool of the group (OnLifeStart, OnLifeRestart,
// OnLifeStop, Update); Pause and Resume do nothing. Its record is the group
// life's (kind 0); nothing is saved. Reset (kinds but 4-6) registers the
// life and has the group declare the kind.
class CKGrpBonusLife : public IKGroupLife
{
public:
    static constexpr int ClassId = 19;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKGroupLife::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassId() const override { return ClassId; }
    int GetGroupClassId() const override { return CKGrpBonus::ClassId; }
    int DeclareSave(int a_iKind) override;
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile* a_pFile, int a_iKind) override { return IKGroupLife::Load(a_pFile, a_iKind); }
    void Start() override;
    void Restart() override;
    void Stop() override;
    void Pause() override {}
    void Resume() override {}
    void Update(IKTime* a_pTime) override;

private:
    template<class TFunction>
    void ForEachPool(TFunction&& a_rFunction);
};

// The registry's game manager's bonus group (its fourth level group), or
// null.
CKGrpBonus* KGetBonusGroup();

static_assert(CKGrpBonusPool::ClassWord == 3908u && CKGrpBonus::ClassWord == 3076u);
