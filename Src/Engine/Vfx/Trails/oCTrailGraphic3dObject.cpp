/*
 * Turns a tank of trails into one dynamic mesh and submits it as a single draw primitive. The base
 * class owns the tank, buffer and mesh, and forwards node and graph changes to the virtual
 * Schedule and Unschedule. The derived class adds emit points that feed the trails, and its update
 * ages the tank, commits the heads and rebuilds the mesh. That update runs from the scene's step,
 * or from an owner that has switched the step off.
 */
#include "Engine/Vfx/Trails/oCTrailGraphic3dObject.h"

#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Render/Resources/Meshes/oCMeshBuffer.h"
#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/Scene/oI3dGraphNode.h"
#include "Engine/Scene/oSDrawPrimitive.h"
#include "Engine/Scheduling/oCTArrayScheduleStep.h"
#include "Engine/Vfx/Trails/oTrailMeshBuilder.h"

oMETA_CLASS_DEFINE_CONCRETE(oITrailGraphic3dObject, oITrailGraphic3dObject::ClassId, oI3dObject, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCTrailGraphic3dObject, oCTrailGraphic3dObject::ClassId, oITrailGraphic3dObject,
                            oEMetaRoute::Virtual)

namespace
{
using oCTrailObjectStep = oCTArrayScheduleStep<oCTrailGraphic3dObject, &oCTrailGraphic3dObject::_UpdateNodeCallback>;
} // namespace

oITrailGraphic3dObject::oITrailGraphic3dObject()
{
    m_pMeshBuffer =
        oNewDynamicResource(oCMeshBuffer::GetLibrary(), oRESOURCE_CREATE_API_OBJECT | oRESOURCE_KEEP_SOURCE);
    m_pMesh = oNewDynamicResource(oCMesh::GetLibrary(), oRESOURCE_CREATE_API_OBJECT);
    if (m_pMesh)
    {
        // The buffer is linked once here; later rebuilds change its contents, never the link.
        m_pMesh->Lock();
        m_pMesh->m_pMeshBuffer.Assign(m_pMeshBuffer.Get());
        m_pMesh->Unlock();
    }
}

oITrailGraphic3dObject::~oITrailGraphic3dObject()
{
    m_oTank.Clear();
    m_pMesh.Release();
    m_pMeshBuffer.Release();
}

oCMaterial* oITrailGraphic3dObject::GetMaterial() const
{
    return m_pMesh ? m_pMesh->m_pMaterial.Get() : nullptr;
}

void oITrailGraphic3dObject::SetMaterial(oCMaterial* a_pMaterial)
{
    if (!m_pMesh)
        return;
    if (a_pMaterial)
        m_pMesh->m_pMaterial.Assign(a_pMaterial);
    else
        m_pMesh->m_pMaterial.Release();
}

bool oITrailGraphic3dObject::IsMeshEmpty() const
{
    return !m_pMeshBuffer || m_pMeshBuffer->m_oParts.GetVertexCount() == 0;
}

void oITrailGraphic3dObject::OnAttachToNode(oI3dGraphNode* a_pNode)
{
    oI3dObject::OnAttachToNode(a_pNode);
    // Runs after the base has attached, because Schedule reads the node; detaching goes the other
    // way round, leaving the step before the base lets go of the node.
    Schedule();
}

void oITrailGraphic3dObject::OnDetachFromNode()
{
    Unschedule();
    oI3dObject::OnDetachFromNode();
}

void oITrailGraphic3dObject::OnAttachToGraph(oCSceneGraph* a_pGraph)
{
    oI3dObject::OnAttachToGraph(a_pGraph);
    Schedule();
}

void oITrailGraphic3dObject::OnDetachFromGraph()
{
    Unschedule();
    oI3dObject::OnDetachFromGraph();
}

void oITrailGraphic3dObject::RebuildMesh()
{
    if (!m_pMeshBuffer)
        return;
    oCMeshBuffer& rBuffer = *m_pMeshBuffer.Get();
    rBuffer.Lock();
    rBuffer.MarkDirty();
    oSTriangleMesh* pMesh = rBuffer.m_oParts.GetFirstMesh();
    const oCBox3 b3 = oBuildTrailMesh(m_oTank, *pMesh);
    // An inverted box encloses nothing, so the bounds are cleared rather than set from it.
    if (b3.IsInverted())
        ClearLocalBounds();
    else
        SetLocalBounds(b3);
    rBuffer.Unlock();
}

