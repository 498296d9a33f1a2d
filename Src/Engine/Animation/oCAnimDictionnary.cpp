/*
 * Keeps an ordered list of named animation clips and saves, loads, searches and edits it. Searches
 * run linearly through m_vEntries: the find and remove calls share IndexOf, while HasEntry has its
 * own loop to pass over reserved entries. The adding calls go through AddEntry and return a
 * reference into the vector, which a later addition or removal may leave dangling.
 */
#include "Engine/Animation/oCAnimDictionnary.h"

#include "Common/Files/oSClassRenameContext.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"

#include <utility>

oMETA_CLASS_DEFINE_CONCRETE(oCAnimDictionnaryEntry, oCAnimDictionnaryEntry::ClassId, oISerializable,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCAnimDictionnary, oCAnimDictionnary::ClassId, oISerializable, oEMetaRoute::Virtual)

void oCAnimDictionnaryEntry::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Animation dictionary entry"));
}

oCAnimDictionnaryEntry& oCAnimDictionnaryEntry::operator=(const oCAnimDictionnaryEntry& a_rOther)
{
    if (this == &a_rOther)
        return *this;
    oISerializable::operator=(a_rOther);
    m_sText = a_rOther.m_sText;
    // A reference's assignment drops what it held: the clip is taken again.
    m_rAnimation = a_rOther.m_rAnimation;
    m_rAnimation.HoldResource(a_rOther.m_rAnimation.GetResource());
    m_bReserved = a_rOther.m_bReserved;
    m_sName = a_rOther.m_sName;
    return *this;
}

bool oCAnimDictionnaryEntry::Serialize(oISerializer& a_rSerializer)
{
    // The order of these calls is the stored layout and must match existing data. The first
    // failure stops the chain and leaves the later fields as they were.
    return a_rSerializer.SerializeString(&m_sName, nullptr) && a_rSerializer.SerializeString(&m_sText, nullptr) &&
           m_rAnimation.Serialize(a_rSerializer);
}

void oCAnimDictionnaryEntry::AppendLabel(oCTString<char>& a_rOut) const
{
    a_rOut.Append(m_sName);
}

void oCAnimDictionnary::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Animation dictionary"));
}

bool oCAnimDictionnary::Serialize(oISerializer& a_rSerializer)
{
    // Writing must return here, because the path below empties the vector.
    if (a_rSerializer.IsWriting())
        return oTSerializeVector(a_rSerializer, m_vEntries, nullptr);
    // The dictionary is empty while it reads; the former entries go after
    // the read, whatever its outcome.
    const oCTVector<oCAnimDictionnaryEntry> vFormer(std::move(m_vEntries));
    // Makes the vector empty whatever the move left in it. The former entries are destroyed only
    // after the read has produced its return value.
    m_vEntries.Clear();
    return oTSerializeVector(a_rSerializer, m_vEntries, nullptr);
}

bool oCAnimDictionnary::FixupClassName(oSClassRenameContext& a_rContext)
{
    if (oISerializable::FixupClassName(a_rContext))
        return true;
    // Reached only when the base check refused the stored name; a name other than this one stays
    // refused.
    if (!a_rContext.m_sStoredName.EqualsCStr("oISerializable"))
        return false;
    // The chain stored without the dictionary's own class: the stored base
    // stands for it, and the class after it is not checked.
    a_rContext.m_sStoredName.Assign(oSStringRef("oISerializable"));
    ++a_rContext.m_iSkipCount;
    return true;
}

std::int32_t oCAnimDictionnary::IndexOf(const oSStringRef& a_rName) const
{
    // Reserved entries count here. For a name that only a reserved entry has, FindEntry returns it
    // although HasEntry answers false.
    for (std::uint32_t i = 0; i < m_vEntries.Count(); ++i)
        if (m_vEntries[i].m_sName == a_rName)
            return std::int32_t(i);
    return -1;
}

oCAnimation* oCAnimDictionnary::FindAnimation(const oSStringRef& a_rName) const
{
    const oCAnimDictionnaryEntry* pEntry = FindEntry(a_rName);
    return pEntry ? pEntry->m_rAnimation.GetResource() : nullptr;
}

oCAnimDictionnaryEntry* oCAnimDictionnary::FindEntry(const oSStringRef& a_rName)
{
    const std::int32_t i = IndexOf(a_rName);
    return i < 0 ? nullptr : &m_vEntries[std::uint32_t(i)];
}

const oCAnimDictionnaryEntry* oCAnimDictionnary::FindEntry(const oSStringRef& a_rName) const
{
    const std::int32_t i = IndexOf(a_rName);
    return i < 0 ? nullptr : &m_vEntries[std::uint32_t(i)];
}

bool oCAnimDictionnary::HasEntry(const oSStringRef& a_rName) const
{
    for (const oCAnimDictionnaryEntry& rEntry : m_vEntries)
        if (!rEntry.m_bReserved && rEntry.m_sName == a_rName)
            return true;
    return false;
}

void oCAnimDictionnary::RemoveEntry(const oSStringRef& a_rName)
{
    const std::int32_t i = IndexOf(a_rName);
    // With duplicate names the next entry in order becomes the one that look-ups find.
    if (i >= 0)
        m_vEntries.RemoveAt(std::uint32_t(i));
}

oCAnimDictionnaryEntry& oCAnimDictionnary::AddEntry(const oCString& a_rsName)
{
    // Appended empty and named in place. A name already present is added again behind the older
    // entry, which look-ups keep finding.
    oCAnimDictionnaryEntry* pEntry = m_vEntries.Add(oCAnimDictionnaryEntry());
    pEntry->m_sName = a_rsName;
    return *pEntry;
}

oCAnimDictionnaryEntry& oCAnimDictionnary::AddEntryWithText(const oCString& a_rsName, const oCString& a_rsText)
{
    oCAnimDictionnaryEntry& rEntry = AddEntry(a_rsName);
    rEntry.m_sText = a_rsText;
    return rEntry;
}

oCAnimDictionnaryEntry& oCAnimDictionnary::AddReservedEntry(const oCString& a_rsName)
{
    oCAnimDictionnaryEntry& rEntry = AddEntry(a_rsName);
    // HasEntry does not see this entry, so an owner that tests first may add a plain one of the
    // same name; FindEntry still returns whichever comes first.
    rEntry.SetReserved();
    return rEntry;
}
