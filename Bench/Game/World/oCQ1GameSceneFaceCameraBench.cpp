// The game scene's camera-facing step over 10,000 facers against the same
// orientations computed with glm's quatLookAtLH (forward +z, up +y) over the
// same positions and camera.
// pair: BM_GameSceneFaceCamera | BM_GlmQuatLookAt | <= 1.5
#include "Game/World/oCQ1Game.h"
#include "Game/World/oCQ1GameScene.h"

#include <benchmark/benchmark.h>

#define GLM_FORCE_SILENT_WARNINGS
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
// Both benchmarks use this count for their data and for items processed, so their rates can be
// compared per facer.
constexpr std::uint32_t s_uFacerCount = 10000;
const oCVec3 s_v3Camera(3.0f, 12.0f, -40.0f);

// Positions spread over a 200 x 20 x 200 box around the origin.
oCVec3 FacerPosition(std::uint32_t a_uIndex)
{
    // x steps by 2 and wraps after 100 facers, when z takes its next step, so no two of the 10,000
    // share an x and z. Index 205 gives x = 5 * 2 - 100 = -90, z = 2 * 2 - 100 = -96 and y = 2 * 3
    // - 9 = -3.
    const float fX = float(a_uIndex % 100) * 2.0f - 100.0f;
    const float fZ = float((a_uIndex / 100) % 100) * 2.0f - 100.0f;
    const float fY = float(a_uIndex % 7) * 3.0f - 9.0f;
    return oCVec3(fX, fY, fZ);
}

void BM_GameSceneFaceCamera(benchmark::State& a_rState)
{
    oCQ1Game oGame;
    oGame.GetGameCamera().m_v3Position = s_v3Camera;
    oCQ1GameScene oScene;
    oScene.Attach(&oGame);
    // Sized once and never resized, because the scene is handed the address of each element.
    std::vector<oSQ1CameraFacer> vFacers(s_uFacerCount);
    for (std::uint32_t i = 0; i < s_uFacerCount; ++i)
    {
        vFacers[i].m_v3Position = FacerPosition(i);
        oScene.AddCameraFacer(&vFacers[i]);
    }
    const oSTime oFrame{0.016f, 0.016f};
    for (auto _ : a_rState)
    {
        oScene.FaceCamera(oFrame);
        benchmark::DoNotOptimize(vFacers.data());
        benchmark::ClobberMemory();
    }
    // The facers are declared after the scene and so are destroyed before it. They are taken out
    // here while their addresses are still valid, and the scene is detached while the game still
    // exists.
    for (oSQ1CameraFacer& rFacer : vFacers)
        oScene.RemoveCameraFacer(&rFacer);
    oScene.Detach();
    a_rState.SetItemsProcessed(a_rState.iterations() * s_uFacerCount);
}
BENCHMARK(BM_GameSceneFaceCamera);

void BM_GlmQuatLookAt(benchmark::State& a_rState)
{
    struct oSGlmFacer
    {
        glm::vec3 m_v3Position;
        glm::quat m_qOrientation;
    };
    std::vector<oSGlmFacer> vFacers(s_uFacerCount);
    for (std::uint32_t i = 0; i < s_uFacerCount; ++i)
    {
        const oCVec3 v3 = FacerPosition(i);
        vFacers[i].m_v3Position = glm::vec3(v3.m_fX, v3.m_fY, v3.m_fZ);
    }
    const glm::vec3 v3Camera(s_v3Camera.m_fX, s_v3Camera.m_fY, s_v3Camera.m_fZ);
    const glm::vec3 v3Up(0.0f, 1.0f, 0.0f);
    for (auto _ : a_rState)
    {
        for (oSGlmFacer& rFacer : vFacers)
        {
            const glm::vec3 v3Direction = v3Camera - rFacer.m_v3Position;
            // quatLookAtLH needs a unit direction, so the squared length is tested before dividing
            // by its root, and a facer practically at the camera gets the identity (w first).
            // Facer x is even and the camera's is 3, so the direction is also never parallel to
            // the up vector.
            const float fSquared = glm::dot(v3Direction, v3Direction);
            rFacer.m_qOrientation = fSquared > 3e-6f ? glm::quatLookAtLH(v3Direction / std::sqrt(fSquared), v3Up)
                                                     : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        }
        benchmark::DoNotOptimize(vFacers.data());
        benchmark::ClobberMemory();
    }
    a_rState.SetItemsProcessed(a_rState.iterations() * s_uFacerCount);
}
BENCHMARK(BM_GlmQuatLookAt);
} // namespace
