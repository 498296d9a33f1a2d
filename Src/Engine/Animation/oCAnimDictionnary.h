#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Containers/oSContainerElement.h"
#include "Kernel/Text/oCTString.h"
#include "Engine/Animation/oCAnimation.h"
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

    oCAnimDictionnaryEntry() = default;
    oCAnimDictionnaryEntry(const oCAnimDictionnaryEntry&) = default;
    // Every field, the reference's resolved clip included.
    oCAnimDictionnaryEntry& operator=(const oCAnimDictionnaryEntry& a_rOther);

    bool Serialize(oISerializer& a_rSerializer) override;
    // The entry's name.
    void AppendLabel(oCTString<char>& a_rOut) const override;

    // The mark that oCAnimDictionnary::HasEntry passes over.
    void SetReserved() { m_bReserved = true; }

    oCString m_sText;
    oCTResourceRef<oCAnimation> m_rAnimation;
    bool m_bReserved = false;
    oCString m_sName;
};

oCONTAINER_EMBEDDED_OBJECT(oCAnimDictionnaryEntry);

// Names animation clips for the code that plays a mesh: entries in the
// order added or stored; names need not be unique. An embedded value of
// its owner, saved and loaded with it; its owner resolves and releases the
// entries' references with its own resources.
//
// Look-ups compare names exactly (length and bytes, case counts); the
// first entry in order wins. The add operations never look for the name:
// owners that edit by name test HasEntry first.
//
// Stored form: the entries as a vector of embedded objects; reading
// replaces every entry held before, whatever the outcome. A stored class
// chain that names "oISerializable" where the dictionary's own class is
// expected is taken as the dictionary.
class oCAnimDictionnary : public oISerializable
{
    oMETA_CLASS_DECLARE(oCAnimDictionnary);

public:
    static constexpr std::uint32_t ClassId = 0x2D2FB72;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    bool FixupClassName(oSClassRenameContext& a_rContext) override;

    // The resolved clip of the first entry of that name; null when there is
    // none or its reference is not resolved.
    oCAnimation* FindAnimation(const oSStringRef& a_rName) const;
    // The first entry of that name, or null.
    oCAnimDictionnaryEntry* FindEntry(const oSStringRef& a_rName);
    const oCAnimDictionnaryEntry* FindEntry(const oSStringRef& a_rName) const;
    // Whether an entry without the reserved mark has that name.
    bool HasEntry(const oSStringRef& a_rName) const;
    // Removes the first entry of that name, reserved or not; nothing when
    // there is none.
    void RemoveEntry(const oSStringRef& a_rName);

    // Appends an entry with that name, empty second text and reference.
    oCAnimDictionnaryEntry& AddEntry(const oCString& a_rsName);
    // The same, with the second text.
    oCAnimDictionnaryEntry& AddEntryWithText(const oCString& a_rsName, const oCString& a_rsText);
    // The same as AddEntry, marked reserved.
    oCAnimDictionnaryEntry& AddReservedEntry(const oCString& a_rsName);

    oCTVector<oCAnimDictionnaryEntry> m_vEntries;

private:
    // The index of the first entry of that name; -1 without one.
    std::int32_t IndexOf(const oSStringRef& a_rName) const;
};
