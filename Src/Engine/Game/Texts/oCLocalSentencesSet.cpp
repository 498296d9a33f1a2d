/*
 * Keeps a list of identifiers that share one text table and answers the text of a given or
 * randomly drawn item. UpdateIndices resolves the table and turns the identifiers into row
 * indices; the text getters then read through ItemColumn without searching. No reload listener is
 * registered, so UpdateIndices has to run again after the table changes. The random draws of all
 * sets advance one shared seed.
 */
#include "Engine/Game/Texts/oCLocalSentencesSet.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Engine/Game/Texts/oCLocalSentence.h"

oMETA_CLASS_DEFINE_CONCRETE(oCLocalSentencesSetItem, oCLocalSentencesSetItem::ClassId, oCNullClass, oEMetaRoute::None)
oMETA_CLASS_DEFINE_CONCRETE(oCLocalSentencesSet, oCLocalSentencesSet::ClassId, oCNullClass, oEMetaRoute::None)

namespace
{
std::uint32_t s_uLocalSentencesSetSeed = 1;
constexpr const char* s_pcLocalSentencesSetNoItem = "<no item, invalid item index>";
} // namespace

void oCLocalSentencesSetItem::RegisterMembers(oCMetaClass*)
{
}

bool oCLocalSentencesSetItem::Serialize(oISerializer& a_rSerializer)
{
    std::uint32_t uVersion = 1;
    return a_rSerializer.SerializeUInt32(&uVersion, "Version") && a_rSerializer.SerializeInt32(&m_iIndex, "Index") &&
           a_rSerializer.SerializeString(&m_sId, "Id");
}

void oCLocalSentencesSet::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Local sentence"));
}

oCLocalSentencesSet::oCLocalSentencesSet(const oCLocalSentencesSet& a_rOther)
    : m_oText(a_rOther.m_oText), m_vItems(a_rOther.m_vItems)
{
    // Each item points back at its set, so copied items must be redirected from the source to this
    // one.
    AdoptItems();
}

oCLocalSentencesSet& oCLocalSentencesSet::operator=(const oCLocalSentencesSet& a_rOther)
{
    if (this != &a_rOther)
    {
        m_oText = a_rOther.m_oText;
        m_vItems = a_rOther.m_vItems;
        AdoptItems();
    }
    return *this;
}

void oCLocalSentencesSet::AdoptItems()
{
    for (oCLocalSentencesSetItem& rItem : m_vItems)
        rItem.m_pOwner = this;
}

void oCLocalSentencesSet::AddItem(oSStringRef a_Id)
{
    oCLocalSentencesSetItem* pItem = m_vItems.Add(oCLocalSentencesSetItem());
    pItem->m_pOwner = this;
    pItem->m_sId = a_Id;
}

oSStringRef oCLocalSentencesSet::ItemColumn(std::uint32_t a_uItem,
                                            oSStringRef (oCLocalText::*a_pfnColumn)(std::uint32_t) const) const
{
    if (a_uItem >= m_vItems.Count())
        return oSStringRef(s_pcLocalSentencesSetNoItem);
    const std::int32_t iIndex = m_vItems[a_uItem].m_iIndex;
    // The index is tested before the table, so an item that was never looked up reports an invalid
    // index even when no table is loaded.
    if (iIndex == -1)
        return oSStringRef(oCLocalSentence::IndexInvalidText);
    const oCLocalText* pTable = m_oText.GetResource();
    return pTable ? (pTable->*a_pfnColumn)(std::uint32_t(iIndex)) : oSStringRef(oCLocalSentence::NotLoadedText);
}

oSStringRef oCLocalSentencesSet::GetText(std::uint32_t a_uItem) const
{
    return ItemColumn(a_uItem, &oCLocalText::GetSentence);
}

oSStringRef oCLocalSentencesSet::GetRaw(std::uint32_t a_uItem) const
{
    return ItemColumn(a_uItem, &oCLocalText::GetRaw);
}

oSStringRef oCLocalSentencesSet::GetId(std::uint32_t a_uItem) const
{
    if (a_uItem >= m_vItems.Count())
        return oSStringRef(s_pcLocalSentencesSetNoItem);
    return m_vItems[a_uItem].m_sId;
}

oSStringRef oCLocalSentencesSet::GetRandomText() const
{
    if (m_vItems.IsEmpty())
        return oSStringRef(s_pcLocalSentencesSetNoItem);
    // The draw advances the shared seed although this method is const, so it changes what other
    // sets draw next.
    return GetText(RandomItem(m_vItems.Count()));
}

void oCLocalSentencesSet::UpdateIndices()
{
    if (!m_oText.IsEmpty())
        m_oText.Resolve();
    const oCLocalText* pTable = m_oText.GetResource();
    // A miss overwrites the index with -1, and so does a table that did not resolve, whereas
    // oCLocalSentence::UpdateIndex keeps the old value. The table also stays held afterwards,
    // ready for GetText.
    for (oCLocalSentencesSetItem& rItem : m_vItems)
        rItem.m_iIndex = pTable ? pTable->FindSentence(rItem.m_sId) : -1;
}

bool oCLocalSentencesSet::Serialize(oISerializer& a_rSerializer)
{
    std::uint32_t uVersion = Version;
    if (!a_rSerializer.IsWriting())
        m_oText.ReleaseResource();
    const bool bDone = a_rSerializer.SerializeUInt32(&uVersion, "Version") && m_oText.Serialize(a_rSerializer) &&
                       oTSerializeVector(a_rSerializer, m_vItems, "Items");
    // The owner is not part of the stored data. It is set even after a failed read, which may have
    // left some items in the list.
    AdoptItems();
    return bDone;
}

std::uint32_t oCLocalSentencesSet::RandomItem(std::uint32_t a_uCount)
{
    if (a_uCount == 0)
        return 0;
    // The unsigned product wraps modulo 2^32. From seed 1 the new seed is 2745024, the value
    // 2745024 >> 16 is 41, and a count of 5 gives item 1.
    s_uLocalSentencesSetSeed = s_uLocalSentencesSetSeed * 214013u + 2531011u;
    return ((s_uLocalSentencesSetSeed >> 16) & 0x7FFFu) % a_uCount;
}

void oCLocalSentencesSet::SetRandomSeed(std::uint32_t a_uSeed)
{
    s_uLocalSentencesSetSeed = a_uSeed;
}
