#pragma once

#include "Common/Reflection/oIMetaProperty.h"

// The "Value" property of oCVariant: the object is the variant itself, and
// the property copies whole variants, since the value's type travels with
// it (its own value type stays null). Reading gives an owned copy of the
// held value; writing makes the variant an owned copy of the given one; an
// empty source empties the target.
class oCVariantValueMetaProperty : public oIMetaProperty
{
public:
    void GetValue(void* a_pObject, oCVariant& a_rOut, std::int32_t a_iIndex, std::int32_t a_iContext) override;
    void SetValue(void* a_pObject, const oCVariant& a_rIn, std::int32_t a_iIndex, std::int32_t a_iContext) override;
    bool HasGetter() const override { return true; }
    bool HasSetter() const override { return true; }
};
