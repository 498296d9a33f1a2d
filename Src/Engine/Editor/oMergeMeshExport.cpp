/*
 * Turns scene geometry into named, placed parts, and merges parts into one saved geometry file.
 * Collection walks the node tree, makes a part for each mesh of a graphic object and gives it its
 * own copy of the triangles. Writing borrows the meshes of the parts it is handed for a temporary
 * buffer, saves, and takes them out again before the buffer is released. It also changes those
 * meshes, so a part that merely points at a source mesh passes the changes on to that source.
 */
#include "Engine/Editor/oMergeMeshExport.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Materials/oCMaterialOverride.h"
#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Render/Resources/Meshes/oCGraphic3dObject.h"
#include "Engine/Render/Resources/Meshes/oCMeshBuffer.h"
#include "Engine/Render/Resources/Shaders/oShaderTextureParams.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Scene/oI3dGraphNode.h"
#include "Engine/Scene/oSTriangleMesh.h"

#include <string>

void oGetExportMaterialNames(const oCMaterial* a_pMaterial, oCString& a_rsTexturePath, oCString& a_rsMaterialName)
{
    // Cleared first, so a null material leaves both names empty and a material without a texture
    // leaves no old path behind.
    a_rsTexturePath = oCString();
    a_rsMaterialName = oCString();
    if (!a_pMaterial)
        return;
    for (oIShaderParam* pParam : a_pMaterial->m_oParams.GetParams())
    {
        if (!oIsMetaKindOf<oCTextureShaderParam>(pParam->GetMetaClass()))
            continue;
        const oCTexture* pTexture = static_cast<oCTextureShaderParam*>(pParam)->GetValue().Get();
        if (!pTexture)
            continue;
        const oCResourceRef oRef = pTexture->GetResourceRef();
        // For example, category "Textures" and path "wood.dds" give "Textures\wood.dds". The
        // search ends at the first texture found.
        a_rsTexturePath = oCString((std::string(oRef.GetCategory().c_str()) + "\\" + oRef.GetPath().c_str()).c_str());
        break;
    }
    // The address tells apart two unnamed materials that are alive together, but it can differ
    // from run to run.
    const oCResourceRef oRef = a_pMaterial->GetResourceRef();
    if (!oRef.GetPath().IsEmpty() && !oRef.IsDynamic())
        a_rsMaterialName = oRef.GetFileName();
    else
        a_rsMaterialName = oCString(
            ("DYNAMIC_" + std::to_string(reinterpret_cast<std::uintptr_t>(a_pMaterial))).c_str());
}

void oSetPartMeshAndMaterial(oSExportPart& a_rPart, const oSTriangleMesh& a_rMesh, const oCMaterial* a_pMaterial,
                             const oCMaterialOverride* a_pOverride)
{
    a_rPart.m_pOwnedMesh = std::make_shared<oSTriangleMesh>();
    a_rPart.m_pOwnedMesh->CopyFrom(a_rMesh);
    // Points at the shared copy on the heap, so it stays valid when the part is moved or copied,
    // as happens when a vector of parts grows.
    a_rPart.m_pMesh = a_rPart.m_pOwnedMesh.get();
    if (a_pOverride && a_pOverride->GetMaterial())
        a_pMaterial = a_pOverride->GetMaterial();
    oGetExportMaterialNames(a_pMaterial, a_rPart.m_sTexturePath, a_rPart.m_sMaterialName);
}

void oInitExportPartFromMesh(oSExportPart& a_rPart, const oCMesh& a_rMesh, const oCMaterialOverride* a_pOverride)
{
    // A buffer without a triangle mesh reads as an empty one: the source
    // resource is not changed for an export.
    const oCMeshBuffer* pBuffer = a_rMesh.m_pMeshBuffer.Get();
    const oSTriangleMesh oEmpty;
    const oSTriangleMesh* pSource = (pBuffer && !pBuffer->m_oParts.m_vpMeshes.IsEmpty() &&
                                     pBuffer->m_oParts.m_vpMeshes[0])
                                        ? pBuffer->m_oParts.m_vpMeshes[0]
                                        : &oEmpty;
    // Copies the source at once, so pointing at the local empty mesh is enough here.
    oSetPartMeshAndMaterial(a_rPart, *pSource, a_rMesh.m_pMaterial.Get(), a_pOverride);
    a_rPart.m_sName = a_rMesh.GetResourceRef().GetFileName();
}

