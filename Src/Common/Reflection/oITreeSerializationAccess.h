#pragma once

#include "Common/Reflection/oMetaClassGlue.h"

// An access interface known by its reflected identity only: no access
// object or adapter implements it. It has the three leading operations of
// every access interface without deriving from oIAccess.
class oITreeSerializationAccess
{
    oMETA_CLASS_DECLARE(oITreeSerializationAccess);

public:
    virtual oIMetaClass* GetMetaClass() const { return GetStaticMetaClass(); }
    virtual std::uint32_t GetClassId() const { return StaticClassId; }
    virtual ~oITreeSerializationAccess() = default;
};
