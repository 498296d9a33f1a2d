/*
 * Decides, for each component a template is about to create on an entity, whether the choices
 * saved with that entity allow it. The settings own items and groups; an item lists the components
 * it governs, and the entity's persistent data holds records that name a chosen item per group.
 * SetOwner hooks OnCreation into the template, which leads through ShouldCreateCpnt to
 * IsItemChosen, where records and items are matched by text. Loading accepts older layouts and
 * then repairs the links between items and groups, so that the settings own whatever their lists
 * hold.
 */
#include "Engine/Entities/oCEntityCpntFilter.h"

#include "Kernel/Diagnostics/oConsole.h"
#include "Kernel/Diagnostics/oSLogLevel.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Common/Reflection/oCMetaClass.h"
#include "Common/Reflection/oCTVectorMetaClass.h"
#include "Common/Reflection/oMetaAlloc.h"
#include "Common/Reflection/oMetaClassGlue.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Common/Reflection/oMetaRegistry.h"
#include "Engine/Entities/oCEntitySettings.h"

#include <cstdio>
#include <cstring>
#include <new>

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntFilterSettingsItem, oCEntityCpntFilterSettingsItem::ClassId, oISerializable,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntFilterSettingsGroup, oCEntityCpntFilterSettingsGroup::ClassId, oISerializable,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntFilterGroupPersistentData, oCEntityCpntFilterGroupPersistentData::ClassId,
                            oISerializable, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntFilterPersistentData, oCEntityCpntFilterPersistentData::ClassId,
                            oCEntityCpntPersistentData, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntFilterSettings, oCEntityCpntFilterSettings::ClassId, oIEntityCpntSettings,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntFilter, oCEntityCpntFilter::ClassId, oIEntityCpnt, oEMetaRoute::Virtual)
oMETA_COLLECTION_DEFINE(oCEntityCpntFilterGroupPersistentData*)

namespace
{
// A reference that must be of class T (or null): another class is given
// back and fails the read.
template <class T> bool SerializeTypedReference(oISerializer& a_rSerializer, T*& a_rpObject)
{
    // The serializer works on the base pointer, so the read goes through a local one and the
    // caller's typed pointer is set only after the class check. A stored null is a valid result.
    oISerializable* p = a_rpObject;
    if (!a_rSerializer.SerializeReference(&p, nullptr))
        return false;
    if (a_rSerializer.IsWriting())
        return true;
    T* pTyped = p != nullptr ? dynamic_cast<T*>(p) : nullptr;
    if (p != nullptr && pTyped == nullptr)
    {
        a_rSerializer.ReturnReference(p);
        a_rpObject = nullptr;
        return false;
    }
    a_rpObject = pTyped;
    return true;
}

// A container of references of an older layout: read, nothing kept. The
// objects are given back, so that the load does not count them as reached
// (one nobody else holds is then destroyed with the load).
bool SkipReferences(oISerializer& a_rSerializer)
{
    oCTVector<oISerializable*> vpDropped;
    const bool bRead = oTSerializeVector(a_rSerializer, vpDropped, nullptr);
    for (oISerializable* p : vpDropped)
        if (p != nullptr)
            a_rSerializer.ReturnReference(p);
    return bRead;
}

bool SameText(const oCString& a_rsA, const oCString& a_rsB)
{
    // Comparing the lengths first keeps memcmp within both texts. The match is exact, case
    // included.
    return a_rsA.Length() == a_rsB.Length() && std::memcmp(a_rsA.GetText(), a_rsB.GetText(), a_rsA.Length()) == 0;
}

std::uint32_t GetVersion(oISerializer& a_rSerializer, std::uint32_t a_uClassId, std::uint32_t a_uCurrent)
{
    // Callers still test bWriting beside the version, since the current layout is the only one
    // written.
    return a_rSerializer.IsWriting() ? a_uCurrent : a_rSerializer.GetClassVersion(a_uClassId).m_uMinor;
}
} // namespace

bool oSerializeEntityCpntFilterDependency(oISerializer& a_rSerializer, oSEntityCpntFilterDependency& a_rDependency)
{
    // The leading 32-bit value has no member: it is read and dropped, and written as 0 to keep the
    // layout.
    std::uint32_t uUnused = 0;
    return a_rSerializer.SerializeUInt32(&uUnused, nullptr) && a_rSerializer.SerializeString(&a_rDependency.m_sItem, nullptr);
}

