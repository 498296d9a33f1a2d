// The "Meshes" archive of the sample root: each entry is written as its
// source, an ASCII FBX file of the mesh (positions, triangles and vertex
// colours; the program never reads it, an outside tool cooks such files),
// and then as the cooked geometry, drawn in its vertex colours by the game
// pipeline's pass of its look (the original look's "OpaqueOr" with the lit
// shader, unlit there; the remaster look's geometry buffer "Opaque" with
// "DeferredGBuffer"), under its
// generated name (the entry "Origin\\items\\caisse\\crate.fbx" as
// "_Cooking\\Meshes\\Origin\\items!caisse!crate.fbx.Geometry.gen"), so that
// the archive lists the entry with a source no newer than its cooked file,
// as the cooked-file check expects of data read with its source folders.
// The entries: both looks of the legacy
// crate ("Origin\\items\\caisse\\crate.fbx", a brown unit box, and
// "Remaster\\items\\caisse\\crate.fbx", a bevelled box in green, so that
// frames tell the looks apart), a remaster-only ambient item (the crab
// "Remaster\\_remaster\\item_ambiance_only_remaster\\crabe\\ia_crabe01.fbx"),
// the three heroes' models in both looks
// ("...\\personnages\\trio\\torvik\\torvik.fbx", "...\\grumbo\\grumbo.fbx",
// "...\\wuffel\\wuffel.fbx": skinned models of their sizes on the heroes'
// rigs, oLegacySampleHeroRig, whose legacy skeletons pose them; lighter in
// the remaster look), a banquet row (the banquet variant of the first hero in the remaster look
// and his everyday model in the original look, which the path table gives
// in its place) and a model without remaster (the barrel
// "Origin\\items\\vieux\\tonneau.fbx"); both looks of the level's ground
// ("Origin\\decors\\sol\\ground.fbx", tiles of earth and moss, and
// "Remaster\\decors\\sol\\ground.fbx", tiles of grass); and the root settings level
// "Levels\\Game\\Game_Root.level.ot" with one root settings object: the loading
// picture "Textures\\Loading\\Loading.png" as the default loading and menu
// picture and for two loading-level items (legacy level 1's sector 0 and its
// level-wide file), and values per difficulty for the seven difficulty
// values (the rest at its defaults);
// and the engine levels of legacy level 1 and of its sector 1
// ("Levels\\01_Zadaz\\LVL01_All.level.ot", which holds the level's lights:
// an ambient light, a sun, a lamp and a spot light with its shadow mask,
// the original look's sky dome, the remaster sky's entity spawner, the
// spawner of the waving arm and the placed effects of
// oSampleLevel1Effects.h;
// and "LVL01_SEC01.level.ot", with the sample floor, cube, decal, a 3D
// text and the walk test below, and the agents' test level as a
// dependency).
#include "oSampleActionEffects.h"
#include "oSampleRemasterMeshes.h"
#include "oSampleLevel1Effects.h"
#include "oSampleRemasterEntities.h"
#include "oSampleStandardObjects.h"
#include "oSampleSkinnedMeshes.h"
#include "Tools/LegacyRecords/oLegacySampleHeroes.h"
#include "Tools/LegacyRecords/oLegacySampleSoldiers.h"

#include "oSampleCredits.h"
#include "oSampleTexts.h"
#include "Game/World/oCQ1EntityCpntCheckPointArea.h"

