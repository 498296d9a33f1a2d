#pragma once

#include "Common/Reflection/oIMetaItem.h"

class oIMetaClass;

// A member of a meta class (attribute, property, method, function, adapter,
// aspect). The owning class is set when the member is added to it; the
// category strings are copied from the registration context.
class oIMetaMember : public oIMetaItem
{
public:
    oIMetaMember(bool a_bUiVisible, bool a_bScriptExposed) : oIMetaItem(a_bUiVisible, a_bScriptExposed, 0) {}

    virtual void SetOwner(oIMetaClass* a_pOwner) { m_pOwner = a_pOwner; }
    oIMetaClass* GetOwner() const { return m_pOwner; }

    oCTString<char> m_sCategory;
    oCTString<char> m_sSubCategory;

protected:
    oIMetaClass* m_pOwner = nullptr;
};

// The next automatic member identifier: one process-wide counter that starts
// at -1 and goes down by one per call (as a 32-bit unsigned value, so -1 is
// 0xFFFFFFFF). Members, adapters, aspects and call arguments registered with
// identifier 0 take one.
std::uint32_t oNextAutoMemberId();