// --- item --------------------------------------------------------------------

void oCEntityCpntFilterSettingsItem::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Item"));
    a_pClass->SetVersion(1, VersionMinor);
}

bool oCEntityCpntFilterSettingsItem::Serialize(oISerializer& a_rSerializer)
{
    // Fields have no names in the file, so their order is the format. A version 1 item, for
    // example, reads as filter, group, name, a skipped reference list, weight and components, and
    // its dependencies stay as they were before the read.
    const std::uint32_t uVersion = GetVersion(a_rSerializer, ClassId, VersionMinor);
    const bool bWriting = a_rSerializer.IsWriting();
    if (!SerializeTypedReference(a_rSerializer, m_pFilter) || !SerializeTypedReference(a_rSerializer, m_pGroup) ||
        !a_rSerializer.SerializeString(&m_sName, nullptr))
        return false;
    if (!bWriting && uVersion < 2 && !SkipReferences(a_rSerializer))
        return false;
    if (!a_rSerializer.SerializeFloat(&m_fWeight, nullptr))
        return false;
    if ((bWriting || uVersion >= 1) && !oTSerializeVector(a_rSerializer, m_voCpnts, nullptr))
        return false;
    if ((bWriting || uVersion >= 2) && !oTSerializeVector(a_rSerializer, m_vDependencies, nullptr))
        return false;
    return true;
}

bool oCEntityCpntFilterSettingsItem::GetGroupName(oCString& a_rOut) const
{
    const char* pText = m_sName.GetText();
    // The search runs from the end, so the last bar splits the name: "A|B|C" gives "A|B", and "|C"
    // gives an empty group and still true. Without a bar a_rOut is left untouched.
    for (std::uint32_t u = m_sName.Length(); u-- > 0;)
        if (pText[u] == '|')
        {
            a_rOut = oCString();
            a_rOut.Append(oSStringRef(pText, u, false, false));
            return true;
        }
    return false;
}

// --- group -------------------------------------------------------------------

void oCEntityCpntFilterSettingsGroup::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Cpnt filter group"));
    a_pClass->SetVersion(1, VersionMinor);
}

bool oCEntityCpntFilterSettingsGroup::Serialize(oISerializer& a_rSerializer)
{
    const std::uint32_t uVersion = GetVersion(a_rSerializer, ClassId, VersionMinor);
    const bool bWriting = a_rSerializer.IsWriting();
    // The items are stored here as plain references. The settings' own list is the one that owns
    // them, and KeepOwnLinks brings the two into line after a load.
    if (!SerializeTypedReference(a_rSerializer, m_pFilter) || !a_rSerializer.SerializeString(&m_sName, nullptr) ||
        !oTSerializeVector(a_rSerializer, m_vpItems, nullptr))
        return false;
    if ((bWriting || uVersion >= 1) && !a_rSerializer.SerializeUInt32(&m_uGroupData, nullptr))
        return false;
    if ((bWriting || uVersion >= 2) && !a_rSerializer.SerializeInt32(&m_eGroupMode, nullptr))
        return false;
    return true;
}

// --- group record ------------------------------------------------------------

void oCEntityCpntFilterGroupPersistentData::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetVersion(1, VersionMinor);
}

bool oCEntityCpntFilterGroupPersistentData::Serialize(oISerializer& a_rSerializer)
{
    const std::uint32_t uVersion = GetVersion(a_rSerializer, ClassId, VersionMinor);
    const bool bWriting = a_rSerializer.IsWriting();
    if (!SerializeTypedReference(a_rSerializer, m_pOwner) || !a_rSerializer.SerializeString(&m_sGroup, nullptr) ||
        !a_rSerializer.SerializeString(&m_sItem, nullptr))
        return false;
    // Version 0 stored no choice value and put two reserved texts in the item name instead. They
    // become the matching choice with an empty item, so that they are not later looked up as item
    // names; any other text is a real item.
    if (!bWriting && uVersion == 0)
    {
        if (SameText(m_sItem, oCString("Undefined")))
        {
            m_eChoice = oEEntityCpntFilterChoice_Undefined;
            m_sItem = oCString();
        }
        else if (SameText(m_sItem, oCString("<None>")))
        {
            m_eChoice = oEEntityCpntFilterChoice_None;
            m_sItem = oCString();
        }
        else
            m_eChoice = oEEntityCpntFilterChoice_Item;
        return true;
    }
    // The range check rejects a stored choice that has no enumerator, so a damaged value fails the
    // load of this record. It applies to writing as well.
    if (!a_rSerializer.SerializeInt32(&m_eChoice, nullptr) || m_eChoice < 0 || m_eChoice > oEEntityCpntFilterChoice_Item)
        return false;
    if ((bWriting || uVersion >= 2) && !a_rSerializer.SerializeUInt32(&m_uChoiceData, nullptr))
        return false;
    return true;
}

