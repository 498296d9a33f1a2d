#pragma once

#include "Legacy/Core/IKBaseClass.h"

#include <cstdint>

// A per-kind tuning record read from the level file and shared by the
// objects that point to it (category 6; class words 6 and 12): the hooks'
// components, the shadow components. Each component class holds its own
// values and reads them in its Load; a hook reaches its component through a
// reference of its own record and answers IKHook::GetComponent with it. A
// component has no fields of its own.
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

static_assert(IKComponent::ClassWord == 6u);
