#pragma once

#include "Legacy/Core/IKBaseClass.h"

#include <cstdint>

// What the life service's bundles drive of a life (the per-frame behaviour
// of a group of hooks, or of one hook): the life cycle, a flag word and the
// link of a bundle's list of hook lives. Lives are the hooks' own classes.
class IKLife : public IKUpdatable
{
public:
    // Flag bits: a group life with bit 0 or 1, a hook life with bit 1, is
    // not updated.
    static constexpr std::uint32_t FlagAsleep = 0x1;
    static constexpr std::uint32_t FlagFrozen = 0x2;

    std::uint32_t m_uLifeFlags = 0;
    IKLife* m_pNextLife = nullptr;
    std::uint8_t m_uLifePriority = 0;
};