void oCEntityCpntFilterGroupPersistentData::AppendLabel(oCTString<char>& a_rOut) const
{
    a_rOut.Append(m_sGroup);
    a_rOut.Append(oSStringRef(" >> "));
    a_rOut.Append(m_sItem);
}

// --- persistent data ---------------------------------------------------------

void oCEntityCpntFilterPersistentData::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCEntityCpntFilterPersistentData;
    a_pClass->SetVersion(1, VersionMinor);
    oCreateMetaAttribute<oCTVector<oCEntityCpntFilterGroupPersistentData*>, C>(GroupDataMemberId, "m_vpGroupData",
                                                                               oMETA_OFFSETOF(C, m_vpGroupData));
}

oCEntityCpntFilterPersistentData::~oCEntityCpntFilterPersistentData() { Clear(); }

void oCEntityCpntFilterPersistentData::Clear()
{
    // The list owns its records, so they are destroyed before it is emptied. Pointers obtained
    // from AddChoice are invalid afterwards.
    for (oCEntityCpntFilterGroupPersistentData* p : m_vpGroupData)
        oDestroySerializable(p);
    m_vpGroupData.Clear();
}

bool oCEntityCpntFilterPersistentData::Serialize(oISerializer& a_rSerializer)
{
    const std::uint32_t uVersion = GetVersion(a_rSerializer, ClassId, VersionMinor);
    const bool bWriting = a_rSerializer.IsWriting();
    if (!oCEntityCpntPersistentData::Serialize(a_rSerializer))
        return false;
    // Version 0 has one more flag between the base part and the filter data. It has to be read to
    // reach the right position, and its value is dropped.
    bool bDropped = false;
    if (!bWriting && uVersion == 0 && !a_rSerializer.SerializeBool(&bDropped, nullptr))
        return false;
    if (!a_rSerializer.SerializeUInt32(&m_uFilterData, nullptr))
        return false;
    // Records from before the load are destroyed first; otherwise the read would meet a list that
    // still holds objects this class owns.
    if (!bWriting)
        Clear();
    // A failed read is reported only at the end: the records that did arrive are still cleaned of
    // nulls and given their owner, because the loops elsewhere use the entries without a null
    // check.
    const bool bRead = oTSerializeOwnedVector(a_rSerializer, m_vpGroupData, nullptr);
    if (!bWriting)
    {
        // Null entries (refused or stored as null) hold no choice.
        for (std::uint32_t i = m_vpGroupData.Count(); i-- > 0;)
            if (m_vpGroupData[i] == nullptr)
                m_vpGroupData.RemoveAt(i);
        for (oCEntityCpntFilterGroupPersistentData* p : m_vpGroupData)
            p->m_pOwner = this;
        // Allows one new message about stale choices for the newly loaded records.
        m_bStaleLogged = false;
    }
    return bRead;
}

void oCEntityCpntFilterPersistentData::CopyFrom(const oCEntityCpntPersistentData& a_rOther)
{
    oCEntityCpntPersistentData::CopyFrom(a_rOther);
    const auto* pOther = dynamic_cast<const oCEntityCpntFilterPersistentData*>(&a_rOther);
    // Copying from itself has to stop here, as the Clear below would destroy the records about to
    // be copied. Data of another class passes on its base part alone.
    if (pOther == nullptr || pOther == this)
        return;
    Clear();
    m_uFilterData = pOther->m_uFilterData;
    for (const oCEntityCpntFilterGroupPersistentData* p : pOther->m_vpGroupData)
    {
        // Each record is created anew, so the copy owns its records and they point back to it. One
        // that cannot be created is left out and the rest are still copied.
        if (oCEntityCpntFilterGroupPersistentData* pCopy = AddChoice(p->m_sGroup, p->m_sItem, p->m_eChoice))
            pCopy->m_uChoiceData = p->m_uChoiceData;
    }
}

