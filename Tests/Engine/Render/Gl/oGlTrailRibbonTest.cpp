// A trail's ribbon built by the trail mesh builder and drawn through GL on
// the offscreen driver at 64 x 64, read back inside and outside the ribbon.
#include "Engine/Render/Gl/oCGlSimpleProgram.h"
#include "Engine/Render/Gl/oCGlslRenderModule.h"

#include "Engine/Render/Pipeline/oSDrawItem.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Meshes/oCMeshBuffer.h"
#include "Engine/Scene/oSTriangleMesh.h"
#include "Engine/Vfx/oCTrailTank.h"
#include "Engine/Vfx/Trails/oTrailMeshBuilder.h"

#include "oGlTestContext.h"
#include "oGlslTestSupport.h"

#include <GL/gl.h>
#include <GL/glext.h>

namespace
{
// Positions go through untransformed, so node coordinates are clip coordinates and map straight to
// pixels: x = -0.75 is pixel 8 of 64.
const char* const kpRibbonVertex = "#version 330\nin vec3 position; in vec4 inColor; out vec4 vColor;\n"
                                   "void main() { gl_Position = vec4(position, 1.0); vColor = inColor; }\n";
const char* const kpRibbonFragment = "#version 330\nin vec4 vColor;\nout vec4 oColor;\n"
                                     "void main() { oColor = vColor; }\n";

class TrailRibbonDrawing : public oCGlContextTest
{
protected:
    void SetUp() override
    {
        // The context must be current before the module is told that rendering starts. The state
        // set below removes whatever could hide or tint the ribbon's pixels.
        oCGlContextTest::SetUp();
        m_oModule.OnRenderingStarted();
        glViewport(0, 0, 64, 64);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_ALPHA_TEST);
        glDisable(GL_SCISSOR_TEST);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }
    void TearDown() override
    {
        // The program is unbound and the mesh buffer released while the module still works;
        // Shutdown comes last.
        oglUseProgram(0);
        m_oModule.ReleaseMeshBuffer(&m_oBuffer);
        m_oModule.OnRenderingStopping();
        m_oModule.Shutdown();
    }
    // Packs a pixel as 0xRRGGBB without alpha; y counts from the bottom, as in GL.
    uint32_t Pixel(int a_iX, int a_iY)
    {
        uint8_t au8[4] = {};
        glReadPixels(a_iX, a_iY, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, au8);
        return uint32_t(au8[0]) << 16 | uint32_t(au8[1]) << 8 | au8[2];
    }
    oCGlslRenderModule m_oModule;
    oCMeshBuffer m_oBuffer;
};
} // namespace

TEST_F(TrailRibbonDrawing, ARibbonDrawsFromBothSidesAcrossItsNodes)
{
    // Three nodes across the window at y = 0, half width 0.25 (8 pixels);
    // drawn green.
    oCTrailTank oTank;
    oSTrail& rTrail = *oTank.CreateTrail();
    for (float fX : {-0.75f, 0.0f, 0.75f})
    {
        oSTrailNode oNode;
        oNode.SetPosition(oCVec3(fX, 0.0f, 0.0f));
        oNode.SetSide(oCVec3(0.0f, 0.25f, 0.0f));
        // Only red and blue are zeroed; green and alpha keep the node's initial values.
        float* pfColour = oNode.GetColour();
        pfColour[0] = 0.0f;
        pfColour[2] = 0.0f;
        oCTrailTank::AppendNode(rTrail, oNode);
    }
    oBuildTrailMesh(oTank, *m_oBuffer.GetMesh());
    // Two vertices for each of the three nodes, one on either side of the centre line.
    ASSERT_EQ(m_oBuffer.m_oParts.GetVertexCount(), 6u);
    ASSERT_TRUE(m_oModule.CreateMeshBuffer(&m_oBuffer));
    oCMaterial oMaterial;
    oMaterial.m_bVertexColors = true;
    oSDrawItem oItem;
    oItem.m_pMeshBuffer = &m_oBuffer;
    oItem.m_pMaterial = &oMaterial;
    oCGlSimpleProgram oProgram;
    ASSERT_TRUE(oProgram.Create(kpRibbonVertex, kpRibbonFragment));
    // After Detach the test holds the program name itself and deletes it at the end.
    const GLuint uProgram = oProgram.Detach();
    oglUseProgram(uProgram);
    // Both windings are drawn: with either face culled the ribbon shows.
    for (GLenum eCull : {GLenum(GL_BACK), GLenum(GL_FRONT)})
    {
        glEnable(GL_CULL_FACE);
        glCullFace(eCull);
        // Cleared on every pass, or the green of the first would hide a missing second winding.
        glClear(GL_COLOR_BUFFER_BIT);
        m_oModule.DrawRenderItem(&oItem, nullptr, nullptr);
        // Two segments of two triangles are 12 indices, and both windings make 24.
        EXPECT_EQ(m_oModule.GetLastDraw().m_uCount, 24u);
        // The ribbon covers x from 8 to 56 and y from 24 to 40. So (12, 36) is just inside, while
        // (32, 44) and (2, 32) stay black.
        EXPECT_EQ(Pixel(32, 32), 0x00FF00u) << "on the ribbon";
        EXPECT_EQ(Pixel(12, 36), 0x00FF00u) << "inside its width";
        EXPECT_EQ(Pixel(32, 44), 0u) << "above its width";
        EXPECT_EQ(Pixel(2, 32), 0u) << "before its first node";
    }
    glDisable(GL_CULL_FACE);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    oglDeleteProgram(uProgram);
}
