#pragma once

#include "Legacy/Core/IKBaseClass.h"

// The base of the per-kind tuning records of category 6 that level files
// hold once and every object of the kind shares (its class word is 6). A
// component has no fields of its own; each kind's class reads its values in
// Load.
class IKComponent : public IKSerializable
{
public:
    static constexpr int Category = 6;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, 0);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKSerializable::IsKindOf(a_uClassWord);
    }
    int GetClassCategory() const override { return Category; }
};
