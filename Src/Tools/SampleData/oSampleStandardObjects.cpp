#include "oSampleStandardObjects.h"

#include "Common/Files/oFileSystem.h"
#include "Common/Files/oObjectLoadSave.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Render/Resources/Meshes/oCMeshBuffer.h"
#include "Engine/Render/Resources/Meshes/oCSkeleton.h"
#include "Engine/Render/Resources/Shaders/oCShaderParamSet.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"
#include "Engine/Resources/oCookedFileSeal.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Resources/oSArchiveManager.h"
#include "Common/Files/oCArchive.h"
#include "Engine/Scene/oCVertexLayers.h"
#include "Engine/Scene/oSTriangleMesh.h"

#include <functional>
#include <vector>

namespace
{
using oFnFill = std::function<void(oSTriangleMesh&)>;

// One part of a geometry: a mesh buffer filled by the function under a
// geometry-buffer material of its own (stored inside the mesh).
bool SampleAddPart(oCGeometry& a_rGeometry, const oFnFill& a_rFill)
{
    oCTResourcePtr<oCMeshBuffer> pBuffer = oNewDynamicResource(oCMeshBuffer::GetLibrary(), 1);
    oCTResourcePtr<oCMesh> pMesh = oNewDynamicResource(oCMesh::GetLibrary(), 0);
    oCTResourcePtr<oCMaterial> pMaterial = oCreateDynamicMaterial();
    if (!pBuffer || !pMesh || !pMaterial)
        return false;
    pBuffer->Lock();
    pBuffer->MarkDirty();
    oSTriangleMesh* pTarget = pBuffer->GetMesh();
    if (pTarget)
        a_rFill(*pTarget);
    pBuffer->Unlock();
    if (!pTarget)
        return false;
    pBuffer->UpdateBounds();
    pMaterial->m_rShader =
        oCResourceRef(oSStringRef("shaders"), oSStringRef("DeferredGBuffer.px.ot"), nullptr);
    // The geometry buffer's pass, "Opaque" in the stock deferred pipeline's
    // layers and in the game pipeline's remaster look (which draws no
    // material that names no pass); the original look does not draw them.
    pMaterial->SetRenderPassName(oCString(oSStringRef("Opaque")));
    pMaterial->m_oParams.AddVec4Param(oCHashId("u_color"))->SetValue(oCVec4(1.0f, 1.0f, 1.0f, 1.0f));
    pMesh->m_pMeshBuffer.Assign(pBuffer.Get());
    pMesh->m_pMaterial.Assign(pMaterial.Get());
    if (a_rGeometry.m_vpMeshes.Count() == 0)
        a_rGeometry.m_b3Bounds = pBuffer->m_b3Bounds;
    else
        a_rGeometry.m_b3Bounds.Union(pBuffer->m_b3Bounds);
    a_rGeometry.AddMesh(pMesh.Get());
    return true;
}

// The geometry of the parts as "Meshes\\<a_sEntry>" and its cooked form
// "_Cooking\\Meshes\\<entry, separators after the first as '!'>.Geometry.gen",
// the source first so that the cooked file is never older.
bool StandardWriteGeometry(const std::string& a_sRoot, const std::string& a_sEntry,
                         const std::vector<oFnFill>& a_rvParts,
                         const std::function<bool(oCGeometry&)>& a_rfnFinish = {})
{
    oCTResourcePtr<oCGeometry> pGeometry = oNewDynamicResource(oCGeometry::GetLibrary(), 0);
    if (!pGeometry)
        return false;
    for (const oFnFill& rFill : a_rvParts)
        if (!SampleAddPart(*pGeometry.Get(), rFill))
            return false;
    if (a_rfnFinish && !a_rfnFinish(*pGeometry.Get()))
        return false;
    std::string sName = a_sEntry;
    for (std::size_t i = sName.find('\\') + 1; i > 0 && i < sName.size(); ++i)
        if (sName[i] == '\\')
            sName[i] = '!';
    const std::string sSource = a_sRoot + "Meshes\\" + a_sEntry;
    const std::string sCooked = a_sRoot + "_Cooking\\Meshes\\" + sName + ".Geometry.gen";
    return oCreateFolderRecursive(oSStringRef(sSource.substr(0, sSource.find_last_of('\\') + 1)), false) &&
           SaveObjectFile(pGeometry.Get(), oCString(oSStringRef(sSource)), true) &&
           oCreateFolderRecursive(oSStringRef(sCooked.substr(0, sCooked.find_last_of('\\') + 1)), false) &&
           oSaveCookedObjectFile(pGeometry.Get(), oCString(oSStringRef(sCooked)));
}

// A flat rectangle facing up at y = 0 from (x0, z0) to (x1, z1).
void SampleFloorPart(oSTriangleMesh& a_rMesh, float a_fX0, float a_fZ0, float a_fX1, float a_fZ1,
                     const oCColor& a_cColor)
{
    oSVertex* pVertex = a_rMesh.AddQuadVertices();
    const float afX[4] = {a_fX0, a_fX0, a_fX1, a_fX1}, afZ[4] = {a_fZ0, a_fZ1, a_fZ1, a_fZ0};
    for (int i = 0; i < 4; ++i)
    {
        pVertex[i].m_v3Position = oCVec3(afX[i], 0.0f, afZ[i]);
        pVertex[i].m_v3Normal = oCVec3(0.0f, 1.0f, 0.0f);
        pVertex[i].m_v2TexCoord = oCVec2((afX[i] + 2.0f) / 4.0f, (afZ[i] + 2.0f) / 4.0f);
        pVertex[i].m_cColor = a_cColor;
    }
}
} // namespace

