#pragma once

#include "Common/Files/oISerializable.h"
#include "Common/Kernel/Containers/oCTVector.h"
#include "Common/Kernel/Containers/oSContainerElement.h"
#include "Common/Kernel/Text/oCTString.h"
#include "Engine/Resources/oCResourceRef.h"

#include <cstdint>

// One named animation clip of a dictionary: a free second text, the clip's
// reference, a runtime mark (never stored) and the name the clip is looked
// up by. A new entry has empty texts and an empty reference.
//
// Stored form (keyless): the name, the second text, the reference.
class oCAnimDictionnaryEntry : public oISerializable
{
    oMETA_CLASS_DECLARE(oCAnimDictionnaryEntry);

public:
    static constexpr std::uint32_t ClassId = 0x2D2FEBF;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    // The entry's name.
    void AppendLabel(oCTString<char>& a_rOut) const override;

    oCString m_sText;
    oCResourceRef m_rAnimation;
    bool m_bReserved = false;
    oCString m_sName;
};

oCONTAINER_EMBEDDED_OBJECT(oCAnimDictionnaryEntry);

// Names animation clips for the code that plays a mesh: entries in the
// order added or stored; names need not be unique. An embedded value of
// its owner, saved and loaded with it.
//
// Stored form: the entries as a vector of embedded objects; reading
// replaces every entry held before.
class oCAnimDictionnary : public oISerializable
{
    oMETA_CLASS_DECLARE(oCAnimDictionnary);

public:
    static constexpr std::uint32_t ClassId = 0x2D2FB72;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;

    // Appends an entry with that name, empty second text and reference.
    oCAnimDictionnaryEntry& AddEntry(const oCString& a_rsName);

    oCTVector<oCAnimDictionnaryEntry> m_vEntries;
};
