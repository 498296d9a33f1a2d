#pragma once

#include "Legacy/Gameplay/Framework/IKGroup.h"
#include "Legacy/Gameplay/Framework/IKHook.h"

#include <cstdint>
#include <vector>

// A squad of enemies (4, 24; class words 1540, 1156 for the scripted squad
// base, 382, 4 and 12; parent class 18), in the least form the mechanisms
// need until the enemies come: how many members it has. A squad keeps, per
// member slot, the members it has in play and the 16-bit count of the slot;
// bit 1 of its state byte marks it active. Its level record is the group
// record; the slots and the state are set by hand (tests, tools).
class CKGrpSquad : public IKGroup<IKHook>
{
public:
    static constexpr int ClassId = 24;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr std::uint32_t BaseSquadClassWord = KMakeClassWord(Category, 18);
    static constexpr std::uint8_t StateActive = 1u << 1;

    struct SMemberSlot
    {
        std::uint32_t m_uMembers = 0;
        std::uint16_t m_u16Count = 0;
    };

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || a_uClassWord == BaseSquadClassWord || IKGroup<IKHook>::IsKindOf(a_uClassWord);
    }
    void Clear() override { ClearGroup(); }
    int GetClassId() const override { return ClassId; }
    int GetParentClassId() const override { return 18; }
    // The group's declaration (child groups, then hooks). 1.
    int DeclareSave(int a_iKind) override { return IKGroup<IKHook>::DeclareSave(a_iKind); }
    // Kind 0: the group record; other kinds nothing. 1; 0 when damaged.
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;

    // 0 while the squad is not active; else the members of one slot, or
    // with -1 the sum over its slots. A slot out of range counts 0.
    std::uint32_t CountMembers(int a_iSlot) const;
    // The 16-bit count of one slot, or with -1 the sum over its slots,
    // whether the squad is active or not. A slot out of range counts 0.
    std::uint32_t CountTotal(int a_iSlot) const;

    std::uint8_t m_u8State = 0;
    // The path-finding node the squad leads its members to (-1 none): a
    // member's path following ends once it reaches it.
    std::int16_t m_i16GoalNode = -1;
    // Set while the level is frozen (a clue man's dialogue).
    bool m_bFrozen = false;
    std::vector<SMemberSlot> m_vSlots;
};

static_assert(CKGrpSquad::ClassWord == 1540u && CKGrpSquad::BaseSquadClassWord == 1156u);
