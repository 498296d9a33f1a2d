/*
 * Runs lens flare scene objects against a small pipeline and a level with nothing else in it. The
 * fixture points the flares' layer lookup at its own pipeline through an override, so adding,
 * hiding or removing an object shows up as a change in layers, buckets and query records, which
 * the tests read back. Light flares bring a lens layer of their own, spawners use the lens and
 * query layers added beforehand, and a bare component is handed its layer directly. The last test
 * feeds older stored forms of two components through a tape. Objects taken out of the level are
 * destroyed by the test that made them.
 */
#include "RenderSettingsTestSupport.h"
#include "oCRecordingPassModule.h"

#include "Kernel/Threads/oThread.h"
#include "Engine/Render/Pipeline/oCLensRenderLayer.h"
#include "Engine/Render/Pipeline/oCQueryRenderLayer.h"
#include "Engine/Render/Pipeline/oCRenderPipeline.h"
#include "Engine/Render/Pipeline/oLensFlareObjects.h"
#include "Engine/Render/Pipeline/oLightGameObjects.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Shaders/oCShaderVariant.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/World/GameObjects/oSCheckReport.h"
#include "Engine/World/Levels/oSLevelManager.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <gtest/gtest.h>

#include <vector>

using oRenderSettingsTest::oCVersionedTape;

namespace oLensFlareObjectsTest
{
// A pipeline with a root layer, its lens and query layers, the shared
// layers looked up there; a scene with one level. Elements draw with a
// dynamic material.
class oCLensFlareObjectsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        oSetMainThreadId(oGetCurrentThreadId());
        oSResourceManager::Get().Start();
        m_rMaterial = oCreateDynamicMaterial();
        // Nothing here deletes this raw pointer: the layer is handed to the pipeline, which
        // TearDown empties with ClearLayers.
        m_pRoot = new oCDependantRenderLayer("Root");
        m_pRoot->m_bInUse = true;
        m_oPipeline.AddLayer(m_pRoot);
        // Set before a flare object exists, so that its layer lookup lands in this pipeline. It
        // points to a member of the fixture, so TearDown has to take it back.
        oSetLensFlarePipelineOverride(&m_oPipeline);
        m_pLevel = m_oScene.GetLevelManager().CreateEmptyLevel();
    }
    void TearDown() override
    {
        // Objects still in the level go first, while the override and the layers they are attached
        // to exist. The layers follow, and the material that the elements draw with comes last.
        EXPECT_TRUE(m_oScene.GetLevelManager().UnloadAll());
        oSetLensFlarePipelineOverride(nullptr);
        m_oPipeline.ClearLayers();
        m_rMaterial.Release();
        oCMaterial::GetLibrary().ReleaseAll();
    }
    // Call this before adding a flare that looks its layers up. The light flare test leaves it
    // out, because there the objects bring the layer themselves.
    void AddSharedLayers()
    {
        m_pLens = new oCLensRenderLayer();
        m_pQueries = new oCQueryRenderLayer();
        m_oPipeline.AddLayer(m_pLens);
        m_oPipeline.AddLayer(m_pQueries);
    }
    void AddHalo(oIRsSettingsGroup& a_rGroup)
    {
        // The reference is cleared before it holds the dynamic material, so whatever it named at
        // first plays no part. The new settings object is handed to the group.
        auto* pHalo = oTCreateSerializable<oCHaloLensFlareSettings>();
        pHalo->GetMaterialRef().Clear();
        pHalo->GetMaterialRef().HoldResource(m_rMaterial.Get());
        a_rGroup.AddSettings(pHalo);
    }
    template <class T>
    T* Add(const char* a_pName)
    {
        T* pObject = oTCreateSerializable<T>();
        pObject->SetName(oCString(a_pName));
        m_pLevel->m_oLevel.AddObject(pObject);
        return pObject;
    }
    // Leaves the object outside the level so that the caller can set it up first. Joining the
    // level is the moment when a flare looks for its group, light and layers.
    template <class T>
    T* Make(const char* a_pName)
    {
        T* pObject = oTCreateSerializable<T>();
        pObject->SetName(oCString(a_pName));
        return pObject;
    }
    // Searches the built render order by address. That is not the same as the layers added to the
    // pipeline, which GetLayerCount counts.
    bool InRenderList(const oIRenderLayer* a_pLayer) const
    {
        for (const oIRenderLayer* pLayer : m_oPipeline.GetRenderList())
            if (pLayer == a_pLayer)
                return true;
        return false;
    }

    // No step log is given: these tests look at layer state, not at draw calls.
    oCRecordingPassModule m_oModule{nullptr};
    oCRenderPipeline m_oPipeline;
    oCDependantRenderLayer* m_pRoot = nullptr;
    oCLensRenderLayer* m_pLens = nullptr;
    oCQueryRenderLayer* m_pQueries = nullptr;
    oCTResourcePtr<oCMaterial> m_rMaterial;
    // Declared after the pipeline, so it is destroyed before it.
    oCGameScene m_oScene;
    oSLoadedLevel* m_pLevel = nullptr;
};
} // namespace oLensFlareObjectsTest

