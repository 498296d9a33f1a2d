// Program creation of one shader variant on the offscreen driver (llvmpipe):
// compiled and linked from its GLSL sources, against loaded from the
// program-binary cache. The compile case changes a comment of the fragment
// source every round, so the driver's own shader cache cannot serve it; the
// cache case reads the same cache file every round, as a later run would.
// Each run makes a context of its own, with SDL's default attributes and the
// compatibility profile whatever another benchmark set before, and makes it
// current.
// pair: BM_GlslProgram_FromCache | BM_GlslProgram_FromSource | report -- a program from the cache against one compiled
//
// The cache file's check: the sources' key taken from both source files and
// compared with the file's header, then the program loaded (the driver's
// glProgramBinary), against the load alone with the key already known.
// pair: BM_GlslCacheKey_CheckedLoad | BM_GlslCacheKey_Load | <= 1.05 -- keying the cached program on its sources
// The same two without the driver (a stub takes the binary): what the key
// costs next to the file read alone.
// pair: BM_GlslCacheKey_CheckedLoadStub | BM_GlslCacheKey_LoadStub | report -- file work only, the driver left out
#include "Engine/Render/Gl/oCGlslRenderModule.h"
#include "Engine/Render/Gl/oGlEntryPoints.h"
#include "Engine/Render/Gl/oSGlslProgram.h"
#include "Engine/Render/Resources/Shaders/oCShader.h"
#include "Engine/Render/Resources/Shaders/oCShaderVariant.h"

#include "Common/Files/oFileSystem.h"
#include "Common/Files/oResourceRoot.h"
#include "Common/Files/oSArchiveEntry.h"
#include "Engine/Application/oCEngineSettings.h"

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
constexpr const char* kpGlslBenchVertex =
    "uniform mat4 modelViewProj; uniform mat4 world;\nin vec3 position; in vec3 normal; in vec2 inUVs;\n"
    "out vec3 v_normal; out vec2 v_uv; out vec3 v_world;\n"
    "void main()\n{\n    v_normal = mat3(world) * normal; v_uv = inUVs; v_world = (world * vec4(position, 1.0)).xyz;\n"
    "    gl_Position = modelViewProj * vec4(position, 1.0);\n}\n";
constexpr const char* kpGlslBenchFragment =
    "uniform sampler2D u_diffuse; uniform vec4 u_color; uniform vec3 viewPos; uniform vec4 f4LightPos[4];\n"
    "uniform vec4 f4LightColor[4]; uniform vec2 f2FogNearInvRange; uniform vec4 f4FogColor;\n"
    "in vec3 v_normal; in vec2 v_uv; in vec3 v_world; out vec4 fragColor;\n"
    "void main()\n{\n    vec3 n = normalize(v_normal); vec3 c = vec3(0.0);\n"
    "    for (int i = 0; i < 4; ++i)\n    {\n        vec3 l = f4LightPos[i].xyz - v_world; float d = length(l);\n"
    "        float s = pow(max(dot(reflect(-normalize(l), n), normalize(viewPos - v_world)), 0.0), 16.0);\n"
    "        c += f4LightColor[i].rgb * (max(dot(n, l / d), 0.0) + s) / (1.0 + d * f4LightPos[i].w);\n    }\n"
    "    vec4 base = texture(u_diffuse, v_uv) * u_color;\n"
    "    float f = clamp((length(viewPos - v_world) - f2FogNearInvRange.x) * f2FogNearInvRange.y, 0.0, 1.0);\n"
    "    fragColor = vec4(mix(base.rgb * c, f4FogColor.rgb, f), base.a);\n}\n";

// The context, the module and the shader of both cases.
struct oSGlslBenchWorld
{
    SDL_Window* m_pWindow = nullptr;
    SDL_GLContext m_pContext = nullptr;
    std::string m_sFolder;
    oSArchiveEntry m_oEntry;
    oCShader m_oShader;
    oCShaderVariant m_oVariant;
    oCGlslRenderModule* m_pModule = nullptr;

