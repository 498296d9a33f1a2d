#pragma once

#include "Common/Reflection/oICollectionAccess.h"

// Collection access over a buffer (oCTBuffer, the leading part of every
// vector).
class oIBufferCollectionAccess : public oICollectionAccess
{
public:
    std::uint32_t GetCount(const oCVariant& a_rCollection) override;
    // The "Objects" property of the buffer meta class.
    oIMetaProperty* GetElementProperty(const oCVariant& a_rCollection) override;
};
