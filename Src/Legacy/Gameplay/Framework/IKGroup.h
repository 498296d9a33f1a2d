#pragma once

#include "Legacy/Gameplay/Framework/IKBaseGroup.h"
#include "Legacy/Gameplay/Framework/IKHook.h"

#include <cstdint>

// A group of hooks of kind T (class words 382, 4 and 12 for every T): the
// hook list and the admission test. Its hooks are T once the group is
// prepared (Prepare refuses a list holding another kind) or when they came
// in through Accepts.
template<class THook>
class IKGroup : public IKBaseGroup
{
public:
    static constexpr std::uint32_t ClassWord = KMakeClassWord(KInterfaceCategory, 5);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKBaseGroup::IsKindOf(a_uClassWord);
    }
    IKHook** GetHookList() override { return &m_pFirstHook; }
    // True when the object is a T and AcceptsHook takes it.
    bool Accepts(IKBaseClass* a_pObject) override
    {
        if (!a_pObject || !a_pObject->IsKindOf(THook::ClassWord))
            return false;
        IKHook* pHook = dynamic_cast<IKHook*>(a_pObject);
        return pHook && AcceptsHook(pHook);
    }

    IKHook* m_pFirstHook = nullptr;

protected:
    std::uint32_t GetHookKindWord() const override { return THook::ClassWord; }
};

static_assert(IKGroup<IKHook>::ClassWord == 382u);
