/*
 * Drives the legacy scene mirror through the legacy tree's own calls and the refresh, register and
 * forget hooks, then checks the engine nodes, mesh pairs and graphic objects that result. Changes
 * made on the test's own thread take effect at once, while those made on a second thread wait in
 * the mirror's queues until Apply runs. The mirror is one shared object, so the fixture installs
 * it and gives it a scene root before a test and uninstalls it afterwards. The tests with models
 * also start the resource manager and create a "Meshes" archive, and release both at their end.
 */
#include "Game/World/oCQ1LegacySceneMirror.h"

#include "Common/Files/oCArchive.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Resources/oSArchiveManager.h"
#include "Game/World/oCQ1RootSettingsGo.h"
#include "Game/World/oQ1RemasterAssetBridge.h"
#include "Legacy/Scene/CGeometry.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Scene/CSGRootNode.h"
#include "Legacy/Scene/Clones/CClone.h"
#include "Legacy/Scene/KSceneGameLayer.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
// An installed mirror over a legacy scene root of its own.
class oCLegacySceneMirrorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The mirror is installed before it gets its root. No settings holder is passed here, so a
        // test that needs root settings installs the mirror again with one.
        m_oMirror.Install();
        m_oMirror.SetSceneRoot(&m_oRoot);
    }
    void TearDown() override
    {
        // The root is cleared while the mirror is still installed, so that the mirror can still
        // take part in the release.
        m_oRoot.Clear();
        m_oMirror.Uninstall();
    }
    // Legacy leaves release their mirror data in Clear, before they go.
    template <class... TLeaves>
    static void ClearAll(TLeaves&... a_rLeaves)
    {
        (a_rLeaves.Clear(), ...);
    }
    // Null has two meanings here: the leaf has no mirror data, or its engine node hangs under
    // nothing. Where the difference matters the tests ask DataOf directly.
    const oI3dGraphNode* EngineParentOf(const CSGLeaf& a_rLeaf) const
    {
        const oCQ1LeafAdditionnalData* pData = oCQ1LegacySceneMirror::DataOf(&a_rLeaf);
        return pData ? pData->m_oNode.GetParent() : nullptr;
    }
    // The node is a part of the leaf's mirror data, so the pointer is good only as long as that
    // data lives.
    const oI3dGraphNode* EngineNodeOf(const CSGLeaf& a_rLeaf) const
    {
        const oCQ1LeafAdditionnalData* pData = oCQ1LegacySceneMirror::DataOf(&a_rLeaf);
        return pData ? &pData->m_oNode : nullptr;
    }
    // Runs a_fn on another thread (the sector loader's place).
    template <class TFn>
    static void OnLoaderThread(TFn a_fn)
    {
        std::thread oThread(a_fn);
        // Joining before the return keeps the two threads from ever running side by side. It also
        // lets a_fn capture the test's locals by reference, and the checks that follow see a
        // finished queue.
        oThread.join();
    }

    // A reference to the shared mirror, not a mirror per test: what a test leaves in it would
    // reach the next one.
    oCQ1LegacySceneMirror& m_oMirror = oGetQ1LegacySceneMirror();
    CSGBranch m_oRoot;
};
} // namespace

TEST_F(oCLegacySceneMirrorTest, LinksOnTheMainThreadShapeTheEngineGraphAtOnce)
{
    CSGBranch oBranch;
    CSGBranch oOther;
    CSGLeaf oLeaf;
    m_oRoot.AddChild(&oBranch);
    m_oRoot.AddChild(&oOther);
    oBranch.AddChild(&oLeaf);
    // With no data for the legacy root, its direct children hang under the mirror's own root node
    // instead, as the next check shows.
    EXPECT_EQ(oCQ1LegacySceneMirror::DataOf(&m_oRoot), nullptr) << "the legacy scene root gets no data";
    EXPECT_EQ(EngineParentOf(oBranch), &m_oMirror.GetRootNode());
    EXPECT_EQ(EngineParentOf(oLeaf), EngineNodeOf(oBranch));
    // A move: off the old parent, under the new one.
    oBranch.RemoveChild(&oLeaf);
    EXPECT_EQ(EngineParentOf(oLeaf), nullptr);
    oOther.AddChild(&oLeaf);
    EXPECT_EQ(EngineParentOf(oLeaf), EngineNodeOf(oOther));
    // Nothing was queued along the way, so this test never needs Apply.
    EXPECT_FALSE(m_oMirror.HasPending());
    // Children are cleared before their parents. Clearing the branches must also take their engine
    // nodes out of the mirror's root node, though m_oRoot itself is not cleared yet.
    ClearAll(oLeaf, oOther, oBranch);
    EXPECT_TRUE(m_oMirror.GetRootNode().GetChildren().IsEmpty());
}