using oLensFlareObjectsTest::oCLensFlareObjectsTest;

TEST_F(oCLensFlareObjectsTest, LightFlaresShareOneLayerThatJoinsAndLeavesTheRenderOrder)
{
    // The order is built with the root alone, so a change of the render list further down comes
    // from the flares.
    ASSERT_TRUE(m_oPipeline.BuildRenderOrder());
    auto* pLight = Add<oCOmniLightGo>("Light");
    pLight->m_oLight.m_fDiffuseIntensity = 0.75f;
    auto* pFirst = Make<oCLightLensFlareGo>("First");
    auto* pSecond = Make<oCLightLensFlareGo>("Second");
    for (oCLightLensFlareGo* pFlare : {pFirst, pSecond})
    {
        AddHalo(pFlare->GetFlare().GetGroup());
        pFlare->GetLightPointer().SetPath(oSStringRef("Light"));
        m_pLevel->m_oLevel.AddObject(pFlare);
    }
    oCLensRenderLayer* pLayer = oCLightLensFlareGo::GetSharedLayer();
    ASSERT_NE(pLayer, nullptr);
    // The count goes up by one for each flare that uses the layer, while the layer itself exists
    // once.
    EXPECT_EQ(oCLightLensFlareGo::GetSharedLayerCount(), 2u);
    EXPECT_EQ(pFirst->GetFlare().GetLayer(), pLayer);
    EXPECT_EQ(pSecond->GetFlare().GetLayer(), pLayer);
    // Drawn after the pipeline's root, as the new root.
    ASSERT_TRUE(InRenderList(pLayer));
    EXPECT_EQ(m_oPipeline.GetRenderList().GetLast(), pLayer);
    EXPECT_TRUE(InRenderList(m_pRoot));
    // Both halos draw with the same material, so one bucket takes them: two flares with one halo
    // each give 2 quads.
    ASSERT_EQ(pLayer->GetBucketCount(), 1u);
    EXPECT_EQ(pLayer->GetBuckets().GetFirst()->m_lQuads.GetCount(), 2u);
    // The light fills the source.
    oSLensFlareSource oSource;
    pFirst->GetFlare().GetPool().ReadSource(oSource);
    EXPECT_FLOAT_EQ(oSource.m_fIntensity, 0.75f);

    m_pLevel->m_oLevel.RemoveObject(pFirst);
    // One user is left, so the layer stays at the same address and loses only the quad of the
    // first flare.
    EXPECT_EQ(oCLightLensFlareGo::GetSharedLayer(), pLayer);
    EXPECT_EQ(pLayer->GetBuckets().GetFirst()->m_lQuads.GetCount(), 1u);
    m_pLevel->m_oLevel.RemoveObject(pSecond);
    // The last user takes the layer out of the pipeline, which is back to its root alone. From
    // here on pLayer serves as an address to compare and is not dereferenced.
    EXPECT_EQ(oCLightLensFlareGo::GetSharedLayer(), nullptr);
    EXPECT_EQ(oCLightLensFlareGo::GetSharedLayerCount(), 0u);
    EXPECT_EQ(m_oPipeline.GetLayerCount(), 1u);
    EXPECT_FALSE(InRenderList(pLayer));
    EXPECT_EQ(m_oPipeline.GetRenderList().GetCount(), 1u);
    oDestroySerializable(pFirst);
    oDestroySerializable(pSecond);
}

