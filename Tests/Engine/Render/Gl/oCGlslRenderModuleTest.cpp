/*
 * Exercises the GLSL render module on a real GL context: shader variants are compiled from small
 * sources in a temporary folder, drawn into a 64 x 64 target and judged by pixels read back as
 * 0xRRGGBBAA. Most tests follow one path: write a source, create the variant, make it current,
 * apply parameters, draw, then unuse it. The later part mounts an archive and starts the built-in
 * resources, so that materials, textured quads, a desktop picture and immediate geometry go
 * through the same path. Built-ins, resource libraries, the cooked-variant switch and the exit
 * code are global, so tests that change them put them back.
 */
#include "oGlslTestSupport.h"

#include "Engine/Render/Pipeline/oSPassContext.h"
#include "Engine/Render/Pipeline/oSDrawItem.h"
#include "Engine/Render/Pipeline/oSRenderViewContext.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Gl/oRenderBuiltins.h"
#include "Engine/Render/Gl/oCUiDrawer.h"
#include "Engine/Render/Gl/oFontUtilities.h"
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oCUIPicture.h"
#include "Engine/Render/Resources/Shaders/oShaderTextureParams.h"
#include "Engine/Render/Module/oS2dQuad.h"
#include "Engine/Render/Resources/Fonts/oCFont.h"
#include "Engine/Render/Resources/Meshes/oCMeshBuffer.h"
#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Render/Gl/oCGlImRenderer.h"
#include "Engine/Resources/oSArchiveManager.h"
#include "Common/Files/oCArchive.h"
#include "Kernel/Diagnostics/oRunFault.h"

#include <SDL2/SDL.h>

#include <cstring>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace
{
using FnGlslTestGetUniformfv = void (*)(GLuint, GLint, GLfloat*);
using FnGlslTestGetUniformiv = void (*)(GLuint, GLint, GLint*);

// Reads a uniform back from the driver, which shows what was really uploaded. The buffer starts at
// -1 and has 16 floats, the size of a mat4, so ask for no more than that. A name without a
// location leaves the -1 values in place and raises a GL error.
std::vector<float> GlslTestUniformFloats(uint32_t a_uProgram, const char* a_pName, int a_iCount)
{
    // Fetched on the first call and kept, so a GL context must be current by then.
    static auto s_pfnGet = reinterpret_cast<FnGlslTestGetUniformfv>(SDL_GL_GetProcAddress("glGetUniformfv"));
    std::vector<float> v(16, -1.0f);
    s_pfnGet(a_uProgram, oglGetUniformLocation(a_uProgram, a_pName), v.data());
    v.resize(size_t(a_iCount));
    return v;
}

// The integer counterpart, used for samplers: the value of a sampler uniform is the number of its
// texture unit.
GLint GlslTestUniformInt(uint32_t a_uProgram, const char* a_pName)
{
    static auto s_pfnGet = reinterpret_cast<FnGlslTestGetUniformiv>(SDL_GL_GetProcAddress("glGetUniformiv"));
    GLint iValue = -1;
    s_pfnGet(a_uProgram, oglGetUniformLocation(a_uProgram, a_pName), &iValue);
    return iValue;
}

// Every uniform kind the reflection knows, each used so the driver keeps it.
constexpr const char* kpGlslReflectFragment =
    "uniform float f; uniform int i; uniform bool b; uniform vec2 v2; uniform vec3 v3; uniform vec4 v4;\n"
    "uniform ivec2 iv2; uniform mat4 m4; uniform float fa[3]; uniform vec4 v4a[2]; uniform mat4 m4a[2];\n"
    "uniform sampler2D s2; uniform samplerCube sc; uniform sampler2DShadow ss; uniform sampler2D s2a[2];\n"
    "uniform bool ba[2]; uniform mat3 m3;\n"
    "out vec4 fragColor;\n"
    "void main()\n{\n"
    "    float t = f + float(i) + (b ? 1.0 : 0.0) + v2.x + v3.x + v4.x + float(iv2.x) + m4[0].x + fa[2]\n"
    "            + v4a[1].x + m4a[1][0].x + texture(s2, v2).x + texture(sc, v3).x + texture(ss, v3)\n"
    "            + texture(s2a[1], v2).x + (ba[1] ? 1.0 : 0.0) + m3[0].x;\n"
    "    fragColor = vec4(t);\n}\n";
} // namespace

TEST_F(oCGlslModuleTest, VariantDrawsWithTheSharedVertexShaderAndItsColour)
{
    oCShaderVariant* pVariant = MakeVariant("Flat");
    ASSERT_TRUE(m_pModule->CreateShaderVariant(pVariant));
    const oSGlslProgram* pRecord = pVariant->m_pDeviceProgram;
    ASSERT_NE(nullptr, pRecord);
    EXPECT_TRUE(pRecord->IsUsable());
    // The record keeps one location for each known attribute, and -1 marks those the linked
    // program does not use; location 0 is a valid one, hence the comparison with 0 and not a test
    // for non-zero.
    EXPECT_GE(pRecord->m_aiAttribLocations[0], 0);                  // "position"
    EXPECT_EQ(-1, pRecord->m_aiAttribLocations[1]);                 // no "normal"
    EXPECT_EQ(-1, pRecord->m_aiInstanceAttribLocations[0]);         // no "world"
    ASSERT_NE(nullptr, pVariant->m_oParams.FindParam(oCHashId("u_color")));

    oCShaderParamSet oParams;
    oParams.AddVec4Param(oCHashId("u_color"))->SetValue(oCVec4(1.0f, 0.0f, 0.0f, 1.0f));
    // The parameter set is the caller's own. The upload has to match it by name with the reflected
    // one, so red here proves reflection, upload and draw together.
    EXPECT_EQ(0xFF0000FFu, DrawAndReadCentre(pVariant, &oParams));

    // The key's defines reach the source: user flag 1 draws blue.
    oSShaderVariantKey oKey;
    oKey.Set(oEShaderVariantField::UserFlags0, 1);
    oCShaderVariant* pFlagged = MakeVariant("Flat", oKey.GetValue());
    ASSERT_TRUE(m_pModule->CreateShaderVariant(pFlagged));
    EXPECT_EQ(0x0000FFFFu, DrawAndReadCentre(pFlagged, &oParams));
}

