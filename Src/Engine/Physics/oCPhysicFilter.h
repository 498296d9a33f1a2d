#pragma once

#include "Kernel/Diagnostics/oIFlagsMgr.h"
#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Text/oCTString.h"
#include "Common/Reflection/oMetaClassGlue.h"

#include <cstdint>

class oISerializer;

// The collision filter of a physic object: the groups it belongs to and the
// groups it collides with, one bit per group, as Bullet takes them when the
// object enters the simulation. A filter may name a collision profile
// instead (identifier other than -1): loading it then takes the profile's
// current group and mask. Plain value; owners save it through Serialize.
class oCPhysicFilter
{
    oMETA_CLASS_DECLARE(oCPhysicFilter);

public:
    static constexpr std::uint32_t ClassId = 0x0C5DD138;
    static constexpr std::int32_t CustomProfile = -1;

    oCPhysicFilter() = default;
    oCPhysicFilter(std::uint16_t a_u16Group, std::uint16_t a_u16Mask) : m_u16Group(a_u16Group), m_u16Mask(a_u16Mask) {}

    void Reset() { *this = oCPhysicFilter(); }
    // -1 keeps group and mask; another identifier takes the group and mask of
    // the first registered profile with it, and changes nothing when none is
    // registered.
    void SetProfile(std::int32_t a_iProfile);
    // Version (1 when writing), profile identifier (version 1 and above),
    // group and mask as 32-bit values, all without keys; a loaded named
    // profile then replaces the stored group and mask. Version 0 carries no
    // profile: the filter keeps the one it had. False at the first failing
    // value; a failed read leaves the fields read so far.
    bool Serialize(oISerializer& a_rSerializer);

    // Group and mask only: the profile that produced them does not count.
    bool operator==(const oCPhysicFilter& a_rOther) const
    {
        return m_u16Group == a_rOther.m_u16Group && m_u16Mask == a_rOther.m_u16Mask;
    }
    bool operator!=(const oCPhysicFilter& a_rOther) const { return !(*this == a_rOther); }

    std::int32_t m_iProfile = CustomProfile;
    std::uint16_t m_u16Group = 0;
    std::uint16_t m_u16Mask = 0;
};

// Belongs to every group and collides with every group: what queries use to
// see everything.
inline constexpr std::uint16_t oPhysicFilterAllBits = 0xFFFF;
extern const oCPhysicFilter oPhysicFilterAll;

// The 16 user flags of a physic object, free for game code.
class oCPhysicFlagSet
{
    oMETA_CLASS_DECLARE(oCPhysicFlagSet);

public:
    static constexpr std::uint32_t ClassId = 0x0C5DCF11;

    void ClearAll() { m_u16Flags = 0; }
    void SetAll() { m_u16Flags = 0xFFFF; }
    // The index is taken modulo 16.
    void Set(std::uint32_t a_uIndex, bool a_bValue)
    {
        const std::uint16_t u16Bit = static_cast<std::uint16_t>(1u << (a_uIndex & 15u));
        m_u16Flags = a_bValue ? static_cast<std::uint16_t>(m_u16Flags | u16Bit)
                              : static_cast<std::uint16_t>(m_u16Flags & ~u16Bit);
    }
    bool Test(std::uint32_t a_uIndex) const { return (m_u16Flags >> (a_uIndex & 15u)) & 1u; }
    void Assign(std::uint16_t a_u16Flags) { m_u16Flags = a_u16Flags; }

    std::uint16_t m_u16Flags = 0;
};

// A registered (group, mask) pair found by identifier.
struct oSPhysicCollisionProfile
{
    oCString m_sName;
    oCString m_sText;
    std::int32_t m_iId = 0;
    std::uint16_t m_u16Group = 0;
    std::uint16_t m_u16Mask = 0;
};

using oFnPhysicGroupColour = oCColor (*)(std::uint16_t a_u16Flags);

// Names, debug colours and (for the user flags) the collision profiles of
// one set of 16 flags.
struct oSPhysicFlagNames
{
    oSPhysicFlagNames();

    bool m_abEnabled[16];
    oCString m_asNames[16];
    oCColor m_acColours[16];
    // Replaces the group-colour computation when set; nothing sets it.
    oFnPhysicGroupColour m_pfnColour = nullptr;
    oCTVector<oSPhysicCollisionProfile> m_vProfiles;
};

// The collision groups ("Static", "Dynamic", "Custom 2" ... once the start
// hook at 400 has run) and the user flags ("Flag 0" ... "Flag 15"), whose
// record also holds the profiles.
oSPhysicFlagNames& oPhysicGroupNames();
oSPhysicFlagNames& oPhysicUserFlagNames();
// Sets the group names to their table; what the start hook at 400 does (at
// start and again at stop).
void oNamePhysicGroups();
// Empties the profiles and the user-flag names: the stop hook at 1750.
void oClearPhysicUserFlagNames();

// The colour of a set of groups, from the user-flag record's colours: the sum
// of the colours of the set bits (each component clamped at 1), divided by
// their count; opaque black for no bit.
oCColor oGetPhysicGroupColour(std::uint16_t a_u16Flags);

// What a debug shape is drawn with: a flag byte (FlagOutline: lines,
// FlagFill: filled, FlagDepth: depth-tested), a line width, a colour and a
// placement.
struct oSPhysicDrawParams
{
    static constexpr std::uint8_t FlagOutline = 0x01;
    static constexpr std::uint8_t FlagFill = 0x02;
    static constexpr std::uint8_t FlagDepth = 0x04;

    std::uint8_t m_u8Flags = FlagOutline;
    float m_fLineWidth = 1.0f;
    oCColor m_cColour{1.0f, 1.0f, 1.0f, 1.0f};
    oCMatrix4 m_m4Transform;
};

// The outline and fill parameters a collision object of these groups is
// drawn with: both copies of the base in the group colour; the outline with
// the colour's alpha, width 1, outline set and fill clear; the fill with
// alpha 0.25, width 1, outline clear, fill set and depth clear.
void oMakePhysicGroupDrawParams(std::uint16_t a_u16Flags, const oSPhysicDrawParams& a_rBase,
                                oSPhysicDrawParams& a_rOutline, oSPhysicDrawParams& a_rFill);

// The flag manager of the physics user flags.
class oCPhysicUserFlagsMgr : public oCTFlagsMgr<oCPhysicUserFlagsMgr>
{
};

// Saves or loads a user-flag set through the manager's flag serialisation.
bool oSerializePhysicFlagSet(oISerializer& a_rSerializer, oCPhysicFlagSet& a_rFlags);
