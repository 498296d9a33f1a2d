/*
 * Keeps the level records, states and indices behind a bounds check on the slot number, in one
 * table shared through KGetLegacyLevelTable. With a slot of 20 or more the setters change nothing
 * and the record and name getters answer null.
 */
#include "Legacy/Core/Game/KLegacyLevelTable.h"

#include <cstring>

void KLegacyLevelTable::Reset()
{
    *this = KLegacyLevelTable{};
}

std::uint8_t* KLegacyLevelTable::GetRecord(std::uint32_t a_uSlot)
{
    return a_uSlot < SlotCount ? m_aauRecords[a_uSlot] : nullptr;
}

const std::uint8_t* KLegacyLevelTable::GetRecord(std::uint32_t a_uSlot) const
{
    return a_uSlot < SlotCount ? m_aauRecords[a_uSlot] : nullptr;
}

const char* KLegacyLevelTable::GetName(std::uint32_t a_uSlot) const
{
    const std::uint8_t* pRecord = GetRecord(a_uSlot);
    return pRecord ? reinterpret_cast<const char*>(pRecord + NameOffset) : nullptr;
}

// Clears the whole field first, so nothing of a longer old name remains; a null name just empties
// it and still answers true. The field has 256 - 120 = 136 bytes, so a name of 200 characters
// keeps its first 135. a_pName must not point into this field, which is cleared before the copy.
bool KLegacyLevelTable::SetName(std::uint32_t a_uSlot, const char* a_pName)
{
    std::uint8_t* pRecord = GetRecord(a_uSlot);
    if (!pRecord)
        return false;
    char* pField = reinterpret_cast<char*>(pRecord + NameOffset);
    std::memset(pField, 0, NameCapacity);
    if (a_pName)
    {
        std::size_t uLength = std::strlen(a_pName);
        if (uLength > NameCapacity - 1)
            uLength = NameCapacity - 1;
        std::memcpy(pField, a_pName, uLength);
    }
    return true;
}

void KLegacyLevelTable::SetCurrentIndex(std::uint32_t a_uSlot)
{
    if (a_uSlot < SlotCount)
        m_uCurrent = a_uSlot;
}

void KLegacyLevelTable::Select(std::uint32_t a_uSlot)
{
    if (a_uSlot < SlotCount)
        m_uSelected = a_uSlot;
}

void KLegacyLevelTable::SetState(std::uint32_t a_uSlot, std::uint8_t a_uState)
{
    if (a_uSlot < SlotCount)
        m_auStates[a_uSlot] = a_uState;
}

void KLegacyLevelTable::SetStartFunction(oFnStart a_pfn, void* a_pUser)
{
    m_pfnStart = a_pfn;
    m_pStartUser = a_pUser;
}

bool KLegacyLevelTable::Start(std::uint32_t a_uSlot)
{
    if (a_uSlot >= SlotCount)
        return false;
    // Set before the call, so the start function already finds the slot current.
    m_uCurrent = a_uSlot;
    if (m_pfnStart)
        m_pfnStart(m_pStartUser, a_uSlot);
    return true;
}

KLegacyLevelTable& KGetLegacyLevelTable()
{
    static KLegacyLevelTable s_oTable;
    return s_oTable;
}
