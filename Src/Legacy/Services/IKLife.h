#pragma once

#include "Kernel/Memory/oCLifeGuard.h"
#include "Legacy/Core/IKBaseClass.h"

#include <cstdint>

// What a hook or a group does frame by frame: its life. Lives are not
// updated one by one: the life service's bundles (CKBundle) carry them, a
// bundle's group life first, then the awake hook lives of its list. Every
// life answers the class words 766 (a life), 1022 and 12; the hook lives
// (category 3) and group lives (category 5) of the gameplay code derive from
// it and add the object they animate.
//
// A life is in at most one list of one bundle; the lists are chained through
// m_pNextLife.
class IKLife : public IKUpdatable
{
public:
    static constexpr std::uint32_t ClassWord = KMakeClassWord(KInterfaceCategory, 11);
    // Flag bits: a group life with bit 0 or 1, a hook life with bit 1, is
    // not updated by its bundle (it is still started, stopped, paused,
    // resumed and reset). The other bits belong to the subclasses.
    static constexpr std::uint32_t FlagAsleep = 0x1;
    static constexpr std::uint32_t FlagFrozen = 0x2;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKUpdatable::IsKindOf(a_uClassWord);
    }
    // The class identifier (category 4) of the group class to which lives
    // of this kind belong.
    virtual int GetGroupClassId() const = 0;
    // The game manager's level freeze is about to set bit 1 of this life
    // (OnFreeze) or to clear it (OnThaw). Nothing unless overridden.
    virtual void OnFreeze() {}
    virtual void OnThaw() {}
    // A cinematic scene takes the life over (bit 1 of the flags is then set
    // by the scene, FlagInCinematic) or gives it back. Nothing unless
    // overridden.
    virtual void EnterCinematic() {}
    virtual void LeaveCinematic() {}
    static constexpr std::uint32_t FlagInCinematic = FlagFrozen;

    std::uint32_t m_u32Flags = 0;
    IKLife* m_pNextLife = nullptr;
    // Ends with the life: a bundle's walk passes over a life destroyed by a
    // call it made, also when another is built in its storage.
    oCLifeAnchor m_oAnchor;
};

static_assert(IKLife::ClassWord == 766u);
