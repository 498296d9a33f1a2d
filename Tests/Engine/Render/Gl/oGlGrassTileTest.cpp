// Grass drawn through GL on the offscreen driver and read back at 64 x 64:
// a grass tiled generator's points over a flat 2 x 2 map whose density byte
// is 255 on its western half and 0 on the eastern one, expanded into blades
// by the shipped grass shader (vertex, geometry and fragment stages), seen
// from the side (x across, height up).
#include "Engine/Render/Gl/oCGlslRenderModule.h"

#include "Common/Files/oISerializable.h"
#include "Engine/Render/Pipeline/oSDrawItem.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Terrain/oCBasicHeightMapGo.h"
#include "Engine/Terrain/oCHeightMapGrassTiledGenerator.h"
#include "Engine/Terrain/oCHmInputLayerByteColorChannel.h"
#include "Engine/Terrain/oCHmInputLayerHeight.h"

#include "oGlTestContext.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
struct oSGrassMapDeleter
{
    void operator()(oISerializable* a_p) const { oDestroySerializable(a_p); }
};

// A shipped stage as the render module compiles it: "#version 400" ahead.
GLuint GrassCompile(GLenum a_eStage, const char* a_pFile, std::string& a_rsLog)
{
    std::ifstream oFile(std::string(KORVEL_DATA_DIR "@shaders/") + a_pFile);
    std::stringstream oText;
    oText << oFile.rdbuf();
    const std::string sSource = "#version 400\n" + oText.str();
    const GLuint u = oglCreateShader(a_eStage);
    const char* p = sSource.c_str();
    oglShaderSource(u, 1, &p, nullptr);
    oglCompileShader(u);
    GLint iOk = 0;
    oglGetShaderiv(u, GL_COMPILE_STATUS, &iOk);
    if (!iOk)
    {
        char acLog[2048] = {};
        oglGetShaderInfoLog(u, sizeof(acLog) - 1, nullptr, acLog);
        a_rsLog += std::string(a_pFile) + ": " + acLog;
        oglDeleteShader(u);
        return 0;
    }
    return u;
}

class GrassTileDrawing : public oCGlContextTest
{
protected:
    void SetUp() override
    {
        oCGlContextTest::SetUp();
        m_oModule.OnRenderingStarted();
        glViewport(0, 0, 64, 64);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        glDisable(GL_SCISSOR_TEST);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }
    void TearDown() override
    {
        oglUseProgram(0);
        if (m_pUploaded)
            m_oModule.ReleaseMeshBuffer(m_pUploaded);
        if (m_uProgram)
            oglDeleteProgram(m_uProgram);
        m_oModule.OnRenderingStopping();
        m_oModule.Shutdown();
    }
    bool BuildProgram()
    {
        std::string sLog;
        const GLuint uVertex = GrassCompile(GL_VERTEX_SHADER, "Grass_GS.gl.vx", sLog);
        const GLuint uGeometry = GrassCompile(GL_GEOMETRY_SHADER, "Grass_GS.gl.gs", sLog);
        const GLuint uFragment = GrassCompile(GL_FRAGMENT_SHADER, "Grass_GS.gl.px", sLog);
        EXPECT_TRUE(uVertex && uGeometry && uFragment) << sLog;
        if (!uVertex || !uGeometry || !uFragment)
            return false;
        m_uProgram = oglCreateProgram();
        oglAttachShader(m_uProgram, uVertex);
        oglAttachShader(m_uProgram, uGeometry);
        oglAttachShader(m_uProgram, uFragment);
        oglLinkProgram(m_uProgram);
        oglDeleteShader(uVertex);
        oglDeleteShader(uGeometry);
        oglDeleteShader(uFragment);
        GLint iOk = 0;
        oglGetProgramiv(m_uProgram, GL_LINK_STATUS, &iOk);
        EXPECT_TRUE(iOk);
        return iOk != 0;
    }
    // Draws the tile's points with the blade and wind uniforms given; the
    // map's corner sits at (-1, -0.9, -1) in the world, seen from the side.
    void DrawTile(const oSHmGeneratorTile& a_rTile, float a_fWindForce)
    {
        oCMeshBuffer* pBuffer = a_rTile.m_pMeshBuffer.Get();
        ASSERT_NE(pBuffer, nullptr);
        if (m_pUploaded != pBuffer)
        {
            ASSERT_TRUE(m_oModule.CreateMeshBuffer(pBuffer));
            m_pUploaded = pBuffer;
        }
        oglUseProgram(m_uProgram);
        const float afWorld[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1.0f, -0.9f, -1.0f, 1};
        // clip x = x, clip y = y, depth from z.
        const float afSide[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 1};
        const float afIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        oglUniformMatrix4fv(oglGetUniformLocation(m_uProgram, "world"), 1, GL_FALSE, afWorld);
        oglUniformMatrix4fv(oglGetUniformLocation(m_uProgram, "GsViewProj"), 1, GL_FALSE, afSide);
        oglUniformMatrix4fv(oglGetUniformLocation(m_uProgram, "_topViewProjMat"), 1, GL_FALSE, afIdentity);
        oglUniform1f(oglGetUniformLocation(m_uProgram, "_grassHeight"), 0.5f);
        oglUniform1f(oglGetUniformLocation(m_uProgram, "_grassWidthRatio"), 0.2f);
        oglUniform1f(oglGetUniformLocation(m_uProgram, "_grassHeightNoiseRatio"), 0.0f);
        oglUniform1i(oglGetUniformLocation(m_uProgram, "_grassNbQuad"), 2);
        const float afWind[3] = {1.0f, 0.0f, 0.0f};
        oglUniform3fv(oglGetUniformLocation(m_uProgram, "_windDirection"), 1, afWind);
        oglUniform1f(oglGetUniformLocation(m_uProgram, "_windForce"), a_fWindForce);
        oglUniform1f(oglGetUniformLocation(m_uProgram, "_windFrequency"), 3.1415927f);
        // No collision map bound: texture unit 0 without a texture samples
        // black with alpha 1, which pushes nothing.
        oCMaterial oMaterial;
        oSDrawItem oItem;
        oItem.m_pMeshBuffer = pBuffer;
        oItem.m_pMaterial = &oMaterial;
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        m_oModule.DrawRenderItem(&oItem, nullptr, nullptr);
    }
    // Columns (0..63) of the grass-green pixels, counted per column.
    std::vector<std::uint32_t> ReadGreenColumns()
    {
        std::vector<std::uint8_t> v(64 * 64 * 4);
        glReadPixels(0, 0, 64, 64, GL_RGBA, GL_UNSIGNED_BYTE, v.data());
        std::vector<std::uint32_t> vu(64, 0);
        for (std::size_t i = 0; i < 64 * 64; ++i)
        {
            const int r = v[i * 4], g = v[i * 4 + 1], b = v[i * 4 + 2];
            if (g > 40 && g > r + 20 && g > b + 20)
                ++vu[i % 64];
        }
        return vu;
    }
    oCGlslRenderModule m_oModule;
    oCMeshBuffer* m_pUploaded = nullptr;
    GLuint m_uProgram = 0;
};
} // namespace

