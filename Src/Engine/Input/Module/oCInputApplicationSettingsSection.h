#pragma once

#include "Common/Files/oIApplicationSettingsSection.h"

class oIDocWriter;

// The input section of the application settings ("Inputs", version 1.1):
// five pad switches of the platforms. This program's pad drivers take their
// switches from the engine settings file instead, so nothing reads them.
class oCInputApplicationSettingsSection : public oIApplicationSettingsSection
{
    oMETA_CLASS_DECLARE(oCInputApplicationSettingsSection);

public:
    static constexpr std::uint32_t ClassId = 1941651;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCInputApplicationSettingsSection() = default;
    oCInputApplicationSettingsSection(const oCInputApplicationSettingsSection& a_rOther);

    // The base's owner and name, then the five switches, unnamed; the two
    // controller-style switches are read from minor version 1 on (an older
    // section keeps their defaults) and always written.
    bool Serialize(oISerializer& a_rSerializer) override;

    bool GetWinEnableHid() const { return m_bWinEnableHid; }
    void SetWinEnableHid(bool a_bOn) { m_bWinEnableHid = a_bOn; }
    bool GetWinEnableWinmm() const { return m_bWinEnableWinmm; }
    void SetWinEnableWinmm(bool a_bOn) { m_bWinEnableWinmm = a_bOn; }
    bool GetSwitchEnableSixAxis() const { return m_bSwitchEnableSixAxis; }
    void SetSwitchEnableSixAxis(bool a_bOn) { m_bSwitchEnableSixAxis = a_bOn; }
    bool GetSwitchEnableStyleJoyLeft() const { return m_bSwitchEnableStyleJoyLeft; }
    void SetSwitchEnableStyleJoyLeft(bool a_bOn) { m_bSwitchEnableStyleJoyLeft = a_bOn; }
    bool GetSwitchEnableStyleJoyRight() const { return m_bSwitchEnableStyleJoyRight; }
    void SetSwitchEnableStyleJoyRight(bool a_bOn) { m_bSwitchEnableStyleJoyRight = a_bOn; }

    bool m_bWinEnableHid = false;
    bool m_bWinEnableWinmm = false;
    bool m_bSwitchEnableSixAxis = false;
    bool m_bSwitchEnableStyleJoyLeft = true;
    bool m_bSwitchEnableStyleJoyRight = true;
};

// Adds the section to the application's settings once (a second call finds
// it registered and does nothing), named "Input" or unnamed.
void oRegisterInputApplicationSettingsSection(bool a_bNamed = true);
bool oIsInputApplicationSettingsSectionRegistered();

// Writes the active input actions as one table per group ("Others" for an
// empty group; "GameObject specific" is left out), in the order groups
// first appear from the head of the active list: each row is the action's
// name and the text of its first key slot with its modifiers.
void oWriteInputActionTable(oIDocWriter& a_rWriter);
