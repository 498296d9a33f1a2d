// pair: BM_EntityCameraCompute1000 | BM_GlmLookAtPerspective1000 | <= 1.5 -- 1.64-1.67x (3 reps twice, load 25-29; 1.95-1.97x in the same sitting before, both with this peer): the top-down camera keeps the sines and cosines of its yaw and pitch while they stay the same, and the peer now keeps its own the same way (with the peer taking them every compute the ratio went 1.49x to 1.29x: the sines were a fifth of the peer's time); ours about 47 us to 41 us an iteration on one pinned core; would close: the view axes without their third normalisation and the target distance taken once per move (both change floats in their last bits), then the entity node refreshed once for all its readers; before: 1.53x (1.50..1.55, 5 reps, load 18-21; 1.51-1.58x in three runs at load 6-8; 2.14x (2.13..2.17) in the same sitting before): the node refresh no longer allocates (its chain and the subtree walk's stack in place, no walk below a leaf) and a node already dirty is marked without a locked write; profile now: GetWorldToViewMatrix 22%, SetPositionTarget 14% (most of it the caller's stores read back and the square root), UpdateWorldTransform 8%, the top-down Compute 7%, sincosf 6%, RefreshDirtyChain 5%, ApplyTransform 5%; tried: SetPositionTarget on the values in hand rather than the stored members (no change, reverted); would close: the view axes without their third normalisation and the target distance taken once per move, which change results in their last bits; before: 2.13x (2.12..2.16, load 44; call-graph profile, the paused moves 20% of the samples: the locator's ApplyTransform 36% of all, of which RefreshDirtyChain 32% (UpdateWorldTransform 14%, the subtree walk NotifySubtreeChanged 7% with its stack buffer's allocation 3%, the chain vector's allocation 4%, malloc and free about 8% in all), GetWorldToViewMatrix 13%, SetPositionTarget 11% (the target distance's square root), sincosf 5%, ViewFov 2.5%, GetProjection 2%; not changed this time: the refresh's two heap blocks a read (the chain and the walk's stack on small in-place buffers, no walk for a node without children) would take about a tenth, and the rest needs the entity's node refreshed once for all its readers; earlier: 2.21x (2.18..2.47, load 11-14; profile now: GetWorldToViewMatrix 14%, MarkDirtyNode 13%, SetPositionTarget 10%, UpdateWorldTransform 6%, sincosf 6%, RefreshDirtyChain 5%, ApplyTransform 5%, free 5%, the top-down Compute 5%); 2.2-2.5x before (was 2.5-2.7x): the kept cotangent and named view axes cut GetProjection (6.5% to 1.9%) and sincosf (6.1% to 3.6%) but the time waits on each entity's first touch (oSEntityCameraLookup::Game 11.6%, 80% of it at the entity's scene-context load; ApplyTransform 11%; the node refresh 14%); would close: the game and the desktop's view ratio found once per scene for every camera, not through each entity
// 1,000 camera computes an iteration: 500 basic cameras and 500 top-down
// cameras, each on its own entity of a game scene whose game has a UI
// desktop on a 1024 x 768 screen (a letterboxed 16:9 frame), the entities
// moved a little before each iteration (outside the timing). A compute is the component's own
// (located transform, eye and target, view field of view from the desktop's
// window heights, near plane of the game camera), then the view and the
// projection for a 1024 x 768 viewport made from the modifier's values on
// an oCCamera. The peer does the same arithmetic on glm: the entity's node
// world matrix refreshed (its local matrix from the position and rotation,
// times the root's world matrix), as the locators have the moved nodes'
// matrices refreshed, eye and target from that matrix (the basic camera
// along its z axis, the top-down from yaw, pitch and distance, with the
// sines and cosines of its yaw and pitch kept while they stay the same), the view
// field of view with the
// same ratio (made once an iteration, as a component makes it again only
// when its inputs change), then glm::lookAt and glm::perspective.
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Camera/oCCamera.h"
#include "Engine/Entities/Action/oCEntityCpntBasicCamera.h"
#include "Engine/Entities/Action/oCEntityCpntTopDownCamera.h"
#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntitySceneContext.h"
#include "Engine/Entities/oCEntitySettings.h"
#include "Engine/Entities/oCEntitySpawnData.h"
#include "Engine/Camera/Objects/oCCameraSceneContext.h"
#include "Engine/Game/oCGameUiDesktop.h"
#include "Engine/Game/oIGame.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <benchmark/benchmark.h>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
constexpr int s_iCameras = 1000;

void StartMetaClasses()
{
    static const bool s_bStarted = [] {
        oSortInitHooks();
        oRunInitHooks(true);
        return true;
    }();
    (void)s_bStarted;
}

class oCBenchGame : public oIGame
{
public:
    void SetDesktop(oCGameUiDesktop* a_pDesktop) { m_pUiDesktop = a_pDesktop; }
};

oCVec3 BenchPosition(int a_i, int a_iFrame)
{
    return oCVec3(float(a_i % 40) + 0.01f * float(a_iFrame), 0.0f, float(a_i / 40) - 0.02f * float(a_iFrame));
}

