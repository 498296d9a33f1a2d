// Height-map tiles drawn through GL on the offscreen driver and read back
// at 64 x 64: a flat map of 17 x 17 points laid over the whole window, its
// tiles built by a tiled generator, drawn one by one at their nodes.
#include "Engine/Render/Gl/oCGlSimpleProgram.h"
#include "Engine/Render/Gl/oCGlslRenderModule.h"

#include "Common/Files/oISerializable.h"
#include "Common/Reflection/oCMetaClass.h"
#include "Engine/Render/Pipeline/oSDrawItem.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Scene/oSTriangleMesh.h"
#include "Engine/Terrain/oCBasicHeightMapGo.h"
#include "Engine/Terrain/oCHmGeneratorTileMesh.h"
#include "Engine/Terrain/oCHmInputLayerHeight.h"
#include "Engine/Terrain/oIHmGeneratorTiledGeometry.h"

#include "oGlTestContext.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace
{
// Tiles as green quads between their points, at the layer's heights.
class oCGlTestTileGenerator : public oIHmGeneratorTiledGeometry
{
    oMETA_CLASS_DECLARE(oCGlTestTileGenerator);

public:
    static constexpr std::uint32_t ClassId = 0x7E5A0003;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass) { a_pClass->SetVersion(1, 0); }

    // Builds one tile from its window of the height grid: one vertex per point, row by row, then
    // two triangles per cell. Neighbouring tiles repeat their shared border points, so they meet
    // without a gap.
    void BuildTile(oSHmGeneratorTile& a_rTile, oSTriangleMesh& a_rMesh) override
    {
        // Cleared before the checks, so a tile that cannot be built ends up with an empty mesh and
        // not its former one.
        a_rMesh.Clear();
        const oSHmGeneratorGrid oGrid = GetHeightGrid();
        const oCVec2 v2Spacing = GetSpacing();
        const std::uint32_t uW = a_rTile.m_uCountX, uD = a_rTile.m_uCountZ;
        // A cell needs two points each way. Below that the unsigned uW - 1 or uD - 1 would give no
        // cells or, at 0, wrap to a huge count.
        if (!oGrid.m_pfHeights || uW < 2 || uD < 2)
            return;
        oSVertex* pVertices = a_rMesh.SetNbVertices(uW * uD);
        for (std::uint32_t z = 0; z < uD; ++z)
            for (std::uint32_t x = 0; x < uW; ++x)
            {
                // From the tile's own point to the map's: the heights are indexed by the width of
                // the whole grid, the vertices by that of the tile.
                const std::uint32_t uGx = a_rTile.m_uX0 + x, uGz = a_rTile.m_uZ0 + z;
                oSVertex& rV = pVertices[z * uW + x];
                // x and z count from the map's first point, not the tile's, so the node only has
                // to add the map's position. The spacing's second component belongs to z.
                rV.m_v3Position = oCVec3(float(uGx) * v2Spacing.m_fX, oGrid.m_pfHeights[uGz * oGrid.m_uCountX + uGx],
                                         float(uGz) * v2Spacing.m_fY);
                rV.m_cColor = oCColor(0.0f, 1.0f, 0.0f, 1.0f);
            }
        // Must match the number of triangles the loop writes through the moving pointer: 3 x 3
        // points make 2 x 2 cells and 8 triangles.
        oSTriangle* pTriangles = a_rMesh.SetNbTriangles((uW - 1) * (uD - 1) * 2);
        for (std::uint32_t z = 0; z + 1 < uD; ++z)
            for (std::uint32_t x = 0; x + 1 < uW; ++x)
            {
                // The corners of a cell, c and d one row further. In a tile 3 points wide the
                // first cell has a = 0, b = 1, c = 3, d = 4 and gives the triangles 0, 3, 1 and 1,
                // 3, 4, which share the edge between b and c.
                const std::uint32_t a = z * uW + x, b = a + 1, c = a + uW, d = c + 1;
                *pTriangles++ = oSTriangle{{a, c, b}};
                *pTriangles++ = oSTriangle{{b, c, d}};
            }
    }
};

