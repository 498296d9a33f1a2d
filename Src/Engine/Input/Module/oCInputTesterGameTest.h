#pragma once

#include "Engine/World/GameObjects/Calls/oIGameTest.h"

#include <cstdint>

// A game test on the key table itself (no input action, so no masking,
// priority or mode): true when the first key, or else the second, shows the
// chosen event this frame (oSInputKeyEventKind: just stroke and just
// released ignore suppressed keys, pressed tests held). A key of 0 is none.
class oCInputTesterGameTest : public oIGameTest
{
    oMETA_CLASS_DECLARE(oCInputTesterGameTest);

public:
    static constexpr std::uint32_t ClassId = 8317;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCInputTesterGameTest() = default;
    oCInputTesterGameTest(const oCInputTesterGameTest& a_rOther) = default;

    // The negate flag (from the game test's version 1.1 on), then the first
    // key, the second key and the event kind, unnamed.
    bool Serialize(oISerializer& a_rSerializer) override;
    bool Evaluate(bool& a_rbResult) override;
    // "NOT " when negated, "(" and " OR " with a second key, the short key
    // names, ")", then the event's label: "Spc" "Pressed", "NOT (Spc OR
    // Esc)Just released".
    void AppendDescription(oCString& a_rsOut) const;

    uint32_t m_uFirstKey = 78;
    uint32_t m_uSecondKey = 0;
    uint32_t m_uEventKind = 0;
};
