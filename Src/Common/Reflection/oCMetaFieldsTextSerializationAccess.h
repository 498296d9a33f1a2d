#pragma once

#include "Common/Reflection/oITextSerializationAccess.h"

#include <cstdint>

class oIMetaClass;
class oIMetaField;
class oIMetaType;

// Serialises an object as the list of its saved fields, each stored with its
// member identifier and the type key of its value, so that files stay
// readable when members are added, removed or reordered. Registered on
// classes that have no Serialize of their own (oCColor, oCVec3).
//
// Stored form: u32 "Fields count", then per field u32 "Field id", the type
// key (oSerializeTypeKey), bool "Field indexed", for an indexed field u32
// "Field index max" (its element count), then each value through the text-
// serialisation access of the value's type, under "Field value" when
// writing and an empty key when reading. Only fields flagged SavedById are
// written, the bases' fields first.
//
// Reading matches stored fields to fields by identifier: attributes, and
// the plain properties that are written (flagged SavedById) and have both
// accessors. A field whose stored type key is the member's reads into it:
// an array reads as many values as it has elements, a plain field one;
// stored values beyond that are read into a temporary and dropped. A stored
// field with no such member of that identifier and type (removed, retyped,
// or now another kind of member) is read into a temporary of its stored
// type and dropped; when no registered class has the stored key (or it is
// abstract) the read fails. Attribute values are read in place, property
// values into the getter's copy that is then given to the setter: an object
// left by a failed read is partly read.
class oCMetaFieldsTextSerializationAccess : public oITextSerializationAccess
{
public:
    // Nested field lists (a field whose type is itself read field by field)
    // are followed this deep at most while reading; deeper data fails.
    static constexpr std::uint32_t MaxReadDepth = 32;

    // Fails for a subject whose value is not an object of a meta class.
    bool Process(oISerializer& a_rSerializer, oCSubject& a_rSubject, const char* a_pName) override;
};

// The text-serialisation access for values of a field: the field's own
// adapter for its value type's default aspect first, then the value type's
// (through its bases). A_pField may be null. Null when there is none.
oITextSerializationAccess* oFindTextSerializationAccess(oIMetaField* a_pField, oIMetaType* a_pValueType);
