#pragma once

#include "Legacy/Cinematics/IKLogicalDoor.h"

#include <cstdint>

// A random door (8, 11; class words 712, 2056, 2188, 12): ends at once on
// arrival with its link trigger cleared (it starts and stops nothing, and
// stays so until the level is loaded again). Kinds other than 0 clear its
// runtime word.
class CKRandLogicalDoor : public IKLogicalDoor
{
public:
    static constexpr int ClassId = 11;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(8, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKLogicalDoor::IsKindOf(a_uClassWord);
    }
    int GetClassId() const override { return ClassId; }
    void Start() override
    {
        Arrive();
        m_u32Flags &= ~FlagTriggersLinks;
        End();
    }
    void End() override { (void)Finish(); }
    void Rewind() override {}
    int Load(IKFile* a_pFile, int a_iKind) override
    {
        if (a_iKind != KSaveLevel)
            m_u32RuntimeWord = 0;
        return IKLogicalDoor::Load(a_pFile, a_iKind);
    }
};
