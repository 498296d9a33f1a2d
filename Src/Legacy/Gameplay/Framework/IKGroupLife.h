#pragma once

#include "Legacy/Services/IKLife.h"

#include <cstdint>

class IKBaseGroup;

// The life of one group (category 5; class words 5, 766, 1022, 12), held by
// the group's bundle; it forwards its frame to its group's callbacks.
//
// Record (kind 0), 12 bytes, followed by the subclass's: the next group life
// (category 5, -1 for none), the group (category 4), the flag word. Other
// kinds read nothing. A record cut short or a reference of another kind
// fails the load; a life whose group names no object fails Prepare (kind 0).
class IKGroupLife : public IKLife
{
public:
    static constexpr int Category = 5;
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
    int Prepare(int a_iKind) override;

    IKBaseGroup* m_pGroup = nullptr;

protected:
    // The Load of a life that stands for one kind of group: the record above,
    // whose group, when it names one, must be of a_uGroupWord (0 otherwise).
    int LoadOfGroup(IKFile* a_pFile, int a_iKind, std::uint32_t a_uGroupWord);
};

static_assert(IKGroupLife::ClassWord == 5u);