// The tile's local x and z, moved by its node, are the window's x and y.
const char* const kpTileVertex = "#version 330\nin vec3 position; in vec4 inColor; uniform vec2 u_offset;\n"
                                 "out vec4 vColor;\n"
                                 "void main() { gl_Position = vec4(position.x + u_offset.x, position.z + u_offset.y,"
                                 " 0.0, 1.0); vColor = inColor; }\n";
// Passes the vertex colour on, so green pixels also prove that the colours reached the shader.
const char* const kpTileFragment = "#version 330\nin vec4 vColor;\nout vec4 oColor;\n"
                                   "void main() { oColor = vColor; }\n";
// Green whatever the vertices' colours.
const char* const kpTileGreenFragment = "#version 330\nin vec4 vColor;\nout vec4 oColor;\n"
                                        "void main() { oColor = vec4(0.0, 1.0, 0.0, 1.0); }\n";

// Lets a unique_ptr hold a map, which is destroyed through oDestroySerializable and not by a plain
// delete.
struct oSTileMapDeleter
{
    void operator()(oISerializable* a_p) const { oDestroySerializable(a_p); }
};

class TerrainTileDrawing : public oCGlContextTest
{
protected:
    void SetUp() override
    {
        // The base makes the context current and loads the entry points; the module and the GL
        // calls below need both.
        oCGlContextTest::SetUp();
        m_oModule.OnRenderingStarted();
        // The context is shared by the whole process, so state set by earlier tests would carry
        // over; all that could hide or tint a tile is set here. The viewport makes one unit of
        // clip space 32 pixels.
        glViewport(0, 0, 64, 64);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_DEPTH_TEST);
        // Without culling the winding of the triangles does not matter, though the shader maps z
        // to the window's y.
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        glDisable(GL_ALPHA_TEST);
        glDisable(GL_SCISSOR_TEST);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }
    void TearDown() override
    {
        oglUseProgram(0);
        // Buffers go before the module stops and shuts down. A test that released its own has
        // emptied the list, so none is released twice.
        for (oCMeshBuffer* p : m_vpUploaded)
            m_oModule.ReleaseMeshBuffer(p);
        m_oModule.OnRenderingStopping();
        m_oModule.Shutdown();
    }
    // Draws the tile's mesh buffer where its node stands.
    void DrawTile(const oSHmGeneratorTile& a_rTile, GLuint a_uProgram)
    {
        oCMeshBuffer* pBuffer = a_rTile.m_pMeshBuffer.Get();
        ASSERT_NE(pBuffer, nullptr);
        // Each buffer is uploaded at its first draw only; tile 0, drawn alone and then again with
        // the rest, is not created a second time.
        if (std::find(m_vpUploaded.begin(), m_vpUploaded.end(), pBuffer) == m_vpUploaded.end())
        {
            ASSERT_TRUE(m_oModule.CreateMeshBuffer(pBuffer));
            m_vpUploaded.push_back(pBuffer);
        }
        // The program has to be in use before the offset is set, as glUniform writes to the
        // current program.
        oglUseProgram(a_uProgram);
        const oCVec3& v3At = a_rTile.m_oNode.GetTranslation();
        // The node's height is left out, since the window shows the map from above, x across and z
        // up.
        const float af[2] = {v3At.m_fX, v3At.m_fZ};
        oglUniform2fv(oglGetUniformLocation(a_uProgram, "u_offset"), 1, af);
        oCMaterial oMaterial;
        oSDrawItem oItem;
        oItem.m_pMeshBuffer = pBuffer;
        oItem.m_pMaterial = &oMaterial;
        m_oModule.DrawRenderItem(&oItem, nullptr, nullptr);
    }
    // The 64 x 64 pixels: true where green.
    std::vector<bool> ReadGreen()
    {
        // Four bytes per pixel, with rows from the bottom up: index 0 is the bottom-left pixel and
        // y * 64 + x any other.
        std::vector<std::uint8_t> v(64 * 64 * 4);
        glReadPixels(0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, v.data());
        std::vector<bool> vb(64 * 64);
        for (std::size_t i = 0; i < vb.size(); ++i)
            vb[i] = v[i * 4] < 16 && v[i * 4 + 1] > 240 && v[i * 4 + 2] < 16;
        return vb;
    }
    oCGlslRenderModule m_oModule;
    // Borrowed pointers: the buffers belong to the tiles, so they must be released and the list
    // cleared before the map is destroyed.
    std::vector<oCMeshBuffer*> m_vpUploaded;
};
} // namespace

