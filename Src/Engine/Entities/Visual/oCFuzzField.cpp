/*
 * Groups placement records into square ground cells and draws each cell as one point cloud object
 * under a node the field owns. Init makes the node and fills the parameters of a single material
 * override; Rebuild then makes the cells and points each of them at that override, so one
 * parameter write serves the whole field. Init has to come before Rebuild for the cells to hang in
 * the node. The graph or its listeners may delete the node or a cell at any attach or detach, so
 * both are held by refs that are asked again after such calls. Teardown runs Release, then
 * Destroy.
 */
#include "Engine/Entities/Visual/oCFuzzField.h"

#include "Engine/Render/Module/oIRenderModule.h"
#include "Engine/Render/Pipeline/oCRenderPipeline.h"
#include "Engine/Render/Pipeline/oIRenderLayer.h"
#include "Engine/Render/Pipeline/oMainRenderView.h"
#include "Engine/Render/Resources/Meshes/oCGraphic3dObject.h"
#include "Engine/Render/Resources/Shaders/oIShaderParam.h"
#include "Engine/Render/Resources/Shaders/oShaderTextureParams.h"
#include "Engine/Render/Resources/Textures/oCRenderTarget.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scene/oSTriangleMesh.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCFuzzField, oCFuzzField::ClassId, oCNullClass, oEMetaRoute::Virtual)

namespace
{
// Reuses the parameter of that name only when its class is exactly TParam, which is what makes the
// downcast valid; otherwise the given add method makes one. The value is written in both cases, so
// a second Init puts the cached value back into a parameter that was already there.
template <class TParam, class TValue>
TParam* FuzzFieldFindOrAdd(oCShaderParamSet& a_rSet, const char* a_pName, TParam* (oCShaderParamSet::*a_pfnAdd)(const oCHashId&),
                           const TValue& a_rValue)
{
    const oCHashId oKey(oSStringRef{a_pName});
    TParam* pParam = nullptr;
    if (oIShaderParam* pFound = a_rSet.FindParam(oKey); pFound && pFound->GetMetaClass() == TParam::GetStaticMetaClass())
        pParam = static_cast<TParam*>(pFound);
    else
        pParam = (a_rSet.*a_pfnAdd)(oKey);
    if (pParam)
        pParam->SetValue(a_rValue);
    return pParam;
}
} // namespace

// Release goes first because it detaches the cells while their node still stands; Destroy then
// deletes a node that no longer carries them.
oCFuzzField::~oCFuzzField()
{
    Release();
    Destroy();
}

bool oCFuzzField::CellOf(const oCVec3& a_v3Position, std::int32_t& a_riX, std::int32_t& a_riZ)
{
    // Floor, not truncation: X = 50 gives 0.5 and cell 0, X = -50 gives -0.5 and cell -1.
    // Truncating would put both in cell 0 and make the cells along the axes twice as wide.
    const float fX = std::floor(a_v3Position.m_fX / CellSize);
    const float fZ = std::floor(a_v3Position.m_fZ / CellSize);
    // Also false for NaN: the comparisons fail.
    constexpr float fLimit = 2147483648.0f;
    // The upper bound is strict because 2^31 does not fit a signed 32-bit integer while -2^31
    // does. The test stands before the casts, since converting a float out of range is undefined.
    // Y has no part in the index but must be finite too.
    if (!(fX >= -fLimit && fX < fLimit && fZ >= -fLimit && fZ < fLimit) || !std::isfinite(a_v3Position.m_fY))
        return false;
    a_riX = std::int32_t(fX);
    a_riZ = std::int32_t(fZ);
    return true;
}

