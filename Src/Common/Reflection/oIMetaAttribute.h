#pragma once

#include "Common/Reflection/oIMetaField.h"

class oIMetaType;

// A data member of the object, stored at a byte offset inside an instance of
// the owning class and typed by a meta type.
class oIMetaAttribute : public oIMetaField
{
public:
    oIMetaAttribute() : oIMetaField(true, false)
    {
        SetFlag(oEMetaItemFlag::Const, false);
        SetFlag(oEMetaItemFlag::Native, false);
        SetFlag(oEMetaItemFlag::DefaultAspectReady, true);
    }

    oEMetaItemKind GetKind() const override { return oEMetaItemKind::Attribute; }
    // The meta type of the member's value.
    virtual oIMetaType* GetValueType() const = 0;

    std::uint32_t GetOffset() const { return m_uOffset; }

    std::uint32_t m_uOffset = 0;
};
