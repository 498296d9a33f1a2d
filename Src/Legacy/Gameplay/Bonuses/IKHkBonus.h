#pragma once

#include "Legacy/Core/KMath.h"
#include "Legacy/Gameplay/Framework/IKHook.h"

#include <cstdint>

class IKTime;

// The base of every collectable bonus (2, 113; class word 7234, abstract):
// coins, helmets and the like. Bonuses are not placed one by one: a pool
// group owns a fixed set of them and moves each between its three lists
// (placed on beacons this frame, moving on their own, free), chained
// through m_pNextPooled.
//
// Level record (kind 0): the hook record, then the next pooled bonus
// (category 2, -1 for none). Save (kind 0) writes the same.
class IKHkBonus : public IKHook
{
public:
    static constexpr int ClassId = 113;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    // No beacon (Attract).
    static constexpr std::uint32_t NoBeacon = 0xFFFFFFFFu;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHook::IsKindOf(a_uClassWord);
    }
    // Base parts that subclasses call first: the record above for kind 0;
    // other kinds nothing (1). Load answers 0 for a record cut short or a
    // next bonus of another kind.
    int Save(IKFile* a_pFile, int a_iKind) override = 0;
    int Load(IKFile* a_pFile, int a_iKind) override = 0;

    // The bonus protocol of the pools, in slot order.
    // One frame of the bonus.
    virtual void Update(IKTime* a_pTime) = 0;
    // Collected or vanished: the pick-up effect where it is, then hidden.
    virtual void Pick() = 0;
    // Shown at a spawn point (thrown out of a crate or a spitter) with a
    // lifetime (0 or less: none).
    virtual void Spawn(const KV3d& a_rPosition, float a_fLifetime) = 0;
    // The target starts pulling the bonus towards itself; a beacon, when
    // given, counts its bonus as taken.
    virtual void Attract(IKHook* a_pTarget, std::uint32_t a_uBeacon) = 0;
    virtual bool IsAttracted() const = 0;
    // Shown at rest at a point, for good (no lifetime).
    virtual void PlaceAt(const KV3d& a_rPosition) = 0;
    virtual void PlaceOnBeacon(std::uint32_t a_uBeacon) = 0;
    virtual void Hide() = 0;
    virtual void ResetState() = 0;

    IKHkBonus* m_pNextPooled = nullptr;
};

static_assert(IKHkBonus::ClassWord == 7234u);