TEST_F(GrassTileDrawing, BladesStandOnlyWhereTheDensityIsFullAndBendWithTheWind)
{
    // 17 x 17 points over 2 x 2: columns 0..7 (x below 0.94) at 255.
    std::unique_ptr<oCBasicHeightMapGo, oSGrassMapDeleter> pMap(oTCreateSerializable<oCBasicHeightMapGo>());
    pMap->SetSize(oCVec2(2.0f, 2.0f));
    auto* pHeights = oTCreateSerializable<oCHmInputLayerHeight>();
    auto* pDensity = oTCreateSerializable<oCHmInputLayerByteColorChannel>();
    ASSERT_TRUE(pHeights->Reset(17, 17, 0.0f));
    ASSERT_TRUE(pDensity->Reset(17, 17));
    for (std::uint32_t j = 0; j < 17; ++j)
        for (std::uint32_t i = 0; i < 17; ++i)
            pDensity->EditBytes()[j * 17 + i] = i < 8 ? 255 : 0;
    pMap->AddInputLayer(pHeights);
    pMap->AddInputLayer(pDensity);
    auto* pGenerator = oTCreateSerializable<oCHeightMapGrassTiledGenerator>();
    pGenerator->GetInputSelector().m_uLayer = 0;
    pGenerator->GetDensitySelector().m_uLayer = 1;
    pGenerator->m_oSettings.m_fDensity = 500.0f;
    pGenerator->m_bTileFlag = true;
    pMap->AddGenerator(pGenerator);
    oSHmGenerateFlags oAll;
    oAll.bAllTiles = true;
    pGenerator->Generate(oAll);
    ASSERT_EQ(pGenerator->GetTiles().Count(), 1u);
    ASSERT_TRUE(BuildProgram());

    // Still air: blades from the ground (row 3) up to half a unit (row
    // 19), in the western half only; the last full-density column is at
    // x 0.875 local (clip -0.125), the bytes fade out by 1.0 (clip 0).
    DrawTile(pGenerator->GetTiles()[0], 0.0f);
    ASSERT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    std::vector<std::uint32_t> vColumns = ReadGreenColumns();
    std::uint32_t uWest = 0, uEast = 0;
    for (std::uint32_t x = 0; x < 64; ++x)
        (x < 32 ? uWest : uEast) += vColumns[x];
    EXPECT_GT(uWest, 400u);
    EXPECT_EQ(uEast, 0u);
    for (std::uint32_t x = 2; x < 28; ++x)
        EXPECT_GT(vColumns[x], 0u) << "column " << x;

    // The wind along x leans every tip east, past the bare half's edge.
    DrawTile(pGenerator->GetTiles()[0], 1.0f);
    vColumns = ReadGreenColumns();
    std::uint32_t uEastWindy = 0;
    for (std::uint32_t x = 33; x < 64; ++x)
        uEastWindy += vColumns[x];
    EXPECT_GT(uEastWindy, 0u);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}
