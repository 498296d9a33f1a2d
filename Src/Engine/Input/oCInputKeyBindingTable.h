#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The process-wide table of the player's key bindings as the options
// screens show them: named entries, each with four keyboard-and-mouse key
// codes and four pad key codes (NoKey where a slot binds nothing); the pad
// models whose key pictures the screens may show; and a ready mark, set
// once the table is filled for the devices in use. Main thread only.
class oCInputKeyBindingTable
{
public:
    static constexpr std::uint32_t SlotCount = 4;
    // The key code of an empty slot.
    static constexpr std::uint16_t NoKey = 263;

    struct oSEntry
    {
        std::string m_sName;
        std::uint16_t m_auKeyboardKeys[SlotCount] = {NoKey, NoKey, NoKey, NoKey};
        std::uint16_t m_auPadKeys[SlotCount] = {NoKey, NoKey, NoKey, NoKey};
    };

    static oCInputKeyBindingTable& Get();

    // The entry of that exact name (length and bytes), or null.
    const oSEntry* Find(const char* a_pName) const;
    // Replaces the keys of the entry of the same name, else appends it.
    void Set(const oSEntry& a_rEntry);
    std::uint32_t GetEntryCount() const { return std::uint32_t(m_vEntries.size()); }

    // A pad model by name (the keyboard's is the empty name); a name
    // registered twice is kept once.
    void RegisterPadModel(const char* a_pName);
    bool HasPadModel(const char* a_pName) const;
    std::uint32_t GetPadModelCount() const { return std::uint32_t(m_vPadModels.size()); }

    void SetReady(bool a_bReady) { m_bReady = a_bReady; }
    bool IsReady() const { return m_bReady; }

    // No entries, no pad models, not ready.
    void Clear();

private:
    std::vector<oSEntry> m_vEntries;
    std::vector<std::string> m_vPadModels;
    bool m_bReady = false;
};
