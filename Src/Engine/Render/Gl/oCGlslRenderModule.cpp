/*
 * Turns shader variants into linked GL programs and feeds them their parameters and textures while
 * drawing. CreateShaderVariant picks the source files, tries the program cache and otherwise
 * compiles and links through BuildProgram; both ways end in a record attached to the variant, a
 * reflected parameter set and resolved attribute locations. For a draw, UseShaderVariant makes the
 * program current, ApplyShaderParams uploads values and hands out texture units, and
 * UnuseShaderVariant gives the units back. The module lists its records so that they can be
 * dropped together when the context goes.
 */
#include "Engine/Render/Gl/oCGlslRenderModule.h"
#include "Kernel/Diagnostics/oLiveCounts.h"

#include "Common/Files/oFileSystem.h"
#include "Common/Files/oResourceRoot.h"
#include "Engine/Application/oRunStatus.h"
#include "Common/Files/oSIniFile.h"
#include "Common/Files/oSPreprocessor.h"
#include "Common/Files/oWholeFile.h"
#include "Engine/Application/oBuildInfo.h"
#include "Engine/Application/oCEngineSettings.h"
#include "Engine/Application/oProgress.h"
#include "Engine/Render/Gl/oGlEntryPoints.h"
#include "Engine/Render/Gl/oRenderBuiltins.h"
#include "Engine/Render/Gl/oSGlslProgram.h"
#include "Engine/Render/Resources/Shaders/oCShader.h"
#include "Engine/Render/Resources/Shaders/oCShaderParamSet.h"
#include "Engine/Render/Resources/Shaders/oCShaderVariant.h"
#include "Engine/Render/Resources/Shaders/oShaderTextureParams.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Engine/Resources/oSArchiveManager.h"
#include "Platform/System/oPlatformSystem.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdio>
#include <string>
#include <string_view>

oMETA_CLASS_DEFINE_ABSTRACT(oCGlslRenderModule, 0x019DAAE6, oIGlRenderModule, oEMetaRoute::Virtual)

namespace oGlslModuleImpl
{
// The "-D" entries of a variant as the null-terminated pointer list the
// preprocessor and the compile step read. The strings stay owned here.
struct oSDefineList
{
    oCTVector<oCString> m_vsDefines;
    // These point into the strings of m_vsDefines, so a define added or changed after Finish calls
    // for another Finish.
    oCTVector<char*> m_vpEntries;

