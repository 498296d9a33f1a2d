#pragma once

#include "Legacy/Cinematics/IKLogicalDoor.h"

#include <cstdint>

// An end door (8, 31; class words 1992, 2056, 2188, 12): fires at its first
// update after an arrival. With flag bit 3 it stops its scene while it
// waits in the running list.
class CKEndDoor : public IKLogicalDoor
{
public:
    static constexpr int ClassId = 31;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(8, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKLogicalDoor::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    void Start() override { Arrive(); }
    void End() override { (void)Finish(); }
    void Update(IKTime*) override { End(); }
    void Rewind() override {}
};
