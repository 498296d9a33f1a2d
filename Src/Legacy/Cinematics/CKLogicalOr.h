#pragma once

#include "Legacy/Cinematics/IKLogicalDoor.h"

#include <cstdint>

// An OR door (8, 2; class words 136, 2056, 2188, 12): fires at an update
// where the arrival count is 1; a door that received two arrivals before its
// update waits until a rewind clears its count.
class CKLogicalOr : public IKLogicalDoor
{
public:
    static constexpr int ClassId = 2;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(8, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKLogicalDoor::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    void Start() override { Arrive(); }
    void End() override { (void)Finish(); }
    void Update(IKTime*) override
    {
        if (m_u32Arrivals == 1)
            End();
    }
    void Rewind() override { m_u32Arrivals = 0; }
};
