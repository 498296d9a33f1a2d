#pragma once

#include "Common/Reflection/oICollectionAccess.h"

// Collection access over a vector (oCTVector), whose meta class is based on
// the buffer meta class of the same element type.
class oIVectorCollectionAccess : public oICollectionAccess
{
public:
    std::uint32_t GetCount(const oCVariant& a_rCollection) override;
    // The "Objects" property of the vector meta class's base.
    oIMetaProperty* GetElementProperty(const oCVariant& a_rCollection) override;
};
