#pragma once

#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Legacy/Services/IKLife.h"

#include <cstdint>

class CKBundle;
class IKHook;

// The life of one hook (category 3; class words 3, 766, 1022, 12): what the
// hook does frame by frame, carried by a bundle's awake or sleeping list
// (chained through m_pNextLife).
//
// Record (kind 0), 12 bytes, followed by the subclass's: the hook (category
// 2), the next life of the list (category 3, -1 for the last), the flag
// word. Other kinds read nothing. A record cut short or a reference of
// another kind fails the load; a life whose hook names no object fails
// Prepare (kind 0).
class IKHookLife : public IKLife
{
public:
    static constexpr int Category = 3;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, 0);
    static constexpr int RecordSize = 12;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKLife::IsKindOf(a_uClassWord);
    }
    int GetClassCategory() const override { return Category; }
    // Base parts that subclasses call first (kind 0 only; other kinds 1).
    int Save(IKFile* a_pFile, int a_iKind) override = 0;
    int Load(IKFile* a_pFile, int a_iKind) override = 0;
    int Prepare(int a_iKind) override
    {
        return a_iKind != KSaveLevel || KRequireRef(this, m_pHook, "m_pHook") ? 1 : 0;
    }

    // The life of a hook in a bundle: the first of the awake list, then of
    // the sleeping list, whose hook it is; null when none.
    static IKHookLife* FindInBundle(const CKBundle* a_pBundle, const IKHook* a_pHook);

    std::uint8_t m_u8Priority = 127;
    IKHook* m_pHook = nullptr;
};

static_assert(IKHookLife::ClassWord == 3u);