TEST_F(oCLegacySceneMirrorTest, LoaderThreadLinksWaitForTheApplyAndAnUnlinkCancelsThem)
{
    CSGBranch oBranch;
    CSGLeaf oKept;
    CSGLeaf oCancelled;
    OnLoaderThread([&] {
        m_oRoot.AddChild(&oBranch);
        oBranch.AddChild(&oKept);
        oBranch.AddChild(&oCancelled);
        oBranch.RemoveChild(&oCancelled);
    });
    // Mirror data is made when a link is carried out, not when it is queued, so the leaf still has
    // none.
    EXPECT_EQ(oCQ1LegacySceneMirror::DataOf(&oKept), nullptr);
    // Three links were queued and the unlink took back its own: 3 - 1 = 2. No unlink is left to
    // carry out in its place.
    EXPECT_EQ(m_oMirror.GetChanges().GetAdditionCount(), 2u);
    // Apply runs here on the test's thread, after the loader thread has ended.
    m_oMirror.Apply();
    EXPECT_EQ(EngineParentOf(oBranch), &m_oMirror.GetRootNode());
    EXPECT_EQ(EngineParentOf(oKept), EngineNodeOf(oBranch));
    EXPECT_EQ(oCQ1LegacySceneMirror::DataOf(&oCancelled), nullptr) << "the cancelled link never ran";
    EXPECT_FALSE(m_oMirror.HasPending());
    ClearAll(oKept, oCancelled, oBranch);
}

TEST_F(oCLegacySceneMirrorTest, ALeafReleasedOnTheLoaderThreadLeavesNothingQueued)
{
    CSGBranch oBranch;
    m_oRoot.AddChild(&oBranch);
    // The two leaves are on the heap because one of them must be deleted inside the loader thread,
    // while the branch lives on.
    auto* pLeaf = new CSGLeaf();
    auto* pChild = new CSGLeaf();
    oBranch.AddChild(pLeaf);
    // The leaf must already have engine data, otherwise its release on the other thread would have
    // nothing to give back.
    ASSERT_NE(oCQ1LegacySceneMirror::DataOf(pLeaf), nullptr);
    OnLoaderThread([&] {
        // Queued: a link of a child under the leaf, then the leaf goes.
        auto* pBranchLeaf = reinterpret_cast<CSGBranch*>(pLeaf);
        m_oMirror.Attach(pBranchLeaf, pChild, 255);
        // Clear has to come before the delete: it is the step that lets the mirror drop queued
        // links naming this leaf, here as the parent. A link left behind would hold a dangling
        // pointer when Apply runs.
        pLeaf->Clear();
        delete pLeaf;
    });
    EXPECT_FALSE(m_oMirror.HasPending()) << "the link naming the released leaf was dropped";
    m_oMirror.Apply();
    EXPECT_EQ(oCQ1LegacySceneMirror::DataOf(pChild), nullptr);
    // The branch above the released leaf keeps its own engine node and its place under the root.
    EXPECT_TRUE(m_oMirror.GetRootNode().GetChildren().GetFirst() == EngineNodeOf(oBranch));
    pChild->Clear();
    delete pChild;
    ClearAll(oBranch);
}

