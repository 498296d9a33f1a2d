#pragma once

#include "Common/Reflection/oMetaClassGlue.h"

// An object pointer with the object's meta class: how reflected calls pass
// and return objects of any reflected class. Owns nothing; copied as its two
// words.
class oCTypedPtr
{
    oMETA_CLASS_DECLARE(oCTypedPtr);

public:
    oCTypedPtr() = default;
    oCTypedPtr(void* a_pObject, oIMetaClass* a_pMetaClass) : m_pObject(a_pObject), m_pMetaClass(a_pMetaClass) {}

    static void RegisterMembers(oCMetaClass* a_pClass);

    bool operator==(const oCTypedPtr&) const = default;

    void* m_pObject = nullptr;
    oIMetaClass* m_pMetaClass = nullptr;
};