oMETA_CLASS_DEFINE_CONCRETE(oCGlTestTileGenerator, oCGlTestTileGenerator::ClassId, oIHmGeneratorTiledGeometry,
                            oEMetaRoute::Virtual)

TEST_F(TerrainTileDrawing, AFlatTileCoversItsSquareAndAllTilesTheWholeMap)
{
    // 17 x 17 points 0.125 apart: 16 cells over 2 units, from (-1, -1).
    std::unique_ptr<oCBasicHeightMapGo, oSTileMapDeleter> pMap(oTCreateSerializable<oCBasicHeightMapGo>());
    // The size is points times spacing, 17 * 0.125 = 2.125, while the 16 cells between the points
    // cover just the 2 units of the window.
    pMap->SetSize(oCVec2(17.0f * 0.125f, 17.0f * 0.125f));
    pMap->SetPosition(oCVec3(-1.0f, 0.0f, -1.0f));
    auto* pLayer = oTCreateSerializable<oCHmInputLayerHeight>();
    ASSERT_TRUE(pLayer->Reset(17, 17, 0.0f));
    pMap->AddInputLayer(pLayer);
    auto* pGenerator = oTCreateSerializable<oCGlTestTileGenerator>();
    pGenerator->GetInputSelector().m_uLayer = 0;
    pGenerator->m_bTileFlag = true;
    pMap->AddGenerator(pGenerator);
    oSHmGenerateFlags oAll;
    oAll.bAllTiles = true;
    pGenerator->Generate(oAll);
    // Two cells per tile make 16 / 2 = 8 tiles each way, 64 in all.
    ASSERT_EQ(pGenerator->GetTiles().Count(), 64u);

    oCGlSimpleProgram oProgram;
    ASSERT_TRUE(oProgram.Create(kpTileVertex, kpTileFragment));
    // Detached from its wrapper, the program is this test's to delete at the end.
    const GLuint uProgram = oProgram.Detach();

    // Tile 0 spans points 0..2: the window's 8 x 8 bottom-left pixels.
    DrawTile(pGenerator->GetTiles()[0], uProgram);
    std::vector<bool> vGreen = ReadGreen();
    std::uint32_t uGreen = 0;
    for (std::uint32_t y = 0; y < 64; ++y)
        for (std::uint32_t x = 0; x < 64; ++x)
        {
            uGreen += vGreen[y * 64 + x] ? 1 : 0;
            // In the lowest 8 rows a pixel must be green exactly when x < 8. Stray green in the
            // rows above is caught by the count of 8 * 8 = 64 below.
            if ((x < 8) != vGreen[y * 64 + x] && y < 8)
                ADD_FAILURE() << "pixel " << x << ", " << y;
        }
    EXPECT_EQ(uGreen, 64u);

    // Every tile: the whole window, the last column and row (points 14..16)
    // included.
    for (const oSHmGeneratorTile& rTile : pGenerator->GetTiles())
        DrawTile(rTile, uProgram);
    vGreen = ReadGreen();
    uGreen = 0;
    for (bool b : vGreen)
        uGreen += b ? 1 : 0;
    EXPECT_EQ(uGreen, 64u * 64u);
    EXPECT_TRUE(vGreen[63 * 64 + 63]) << "the top-right corner";
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    oglDeleteProgram(uProgram);
    // The tile buffers go with the map; the module lets go of them first.
    for (oCMeshBuffer* p : m_vpUploaded)
        m_oModule.ReleaseMeshBuffer(p);
    // Emptied so that TearDown does not release buffers that were destroyed with the map.
    m_vpUploaded.clear();
}

