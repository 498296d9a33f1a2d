#pragma once

#include "Legacy/Cinematics/IKLogicalDoor.h"

#include <cstdint>

// An AND door (8, 1; class words 72, 2056, 2188, 12): fires at an update
// where the arrival count equals the required count (a required count of
// 0 never fires: the first arrival makes the count 1).
class CKLogicalAnd : public IKLogicalDoor
{
public:
    static constexpr int ClassId = 1;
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
        if (m_u32Arrivals == m_u32Required)
            End();
    }
    void Rewind() override { m_u32Arrivals = 0; }
};
