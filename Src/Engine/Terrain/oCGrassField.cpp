/*
 * Scatters grass points over a rectangle and keeps the node, mesh resources and material copy that
 * draw them. Create builds that chain and marks the points dirty; RebuildPoints then fills the
 * point arrays and the mesh buffer, and UpdateBounds turns the measured ground heights into a box.
 * Bounds therefore have to follow points. The setters store a value and pass it on to the material
 * copy through WriteParams, while Release undoes everything and copes with a node or object that
 * is already gone.
 */
#include "Engine/Terrain/oCGrassField.h"
#include "Kernel/Math/oRandom.h"

#include "Engine/Physics/oCPhysicFilter.h"
#include "Engine/Render/Pipeline/oCRenderPipeline.h"
#include "Engine/Render/Pipeline/oIRenderLayer.h"
#include "Engine/Render/Pipeline/oMainRenderView.h"
#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Render/Resources/Meshes/oCGraphic3dObject.h"
#include "Engine/Render/Resources/Meshes/oCMeshBuffer.h"
#include "Engine/Render/Resources/Shaders/oCShaderParamSet.h"
#include "Engine/Render/Resources/Shaders/oShaderTextureParams.h"
#include "Engine/Render/Resources/Textures/oCRenderTarget.h"
#include "Engine/Scene/oSTriangleMesh.h"
#include "Engine/Physics/oIPhysicWorld.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Terrain/oCGrassFieldSettings.h"
#include "Engine/World/Scene/oIGameScene.h"

#include <algorithm>
#include <cmath>

namespace
{
// The nearest hit of a ray: the smallest fraction reported.
void GrassNearestHit(oIPhysicObject*, const oCVec3&, float a_fFraction, void* a_pContext)
{
    // The context is the caller's float, which has to start above 1 so that a miss can be told
    // from a hit. Keeping the minimum makes the order in which hits are reported irrelevant.
    float& rfNearest = *static_cast<float*>(a_pContext);
    if (a_fFraction < rfNearest)
        rfNearest = a_fFraction;
}

// Length of the downward ray; a hit fraction times this is the distance fallen.
constexpr float kfGrassDropLength = 10.0f;
} // namespace

void oCGrassField::Create(oIGameScene* a_pScene)
{
    // Comes before the scene is stored, because Release sets m_pScene to null.
    Release();
    m_pScene = a_pScene;
    // Held through refs: what a listener of the graph deletes later is
    // forgotten (see GetNode).
    auto* pNode = new oCBasic3dGraphNode();
    m_oNode.Set(pNode);
    auto* pObject = new oCGraphic3dObject();
    m_oObject.Set(pObject);
    // Uploaded at creation; the points stay readable.
    m_pMeshBuffer = oNewDynamicResource(oCMeshBuffer::GetLibrary(), 0x01);
    m_pMesh = oNewDynamicResource(oCMesh::GetLibrary(), oRESOURCE_CREATE_API_OBJECT);
    m_pGeometry = oNewDynamicResource(oCGeometry::GetLibrary(), oRESOURCE_CREATE_API_OBJECT);
    if (m_pMesh)
    {
        m_pMesh->Lock();
        m_pMesh->m_pMeshBuffer.Assign(m_pMeshBuffer.Get());
        m_pMesh->Unlock();
    }
    if (m_pGeometry)
    {
        m_pGeometry->AddMesh(m_pMesh.Get());
        m_pGeometry->UpdateBoundingBox();
    }
    pObject->SetGeometry(m_pGeometry.Get());
    // On a failed attach the node and object stay held, so the next Release still deletes them; no
    // material copy is made.
    if (!pNode->AttachObject(pObject))
        return;
    pNode->SetEnabled(true);
    MakeDrawnMaterial();
    // Create has no settings to build from, so it only requests the points; RebuildPoints clears
    // the flag.
    m_bPointsDirty = true;
}

