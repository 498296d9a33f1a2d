#include "Game/World/oCQ1LegacySceneMirror.h"

#include "Legacy/Scene/CSGBranch.h"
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
        m_oMirror.Install();
        m_oMirror.SetSceneRoot(&m_oRoot);
    }
    void TearDown() override
    {
        m_oRoot.Clear();
        m_oMirror.Uninstall();
    }
    // Legacy leaves release their mirror data in Clear, before they go.
    template <class... TLeaves>
    static void ClearAll(TLeaves&... a_rLeaves)
    {
        (a_rLeaves.Clear(), ...);
    }
    const oI3dGraphNode* EngineParentOf(const CSGLeaf& a_rLeaf) const
    {
        const oCQ1LeafAdditionnalData* pData = oCQ1LegacySceneMirror::DataOf(&a_rLeaf);
        return pData ? pData->m_oNode.GetParent() : nullptr;
    }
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
        oThread.join();
    }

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
    EXPECT_EQ(oCQ1LegacySceneMirror::DataOf(&m_oRoot), nullptr) << "the legacy scene root gets no data";
    EXPECT_EQ(EngineParentOf(oBranch), &m_oMirror.GetRootNode());
    EXPECT_EQ(EngineParentOf(oLeaf), EngineNodeOf(oBranch));
    // A move: off the old parent, under the new one.
    oBranch.RemoveChild(&oLeaf);
    EXPECT_EQ(EngineParentOf(oLeaf), nullptr);
    oOther.AddChild(&oLeaf);
    EXPECT_EQ(EngineParentOf(oLeaf), EngineNodeOf(oOther));
    EXPECT_FALSE(m_oMirror.HasPending());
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
    EXPECT_EQ(oCQ1LegacySceneMirror::DataOf(&oKept), nullptr);
    EXPECT_EQ(m_oMirror.GetChanges().GetAdditionCount(), 2u);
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
    auto* pLeaf = new CSGLeaf();
    auto* pChild = new CSGLeaf();
    oBranch.AddChild(pLeaf);
    ASSERT_NE(oCQ1LegacySceneMirror::DataOf(pLeaf), nullptr);
    OnLoaderThread([&] {
        // Queued: a link of a child under the leaf, then the leaf goes.
        auto* pBranchLeaf = reinterpret_cast<CSGBranch*>(pLeaf);
        m_oMirror.Attach(pBranchLeaf, pChild, 255);
        pLeaf->Clear();
        delete pLeaf;
    });
    EXPECT_FALSE(m_oMirror.HasPending()) << "the link naming the released leaf was dropped";
    m_oMirror.Apply();
    EXPECT_EQ(oCQ1LegacySceneMirror::DataOf(pChild), nullptr);
    EXPECT_TRUE(m_oMirror.GetRootNode().GetChildren().GetFirst() == EngineNodeOf(oBranch));
    pChild->Clear();
    delete pChild;
    ClearAll(oBranch);
}