oCEntityCpntFilterGroupPersistentData* oCEntityCpntFilterPersistentData::AddChoice(const oCString& a_rsGroup,
                                                                                 const oCString& a_rsItem,
                                                                                 std::int32_t a_eChoice)
{
    // The new record goes to the end without a search for the same group. IsItemChosen takes the
    // first usable record, so a second choice for a group does not replace the first; call Clear
    // beforehand to start over. The item must be given by its full name, such as "Hat|Red",
    // because that is the text it is compared with.
    auto* p = oTCreateSerializable<oCEntityCpntFilterGroupPersistentData>();
    if (p == nullptr)
        return nullptr;
    p->m_pOwner = this;
    p->m_sGroup = a_rsGroup;
    p->m_sItem = a_rsItem;
    p->m_eChoice = a_eChoice;
    m_vpGroupData.Add(p);
    return p;
}

bool oCEntityCpntFilterPersistentData::IsItemChosen(const oCEntityCpntFilterSettingsItem& a_rItem,
                                                    const oCEntityCpntFilterSettings* a_pFilter) const
{
    // An item outside any group cannot be matched to a record, so it counts as not chosen.
    if (a_rItem.m_pGroup == nullptr)
        return false;
    const oCString& rsGroup = a_rItem.m_pGroup->m_sName;
    for (const oCEntityCpntFilterGroupPersistentData* p : m_vpGroupData)
    {
        if (!SameText(p->m_sGroup, rsGroup))
            continue;
        // A record naming an item its group no longer has (the template
        // changed since the save) is passed over: the defaults apply.
        if (a_pFilter != nullptr && p->m_sItem.Length() != 0)
        {
            bool bKnown = false;
            for (const oCEntityCpntFilterSettingsItem* pItem : a_rItem.m_pGroup->m_vpItems)
                bKnown = bKnown || (pItem != nullptr && SameText(pItem->m_sName, p->m_sItem));
            if (!bKnown)
            {
                // The question is asked for one component after another, so without this flag a
                // single stale record could fill the log. The flag covers the whole data object:
                // further stale records stay silent until the next load.
                if (!m_bStaleLogged)
                {
                    m_bStaleLogged = true;
                    char ac[512];
                    std::snprintf(ac, sizeof ac, "%sCpnt filter %s: saved choice %s >> %s names no item, ignored\n",
                                  oSLogLevel::GetLabel(oSLogLevel::Warn).GetText(), a_pFilter->GetName().GetText(),
                                  p->m_sGroup.GetText(), p->m_sItem.GetText());
                    oConsolePrint(ac);
                }
                continue;
            }
        }
        // The first usable record of the group settles the answer, whether it is yes or no. With
        // "Hat|Red" saved, the item "Hat|Red" gets true and "Hat|Blue" gets false, and later
        // records for the same group are not looked at.
        return SameText(p->m_sItem, a_rItem.m_sName);
    }
    // A group with no usable record has no chosen item, so each of its items gets false.
    return false;
}

// --- settings ----------------------------------------------------------------

void oCEntityCpntFilterSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Cpnt filter"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCEntityCpntFilterSettings::~oCEntityCpntFilterSettings()
{
    // The template holds a raw pointer to these settings in its callback list, so the entry has to
    // go before the object does.
    if (m_pTemplate != nullptr)
        m_pTemplate->RemoveCreationFilter({this, &OnCreation});
    Clear();
}

void oCEntityCpntFilterSettings::Clear()
{
    // Both lists own their objects. An item appears in its group's list too, but is destroyed only
    // through m_vpItems, which keeps it from being destroyed twice.
    for (oCEntityCpntFilterSettingsItem* p : m_vpItems)
        oDestroySerializable(p);
    for (oCEntityCpntFilterSettingsGroup* p : m_vpGroups)
        oDestroySerializable(p);
    m_vpItems.Clear();
    m_vpGroups.Clear();
}

