#pragma once

#include "Common/Files/oIApplicationSettingsSection.h"

// The "Resources" section of the application settings: no field of its own;
// it stores the base section's fields only and its reset does nothing.
class oCResourceApplicationSettingsSection : public oIApplicationSettingsSection
{
    oMETA_CLASS_DECLARE(oCResourceApplicationSettingsSection);

public:
    static constexpr std::uint32_t ClassId = 1941661;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    void Reset() {}
};
