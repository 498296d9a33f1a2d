#pragma once

#include "Engine/Entities/Ui/oCEntityCpntWindowUi.h"
#include "Engine/Entities/oEntityFloatDisplay.h"

#include <cstdint>

class oCUILabel;

// The settings of a label UI (class 0x0FE69F31, "Label Ui", 1.5): which
// value the label of the game-UI tree shows (0 "String", 1 "Float", 2
// "Int"), how a Float is written, and whether a colour value tints it.
//
// Stored form, after the window-UI part (before 4: the older layout, see
// oCEntityCpntWindowUiSettings::SerializeOlderLayout):
//   from 1: m_eValueKind; m_oText; from 1: m_oFloat, m_oInt;
//   2 to 4 only: the percent and integer flags, read into m_eFloatFormat
//     (Ratio for the first, else Int for the second, else Raw);
//   from 5: m_eFloatFormat; from 3: m_bBindColor, m_oColor.
// A stored format outside the five displays is kept and written as Raw.
class oCEntityCpntLabelUiSettings : public oCEntityCpntWindowUiSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntLabelUiSettings);

public:
    static constexpr std::uint32_t ClassId = 0x0FE69F31;
    static constexpr std::uint16_t VersionMinor = 5;
    static constexpr std::uint32_t NewLayoutMinor = 4;
    enum : std::int32_t
    {
        KindString = 0,
        KindFloat = 1,
        KindInt = 2,
    };

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntLabelUiSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    bool FixupClassName(oSClassRenameContext& a_rContext) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    // A new kind clears what the three value pickers name (their defaults
    // stay); the same kind changes nothing.
    void SetValueKind(std::int32_t a_eKind);

    std::int32_t m_eValueKind = KindString;
    oCEntityCpntValuePicker m_oText;
    oCEntityCpntValuePicker m_oFloat;
    oCEntityCpntValuePicker m_oInt;
    std::uint32_t m_eFloatFormat = 0;
    bool m_bBindColor = false;
    oCEntityCpntValuePicker m_oColor;

protected:
    void BindValuePickers(bool a_bResolve) override;
};

// The runtime (class 0x0FE69F2F): the label is the one of that name among
// the tree's descendants, or the first label without a name. Activation
// installs the handler of the chosen kind only and writes the value at
// once (another kind shows nothing from values), then the colour handler
// with its switch.
class oCEntityCpntLabelUi : public oCEntityCpntWindowUi
{
    oMETA_CLASS_DECLARE(oCEntityCpntLabelUi);

public:
    static constexpr std::uint32_t ClassId = 0x0FE69F2F;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntLabelUi(const oCEntityCpntLabelUiSettings* a_pSettings) : oCEntityCpntWindowUi(a_pSettings) {}
    ~oCEntityCpntLabelUi() override;

    void SetLabelText(const char* a_pText);
    void SetLabelColor(const oCColor& a_rColor);
    oCUILabel* GetLabel() const { return m_pLabel; }

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;
    void _OnDeactivate() override;
    void _ForgetWidgets() override { m_pLabel = nullptr; }

private:
    const oCEntityCpntLabelUiSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntLabelUiSettings*>(m_pSettings);
    }
    static void OnText(void* a_pThis, const oCEntityValueUnion& a_rValue);
    static void OnFloat(void* a_pThis, const oCEntityValueUnion& a_rValue);
    static void OnInt(void* a_pThis, const oCEntityValueUnion& a_rValue);
    static void OnColor(void* a_pThis, const oCEntityValueUnion& a_rValue);

    oCUILabel* m_pLabel = nullptr;
    oCEntityCpntValueListener m_oTextListener;
    oCEntityCpntValueListener m_oFloatListener;
    oCEntityCpntValueListener m_oIntListener;
    oCEntityCpntValueListener m_oColorListener;
};
