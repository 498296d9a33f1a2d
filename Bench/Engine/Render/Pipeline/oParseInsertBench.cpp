// Parse and insert of 10,000 visible graphic objects (one mesh each, four
// materials on one shader) into a view layer's "Opaque" pass: the scene
// graph's visit through the parser (distance and culler tests, pass
// resolution, variant choice with the light assignment, pooled insertion)
// beside a brute-force loop that makes the same tests per object and pushes
// a copy of the same item into a std::vector. Both sides empty their
// output each iteration; no render module draws.
// pair: BM_ParserInsert10000 | BM_BruteForceInsert10000 | <= 2.0 -- 1.6x on one run: both sides assign the lights; ours adds the variant choice per material (ChooseVariant 12%) and the pooled insertion of primitives (11%) to the light assignment (13%) and the sphere and box tests (12%, 9%)
#include "../oRenderBenchStart.h"

#include "Engine/Camera/oCCamera.h"
#include "Engine/Render/Module/oIRenderModule.h"
#include "Engine/Render/Pipeline/oCGfxView.h"
#include "Engine/Render/Pipeline/oCRenderPipeline.h"
#include "Engine/Render/Pipeline/oCSceneGraphParser.h"
#include "Engine/Render/Pipeline/oCViewRenderLayer.h"
#include "Engine/Render/Pipeline/oSForwardLight.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Render/Resources/Meshes/oCGraphic3dObject.h"
#include "Engine/Render/Resources/Shaders/oCShader.h"
#include "Engine/Scene/oC3dLights.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Scene/oCSceneGraph.h"

#include "Kernel/Time/oSTime.h"

#include <cstdlib>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
constexpr int kiParseObjects = 10000;

// A module that compiles nothing (every variant is usable) and draws nothing.
class oCParseBenchModule : public oIRenderModule
{
public:
    const char* GetModuleName() const override { return "Parse bench module"; }
    oCImRenderer* CreateImRenderer() override { return nullptr; }
    void ReadTexture(const oCTResourceRef<oCTexture>&, oCTVector<uint8_t>&) override {}
    oCTVector<uint8_t>& ReadBackBuffer(oCTVector<uint8_t>& a_rvPixels, oCInt2&) override { return a_rvPixels; }
};

// 10,000 unit cubes on a 100 x 100 grid in front of the camera, all in view,
// lit by two omni lights and an ambient light.
struct oSParseBenchScene
{
    oSParseBenchScene()
    {
        oRenderBenchStart();
        oCTResourcePtr<oIResource> pHolder;
        oCShader::GetLibrary().CreateDynamic(pHolder);
        m_pShader.Assign(static_cast<oCShader*>(pHolder.Get()));
        for (oCTResourcePtr<oCMaterial>& rpMaterial : m_apMaterials)
        {
            rpMaterial = oCreateDynamicMaterial();
            rpMaterial->m_rShader.HoldResource(m_pShader.Get());
        }
        for (int i = 0; i < 4; ++i)
        {
            m_apGeometries[i] = oNewDynamicResource(oCGeometry::GetLibrary(), 0);
            oCTResourcePtr<oCMesh> pMesh = oNewDynamicResource(oCMesh::GetLibrary(), 0);
            pMesh->m_pMaterial.Assign(m_apMaterials[i].Get());
            m_apGeometries[i]->AddMesh(pMesh.Get());
            m_apGeometries[i]->m_b3Bounds = oCBox3(oCVec3(-0.5f, -0.5f, -0.5f), oCVec3(0.5f, 0.5f, 0.5f));
        }
        for (int i = 0; i < kiParseObjects; ++i)
        {
            auto* pNode = new oCBasic3dGraphNode();
            pNode->SetTranslation(oCVec3(float(i % 100) - 50.0f, float(i / 100) - 50.0f, -150.0f));
            if (!m_oGraph.AddNode(pNode))
                std::abort(); // no hook or listener in this bench: an edit cannot find its graph gone
            auto* pObject = new oCGraphic3dObject();
            if (!pNode->AttachObject(pObject))
                std::abort(); // no hook or listener in this bench: an edit cannot find its graph gone
            pObject->SetGeometry(m_apGeometries[i % 4].Get());
            m_vpObjects.push_back(pObject);
        }
        for (float fX : {-20.0f, 20.0f})
        {
            auto* pOmni = new oC3dOmniLight();
            pOmni->SetTranslation(oCVec3(fX, 0.0f, -140.0f));
            pOmni->m_fDistMax = 40.0f;
            if (!m_oGraph.AddNode(pOmni))
                std::abort(); // no hook or listener in this bench: an edit cannot find its graph gone
        }
        auto* pAmbient = new oC3dAmbientLight();
        pAmbient->m_fAmbientIntensity = 0.2f;
        if (!m_oGraph.AddNode(pAmbient))
            std::abort(); // no hook or listener in this bench: an edit cannot find its graph gone
        m_oGraph.RunOwned(oSTime());

        m_pLayer = new oCViewRenderLayer("scene");
        m_oPipeline.AddLayer(m_pLayer);
        m_pOpaque = m_pLayer->AddOpaquePass();
        m_oCamera.SetPositionTarget(oCVec3(0, 0, 0), oCVec3(0, 0, -1));
        m_oCamera.SetFieldOfView(60.0f);
        m_oCamera.SetFar(1000.0f);
        m_pLayer->SetCamera(&m_oCamera);
        m_pLayer->SetSceneGraph(&m_oGraph);
        m_oView.SetSize(1280, 720);
        m_pLayer->Prepare(m_oPipeline, m_oView);
    }
    ~oSParseBenchScene() { m_oPipeline.ClearLayers(); }