    bool Start()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (SDL_Init(SDL_INIT_VIDEO) != 0)
            return false;
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
        m_pWindow = SDL_CreateWindow("glsl", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        m_pContext = m_pWindow != nullptr ? SDL_GL_CreateContext(m_pWindow) : nullptr;
        if (m_pContext == nullptr || SDL_GL_MakeCurrent(m_pWindow, m_pContext) != 0)
            return false;
        oLoadGlEntryPoints();
        std::string sTemplate = (std::filesystem::temp_directory_path() / "korvel-glsl-bench-XXXXXX").string();
        m_sFolder = std::string(::mkdtemp(sTemplate.data())) + "/";
        std::ofstream(m_sFolder + "Lit.gl.vx") << kpGlslBenchVertex;
        WriteFragment(0);
        oSetCookedVariantsEnabled(false);
        m_oEntry.m_sName = oCString("Lit.px.ot");
        m_oEntry.m_sSourcePath = oCString(oSStringRef(m_sFolder + "Lit.px.ot"));
        m_oShader.m_pEntry = &m_oEntry;
        m_oVariant.m_pShader = &m_oShader;
        m_pModule = new oCGlslRenderModule;
        return true;
    }
    void WriteFragment(uint64_t a_uRound)
    {
        std::ofstream(m_sFolder + "Lit.gl.px") << "// round " << a_uRound << "\n" << kpGlslBenchFragment;
    }
    void Stop()
    {
        m_pModule->ReleaseShaderVariant(&m_oVariant);
        delete m_pModule;
        std::error_code oError;
        std::filesystem::remove_all(m_sFolder, oError);
        SDL_GL_DeleteContext(m_pContext);
        SDL_DestroyWindow(m_pWindow);
    }
};

void BM_GlslProgram_FromSource(benchmark::State& a_rState)
{
    oSGlslBenchWorld oWorld;
    if (!oWorld.Start())
    {
        a_rState.SkipWithError("no GL context");
        return;
    }
    oWorld.m_pModule->GetProgramCache().SetOn(false);
    uint64_t uRound = 0;
    for (auto _ : a_rState)
    {
        a_rState.PauseTiming();
        oWorld.m_pModule->ReleaseShaderVariant(&oWorld.m_oVariant);
        oWorld.WriteFragment(++uRound);
        a_rState.ResumeTiming();
        if (!oWorld.m_pModule->CreateShaderVariant(&oWorld.m_oVariant))
        {
            a_rState.SkipWithError("the shader does not compile");
            break;
        }
    }
    oWorld.Stop();
}
BENCHMARK(BM_GlslProgram_FromSource)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_GlslProgram_FromCache(benchmark::State& a_rState)
{
    oSGlslBenchWorld oWorld;
    if (!oWorld.Start())
    {
        a_rState.SkipWithError("no GL context");
        return;
    }
    oCGlslProgramCache& rCache = oWorld.m_pModule->GetProgramCache();
    oSGlslCacheSetup oSetup;
    oSetup.m_sResourceRoot = oCString(oSStringRef(oWorld.m_sFolder));
    oSetup.m_iExecutableTime = int64_t(std::time(nullptr)) - 100;
    rCache.Init(oSetup);
    rCache.QueryFormats();
    if (!oWorld.m_pModule->CreateShaderVariant(&oWorld.m_oVariant) || rCache.GetFormats().IsEmpty())
    {
        a_rState.SkipWithError("no program binaries on this driver");
        oWorld.Stop();
        return;
    }
    for (auto _ : a_rState)
    {
        a_rState.PauseTiming();
        oWorld.m_pModule->ReleaseShaderVariant(&oWorld.m_oVariant);
        a_rState.ResumeTiming();
        oWorld.m_pModule->CreateShaderVariant(&oWorld.m_oVariant);
        if (oWorld.m_oVariant.m_pDeviceProgram == nullptr || oWorld.m_oVariant.m_pDeviceProgram->m_uVertexShader != 0)
        {
            a_rState.SkipWithError("the program was not loaded from the cache");
            break;
        }
    }
    oWorld.Stop();
}
BENCHMARK(BM_GlslProgram_FromCache)->Unit(benchmark::kMillisecond)->UseRealTime();

