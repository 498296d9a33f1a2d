// Mesh buffers and tanks drawn through GL on the offscreen driver: a few
// small draws with a program of the test's own, read back where it matters.
#include "Engine/Render/Gl/oCGlSimpleProgram.h"
#include "Engine/Render/Gl/oCGlslRenderModule.h"
#include "Engine/Render/Gl/oSGlMeshBuffers.h"

#include "Common/Files/oISerializable.h"
#include "Engine/Render/Module/oCLeastRenderModule.h"
#include "Engine/Render/Pipeline/oSDrawItem.h"
#include "Engine/Render/Pipeline/oSRenderViewContext.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Meshes/oCMeshBuffer.h"
#include "Engine/Render/Resources/Meshes/oCSkeleton.h"
#include "Engine/Scene/oCVertexLayers.h"
#include "Engine/Scene/oSTriangleMesh.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Vfx/oCParticleTank.h"
#include "Engine/Vfx/oCTrailTank.h"
#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/Vfx/Particles/oCPartHolder3dObject.h"
#include "Engine/Vfx/Particles/oI3dBillboardParticleRenderer.h"
#include "Engine/Vfx/Particles/oI3dMeshParticleRenderer.h"

#include "oGlTestContext.h"
#include "oGlslTestSupport.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace
{
// A linked program of a vertex and a fragment source (0 when either fails).
GLuint MeshDrawTestProgram(const char* a_pVertex, const char* a_pFragment)
{
    oCGlSimpleProgram oProgram;
    return oProgram.Create(a_pVertex, a_pFragment) ? oProgram.Detach() : 0;
}

const char* const kpMeshDrawFragment = "#version 330\nin vec4 vColor;\nout vec4 oColor;\n"
                                       "void main() { oColor = vColor; }\n";
// Vertex colours, instanced world matrices and bone matrices, each used so
// the driver keeps it.
const char* const kpMeshDrawVertex =
    "#version 330\n"
    "in vec3 position; in vec4 inColor; in vec4 inSkinWeights; in vec4 inSkinIndices; in mat4 world;\n"
    "uniform mat4 boneMatrix[64]; uniform int mode;\n"
    "out vec4 vColor;\n"
    "void main() {\n"
    "  vec4 p = vec4(position, 1.0);\n"
    "  if (mode == 1) p = world * p;\n"
    "  if (mode == 2) p = boneMatrix[int(inSkinIndices.x)] * p * inSkinWeights.x;\n"
    "  gl_Position = p; vColor = inColor; gl_PointSize = 1.0;\n"
    "}\n";
// No colour input: every fragment green.
const char* const kpMeshDrawPlainVertex = "#version 330\nin vec3 position; out vec4 vColor;\n"
                                          "void main() { gl_Position = vec4(position, 1.0); vColor = vec4(0, 1, 0, 1); }\n";

class MeshDrawing : public oCGlContextTest
{
protected:
    void SetUp() override
    {
        oCGlContextTest::SetUp();
        m_oModule.OnRenderingStarted();
        glViewport(0, 0, 64, 64);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        // Left by earlier tests of the shared context (immediate draw states).
        glDisable(GL_ALPHA_TEST);
        glDisable(GL_SCISSOR_TEST);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }
    void TearDown() override
    {
        oglUseProgram(0);
        m_oModule.ReleaseMeshBuffer(&m_oBuffer);
        m_oModule.OnRenderingStopping();
        m_oModule.Shutdown();
    }
    // A full-window square of two triangles in one colour.
    void FillSquare(const oCColor& a_cColor)
    {
        oSTriangleMesh* pMesh = m_oBuffer.GetMesh();
        pMesh->Reset();
        oSVertex* pVertices = pMesh->AddQuadVertices();
        const float afCorners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        for (int i = 0; i < 4; ++i)
        {
            pVertices[i].m_v3Position = oCVec3(afCorners[i][0], afCorners[i][1], 0.0f);
            pVertices[i].m_cColor = a_cColor;
        }
    }
    // The square skinned whole to one bone of a mesh of the given bone
    // names, uploaded; the test program made current (0 when it fails).
    GLuint SkinToOneBone(std::initializer_list<const char*> a_lNames, uint8_t a_u8Bone)
    {
        oSTriangleMesh* pMesh = m_oBuffer.GetMesh();
        for (const char* pName : a_lNames)
            pMesh->m_vsBoneNames.Add(oCString(pName));
        oCSkinningVertexLayer* pSkin = pMesh->AddSkinningLayer();
        if (pSkin == nullptr)
            return 0;
        for (uint32_t i = 0; i < 4; ++i)
            pSkin->m_vElements[i].SetSingleBone(a_u8Bone);
        if (!m_oModule.CreateMeshBuffer(&m_oBuffer))
            return 0;
        const GLuint uProgram = MeshDrawTestProgram(kpMeshDrawVertex, kpMeshDrawFragment);
        oglUseProgram(uProgram);
        return uProgram;
    }
    uint32_t CentrePixel()
    {
        uint8_t au8[4] = {};
        glReadPixels(32, 32, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, au8);
        return uint32_t(au8[0]) << 16 | uint32_t(au8[1]) << 8 | au8[2];
    }
    oCGlslRenderModule m_oModule;
    oCMeshBuffer m_oBuffer;
};
} // namespace

TEST(MeshDrawingTables, IndexWidthsAndClamps)
{
    struct Case
    {
        uint32_t vertices, quads, meshBytes, tankBytes;
    };
    const Case aCases[] = {{3, 1, 2, 2}, {65534, 16383, 2, 2}, {65535, 16384, 4, 4}, {80000, 20000, 4, 4}};
    for (const Case& c : aCases)
    {
        EXPECT_EQ(oGlMeshIndexSize(c.vertices), c.meshBytes) << c.vertices;
        EXPECT_EQ(oGlTankIndexSize(c.quads), c.tankBytes) << c.quads;
    }
    EXPECT_EQ(oCGlslRenderModule::kuMaxInstances, 4096u);
    EXPECT_EQ(oCGlslRenderModule::kuMaxBones, 64u);
    const struct
    {
        float in;
        int16_t out;
    } aSnorm[] = {{1.0f, 32767}, {-1.0f, -32767}, {0.5f, 16383}, {2.0f, 32767}, {-7.0f, -32767}};
    for (const auto& c : aSnorm)
        EXPECT_EQ(oFloatToSnorm16(c.in), c.out) << c.in;
}

TEST(MeshDrawingTables, WithoutGlEntryPointsNothingIsUploaded)
{
    const PFNGLGENBUFFERSPROC pfnSaved = oglGenBuffers;
    oglGenBuffers = nullptr;
    oCGlslRenderModule oModule;
    oCMeshBuffer oBuffer;
    oBuffer.GetMesh()->AddQuadVertices();
    EXPECT_FALSE(oModule.CreateMeshBuffer(&oBuffer));
    EXPECT_EQ(oBuffer.m_pDeviceData, nullptr);
    oCParticleTank oTank;
    oTank.m_voParticles.Add(oSParticle());
    oTank.m_uRecordCount = oTank.m_uQuadCount = 1;
    oSDrawItem oItem;
    oItem.m_pTank = &oTank;
    oModule.DrawRenderItem(&oItem, nullptr, nullptr);
    EXPECT_EQ(oTank.m_pDeviceData, nullptr);
    oglGenBuffers = pfnSaved;
}

TEST_F(MeshDrawing, VertexColouredSquareAndAProgramWithoutColourInput)
{
    FillSquare(oCColor(1.0f, 0.0f, 0.0f, 1.0f));
    ASSERT_TRUE(m_oModule.CreateMeshBuffer(&m_oBuffer));
    oCMaterial oMaterial;
    oSDrawItem oItem;
    oItem.m_pMeshBuffer = &m_oBuffer;
    oItem.m_pMaterial = &oMaterial;
    const GLuint uColour = MeshDrawTestProgram(kpMeshDrawVertex, kpMeshDrawFragment);
    const GLuint uPlain = MeshDrawTestProgram(kpMeshDrawPlainVertex, kpMeshDrawFragment);
    ASSERT_NE(uColour, 0u);
    ASSERT_NE(uPlain, 0u);

    oglUseProgram(uColour);
    m_oModule.DrawRenderItem(&oItem, nullptr, nullptr);
    EXPECT_EQ(CentrePixel(), 0xFF0000u);
    EXPECT_EQ(m_oModule.GetLastDraw().m_uMode, uint32_t(GL_TRIANGLES));
    EXPECT_EQ(m_oModule.GetLastDraw().m_uCount, 6u);
    EXPECT_EQ(m_oModule.GetLastDraw().m_uIndexType, uint32_t(GL_UNSIGNED_SHORT));

    oglUseProgram(uPlain);
    m_oModule.DrawRenderItem(&oItem, nullptr, nullptr);
    EXPECT_EQ(CentrePixel(), 0x00FF00u);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    // Without a program the triangle mesh is drawn in immediate mode.
    oglUseProgram(0);
    FillSquare(oCColor(0.0f, 0.0f, 1.0f, 1.0f));
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    m_oModule.DrawRenderItem(&oItem, nullptr, nullptr);
    EXPECT_EQ(CentrePixel(), 0x0000FFu);
    oglDeleteProgram(uColour);
    oglDeleteProgram(uPlain);
}