void oAddGraphicObjectParts(std::vector<oSExportPart>& a_rvParts, const oCGraphic3dObject& a_rObject)
{
    const oCGeometry* pGeometry = a_rObject.GetGeometry();
    if (!pGeometry)
        return;
    const oCResourceRef oRef = pGeometry->GetResourceRef();
    const oCString sBase = (!oRef.GetPath().IsEmpty() && !oRef.IsDynamic()) ? oRef.GetFileName() : oCString("DYNA");
    const std::uint32_t uMeshes = pGeometry->m_vpMeshes.Count();
    for (std::uint32_t i = 0; i < uMeshes; ++i)
    {
        const oCMesh* pMesh = pGeometry->m_vpMeshes[i].Get();
        if (!pMesh)
            continue;
        // This reference holds only until the next emplace_back, so it is taken afresh for each
        // mesh.
        oSExportPart& rPart = a_rvParts.emplace_back();
        // The override table has a fixed size; meshes past its end keep their own material.
        const oCMaterialOverride* pOverride =
            i < oSMaterialOverrideTable::PartCount ? a_rObject.m_oOverrides.m_apOverrides[i] : nullptr;
        oInitExportPartFromMesh(rPart, *pMesh, pOverride);
        rPart.m_sSecondName = oCString();
        if (const oI3dGraphNode* pNode = a_rObject.GetNode())
            rPart.m_m4Transform = pNode->GetWorldTransform();
        // Replaces the name taken from the mesh. The number is the mesh's slot, with null slots
        // counted: of three slots with the middle one null, the parts end in "_M0" and "_M2".
        if (uMeshes < 2)
            rPart.m_sName = sBase;
        else
            rPart.m_sName = oCString((std::string(sBase.c_str()) + "_M" + std::to_string(i)).c_str());
    }
}

void oCollectExportParts(const oI3dGraphNode& a_rNode, std::vector<oSExportPart>& a_rvParts)
{
    // Depth first with the node's own objects before its children, as a
    // recursion would go, on a stack of our own.
    std::vector<const oI3dGraphNode*> vpStack{&a_rNode};
    std::vector<const oI3dGraphNode*> vpChildren;
    while (!vpStack.empty())
    {
        const oI3dGraphNode* pNode = vpStack.back();
        vpStack.pop_back();
        for (const oI3dObject* pObject : pNode->GetObjects())
            if (oIsMetaKindOf<oCGraphic3dObject>(pObject->GetMetaClass()))
                oAddGraphicObjectParts(a_rvParts, *static_cast<const oCGraphic3dObject*>(pObject));
        vpChildren.clear();
        // A disabled child is left out with its whole subtree. The start node itself is not
        // tested.
        for (const oI3dGraphNode* pChild : pNode->GetChildren())
            if (pChild->IsEnabled())
                vpChildren.push_back(pChild);
        // Pushed in reverse: children A, B, C go on as C, B, A, so A is popped first and its
        // subtree is finished before B.
        vpStack.insert(vpStack.end(), vpChildren.rbegin(), vpChildren.rend());
    }
}

bool oWriteMergedMesh(oCMaterial* a_pMaterial, std::vector<oSExportPart>& a_rvParts, const oCString& a_rsPath)
{
    oCTResourcePtr<oCMaterial> pMaterial;
    // Held until the end, so the material outlasts the mesh that uses it.
    pMaterial.Assign(a_pMaterial);
    oCTResourcePtr<oCMeshBuffer> pBuffer = oNewDynamicResource(oCMeshBuffer::GetLibrary(), 0);
    oCTResourcePtr<oCMesh> pMesh = oNewDynamicResource(oCMesh::GetLibrary(), 0);
    oCTResourcePtr<oCGeometry> pGeometry = oNewDynamicResource(oCGeometry::GetLibrary(), 0);
    bool bSaved = false;
    // When one of the three resources could not be made, nothing is written, the answer is false
    // and the releases below still run.
    if (pBuffer && pMesh && pGeometry)
    {
        pBuffer->Lock();
        for (oSExportPart& rPart : a_rvParts)
        {
            if (!rPart.m_pMesh)
                continue;
            rPart.m_pMesh->ComputeTangents();
            rPart.m_pMesh->m_vsBoneNames.Clear();
            pBuffer->m_oParts.AddPart(rPart.m_pMesh, rPart.m_m4Transform);
        }
        pBuffer->m_uChangeMask |= oCMeshBuffer::ChangeVertices;
        pBuffer->Unlock();
        pMesh->m_pMeshBuffer.Assign(pBuffer.Get());
        pMesh->m_pMaterial.Assign(pMaterial.Get());
        pGeometry->AddMesh(pMesh.Get());
        pGeometry->UpdateBoundingBox();
        // The save has to come while the buffer still lists the parts' meshes, and the clearing
        // has to come before the buffer's release.
        bSaved = SaveObjectFile(pGeometry.Get(), a_rsPath, true);
        // The meshes are the parts' (their sources'): the buffer only lent them.
        pBuffer->m_oParts.m_vpMeshes.Clear();
        pBuffer->m_oParts.m_vParts.Clear();
    }
    // Users go before what they use: geometry, then mesh, then buffer. The release queue is run
    // before the material is let go.
    pGeometry.Release();
    pMesh.Release();
    pBuffer.Release();
    oSResourceManager::Get().ReleaseQueued(true);
    pMaterial.Release();
    return bSaved;
}