bool oSampleWriteBoxMesh(const std::string& a_sRoot, const std::string& a_sEntry, const oCVec3& a_v3Min,
                         const oCVec3& a_v3Max, const oCColor& a_cColor)
{
    return StandardWriteGeometry(a_sRoot, a_sEntry, {[&](oSTriangleMesh& a_rMesh) {
                                     a_rMesh.AddFacetedBox(a_v3Min, a_v3Max, a_cColor, nullptr);
                                 }});
}

bool oSampleWriteStandardMeshes(const std::string& a_sRoot)
{
    const oCColor cWhite(1.0f, 1.0f, 1.0f, 1.0f), cGrey(0.5f, 0.5f, 0.5f, 1.0f),
        cSand(0.76f, 0.7f, 0.5f, 1.0f);
    return StandardWriteGeometry(a_sRoot, "Samples\\Cube.ogeo", {[&](oSTriangleMesh& a_rMesh) {
                                   a_rMesh.AddFacetedBox(oCVec3(-0.5f, 0.0f, -0.5f), oCVec3(0.5f, 1.0f, 0.5f),
                                                         cWhite, nullptr);
                               }}) &&
           // A rock for the terrain sample to scatter: an uneven grey
           // octahedron about 1 m across, its lower tip sunk into the ground.
           StandardWriteGeometry(a_sRoot, "Samples\\Rock.ogeo", {[&](oSTriangleMesh& a_rMesh) {
                                   const oCVec3 av3[6] = {{0.55f, 0.1f, 0.05f},  {-0.45f, 0.05f, -0.1f},
                                                          {0.05f, 0.15f, 0.5f},  {-0.1f, 0.0f, -0.4f},
                                                          {0.05f, 0.7f, 0.0f},   {0.0f, -0.3f, 0.05f}};
                                   const int aiFaces[8][3] = {{4, 2, 0}, {4, 1, 2}, {4, 3, 1}, {4, 0, 3},
                                                              {5, 0, 2}, {5, 2, 1}, {5, 1, 3}, {5, 3, 0}};
                                   for (const auto& f : aiFaces)
                                   {
                                       oSVertex* pV = a_rMesh.AddTriangle(av3[f[0]], av3[f[1]], av3[f[2]]);
                                       const oCVec3 n = oCVec3::Cross(av3[f[1]] - av3[f[0]], av3[f[2]] - av3[f[0]]);
                                       for (int k = 0; k < 3; ++k)
                                       {
                                           pV[k].m_v3Normal = n * (1.0f / n.Length());
                                           pV[k].m_cColor = oCColor(0.45f, 0.43f, 0.4f, 1.0f);
                                       }
                                   }
                               }}) &&
           StandardWriteGeometry(
               a_sRoot, "Samples\\Floor.ogeo",
               {[&](oSTriangleMesh& a_rMesh) { SampleFloorPart(a_rMesh, -2.0f, -2.0f, 0.0f, 2.0f, cGrey); },
                [&](oSTriangleMesh& a_rMesh) { SampleFloorPart(a_rMesh, 0.0f, -2.0f, 2.0f, 2.0f, cSand); }}) &&
           StandardWriteGeometry(
               a_sRoot, "Samples\\TwoBones.ogeo",
               {[&](oSTriangleMesh& a_rMesh) {
                   a_rMesh.AddFacetedBox(oCVec3(-0.25f, 0.0f, -0.25f), oCVec3(0.25f, 2.0f, 0.25f), cWhite, nullptr);
                   a_rMesh.m_vsBoneNames.Add(oCString("root"));
                   a_rMesh.m_vsBoneNames.Add(oCString("tip"));
               }},
               [](oCGeometry& a_rGeometry) {
                   // "root" at the origin, "tip" one metre up, its child.
                   oCTResourcePtr<oCSkeleton> pSkeleton = oNewDynamicResource(oCSkeleton::GetLibrary(), 0);
                   if (!pSkeleton)
                       return false;
                   pSkeleton->AddBone(oCString("root")).m_sSkinBindingName = oCString("root");
                   oCBone& rTip = pSkeleton->AddBone(oCString("tip"));
                   rTip.m_sSkinBindingName = oCString("tip");
                   rTip.m_iParentIndex = 0;
                   oCMatrix4 m4Up;
                   m4Up.SetTranslation(oCVec3(0.0f, 1.0f, 0.0f));
                   rTip.SetLocalMatrix(m4Up);
                   oSampleFinishSkeleton(*pSkeleton.Get());
                   a_rGeometry.m_pSkeleton.Assign(pSkeleton.Get());
                   return true;
               }) &&
           StandardWriteGeometry(
               a_sRoot, "Samples\\arm.ogeo",
               {[&](oSTriangleMesh& a_rMesh) {
                   // A bar two metres along x: its near end follows the
                   // shoulder, its far end the elbow and the wrist alike.
                   a_rMesh.AddFacetedBox(oCVec3(0.0f, -0.1f, -0.1f), oCVec3(2.0f, 0.1f, 0.1f), cWhite, nullptr);
                   for (const char* pName : oSampleArmBoneNames)
                       a_rMesh.m_vsBoneNames.Add(oCString(pName));
                   oCSkinningVertexLayer* pSkinning = a_rMesh.GetSkinningLayer();
                   pSkinning->SetCompression(1);
                   for (std::uint32_t i = 0; i < a_rMesh.GetNbVertices(); ++i)
                   {
                       oSSkinningWeights& rWeights = pSkinning->m_vElements[i];
                       if (a_rMesh.m_vVertices[i].m_v3Position.m_fX < 1.0f)
                       {
                           rWeights.SetSingleBone(0);
                           continue;
                       }
                       rWeights.m_au8Bones[0] = 1;
                       rWeights.m_au8Bones[1] = 2;
                       rWeights.m_afWeights[0] = 0.5f;
                       rWeights.m_afWeights[1] = 0.5f;
                   }
               }},
               [](oCGeometry& a_rGeometry) {
                   oCTResourcePtr<oCSkeleton> pSkeleton = oNewDynamicResource(oCSkeleton::GetLibrary(), 0);
                   if (!pSkeleton)
                       return false;
                   oSampleBuildArmSkeleton(*pSkeleton.Get());
                   a_rGeometry.m_pSkeleton.Assign(pSkeleton.Get());
                   return true;
               }) &&
           StandardWriteGeometry(
               a_sRoot, "Samples\\Walker.ogeo",
               {[&](oSTriangleMesh& a_rMesh) {
                   // The torso above the hips, the legs below them.
                   a_rMesh.AddFacetedBox(oCVec3(-0.25f, 1.0f, -0.15f), oCVec3(0.25f, 1.6f, 0.15f), cWhite, nullptr);
                   a_rMesh.AddFacetedBox(oCVec3(-0.22f, 0.0f, -0.07f), oCVec3(-0.08f, 1.0f, 0.07f), cGrey, nullptr);
                   a_rMesh.AddFacetedBox(oCVec3(0.08f, 0.0f, -0.07f), oCVec3(0.22f, 1.0f, 0.07f), cGrey, nullptr);
                   for (const char* pName : oSampleWalkerBoneNames)
                       a_rMesh.m_vsBoneNames.Add(oCString(pName));
               }},
               [](oCGeometry& a_rGeometry) {
                   oCTResourcePtr<oCSkeleton> pSkeleton = oNewDynamicResource(oCSkeleton::GetLibrary(), 0);
                   if (!pSkeleton)
                       return false;
                   oSampleBuildWalkerSkeleton(*pSkeleton.Get());
                   a_rGeometry.m_pSkeleton.Assign(pSkeleton.Get());
                   return true;
               });
}

