#pragma once

#include "Legacy/Gameplay/Mechanisms/IKGrpLeader.h"

#include <cstdint>

// The abstract trio of heroes (category 4, class 52; class word 3332): the
// leader group the heroes' group derives from. It adds no members.
class IKGrpTrio : public IKGrpLeader
{
public:
    static constexpr std::uint32_t ClassWord = KMakeClassWord(4, 52);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKGrpLeader::IsKindOf(a_uClassWord);
    }
};
