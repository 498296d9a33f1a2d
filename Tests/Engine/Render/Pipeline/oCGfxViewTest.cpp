/*
 * Checks what a view owns and when it lets go of it: its pipeline and layers, its render target
 * and its framebuffer handle. Each test creates the recording module before the view, so the
 * module is destroyed after it and is still there while the view cleans up. The view is not handed
 * the module; the effects of its calls are read from the module's counters.
 */
#include "Engine/Render/Pipeline/oCGfxView.h"
#include "Engine/Render/Pipeline/oCRenderPipeline.h"
#include "Engine/Render/Pipeline/oIRenderLayer.h"

#include "oCRecordingPipelineModule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Reports its own destruction. The log is held by reference and must outlive the layer.
class oCViewTestLayer : public oIRenderLayer
{
public:
    explicit oCViewTestLayer(std::vector<std::string>& a_rvLog) : m_rvLog(a_rvLog) {}
    ~oCViewTestLayer() override { m_rvLog.push_back("layer"); }
    void Render(oCRenderPipeline&, oCGfxView&) override {}
    std::vector<std::string>& m_rvLog;
};

class oCViewTestPipeline : public oCRenderPipeline
{
public:
    explicit oCViewTestPipeline(std::vector<std::string>& a_rvLog) : m_rvLog(a_rvLog) {}
    ~oCViewTestPipeline() override { m_rvLog.push_back("pipeline"); }
    std::vector<std::string>& m_rvLog;
};
} // namespace

TEST(GfxViewTest, DestroyingAViewDestroysItsLayersBeforeItsPipeline)
{
    oCRecordingPipelineModule oModule;
    std::vector<std::string> vLog;
    {
        // The inner scope destroys the view before the log is read. The view takes over the raw
        // pipeline pointer and the pipeline its layers, so nothing is deleted here.
        oCGfxView oView;
        auto* pPipeline = new oCViewTestPipeline(vLog);
        pPipeline->AddLayer(new oCViewTestLayer(vLog));
        pPipeline->AddLayer(new oCViewTestLayer(vLog));
        oView.SetPipeline(pPipeline);
        oView.SetSize(16, 16);
        oView.CreateViewRenderTarget();
    }
    EXPECT_EQ(vLog, (std::vector<std::string>{"layer", "layer", "pipeline"}));
}

TEST(GfxViewTest, AViewRenderTargetTakesTheViewsSizeAndReplacesTheLastOne)
{
    oCRecordingPipelineModule oModule;
    oCGfxView oView;
    oView.SetSize(256, 256);
    oView.CreateViewRenderTarget();
    // A second reference, next to the view's own, makes the count 2. It keeps the first target
    // alive after the view replaces it, so that its count can still be read as 1.
    oCTResourcePtr<oCRenderTarget> pFirst;
    pFirst.Assign(oView.GetRenderTarget());
    ASSERT_TRUE(pFirst);
    EXPECT_EQ(pFirst->GetSize(), oCUInt2(256, 256));
    EXPECT_TRUE(pFirst->m_bViewTarget);
    ASSERT_TRUE(pFirst->m_rColor[0]);
    EXPECT_EQ(pFirst->m_rColor[0]->m_eFormat, oETextureFormat::RGBA8);
    EXPECT_FALSE(pFirst->m_rDepth);
    EXPECT_EQ(pFirst->GetRefCount(), 2);
    oView.CreateViewRenderTarget();
    EXPECT_NE(oView.GetRenderTarget(), pFirst.Get());
    EXPECT_EQ(pFirst->GetRefCount(), 1) << "the view released its first target";
}

TEST(GfxViewTest, TheFramebufferComesFromTheModuleAndABorrowedOneIsKept)
{
    oCRecordingPipelineModule oModule;
    oCGfxView oView;
    ASSERT_TRUE(oView.Create());
    EXPECT_EQ(oView.m_uApiObjectCreated, 1u);
    EXPECT_NE(oView.m_uApiHandle, 0u);
    EXPECT_EQ(oModule.m_iLiveViewFramebuffers, 1);
    EXPECT_TRUE(oView.ReleaseApiObject());
    EXPECT_EQ(oModule.m_iLiveViewFramebuffers, 0);
    EXPECT_EQ(oView.m_uApiHandle, 0u);

    ASSERT_TRUE(oView.Create());
    // With this flag set, a release forgets the handle but leaves the framebuffer alive, so the
    // module's count stays at 1.
    oView.m_bApiHandleNotOwned = true;
    EXPECT_TRUE(oView.ReleaseApiObject());
    EXPECT_EQ(oView.m_uApiHandle, 0u);
    EXPECT_EQ(oModule.m_iLiveViewFramebuffers, 1) << "a handle the view does not own is not deleted";

    // Clears the created mark first, so the last check shows that a failed Create does not set it.
    oView.ResetContent();
    EXPECT_EQ(oView.m_uApiObjectCreated, 0u);
    oModule.m_bFailViews = true;
    EXPECT_FALSE(oView.Create());
    EXPECT_EQ(oView.m_uApiObjectCreated, 0u);
}

TEST(GfxViewTest, ANewSizeResizesTheTargetAndAnUnchangedOneLeavesItAlone)
{
    oCRecordingPipelineModule oModule;
    oCGfxView oView;
    oView.SetSize(64, 32);
    oView.CreateViewRenderTarget();
    oCRenderTarget* pTarget = oView.GetRenderTarget();
    ASSERT_NE(pTarget, nullptr);
    // Cleared by hand, so that a true value after the next call could come only from that call.
    pTarget->m_bSizeChanged = false;
    oView.SetSize(oCUInt2(64, 32));
    EXPECT_FALSE(pTarget->m_bSizeChanged) << "the same size touches nothing";
    oView.SetSize(100, 50);
    EXPECT_EQ(oView.GetSize(), oCUInt2(100, 50));
    // Read through the pointer taken before the change: the target is resized in place, not
    // replaced.
    EXPECT_EQ(pTarget->GetSize(), oCUInt2(100, 50));
    // A view without a target only stores its size.
    oCGfxView oBare;
    oBare.SetSize(8, 8);
    EXPECT_EQ(oBare.GetSize(), oCUInt2(8, 8));
}