#include "Common/Files/oFileSystem.h"
#include "Common/Files/oWholeFile.h"
#include "Kernel/Math/oCQuaternion.h"
#include "Kernel/Hash/oSGuid.h"
#include "Engine/Animation/oCAnimatedMeshGo.h"
#include "Engine/Audio/Objects/oCBasicFModEventGo.h"
#include "Engine/Audio/oCFModEventProject.h"
#include "Engine/Cinematics/Entity/oCEntityPlayAnimCineBloc.h"
#include "Engine/Cinematics/Entity/oEntityActionCineBlocs.h"
#include "Engine/Cinematics/oCStickTimeBloc.h"
#include "Engine/Entities/oCEntityCpntGameCall.h"
#include "Engine/Entities/oCEntityCpntNamedEventListener.h"
#include "Engine/Entities/Visual/oCEntityCpntCinematic.h"
#include "Engine/Entities/oCEntitySettingsGoPtr.h"
#include "Engine/Entities/oCEntitySpawnerGo.h"
#include "Engine/Entities/Visual/oCEntityCpnt3dGraphicObject.h"
#include "Engine/Entities/Visual/oCEntityCpntAnimPlayer.h"
#include "Engine/Entities/Visual/oCEntityCpntAnimatic.h"
#include "Engine/Render/Pipeline/oCSpotLightShadowMaskGo.h"
#include "Engine/Render/Pipeline/oLightGameObjects.h"
#include "Engine/Game/Texts/oC3dTextGo.h"
#include "Engine/Camera/Objects/oCBasicCamGo.h"
#include "Engine/Game/Hero/oCBasicHeroGo.h"
#include "Engine/Physics/Objects/oCPhysicStaticBoxGo.h"
#include "Engine/World/GameObjects/Calls/oCGoDelegateCall.h"
#include "Engine/World/GameObjects/Calls/oCLogGameCall.h"
#include "Engine/World/GameObjects/Periphery/oCDummyGo.h"
#include "Engine/World/GameObjects/Standard/oCBoneAttachGo.h"
#include "Engine/World/GameObjects/Standard/oCCurve3dGo.h"
#include "Engine/World/GameObjects/Standard/oCDetectorGo.h"
#include "Engine/World/GameObjects/Standard/oCLocalTransformGo.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Meshes/oCDecalGo.h"
#include "Engine/Render/Resources/Meshes/oCStaticMeshGO.h"
#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Render/Resources/Meshes/oCMeshBuffer.h"
#include "Engine/Render/Resources/Meshes/oCSkeleton.h"
#include "Engine/Render/Resources/Shaders/oCShaderParamSet.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"
#include "Engine/Resources/oCookedFileSeal.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Resources/oSArchiveManager.h"
#include "Common/Files/oCArchive.h"
#include "Engine/Scene/oSTriangleMesh.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Levels/oCGameLevelIdentifier.h"
#include "Engine/World/Levels/oCGameLevelLinks.h"
#include "Game/World/oCQ1RootSettingsGo.h"
#include "Game/World/oQ1LevelPaths.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace
{
// A unit box standing on the origin with its edges cut back by the bevel:
// three boxes, each reaching the full size along one axis.
void SampleBevelledBox(oSTriangleMesh& a_rMesh, float a_fBevel, const oCColor& a_cColor)
{
    const float fLow = -0.5f + a_fBevel, fHigh = 0.5f - a_fBevel;
    a_rMesh.AddFacetedBox(oCVec3(-0.5f, a_fBevel, fLow), oCVec3(0.5f, 1.0f - a_fBevel, fHigh), a_cColor, nullptr);
    a_rMesh.AddFacetedBox(oCVec3(fLow, 0.0f, fLow), oCVec3(fHigh, 1.0f, fHigh), a_cColor, nullptr);
    a_rMesh.AddFacetedBox(oCVec3(fLow, a_fBevel, -0.5f), oCVec3(fHigh, 1.0f - a_fBevel, 0.5f), a_cColor, nullptr);
}

// The mesh as an ASCII FBX 7.3 document: one mesh geometry (its vertices,
// its triangles with the last index of each stored as -(index + 1), its
// vertex colours by vertex) under one model at the scene root.
std::string SampleFbxText(const oSTriangleMesh& a_rMesh, const std::string& a_sName)
{
    const auto Number = [](float a_fValue) {
        char aText[32];
        std::snprintf(aText, sizeof aText, "%.9g", double(a_fValue));
        return std::string(aText);
    };
    const auto List = [](const std::vector<std::string>& a_rvItems) {
        std::string sText = "*";
        sText += std::to_string(a_rvItems.size());
        sText += " {\n\t\t\ta: ";
        for (std::size_t i = 0; i < a_rvItems.size(); ++i)
        {
            if (i)
                sText += ',';
            sText += a_rvItems[i];
        }
        return sText + "\n\t\t}\n";
    };
    std::vector<std::string> vPositions, vIndices, vColours;
    for (const oSVertex& rVertex : a_rMesh.m_vVertices)
    {
        for (float fValue : {rVertex.m_v3Position.m_fX, rVertex.m_v3Position.m_fY, rVertex.m_v3Position.m_fZ})
            vPositions.push_back(Number(fValue));
        const oCColor& rColour = rVertex.m_cColor;
        for (float fValue : {rColour.m_fR, rColour.m_fG, rColour.m_fB, rColour.m_fA})
            vColours.push_back(Number(fValue));
    }
    for (const oSTriangle& rTriangle : a_rMesh.m_vTriangles)
    {
        vIndices.push_back(std::to_string(rTriangle.m_au32[0]));
        vIndices.push_back(std::to_string(rTriangle.m_au32[1]));
        vIndices.push_back(std::to_string(-std::int64_t(rTriangle.m_au32[2]) - 1));
    }
    return "; FBX 7.3.0 project file\n"
           "FBXHeaderExtension:  {\n\tFBXHeaderVersion: 1003\n\tFBXVersion: 7300\n"
           "\tCreator: \"Korvel SampleDataWriter\"\n}\n"
           "GlobalSettings:  {\n\tVersion: 1000\n}\n"
           "Definitions:  {\n\tVersion: 100\n\tCount: 2\n"
           "\tObjectType: \"Geometry\" {\n\t\tCount: 1\n\t}\n"
           "\tObjectType: \"Model\" {\n\t\tCount: 1\n\t}\n}\n"
           "Objects:  {\n"
           "\tGeometry: 1000, \"Geometry::" + a_sName + "\", \"Mesh\" {\n"
           "\t\tVertices: " + List(vPositions) +
           "\t\tPolygonVertexIndex: " + List(vIndices) +
           "\t\tGeometryVersion: 124\n"
           "\t\tLayerElementColor: 0 {\n\t\t\tVersion: 101\n\t\t\tName: \"\"\n"
           "\t\t\tMappingInformationType: \"ByVertice\"\n\t\t\tReferenceInformationType: \"Direct\"\n"
           "\t\tColors: " + List(vColours) +
           "\t\t}\n"
           "\t\tLayer: 0 {\n\t\t\tVersion: 100\n\t\t\tLayerElement:  {\n"
           "\t\t\t\tType: \"LayerElementColor\"\n\t\t\t\tTypedIndex: 0\n\t\t\t}\n\t\t}\n"
           "\t}\n"
           "\tModel: 2000, \"Model::" + a_sName + "\", \"Mesh\" {\n\t\tVersion: 232\n\t}\n"
           "}\n"
           "Connections:  {\n\tC: \"OO\",1000,2000\n\tC: \"OO\",2000,0\n}\n";
}

// The sample's loading pictures and difficulty values.
void SampleFillRootSettings(oCQ1RootSettingsGo& a_rSettings)
{
    const oSStringRef oTextures("Textures"), oPicture("Loading\\Loading.png");
    a_rSettings.m_rTexture3.Set(oTextures, oPicture);
    a_rSettings.m_rTexture4.Set(oTextures, oPicture);
    oSampleFillCredits(a_rSettings.m_oCredits);
    oSampleFillChallengeNames(a_rSettings);
    for (const oCTResourceRef<oCGameStream>& rLevel : {MakeSectorLevelPath(1, 0), MakeLevelWidePath(1)})
    {
        a_rSettings.m_vLoadingLevelItems.Add(oCQ1LoadingLevelItemDesc());
        oCQ1LoadingLevelItemDesc& rItem = a_rSettings.m_vLoadingLevelItems[a_rSettings.m_vLoadingLevelItems.Count() - 1];
        rItem.m_sLevelPath = rLevel;
        rItem.m_rLoadingPic.Set(oTextures, oPicture);
        rItem.m_rInGamePic.Set(oTextures, oPicture);
    }
    // Easy to Extreme: the enemy limit, the heroes' damage factor, a count,
    // and four factors of the enemies and the wild boars.
    const auto Ints = [](oCQ1DifficultyValue& a_rValue, std::int32_t a_i0, std::int32_t a_i1, std::int32_t a_i2,
                         std::int32_t a_i3) {
        a_rValue.m_oEasyValue.SetInt(a_i0);
        a_rValue.m_oMediumValue.SetInt(a_i1);
        a_rValue.m_oHardValue.SetInt(a_i2);
        a_rValue.m_oExtremeValue.SetInt(a_i3);
    };
    const auto Floats = [](oCQ1DifficultyValue& a_rValue, float a_f0, float a_f1, float a_f2, float a_f3) {
        a_rValue.m_oEasyValue.SetFloat(a_f0);
        a_rValue.m_oMediumValue.SetFloat(a_f1);
        a_rValue.m_oHardValue.SetFloat(a_f2);
        a_rValue.m_oExtremeValue.SetFloat(a_f3);
    };
    Ints(a_rSettings.m_oDifficulty1, 4, 6, 8, 10);
    Floats(a_rSettings.m_oDifficulty2, 0.5f, 1.0f, 1.5f, 2.0f);
    Ints(a_rSettings.m_oDifficulty3, 2, 3, 4, 5);
    Floats(a_rSettings.m_oDifficulty4, 0.75f, 1.0f, 1.25f, 1.5f);
    Floats(a_rSettings.m_oDifficulty5, 0.75f, 1.0f, 1.25f, 1.5f);
    Floats(a_rSettings.m_oDifficulty6, 1.5f, 1.0f, 0.75f, 0.5f);
    Floats(a_rSettings.m_oDifficulty7, 0.25f, 0.5f, 0.75f, 1.0f);
}

// a_pTexture, when set, names a texture of the "Textures" archive that the
// geometry's material multiplies its vertex colours by (through the look's
// textured shader), at the vertices' texture coordinates. A backdrop is
// drawn unlit and unfogged (the original look's lit shader without fog, the
// remaster look's forward layer with the diffuse texture shader) and casts
// no shadow.
bool SampleWriteGeometry(const std::string& a_sRoot, const std::string& a_sEntry,
                         const std::function<void(oSTriangleMesh&)>& a_rFill, const char* a_pTexture = nullptr,
                         bool a_bBackdrop = false, oCSkeleton* a_pSkeleton = nullptr)
{
    oCTResourcePtr<oCMeshBuffer> pBuffer = oNewDynamicResource(oCMeshBuffer::GetLibrary(), 1);
    oCTResourcePtr<oCMesh> pMesh = oNewDynamicResource(oCMesh::GetLibrary(), 0);
    oCTResourcePtr<oCGeometry> pGeometry = oNewDynamicResource(oCGeometry::GetLibrary(), 0);
    if (!pBuffer || !pMesh || !pGeometry)
        return false;
    pBuffer->Lock();
    pBuffer->MarkDirty();
    oSTriangleMesh* pTarget = pBuffer->GetMesh();
    if (pTarget == nullptr)
    {
        pBuffer->Unlock();
        return false;
    }
    pTarget->m_vVertices.Clear();
    pTarget->m_vTriangles.Clear();
    a_rFill(*pTarget);
    // The model is named by the entry's file name without its extension.
    const std::size_t uLeaf = a_sEntry.find_last_of('\\') + 1;
    const std::size_t uDot = a_sEntry.rfind('.');
    const std::string sFbx = SampleFbxText(
        *pTarget, a_sEntry.substr(uLeaf, uDot == std::string::npos || uDot < uLeaf ? std::string::npos : uDot - uLeaf));
    pBuffer->Unlock();
    pMesh->m_pMeshBuffer.Assign(pBuffer.Get());
    // A material of its own, stored inside the mesh, that names the game
    // pipeline's pass of its look: the original look's models are drawn
    // unlit in their vertex colours by the lit shader into "OpaqueOr", the
    // remaster look's into the geometry buffer's "Opaque". (A material
    // without a pass name would be drawn by every pass that takes it, in
    // both looks.)
    oCTResourcePtr<oCMaterial> pMaterial = oCreateDynamicMaterial();
    if (!pMaterial)
        return false;
    const bool bOriginal = a_sEntry.compare(0, 7, "Origin\\") == 0;
    const char* pShader = bOriginal ? (a_pTexture ? "LitTextured.px.ot" : "Lit.px.ot")
                                    : (a_pTexture ? "DeferredGBufferTextured.px.ot" : "DeferredGBuffer.px.ot");
    const char* pPass = bOriginal ? "OpaqueOr" : "Opaque";
    // The remaster look's backdrop is not lit: its forward layer draws it
    // as it is, behind what the geometry buffer holds, after the fog.
    if (a_bBackdrop && !bOriginal)
    {
        pShader = "u_DiffuseVxColor.px.ot";
        pPass = "Remaster Forward.Opaque";
    }
    pMaterial->m_rShader = oCResourceRef(oSStringRef("shaders"), oSStringRef(pShader), nullptr);
    pMaterial->SetRenderPassName(oCString(oSStringRef(pPass)));
    pMaterial->m_eCullMode = oCULL_NONE;
    pMaterial->m_oParams.AddVec4Param(oCHashId("u_color"))->SetValue(oCVec4(1.0f, 1.0f, 1.0f, 1.0f));
    if (a_bBackdrop)
    {
        pMaterial->m_bFog = false;
        pMaterial->SetCastShadows(oSHADOW_CAST_NEVER);
    }
    // The texture is stored as its archive entry: a texture of an entry
    // of the "Textures" archive that lives only while the mesh is written
    // (the writer's archives are not mounted).
    oSArchiveManager& rManager = oSArchiveManager::Get();
    oCArchive* pMadeArchive = nullptr;
    oCTResourcePtr<oCTexture> pTexture;
    if (a_pTexture)
    {
        oCArchive* pArchive = rManager.FindArchive(oSStringRef("Textures"), false);
        if (!pArchive)
            pArchive = pMadeArchive = rManager.CreateArchive(oSStringRef("Textures"), false);
        oSArchiveEntry* pEntry =
            pArchive ? pArchive->AddEntry(oSStringRef((a_sRoot + "Textures\\" + a_pTexture).c_str()), oSStringRef(a_pTexture))
                     : nullptr;
        pTexture = oNewDynamicResource(oCTexture::GetLibrary(), 0);
        if (!pEntry || !pTexture)
        {
            if (pMadeArchive)
                rManager.RemoveArchive(pMadeArchive);
            return false;
        }
        pTexture->m_pEntry = pEntry;
        pMaterial->m_oParams.FindOrAddTextureParam(oCHashId("u_diffuse"));
        pMaterial->m_oParams.SetTextureParam(oCHashId("u_diffuse"), pTexture.Get());
    }
    pMesh->m_pMaterial.Assign(pMaterial.Get());
    pGeometry->AddMesh(pMesh.Get());
    pGeometry->m_b3Bounds = pBuffer->m_b3Bounds;
    if (a_pSkeleton)
        pGeometry->m_pSkeleton.Assign(a_pSkeleton);
    // The generated name keeps the entry's first separator and turns the
    // others into '!' (the archive's cooked-file naming).
    std::string sName = a_sEntry;
    for (std::size_t i = sName.find('\\') + 1; i > 0 && i < sName.size(); ++i)
        if (sName[i] == '\\')
            sName[i] = '!';
    // The source first: the cooked file is then never older than it.
    const std::string sSource = a_sRoot + "Meshes\\" + a_sEntry;
    const std::string sPath = a_sRoot + "_Cooking\\Meshes\\" + sName + ".Geometry.gen";
    const bool bWritten =
        oCreateFolderRecursive(oSStringRef(sSource.substr(0, sSource.find_last_of('\\') + 1)), false) &&
        oWriteFileBytes(sSource.c_str(), sFbx.data(), std::uint32_t(sFbx.size())) &&
        oCreateFolderRecursive(oSStringRef(sPath.substr(0, sPath.find_last_of('\\') + 1)), false) &&
        oSaveCookedObjectFile(pGeometry.Get(), oCString(oSStringRef(sPath)));
    if (pTexture)
    {
        pMaterial->m_oParams.SetTextureParam(oCHashId("u_diffuse"), nullptr);
        pTexture->m_pEntry = nullptr;
        pTexture.Release();
    }
    if (pMadeArchive)
        rManager.RemoveArchive(pMadeArchive);
    return bWritten;
}

// The ground of the sample level: square tiles of 1 m facing up at y = 0,
// from (-15, -12) to (15, 24) on x and z (the legacy camera sees it to the
// horizon from behind the crate), a checker of two tones, each tile tinted a
// little by a hash of its place so that no two neighbours share a colour,
// and textured by the ground texture once per tile.
// The ground texture both looks' grounds name (the writer's main file
// writes it).
constexpr const char* SampleGroundTexture = "Ground\\Ground.png";

void SampleGround(oSTriangleMesh& a_rMesh, const oCColor& a_cLight, const oCColor& a_cDark)
{
    for (int iZ = -12; iZ < 24; ++iZ)
        for (int iX = -15; iX < 15; ++iX)
        {
            std::uint32_t uHash = std::uint32_t(iX * 73856093) ^ std::uint32_t(iZ * 19349663);
            uHash = (uHash ^ (uHash >> 13)) * 0x5BD1E995u;
            const float fTint = float((uHash >> 8) & 0xFF) / 255.0f * 0.12f - 0.06f;
            const oCColor& rBase = ((iX + iZ) & 1) != 0 ? a_cDark : a_cLight;
            const oCColor cTile(rBase.m_fR + fTint, rBase.m_fG + fTint, rBase.m_fB + 0.5f * fTint, 1.0f);
            oSVertex* pVertex = a_rMesh.AddQuadVertices();
            const float afX[4] = {0.0f, 1.0f, 1.0f, 0.0f}, afZ[4] = {0.0f, 0.0f, 1.0f, 1.0f};
            for (int i = 0; i < 4; ++i)
            {
                pVertex[i].m_v3Position = oCVec3(float(iX) + afX[i], 0.0f, float(iZ) + afZ[i]);
                pVertex[i].m_v3Normal = oCVec3(0.0f, 1.0f, 0.0f);
                // The ground texture once over each tile.
                pVertex[i].m_v2TexCoord = oCVec2(afX[i], afZ[i]);
                pVertex[i].m_cColor = cTile;
            }
        }
}

// The sample level's sky: a dome of radius SampleSkyRadius around
// SampleSkyCentre (within the legacy camera's 40 m far distance), 32
// segments around and 8 rings from 3 m below the horizon to the zenith,
// normals up, its vertices in the given colour under the sky texture (its
// u once around, its v from the horizon up), which gives the colours: its
// horizon, its zenith and its clouds.
constexpr float SampleSkyRadius = 26.0f;
const oCVec3 SampleSkyCentre(0.0f, 0.0f, 2.0f);
constexpr const char* SampleSkyTexture = "Sky\\Sky.png";

void SampleSky(oSTriangleMesh& a_rMesh, const oCColor& a_cColor)
{
    constexpr int Segments = 32, Rings = 8;
    constexpr float Pi = 3.14159265f;
    const auto Point = [&a_cColor](int a_iSegment, int a_iRing, oSVertex& a_rVertex) {
        const float fAround = 2.0f * Pi * float(a_iSegment) / float(Segments);
        // Ring 0 lies 3 m below the horizon, the others rise evenly to the
        // zenith.
        const float fUp = a_iRing == 0 ? -0.1f : 0.5f * Pi * float(a_iRing - 1) / float(Rings - 1);
        const float fFlat = SampleSkyRadius * std::cos(fUp);
        a_rVertex.m_v3Position = oCVec3(SampleSkyCentre.m_fX + fFlat * std::sin(fAround),
                                        SampleSkyCentre.m_fY + SampleSkyRadius * std::sin(fUp),
                                        SampleSkyCentre.m_fZ + fFlat * std::cos(fAround));
        a_rVertex.m_v3Normal = oCVec3(0.0f, 1.0f, 0.0f);
        a_rVertex.m_v2TexCoord =
            oCVec2(float(a_iSegment) / float(Segments), a_iRing == 0 ? 0.0f : float(a_iRing - 1) / float(Rings - 1));
        a_rVertex.m_cColor = a_cColor;
    };
    for (int iRing = 0; iRing < Rings; ++iRing)
        for (int iSegment = 0; iSegment < Segments; ++iSegment)
        {
            oSVertex* pVertex = a_rMesh.AddQuadVertices();
            Point(iSegment, iRing, pVertex[0]);
            Point(iSegment + 1, iRing, pVertex[1]);
            Point(iSegment + 1, iRing + 1, pVertex[2]);
            Point(iSegment, iRing + 1, pVertex[3]);
        }
}

// The sky in both looks, as objects of level 1's whole level: the original
// look's dome, drawn by that look's pass only (its material names it), and
// the spawner "RemasterSky" of an entity on the sky template of "FxLvl01"
// (which the level's own level names among its dependencies): the sky
// component keeps its dome, the remaster look's, around the camera.
void SampleLevelSky(oCGameLevel& a_rLevel)
{
    auto* pSky = oTCreateSerializable<oCStaticMeshGO>();
    pSky->SetName(oCString("OriginSky"));
    pSky->GetGeometry().m_rGeometry.Set(oSStringRef("Meshes"), oSStringRef("Origin\\decors\\ciel\\sky.fbx"));
    a_rLevel.AddObject(pSky);
    auto* pSpawner = oTCreateSerializable<oCEntitySpawnerGo>();
    pSpawner->SetName(oCString("RemasterSky"));
    pSpawner->m_bSpawnAtStart = true;
    if (oCEntitySettingsGoPtr* pModel = pSpawner->GetSettings().AddModel(nullptr))
        pModel->SetPath(oSStringRef(oSampleSkyTemplatePath));
    a_rLevel.AddObject(pSpawner);
}

// The lights of level 1 as light objects of its whole level: an ambient
// light and a sun that casts shadows, shining down its z axis from high on
// the camera's left, and two lights over sector 1's objects. The sun's shadow map covers a box of 12 m by 12 m
// along its axis from 20 m up, around the crate (the shadow layer's depth
// offset grows with the box's texels and would lift a metre-high caster's
// shadow off a larger one), at four times the base map size.
void SampleLevelLights(oCGameLevel& a_rLevel)
{
    auto* pAmbient = oTCreateSerializable<oCAmbientLightGo>();
    pAmbient->SetName(oCString("Ambient"));
    // The deferred ambient light adds its diffuse intensity.
    pAmbient->m_oLight.m_fDiffuseIntensity = 0.35f;
    pAmbient->m_oLight.m_fAmbientIntensity = 0.35f;
    a_rLevel.AddObject(pAmbient);
    auto* pSun = oTCreateSerializable<oCDirectionnalLightGo>();
    pSun->SetName(oCString("Sun"));
    pSun->m_oLight.m_cColor = oCColor(1.0f, 0.96f, 0.88f, 1.0f);
    pSun->m_oLight.m_fDiffuseIntensity = 0.8f;
    pSun->m_oLight.m_fAmbientIntensity = 0.0f;
    pSun->m_oLight.m_bCastShadows = true;
    pSun->m_oLight.m_uLightParamD = 4;
    pSun->m_oLight.m_fShadowSize = 12.0f;
    pSun->m_oLight.m_fShadowNear = 1.0f;
    pSun->m_oLight.m_fShadowFar = 40.0f;
    oCQuaternion qSun;
    qSun.SetFromDirectionAndUp(oCVec3(0.5f, -1.0f, 0.4f), oCVec3(0.0f, 1.0f, 0.0f));
    pSun->SetRotation(qSun);
    pSun->SetPosition(oCVec3(-10.0f, 20.0f, -8.0f));
    a_rLevel.AddObject(pSun);
    // Over sector 1's floor on the camera's right: a warm lamp beyond the
    // decal, reaching from 1 to 3 m, and a spot light straight above the
    // cube from 4 m (reaching from 5.5 to 7 m) that casts the cube's shadow
    // on the floor, its shadow projection narrowed to the cube by a mask
    // applied from the start.
    auto* pLamp = oTCreateSerializable<oCOmniLightGo>();
    pLamp->SetName(oCString("Lamp"));
    pLamp->m_oLight.m_cColor = oCColor(1.0f, 0.7f, 0.4f, 1.0f);
    pLamp->m_oLight.m_fRadius = 2.0f;
    pLamp->m_oLight.m_fFalloff = 1.0f;
    pLamp->SetPosition(oCVec3(-4.5f, 1.0f, 6.5f));
    a_rLevel.AddObject(pLamp);
    auto* pSpot = oTCreateSerializable<oCSpotLightGo>();
    pSpot->SetName(oCString("Spot"));
    pSpot->m_oLight.m_fDiffuseIntensity = 0.8f;
    pSpot->m_oLight.m_fDistance = 6.25f;
    pSpot->m_oLight.m_fDistanceFalloff = 0.75f;
    pSpot->m_oLight.m_fAngleMax = 0.5f;
    pSpot->m_oLight.m_bCastShadows = true;
    oCQuaternion qSpot;
    qSpot.SetFromDirectionAndUp(oCVec3(0.3f, -1.0f, 0.2f), oCVec3(0.0f, 0.0f, 1.0f));
    pSpot->SetRotation(qSpot);
    pSpot->SetPosition(oCVec3(-3.2f, 4.0f, 5.2f));
    a_rLevel.AddObject(pSpot);
    auto* pMask = oTCreateSerializable<oCSpotLightShadowMaskGo>();
    pMask->SetName(oCString("SpotMask"));
    pMask->m_pLight.SetPath(oSStringRef("Spot"));
    pMask->m_bActiveOnStart = true;
    pMask->oCMatrixGo::SetPosition(oCVec3(-2.0f, 0.5f, 6.0f));
    pMask->SetHalfSize(oCVec3(0.75f, 0.75f, 0.75f));
    a_rLevel.AddObject(pMask);
}

// What sector 1 of level 1 shows on its engine side, beside the crate on
// the camera's right: the sample floor of two parts just above the ground,
// the sample cube standing on it, the splash decal laid on the floor's
// other part and a 3D text above them, turned towards the camera.
// The walk test: an unseen basic hero "Walker" at the sector's origin,
// facing +z, steered by the arrow keys in world space and walking on the
// physics character (steps of 0.2 m at most) over static boxes: a floor, a
// ramp rising 0.5 m from z 2 to 4, a plateau to z 7 and a wall beyond it.
// A detector "RampTop" above the plateau logs "Walker climbed the ramp"
// when the hero enters it; one behind the wall, "PastWall", would log
// "Walker passed the wall". The walk as a curve "WalkPath", the hero's two
// cameras as basic follow cameras with no target (their weight in the view
// stays 0: they only take the hero's switches), the aim marker as a dummy,
// and a local transform that keeps the marker 2 m ahead of the walker.
void SampleWalkTest(oCGameLevel& a_rLevel)
{
    const auto Dummy = [&](const char* a_pszName, const oCVec3& a_v3Position)
    {
        auto* pDummy = oTCreateSerializable<oCDummyGo>();
        pDummy->SetName(oCString(a_pszName));
        pDummy->SetPosition(a_v3Position);
        a_rLevel.AddObject(pDummy);
    };
    const auto Camera = [&](const char* a_pszName, const oCVec3& a_v3Position)
    {
        auto* pCamera = oTCreateSerializable<oCBasicCamGo>();
        pCamera->SetName(oCString(a_pszName));
        pCamera->SetPosition(a_v3Position);
        a_rLevel.AddObject(pCamera);
    };
    Camera("WalkCamera", oCVec3(0.0f, 2.0f, -5.0f));
    Camera("WalkAimCamera", oCVec3(0.5f, 1.8f, -1.5f));
    Dummy("WalkMarker", oCVec3(0.0f, 0.0f, 2.0f));
    const auto Box = [&](const char* a_pszName, const oCVec3& a_v3Centre, const oCVec3& a_v3Half,
                         const oCQuaternion& a_qRotation)
    {
        auto* pBox = oTCreateSerializable<oCPhysicStaticBoxGo>();
        pBox->SetName(oCString(a_pszName));
        pBox->SetHalfExtent(a_v3Half);
        pBox->SetRotation(a_qRotation);
        pBox->SetPosition(a_v3Centre);
        a_rLevel.AddObject(pBox);
    };
    const oCQuaternion qNone(0.0f, 0.0f, 0.0f, 1.0f);
    Box("WalkFloor", oCVec3(0.0f, -0.5f, 4.0f), oCVec3(3.0f, 0.5f, 6.0f), qNone);
    // The ramp's top face runs from (z 2, y 0) to (z 4, y 0.5): turned about
    // x by -atan(0.5 / 2), its centre 0.1 below the face's middle.
    const float fSlope = std::atan2(0.5f, 2.0f);
    const oCVec3 v3Normal(0.0f, std::cos(fSlope), std::sin(fSlope));
    Box("WalkRamp", oCVec3(0.0f, 0.25f, 3.0f) - v3Normal * 0.1f,
        oCVec3(1.5f, 0.1f, 0.5f * std::sqrt(2.0f * 2.0f + 0.5f * 0.5f)),
        oCQuaternion(-std::sin(0.5f * fSlope), 0.0f, 0.0f, std::cos(0.5f * fSlope)));
    Box("WalkPlateau", oCVec3(0.0f, 0.25f, 5.5f), oCVec3(1.5f, 0.25f, 1.5f), qNone);
    Box("WalkWall", oCVec3(0.0f, 1.5f, 7.25f), oCVec3(3.0f, 1.5f, 0.25f), qNone);
    auto* pHero = oTCreateSerializable<oCBasicHeroGo>();
    pHero->SetName(oCString("Walker"));
    pHero->m_bWorldSpaceStick = true;
    pHero->m_bUsePhysics = true;
    pHero->m_oCharacter.m_fStepHeight = 0.2f;
    pHero->m_bShowBody = false;
    pHero->m_pCamera.SetPath(oSStringRef("level:WalkCamera"));
    pHero->m_pAimCamera.SetPath(oSStringRef("level:WalkAimCamera"));
    pHero->m_pAimMarker.SetPath(oSStringRef("level:WalkMarker"));
    // The camera shot (oSampleStagingLevel.cpp): the jump plays it, the aim
    // hands the camera back.
    const auto ShotCall = [&](oCGameCallSignal& a_rSignal, std::uint32_t a_uMethod) {
        auto* pCall = oTCreateSerializable<oCGoDelegateCall>();
        pCall->m_oDelegate.m_pTarget.SetPath(oSStringRef("scene:CameraShot"));
        pCall->m_oDelegate.m_uMethodId = a_uMethod;
        a_rSignal.AddCall(pCall);
    };
    ShotCall(pHero->m_oJumpSignal, 0x2522A95); // Sc_PlayCinematic
    auto* pBack = static_cast<oCLogGameCall*>(oCreateSerializable(oCLogGameCall::GetStaticMetaClass()));
    pBack->m_sMsg = "Camera shot handed the camera back";
    pHero->m_oAimStartSignal.AddCall(pBack);
    ShotCall(pHero->m_oAimStartSignal, 0x2522A96); // Sc_StopCinematic
    // The lights out (oSampleStagingLevel.cpp) plays and stops with the shot.
    const auto LightsOutCall = [&](oCGameCallSignal& a_rSignal, std::uint32_t a_uMethod) {
        auto* pCall = oTCreateSerializable<oCGoDelegateCall>();
        pCall->m_oDelegate.m_pTarget.SetPath(oSStringRef("scene:LightsOut"));
        pCall->m_oDelegate.m_uMethodId = a_uMethod;
        a_rSignal.AddCall(pCall);
    };
    LightsOutCall(pHero->m_oJumpSignal, 0x2522A95);     // Sc_PlayCinematic
    LightsOutCall(pHero->m_oAimStartSignal, 0x2522A96); // Sc_StopCinematic
    a_rLevel.AddObject(pHero);
    const auto Goal = [&](const char* a_pszName, const oCVec3& a_v3Centre, float a_fRadius, const char* a_pszLine)
    {
        auto* pGoal = oTCreateSerializable<oCDetectorGo>();
        pGoal->SetName(oCString(a_pszName));
        pGoal->SetPosition(a_v3Centre);
        pGoal->m_oExtent.SetSphere(a_fRadius);
        pGoal->m_vpTargets.AddPath(oSStringRef("level:Walker"));
        auto* pLog = static_cast<oCLogGameCall*>(oCreateSerializable(oCLogGameCall::GetStaticMetaClass()));
        pLog->m_sMsg = a_pszLine;
        pGoal->m_oEnterSignal.AddCall(pLog);
        a_rLevel.AddObject(pGoal);
    };
    // The feet stand 0.5 m up on the plateau: 0.3 m below the centre.
    Goal("RampTop", oCVec3(0.0f, 0.8f, 5.0f), 0.5f, "Walker climbed the ramp");
    Goal("PastWall", oCVec3(0.0f, 0.5f, 8.5f), 1.0f, "Walker passed the wall");
    auto* pPath = oTCreateSerializable<oCCurve3dGo>();
    pPath->SetName(oCString("WalkPath"));
    pPath->m_oControlPoints.Clear();
    for (const oCVec3& v3 : {oCVec3(0.0f, 0.0f, 0.0f), oCVec3(0.0f, 0.0f, 2.0f), oCVec3(0.0f, 0.5f, 4.0f),
                             oCVec3(0.0f, 0.5f, 7.0f)})
        pPath->m_oControlPoints.AddPoint(v3);
    pPath->Rebuild();
    a_rLevel.AddObject(pPath);
    auto* pOffset = oTCreateSerializable<oCLocalTransformGo>();
    pOffset->SetName(oCString("WalkMarkerOffset"));
    pOffset->m_pLocalTransformedGo.SetPath(oSStringRef("level:WalkMarker"));
    pOffset->m_v3InitLocalTranslation = oCVec3(0.0f, 0.0f, 2.0f);
    a_rLevel.AddObject(pOffset);
}

// Level 1's checkpoint, a level of its own that sector 1 brings along (its
// spawner is read only by programs with the entity core, and the sector
// stays readable without it).
void SampleWalkCheckpoint(oCGameLevel& a_rLevel)
{
    // Level 1's checkpoint, on the heroes' walk: the spawner
    // "WalkCheckpoint" at x 15 holds the checkpoint area "Checkpoint", which
    // watches the root level's hero marker (moved with the leader by the
    // heroes' engine entities) in a box 2 m wide across the leader's way
    // from its start at x 20 (z -2 to 2, up to 3 m high). The leader walking
    // through it reaches the legacy checkpoint, and the run saves itself.
    auto* pCheckpoint = oTCreateSerializable<oCEntitySpawnerGo>();
    pCheckpoint->SetName(oCString(oSampleWalkCheckpoint));
    pCheckpoint->SetPosition(oCVec3(15.0f, 0.0f, 0.0f));
    pCheckpoint->m_bSpawnAtStart = true;
    if (auto* pArea = static_cast<oCQ1EntityCpntCheckPointAreaSettings*>(
            pCheckpoint->GetSettings().CreateCpntSettings(oCQ1EntityCpntCheckPointAreaSettings::GetStaticMetaClass())))
    {
        pArea->SetUniqueName(oCString("Checkpoint"));
        pArea->m_bActivatedOnStart = true;
        pArea->m_pWatched.SetPath(oSStringRef(oSampleHeroMarkerPath));
        pArea->m_oBox = oCBox3(oCVec3(-1.0f, -0.5f, -2.0f), oCVec3(1.0f, 3.0f, 2.0f));
    }
    a_rLevel.AddObject(pCheckpoint);
}

// The skinned arm "Meshes\\Samples\\arm.ogeo" waving: the spawner "WaveArm"
// holds an entity whose body shows the arm at the spawner's place (its
// shoulder there, the bar two metres along x), its animation player plays
// the looping animatic "Wave" on the clip "Animations\\Samples\\wave.oanim"
// from the start, so the elbow lifts the bar's far half a quarter turn and
// back every second. It stands above the floor's far edge, beyond the cube.
void SampleWaveArm(oCGameLevel& a_rLevel)
{
    auto* pSpawner = oTCreateSerializable<oCEntitySpawnerGo>();
    pSpawner->SetName(oCString("WaveArm"));
    pSpawner->SetPosition(oCVec3(-5.0f, 1.2f, 8.0f));
    pSpawner->m_bSpawnAtStart = true;
    oCEntitySettings& rSettings = pSpawner->GetSettings();
    auto* pBody = static_cast<oCEntityCpnt3dGraphicObjectSettings*>(
        rSettings.CreateCpntSettings(oCEntityCpnt3dGraphicObjectSettings::GetStaticMetaClass()));
    auto* pPlayer = static_cast<oCEntityCpntAnimPlayerSettings*>(
        rSettings.CreateCpntSettings(oCEntityCpntAnimPlayerSettings::GetStaticMetaClass()));
    auto* pWave = static_cast<oCEntityCpntAnimaticSettings*>(
        rSettings.CreateCpntSettings(oCEntityCpntAnimaticSettings::GetStaticMetaClass()));
    if (pBody && pPlayer && pWave)
    {
        pBody->SetUniqueName(oCString("Body"));
        pBody->m_bActivatedOnStart = true;
        pBody->m_eAttachMode = oSEntityCpnt3dNodeAttachMode::WorldAttach;
        pBody->m_rGeometry.Set(oSStringRef("Meshes"), oSStringRef("Samples\\arm.ogeo"));
        pBody->m_oAnimNodePicker.SetSelectionText(oCString("Player"));
        pPlayer->SetUniqueName(oCString("Player"));
        pPlayer->m_bActivatedOnStart = true;
        pPlayer->m_oGraphicObject.SetSelectionText(oCString("Body"));
        pWave->SetUniqueName(oCString("Wave"));
        pWave->m_bActivatedOnStart = true;
        pWave->m_bLoop = true;
        pWave->m_rAnimation.Set(oSStringRef("Animations"), oSStringRef("Samples\\wave.oanim"));
        pWave->m_oGraphicObject.SetSelectionText(oCString("Body"));
        pWave->m_oAnimaticPlayer.SetSelectionText(oCString("Player"));
    }
    a_rLevel.AddObject(pSpawner);
}

// The arm once more, "CueArm", on an entity whose cinematic acts on it:
// a play-animation bloc hands the wave clip to its animation player, a
// named-event bloc sends "Cue" to it at 0.25 s, which its listener "Cue"
// hears (the game call "Heard" logs "Cue arm heard its cue"), an
// activation bloc activates the game call "Lit" at 0.5 s (it logs "Cue
// arm's cinematic activated Lit"), and a stick-time bloc holds the
// cinematic at 0.5 s: the clip stands still there, the bar raised. The
// template holds the clip through an inactive animatic, so that it is
// loaded (and the bloc has its length) when the cinematic starts. It stands
// left of the crate.
void SampleCueArm(oCGameLevel& a_rLevel)
{
    auto* pSpawner = oTCreateSerializable<oCEntitySpawnerGo>();
    pSpawner->SetName(oCString("CueArm"));
    pSpawner->SetPosition(oCVec3(3.0f, 0.5f, 4.0f));
    pSpawner->m_bSpawnAtStart = true;
    a_rLevel.AddObject(pSpawner);
    oCEntitySettings& rSettings = pSpawner->GetSettings();
    const auto Add = [&](oIMetaClass* a_pClass, const char* a_pName) {
        oIEntityCpntSettings* p = rSettings.CreateCpntSettings(a_pClass);
        if (p != nullptr)
            p->SetUniqueName(oCString(a_pName));
        return p;
    };
    auto* pBody = static_cast<oCEntityCpnt3dGraphicObjectSettings*>(
        Add(oCEntityCpnt3dGraphicObjectSettings::GetStaticMetaClass(), "Body"));
    auto* pPlayer =
        static_cast<oCEntityCpntAnimPlayerSettings*>(Add(oCEntityCpntAnimPlayerSettings::GetStaticMetaClass(), "Player"));
    auto* pListener = static_cast<oCEntityCpntNamedEventListenerSettings*>(
        Add(oCEntityCpntNamedEventListenerSettings::GetStaticMetaClass(), "Cue"));
    auto* pHeard =
        static_cast<oCEntityCpntGameCallSettings*>(Add(oCEntityCpntGameCallSettings::GetStaticMetaClass(), "Heard"));
    auto* pLit = static_cast<oCEntityCpntGameCallSettings*>(Add(oCEntityCpntGameCallSettings::GetStaticMetaClass(), "Lit"));
    auto* pCine =
        static_cast<oCEntityCpntCinematicSettings*>(Add(oCEntityCpntCinematicSettings::GetStaticMetaClass(), "Cine"));
    // The clip as the template's own (an animatic left inactive): the
    // template holds it loaded before the entity spawns, so the bloc finds
    // its length at the start.
    auto* pClip = static_cast<oCEntityCpntAnimaticSettings*>(Add(oCEntityCpntAnimaticSettings::GetStaticMetaClass(), "Clip"));
    if (!pBody || !pPlayer || !pListener || !pHeard || !pLit || !pCine || !pClip)
        return;
    pClip->m_rAnimation.Set(oSStringRef("Animations"), oSStringRef("Samples\\wave.oanim"));
    pClip->m_oGraphicObject.SetSelectionText(oCString("Body"));
    pClip->m_oAnimaticPlayer.SetSelectionText(oCString("Player"));
    pBody->m_bActivatedOnStart = true;
    pBody->m_eAttachMode = oSEntityCpnt3dNodeAttachMode::WorldAttach;
    pBody->m_rGeometry.Set(oSStringRef("Meshes"), oSStringRef("Samples\\arm.ogeo"));
    pBody->m_oAnimNodePicker.SetSelectionText(oCString("Player"));
    pPlayer->m_bActivatedOnStart = true;
    pPlayer->m_oGraphicObject.SetSelectionText(oCString("Body"));
    pListener->m_bActivatedOnStart = true;
    pListener->m_sEventName = "Cue";
    pListener->m_oActivateOnEvent.SetSelectionText(oCString("Heard"));
    const auto Log = [](oCEntityCpntGameCallSettings& a_rCall, const char* a_pText) {
        auto* pLog = oTCreateSerializable<oCLogGameCall>();
        pLog->m_sMsg = a_pText;
        a_rCall.m_oCallSignal.AddCall(pLog, true);
    };
    Log(*pHeard, "Cue arm heard its cue");
    Log(*pLit, "Cue arm's cinematic activated Lit");
    pCine->m_bActivatedOnStart = true;
    oCCinematic& rTimeline = pCine->m_oTimeline;
    rTimeline.SetDuration(5.0f);
    auto* pPlay = oTCreateSerializable<oCEntityPlayAnimCineBloc>();
    pPlay->m_rAnimation.Set(oSStringRef("Animations"), oSStringRef("Samples\\wave.oanim"));
    pPlay->m_fBlendTime = 0.0f;
    pPlay->m_oCpntPicker.SetSelectionText(oCString("Player"));
    rTimeline.AddBloc(pPlay);
    auto* pSend = oTCreateSerializable<oCEntityNamedEventSenderCineBloc>();
    pSend->m_sEventName = "Cue";
    pSend->m_fStartTime = 0.25f;
    rTimeline.AddBloc(pSend);
    auto* pActivate = oTCreateSerializable<oCActivateEntityCpntCineBloc>();
    pActivate->m_oCpntPicker.SetSelectionText(oCString("Lit"));
    pActivate->m_fStartTime = 0.5f;
    rTimeline.AddBloc(pActivate);
    auto* pHold = oTCreateSerializable<oCStickTimeBloc>();
    pHold->m_sBlocName = "Hold";
    pHold->m_fStartTime = 0.5f;
    rTimeline.AddBloc(pHold);
}

// The same arm as a placed animated mesh, "WaveMesh", playing the wave
// clip looping from the start, and a small cube, "ArmCube", that the
// bone-attach object "CubeOnWrist" keeps on the arm's last bone (the wrist,
// at the bar's far end), so it rides the wave.
void SampleArmMesh(oCGameLevel& a_rLevel)
{
    auto* pArm = oTCreateSerializable<oCAnimatedMeshGo>();
    pArm->SetName(oCString("WaveMesh"));
    pArm->GetGeometry().m_rGeometry.Set(oSStringRef("Meshes"), oSStringRef("Samples\\arm.ogeo"));
    pArm->SetPosition(oCVec3(0.0f, 0.6f, 7.0f));
    pArm->m_rAnimation.Set(oSStringRef("Animations"), oSStringRef("Samples\\wave.oanim"));
    pArm->m_bPlayOnStart = true;
    a_rLevel.AddObject(pArm);
    auto* pCube = oTCreateSerializable<oCStaticMeshGO>();
    pCube->SetName(oCString("ArmCube"));
    pCube->GetGeometry().m_rGeometry.Set(oSStringRef("Meshes"), oSStringRef("Samples\\Cube.ogeo"));
    pCube->SetScale(oCVec3(0.4f, 0.4f, 0.4f));
    pCube->SetPosition(oCVec3(2.0f, 0.6f, 7.0f));
    a_rLevel.AddObject(pCube);
    auto* pAttach = oTCreateSerializable<oCBoneAttachGo>();
    pAttach->SetName(oCString("CubeOnWrist"));
    pAttach->m_oBoneAttach.m_oBone.m_pBoneOwner.SetPath(oSStringRef("level:WaveMesh"));
    pAttach->m_oBoneAttach.m_oBone.m_sBoneName = oCString(oSampleArmBoneNames[oSampleArmBoneCount - 1]);
    pAttach->m_oBoneAttach.m_pAttached.SetPath(oSStringRef("level:ArmCube"));
    a_rLevel.AddObject(pAttach);
}

void SampleSectorObjects(oCGameLevel& a_rLevel)
{
    auto* pFloor = oTCreateSerializable<oCStaticMeshGO>();
    pFloor->SetName(oCString("Floor"));
    pFloor->GetGeometry().m_rGeometry.Set(oSStringRef("Meshes"), oSStringRef("Samples\\Floor.ogeo"));
    pFloor->SetPosition(oCVec3(-3.0f, 0.02f, 5.5f));
    a_rLevel.AddObject(pFloor);
    auto* pCube = oTCreateSerializable<oCStaticMeshGO>();
    pCube->SetName(oCString("Cube"));
    pCube->GetGeometry().m_rGeometry.Set(oSStringRef("Meshes"), oSStringRef("Samples\\Cube.ogeo"));
    pCube->SetPosition(oCVec3(-2.0f, 0.02f, 6.0f));
    a_rLevel.AddObject(pCube);
    auto* pDecal = oTCreateSerializable<oCDecalGo>();
    pDecal->SetName(oCString("Splash"));
    pDecal->m_rTexture.Set(oSStringRef("Textures"), oSStringRef("Decals\\Splash.png"));
    // Its default rotation projects down its z axis from half a metre up.
    pDecal->SetPosition(oCVec3(-4.0f, 0.5f, 5.0f));
    pDecal->m_fSize = 0.8f;
    // Blended over the remaster look's composited image (the original look
    // does not draw it).
    pDecal->m_sLayerName = oCString("Remaster Forward");
    a_rLevel.AddObject(pDecal);
    auto* pText = oTCreateSerializable<oC3dTextGo>();
    pText->SetName(oCString("Title"));
    pText->GetText().m_sText = oCString("Korvel");
    pText->GetText().m_cColor = oCColor(1.0f, 0.85f, 0.3f, 1.0f);
    pText->m_fSize = 2.0f;
    pText->GetText().m_rMaterial.Set(oSStringRef("Meshes"), oSStringRef("Samples\\Title.mat.ot"));
    pText->m_bFaceCamera = true;
    // Low over the ground: seen from the start it stands below the HUD's row
    // of lives and collectibles at the top of the screen.
    pText->SetPosition(oCVec3(-6.0f, 1.0f, 7.0f));
    a_rLevel.AddObject(pText);
    SampleWalkTest(a_rLevel);
}

// Level 1's sounds, "Levels\\01_Zadaz\\LVL01_Sounds.level.ot", which level
// 1's own engine level "LVL01_SEC00" (Data/) names among its dependencies: the sound object "Ambience", the sample bank's
// 2D loop "world/zadaz_ambience" (370 Hz), playing from the level's start.
bool SampleWriteLevelSounds(const std::string& a_sRoot)
{
    oCGameLevel oLevel;
    auto* pAmbience = oTCreateSerializable<oCBasicFModEventGo>();
    pAmbience->SetName(oCString("Ambience"));
    pAmbience->m_oEvent.SetProject(oCFModEventProject::GetMainBankSet());
    oSGuid oId;
    oId.Parse("{3e1a7b20-5c4d-4e6f-9a10-b2c3d4e5f900}");
    pAmbience->m_oEvent.SetId(oId);
    pAmbience->m_bPlayOnStart = true;
    oLevel.AddObject(pAmbience);
    oCGameLevelIdentifier oIdentifier;
    oCGameLevelLinks oLinks;
    return oLevel.SaveLevelText(oCString(oSStringRef(a_sRoot + "Levels\\01_Zadaz\\LVL01_Sounds.level.ot")), 0,
                                &oIdentifier, &oLinks);
}

// The heroes' models of both looks on the heroes' rigs, and the soldiers'.
bool SampleWriteHeroes(const std::string& a_sRoot)
{
    const char* apNames[3] = {"torvik", "grumbo", "wuffel"};
    for (int iHero = 0; iHero < 3; ++iHero)
    {
        const oSSampleRig oRig = oLegacySampleHeroRig(iHero);
        const std::string sEntry = std::string("personnages\\trio\\") + apNames[iHero] + "\\" + apNames[iHero] + ".fbx";
        if (!oSampleWriteRigModel(a_sRoot, "Origin\\" + sEntry, oRig) ||
            !oSampleWriteRigModel(a_sRoot, "Remaster\\" + sEntry, oRig, 1.15f))
            return false;
    }
    // The guarded post's soldiers, on their own rig.
    const oSSampleRig oSoldier = oLegacySampleSoldierRig();
    const std::string sSoldier = "personnages\\ennemis\\soldat\\soldat.fbx";
    return oSampleWriteRigModel(a_sRoot, "Origin\\" + sSoldier, oSoldier) &&
           oSampleWriteRigModel(a_sRoot, "Remaster\\" + sSoldier, oSoldier, 1.15f);
}

void SampleBox(oSTriangleMesh& a_rMesh, const oCVec3& a_v3Size, const oCColor& a_cColor)
{
    a_rMesh.AddFacetedBox(oCVec3(-0.5f * a_v3Size.m_fX, 0.0f, -0.5f * a_v3Size.m_fZ),
                          oCVec3(0.5f * a_v3Size.m_fX, a_v3Size.m_fY, 0.5f * a_v3Size.m_fZ), a_cColor, nullptr);
}
} // namespace