void oCFuzzField::Init()
{
    // A node that still stands is kept; a new one is made only at the first Init, after Destroy,
    // or once another deleted it.
    if (!m_oNode.Get())
    {
        auto* const pNode = new oCBasic3dGraphNode();
        m_oNode.Set(pNode);
        pNode->SetEnabled(true);
    }
    oCShaderParamSet& rSet = m_oOverride.m_oVxParams;
    m_pHeightParam = FuzzFieldFindOrAdd(rSet, "_grassHeight", &oCShaderParamSet::AddFloatParam, m_fHeight);
    m_pWidthRatioParam = FuzzFieldFindOrAdd(rSet, "_grassWidthRatio", &oCShaderParamSet::AddFloatParam, m_fWidthRatio);
    m_pHeightNoiseRatioParam =
        FuzzFieldFindOrAdd(rSet, "_grassHeightNoiseRatio", &oCShaderParamSet::AddFloatParam, m_fHeightNoiseRatio);
    m_pNbQuadParam = FuzzFieldFindOrAdd(rSet, "_grassNbQuad", &oCShaderParamSet::AddIntParam, std::int32_t(m_uNbQuad));
    m_pCameraOrientedParam =
        FuzzFieldFindOrAdd(rSet, "_grassCameraOriented", &oCShaderParamSet::AddBoolParam, m_bCameraOriented);
    m_pCameraPositionParam = rSet.AddVec3Param(oCHashId(oSStringRef("_camPos")));
    m_pCameraPositionParam->SetValue(m_v3CameraPosition);
    rSet.AddVec3Param(oCHashId(oSStringRef("_windDirection")))->SetValue(oCVec3(0.0f, 0.0f, 0.0f));
    rSet.AddFloatParam(oCHashId(oSStringRef("_windForce")))->SetValue(0.0f);
    rSet.AddFloatParam(oCHashId(oSStringRef("_windFrequency")))->SetValue(0.0f);
    oCTResourcePtr<oCTexture> rMap;
    // Each link of this chain may be missing: pipeline, layer, then target. With no target and no
    // render module either, the parameter is still added, with an empty texture reference.
    oCRenderPipeline* pPipeline = oGetMainRenderPipeline();
    oIRenderLayer* pLayer = pPipeline ? pPipeline->FindLayer(oSStringRef("Top View Layer")) : nullptr;
    if (oCRenderTarget* pTarget = pLayer ? pLayer->GetRenderTarget() : nullptr)
        rMap.Assign(pTarget->m_rColor[0].Get());
    else if (const oIRenderModule* pModule = oIRenderModule::GetInstance())
        rMap.Assign(pModule->m_pDefaultTexture);
    rSet.AddTextureParam(oCHashId(oSStringRef("_collisionMap")))->SetValue(rMap);
    oCMatrix4 m4Identity;
    m4Identity.SetIdentity();
    rSet.AddMatrix4Param(oCHashId(oSStringRef("_topViewProjMat")))->SetValue(m4Identity);
}

void oCFuzzField::SetMaterial(const oCMaterialRef& a_rMaterial)
{
    if (a_rMaterial.IsEmpty() == m_rMaterial.IsEmpty() && a_rMaterial.GetPath().Equals(m_rMaterial.GetPath()) &&
        a_rMaterial.GetCategory().Equals(m_rMaterial.GetCategory()))
        return;
    m_rMaterial = a_rMaterial;
    if (!m_rMaterial.IsEmpty())
        m_rMaterial.Resolve();
    // Goes through the kept geometries, not the objects, so it needs no check for cells that
    // another has deleted.
    for (oCTResourcePtr<oCGeometry>& rpGeometry : m_vpGeometries)
        for (oCTResourcePtr<oCMesh>& rpMesh : rpGeometry->m_vpMeshes)
            if (oCMesh* pMesh = rpMesh.Get())
            {
                pMesh->Lock();
                pMesh->m_pMaterial.Assign(m_rMaterial.GetResource());
                pMesh->Unlock();
            }
}

