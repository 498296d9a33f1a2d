#include "Engine/Render/Resources/Meshes/oCDecalGo.h"

#include "Common/Files/oCMemoryTextStream.h"
#include "Common/Files/oCTextSaver.h"
#include "Common/Files/oObjectLoadSave.h"
#include "Common/Files/oCDebugDrawFlagsMgr.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Threads/oThread.h"
#include "Engine/Render/Resources/Meshes/oCGraphic3dObject.h"
#include "Engine/Render/Resources/Meshes/oRenderLayerLookup.h"
#include "Engine/Render/Resources/Shaders/oShaderTextureParams.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/World/GameObjects/States/oStandardGoStates.h"
#include "Engine/World/Scene/oCGameScene.h"
#include "Engine/Scene/oGraphAttachActTestKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <cstring>
#include <vector>

namespace
{
constexpr float kHalfPi = 1.5707964f;
// More than the two triangles of a quad.
constexpr std::uint32_t kMany = ~0u;

bool Near(float a_fA, float a_fB)
{
    return std::fabs(a_fA - a_fB) < 1e-4f;
}

// Scene geometry for decals: each surface is a node of the graph with a
// graphic object on a one-buffer geometry filled by the caller.
class oCDecalGoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        oSetMainThreadId(oGetCurrentThreadId());
        oSResourceManager::Get().Start();
    }
    void TearDown() override
    {
        for (auto& pNode : m_vpNodes)
        {
            if (pNode->GetParent())
                ASSERT_TRUE(pNode->GetParent()->RemoveChild(pNode.get()));
            ASSERT_TRUE(pNode->DetachAllObjects());
        }
        m_vpObjects.clear();
        m_vpNodes.clear();
    }

    void AddSurface(const std::function<void(oSTriangleMesh&)>& a_rFill)
    {
        oCTResourcePtr<oCMeshBuffer> pBuffer = oNewDynamicResource(oCMeshBuffer::GetLibrary(), 1);
        oCTResourcePtr<oCMesh> pPart = oNewDynamicResource(oCMesh::GetLibrary(), 0);
        oCTResourcePtr<oCGeometry> pGeometry = oNewDynamicResource(oCGeometry::GetLibrary(), 0);
        ASSERT_TRUE(pBuffer && pPart && pGeometry);
        pBuffer->Lock();
        pBuffer->MarkDirty();
        a_rFill(*pBuffer->GetMesh());
        pBuffer->Unlock();
        pBuffer->UpdateBounds();
        pPart->m_pMeshBuffer.Assign(pBuffer.Get());
        pGeometry->AddMesh(pPart.Get());
        pGeometry->m_b3Bounds = pBuffer->m_b3Bounds;
        auto pObject = std::make_unique<oCGraphic3dObject>();
        pObject->SetGeometry(pGeometry.Get());
        auto pNode = std::make_unique<oCBasic3dGraphNode>();
        ASSERT_NE(pNode->AttachObject(pObject.get()), nullptr);
        ASSERT_TRUE(m_oScene.GetSceneGraph().AddNode(pNode.get()));
        m_vpObjects.push_back(std::move(pObject));
        m_vpNodes.push_back(std::move(pNode));
    }

    // A floor at height a_fY from -5 to 5 on x and z in a_iCells x a_iCells
    // quads, facing up; with a_fBump the odd rows stand a_fBump higher.
    void AddFloor(float a_fY, int a_iCells, float a_fBump = 0.0f)
    {
        AddSurface([=](oSTriangleMesh& a_rMesh) {
            const float fStep = 10.0f / float(a_iCells);
            for (int i = 0; i < a_iCells; ++i)
                for (int j = 0; j < a_iCells; ++j)
                {
                    const float fX = -5.0f + fStep * float(i);
                    const float fZ = -5.0f + fStep * float(j);
                    const float fH = a_fY + ((j % 2) ? a_fBump : 0.0f);
                    const std::uint32_t uFirst = a_rMesh.GetNbVertices();
                    oSVertex* pV = a_rMesh.AppendVertices(4);
                    const oCVec3 av3[4] = {oCVec3(fX, fH, fZ), oCVec3(fX, fH, fZ + fStep),
                                           oCVec3(fX + fStep, fH, fZ + fStep), oCVec3(fX + fStep, fH, fZ)};
                    for (int k = 0; k < 4; ++k)
                    {
                        pV[k].m_v3Position = av3[k];
                        pV[k].m_v3Normal = oCVec3(0.0f, 1.0f, 0.0f);
                        pV[k].m_cColor = oCColor(0.5f, 0.5f, 0.5f, 1.0f);
                    }
                    oSTriangle* pT = a_rMesh.SetNbTriangles(a_rMesh.GetNbTriangles() + 2) + a_rMesh.GetNbTriangles() - 2;
                    pT[0].m_au32[0] = uFirst;
                    pT[0].m_au32[1] = uFirst + 1;
                    pT[0].m_au32[2] = uFirst + 2;
                    pT[1].m_au32[0] = uFirst + 2;
                    pT[1].m_au32[1] = uFirst + 3;
                    pT[1].m_au32[2] = uFirst;
                }
        });
    }

    // A decal standing at height 1 looking down (the default turn).
    static void PlaceAbove(oCDecalGo& a_rDecal)
    {
        a_rDecal.m_v3Position = oCVec3(0.0f, 1.0f, 0.0f);
        a_rDecal.m_fDepth = 2.0f;
    }

    oCGameScene m_oScene;
    std::vector<std::unique_ptr<oCGraphic3dObject>> m_vpObjects;
    std::vector<std::unique_ptr<oCBasic3dGraphNode>> m_vpNodes;
};
} // namespace

