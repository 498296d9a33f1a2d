#pragma once

#include "Kernel/Text/oCTString.h"

#include <cstdint>

// One binding of the game's input atlas: its name and five groups of four
// input codes. A new binding is unnamed and bound to nothing (code 263, one
// past the input tables' last code 262); its owner names and fills it.
struct oSGameInputBinding
{
    static constexpr std::uint32_t NoInput = 263;
    static constexpr std::uint32_t GroupCount = 5;
    static constexpr std::uint32_t CodesPerGroup = 4;

    oCString m_sName;
    std::uint32_t m_aauCodes[GroupCount][CodesPerGroup] = {
        {NoInput, NoInput, NoInput, NoInput}, {NoInput, NoInput, NoInput, NoInput},
        {NoInput, NoInput, NoInput, NoInput}, {NoInput, NoInput, NoInput, NoInput},
        {NoInput, NoInput, NoInput, NoInput}};
};
