#pragma once

#include "Legacy/Core/IKBaseClass.h"

// A legacy gameplay object placed in a level (category 2; its root word is
// 2), in its least form: the per-frame operation the level calls for the
// hooks of the active sector and of the level-wide sector, and the link
// that chains a sector's hooks.
class IKHook : public IKSerializable
{
public:
    static constexpr std::uint32_t ClassWord = KMakeClassWord(2, 0);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKSerializable::IsKindOf(a_uClassWord);
    }
    // Slot 12: one frame of the hook.
    virtual void UpdateHook(IKTime* a_pTime) = 0;

    IKHook* m_pNextHook = nullptr;
};
