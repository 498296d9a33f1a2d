/*
 * Turns script values into typed pointers, numbers and text, and implements the table. A table
 * keeps its entries in one vector in insertion order and finds them through two lookups holding
 * positions in that vector: an array for int keys counting up from 0, and a hashed index for other
 * keys. Writing null leaves a removed entry in place, so positions and probe chains hold until
 * Rebuild compacts the vector and indexes it again. Set adds entries and reports the table's
 * memory to the machine; Next walks the vector, using sequence numbers to find its place after a
 * compaction.
 */
#include "Platform/Script/oScriptObjects.h"

#include "Platform/Script/oCScriptVm.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

namespace
{
// The one hash for text: FindText hashes a bare view and must reach the slot that GetTextHash
// chose for a string key of the same text.
inline std::uint64_t ScriptTextHash(std::string_view a_sText) { return std::hash<std::string_view>()(a_sText); }
} // namespace

oSScriptVar oSScriptVar::String(oCScriptString* a_pString) { return Object(oSCRIPT_STRING, a_pString); }
oSScriptVar oSScriptVar::Table(oCScriptTable* a_pTable) { return Object(oSCRIPT_TABLE, a_pTable); }
oSScriptVar oSScriptVar::Function(oCScriptFunction* a_pFunction) { return Object(oSCRIPT_FUNCTION, a_pFunction); }
oSScriptVar oSScriptVar::User(oCScriptUserObject* a_pObject)
{
    // The type is read from the object itself, so null has to be caught before Object sees it.
    return a_pObject ? Object(a_pObject->GetType(), a_pObject) : oSScriptVar();
}

oCScriptString* oSScriptVar::GetString() const { return IsString() ? static_cast<oCScriptString*>(m_pObject) : nullptr; }
oCScriptTable* oSScriptVar::GetTable() const { return IsTable() ? static_cast<oCScriptTable*>(m_pObject) : nullptr; }
oCScriptFunction* oSScriptVar::GetFunction() const
{
    return IsFunction() ? static_cast<oCScriptFunction*>(m_pObject) : nullptr;
}
oCScriptUserObject* oSScriptVar::GetUser() const
{
    return IsUser() ? static_cast<oCScriptUserObject*>(m_pObject) : nullptr;
}

std::int32_t oSScriptVar::ToInt(std::int32_t a_iDefault) const
{
    if (IsInt())
        return m_iInt;
    if (!IsFloat())
        return a_iDefault;
    // Only NaN differs from itself; converting it to an int would be undefined.
    if (!(m_fFloat == m_fFloat))
        return 0;
    // The constant rounds to 2147483648.0f as a float, so this catches each value too large for
    // the cast below; the next float down, 2147483520, still fits.
    if (m_fFloat >= 2147483647.0f)
        return 2147483647;
    if (m_fFloat <= -2147483648.0f)
        return -2147483647 - 1;
    return static_cast<std::int32_t>(m_fFloat);
}

float oSScriptVar::ToFloat(float a_fDefault) const
{
    if (IsFloat())
        return m_fFloat;
    if (IsInt())
        return static_cast<float>(m_iInt);
    return a_fDefault;
}

const char* oSScriptVar::ToText() const
{
    const oCScriptString* pString = GetString();
    return pString ? pString->GetText() : nullptr;
}

std::uint64_t oCScriptString::GetTextHash() const
{
    // Hashed on first use and then kept, which holds only because a string's text does not change.
    if (!m_bHashed)
    {
        m_uHash = ScriptTextHash(m_sText);
        m_bHashed = true;
    }
    return m_uHash;
}

// ---------------------------------------------------------------- table

