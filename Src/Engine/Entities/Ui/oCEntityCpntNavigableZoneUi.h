#pragma once

#include "Engine/Entities/Ui/oCEntityCpntWindowUi.h"

#include <cstdint>

class oCUINavigable;
class oCUINavigableZone;

// The settings of a navigable zone UI (class 0x12788183, "NavigableZone
// Ui", 1.5): the component asked to activate on every change of the zone's
// focus, and the value that enables the zone. Stored form: the window-UI
// part, then m_oFocusTarget; from 5: m_oZoneEnabled.
class oCEntityCpntNavigableZoneUiSettings : public oCEntityCpntWindowUiSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntNavigableZoneUiSettings);

public:
    static constexpr std::uint32_t ClassId = 0x12788183;
    static constexpr std::uint16_t VersionMinor = 5;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntNavigableZoneUiSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    void SetOwner(oCEntitySettings* a_pOwner) override;

    oCEntityCpntPicker m_oFocusTarget;
    oCEntityCpntValuePicker m_oZoneEnabled;

protected:
    void BindValuePickers(bool a_bResolve) override;
};

// The runtime (class 0x12788189). It watches the navigable zone of its
// tree (by the window name, else the first): the four Bool outputs say
// whether the focus can move up, down, left and right; they are published
// when the links resolve and after every focus change, which also asks the
// focus target to activate. While active, the enabled value enables or
// disables the zone.
class oCEntityCpntNavigableZoneUi : public oCEntityCpntWindowUi
{
    oMETA_CLASS_DECLARE(oCEntityCpntNavigableZoneUi);

public:
    static constexpr std::uint32_t ClassId = 0x12788189;
    static constexpr std::uint32_t CanMoveUpOutputId = 0x1278841B;
    static constexpr std::uint32_t CanMoveDownOutputId = 0x1278841C;
    static constexpr std::uint32_t CanMoveLeftOutputId = 0x1278841D;
    static constexpr std::uint32_t CanMoveRightOutputId = 0x1278841E;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntNavigableZoneUi(const oCEntityCpntNavigableZoneUiSettings* a_pSettings)
        : oCEntityCpntWindowUi(a_pSettings)
    {
    }
    ~oCEntityCpntNavigableZoneUi() override;

    oCEntityCpntOutput* GetOutput(std::uint32_t a_uId) override;

    // With a zone: its links resolved, the focus given by the program to the
    // navigable (or the first one; none when the zone is empty), then the
    // zone's click-to-focus mode set.
    void ResetFocus(bool a_bClickToFocus, oCUINavigable* a_pNavigable);
    // The four outputs from the zone's move queries (false without a zone).
    // False when a receiver destroyed the component.
    [[nodiscard]] bool PublishMoves();
    oCUINavigableZone* GetZone() const { return m_pZone; }

    void OnZoneFocusChanged(oCUINavigable* a_pNavigable);

    // For code: called with the new focus after each focus change.
    oCTEntitySignal<oCUINavigable*> m_oFocusChangedCallbacks;

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;
    void _OnDeactivate() override;
    void _ForgetWidgets() override;

private:
    static void OnEnabled(void* a_pThis, const oCEntityValueUnion& a_rValue);
    void SetZoneEnabled(bool a_bEnabled);

    oCUINavigableZone* m_pZone = nullptr;
    oCEntityCpntValueListener m_oEnabledListener;
    oIEntityCpnt* m_pFocusTarget = nullptr;
    // Up, down, left, right.
    oCEntityCpntOutput m_aoMoveOutputs[4];
};