bool oCEntityCpntFilterSettings::Serialize(oISerializer& a_rSerializer)
{
    // The layout grew and shrank by version: a reference list after the base part and a flag at
    // the end exist up to version 4, items from 1, groups from 2 and filter data from 3. A version
    // 2 file therefore reads as base, skipped references, items, groups and flag.
    const std::uint32_t uVersion = GetVersion(a_rSerializer, ClassId, VersionMinor);
    const bool bWriting = a_rSerializer.IsWriting();
    if (!oIEntityCpntSettings::Serialize(a_rSerializer))
        return false;
    if (!bWriting && uVersion <= 4 && !SkipReferences(a_rSerializer))
        return false;
    if (!bWriting)
        Clear();
    if (bWriting || uVersion >= 1)
    {
        const bool bItems = oTSerializeOwnedVector(a_rSerializer, m_vpItems, nullptr);
        // Null entries are taken out before the result is tested, so even a failed load leaves
        // none behind. Walking backwards keeps the remaining indices valid during removal.
        if (!bWriting)
            for (std::uint32_t i = m_vpItems.Count(); i-- > 0;)
                if (m_vpItems[i] == nullptr)
                    m_vpItems.RemoveAt(i);
        if (!bItems)
            return false;
    }
    if (bWriting || uVersion >= 2)
    {
        const bool bGroups = oTSerializeOwnedVector(a_rSerializer, m_vpGroups, nullptr);
        if (!bWriting)
            for (std::uint32_t i = m_vpGroups.Count(); i-- > 0;)
                if (m_vpGroups[i] == nullptr)
                    m_vpGroups.RemoveAt(i);
        if (!bGroups)
            return false;
    }
    // Runs once both lists are read, since it has to tell objects the lists already hold from
    // those reached only through a link. For a version 1 file, which has no group list, this is
    // where the groups named by items enter m_vpGroups.
    if (!bWriting)
        KeepOwnLinks(a_rSerializer);
    if ((bWriting || uVersion >= 3) && !a_rSerializer.SerializeUInt32(&m_uFilterData, nullptr))
        return false;
    bool bDropped = false;
    if (!bWriting && uVersion <= 4 && !a_rSerializer.SerializeBool(&bDropped, nullptr))
        return false;
    return true;
}

void oCEntityCpntFilterSettings::KeepOwnLinks(oISerializer& a_rSerializer)
{
    // Items and groups refer to each other without owning. One the lists
    // do not hold joins them (the settings take it, so that it is neither
    // left without owner nor destroyed while referred to); one already
    // owned elsewhere is unlinked. Each pass adds at least one object of
    // the file, so the walk ends.
    for (std::uint32_t uItem = 0, uGroup = 0; uItem < m_vpItems.Count() || uGroup < m_vpGroups.Count();)
    {
        for (; uItem < m_vpItems.Count(); ++uItem)
        {
            oCEntityCpntFilterSettingsItem* pItem = m_vpItems[uItem];
            pItem->m_pFilter = this;
            if (pItem->m_pGroup == nullptr || m_vpGroups.Find(pItem->m_pGroup))
                continue;
            if (a_rSerializer.TakeReference(pItem->m_pGroup))
                m_vpGroups.Add(pItem->m_pGroup);
            else
                pItem->m_pGroup = nullptr;
        }
        for (; uGroup < m_vpGroups.Count(); ++uGroup)
        {
            oCEntityCpntFilterSettingsGroup* pGroup = m_vpGroups[uGroup];
            pGroup->m_pFilter = this;
            for (std::uint32_t i = pGroup->m_vpItems.Count(); i-- > 0;)
            {
                oCEntityCpntFilterSettingsItem* pItem = pGroup->m_vpItems[i];
                // An item not listed yet has to be taken before it may stay. The second search
                // then tells one just taken, which joins the list, from one that was there
                // already.
                if (pItem == nullptr || (!m_vpItems.Find(pItem) && !a_rSerializer.TakeReference(pItem)))
                    pGroup->m_vpItems.RemoveAt(i);
                else if (!m_vpItems.Find(pItem))
                    m_vpItems.Add(pItem);
            }
        }
    }
}

// Returns the void meta class and not that of oCEntityCpntFilter: the filtering is done by these
// settings through the template's callback.
oIMetaClass* oCEntityCpntFilterSettings::GetCpntMetaClass() const { return oGetVoidMetaClass(); }

void oCEntityCpntFilterSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    // The callback leaves the old template first. After m_pTemplate is overwritten below, nothing
    // here would remember where it was registered, and the old template would go on calling these
    // settings.
    if (m_pTemplate != nullptr && m_pTemplate != a_pOwner)
        m_pTemplate->RemoveCreationFilter({this, &OnCreation});
    oIEntityCpntSettings::SetOwner(a_pOwner);
    // The pickers get these settings as their owner here. Just those already in the items are
    // reached, so one added afterwards is not covered by this call.
    for (oCEntityCpntFilterSettingsItem* pItem : m_vpItems)
        for (oCEntityCpntPicker& r : pItem->m_voCpnts)
            r.m_pOwner = this;
    // Once per template, however often the owner is set.
    if (a_pOwner != nullptr && (m_pTemplate != a_pOwner || !a_pOwner->HasCreationFilter({this, &OnCreation})))
        a_pOwner->AddCreationFilter({this, &OnCreation});
    m_pTemplate = a_pOwner;
}

void oCEntityCpntFilterSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    // Removes every registration of this callback, not just one, so that none survives on the
    // template. It works on the remembered template, whatever owner is passed in, and runs before
    // the base class lets go of the owner.
    if (m_pTemplate != nullptr)
        while (m_pTemplate->HasCreationFilter({this, &OnCreation}))
            m_pTemplate->RemoveCreationFilter({this, &OnCreation});
    m_pTemplate = nullptr;
    oIEntityCpntSettings::ClearOwner(a_pOwner);
}

oCEntityCpntPersistentData* oCEntityCpntFilterSettings::CreatePersistentData() const
{
    // The new data has no records. Once an entity holds it, the components governed by grouped
    // items are refused until choices are added; an entity without any such data is not filtered
    // at all.
    return oTCreateSerializable<oCEntityCpntFilterPersistentData>();
}

bool oCEntityCpntFilterSettings::ShouldCreateCpnt(const oIEntityCpntSettings& a_rSettings, oCEntity& a_rEntity,
                                                  bool& a_rbCreate) const
{
    // The data is looked up by class and by this filter's name id, so two filters with different
    // names on one template keep separate choices. The cast relies on the lookup returning an
    // object of the class asked for.
    const auto* pData = static_cast<const oCEntityCpntFilterPersistentData*>(
        a_rEntity.FindPersistentData(oCEntityCpntFilterPersistentData::GetStaticMetaClass(), GetNameId()));
    // Returning false means that this filter has no say: a_rbCreate keeps the value it came with.
    if (pData == nullptr)
        return false;
    for (const oCEntityCpntFilterSettingsItem* pItem : m_vpItems)
    {
        oCString sGroup;
        // The group name is fetched merely to see whether the item's name has a bar; the text
        // itself is not used. An item without one, or without a group, leaves its components
        // unfiltered.
        if (pItem == nullptr || pItem->m_pGroup == nullptr || !pItem->GetGroupName(sGroup))
            continue;
        for (const oCEntityCpntPicker& r : pItem->m_voCpnts)
            if (r.GetEffectiveName().GetHash() != 0 && r.GetEffectiveName().GetHash() == a_rSettings.GetNameId())
            {
                // The first item that lists the component decides. If a second item lists it too,
                // choosing that second one has no effect here.
                a_rbCreate = pData->IsItemChosen(*pItem, this);
                return true;
            }
    }
    return false;
}

void oCEntityCpntFilterSettings::OnCreation(void* a_pThis, const oIEntityCpntSettings& a_rSettings,
                                            oCEntity& a_rEntity, bool& a_rbCreate)
{
    // The result can be dropped, because a_rbCreate is changed only when the filter governs the
    // component.
    static_cast<const oCEntityCpntFilterSettings*>(a_pThis)->ShouldCreateCpnt(a_rSettings, a_rEntity, a_rbCreate);
}

oCEntityCpntFilterSettingsGroup* oCEntityCpntFilterSettings::FindGroup(const oCString& a_rsName) const
{
    for (oCEntityCpntFilterSettingsGroup* p : m_vpGroups)
        if (p != nullptr && SameText(p->m_sName, a_rsName))
            return p;
    return nullptr;
}

