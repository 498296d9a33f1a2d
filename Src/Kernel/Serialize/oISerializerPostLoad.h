#pragma once

#include "Kernel/Memory/oIBase.h"

class oISerializable;
template <typename T>
class oCTString;

// The part of a serializer that post-load hooks and Serialize bodies may use
// beyond the typed value operations.
class oISerializerPostLoad : public oIBase
{
public:
    ~oISerializerPostLoad() override = default;

    // Takes the object into the adopted list; adopted objects are destroyed
    // when the current load ends, whether it succeeded or not. They must have
    // been built through their meta class (oCreateSerializable).
    virtual void AdoptObject(oISerializable* a_pObject) = 0;
    // Whether the object is already in the post-load list.
    virtual bool IsInPostLoadList(const oISerializable* a_pObject) const = 0;
    // Name of the stream being read or written, for messages.
    virtual oCTString<char> GetStreamName() const = 0;
};
