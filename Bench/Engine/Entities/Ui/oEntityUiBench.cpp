// pair: BM_WindowUiUpdateTransform | BM_GlmAffineProducts | <= 1.5
// The window-UI transform update: 1,000 window-UI components of one
// entity, each driving its own window of a game-UI tree (a plate of 1,000
// children in a 1280 by 720 screen) with a scale, a rotation and an
// offset. Each UpdateTransform reads the window's place in the tree and
// writes its draw transform: scale and rotation about the window's centre,
// then the offset in percent of the screen height.
// The peer makes the same affine products per window in glm::mat3: the
// translation to the centre (plus the offset) times the scale times the
// rotation times the translation back, from the same window rectangles,
// written into the same transforms.
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Entities/Ui/oCEntityCpntGameUi.h"
#include "Engine/Entities/Ui/oCEntityCpntWindowUi.h"
#include "Engine/Entities/oCEntitySceneContext.h"
#include "Engine/Entities/oCEntitySettings.h"
#include "Engine/Game/oCGameUiDesktop.h"
#include "Engine/Game/oIGame.h"
#include "Engine/Ui/Game/oGameUiLevelRoad.h"
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oCUILayoutWindow.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <benchmark/benchmark.h>
#include <glm/glm.hpp>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int s_iWindows = 1000;

void StartMetaClasses()
{
    static const bool s_bStarted = [] {
        oSortInitHooks();
        oRunInitHooks(true);
        oInstallGameUiLevelRoad();
        return true;
    }();
    (void)s_bStarted;
}

class oCBenchGame : public oIGame
{
public:
    void SetDesktop(oCGameUiDesktop* a_pDesktop) { m_pUiDesktop = a_pDesktop; }
};

float ScaleOf(int a_i) { return 0.5f + float(a_i % 7) * 0.25f; }
float RotationOf(int a_i) { return float(a_i % 628) * 0.01f; }
float OffsetOf(int a_i) { return float(a_i % 11) - 5.0f; }

// One entity: the plate's game UI and the window UIs, all active.
struct oSBenchEntity
{
    oCBenchGame m_oGame;
    std::unique_ptr<oCUIDesktop> m_pScreen = std::make_unique<oCUIDesktop>();
    oCGameUiDesktop* m_pDesktop = new oCGameUiDesktop();
    oCEntitySettings m_oTemplate;
    std::unique_ptr<oCGameScene> m_pScene = std::make_unique<oCGameScene>();
    oCEntitySceneContext m_oContext;
    std::unique_ptr<oCEntity> m_pEntity;
    std::vector<oCEntityCpntWindowUi*> m_vpWindows;

    oSBenchEntity()
    {
        m_pScreen->SetSize(1280, 720);
        m_pScreen->AddChild(m_pDesktop);
        m_pDesktop->OnParentResized();
        m_oGame.SetDesktop(m_pDesktop);
        auto* pPlate = static_cast<oCEntityCpntGameUiSettings*>(
            m_oTemplate.CreateCpntSettings(oCEntityCpntGameUiSettings::GetStaticMetaClass()));
        // Settings not added leave windows out: the benchmarks count the
        // windows found.
        if (pPlate != nullptr)
        {
            pPlate->SetUniqueName(oCString("Plate"));
            pPlate->m_bActivatedOnStart = true;
            pPlate->m_bFollowEntity = false;
            pPlate->m_oDesc.m_sName = oCString("PLATE");
        }
        for (int i = 0; pPlate != nullptr && i < s_iWindows; ++i)
        {
            oC2dElementDesc* pChild = pPlate->m_oDesc.AddNewChild(oC2dElementDesc::GetStaticMetaClass());
            pChild->m_sName = oCString(("W" + std::to_string(i)).c_str());
            pChild->m_fWidth = 0.01f + float(i % 10) * 0.01f;
            pChild->m_fHeight = 0.02f;
            pChild->m_fAnchorX = float(i % 40) / 40.0f;
            pChild->m_fAnchorY = float(i / 40) / 25.0f;
            auto* pWindow = static_cast<oCEntityCpntWindowUiSettings*>(
                m_oTemplate.CreateCpntSettings(oCEntityCpntWindowUiSettings::GetStaticMetaClass()));
            if (pWindow == nullptr)
                continue;
            pWindow->SetUniqueName(oCString("Window"));
            pWindow->m_bActivatedOnStart = true;
            pWindow->m_sWindowName = pChild->m_sName;
            pWindow->m_oScaleX.m_oDefaultValue.SetFloat(ScaleOf(i));
            pWindow->m_oScaleY.m_oDefaultValue.SetFloat(ScaleOf(i + 3));
            pWindow->m_oRotation.m_oDefaultValue.SetFloat(RotationOf(i));
            pWindow->m_oOffsetX.m_oDefaultValue.SetFloat(OffsetOf(i));
            pWindow->m_oOffsetY.m_oDefaultValue.SetFloat(OffsetOf(i + 5));
        }
        m_oTemplate.Register();
        m_oTemplate.LateRegister();
        m_pScene->Attach(&m_oGame);
        m_pScene->AddContext(&m_oContext);
        m_oContext.OnSceneStarting();
        m_pEntity = std::make_unique<oCEntity>(&m_oTemplate);
        m_pEntity->m_pSceneContext = &m_oContext;
        m_pEntity->Spawn(nullptr);
        for (oIEntityCpnt* pCpnt : m_pEntity->GetCpnts())
            if (auto* pWindow = dynamic_cast<oCEntityCpntWindowUi*>(pCpnt); pWindow && pWindow->GetWindow())
                m_vpWindows.push_back(pWindow);
    }
    ~oSBenchEntity()
    {
        m_pEntity->Despawn();
        m_pEntity.reset();
        m_oContext.OnSceneStopping();
        m_oContext.OnSceneStopped();
        m_pScene->RemoveContext(&m_oContext);
        m_pScene->Detach();
        m_oGame.SetDesktop(nullptr);
        m_oTemplate.Unregister();
    }
};