// A mesh fed its plain vertices, then the 80-byte form (a layer added), then
// plain again, draws its colour and UV each time: the vertex arrays follow
// the stream's form.
TEST_F(MeshDrawing, VertexArraysFollowTheVertexStreamsForm)
{
    // Green and blue from the UV; UV2, tangent and binormal (zero unless a
    // layer gives them) added in.
    const char* const pUvVertex =
        "#version 330\nin vec3 position; in vec4 inColor; in vec2 inUVs; in vec2 inUV2s; in vec3 inTangent;\n"
        "in vec3 inBinormal; out vec4 vColor;\n"
        "void main() { gl_Position = vec4(position, 1.0);\n"
        "  float fExtra = inUV2s.x + inUV2s.y + length(inTangent) + length(inBinormal);\n"
        "  vColor = vec4(inColor.r, inUVs.x + fExtra, inUVs.y + fExtra, 1.0); }\n";
    FillSquare(oCColor(1.0f, 0.0f, 0.0f, 1.0f));
    for (oSVertex& rVertex : m_oBuffer.GetMesh()->m_vVertices)
        rVertex.m_v2TexCoord = oCVec2(0.0f, 1.0f);
    oCMaterial oMaterial;
    oMaterial.m_bVertexColors = true;
    oSDrawItem oItem;
    oItem.m_pMeshBuffer = &m_oBuffer;
    oItem.m_pMaterial = &oMaterial;
    const GLuint uProgram = MeshDrawTestProgram(pUvVertex, kpMeshDrawFragment);
    ASSERT_NE(uProgram, 0u);
    for (const char* pName : {"inUVs", "inUV2s", "inTangent", "inBinormal"})
        ASSERT_GE(oglGetAttribLocation(uProgram, pName), 0) << pName;
    oglUseProgram(uProgram);
    const auto Draw = [&]
    {
        EXPECT_TRUE(m_oModule.CreateMeshBuffer(&m_oBuffer));
        glClear(GL_COLOR_BUFFER_BIT);
        m_oModule.DrawRenderItem(&oItem, nullptr, nullptr);
        return CentrePixel();
    };
    EXPECT_EQ(Draw(), 0xFF00FFu);
    auto* pUv1 = static_cast<oCVec2VertexLayer*>(oCreateSerializable(oCVec2VertexLayer::GetStaticMetaClass()));
    pUv1->m_sName = oCString("uv1");
    pUv1->Resize(4);
    for (uint32_t i = 0; i < 4; ++i)
        pUv1->m_vElements[i] = oCVec2(1.0f, 0.0f);
    m_oBuffer.GetMesh()->AddLayer(pUv1);
    EXPECT_EQ(Draw(), 0xFFFF00u) << "the layer's UV";
    m_oBuffer.GetMesh()->RemoveLayer("uv1");
    EXPECT_EQ(Draw(), 0xFF00FFu) << "the vertices' UV again";
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    oglDeleteProgram(uProgram);
}

// A mesh uploaded again (as a mesh rebuilt every frame is) keeps its device
// record and draws its new vertices, whether their count stays or changes;
// its buffers become dynamic.
TEST_F(MeshDrawing, ARebuiltMeshDrawsItsNewVertices)
{
    FillSquare(oCColor(1.0f, 0.0f, 0.0f, 1.0f));
    ASSERT_TRUE(m_oModule.CreateMeshBuffer(&m_oBuffer));
    m_oBuffer.m_uUploadedVertexCount = m_oBuffer.m_oParts.GetVertexCount();
    m_oBuffer.m_uUploadedTriangleCount = m_oBuffer.m_oParts.GetTriangleCount();
    const void* pRecord = m_oBuffer.m_pDeviceData;
    oCMaterial oMaterial;
    oMaterial.m_bVertexColors = true;
    oSDrawItem oItem;
    oItem.m_pMeshBuffer = &m_oBuffer;
    oItem.m_pMaterial = &oMaterial;
    const GLuint uProgram = MeshDrawTestProgram(kpMeshDrawVertex, kpMeshDrawFragment);
    ASSERT_NE(uProgram, 0u);
    oglUseProgram(uProgram);
    m_oModule.DrawRenderItem(&oItem, nullptr, nullptr);
    EXPECT_EQ(CentrePixel(), 0xFF0000u);

    // The same count, the vertices changed.
    FillSquare(oCColor(0.0f, 0.0f, 1.0f, 1.0f));
    m_oBuffer.m_uChangeMask = oCMeshBuffer::ChangeVertices;
    ASSERT_TRUE(m_oModule.CreateMeshBuffer(&m_oBuffer));
    EXPECT_EQ(m_oBuffer.m_pDeviceData, pRecord);
    EXPECT_TRUE(static_cast<const oSGlMeshBuffers*>(pRecord)->m_oVertices.m_bDynamic);
    glClear(GL_COLOR_BUFFER_BIT);
    m_oModule.DrawRenderItem(&oItem, nullptr, nullptr);
    EXPECT_EQ(CentrePixel(), 0x0000FFu);

    // Another count: a triangle over the left half only.
    oSTriangleMesh* pMesh = m_oBuffer.GetMesh();
    pMesh->Reset();
    pMesh->SetNbVertices(3);
    const float afCorners[3][2] = {{-1, -1}, {0, -1}, {-1, 1}};
    for (int i = 0; i < 3; ++i)
    {
        pMesh->m_vVertices[i].m_v3Position = oCVec3(afCorners[i][0], afCorners[i][1], 0.0f);
        pMesh->m_vVertices[i].m_cColor = oCColor(0.0f, 1.0f, 0.0f, 1.0f);
    }
    pMesh->SetNbTriangles(1);
    pMesh->m_vTriangles[0] = oSTriangle{{0, 1, 2}};
    m_oBuffer.m_uChangeMask = 0xFFFFFFFFu;
    ASSERT_TRUE(m_oModule.CreateMeshBuffer(&m_oBuffer));
    glClear(GL_COLOR_BUFFER_BIT);
    m_oModule.DrawRenderItem(&oItem, nullptr, nullptr);
    EXPECT_EQ(m_oModule.GetLastDraw().m_uCount, 3u);
    uint8_t au8[4] = {};
    glReadPixels(8, 16, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, au8);
    EXPECT_EQ(au8[1], 255) << "inside the new triangle";
    EXPECT_EQ(CentrePixel(), 0u) << "the old square is gone";
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    oglDeleteProgram(uProgram);
}

