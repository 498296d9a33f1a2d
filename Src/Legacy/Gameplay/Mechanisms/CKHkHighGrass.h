#pragma once

#include "Legacy/Gameplay/Framework/IKHook.h"

#include <cstdint>

// A patch of high grass (2, 183; class words 11714, 2 and 12): a placed hook
// whose node carries the grass, with no behaviour of its own; the game finds
// the patches by their class. No engine entity mirrors it.
//
// Level record (kind 0): the hook record. Save, DeclareSave and Prepare do
// nothing.
class CKHkHighGrass : public IKHook
{
public:
    static constexpr int ClassId = 183;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHook::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassId() const override { return ClassId; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile*, int) override { return 1; }
    // Kind 0: the hook record (0 when it is cut short); other kinds 1.
    int Load(IKFile* a_pFile, int a_iKind) override { return IKHook::Load(a_pFile, a_iKind); }
    int Prepare(int) override { return 1; }
};

static_assert(CKHkHighGrass::ClassWord == 11714u);