struct oSCameraBenchScene
{
    oCBenchGame m_oGame;
    std::unique_ptr<oCUIDesktop> m_pScreen = std::make_unique<oCUIDesktop>();
    oCGameUiDesktop* m_pDesktop = new oCGameUiDesktop();
    oCBasic3dGraphNode m_oRoot;
    oCGameScene m_oScene;
    oCEntitySceneContext m_oEntities;
    oCCameraSceneContext m_oCameras;
    oCEntitySettings m_oBasic;
    oCEntitySettings m_oTopDown;
    std::vector<std::unique_ptr<oCEntity>> m_vpEntities;
    std::vector<oCEntityCpntBasicCamera*> m_vpBasic;
    std::vector<oCEntityCpntTopDownCamera*> m_vpTopDown;

    oSCameraBenchScene()
    {
        StartMetaClasses();
        m_pScreen->SetSize(1024, 768);
        m_pScreen->AddChild(m_pDesktop);
        m_pDesktop->OnParentResized();
        m_oGame.SetDesktop(m_pDesktop);
        m_oScene.Attach(&m_oGame);
        m_oEntities.SetRootNode(&m_oRoot);
        m_oScene.AddContext(&m_oEntities);
        m_oScene.AddContext(&m_oCameras);
        auto* pTopDown = static_cast<oCEntityCpntTopDownCameraSettings*>(
            m_oTopDown.CreateCpntSettings(oCEntityCpntTopDownCameraSettings::GetStaticMetaClass()));
        // Without both cameras no entity is made: the benchmark counts them.
        if (m_oBasic.CreateCpntSettings(oCEntityCpntBasicCameraSettings::GetStaticMetaClass()) == nullptr ||
            pTopDown == nullptr)
            return;
        pTopDown->m_fLookAhead = 2.0f;
        m_oBasic.Register();
        m_oBasic.LateRegister();
        m_oTopDown.Register();
        m_oTopDown.LateRegister();
        for (int i = 0; i < s_iCameras; ++i)
        {
            const bool bBasic = i % 2 == 0;
            auto pEntity = std::make_unique<oCEntity>(bBasic ? &m_oBasic : &m_oTopDown);
            pEntity->m_pSceneContext = &m_oEntities;
            oCEntitySpawnData oData;
            oData.m_v3Position = BenchPosition(i, 0);
            pEntity->Spawn(&oData);
            if (bBasic)
                m_vpBasic.push_back(pEntity->FindCpnt<oCEntityCpntBasicCamera>());
            else
                m_vpTopDown.push_back(pEntity->FindCpnt<oCEntityCpntTopDownCamera>());
            m_vpEntities.push_back(std::move(pEntity));
        }
    }
    ~oSCameraBenchScene()
    {
        for (auto& rp : m_vpEntities)
            rp->Despawn();
        m_vpEntities.clear();
        m_oScene.RemoveContext(&m_oCameras);
        m_oScene.RemoveContext(&m_oEntities);
        m_oTopDown.Unregister();
        m_oBasic.Unregister();
        m_oGame.SetDesktop(nullptr);
    }
};

void BM_EntityCameraCompute1000(benchmark::State& a_rState)
{
    oSCameraBenchScene o;
    if (o.m_vpEntities.size() != std::size_t(s_iCameras))
        return a_rState.SkipWithError("the cameras were not added");
    const oCUInt2 oViewport{1024u, 768u};
    oCCamera oCamera;
    oCMatrix4 m4View, m4Projection;
    int iFrame = 0;
    for (auto _ : a_rState)
    {
        ++iFrame;
        // The entities move outside the timing (the peer's positions are
        // given too); their nodes' world matrices are refreshed inside it,
        // by the locators.
        a_rState.PauseTiming();
        // No listener is bound: the entity stays.
        for (int i = 0; i < s_iCameras; ++i)
            if (!o.m_vpEntities[std::size_t(i)]->SetPosition(BenchPosition(i, iFrame)))
                __builtin_trap();
        a_rState.ResumeTiming();
        for (int i = 0; i < s_iCameras; ++i)
        {
            const oCPositionCameraModifier* pModifier = nullptr;
            if (i % 2 == 0)
            {
                oCEntityCpntBasicCamera* p = o.m_vpBasic[std::size_t(i / 2)];
                p->Compute();
                pModifier = &p->GetModifier();
            }
            else
            {
                oCEntityCpntTopDownCamera* p = o.m_vpTopDown[std::size_t(i / 2)];
                p->Compute();
                pModifier = &p->GetModifier();
            }
            oCamera.SetPositionTarget(pModifier->m_v3Eye, pModifier->m_v3Target);
            oCamera.SetUp(pModifier->m_v3Up);
            oCamera.SetFieldOfView(pModifier->m_fFieldOfView);
            oCamera.GetWorldToViewMatrix(m4View);
            oCamera.GetProjection(oViewport, m4Projection);
            benchmark::DoNotOptimize(m4View);
            benchmark::DoNotOptimize(m4Projection);
        }
    }
    a_rState.SetItemsProcessed(a_rState.iterations() * s_iCameras);
}
BENCHMARK(BM_EntityCameraCompute1000);