    char** Finish()
    {
        m_vpEntries.Clear();
        for (oCString& rsDefine : m_vsDefines)
            m_vpEntries.Add(rsDefine.GetWritableData());
        // The readers find the end of the list by this null, so an empty list still holds one
        // entry.
        m_vpEntries.Add(nullptr);
        return m_vpEntries.Data();
    }
};

// The "shaders" archive (after overrides), or null.
oCArchive* ShadersArchive()
{
    return oSArchiveManager::Get().FindArchive(oSStringRef("shaders"), true);
}

bool Contains(const oCString& a_rsText, const char* a_pPart)
{
    return a_rsText.AsStdView().find(a_pPart) != std::string_view::npos;
}

oCString Replaced(const oCString& a_rsText, const char* a_pFrom, const char* a_pTo)
{
    oCString s(a_rsText);
    s.ReplaceAll(oSStringRef(a_pFrom), oSStringRef(a_pTo));
    return s;
}

// Takes the name by reference and zeroes it, so a second call on the same variable does nothing.
// CompileShaderFile has its own copy of the name, and its caller's variable keeps the old value.
void DeleteShader(uint32_t& a_ruShader)
{
    if (a_ruShader != 0 && oglDeleteShader != nullptr)
        oglDeleteShader(a_ruShader);
    a_ruShader = 0;
}

// A failed compile or link on standard error: what failed, the file or
// program it was, and the driver's info log (cut at 8 KiB).
void ReportGlslFailure(const char* a_pWhat, const oCString& a_rsName, uint32_t a_uObject, bool a_bProgram)
{
    // Zeroed, so that a missing log entry point prints as an empty log.
    char acLog[8192] = {};
    GLsizei iLength = 0;
    if (a_bProgram && oglGetProgramInfoLog != nullptr)
        oglGetProgramInfoLog(a_uObject, GLsizei(sizeof(acLog)), &iLength, acLog);
    else if (!a_bProgram && oglGetShaderInfoLog != nullptr)
        oglGetShaderInfoLog(a_uObject, GLsizei(sizeof(acLog)), &iLength, acLog);
    acLog[sizeof(acLog) - 1] = '\0';
    // A line break is added only when the log does not end with one. The test for an empty log
    // comes first because back() needs at least one character.
    std::fprintf(stderr, "GLSL %s failed: %s\n%s%s", a_pWhat, a_rsName.GetText(), acLog,
                 acLog[0] != '\0' && std::string_view(acLog).back() == '\n' ? "" : "\n");
    std::fflush(stderr);
    // The frame is drawn without the program: the run ends with the fault code.
    oReportRunFault(nullptr);
}

// A shader source that gives no text to compile, said with its path and
// what is wrong with it (a_pWhy when the reader told it); the run ends with
// the fault code.
void ReportUnreadableSource(const oCString& a_rsFile, bool a_bRead, const char* a_pWhy = nullptr)
{
    // The causes are tried from the most certain to the least: text that was read but is blank,
    // something other than a file, a missing path, the reader's own reason, and last a general
    // phrase. A missing file gives "Shader source a/b.gl.px does not exist".
    const char* pKind = a_bRead ? nullptr : oNotAFileKind(a_rsFile);
    const std::string sWhy = a_bRead                              ? "is empty"
                             : pKind                              ? std::string("is ") + pKind
                             : !oPathExists(a_rsFile)             ? "does not exist"
                             : a_pWhy != nullptr && *a_pWhy != 0 ? a_pWhy
                                                                  : "could not be read";
    std::string sLine = std::string("Shader source ") + a_rsFile.GetText() + " " + sWhy;
    for (char& rChar : sLine)
        if (rChar == '\\')
            rChar = '/';
    oReportRunFault(sLine.c_str());
}

// The shader's name: its path under the shaders folder (empty without a file).
oCString ShaderName(const oCShaderVariant* a_pVariant)
{
    return a_pVariant->m_pShader != nullptr ? a_pVariant->m_pShader->GetPath() : oCString();
}

// A new parameter for one active uniform, by GL type and array size; null
// for the combinations that have none. An array the compiler cut to one
// element (only its first is read) stays an array: its name is reported
// with "[0]".
oIShaderParam* AddUniformParam(oCShaderParamSet& a_rSet, const oCHashId& a_rKey, GLenum a_eType, GLint a_iSize,
                               bool a_bArrayName)
{
    // A uniform reported as "afX[0]" with size 1 becomes an array parameter of one element, while
    // a plain "fX" with size 1 becomes a single value. The distinction matters because
    // ApplyShaderParams compares the parameter classes before it uploads.
    const bool bArray = a_iSize > 1 || a_bArrayName;
    const uint32_t uCount = bArray ? uint32_t(a_iSize) : 1u;
    switch (a_eType)
    {
    case GL_INT:
        return bArray ? static_cast<oIShaderParam*>(a_rSet.AddIntArrayParam(a_rKey, uCount)) : a_rSet.AddIntParam(a_rKey);
    case GL_BOOL: return bArray ? nullptr : a_rSet.AddBoolParam(a_rKey);
    case GL_FLOAT_VEC2:
        return bArray ? static_cast<oIShaderParam*>(a_rSet.AddVec2ArrayParam(a_rKey, uCount)) : a_rSet.AddVec2Param(a_rKey);
    case GL_FLOAT_VEC3:
        return bArray ? static_cast<oIShaderParam*>(a_rSet.AddVec3ArrayParam(a_rKey, uCount)) : a_rSet.AddVec3Param(a_rKey);
    case GL_FLOAT_VEC4:
        return bArray ? static_cast<oIShaderParam*>(a_rSet.AddVec4ArrayParam(a_rKey, uCount)) : a_rSet.AddVec4Param(a_rKey);
    case GL_INT_VEC2:
    case GL_INT_VEC3:
    case GL_INT_VEC4: return bArray ? nullptr : a_rSet.AddVec4Param(a_rKey);
    case GL_FLOAT_MAT4:
        return bArray ? static_cast<oIShaderParam*>(a_rSet.AddMatrix4ArrayParam(a_rKey, uCount))
                      : a_rSet.AddMatrix4Param(a_rKey);
    case GL_SAMPLER_2D:
        return bArray ? static_cast<oIShaderParam*>(a_rSet.AddTextureArrayParam(a_rKey, uCount))
                      : a_rSet.AddTextureParam(a_rKey);
    case GL_SAMPLER_2D_SHADOW: return bArray ? nullptr : a_rSet.AddTextureParam(a_rKey);
    case GL_SAMPLER_CUBE: return bArray ? nullptr : a_rSet.AddCubeMapTextureParam(a_rKey);
    default: break;
    }
    // GL_FLOAT and every other code below GL_FLOAT_VEC2 (the scalar types).
    if (a_eType == GL_FLOAT || a_eType < GL_FLOAT_VEC2)
        return bArray ? static_cast<oIShaderParam*>(a_rSet.AddFloatArrayParam(a_rKey, uCount))
                      : a_rSet.AddFloatParam(a_rKey);
    // Types such as GL_FLOAT_MAT3 or GL_SAMPLER_3D end here; ReflectUniforms skips them and they
    // get no parameter.
    return nullptr;
}

template<class T>
const float* Floats(const oCTVector<T>& a_rvValues)
{
    // Valid because the vector and matrix types are packed floats, which the static_assert at the
    // end of the file checks.
    return reinterpret_cast<const float*>(a_rvValues.Data());
}

bool TextureUsable(const oCTexture* a_pTexture)
{
    return a_pTexture != nullptr && a_pTexture->m_uLoaded == 1 && a_pTexture->HasGpuObject();
}

// The texture's GPU name, or the built-in white texture's when it cannot be
// sampled (0 outside the rendering window, when there is none).
GLuint SampledTexture(const oCTexture* a_pTexture)
{
    if (TextureUsable(a_pTexture))
        return a_pTexture->m_oHandle.m_uGlName;
    // The white texture keeps a material drawable while its own texture is not loaded.
    const oCTexture* pWhite = oGetRenderBuiltins().m_pWhiteTexture.Get();
    return pWhite != nullptr && pWhite->HasGpuObject() ? pWhite->m_oHandle.m_uGlName : 0;
}
} // namespace oGlslModuleImpl

oCGlslRenderModule::oCGlslRenderModule()
{
    // -1 marks a uniform location that has no texture unit yet, the mark GetTextureUnit looks for.
    for (int32_t& riUnit : m_aiTextureUnits)
        riUnit = -1;
}

oIMetaClass* oCGlslRenderModule::GetMetaClass() const
{
    return GetStaticMetaClass();
}

uint32_t oCGlslRenderModule::GetClassHash() const
{
    return StaticClassId;
}

const oCString& oCGlslRenderModule::GetShaderSourceExtension(oCString& a_rsOut)
{
    a_rsOut = ".gl";
    return a_rsOut;
}

