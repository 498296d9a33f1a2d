#pragma once

#include <cstdint>
#include <vector>

// What the mechanisms ask of a squad of enemies: how many members it has.
// A squad keeps, per member slot, the members it has in play and the
// 16-bit count of the slot; bit 1 of its state byte marks it active. The
// squad's group, record and behaviour belong to the enemies, which are not
// built yet; this is the part the counts need.
class CKGrpSquad
{
public:
    static constexpr std::uint8_t StateActive = 1u << 1;

    struct SMemberSlot
    {
        std::uint32_t m_uMembers = 0;
        std::uint16_t m_u16Count = 0;
    };

    // 0 while the squad is not active; else the members of one slot, or
    // with -1 the sum over its slots. A slot out of range counts 0.
    std::uint32_t CountMembers(int a_iSlot) const;
    // The 16-bit count of one slot, or with -1 the sum over its slots,
    // whether the squad is active or not. A slot out of range counts 0.
    std::uint32_t CountTotal(int a_iSlot) const;

    std::uint8_t m_u8State = 0;
    std::vector<SMemberSlot> m_vSlots;
};
