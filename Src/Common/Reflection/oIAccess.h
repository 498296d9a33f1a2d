#pragma once

#include "Common/Reflection/oMetaClassGlue.h"

// Root of the access interfaces: small polymorphic interfaces through which
// generic code works on values of any reflected class (collections,
// notifications, editor actions ...). A class offers one by carrying an
// adapter (oIMetaAdapter) whose access object implements it.
//
// Every access interface begins with the same three virtual operations:
// GetMetaClass and GetClassId answer the interface's own meta class and
// identifier (concrete accesses inherit them, so lookups work with the
// interface's meta class; a few reflected implementations override them),
// then the destructor. An access object never holds the value it acts on:
// every operation receives it.
class oIAccess
{
    oMETA_CLASS_DECLARE(oIAccess);

public:
    virtual oIMetaClass* GetMetaClass() const { return GetStaticMetaClass(); }
    virtual std::uint32_t GetClassId() const { return StaticClassId; }
    virtual ~oIAccess() = default;
};