void oCGrassField::Release()
{
    // Either may be gone already (see GetNode), and a listener told of the
    // detach or the removal may delete either: each is deleted only while it
    // still stands.
    if (oCBasic3dGraphNode* pNode = m_oNode.Get())
    {
        // Emptied before any listener can run, so GetNode already returns null during the
        // teardown.
        m_oNode.Reset();
        // The guard is taken while the node is known to live and asked again after each call that
        // may run listeners; pNode is not touched once it reports the node gone.
        const oCLifeGuard oNode(pNode->GetLifeAnchor());
        // The object is detached only if it still hangs on this node.
        if (oCGraphic3dObject* pObject = m_oObject.Get(); pObject && pObject->GetNode() == pNode)
            (void)pNode->DetachObject(pObject); // a teardown goes on
        if (oNode.IsAlive())
            if (oI3dGraphNode* pParent = pNode->GetParent())
                (void)pParent->RemoveChild(pNode); // a teardown goes on
        if (oNode.IsAlive())
            delete pNode;
    }
    m_oNode.Reset();
    // Fetched again from the reference, since the detach above may have led to the object's
    // deletion.
    if (oCGraphic3dObject* pObject = m_oObject.Get())
    {
        m_oObject.Reset();
        pObject->ClearGeometry();
        delete pObject;
    }
    m_oObject.Reset();
    // Let go from holder to held: the geometry uses the mesh, and the mesh uses the buffer.
    m_pGeometry.Release();
    m_pMesh.Release();
    m_pMeshBuffer.Release();
    m_pDrawnMaterial.Release();
    m_rMaterial.ReleaseResource();
    m_pScene = nullptr;
}

void oCGrassField::MakeDrawnMaterial()
{
    // The old copy goes first, so without a source material the result is no copy at all, and the
    // mesh is stripped of its material further down.
    m_pDrawnMaterial.Release();
    if (oCMaterial* pSource = m_rMaterial.GetResource())
        m_pDrawnMaterial = oCreateMaterialCopy(pSource);
    if (m_pDrawnMaterial)
    {
        oCShaderParamSet& rParams = m_pDrawnMaterial->m_oParams;
        // Only parameters the source material lacks are added; those it already has are kept and
        // just receive new values.
        const auto Missing = [&](const char* a_pName) { return rParams.FindParam(oCHashId(a_pName)) == nullptr; };
        for (const char* p : {"_grassHeight", "_grassWidthRatio", "_grassHeightNoiseRatio", "_windForce",
                              "_windFrequency"})
            if (Missing(p))
                rParams.AddFloatParam(oCHashId(p));
        if (Missing("_grassNbQuad"))
            rParams.AddIntParam(oCHashId("_grassNbQuad"));
        if (Missing("_grassCameraOriented"))
            rParams.AddBoolParam(oCHashId("_grassCameraOriented"));
        if (Missing("_windDirection"))
            rParams.AddVec3Param(oCHashId("_windDirection"));
        if (Missing("_collisionMap"))
            rParams.AddTextureParam(oCHashId("_collisionMap"));
        if (Missing("_topViewProjMat"))
            rParams.AddMatrix4Param(oCHashId("_topViewProjMat"));
        // Done once after the last addition and before the two calls below set the parameters by
        // their hashed names.
        rParams.RebuildIndex();
        WriteParams();
        UpdateCollisionMap();
    }
    // The mesh is locked only when its material really changes; two nulls count as equal.
    if (m_pMesh && m_pMesh->m_pMaterial.Get() != m_pDrawnMaterial.Get())
    {
        m_pMesh->Lock();
        if (m_pDrawnMaterial)
            m_pMesh->m_pMaterial.Assign(m_pDrawnMaterial.Get());
        else
            m_pMesh->m_pMaterial.Release();
        m_pMesh->Unlock();
    }
}

void oCGrassField::WriteParams()
{
    // Without a copy the values simply wait in the members; MakeDrawnMaterial calls this again
    // once a copy exists.
    if (!m_pDrawnMaterial)
        return;
    oCShaderParamSet& rParams = m_pDrawnMaterial->m_oParams;
    rParams.SetFloatParam(oCHashId("_grassHeight"), m_oGrassHeight.m_Value);
    rParams.SetFloatParam(oCHashId("_grassWidthRatio"), m_oWidthRatio.m_Value);
    rParams.SetFloatParam(oCHashId("_grassHeightNoiseRatio"), m_oHeightNoiseRatio.m_Value);
    // The shader parameter is signed, so counts above 0x7FFFFFFF are capped instead of turning
    // negative: 0xFFFFFFFF is written as 2147483647.
    rParams.SetIntParam(oCHashId("_grassNbQuad"),
                        std::int32_t(m_oQuads.m_Value > 0x7FFFFFFFu ? 0x7FFFFFFFu : m_oQuads.m_Value));
    rParams.SetBoolParam(oCHashId("_grassCameraOriented"), m_oCameraOriented.m_Value);
    rParams.SetVec3Param(oCHashId("_windDirection"), m_oWindDirection.m_Value);
    rParams.SetFloatParam(oCHashId("_windForce"), m_oWindForce.m_Value);
    rParams.SetFloatParam(oCHashId("_windFrequency"), m_oWindFrequency.m_Value);
    rParams.SetMatrix4Param(oCHashId("_topViewProjMat"), m_oTopViewProj.m_Value);
}

