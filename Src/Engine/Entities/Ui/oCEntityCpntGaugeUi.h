#pragma once

#include "Engine/Entities/Ui/oCEntityCpntWindowUi.h"

#include <cstdint>

class oCUICircularGauge;
class oCUIGauge;

// The settings of a gauge UI (class 0x0FE10A7C, "Gauge Ui", 1.4): the main
// fraction, an optional second one, and whether a full or empty gauge
// shows.
//
// Stored form, after the window-UI part (before 4: the older layout):
//   m_oValue; from 1: m_bShowWhenFull; from 2: m_oSecondValue,
//   m_bShowWhenEmpty; from 3: m_bUseSecondValue.
class oCEntityCpntGaugeUiSettings : public oCEntityCpntWindowUiSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntGaugeUiSettings);

public:
    static constexpr std::uint32_t ClassId = 0x0FE10A7C;
    static constexpr std::uint16_t VersionMinor = 4;
    static constexpr std::uint32_t NewLayoutMinor = 4;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntGaugeUiSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    bool FixupClassName(oSClassRenameContext& a_rContext) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    // With an owner the pickers' references are released and taken again
    // around the change.
    void SetUseSecondValue(bool a_bUse);

    oCEntityCpntValuePicker m_oValue;
    bool m_bShowWhenFull = true;
    oCEntityCpntValuePicker m_oSecondValue;
    bool m_bShowWhenEmpty = true;
    // The second value is bound, drawn as the bar's second fill, and
    // decides the visibility.
    bool m_bUseSecondValue = false;

protected:
    void BindValuePickers(bool a_bResolve) override;
};

// The runtime (class 0x0FE10A79): drives a bar gauge and a circular gauge
// of the same name (the first of each class without a name), whichever it
// finds. UpdateGauge writes the values; while active, a deciding value of
// exactly 1 shows or hides both by m_bShowWhenFull, exactly 0 by
// m_bShowWhenEmpty, anything else shows them (with fade).
class oCEntityCpntGaugeUi : public oCEntityCpntWindowUi
{
    oMETA_CLASS_DECLARE(oCEntityCpntGaugeUi);

public:
    static constexpr std::uint32_t ClassId = 0x0FE10A79;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntGaugeUi(const oCEntityCpntGaugeUiSettings* a_pSettings) : oCEntityCpntWindowUi(a_pSettings) {}
    ~oCEntityCpntGaugeUi() override;

    void UpdateGauge(float a_fMain, float a_fSecond);
    void SetGaugeVisible(bool a_bVisible);
    oCUIGauge* GetGauge() const { return m_pGauge; }
    oCUICircularGauge* GetCircularGauge() const { return m_pCircularGauge; }

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;
    void _OnDeactivate() override;
    void _ForgetWidgets() override
    {
        m_pGauge = nullptr;
        m_pCircularGauge = nullptr;
    }

private:
    const oCEntityCpntGaugeUiSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntGaugeUiSettings*>(m_pSettings);
    }
    static void OnValue(void* a_pThis, const oCEntityValueUnion& a_rValue);
    void Refresh();

    oCUIGauge* m_pGauge = nullptr;
    oCUICircularGauge* m_pCircularGauge = nullptr;
    oCEntityCpntValueListener m_oValueListener;
    oCEntityCpntValueListener m_oSecondListener;
    bool m_bSecondBound = false;
};
