#pragma once

#include "Common/Kernel/Containers/oCTVector.h"
#include "Common/Kernel/Hash/oCHashId.h"

#include <cstdint>

// The saved state of one component of a spawned entity. It is kept by what
// spawned the entity (a spawner game object holds one per component that
// declares persistent data), so it outlives the entity and its components;
// a component finds its record through its entity (GetPersistentData) with
// its settings' name id. Least form: the name of the component the record
// belongs to. The activation flag, the kinds with more state and the stored
// form belong to the component base; none is read from files yet.
class oCEntityCpntPersistentData
{
public:
    static constexpr std::uint32_t ClassId = 0x0D51C9B9;

    oCEntityCpntPersistentData() = default;
    explicit oCEntityCpntPersistentData(const oSStringRef& a_rName) : m_oName(a_rName) {}
    virtual ~oCEntityCpntPersistentData() = default;

    // The hash of the component's manual name; 0 (no name) means the record
    // answers any component that asks.
    std::uint32_t GetNameId() const { return m_oName.GetHash(); }

    oCHashId m_oName;
};

// The records a persistent-data source answers, in its order; not owned by
// whoever reads them.
using oCEntityCpntPersistentDataList = oCTVector<oCEntityCpntPersistentData*>;
