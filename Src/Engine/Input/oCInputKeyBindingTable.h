#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The process-wide table of the player's key bindings as the options
// screens show them: named entries, each with four keyboard-and-mouse key
// codes and four pad key codes (NoKey where a slot binds nothing); the pad
// models whose key pictures the screens may show; the source of their icon
// tables and of which devices are in use; and a ready mark, set once the table is filled for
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

    // Where the icon tables and the device in use come from: the game's
    // input icon sets, which choose the current table. The binding table
    // owns none of them; its installer removes the source before it dies.
    class oIIconSource
    {
    public:
        virtual const oSIconTable* GetKeyboardIconTable() const = 0;
        // The current pad's (its model's, else the default pad table).
        virtual const oSIconTable* GetPadIconTable() const = 0;
        // The one of the devices in use.
        virtual const oSIconTable* GetCurrentIconTable() const = 0;
        virtual bool IsKeyboardInUse() const = 0;

    protected:
        ~oIIconSource() = default;
    };
    void SetIconSource(const oIIconSource* a_pSource) { m_pIconSource = a_pSource; }
    const oIIconSource* GetIconSource() const { return m_pIconSource; }
    // The source's tables, null when it has none or there is no source.
    const oSIconTable* GetKeyboardIconTable() const
    {
        return m_pIconSource ? m_pIconSource->GetKeyboardIconTable() : nullptr;
    }
    const oSIconTable* GetPadIconTable() const { return m_pIconSource ? m_pIconSource->GetPadIconTable() : nullptr; }
    const oSIconTable* GetCurrentIconTable() const
    {
        return m_pIconSource ? m_pIconSource->GetCurrentIconTable() : nullptr;
    }
    // Whether the keyboard and mouse are in use (else a pad); true without
    // a source.
    bool IsKeyboardInUse() const { return !m_pIconSource || m_pIconSource->IsKeyboardInUse(); }

    void SetReady(bool a_bReady) { m_bReady = a_bReady; }
    bool IsReady() const { return m_bReady; }

    // No entries, no pad models, not ready; the icon source stays.
    void Clear();

private:
    std::vector<oSEntry> m_vEntries;
    std::vector<std::string> m_vPadModels;
    const oIIconSource* m_pIconSource = nullptr;
    bool m_bReady = false;
};
