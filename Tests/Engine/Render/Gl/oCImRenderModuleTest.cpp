#include "Engine/Render/Gl/oCImRenderModule.h"

#include "Engine/Render/Gl/oCNullImRenderer.h"
#include "oCRecordingImRenderer.h"

#include <gtest/gtest.h>

TEST(oCImRenderModule, OneInstanceExistsBeforeMain)
{
    ASSERT_NE(nullptr, oCTSingleton<oCImRenderModule>::GetInstance());
    EXPECT_EQ(&oCNullImRenderer::GetNullRenderer(), &oCImRenderModule::GetNullRenderer());
}

namespace
{
// A module of the test's own; the process's instance is made the singleton
// again afterwards.
class oCImRenderModuleTest : public ::testing::Test
{
protected:
    void TearDown() override { m_pProcessModule->SetInstance(); }
    oCImRenderModule* m_pProcessModule = oCTSingleton<oCImRenderModule>::GetInstance();
};
} // namespace

TEST_F(oCImRenderModuleTest, AnimatedSpheresMoveGrowAndExpire)
{
    oCImRenderModule oModule;
    oModule.AddAnimatedSphere(oCVec3(0, 0, 0), oCVec3(10, 0, 0), 1.0f, 3.0f, 2.0f, oCColor(1, 0, 0, 1));
    oModule.AddAnimatedSphere(oCVec3(5, 5, 5), oCVec3(5, 5, 5), 1.0f, 1.0f, 0.5f, oCColor(0, 1, 0, 1));

    struct oSStep
    {
        float m_fDelta;
        size_t m_uDrawn;
        float m_fFirstX;      // position of the first sphere drawn
        float m_fFirstRadius;
    };
    // The short sphere goes at the first advance past its duration; the long
    // one is still drawn with elapsed = duration and goes at the next advance.
    const oSStep aSteps[] = {{0.0f, 2, 0.0f, 1.0f}, {0.5f, 2, 2.5f, 1.5f}, {0.25f, 1, 3.75f, 1.75f},
                             {1.25f, 1, 10.0f, 3.0f}, {0.01f, 0, 0.0f, 0.0f}};
    for (const oSStep& rStep : aSteps)
    {
        oModule.AdvanceAnimatedSpheres(rStep.m_fDelta);
        oCRecordingImRenderer oRenderer;
        oModule.DrawAnimatedSpheres(oRenderer);
        ASSERT_EQ(rStep.m_uDrawn, oRenderer.m_vCalls.size());
        if (rStep.m_uDrawn == 0)
            continue;
        const oSImCall& rFirst = oRenderer.m_vCalls[0];
        EXPECT_EQ("SphereMatrix", rFirst.m_sOp);
        EXPECT_FLOAT_EQ(rStep.m_fFirstX, rFirst.m_vPoints[0].m_fX);
        EXPECT_FLOAT_EQ(rStep.m_fFirstRadius, rFirst.m_vValues[0]);
        EXPECT_EQ(1.0f, rFirst.m_cColor.m_fR);
        EXPECT_TRUE(rFirst.m_oState.m_bWireframe); // the default state
    }
}

TEST_F(oCImRenderModuleTest, DrawCallbacksRunInOrderUntilRemoved)
{
    oCImRenderModule oModule;
    struct oSLog
    {
        std::string m_s;
    } oLog;
    auto pfnA = +[](void* a_pObject, void* a_pArgument) -> intptr_t {
        static_cast<oSLog*>(a_pObject)->m_s += "a" + *static_cast<std::string*>(a_pArgument);
        return 0;
    };
    auto pfnB = +[](void* a_pObject, void*) -> intptr_t {
        static_cast<oSLog*>(a_pObject)->m_s += "b";
        return 0;
    };
    oSCallback oA, oB;
    oA.Set(&oLog, pfnA);
    oB.Set(&oLog, pfnB);
    oModule.AddDrawCallback(oA);
    oModule.AddDrawCallback(oB);
    std::string sArgument = "!";
    oModule.CallDrawCallbacks(&sArgument);
    EXPECT_EQ("a!b", oLog.m_s);
    oModule.RemoveDrawCallback(oA);
    oModule.RemoveDrawCallback(oA);
    oModule.CallDrawCallbacks(&sArgument);
    EXPECT_EQ("a!bb", oLog.m_s);
    EXPECT_EQ(1u, oModule.GetDrawCallbackCount());
}