void oCFuzzField::Rebuild(const oCTVector<oSPlacementRecord>& a_rvRecords)
{
    // The old cells go first whatever the input, so an empty record list leaves the field without
    // cells.
    Release();
    struct oSCell
    {
        std::int32_t m_iX, m_iZ;
        oCTVector<oSPlacementRecord> m_vRecords;
    };
    std::vector<oSCell> vCells;
    // Cells keep the order of their first record and are found by a linear search. Records at X =
    // 10, 250 and 90 with Z = 0 give cell 0 with two records, then cell 2 with one.
    for (const oSPlacementRecord& r : a_rvRecords)
    {
        std::int32_t iX = 0, iZ = 0;
        if (!CellOf(r.m_v3Position, iX, iZ))
            continue;
        oSCell* pCell = nullptr;
        for (oSCell& c : vCells)
            if (c.m_iX == iX && c.m_iZ == iZ)
            {
                pCell = &c;
                break;
            }
        if (pCell == nullptr)
        {
            vCells.push_back(oSCell{iX, iZ, {}});
            // Taken after push_back, which may move the cells; for the same reason the pointer is
            // not kept from one record to the next.
            pCell = &vCells.back();
        }
        pCell->m_vRecords.Add(r);
    }
    for (const oSCell& c : vCells)
    {
        auto* pObject = new oCGraphic3dObject();
        oCTResourcePtr<oCGeometry> pGeometry = oNewDynamicResource(oCGeometry::GetLibrary(), 0);
        oCTResourcePtr<oCMesh> pMesh = oNewDynamicResource(oCMesh::GetLibrary(), 0);
        oCTResourcePtr<oCMeshBuffer> pBuffer = oNewDynamicResource(oCMeshBuffer::GetLibrary(), 0);
        pMesh->m_pMeshBuffer.Assign(pBuffer.Get());
        pMesh->m_pMaterial.Assign(m_rMaterial.GetResource());
        pGeometry->AddMesh(pMesh.Get());
        pBuffer->Lock();
        oSTriangleMesh& rTriangles = *pBuffer->GetMesh();
        rTriangles.Clear();
        // One vertex per record. A cell is made only when a record falls in it, so the count is at
        // least 1 here.
        oSVertex* pVertices = rTriangles.AppendVertices(c.m_vRecords.Count());
        for (std::uint32_t i = 0; i < c.m_vRecords.Count(); ++i)
            pVertices[i] = c.m_vRecords[i];
        pBuffer->m_uChangeMask |= oCMeshBuffer::ChangeVertices;
        pBuffer->Unlock();
        // The bounds are the filled buffer's: before the fill they would be
        // empty and the cell would never be drawn.
        pGeometry->UpdateBoundingBox();
        pObject->SetGeometry(pGeometry.Get());
        // Held from the start: a hook or a listener told of the attach may
        // delete it, or the node.
        m_voObjects.emplace_back(pObject);
        m_vpGeometries.push_back(pGeometry);
        // When the attach fails, or the object was deleted during it, the rebuild stops: the
        // remaining cells are not made, and what was added so far stays listed until the next
        // Release.
        if (oCBasic3dGraphNode* pNode = m_oNode.Get())
            if (!pNode->AttachObject(pObject) || !m_voObjects.back().Get())
                return;
        pObject->RefreshBounds();
        // A pointer to the field's own member, not a copy: the cells must not outlive the field.
        pObject->m_oOverrides.m_apOverrides[0] = &m_oOverride;
    }
}

// A second call finds both lists empty and does nothing, so Rebuild and the destructor need no
// check before it.
void oCFuzzField::Release()
{
    // A cell deleted before (by a listener, or with its node at the end of
    // the graph) is passed over; one a listener told of the detach deletes
    // is not deleted again.
    for (const oCTGraphNodeRef<oCGraphic3dObject>& rObject : m_voObjects)
    {
        oCGraphic3dObject* pObject = rObject.Get();
        if (!pObject)
            continue;
        // Detached only from this field's node: an object that now hangs elsewhere, or nowhere, is
        // left where it is until its deletion.
        if (oCBasic3dGraphNode* pNode = m_oNode.Get(); pNode && pObject->GetNode() == pNode)
            (void)pNode->DetachObject(pObject); // a teardown goes on
        if (rObject.Get())
        {
            pObject->ClearGeometry();
            delete pObject;
        }
    }
    m_voObjects.clear();
    m_vpGeometries.clear();
}

void oCFuzzField::Destroy()
{
    // A listener told of the removal may delete the node (the cells, which
    // Release took off it, are not on it then).
    if (oCBasic3dGraphNode* pNode = m_oNode.Get())
    {
        (void)pNode->RemoveFromParent(); // a teardown goes on
        if (m_oNode.Get())
            delete pNode;
    }
    m_oNode.Reset();
    m_oOverride.Reset();
    // These pointers lead to parameters of the override that was just reset, so they are cleared
    // with it; Init fills them again.
    m_pHeightParam = nullptr;
    m_pWidthRatioParam = nullptr;
    m_pHeightNoiseRatioParam = nullptr;
    m_pNbQuadParam = nullptr;
    m_pCameraOrientedParam = nullptr;
    m_pCameraPositionParam = nullptr;
}
