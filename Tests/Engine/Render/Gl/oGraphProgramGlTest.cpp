// The pixel program generated from the sample shader description with the
// sample template compiles and links with the default vertex shader.
#include "oGlTestContext.h"
#include "oSampleShaderGraphs.h"

#include "Common/Files/oFilesTestFolder.h"

#include <GL/gl.h>

#include <fstream>
#include <sstream>
#include <string>

namespace
{
std::string oGraphProgramReadData(const std::string& a_sName)
{
    std::ifstream oIn(std::string(KORVEL_DATA_DIR) + a_sName, std::ios::binary);
    std::stringstream oText;
    oText << oIn.rdbuf();
    return oText.str();
}

// The shader compiled, or 0 with the driver's log in a_rsLog.
GLuint oGraphProgramCompile(GLenum a_eKind, const std::string& a_sText, std::string& a_rsLog)
{
    const std::string sSource = "#version 400\n" + a_sText;
    const GLuint uShader = oglCreateShader(a_eKind);
    const char* pSource = sSource.c_str();
    oglShaderSource(uShader, 1, &pSource, nullptr);
    oglCompileShader(uShader);
    GLint iOk = 0;
    oglGetShaderiv(uShader, GL_COMPILE_STATUS, &iOk);
    if (iOk)
        return uShader;
    char acLog[4096] = {};
    oglGetShaderInfoLog(uShader, sizeof(acLog), nullptr, acLog);
    a_rsLog = acLog;
    oglDeleteShader(uShader);
    return 0;
}
} // namespace

TEST_F(oCGlContextTest, TheSampleDescriptionsGeneratedProgramCompilesAndLinks)
{
    oCFilesTestFolder oFolder;
    const std::string sRoot = oFolder.Engine("Root\\");
    // The sample writer's own steps: the graphs, the template copied from
    // the data folder as the writer copies it, then the program.
    ASSERT_TRUE(oSampleWriteShaderGraphs(sRoot));
    oFolder.Write("Root/@shaders/GraphProgram.gl.pxt", oGraphProgramReadData("@shaders/GraphProgram.gl.pxt"));
    ASSERT_TRUE(oSampleWriteGraphProgram(sRoot));
    std::ifstream oWritten(oFolder.Native("Root/ShaderBlocks/GraphTint.gl.px"), std::ios::binary);
    std::stringstream oText;
    oText << oWritten.rdbuf();
    const std::string sProgram = oText.str();
    // A uniform for each "u_" input (the sample block itself ignores the
    // tint, so the driver may drop it from the linked program).
    ASSERT_NE(sProgram.find("CB_ENTRY float4 u_Tint;"), std::string::npos) << sProgram;
    ASSERT_NE(sProgram.find("CB_ENTRY float u_Strength;"), std::string::npos) << sProgram;

    std::string sLog;
    const GLuint uVertex =
        oGraphProgramCompile(GL_VERTEX_SHADER, oGraphProgramReadData("@shaders/_default_vx.gl.vx"), sLog);
    ASSERT_NE(uVertex, 0u) << sLog;
    const GLuint uFragment = oGraphProgramCompile(GL_FRAGMENT_SHADER, sProgram, sLog);
    ASSERT_NE(uFragment, 0u) << sLog << "\n" << sProgram;
    const GLuint uProgram = oglCreateProgram();
    oglAttachShader(uProgram, uVertex);
    oglAttachShader(uProgram, uFragment);
    oglLinkProgram(uProgram);
    GLint iLinked = 0;
    oglGetProgramiv(uProgram, GL_LINK_STATUS, &iLinked);
    char acLog[4096] = {};
    oglGetProgramInfoLog(uProgram, sizeof(acLog), nullptr, acLog);
    EXPECT_TRUE(iLinked) << acLog;
    oglDeleteProgram(uProgram);
    oglDeleteShader(uVertex);
    oglDeleteShader(uFragment);
}
