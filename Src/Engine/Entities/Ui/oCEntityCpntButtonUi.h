#pragma once

#include "Engine/Entities/Ui/oCEntityCpntWindowUi.h"

#include <cstdint>

class oCUIGameButton;

// The settings of a button UI (class 0x11D9F9CD, "Button Ui", 1.3): the
// values that may drive the game button's text and colour, and the
// components that follow its state. Stored form: the window-UI part, then
// m_bBindText, m_oText, m_bBindColor, m_oColor, m_oClickedTarget; from 1:
// m_oHoveredTarget, m_oPressedTarget, m_oEnabledTarget; from 2:
// m_oActiveTarget; from 3: m_oDisabledTarget. The targets pick any
// component.
class oCEntityCpntButtonUiSettings : public oCEntityCpntWindowUiSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntButtonUiSettings);

public:
    static constexpr std::uint32_t ClassId = 0x11D9F9CD;
    static constexpr std::uint16_t VersionMinor = 3;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntButtonUiSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    void SetOwner(oCEntitySettings* a_pOwner) override;

    bool m_bBindText = false;
    oCEntityCpntValuePicker m_oText;
    bool m_bBindColor = false;
    oCEntityCpntValuePicker m_oColor;
    // Asked to activate each time the button becomes Active.
    oCEntityCpntPicker m_oClickedTarget;
    // Activated while the button is in that state, deactivated otherwise
    // (enabled: any state but Disabled).
    oCEntityCpntPicker m_oHoveredTarget;
    oCEntityCpntPicker m_oPressedTarget;
    oCEntityCpntPicker m_oEnabledTarget;
    oCEntityCpntPicker m_oActiveTarget;
    oCEntityCpntPicker m_oDisabledTarget;

protected:
    void BindValuePickers(bool a_bResolve) override;
};

// The runtime (class 0x11D9F9CE). It watches the game button of its tree
// (the one named by the window name, else the first): every change of
// state is published on the five Bool outputs and switches the five state
// targets, in the order hovered, pressed, active, enabled, disabled; a
// click asks the clicked target to activate. The outputs get their first
// values when the links resolve (the targets resolve after that, so they
// only follow later changes). While active, with their switches, the text
// and colour values are written into the button.
class oCEntityCpntButtonUi : public oCEntityCpntWindowUi
{
    oMETA_CLASS_DECLARE(oCEntityCpntButtonUi);

public:
    static constexpr std::uint32_t ClassId = 0x11D9F9CE;
    static constexpr std::uint32_t HoveredOutputId = 0x11D9FC46;
    static constexpr std::uint32_t PressedOutputId = 0x11D9FC47;
    static constexpr std::uint32_t ActiveOutputId = 0x128152AE;
    static constexpr std::uint32_t EnabledOutputId = 0x11D9FC48;
    static constexpr std::uint32_t DisabledOutputId = 0x11D9FC49;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntButtonUi(const oCEntityCpntButtonUiSettings* a_pSettings) : oCEntityCpntWindowUi(a_pSettings)
    {
    }
    ~oCEntityCpntButtonUi() override;

    oCEntityCpntOutput* GetOutput(std::uint32_t a_uId) override;

    // Enable or Disable of the button; nothing without one.
    void SetButtonEnabled(bool a_bEnabled);
    // The button window's user word; nothing without a button.
    void SetButtonTag(std::uint32_t a_uTag);
    // The pad's press (Validate), only while the component is active.
    void PressButton();
    oCUIGameButton* GetButton() const { return m_pButton; }

    void OnButtonStateChanged(oCUIGameButton* a_pButton);
    void OnButtonClicked(void* a_pButton);

    // For code: called with the button after each click, and after each
    // change of state (once the outputs are published).
    oCTEntitySignal<oCUIGameButton*> m_oClickedCallbacks;
    oCTEntitySignal<oCUIGameButton*> m_oStateChangedCallbacks;

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;
    void _OnDeactivate() override;
    void _ForgetWidgets() override;

private:
    enum : std::uint32_t
    {
        Hovered,
        Pressed,
        Active,
        Enabled,
        Disabled,
        StateOutputCount,
    };
    const oCEntityCpntButtonUiSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntButtonUiSettings*>(m_pSettings);
    }
    static void OnText(void* a_pThis, const oCEntityValueUnion& a_rValue);
    static void OnColor(void* a_pThis, const oCEntityValueUnion& a_rValue);
    void SetButtonText(const oCEntityValueUnion& a_rValue);
    void SetButtonColor(const oCEntityValueUnion& a_rValue);
    // False when a receiver or the state target destroyed the component.
    [[nodiscard]] bool Publish(std::uint32_t a_uOutput, bool a_bValue);

    oCUIGameButton* m_pButton = nullptr;
    oCEntityCpntValueListener m_oTextListener;
    oCEntityCpntValueListener m_oColorListener;
    oCEntityCpntOutput m_aoOutputs[StateOutputCount];
    // Clicked, then the state targets in the order of the outputs.
    oIEntityCpnt* m_pClickedTarget = nullptr;
    oIEntityCpnt* m_apStateTargets[StateOutputCount] = {};
};
