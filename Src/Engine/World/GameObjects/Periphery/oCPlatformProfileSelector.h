#pragma once

#include "Common/Files/oISerializable.h"

#include <cstdint>

// Which platform profiles a set of values belongs to: a 16-bit word that the
// objects embedding the selector interpret, as an index (-1 selects none) or
// as a mask (bit i for profile i; the default, all bits, selects every
// profile). Stored as a
// 32-bit word holding the 16-bit index zero-extended (-1 is 65535); a read
// keeps the low 16 bits. Files of an older layout name the class by the id
// 250675239, which reads as this class where a selector is expected.
class oCPlatformProfileSelector : public oISerializable
{
    oMETA_CLASS_DECLARE(oCPlatformProfileSelector);

public:
    static constexpr std::uint32_t ClassId = 270037719;
    static constexpr std::uint32_t FormerClassId = 250675239;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCPlatformProfileSelector() = default;
    oCPlatformProfileSelector(const oCPlatformProfileSelector&) = default;
    oCPlatformProfileSelector& operator=(const oCPlatformProfileSelector&) = default;

    // One UInt32 without key or version word.
    bool Serialize(oISerializer& a_rSerializer) override;
    // The base rules first; then a stored id of 250675239 where this class
    // is read becomes this class.
    bool FixupClassName(oSClassRenameContext& a_rContext) override;

    std::int16_t GetIndex() const { return m_i16Index; }
    void SetIndex(std::int16_t a_i16Index) { m_i16Index = a_i16Index; }
    // The word read as a mask.
    std::uint16_t GetMask() const { return static_cast<std::uint16_t>(m_i16Index); }
    void SetMask(std::uint16_t a_u16Mask) { m_i16Index = static_cast<std::int16_t>(a_u16Mask); }
    // Whether the mask has the profile's bit; false from profile 16 on.
    bool HasProfile(std::uint32_t a_uProfile) const { return a_uProfile < 16 && ((GetMask() >> a_uProfile) & 1u) != 0; }

private:
    std::int16_t m_i16Index = -1;
};