// What a decal builds over a floor, by its settings.
TEST_F(oCDecalGoTest, BuildsByItsSettings)
{
    AddFloor(0.0f, 10);
    struct oSCase
    {
        const char* m_szName;
        void (*m_pfnSet)(oCDecalGo&);
        std::uint32_t m_uTriangles;
    };
    const oSCase aCases[] = {
        {"a flat floor becomes one quad", [](oCDecalGo&) {}, 2},
        {"the surface's colours keep the triangles", [](oCDecalGo& r) { r.m_bUseMeshColor = true; }, kMany},
        {"a facing tolerance of pi/2 accepts the floor", [](oCDecalGo& r) { r.m_fAngle = kHalfPi; }, 2},
        {"a facing tolerance of 0 accepts nothing", [](oCDecalGo& r) { r.m_fAngle = 0.0f; }, 0},
        {"a box ending above the floor holds nothing", [](oCDecalGo& r) { r.m_fDepth = 0.5f; }, 0},
        {"a depth of 0 builds nothing", [](oCDecalGo& r) { r.m_fDepth = 0.0f; }, 0},
        {"a size of 0 builds nothing", [](oCDecalGo& r) { r.m_fSize = 0.0f; }, 0},
        {"a rectangle beside the floor holds nothing", [](oCDecalGo& r) { r.m_v3Position.m_fX = 8.0f; }, 0},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_szName);
        oCDecalGo oDecal;
        PlaceAbove(oDecal);
        rCase.m_pfnSet(oDecal);
        oSTriangleMesh oMesh;
        oDecal.BuildDecalMeshFrom(m_oScene.GetSceneGraph().GetRoot(), oMesh);
        if (rCase.m_uTriangles == kMany)
            EXPECT_GT(oMesh.GetNbTriangles(), 2u);
        else
            EXPECT_EQ(rCase.m_uTriangles, oMesh.GetNbTriangles());
        if (rCase.m_uTriangles == kMany)
        {
            // Lifted by the offset, coloured by the surface.
            EXPECT_TRUE(Near(0.05f, oMesh.m_vVertices[0].m_v3Position.m_fY));
            EXPECT_TRUE(Near(0.5f, oMesh.m_vVertices[0].m_cColor.m_fR));
        }
    }
    // A floor that receives no decals gives nothing.
    m_vpObjects[0]->m_bDecalReceiver = false;
    oCDecalGo oDecal;
    PlaceAbove(oDecal);
    oSTriangleMesh oMesh;
    oDecal.BuildDecalMeshFrom(m_oScene.GetSceneGraph().GetRoot(), oMesh);
    EXPECT_EQ(0u, oMesh.GetNbTriangles());
}

// The quad sits on the lifted surface at the rectangle's corners with the
// texture rectangle's coordinates; a smaller texture rectangle halves it.
TEST_F(oCDecalGoTest, QuadCornersAndTextureRectangle)
{
    AddFloor(0.0f, 4);
    struct oSCase
    {
        oCVec2 m_v2UvSize;
        oCVec2 m_v2UvCenter;
        float m_fHalf;
        float m_fUMax;
    };
    const oSCase aCases[] = {
        {oCVec2(1.0f, 1.0f), oCVec2(0.5f, 0.5f), 1.0f, 1.0f},
        {oCVec2(0.5f, 0.5f), oCVec2(0.25f, 0.25f), 0.5f, 0.5f},
    };
    for (const oSCase& rCase : aCases)
    {
        oCDecalGo oDecal;
        PlaceAbove(oDecal);
        oDecal.m_v2UvSize = rCase.m_v2UvSize;
        oDecal.m_v2UvCenter = rCase.m_v2UvCenter;
        oSTriangleMesh oMesh;
        oDecal.BuildDecalMeshFrom(m_oScene.GetSceneGraph().GetRoot(), oMesh);
        ASSERT_EQ(4u, oMesh.GetNbVertices());
        ASSERT_EQ(2u, oMesh.GetNbTriangles());
        float fMaxX = -10.0f;
        float fMaxU = -10.0f;
        float fMinU = 10.0f;
        for (const oSVertex& rVertex : oMesh.m_vVertices)
        {
            EXPECT_TRUE(Near(0.05f, rVertex.m_v3Position.m_fY));
            EXPECT_TRUE(Near(-1.0f, -rVertex.m_v3Normal.m_fY)); // -Z of a decal looking down
            fMaxX = std::max(fMaxX, rVertex.m_v3Position.m_fX);
            fMaxU = std::max(fMaxU, rVertex.m_v2TexCoord.m_fX);
            fMinU = std::min(fMinU, rVertex.m_v2TexCoord.m_fX);
        }
        EXPECT_TRUE(Near(rCase.m_fHalf, fMaxX));
        EXPECT_TRUE(Near(rCase.m_fUMax, fMaxU));
        EXPECT_TRUE(Near(0.0f, fMinU));
    }
}