// Small static meshes move into the module's store at their first draw and
// draw from their own ranges of it: side by side, after a freed range is
// reused, after the store grew (its bytes copied over), and instanced. A
// rebuilt mesh leaves it for buffers of its own; a large one never enters;
// the store's buffers go with its last mesh.
TEST_F(MeshDrawing, SmallStaticMeshesDrawFromTheSharedStore)
{
    const GLuint uProgram = MeshDrawTestProgram(kpMeshDrawVertex, kpMeshDrawFragment);
    ASSERT_NE(uProgram, 0u);
    oglUseProgram(uProgram);
    oCMaterial oMaterial;
    oMaterial.m_bVertexColors = true;
    // A full-height band of the window's width [a_fLeft, a_fLeft + 2/3] in
    // the first four of a_uVertices vertices (the others unused).
    const auto Band = [](oCMeshBuffer& a_rBuffer, float a_fLeft, const oCColor& a_cColor, uint32_t a_uVertices)
    {
        oSTriangleMesh* pMesh = a_rBuffer.GetMesh();
        pMesh->Reset();
        oSVertex* pVertices = pMesh->SetNbVertices(a_uVertices);
        const float afCorners[4][2] = {{a_fLeft, -1}, {a_fLeft + 2.0f / 3.0f, -1}, {a_fLeft + 2.0f / 3.0f, 1}, {a_fLeft, 1}};
        for (int i = 0; i < 4; ++i)
        {
            pVertices[i].m_v3Position = oCVec3(afCorners[i][0], afCorners[i][1], 0.0f);
            pVertices[i].m_cColor = a_cColor;
        }
        oSTriangle* pTriangles = pMesh->SetNbTriangles(2);
        pTriangles[0] = oSTriangle{{0, 1, 2}};
        pTriangles[1] = oSTriangle{{0, 2, 3}};
    };
    const auto Record = [](const oCMeshBuffer& a_rBuffer)
    { return static_cast<const oSGlMeshBuffers*>(a_rBuffer.m_pDeviceData); };
    const auto Draw = [&](oCMeshBuffer& a_rBuffer, uint32_t a_uInstances = 0)
    {
        oSDrawItem oItem;
        oItem.m_pMeshBuffer = &a_rBuffer;
        oItem.m_pMaterial = &oMaterial;
        oItem.m_uInstanceCount = a_uInstances;
        m_oModule.DrawRenderItem(&oItem, nullptr, nullptr);
    };
    const auto Pixel = [](int a_iX)
    {
        uint8_t au8[4] = {};
        glReadPixels(a_iX, 32, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, au8);
        return uint32_t(au8[0]) << 16 | uint32_t(au8[1]) << 8 | au8[2];
    };

    oCMeshBuffer aBands[3];
    const oCColor acColors[3] = {oCColor(1, 0, 0, 1), oCColor(0, 1, 0, 1), oCColor(0, 0, 1, 1)};
    for (int i = 0; i < 3; ++i)
    {
        Band(aBands[i], -1.0f + float(i) * 2.0f / 3.0f, acColors[i], 4);
        ASSERT_TRUE(m_oModule.CreateMeshBuffer(&aBands[i]));
        EXPECT_FALSE(Record(aBands[i])->m_bInStore) << "only a draw moves a mesh into the store";
    }
    const auto DrawBands = [&]
    {
        glClear(GL_COLOR_BUFFER_BIT);
        for (oCMeshBuffer& rBand : aBands)
            Draw(rBand);
        return std::vector<uint32_t>{Pixel(10), Pixel(32), Pixel(54)};
    };
    EXPECT_EQ(DrawBands(), (std::vector<uint32_t>{0xFF0000u, 0x00FF00u, 0x0000FFu}));
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_TRUE(Record(aBands[i])->m_bInStore);
        EXPECT_EQ(Record(aBands[i])->m_uStoreVertex, uint32_t(i) * 4);
        EXPECT_EQ(Record(aBands[i])->m_uStoreIndex, uint32_t(i) * 6);
        EXPECT_FALSE(Record(aBands[i])->m_oVertices.HasName());
    }
    EXPECT_EQ(m_oModule.GetLastDraw().m_uCount, 6u);
    EXPECT_EQ(m_oModule.GetLastDraw().m_uIndexType, uint32_t(GL_UNSIGNED_SHORT));
    EXPECT_EQ(m_oModule.GetMeshStore()->m_uMeshes, 3u);
    // The store's vertex array stays bound after a plain stored draw: an
    // upload in between (its index buffer bound and unbound) must not take
    // the store's index buffer from it.
    oCMeshBuffer oUploaded;
    Band(oUploaded, 2.0f, oCColor(1, 1, 1, 1), 4);
    ASSERT_TRUE(m_oModule.CreateMeshBuffer(&oUploaded));
    EXPECT_EQ(DrawBands(), (std::vector<uint32_t>{0xFF0000u, 0x00FF00u, 0x0000FFu}));
    EXPECT_TRUE(m_oModule.ReleaseMeshBuffer(&oUploaded));

    // The middle band freed and made again in yellow takes the freed range.
    ASSERT_TRUE(m_oModule.ReleaseMeshBuffer(&aBands[1]));
    Band(aBands[1], -1.0f / 3.0f, oCColor(1, 1, 0, 1), 4);
    ASSERT_TRUE(m_oModule.CreateMeshBuffer(&aBands[1]));
    EXPECT_EQ(DrawBands(), (std::vector<uint32_t>{0xFF0000u, 0xFFFF00u, 0x0000FFu}));
    EXPECT_EQ(Record(aBands[1])->m_uStoreVertex, 4u);

    // Five meshes of 4,000 vertices outgrow the first storage; the bands'
    // bytes move with it.
    oCMeshBuffer aLarge[5];
    for (oCMeshBuffer& rLarge : aLarge)
    {
        Band(rLarge, 2.0f, oCColor(1, 1, 1, 1), 4000); // outside the window
        ASSERT_TRUE(m_oModule.CreateMeshBuffer(&rLarge));
        Draw(rLarge);
        EXPECT_TRUE(Record(rLarge)->m_bInStore);
    }
    EXPECT_GT(m_oModule.GetMeshStore()->m_uVertexCapacity, 20000u);
    EXPECT_EQ(DrawBands(), (std::vector<uint32_t>{0xFF0000u, 0xFFFF00u, 0x0000FFu}));
    // Instanced (identity world matrices, mode 0 ignores them) from the store.
    glClear(GL_COLOR_BUFFER_BIT);
    Draw(aBands[2], 3);
    EXPECT_EQ(m_oModule.GetLastDraw().m_uInstances, 3u);
    EXPECT_EQ(Pixel(54), 0x0000FFu);

    // Uploaded again with nothing changed: it stays in the store.
    aBands[2].m_uUploadedVertexCount = 4;
    aBands[2].m_uUploadedTriangleCount = 2;
    aBands[2].m_uChangeMask = 0;
    ASSERT_TRUE(m_oModule.CreateMeshBuffer(&aBands[2]));
    EXPECT_TRUE(Record(aBands[2])->m_bInStore);

    // Rebuilt: buffers of its own again, dynamic, the new colour drawn.
    Band(aBands[0], -1.0f, oCColor(1, 0, 1, 1), 4);
    ASSERT_TRUE(m_oModule.CreateMeshBuffer(&aBands[0]));
    EXPECT_FALSE(Record(aBands[0])->m_bInStore);
    EXPECT_TRUE(Record(aBands[0])->m_oVertices.m_bDynamic);
    EXPECT_EQ(DrawBands(), (std::vector<uint32_t>{0xFF00FFu, 0xFFFF00u, 0x0000FFu}));
    EXPECT_FALSE(Record(aBands[0])->m_bInStore) << "a dynamic mesh stays out";

    // A mesh of more vertices than the store takes keeps its buffers.
    oCMeshBuffer oHuge;
    Band(oHuge, -1.0f, oCColor(0, 1, 1, 1), oSGlMeshStore::kuMaxMeshVertices + 1);
    ASSERT_TRUE(m_oModule.CreateMeshBuffer(&oHuge));
    glClear(GL_COLOR_BUFFER_BIT);
    Draw(oHuge);
    EXPECT_FALSE(Record(oHuge)->m_bInStore);
    EXPECT_EQ(Pixel(10), 0x00FFFFu);

    // The store's GL buffers go with its last mesh.
    const oSGlMeshStore* pStore = m_oModule.GetMeshStore();
    ASSERT_TRUE(pStore->m_oVertices.HasName());
    for (oCMeshBuffer* pBuffer : {&aBands[1], &aBands[2], &aLarge[0], &aLarge[1], &aLarge[2], &aLarge[3], &aLarge[4]})
        EXPECT_TRUE(m_oModule.ReleaseMeshBuffer(pBuffer));
    EXPECT_EQ(pStore->m_uMeshes, 0u);
    EXPECT_FALSE(pStore->m_oVertices.HasName());
    EXPECT_FALSE(pStore->m_oIndices.HasName());
    EXPECT_EQ(pStore->m_uVertexEnd, 0u);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    oglDeleteProgram(uProgram);
}

TEST_F(MeshDrawing, InstancesAreCappedAndBonesLimitedTo64)
{
    FillSquare(oCColor(1.0f, 1.0f, 0.0f, 1.0f));
    const GLuint uProgram = SkinToOneBone({"b0"}, 0);
    ASSERT_NE(uProgram, 0u);

    oCMaterial oMaterial;
    std::vector<oCMatrix4> vWorld(5000);
    oSDrawItem oItem;
    oItem.m_pMeshBuffer = &m_oBuffer;
    oItem.m_pMaterial = &oMaterial;
    oItem.m_uInstanceCount = 5000;
    oItem.m_pTransform = vWorld.data();
    oglUniform1i(oglGetUniformLocation(uProgram, "mode"), 1);
    m_oModule.DrawRenderItem(&oItem, nullptr, nullptr);
    EXPECT_EQ(m_oModule.GetLastDraw().m_uInstances, 4096u);
    EXPECT_EQ(m_oModule.GetInstanceBuffer(0).m_uUsed, 4096u * 64u);
    EXPECT_EQ(CentrePixel(), 0xFFFF00u);

    // 80 bones: 64 matrices reach "boneMatrix"; bone 0 halves the square.
    std::vector<oCMatrix4> vBones(80);
    vBones[0].At(0, 0) = 0.1f;
    vBones[0].At(1, 1) = 0.1f;
    oItem.m_uInstanceCount = 0;
    oItem.m_uBoneCount = 80;
    oItem.m_pm4Bones = vBones.data();
    glClear(GL_COLOR_BUFFER_BIT);
    oglUniform1i(oglGetUniformLocation(uProgram, "mode"), 2);
    m_oModule.DrawRenderItem(&oItem, nullptr, nullptr);
    EXPECT_EQ(m_oModule.GetLastDraw().m_uBoneMatrices, 64u);
    EXPECT_EQ(CentrePixel(), 0xFFFF00u);
    uint8_t au8Corner[4] = {};
    glReadPixels(2, 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, au8Corner);
    EXPECT_EQ(au8Corner[0], 0) << "the skinned square is a tenth of the window";
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    oglDeleteProgram(uProgram);
}

