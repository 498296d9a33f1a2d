#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Text/oCTString.h"
#include "Kernel/Math/oContainerElements.h"

class oCApplicationSettings;

// One section of the application settings (oCApplicationSettings): a
// reflected, serialisable class of its own per subsystem (render, input,
// resources, mastering), found by its class id.
class oIApplicationSettingsSection : public oISerializable
{
    oMETA_CLASS_DECLARE(oIApplicationSettingsSection);

public:
    static constexpr std::uint32_t ClassId = 1941778;

    oMETA_CLASS_VIRTUALS()

    // The owner as a reference (the settings object is the file's root),
    // then the name; both with a null key. A stored owner that is not an
    // oCApplicationSettings fails the read.
    bool Serialize(oISerializer& a_rSerializer) override;
    // Called by the application settings' start-up hook (priority 3100), in
    // registration order. Does nothing by default.
    virtual void Start() {}

    // Set by oCApplicationSettings::AddSection and after a load; null before.
    oCApplicationSettings* m_pOwner = nullptr;
    oCString m_sName;
    // A switch of the section, false by default; not stored in files (the
    // section's Serialize writes the owner and the name only).
    bool m_bFlag = false;
};

oCONTAINER_OBJECT_POINTER(oIApplicationSettingsSection);
