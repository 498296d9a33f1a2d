#pragma once

#include "Engine/Render/Gl/oCGlslRenderModule.h"
#include "Engine/Render/Gl/oSGlslProgram.h"
#include "Engine/Render/Resources/Shaders/oCShader.h"
#include "Engine/Render/Resources/Shaders/oCShaderVariant.h"

#include "Common/Files/oFilesTestFolder.h"
#include "Common/Files/oResourceRoot.h"
#include "Common/Files/oSArchiveEntry.h"
#include "Engine/Application/oCEngineSettings.h"

#include "oGlTestContext.h"

#include <GL/gl.h>

#include <memory>
#include <string>

// The sources of the GLSL tests: one vertex shader shared by every program
// (a position, no transform) and a fragment shader that writes "u_color",
// or blue when the variant key sets user flag 1.
constexpr const char* kpGlslTestVertex = "in vec3 position;\nvoid main() { gl_Position = vec4(position, 1.0); }\n";
constexpr const char* kpGlslTestFragment = "uniform vec4 u_color;\nout vec4 fragColor;\n"
                                           "void main()\n{\n#ifdef SH_USERFLAG1\n"
                                           "    fragColor = vec4(0.0, 0.0, 1.0, 1.0);\n#else\n"
                                           "    fragColor = u_color;\n#endif\n}\n";

// A GLSL module on the offscreen context, its shader sources in a temporary
// folder, the binary cache off unless a test turns it on, cooked variants off.
class oCGlslModuleTest : public oCGlContextTest
{
protected:
    void SetUp() override
    {
        oCGlContextTest::SetUp();
        oSetCookedVariantsEnabled(false);
        m_pModule = std::make_unique<oCGlslRenderModule>();
        m_pModule->GetProgramCache().SetOn(false);
        WriteShader("Flat", kpGlslTestFragment);
        // Without an archive the shared vertex shader is root + "shaders\\".
        m_sOldRoot = oGetResourceRootPath();
        oGetResourceRootPath() = oCString(oSStringRef(m_oFolder.Native()));
        m_oFolder.Write("shaders/_default_vx.gl.vx", kpGlslTestVertex);
    }
    void TearDown() override
    {
        for (auto& rpVariant : m_vpVariants)
            m_pModule->ReleaseShaderVariant(rpVariant.get());
        m_vpVariants.clear();
        m_vpShaders.clear();
        m_pModule.reset();
        oGetResourceRootPath() = m_sOldRoot;
    }

    // "<name>.gl.px" and, when given, "<name>.gl.vx".
    void WriteShader(const std::string& a_sName, const char* a_pFragment, const char* a_pVertex = nullptr)
    {
        m_oFolder.Write(a_sName + ".gl.px", a_pFragment);
        if (a_pVertex != nullptr)
            m_oFolder.Write(a_sName + ".gl.vx", a_pVertex);
    }
    // A shader of that name ("Flat" names "Flat.px.ot" in the folder) and
    // one variant of it with the key; neither is compiled yet.
    oCShaderVariant* MakeVariant(const std::string& a_sName, uint64_t a_uKey = 0)
    {
        auto pEntry = std::make_unique<oSArchiveEntry>();
        pEntry->m_sName = oCString(oSStringRef(a_sName + ".px.ot"));
        pEntry->m_sSourcePath = oCString(oSStringRef(m_oFolder.Native(a_sName + ".px.ot")));
        auto pShader = std::make_unique<oCShader>();
        pShader->m_pEntry = pEntry.get();
        auto pVariant = std::make_unique<oCShaderVariant>();
        pVariant->m_oKey.SetValue(a_uKey);
        pVariant->m_pShader = pShader.get();
        oCShaderVariant* pResult = pVariant.get();
        m_vpEntries.push_back(std::move(pEntry));
        m_vpShaders.push_back(std::move(pShader));
        m_vpVariants.push_back(std::move(pVariant));
        return pResult;
    }
    // The 64 x 64 target cleared to opaque black, with no state that could
    // hide a draw.
    static void ClearTarget()
    {
        glViewport(0, 0, 64, 64);
        for (GLenum eState : {GL_DEPTH_TEST, GL_BLEND, GL_CULL_FACE, GL_SCISSOR_TEST, GL_ALPHA_TEST})
            glDisable(eState);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // A quad of four (x, y, z) corners fed to the program's "position".
    static void DrawQuad(const oSGlslProgram& a_rRecord, const float (&a_afCorners)[12])
    {
        const GLuint uPosition = GLuint(a_rRecord.m_aiAttribLocations[0]);
        oglBindBuffer(GL_ARRAY_BUFFER, 0);
        oglEnableVertexAttribArray(uPosition);
        oglVertexAttribPointer(uPosition, 3, GL_FLOAT, GL_FALSE, 0, a_afCorners);
        glDrawArrays(GL_TRIANGLE_FAN, 0, 4);
        oglDisableVertexAttribArray(uPosition);
    }
    // One pixel as 0xRRGGBBAA.
    static uint32_t ReadPixel(int a_iX, int a_iY)
    {
        uint8_t au8Pixel[4] = {};
        glReadPixels(a_iX, a_iY, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, au8Pixel);
        return uint32_t(au8Pixel[0]) << 24 | uint32_t(au8Pixel[1]) << 16 | uint32_t(au8Pixel[2]) << 8 | au8Pixel[3];
    }
    // Fills the whole target with a quad through the variant's program and
    // reads the centre pixel.
    uint32_t DrawAndReadCentre(oCShaderVariant* a_pVariant, oCShaderParamSet* a_pParams)
    {
        ClearTarget();
        m_pModule->UseShaderVariant(a_pVariant);
        if (a_pParams != nullptr)
            m_pModule->ApplyShaderParams(a_pVariant, a_pParams, oSShaderParamsContext());
        DrawQuad(*a_pVariant->m_pDeviceProgram, {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0});
        m_pModule->UnuseShaderVariant(a_pVariant);
        return ReadPixel(32, 32);
    }

    oCFilesTestFolder m_oFolder;
    oCString m_sOldRoot;
    std::unique_ptr<oCGlslRenderModule> m_pModule;
    std::vector<std::unique_ptr<oSArchiveEntry>> m_vpEntries;
    std::vector<std::unique_ptr<oCShader>> m_vpShaders;
    std::vector<std::unique_ptr<oCShaderVariant>> m_vpVariants;
};
