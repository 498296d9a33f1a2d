#pragma once

#include "Legacy/Gameplay/Bonuses/CKGrpBonus.h"

#include <cstdint>

// The pool of the wild boars (4, 66; class word 4228; parent class 48),
// which the enemies run as bonus-like hooks: a bonus pool with the pool's
// record, lists and messages. Its tuning is a wild boar component. The
// enemies' own behaviour of its operations (the boars' charge and their
// grounds) is not built yet: the pool places, releases and restores as a
// bonus pool does.
class CKGrpWildBoarPool : public CKGrpBonusPool
{
public:
    static constexpr int ClassId = 66;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || CKGrpBonusPool::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
};

static_assert(CKGrpWildBoarPool::ClassWord == 4228u);