// An item with fewer bones than its mesh: the matrices of the mesh's other
// bones are the identity, not whatever an earlier draw left in the
// program's array.
TEST_F(MeshDrawing, BonesPastTheItemsOnesDrawAsBound)
{
    FillSquare(oCColor(1.0f, 0.0f, 1.0f, 1.0f));
    const GLuint uProgram = SkinToOneBone({"b0", "b1", "b2"}, 2);
    ASSERT_NE(uProgram, 0u);
    oglUniform1i(oglGetUniformLocation(uProgram, "mode"), 2);
    // A matrix that folds everything away, left in entry 2 by hand.
    const float afZero[16] = {};
    oglUniformMatrix4fv(oglGetUniformLocation(uProgram, "boneMatrix[2]"), 1, GL_FALSE, afZero);
    oCMaterial oMaterial;
    oCMatrix4 m4Bone;
    oSDrawItem oItem;
    oItem.m_pMeshBuffer = &m_oBuffer;
    oItem.m_pMaterial = &oMaterial;
    oItem.m_uBoneCount = 1;
    oItem.m_pm4Bones = &m4Bone;
    glClear(GL_COLOR_BUFFER_BIT);
    m_oModule.DrawRenderItem(&oItem, nullptr, nullptr);
    EXPECT_EQ(m_oModule.GetLastDraw().m_uBoneMatrices, 3u);
    EXPECT_EQ(CentrePixel(), 0xFF00FFu);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    oglDeleteProgram(uProgram);
}

