/*
 * Drives the base render module through a small test module that hands back a chosen depth and
 * records the item it is told to draw, so the results seen come mostly from the generic bodies.
 * Some state outlives a single module: the singleton instance, the list of info feeds and the
 * global frame scheduler pointer. The last two tests therefore swap that pointer, keep their
 * module in an inner block so that it is destroyed under the swapped value, and then put the saved
 * pointer back.
 */
#include "Engine/Render/Module/oIRenderModule.h"

#include "Common/Reflection/oIMetaClass.h"
#include "Engine/Scheduling/oSScheduler.h"
#include "Engine/Render/Module/oSOcclusionQuery.h"
#include "oCLeastRenderModule.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
// A depth read the tests set, and the item the module was asked to draw.
class oCTestRenderModule : public oCLeastRenderModule
{
public:
    void ReadDepth(oCRenderTarget*, const oCInt2&, float& a_rfDepth) override
    {
        // Without a depth the output is left untouched, so the caller's own starting value shows
        // through; the far plane case with no depth relies on this.
        if (m_bHasDepth)
            a_rfDepth = m_fDepth;
    }
    void DrawRenderItem(oSDrawItem* a_pItem, oCRenderPass*, const oSRenderViewContext*) override { m_pDrawnItem = a_pItem; }

    bool m_bHasDepth = false;
    float m_fDepth = 0.0f;
    oSDrawItem* m_pDrawnItem = nullptr;
};

// Counts its destructions, so the module's ownership can be seen.
struct oSCountedObject : oIBase
{
    // Keeps a reference, so the counter must outlive the object and has to be declared before the
    // module that owns it.
    explicit oSCountedObject(int& a_riCount) : m_riCount(a_riCount) {}
    ~oSCountedObject() override { ++m_riCount; }
    int& m_riCount;
};
} // namespace

TEST(oIRenderModule, ALaterModuleReplacesTheInstanceAndOutlivesTheFirst)
{
    // On the heap so that it can be destroyed while the second module still lives, the reverse of
    // the order locals would give.
    auto* pFirst = new oCTestRenderModule;
    EXPECT_EQ(pFirst, oCTSingleton<oIRenderModule>::GetInstance());
    oCTestRenderModule oSecond;
    EXPECT_EQ(&oSecond, oCTSingleton<oIRenderModule>::GetInstance());
    delete pFirst;
    // The first module's destructor must leave an instance pointer that no longer points to
    // itself.
    EXPECT_EQ(&oSecond, oCTSingleton<oIRenderModule>::GetInstance());
}

TEST(oIRenderModule, DestroyingTheInstanceClearsIt)
{
    {
        oCTestRenderModule oModule;
    }
    EXPECT_EQ(nullptr, oCTSingleton<oIRenderModule>::GetInstance());
}

TEST(oIRenderModule, RenderCounterStartsAtOneAndCountsEveryView)
{
    oCTestRenderModule oModule;
    EXPECT_EQ(1u, oModule.GetRenderCounter());
    oModule.BeginRender(nullptr);
    oModule.EndRender(nullptr);
    oModule.BeginRender(nullptr);
    // 1 at the start plus one for each of the two BeginRender calls; the EndRender between them
    // adds nothing.
    EXPECT_EQ(3u, oModule.GetRenderCounter());
}

TEST(oIRenderModule, LinearDepthSpansNearToFar)
{
    struct oSCase
    {
        bool m_bHasDepth;
        float m_fDepth;
        float m_fExpected;
    };
    // With near n = 0.5 and far f = 100, these fit 2nf / (f + n - (2d - 1)(f - n)). Depth d = 1
    // gives 100 / 1 = 100, d = 0 gives 100 / 200 = 0.5, and at d = 0.5 the last term vanishes,
    // leaving 100 / 100.5, about 0.995.
    const oSCase aCases[] = {
        {true, 1.0f, 100.0f}, // far plane
        {true, 0.0f, 0.5f},   // near plane
        {false, 0.0f, 100.0f}, // a module that reads nothing answers far
        {true, 0.5f, 2.0f * 0.5f * 100.0f / (100.5f)},
    };
    for (const oSCase& rCase : aCases)
    {
        oCTestRenderModule oModule;
        oModule.m_bHasDepth = rCase.m_bHasDepth;
        oModule.m_fDepth = rCase.m_fDepth;
        EXPECT_FLOAT_EQ(rCase.m_fExpected, oModule.ReadLinearDepth(nullptr, oCInt2(3, 4), 0.5f, 100.0f))
            << rCase.m_fDepth;
    }
}