void oCGrassField::UpdateCollisionMap()
{
    const oCRenderPipeline* pPipeline = oGetMainRenderPipeline();
    const oIRenderLayer* pTop = pPipeline ? pPipeline->FindLayer(oSStringRef("Top View Layer")) : nullptr;
    // Without the layer the parameter keeps its last texture; a layer that has no target sets it
    // to null instead.
    if (!pTop || !m_pDrawnMaterial)
        return;
    const oCRenderTarget* pTarget = pTop->GetRenderTarget();
    m_pDrawnMaterial->m_oParams.SetTextureParam(oCHashId("_collisionMap"),
                                                pTarget ? pTarget->m_rColor[0].Get() : nullptr);
}

void oCGrassField::SetMaterial(const oCTResourceRef<oCMaterial>& a_rMaterial)
{
    if (m_rMaterial.IsEmpty() == a_rMaterial.IsEmpty() && m_rMaterial == a_rMaterial)
        return;
    m_rMaterial = a_rMaterial;
    if (!m_rMaterial.IsEmpty())
        m_rMaterial.Resolve();
    // Without a node the reference is only stored and resolved, and no copy is made.
    if (m_oNode.Get())
        MakeDrawnMaterial();
}

void oCGrassField::SetTopViewProjection(const oCMatrix4& a_rm4)
{
    // Set without a comparison, so each call raises the changed flag and writes the parameters
    // again.
    m_oTopViewProj.Set(a_rm4);
    WriteParams();
}

void oCGrassField::SetGrassHeight(float a_fValue)
{
    if (a_fValue == m_oGrassHeight.m_Value)
        return;
    m_oGrassHeight.Set(a_fValue);
    // Of the blade values only the height enters UpdateBounds, so the other setters leave the
    // bounds flag alone.
    m_bBoundsDirty = true;
    WriteParams();
}

void oCGrassField::SetWidthRatio(float a_fValue)
{
    if (a_fValue == m_oWidthRatio.m_Value)
        return;
    m_oWidthRatio.Set(a_fValue);
    WriteParams();
}

void oCGrassField::SetHeightNoiseRatio(float a_fValue)
{
    if (a_fValue == m_oHeightNoiseRatio.m_Value)
        return;
    m_oHeightNoiseRatio.Set(a_fValue);
    WriteParams();
}

void oCGrassField::SetQuadsPerBlade(std::uint32_t a_uValue)
{
    if (a_uValue == m_oQuads.m_Value)
        return;
    m_oQuads.Set(a_uValue);
    WriteParams();
}

void oCGrassField::SetCameraOriented(bool a_bValue)
{
    if (a_bValue == m_oCameraOriented.m_Value)
        return;
    m_oCameraOriented.Set(a_bValue);
    WriteParams();
}

void oCGrassField::SetWind(const oCVec3& a_v3Direction, float a_fForce, float a_fFrequency)
{
    // All three values are marked changed together, even where one of them stays the same.
    m_oWindDirection.Set(a_v3Direction);
    m_oWindForce.Set(a_fForce);
    m_oWindFrequency.Set(a_fFrequency);
    WriteParams();
}

void oCGrassField::ClearChanged()
{
    // Lowers only the flags; the values and the material copy stay as they are.
    m_oGrassHeight.m_bChanged = m_oWidthRatio.m_bChanged = m_oHeightNoiseRatio.m_bChanged = false;
    m_oQuads.m_bChanged = m_oCameraOriented.m_bChanged = false;
    m_oWindDirection.m_bChanged = m_oWindForce.m_bChanged = m_oWindFrequency.m_bChanged = false;
    m_oTopViewProj.m_bChanged = false;
}