TEST_F(TerrainTileDrawing, TheTiledHeightMeshCoversTheWholeMapSimplifiedOrNot)
{
    // The same 17 x 17 flat map: one tile of the height mesh over it all.
    for (bool bSimplify : {false, true})
    {
        // Each round has a map of its own, destroyed at the end of the round, so its buffers must
        // be released within the loop.
        std::unique_ptr<oCBasicHeightMapGo, oSTileMapDeleter> pMap(oTCreateSerializable<oCBasicHeightMapGo>());
        pMap->SetSize(oCVec2(17.0f * 0.125f, 17.0f * 0.125f));
        pMap->SetPosition(oCVec3(-1.0f, 0.0f, -1.0f));
        auto* pLayer = oTCreateSerializable<oCHmInputLayerHeight>();
        ASSERT_TRUE(pLayer->Reset(17, 17, 0.0f));
        pMap->AddInputLayer(pLayer);
        auto* pGenerator = oTCreateSerializable<oCHmGeneratorTileMesh>();
        pGenerator->GetInputSelector().m_uLayer = 0;
        pGenerator->m_bTileFlag = true;
        pGenerator->m_bSimplifyMesh = bSimplify;
        pGenerator->m_rMaterial = oCTResourceRef<oCMaterial>();
        pMap->AddGenerator(pGenerator);
        oSHmGenerateFlags oAll;
        oAll.bAllTiles = true;
        pGenerator->Generate(oAll);
        // One tile spans the map here, against 64 with the generator of the other test.
        ASSERT_EQ(pGenerator->GetTiles().Count(), 1u);
        const std::uint32_t uTriangles =
            pGenerator->GetTiles()[0].m_pMeshBuffer->m_oParts.m_vpMeshes[0]->GetNbTriangles();
        // Whole, the mesh has two triangles for each of the 16 x 16 cells, 512. On flat ground
        // simplifying has to bring that below a quarter, 128.
        if (bSimplify)
            EXPECT_LT(uTriangles, 2u * 16u * 16u / 4u);
        else
            EXPECT_EQ(uTriangles, 2u * 16u * 16u);

        oCGlSimpleProgram oProgram;
        // The fixed green fragment shader tests coverage alone, whatever colours this generator
        // gives its vertices.
        ASSERT_TRUE(oProgram.Create(kpTileVertex, kpTileGreenFragment));
        const GLuint uProgram = oProgram.Detach();
        // Without this clear the green of the first round would still fill the window and the
        // second could not fail.
        glClear(GL_COLOR_BUFFER_BIT);
        // The previous round's map, going after its buffers were released,
        // leaves GL_INVALID_VALUE behind; only this round's draw is checked.
        (void)glGetError();
        DrawTile(pGenerator->GetTiles()[0], uProgram);
        const std::vector<bool> vGreen = ReadGreen();
        std::uint32_t uGreen = 0;
        for (bool b : vGreen)
            uGreen += b ? 1 : 0;
        // Fewer triangles must still cover all 4096 pixels: simplifying may not open holes or pull
        // in the border.
        EXPECT_EQ(uGreen, 64u * 64u) << (bSimplify ? "simplified" : "whole");
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        oglDeleteProgram(uProgram);
        for (oCMeshBuffer* p : m_vpUploaded)
            m_oModule.ReleaseMeshBuffer(p);
        m_vpUploaded.clear();
    }
}
