/*
 * Exercises the render module's animated spheres and its list of draw callbacks through real
 * module objects. Spheres are added and advanced by time steps, then drawn into a recording
 * renderer whose stored calls are compared with expected values. Callbacks append letters to a
 * string, so one comparison checks both which ran and in what order. Tests that build their own
 * module use a fixture that puts the process's singleton back afterwards.
 */
#include "Engine/Render/Gl/oCImRenderModule.h"

#include "Engine/Render/Gl/oCNullImRenderer.h"
#include "oCRecordingImRenderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

TEST(oCImRenderModule, OneInstanceExistsBeforeMain)
{
    ASSERT_NE(nullptr, oCTSingleton<oCImRenderModule>::GetInstance());
    // Compares addresses: both accessors must return the same object, not just equal ones.
    EXPECT_EQ(&oCNullImRenderer::GetNullRenderer(), &oCImRenderModule::GetNullRenderer());
}

namespace
{
// A module of the test's own; the process's instance is made the singleton
// again afterwards.
class oCImRenderModuleTest : public ::testing::Test
{
protected:
    // Runs after the test body has ended, so the local module is already destroyed when the
    // process's one is made current again.
    void TearDown() override { m_pProcessModule->SetInstance(); }
    // Initialized when the fixture is constructed, before the test body creates its own module, so
    // this is still the process's instance.
    oCImRenderModule* m_pProcessModule = oCTSingleton<oCImRenderModule>::GetInstance();
};
} // namespace

TEST_F(oCImRenderModuleTest, AnimatedSpheresMoveGrowAndExpire)
{
    oCImRenderModule oModule;
    oModule.AddAnimatedSphere(oCVec3(0, 0, 0), oCVec3(10, 0, 0), 1.0f, 3.0f, 2.0f, oCColor(1, 0, 0, 1));
    // Start and end are equal here, so this sphere only tests expiry; the first one tests movement
    // and growth.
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
    // The steps accumulate on one module. For the long sphere, elapsed 0.5 of 2 is a quarter of
    // the way: x = 2.5 and radius = 1 + 0.25 * 2 = 1.5. The first four deltas sum exactly to 2.0
    // in binary, so the fourth row lands precisely on the duration.
    for (const oSStep& rStep : aSteps)
    {
        oModule.AdvanceAnimatedSpheres(rStep.m_fDelta);
        // A new recorder for each step keeps the call count to that step alone.
        oCRecordingImRenderer oRenderer;
        oModule.DrawAnimatedSpheres(oRenderer);
        ASSERT_EQ(rStep.m_uDrawn, oRenderer.m_vCalls.size());
        if (rStep.m_uDrawn == 0)
            continue;
        const oSImCall& rFirst = oRenderer.m_vCalls[0];
        EXPECT_EQ("SphereMatrix", rFirst.m_sOp);
        EXPECT_FLOAT_EQ(rStep.m_fFirstX, rFirst.m_vPoints[0].m_fX);
        EXPECT_FLOAT_EQ(rStep.m_fFirstRadius, rFirst.m_vValues[0]);
        // Red marks the long sphere, which was added first; the short one has a red value of 0.
        EXPECT_EQ(1.0f, rFirst.m_cColor.m_fR);
        EXPECT_TRUE(rFirst.m_oState.m_bWireframe); // the default state
    }
}

TEST_F(oCImRenderModuleTest, ASphereWithoutADurationIsDrawnAtItsEnd)
{
    oCImRenderModule oModule;
    oModule.AddAnimatedSphere(oCVec3(0, 0, 0), oCVec3(4, 0, 0), 1.0f, 2.0f, 0.0f, oCColor(1, 0, 0, 1));
    oCRecordingImRenderer oRenderer;
    // Drawn before any advance: with a duration of 0 there is no fraction to interpolate by, and
    // the end values x = 4 and radius 2 are expected at once.
    oModule.DrawAnimatedSpheres(oRenderer);
    ASSERT_EQ(1u, oRenderer.m_vCalls.size());
    EXPECT_EQ(4.0f, oRenderer.m_vCalls[0].m_vPoints[0].m_fX);
    EXPECT_EQ(2.0f, oRenderer.m_vCalls[0].m_vValues[0]);
    oModule.AdvanceAnimatedSpheres(0.01f);
    EXPECT_EQ(0u, oModule.GetAnimatedSpheres().Count());
}

TEST_F(oCImRenderModuleTest, DrawCallbacksRunInOrderUntilRemoved)
{
    oCImRenderModule oModule;
    struct oSLog
    {
        std::string m_s;
    } oLog;
    // The unary plus turns the lambda into a plain function pointer. That works only without
    // captures, so the log arrives through the object pointer.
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
    EXPECT_TRUE(oModule.CallDrawCallbacks(&sArgument));
    EXPECT_EQ("a!b", oLog.m_s);
    oModule.RemoveDrawCallback(oA);
    // Removing a callback that is no longer registered must do nothing; the count of 1 below shows
    // that b stayed.
    oModule.RemoveDrawCallback(oA);
    EXPECT_TRUE(oModule.CallDrawCallbacks(&sArgument));
    // The log is not cleared between calls, so the second call adds just one "b" to "a!b".
    EXPECT_EQ("a!bb", oLog.m_s);
    EXPECT_EQ(1u, oModule.GetDrawCallbackCount());
}

