#pragma once

#include "Common/Reflection/oIMetaItem.h"

class oIMetaClass;
class oIMetaType;

// A member of a meta class (attribute, property, method, function, adapter,
// aspect). The owning class is set when the member is added to it; the
// category strings are copied from the registration context.
class oIMetaMember : public oIMetaItem
{
public:
    oIMetaMember(bool a_bUiVisible, bool a_bScriptExposed) : oIMetaItem(a_bUiVisible, a_bScriptExposed, 0) {}

    // The item reset, then both category strings emptied.
    void Reset() override;
    virtual void SetOwner(oIMetaClass* a_pOwner) { m_pOwner = a_pOwner; }
    oIMetaClass* GetOwner() const { return m_pOwner; }

    // The meta type of the member's value; null for members without one
    // (calls, adapters, aspects, and the variant's "Value" property whose
    // type travels with each value).
    oIMetaType* GetValueType() const { return m_pValueType; }
    void SetValueType(oIMetaType* a_pType) { m_pValueType = a_pType; }
    void SetCategory(const oSStringRef& a_rCategory) { m_sCategory = a_rCategory; }

    oCTString<char> m_sCategory;
    oCTString<char> m_sSubCategory;

protected:
    oIMetaClass* m_pOwner = nullptr;
    oIMetaType* m_pValueType = nullptr;
};

// The next automatic member identifier: one process-wide counter that starts
// at -1 and goes down by one per call (as a 32-bit unsigned value, so -1 is
// 0xFFFFFFFF). Members, adapters, aspects and call arguments registered with
// identifier 0 take one.
std::uint32_t oNextAutoMemberId();
