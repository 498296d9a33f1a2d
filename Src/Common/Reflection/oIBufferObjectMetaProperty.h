#pragma once

#include "Common/Reflection/oIMetaProperty.h"

// The "Objects" property of a buffer meta class: the buffer's elements as an
// indexed member of the buffer itself, so code that handles indexed members
// reaches them like any other. The object passed is the buffer (or a vector,
// which begins with one) of the owning class's element type; indices at or
// beyond the count are ignored.
class oIBufferObjectMetaProperty : public oIMetaProperty
{
public:
    static constexpr std::uint32_t MemberId = 14683;

    // Also takes the owner's element meta type as the value type.
    void SetOwner(oIMetaClass* a_pOwner) override;
    bool IsArray() const override { return true; }
    // The buffer's element count.
    std::int32_t GetArraySize(const void* a_pObject) const override;
    // a_rOut (released first) refers to element a_iIndex in place, not
    // owned; an index at or beyond the count (-1 included) leaves a_rOut
    // untouched.
    void GetValue(void* a_pObject, oCVariant& a_rOut, std::int32_t a_iIndex, std::int32_t a_iContext) override;
    // Destroys element a_iIndex and copy-constructs it from a_rIn's value
    // through the element meta type; nothing for an index out of range.
    void SetValue(void* a_pObject, const oCVariant& a_rIn, std::int32_t a_iIndex, std::int32_t a_iContext) override;
    bool IsWritable() const override { return true; }
    bool HasGetter() const override { return true; }
    bool HasSetter() const override { return true; }

private:
    // The address of element a_iIndex, or null when out of range.
    void* GetElementAddress(void* a_pObject, std::int32_t a_iIndex) const;
};
