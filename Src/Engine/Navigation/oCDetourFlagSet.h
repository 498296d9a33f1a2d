#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCColor.h"
#include "Kernel/Text/oCTString.h"
#include "Common/Reflection/oMetaClassGlue.h"

#include <cstdint>

class oISerializer;

// The six navigation flags of a polygon in one byte: bit i is flag i, as in
// the polygon's Detour area code and flags word. Bit 6 (ClearBit) is what an
// area mark sets to clear every flag; bit 7 means nothing. Plain value.
class oCDetourFlagSet
{
    oMETA_CLASS_DECLARE(oCDetourFlagSet);

public:
    static constexpr std::uint32_t ClassId = 0xE1F6;
    static constexpr std::uint8_t AllFlags = 0x3F;
    static constexpr std::uint8_t ClearBit = 0x40;
    static constexpr std::uint32_t FlagCount = 6;
    // The version Serialize writes.
    static constexpr std::uint32_t SavedVersion = 3;

    oCDetourFlagSet() = default;
    explicit oCDetourFlagSet(std::uint8_t a_u8Value) : m_u8Value(a_u8Value) {}

    void Clear() { m_u8Value = 0; }
    // Stores the byte as given, extra bits included.
    void Set(std::uint8_t a_u8Value) { m_u8Value = a_u8Value; }
    void SetAll() { m_u8Value = AllFlags; }
    // Each keeps the six flags only and answers the new value.
    std::uint8_t Invert();
    std::uint8_t Toggle(std::uint8_t a_u8Other);
    // Bit a_uIndex (0 to 7) of the byte.
    bool TestBit(std::uint32_t a_uIndex) const { return a_uIndex < 8 && ((m_u8Value >> a_uIndex) & 1u) != 0; }
    void SetBit(std::uint32_t a_uIndex, bool a_bValue = true);
    // value = (a_u8Value AND a_u8Mask) OR (value AND NOT a_u8Mask): the one rule
    // every flag write follows.
    void Assign(std::uint8_t a_u8Value, std::uint8_t a_u8Mask);
    // The manager's colour of the six flags.
    oCColor GetColor() const;
    static bool HasNoClearBit(std::uint8_t a_u8Value) { return (a_u8Value & ClearBit) == 0; }

    // The version word (3 written), the byte, the manager's serialisation hook
    // when one is installed (its failure fails the whole), then from version 1
    // a byte and from version 2 a Bool, written as 0 and false and ignored
    // when read. False at the first failing value.
    bool Serialize(oISerializer& a_rSerializer);
    // The bare byte, then the hook as above (version 0 handed to it).
    bool SerializeByte(oISerializer& a_rSerializer);

    bool operator==(const oCDetourFlagSet& a_rOther) const { return m_u8Value == a_rOther.m_u8Value; }

    std::uint8_t m_u8Value = 0;
};

// A preset value and mask an editing tool offers by name.
struct oSDetourAreaType
{
    oCString m_sName;
    oCString m_sText;
    std::int32_t m_iId = 0;
    oCDetourFlagSet m_oValue;
    oCDetourFlagSet m_oMask;
};

using oFnDetourFlagsColor = void (*)(oCColor& a_rOut, oCDetourFlagSet a_oFlags);
using oFnDetourFlagsSerialize = bool (*)(oISerializer& a_rSerializer, oCDetourFlagSet& a_rFlags,
                                         std::uint32_t a_uVersion);

// Names, colours and visibility switches of the six flags, process-wide
// (oGetDetourFlagsMgr). Main thread only. For an index outside 0 to 5 the
// getters answer an empty name, opaque black and false; the setters do
// nothing.
class oCDetourFlagsMgr
{
public:
    oCDetourFlagsMgr();
    virtual ~oCDetourFlagsMgr();

    const oCColor& GetFlagColor(std::uint32_t a_uIndex) const;
    const oCString& GetFlagName(std::uint32_t a_uIndex) const;
    bool IsFlagEnabled(std::uint32_t a_uIndex) const { return a_uIndex < 6 && m_au8Enabled[a_uIndex] != 0; }
    void SetFlagColor(std::uint32_t a_uIndex, const oCColor& a_rColor);
    void SetFlagName(std::uint32_t a_uIndex, const oCString& a_rName);
    void SetFlagEnabled(std::uint32_t a_uIndex, std::uint8_t a_u8Enabled);

    void AddAreaType(const oCString& a_rName, const oCString& a_rText, std::int32_t a_iId, oCDetourFlagSet a_oValue,
                     oCDetourFlagSet a_oMask);
    const oCTVector<oSDetourAreaType>& GetAreaTypes() const { return m_vAreaTypes; }

    // The colour of (a_oFlags AND a_u8Mask): the colour hook's when one is
    // set, else the flag colours summed channel by channel (each clamped at
    // 1) and divided by the number of flags; opaque black for none.
    void GetFlagsColor(oCColor& a_rOut, oCDetourFlagSet a_oFlags, std::uint8_t a_u8Mask) const;
    // The six flags' colour as red in bits 0-7 up to alpha in 24-31, each
    // int(channel x 255); the alpha scaled by clamp(a_u32Alpha / 255, 0, 1).
    std::uint32_t GetPackedFlagsColor(oCDetourFlagSet a_oFlags, std::uint32_t a_u32Alpha) const;

    void SetColorHook(oFnDetourFlagsColor a_pfnHook) { m_pfnColor = a_pfnHook; }
    void SetSerializeHook(oFnDetourFlagsSerialize a_pfnHook) { m_pfnSerialize = a_pfnHook; }
    oFnDetourFlagsSerialize GetSerializeHook() const { return m_pfnSerialize; }

    // Empties the names and frees the area types: the stop hook at 1750.
    void ClearNames();
    // Back to the names, colours and switches it is built with.
    void ResetDefaults();

private:
    std::uint8_t m_au8Enabled[6];
    oCString m_asNames[6];
    oCColor m_acColors[6];
    oFnDetourFlagsColor m_pfnColor = nullptr;
    oFnDetourFlagsSerialize m_pfnSerialize = nullptr;
    oCTVector<oSDetourAreaType> m_vAreaTypes;
};

oCDetourFlagsMgr& oGetDetourFlagsMgr();