void oSampleFinishSkeleton(oCSkeleton& a_rSkeleton)
{
    a_rSkeleton.Rebuild();
    for (std::uint32_t i = 0; i < a_rSkeleton.GetBoneCount(); ++i)
    {
        a_rSkeleton.GetBone(i).ComputeModelFromLocal();
        a_rSkeleton.GetBone(i).ComputeInverseBind();
    }
    a_rSkeleton.ComputeBounds();
}

oCVec3 oSampleWalkerBoneOffset(std::uint32_t a_uBone)
{
    switch (a_uBone)
    {
    case 0:
        return oCVec3(0.0f, 1.0f, 0.0f);
    case 1:
        return oCVec3(0.0f, 0.5f, 0.0f);
    case 2:
        return oCVec3(-0.15f, 0.0f, 0.0f);
    case 3:
        return oCVec3(0.15f, 0.0f, 0.0f);
    default:
        return oCVec3();
    }
}

void oSampleBuildWalkerSkeleton(oCSkeleton& a_rSkeleton)
{
    for (std::uint32_t i = 0; i < oSampleWalkerBoneCount; ++i)
    {
        oCBone& rBone = a_rSkeleton.AddBone(oCString(oSampleWalkerBoneNames[i]));
        rBone.m_sSkinBindingName = oCString(oSampleWalkerBoneNames[i]);
        rBone.m_iParentIndex = i == 0 ? -1 : 0;
        oCMatrix4 m4Local;
        m4Local.SetTranslation(oSampleWalkerBoneOffset(i));
        rBone.SetLocalMatrix(m4Local);
    }
    oSampleFinishSkeleton(a_rSkeleton);
}

