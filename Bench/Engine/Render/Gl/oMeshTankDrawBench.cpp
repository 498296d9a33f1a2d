// One 1280 x 720 frame on SDL's offscreen driver (llvmpipe): 1,000 small
// meshes, and a 20,000-quad particle tank rebuilt every frame, drawn by the
// engine's GLSL module, beside SDL2's renderer drawing the same geometry with
// SDL_RenderGeometry (one call per mesh; one call for the tank, its quads
// expanded on the processor in the loop). Each frame clears the colour
// buffer (only, as SDL's renderer does: neither side tests depth), draws,
// presents and ends with glFinish, so both sides pay for the rasterisation. The
// engine's program is a shader variant's, made current by the module as the
// game's passes do; its meshes' material takes vertex colours, so both sides
// feed position and colour and draw the same coloured pixels.
// pair: BM_DrawFrame_Engine1000Meshes | BM_DrawFrame_Sdl1000Meshes | <= 1.3
// pair: BM_DrawFrame_EngineTank20000 | BM_DrawFrame_SdlTank20000 | <= 1.3
#include "../oRenderBenchStart.h"
#include "Engine/Render/Gl/oCGlRenderWindow.h"
#include "Engine/Render/Gl/oCGlSimpleProgram.h"
#include "Engine/Render/Gl/oCGlslRenderModule.h"
#include "Engine/Render/Gl/oGlEngine.h"
#include "Engine/Render/Gl/oGlEntryPoints.h"
#include "Engine/Render/Gl/oSGlslProgram.h"
#include "Engine/Render/Pipeline/oSDrawItem.h"
#include "Engine/Render/Pipeline/oSRenderViewContext.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Meshes/oCMeshBuffer.h"
#include "Engine/Render/Resources/Shaders/oCShaderVariant.h"
#include "Engine/Scene/oSTriangleMesh.h"
#include "Engine/Vfx/oCParticleTank.h"

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cfloat>
#include <cstdlib>
#include <memory>
#include <vector>

