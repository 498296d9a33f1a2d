/*
 * Turns the beams of a graphic object into one triangle mesh and queues it on the view as a single
 * draw item. RenderBeams empties the renderer's mesh buffer, lets the overridable
 * BuildBeamGeometry append beam after beam, then merges the buffer's box into the caller's
 * accumulator. Buffer and mesh are made once in the constructor and reused, so DebugDraw can show
 * the last geometry until the next rebuild or a full ReleaseGeometry.
 */
#include "Engine/Vfx/Beams/oI3dBeamRenderer.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Render/Resources/Meshes/oCMeshBuffer.h"
#include "Engine/Scene/oI3dGraphNode.h"
#include "Engine/Scene/oSDrawPrimitive.h"
#include "Engine/Vfx/Beams/oCBeamGraphic3dObject.h"
#include "Engine/Vfx/oVfxMeshDebugDraw.h"

#include <algorithm>

oMETA_CLASS_DEFINE_ABSTRACT(oI3dBeamRendererSetting, oI3dBeamRendererSetting::ClassId, oIRsSettings,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_ABSTRACT(oI3dBeamRenderer, oI3dBeamRenderer::ClassId, oIRsRuntime, oEMetaRoute::Virtual)

void oSBeamBoundsAccumulator::Merge(const oCBox3& a_rBox)
{
    const oCVec3& a = m_oBox.m_v3Min;
    const oCVec3& b = m_oBox.m_v3Max;
    // Without this case the origin would count as content: a first box from (5,5,5) to (6,6,6)
    // would come out as (0,0,0) to (6,6,6).
    if (a.m_fX == 0.0f && a.m_fY == 0.0f && a.m_fZ == 0.0f && b.m_fX == 0.0f && b.m_fY == 0.0f && b.m_fZ == 0.0f)
    {
        m_oBox = a_rBox;
        return;
    }
    // a and b refer into m_oBox itself. Each corner is computed in full before it is assigned, and
    // writing the minimum leaves b alone, so no old value is lost.
    m_oBox.m_v3Min = oCVec3(std::min(a.m_fX, a_rBox.m_v3Min.m_fX), std::min(a.m_fY, a_rBox.m_v3Min.m_fY),
                            std::min(a.m_fZ, a_rBox.m_v3Min.m_fZ));
    m_oBox.m_v3Max = oCVec3(std::max(b.m_fX, a_rBox.m_v3Max.m_fX), std::max(b.m_fY, a_rBox.m_v3Max.m_fY),
                            std::max(b.m_fZ, a_rBox.m_v3Max.m_fZ));
}

void oI3dBeamRendererSetting::RegisterMembers(oCMetaClass* a_pClass)
{
    oCreateMetaAttribute<bool, oI3dBeamRendererSetting>(0, oSStringRef("m_bActive"),
                                                        oMETA_OFFSETOF(oI3dBeamRendererSetting, m_bActive));
    (void)a_pClass;
}

bool oI3dBeamRendererSetting::Serialize(oISerializer& a_rSerializer)
{
    return a_rSerializer.SerializeBool(&m_bActive, nullptr);
}

oI3dBeamRenderer::oI3dBeamRenderer()
{
    m_pMeshBuffer =
        oNewDynamicResource(oCMeshBuffer::GetLibrary(), oRESOURCE_CREATE_API_OBJECT | oRESOURCE_KEEP_SOURCE);
    m_pMesh = oNewDynamicResource(oCMesh::GetLibrary(), oRESOURCE_CREATE_API_OBJECT);
    // RenderBeams tests both pointers again, so a renderer whose mesh or buffer could not be made
    // draws nothing.
    if (m_pMesh)
    {
        m_pMesh->Lock();
        m_pMesh->m_pMeshBuffer.Assign(m_pMeshBuffer.Get());
        m_pMesh->Unlock();
    }
}

// m_oLife is not copied: the copy has an anchor of its own, so guards on one renderer say nothing
// about the other. Mesh and buffer are shared, so a draw by either replaces the geometry of both.
oI3dBeamRenderer::oI3dBeamRenderer(const oI3dBeamRenderer& a_rOther)
    : oIRsRuntime(a_rOther), m_pMeshBuffer(a_rOther.m_pMeshBuffer), m_pMesh(a_rOther.m_pMesh)
{
}

oI3dBeamRenderer::~oI3dBeamRenderer()
{
    m_pMesh.Release();
    m_pMeshBuffer.Release();
}

void oI3dBeamRenderer::ReleaseGeometry(bool a_bAll)
{
    // Without a_bAll the triangles of the last draw stay in the buffer.
    if (!a_bAll || !m_pMeshBuffer)
        return;
    oCMeshBuffer& rBuffer = *m_pMeshBuffer.Get();
    rBuffer.Lock();
    rBuffer.m_oParts.Clear();
    rBuffer.MarkDirty();
    rBuffer.Unlock();
}

void oI3dBeamRenderer::RenderBeams(oIDrawPrimitiveHandler& a_rView, oCBeamGraphic3dObject& a_rObject,
                                   oSBeamBoundsAccumulator& a_rBounds, oCMaterial* a_pMaterial)
{
    oI3dGraphNode* pNode = a_rObject.GetNode();
    if (!pNode || !m_pMeshBuffer || !m_pMesh)
        return;
    // The buffer is held here too, so that it can be closed even when a
    // handler destroyed the renderer.
    const oCTResourcePtr<oCMeshBuffer> pHeld = m_pMeshBuffer;
    oCMeshBuffer& rBuffer = *pHeld.Get();
    // The lock is held across the calls to BuildBeamGeometry, so each way out of the loop has to
    // mark the buffer dirty and unlock it.
    rBuffer.Lock();
    rBuffer.m_oParts.Clear();
    oCLifeGuard oObjectAlive(a_rObject.GetLifeAnchor());
    oCLifeGuard oSelfAlive(m_oLife);
    for (std::uint32_t u = 0; u < a_rObject.GetBeamCount(); ++u)
    {
        oSTriangleMesh* pMesh = rBuffer.m_oParts.GetFirstMesh();
        // Tested before a beam is added, not after: at 262143 vertices one more whole beam still
        // goes in and may carry the mesh past the limit, at 262144 the loop ends.
        if (pMesh->GetNbVertices() >= MaxVertices)
            break;
        BuildBeamGeometry(*pMesh, a_rObject.GetBeam(u));
        // Once either guard has failed, neither the object nor a member may be read; rBuffer is
        // still valid because pHeld keeps it.
        if (!oObjectAlive.IsAlive() || !oSelfAlive.IsAlive())
        {
            rBuffer.MarkDirty();
            rBuffer.Unlock();
            return;
        }
    }
    rBuffer.MarkDirty();
    rBuffer.Unlock();
    // Leaving before the merge keeps the box of an empty buffer out of the accumulator.
    if (rBuffer.IsEmpty())
        return;
    a_rBounds.Merge(rBuffer.m_b3Bounds);

    // A null material leaves the mesh with the one it had, while the draw item below carries the
    // null.
    if (a_pMaterial)
        m_pMesh->m_pMaterial.Assign(a_pMaterial);
    oSDrawPrimitive oPrimitive = koDefaultDrawPrimitive;
    oPrimitive.m_pPartGeometry = m_pMesh.Get();
    oPrimitive.m_pMaterial = a_pMaterial;
    // Transform and bounds are handed over by address, so the node and the object must outlive the
    // view's use of the item.
    oPrimitive.m_pTransform = &pNode->GetWorldTransform();
    oPrimitive.m_pBounds = &a_rObject.GetWorldBounds();
    oPrimitive.m_pForwardLights = a_rView.GetForwardLights();
    // The node's shadow bits, with the material's own say.
    const std::uint8_t uFlags = pNode->m_uFlags;
    oPrimitive.m_bUnlit =
        (uFlags & oI3dGraphNode::FlagUnlit) != 0 || (a_pMaterial && a_pMaterial->m_eLightingMode == 1);
    // Without a material the item neither casts nor receives shadows, whatever the node's flags
    // say; unlit then follows the node's flag alone.
    oPrimitive.m_bCastsShadows =
        (uFlags & oI3dGraphNode::FlagCastsShadows) != 0 && a_pMaterial && a_pMaterial->CastsShadows();
    oPrimitive.m_bReceivesShadows =
        (uFlags & oI3dGraphNode::FlagReceivesShadows) != 0 && a_pMaterial && a_pMaterial->m_eReceiveShadows != 0;
    a_rView.m_vPrimitives.Add(oPrimitive);
}

std::uint32_t oI3dBeamRenderer::DebugDraw(oIDebugDrawer& a_rDrawer, std::uint32_t, oI3dGraphNode*,
                                          const oCMatrix4&) const
{
    return oDebugDrawMeshBufferTriangles(a_rDrawer, m_pMeshBuffer.Get(), nullptr);
}
