#pragma once

#include "Common/Reflection/oCKindMetaClass.h"

#include <cstdint>
#include <span>

// The reflection identity of every engine class, as data: for each class the
// values its registration glue compiles into it (name, fixed class
// identifier, reflected base, abstract mark, value operations that must
// never run, route to the dynamic meta class, class label), grouped by the
// subsystem that owns the class. Object files store the identifiers, so the
// rows are part of the file formats.
//
// The table lists classes that are not built yet too. A class that is built
// keeps its row's values; the class-table test walks the registry against
// these rows, so a class added later is checked without a test of its own.

// Value operations whose entries exist but must never run (a concrete
// class whose own constructor of that kind cannot build it). Abstract
// classes have never-run stubs for both and carry only the abstract mark.
inline constexpr std::uint8_t oClassRowNeverConstruct = 0x1;
inline constexpr std::uint8_t oClassRowNeverCopy = 0x2;

struct oSReflectedClassRow
{
    const char* m_szClass;    // the type name, also the meta class's name
    std::uint32_t m_uClassId; // the fixed class identifier
    const char* m_szBase;     // the reflected base; null for a root class
    bool m_bAbstract;
    std::uint8_t m_uNeverRun; // oClassRowNever* bits
    oEMetaRoute m_eRoute;
    const char* m_szLabel;    // null: no label is set
    std::uint8_t m_uSubsystem; // the owning subsystem's number
};

// Every row, grouped by subsystem (ascending).
std::span<const oSReflectedClassRow> oGetReflectedClassRows();
// The row with the identifier, or null.
const oSReflectedClassRow* oFindReflectedClassRow(std::uint32_t a_uClassId);
// The row of the class with that exact name, or null.
const oSReflectedClassRow* oFindReflectedClassRowByName(const char* a_szClass);

// --- Member rows of classes registered from data ---------------------------

// The unit a property's value is given in (the base unit of its quantity).
enum class oEReflectedMemberUnit : std::uint8_t
{
    None,
    Meters,          // "m" of "Distance"
    MetersPerSecond, // "m/s" of "Speed"
};

// One property over an accessor pair, in registration order.
struct oSReflectedPropertyRow
{
    const char* m_szName; // "Getter/Setter": the key object files store
    const char* m_szType; // the value type as declared
    std::uint32_t m_uId;
    const char* m_szLabel;
    oEReflectedMemberUnit m_eUnit;
    bool m_bMinimum;      // a minimum constraint of m_fMinimum
    float m_fMinimum;
};

// A class whose registration declares properties only: its class-level
// values (label, version word, Hidden flag) and its properties. The base's
// members come first in the class's field list; they are not repeated here.
struct oSReflectedMemberTable
{
    const char* m_szClass;
    std::uint32_t m_uClassId;
    const char* m_szLabel;
    std::uint32_t m_uVersion; // major in the low half, minor in the high half
    bool m_bHidden;           // left out of the classes offered to instantiate
    std::span<const oSReflectedPropertyRow> m_aProperties;
};

// The particle emitter shapes of the game layer (cylinder and sphere).
std::span<const oSReflectedMemberTable> oGetParticleEmitterShapeMemberTables();
// The member table of the class with that identifier, or null.
const oSReflectedMemberTable* oFindReflectedMemberTable(std::uint32_t a_uClassId);

// --- Accessors that registrations bind --------------------------------------

// What an accessor bound as a property does (the registration's promise).
enum class oEReflectedAccessorShape : std::uint8_t
{
    ReferenceGetter, // a constant reference to the stored member
    ValueGetter,     // a copy of the stored member
    ComputedGetter,  // a value built from stored members
    IndexedGetter,   // one element of a stored fixed array of flags
    ValueSetter,     // stores the value by plain assignment
    ReferenceSetter, // copies the referenced value, component by component
};

// One accessor of a property, by the class that registers the property.
struct oSReflectedAccessorRow
{
    const char* m_szClass;      // the class that registers the property
    const char* m_szDeclaredBy; // the class declaring the accessor; null: m_szClass
    const char* m_szProperty;   // the registered name ("Getter/Setter", or the getter alone)
    const char* m_szType;       // the property's value type, as its meta type is named
    oEReflectedAccessorShape m_eShape;
    bool m_bReadOnly;           // registered with a getter only
    std::uint8_t m_uElements;   // indexed getters: the element count; else 0
    const char* m_szMember;     // the member the accessor reaches
    std::uint8_t m_uSubsystem;
};

// One script method that a registration declares.
struct oSReflectedScriptMethodRow
{
    const char* m_szClass;     // the class whose registration declares it
    const char* m_szDeclaredBy; // the class whose member function it calls; null: m_szClass
    const char* m_szMethod;
    const char* m_szLabel;     // null: none
    const char* m_szArgument;  // the one argument's name; null: none
    const char* m_szResult;    // the result type; null: none
    const char* m_szBehaviour;
    std::uint8_t m_uSubsystem;
};

// The accessors other subsystems hand to the reflection system, in the
// order their classes are listed, and the script methods beside them.
std::span<const oSReflectedAccessorRow> oGetReflectedAccessorRows();
std::span<const oSReflectedScriptMethodRow> oGetReflectedScriptMethodRows();
