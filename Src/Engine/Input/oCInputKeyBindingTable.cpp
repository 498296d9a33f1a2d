#include "Engine/Input/oCInputKeyBindingTable.h"

oCInputKeyBindingTable& oCInputKeyBindingTable::Get()
{
    static oCInputKeyBindingTable s_oTable;
    return s_oTable;
}

const oCInputKeyBindingTable::oSEntry* oCInputKeyBindingTable::Find(const char* a_pName) const
{
    if (!a_pName)
        return nullptr;
    for (const oSEntry& rEntry : m_vEntries)
        if (rEntry.m_sName == a_pName)
            return &rEntry;
    return nullptr;
}

void oCInputKeyBindingTable::Set(const oSEntry& a_rEntry)
{
    for (oSEntry& rEntry : m_vEntries)
        if (rEntry.m_sName == a_rEntry.m_sName)
        {
            rEntry = a_rEntry;
            return;
        }
    m_vEntries.push_back(a_rEntry);
}

void oCInputKeyBindingTable::RegisterPadModel(const char* a_pName)
{
    if (!HasPadModel(a_pName ? a_pName : ""))
        m_vPadModels.emplace_back(a_pName ? a_pName : "");
}

bool oCInputKeyBindingTable::HasPadModel(const char* a_pName) const
{
    for (const std::string& rModel : m_vPadModels)
        if (rModel == (a_pName ? a_pName : ""))
            return true;
    return false;
}

void oCInputKeyBindingTable::Clear()
{
    m_vEntries.clear();
    m_vPadModels.clear();
    m_bReady = false;
}