TEST(oIRenderModule, QueriesMoveThroughTheirStates)
{
    oCTestRenderModule oModule;
    oSOcclusionQuery oA, oB;
    oModule.BeginQuery(&oA, true);
    EXPECT_EQ(oSOcclusionQuery::Running, oA.m_uState);
    EXPECT_EQ(&oA, oModule.GetCurrentQuery());
    // The generic answer is true even while the query is still running.
    EXPECT_TRUE(oModule.IsQueryResultAvailable(&oA));

    // Ending another query still clears the current one.
    oModule.EndQuery(&oB);
    EXPECT_EQ(nullptr, oModule.GetCurrentQuery());
    EXPECT_EQ(oSOcclusionQuery::Ended, oB.m_uState);
    // EndQuery changes the state of the query it is given, not of the one that was current.
    EXPECT_EQ(oSOcclusionQuery::Running, oA.m_uState);

    oModule.ReleaseQuery(&oB);
    EXPECT_EQ(oSOcclusionQuery::Idle, oB.m_uState);
}

TEST(oIRenderModule, GenericBodies)
{
    oCTestRenderModule oModule;
    EXPECT_TRUE(oModule.CreateTexture(nullptr));
    EXPECT_TRUE(oModule.ReleaseTexture(nullptr));
    EXPECT_TRUE(oModule.CreateShaderVariant(nullptr));
    EXPECT_TRUE(oModule.ResolveRenderTarget(nullptr));
    EXPECT_TRUE(oModule.CreateGfxView(nullptr));
    EXPECT_FALSE(oModule.NeedsRenderWindow());
    EXPECT_FALSE(oModule.ValidateShaderSource(oCString("a.glsl"), {}, {}, true));

    oCString sFile;
    oModule.MakeShaderFileName(oCString("Lit\\Standard"), sFile);
    // The backslash is kept and the suffix is appended to the name.
    EXPECT_STREQ("Lit\\Standard.px.ot", sFile.GetText());
    // Starts non-empty to show that the call clears the string it is given, and returns that same
    // string.
    oCString sExtension("stale");
    EXPECT_EQ(&sExtension, &oModule.GetShaderSourceExtension(sExtension));
    EXPECT_TRUE(sExtension.IsEmpty());

    oCMatrix4 m4View;
    m4View.SetTranslation(oCVec3(1.0f, 2.0f, 3.0f));
    oModule.SetViewMatrix(m4View);
    EXPECT_EQ(m4View, oModule.GetViewMatrix());
    // Setting the view leaves the projection at its default-constructed value.
    EXPECT_EQ(oCMatrix4(), oModule.GetProjectionMatrix());

    // No full-screen item yet: nothing is drawn; then the item, no pass.
    oModule.DrawFullScreenQuad(0);
    EXPECT_EQ(nullptr, oModule.m_pDrawnItem);
    // The address serves only as an identity to compare: the test module's DrawRenderItem stores
    // it without reading through it.
    auto* pItem = reinterpret_cast<oSDrawItem*>(&sFile);
    oModule.SetFullScreenItem(pItem);
    oModule.DrawFullScreenQuad(0);
    EXPECT_EQ(pItem, oModule.m_pDrawnItem);
}

TEST(oIRenderModule, FeedIsNamedAfterTheModule)
{
    oCTestRenderModule oModule;
    EXPECT_STREQ("Test render module", oModule.GetName().GetText());
    EXPECT_EQ(0, oModule.m_iOrder);
}