// Over a bumpy floor the triangles stay, unless a quad is forced.
TEST_F(oCDecalGoTest, BumpsKeepTheTrianglesUnlessAQuadIsForced)
{
    AddFloor(0.0f, 10, 0.3f);
    oCDecalGo oDecal;
    PlaceAbove(oDecal);
    oSTriangleMesh oMesh;
    oDecal.BuildDecalMeshFrom(m_oScene.GetSceneGraph().GetRoot(), oMesh);
    EXPECT_GT(oMesh.GetNbTriangles(), 2u);
    oDecal.m_bForceQuad = true;
    oDecal.BuildDecalMeshFrom(m_oScene.GetSceneGraph().GetRoot(), oMesh);
    ASSERT_EQ(2u, oMesh.GetNbTriangles());
    // Each corner on the lifted surface (a hit) or on the first triangle's
    // plane (a miss): one of the two lifted heights.
    for (const oSVertex& rVertex : oMesh.m_vVertices)
        EXPECT_TRUE(Near(0.05f, rVertex.m_v3Position.m_fY) || Near(0.35f, rVertex.m_v3Position.m_fY))
            << rVertex.m_v3Position.m_fY;
}

// A triangle with one corner within the depth and two beyond it goes in
// whole.
TEST_F(oCDecalGoTest, ATriangleReachingIntoTheBoxGoesInWhole)
{
    AddSurface([](oSTriangleMesh& a_rMesh) {
        oSVertex* pV = a_rMesh.AppendVertices(3);
        pV[0].m_v3Position = oCVec3(0.0f, -0.5f, -0.5f);
        pV[1].m_v3Position = oCVec3(0.5f, -3.0f, 0.5f);
        pV[2].m_v3Position = oCVec3(-0.5f, -3.0f, 0.5f);
        for (int i = 0; i < 3; ++i)
            pV[i].m_v3Normal = oCVec3(0.0f, 1.0f, 0.0f);
        oSTriangle* pT = a_rMesh.SetNbTriangles(1);
        pT->m_au32[0] = 0;
        pT->m_au32[1] = 2;
        pT->m_au32[2] = 1;
    });
    oCDecalGo oDecal;
    PlaceAbove(oDecal);
    oDecal.m_bUseMeshColor = true;
    oSTriangleMesh oMesh;
    oDecal.BuildDecalMeshFrom(m_oScene.GetSceneGraph().GetRoot(), oMesh);
    ASSERT_EQ(1u, oMesh.GetNbTriangles());
    EXPECT_TRUE(Near(-2.95f, oMesh.m_vVertices[1].m_v3Position.m_fY));
}

// A receiver placed just before the decal is built (its node still waits
// for the graph's frame step to compute its world transform, as when both
// come in with one level) is found where it now stands, not where it stood.
TEST_F(oCDecalGoTest, BuildsOnAReceiverMovedSinceTheGraphsLastUpdate)
{
    AddFloor(0.0f, 1);
    m_vpNodes.back()->SetTranslation(oCVec3(20.0f, 0.0f, 0.0f));
    ASSERT_TRUE(m_vpNodes.back()->IsDirty());
    oCDecalGo oDecal;
    PlaceAbove(oDecal);
    oDecal.m_v3Position = oCVec3(20.0f, 1.0f, 0.0f);
    oSTriangleMesh oMesh;
    oDecal.BuildDecalMeshFrom(m_oScene.GetSceneGraph().GetRoot(), oMesh);
    EXPECT_EQ(2u, oMesh.GetNbTriangles());
    oDecal.m_v3Position = oCVec3(0.0f, 1.0f, 0.0f);
    oDecal.BuildDecalMeshFrom(m_oScene.GetSceneGraph().GetRoot(), oMesh);
    EXPECT_EQ(0u, oMesh.GetNbTriangles()) << "nothing is left where the floor stood";
}

namespace
{
// A pipeline with one layer, "Decals": its pass stands for any material.
int s_iDecalsPass = 0;
std::vector<std::string> s_vsLayersAsked;
oCRenderPass* DecalsLayerPass(const oCString& a_rsLayer, const oCMaterial* a_pMaterial)
{
    s_vsLayersAsked.push_back(a_rsLayer.GetText());
    return a_rsLayer.EqualsCStr("Decals") && a_pMaterial != nullptr ? reinterpret_cast<oCRenderPass*>(&s_iDecalsPass)
                                                                     : nullptr;
}
} // namespace

