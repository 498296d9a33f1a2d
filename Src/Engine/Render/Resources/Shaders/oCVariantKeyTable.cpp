/*
 * Keeps two structures in step: the entry array, sorted by key, and a hash index of positions into
 * it. Adding or removing an entry shifts the positions after it, so both paths end in Reindex, and
 * Find relies on the index alone.
 */
#include "Engine/Render/Resources/Shaders/oCVariantKeyTable.h"

#include "Kernel/Containers/oBinarySearch.h"

#include <utility>

namespace
{
std::uint64_t VariantEntryKey(const oSShaderVariantEntry& a_rEntry) { return a_rEntry.m_oKey.GetValue(); }
} // namespace

oCShaderVariant* oCVariantKeyTable::Find(std::uint64_t a_uKey) const
{
    const oSShaderVariantEntry* pEntries = m_vEntries.Data();
    const std::int32_t iFound =
        m_oSlots.Find(a_uKey, [pEntries](std::uint32_t i) { return VariantEntryKey(pEntries[i]); });
    return iFound < 0 ? nullptr : pEntries[iFound].m_pVariant.Get();
}

oCTResourcePtr<oCShaderVariant>& oCVariantKeyTable::Insert(const oSShaderVariantKey& a_rKey)
{
    // The upper bound puts a new entry behind its equals: with keys 3, 5, 5, 9, inserting 5 gives
    // position 3.
    const std::uint32_t uAt = oUpperBoundBy(a_rKey.GetValue(), m_vEntries.Data(), m_vEntries.Count(), &VariantEntryKey);
    m_vEntries.Insert(uAt, oSShaderVariantEntry{a_rKey, {}});
    Reindex();
    return m_vEntries[uAt].m_pVariant;
}

bool oCVariantKeyTable::Forget(const oCShaderVariant* a_pVariant)
{
    bool bForgot = false;
    // Walking down from the end means RemoveAt shifts only entries already checked. The pointer is
    // emptied first so that removal drops no reference.
    for (std::uint32_t i = m_vEntries.Count(); i-- > 0;)
        if (m_vEntries[i].m_pVariant.Get() == a_pVariant)
        {
            m_vEntries[i].m_pVariant.Forget();
            m_vEntries.RemoveAt(i);
            bForgot = true;
        }
    if (bForgot)
        Reindex();
    return bForgot;
}

oCTVector<oSShaderVariantEntry> oCVariantKeyTable::TakeAll()
{
    oCTVector<oSShaderVariantEntry> vTaken(std::move(m_vEntries));
    m_vEntries.Clear();
    m_oSlots.Clear();
    return vTaken;
}

void oCVariantKeyTable::Reindex()
{
    const oSShaderVariantEntry* pEntries = m_vEntries.Data();
    m_oSlots.Build(m_vEntries.Count(), [pEntries](std::uint32_t i) { return VariantEntryKey(pEntries[i]); });
}
