#pragma once

#include "Legacy/Gameplay/Framework/IKGroup.h"
#include "Legacy/Gameplay/Framework/IKHook.h"

// The root of a level's tree of hook groups (4, 1; class word 68), held by
// the core manager.
class CKGroupRoot : public IKGroup<IKHook>
{
public:
    static constexpr std::uint32_t ClassWord = KMakeClassWord(4, 1);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKGroup<IKHook>::IsKindOf(a_uClassWord);
    }
    // Empties the child list and the hook list.
    void Clear() override;
    int GetClassCategory() const override { return 4; }
    int GetClassId() const override { return 1; }
    // Registers itself with the saving manager, then the group base's
    // declaration. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile*, int) override { return 1; }
    // Kind 0: the group record (the root's parent is none). 1; 0 when the
    // record is damaged.
    int Load(IKFile* a_pFile, int a_iKind) override;
    // The root has no parent group.
    int GetParentClassId() const override { return -1; }
};