TEST(oIRenderModule, ReflectsItsClass)
{
    oIRenderModule::CreateStaticMetaClass();
    oCTestRenderModule oModule;
    // The test module declares no class of its own, so it answers with the hash of oIRenderModule.
    EXPECT_EQ(0x019E94E1u, oModule.GetClassHash());
    ASSERT_NE(nullptr, oModule.GetMetaClass());
    EXPECT_EQ(oModule.GetMetaClass(), oFindMetaClassById(0x019E94E1));
}

TEST(oIRenderModule, ItsFeedIsListedWhileRenderingRuns)
{
    // Yields the address of the global pointer, which lets the test replace it; null here shows
    // that listing the feed needs no scheduler.
    oSScheduler** ppFrame = oGetFrameScheduler();
    oSScheduler* pSaved = *ppFrame;
    *ppFrame = nullptr;
    {
        oCTestRenderModule oModule;
        EXPECT_FALSE(oIInfoFeed::IsRegistered(&oModule));
        oModule.OnRenderingStarted();
        oModule.OnRenderingStarted(); // listed once
        EXPECT_TRUE(oIInfoFeed::IsRegistered(&oModule));
        oCString sReport;
        oWriteInfoFeedReport(sReport);
        EXPECT_NE(nullptr, std::strstr(sReport.GetText(), oModule.GetName().GetText())) << sReport.GetText();
        // One stop undoes both starts, since the second start added no further entry.
        oModule.OnRenderingStopping();
        EXPECT_FALSE(oIInfoFeed::IsRegistered(&oModule));
        // Left started on purpose, so that the destructor has to take the feed off the list.
        oModule.OnRenderingStarted();
    }
    // Destroyed while listed: the list forgets it.
    oCString sReport;
    // Walks the list again, which would reach the destroyed module if its entry had stayed.
    oWriteInfoFeedReport(sReport);
    *ppFrame = pSaved;
}

TEST(oIRenderModule, StepFollowsTheClockOnlyWhileRendering)
{
    // Declared before the module so that it outlives it: the module is still scheduled when its
    // block ends.
    oSScheduler oScheduler;
    oSScheduler** ppFrame = oGetFrameScheduler();
    oSScheduler* pSaved = *ppFrame;
    *ppFrame = &oScheduler;

    float fTime = -1.0f;
    uint8_t u8Active = 0;
    int iDestroyed = 0;
    {
        oCTestRenderModule oModule;
        // The module is given the addresses of these locals and writes through them on a step, so
        // they are declared outside its block.
        oModule.SetTimeTarget({&fTime, &u8Active});
        oModule.AddOwnedObject(7, new oSCountedObject(iDestroyed));

        oModule.OnRenderingStarted();
        EXPECT_EQ(&oScheduler, oModule.GetScheduler());
        EXPECT_EQ(200, oModule.m_iPriority);
        EXPECT_TRUE(oScheduler.Run(oSTime{0.25f, 12.5f}));
        // The second member of oSTime arrives here, not the 0.25 of the first.
        EXPECT_FLOAT_EQ(12.5f, fTime);
        EXPECT_EQ(1, u8Active);

        oModule.OnRenderingStopping();
        EXPECT_EQ(nullptr, oModule.GetScheduler());
        // Stopping destroys the owned objects at once, without waiting for the module's
        // destructor.
        EXPECT_EQ(1, iDestroyed);
        EXPECT_EQ(0u, oModule.GetOwnedObjectCount());
        EXPECT_TRUE(oScheduler.Run(oSTime{0.25f, 20.0f}));
        // Still the time of the first run: after the stop, the run at 20 no longer reaches the
        // module.
        EXPECT_FLOAT_EQ(12.5f, fTime);

        // Objects added later go with the module.
        oModule.AddOwnedObject(8, new oSCountedObject(iDestroyed));
        oModule.OnRenderingStarted();
    }
    // One object went at the stop and one with the module, whose destructor also removed its step
    // from the scheduler.
    EXPECT_EQ(2, iDestroyed);
    EXPECT_EQ(0u, oScheduler.GetStepCount());
    *ppFrame = pSaved;
}
