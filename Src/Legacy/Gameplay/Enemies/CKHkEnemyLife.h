#pragma once

#include "Legacy/Gameplay/Framework/IKHookLife.h"

#include <cstdint>

class IKHkEnemy;

// The life that drives one enemy (3, 93; class words 5955, 3, 766, 1022
// and 12): it starts and stops the enemy's life and, each legacy frame,
// hands the enemy the frame's time and runs its step, but only once the
// enemy has its tuning component. Its record is the hook life's (kind 0);
// it saves nothing.
class CKHkEnemyLife : public IKHookLife
{
public:
    static constexpr int ClassId = 93;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr int LifeKind = 39;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHookLife::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassId() const override { return ClassId; }
    int GetGroupClassId() const override { return LifeKind; }
    // Registers the life, then the hook's declaration of the kind. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile* a_pFile, int a_iKind) override { return IKHookLife::Load(a_pFile, a_iKind); }
    // The enemy's ReadBackNode.
    void Start() override;
    // The enemy's ReleasePathAgent.
    void Stop() override;
    void Pause() override {}
    void Resume() override {}
    void Update(IKTime* a_pTime) override;
    // The level's freeze silences the enemy (its SuspendSounds) and the thaw
    // hands it back (UnsuspendSounds).
    void OnFreeze() override;
    void OnThaw() override;

    IKHkEnemy* GetEnemy() const;
};

// The turtle formations' lives: the enemy life under their own classes
// (IKHkRomanTurtleLife 3, 94 abstract; the formations' 3, 95 / 102 / 104 /
// 105).
template <int TClassId> class CKTTurtleLife : public CKHkEnemyLife
{
public:
    static constexpr int ClassId = TClassId;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr std::uint32_t TurtleLifeWord = KMakeClassWord(Category, 94);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || a_uClassWord == TurtleLifeWord ||
               CKHkEnemyLife::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
};
using CKHkTriangularTurtleLife = CKTTurtleLife<95>;
using CKHkSquareTurtleLife = CKTTurtleLife<102>;
using CKHkDonutTurtleLife = CKTTurtleLife<104>;
using CKHkPyramidalTurtleLife = CKTTurtleLife<105>;

static_assert(CKHkEnemyLife::ClassWord == 5955u && CKHkPyramidalTurtleLife::ClassWord == 6723u &&
              CKHkPyramidalTurtleLife::TurtleLifeWord == 6019u);