namespace
{
// Times two scenes drawn two ways, with the scene data made by shared fill functions so that both
// sides of a pair get identical geometry and colours. Each benchmark first selects the video
// driver, then starts a fixture that owns the window and the renderer, prepares its data, and
// loops over the fixture's Frame. Frame is a template that wraps clear, present and finish around
// a draw callback, so the two sides differ in how they submit the geometry. A failed start skips
// the benchmark with an error, and the fixture's destructor tidies up whatever had been made.
constexpr int kiDrawWidth = 1280;
constexpr int kiDrawHeight = 720;
constexpr int kiMeshes = 1000;
constexpr int kiTankQuads = 20000;
constexpr float kfMeshPixels = 24.0f;
constexpr float kfQuadPixels = 6.0f;

// SDL reads SDL_VIDEODRIVER when its video subsystem starts, so the variable has to be set before
// oPlatformStartVideo. The last argument of setenv overwrites a value inherited from the shell,
// which could otherwise select a real display.
bool DrawBenchVideo()
{
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    return oPlatformStartVideo();
}

// Positions in pixels, mapped to clip space by the program.
const char* const kpDrawBenchVertex = "#version 330\nin vec3 position; in vec4 inColor; out vec4 vColor;\n"
                                      "void main() { gl_Position = vec4(position.x / 640.0 - 1.0, 1.0 - position.y / "
                                      "360.0, 0.0, 1.0); vColor = inColor; }\n";
// Passes the interpolated vertex colour straight through, with no texture or lighting, to match
// SDL_RenderGeometry called without a texture.
const char* const kpDrawBenchFragment = "#version 330\nin vec4 vColor; out vec4 oColor;\nvoid main() { oColor = vColor; }\n";

// Returns 0 when the program cannot be created, which Start takes as failure. Otherwise Detach
// hands the GL name out of the local oProgram, and the caller stores it. The vertex shader maps
// pixels to clip space with y pointing down: (0, 0) goes to (-1, 1) and (1280, 720) to (1, -1).
// Its divisors 640 and 360 are half of kiDrawWidth and kiDrawHeight and must change with them.
GLuint DrawBenchProgram()
{
    oCGlSimpleProgram oProgram;
    return oProgram.Create(kpDrawBenchVertex, kpDrawBenchFragment) ? oProgram.Detach() : 0;
}

// Mesh k: a square of 2 x 2 cells (9 vertices, 8 triangles) on a grid.
void DrawBenchMeshCorner(int a_iMesh, float& a_rfX, float& a_rfY)
{
    // Fifty meshes a row, 25 pixels apart across and 34 down. Mesh 999 is column 49, row 19, so
    // its corner is (1229, 650) and its far edge (1253, 674), still inside the frame. With meshes
    // 24 pixels wide, neighbours never overlap.
    a_rfX = float(a_iMesh % 50) * 25.0f + 4.0f;
    a_rfY = float(a_iMesh / 50) * 34.0f + 4.0f;
}

// Used by the engine and the SDL benchmark alike, so a change here keeps the pair comparable. The
// triangle indices do not depend on a_iMesh, and the SDL side relies on that to share one index
// list.
void DrawBenchFillMesh(oSTriangleMesh& a_rMesh, int a_iMesh)
{
    float fX, fY;
    DrawBenchMeshCorner(a_iMesh, fX, fY);
    oSVertex* pVertices = a_rMesh.SetNbVertices(9);
    for (int i = 0; i < 9; ++i)
    {
        // Vertices run row by row in steps of 12 pixels: i = 5 is column 2, row 1, so it lies at
        // (fX + 24, fY + 12).
        pVertices[i].m_v3Position = oCVec3(fX + float(i % 3) * kfMeshPixels / 2.0f, fY + float(i / 3) * kfMeshPixels / 2.0f, 0.0f);
        pVertices[i].m_cColor = oCColor(float(a_iMesh % 7) / 7.0f, 0.5f, 1.0f, 1.0f);
    }
    oSTriangle* pTriangles = a_rMesh.SetNbTriangles(8);
    for (uint32_t c = 0; c < 4; ++c)
    {
        // Top left vertex of cell c in the 3 x 3 vertex grid: cells 0, 1, 2, 3 start at vertices
        // 0, 1, 3, 4. Cell 3 then gives the triangles (4, 5, 8) and (4, 8, 7), which end at the
        // last vertex, 8.
        const uint32_t b = (c / 2) * 3 + c % 2;
        pTriangles[c * 2] = oSTriangle{{b, b + 1, b + 4}};
        pTriangles[c * 2 + 1] = oSTriangle{{b, b + 4, b + 3}};
    }
}

// A linear congruential generator whose unsigned arithmetic wraps at 32 bits. It returns bits 16
// to 30 scaled to 0..1, both ends included. State 7 becomes 4029102, whose upper bits are 61, so
// the first result is about 0.0019.
float DrawBenchRandom(uint32_t& a_ruState)
{
    a_ruState = a_ruState * 214013u + 2531011u;
    return float((a_ruState >> 16) & 0x7FFF) / 32767.0f;
}

void DrawBenchFillTank(oITank& a_rTank)
{
    // A fixed seed gives both tank benchmarks the same particles, and so the same overlap and
    // number of covered pixels.
    uint32_t uState = 7;
    for (int i = 0; i < kiTankQuads; ++i)
    {
        oSParticle oParticle;
        oParticle.m_fLife = 1.0f;
        oParticle.m_fSubImage = FLT_MAX;
        oParticle.m_v3Position = oCVec3(DrawBenchRandom(uState) * kiDrawWidth, DrawBenchRandom(uState) * kiDrawHeight, 0.0f);
        // Half extents: the quad reaches 3 pixels to each side of its centre, which makes it 6
        // pixels wide.
        oParticle.m_v2Size = oCVec2(kfQuadPixels / 2.0f, kfQuadPixels / 2.0f);
        oParticle.m_oColor = oCColor(1.0f, DrawBenchRandom(uState), 0.2f, 1.0f);
        a_rTank.m_voParticles.Add(oParticle);
    }
    // The particles were added straight to the array, so the tank's two counts are written by hand
    // and must equal the number added.
    a_rTank.m_uRecordCount = a_rTank.m_uQuadCount = kiTankQuads;
}

// The engine's window, module and program (the device program of a shader
// variant, its attribute locations resolved as the module's own link does),
// and what one benchmark draws.
struct DrawBenchEngine
{
    // Declared first and therefore destroyed last, after the variant and after the destructor
    // body, which still needs the module.
    oGlEngine m_oEngine;
    oCGlRenderWindow* m_pWindow = nullptr;
    oCGlslRenderModule* m_pModule = nullptr;
    oCShaderVariant m_oVariant;