// A decal that names a render layer draws in the current pipeline's layer
// of that name, through its graphic object's override of its one part; a
// name no layer has, or none, leaves it to the default layers (no override
// without a texture).
TEST_F(oCDecalGoTest, DrawsInTheNamedRenderLayerOfTheCurrentPipeline)
{
    AddFloor(0.0f, 1);
    oSetRenderLayerPassLookup(&DecalsLayerPass);
    const struct
    {
        const char* m_pLayer;
        bool m_bInLayer;
    } aCases[] = {{"Decals", true}, {"Sky", false}, {"", false}};
    for (const auto& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pLayer);
        s_vsLayersAsked.clear();
        oCDecalGo oDecal;
        PlaceAbove(oDecal);
        oDecal.m_sLayerName = oCString(rCase.m_pLayer);
        oDecal.SetScene(&m_oScene);
        oDecal.GameRegister();
        oDecal.OnPostGameRegister();
        ASSERT_NE(nullptr, oDecal.GetNode());
        const auto* pObject = dynamic_cast<const oCGraphic3dObject*>(oDecal.GetNode()->GetObjects().GetFirst());
        ASSERT_NE(nullptr, pObject);
        const oCMaterialOverride* pOverride = pObject->m_oOverrides.m_apOverrides[0];
        if (rCase.m_bInLayer)
        {
            ASSERT_NE(nullptr, pOverride);
            EXPECT_EQ(reinterpret_cast<oCRenderPass*>(&s_iDecalsPass), pOverride->m_pRenderPass);
        }
        else
            EXPECT_EQ(nullptr, pOverride);
        EXPECT_EQ(s_vsLayersAsked.size(), rCase.m_pLayer[0] != '\0' ? 1u : 0u) << "asked only for a name";
        oDecal.GameUnregister();
    }
    oSetRenderLayerPassLookup(nullptr);
}

// The made decal material samples the decal's texture: its "u_diffuse"
// parameter holds it (a material made new has no parameter to set), as
// does the override that hands the texture to the material and texture
// pair.
TEST_F(oCDecalGoTest, TheMadeMaterialAndTheOverrideTakeTheTexture)
{
    AddFloor(0.0f, 1);
    oCDecalGo oDecal;
    PlaceAbove(oDecal);
    // A file no archive holds: the library's stand-in texture.
    oDecal.m_rTexture.Set(oSStringRef("Textures"), oSStringRef("Missing.png"));
    oDecal.SetScene(&m_oScene);
    oDecal.GameRegister();
    oCTexture* pTexture = oDecal.m_rTexture.GetResource();
    ASSERT_NE(nullptr, pTexture);
    ASSERT_NE(nullptr, oDecal.GetMaterial());
    auto* pDiffuse =
        dynamic_cast<oCTextureShaderParam*>(oDecal.GetMaterial()->m_oParams.FindParam(oCHashId("u_diffuse")));
    ASSERT_NE(nullptr, pDiffuse);
    EXPECT_EQ(pTexture, pDiffuse->m_tValue.Get());
    const auto* pObject = dynamic_cast<const oCGraphic3dObject*>(oDecal.GetNode()->GetObjects().GetFirst());
    ASSERT_NE(nullptr, pObject);
    oCMaterialOverride* pOverride = pObject->m_oOverrides.m_apOverrides[0];
    ASSERT_NE(nullptr, pOverride);
    auto* pOverrideDiffuse = dynamic_cast<oCTextureShaderParam*>(pOverride->m_oPxParams.FindParam(oCHashId("u_diffuse")));
    ASSERT_NE(nullptr, pOverrideDiffuse);
    EXPECT_EQ(pTexture, pOverrideDiffuse->m_tValue.Get());
    oDecal.GameUnregister();
}

// Registered in a scene: its node shows the built mesh, follows the
// visibility and the moves, and goes at unregistration.
TEST_F(oCDecalGoTest, RegisteredDecalShowsFollowsAndGoes)
{
    AddFloor(0.0f, 4);
    oCDecalGo oDecal;
    PlaceAbove(oDecal);
    oDecal.SetScene(&m_oScene);
    oDecal.GameRegister();
    oDecal.OnPostGameRegister();
    ASSERT_NE(nullptr, oDecal.GetNode());
    ASSERT_NE(nullptr, oDecal.GetShownMesh());
    EXPECT_EQ(2u, oDecal.GetShownMesh()->GetNbTriangles());
    EXPECT_TRUE(oDecal.GetNode()->IsEnabled());
    EXPECT_EQ(1u, oDecal.GetBuildCount());
    ASSERT_NE(nullptr, oDecal.GetMaterial());
    // The made material: blended, on the diffuse vertex-colour shader.
    EXPECT_EQ(std::uint32_t(oBLEND_BLEND), oDecal.GetMaterial()->m_eBlendMode);

    oDecal.Sc_HideDecal();
    EXPECT_FALSE(oDecal.Sc_IsDecalVisible());
    EXPECT_FALSE(oDecal.GetNode()->IsEnabled());
    oDecal.SetPosition(oCVec3(2.0f, 1.0f, 0.0f));
    EXPECT_EQ(2u, oDecal.GetBuildCount());
    EXPECT_FALSE(oDecal.GetNode()->IsEnabled()) << "a hidden decal stays hidden when it is moved";
    oDecal.Sc_Show();
    EXPECT_TRUE(oDecal.GetNode()->IsEnabled());
    oDecal.SetPosition(oCVec3(20.0f, 1.0f, 0.0f));
    EXPECT_FALSE(oDecal.GetNode()->IsEnabled()) << "nothing under it";

    oCDecalGoState oState;
    oDecal.Sc_SetVisible(false);
    oDecal.SaveState(&oState);
    EXPECT_FALSE(oState.m_bVisible);
    oState.m_bVisible = true;
    oDecal.LoadState(&oState);
    EXPECT_TRUE(oDecal.IsVisible());

    oDecal.GameUnregister();
    EXPECT_EQ(nullptr, oDecal.GetNode());
    EXPECT_EQ(nullptr, oDecal.GetShownMesh());
}

