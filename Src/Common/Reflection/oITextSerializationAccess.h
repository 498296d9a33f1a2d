#pragma once

#include "Common/Reflection/oMetaClassGlue.h"

class oCSubject;
class oISerializer;

// Moves one reflected value through a serializer, text or binary, without
// knowing its type: the access picks the serializer operation that fits the
// value and the serializer decides the direction (IsWriting). Found through
// the value's meta class (FindAdapter with this interface's meta class).
//
// It has the three leading operations of every access interface without
// deriving from oIAccess. An access holds no value: Process works on the
// value that the subject's variant refers to.
class oITextSerializationAccess
{
    oMETA_CLASS_DECLARE(oITextSerializationAccess);

public:
    virtual oIMetaClass* GetMetaClass() const { return GetStaticMetaClass(); }
    virtual std::uint32_t GetClassId() const { return StaticClassId; }
    virtual ~oITextSerializationAccess() = default;

    // Writes or reads the subject's value; a_pName is the key the serializer
    // writes with it (may be empty or null when reading). Answers what the
    // serializer answers: false fails the object being written or read. A
    // subject without value fails.
    virtual bool Process(oISerializer& a_rSerializer, oCSubject& a_rSubject, const char* a_pName) = 0;
};