// Callbacks that add and remove callbacks while they are called: the others
// run exactly once each, in order; removed ones before their turn do not run
// and added ones (also one removed and added again) wait for the next call;
// a callback that destroys the module ends the call.
TEST_F(oCImRenderModuleTest, DrawCallbacksChangedDuringTheWalkSkipNoOther)
{
    struct oSEntry
    {
        std::string* m_pLog = nullptr;
        char m_cName = 0;
        std::function<void()> m_fnAction;
        // Builds a new callback from the same object and function each time, so removal has to
        // match by those and not by the callback's address. The entry's own address is stored, so
        // it must not move while registered.
        oSCallback Callback()
        {
            oSCallback oCallback;
            oCallback.Set(this, +[](void* a_pObject, void*) -> intptr_t {
                auto* pEntry = static_cast<oSEntry*>(a_pObject);
                *pEntry->m_pLog += pEntry->m_cName;
                if (pEntry->m_fnAction)
                {
                    // Runs a copy because an action may set m_fnAction to null, which would
                    // otherwise destroy the closure while it is executing.
                    const std::function<void()> fnAction = pEntry->m_fnAction;
                    fnAction();
                }
                return 0;
            });
            return oCallback;
        }
    };
    struct oSCase
    {
        const char* m_szName;
        // Sets the actions of a, b, c (d is added by an action only).
        void (*m_pfnArrange)(std::unique_ptr<oCImRenderModule>&, oSEntry (&)[4]);
        const char* m_szFirst;
        // Null means the module is gone after the first call, so no second call is made.
        const char* m_szSecond;
    };
    // The inner lambdas outlive the arranging function, but m and e are themselves references, so
    // the captures reach the loop's pModule and aEntries.
    const oSCase aCases[] = {
        {"b removes itself",
         [](std::unique_ptr<oCImRenderModule>& m, oSEntry(&e)[4]) { e[1].m_fnAction = [&] { m->RemoveDrawCallback(e[1].Callback()); }; },
         "abc", "ac"},
        {"a removes b",
         [](std::unique_ptr<oCImRenderModule>& m, oSEntry(&e)[4]) { e[0].m_fnAction = [&] { m->RemoveDrawCallback(e[1].Callback()); }; },
         "ac", "ac"},
        {"b removes a, before it",
         [](std::unique_ptr<oCImRenderModule>& m, oSEntry(&e)[4]) { e[1].m_fnAction = [&] { m->RemoveDrawCallback(e[0].Callback()); }; },
         "abc", "bc"},
        {"b removes itself and c",
         [](std::unique_ptr<oCImRenderModule>& m, oSEntry(&e)[4]) {
             e[1].m_fnAction = [&] {
                 m->RemoveDrawCallback(e[1].Callback());
                 m->RemoveDrawCallback(e[2].Callback());
             };
         },
         "ab", "a"},
        {"a adds d",
         [](std::unique_ptr<oCImRenderModule>& m, oSEntry(&e)[4]) {
             e[0].m_fnAction = [&] {
                 e[0].m_fnAction = nullptr;
                 m->AddDrawCallback(e[3].Callback());
             };
         },
         "abc", "abcd"},
        {"a rebuilds b in place",
         [](std::unique_ptr<oCImRenderModule>& m, oSEntry(&e)[4]) {
             e[0].m_fnAction = [&] {
                 e[0].m_fnAction = nullptr;
                 // The re-added b goes to the end and waits: the first call logs "ac", the next
                 // "acb".
                 m->RemoveDrawCallback(e[1].Callback());
                 m->AddDrawCallback(e[1].Callback());
             };
         },
         "ac", "acb"},
        {"b destroys the module",
         [](std::unique_ptr<oCImRenderModule>& m, oSEntry(&e)[4]) { e[1].m_fnAction = [&] { m.reset(); }; }, "ab",
         nullptr},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_szName);
        auto pModule = std::make_unique<oCImRenderModule>();
        std::string sLog;
        oSEntry aEntries[4];
        for (int i = 0; i < 4; ++i)
        {
            aEntries[i].m_pLog = &sLog;
            aEntries[i].m_cName = static_cast<char>('a' + i);
        }
        // Registers a, b and c only; d is prepared but left for an action to add.
        for (int i = 0; i < 3; ++i)
            pModule->AddDrawCallback(aEntries[i].Callback());
        rCase.m_pfnArrange(pModule, aEntries);
        // The call returns false only when a callback destroyed the module during it.
        EXPECT_EQ(pModule->CallDrawCallbacks(nullptr), rCase.m_szSecond != nullptr);
        EXPECT_EQ(sLog, rCase.m_szFirst);
        if (!rCase.m_szSecond)
            continue;
        // Without actions, the second call shows just the list that the first one left behind.
        for (oSEntry& rEntry : aEntries)
            rEntry.m_fnAction = nullptr;
        sLog.clear();
        EXPECT_TRUE(pModule->CallDrawCallbacks(nullptr));
        EXPECT_EQ(sLog, rCase.m_szSecond);
    }
}