namespace
{
// Holds a plain pointer and owns nothing. Since the test keeps the holder, it can swap or null the
// settings later without installing the mirror again.
struct oSMirrorSettingsHolder : oIQ1RootSettingsHolder
{
    void SetRootSettings(oCQ1RootSettingsGo* a_pSettings) override { m_pSettings = a_pSettings; }
    oCQ1RootSettingsGo* GetRootSettings() const override { return m_pSettings; }
    oCQ1RootSettingsGo* m_pSettings = nullptr;
};

// A geometry as its load leaves it: a name hash and the two looks'
// references.
struct oSMirrorTestGeometry : CGeometry
{
    oSMirrorTestGeometry(const char* a_pOriginal, const char* a_pRemaster)
    {
        // The hash is the same for all these geometries, so it can't tell them apart; the tests
        // look pairs up by the object's address.
        m_uNameHash = 1;
        m_aMeshRefs[0].m_sResource.AssignCStr(a_pOriginal);
        m_aMeshRefs[1].m_sResource.AssignCStr(a_pRemaster);
    }
};

// Fills a clone's model the same way: index 0 is the original look, index 1 the remaster. The
// mirror learns of it only through KMirrorRefreshClone, which the caller runs afterwards.
void SetCloneModel(KSCloneModel& a_rModel, const char* a_pOriginal, const char* a_pRemaster)
{
    a_rModel.m_uNameHash = 1;
    a_rModel.m_aMeshRefs[0].m_sResource.AssignCStr(a_pOriginal);
    a_rModel.m_aMeshRefs[1].m_sResource.AssignCStr(a_pRemaster);
}

// Reads the first override slot of one graphic object. The index isn't checked, so callers assert
// the object count first.
const oCMaterialOverride* SlotOf(const oCQ1NodeAdditionnalData& a_rData, std::size_t a_uObject)
{
    return a_rData.m_vObjects[a_uObject]->m_oOverrides.m_apOverrides[0];
}
} // namespace