    ~DrawBenchEngine()
    {
        // The module stays null when Start gave up at the window, and then there is no variant to
        // release.
        if (m_pModule != nullptr)
            m_pModule->ReleaseShaderVariant(&m_oVariant);
    }
    // The order matters: the module is created before the window, and started once the window
    // exists, because compiling the program needs a GL context. False means no native window or no
    // program.
    bool Start()
    {
        // The module's start makes its built-in resources: their libraries
        // must be registered (this benchmark may run alone in its process).
        oRenderBenchStart();
        m_oEngine.CreateRenderModule();
        m_pWindow = m_oEngine.CreateRenderWindow(kiDrawWidth, kiDrawHeight, false, nullptr, false, false);
        // A window that could not be opened shows up as an object without a native window.
        if (!m_pWindow->HasNativeWindow())
            return false;
        m_pModule = static_cast<oCGlslRenderModule*>(m_oEngine.GetRenderModule());
        m_pModule->Start();
        m_pModule->OnRenderingStarted();
        const GLuint uProgram = DrawBenchProgram();
        if (uProgram == 0)
            return false;
        // The variant is put together by hand around the ready program. m_uProgram must be set
        // before the attribute locations are looked up in it.
        m_oVariant.m_pDeviceProgram = new oSGlslProgram;
        m_oVariant.m_pDeviceProgram->m_uProgram = uProgram;
        m_oVariant.m_pDeviceProgram->ResolveAttribLocations();
        return true;
    }
    // Draws one whole frame. a_Draw runs between UseShaderVariant and UnuseShaderVariant, so its
    // draws find the program current.
    template <class TDraw> void Frame(TDraw a_Draw)
    {
        m_pWindow->MakeCurrent();
        m_pModule->BeginLayerSized(nullptr, oCInt2(kiDrawWidth, kiDrawHeight));
        m_pModule->Clear(oCColor(0.0f, 0.2f, 0.4f, 1.0f), true, false);
        // The shader writes the same depth for every vertex and the depth buffer is not cleared,
        // so with a GL_LESS test overlapping quads and later frames would be rejected.
        glDisable(GL_DEPTH_TEST);
        // The mesh triangles run clockwise on screen (0, 1, 4 goes right, then down), which GL's
        // default winding counts as back faces. Culling could drop them.
        glDisable(GL_CULL_FACE);
        m_pModule->UseShaderVariant(&m_oVariant);
        a_Draw();
        m_pModule->UnuseShaderVariant(&m_oVariant);
        m_pWindow->Flush();
        m_pWindow->Present();
        // Waits until the rasterisation is done, so its cost falls within this iteration and does
        // not spill into the next.
        glFinish();
    }
};

void BM_DrawFrame_Engine1000Meshes(benchmark::State& a_rState)
{
    if (!DrawBenchVideo())
        return a_rState.SkipWithError("no video driver");
    DrawBenchEngine oBench;
    if (!oBench.Start())
        return a_rState.SkipWithError("no window or program");
    // Holds the buffers by pointer so that their addresses, which the draw items keep, stay valid
    // while the vector grows.
    std::vector<std::unique_ptr<oCMeshBuffer>> vBuffers;
    std::vector<oSDrawItem> vItems(kiMeshes);
    oCMaterial oMaterial;
    oMaterial.m_bVertexColors = true;
    for (int i = 0; i < kiMeshes; ++i)
    {
        vBuffers.emplace_back(new oCMeshBuffer());
        DrawBenchFillMesh(*vBuffers.back()->GetMesh(), i);
        // Handed to the module after its mesh is filled and outside the timed loop, so the loop
        // measures drawing alone.
        oBench.m_pModule->CreateMeshBuffer(vBuffers.back().get());
        vItems[size_t(i)].m_pMeshBuffer = vBuffers.back().get();
        vItems[size_t(i)].m_pMaterial = &oMaterial;
    }
    for (auto _ : a_rState)
        oBench.Frame([&] {
            for (oSDrawItem& rItem : vItems)
                oBench.m_pModule->DrawRenderItem(&rItem, nullptr, nullptr);
        });
    // A rate counter divides by the elapsed time: 100 frames in 2 seconds are reported as 50.
    a_rState.counters["fps"] = benchmark::Counter(double(a_rState.iterations()), benchmark::Counter::kIsRate);
    // The device side is released while the module and the buffers both still exist. The buffers
    // are freed next, and the engine last.
    for (auto& pBuffer : vBuffers)
        oBench.m_pModule->ReleaseMeshBuffer(pBuffer.get());
}
// Wall clock time, because llvmpipe rasterises on worker threads whose work the main thread's
// processor time would miss.
BENCHMARK(BM_DrawFrame_Engine1000Meshes)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DrawFrame_EngineTank20000(benchmark::State& a_rState)
{
    if (!DrawBenchVideo())
        return a_rState.SkipWithError("no video driver");
    DrawBenchEngine oBench;
    if (!oBench.Start())
        return a_rState.SkipWithError("no window or program");
    oCParticleTank oTank;
    DrawBenchFillTank(oTank);
    // Done once. The particles stay the same from frame to frame, and the loop times what
    // DrawRenderItem does with them.
    oBench.m_pModule->CreateParticleTank(&oTank);
    oSDrawItem oItem;
    oItem.m_pTank = &oTank;
    oSRenderViewContext oContext;
    for (auto _ : a_rState)
        oBench.Frame([&] { oBench.m_pModule->DrawRenderItem(&oItem, nullptr, &oContext); });
    a_rState.counters["fps"] = benchmark::Counter(double(a_rState.iterations()), benchmark::Counter::kIsRate);
    oBench.m_pModule->ReleaseParticleTank(&oTank);
}
BENCHMARK(BM_DrawFrame_EngineTank20000)->Unit(benchmark::kMillisecond)->UseRealTime();

// SDL2's renderer on its OpenGL back end, in its own window.
struct DrawBenchSdl
{
    SDL_Window* m_pWindow = nullptr;
    SDL_Renderer* m_pRenderer = nullptr;
    bool Start()
    {
        // SDL reads these hints while creating the renderer, so they have to be set first.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        m_pWindow = SDL_CreateWindow("sdl", 0, 0, kiDrawWidth, kiDrawHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        m_pRenderer = m_pWindow != nullptr ? SDL_CreateRenderer(m_pWindow, -1, SDL_RENDERER_ACCELERATED) : nullptr;
        return m_pRenderer != nullptr;
    }
    // Also runs after a Start that failed halfway, when there may be a window without a renderer.
    // The renderer goes first because it draws into the window.
    ~DrawBenchSdl()
    {
        if (m_pRenderer != nullptr)
            SDL_DestroyRenderer(m_pRenderer);
        if (m_pWindow != nullptr)
            SDL_DestroyWindow(m_pWindow);
    }
    template <class TDraw> void Frame(TDraw a_Draw)
    {
        // The engine side's clear colour in bytes: 0.2 x 255 = 51 and 0.4 x 255 = 102.
        SDL_SetRenderDrawColor(m_pRenderer, 0, 51, 102, 255);
        SDL_RenderClear(m_pRenderer);
        a_Draw();
        // With batching on, SDL holds draws back until a flush. Presenting submits them, so
        // glFinish has to come after it.
        SDL_RenderPresent(m_pRenderer);
        glFinish();
    }
};

// Expects channels within 0..1 and drops the fraction: 0.5 becomes 127.
SDL_Color DrawBenchSdlColor(const oCColor& a_rColor)
{
    return SDL_Color{uint8_t(a_rColor.m_fR * 255.0f), uint8_t(a_rColor.m_fG * 255.0f), uint8_t(a_rColor.m_fB * 255.0f),
                     uint8_t(a_rColor.m_fA * 255.0f)};
}

void BM_DrawFrame_Sdl1000Meshes(benchmark::State& a_rState)
{
    if (!DrawBenchVideo())
        return a_rState.SkipWithError("no video driver");
    DrawBenchSdl oSdl;
    if (!oSdl.Start())
        return a_rState.SkipWithError("no SDL renderer");
    std::vector<std::vector<SDL_Vertex>> vMeshVertices(kiMeshes);
    std::vector<int> vIndices;
    for (int i = 0; i < kiMeshes; ++i)
    {
        oSTriangleMesh oMesh;
        DrawBenchFillMesh(oMesh, i);
        for (const oSVertex& rVertex : oMesh.m_vVertices)
            vMeshVertices[size_t(i)].push_back(SDL_Vertex{{rVertex.m_v3Position.m_fX, rVertex.m_v3Position.m_fY},
                                                          DrawBenchSdlColor(rVertex.m_cColor), {0.0f, 0.0f}});
        // All meshes have the same topology, so the 24 indices of the first one (8 triangles)
        // serve for each.
        if (i == 0)
            for (const oSTriangle& rTriangle : oMesh.m_vTriangles)
                for (uint32_t uIndex : rTriangle.m_au32)
                    vIndices.push_back(int(uIndex));
    }
    for (auto _ : a_rState)
        oSdl.Frame([&] {
            for (const std::vector<SDL_Vertex>& rVertices : vMeshVertices)
                SDL_RenderGeometry(oSdl.m_pRenderer, nullptr, rVertices.data(), int(rVertices.size()), vIndices.data(),
                                   int(vIndices.size()));
        });
    a_rState.counters["fps"] = benchmark::Counter(double(a_rState.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrawFrame_Sdl1000Meshes)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_DrawFrame_SdlTank20000(benchmark::State& a_rState)
{
    if (!DrawBenchVideo())
        return a_rState.SkipWithError("no video driver");
    DrawBenchSdl oSdl;
    if (!oSdl.Start())
        return a_rState.SkipWithError("no SDL renderer");
    oCParticleTank oTank;
    DrawBenchFillTank(oTank);
    std::vector<SDL_Vertex> vVertices(size_t(kiTankQuads) * 4);
    std::vector<int> vIndices(size_t(kiTankQuads) * 6);
    for (int q = 0; q < kiTankQuads; ++q)
    {
        // Two triangles share the diagonal from corner 0 to corner 2. Quad 2 owns vertices 8 to 11
        // and gets the indices 8, 9, 10, 8, 10, 11. The indices never change, so they are built
        // once, outside the loop.
        const int aiQuad[6] = {0, 1, 2, 0, 2, 3};
        for (int k = 0; k < 6; ++k)
            vIndices[size_t(q) * 6 + size_t(k)] = q * 4 + aiQuad[k];
    }
    for (auto _ : a_rState)
        oSdl.Frame([&] {
            // The same expansion as the engine's: four corners a particle.
            SDL_Vertex* pOut = vVertices.data();
            // Writes four vertices a particle into storage sized for kiTankQuads, so the tank must
            // not hold more particles than that.
            for (const oSParticle& rParticle : oTank.m_voParticles)
            {
                const float fX = rParticle.m_v3Position.m_fX, fY = rParticle.m_v3Position.m_fY;
                // Half the width, as the corners lie at the centre plus and minus it. The corners
                // are written in order around the quad, as the index pattern expects.
                const float fA = rParticle.m_v2Size.m_fX * rParticle.m_v2SizeFactor.m_fX;
                const float fB = rParticle.m_v2Size.m_fY * rParticle.m_v2SizeFactor.m_fY;
                const SDL_Color oColor = DrawBenchSdlColor(rParticle.m_oColor);
                *pOut++ = SDL_Vertex{{fX + fA, fY + fB}, oColor, {1.0f, 0.0f}};
                *pOut++ = SDL_Vertex{{fX - fA, fY + fB}, oColor, {0.0f, 0.0f}};
                *pOut++ = SDL_Vertex{{fX - fA, fY - fB}, oColor, {0.0f, 1.0f}};
                *pOut++ = SDL_Vertex{{fX + fA, fY - fB}, oColor, {1.0f, 1.0f}};
            }
            SDL_RenderGeometry(oSdl.m_pRenderer, nullptr, vVertices.data(), int(vVertices.size()), vIndices.data(),
                               int(vIndices.size()));
        });
    a_rState.counters["fps"] = benchmark::Counter(double(a_rState.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DrawFrame_SdlTank20000)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
