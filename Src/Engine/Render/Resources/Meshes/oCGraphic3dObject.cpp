/*
 * Turns a geometry placed on a scene node into draw primitives, one for each pairing of mesh and
 * override table. Changing the geometry also resets the local bounds, and InsertPrimitives queues
 * nothing without a geometry, a node or world bounds that are not inverted. For each part it calls
 * StartPrimitive for the values shared by all tables, then BuildPrimitive for the material, lights
 * and shadow flags of one table. An init hook hands scene nodes the function that creates these
 * objects.
 */
#include "Engine/Render/Resources/Meshes/oCGraphic3dObject.h"

#include "Engine/Render/Resources/Materials/oCMaterialOverride.h"
#include "Engine/Scene/oI3dGraphNode.h"

#include "Kernel/Threads/oSInitHook.h"

#include <new>

oMETA_CLASS_DEFINE_CONCRETE(oCGraphic3dObject, 5803, oI3dObject, oEMetaRoute::Virtual)

namespace
{
oI3dObject* oNewGraphic3dObject()
{
    return new oCGraphic3dObject();
}

// Scene nodes create their graphic objects through this library.
void oGraphic3dObjectFactoryHook(bool a_bStart)
{
    oI3dGraphNode::SetGraphicObjectFactory(a_bStart ? &oNewGraphic3dObject : nullptr);
}
oSInitHook s_oGraphic3dObjectFactoryHook(&oGraphic3dObjectFactoryHook, 1500);
} // namespace

oCGraphic3dObject::~oCGraphic3dObject()
{
    m_vExtraOverrides.Clear();
    m_pGeometry.Release();
}

void oCGraphic3dObject::SetGeometry(oCGeometry* a_pGeometry)
{
    m_pGeometry.Assign(a_pGeometry);
    RefreshBounds();
}

void oCGraphic3dObject::ReplaceGeometry(oCGeometry* a_pGeometry)
{
    m_pGeometry.Assign(a_pGeometry);
    RefreshBounds();
}

void oCGraphic3dObject::ClearGeometry()
{
    m_pGeometry.Release();
    RefreshBounds();
}

void oCGraphic3dObject::RefreshBounds()
{
    SetLocalBounds(m_pGeometry ? m_pGeometry->m_b3Bounds : oCBox3::Empty());
}

oSMaterialOverrideTable& oCGraphic3dObject::AddOverrideTable()
{
    m_vExtraOverrides.Add(oSMaterialOverrideTable());
    // The reference points into the vector's storage, so fill the table before adding another,
    // which may move the elements.
    return m_vExtraOverrides[m_vExtraOverrides.Count() - 1];
}

void oCGraphic3dObject::StartPrimitive(oSDrawPrimitive& a_rPrimitive, uint32_t a_uPart,
                                       oIDrawPrimitiveHandler& a_rHandler) const
{
    a_rPrimitive = koDefaultDrawPrimitive;
    a_rPrimitive.m_pPartGeometry = m_pGeometry->m_vpMeshes[a_uPart].Get();
    // The transform and bounds are stored as pointers into the node and this object, so both must
    // outlive the queued primitive.
    a_rPrimitive.m_pTransform = &GetNode()->GetWorldTransform();
    a_rPrimitive.m_pBounds = &m_b3WorldBounds;
    a_rPrimitive.m_fMaxDistance = m_fMaxDistance;
    a_rPrimitive.m_pForwardLights = a_rHandler.GetForwardLights();
}

void oCGraphic3dObject::BuildPrimitive(oSDrawPrimitive& a_rPrimitive, uint32_t a_uPart, uint32_t a_uTable,
                                       oIDrawPrimitiveHandler& a_rHandler) const
{
    // Table 0 is the object's own and extra tables are shifted by one: table 3 reads
    // m_vExtraOverrides[2].
    const oSMaterialOverrideTable& rTable = a_uTable == 0 ? m_oOverrides : m_vExtraOverrides[a_uTable - 1];
    oCMaterialOverride* pOverride =
        a_uPart < oSMaterialOverrideTable::PartCount ? rTable.m_apOverrides[a_uPart] : nullptr;
    oCMaterial* pMaterial = nullptr;
    if (pOverride)
    {
        a_rPrimitive.m_pOverride = pOverride;
        // The override's light set replaces the handler's even when the override brings no
        // material and the mesh's material is used below.
        a_rPrimitive.m_pForwardLights = pOverride->m_pLightSet;
        pMaterial = pOverride->GetMaterial();
    }
    if (!pMaterial)
    {
        const oCMesh* pMesh = m_pGeometry->m_vpMeshes[a_uPart].Get();
        pMaterial = pMesh ? pMesh->m_pMaterial.Get() : nullptr;
        if (!pMaterial)
            pMaterial = a_rHandler.GetDefaultMaterial();
    }
    a_rPrimitive.m_pMaterial = pMaterial;
    const uint8_t uFlags = GetNode()->m_uFlags;
    const bool bMaterialUnlit = pMaterial && pMaterial->m_eLightingMode == 1;
    a_rPrimitive.m_bUnlit = (uFlags & oI3dGraphNode::FlagUnlit) != 0 || bMaterialUnlit;
    // Casting and receiving shadows each need the node's flag and a material that agrees, so a
    // primitive left without a material does neither.
    a_rPrimitive.m_bCastsShadows = (uFlags & oI3dGraphNode::FlagCastsShadows) != 0 && pMaterial &&
                                   pMaterial->CastsShadows();
    a_rPrimitive.m_bReceivesShadows = (uFlags & oI3dGraphNode::FlagReceivesShadows) != 0 && pMaterial &&
                                      pMaterial->m_eReceiveShadows != 0;
}

void oCGraphic3dObject::InsertPrimitives(oIDrawPrimitiveHandler& a_rHandler)
{
    // StartPrimitive and BuildPrimitive dereference the geometry and node unchecked and rely on
    // this test.
    if (!m_pGeometry || !GetNode() || m_b3WorldBounds.IsInverted())
        return;
    const uint32_t uParts = m_pGeometry->m_vpMeshes.Count();
    // With 3 parts and 2 extra tables, 9 primitives are queued, the three of part 0 first.
    const uint32_t uTables = m_vExtraOverrides.Count() + 1;
    oCTVector<oSDrawPrimitive>& rvQueue = a_rHandler.m_vPrimitives;
    for (uint32_t uPart = 0; uPart < uParts; ++uPart)
    {
        // Each part's primitives are built where they are queued: the part's
        // start once (it writes the whole record, a plain aggregate), copied
        // for every further override table.
        oSDrawPrimitive* pQueued = rvQueue.InsertSpace(rvQueue.Count(), uTables);
        StartPrimitive(*pQueued, uPart, a_rHandler);
        // All copies are made before BuildPrimitive touches the first record; otherwise table 0's
        // override and lights would carry over into tables that have no override for this part.
        for (uint32_t uTable = 1; uTable < uTables; ++uTable)
            ::new (static_cast<void*>(pQueued + uTable)) oSDrawPrimitive(*pQueued);
        for (uint32_t uTable = 0; uTable < uTables; ++uTable)
            BuildPrimitive(pQueued[uTable], uPart, uTable, a_rHandler);
    }
}
