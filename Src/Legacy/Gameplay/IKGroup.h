#pragma once

#include "Legacy/Core/IKBaseClass.h"

// The groups of hooks (category 4; the root word is 4), in their least
// form: a group holds a hook list head and a count of sub-groups, and its
// tree in the level file is empty (nothing is read; the record's end offset
// skips whatever a file holds).
class IKBaseGroup : public IKSerializable
{
public:
    static constexpr std::uint32_t ClassWord = KMakeClassWord(4, 0);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKSerializable::IsKindOf(a_uClassWord);
    }
    // Reads the group tree (kind 0): empty.
    int Load(IKFile* a_pFile, int a_iKind) override
    {
        (void)a_pFile;
        (void)a_iKind;
        return 1;
    }
    // Declares the sub-groups and hooks for a kind: none.
    int DeclareSave(int a_iKind) override
    {
        (void)a_iKind;
        return 1;
    }
    int Save(IKFile* a_pFile, int a_iKind) override
    {
        (void)a_pFile;
        (void)a_iKind;
        return 1;
    }
};

template<class THook>
class IKGroup : public IKBaseGroup
{
public:
    // IKGroup<IKHook>.
    static constexpr std::uint32_t ClassWord = KMakeClassWord(KInterfaceCategory, 5);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKBaseGroup::IsKindOf(a_uClassWord);
    }

    THook* m_pFirstHook = nullptr;
    int m_iGroupCount = 0;
};