void oCGlslRenderModule::Start()
{
    oIGlRenderModule::Start();
    m_uCurrentProgram = 0;
    m_pCurrentRecord = nullptr;
    oSGlslCacheSetup oSetup;
    std::string sExecutable;
    // If the path cannot be had, the time stays 0 and a cached file is not turned down for its
    // age.
    if (oPlatformGetExecutablePath(sExecutable))
        oSetup.m_iExecutableTime = oCGlslProgramCache::GetNewestTime(oCString(oSStringRef(sExecutable)));
    // The context must be current here. The two pointers are read during Init, which copies their
    // text into the identity.
    oSetup.m_pVersion = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    oSetup.m_pRenderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const oSIniFile& rSettings = oCEngineSettings::Get().GetAccessor();
    // Starts at 1, and the switch is touched only when the setting was found, so a missing entry
    // leaves the cache on.
    int iValue = 1;
    if (rSettings.IsSet() && rSettings.GetInt("Render", "UseLocalBinaryCache", &iValue))
        oSetup.m_bSettingOn = iValue != 0;
    // Reading, marking and loading binaries need one entry point each; with one of them missing
    // the cache stays off.
    oSetup.m_bEntryPointsPresent =
        oglGetProgramBinary != nullptr && oglProgramParameteri != nullptr && oglProgramBinary != nullptr;
    oSetup.m_sBuildLabel = oGetBuildInfo().m_sLabel;
    oSetup.m_sResourceRoot = oGetResourceRootPath();
    if (oGetUserFolder(oSetup.m_sUserFolder))
        oSetup.m_sUserFolder.AppendCStr("Halberon\\");
    else
        oSetup.m_sUserFolder.Reset();
    // The folder is made only once the formats are known to be asked for.
    oCGlslProgramCache& rCache = m_oProgramCache;
    // Init must come first, since it decides whether the cache is on and so whether the formats
    // are worth asking for.
    rCache.Init(oSetup);
    if (rCache.IsOn())
        rCache.QueryFormats();
    ResetTextureUnits();
}

// --- programs ----------------------------------------------------------------------

bool oCGlslRenderModule::CreateShaderVariant(oCShaderVariant* a_pVariant)
{
    using namespace oGlslModuleImpl;
    if (a_pVariant == nullptr)
        return false;
    // A loading screen keeps moving while shaders compile.
    oProgressStep(1.0f);
    // The old program goes before the new key is tested, so a variant refused below is left
    // without one rather than with a stale one.
    if (a_pVariant->m_pDeviceProgram != nullptr)
        ReleaseShaderVariant(a_pVariant);
    // A light kind of 7 or a shadow quality above 3 has no define: such a
    // key would compile a program the shaders do not describe.
    if (!a_pVariant->m_oKey.HasDefinesForAllFields())
        return false;
    oSDefineList oDefines;
    a_pVariant->m_oKey.AppendDefines(oDefines.m_vsDefines);
    oDefines.m_vsDefines.Add(oCString("-DO_GLSL=1"));
    // The list points into oDefines, which must live until the build at the end of this method is
    // over.
    char** ppDefines = oDefines.Finish();

    // Rendering started without the "shaders" archive: its message was
    // shown, and nothing is compiled from wherever the sources may lie.
    if (oGetRenderBuiltins().m_bShadersArchiveMissing)
        return false;
    const oCString& rsRoot = oGetResourceRootPath();
    const oCString sName = ShaderName(a_pVariant);
    oCArchive* pArchive = ShadersArchive();
    const oCTVector<oCString> vNoFolders;
    const oCTVector<oCString>& rvIncludes = pArchive != nullptr ? pArchive->m_vsFolders : vNoFolders;
    // The two sources the program is built from; the cached program is used
    // only when it was built from the same text.
    oCString asSources[2]; // fragment, vertex
    // A pointer rather than the reference, because the ready-made pair below switches to the empty
    // list.
    const oCTVector<oCString>* pvIncludes = &rvIncludes;
    bool bPreprocess = true;
    if (oAreCookedVariantsEnabled())
    {
        const oSStringRef sBase(oCGlslProgramCache::GetBaseName(sName));
        oCString sFragment(rsRoot);
        sFragment.AppendCStr("_Cooking\\");
        if (pArchive != nullptr)
            sFragment.Append(pArchive->m_sFolderName);
        sFragment.Append(sBase);
        // With base name Lit and key 5 this ends in "Lit.px~UID5.ShaderVariant.gls", and the
        // vertex file in "Lit.vx~UID5.ShaderVariant.gls".
        sFragment.Append(oCString::Format(".px~UID%llu.ShaderVariant.gls",
                                          static_cast<unsigned long long>(a_pVariant->m_oKey.GetValue())));
        oCString sVertex = Replaced(sFragment, ".px", ".vx");
        if (oFileExists(sFragment) && oFileExists(sVertex))
        {
            // This pair belongs to one key, so its text is read as it is, without includes or
            // preprocessing.
            pvIncludes = &vNoFolders;
            bPreprocess = false;
        }
        else
        {
            // The fallback pair is named after the shader alone and has no key in its name, so
            // bPreprocess stays true and the variant's defines are applied to it. If one of the
            // two files is missing, the variant fails without a message.
            sFragment = rsRoot;
            sFragment.AppendCStr("_Cooking\\@shaders\\");
            sFragment.Append(sBase);
            sFragment.AppendCStr(".px.ot.Shader.gls");
            sVertex = Replaced(sFragment, ".px", ".vx");
            if (!oFileExists(sFragment) || !oFileExists(sVertex))
                return false;
        }
        asSources[0] = sFragment;
        asSources[1] = sVertex;
    }
    else
    {
        oCString sBasePath;
        if (a_pVariant->m_pShader != nullptr && a_pVariant->m_pShader->m_pEntry != nullptr)
            sBasePath = a_pVariant->m_pShader->m_pEntry->m_sSourcePath;
        if (sBasePath.IsEmpty())
        {
            sBasePath = rsRoot;
            sBasePath.AppendCStr("@shaders\\");
            sBasePath.Append(sName);
        }
        // A path ending in "Lit.px.ot" becomes "Lit.gl", which gives "Lit.gl.px" and "Lit.gl.vx"
        // below.
        sBasePath.ReplaceAll(oSStringRef(".px.ot"), oSStringRef(".gl"));
        asSources[0] = oCString(sBasePath, oSStringRef(".px"));
        asSources[1] = oCString(sBasePath, oSStringRef(".vx"));
        // Without a vertex source of its own the program takes the default
        // one; something else in its place (a folder, a pipe) is said when
        // it is read.
        if (!oFileExists(asSources[1]) && oNotAFileKind(asSources[1]) == nullptr)
        {
            oCResourceRef oDefault;
            oDefault.Set(oSStringRef("shaders"), oSStringRef("_default_vx.gl.vx"));
            oDefault.GetFullPath(asSources[1]);
            // A resource that resolves to no path leaves the string empty; the default is then
            // looked for directly under the resource root.
            if (asSources[1].IsEmpty())
                asSources[1] = oCString(rsRoot, oSStringRef("@shaders\\_default_vx.gl.vx"));
        }
    }

    if (m_oProgramCache.IsOn())
    {
        // Taken before the sources are read. If one is edited during the build, the program is
        // saved under the key of the older state, and the next load sees another key and compiles
        // again.
        m_uProgramSourceKey = oCGlslProgramCache::HashSources(asSources, 2);
        if (LoadProgramBinary(a_pVariant))
            return true;
        // The rejected file has to go now: Save leaves an existing file alone, so the rebuilt
        // program would not be written.
        if (m_oProgramCache.IsOn())
            DeleteProgramBinary(a_pVariant);
    }
    return BuildProgram(a_pVariant, asSources[0], asSources[1], *pvIncludes, ppDefines, bPreprocess);
}