TEST_F(oCLensFlareObjectsTest, SpawnersHideAndShowTheirFlareThroughTheQueryAndLensLayers)
{
    AddSharedLayers();
    auto* pSettings = Make<oCLensFlareSettingsGo>("Settings");
    AddHalo(pSettings->m_oSettingsGroup);
    AddHalo(pSettings->m_oSettingsGroup);
    m_pLevel->m_oLevel.AddObject(pSettings);
    auto* pSpawner = Make<oCLensFlareSpawner>("Flare");
    pSpawner->SetPosition(oCVec3(1, 2, 3));
    pSpawner->GetRuntime().GetSettingsPointer().SetPath(oSStringRef("Settings"));
    m_pLevel->m_oLevel.AddObject(pSpawner);
    oCLensFlareRuntimeHelper& rHelper = pSpawner->GetRuntime().GetHelper();
    ASSERT_TRUE(rHelper.IsAttached());
    EXPECT_EQ(rHelper.GetGroup(), &pSettings->m_oSettingsGroup);
    // A flare has one query record however many elements it has, and its two halos share a bucket
    // by material.
    EXPECT_EQ(m_pQueries->GetQueries().Count(), 1u);
    EXPECT_EQ(m_pLens->GetBucketCount(), 1u);
    oSLensFlareSource oSource;
    // The query is taken off for one read, so that the source shows the spawner's own values
    // without a visibility result, and is put back right after.
    rHelper.GetPool().SetQuery(nullptr);
    rHelper.GetPool().ReadSource(oSource);
    rHelper.GetPool().SetQuery(&rHelper.GetQuery());
    EXPECT_EQ(oSource.m_v3Position.m_fY, 2.0f);
    // The spawner was given a position but no rotation; its direction is then +z.
    EXPECT_EQ(oSource.m_v3Direction.m_fZ, 1.0f);

    // Remembered to show that hiding detaches the flare without destroying its runtimes: the same
    // address is there after showing it again.
    oIRsRuntime* pKept = rHelper.GetPool().GetRuntime(0);
    pSpawner->Sc_Hide();
    EXPECT_FALSE(rHelper.IsAttached());
    EXPECT_EQ(m_pQueries->GetQueries().Count(), 0u);
    EXPECT_EQ(m_pLens->GetBucketCount(), 0u);
    pSpawner->Sc_Show();
    EXPECT_TRUE(rHelper.IsAttached());
    EXPECT_EQ(rHelper.GetPool().GetRuntime(0), pKept);
    EXPECT_EQ(m_pQueries->GetQueries().Count(), 1u);

    // The settings object goes: the flare lets go of its group.
    m_pLevel->m_oLevel.RemoveObject(pSettings);
    oDestroySerializable(pSettings);
    m_pLevel->m_oLevel.RemoveObject(pSpawner);
    EXPECT_EQ(m_pQueries->GetQueries().Count(), 0u);
    EXPECT_EQ(m_pLens->GetBucketCount(), 0u);
    // The attach on joining and the one on showing have both been paired with a release.
    EXPECT_EQ(oGetSharedLensLayerCount(), 0u);
    oDestroySerializable(pSpawner);
}

TEST_F(oCLensFlareObjectsTest, FlareComponentsFollowTheirLayerAndReportWithoutOne)
{
    AddSharedLayers();
    oCGoCptLensFlare oFlare;
    AddHalo(oFlare.GetGroup());
    oSCheckReport oReport;
    oFlare.CheckData(0, oReport);
    ASSERT_EQ(oReport.GetEntries().Count(), 1u);
    EXPECT_EQ(oReport.GetEntries()[0]->m_sText, oCString("No lens flare layer assigned"));
    EXPECT_EQ(oReport.GetEntries()[0]->m_uSeverity, 1u);
    // Set before the layer, because attaching puts the quad into a bucket that carries this flag.
    oFlare.m_u8Flag = 3;
    oFlare.SetLayer(m_pLens);
    ASSERT_EQ(m_pLens->GetBucketCount(), 1u);
    EXPECT_EQ(m_pLens->GetBuckets().GetFirst()->m_u8Flag, 3u);
    oFlare.Hide();
    EXPECT_EQ(m_pLens->GetBucketCount(), 0u);
    // The bucket went with its only quad, but the runtime stays in the pool for the next attach.
    EXPECT_EQ(oFlare.GetPool().GetCount(), 1u);
}