// Stored minors: what each holds; 1.8 and 1.9 read the forced quad and drop
// it; a rotation of four zeros reads as no turn.
TEST_F(oCDecalGoTest, ReadsEveryStoredMinor)
{
    oCDecalGo oSource;
    oSource.m_fOffset = 0.2f;
    oSource.m_cColor = oCColor(1.0f, 0.0f, 0.0f, 1.0f);
    oSource.m_fAspect = 2.0f;
    oSource.m_sLayerName = oCString("Decals");
    oSource.m_v2UvSize = oCVec2(0.5f, 0.5f);
    oSource.m_bForceQuad = true;
    oSource.m_v2UvCenter = oCVec2(0.25f, 0.75f);
    oSource.m_rMaterial.Set(oSStringRef("Materials"), oSStringRef("Decal"));
    oCString sText;
    ASSERT_TRUE(SaveToText(&oSource, sText));
    const std::string sCurrent = sText.GetText();
    const std::string sClass = "oCDecalGo[8369232](1.13)";
    ASSERT_NE(std::string::npos, sCurrent.find(sClass)) << sCurrent;
    {
        oCDecalGo oRead;
        ASSERT_TRUE(LoadFromText(sText, &oRead)) << sCurrent;
        EXPECT_TRUE(oRead.m_bForceQuad);
        EXPECT_EQ(0.75f, oRead.m_v2UvCenter.m_fY);
        EXPECT_STREQ("Decal", oRead.m_rMaterial.GetPath().GetText());
        EXPECT_STREQ("Decals", oRead.m_sLayerName.GetText());
        EXPECT_FALSE(oRead.HasStoredMesh());
    }

    // The body after the game object's part, as written at 1.13: position
    // (lines 0-2), size, texture (4-5), rotation (6-9), depth, angle (0-11),
    // offset, colour (13-16), mesh colour, rebuild, aspect (to 19), layer
    // (20), store flag (21), stored mesh flag (22), the three node flags
    // (23-25), uv size (26-27), forced quad (28), uv centre (29-30),
    // material (31-32).
    std::vector<std::string> vsLines;
    const std::size_t uOpen = sCurrent.find("{\n") + 2;
    const std::size_t uClose = sCurrent.rfind("}\n");
    std::size_t uAt = uOpen;
    while (uAt < uClose)
    {
        const std::size_t uEnd = sCurrent.find('\n', uAt);
        vsLines.push_back(sCurrent.substr(uAt, uEnd - uAt + 1));
        uAt = uEnd + 1;
    }
    const std::size_t uObjectLines = vsLines.size() - 33;
    auto Body = [&](const std::vector<std::pair<std::size_t, std::size_t>>& a_Ranges) {
        std::string s;
        for (std::size_t i = 0; i < uObjectLines; ++i)
            s += vsLines[i];
        for (const auto& rRange : a_Ranges)
            for (std::size_t i = rRange.first; i < rRange.second; ++i)
                s += vsLines[uObjectLines + i];
        return s;
    };
    auto Text = [&](int a_iMinor, const std::string& a_sBody) {
        std::string s = sCurrent.substr(0, uOpen) + a_sBody + sCurrent.substr(uClose);
        s.replace(s.find(sClass), sClass.size(), "oCDecalGo[8369232](1." + std::to_string(a_iMinor) + ")");
        return oCString(s.c_str());
    };
    struct oSCase
    {
        int m_iMinor;
        std::vector<std::pair<std::size_t, std::size_t>> m_Ranges;
        float m_fOffset;
        float m_fAspect;
        float m_fUvSize;
        float m_fUvCenterY;
    };
    const oSCase aCases[] = {
        {0, {{0, 12}}, 0.05f, 1.0f, 1.0f, 0.5f},
        {4, {{0, 20}}, 0.2f, 2.0f, 1.0f, 0.5f},
        {8, {{0, 21}, {22, 29}}, 0.2f, 2.0f, 0.5f, 0.5f},
        {9, {{0, 21}, {22, 31}}, 0.2f, 2.0f, 0.5f, 0.75f},
        {10, {{0, 21}, {22, 31}}, 0.2f, 2.0f, 0.5f, 0.75f},
        {12, {{0, 33}}, 0.2f, 2.0f, 0.5f, 0.75f},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE("minor " + std::to_string(rCase.m_iMinor));
        oCDecalGo oRead;
        ASSERT_TRUE(LoadFromText(Text(rCase.m_iMinor, Body(rCase.m_Ranges)), &oRead));
        EXPECT_EQ(rCase.m_fOffset, oRead.m_fOffset);
        EXPECT_EQ(rCase.m_fAspect, oRead.m_fAspect);
        EXPECT_EQ(rCase.m_fUvSize, oRead.m_v2UvSize.m_fX);
        EXPECT_EQ(rCase.m_fUvCenterY, oRead.m_v2UvCenter.m_fY);
        EXPECT_EQ(rCase.m_iMinor >= 10, oRead.m_bForceQuad);
    }

    // Four zeros for the rotation.
    std::string sZero = sCurrent;
    const std::size_t uRotation = sZero.find("f|(null)=0.707106769");
    ASSERT_NE(std::string::npos, uRotation) << sZero;
    sZero.replace(uRotation, std::strlen("f|(null)=0.707106769"), "f|(null)=0");
    const std::size_t uW = sZero.find("f|(null)=0.707106769");
    ASSERT_NE(std::string::npos, uW);
    sZero.replace(uW, std::strlen("f|(null)=0.707106769"), "f|(null)=0");
    oCDecalGo oZero;
    ASSERT_TRUE(LoadFromText(oCString(sZero.c_str()), &oZero));
    EXPECT_EQ(1.0f, oZero.GetRotation().m_fW);
}