bool oCGlslRenderModule::BuildProgram(oCShaderVariant* a_pVariant, const oCString& a_rsFragmentFile,
                                      const oCString& a_rsVertexFile, const oCTVector<oCString>& a_rvIncludeFolders,
                                      char** a_ppDefines, bool a_bPreprocess)
{
    using namespace oGlslModuleImpl;
    if (oglCreateShader == nullptr || oglCreateProgram == nullptr)
        return false;
    uint32_t uVertex = oglCreateShader(GL_VERTEX_SHADER);
    // CompileShaderFile deletes the shader it was given when it fails, so each failure path in
    // this method deletes only the stages compiled earlier.
    if (!CompileShaderFile(uVertex, a_rsVertexFile, a_rvIncludeFolders, a_ppDefines, a_bPreprocess))
        return false;
    uint32_t uFragment = oglCreateShader(GL_FRAGMENT_SHADER);
    if (!CompileShaderFile(uFragment, a_rsFragmentFile, a_rvIncludeFolders, a_ppDefines, a_bPreprocess))
    {
        DeleteShader(uVertex);
        return false;
    }
    uint32_t uGeometry = 0;
    // Collected for the message of a failed link, which concerns the stages together and not one
    // file.
    oCString sSources(a_rsFragmentFile);
    sSources.AppendCStr(" and ");
    sSources.Append(a_rsVertexFile);
    // A name containing "_GS" asks for a geometry stage: "Lit_GS.gl.px" leads to "Lit_GS.gl.gs".
    // If that file is missing the build fails; the program is not linked without the stage.
    if (Contains(ShaderName(a_pVariant), "_GS"))
    {
        const oCString sGeometry = Replaced(a_rsFragmentFile, ".px", ".gs");
        sSources.AppendCStr(" and ");
        sSources.Append(sGeometry);
        bool bBuilt = oFileExists(sGeometry);
        if (bBuilt)
        {
            uGeometry = oglCreateShader(GL_GEOMETRY_SHADER);
            bBuilt = CompileShaderFile(uGeometry, sGeometry, a_rvIncludeFolders, a_ppDefines, a_bPreprocess);
        }
        if (!bBuilt)
        {
            DeleteShader(uVertex);
            DeleteShader(uFragment);
            return false;
        }
    }
    oSGlslProgram* pRecord = new oSGlslProgram;
    pRecord->m_uVertexShader = uVertex;
    pRecord->m_uFragmentShader = uFragment;
    pRecord->m_uGeometryShader = uGeometry;
    // The record is attached before the link because LinkProgram finds it, and with it the
    // shaders, through the variant.
    AttachProgramRecord(a_pVariant, pRecord);
    LinkProgram(a_pVariant, &sSources);
    if (pRecord->m_uProgram == 0)
    {
        // A failed link leaves no record: the next attempt starts again from
        // the files.
        DetachProgramRecord(a_pVariant);
        delete pRecord;
        return false;
    }
    // Both steps ask the linked program, so they come after the link. The shaders stay with the
    // record until ReleaseShaderVariant deletes them.
    ReflectUniforms(pRecord, a_pVariant);
    pRecord->ResolveAttribLocations();
    return true;
}

bool oCGlslRenderModule::CompileShaderFile(uint32_t a_uShader, const oCString& a_rsFile,
                                           const oCTVector<oCString>& a_rvIncludeFolders, char** a_ppDefines,
                                           bool a_bPreprocess)
{
    using namespace oGlslModuleImpl;
    oCString sText;
    bool bRead = false;
    // The file at fault: an included one that did not read is named itself.
    oCString sUnread = a_rsFile, sWhy;
    if (a_bPreprocess)
    {
        oSPreprocessor oPreprocessor;
        bRead = oPreprocessor.Process(a_rsFile.GetText(), sText, a_rvIncludeFolders, a_ppDefines, true);
        if (!bRead && !oPreprocessor.UnreadFile.IsEmpty())
        {
            sUnread = oPreprocessor.UnreadFile;
            sWhy = oPreprocessor.UnreadWhy;
        }
    }
    else
        bRead = oReadFileText(a_rsFile.GetText(), sText);
    // Text made up of blanks and line breaks counts as empty and is reported here instead of being
    // passed to the driver.
    if (!bRead || std::string_view(sText.GetText()).find_first_not_of(" \t\r\n") == std::string_view::npos)
    {
        ReportUnreadableSource(sUnread, bRead, sWhy.GetText());
        DeleteShader(a_uShader);
        return false;
    }
    if (a_uShader == 0 || oglShaderSource == nullptr || oglCompileShader == nullptr)
    {
        DeleteShader(a_uShader);
        return false;
    }
    // "-DSH_LIGHTS=3" becomes "#define SH_LIGHTS 3".
    oCString sDefines;
    for (char** pp = a_ppDefines; pp != nullptr && *pp != nullptr; ++pp)
    {
        // The first two characters are the "-D" prefix: "-DO_GLSL=1" leaves "O_GLSL=1", and the
        // replacement after the loop turns it into "#define O_GLSL 1".
        const std::string_view sEntry(*pp);
        sDefines.AppendCStr("#define ");
        sDefines.Append(oSStringRef(sEntry.size() > 2 ? sEntry.substr(2) : std::string_view()));
        sDefines.AppendChar('\n');
    }
    sDefines.ReplaceAll(oSStringRef("="), oSStringRef(" "));
    // At most three pieces, which GL joins in order: version line, defines, text. The version line
    // must lead, since GLSL allows nothing but blanks and comments before it. Text that brings its
    // own gets the defines through the preprocessor alone.
    const char* apSources[3];
    GLint iCount = 0;
    // A text with its own version line is compiled as it stands: nothing
    // may precede that line.
    if (!sText.StartsWith(oSStringRef("#version")))
    {
        apSources[iCount++] = "#version 400\n";
        if (!sDefines.IsEmpty())
            apSources[iCount++] = sDefines.GetText();
    }
    apSources[iCount++] = sText.GetText();
    // The null length list tells GL that each piece ends with a null. GL copies the text during
    // the call, so the local strings may go afterwards.
    oglShaderSource(a_uShader, iCount, apSources, nullptr);
    oglCompileShader(a_uShader);
    GLint iStatus = 0;
    oglGetShaderiv(a_uShader, GL_COMPILE_STATUS, &iStatus);
    // The report must come before the delete, because the log belongs to the shader.
    if (iStatus == 0)
    {
        ReportGlslFailure("compile", a_rsFile, a_uShader, false);
        DeleteShader(a_uShader);
        return false;
    }
    return true;
}