namespace
{
// Keys compare by type and payload bits, so -0.0 is made 0.0 first (the
// two are equal numbers and must be one key): the key itself, or a_rZero
// set to 0.0. A reference, not a copy: the interpreter has just written the
// key field by field, and a copy read back in one piece waits for those
// writes to reach memory.
inline const oSScriptVar& ScriptNormalKey(const oSScriptVar& a_rKey, oSScriptVar& a_rZero)
{
    if (a_rKey.m_uType == oSCRIPT_FLOAT && a_rKey.m_fFloat == 0.0f)
    {
        a_rZero = oSScriptVar::Float(0.0f);
        return a_rZero;
    }
    return a_rKey;
}

inline std::uint64_t ScriptKeyHash(const oSScriptVar& a_rKey)
{
    // Strings by their text: an interned string and a joined one of the same
    // text are one key.
    if (a_rKey.m_uType == oSCRIPT_STRING)
        return static_cast<const oCScriptString*>(a_rKey.m_pObject)->GetTextHash();
    // The type goes into the top byte so that an int and a float with equal bits hash apart. The
    // shifts then bring high bits down, since the callers' masks keep only the low ones.
    std::uint64_t h = a_rKey.m_uRaw ^ (static_cast<std::uint64_t>(a_rKey.m_uType) << 56);
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    return h;
}
} // namespace

// Answers the slot that holds an entry's position, not the entry. Callers check for both null and
// a negative slot: an array slot whose key was dropped by Rebuild holds -1. A float key must
// already have been through ScriptNormalKey to match as 0.0.
const std::int32_t* oCScriptTable::FindSlot(const oSScriptVar& a_rKey) const
{
    // The cast turns negative ints into huge numbers, -1 into 4294967295, so one comparison
    // rejects them too.
    if (a_rKey.m_uType == oSCRIPT_INT && static_cast<std::uint32_t>(a_rKey.m_iInt) < m_vArray.Count())
        return &m_vArray[static_cast<std::uint32_t>(a_rKey.m_iInt)];
    if (m_vIndex.IsEmpty())
        return nullptr;
    // The slot count is a power of two (Rebuild starts at 8 and doubles), so the mask replaces a
    // modulo. Set keeps at least half the slots empty, which is what ends the probe loop.
    const std::size_t uMask = m_vIndex.Count() - 1;
    std::size_t i = static_cast<std::size_t>(ScriptKeyHash(a_rKey)) & uMask;
    for (;;)
    {
        const std::int32_t iEntry = m_vIndex[i];
        if (iEntry < 0)
            return nullptr;
        if (oScriptSameKey(m_vEntries[static_cast<std::size_t>(iEntry)].Key(), a_rKey))
            return &m_vIndex[i];
        i = (i + 1) & uMask;
    }
}

// Looks up a string key without needing a string object. The probing must stay in step with
// FindSlot and Rebuild; the array part is skipped because it holds int keys only.
const std::int32_t* oCScriptTable::FindText(std::string_view a_sText) const
{
    if (m_vIndex.IsEmpty())
        return nullptr;
    const std::size_t uMask = m_vIndex.Count() - 1;
    std::size_t i = static_cast<std::size_t>(ScriptTextHash(a_sText)) & uMask;
    for (;;)
    {
        const std::int32_t iEntry = m_vIndex[i];
        if (iEntry < 0)
            return nullptr;
        const oSScriptVar rKey = m_vEntries[static_cast<std::size_t>(iEntry)].Key();
        if (rKey.m_uType == oSCRIPT_STRING && static_cast<const oCScriptString*>(rKey.m_pObject)->GetStdString() == a_sText)
            return &m_vIndex[i];
        i = (i + 1) & uMask;
    }
}

std::int32_t* oCScriptTable::FindSlot(const oSScriptVar& a_rKey)
{
    return const_cast<std::int32_t*>(static_cast<const oCScriptTable*>(this)->FindSlot(a_rKey));
}

oSScriptVar oCScriptTable::Get(const oSScriptVar& a_rKey) const
{
    oSScriptVar oZero;
    const std::int32_t* pSlot = FindSlot(ScriptNormalKey(a_rKey, oZero));
    if (!pSlot || *pSlot < 0)
        return oSScriptVar();
    return m_vEntries[static_cast<std::size_t>(*pSlot)].Value();
}

// a_rHint receives the entry's position only when a slot names one; otherwise it is left as it
// was.
oSScriptVar oCScriptTable::GetAndHint(const oSScriptVar& a_rKey, std::uint32_t& a_rHint) const
{
    const std::int32_t* pSlot = FindSlot(a_rKey);
    if (!pSlot || *pSlot < 0)
        return oSScriptVar();
    a_rHint = static_cast<std::uint32_t>(*pSlot);
    return m_vEntries[a_rHint].Value();
}

