#pragma once

#include <cstdint>

// The legacy game's level table: 20 level records of 256 bytes whose name
// field starts at byte 120 (not necessarily ended by a zero byte), the
// current and the selected index, a state per slot (ReadyToStart: the
// slot's level can be started) and the start of a slot's level. Process-wide,
// main thread only (the loader thread does not touch it).
class KLegacyLevelTable
{
public:
    static constexpr std::uint32_t SlotCount = 20;
    static constexpr std::uint32_t RecordSize = 256;
    static constexpr std::uint32_t NameOffset = 120;
    static constexpr std::uint32_t NameCapacity = RecordSize - NameOffset;
    static constexpr std::uint8_t ReadyToStart = 3;

    // What starting a slot's level does beyond making it current (null:
    // nothing more).
    using oFnStart = void (*)(void* a_pUser, std::uint32_t a_uSlot);

    // Every record empty, both indices 0, every state 0, no start function.
    void Reset();

    // The record's bytes (RecordSize of them), or null outside the table.
    std::uint8_t* GetRecord(std::uint32_t a_uSlot);
    const std::uint8_t* GetRecord(std::uint32_t a_uSlot) const;
    // The name field of a slot (NameCapacity bytes), or null outside the
    // table.
    const char* GetName(std::uint32_t a_uSlot) const;
    // Copies the name into the slot's name field, cut to NameCapacity - 1
    // bytes and ended by a zero byte; false outside the table.
    bool SetName(std::uint32_t a_uSlot, const char* a_pName);

    std::uint32_t GetCurrentIndex() const { return m_uCurrent; }
    std::uint32_t GetSelectedIndex() const { return m_uSelected; }
    void SetCurrentIndex(std::uint32_t a_uSlot);
    // Outside the table: the selection stays.
    void Select(std::uint32_t a_uSlot);

    // 0 outside the table.
    std::uint8_t GetState(std::uint32_t a_uSlot) const { return a_uSlot < SlotCount ? m_auStates[a_uSlot] : 0; }
    void SetState(std::uint32_t a_uSlot, std::uint8_t a_uState);

    void SetStartFunction(oFnStart a_pfn, void* a_pUser);
    // The slot's level becomes current and the start function hears it;
    // false (nothing done) outside the table.
    bool Start(std::uint32_t a_uSlot);

private:
    std::uint8_t m_aauRecords[SlotCount][RecordSize] = {};
    std::uint8_t m_auStates[SlotCount] = {};
    std::uint32_t m_uCurrent = 0;
    std::uint32_t m_uSelected = 0;
    oFnStart m_pfnStart = nullptr;
    void* m_pStartUser = nullptr;
};

KLegacyLevelTable& KGetLegacyLevelTable();
