#pragma once

#include "Kernel/Text/oCTString.h"
#include "Common/Reflection/oIMetaItemUserData.h"
#include "Common/Reflection/oMetaUserDataKinds.h"

// The editor icon of a class or member: a user-data record of kind 14860
// holding the icon's path, empty at construction.
class oCIconMetaItemUserDataBase : public oIMetaItemUserData
{
public:
    oCIconMetaItemUserDataBase() : oIMetaItemUserData(oMetaUserDataKinds::Icon) {}

    virtual void SetIcon(const oSStringRef& a_rName) { m_sIconName = a_rName; }
    const oCTString<char>& GetIconName() const { return m_sIconName; }

    oCTString<char> m_sIconName;
};