// A module keeps no program of a variant that is gone, and a module
// destroyed while variants still hold its programs (an engine destroyed
// without Shutdown) frees them: the variants are left device-lost, without
// a program, and a later module compiles them again.
TEST_F(oCGlslModuleTest, ProgramsGoWithTheirVariantOrWithTheModule)
{
    // One variant for each way a program can end: [1] is destroyed with its program, [0] is
    // released by call, and [2] still holds its program when the module goes.
    oCShaderVariant* apVariant[3] = {MakeVariant("Flat"), MakeVariant("Flat"), MakeVariant("Flat")};
    for (oCShaderVariant* pVariant : apVariant)
    {
        ASSERT_TRUE(m_pModule->CreateShaderVariant(pVariant));
        EXPECT_EQ(m_pModule.get(), pVariant->m_pDeviceModule);
        // Set by hand since no library looks after these variants; the module's destructor must
        // bring it back to 0.
        pVariant->m_uApiObjectCreated = 1; // as its library marks it
    }
    EXPECT_EQ(3u, m_pModule->GetProgramRecordCount());
    // A variant destroyed with its program gives it back.
    for (auto& rpVariant : m_vpVariants)
        if (rpVariant.get() == apVariant[1])
            rpVariant.reset();
    // From here on apVariant[1] points to a destroyed object and must not be used.
    EXPECT_EQ(2u, m_pModule->GetProgramRecordCount());
    m_pModule->ReleaseShaderVariant(apVariant[0]);
    EXPECT_EQ(1u, m_pModule->GetProgramRecordCount());
    EXPECT_EQ(nullptr, apVariant[0]->m_pDeviceModule);

    // The variant outlives the module, so the module has to clear the variant's pointers itself; a
    // pointer left behind would be followed later, when the variant is released.
    m_pModule.reset();
    EXPECT_EQ(nullptr, apVariant[2]->m_pDeviceProgram);
    EXPECT_EQ(nullptr, apVariant[2]->m_pDeviceModule);
    EXPECT_EQ(0u, apVariant[2]->m_uApiObjectCreated);
    EXPECT_TRUE(apVariant[2]->m_bApiObjectLost);

    m_pModule = std::make_unique<oCGlslRenderModule>();
    // With the cache off, the new module has to build the program from its source and cannot take
    // it from a file.
    m_pModule->GetProgramCache().SetOn(false);
    ASSERT_TRUE(m_pModule->CreateShaderVariant(apVariant[2]));
    EXPECT_EQ(1u, m_pModule->GetProgramRecordCount());
    oCShaderParamSet oParams;
    oParams.AddVec4Param(oCHashId("u_color"))->SetValue(oCVec4(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_EQ(0x00FF00FFu, DrawAndReadCentre(apVariant[2], &oParams));
}

TEST_F(oCGlslModuleTest, SourcesFailAsAWhole)
{
    struct Case
    {
        const char* m_pName;
        const char* m_pFragment;
        uint64_t m_uKey;
    };
    // Each key sets one field to a value for which creation has to fail, although the "Flat"
    // source itself is good.
    oSShaderVariantKey oKind7, oQuality4;
    oKind7.Set(oEShaderVariantField::LightType2, 7);
    oQuality4.Set(oEShaderVariantField::ShadowQuality, 4);
    WriteShader("Broken", "this is not GLSL");
    WriteShader("Lit_GS", kpGlslTestFragment); // no Lit_GS.gl.gs
    // The failures lie at different stages: no source, a source that does not compile, a name
    // whose geometry source is absent, and two keys that are refused.
    const Case aCases[] = {
        {"Missing", nullptr, 0},           {"Broken", nullptr, 0},         {"Lit_GS", nullptr, 0},
        {"Flat", nullptr, oKind7.GetValue()}, {"Flat", nullptr, oQuality4.GetValue()},
    };
    for (const Case& c : aCases)
    {
        oCShaderVariant* pVariant = MakeVariant(c.m_pName, c.m_uKey);
        EXPECT_FALSE(m_pModule->CreateShaderVariant(pVariant)) << c.m_pName << " " << c.m_uKey;
        // A failed creation leaves no half-built record on the variant, so a null check is enough
        // for callers here.
        EXPECT_EQ(nullptr, pVariant->m_pDeviceProgram) << c.m_pName;
    }
    // With cooked variants on, only cooked files count, even beside sources.
    oSetCookedVariantsEnabled(true);
    EXPECT_FALSE(m_pModule->CreateShaderVariant(MakeVariant("Flat")));
    oSetCookedVariantsEnabled(false);
}

// A source that cannot be used is said with its file and what is wrong
// with it, through the run's fault report: bytes that are not UTF-8 text
// (even in a comment the compiler would skip), or a folder in place of a
// vertex source of its own (only a program without one takes the default).
TEST_F(oCGlslModuleTest, ASourceThatCannotBeUsedIsSaidWithItsFile)
{
    // The first byte of the comment's text cannot begin a UTF-8 character, so the line is invalid
    // while the shader below it is sound.
    WriteShader("Inverted", (std::string("// \x9E\x8C\x9A\xDF\n") + kpGlslTestFragment).c_str());
    WriteShader("OwnVertex", kpGlslTestFragment);
    // The folder takes the very name under which the program's own vertex source is looked for.
    std::filesystem::create_directory(m_oFolder.Native("OwnVertex.gl.vx"));
    struct Case
    {
        const char* m_pName;
        const char* m_pSaid;
    };
    const Case aCases[] = {
        {"Inverted", "Inverted.gl.px is damaged (a line that is not UTF-8 text)"},
        {"OwnVertex", "OwnVertex.gl.vx is a folder"},
    };
    for (const Case& c : aCases)
    {
        // Cleared before, so that the code read below comes from this row, and cleared after, so
        // that a fault raised on purpose does not remain as the result of the whole run.
        oClearRunExitCode();
        // Only one capture may be open at a time, so nothing between here and GetCapturedStderr
        // may leave the test.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(m_pModule->CreateShaderVariant(MakeVariant(c.m_pName))) << c.m_pName;
        const std::string sSaid = testing::internal::GetCapturedStderr();
        EXPECT_NE(std::string::npos, sSaid.find(std::string("Shader source ") + m_oFolder.Native())) << sSaid;
        EXPECT_NE(std::string::npos, sSaid.find(c.m_pSaid)) << sSaid;
        EXPECT_EQ(oRunFaultExitCode, oGetRunExitCode()) << c.m_pName;
        oClearRunExitCode();
    }
}

TEST_F(oCGlslModuleTest, BuildErrorsReportTheDriversLogWithTheName)
{
    // Compiles, but the function it calls is defined nowhere: the link fails.
    WriteShader("Unlinkable", "void Missing();\nout vec4 fragColor;\nvoid main()\n{\n    Missing();\n"
                              "    fragColor = vec4(1.0);\n}\n");
    WriteShader("Broken", "this is not GLSL");
    struct Case
    {
        const char* m_pName;
        const char* m_pWhat;
    };
    const Case aCases[] = {{"Broken", "GLSL compile failed: "}, {"Unlinkable", "GLSL link failed: "}};
    for (const Case& c : aCases)
    {
        testing::internal::CaptureStderr();
        EXPECT_FALSE(m_pModule->CreateShaderVariant(MakeVariant(c.m_pName))) << c.m_pName;
        const std::string sError = testing::internal::GetCapturedStderr();
        // Looks for the message itself, since other output may come before it, and then checks the
        // name only within that one line: the driver's log after it could mention the name as
        // well.
        const size_t uAt = sError.find(c.m_pWhat);
        ASSERT_NE(std::string::npos, uAt) << sError;
        const size_t uLineEnd = sError.find('\n', uAt);
        ASSERT_NE(std::string::npos, uLineEnd) << sError;
        EXPECT_NE(std::string::npos, sError.substr(uAt, uLineEnd - uAt).find(c.m_pName)) << sError;
        // A link names the files the program was built from.
        if (std::string(c.m_pWhat) == "GLSL link failed: ")
            for (const std::string& sSource : {m_oFolder.Native("Unlinkable.gl.px"), std::string("_default_vx.gl.vx")})
                EXPECT_NE(std::string::npos, sError.substr(uAt, uLineEnd - uAt).find(sSource)) << sError;
        // The driver's own words follow the line.
        EXPECT_GT(sError.size(), uLineEnd + 2) << sError;
    }
}

TEST_F(oCGlslModuleTest, OwnVersionLineCompilesWithoutInjectedDefines)
{
    // With the version line and defines injected ahead of it, its own
    // version line would not come first and the compile would fail.
    WriteShader("Versioned", "#version 330\nout vec4 fragColor;\n"
                             "void main() { fragColor = vec4(0.0, 1.0, 0.0, 1.0); }\n");
    oCShaderVariant* pVariant = MakeVariant("Versioned");
    ASSERT_TRUE(m_pModule->CreateShaderVariant(pVariant));
    // The source writes a constant colour and has no uniforms, so there is no parameter set to
    // hand over.
    EXPECT_EQ(0x00FF00FFu, DrawAndReadCentre(pVariant, nullptr));
}

TEST_F(oCGlslModuleTest, ActiveUniformsBecomeParametersOfTheirClass)
{
    WriteShader("Reflect", kpGlslReflectFragment);
    oCShaderVariant* pVariant = MakeVariant("Reflect");
    ASSERT_TRUE(m_pModule->CreateShaderVariant(pVariant));
    const uint32_t uProgram = pVariant->m_pDeviceProgram->m_uProgram;
    // Several GLSL types share a parameter class: an ivec2 is reflected as a vec4 parameter, and a
    // shadow sampler as a plain texture. The uniforms "ba" and "m3" are active too but are left
    // out on purpose, as they get no parameter.
    const std::map<std::string, uint32_t> mExpected = {
        {"f", oCFloatShaderParam::ClassId},         {"i", oCIntShaderParam::ClassId},
        {"b", oCBoolShaderParam::ClassId},          {"v2", oCVec2ShaderParam::ClassId},
        {"v3", oCVec3ShaderParam::ClassId},         {"v4", oCVec4ShaderParam::ClassId},
        {"iv2", oCVec4ShaderParam::ClassId},        {"m4", oCMatrix4ShaderParam::ClassId},
        {"fa", oCFloatArrayShaderParam::ClassId},   {"v4a", oCVec4ArrayShaderParam::ClassId},
        {"m4a", oCMatrix4ArrayShaderParam::ClassId}, {"s2", oCTextureShaderParam::ClassId},
        {"sc", oCCubeMapTextureShaderParam::ClassId}, {"ss", oCTextureShaderParam::ClassId},
        {"s2a", oCTextureArrayShaderParam::ClassId},
    };
    std::map<std::string, uint32_t> mFound;
    for (const oIShaderParam* pParam : pVariant->m_oParams.GetParams())
    {
        const std::string sName(pParam->GetKey().GetNameString().GetText());
        mFound[sName] = pParam->GetClassId();
        // Arrays are named and hashed without their "[0]".
        EXPECT_EQ(oCHashId(oSStringRef(sName)).GetHash(), pParam->GetNameHash());
        // Both words are stored plus one so that 0 can mean "not bound yet" or "not in this
        // program". Program 7 with location 0 is kept as 8 and 1.
        EXPECT_EQ(uProgram + 1, pParam->m_uBoundProgram) << sName;
        EXPECT_EQ(uint32_t(oglGetUniformLocation(uProgram, sName.c_str()) + 1), pParam->m_uBoundLocation) << sName;
    }
    EXPECT_EQ(mExpected, mFound); // bool arrays and mat3 get none
    const auto* pFloats = static_cast<const oCFloatArrayShaderParam*>(pVariant->m_oParams.FindParam(oCHashId("fa")));
    // The shader reads fa[2], the last element, so the compiler cannot shorten the array and the
    // full size is reported.
    EXPECT_EQ(3u, pFloats->GetCount());
}

// An array of which the shader reads only the first element is cut to one
// element by the compiler, which still names it "[0]": it stays an array
// parameter, so the arrays a caller uploads under that name reach it.
TEST_F(oCGlslModuleTest, AnArrayCutToOneElementStaysAnArray)
{
    WriteShader("FirstOnly", "uniform vec3 colours[4];\nout vec4 fragColor;\n"
                             "void main() { fragColor = vec4(colours[0], 1.0); }\n");
    oCShaderVariant* pVariant = MakeVariant("FirstOnly");
    ASSERT_TRUE(m_pModule->CreateShaderVariant(pVariant));
    // The name is looked up without "[0]", as a caller would write it. The class check is what
    // matters: a plain vec3 parameter would not match the array uploaded below.
    const oIShaderParam* pReflected = pVariant->m_oParams.FindParam(oCHashId("colours"));
    ASSERT_NE(nullptr, pReflected);
    EXPECT_EQ(oCVec3ArrayShaderParam::ClassId, pReflected->GetClassId());
    oCShaderParamSet oParams;
    // The caller still hands over four elements, as the source declares, although the program has
    // kept one. Only element 0 is set, and that is the one the shader reads.
    oCVec3ArrayShaderParam* pColours = oParams.AddVec3ArrayParam(oCHashId("colours"), 4);
    pColours->SetAt(0, oCVec3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(0x00FF00FFu, DrawAndReadCentre(pVariant, &oParams));
}

TEST_F(oCGlslModuleTest, UploadMatchesByHashAndClassAndCachesTheLocation)
{
    oCShaderVariant* pFirst = MakeVariant("Flat");
    // A second program from the same source under another key; the cached binding must be told
    // apart by program, not by shader name.
    oCShaderVariant* pSecond = MakeVariant("Flat", 1);
    ASSERT_TRUE(m_pModule->CreateShaderVariant(pFirst));
    ASSERT_TRUE(m_pModule->CreateShaderVariant(pSecond));
    const uint32_t uFirst = pFirst->m_pDeviceProgram->m_uProgram;
    const uint32_t uSecond = pSecond->m_pDeviceProgram->m_uProgram;

    oCShaderParamSet oParams;
    oCVec4ShaderParam* pColor = oParams.AddVec4Param(oCHashId("u_color"));
    // Carries the same name as the vec4 but another class. Were names alone compared, its 9.0
    // would go to the same uniform.
    oCFloatShaderParam* pWrongClass = oParams.AddFloatParam(oCHashId("u_color"));
    pColor->SetValue(oCVec4(0.25f, 0.5f, 0.75f, 1.0f));
    pWrongClass->SetValue(9.0f);

    m_pModule->UseShaderVariant(pFirst);
    m_pModule->ApplyShaderParams(pFirst, &oParams, oSShaderParamsContext());
    EXPECT_EQ((std::vector<float>{0.25f, 0.5f, 0.75f, 1.0f}), GlslTestUniformFloats(uFirst, "u_color", 4));
    EXPECT_EQ(uFirst + 1, pColor->m_uBoundProgram);
    EXPECT_EQ(uFirst + 1, pWrongClass->m_uBoundProgram);
    // The miss is remembered as well: the program word is set and the location word is 0, so the
    // next upload need not search for this parameter again.
    EXPECT_EQ(0u, pWrongClass->m_uBoundLocation);

    // The second time the cached location serves: no search (the reflected
    // set may even be gone).
    pFirst->m_oParams.Clear();
    pColor->SetValue(oCVec4(1.0f, 0.0f, 0.0f, 1.0f));
    m_pModule->ApplyShaderParams(pFirst, &oParams, oSShaderParamsContext());
    EXPECT_EQ((std::vector<float>{1.0f, 0.0f, 0.0f, 1.0f}), GlslTestUniformFloats(uFirst, "u_color", 4));

    // A parameter withheld from uploads is skipped although its name matches.
    pColor->SetValue(oCVec4(0.0f, 1.0f, 0.0f, 1.0f));
    // The uniform keeps the red of the upload before, since uniform values belong to the program
    // and last until they are overwritten.
    pColor->m_bValueSet = false;
    m_pModule->ApplyShaderParams(pFirst, &oParams, oSShaderParamsContext());
    EXPECT_EQ((std::vector<float>{1.0f, 0.0f, 0.0f, 1.0f}), GlslTestUniformFloats(uFirst, "u_color", 4));
    m_pModule->UnuseShaderVariant(pFirst);

    // Another program refreshes the cache words.
    pColor->m_bValueSet = true;
    m_pModule->UseShaderVariant(pSecond);
    m_pModule->ApplyShaderParams(pSecond, &oParams, oSShaderParamsContext());
    EXPECT_EQ(uSecond + 1, pColor->m_uBoundProgram);
    // The green set while the parameter was withheld goes to the second program now, as the flag
    // is back on and the binding has been looked up anew.
    EXPECT_EQ((std::vector<float>{0.0f, 1.0f, 0.0f, 1.0f}), GlslTestUniformFloats(uSecond, "u_color", 4));
    m_pModule->UnuseShaderVariant(pSecond);
    EXPECT_EQ(0u, m_pModule->GetCurrentProgram());
}

TEST_F(oCGlslModuleTest, SamplersTakeUnitsInTheOrderMetUntilUnuse)
{
    WriteShader("Two", "uniform sampler2D a; uniform sampler2D b; out vec4 fragColor;\n"
                       "void main() { fragColor = texture(a, vec2(0.5)) + texture(b, vec2(0.5)); }\n");
    oCShaderVariant* pVariant = MakeVariant("Two");
    ASSERT_TRUE(m_pModule->CreateShaderVariant(pVariant));
    const uint32_t uProgram = pVariant->m_pDeviceProgram->m_uProgram;
    oCShaderParamSet oBoth, oSecondOnly;
    // Added in the order b, a, against the order in the shader. The units follow the parameter
    // set, so b gets 0 and a gets 1.
    oBoth.AddTextureParam(oCHashId("b"))->m_bValueSet = true;
    oBoth.AddTextureParam(oCHashId("a"))->m_bValueSet = true;
    oSecondOnly.AddTextureParam(oCHashId("a"))->m_bValueSet = true;

    m_pModule->UseShaderVariant(pVariant);
    m_pModule->ApplyShaderParams(pVariant, &oBoth, oSShaderParamsContext());
    EXPECT_EQ(2u, m_pModule->GetTextureUnitCount());
    EXPECT_EQ(0, GlslTestUniformInt(uProgram, "b"));
    EXPECT_EQ(1, GlslTestUniformInt(uProgram, "a"));
    // The same sampler keeps its unit within one use.
    m_pModule->ApplyShaderParams(pVariant, &oSecondOnly, oSShaderParamsContext());
    EXPECT_EQ(2u, m_pModule->GetTextureUnitCount());
    EXPECT_EQ(1, GlslTestUniformInt(uProgram, "a"));
    m_pModule->UnuseShaderVariant(pVariant);
    // Unuse empties the table. Without that, units would pile up from one program to the next, and
    // "a" would not start at 0 in the use below.
    EXPECT_EQ(0u, m_pModule->GetTextureUnitCount());

    m_pModule->UseShaderVariant(pVariant);
    m_pModule->ApplyShaderParams(pVariant, &oSecondOnly, oSShaderParamsContext());
    EXPECT_EQ(0, GlslTestUniformInt(uProgram, "a"));
    m_pModule->UnuseShaderVariant(pVariant);
}

TEST(oCGlslRenderModule, SamplerLocationsPastTheUnitTableGetNoUnit)
{
    oCGlslRenderModule oModule;
    // The table is indexed by uniform location, so its size minus one is the last location that
    // can be served. The size itself, a far larger location and the -1 of an absent uniform must
    // be turned down without counting a unit.
    const int32_t iLast = int32_t(oCGlslRenderModule::kuTextureUnitTableSize) - 1;
    for (int32_t iLocation : {iLast + 1, 1 << 20, -1})
        EXPECT_EQ(-1, oModule.GetTextureUnit(iLocation)) << iLocation;
    EXPECT_EQ(0u, oModule.GetTextureUnitCount());
    // The units are handed out in the order of asking, not by location: the highest location comes
    // first and gets 0, location 3 gets 1, and asking again returns the first answer.
    EXPECT_EQ(0, oModule.GetTextureUnit(iLast));
    EXPECT_EQ(1, oModule.GetTextureUnit(3));
    EXPECT_EQ(0, oModule.GetTextureUnit(iLast));
}

TEST(oCGlslRenderModule, UseWithoutUsableProgramBindsNothing)
{
    oCGlslRenderModule oModule;
    oCShaderVariant oVariant;
    oModule.UseShaderVariant(&oVariant);
    EXPECT_EQ(0u, oModule.GetCurrentProgram());
    oSGlslProgram oFailed;
    // A name other than 0 makes sure that it is the failed mark, and not a missing program, that
    // keeps the variant from being bound.
    oFailed.m_uProgram = 7;
    oFailed.m_bFailed = true;
    oVariant.m_pDeviceProgram = &oFailed;
    oModule.UseShaderVariant(&oVariant);
    EXPECT_EQ(0u, oModule.GetCurrentProgram());
    // The record is a local declared after the variant and so is destroyed before it; the variant
    // must let go of it first.
    oVariant.m_pDeviceProgram = nullptr;
}

// The sample root ships these sources so the program can start: they must
// compile as shipped, with the defines of a plain and of a pre-transformed
// variant.
TEST_F(oCGlslModuleTest, ShippedSourcesCompile)
{
    const oCString sData(KORVEL_DATA_DIR "@shaders/");
    // The define lists come from the variant key itself, so the sources are checked with the same
    // defines that real variants of these two kinds get.
    oCTVector<oCString> vPlain, vNoTransform;
    oSShaderVariantKey().AppendDefines(vPlain);
    oSShaderVariantKey oKey;
    oKey.Set(oEShaderVariantField::NoVertexTransform, 1);
    oKey.AppendDefines(vNoTransform);
    for (const oCTVector<oCString>* pDefines : {&vPlain, &vNoTransform})
    {
        // The last argument selects the stage: true for a vertex source, false for a fragment
        // source.
        EXPECT_TRUE(m_pModule->ValidateShaderSource(oCString(sData, oSStringRef("_default_vx.gl.vx")), {}, *pDefines,
                                                     true));
        EXPECT_TRUE(m_pModule->ValidateShaderSource(oCString(sData, oSStringRef("u_EmissiveColor.gl.px")), {},
                                                     *pDefines, false));
        EXPECT_TRUE(m_pModule->ValidateShaderSource(oCString(sData, oSStringRef("Terrain.gl.vx")), {}, *pDefines, true));
        EXPECT_TRUE(m_pModule->ValidateShaderSource(oCString(sData, oSStringRef("Terrain.gl.px")), {}, *pDefines,
                                                     false));
        EXPECT_TRUE(m_pModule->ValidateShaderSource(oCString(sData, oSStringRef("Grass_GS.gl.vx")), {}, *pDefines,
                                                     true));
        EXPECT_TRUE(m_pModule->ValidateShaderSource(oCString(sData, oSStringRef("Grass_GS.gl.px")), {}, *pDefines,
                                                     false));
        EXPECT_TRUE(m_pModule->ValidateShaderSource(oCString(sData, oSStringRef("Particle.gl.vx")), {}, *pDefines,
                                                     true));
        EXPECT_TRUE(m_pModule->ValidateShaderSource(oCString(sData, oSStringRef("Particle.gl.px")), {}, *pDefines,
                                                     false));
    }
    // Shows that the check can fail: if a missing file were accepted, the results above would say
    // nothing.
    EXPECT_FALSE(m_pModule->ValidateShaderSource(oCString(sData, oSStringRef("missing.gl.px")), {}, vPlain, false));
}

// One object through the whole chain a pass follows: the variant made
// current, the material's colour uploaded by BeginMaterial, the object's
// transform by BeginObject, then the draw: the quad lands where its world
// matrix puts it, in the material's colour.
TEST_F(oCGlslModuleTest, ObjectsDrawWhereTheirWorldMatrixPutsThem)
{
    // Brings its own vertex source because the matrix has to take part in the position.
    WriteShader("Moved", kpGlslTestFragment,
                "uniform mat4 modelViewProj;\nin vec3 position;\n"
                "void main() { gl_Position = modelViewProj * vec4(position, 1.0); }\n");
    oCShaderVariant* pVariant = MakeVariant("Moved");
    ASSERT_TRUE(m_pModule->CreateShaderVariant(pVariant));
    m_pModule->OnRenderingStarted();
    oCMaterial oMaterial;
    oMaterial.m_oParams.AddVec4Param(oCHashId("u_color"))->SetValue(oCVec4(1.0f, 0.0f, 0.0f, 1.0f));
    oSPassContext oPass;
    oPass.m_pVariant = pVariant;
    oSRenderViewContext oView; // identity view-projection
    oSDrawItem oItem;
    // The quad reaches 0.25 to each side, so after the move it covers 0.25 to 0.75 in clip space.
    // On 64 pixels that is (0.25 + 1) * 32 = 40 up to 56, with pixel 48 in the middle.
    oItem.m_m4World.SetTranslation(oCVec3(0.5f, 0.5f, 0.0f));

    ClearTarget();
    // The order matters: uniforms are uploaded to the current program, so the variant comes first,
    // then the material, then the object. The end calls below run the other way round.
    m_pModule->UseShaderVariant(pVariant);
    m_pModule->BeginMaterial(&oMaterial, &oPass);
    m_pModule->BeginObjectWithShader(pVariant->m_pShader, &oMaterial, &oItem, &oView, &oPass);
    DrawQuad(*pVariant->m_pDeviceProgram, {-0.25f, -0.25f, 0, 0.25f, -0.25f, 0, 0.25f, 0.25f, 0, -0.25f, 0.25f, 0});
    m_pModule->EndMaterial(&oMaterial);
    m_pModule->UnuseShaderVariant(pVariant);
    m_pModule->OnRenderingStopping();

    EXPECT_EQ(0xFF0000FFu, ReadPixel(48, 48));
    // Without the translation the quad would cover pixels 24 to 40 and this one would be red, so
    // black here proves that the matrix was used.
    EXPECT_EQ(0x000000FFu, ReadPixel(32, 32));
}

namespace
{
// A 1 x 1 GL texture of one colour, named in a texture resource.
struct GlslTestTexture
{
    // Makes the texture directly in GL and enters its name in a resource that is marked as loaded,
    // so no file or library is involved. The destructor deletes the GL name, so references to
    // m_oTexture must be dropped while this object still lives.
    explicit GlslTestTexture(uint32_t a_uRgba)
    {
        glGenTextures(1, &m_uName);
        glBindTexture(GL_TEXTURE_2D, m_uName);
        // Splits the colour from the top byte down, the order in which pixels are read back:
        // 0xFF0000FF gives FF 00 00 FF, opaque red.
        const uint8_t au8Pixel[4] = {uint8_t(a_uRgba >> 24), uint8_t(a_uRgba >> 16), uint8_t(a_uRgba >> 8),
                                     uint8_t(a_uRgba)};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, au8Pixel);
        // The default minifying filter needs mipmaps. With only level 0 present, the texture would
        // be incomplete and would not give its colour.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindTexture(GL_TEXTURE_2D, 0);
        m_oTexture.m_oHandle.m_uGlName = m_uName;
        m_oTexture.m_uLoaded = 1;
    }
    ~GlslTestTexture() { glDeleteTextures(1, &m_uName); }
    GLuint m_uName = 0;
    oCTexture m_oTexture;
};
} // namespace

TEST_F(oCGlslModuleTest, SamplersOfUnusableTexturesSampleTheWhiteTexture)
{
    WriteShader("Sampled", "uniform sampler2D a; out vec4 fragColor;\n"
                           "void main() { fragColor = texture(a, vec2(0.5)); }\n");
    oCShaderVariant* pVariant = MakeVariant("Sampled");
    ASSERT_TRUE(m_pModule->CreateShaderVariant(pVariant));
    GlslTestTexture oWhite(0xFFFFFFFFu), oRed(0xFF0000FFu);
    // The built-in reference is global but points to a local here, so it has to be released before
    // the test returns.
    oGetRenderBuiltins().m_pWhiteTexture.Assign(&oWhite.m_oTexture);
    oCShaderParamSet oParams;
    oCTextureShaderParam* pSampler = oParams.AddTextureParam(oCHashId("a"));
    pSampler->m_bValueSet = true;

    EXPECT_EQ(0xFFFFFFFFu, DrawAndReadCentre(pVariant, &oParams)); // no texture
    pSampler->m_tValue.Assign(&oRed.m_oTexture);
    EXPECT_EQ(0xFF0000FFu, DrawAndReadCentre(pVariant, &oParams));
    // The red texture is still assigned and its GL name is valid; only the loaded mark has gone,
    // and that alone must bring the white one back.
    oRed.m_oTexture.m_uLoaded = 0; // still loading
    EXPECT_EQ(0xFFFFFFFFu, DrawAndReadCentre(pVariant, &oParams));

    pSampler->m_tValue.Release();
    oGetRenderBuiltins().m_pWhiteTexture.Release();
}

namespace
{
// The GLSL fixture with its folder mounted as the "shaders" archive and the
// built-in resources made, so that materials resolve their shaders and
// textured quads find their dynamic quads.
class GlslTexturedQuadTest : public oCGlslModuleTest
{
protected:
    // The order counts: the base fixture makes the module and the folder, the archive and its
    // entries follow, and the built-ins start last, as they look for the mounted "shaders"
    // archive.
    void SetUp() override
    {
        oCGlslModuleTest::SetUp();
        m_pArchive = oSArchiveManager::Get().CreateArchive(oSStringRef("shaders"), false);
        WriteShader("TexQuad",
                    "uniform sampler2D u_diffuse; in vec2 uv; in vec4 col; out vec4 fragColor;\n"
                    "void main() { fragColor = texture(u_diffuse, uv) * col; }\n",
                    "in vec3 position; in vec2 inUVs; in vec4 inColor; out vec2 uv; out vec4 col;\n"
                    "void main() { uv = inUVs; col = inColor; gl_Position = vec4(position, 1.0); }\n");
        // "Missing" gets an entry too although no source is written for it. A material can then
        // find the shader by name, and only its program fails.
        for (const char* pName : {"TexQuad.px.ot", "Missing.px.ot"})
            m_pArchive->AddEntry(oSStringRef(m_oFolder.Native(pName)), oSStringRef(pName));
        m_pModule->Start();
        oSRenderBuiltins::Start(*m_pModule);
    }
    // Undoes SetUp from the end backwards. The built-ins and the fixture's own material give up
    // their references before the libraries are emptied, and the base fixture goes last because
    // the steps before it still use the module.
    void TearDown() override
    {
        oSRenderBuiltins::Stop(*m_pModule);
        m_pMaterial.Release();
        oCFont::GetSystemFontRef().Release();
        oCFont::GetLibrary().ReleaseAll();
        oCMaterial::GetLibrary().ReleaseAll();
        oCMeshBuffer::GetLibrary().ReleaseAll();
        oCTexture::GetLibrary().ReleaseAll();
        oCShader::GetLibrary().ReleaseAll();
        oCShaderVariant::GetLibrary().ReleaseAll();
        oReleaseMeshResourceLibraries();
        oSArchiveManager::Get().RemoveArchive(m_pArchive);
        oCGlslModuleTest::TearDown();
    }
    // Creates an unnamed dynamic material for the given shader. The fixture holds the reference,
    // so the returned pointer is borrowed: it lasts until the next call replaces the material or
    // TearDown releases it.
    oCMaterial* MakeMaterial(const char* a_pShader)
    {
        // The library hands the material out through the base resource type. This holder's
        // reference ends with the function, leaving the fixture's.
        oCTResourcePtr<oIResource> pHolder;
        oCMaterial::GetLibrary().FindOrCreateTyped(oCResourceRef::GetDynamic(), nullptr, pHolder);
        m_pMaterial.Assign(static_cast<oCMaterial*>(pHolder.Get()));
        // The shader name is changed only between Lock and Unlock, since the material is live in
        // its library.
        m_pMaterial->Lock();
        m_pMaterial->SetShaderName(oCString(a_pShader));
        m_pMaterial->Unlock();
        return m_pMaterial.Get();
    }
    oCArchive* m_pArchive = nullptr;
    oCTResourcePtr<oCMaterial> m_pMaterial;
};
} // namespace

TEST_F(GlslTexturedQuadTest, TheQuadDrawsItsColourOverTheTextureWhereItsRectangleIs)
{
    oCMaterial* pMaterial = MakeMaterial("TexQuad");
    ASSERT_NE(pMaterial->GetShader(), nullptr);
    // Taken after the shader was resolved and before the draw, so that only references the draw
    // takes and keeps would show up as a difference.
    const int32_t iMaterialReferences = pMaterial->GetRefCount();
    oS2dQuad oQuad;
    oQuad.SetRect(-1.0f, -1.0f, 0.0f, 1.0f); // the left half of the target
    oQuad.m_cColor = oCColor(1.0f, 1.0f, 0.0f, 1.0f);
    ClearTarget();
    // A reference that holds no texture samples the white built-in one.
    const oCTResourceRef<oCTexture> oNoTexture;
    m_pModule->DrawTexturedQuad(&oNoTexture, oQuad, 0, pMaterial);
    // White times the quad's colour is the colour itself, here yellow. Pixel 16 lies in the left
    // half, which spans 0 to 31, and pixel 48 outside it.
    EXPECT_EQ(ReadPixel(16, 32), 0xFFFF00FFu);
    EXPECT_EQ(ReadPixel(48, 32), 0x000000FFu) << "outside the rectangle";
    EXPECT_EQ(pMaterial->GetRefCount(), iMaterialReferences) << "the draw's references are dropped";
}

TEST_F(GlslTexturedQuadTest, ConsecutiveRenderCountersUseTheTwoQuadsInTurn)
{
    oCMaterial* pMaterial = MakeMaterial("TexQuad");
    oSRenderBuiltins& r = oGetRenderBuiltins();
    oS2dQuad oQuad;
    for (float fLeft : {3.0f, 5.0f})
    {
        // Each BeginRender moves the counter on, so the two passes have counters of different
        // parity. Counter 6 would use quad 0 and counter 7 quad 1.
        m_pModule->BeginRender(nullptr);
        const uint32_t uCounter = m_pModule->GetRenderCounter();
        oQuad.SetRect(fLeft, 0.0f, 10.0f, 10.0f);
        m_pModule->DrawTexturedQuad(nullptr, oQuad, 0, pMaterial);
        const oSTriangleMesh* pMesh = r.m_apDynamicQuads[uCounter & 1u]->GetMesh();
        // The corners run round the rectangle: vertex 0 is the left and top edge, vertex 2 the
        // opposite corner, and vertex 3 lies at the left again with texture coordinate (0, 1).
        EXPECT_EQ(pMesh->m_vVertices[0].m_v3Position, oCVec3(fLeft, 0.0f, 0.0f)) << uCounter;
        EXPECT_EQ(pMesh->m_vVertices[2].m_v3Position, oCVec3(10.0f, 10.0f, 0.0f));
        EXPECT_EQ(pMesh->m_vVertices[3].m_v2TexCoord, oCVec2(0.0f, 1.0f)) << "the fourth corner";
        m_pModule->EndRender(nullptr);
    }
    // It is not known which quad came first, so the two left edges are added: 3 + 5 = 8 either
    // way. Had one quad been used twice, the sum would differ.
    EXPECT_EQ(r.m_apDynamicQuads[0]->GetMesh()->m_vVertices[0].m_v3Position.m_fX +
                  r.m_apDynamicQuads[1]->GetMesh()->m_vVertices[0].m_v3Position.m_fX,
              8.0f)
        << "each quad keeps its own rectangle";
}

TEST_F(GlslTexturedQuadTest, APictureWithAMaterialDrawsItsQuadWhereItLiesOnTheDesktop)
{
    // The desktop covers the 64 x 64 target; the picture its top-left
    // quarter, drawn through the render module's material quad.
    oCMaterial* pMaterial = MakeMaterial("TexQuad");
    const int32_t iMaterialReferences = pMaterial->GetRefCount();
    oUiTextMeasureHook(true);
    {
        // The inner block ends the life of the desktop and its picture, so the reference count
        // after it shows whether the material was let go.
        oCUIDesktop oDesktop;
        oDesktop.SetSize(64, 64);
        oCUIPicture* pPicture = oDesktop.AddPicture(oGetRenderBuiltins().m_pWhiteTexture.Get());
        pPicture->SetPosition(0, 0);
        pPicture->SetSize(32, 32);
        pPicture->SetMaterial(pMaterial);
        EXPECT_EQ(pMaterial->GetRefCount(), iMaterialReferences + 1) << "the picture holds its material";
        pPicture->m_oTint = oCColor(1.0f, 1.0f, 0.0f, 1.0f);
        ClearTarget();
        oCUiDrawer oDrawer;
        const int32_t aiClip[4] = {0, 0, 64, 64};
        // The drawer is set up by hand with a clip rectangle as large as the target, so nothing of
        // the picture is cut away.
        std::memcpy(oDrawer.m_aiClipRect, aiClip, sizeof(aiClip));
        // The desktop counts rows from the top and GL from the bottom, so the drawer needs the
        // height to turn them over. The picture's rows 0 to 31 become rows 63 down to 32.
        oDrawer.m_iTargetHeight = 64;
        oDesktop.Render(oDrawer);
        oDrawer.ResetClipRect();
        // Rows are read from the bottom: the top of the desktop is y 63.
        EXPECT_EQ(ReadPixel(16, 48), 0xFFFF00FFu) << "the top-left quarter";
        EXPECT_EQ(ReadPixel(48, 48), 0x000000FFu) << "right of the picture";
        EXPECT_EQ(ReadPixel(16, 16), 0x000000FFu) << "below the picture";
    }
    EXPECT_EQ(pMaterial->GetRefCount(), iMaterialReferences) << "and lets it go with the picture";
    oUiTextMeasureHook(false);
}

TEST_F(GlslTexturedQuadTest, AShaderWithoutProgramDrawsNothingAndHoldsNothing)
{
    oCMaterial* pMaterial = MakeMaterial("Missing"); // no sources
    ASSERT_NE(pMaterial->GetShader(), nullptr);
    const int32_t iMaterialReferences = pMaterial->GetRefCount();
    // Watched next to the material: whatever references the draw takes before it finds that there
    // is no program, neither count may have changed afterwards.
    oCTexture* pRed = oGetRenderBuiltins().m_apRedTextures[0].Get();
    const int32_t iRedReferences = pRed->GetRefCount();
    oS2dQuad oQuad;
    // Covers the whole target, so anything drawn at all would change the centre pixel.
    oQuad.SetRect(-1.0f, -1.0f, 1.0f, 1.0f);
    ClearTarget();
    m_pModule->DrawTexturedQuad(nullptr, oQuad, 0, pMaterial);
    EXPECT_EQ(ReadPixel(32, 32), 0x000000FFu);
    EXPECT_EQ(pMaterial->GetRefCount(), iMaterialReferences);
    EXPECT_EQ(pRed->GetRefCount(), iRedReferences);
}

TEST_F(oCGlslModuleTest, NothingCompilesWhileRenderingRunsWithoutTheShadersArchive)
{
    // Compiled before rendering starts, when the missing archive is not yet known and so does not
    // stop it. This shows that the source is good and that the later refusal has another cause.
    oCShaderVariant* pBefore = MakeVariant("Flat");
    ASSERT_TRUE(m_pModule->CreateShaderVariant(pBefore));
    m_pModule->Start();
    oSRenderBuiltins::Start(*m_pModule); // no "shaders" archive is mounted
    EXPECT_TRUE(oGetRenderBuiltins().m_bShadersArchiveMissing);
    oCShaderVariant* pRefused = MakeVariant("Flat");
    EXPECT_FALSE(m_pModule->CreateShaderVariant(pRefused));
    // The refusal leaves the variant as it was, so the same object can be created after the stop
    // below.
    EXPECT_EQ(pRefused->m_pDeviceProgram, nullptr);
    oSRenderBuiltins::Stop(*m_pModule);
    EXPECT_TRUE(m_pModule->CreateShaderVariant(pRefused)) << "the stop forgets the missing archive";
    // This test starts the built-ins on the plain fixture, so it has to empty the libraries
    // itself, which GlslTexturedQuadTest does in its TearDown.
    oCFont::GetSystemFontRef().Release();
    oCFont::GetLibrary().ReleaseAll();
    oCMaterial::GetLibrary().ReleaseAll();
    oCMeshBuffer::GetLibrary().ReleaseAll();
    oCTexture::GetLibrary().ReleaseAll();
}

TEST_F(GlslTexturedQuadTest, ImmediateGeometryDrawsItsMeshBuffersWithTheStatesMaterialAndColour)
{
    WriteShader("Solid", "uniform vec4 u_color; out vec4 fragColor;\nvoid main() { fragColor = u_color; }\n",
                kpGlslTestVertex);
    // SetUp has entered only its own two shaders, so this one needs an entry before a material can
    // resolve it.
    m_pArchive->AddEntry(oSStringRef(m_oFolder.Native("Solid.px.ot")), oSStringRef("Solid.px.ot"));
    oCMaterial* pMaterial = MakeMaterial("Solid");
    ASSERT_NE(pMaterial->GetShader(), nullptr);

    // One mesh over the left half of the target.
    oCTResourcePtr<oCMeshBuffer> pBuffer = oNewDynamicResource(oCMeshBuffer::GetLibrary(), 1);
    // The mesh is filled between Lock and Unlock and marked as dirty, so that the new vertices and
    // triangles count as a change.
    pBuffer->Lock();
    pBuffer->MarkDirty();
    oSTriangleMesh* pMesh = pBuffer->GetMesh();
    oSVertex* pVertices = pMesh->ResizeVertices(4);
    // The corners as x, y pairs, going round from the lower left: x from -1 to 0 and y from -1 to
    // 1, which is the left half of the target.
    const float afCorners[8] = {-1.0f, -1.0f, 0.0f, -1.0f, 0.0f, 1.0f, -1.0f, 1.0f};
    for (uint32_t i = 0; i < 4; ++i)
        pVertices[i].m_v3Position = oCVec3(afCorners[i * 2], afCorners[i * 2 + 1], 0.0f);
    // The two triangles share the diagonal from corner 0 to corner 2 and run the same way round,
    // so face culling would treat them alike.
    pMesh->m_vTriangles.Add(oSTriangle{{0, 1, 2}});
    pMesh->m_vTriangles.Add(oSTriangle{{0, 2, 3}});
    pBuffer->Unlock();
    oCTResourcePtr<oCMesh> pGeometryMesh = oNewDynamicResource(oCMesh::GetLibrary(), 0);
    oCTResourcePtr<oCGeometry> pEmpty = oNewDynamicResource(oCGeometry::GetLibrary(), 0);
    oCTResourcePtr<oCGeometry> pGeometry = oNewDynamicResource(oCGeometry::GetLibrary(), 0);
    // The mesh goes in without a buffer on purpose. The geometry refers to it, so a buffer
    // assigned to the mesh later is found without adding it again.
    pGeometry->AddMesh(pGeometryMesh.Get());
    // Set by hand, since these bounds are not worked out from the vertices here. They enclose the
    // mesh and lie inside the view, so a visibility test lets it through.
    pGeometry->m_b3Bounds = oCBox3(oCVec3(-1.0f, -1.0f, -1.0f), oCVec3(1.0f, 1.0f, 1.0f));

    std::unique_ptr<oCImRenderer> pRenderer(m_pModule->CreateImRenderer());
    oSImDrawState oState;
    // The state holds the address of the local pointer, not the material, so pMaterial must stay
    // in scope for as long as the state is used.
    oState.m_ppMaterial = &pMaterial;
    oState.m_cColor = oCColor(0.0f, 1.0f, 0.0f, 1.0f);
    const oCMatrix4 m4Identity;
    // The counters are static and shared by all renderers, so requests from earlier tests have to
    // be cleared before counting.
    oCGlImRenderer::ResetFrameCounters();
    ClearTarget();
    pRenderer->DrawGeometryMatrix(pEmpty.Get(), &m4Identity, &oState);
    pRenderer->DrawGeometryMatrix(pGeometry.Get(), &m4Identity, &oState); // a mesh without its buffer yet
    EXPECT_EQ(oCGlImRenderer::GetRequestCount(), 0u) << "geometry without mesh buffers is not even tested";
    EXPECT_EQ(ReadPixel(16, 32), 0x000000FFu);

    // The same geometry and state are drawn again with just the buffer added, so the one request
    // and the green pixel are due to it alone.
    pGeometryMesh->m_pMeshBuffer.Assign(pBuffer.Get());
    pRenderer->DrawGeometryMatrix(pGeometry.Get(), &m4Identity, &oState);
    EXPECT_EQ(oCGlImRenderer::GetRequestCount(), 1u);
    EXPECT_EQ(ReadPixel(16, 32), 0x00FF00FFu) << "the state's colour as u_color";
    EXPECT_EQ(ReadPixel(48, 32), 0x000000FFu);
    // The draw must leave 2D texturing switched on, the state that fixed-function drawing after it
    // would rely on.
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    // Takes the buffer off the mesh again before the local references go out of scope, so the mesh
    // no longer holds it when TearDown empties the libraries.
    pGeometryMesh->m_pMeshBuffer.Release();
}