// Links the shaders of the variant's record. On success the record gets the program; on failure
// its program and shader names are 0 and m_bFailed is set. The result is left in the record, where
// BuildProgram looks for it.
void oCGlslRenderModule::LinkProgram(oCShaderVariant* a_pVariant, const oCString* a_psSources)
{
    using namespace oGlslModuleImpl;
    oSGlslProgram* pRecord = a_pVariant != nullptr ? a_pVariant->m_pDeviceProgram : nullptr;
    if (pRecord == nullptr)
        return;
    const uint32_t uProgram = oglCreateProgram();
    oLiveCountAdd(oELiveCount::GlPrograms, uProgram != 0 ? 1 : 0);
    // The hint takes effect at the next link, so it has to be set before oglLinkProgram.
    if (m_oProgramCache.IsOn() && oglProgramParameteri != nullptr)
        oglProgramParameteri(uProgram, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, 1);
    for (uint32_t uShader : {pRecord->m_uVertexShader, pRecord->m_uFragmentShader, pRecord->m_uGeometryShader})
        if (uShader != 0)
            oglAttachShader(uProgram, uShader);
    oglLinkProgram(uProgram);
    // Takes an error raised by the link out of the queue, so that a later check does not blame it
    // on another call. The outcome itself is read from the link status.
    oGetGlErrorOnce();
    GLint iStatus = 0;
    oglGetProgramiv(uProgram, GL_LINK_STATUS, &iStatus);
    if (iStatus == 1)
    {
        pRecord->m_uProgram = uProgram;
        pRecord->m_bFailed = false;
        // Detached shaders no longer hang on the program, so the record can delete them without
        // waiting for it.
        for (uint32_t uShader : {pRecord->m_uVertexShader, pRecord->m_uFragmentShader, pRecord->m_uGeometryShader})
            if (uShader != 0)
                oglDetachShader(uProgram, uShader);
        if (m_oProgramCache.IsOn())
            SaveProgramBinary(a_pVariant);
        return;
    }
    // The program's name, and the files at fault: its sources.
    oCString sName = ShaderName(a_pVariant);
    if (a_psSources != nullptr && !a_psSources->IsEmpty())
    {
        sName.AppendCStr(" (built from ");
        sName.Append(*a_psSources);
        sName.AppendChar(')');
    }
    // The info log is read from the program, so this precedes oglDeleteProgram below.
    ReportGlslFailure("link", sName, uProgram, true);
    if (m_oProgramCache.IsOn())
        DeleteProgramBinary(a_pVariant);
    DeleteShader(pRecord->m_uVertexShader);
    DeleteShader(pRecord->m_uFragmentShader);
    DeleteShader(pRecord->m_uGeometryShader);
    oglDeleteProgram(uProgram);
    oLiveCountAdd(oELiveCount::GlPrograms, uProgram != 0 ? -1 : 0);
    // BuildProgram takes 0 here as the sign of a failed link.
    pRecord->m_uProgram = 0;
    pRecord->m_bFailed = true;
}

void oCGlslRenderModule::ReflectUniforms(oSGlslProgram* a_pRecord, oCShaderVariant* a_pVariant)
{
    using namespace oGlslModuleImpl;
    oCShaderParamSet& rSet = a_pVariant->m_oParams;
    // Cleared before the checks, so a variant without a usable program does not keep the
    // parameters of an earlier one.
    rSet.Clear();
    if (a_pRecord == nullptr || !a_pRecord->IsUsable())
        return;
    const uint32_t uProgram = a_pRecord->m_uProgram;
    oglUseProgram(uProgram);
    GLint iCount = 0;
    oglGetProgramiv(uProgram, GL_ACTIVE_UNIFORMS, &iCount);
    for (GLint i = 0; i < iCount; ++i)
    {
        char acName[512] = {};
        GLsizei iLength = 0;
        GLint iSize = 0;
        GLenum eType = 0;
        oglGetActiveUniform(uProgram, GLuint(i), GLsizei(sizeof acName), &iLength, &iSize, &eType, acName);
        acName[sizeof acName - 1] = '\0';
        // Arrays are reported as "name[0]": the parameter takes the bare name.
        std::string_view sName(acName);
        // "afWeights[0]" sets the flag and is cut to "afWeights". The flag is taken first because
        // the cut removes the bracket.
        const bool bArrayName = sName.find('[') != std::string_view::npos;
        sName = sName.substr(0, sName.find('['));
        // A copy, because the cut view has no null at its end and GL needs one.
        const std::string sCut(sName);
        const oCHashId oKey{oSStringRef(sName)};
        oIShaderParam* pParam = AddUniformParam(rSet, oKey, eType, iSize, bArrayName);
        if (pParam == nullptr)
            continue;
        // Stored one higher, so that 0 can mean "no location": location 3 is kept as 4, and -1,
        // which GL gives for a uniform inside a block, becomes 0. ApplyShaderParams takes the 1
        // off again.
        pParam->m_uBoundLocation = uint32_t(oglGetUniformLocation(uProgram, sCut.c_str()) + 1);
        // One higher as well, so that 0 matches no program.
        pParam->m_uBoundProgram = uProgram + 1;
    }
    oglUseProgram(0);
}