void BM_GlmLookAtPerspective1000(benchmark::State& a_rState)
{
    // The same desktop: 768 over the 576 of the letterboxed frame.
    volatile float fRootHeight = 768.0f, fFrameHeight = 576.0f;
    std::vector<glm::vec3> v3Positions(s_iCameras);
    // Each entity's rotation and node world matrix, and the root's matrix.
    std::vector<glm::quat> vqRotations(s_iCameras, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    std::vector<glm::mat4> vm4Worlds(s_iCameras, glm::mat4(1.0f));
    const std::vector<glm::mat4> vm4Root(1, glm::mat4(1.0f));
    // Each camera's own settings, as the components read theirs.
    struct oSPeerSettings
    {
        float m_fYaw = 0.7853982f, m_fPitch = 0.1f, m_fDistance = 100.0f, m_fAhead = 2.0f, m_fFov = 70.0f;
        float m_fLook = 1.0f;
    };
    std::vector<oSPeerSettings> vSettings(s_iCameras);
    struct oSPeerAngles
    {
        float m_fYaw = 0.0f, m_fPitch = 0.0f;
        float m_fSinYaw = 0.0f, m_fCosYaw = 1.0f, m_fSinPitch = 0.0f, m_fCosPitch = 1.0f;
        bool m_bKnown = false;
    };
    std::vector<oSPeerAngles> vAngles(s_iCameras);
    int iFrame = 0;
    for (auto _ : a_rState)
    {
        ++iFrame;
        a_rState.PauseTiming();
        for (int i = 0; i < s_iCameras; ++i)
        {
            const oCVec3 v3 = BenchPosition(i, iFrame);
            v3Positions[std::size_t(i)] = glm::vec3(v3.m_fX, v3.m_fY, v3.m_fZ);
        }
        a_rState.ResumeTiming();
        // One desktop for every camera: its field of view is made once.
        const float fRatio = fRootHeight / fFrameHeight;
        const float fFov = 2.0f * std::atan(std::tan(vSettings[0].m_fFov * 0.5f * 0.017453292f) * fRatio);
        for (int i = 0; i < s_iCameras; ++i)
        {
            const oSPeerSettings& r = vSettings[std::size_t(i)];
            glm::mat4 m4Local = glm::mat4_cast(vqRotations[std::size_t(i)]);
            m4Local[3] = glm::vec4(v3Positions[std::size_t(i)], 1.0f);
            glm::mat4& rm4World = vm4Worlds[std::size_t(i)];
            rm4World = vm4Root[0] * m4Local;
            const glm::vec3 v3P(rm4World[3]);
            glm::vec3 v3Eye, v3Target;
            if (i % 2 == 0)
            {
                v3Eye = v3P;
                v3Target = v3P + glm::vec3(rm4World[2]) * r.m_fLook;
            }
            else
            {
                // The sines and cosines kept while the yaw and pitch stay
                // the same, as the component keeps its own.
                oSPeerAngles& rAngles = vAngles[std::size_t(i)];
                if (!rAngles.m_bKnown || std::memcmp(&rAngles.m_fYaw, &r.m_fYaw, sizeof(float)) != 0 ||
                    std::memcmp(&rAngles.m_fPitch, &r.m_fPitch, sizeof(float)) != 0)
                {
                    rAngles.m_fSinYaw = std::sin(r.m_fYaw);
                    rAngles.m_fCosYaw = std::cos(r.m_fYaw);
                    rAngles.m_fSinPitch = std::sin(r.m_fPitch);
                    rAngles.m_fCosPitch = std::cos(r.m_fPitch);
                    rAngles.m_fYaw = r.m_fYaw;
                    rAngles.m_fPitch = r.m_fPitch;
                    rAngles.m_bKnown = true;
                }
                const float fS = rAngles.m_fSinYaw, fC = rAngles.m_fCosYaw;
                v3Target = v3P + glm::vec3(fS, 0.0f, fC) * r.m_fAhead;
                v3Eye = v3Target + glm::vec3(fS * rAngles.m_fCosPitch, rAngles.m_fSinPitch, fC * rAngles.m_fCosPitch) *
                                       r.m_fDistance;
            }
            const glm::mat4 m4View = glm::lookAt(v3Eye, v3Target, glm::vec3(0.0f, 1.0f, 0.0f));
            const glm::mat4 m4Projection = glm::perspective(fFov, 1024.0f / 768.0f, 1.0f, 100.0f);
            benchmark::DoNotOptimize(m4View);
            benchmark::DoNotOptimize(m4Projection);
        }
    }
    a_rState.SetItemsProcessed(a_rState.iterations() * s_iCameras);
}
BENCHMARK(BM_GlmLookAtPerspective1000);
} // namespace