// Nodes with models get a graphic object per look from the pairs their load
// hooks filled: the root settings' view distance, the extra material on the
// listed remaster model, the missing-model override on an original without
// remaster; a sector root and a clone without a model get none.
TEST_F(oCLegacySceneMirrorTest, NodesGetBothLooksWithTheRootSettingsDistanceAndMaterials)
{
    oSResourceManager::Get().Start();
    oCArchive* pMeshes = oSArchiveManager::Get().CreateArchive(oSStringRef("Meshes"), false);
    ASSERT_NE(pMeshes, nullptr);
    oCQ1RootSettingsGo oSettings;
    oSettings.m_oViewDistance.SetAll(250.0f);
    // Profile 0 differs on purpose: the current profile is 1, so 250 is expected, and a read of
    // entry 0 would show up as 40.
    oSettings.m_oViewDistance.m_atValues[0] = 40.0f;
    // The item's geometry is filled in further down, once the crate's pair exists. No item is
    // added after this one, so the address of its override can be compared later.
    oSettings.m_vExtraMaterialItems.Add(oCQ1RemasterExtraMaterialItemDesc());
    oSMirrorSettingsHolder oHolder;
    oHolder.m_pSettings = &oSettings;
    m_oMirror.Install(&oHolder);
    {
        // The block ends the lives of the clones, nodes and geometries before the resources are
        // released below.
        CClone oCrate;
        SetCloneModel(oCrate.m_oModel, "Origin\\crate.fbx", "Remaster\\crate.fbx");
        KMirrorRefreshClone(&oCrate, false);
        const oSQ1LegacyMeshPair* pPair = m_oMirror.FindPair(oCQ1LegacySceneChanges::Clone, &oCrate);
        ASSERT_NE(pPair, nullptr);
        ASSERT_NE(pPair->m_apLooks[0].Get(), nullptr);
        ASSERT_NE(pPair->m_apLooks[1].Get(), nullptr);
        EXPECT_NE(pPair->m_apLooks[0].Get(), pPair->m_apLooks[1].Get());
        // Names the crate's remaster mesh as the one with an extra material. This comes before the
        // crate is linked, because its graphic objects are made at the link.
        oSettings.m_vExtraMaterialItems[0].m_pGeometry = pPair->m_apLooks[1].Get();

        CNode oStatue;
        oSMirrorTestGeometry oOnlyOriginal("Origin\\statue.fbx", "");
        oSMirrorTestGeometry oBoth("Origin\\urn.fbx", "Remaster\\urn.fbx");
        KBridgeRegisterGeometry(&oOnlyOriginal);
        KBridgeRegisterGeometry(&oBoth);
        oStatue.m_pGeometries = &oOnlyOriginal;
        // The chain gives the order of the statue's objects: first the geometry with one look,
        // then the one with two.
        oOnlyOriginal.m_pNext = &oBoth;
        // The files are not there: the geometries get two sub-meshes here.
        for (const void* pObject : {static_cast<const void*>(&oOnlyOriginal), static_cast<const void*>(&oBoth)})
            ASSERT_NE(m_oMirror.FindPair(oCQ1LegacySceneChanges::Geometry, pObject), nullptr);
        // Looks that are null are skipped, so five meshes get two sub-meshes: two for the crate,
        // one for the statue and two for the urn. This too has to precede the links, as the colour
        // parameters are made per sub-mesh.
        for (const oSQ1LegacyMeshPair* pEach :
             {pPair, m_oMirror.FindPair(oCQ1LegacySceneChanges::Geometry, &oOnlyOriginal),
              m_oMirror.FindPair(oCQ1LegacySceneChanges::Geometry, &oBoth)})
            for (const auto& rLook : pEach->m_apLooks)
                if (rLook.Get())
                    for (int i = 0; i < 2; ++i)
                        rLook.Get()->AddMesh(nullptr);
        EXPECT_EQ(m_oMirror.FindPair(oCQ1LegacySceneChanges::Geometry, &oOnlyOriginal)->m_apLooks[1].Get(), nullptr);
        CClone oEmpty;
        CSGSectorRoot oSector;

        m_oRoot.AddChild(&oCrate);
        m_oRoot.AddChild(&oStatue);
        m_oRoot.AddChild(&oEmpty);
        m_oRoot.AddChild(&oSector);
        auto* pCrate = dynamic_cast<oCQ1NodeAdditionnalData*>(oCQ1LegacySceneMirror::DataOf(&oCrate));
        auto* pStatue = dynamic_cast<oCQ1NodeAdditionnalData*>(oCQ1LegacySceneMirror::DataOf(&oStatue));
        auto* pEmpty = dynamic_cast<oCQ1NodeAdditionnalData*>(oCQ1LegacySceneMirror::DataOf(&oEmpty));
        auto* pSector = dynamic_cast<oCQ1NodeAdditionnalData*>(oCQ1LegacySceneMirror::DataOf(&oSector));
        // The casts give null both for absent data and for data of another type, so this one check
        // covers both.
        ASSERT_TRUE(pCrate && pStatue && pEmpty && pSector);
        EXPECT_EQ(pEmpty->GetObjectCount(), 0u);
        EXPECT_EQ(pSector->GetObjectCount(), 0u);

        ASSERT_EQ(pCrate->GetObjectCount(), 2u);
        // m_vLooks runs parallel to m_vObjects: entry i tells which look object i shows.
        EXPECT_EQ(pCrate->m_vLooks, (std::vector<int>{0, 1}));
        EXPECT_EQ(pCrate->m_vObjects[0]->m_fMaxDistance, 250.0f) << "profile 1, the current one";
        EXPECT_EQ(pCrate->m_vObjects[1]->m_fMaxDistance, 250.0f);
        EXPECT_EQ(SlotOf(*pCrate, 1), &oSettings.m_vExtraMaterialItems[0].m_oOverride);
        EXPECT_EQ(pCrate->m_bRemasterMissing, 0);

        // One object from the first geometry and two from the second make three, in chain order:
        // original, original, remaster.
        ASSERT_EQ(pStatue->GetObjectCount(), 3u);
        EXPECT_EQ(pStatue->m_vLooks, (std::vector<int>{0, 0, 1}));
        // One geometry without a remaster is enough to set the flag for the whole node, though the
        // other has both looks.
        EXPECT_EQ(pStatue->m_bRemasterMissing, 1);
        EXPECT_EQ(SlotOf(*pStatue, 0), oGetMissingFbxOverride());
        // Object 2 is the urn's remaster: it isn't missing, and the extra item names the crate's
        // mesh, so neither override may appear on it.
        EXPECT_NE(SlotOf(*pStatue, 2), oGetMissingFbxOverride());
        EXPECT_NE(SlotOf(*pStatue, 2), &oSettings.m_vExtraMaterialItems[0].m_oOverride);

        // Each sub-mesh of an object has its own "u_Kcolor", white at first.
        ASSERT_EQ(pCrate->m_vColorParams.size(), 2u);
        EXPECT_EQ(pCrate->m_vColorParams[0].size(), 2u);
        for (const auto& rParams : pCrate->m_vColorParams)
            for (const oCVec4ShaderParam* pColour : rParams)
            {
                EXPECT_TRUE(pColour->m_bValueSet);
                EXPECT_EQ(pColour->GetValue().m_fW, 1.0f);
            }
        pCrate->SetColour({0.5f, 0.25f, 1.0f, 0.75f});
        // The first index is the object and the second the component, so [1][3] is the alpha of
        // the remaster object.
        EXPECT_EQ(pCrate->m_vColors[1][3], 0.75f);

        // A geometry that goes takes its pair with it; a forgotten clone too.
        KBridgeUnregisterGeometry(&oBoth);
        EXPECT_EQ(m_oMirror.FindPair(oCQ1LegacySceneChanges::Geometry, &oBoth), nullptr);
        // The other geometry of the same node keeps its pair, so removal goes by object and not by
        // node.
        EXPECT_NE(m_oMirror.FindPair(oCQ1LegacySceneChanges::Geometry, &oOnlyOriginal), nullptr);
        KMirrorForgetClone(&oCrate, false);
        EXPECT_EQ(m_oMirror.FindPair(oCQ1LegacySceneChanges::Clone, &oCrate), nullptr);
        // Without root settings: view distance 100, no extra material.
        oHolder.m_pSettings = nullptr;
        // The holder is asked at the time of the call: nulling its pointer changes the answer
        // without a new install.
        EXPECT_EQ(m_oMirror.GetViewDistance(), 100.0f);
        EXPECT_EQ(m_oMirror.GetExtraOverride(nullptr), nullptr);
        // The geometries are locals of this test, so they are taken off the node before it is
        // cleared.
        oStatue.m_pGeometries = nullptr;
        ClearAll(oSector, oEmpty, oStatue, oCrate);
    }
    // The mirror must let go of the holder, a local of this test. The plain install and the root
    // then bring back the state SetUp made, which TearDown expects.
    m_oMirror.Uninstall();
    m_oMirror.Install();
    m_oMirror.SetSceneRoot(&m_oRoot);
    oSResourceManager::Get().ReleaseEverything();
    oSArchiveManager::Get().RemoveArchive(pMeshes);
}