bool oCGlslRenderModule::ValidateShaderSource(const oCString& a_rsPath, const oCTVector<oCString>& a_rvIncludeFolders,
                                              const oCTVector<oCString>& a_rvDefines, bool a_bVertex)
{
    if (oglCreateShader == nullptr)
        return false;
    oGlslModuleImpl::oSDefineList oDefines;
    oDefines.m_vsDefines = a_rvDefines;
    uint32_t uShader = oglCreateShader(a_bVertex ? GL_VERTEX_SHADER : GL_FRAGMENT_SHADER);
    const bool bCompiled = CompileShaderFile(uShader, a_rsPath, a_rvIncludeFolders, oDefines.Finish(), true);
    // After a failure CompileShaderFile has already deleted the shader, and this variable still
    // holds its old name, so it is deleted here on success only.
    if (bCompiled)
        oGlslModuleImpl::DeleteShader(uShader);
    return bCompiled;
}

bool oCGlslRenderModule::ReleaseShaderVariant(oCShaderVariant* a_pVariant)
{
    using namespace oGlslModuleImpl;
    oSGlslProgram* pRecord = a_pVariant != nullptr ? a_pVariant->m_pDeviceProgram : nullptr;
    if (pRecord == nullptr)
        return true;
    // The GL names belong to the module that made them, so the release is passed on to it and
    // nothing is touched here.
    if (a_pVariant->m_pDeviceModule != nullptr && a_pVariant->m_pDeviceModule != this)
        return a_pVariant->m_pDeviceModule->ReleaseShaderVariant(a_pVariant);
    // Counted outside the test below: with a lost device the program is gone too, even though it
    // is not deleted through GL.
    oLiveCountAdd(oELiveCount::GlPrograms, pRecord->m_uProgram != 0 ? -1 : 0);
    // A lost device has taken the GL objects with it.
    if (!a_pVariant->m_bApiObjectLost)
    {
        if (pRecord->m_uProgram != 0 && oglDeleteProgram != nullptr)
            oglDeleteProgram(pRecord->m_uProgram);
        DeleteShader(pRecord->m_uFragmentShader);
        DeleteShader(pRecord->m_uVertexShader);
        DeleteShader(pRecord->m_uGeometryShader);
    }
    // ApplyShaderParams and UnuseShaderVariant test m_uCurrentProgram, so both fields are cleared
    // before the record is freed.
    if (m_pCurrentRecord == pRecord)
    {
        m_pCurrentRecord = nullptr;
        m_uCurrentProgram = 0;
    }
    DetachProgramRecord(a_pVariant);
    delete pRecord;
    a_pVariant->m_pDeviceProgram = nullptr;
    return true;
}

void oCGlslRenderModule::AttachProgramRecord(oCShaderVariant* a_pVariant, oSGlslProgram* a_pRecord)
{
    a_pRecord->m_pOwner = a_pVariant;
    // The slot is the index the record is about to take, so it is read before the Add. It lets
    // DetachProgramRecord find the record without a search.
    a_pRecord->m_uSlot = m_vpProgramRecords.Count();
    m_vpProgramRecords.Add(a_pRecord);
    a_pVariant->m_pDeviceProgram = a_pRecord;
    a_pVariant->m_pDeviceModule = this;
}

// Undoes AttachProgramRecord in constant time. It frees neither the record nor its GL objects;
// that is left to the caller.
void oCGlslRenderModule::DetachProgramRecord(oCShaderVariant* a_pVariant)
{
    oSGlslProgram* pRecord = a_pVariant->m_pDeviceProgram;
    a_pVariant->m_pDeviceProgram = nullptr;
    a_pVariant->m_pDeviceModule = nullptr;
    // A record the module did not list (set by hand) has no slot here.
    if (pRecord == nullptr || pRecord->m_uSlot >= m_vpProgramRecords.Count() ||
        m_vpProgramRecords[pRecord->m_uSlot] != pRecord)
        return;
    // The last record takes the freed slot.
    oSGlslProgram* pLast = m_vpProgramRecords[m_vpProgramRecords.Count() - 1];
    m_vpProgramRecords[pRecord->m_uSlot] = pLast;
    pLast->m_uSlot = pRecord->m_uSlot;
    m_vpProgramRecords.Truncate(m_vpProgramRecords.Count() - 1);
    pRecord->m_pOwner = nullptr;
}

void oCGlslRenderModule::ForgetProgramRecords()
{
    // Working from the end means no record changes its slot, and each detach shortens the list,
    // which is what ends the loop.
    while (!m_vpProgramRecords.IsEmpty())
    {
        oSGlslProgram* pRecord = m_vpProgramRecords[m_vpProgramRecords.Count() - 1];
        // Read before the detach, which clears the record's owner.
        oCShaderVariant* pVariant = pRecord->m_pOwner;
        DetachProgramRecord(pVariant);
        // The context takes its programs with it.
        oLiveCountAdd(oELiveCount::GlPrograms, pRecord->m_uProgram != 0 ? -1 : 0);
        delete pRecord;
        // As after a device loss: the next module compiles it again.
        if (pVariant->m_uApiObjectCreated == 1)
        {
            pVariant->m_uApiObjectCreated = 0;
            pVariant->m_bApiObjectLost = true;
        }
    }
    m_pCurrentRecord = nullptr;
    m_uCurrentProgram = 0;
}

// --- binary cache ------------------------------------------------------------------

void oCGlslRenderModule::GetBinaryCachePath(const oCShaderVariant* a_pVariant, oCString& a_rsOut) const
{
    m_oProgramCache.GetPath(oGlslModuleImpl::ShaderName(a_pVariant), a_pVariant->m_oKey.GetValue(), a_rsOut);
}

