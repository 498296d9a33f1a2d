#pragma once

#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntityCpntValueListener.h"
#include "Engine/Entities/oCEntityCpntValuePicker.h"
#include "Engine/Entities/oCStringFormatEntryPicker.h"
#include "Engine/Entities/oEntityFloatDisplay.h"
#include "Engine/Game/Texts/oCLocalSentence.h"

#include <cstdint>

// One argument slot of a running string format: the entry it formats (not
// owned; null while unbound) and the listener that holds the entry's value.
class oCStringFormatEntryListener
{
public:
    void Bind(const oCEntity* a_pEntity, const oCStringFormatEntryPicker& a_rEntry)
    {
        m_oValueListener.Bind(a_pEntity, a_rEntry.m_oValue);
        m_pSettings = &a_rEntry;
    }
    void Unbind()
    {
        m_pSettings = nullptr;
        m_oValueListener.Unbind();
    }
    // The argument's text: a Float in its entry's display mode, an Int
    // through "{}", any other value's text. Empty while unbound.
    void GetText(oCString& a_rsOut) const;

    const oCStringFormatEntryPicker* m_pSettings = nullptr;
    oCEntityCpntValueListener m_oValueListener;
};

// The settings of a string format value (class 0x137FC593, "String
// format", filed under Value): a format text, localised (m_oFormat) or
// typed in (m_sFormat, used while the sentence names no text table), and
// six entries, the arguments {0} to {5}. New settings are activated on
// start.
//
// Stored form (no member names): the base part, the localised format, the
// six entries as a fixed array (surplus stored entries dropped, missing
// ones new entries), the typed-in format.
class oCEntityCpntStringFormatValueSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntStringFormatValueSettings);

public:
    static constexpr std::uint32_t ClassId = 0x137FC593;
    static constexpr std::uint32_t EntryCount = 6;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntStringFormatValueSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    // The format's table resolved; each entry's picker owned by these
    // settings with a default of the entry's type, its references taken.
    void SetOwner(oCEntitySettings* a_pOwner) override;
    void ClearOwner(oCEntitySettings* a_pOwner) override;
    bool GetDefaultActivatedOnStart() const override { return true; }

    // The text formatted: m_sFormat while the sentence names no table;
    // else the empty text for an invalid sentence index, the not-loaded
    // placeholder without the table, or the sentence's text.
    void GetFormat(oCString& a_rsOut) const;

    oCLocalSentence m_oFormat;
    oCStringFormatEntryPicker m_aEntries[EntryCount];
    oCString m_sFormat;
};

// The runtime (class 0x137FC595): at activation, and at every change of an
// entry's value while active, formats the text with the six argument texts
// and sends it as a String on its output (0x13800D8D). No phase.
class oCEntityCpntStringFormatValue : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpntStringFormatValue);

public:
    static constexpr std::uint32_t ClassId = 0x137FC595;
    static constexpr std::uint32_t TextOutputId = 0x13800D8D;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntStringFormatValue(const oCEntityCpntStringFormatValueSettings* a_pSettings)
        : oIEntityCpnt(a_pSettings)
    {
    }

    oCEntityCpntOutput* GetOutput(std::uint32_t a_uId) override;
    // Formats and sends the text; false when a receiver destroyed the
    // component.
    [[nodiscard]] bool Recompute();
    const oCStringFormatEntryListener& GetSlot(std::uint32_t a_uIndex) const { return m_aSlots[a_uIndex]; }

    oCEntityCpntOutput m_oTextOutput;

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;
    void _OnDeactivate() override;

private:
    const oCEntityCpntStringFormatValueSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntStringFormatValueSettings*>(m_pSettings);
    }
    static void OnEntryChanged(void* a_pThis, const oCEntityValueUnion& a_rValue);

    oCStringFormatEntryListener m_aSlots[oCEntityCpntStringFormatValueSettings::EntryCount];
    oCString m_asTexts[oCEntityCpntStringFormatValueSettings::EntryCount];
    oCString m_sText;
};
