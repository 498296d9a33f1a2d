#pragma once

#include <cstdint>

// Base of the records that other subsystems attach to a meta item (icons,
// categories, editor hints). The item owns its records.
class oIMetaItemUserData
{
public:
    explicit oIMetaItemUserData(std::uint32_t a_uKindId) : m_uKindId(a_uKindId) {}
    virtual ~oIMetaItemUserData() = default;
    // Called when the owning item is reset, before the record is deleted; not
    // called when the item is destroyed.
    virtual void OnReset() {}

    std::uint32_t GetKindId() const { return m_uKindId; }

    std::uint32_t m_uKindId;
};