bool oSampleWriteLookMesh(const std::string& a_sRoot, const std::string& a_sEntry,
                          const std::function<void(oSTriangleMesh&)>& a_rFill, oCSkeleton* a_pSkeleton)
{
    return SampleWriteGeometry(a_sRoot, a_sEntry, a_rFill, nullptr, false, a_pSkeleton);
}

bool oSampleWriteRemasterMeshes(const std::string& a_sRoot, void (*a_pfnAddRootObjects)(oCGameLevel&))
{
    const oCColor cBrown(0.55f, 0.35f, 0.15f, 1.0f), cGreen(0.2f, 0.75f, 0.3f, 1.0f);
    const oCColor cCrab(0.9f, 0.35f, 0.25f, 1.0f), cBanquet(0.6f, 0.3f, 0.7f, 1.0f);
    const oCColor cBarrel(0.45f, 0.3f, 0.2f, 1.0f);
    const bool bMeshes =
        SampleWriteGeometry(a_sRoot, "Origin\\items\\caisse\\crate.fbx",
                            [&](oSTriangleMesh& a_rMesh) { SampleBox(a_rMesh, oCVec3(1.0f, 1.0f, 1.0f), cBrown); }) &&
        SampleWriteGeometry(a_sRoot, "Remaster\\items\\caisse\\crate.fbx",
                            [&](oSTriangleMesh& a_rMesh) { SampleBevelledBox(a_rMesh, 0.1f, cGreen); }) &&
        SampleWriteGeometry(a_sRoot, "Remaster\\_remaster\\item_ambiance_only_remaster\\crabe\\ia_crabe01.fbx",
                            [&](oSTriangleMesh& a_rMesh) { SampleBox(a_rMesh, oCVec3(0.4f, 0.15f, 0.3f), cCrab); }) &&
        // The three heroes in both looks: skinned on their rigs (the legacy
        // heroes' skeletons pose them), the remaster look's lighter.
        SampleWriteHeroes(a_sRoot) &&
        SampleWriteGeometry(a_sRoot, "Remaster\\personnages\\amis\\villageois banquet\\torvik.fbx",
                            [&](oSTriangleMesh& a_rMesh) { SampleBevelledBox(a_rMesh, 0.05f, cBanquet); }) &&
        SampleWriteGeometry(a_sRoot, "Origin\\items\\vieux\\tonneau.fbx",
                            [&](oSTriangleMesh& a_rMesh) { SampleBox(a_rMesh, oCVec3(0.6f, 0.9f, 0.6f), cBarrel); }) &&
        // The ground: earth and moss in the original look, grass in the
        // remaster look.
        SampleWriteGeometry(a_sRoot, "Origin\\decors\\sol\\ground.fbx",
                            [](oSTriangleMesh& a_rMesh)
                            {
                                SampleGround(a_rMesh, oCColor(0.52f, 0.47f, 0.33f, 1.0f),
                                             oCColor(0.36f, 0.42f, 0.24f, 1.0f));
                            },
                            SampleGroundTexture) &&
        SampleWriteGeometry(a_sRoot, "Remaster\\decors\\sol\\ground.fbx",
                            [](oSTriangleMesh& a_rMesh)
                            {
                                SampleGround(a_rMesh, oCColor(0.40f, 0.60f, 0.25f, 1.0f),
                                             oCColor(0.28f, 0.48f, 0.20f, 1.0f));
                            },
                            SampleGroundTexture) &&
        // The shadow spots' disc: eight dark triangles about the origin in
        // the x-y plane, facing +z (the ground's normal once a spot lies).
        SampleWriteGeometry(a_sRoot, oSampleShadowSpotMesh,
                            [](oSTriangleMesh& a_rMesh)
                            {
                                constexpr int iSides = 8;
                                for (int i = 0; i < iSides; ++i)
                                {
                                    const float fA = 6.2831853f * float(i) / float(iSides);
                                    const float fB = 6.2831853f * float(i + 1) / float(iSides);
                                    oSVertex* pV = a_rMesh.AddTriangle(
                                        oCVec3(0.0f, 0.0f, 0.0f), oCVec3(0.5f * std::cos(fA), 0.5f * std::sin(fA), 0.0f),
                                        oCVec3(0.5f * std::cos(fB), 0.5f * std::sin(fB), 0.0f));
                                    for (int k = 0; k < 3; ++k)
                                    {
                                        pV[k].m_v3Normal = oCVec3(0.0f, 0.0f, 1.0f);
                                        pV[k].m_cColor = oCColor(0.06f, 0.07f, 0.08f, 1.0f);
                                    }
                                }
                            }) &&
        // The sky's domes: the same in both looks but for their passes and
        // the remaster look's tint (its display curve lifts the colours).
        SampleWriteGeometry(
            a_sRoot, "Origin\\decors\\ciel\\sky.fbx",
            [](oSTriangleMesh& a_rMesh) { SampleSky(a_rMesh, oCColor(1.0f, 1.0f, 1.0f, 1.0f)); }, SampleSkyTexture,
            true) &&
        SampleWriteGeometry(
            a_sRoot, "Remaster\\decors\\ciel\\sky.fbx",
            [](oSTriangleMesh& a_rMesh) { SampleSky(a_rMesh, oCColor(0.45f, 0.6f, 0.75f, 1.0f)); }, SampleSkyTexture,
            true);
    if (!bMeshes || !oCreateFolderRecursive(oSStringRef(a_sRoot + "Levels\\Game\\"), false))
        return false;
    oCGameLevel oLevel;
    auto* pSettings = oTCreateSerializable<oCQ1RootSettingsGo>();
    pSettings->SetName(oCString("RootSettings"));
    SampleFillRootSettings(*pSettings);
    pSettings->m_pLightSettings.SetPath(oSStringRef(oSampleRootLampTemplate));
    for (oCTGoPtrImpl<oCGameObject>* pHero :
         {&pSettings->m_pHeroSettings1, &pSettings->m_pHeroSettings2, &pSettings->m_pDogSettings})
        pHero->SetPath(oSStringRef(oSampleRootHeroTemplate));
    pSettings->m_pDefaultEnemySettings.SetPath(oSStringRef(oSampleRootEnemyTemplate));
    pSettings->m_pShadowSpotSettings.SetPath(oSStringRef(oSampleRootShadowSpotTemplate));
    oLevel.AddObject(pSettings);
    oSampleAddRootLampTemplate(oLevel);
    oSampleAddRootHeroTemplate(oLevel);
    oSampleAddRootEnemyTemplate(oLevel);
    oSampleAddRootShadowSpotTemplate(oLevel);
    oSampleAddActionEffects(oLevel);
    if (a_pfnAddRootObjects)
        a_pfnAddRootObjects(oLevel);
    // Levels the level manager loads carry an identifier and links (empty
    // here): a file without them is refused when read into a level record.
    // The root level's scope name lets the other levels point at its hero
    // marker.
    oCGameLevelIdentifier oIdentifier;
    oCGameLevelIdentifier oRootIdentifier;
    oRootIdentifier.UiSetShortId(oCString(oSampleRootLevelScope));
    oCGameLevelLinks oLinks;
    if (!oLevel.SaveLevelText(oCString(oSStringRef(a_sRoot + "Levels\\Game\\Game_Root.level.ot")), 0, &oRootIdentifier, &oLinks) ||
        !oCreateFolderRecursive(oSStringRef(a_sRoot + "Levels\\01_Zadaz\\"), false))
        return false;
    // The engine side of legacy level 1 as a whole, which the level's own
    // engine level ("LVL01_SEC00") names among its dependencies, and of its
    // sector 1, which the level flow loads while the sector is in.
    oCGameLevel oWhole;
    SampleLevelLights(oWhole);
    SampleLevelSky(oWhole);
    // An entity spawner, like the sky's: the sector's level stays readable by
    // programs without the entity core.
    SampleWaveArm(oWhole);
    SampleArmMesh(oWhole);
    SampleCueArm(oWhole);
    oSampleAddLevel1Effects(oWhole);
    oCGameLevel oSector;
    SampleSectorObjects(oSector);
    oCGameLevel oCheckpoint;
    SampleWalkCheckpoint(oCheckpoint);
    // The sector brings the agents' test level (oSampleAgentsLevel.cpp), the
    // sample cinematic (oSampleCinematicLevel.cpp), the camera stagings over
    // the walk (oSampleStagingLevel.cpp), the checkpoint, the notes
    // (oSampleEditorLevel.cpp) and the sample scripts
    // (oSampleScriptLevel.cpp), the terrain held in view while T is
    // held (oSampleTerrainLevel.cpp), the chasers (oSampleLevel1Chase.cpp)
    // and the cooked merge-mesh sample
    // (oSampleMergeLevel.cpp, cooked after this level is written) along.
    static const char* const s_apSectorDependencies[] = {
        "01_Zadaz\\LVL01_Agents.level.ot",     "01_Zadaz\\LVL01_Cinematic.level.ot", "01_Zadaz\\LVL01_Cameras.level.ot",
        "01_Zadaz\\LVL01_Checkpoint.level.ot", "01_Zadaz\\LVL01_Notes.level.ot",     "01_Zadaz\\LVL01_Script.level.ot",
        "01_Zadaz\\LVL01_Terrain.level.ot",    "01_Zadaz\\LVL01_Chase.level.ot",     "Merge\\Merge.cooked.level.ot",
    };
    oCGameLevelLinks oSectorLinks;
    for (const char* pDependency : s_apSectorDependencies)
    {
        oCResourceRef oDependency;
        oDependency.Set(oSStringRef("Levels"), oSStringRef(pDependency));
        oSectorLinks.m_vDependencies.Add(oCResourceUniqueId(oDependency));
    }
    oCGameLevelLinks oCheckpointLinks;
    return SampleWriteLevelSounds(a_sRoot) &&
           oCheckpoint.SaveLevelText(oCString(oSStringRef(a_sRoot + "Levels\\01_Zadaz\\LVL01_Checkpoint.level.ot")), 0,
                                     &oIdentifier, &oCheckpointLinks) &&
           oWhole.SaveLevelText(oCString(oSStringRef(a_sRoot + "Levels\\01_Zadaz\\LVL01_All.level.ot")), 0,
                                &oIdentifier, &oLinks) &&
           oSector.SaveLevelText(oCString(oSStringRef(a_sRoot + "Levels\\01_Zadaz\\LVL01_SEC01.level.ot")), 0,
                                 &oIdentifier, &oSectorLinks);
}
