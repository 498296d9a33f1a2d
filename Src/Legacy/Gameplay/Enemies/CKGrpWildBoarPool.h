#pragma once

#include "Legacy/Gameplay/Bonuses/CKGrpBonus.h"

#include <cstdint>

class CKHkWildBoar;

// The pool of the wild boars (4, 66; class word 4228; parent class 48): a
// bonus pool whose hooks are boars (CKHkWildBoar) and whose tuning is a
// wild boar component. Its three lists hold the boars standing on beacons
// (placed), the struck ones (fleeing) and the free ones. Every frame it
// keeps one boar on each unused beacon of its kind in the active sectors,
// moving placed boars between beacons and taking back those it cannot
// place; a struck boar's beacon stays used.
//
// Record, messages and declaration are the bonus pool's; nothing is saved.
class CKGrpWildBoarPool : public CKGrpBonusPool
{
public:
    static constexpr int ClassId = 66;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    // The most placed boars and beacons one frame looks at.
    static constexpr int MaxNoted = 50;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || CKGrpBonusPool::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    // The bonus pool's checks; kind 0 also fails a pool holding a hook that
    // is not a boar.
    int Prepare(int a_iKind) override;
    // Struck placed boars start fleeing; fleeing boars run (the hidden ones
    // are free again); placed boars keep their beacon, move to a free one
    // or are taken back; free boars fill the free beacons left; every
    // placed boar runs its frame.
    void Update(IKTime* a_pTime) override;

    // The fleeing list is the bonus pool's moving list.
    IKHkBonus*& Fleeing() { return m_pMoving; }
};

static_assert(CKGrpWildBoarPool::ClassWord == 4228u);
