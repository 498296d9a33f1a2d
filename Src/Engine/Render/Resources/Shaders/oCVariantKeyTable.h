#pragma once

#include "Kernel/Containers/oCIndexHashSlots.h"
#include "Kernel/Containers/oCTVector.h"
#include "Engine/Render/Resources/Shaders/oSShaderVariantKey.h"
#include "Engine/Resources/oCTResourcePtr.h"

#include <cstdint>

class oCShaderVariant;

// One entry of a variant key table; it holds one reference of its value.
struct oSShaderVariantEntry
{
    oSShaderVariantKey m_oKey;
    oCTResourcePtr<oCShaderVariant> m_pVariant;
};

// The variants of one shader by key: entries sorted by key (unsigned 64-bit,
// upper half first), each holding a counted pointer to its variant. Insert
// does not look for the key (the caller finds first), so equal keys keep the
// order of their insertion. Found through a table of positions rebuilt with
// every change: the shader looks variants up far more often than it adds
// them.
//
// No lock of its own: its shader keeps readers and the writer apart.
class oCVariantKeyTable
{
public:
    // The value of an entry with the key; null when there is none (an empty
    // table included).
    oCShaderVariant* Find(std::uint64_t a_uKey) const;
    // A new entry with the key and a null value, after every entry whose key
    // is not greater: the new entry's value slot (valid until the next
    // change of the table).
    oCTResourcePtr<oCShaderVariant>& Insert(const oSShaderVariantKey& a_rKey);
    // The entries whose value is that variant leave without dropping its
    // reference (the variant is being destroyed); false when there is none.
    bool Forget(const oCShaderVariant* a_pVariant);
    // Every entry, taken out: the table is left empty, its storage freed.
    oCTVector<oSShaderVariantEntry> TakeAll();

    std::uint32_t Count() const { return m_vEntries.Count(); }
    bool HasStorage() const { return m_vEntries.Capacity() != 0; }
    const oSShaderVariantEntry& operator[](std::uint32_t a_uIndex) const { return m_vEntries[a_uIndex]; }
    const oSShaderVariantEntry* begin() const { return m_vEntries.Data(); }
    const oSShaderVariantEntry* end() const { return m_vEntries.Data() + m_vEntries.Count(); }

private:
    void Reindex();

    oCTVector<oSShaderVariantEntry> m_vEntries;
    oCIndexHashSlots m_oSlots;
};
