#pragma once

#include "Legacy/Gameplay/Bonuses/CKGrpBonus.h"

#include <cstdint>

// The pool of one kind of the heroes' bonuses (4, 63; class words 4036,
// 3908, 4, 382 and 12): whether its kind may appear and what taking one
// gives the player, through the game manager's player operations.
//
// Kinds: 1 small money (1), 2 large money (10), 3 power potion (only while
// Torvik leads), 4 extra heart (5 health), 5 health (1), 6 and 7 a money
// multiplier started and raised by 3 or 10, 8 a laurel, 10 and 11 the
// tokens of a collect challenge (10 only in the alternative look, 11 only
// in the first one; a token taken counts for the running challenge before
// that test); other kinds give nothing and always appear. The token pools
// withhold their beacons when their life starts: the challenge reveals
// them. Its record is the base pool's.
class CKGrpTorvikBonusPool : public CKGrpBonusPool
{
public:
    static constexpr int ClassId = 63;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    // The ground flags a thrown bonus may not land on.
    static constexpr std::uint16_t RefusedGroundFlags = 0x76;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || CKGrpBonusPool::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    int Prepare(int) override { return 1; }

    // The base's start, then the token beacons withheld.
    void OnLifeStart() override;
    bool AcceptsGround(const ICollisionMesh* a_pGround) override;
    bool MayAppear() override;
    void OnCollected(IKHook* a_pCollector) override
    {
        (void)a_pCollector;
        Collect();
    }

    // The kind's rule (see the class comment).
    bool MayAppear(std::uint32_t a_uKind) const;
    // The kind's gain, after a token is counted.
    void Collect();
    // Every beacon of the pool's kind in the active sectors withheld (state
    // bit 1 set).
    void WithholdBeacons();
    bool IsTokenKind() const { return m_u32BonusKind == 10 || m_u32BonusKind == 11; }
};

// State bit a_iBit of every beacon of a kind in the active sectors set or
// cleared (sets without state bits are left alone).
void KSetBonusBeaconBits(std::uint8_t a_uKind, int a_iFirstBit, int a_iBitCount, bool a_bOn);

static_assert(CKGrpTorvikBonusPool::ClassWord == 4036u);
