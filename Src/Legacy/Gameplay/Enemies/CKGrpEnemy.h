#pragma once

#include "Legacy/Gameplay/Framework/IKGroup.h"
#include "Legacy/Gameplay/Framework/IKGroupLife.h"
#include "Legacy/Gameplay/Framework/IKHook.h"

#include <cstdint>

class CKGrpSquad;

// The level's enemy group (4, 39; class words 2500, 382, 4 and 12): the
// parent of the level's squads (its child groups that are placing squads).
// Bit 2 of its flag word suspends the squads' updates. Record (kind 0): the
// group record; Save and DeclareSave do nothing.
class CKGrpEnemy : public IKGroup<IKHook>
{
public:
    static constexpr int ClassId = 39;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr std::uint32_t FlagSuspended = 1u << 2;
    static constexpr std::uint32_t FlagMark = 1u << 3;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKGroup<IKHook>::IsKindOf(a_uClassWord);
    }
    void Clear() override { ClearGroup(); }
    int GetClassId() const override { return ClassId; }
    int GetParentClassId() const override { return 1; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile* a_pFile, int a_iKind) override
    {
        return a_iKind == KSaveLevel ? IKGroup<IKHook>::Load(a_pFile, a_iKind) : 1;
    }
    int GetGroupKind() const { return 1; }

    // Frozen (bit 2), and every child squad's frozen bit, on or off.
    void SetFrozen(bool a_bOn);
    // Bit 3 of every child group's flags on or off.
    void MarkChildren(bool a_bOn);

    // The enemies a squad has left to beat: none while its counted slot (as
    // a signed byte) is below -1; with -1 every slot's, else that slot's.
    // A slot's: its live members while the squad is active, plus the room
    // left below its limit (never below 0), or without a limit, while the
    // squad is inactive, the members waiting to be spawned.
    static std::uint32_t RemainingEnemies(CKGrpSquad& a_rSquad);

    // The walk over the child squads, in list order (WalkChildren: a squad
    // released or destroyed before its turn is passed over). False when a
    // call released or destroyed the group: the caller touches nothing of
    // it then.
    template<class TFn>
    [[nodiscard]] bool ForSquads(TFn&& a_fn);

    std::uint32_t m_uEnemyWord = 0;

private:
    static CKGrpSquad* AsSquad(IKBaseGroup* a_pGroup);
};

template<class TFn>
bool CKGrpEnemy::ForSquads(TFn&& a_fn)
{
    return WalkChildren([&a_fn](IKBaseGroup& a_rChild) {
        if (CKGrpSquad* pSquad = AsSquad(&a_rChild))
            a_fn(*pSquad);
    });
}

// The enemy group's life (5, 24; class words 1541, 5, 766, 1022 and 12): it
// drives the squads. Start unfreezes the group and starts the squads;
// Restart restarts them; Stop stops them. Update: every squad's remaining
// enemies make the game manager's count to beat; unless the group is
// frozen, a squad is updated while the active hero stands in its zone, or
// while it is active (then it checks that its zone is still seen), else it
// ages out of play.
class CKGrpEnemyLife : public IKGroupLife
{
public:
    static constexpr int ClassId = 24;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKGroupLife::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassId() const override { return ClassId; }
    int GetGroupClassId() const override { return CKGrpEnemy::ClassId; }
    // Registers the life, then the group declares the kind. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile* a_pFile, int a_iKind) override;
    int GetLifeKind() const { return 39; }

    void Start() override;
    void Restart() override;
    void Stop() override;
    void Pause() override {}
    void Resume() override {}
    void Update(IKTime* a_pTime) override;

    CKGrpEnemy* GetEnemyGroup() const;
};

// A pool of enemies that squads take into play (4, 44; class words 2820,
// 382, 4 and 12). Prepare stamps every hook of the pool with the pool's kind
// index (the game layer's enemy settings) and spawns the engine entity of a
// hook without one.
//
// Record: kind 0 the group record, then the kind index and an object
// reference; kinds 1-3 only those two; kinds 4-6 nothing. Save (kinds 0-3)
// writes the reference.
class CKGrpPoolSquad : public IKGroup<IKHook>
{
public:
    static constexpr int ClassId = 44;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKGroup<IKHook>::IsKindOf(a_uClassWord);
    }
    void Clear() override
    {
        ClearGroup();
        m_pPoolObject = nullptr;
    }
    int GetClassId() const override { return ClassId; }
    int GetParentClassId() const override { return 1; }
    // Kinds 4-6: the group's declaration only; others register the pool,
    // declare the object with the kind, then the group's declaration.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;
    int Prepare(int a_iKind) override;
    int GetGroupKind() const { return 1; }

    std::int32_t m_iPoolKind = -1;
    IKSerializable* m_pPoolObject = nullptr;
};

static_assert(CKGrpEnemy::ClassWord == 2500u && CKGrpEnemyLife::ClassWord == 1541u && CKGrpPoolSquad::ClassWord == 2820u);
