#pragma once

#include "Common/Reflection/oMetaClassGlue.h"

// The abstract class every enum meta class names as its base: it gives the
// enumerations a default aspect and a place in class lists. No members, no
// values of its own.
class oIEnumSuperType
{
    oMETA_CLASS_DECLARE(oIEnumSuperType);

public:
    virtual ~oIEnumSuperType() = default;
    virtual oIMetaClass* GetMetaClass() const { return GetStaticMetaClass(); }
    virtual std::uint32_t GetClassId() const { return StaticClassId; }

    static void RegisterMembers(oCMetaClass* a_pClass);
};
