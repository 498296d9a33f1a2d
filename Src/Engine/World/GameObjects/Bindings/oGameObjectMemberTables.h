#pragma once

#include <cstdint>
#include <span>

// The reflected vocabulary of the game-object classes, as data: for each
// class its identity (identifier, reflected base, label, version, flags,
// editor category and edition) and the members its registration adds, in
// registration order, with identifiers, labels, units and constraints.
// Object files and external values store these identifiers, so the rows are
// part of the data formats.
//
// A class's member registration takes its class-level values and the
// settings of each member from here (oGoMemberRegistration.h); only the
// binding itself (the field's place or the accessors) is code. The tables
// also list classes that are not built yet: their registration reads the
// same rows once they exist.

// How a member reaches its value.
enum class oEGoMemberBinding : std::uint8_t
{
    Field,        // an attribute over a field
    Pair,         // a property over an accessor pair, named "Getter/Setter"
    ReadOnlyPair, // a property over a getter alone (no setter)
};

// The unit of a member's value (its dimension's base unit).
enum class oEGoMemberUnit : std::uint8_t
{
    None,
    Seconds,         // "s" of "Duration"
    Meters,          // "m" of "Distance"
    MetersPerSecond, // "m/s" of "Speed"
};

// The constraints a member holds, in the order they are applied.
enum class oEGoMemberConstraint : std::uint8_t
{
    None,
    Clamp,              // one clamp [min, max]
    Minimum,            // min
    Maximum,            // max
    MinimumThenMaximum, // two constraints: min, then max
};

struct oSGoMemberRow
{
    const char* m_szName; // the field name or the accessor pair
    oEGoMemberBinding m_eBinding;
    const char* m_szType; // the value type as declared
    std::uint32_t m_uId;
    // Null: the registration sets no label. Any text, the empty one too, is
    // set; an empty label is replaced by the one derived from the name.
    const char* m_szLabel;
    oEGoMemberUnit m_eUnit;
    oEGoMemberConstraint m_eConstraint;
    // Bounds of the constraint, in the member's type (float or 32-bit
    // unsigned; every such value is exact in a double).
    double m_dMin;
    double m_dMax;
};

// Class flag bits a registration sets.
inline constexpr std::uint32_t oGoClassFlagScript = 0x4;  // published to scripts
inline constexpr std::uint32_t oGoClassFlagHidden = 0x80; // left out of class lists

struct oSGoClassRow
{
    const char* m_szClass;
    const char* m_szBase; // the reflected base; null for a root
    std::uint32_t m_uClassId;
    const char* m_szLabel; // null: the registration sets none
    // 0.0: the registration sets no version (the reflection default stays).
    std::uint16_t m_u16Major;
    std::uint16_t m_u16Minor;
    std::uint32_t m_uFlags;     // oGoClassFlag* bits set
    const char* m_szCategory;   // a shared editor category, or null
    const char* m_szEdition;    // "Internal", or null
    bool m_bRegistersMembers;   // false: the class has no member registration
    std::span<const oSGoMemberRow> m_aMembers;
};

// A member of game-object-pointer type added by a class whose other members
// are given elsewhere.
struct oSGoPointerMemberRow
{
    const char* m_szClass;
    const char* m_szClassLabel;
    const char* m_szMember;
    const char* m_szPointedClass;
    std::uint32_t m_uId;
};

// The logic objects, signals and value holders.
std::span<const oSGoClassRow> oGetGoLogicClassRows();
// The spatial objects, components, lights and editor-only objects.
std::span<const oSGoClassRow> oGetGoSpatialClassRows();
// Pointer members, in each class's registration order.
std::span<const oSGoPointerMemberRow> oGetGoPointerMemberRows();

// The row of a class of either table, by exact name; null when none.
const oSGoClassRow* oFindGoClassRow(const char* a_szClass);
// The row of a member of the class, by exact name; null when none.
const oSGoMemberRow* oFindGoMemberRow(const oSGoClassRow& a_rClass, const char* a_szMember);