// A cooked file carries the built mesh, welded: a floor of two triangles
// sharing an edge is stored with four vertices; the loaded decal shows it
// without walking the scene.
TEST_F(oCDecalGoTest, CookedFilesCarryTheWeldedMesh)
{
    AddSurface([](oSTriangleMesh& a_rMesh) {
        oSVertex* pV = a_rMesh.AppendVertices(6);
        const oCVec3 av3[6] = {oCVec3(-2.0f, 0.0f, -2.0f), oCVec3(-2.0f, 0.0f, 2.0f), oCVec3(2.0f, 0.0f, 2.0f),
                               oCVec3(2.0f, 0.0f, 2.0f),   oCVec3(2.0f, 0.0f, -2.0f), oCVec3(-2.0f, 0.0f, -2.0f)};
        for (int i = 0; i < 6; ++i)
        {
            pV[i].m_v3Position = av3[i];
            pV[i].m_v3Normal = oCVec3(0.0f, 1.0f, 0.0f);
        }
        oSTriangle* pT = a_rMesh.SetNbTriangles(2);
        for (std::uint32_t i = 0; i < 6; ++i)
            pT[i / 3].m_au32[i % 3] = i;
    });
    oCDecalGo oDecal;
    PlaceAbove(oDecal);
    oDecal.m_bUseMeshColor = true; // keeps the triangles
    oDecal.SetScene(&m_oScene);
    oDecal.GameRegister();
    oDecal.OnPostGameRegister();
    ASSERT_EQ(6u, oDecal.GetShownMesh()->GetNbVertices());

    oCMemoryTextStream oStream;
    oCTextSaver oSaver;
    oSaver.SetCooked(true);
    ASSERT_TRUE(oSaver.WriteHeader(oStream) && oSaver.Process(&oDecal, "Object"));
    oDecal.GameUnregister();
    const oCString sCooked = std::move(oStream.Text);
    EXPECT_NE(nullptr, std::strstr(sCooked.GetText(), "//FLAG:Cooked=1"));

    oCDecalGo oRead;
    ASSERT_TRUE(LoadFromText(sCooked, &oRead)) << sCooked.GetText();
    ASSERT_TRUE(oRead.HasStoredMesh());
    EXPECT_EQ(4u, oRead.GetStoredMesh().GetNbVertices());
    EXPECT_EQ(2u, oRead.GetStoredMesh().GetNbTriangles());

    // Shown as stored even where the scene holds nothing.
    oCGameScene oEmpty;
    oRead.SetScene(&oEmpty);
    oRead.GameRegister();
    oRead.OnPostGameRegister();
    EXPECT_EQ(2u, oRead.GetShownMesh()->GetNbTriangles());
    oRead.SetPosition(oCVec3(1.0f, 1.0f, 0.0f));
    EXPECT_EQ(2u, oRead.GetShownMesh()->GetNbTriangles()) << "a stored mesh is not rebuilt by moves";
    oRead.GameUnregister();
    EXPECT_FALSE(oRead.HasStoredMesh());

    // A stored mesh indexing past its vertices is dropped: the decal builds.
    std::string sBad = sCooked.GetText();
    const std::string sIndices = "u|(null)=2\nu|(null)=3\nu|(null)=0\n";
    const std::size_t uIndices = sBad.find(sIndices);
    ASSERT_NE(std::string::npos, uIndices) << sBad;
    sBad.replace(uIndices, sIndices.size(), "u|(null)=2\nu|(null)=9\nu|(null)=0\n");
    oCDecalGo oBad;
    ASSERT_TRUE(LoadFromText(oCString(sBad.c_str()), &oBad));
    EXPECT_FALSE(oBad.HasStoredMesh());
    oBad.SetScene(&m_oScene);
    oBad.GameRegister();
    oBad.OnPostGameRegister();
    EXPECT_EQ(2u, oBad.GetShownMesh()->GetNbTriangles());
    oBad.GameUnregister();
}