TEST_F(MeshDrawing, SkinnedItemsDrawWithTheirBonesInverseBindThenPose)
{
    // The square's left corners follow mesh bone 0 ("l"), its right ones
    // mesh bone 1 ("r"); the skeleton lists "r" first, so the map swaps them.
    FillSquare(oCColor(0.0f, 1.0f, 1.0f, 1.0f));
    oSTriangleMesh* pMesh = m_oBuffer.GetMesh();
    pMesh->m_vsBoneNames.Add(oCString("l"));
    pMesh->m_vsBoneNames.Add(oCString("r"));
    oCSkinningVertexLayer* pSkin = pMesh->AddSkinningLayer();
    for (uint32_t i = 0; i < 4; ++i)
        pSkin->m_vElements[i].SetSingleBone(pMesh->m_vVertices[i].m_v3Position.m_fX < 0.0f ? 0 : 1);
    ASSERT_TRUE(m_oModule.CreateMeshBuffer(&m_oBuffer));
    oCSkeleton oSkeleton;
    for (const char* pName : {"r", "l"})
    {
        oCBone& rBone = oSkeleton.AddBone(oCString(pName));
        oCMatrix4 m4;
        m4.SetTranslation(oCVec3(pName[0] == 'r' ? 1.0f : -1.0f, 0.0f, 0.0f));
        rBone.SetLocalMatrix(m4);
        rBone.ComputeModelFromLocal();
        rBone.ComputeInverseBind();
    }
    oSkeleton.Rebuild();
    const int32_t aiMap[2] = {1, 0};
    // The pose keeps "l" where it was bound and moves "r" to the middle.
    oCMatrix4 am4Pose[2];
    am4Pose[1].SetTranslation(oCVec3(-1.0f, 0.0f, 0.0f));
    const GLuint uProgram = MeshDrawTestProgram(kpMeshDrawVertex, kpMeshDrawFragment);
    ASSERT_NE(uProgram, 0u);
    oglUseProgram(uProgram);
    oglUniform1i(oglGetUniformLocation(uProgram, "mode"), 2);
    oCMaterial oMaterial;
    oSDrawItem oItem;
    oItem.m_pMeshBuffer = &m_oBuffer;
    oItem.m_pMaterial = &oMaterial;
    oItem.m_uBoneCount = 2;
    oItem.m_piBoneIndices = aiMap;
    oItem.m_pm4Bones = am4Pose;
    oItem.m_pSkeleton = &oSkeleton;
    const auto Pixel = [](int a_iX) {
        uint8_t au8[4] = {};
        glReadPixels(a_iX, 32, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, au8);
        return uint32_t(au8[0]) << 16 | uint32_t(au8[1]) << 8 | au8[2];
    };
    struct oSCase
    {
        const char* m_pName;
        float m_fRightX;   // where "r" stands
        int32_t m_iUnbound; // a mesh bone mapped to no skeleton bone, or -1
        uint32_t m_uLeft, m_uRight;
    };
    const oSCase aCases[] = {
        {"the right half folds onto the middle", 0.0f, -1, 0x00FFFFu, 0u},
        {"the bind pose covers the window", 1.0f, -1, 0x00FFFFu, 0x00FFFFu},
        {"an unmapped bone draws as bound", 0.0f, 1, 0x00FFFFu, 0x00FFFFu},
    };
    for (const oSCase& rCase : aCases)
    {
        am4Pose[0].SetTranslation(oCVec3(rCase.m_fRightX, 0.0f, 0.0f));
        int32_t aiCaseMap[2] = {aiMap[0], aiMap[1]};
        if (rCase.m_iUnbound >= 0)
            aiCaseMap[rCase.m_iUnbound] = -1;
        oItem.m_piBoneIndices = aiCaseMap;
        glClear(GL_COLOR_BUFFER_BIT);
        m_oModule.DrawRenderItem(&oItem, nullptr, nullptr);
        EXPECT_EQ(m_oModule.GetLastDraw().m_uBoneMatrices, 2u) << rCase.m_pName;
        EXPECT_EQ(Pixel(16), rCase.m_uLeft) << rCase.m_pName;
        EXPECT_EQ(Pixel(48), rCase.m_uRight) << rCase.m_pName;
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    oglDeleteProgram(uProgram);
}

TEST_F(MeshDrawing, WideMeshesTakeThirtyTwoBitIndicesAndPointMeshesDrawPoints)
{
    oSTriangleMesh* pMesh = m_oBuffer.GetMesh();
    pMesh->SetNbVertices(65534);
    pMesh->SetNbTriangles(1);
    pMesh->m_vTriangles[0] = oSTriangle{{0, 1, 65533}};
    ASSERT_TRUE(m_oModule.CreateMeshBuffer(&m_oBuffer));
    oSGlMeshBuffers* pDevice = static_cast<oSGlMeshBuffers*>(m_oBuffer.m_pDeviceData);
    ASSERT_NE(pDevice, nullptr);
    EXPECT_TRUE(pDevice->m_oIndices16.HasName());
    EXPECT_FALSE(pDevice->m_oIndices32.HasName());

    // One more vertex: 32-bit indices, and the 16-bit buffer is gone.
    pMesh->SetNbVertices(65535);
    ASSERT_TRUE(m_oModule.CreateMeshBuffer(&m_oBuffer));
    EXPECT_FALSE(pDevice->m_oIndices16.HasName());
    EXPECT_TRUE(pDevice->m_oIndices32.HasName());

    const GLuint uProgram = MeshDrawTestProgram(kpMeshDrawVertex, kpMeshDrawFragment);
    oglUseProgram(uProgram);
    oSDrawItem oItem;
    oItem.m_pMeshBuffer = &m_oBuffer;
    m_oModule.DrawRenderItem(&oItem, nullptr, nullptr);
    EXPECT_EQ(m_oModule.GetLastDraw().m_uIndexType, uint32_t(GL_UNSIGNED_INT));

    pMesh->SetNbTriangles(0);
    pMesh->SetNbVertices(10);
    ASSERT_TRUE(m_oModule.CreateMeshBuffer(&m_oBuffer));
    m_oModule.DrawRenderItem(&oItem, nullptr, nullptr);
    EXPECT_EQ(m_oModule.GetLastDraw().m_uMode, uint32_t(GL_POINTS));
    EXPECT_EQ(m_oModule.GetLastDraw().m_uCount, 10u);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    oglDeleteProgram(uProgram);

    // Skinning asked for without a "skinning" layer fails the upload.
    pMesh->m_vsBoneNames.Add(oCString("b0"));
    EXPECT_FALSE(m_oModule.CreateMeshBuffer(&m_oBuffer));
}

TEST_F(MeshDrawing, TanksDrawQuadsAndReuseThemWhileTheViewHolds)
{
    oCParticleTank oTank;
    ASSERT_TRUE(m_oModule.CreateParticleTank(&oTank));
    for (int i = 0; i < 20000; ++i)
    {
        oSParticle oParticle;
        oParticle.m_fLife = 1.0f;
        oParticle.m_fSubImage = FLT_MAX;
        oParticle.m_oColor = oCColor(0.0f, 1.0f, 1.0f, 1.0f);
        oParticle.m_v3Position = oCVec3(0.0f, 0.0f, i == 0 ? 0.0f : -10.0f); // all but one off screen
        oParticle.m_v2Size = oCVec2(0.5f, 0.5f);
        oTank.m_voParticles.Add(oParticle);
    }
    oTank.m_uRecordCount = oTank.m_uQuadCount = 20000;
    oTank.m_uRebuildMode = oITank::RebuildOnChangeOrTurn;
    oTank.m_fRebuildThreshold = 0.1f;
    oSDrawItem oItem;
    oItem.m_pTank = &oTank;
    oSRenderViewContext oContext; // camera at the origin looking along its third axis
    const GLuint uProgram = MeshDrawTestProgram(kpMeshDrawVertex, kpMeshDrawFragment);
    oglUseProgram(uProgram);
    oglUniform1i(oglGetUniformLocation(uProgram, "mode"), 0);

    m_oModule.DrawRenderItem(&oItem, nullptr, &oContext);
    EXPECT_TRUE(m_oModule.GetLastDraw().m_bRebuilt);
    EXPECT_EQ(m_oModule.GetLastDraw().m_uCount, 120000u);
    EXPECT_EQ(m_oModule.GetLastDraw().m_uIndexType, uint32_t(GL_UNSIGNED_INT));
    EXPECT_EQ(CentrePixel(), 0x00FFFFu);
    oSGlTankBuffers* pDevice = static_cast<oSGlTankBuffers*>(oTank.m_pDeviceData);
    const uint32_t uHalf = pDevice->m_uHalf;

    // A small turn keeps the quads; a larger one builds the other half.
    oContext.m_m4Camera.At(1, 0) = 0.05f;
    m_oModule.DrawRenderItem(&oItem, nullptr, &oContext);
    EXPECT_FALSE(m_oModule.GetLastDraw().m_bRebuilt);
    EXPECT_EQ(pDevice->m_uHalf, uHalf);
    oContext.m_m4Camera.At(1, 0) = 0.2f;
    m_oModule.DrawRenderItem(&oItem, nullptr, &oContext);
    EXPECT_TRUE(m_oModule.GetLastDraw().m_bRebuilt);
    EXPECT_NE(pDevice->m_uHalf, uHalf);

    // A singular item matrix draws nothing.
    oItem.m_m4World.At(0, 0) = 0.0f;
    oItem.m_m4World.At(1, 1) = 0.0f;
    glClear(GL_COLOR_BUFFER_BIT);
    m_oModule.DrawRenderItem(&oItem, nullptr, &oContext);
    EXPECT_EQ(CentrePixel(), 0u);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_TRUE(m_oModule.ReleaseParticleTank(&oTank));
    EXPECT_EQ(oTank.m_pDeviceData, nullptr);
    oglDeleteProgram(uProgram);
}

TEST_F(MeshDrawing, SimpleProgramDrawsClientArraysAndRefusesBadSources)
{
    oCGlSimpleProgram oProgram;
    EXPECT_FALSE(oProgram.Create("#version 330\nthis is not glsl", kpMeshDrawFragment));
    EXPECT_FALSE(oProgram.IsValid());
    const char* pVertex = "#version 330\nin vec2 vPosition; in vec4 vColor; uniform mat4 m4transform; out vec4 vC;\n"
                          "void main() { gl_Position = m4transform * vec4(vPosition, 0.0, 1.0); vC = vColor; }\n";
    const char* pFragment = "#version 330\nin vec4 vC; out vec4 o;\nvoid main() { o = vC; }\n";
    ASSERT_TRUE(oProgram.Create(pVertex, pFragment));
    EXPECT_GE(oProgram.m_iPosition, 0);
    EXPECT_GE(oProgram.m_iColor, 0);
    EXPECT_GE(oProgram.m_iTransform, 0);
    EXPECT_EQ(oProgram.m_iTexCoord, -1);
    const float afPositions[] = {-1, -1, 3, -1, -1, 3};
    const float afColors[] = {1, 0, 1, 1, 1, 0, 1, 1, 1, 0, 1, 1};
    oProgram.DrawTriangles(2, afPositions, 3, afColors, nullptr);
    EXPECT_EQ(CentrePixel(), 0xFF00FFu);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// Through a shader variant made current by the module: the attribute
// locations come from the variant's program record.
TEST_F(oCGlslModuleTest, MeshBufferDrawsThroughTheCurrentVariant)
{
    oSShaderVariantKey oKey;
    oKey.Set(oEShaderVariantField::UserFlags0, 1); // blue
    oCShaderVariant* pVariant = MakeVariant("Flat", oKey.GetValue());
    ASSERT_TRUE(m_pModule->CreateShaderVariant(pVariant));
    oCMeshBuffer oBuffer;
    oSTriangleMesh* pMesh = oBuffer.GetMesh();
    oSVertex* pVertices = pMesh->AddQuadVertices();
    const float afCorners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int i = 0; i < 4; ++i)
        pVertices[i].m_v3Position = oCVec3(afCorners[i][0], afCorners[i][1], 0.0f);
    ASSERT_TRUE(m_pModule->CreateMeshBuffer(&oBuffer));
    oSDrawItem oItem;
    oItem.m_pMeshBuffer = &oBuffer;

    ClearTarget();
    m_pModule->UseShaderVariant(pVariant);
    m_pModule->DrawRenderItem(&oItem, nullptr, nullptr);
    m_pModule->UnuseShaderVariant(pVariant);
    EXPECT_EQ(ReadPixel(32, 32), 0x0000FFFFu);
    EXPECT_EQ(m_pModule->GetLastDraw().m_uCount, 6u);
    EXPECT_TRUE(m_pModule->ReleaseMeshBuffer(&oBuffer));
}

namespace
{
// Mesh buffers whose device objects outlive, or are outlived by, the module
// that made them, with other modules current in between.
class MeshRecords : public oCGlContextTest
{
protected:
    static void FillTriangle(oCMeshBuffer& a_rBuffer)
    {
        oSTriangleMesh* pMesh = a_rBuffer.GetMesh();
        pMesh->Reset();
        oSVertex* pVertices = pMesh->SetNbVertices(3);
        pVertices[1].m_v3Position = oCVec3(1.0f, 0.0f, 0.0f);
        pVertices[2].m_v3Position = oCVec3(0.0f, 1.0f, 0.0f);
        pMesh->SetNbTriangles(1)[0] = oSTriangle{{0, 1, 2}};
    }
    static GLuint VertexName(const oCMeshBuffer& a_rBuffer)
    {
        const auto* pDevice = static_cast<const oSGlMeshBuffers*>(a_rBuffer.m_pDeviceData);
        return pDevice != nullptr ? GLuint(pDevice->m_oVertices.m_iName) : 0;
    }
    // Bytes of a GL vertex buffer as the driver holds them.
    static void ReadBuffer(GLuint a_uName, uint32_t a_uOffset, uint32_t a_uBytes, void* a_pOut)
    {
        static const auto s_pfnGetBufferSubData =
            reinterpret_cast<PFNGLGETBUFFERSUBDATAPROC>(SDL_GL_GetProcAddress("glGetBufferSubData"));
        oglBindBuffer(GL_ARRAY_BUFFER, a_uName);
        s_pfnGetBufferSubData(GL_ARRAY_BUFFER, a_uOffset, a_uBytes, a_pOut);
        oglBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    static bool IsBuffer(GLuint a_uName)
    {
        static const auto s_pfnIsBuffer = reinterpret_cast<PFNGLISBUFFERPROC>(SDL_GL_GetProcAddress("glIsBuffer"));
        return s_pfnIsBuffer(a_uName) == GL_TRUE;
    }
};
} // namespace

TEST_F(MeshRecords, ABufferIsReleasedThroughTheModuleThatMadeItsDeviceObject)
{
    auto pMaker = std::make_unique<oCGlslRenderModule>();
    oCMeshBuffer oBuffer;
    FillTriangle(oBuffer);
    ASSERT_TRUE(oILibrary::CreateOnGpu(&oBuffer));
    EXPECT_EQ(oBuffer.m_pDeviceModule, pMaker.get());
    EXPECT_EQ(pMaker->GetMeshRecordCount(), 1u);
    const GLuint uName = VertexName(oBuffer);
    ASSERT_NE(uName, 0u);
    {
        // A module that keeps no GL objects is current at the release.
        oCLeastRenderModule oOther;
        ASSERT_EQ(oIRenderModule::GetInstance(), &oOther);
        EXPECT_TRUE(oILibrary::DropFromGpu(&oBuffer));
        EXPECT_EQ(oBuffer.m_pDeviceData, nullptr);
        EXPECT_EQ(oBuffer.m_pDeviceModule, nullptr);
        EXPECT_EQ(pMaker->GetMeshRecordCount(), 0u);
    }

    // Uploaded by the maker, then again while another GLSL module is current:
    // the maker frees its own object first.
    ASSERT_TRUE(pMaker->CreateMeshBuffer(&oBuffer));
    oCGlslRenderModule oSecond;
    ASSERT_TRUE(oILibrary::CreateOnGpu(&oBuffer));
    EXPECT_EQ(oBuffer.m_pDeviceModule, &oSecond);
    EXPECT_EQ(pMaker->GetMeshRecordCount(), 0u);
    EXPECT_EQ(oSecond.GetMeshRecordCount(), 1u);
    EXPECT_TRUE(pMaker->ReleaseMeshBuffer(&oBuffer)) << "handed on to the second module";
    EXPECT_EQ(oSecond.GetMeshRecordCount(), 0u);

    // Nothing of the first upload outlives the end of rendering.
    pMaker->OnRenderingStopping();
    oSecond.OnRenderingStopping();
    EXPECT_FALSE(IsBuffer(uName));
}

TEST_F(MeshRecords, AModuleEndingFirstFreesItsObjectsAndTheNextOneRestoresThem)
{
    oCMeshBuffer oBuffer;
    FillTriangle(oBuffer);
    {
        oCGlslRenderModule oMaker;
        ASSERT_TRUE(oILibrary::CreateOnGpu(&oBuffer));
        ASSERT_NE(oBuffer.m_pDeviceData, nullptr);
    }
    EXPECT_EQ(oBuffer.m_pDeviceData, nullptr);
    EXPECT_EQ(oBuffer.m_pDeviceModule, nullptr);
    EXPECT_EQ(oBuffer.m_uApiObjectCreated, 0u);
    EXPECT_TRUE(oBuffer.m_bApiObjectLost);

    oCGlslRenderModule oNext;
    ASSERT_TRUE(oBuffer.RestoreApiObject());
    EXPECT_EQ(oBuffer.m_pDeviceModule, &oNext);
    EXPECT_FALSE(oBuffer.m_bApiObjectLost);
    EXPECT_TRUE(oILibrary::DropFromGpu(&oBuffer));
    EXPECT_EQ(oNext.GetMeshRecordCount(), 0u);
}

TEST_F(MeshRecords, ABufferEndingFirstLeavesNothingInItsModule)
{
    oCGlslRenderModule oMaker;
    GLuint uName = 0;
    {
        oCMeshBuffer oBuffer;
        FillTriangle(oBuffer);
        ASSERT_TRUE(oILibrary::CreateOnGpu(&oBuffer));
        uName = VertexName(oBuffer);
        EXPECT_EQ(oMaker.GetMeshRecordCount(), 1u);
    }
    EXPECT_EQ(oMaker.GetMeshRecordCount(), 0u);
    oMaker.OnRenderingStopping();
    EXPECT_FALSE(IsBuffer(uName));
}

// Tank device objects whose module ends before the tank, or which go while
// another module is current: each is given back by the module that made it,
// so none is left to leak.
TEST_F(MeshRecords, TankObjectsGoBackToTheModuleThatMadeThem)
{
    // A holder made while a module lives (its dynamic tank is made on the
    // device at once) and freed after the module ended.
    oCPartHolder3dObject* pHolder = nullptr;
    GLuint uName = 0;
    {
        oCGlslRenderModule oMaker;
        oMaker.OnRenderingStarted();
        pHolder = new oCPartHolder3dObject();
        const auto* pDevice = static_cast<const oSGlTankBuffers*>(pHolder->GetTank().m_pDeviceData);
        ASSERT_NE(pDevice, nullptr);
        EXPECT_EQ(pHolder->GetTank().m_pDeviceModule, &oMaker);
        EXPECT_EQ(oMaker.GetTankRecordCount(), 1u);
        GLuint uBuffer = 0;
        oglGenBuffers(1, &uBuffer);
        const_cast<oSGlTankBuffers*>(pDevice)->m_aHalves[0].m_oVertices.m_iName = int32_t(uBuffer);
        uName = uBuffer;
        oMaker.OnRenderingStopping();
        EXPECT_FALSE(IsBuffer(uName)) << "given back while the context is current";
    }
    EXPECT_EQ(pHolder->GetTank().m_pDeviceData, nullptr);
    EXPECT_EQ(pHolder->GetTank().m_pDeviceModule, nullptr);
    EXPECT_EQ(pHolder->GetTank().m_uApiObjectCreated, 0u);
    EXPECT_TRUE(pHolder->GetTank().m_bApiObjectLost);
    delete pHolder;
    oCParticleTank::GetLibrary().FreeReleaseQueue();

    // Tanks that go while another module is current, or while their maker
    // still lives: nothing stays listed in the maker.
    {
        oCGlslRenderModule oMaker;
        pHolder = new oCPartHolder3dObject();
        auto* pTrail = new oCTrailTank();
        ASSERT_TRUE(oMaker.CreateTrailTank(pTrail));
        EXPECT_EQ(oMaker.GetTankRecordCount(), 2u);
        {
            oCLeastRenderModule oOther;
            delete pHolder;
            oCParticleTank::GetLibrary().FreeReleaseQueue();
            EXPECT_EQ(oMaker.GetTankRecordCount(), 1u);
            // A second GLSL module drawing the trail makes its own object.
            oCGlslRenderModule oSecond;
            ASSERT_TRUE(oSecond.CreateTrailTank(pTrail));
            EXPECT_EQ(pTrail->m_pDeviceModule, &oSecond);
            EXPECT_EQ(oMaker.GetTankRecordCount(), 0u);
            EXPECT_EQ(oSecond.GetTankRecordCount(), 1u);
            delete pTrail;
            EXPECT_EQ(oSecond.GetTankRecordCount(), 0u);
        }
    }
}

TEST_F(MeshRecords, ARebuiltMeshKeepsItsBuffersAndAReusedObjectNoStaleStream)
{
    oCGlslRenderModule oModule;
    oCMeshBuffer oFirst;
    FillTriangle(oFirst);
    ASSERT_TRUE(oILibrary::CreateOnGpu(&oFirst));
    const GLuint uName = VertexName(oFirst);

    // Unlock updates the device object in place: the same GL buffer is
    // refilled (made dynamic, under its name).
    oFirst.Lock();
    oFirst.GetMesh()->m_vVertices[2].m_v3Position = oCVec3(0.0f, 2.0f, 0.0f);
    oFirst.MarkDirty();
    oFirst.Unlock();
    EXPECT_EQ(VertexName(oFirst), uName);
    float afPosition[3] = {};
    ReadBuffer(uName, 2 * sizeof(oSVertex), sizeof(afPosition), afPosition);
    EXPECT_EQ(afPosition[1], 2.0f);

    // A mesh with a blind stream and skin, released; the next mesh has
    // neither and must not be fed the old streams.
    oSTriangleMesh* pMesh = oFirst.GetMesh();
    pMesh->m_vsBoneNames.Add(oCString("b0"));
    pMesh->AddSkinningLayer();
    auto* pBlind = static_cast<oCVec4VertexLayer*>(oCreateSerializable(oCVec4VertexLayer::GetStaticMetaClass()));
    pBlind->m_sName = oCString("blind0");
    pBlind->Resize(3);
    pMesh->AddLayer(pBlind);
    oFirst.MarkDirty();
    ASSERT_TRUE(oModule.CreateMeshBuffer(&oFirst));
    const auto* pDevice = static_cast<const oSGlMeshBuffers*>(oFirst.m_pDeviceData);
    ASSERT_TRUE(pDevice->m_oBlind.HasName());
    ASSERT_TRUE(pDevice->m_oSkin.HasName());
    EXPECT_TRUE(oILibrary::DropFromGpu(&oFirst));

    oCMeshBuffer oSecond;
    FillTriangle(oSecond);
    ASSERT_TRUE(oILibrary::CreateOnGpu(&oSecond));
    EXPECT_EQ(oSecond.m_pDeviceData, pDevice) << "the freed object is reused";
    EXPECT_FALSE(pDevice->m_oBlind.HasName());
    EXPECT_FALSE(pDevice->m_oSkin.HasName());
    EXPECT_EQ(pDevice->m_uIndexCount, 3u);
    EXPECT_TRUE(oILibrary::DropFromGpu(&oSecond));
    oModule.OnRenderingStopping();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

// A draw uploads at most 64 bone matrices: the skin stream of a mesh of 80
// bones names none past them. An influence on a later bone is dropped and
// the vertex's other weights carry its share; a vertex with no influence
// left weighs nothing.
TEST_F(MeshRecords, TheSkinStreamOfAMeshOfMoreBonesNamesOnlyTheUploadedOnes)
{
    oCGlslRenderModule oModule;
    oCMeshBuffer oBuffer;
    FillTriangle(oBuffer);
    oSTriangleMesh* pMesh = oBuffer.GetMesh();
    for (int i = 0; i < 80; ++i)
        pMesh->m_vsBoneNames.Add(oCString(("b" + std::to_string(i)).c_str()));
    oCSkinningVertexLayer* pSkin = pMesh->AddSkinningLayer();
    ASSERT_NE(pSkin, nullptr);
    struct oSCase
    {
        const char* m_pWhat;
        uint8_t m_au8Bones[4];
        float m_afWeights[4];
        float m_afExpectedWeights[4];
        float m_afExpectedBones[4];
    };
    const oSCase aCases[] = {
        {"one late bone", {70, 0, 0, 0}, {1, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
        {"half on a late bone", {5, 79, 0, 0}, {0.5f, 0.5f, 0, 0}, {1, 0, 0, 0}, {5, 0, 0, 0}},
        {"bone 63 is the last uploaded", {63, 64, 2, 0}, {0.25f, 0.5f, 0.25f, 0}, {0.5f, 0, 0.5f, 0}, {63, 0, 2, 0}},
    };
    for (uint32_t i = 0; i < 3; ++i)
    {
        std::memcpy(pSkin->m_vElements[i].m_au8Bones, aCases[i].m_au8Bones, 4);
        std::memcpy(pSkin->m_vElements[i].m_afWeights, aCases[i].m_afWeights, 16);
    }
    ASSERT_TRUE(oModule.CreateMeshBuffer(&oBuffer));
    const auto* pDevice = static_cast<const oSGlMeshBuffers*>(oBuffer.m_pDeviceData);
    ASSERT_TRUE(pDevice->m_oSkin.HasName());
    float afStream[3][8] = {};
    ReadBuffer(GLuint(pDevice->m_oSkin.m_iName), 0, sizeof(afStream), afStream);
    for (uint32_t i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(aCases[i].m_pWhat);
        for (int k = 0; k < 4; ++k)
        {
            EXPECT_LT(afStream[i][4 + k], 64.0f) << k;
            EXPECT_FLOAT_EQ(afStream[i][k], aCases[i].m_afExpectedWeights[k]) << k;
            EXPECT_EQ(afStream[i][4 + k], aCases[i].m_afExpectedBones[k]) << k;
        }
    }
    EXPECT_EQ(pDevice->m_uSkinBones, 64u);
    EXPECT_TRUE(oModule.ReleaseMeshBuffer(&oBuffer));
    oModule.OnRenderingStopping();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(MeshRecords, VertexStreamTakesTheLayersOverTheVertexFields)
{
    oCGlslRenderModule oModule;
    oCMeshBuffer oBuffer;
    FillTriangle(oBuffer);
    oSTriangleMesh* pMesh = oBuffer.GetMesh();
    for (oSVertex& rVertex : pMesh->m_vVertices)
    {
        rVertex.m_v3Normal = oCVec3(0.0f, 0.0f, 1.0f);
        rVertex.m_v2TexCoord = oCVec2(0.25f, 0.75f);
        rVertex.m_cColor = oCColor(0.1f, 0.2f, 0.3f, 0.4f);
    }
    ASSERT_TRUE(oModule.CreateMeshBuffer(&oBuffer));
    const auto* pDevice = static_cast<const oSGlMeshBuffers*>(oBuffer.m_pDeviceData);
    auto ReadVertex = [&](uint32_t a_uIndex)
    {
        oSGlMeshVertex oVertex{};
        ReadBuffer(VertexName(oBuffer), a_uIndex * sizeof(oSGlMeshVertex), sizeof(oVertex), &oVertex);
        return oVertex;
    };
    // Without the optional layers the stream holds the mesh's own vertices.
    EXPECT_TRUE(pDevice->m_bPlainVertices);
    EXPECT_EQ(pDevice->m_oVertices.m_iElementSize, int32_t(sizeof(oSVertex)));
    oSVertex aPlain[3] = {};
    ReadBuffer(VertexName(oBuffer), 0, sizeof(aPlain), aPlain);
    EXPECT_EQ(std::memcmp(aPlain, pMesh->m_vVertices.Data(), sizeof(aPlain)), 0);

    pMesh->AddVec3Layer("binormal")->m_vElements[1] = oCVec3(1.0f, 2.0f, 3.0f);
    pMesh->AddVec3Layer("tangent")->m_vElements[1] = oCVec3(4.0f, 5.0f, 6.0f);
    for (const char* pName : {"uv1", "uv2"})
    {
        auto* pUv = static_cast<oCVec2VertexLayer*>(oCreateSerializable(oCVec2VertexLayer::GetStaticMetaClass()));
        pUv->m_sName = oCString(pName);
        pUv->Resize(3);
        pUv->m_vElements[1] = pName[2] == '1' ? oCVec2(7.0f, 8.0f) : oCVec2(9.0f, 10.0f);
        pMesh->AddLayer(pUv);
    }
    ASSERT_TRUE(oModule.CreateMeshBuffer(&oBuffer));
    const oSGlMeshVertex oLayered = ReadVertex(1);
    const float afLayered[20] = {1, 0, 0, 0, 0, 1, 1, 2, 3, 4, 5, 6, 0.1f, 0.2f, 0.3f, 0.4f, 7, 8, 9, 10};
    EXPECT_FALSE(pDevice->m_bPlainVertices);
    EXPECT_EQ(pDevice->m_oVertices.m_iElementSize, int32_t(sizeof(oSGlMeshVertex)));
    EXPECT_EQ(std::memcmp(&oLayered, afLayered, sizeof(afLayered)), 0);
    // Without them again, the plain vertices.
    for (const char* pName : {"binormal", "tangent", "uv1", "uv2"})
        pMesh->RemoveLayer(pName);
    ASSERT_TRUE(oModule.CreateMeshBuffer(&oBuffer));
    EXPECT_TRUE(pDevice->m_bPlainVertices);
    ReadBuffer(VertexName(oBuffer), 0, sizeof(aPlain), aPlain);
    EXPECT_EQ(std::memcmp(aPlain, pMesh->m_vVertices.Data(), sizeof(aPlain)), 0);
    EXPECT_TRUE(oModule.ReleaseMeshBuffer(&oBuffer));
    oModule.OnRenderingStopping();
}

namespace
{
// Keeps the primitives a particle renderer hands over.
struct oSKeepingHandler : oIDrawPrimitiveHandler
{
    bool HandlePrimitive(const oSDrawPrimitive& a_rPrimitive) override
    {
        m_vKept.push_back(a_rPrimitive);
        return true;
    }
    bool InsertPrimitive(const oSDrawPrimitive& a_rPrimitive) override { return HandlePrimitive(a_rPrimitive); }
    bool ShareWithDependants(const oSDrawPrimitive&) override { return false; }
    oSForwardLightList* GetForwardLights() const override { return nullptr; }
    oCMaterial* GetDefaultMaterial() const override { return nullptr; }
    oCCamera* GetCamera() const override { return nullptr; }
    oIRenderCuller* GetCuller() const override { return nullptr; }
    std::vector<oSDrawPrimitive> m_vKept;
};
} // namespace

TEST_F(MeshDrawing, ABillboardAndAMeshParticleDrawWhereTheirParticlesAre)
{
    oSResourceManager::Get().Start();
    oCSceneGraph oGraph;
    auto* pNode = new oCBasic3dGraphNode();
    ASSERT_TRUE(oGraph.AddNode(pNode));
    auto* pHolder = new oCPartHolder3dObject();
    ASSERT_NE(pNode->AttachObject(pHolder), nullptr);
    for (int i = 0; i < 2; ++i)
    {
        const uint32_t u = pHolder->AddParticleAt(oCVec3(), 0.5f);
        oSParticle& p = pHolder->GetTank().GetParticle(u);
        p.m_oColor = oCColor(1.0f, 0.0f, 1.0f, 1.0f);
        p.m_fSubImage = FLT_MAX;
        p.m_v3AxisY = oCVec3(0.0f, 1.0f, 0.0f);
        p.m_v3AxisZ = oCVec3(0.0f, 0.0f, 1.0f);
    }
    pHolder->RefreshBounds();
    pHolder->ComputeWorldBounds();
    const GLuint uProgram = MeshDrawTestProgram(kpMeshDrawVertex, kpMeshDrawFragment);
    ASSERT_NE(uProgram, 0u);
    oglUseProgram(uProgram);
    oSRenderViewContext oContext; // camera at the origin

    // The billboard's primitive, as a pass makes its item: the tank and its orientation.
    auto* pBillboard = static_cast<oI3dBillboardParticleRendererSettings*>(
        oCreateSerializable(oI3dBillboardParticleRendererSettings::GetStaticMetaClass()));
    oCTResourcePtr<oCMaterial> pMaterial = oCreateDynamicMaterial();
    ASSERT_TRUE(pMaterial);
    pBillboard->m_rMaterial.HoldResource(pMaterial.Get());
    auto* pQuads = static_cast<oI3dParticleRenderer*>(pBillboard->CreateRuntime());
    pQuads->m_bMergeable = false;
    oSKeepingHandler oHandler;
    ASSERT_TRUE(pQuads->Render(oHandler, *pHolder));
    ASSERT_EQ(oHandler.m_vKept.size(), 1u);
    oSDrawItem oQuadItem(oHandler.m_vKept[0]);
    oQuadItem.m_pTank = static_cast<oITank*>(const_cast<void*>(oHandler.m_vKept[0].m_pParticleData));
    oQuadItem.m_uOrientationMode = oHandler.m_vKept[0].m_uBatchValue;
    oglUniform1i(oglGetUniformLocation(uProgram, "mode"), 0);
    m_oModule.DrawRenderItem(&oQuadItem, nullptr, &oContext);
    EXPECT_EQ(m_oModule.GetLastDraw().m_uCount, 12u) << "two quads";
    uint8_t au8[4] = {};
    glReadPixels(32, 32, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, au8);
    EXPECT_GE(au8[0], 250);
    EXPECT_LE(au8[1], 5);
    EXPECT_GE(au8[2], 250);
    // Half a size unit from the centre reaches 16 pixels: 24 pixels out is clear.
    glReadPixels(32 + 24, 32, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, au8);
    EXPECT_LE(au8[0], 5);
    m_oModule.ReleaseParticleTank(&pHolder->GetTank());

    // The mesh renderer's instanced draw of a one-part mesh, the part's
    // buffer being the fixture's green square scaled to the particles.
    glClear(GL_COLOR_BUFFER_BIT);
    FillSquare(oCColor(0.0f, 1.0f, 0.0f, 1.0f));
    ASSERT_TRUE(m_oModule.CreateMeshBuffer(&m_oBuffer));
    oCTResourcePtr<oCGeometry> pGeometry = oNewDynamicResource(oCGeometry::GetLibrary(), 0);
    oCTResourcePtr<oCMesh> pMesh = oNewDynamicResource(oCMesh::GetLibrary(), 0);
    pGeometry->AddMesh(pMesh.Get());
    auto* pMeshSetting = static_cast<oI3dMeshParticleRendererSettings*>(
        oCreateSerializable(oI3dMeshParticleRendererSettings::GetStaticMetaClass()));
    pMeshSetting->m_v3Scale = oCVec3(0.25f, 0.25f, 0.25f);
    auto* pMeshes = static_cast<oI3dMeshParticleRenderer*>(pMeshSetting->CreateRuntime());
    pMeshes->SetGeometry(pGeometry.Get());
    oHandler.m_vKept.clear();
    ASSERT_TRUE(pMeshes->Render(oHandler, *pHolder));
    ASSERT_EQ(oHandler.m_vKept.size(), 1u);
    EXPECT_EQ(oHandler.m_vKept[0].m_uInstanceCount, 2u);
    oSDrawItem oMeshItem(oHandler.m_vKept[0]);
    oMeshItem.m_pPartGeometry = nullptr;
    oMeshItem.m_pMeshBuffer = &m_oBuffer;
    oMeshItem.m_pMaterial = pMaterial.Get();
    oglUniform1i(oglGetUniformLocation(uProgram, "mode"), 1);
    m_oModule.DrawRenderItem(&oMeshItem, nullptr, &oContext);
    EXPECT_EQ(m_oModule.GetLastDraw().m_uInstances, 2u);
    glReadPixels(32, 32, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, au8);
    EXPECT_LE(au8[0], 5);
    EXPECT_GE(au8[1], 250);
    // The square of half width 1 scaled by 0.25: 16 pixels out is clear.
    glReadPixels(32 + 16, 32, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, au8);
    EXPECT_LE(au8[1], 5);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    oDestroyRsRuntime(pQuads);
    oDestroyRsRuntime(pMeshes);
    oDestroySerializable(pBillboard);
    oDestroySerializable(pMeshSetting);
    oglDeleteProgram(uProgram);
}

#include "Engine/Camera/oCCamera.h"
#include "Engine/Vfx/Beams/oC3dBeamRenderers.h"
#include "Engine/Vfx/Beams/oCBeamGraphic3dObject.h"

namespace
{
// Keeps the primitives a beam renderer hands over and shows it a camera.
struct oSBeamViewHandler : oSKeepingHandler
{
    oCCamera* GetCamera() const override { return m_pCamera; }
    oCCamera* m_pCamera = nullptr;
};
} // namespace

TEST_F(MeshDrawing, ABeamRibbonAndTubeDrawAlongTheBeam)
{
    oSResourceManager::Get().Start();
    oCSceneGraph oGraph;
    auto* pNode = new oCBasic3dGraphNode();
    ASSERT_TRUE(oGraph.AddNode(pNode));
    auto* pObject = new oCBeamGraphic3dObject();
    ASSERT_NE(pNode->AttachObject(pObject), nullptr);
    // A red beam across the middle of the window, along x.
    oSBeam& rBeam = pObject->AddBeam();
    oCBeamGraphic3dObject::ResizePoints(rBeam, 3);
    for (uint32_t i = 0; i < 3; ++i)
    {
        oCBeamPoint& p = rBeam.m_voPoints[i];
        p.m_v3Position = oCVec3(-0.5f + 0.5f * float(i), 0.0f, 0.0f);
        p.m_v3Direction = oCVec3(1, 0, 0);
        p.m_fDistance = 0.5f * float(i);
        p.m_fSize = 0.4f;
        p.m_afColour[1] = p.m_afColour[2] = 0.0f;
    }
    const GLuint uProgram = MeshDrawTestProgram(kpMeshDrawVertex, kpMeshDrawFragment);
    ASSERT_NE(uProgram, 0u);
    oglUseProgram(uProgram);
    oglUniform1i(oglGetUniformLocation(uProgram, "mode"), 0);
    oSRenderViewContext oContext;
    oCTResourcePtr<oCMaterial> pMaterial = oCreateDynamicMaterial();
    ASSERT_TRUE(pMaterial);
    // Seen from +z: the ribbon lies in the window's plane.
    oCCamera oCamera;
    oCamera.SetPositionTarget(oCVec3(0, 0, 5), oCVec3(0, 0, 0));

    oC3dBillboardBeamRendererSetting oRibbon;
    oRibbon.m_rMaterial.HoldResource(pMaterial.Get());
    oC3dMeshBeamRendererSetting oTube;
    oTube.m_rMaterial.HoldResource(pMaterial.Get());
    auto* pRibbon = static_cast<oI3dBeamRenderer*>(oCreateRsRuntime(oC3dBillboardBeamRenderer::GetStaticMetaClass()));
    pRibbon->ApplySettings(&oRibbon);
    auto* pTube = static_cast<oI3dBeamRenderer*>(oCreateRsRuntime(oC3dMeshBeamRenderer::GetStaticMetaClass()));
    pTube->ApplySettings(&oTube);
    struct oSCase
    {
        oI3dBeamRenderer* m_pRenderer;
        uint32_t m_uIndices;
    };
    for (const oSCase& c : {oSCase{pRibbon, 2 * 2 * 3}, oSCase{pTube, 2 * 2 * 6 * 3}})
    {
        glClear(GL_COLOR_BUFFER_BIT);
        oSBeamViewHandler oHandler;
        oHandler.m_pCamera = &oCamera;
        oSBeamBoundsAccumulator oBounds;
        ASSERT_TRUE(c.m_pRenderer->Draw(oHandler, *pObject, oBounds));
        // The primitive goes to the handler's queue, as the scene parser takes it.
        ASSERT_EQ(oHandler.m_vPrimitives.Count(), 1u);
        oCMeshBuffer* pBuffer = c.m_pRenderer->GetMeshBuffer();
        ASSERT_TRUE(m_oModule.CreateMeshBuffer(pBuffer));
        oSDrawItem oItem(oHandler.m_vPrimitives[0]);
        oItem.m_pPartGeometry = nullptr;
        oItem.m_pMeshBuffer = pBuffer;
        oItem.m_pMaterial = pMaterial.Get();
        m_oModule.DrawRenderItem(&oItem, nullptr, &oContext);
        EXPECT_EQ(m_oModule.GetLastDraw().m_uCount, c.m_uIndices);
        uint8_t au8[4] = {};
        // On the beam: red; a fifth of the window off it (0.2 is its half width): clear.
        for (int x : {16, 32, 47})
        {
            glReadPixels(x, 32, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, au8);
            EXPECT_GE(au8[0], 250) << x;
            EXPECT_LE(au8[1], 5) << x;
        }
        glReadPixels(32, 32 + 10, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, au8);
        EXPECT_LE(au8[0], 5);
        // Beyond the beam's ends: clear.
        glReadPixels(4, 32, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, au8);
        EXPECT_LE(au8[0], 5);
        EXPECT_TRUE(m_oModule.ReleaseMeshBuffer(pBuffer));
    }
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    oDestroyRsRuntime(pRibbon);
    oDestroyRsRuntime(pTube);
    oglDeleteProgram(uProgram);
}
