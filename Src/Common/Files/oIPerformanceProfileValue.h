#pragma once

#include "Common/Files/oISerializable.h"

#include <cstdint>

// Settings that differ by machine class hold one value per performance
// profile, in this index order: "PC Low", "PC Medium", "PC High",
// "PC Custom", "PS4 Classic", "PS4 Pro", "XOne Classic", "XOne Scorpio",
// "Switch Handheld", "Switch Docked". The users of a value decide which
// profile applies.
constexpr std::uint32_t oPERFORMANCE_PROFILE_COUNT = 10;

// The label of a profile index (the member labels of the values); " - " for
// the two spare entries 10 and 11 and for any index beyond them.
const char* oGetPerformanceProfileLabel(std::uint32_t a_uIndex);

// The abstract base of the per-profile values (oCTPerformanceProfileValue).
// Stores nothing of its own.
class oIPerformanceProfileValue : public oISerializable
{
    oMETA_CLASS_DECLARE(oIPerformanceProfileValue);

public:
    static constexpr std::uint32_t ClassId = 1941663;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    // Values were once stored under the base "oIApplicationSettingsSection":
    // that stored class is accepted; anything else goes to the default.
    bool FixupClassName(oSClassRenameContext& a_rContext) override;
};