namespace
{
// Records the drawer's calls by kind, with what tells them apart.
class oCDecalDrawRecorder : public oIDebugDrawer
{
public:
    void DrawLine(const oCVec3& a_v3From, const oCVec3& a_v3To, const oCColor&, float) override
    {
        m_vsCalls.push_back("line " + Length(a_v3From, a_v3To));
    }
    void DrawLineStrip(const oCVec3*, uint32_t a_uCount, const oCColor&, float) override
    {
        m_vsCalls.push_back("strip " + std::to_string(a_uCount));
    }
    void DrawSphere(const oCVec3&, float, const oCColor&) override { m_vsCalls.push_back("sphere"); }
    void DrawHeadedArrow(const oCVec3& a_v3From, const oCVec3& a_v3To, float, const oCColor& a_cColor,
                         float) override
    {
        m_vsCalls.push_back("arrow " + Length(a_v3From, a_v3To) + (a_cColor.m_fR == 1.0f ? " drawing" : " altered"));
    }
    void DrawPlacedBox(const oCVec3& a_v3Min, const oCVec3& a_v3Max, const oCMatrix4&, const oCColor&) override
    {
        m_vsCalls.push_back("box " + Length(a_v3Min, a_v3Max));
    }
    void DrawConvexPolygon(const oCVec3*, uint32_t a_uCount, const oCColor&, float, bool a_bFilled) override
    {
        m_vsCalls.push_back("polygon " + std::to_string(a_uCount) + (a_bFilled ? " filled" : " outline"));
    }
    void DrawLabel(const char* a_szText, const oCVec3& a_v3Position, float a_fSize, const oCColor& a_cColor) override
    {
        const bool bWhite = a_cColor.m_fR == 1.0f && a_cColor.m_fG == 1.0f && a_cColor.m_fB == 1.0f;
        m_vsCalls.push_back(std::string("label ") + a_szText + " at y " + Fixed(a_v3Position.m_fY) + " size " +
                            Fixed(a_fSize) + (bWhite ? " white" : " coloured"));
    }
    void DrawTriangleList(const oSVertex* a_pVertices, uint32_t a_uCount, bool, float) override
    {
        m_vsCalls.push_back("triangles " + std::to_string(a_uCount) + " at y " +
                            Fixed(a_uCount ? a_pVertices[0].m_v3Position.m_fY : 0.0f));
    }

    std::vector<std::string> m_vsCalls;

private:
    static std::string Fixed(float a_fValue)
    {
        char acText[32];
        std::snprintf(acText, sizeof acText, "%.2f", a_fValue);
        return acText;
    }
    static std::string Length(const oCVec3& a_v3A, const oCVec3& a_v3B)
    {
        const oCVec3 v3D = a_v3B - a_v3A;
        return Fixed(std::sqrt(v3D.m_fX * v3D.m_fX + v3D.m_fY * v3D.m_fY + v3D.m_fZ * v3D.m_fZ));
    }
};
} // namespace