// Models loaded on the loader thread wait in the queues; the apply step
// fills the pairs before the node that shows them is linked.
TEST_F(oCLegacySceneMirrorTest, ModelsLoadedOnTheLoaderThreadArePairedBeforeTheirNodeIsLinked)
{
    oSResourceManager::Get().Start();
    oCArchive* pMeshes = oSArchiveManager::Get().CreateArchive(oSStringRef("Meshes"), false);
    ASSERT_NE(pMeshes, nullptr);
    {
        CClone oCrate;
        SetCloneModel(oCrate.m_oModel, "Origin\\crate.fbx", "");
        OnLoaderThread([&] {
            // Both calls only queue their work here: the model's refresh and the link of the node
            // that shows it.
            KMirrorRefreshClone(&oCrate, false);
            m_oRoot.AddChild(&oCrate);
        });
        EXPECT_EQ(m_oMirror.FindPair(oCQ1LegacySceneChanges::Clone, &oCrate), nullptr);
        EXPECT_EQ(oCQ1LegacySceneMirror::DataOf(&oCrate), nullptr);
        m_oMirror.Apply();
        auto* pData = dynamic_cast<oCQ1NodeAdditionnalData*>(oCQ1LegacySceneMirror::DataOf(&oCrate));
        ASSERT_NE(pData, nullptr);
        // The single object proves the order inside Apply: had the link run before the pair was
        // filled, the node would have found no model to show.
        EXPECT_EQ(pData->GetObjectCount(), 1u);
        EXPECT_EQ(pData->m_vObjects[0]->m_fMaxDistance, 100.0f) << "no root settings";
        EXPECT_EQ(pData->m_bRemasterMissing, 1);
        // Forgotten on the loader thread: the pair goes at the next apply.
        OnLoaderThread([&] { KMirrorForgetClone(&oCrate, false); });
        EXPECT_NE(m_oMirror.FindPair(oCQ1LegacySceneChanges::Clone, &oCrate), nullptr);
        m_oMirror.Apply();
        EXPECT_EQ(m_oMirror.FindPair(oCQ1LegacySceneChanges::Clone, &oCrate), nullptr);
        // The clone still has its engine node, as forgetting it removed the pair alone; Clear
        // releases the rest.
        ClearAll(oCrate);
    }
    oSResourceManager::Get().ReleaseEverything();
    oSArchiveManager::Get().RemoveArchive(pMeshes);
}