oSScriptVar oCScriptTable::Get(const char* a_pKey) const
{
    const std::int32_t* pSlot = FindText(std::string_view(a_pKey ? a_pKey : ""));
    return pSlot && *pSlot >= 0 ? m_vEntries[static_cast<std::size_t>(*pSlot)].Value() : oSScriptVar();
}

void oCScriptTable::Rebuild()
{
    // Drop the removed entries, then index the others again.
    oCTVector<oSEntry> vEntries;
    // Leaves room to add about as many entries again: 10 live ones ask for a capacity of 28.
    vEntries.SetCapacity(m_uLiveCount * 2 + 8);
    for (const oSEntry& rEntry : m_vEntries)
        if (!rEntry.IsRemoved())
            vEntries.Add(rEntry);
    m_vEntries.MoveAssign(vEntries);
    // The array part keeps its length, so an int key dropped here leaves a -1 slot that Set can
    // fill again.
    std::fill(m_vArray.begin(), m_vArray.end(), -1);
    std::size_t uHashed = 0;
    for (const oSEntry& rEntry : m_vEntries)
        if (!(rEntry.m_uKeyType == oSCRIPT_INT && static_cast<std::uint32_t>(rEntry.m_uKeyRaw) < m_vArray.Count()))
            ++uHashed;
    std::size_t uSize = 8;
    // Leaves the index under a quarter full: 10 hashed keys need 44 slots and get 64.
    while (uSize < (uHashed + 1) * 4)
        uSize *= 2;
    m_vIndex.Resize(static_cast<std::uint32_t>(uSize));
    std::fill(m_vIndex.begin(), m_vIndex.end(), -1);
    m_uIndexUsed = 0;
    const std::size_t uMask = uSize - 1;
    for (std::size_t e = 0; e < m_vEntries.Count(); ++e)
    {
        const oSScriptVar rKey = m_vEntries[e].Key();
        if (rKey.m_uType == oSCRIPT_INT && static_cast<std::uint32_t>(rKey.m_iInt) < m_vArray.Count())
        {
            m_vArray[static_cast<std::uint32_t>(rKey.m_iInt)] = static_cast<std::int32_t>(e);
            continue;
        }
        std::size_t i = static_cast<std::size_t>(ScriptKeyHash(rKey)) & uMask;
        while (m_vIndex[i] >= 0)
            i = (i + 1) & uMask;
        m_vIndex[i] = static_cast<std::int32_t>(e);
        ++m_uIndexUsed;
    }
}

void oCScriptTable::Account()
{
    // Counts capacity rather than entries in use, and passes on only the change since the last
    // call, so calling it again without growth adds nothing.
    const std::size_t uBytes = sizeof(oCScriptTable) + m_vEntries.Capacity() * sizeof(oSEntry) +
                               (m_vIndex.Capacity() + m_vArray.Capacity()) * sizeof(std::int32_t);
    if (uBytes >= m_uBytes)
        m_pVm->AddMemory(uBytes - m_uBytes);
    else
        m_pVm->SubMemory(m_uBytes - uBytes);
    m_uBytes = uBytes;
}