    oCParseBenchModule m_oModule;
    oCTResourcePtr<oCShader> m_pShader;
    oCTResourcePtr<oCMaterial> m_apMaterials[4];
    oCTResourcePtr<oCGeometry> m_apGeometries[4];
    oCSceneGraph m_oGraph;
    std::vector<oCGraphic3dObject*> m_vpObjects;
    oCRenderPipeline m_oPipeline;
    oCViewRenderLayer* m_pLayer = nullptr;
    oCAutoMaterialRenderPass* m_pOpaque = nullptr;
    oCCamera m_oCamera;
    oCGfxView m_oView;
};

void BM_ParserInsert10000(benchmark::State& a_rState)
{
    oSParseBenchScene oScene;
    for (auto _ : a_rState)
    {
        oScene.m_pLayer->Parse();
        benchmark::DoNotOptimize(oScene.m_pOpaque->GetItemCount());
        oScene.m_pOpaque->ClearPass();
    }
    oScene.m_pLayer->Parse();
    if (oScene.m_pOpaque->GetItemCount() != uint32_t(kiParseObjects))
        a_rState.SkipWithError("not every object reached the pass");
    oScene.m_pOpaque->ClearPass();
}

// The same tests in one loop over the objects: distance, the layer's
// culler, the material type, the lights touching the object, then a copy
// of the item into a vector.
void BM_BruteForceInsert10000(benchmark::State& a_rState)
{
    oSParseBenchScene oScene;
    const oIRenderCuller& rCuller = *oScene.m_pLayer->GetCuller();
    const oSForwardLightList& rLights = oScene.m_pLayer->GetForwardLights();
    const oCVec3 v3Eye = oScene.m_oCamera.m_v3Position;
    std::vector<oSDrawItem> vItems;
    vItems.reserve(kiParseObjects);
    for (auto _ : a_rState)
    {
        vItems.clear();
        for (oCGraphic3dObject* pObject : oScene.m_vpObjects)
        {
            const oCBox3& rBox = pObject->GetWorldBounds();
            oCMesh* pMesh = pObject->GetGeometry()->m_vpMeshes[0].Get();
            oCMaterial* pMaterial = pMesh->m_pMaterial.Get();
            if (!oCSceneGraphParser::IsWithinDrawDistance(v3Eye, rBox, pObject->m_fMaxDistance) ||
                rCuller.IsBoxCulled(rBox) || pMaterial->m_eBlendMode > 1)
                continue;
            oSDrawItem oItem;
            oItem.m_pPartGeometry = pMesh;
            oItem.m_pMaterial = pMaterial;
            oItem.m_pTransform = &pObject->GetNode()->GetWorldTransform();
            oItem.m_pBounds = &rBox;
            uint32_t uLights = 0;
            for (uint32_t a = 0; a < oSForwardLightList::ArrayCount; ++a)
                for (uint32_t l = 0; l < rLights.m_auCounts[a] && uLights < 4; ++l)
                    if (rLights.m_aaLights[a][l].Touches(rBox))
                        oItem.m_apLights[uLights++] = &rLights.m_aaLights[a][l];
            oItem.m_uLightState = uLights;
            vItems.push_back(oItem);
        }
        benchmark::DoNotOptimize(vItems.data());
    }
    if (vItems.size() != size_t(kiParseObjects))
        a_rState.SkipWithError("not every object passed");
}
} // namespace

BENCHMARK(BM_ParserInsert10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BruteForceInsert10000)->Unit(benchmark::kMicrosecond);