// A world whose program is in the cache; the two source paths and the cache
// file's path for the direct calls.
struct oSGlslCachedWorld : oSGlslBenchWorld
{
    oCString m_asSources[2];
    oCString m_sCachePath;
    bool StartCached()
    {
        if (!Start())
            return false;
        oCGlslProgramCache& rCache = m_pModule->GetProgramCache();
        oSGlslCacheSetup oSetup;
        oSetup.m_sResourceRoot = oCString(oSStringRef(m_sFolder));
        oSetup.m_iExecutableTime = int64_t(std::time(nullptr)) - 100;
        rCache.Init(oSetup);
        rCache.QueryFormats();
        m_asSources[0] = oCString(oSStringRef(m_sFolder + "Lit.gl.px"));
        m_asSources[1] = oCString(oSStringRef(m_sFolder + "Lit.gl.vx"));
        m_pModule->GetBinaryCachePath(&m_oVariant, m_sCachePath);
        return m_pModule->CreateShaderVariant(&m_oVariant) && !rCache.GetFormats().IsEmpty() &&
               oFileExists(m_sCachePath);
    }
};

oSGlslBinaryCalls GlslBenchStubCalls()
{
    oSGlslBinaryCalls o;
    o.m_pfnCreateProgram = [] { return 7u; };
    o.m_pfnDeleteProgram = [](uint32_t) {};
    o.m_pfnProgramBinary = [](uint32_t, uint32_t, const void* a_pData, int32_t a_iSize) {
        benchmark::DoNotOptimize(a_pData);
        benchmark::DoNotOptimize(a_iSize);
    };
    o.m_pfnGetError = [] { return 0u; };
    o.m_pfnGetProgramInt = [](uint32_t, uint32_t) { return 1; };
    o.m_pfnGetProgramBinary = [](uint32_t, int32_t, uint32_t*, void*) { return 0; };
    return o;
}

void GlslCacheKeyRun(benchmark::State& a_rState, bool a_bCheckSources, bool a_bStub)
{
    oSGlslCachedWorld oWorld;
    if (!oWorld.StartCached())
    {
        a_rState.SkipWithError("no program binaries on this driver");
        oWorld.Stop();
        return;
    }
    oCGlslProgramCache& rCache = oWorld.m_pModule->GetProgramCache();
    if (a_bStub)
        rCache.SetCalls(GlslBenchStubCalls());
    const uint64_t uKnownKey = oCGlslProgramCache::HashSources(oWorld.m_asSources, 2);
    for (auto _ : a_rState)
    {
        const uint64_t uKey = a_bCheckSources ? oCGlslProgramCache::HashSources(oWorld.m_asSources, 2) : uKnownKey;
        const uint32_t uProgram = rCache.Load(oWorld.m_sCachePath, uKey);
        if (uProgram == 0)
        {
            a_rState.SkipWithError("the cached program was refused");
            break;
        }
        if (!a_bStub)
        {
            a_rState.PauseTiming();
            oglDeleteProgram(uProgram);
            a_rState.ResumeTiming();
        }
    }
    oWorld.Stop();
}

void BM_GlslCacheKey_CheckedLoad(benchmark::State& a_rState)
{
    GlslCacheKeyRun(a_rState, true, false);
}
BENCHMARK(BM_GlslCacheKey_CheckedLoad)->Unit(benchmark::kMicrosecond)->UseRealTime();
void BM_GlslCacheKey_Load(benchmark::State& a_rState)
{
    GlslCacheKeyRun(a_rState, false, false);
}
BENCHMARK(BM_GlslCacheKey_Load)->Unit(benchmark::kMicrosecond)->UseRealTime();
void BM_GlslCacheKey_CheckedLoadStub(benchmark::State& a_rState)
{
    GlslCacheKeyRun(a_rState, true, true);
}
BENCHMARK(BM_GlslCacheKey_CheckedLoadStub)->Unit(benchmark::kMicrosecond)->UseRealTime();
void BM_GlslCacheKey_LoadStub(benchmark::State& a_rState)
{
    GlslCacheKeyRun(a_rState, false, true);
}
BENCHMARK(BM_GlslCacheKey_LoadStub)->Unit(benchmark::kMicrosecond)->UseRealTime();
} // namespace