bool oCGlslRenderModule::LoadProgramBinary(oCShaderVariant* a_pVariant)
{
    oCString sPath;
    GetBinaryCachePath(a_pVariant, sPath);
    // Relies on m_uProgramSourceKey, which CreateShaderVariant sets for this variant just before
    // the call.
    const uint32_t uProgram = m_oProgramCache.Load(sPath, m_uProgramSourceKey);
    if (uProgram == 0)
        return false;
    // The record has a program but no shaders, so their names are left for ReleaseShaderVariant to
    // pass over. The steps after the attach are the same as in BuildProgram, so callers see no
    // difference between the two ways.
    oSGlslProgram* pRecord = new oSGlslProgram;
    pRecord->m_uProgram = uProgram;
    AttachProgramRecord(a_pVariant, pRecord);
    ReflectUniforms(pRecord, a_pVariant);
    pRecord->ResolveAttribLocations();
    return true;
}

void oCGlslRenderModule::SaveProgramBinary(oCShaderVariant* a_pVariant)
{
    // The program is read from the record, so LinkProgram stores it there before it calls this.
    if (a_pVariant->m_pDeviceProgram == nullptr)
        return;
    oCString sPath;
    GetBinaryCachePath(a_pVariant, sPath);
    m_oProgramCache.Save(sPath, a_pVariant->m_pDeviceProgram->m_uProgram, m_uProgramSourceKey);
}

void oCGlslRenderModule::DeleteProgramBinary(oCShaderVariant* a_pVariant)
{
    oCString sPath;
    GetBinaryCachePath(a_pVariant, sPath);
    m_oProgramCache.Delete(sPath);
}

// --- binding and upload ------------------------------------------------------------

void oCGlslRenderModule::ResetTextureUnits()
{
    // Clears the whole table, unlike UnuseShaderVariant, which stops at the highest location
    // handed out.
    for (int32_t& riUnit : m_aiTextureUnits)
        riUnit = -1;
    m_uTextureUnitCount = 0;
    m_iHighestUnitLocation = 0;
}

// Gives a sampler location a texture unit at its first use and the same one afterwards. Asked for
// locations 7, 3 and 7 after a reset, it returns 0, 1 and 0, and the highest location is 7. A
// location outside the table gives -1, on which the callers skip the texture.
int32_t oCGlslRenderModule::GetTextureUnit(int32_t a_iLocation)
{
    if (a_iLocation < 0 || uint32_t(a_iLocation) >= kuTextureUnitTableSize)
        return -1;
    int32_t& riUnit = m_aiTextureUnits[a_iLocation];
    if (riUnit == -1)
    {
        riUnit = int32_t(m_uTextureUnitCount++);
        if (a_iLocation > m_iHighestUnitLocation)
            m_iHighestUnitLocation = a_iLocation;
    }
    return riUnit;
}

void oCGlslRenderModule::UseShaderVariant(oCShaderVariant* a_pVariant)
{
    UnbindStoreArray();
    oSGlslProgram* pRecord = a_pVariant != nullptr ? a_pVariant->m_pDeviceProgram : nullptr;
    if (pRecord == nullptr || !pRecord->IsUsable() || oglUseProgram == nullptr)
    {
        // With 0 here ApplyShaderParams uploads nothing and UnuseShaderVariant stops early, so a
        // variant that failed to build needs no special case in those two.
        m_uCurrentProgram = 0;
        m_pCurrentRecord = nullptr;
        return;
    }
    oglUseProgram(pRecord->m_uProgram);
    m_uCurrentProgram = pRecord->m_uProgram;
    m_pCurrentRecord = pRecord;
}