void oCGrassField::RebuildPoints(const oCGrassFieldSettings& a_rSettings)
{
    // Without a scene there is no world, so sticking points stay at height 0; without a node the
    // origin is zero.
    RebuildPoints(a_rSettings, m_pScene ? m_pScene->m_pPhysicWorld : nullptr,
                  m_oNode.Get() ? m_oNode.Get()->GetTranslation() : oCVec3(0.0f, 0.0f, 0.0f));
}

void oCGrassField::RebuildPoints(const oCGrassFieldSettings& a_rSettings, oIPhysicWorld* a_pWorld,
                                 const oCVec3& a_v3Origin)
{
    // Reset first, so flat placement or a field without hits ends with a span and drop of 0.
    m_fHeightSpan = 0.0f;
    m_fDrop = 0.0f;
    float fLowest = 0.0f, fHighest = 0.0f;
    const bool bStick = a_rSettings.m_ePlacement == oEGrassFieldPlacement::StickToGround && a_pWorld;
    oCPhysicFilter oFilter(0xFFFF, 0xFFFF);
    oFilter.SetProfile(oCPhysicFilter::CustomProfile);
    m_vv3Points.Clear();
    m_vv2TexCoords.Clear();
    const float fMinX = a_rSettings.m_v2AreaMin.m_fX, fMinZ = a_rSettings.m_v2AreaMin.m_fY;
    const float fMaxX = a_rSettings.m_v2AreaMax.m_fX, fMaxZ = a_rSettings.m_v2AreaMax.m_fY;
    const float fWidth = fMaxX - fMinX, fDepth = fMaxZ - fMinZ;
    // Read from files: a negative, non-finite or huge count is no count.
    const double dAttempts = double(fWidth) * double(fDepth) * double(a_rSettings.m_fDensity);
    // Stays 0 unless the product passes the checks below; a NaN fails the first one. The cap is
    // compared before the cast, since converting a double that does not fit is undefined.
    std::uint32_t uAttempts = 0;
    // A reversed rectangle has a positive area and no inside.
    if (dAttempts >= 1.0 && std::isfinite(dAttempts) && fWidth > 0.0f && fDepth > 0.0f)
        uAttempts = dAttempts >= double(MaxAttempts) ? MaxAttempts : std::uint32_t(dAttempts);
    // The draws advance this copy, so the settings stay untouched and the same seed gives the same
    // sequence. Changing the number or order of draws in the loop moves the points of existing
    // fields.
    std::uint32_t uSeed = a_rSettings.m_uSeed;
    const float fCentreX = fMinX + fWidth * 0.5f, fCentreZ = fMinZ + fDepth * 0.5f;
    // Scales the centre distance so that a corner gives 1. For a 6 by 8 rectangle it is 5, so the
    // middle of a long side, 3 from the centre, gives 0.6.
    const float fHalfDiagonal = std::sqrt(fWidth * fWidth + fDepth * fDepth) * 0.5f;
    // An upper bound, as the falloff may reject attempts. Both arrays grow together, so an index
    // means the same point in each.
    m_vv3Points.SetCapacity(uAttempts);
    m_vv2TexCoords.SetCapacity(uAttempts);
    for (std::uint32_t i = 0; i < uAttempts; ++i)
    {
        const float x = fMinX + oRandomUnit(uSeed) * fWidth;
        const float z = fMinZ + oRandomUnit(uSeed) * fDepth;
        if (a_rSettings.m_eFalloff != oEGrassFieldFalloff::None)
        {
            // 0 at the centre and 1 at the far end for both falloffs. For the edge falloff the
            // nearer side decides: in a width of 10, a point 2.5 from the left and midway in depth
            // gives 1 - 2.5 / 5 = 0.5.
            float t = 0.0f;
            if (a_rSettings.m_eFalloff == oEGrassFieldFalloff::DistanceFromCenter)
                t = std::sqrt((x - fCentreX) * (x - fCentreX) + (z - fCentreZ) * (z - fCentreZ)) / fHalfDiagonal;
            else
                t = 1.0f - std::min(std::min(fMaxX - x, x - fMinX) / (fWidth * 0.5f),
                                    std::min(fMaxZ - z, z - fMinZ) / (fDepth * 0.5f));
            // The ramp's value is the chance of keeping the point. At 1 or more it is kept without
            // another draw; a NaN fails both tests and drops it.
            const float p = a_rSettings.m_oFalloffRamp.Evaluate(t);
            if (!(p >= 1.0f) && !(oRandomUnit(uSeed) < p))
                continue;
        }
        float y = 0.0f;
        if (bStick)
        {
            const oCVec3 v3From = a_v3Origin + oCVec3(x, 0.0f, z);
            // Beyond the ray's end at fraction 1, so a value still above 1 after the test means
            // nothing was hit.
            float fNearest = 2.0f;
            a_pWorld->RayTest(oFilter, v3From, v3From - oCVec3(0.0f, kfGrassDropLength, 0.0f), &GrassNearestHit,
                              &fNearest, false);
            if (fNearest <= 1.0f)
            {
                // From a start height of 0, a nearest fraction of 0.5 gives ground at -5, y = -5
                // and a drop of 5.
                const float g = v3From.m_fY - fNearest * kfGrassDropLength;
                y = g - v3From.m_fY;
                fLowest = std::min(fLowest, g);
                fHighest = std::max(fHighest, g);
                m_fDrop = std::max(m_fDrop, v3From.m_fY - g);
            }
        }
        m_vv3Points.Add(oCVec3(x, y, z));
        // Neither side can be 0 here, because attempts are made only for a rectangle with positive
        // width and depth.
        m_vv2TexCoords.Add(oCVec2((x - fMinX) / fWidth, (z - fMinZ) / fDepth));
    }
    m_fHeightSpan = fHighest - fLowest;
    // The point arrays are complete even without a buffer; this part only mirrors them into the
    // mesh.
    if (m_pMeshBuffer)
    {
        oCMeshBuffer& rBuffer = *m_pMeshBuffer.Get();
        rBuffer.Lock();
        // Marks the vertices as changed before the buffer is unlocked.
        rBuffer.m_uChangeMask |= oCMeshBuffer::ChangeVertices;
        if (oSTriangleMesh* pMesh = rBuffer.GetMesh())
        {
            pMesh->Clear();
            pMesh->m_vVertices.SetCapacity(m_vv3Points.Count());
            for (std::uint32_t i = 0; i < m_vv3Points.Count(); ++i)
                if (oSVertex* pVertex = pMesh->AddVertex())
                {
                    pVertex->m_v3Position = m_vv3Points[i];
                    pVertex->m_v3Normal = oCVec3(0.0f, 0.0f, 0.0f);
                    pVertex->m_v2TexCoord = m_vv2TexCoords[i];
                    pVertex->m_cColor = oCColor(0.0f, 0.0f, 0.0f, 0.0f);
                }
        }
        rBuffer.Unlock();
    }
    m_bPointsDirty = false;
    // The box depends on the span and drop just measured, so it has to be computed again.
    m_bBoundsDirty = true;
}

