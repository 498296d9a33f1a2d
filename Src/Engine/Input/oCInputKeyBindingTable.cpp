/*
 * Keeps the bindings and pad models in vectors searched from the front by exact name, and the icon
 * quads in an array indexed by key code. Set and RegisterPadModel look for the name before they
 * append, so a name holds one place. Find answers a pointer into the vector, which a later Set
 * that appends, or Clear, can leave dangling.
 */
#include "Engine/Input/oCInputKeyBindingTable.h"

#include <cstring>

namespace
{
constexpr float s_afWholeTexture[8] = {0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f};
} // namespace

oCInputKeyBindingTable::oSIconTable::oSIconTable()
{
    // Each code starts as the whole texture, the mark that FindQuad reads as no picture.
    for (float(&rQuad)[8] : m_aafQuads)
        std::memcpy(rQuad, s_afWholeTexture, sizeof(rQuad));
}

const float* oCInputKeyBindingTable::oSIconTable::FindQuad(std::uint32_t a_uCode) const
{
    if (a_uCode >= QuadCount)
        return nullptr;
    const float* pQuad = m_aafQuads[a_uCode];
    // The comparison is by bytes, so a corner of -0.0f instead of 0.0f would already count as a
    // picture.
    return std::memcmp(pQuad, s_afWholeTexture, sizeof(s_afWholeTexture)) == 0 ? nullptr : pQuad;
}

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
    // A null name stands for the empty one, as in RegisterPadModel.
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