void oCGlslRenderModule::UnuseShaderVariant(oCShaderVariant* /*a_pVariant*/)
{
    UnbindStoreArray();
    if (m_uCurrentProgram == 0)
        return;
    // Units are handed out from 0 without gaps, so the count covers each one in use.
    for (uint32_t uUnit = 0; uUnit < m_uTextureUnitCount; ++uUnit)
    {
        oglActiveTexture(GL_TEXTURE0 + uUnit);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    oglUseProgram(0);
    m_uCurrentProgram = 0;
    m_pCurrentRecord = nullptr;
    // Entries above the highest location are still -1, so clearing up to it is enough. The next
    // program then starts again at unit 0.
    for (int32_t i = 0; i <= m_iHighestUnitLocation; ++i)
        m_aiTextureUnits[i] = -1;
    m_uTextureUnitCount = 0;
    m_iHighestUnitLocation = 0;
}

void oCGlslRenderModule::ApplyShaderParams(oCShaderVariant* a_pVariant, oCShaderParamSet* a_pSet,
                                           const oSShaderParamsContext& /*a_rContext*/)
{
    using namespace oGlslModuleImpl;
    if (a_pSet == nullptr || m_uCurrentProgram == 0)
        return;
    oCShaderParamSet* pReflected = a_pVariant != nullptr ? &a_pVariant->m_oParams : nullptr;
    for (oIShaderParam* pParam : a_pSet->GetParams())
    {
        // A parameter that was not given a value is passed over, and the uniform keeps what the
        // program already holds.
        if (!pParam->m_bValueSet)
            continue;
        // The location is remembered for each parameter together with its program, so the lookup
        // by name hash runs only when the program changes.
        if (pParam->m_uBoundProgram != m_uCurrentProgram + 1)
        {
            pParam->m_uBoundProgram = m_uCurrentProgram + 1;
            // Set to 0 before the search, so a parameter the program does not have is remembered
            // as missing and is not looked up at each draw.
            pParam->m_uBoundLocation = 0;
            oIShaderParam* pUniform = pReflected != nullptr ? pReflected->FindParamByHash(pParam->GetNameHash()) : nullptr;
            // The classes must match as well as the names: a float value for a uniform reflected
            // as a vector gets no location and is not uploaded.
            if (pUniform != nullptr && pUniform->GetClassId() == pParam->GetClassId())
                pParam->m_uBoundLocation = pUniform->m_uBoundLocation;
        }
        if (pParam->m_uBoundLocation == 0)
            continue;
        // Takes off the 1 that ReflectUniforms added: a stored 4 is location 3.
        const GLint iLocation = GLint(pParam->m_uBoundLocation - 1);
        switch (pParam->GetClassId())
        {
        case oCFloatShaderParam::ClassId:
            oglUniform1f(iLocation, static_cast<oCFloatShaderParam*>(pParam)->m_tValue);
            break;
        case oCIntShaderParam::ClassId:
            oglUniform1i(iLocation, static_cast<oCIntShaderParam*>(pParam)->m_tValue);
            break;
        case oCBoolShaderParam::ClassId:
            oglUniform1i(iLocation, static_cast<oCBoolShaderParam*>(pParam)->m_tValue ? 1 : 0);
            break;
        case oCVec2ShaderParam::ClassId:
            // Passes the address of the first component; GL reads the next one right behind it,
            // which needs the packed layout checked at the end of the file.
            oglUniform2fv(iLocation, 1, &static_cast<oCVec2ShaderParam*>(pParam)->m_tValue.m_fX);
            break;
        case oCVec3ShaderParam::ClassId:
            oglUniform3fv(iLocation, 1, &static_cast<oCVec3ShaderParam*>(pParam)->m_tValue.m_fX);
            break;
        case oCVec4ShaderParam::ClassId:
            oglUniform4fv(iLocation, 1, &static_cast<oCVec4ShaderParam*>(pParam)->m_tValue.m_fX);
            break;
        case oCMatrix4ShaderParam::ClassId:
            // GL_FALSE sends the 16 values in their stored order, which GL reads column by column.
            oglUniformMatrix4fv(iLocation, 1, GL_FALSE, static_cast<oCMatrix4ShaderParam*>(pParam)->m_tValue.m_afValues);
            break;
        case oCFloatArrayShaderParam::ClassId: {
            const auto& rvValues = static_cast<oCFloatArrayShaderParam*>(pParam)->m_vValues;
            oglUniform1fv(iLocation, GLsizei(rvValues.Count()), rvValues.Data());
            break;
        }
        case oCVec2ArrayShaderParam::ClassId: {
            const auto& rvValues = static_cast<oCVec2ArrayShaderParam*>(pParam)->m_vValues;
            oglUniform2fv(iLocation, GLsizei(rvValues.Count()), Floats(rvValues));
            break;
        }
        case oCVec3ArrayShaderParam::ClassId: {
            const auto& rvValues = static_cast<oCVec3ArrayShaderParam*>(pParam)->m_vValues;
            oglUniform3fv(iLocation, GLsizei(rvValues.Count()), Floats(rvValues));
            break;
        }
        case oCVec4ArrayShaderParam::ClassId: {
            const auto& rvValues = static_cast<oCVec4ArrayShaderParam*>(pParam)->m_vValues;
            oglUniform4fv(iLocation, GLsizei(rvValues.Count()), Floats(rvValues));
            break;
        }
        case oCMatrix4ArrayShaderParam::ClassId: {
            const auto& rvValues = static_cast<oCMatrix4ArrayShaderParam*>(pParam)->m_vValues;
            oglUniformMatrix4fv(iLocation, GLsizei(rvValues.Count()), GL_FALSE, Floats(rvValues));
            break;
        }
        case oCIntArrayShaderParam::ClassId: {
            // One integer per element, never more than the parameter holds.
            const auto& rvValues = static_cast<oCIntArrayShaderParam*>(pParam)->m_vValues;
            if (oglUniform1iv != nullptr)
                oglUniform1iv(iLocation, GLsizei(rvValues.Count()), rvValues.Data());
            break;
        }
        case oCTextureShaderParam::ClassId: {
            const int32_t iUnit = GetTextureUnit(iLocation);
            if (iUnit < 0)
                break;
            const oCTexture* pTexture = static_cast<oCTextureShaderParam*>(pParam)->m_tValue.Get();
            oglActiveTexture(GL_TEXTURE0 + GLenum(iUnit));
            glBindTexture(GL_TEXTURE_2D, SampledTexture(pTexture));
            // The sampler gets the unit number, not the texture name, and the texture must have
            // been bound to that same unit above.
            oglUniform1i(iLocation, iUnit);
            break;
        }
        case oCCubeMapTextureShaderParam::ClassId: {
            const int32_t iUnit = GetTextureUnit(iLocation);
            if (iUnit < 0)
                break;
            const oCCubeMapTexture* pCube = static_cast<oCCubeMapTextureShaderParam*>(pParam)->m_tValue.Get();
            oglActiveTexture(GL_TEXTURE0 + GLenum(iUnit));
            // A missing cube map binds 0. The white texture is a 2D one and cannot take its place.
            glBindTexture(GL_TEXTURE_CUBE_MAP, pCube != nullptr ? pCube->m_uGlName : 0);
            oglUniform1i(iLocation, iUnit);
            break;
        }
        case oCTextureArrayShaderParam::ClassId: {
            // One unit per element, entered under the element's location.
            const auto& rvTextures = static_cast<oCTextureArrayShaderParam*>(pParam)->m_vValues;
            oCTVector<GLint> viUnits;
            for (uint32_t i = 0; i < rvTextures.Count(); ++i)
            {
                const int32_t iUnit = GetTextureUnit(iLocation + int32_t(i));
                // Stops at the first element outside the table; the units gathered so far are
                // still uploaded.
                if (iUnit < 0)
                    break;
                const oCTexture* pTexture = rvTextures[i].Get();
                oglActiveTexture(GL_TEXTURE0 + GLenum(iUnit));
                glBindTexture(GL_TEXTURE_2D, SampledTexture(pTexture));
                viUnits.Add(iUnit);
            }
            // Three elements at location 10 use the entries 10, 11 and 12. As the first textures
            // of a program they get units 0, 1 and 2, sent in one call that starts at location 10.
            if (!viUnits.IsEmpty() && oglUniform1iv != nullptr)
                oglUniform1iv(iLocation, GLsizei(viUnits.Count()), viUnits.Data());
            break;
        }
        default: break;
        }
    }
}

// The array uploads step through memory without a stride. If oCVec3 were padded to 16 bytes,
// element 1 would be read from byte 12, the padding of element 0, and the later elements would
// shift further.
static_assert(sizeof(oCVec2) == 8 && sizeof(oCVec3) == 12 && sizeof(oCVec4) == 16 && sizeof(oCMatrix4) == 64,
              "vector arrays are uploaded as packed floats");