bool oCScriptTable::Set(const oSScriptVar& a_rKey, const oSScriptVar& a_rValue)
{
    if (a_rKey.IsNull() || a_rKey.m_uType == oSCRIPT_ITERATOR || a_rValue.m_uType == oSCRIPT_ITERATOR)
        return false;
    oSScriptVar oZero;
    const oSScriptVar& oKey = ScriptNormalKey(a_rKey, oZero);
    std::int32_t* pSlot = FindSlot(oKey);
    if (pSlot && *pSlot >= 0)
    {
        oSEntry& rEntry = m_vEntries[static_cast<std::size_t>(*pSlot)];
        if (!rEntry.IsRemoved())
        {
            rEntry.SetValue(a_rValue);
            if (a_rValue.IsNull())
                --m_uLiveCount; // the entry stays, as a removed one holding its slot
            return true;
        }
    }
    // Removing a key that is absent, or already removed, succeeds without touching the table.
    if (a_rValue.IsNull())
        return true;
    // The limit applies to new entries only; a full table still accepts writes to its live keys.
    if (m_uLiveCount >= m_pVm->GetLimits().m_uTableEntries)
        return false;
    // A new entry (a key written again after its removal goes to the end).
    // Too many removed entries: compact first.
    if (m_vEntries.Count() >= static_cast<std::size_t>(m_uLiveCount) * 2 + 16)
    {
        Rebuild();
        // Rebuild moved the entries and may have dropped the key's removed entry, so the earlier
        // slot no longer counts.
        pSlot = FindSlot(oKey);
    }
    const std::int32_t iEntry = static_cast<std::int32_t>(m_vEntries.Count());
    // The array grows only when the key has no slot yet. An int key already in the hashed index
    // therefore stays there, and the array cannot grow past it and hide it.
    if (pSlot)
    {
        // The key's slot stays its own (a removed entry of the same key, or
        // an empty array slot): it now names the new entry.
        if (*pSlot >= 0)
            m_vEntries[static_cast<std::size_t>(*pSlot)].ClearKey();
        *pSlot = iEntry;
    }
    else if (oKey.m_uType == oSCRIPT_INT && static_cast<std::uint32_t>(oKey.m_iInt) == m_vArray.Count())
        m_vArray.Add(iEntry); // the next int key: the array part grows
    else
    {
        // Also creates the index on first use, as 2 > 0. With 8 slots the fourth key still fits (8
        // > 8 fails) and the fifth rebuilds.
        if ((static_cast<std::size_t>(m_uIndexUsed) + 1) * 2 > m_vIndex.Count())
            Rebuild();
        const std::size_t uMask = m_vIndex.Count() - 1;
        std::size_t i = static_cast<std::size_t>(ScriptKeyHash(oKey)) & uMask;
        while (m_vIndex[i] >= 0)
            i = (i + 1) & uMask;
        // Uses the count afresh, because the Rebuild above may have shortened the vector since
        // iEntry was taken.
        m_vIndex[i] = static_cast<std::int32_t>(m_vEntries.Count());
        ++m_uIndexUsed;
    }
    // Built in its place (a copy of an entry built aside would be read back
    // before its writes reach memory).
    ::new (static_cast<void*>(m_vEntries.InsertOne(m_vEntries.Count()))) oSEntry(oKey, a_rValue, m_uNextSequence++);
    ++m_uLiveCount;
    Account();
    return true;
}

bool oCScriptTable::Next(oSScriptTableCursor& a_rCursor, oSScriptVar& a_rKey, oSScriptVar& a_rValue) const
{
    std::size_t i = a_rCursor.m_uIndex;
    // A last sequence of 0 marks a walk that has not answered an entry yet.
    if (a_rCursor.m_uLastSequence != 0)
    {
        if (i < m_vEntries.Count() && m_vEntries[i].m_uSequence == a_rCursor.m_uLastSequence)
            ++i;
        else
        {
            // A rebuild moved the entries: find the first one after the last answered.
            const std::uint64_t uLast = a_rCursor.m_uLastSequence;
            // Sequences rise along the vector, so a binary search works even when the last
            // answered entry is gone. With sequences 1 to 4 and 3 answered, dropping 1 and 2
            // leaves 3 and 4, and the walk resumes at index 1.
            i = static_cast<std::size_t>(
                std::upper_bound(m_vEntries.begin(), m_vEntries.end(), uLast,
                                 [](std::uint64_t a_uSeq, const oSEntry& a_rEntry) { return a_uSeq < a_rEntry.m_uSequence; }) -
                m_vEntries.begin());
        }
    }
    for (; i < m_vEntries.Count(); ++i)
    {
        const oSEntry& rEntry = m_vEntries[i];
        if (rEntry.IsRemoved())
            continue;
        a_rKey = rEntry.Key();
        a_rValue = rEntry.Value();
        a_rCursor.m_uIndex = static_cast<std::uint32_t>(i);
        a_rCursor.m_uLastSequence = rEntry.m_uSequence;
        return true;
    }
    // The last sequence is kept, so a further call still finds entries added after the end was
    // reached.
    a_rCursor.m_uIndex = static_cast<std::uint32_t>(m_vEntries.Count());
    return false;
}
