#pragma once

#include "Kernel/Text/oCTString.h"
#include "Engine/World/GameObjects/oIImmaterialGo.h"

// A level object that lets scripts test one entry of an ini file under the
// resource root: at every GameStart it reads the entry (when the file name,
// the section and the expected value are all set), and the two script
// methods compare what it read with the expected value. A missing file,
// section or entry leaves the value empty; so does a file name that leads
// out of the resource root, which is never opened.
class oCConfigFileEntryGo : public oIImmaterialGo
{
    oMETA_CLASS_DECLARE(oCConfigFileEntryGo);

public:
    static constexpr std::uint32_t ClassId = 140872323;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCConfigFileEntryGo() = default;

    // The game object's part, then the file name, section, entry and
    // expected value. The value read is never stored.
    bool Serialize(oISerializer& a_rSerializer) override;
    // "section-entry" when both are set; else the game object's label.
    void AppendLabel(oCTString<char>& a_rOut) const override;
    // The base start, then the read of the entry.
    void GameStart() override;

    // The value read and the expected value have the same bytes.
    bool Sc_HasExpectedValue() const;
    bool Sc_HasNotExpectedValue() const;

    const oCString& GetValue() const { return m_sValue; }

    oCString m_sFileName; // relative to the resource root, e.g. "Sample.ini"
    oCString m_sSection;
    oCString m_sEntry;
    oCString m_sExpectedValue;

private:
    oCString m_sValue;
};