TEST_F(oCLensFlareObjectsTest, StoredComponentsOfOlderVersions)
{
    using T = oCTapeSerializer;
    // The runtime component at version 2: the shown flag and a dropped
    // boolean; use query and radius keep their defaults.
    {
        oCGoCptLensFlareRuntime oWriter;
        oCVersionedTape oTape;
        // The qualified call writes the base class part alone. The items of version 2 follow by
        // hand, in the order in which they are read.
        ASSERT_TRUE(oWriter.oCGoComponent::Serialize(oTape));
        ASSERT_TRUE(oWriter.GetSettingsPointer().Serialize(oTape));
        oTape.m_vTape.push_back(T::MakeBool(false));
        oTape.m_vTape.push_back(T::MakeBool(true));
        oTape.StoreCurrentVersions(oCGoComponent::GetStaticMetaClass());
        oTape.SetStoredVersion(oCGoCptLensFlareRuntime::ClassId, 1, 2);
        oTape.StartReading();
        oCGoCptLensFlareRuntime oRead;
        // Moved off its default first, so the true expected below shows that reading an old
        // version sets the default again.
        oRead.GetHelper().SetUseQuery(false);
        ASSERT_TRUE(oRead.Serialize(oTape));
        // The position at the end of the tape proves that the reader took exactly the items
        // written, neither fewer nor more.
        EXPECT_EQ(oTape.m_uPosition, oTape.m_vTape.size());
        EXPECT_FALSE(oRead.m_bShown);
        EXPECT_TRUE(oRead.GetHelper().GetUseQuery());
        EXPECT_FLOAT_EQ(oRead.GetHelper().GetQueryRadius(), 0.1f);
    }
    // Version 5 round trip: the helper's values are what is stored.
    {
        oCGoCptLensFlareRuntime oWriter;
        // Both values differ from the defaults seen above (true and 0.1), so they can only come
        // from the tape.
        oWriter.GetHelper().SetUseQuery(false);
        oWriter.GetHelper().SetQueryRadius(0.4f);
        oCVersionedTape oTape;
        ASSERT_TRUE(oWriter.Serialize(oTape));
        oTape.StoreCurrentVersions(oCGoCptLensFlareRuntime::GetStaticMetaClass());
        oTape.StartReading();
        oCGoCptLensFlareRuntime oRead;
        ASSERT_TRUE(oRead.Serialize(oTape));
        EXPECT_FALSE(oRead.GetHelper().GetUseQuery());
        EXPECT_FLOAT_EQ(oRead.GetHelper().GetQueryRadius(), 0.4f);
    }
    // The flare component at version 0 reads no group and keeps every later
    // default.
    {
        oCGoCptLensFlare oWriter;
        oCVersionedTape oTape;
        ASSERT_TRUE(oWriter.oCGoComponent::Serialize(oTape));
        oTape.StoreCurrentVersions(oCGoComponent::GetStaticMetaClass());
        // The tape holds the base part alone, so at version 0 the component must not ask for an
        // item of its own.
        oTape.SetStoredVersion(oCGoCptLensFlare::ClassId, 1, 0);
        oTape.StartReading();
        oCGoCptLensFlare oRead;
        ASSERT_TRUE(oRead.Serialize(oTape));
        EXPECT_EQ(oTape.m_uPosition, oTape.m_vTape.size());
        EXPECT_TRUE(oRead.m_bSecond);
        EXPECT_EQ(oRead.m_u8Flag, 0u);
        EXPECT_FLOAT_EQ(oRead.m_fValue, 0.1f);
    }
}
