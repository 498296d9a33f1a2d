#pragma once

#include <cstdint>

// What a meta item describes; the answer of oIMetaItem::GetKind. The values
// are stored nowhere but are compared across the reflection code, so they
// never change. 1 and 12 are unused.
enum class oEMetaItemKind : std::uint32_t
{
    Class = 0,        // oIMetaClass and every meta class derived from it
    PointerType = 2,  // oCPointerMetaType
    ReferenceType = 3,// oCReferenceMetaType
    Property = 4,     // oIMetaProperty
    Attribute = 5,    // oIMetaAttribute
    Function = 6,     // oIMetaFunction
    Method = 7,       // oIMetaMethod
    Argument = 8,     // oCMetaArgument
    Adapter = 9,      // oIMetaAdapter
    Aspect = 10,      // oIMetaAspect
    EnumValue = 11,   // oCMetaEnumValue
    PlainType = 13,   // oCPlainMetaType
};
