#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The process-wide table of the player's key bindings as the options
// screens show them: named entries, each with four keyboard-and-mouse key
// codes and four pad key codes (NoKey where a slot binds nothing); the pad
// models whose key pictures the screens may show; their icon tables; which
// devices are in use; and a ready mark, set once the table is filled for
// the devices in use. Main thread only.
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

    // The pictures of an input device's keys: an atlas texture (a handle of
    // the render side, not owned) and for each key code 0 to 262 the
    // texture corners (u, v) of its picture, top-left, top-right,
    // bottom-right, bottom-left, then in place of code 263 the key cap's.
    // A quad of the whole texture means that the code has no picture.
    struct oSIconTable
    {
        static constexpr std::uint32_t KeyCap = NoKey;
        static constexpr std::uint32_t QuadCount = NoKey + 1;
        oSIconTable();
        // The quad of a code (KeyCap for the key cap), or null when it is the
        // whole texture or the code is past the key cap.
        const float* FindQuad(std::uint32_t a_uCode) const;

        void* m_pAtlas = nullptr;
        float m_aafQuads[QuadCount][8];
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

    // The icon table of a pad model (the empty name: the keyboard's),
    // replacing an earlier one, and the table of pads without one of their
    // own.
    void SetIconTable(const char* a_pModel, const oSIconTable& a_rTable);
    void SetDefaultPadIconTable(const oSIconTable& a_rTable);
    // Whether the keyboard and mouse are in use (else a pad), as the game
    // sets it when the player switches; true at first.
    void SetKeyboardInUse(bool a_bInUse) { m_bKeyboardInUse = a_bInUse; }
    bool IsKeyboardInUse() const { return m_bKeyboardInUse; }
    // The model name of the pad in use (empty: none).
    void SetCurrentPadModel(const char* a_pModel) { m_sCurrentPadModel = a_pModel ? a_pModel : ""; }
    const std::string& GetCurrentPadModel() const { return m_sCurrentPadModel; }
    // The keyboard's table; the current pad's (its model's, else the
    // default pad table); the one of the devices in use. Null when none is
    // set.
    const oSIconTable* GetKeyboardIconTable() const { return FindIconTable(""); }
    const oSIconTable* GetPadIconTable() const;
    const oSIconTable* GetCurrentIconTable() const
    {
        return m_bKeyboardInUse ? GetKeyboardIconTable() : GetPadIconTable();
    }

    void SetReady(bool a_bReady) { m_bReady = a_bReady; }
    bool IsReady() const { return m_bReady; }

    // No entries, no pad models, no icon tables, no pad in use, the
    // keyboard in use, not ready.
    void Clear();

private:
    const oSIconTable* FindIconTable(const std::string& a_rsModel) const;

    std::vector<oSEntry> m_vEntries;
    std::vector<std::string> m_vPadModels;
    std::vector<std::pair<std::string, std::unique_ptr<oSIconTable>>> m_vIconTables;
    std::unique_ptr<oSIconTable> m_pDefaultPadIconTable;
    std::string m_sCurrentPadModel;
    bool m_bKeyboardInUse = true;
    bool m_bReady = false;
};