oCEntityCpntFilterSettingsItem* oCEntityCpntFilterSettings::AddItem(const oCString& a_rsGroup, const oCString& a_rsName)
{
    oCEntityCpntFilterSettingsGroup* pGroup = FindGroup(a_rsGroup);
    if (pGroup == nullptr)
    {
        // The group is created on first use and joins the list at once. If creating the item then
        // fails, the group stays behind, empty but owned.
        pGroup = oTCreateSerializable<oCEntityCpntFilterSettingsGroup>();
        if (pGroup == nullptr)
            return nullptr;
        pGroup->m_pFilter = this;
        pGroup->m_sName = a_rsGroup;
        m_vpGroups.Add(pGroup);
    }
    auto* pItem = oTCreateSerializable<oCEntityCpntFilterSettingsItem>();
    if (pItem == nullptr)
        return nullptr;
    pItem->m_pFilter = this;
    pItem->m_pGroup = pGroup;
    // The full name repeats the group before the bar: AddItem with "Hat" and "Red" gives
    // "Hat|Red". ShouldCreateCpnt skips names without a bar, and saved choices have to use this
    // same full text.
    pItem->m_sName = a_rsGroup;
    pItem->m_sName.Append(oSStringRef("|"));
    pItem->m_sName.Append(a_rsName);
    // The group's list just refers to the item, while m_vpItems owns it. Both entries are needed:
    // the group's list is what IsItemChosen searches to tell a known name from a stale one.
    pGroup->m_vpItems.Add(pItem);
    m_vpItems.Add(pItem);
    return pItem;
}

// --- Dependency value type ----------------------------------------------------------

namespace
{
// Describes the dependency to the reflection system as a value type stored as a bare oCString.
// Size, alignment and the three callbacks all have to agree on that storage, so a change to one
// means changing the others.
class oCFilterDependencyMetaClass : public oCMetaClass
{
public:
    oCFilterDependencyMetaClass()
    {
        SetId(oCEntityCpntFilterSettingsItemDependency::ClassId);
        SetName(oSStringRef("oCEntityCpntFilterSettingsItemDependency"));
        SetLabel(oSStringRef("Dependency"));
        SetFlag(oEMetaItemFlag::Native, true);
        SetSizeAlign(sizeof(oCString), alignof(oCString));
        SetValueCallbacks(&oCEntityCpntFilterSettingsItemDependency::Construct,
                          &oCEntityCpntFilterSettingsItemDependency::CopyConstruct,
                          &oCEntityCpntFilterSettingsItemDependency::Destroy);
    }
    static std::uint8_t PushKey(oSMetaTypeKey& a_rKey)
    {
        return a_rKey.Push(oCEntityCpntFilterSettingsItemDependency::ClassId, false);
    }
    static oIMetaClass* New() { return oMetaNew<oCFilterDependencyMetaClass>(); }
    static void Create() { oCreateKeyedMetaClass(&PushKey, &New, nullptr, nullptr, s_uClass); }

    static inline std::uintptr_t s_uClass = 0;
};

// Hands Create over while static objects are being initialized, so no other code has to name this
// class to get it registered.
const oSMetaClassQueue s_oFilterDependencyEntry(&oCFilterDependencyMetaClass::Create);
} // namespace

void* oCEntityCpntFilterSettingsItemDependency::Construct(void* a_pStorage)
{
    // Builds the string in memory the caller provides; null storage is passed back with nothing
    // built.
    if (a_pStorage != nullptr)
        ::new (a_pStorage) oCString();
    return a_pStorage;
}

void oCEntityCpntFilterSettingsItemDependency::CopyConstruct(void* a_pDestination, const void* a_pSource)
{
    // The destination must be raw memory: a string already living there would be overwritten
    // without being destroyed. The source must not be null.
    if (a_pDestination != nullptr)
        ::new (a_pDestination) oCString(*static_cast<const oCString*>(a_pSource));
}

void oCEntityCpntFilterSettingsItemDependency::Destroy(void* a_pValue)
{
    // Ends the string's life but does not free the storage, which stays with the caller.
    static_cast<oCString*>(a_pValue)->~oCString();
}

oIMetaClass* oCEntityCpntFilterSettingsItemDependency::GetStaticMetaClass()
{
    // The slot is 0 until Create has run, so an earlier call gets null.
    return reinterpret_cast<oIMetaClass*>(oCFilterDependencyMetaClass::s_uClass);
}