void oITrailGraphic3dObject::InsertPrimitives(oIDrawPrimitiveHandler& a_rHandler)
{
    if (IsMeshEmpty() || !GetNode() || !m_pMesh)
        return;
    oSDrawPrimitive oPrimitive = koDefaultDrawPrimitive;
    oPrimitive.m_pPartGeometry = m_pMesh.Get();
    oCMaterial* pMaterial = m_pMesh->m_pMaterial.Get();
    if (!pMaterial)
        pMaterial = a_rHandler.GetDefaultMaterial();
    oPrimitive.m_pMaterial = pMaterial;
    // Transform and bounds are passed by address, so the node and this object must outlive the
    // handler's use of the primitive.
    oPrimitive.m_pTransform = &GetNode()->GetWorldTransform();
    oPrimitive.m_pBounds = &m_b3WorldBounds;
    oPrimitive.m_pForwardLights = a_rHandler.GetForwardLights();
    // The node's shadow bits, with the material's own say.
    const uint8_t uFlags = GetNode()->m_uFlags;
    oPrimitive.m_bUnlit = (uFlags & oI3dGraphNode::FlagUnlit) != 0 || (pMaterial && pMaterial->m_eLightingMode == 1);
    // Both shadow flags need the node's bit and the material's consent, so with no material at all
    // they stay false; unlit needs only one of the two.
    oPrimitive.m_bCastsShadows =
        (uFlags & oI3dGraphNode::FlagCastsShadows) != 0 && pMaterial && pMaterial->CastsShadows();
    oPrimitive.m_bReceivesShadows =
        (uFlags & oI3dGraphNode::FlagReceivesShadows) != 0 && pMaterial && pMaterial->m_eReceiveShadows != 0;
    a_rHandler.m_vPrimitives.Add(oPrimitive);
}

oCTrailGraphic3dObject::~oCTrailGraphic3dObject()
{
    // Fired first, while the object is still whole, so that an owner can drop its pointer before
    // anything is torn down.
    m_oDeleted.Fire();
    Unschedule();
    ClearAll();
}

void oCTrailGraphic3dObject::Schedule()
{
    if (m_pStepHost || !m_bOwnStep || !GetNode() || !GetNode()->GetGraph() || !GetNode()->GetGraph()->GetStepHost())
        return;
    // The host is remembered so that Unschedule leaves the same one it joined, without asking the
    // node or graph again.
    m_pStepHost = GetNode()->GetGraph()->GetStepHost();
    oCTrailObjectStep::Schedule(*m_pStepHost, this, StepPriority, ClassId, false);
}

void oCTrailGraphic3dObject::Unschedule()
{
    if (!m_pStepHost)
        return;
    oCTrailObjectStep::Unschedule(*m_pStepHost, this, StepPriority, ClassId);
    m_pStepHost = nullptr;
}

// Takes effect at once on an attached object; otherwise the flag is read at the next attach.
void oCTrailGraphic3dObject::SetOwnStep(bool a_bOwnStep)
{
    m_bOwnStep = a_bOwnStep;
    if (m_bOwnStep)
        Schedule();
    else
        Unschedule();
}

// The returned head stays owned by this object: give it back through ReleaseEmitPoint, and drop
// the pointer after that or after ClearAll.
oCTrailEmitPoint* oCTrailGraphic3dObject::AddEmitPoint(float a_fLife, float a_fDamping)
{
    oCTrailEmitPoint* pPoint = new oCTrailEmitPoint();
    pPoint->SetLife(a_fLife);
    oSTrail* pTrail = m_oTank.AcquireTrail();
    pTrail->m_fLifeTime = a_fLife;
    pTrail->m_fDamping = a_fDamping;
    pPoint->m_pTrail = pTrail;
    m_vpEmitPoints.Add(pPoint);
    return pPoint;
}

void oCTrailGraphic3dObject::ReleaseEmitPoint(oCTrailEmitPoint* a_pPoint)
{
    uint32_t uIndex;
    if (!a_pPoint || m_vpEmitPoints.IsEmpty() || !m_vpEmitPoints.Find(a_pPoint, &uIndex))
        return;
    m_oTank.ReleaseTrail(a_pPoint->m_pTrail);
    // The head must still exist here, as the commit works on it; it is deleted only after leaving
    // the list.
    oCTrailTank::CommitEmitPoint(*a_pPoint);
    m_vpEmitPoints.RemoveAt(uIndex);
    delete a_pPoint;
}

// Unlike ReleaseEmitPoint, nothing fades: heads go without a last commit and the trails with them.
// The mesh keeps its old vertices until the next update, which sees it is not empty and rebuilds
// it.
void oCTrailGraphic3dObject::ClearAll()
{
    for (oCTrailEmitPoint* p : m_vpEmitPoints)
        delete p;
    m_vpEmitPoints.Clear();
    m_oTank.Clear();
    ClearLocalBounds();
}

void oCTrailGraphic3dObject::_UpdateNodeCallback(const oSTime& a_rTime)
{
    // Ageing comes before the commits, so what the heads write this frame is not aged by the same
    // delta.
    m_oTank.Age(a_rTime.m_fDelta);
    for (oCTrailEmitPoint* p : m_vpEmitPoints)
        oCTrailTank::CommitEmitPoint(*p);
    if (m_oTank.GetTrailCount() == 0 && IsMeshEmpty())
    {
        ClearLocalBounds();
        return;
    }
    RebuildMesh();
}