// The editor drawing by the draw request's flags and "Mesh Wireframe": a
// registered decal of size 1 (a 2 x 2 rectangle) and depth 2 over a floor.
TEST_F(oCDecalGoTest, EditorDrawingByFlags)
{
    AddFloor(0.0f, 4);
    oCDebugDrawFlagsMgr oFlags;
    oFlags.RegisterFlag(oCDecalGo::WireframeDebugFlagId, "Mesh Wireframe", "Editor").m_bActive = false;
    oCDecalGo oDecal;
    PlaceAbove(oDecal);
    oDecal.SetScene(&m_oScene);
    oDecal.GameRegister();
    oDecal.OnPostGameRegister();
    ASSERT_NE(nullptr, oDecal.GetShownMesh());
    ASSERT_EQ(2u, oDecal.GetShownMesh()->GetNbTriangles());

    const std::vector<std::string> vsArrows = {"arrow 2.00 drawing", "arrow 0.60 drawing"};
    const std::vector<std::string> vsFull = {
        "arrow 2.00 drawing", "arrow 0.60 drawing", "arrow 2.00 altered", "arrow 0.60 altered",
        "polygon 4 outline",  "box 3.46",
        // A quarter against the decal's Z (it looks down): 1.25 high.
        "label 2 tris at y 1.25 size 1.00 white", "triangles 6 at y 0.05"};
    struct oSCase
    {
        const char* m_szName;
        std::uint8_t m_u8DrawBounds, m_u8Selected, m_u8Edited;
        bool m_bWireframe;
        std::vector<std::string> m_vsCalls;
    };
    const oSCase aCases[] = {
        {"no flags", 0, 0, 0, true, vsArrows},
        {"being edited", 0, 0, 1, true, {"arrow 2.00 drawing", "arrow 0.60 drawing", "line 2.00", "line 2.00"}},
        {"being edited wins over selected", 0, 1, 1, true,
         {"arrow 2.00 drawing", "arrow 0.60 drawing", "line 2.00", "line 2.00"}},
        {"first flag, wireframe off", 1, 0, 0, false, vsArrows},
        {"first flag, wireframe on", 1, 0, 0, true, vsFull},
        {"second flag, wireframe on", 0, 1, 0, true, vsFull},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_szName);
        ASSERT_TRUE(oFlags.SetFlagEnabled(oCDecalGo::WireframeDebugFlagId, rCase.m_bWireframe));
        oSDebugDrawContext oOptions;
        oOptions.m_u8DrawBounds = rCase.m_u8DrawBounds;
        oOptions.m_u8Selected = rCase.m_u8Selected;
        oOptions.m_u8Edited = rCase.m_u8Edited;
        oOptions.m_cColor = oCColor(1.0f, 0.0f, 0.0f, 1.0f);
        oCDecalDrawRecorder oRecorder;
        oDecal.DebugDraw(oRecorder, oOptions);
        EXPECT_EQ(rCase.m_vsCalls, oRecorder.m_vsCalls);
    }
    oDecal.GameUnregister();

    // Not registered: no mesh, "0 tris" and no wire.
    oSDebugDrawContext oOptions;
    oOptions.m_u8Selected = 1;
    oOptions.m_cColor = oCColor(1.0f, 0.0f, 0.0f, 1.0f);
    oCDecalDrawRecorder oRecorder;
    oDecal.DebugDraw(oRecorder, oOptions);
    ASSERT_EQ(7u, oRecorder.m_vsCalls.size());
    EXPECT_EQ("label 0 tris at y 1.25 size 1.00 white", oRecorder.m_vsCalls.back());
}

// The decal's node and object hang in the scene's graph, whose listeners may
// delete them as they enter it, and whose end deletes them: the decal forgets
// them, and what follows (built, shown, unregistered twice) neither uses nor
// deletes again what went.
TEST_F(oCDecalGoTest, WhatAListenerOrTheGraphsEndDeletedIsForgotten)
{
    struct oSCase
    {
        const char* m_pWhat;
        bool m_bNodeStands;
    };
    const oSCase aCases[] = {
        {"removes the node from its parent", true},
        {"adds another object to the node", true},
        {"deletes the object", true},
        {"deletes the node", false},
        {"rebuilds the node in its storage", false},
        {"destroys the scene", false},
        {"the scene ends after the registration", false},
    };
    for (const oSCase& c : aCases)
    {
        const std::string sWhat = c.m_pWhat;
        auto* pScene = new oCGameScene();
        oCBasic3dGraphNode* pRebuilt = nullptr;
        oCGraphic3dObject* pAdded = nullptr;
        oSActAtAttach oListener;
        if (sWhat != "the scene ends after the registration")
            oListener.m_fnAct = [&](oI3dObject& a_rObject)
            { oActOnAttachedObject(sWhat, a_rObject, pScene, pAdded, pRebuilt); };
        pScene->GetSceneGraph().AddListener(&oListener, &oSActAtAttach::Hear);
        {
            oCDecalGo oDecal;
            PlaceAbove(oDecal);
            oDecal.SetScene(pScene);
            oDecal.GameRegister();
            EXPECT_FALSE(oListener.m_fnAct) << sWhat << ": the listener was told";
            if (sWhat == "the scene ends after the registration")
            {
                ASSERT_NE(nullptr, oDecal.GetNode()) << sWhat;
                delete pScene;
                pScene = nullptr;
            }
            if (!pScene)
                oDecal.SetScene(nullptr);
            EXPECT_EQ(c.m_bNodeStands, oDecal.GetNode() != nullptr) << sWhat;
            if (pRebuilt)
                EXPECT_NE(pRebuilt, oDecal.GetNode()) << sWhat;
            oDecal.OnPostGameRegister();
            oDecal.Sc_HideDecal();
            oDecal.Sc_ShowDecal();
            oDecal.GameUnregister();
            EXPECT_EQ(nullptr, oDecal.GetNode()) << sWhat;
            oDecal.GameUnregister();
        }
        if (pScene)
            EXPECT_EQ(0u, pScene->GetSceneGraph().GetRoot().GetChildren().GetCount()) << sWhat;
        delete pRebuilt;
        delete pScene;
        // The teardown detaches every object of its node: one another
        // attached is left to it.
        delete pAdded;
    }
}