bool oSampleWriteTitleMaterial(const std::string& a_sRoot)
{
    // A material stores a texture by its archive and entry: the font's page
    // stands for itself as an unloaded texture of a "Ui" entry that lives
    // only while the material is written.
    oSArchiveManager& rManager = oSArchiveManager::Get();
    oCArchive* pUi = rManager.CreateArchive(oSStringRef("Ui"), false);
    oSArchiveEntry* pEntry =
        pUi ? pUi->AddEntry(oSStringRef((a_sRoot + "Ui\\SystemFont_0.png").c_str()), oSStringRef("SystemFont_0.png"))
            : nullptr;
    oCTResourcePtr<oCTexture> pPage = oNewDynamicResource(oCTexture::GetLibrary(), 0);
    bool bWritten = false;
    if (pEntry && pPage)
    {
        pPage->m_pEntry = pEntry;
        oCMaterial oMaterial;
        oMaterial.m_rShader =
            oCResourceRef(oSStringRef("shaders"), oSStringRef("u_DiffuseVxColor.px.ot"), nullptr);
        oMaterial.SetBlendMode(2);
        // Turned to the camera, the glyphs' faces are mirrored: both sides
        // are drawn.
        oMaterial.m_eCullMode = oCULL_NONE;
        oMaterial.SetRenderPassName(oCString(oSStringRef("Remaster Forward.Transparent")));
        oMaterial.m_oParams.FindOrAddTextureParam(oCHashId("u_diffuse"));
        oMaterial.m_oParams.SetTextureParam(oCHashId("u_diffuse"), pPage.Get());
        const std::string sSource = a_sRoot + "Meshes\\Samples\\Title.mat.ot";
        const std::string sCooked = a_sRoot + "_Cooking\\Meshes\\Samples\\Title.mat.ot.Material.gen";
        bWritten = oCreateFolderRecursive(oSStringRef(a_sRoot + "Meshes\\Samples\\"), false) &&
                   SaveObjectFile(&oMaterial, oCString(oSStringRef(sSource)), false) &&
                   oCreateFolderRecursive(oSStringRef(a_sRoot + "_Cooking\\Meshes\\Samples\\"), false) &&
                   oSaveCookedObjectFile(&oMaterial, oCString(oSStringRef(sCooked)));
        oMaterial.m_oParams.SetTextureParam(oCHashId("u_diffuse"), nullptr);
        pPage->m_pEntry = nullptr;
    }
    pPage.Release();
    if (pUi)
        rManager.RemoveArchive(pUi);
    return bWritten;
}

void oSampleBuildArmSkeleton(oCSkeleton& a_rSkeleton)
{
    for (std::uint32_t i = 0; i < oSampleArmBoneCount; ++i)
    {
        oCBone& rBone = a_rSkeleton.AddBone(oCString(oSampleArmBoneNames[i]));
        rBone.m_sSkinBindingName = oCString(oSampleArmBoneNames[i]);
        rBone.m_iParentIndex = int32_t(i) - 1;
        oCMatrix4 m4;
        m4.SetTranslation(oCVec3(i == 0 ? 0.0f : 1.0f, 0.0f, 0.0f));
        rBone.SetLocalMatrix(m4);
    }
    oSampleFinishSkeleton(a_rSkeleton);
}
