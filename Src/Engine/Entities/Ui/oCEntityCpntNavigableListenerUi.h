#pragma once

#include "Engine/Entities/Ui/oCEntityCpntWindowUi.h"

#include <cstdint>

class oCUINavigable;
class oCUINavigableListener;
struct oSNavigableListenerEvent;

// The settings of a navigable listener UI (class 0x128C36EA,
// "NavigableListener Ui", 1.0): the components that follow the navigable's
// enabled, hovered and focused states and the one asked to activate on its
// validation. Stored form: the window-UI part, then m_oEnabledTarget,
// m_oHoveredTarget, m_oFocusedTarget, m_oValidatedTarget.
class oCEntityCpntNavigableListenerUiSettings : public oCEntityCpntWindowUiSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntNavigableListenerUiSettings);

public:
    static constexpr std::uint32_t ClassId = 0x128C36EA;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntNavigableListenerUiSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    void SetOwner(oCEntitySettings* a_pOwner) override;

    oCEntityCpntPicker m_oEnabledTarget;
    oCEntityCpntPicker m_oHoveredTarget;
    oCEntityCpntPicker m_oFocusedTarget;
    oCEntityCpntPicker m_oValidatedTarget;
};

// The runtime (class 0x128C36E0). It watches the navigable listener window
// of its tree (by the window name, else the first) and turns each of its
// notifications into outputs and target switches: enabled (and its
// negation), hovered and focused are Bool outputs that the three targets
// follow; a validation asks the validated target to activate. The outputs
// are published on notifications only (the first, enabled, comes while the
// tree is built, before this component resolves).
class oCEntityCpntNavigableListenerUi : public oCEntityCpntWindowUi
{
    oMETA_CLASS_DECLARE(oCEntityCpntNavigableListenerUi);

public:
    static constexpr std::uint32_t ClassId = 0x128C36E0;
    static constexpr std::uint32_t EnabledOutputId = 0x128C3713;
    static constexpr std::uint32_t DisabledOutputId = 0x128C3714;
    static constexpr std::uint32_t HoveredOutputId = 0x128C3715;
    static constexpr std::uint32_t FocusedOutputId = 0x128C3716;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntNavigableListenerUi(const oCEntityCpntNavigableListenerUiSettings* a_pSettings)
        : oCEntityCpntWindowUi(a_pSettings)
    {
    }
    ~oCEntityCpntNavigableListenerUi() override;

    oCEntityCpntOutput* GetOutput(std::uint32_t a_uId) override;

    // The navigable the listener window belongs to, or null.
    oCUINavigable* GetNavigable() const;
    // The listener window's user word; nothing without one.
    void SetListenerTag(std::uint32_t a_uTag);
    oCUINavigableListener* GetListenerWindow() const { return m_pListener; }

    void OnListenerEnabled(const oSNavigableListenerEvent* a_pEvent);
    void OnListenerHovered(const oSNavigableListenerEvent* a_pEvent);
    void OnListenerFocused(const oSNavigableListenerEvent* a_pEvent);
    void OnListenerValidated(const oSNavigableListenerEvent* a_pEvent);

    // For code: called with the listener window when its navigable becomes
    // hovered, focused (not on their losses) and when it is validated.
    oCTEntitySignal<oCUINavigableListener*> m_oHoveredCallbacks;
    oCTEntitySignal<oCUINavigableListener*> m_oFocusedCallbacks;
    oCTEntitySignal<oCUINavigableListener*> m_oValidatedCallbacks;

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _ForgetWidgets() override;

private:
    enum : std::uint32_t
    {
        Enabled,
        Disabled,
        Hovered,
        Focused,
        OutputCount,
    };
    void Subscribe(bool a_bSubscribe);

    oCUINavigableListener* m_pListener = nullptr;
    oIEntityCpnt* m_pEnabledTarget = nullptr;
    oIEntityCpnt* m_pHoveredTarget = nullptr;
    oIEntityCpnt* m_pFocusedTarget = nullptr;
    oIEntityCpnt* m_pValidatedTarget = nullptr;
    oCEntityCpntOutput m_aoOutputs[OutputCount];
};
