#pragma once

#include "Kernel/Serialize/oISerializer.h"

#include <unordered_map>

// What the binary and the text object-file savers share: the dependency pass
// that fills the class and object tables before anything is written, and the
// lookups of a class's table index and of a stored object's index.
class oCObjectFileSaver : public oISerializer
{
public:
    bool IsWriting() const override { return true; }

protected:
    // Empties the tables, then runs the dependency pass from a_pRoot; false
    // when a Serialize call failed.
    bool CollectTables(oISerializable* a_pRoot);
    // Indexes the object table as it now stands (after any reordering), for
    // ObjectIndexOf.
    void IndexObjects();
    // Index of the class in the class table, -1 when it is not there.
    int32_t ClassIndexOf(uint32_t a_uClassId) const;
    // Index of a_pObject in the object table; false when it is not there.
    bool ObjectIndexOf(const oISerializable* a_pObject, uint32_t& a_ruIndex) const;

private:
    std::unordered_map<const oISerializable*, uint32_t> m_oObjectIndex;
};
