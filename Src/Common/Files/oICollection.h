#pragma once

#include "Common/Files/oISerializable.h"

// The abstract base of stored collections of serialisable objects. Only its
// reflection identity is defined here; collections derive from it.
class oICollection : public oISerializable
{
    oMETA_CLASS_DECLARE(oICollection);

public:
    static constexpr std::uint32_t ClassId = 0x66AADC;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);
};
