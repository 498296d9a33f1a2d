#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Containers/oCTVector.h"

// The root under which a vector of objects is saved as text: the vector is
// stored as references, so each object is stored separately with its own
// class. The class has no meta class of its own: it answers those of
// oISerializable, so such files name their root class "oISerializable".
// A load takes the objects it lists (none of them may belong to another
// stored object); whoever receives the loaded list then owns them.
class oCGameObjectVectorSerializable : public oISerializable
{
public:
    oIMetaClass* GetMetaClass() const override { return oISerializable::GetStaticMetaClass(); }
    std::uint32_t GetClassId() const override { return oISerializable::StaticClassId; }
    bool Serialize(oISerializer& a_rSerializer) override;

    oCTVector<oISerializable*> m_vpObjects;
};
