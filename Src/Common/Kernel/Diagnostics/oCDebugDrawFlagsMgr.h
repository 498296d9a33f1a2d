#pragma once

#include "Common/Kernel/Memory/oCTSingleton.h"
#include "Common/Kernel/Containers/oCTVector.h"
#include "Common/Kernel/Text/oSStringRef.h"

#include <cstdint>

// One debug-draw switch of the registry.
struct oSDebugDrawFlag
{
    uint8_t m_u8Enabled = 0;
    oSStringRef m_sName;     // shared texts (literals): the registry keeps the pointers
    oSStringRef m_sCategory;
};

// Registry of the debug-draw switches, one per process while it exists.
// Identifiers and records are kept in two arrays at the same indexes; the
// editor tools own what the switches draw, the kernel only answers whether
// one is on.
class oCDebugDrawFlagsMgr : public oCTSingleton<oCDebugDrawFlagsMgr>
{
public:
    oCDebugDrawFlagsMgr() = default;
    oCDebugDrawFlagsMgr(const oCDebugDrawFlagsMgr&) = delete;
    oCDebugDrawFlagsMgr& operator=(const oCDebugDrawFlagsMgr&) = delete;

    // Adds a switch, or updates the record of an identifier already present.
    void RegisterFlag(uint32_t a_uId, oSStringRef a_sName, oSStringRef a_sCategory, bool a_bEnabled);
    // False when the identifier is not registered.
    bool SetFlagEnabled(uint32_t a_uId, bool a_bEnabled);

    // The enabled state of the switch in the live registry; false when there
    // is no registry or no switch of that identifier.
    static bool IsFlagEnabled(uint32_t a_uId);

    const oCTVector<uint32_t>& GetFlagIds() const { return m_auFlagIds; }
    const oCTVector<oSDebugDrawFlag>& GetFlags() const { return m_aFlags; }

private:
    int32_t FindIndex(uint32_t a_uId) const;

    oCTVector<uint32_t> m_auFlagIds;
    oCTVector<oSDebugDrawFlag> m_aFlags;
};
