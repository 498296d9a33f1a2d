#include "Engine/Render/Resources/Meshes/oCManualMesh.h"

#include "Engine/Render/Resources/Meshes/oCGraphic3dObject.h"

#include "Kernel/Diagnostics/oConsole.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"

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
    Destroy();
    m_pMeshBuffer = oNewDynamicResource(oCMeshBuffer::GetLibrary(), oRESOURCE_CREATE_API_OBJECT | oRESOURCE_KEEP_SOURCE);
    m_pNode = new oCBasic3dGraphNode();
    if (a_pParent)
        if (!a_pParent->AddChild(m_pNode))
            return false;
    if (m_pNode->IsEnabled())
        m_pNode->SetEnabled(false);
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
    m_pGraphicObject = new oCGraphic3dObject();
    if (!m_pNode->AttachObject(m_pGraphicObject))
        return false;
    m_pGraphicObject->SetGeometry(m_pGeometry.Get());
    return true;
}

void oCManualMesh::Destroy()
{
    if (m_pGraphicObject)
    {
        if (oI3dGraphNode* pNode = m_pGraphicObject->GetNode())
            (void)pNode->DetachObject(m_pGraphicObject); // a teardown goes on
        delete m_pGraphicObject;
        m_pGraphicObject = nullptr;
    }
    if (m_pNode)
    {
        if (oI3dGraphNode* pParent = m_pNode->GetParent())
            (void)pParent->RemoveChild(m_pNode); // a teardown goes on
        delete m_pNode;
        m_pNode = nullptr;
    }
    m_pMeshBuffer.Release();
    m_pMesh.Release();
    m_pGeometry.Release();
}

void oCManualMesh::Show()
{
    if (!m_pNode || m_pNode->IsEnabled())
        return;
    if (m_pGeometry)
        m_pGeometry->UpdateBoundingBox();
    if (m_pGraphicObject)
        m_pGraphicObject->RefreshBounds();
    m_pNode->SetEnabled(true);
}

void oCManualMesh::Hide()
{
    if (!m_pNode)
        return;
    m_pNode->OnTreeEdit();
    m_pNode->SetEnabled(false);
    m_pNode->OnTreeEdit();
}

void oCManualMesh::RefreshBounds()
{
    if (!m_pNode || !m_pNode->IsEnabled())
        return;
    if (m_pGeometry)
        m_pGeometry->UpdateBoundingBox();
    if (m_pGraphicObject)
        m_pGraphicObject->RefreshBounds();
}

void oCManualMesh::SetMaterial(oCMaterial* a_pMaterial)
{
    if (!a_pMaterial || !m_pMesh)
        return;
    m_pMesh->Lock();
    m_pMesh->m_pMaterial.Assign(a_pMaterial);
    m_pMesh->Unlock();
}

oSTriangleMesh* oCManualMesh::BeginShape()
{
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
    m_pMeshBuffer->MarkDirty();
    m_pMeshBuffer->Unlock();
    RefreshBounds();
}

void oCManualMesh::EmptyShape(oSTriangleMesh* a_pMesh, const char* a_pWhy)
{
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
    m_pMeshBuffer->MarkDirty();
    m_pMeshBuffer->Unlock();
}
