#pragma once

#include "Common/Reflection/oIMetaAttribute.h"

// The attribute of a member that is a fixed array of values stored inline:
// the storage offset is that of element 0 and the value type is the type of
// one element. The element index of GetValue and SetValue selects the
// element (0 and -1 both mean element 0); it is not checked against the
// count.
class oINativeArrayMetaAttribute : public oIMetaAttribute
{
public:
    explicit oINativeArrayMetaAttribute(std::uint32_t a_uCount = 3) : m_uCount(a_uCount) {}

    bool IsArray() const override { return true; }
    // The element count; the object is not consulted.
    std::int32_t GetArraySize(const void*) const override { return static_cast<std::int32_t>(m_uCount); }

    // One subject per element, each referring to its element in place under
    // the value type's default aspect, with the element's index.
    void AppendSubjects(void* a_pObject, oCTVector<oCRecSubject>& a_rSubjects) override;

    std::uint32_t GetCount() const { return m_uCount; }

protected:
    std::uint32_t m_uCount;
};
