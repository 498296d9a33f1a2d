/*
 * Owns a small drawable whose vertices are rewritten at run time: a mesh buffer used by a mesh,
 * the mesh by a geometry, and the geometry by a graphic object on a node that starts disabled.
 * Shape edits run between BeginShape and EndShape, which lock and unlock the buffer. Bounds are
 * refreshed only while the node is enabled, and Show catches up before it enables the node.
 */
#include "Engine/Render/Resources/Meshes/oCManualMesh.h"

#include "Engine/Render/Resources/Meshes/oCGraphic3dObject.h"

#include "Kernel/Diagnostics/oConsole.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scene/oOwnedNodeDelete.h"

#include <cmath>
#include <string>

oMETA_CLASS_DEFINE_CONCRETE(oCManualMesh, oCManualMesh::ClassId, oCNullClass, oEMetaRoute::Virtual)

void oCManualMesh::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Sr Manual Mesh"));
}


oCManualMesh::~oCManualMesh()
{
    Destroy();
}

bool oCManualMesh::Create(oI3dGraphNode* a_pParent, oCMaterial* a_pMaterial)
{
    // A second Create starts from nothing instead of leaking the first node and object.
    Destroy();
    m_pMeshBuffer = oNewDynamicResource(oCMeshBuffer::GetLibrary(), oRESOURCE_CREATE_API_OBJECT | oRESOURCE_KEEP_SOURCE);
    // Held through refs from the start: a hook or listener that deletes the
    // node or the object leaves nothing here for Destroy to delete again.
    auto* pNode = new oCBasic3dGraphNode();
    m_oNode.Set(pNode);
    // A failed AddChild or AttachObject returns without touching a member, since this mesh itself
    // may be gone by then.
    if (a_pParent)
        if (!a_pParent->AddChild(pNode))
            return false;
    if (pNode->IsEnabled())
        pNode->SetEnabled(false);
    m_pMesh = oNewDynamicResource(oCMesh::GetLibrary(), oRESOURCE_CREATE_API_OBJECT);
    m_pGeometry = oNewDynamicResource(oCGeometry::GetLibrary(), oRESOURCE_CREATE_API_OBJECT);
    if (m_pMesh)
    {
        m_pMesh->Lock();
        m_pMesh->m_pMeshBuffer.Assign(m_pMeshBuffer.Get());
        if (a_pMaterial)
            m_pMesh->m_pMaterial.Assign(a_pMaterial);
        m_pMesh->Unlock();
    }
    if (m_pGeometry)
    {
        m_pGeometry->AddMesh(m_pMesh.Get());
        m_pGeometry->UpdateBoundingBox();
    }
    auto* pObject = new oCGraphic3dObject();
    m_oGraphicObject.Set(pObject);
    if (!pNode->AttachObject(pObject))
        return false;
    pObject->SetGeometry(m_pGeometry.Get());
    return true;
}

void oCManualMesh::Destroy()
{
    // Either may have been deleted by another (see the class comment): the
    // refs then answer null. A listener told of the detach or the removal
    // may delete them too: each is deleted only while it still stands.
    oDeleteOwnedObject(m_oGraphicObject);
    oDeleteOwnedNode(m_oNode);
    // The resources go last, after the object that was given the geometry.
    m_pMeshBuffer.Release();
    m_pMesh.Release();
    m_pGeometry.Release();
}

void oCManualMesh::Show()
{
    oI3dGraphNode* pNode = m_oNode.Get();
    if (!pNode || pNode->IsEnabled())
        return;
    // RefreshBounds does nothing while the node is disabled, so edits made while hidden are
    // accounted for here, before the node can be drawn.
    if (m_pGeometry)
        m_pGeometry->UpdateBoundingBox();
    if (oCGraphic3dObject* pObject = m_oGraphicObject.Get())
        pObject->RefreshBounds();
    pNode->SetEnabled(true);
}

void oCManualMesh::Hide()
{
    oI3dGraphNode* pNode = m_oNode.Get();
    if (!pNode)
        return;
    pNode->OnTreeEdit();
    pNode->SetEnabled(false);
    pNode->OnTreeEdit();
}

void oCManualMesh::RefreshBounds()
{
    oI3dGraphNode* pNode = m_oNode.Get();
    if (!pNode || !pNode->IsEnabled())
        return;
    if (m_pGeometry)
        m_pGeometry->UpdateBoundingBox();
    if (oCGraphic3dObject* pObject = m_oGraphicObject.Get())
        pObject->RefreshBounds();
}

void oCManualMesh::SetMaterial(oCMaterial* a_pMaterial)
{
    // Null keeps the current material; it does not clear it.
    if (!a_pMaterial || !m_pMesh)
        return;
    m_pMesh->Lock();
    m_pMesh->m_pMaterial.Assign(a_pMaterial);
    m_pMesh->Unlock();
}

oSTriangleMesh* oCManualMesh::BeginShape()
{
    // On null nothing was locked, so the caller must not call EndShape. Any other return leaves
    // the buffer locked.
    if (!m_pMeshBuffer)
        return nullptr;
    m_pMeshBuffer->Lock();
    oSGeometryPartList& rParts = m_pMeshBuffer->m_oParts;
    if (rParts.m_vParts.IsEmpty())
        return rParts.GetFirstMesh();
    return rParts.m_vParts[0].m_pMesh;
}

void oCManualMesh::EndShape()
{
    // Unlock recomputes bounds and uploads only if a change is marked, so the mark comes first.
    // RefreshBounds comes last, once the buffer's own box is up to date.
    m_pMeshBuffer->MarkDirty();
    m_pMeshBuffer->Unlock();
    RefreshBounds();
}

void oCManualMesh::EmptyShape(oSTriangleMesh* a_pMesh, const char* a_pWhy)
{
    // The buffer stays locked here; EndShape is still needed to publish the empty shape.
    a_pMesh->SetNbTriangles(0);
    a_pMesh->SetNbVertices(0);
    const std::string sLine = std::string("Warning: manual mesh shape left empty: ") + a_pWhy + "\n";
    oConsolePrintColored(oCColor(1.0f, 1.0f, 0.0f, 1.0f), sLine.c_str());
}

void oCManualMesh::SetVertexColor(const oCColor& a_rColor)
{
    oSTriangleMesh* pMesh = BeginShape();
    if (!pMesh)
        return;
    for (oSVertex& rVertex : pMesh->m_vVertices)
        rVertex.m_cColor = a_rColor;
    // Colours move no vertex, so this unlocks directly and skips the bounds refresh of EndShape.
    m_pMeshBuffer->MarkDirty();
    m_pMeshBuffer->Unlock();
}
