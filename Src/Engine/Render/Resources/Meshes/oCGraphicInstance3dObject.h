#pragma once

#include "Engine/Render/Resources/Meshes/oCGraphic3dObject.h"

#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oCVec4.h"

// An instance record of an instanced object's source: 48 bytes, starting
// with the instance's position.
struct oSGraphicInstanceRecord
{
    float m_afPosition[3];
    uint8_t m_au8Rest[36];
};
static_assert(sizeof(oSGraphicInstanceRecord) == 48);

// The record an instanced object reads its instances from.
struct oSGraphicInstanceSource
{
    const oSGraphicInstanceRecord* m_pInstances = nullptr;
};

// Draws its geometry at many positions with one primitive per part (own
// override table only). Each instance is placed at local matrix x
// translation by its position x node's world (row vectors), culled one by
// one against the view's culler; the primitive carries only the survivors,
// compacted, and the world box of the first survivor as its bounds.
class oCGraphicInstance3dObject : public oCGraphic3dObject
{
    oMETA_CLASS_DECLARE(oCGraphicInstance3dObject);

public:
    static void RegisterMembers(oCMetaClass*) {}

    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    uint32_t GetClassHash() const override { return StaticClassId; }
    // Nothing with no instance or empty world bounds.
    void InsertPrimitives(oIDrawPrimitiveHandler& a_rHandler) override;

    uint32_t m_uInstanceCount = 0;
    const oSGraphicInstanceSource* m_pInstanceSource = nullptr;
    oCTVector<oCMatrix4> m_vInstanceMatrices;
    oCTVector<oCVec4> m_vInstanceData1;
    oCTVector<oCVec4> m_vInstanceData2;
    oCMatrix4 m_m4InstanceLocal;
    oCBox3 m_b3InstanceBounds;
    float m_fInstanceMaxDistance = 3.4028235e38f;
};