void oCGrassField::UpdateBounds(const oCGrassFieldSettings& a_rSettings)
{
    const bool bStick = a_rSettings.m_ePlacement == oEGrassFieldPlacement::StickToGround;
    // Sticking, with a grass height of 1 and a span and drop of 5, the box reaches from y = -5 to
    // 6 - 5 = 1. Without a world both measures are 0, which gives the flat box.
    const float fTop = m_oGrassHeight.m_Value + (bStick ? m_fHeightSpan : 0.0f);
    const float fDown = bStick ? m_fDrop : 0.0f;
    m_v3BoxMin = oCVec3(a_rSettings.m_v2AreaMin.m_fX, -fDown, a_rSettings.m_v2AreaMin.m_fY);
    m_v3BoxMax = oCVec3(a_rSettings.m_v2AreaMax.m_fX, fTop - fDown, a_rSettings.m_v2AreaMax.m_fY);
    // Bounds are renewed from the inside out: the buffer's box, then the geometry's, then the
    // object's.
    if (m_pMeshBuffer)
        m_pMeshBuffer->m_b3Bounds = oCBox3(m_v3BoxMin, m_v3BoxMax);
    if (m_pGeometry)
        m_pGeometry->UpdateBoundingBox();
    if (oCGraphic3dObject* pObject = m_oObject.Get())
        pObject->RefreshBounds();
    m_bBoundsDirty = false;
}