void BM_WindowUiUpdateTransform(benchmark::State& a_rState)
{
    StartMetaClasses();
    oSBenchEntity oEntity;
    if (oEntity.m_vpWindows.size() != std::size_t(s_iWindows))
    {
        a_rState.SkipWithError("the window UIs found no windows");
        return;
    }
    for (auto _ : a_rState)
    {
        for (oCEntityCpntWindowUi* pWindow : oEntity.m_vpWindows)
            pWindow->UpdateTransform();
        benchmark::DoNotOptimize(oEntity.m_vpWindows.back()->GetWindow()->m_oTransform);
        benchmark::ClobberMemory();
    }
    a_rState.SetItemsProcessed(a_rState.iterations() * s_iWindows);
}
BENCHMARK(BM_WindowUiUpdateTransform);

// The same windows, their places read from the tree as the component
// reads them, and the same values; the products in glm.
void BM_GlmAffineProducts(benchmark::State& a_rState)
{
    StartMetaClasses();
    oSBenchEntity oEntity;
    struct oSRecord
    {
        glm::vec2 m_v2Scale, m_v2Offset;
        float m_fRotation;
    };
    std::vector<oSRecord> vRecords;
    std::vector<oCUIWindow*> vpWindows;
    for (std::size_t i = 0; i < oEntity.m_vpWindows.size(); ++i)
    {
        oCUIWindow* pWindow = oEntity.m_vpWindows[i]->GetWindow();
        vRecords.push_back({glm::vec2(ScaleOf(int(i)), ScaleOf(int(i) + 3)),
                            glm::vec2(OffsetOf(int(i)), OffsetOf(int(i) + 5)), RotationOf(int(i))});
        vpWindows.push_back(pWindow);
    }
    const float fScreenHeight = float(oEntity.m_pDesktop->GetContentWindow()->m_iHeight);
    for (auto _ : a_rState)
    {
        for (std::size_t i = 0; i < vRecords.size(); ++i)
        {
            const oSRecord& r = vRecords[i];
            oCUIWindow* pWindow = vpWindows[i];
            std::int32_t iX = 0, iY = 0;
            pWindow->GetRootPosition(iX, iY);
            const glm::vec2 v2Size(float(pWindow->m_iWidth), float(pWindow->m_iHeight));
            const glm::vec2 v2Centre = glm::vec2(float(iX), float(iY)) + v2Size * 0.5f;
            const float c = std::cos(r.m_fRotation), s = std::sin(r.m_fRotation);
            // Columns.
            const glm::mat3 m3To(1, 0, 0, 0, 1, 0, v2Centre.x + r.m_v2Offset.x * fScreenHeight / 100.0f,
                                 v2Centre.y + r.m_v2Offset.y * fScreenHeight / 100.0f, 1);
            const glm::mat3 m3Scale(r.m_v2Scale.x, 0, 0, 0, r.m_v2Scale.y, 0, 0, 0, 1);
            const glm::mat3 m3Turn(c, s, 0, -s, c, 0, 0, 0, 1);
            const glm::mat3 m3Back(1, 0, 0, 0, 1, 0, -v2Centre.x, -v2Centre.y, 1);
            const glm::mat3 m3 = m3To * m3Scale * m3Turn * m3Back;
            float* v = pWindow->m_oTransform.m_afValues;
            v[0] = m3[0][0];
            v[1] = m3[0][1];
            v[2] = m3[1][0];
            v[3] = m3[1][1];
            v[4] = m3[2][0];
            v[5] = m3[2][1];
        }
        benchmark::DoNotOptimize(vpWindows.back()->m_oTransform);
        benchmark::ClobberMemory();
    }
    a_rState.SetItemsProcessed(a_rState.iterations() * std::int64_t(vRecords.size()));
}
BENCHMARK(BM_GlmAffineProducts);
} // namespace
