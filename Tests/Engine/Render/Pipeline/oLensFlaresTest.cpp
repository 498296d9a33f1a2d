/*
 * Tests the framework of settings, runtimes and pools, and the lens flare drawing built on it.
 * Each settings object names a runtime class, a group brings a pool of such runtimes in step with
 * its settings, and lens runtimes join a layer as quads that are sorted into buckets by material,
 * texture and flag. Query records fade the light source that the runtimes read through their pool.
 * The framework tests watch a global set of hook counters, which has to be reset right before the
 * step measured, and let hooks change or destroy a pool in the middle of its work. The last tests
 * build older stored forms item by item and read them back.
 */
#include "RenderSettingsTestSupport.h"
#include "oCRecordingPassModule.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Math/oCFloatRamp.h"
#include "Kernel/Threads/oThread.h"
#include "Engine/Camera/oCCamera.h"
#include "Engine/Render/Pipeline/oCGfxView.h"
#include "Engine/Render/Pipeline/oCLensRenderLayer.h"
#include "Engine/Render/Pipeline/oCQueryRenderLayer.h"
#include "Engine/Render/Pipeline/oCRenderPipeline.h"
#include "Engine/Render/Pipeline/oLensFlareRuntimePool.h"
#include "Engine/Render/Pipeline/oLensFlareSettings.h"
#include "Engine/Render/Pipeline/oRenderSettingsRuntimes.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Shaders/oCShader.h"
#include "Engine/Render/Resources/Shaders/oCShaderVariant.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Scene/oSTriangleMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// --- a recording settings / runtime pair for the framework

namespace oLensFlaresTest
{
// Counts the hook calls of the recording runtimes and pools. It is global because runtimes are
// made from their meta class and cannot be given a counter on the way.
struct oSCounts
{
    int m_iSet = 0;
    int m_iCleared = 0;
    int m_iAdded = 0;
    int m_iRemoved = 0;
};
oSCounts g_oCounts;

// Counts real changes only: ApplySettings with the settings already held, or with null when there
// are none, does not reach these hooks.
class oCRuntimeA : public oIRsRuntime
{
    oMETA_CLASS_DECLARE(oCRuntimeA);

public:
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }

protected:
    void OnSettingsSet() override { ++g_oCounts.m_iSet; }
    void OnSettingsCleared() override { ++g_oCounts.m_iCleared; }
};

// Behaves like its base and differs in class alone, so a pool can have the right number of
// runtimes and still the wrong classes.
class oCRuntimeB : public oCRuntimeA
{
    oMETA_CLASS_DECLARE(oCRuntimeB);

public:
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
};

class oCSettingsA : public oIRsSettings
{
    oMETA_CLASS_DECLARE(oCSettingsA);

public:
    oMETA_CLASS_VIRTUALS()
    bool Serialize(oISerializer& a_rSerializer) override { return a_rSerializer.SerializeFloat(&m_fValue, nullptr); }
    // This links settings to runtimes: CreateRuntime and the group's pool update build the class
    // named here.
    oIMetaClass* GetRuntimeMetaClass() const override { return oCRuntimeA::GetStaticMetaClass(); }
    float m_fValue = 0.0f;
};

class oCSettingsB : public oCSettingsA
{
    oMETA_CLASS_DECLARE(oCSettingsB);

public:
    oMETA_CLASS_VIRTUALS()
    oIMetaClass* GetRuntimeMetaClass() const override { return oCRuntimeB::GetStaticMetaClass(); }
};

class oCGroup : public oCTRsSettingsGroup<oCSettingsA>
{
};

class oCCountingPool : public oCTRsRuntimePool<oIRsRuntime>
{
public:
    // Called here, while the object is still an oCCountingPool, so that OnRuntimeRemoved of this
    // class is reached. From the base destructor a virtual call would no longer arrive here.
    ~oCCountingPool() override { (void)DestroyAll(); } // a teardown goes on
    void OnRuntimeAdded(oIRsRuntime*) override { ++g_oCounts.m_iAdded; }
    void OnRuntimeRemoved(oIRsRuntime*) override { ++g_oCounts.m_iRemoved; }
};

// Runs a hook when its settings are cleared.
class oCHookedRuntime : public oIRsRuntime
{
    oMETA_CLASS_DECLARE(oCHookedRuntime);

public:
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    // Runs in the middle of a pool's teardown or update and may destroy other runtimes or the pool
    // itself.
    std::function<void()> m_fnOnCleared;
    // Not owned. The log has to outlive the runtime, which writes to it when it is cleared.
    std::vector<std::string>* m_pvsLog = nullptr;
    std::string m_sName;

protected:
    void OnSettingsCleared() override
    {
        // Logged before the hook runs, so that runtimes the hook causes to be cleared come later
        // in the log.
        if (m_pvsLog)
            m_pvsLog->push_back(m_sName);
        if (m_fnOnCleared)
            m_fnOnCleared();
    }
};

// Stops after a count of visits.
class oCStopAfter : public oIRsRuntimeTraverser
{
public:
    explicit oCStopAfter(int a_iCount) : m_iLeft(a_iCount) {}
    bool Visit(oIRsRuntime*) override
    {
        ++m_iVisits;
        // True means go on. A count of 1 drops to 0 on the first visit and stops there; a count of
        // 3 over two runtimes gives 2, then 1, and the walk ends by itself.
        return --m_iLeft > 0;
    }
    int m_iLeft;
    int m_iVisits = 0;
};
} // namespace oLensFlaresTest

oMETA_CLASS_DEFINE_CONCRETE(oLensFlaresTest::oCRuntimeA, 0x7E5F1A01, oIRsRuntime, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oLensFlaresTest::oCRuntimeB, 0x7E5F1A02, oLensFlaresTest::oCRuntimeA, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oLensFlaresTest::oCHookedRuntime, 0x7E5F1A05, oIRsRuntime, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oLensFlaresTest::oCSettingsA, 0x7E5F1A03, oIRsSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oLensFlaresTest::oCSettingsB, 0x7E5F1A04, oLensFlaresTest::oCSettingsA, oEMetaRoute::Virtual)

using namespace oLensFlaresTest;

namespace
{
// Creates the object through its meta class, which makes the cast to T valid. The caller hands the
// result to a group or destroys it with oDestroySerializable.
template <class T>
T* oLensTestNew()
{
    return static_cast<T*>(oCreateSerializable(T::GetStaticMetaClass()));
}

// A copy of the addresses, so it stays as it was when the pool changes. After a rebuild its
// entries are good for comparison only.
std::vector<oIRsRuntime*> oLensTestRuntimes(const oCRsRuntimePool& a_rPool)
{
    return std::vector<oIRsRuntime*>(a_rPool.GetRuntimes().begin(), a_rPool.GetRuntimes().end());
}
} // namespace

// The shape of a pool is the sequence of its runtime classes. If the new settings ask for the same
// sequence, the runtimes stay and get new settings; otherwise the whole pool is made anew. Going
// from A, B to B, A keeps the count but changes the sequence, so it rebuilds.
TEST(oRsFramework, PoolsAreKeptWhenTheShapeHoldsAndRebuiltWhenItChanges)
{
    struct oSCase
    {
        const char* m_pName;
        std::vector<char> m_vBefore, m_vAfter; // 'A' or 'B' settings
        bool m_bKept;
    };
    const oSCase aCases[] = {
        {"same classes", {'A', 'B', 'A'}, {'A', 'B', 'A'}, true},
        {"two of one runtime class swapped", {'A', 'A'}, {'A', 'A'}, true},
        {"two classes swapped", {'A', 'B'}, {'B', 'A'}, false},
        {"one more", {'A'}, {'A', 'A'}, false},
        {"emptied", {'A', 'B'}, {}, false},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oCGroup oGroup;
        for (char c : rCase.m_vBefore)
            oGroup.AddSettings(c == 'A' ? oLensTestNew<oCSettingsA>() : oLensTestNew<oCSettingsB>());
        oCCountingPool oPool;
        // The pool is empty here, so this first update builds one runtime for each settings
        // object.
        EXPECT_TRUE(oGroup.UpdateRuntimePool(oPool));
        ASSERT_EQ(oPool.GetCount(), rCase.m_vBefore.size());
        const std::vector<oIRsRuntime*> vBefore = oLensTestRuntimes(oPool);
        // The new settings are made before the old ones go, so that none
        // takes an old one's address (the pool tells new settings by it).
        std::vector<oIRsSettings*> vpAfter;
        for (char c : rCase.m_vAfter)
            vpAfter.push_back(c == 'A' ? static_cast<oIRsSettings*>(oLensTestNew<oCSettingsA>())
                                       : static_cast<oIRsSettings*>(oLensTestNew<oCSettingsB>()));
        oGroup.DestroySettings();
        for (oIRsSettings* pSettings : vpAfter)
            oGroup.AddSettings(pSettings);
        // Forgets the counts of the first build, so that the second update is measured alone.
        g_oCounts = oSCounts();
        EXPECT_TRUE(oGroup.UpdateRuntimePool(oPool));
        ASSERT_EQ(oPool.GetCount(), rCase.m_vAfter.size());
        for (std::uint32_t i = 0; i < oPool.GetCount(); ++i)
        {
            EXPECT_EQ(oPool.GetRuntime(i)->GetSettings(), oGroup.GetSettings(i));
            EXPECT_EQ(oPool.GetRuntime(i)->GetMetaClass(), oGroup.GetSettings(i)->GetRuntimeMetaClass());
        }
        if (rCase.m_bKept)
        {
            // The same addresses in the same order. Each kept runtime was set once, since each got
            // a new settings object: 3 sets for A, B, A.
            EXPECT_EQ(oLensTestRuntimes(oPool), vBefore);
            EXPECT_EQ(g_oCounts.m_iAdded + g_oCounts.m_iRemoved, 0);
            EXPECT_EQ(g_oCounts.m_iSet, int(rCase.m_vAfter.size())); // new settings objects
        }
        else
        {
            // A rebuild keeps none of the old runtimes, even where a class would fit. Going from
            // one A to two takes 1 out, clears 1 and adds 2.
            EXPECT_EQ(g_oCounts.m_iRemoved, int(rCase.m_vBefore.size()));
            EXPECT_EQ(g_oCounts.m_iCleared, int(rCase.m_vBefore.size()));
            EXPECT_EQ(g_oCounts.m_iAdded, int(rCase.m_vAfter.size()));
        }
        // The same settings again: nothing is re-read.
        g_oCounts = oSCounts();
        EXPECT_TRUE(oGroup.UpdateRuntimePool(oPool));
        EXPECT_EQ(g_oCounts.m_iSet + g_oCounts.m_iCleared + g_oCounts.m_iAdded, 0);
        EXPECT_TRUE(oPool.DestroyAll());
    }
}

TEST(oRsFramework, ApplySettingsTraverseDestroyAndCopy)
{
    // Declared before the pools, so it outlives the runtimes that point to it.
    oCSettingsA oSettings;
    oSettings.m_fValue = 2.5f;
    g_oCounts = oSCounts();
    oIRsRuntime* pRuntime = oSettings.CreateRuntime();
    ASSERT_NE(pRuntime, nullptr);
    // CreateRuntime has already applied the settings, which is the one set counted. Applying the
    // same object again changes nothing.
    EXPECT_EQ(g_oCounts.m_iSet, 1);
    pRuntime->ApplySettings(&oSettings);
    EXPECT_EQ(g_oCounts.m_iSet, 1);
    pRuntime->ApplySettings(nullptr);
    pRuntime->ApplySettings(nullptr);
    // The second null finds no settings to clear, so two calls give one clear.
    EXPECT_EQ(g_oCounts.m_iCleared, 1);

    oCCountingPool oPool;
    // Traverse answers false only if the visitor stopped it. An empty pool has no visit, so even a
    // visitor that stops at once gives true.
    EXPECT_TRUE(oPool.Traverse(*std::make_unique<oCStopAfter>(1)));
    // From here on the pool owns the runtime, and the test no longer destroys it itself.
    oPool.AddRuntime(pRuntime);
    oPool.AddRuntime(oSettings.CreateRuntime());
    oCStopAfter oFirst(1), oAll(3);
    EXPECT_FALSE(oPool.Traverse(oFirst));
    EXPECT_EQ(oFirst.m_iVisits, 1);
    EXPECT_TRUE(oPool.Traverse(oAll));
    EXPECT_EQ(oAll.m_iVisits, 2);

    // A runtime of another pool is left alone (it stays usable there).
    oCCountingPool oOther;
    oIRsRuntime* pForeign = oSettings.CreateRuntime();
    oOther.AddRuntime(pForeign);
    g_oCounts = oSCounts();
    oPool.DestroyRuntime(pForeign);
    EXPECT_EQ(g_oCounts.m_iRemoved, 0);
    EXPECT_EQ(oOther.GetCount(), 1u);
    EXPECT_EQ(pForeign->GetSettings(), &oSettings);
    // This one is in the pool: it is removed and destroyed, the count drops from 2 to 1, and
    // pRuntime must not be used again.
    oPool.DestroyRuntime(pRuntime);
    EXPECT_EQ(oPool.GetCount(), 1u);
    EXPECT_EQ(g_oCounts.m_iRemoved, 1);

    oCGroup oGroup;
    oGroup.AddCopy(&oSettings);
    ASSERT_EQ(oGroup.GetCount(), 1u);
    // The group gets an object of its own with the same class and value. The original is a local
    // of the test and stays outside.
    EXPECT_NE(oGroup.GetSettings(0), &oSettings);
    EXPECT_EQ(oGroup.GetSettings(0)->GetMetaClass(), oCSettingsA::GetStaticMetaClass());
    EXPECT_EQ(static_cast<oCSettingsA*>(oGroup.GetSettings(0))->m_fValue, 2.5f);
    oGroup.RemoveSettings(&oSettings); // not in the group
    EXPECT_EQ(oGroup.GetCount(), 1u);
}

// A pool going away clears and destroys each runtime it holds once, also
// when a runtime's hook destroys another runtime of the pool or adds one:
// the runtimes are out of the pool before the first hook, so a runtime the
// hook destroys there is not found (the pool's end destroys it in turn), and
// one added goes with the pool's end too.
TEST(oRsFramework, APoolGoingAwaySurvivesHooksThatDestroyOrAddRuntimes)
{
    enum class eHook { Nothing, DestroysB, AddsD, DestroysEveryOther };
    struct SCase
    {
        eHook m_eHook;
        std::vector<std::string> m_vsCleared;
    };
    // With AddsD, the hook of A puts D into a pool that is already emptied, so D waits until B and
    // C are cleared and then goes in a further round. DestroyRuntime on B or C finds nothing at
    // that point, so neither is cleared twice.
    const SCase aCases[] = {
        {eHook::Nothing, {"A", "B", "C"}},
        {eHook::DestroysB, {"A", "B", "C"}},
        {eHook::AddsD, {"A", "B", "C", "D"}},
        {eHook::DestroysEveryOther, {"A", "B", "C"}},
    };
    oCSettingsA oSettings;
    for (const SCase& rCase : aCases)
    {
        std::vector<std::string> vsLog;
        auto New = [&](const char* a_szName) {
            auto* pRuntime = static_cast<oCHookedRuntime*>(oCreateRsRuntime(oCHookedRuntime::GetStaticMetaClass()));
            pRuntime->m_pvsLog = &vsLog;
            pRuntime->m_sName = a_szName;
            // A runtime without settings does not report a clear, so it would not show up in the
            // log.
            pRuntime->ApplySettings(&oSettings);
            return pRuntime;
        };
        auto pPool = std::make_unique<oCTRsRuntimePool<oCHookedRuntime>>();
        oCHookedRuntime* pA = New("A");
        oCHookedRuntime* pB = New("B");
        oCHookedRuntime* pC = New("C");
        pPool->AddRuntime(pA);
        pPool->AddRuntime(pB);
        pPool->AddRuntime(pC);
        // The hooks need this plain pointer: they run inside pPool.reset(), when the unique_ptr
        // already reads null.
        oCRsRuntimePool* pBase = pPool.get();
        switch (rCase.m_eHook)
        {
            case eHook::Nothing:
                break;
            case eHook::DestroysB:
                pA->m_fnOnCleared = [=] { pBase->DestroyRuntime(pB); };
                break;
            case eHook::AddsD:
                // New is taken by reference and pBase by value. The hook runs within the reset
                // below, where New is still in scope.
                pA->m_fnOnCleared = [&, pBase] { pBase->AddRuntime(New("D")); };
                break;
            case eHook::DestroysEveryOther:
                pA->m_fnOnCleared = [=] {
                    pBase->DestroyRuntime(pB);
                    pBase->DestroyRuntime(pC);
                };
                break;
        }
        pPool.reset();
        EXPECT_EQ(vsLog, rCase.m_vsCleared) << static_cast<int>(rCase.m_eHook);
    }
}

// A pool whose add and remove hooks run a test's code.
class oCHookedPool : public oCTRsRuntimePool<oIRsRuntime>
{
public:
    ~oCHookedPool() override { (void)DestroyAll(); } // a teardown goes on
    void OnRuntimeAdded(oIRsRuntime* a_pRuntime) override
    {
        // Counted first, because the pool may be gone once the hook returns and no member may be
        // touched after that.
        ++g_oCounts.m_iAdded;
        if (m_pfnOnAdded)
            (*m_pfnOnAdded)(a_pRuntime);
    }
    void OnRuntimeRemoved(oIRsRuntime*) override { ++g_oCounts.m_iRemoved; }
    // Outside the pool: a hook may destroy the pool while it runs.
    const std::function<void(oIRsRuntime*)>* m_pfnOnAdded = nullptr;
};

// What a hook does to the pool that is calling it. The last two end the pool while one of its own
// methods is still running.
enum class ePoolHook { Nothing, DestroysAnother, Adds, RebuildsThePoolInPlace, DestroysThePool };

// Runs a hook on the pool: the pool is rebuilt in its own storage or
// destroyed through its owner.
void RunPoolHook(ePoolHook a_eHook, std::unique_ptr<oCHookedPool>& a_rpPool, oIRsRuntime* a_pOther,
                 oIRsRuntime* a_pNew)
{
    // The address is kept apart from the owner, so that the pool can be rebuilt in its storage
    // while the owner goes on holding it.
    oCHookedPool* pPool = a_rpPool.get();
    switch (a_eHook)
    {
        case ePoolHook::Nothing:
            break;
        case ePoolHook::DestroysAnother:
            pPool->DestroyRuntime(a_pOther);
            break;
        case ePoolHook::Adds:
            pPool->AddRuntime(a_pNew);
            // The pool owns the runtime now. Without the null, the last line of this function
            // would destroy it a second time.
            a_pNew = nullptr;
            break;
        case ePoolHook::RebuildsThePoolInPlace:
            // The new pool sits at the old address, so the address cannot tell a caller that its
            // pool has ended. The new one starts empty and without an add hook.
            pPool->~oCHookedPool();
            new (pPool) oCHookedPool;
            break;
        case ePoolHook::DestroysThePool:
            // The owner reads null afterwards, which is how the tests know that there is no pool
            // left to count.
            a_rpPool.reset();
            break;
    }
    // Every case but Adds leaves the new runtime unused and has it destroyed here; after Adds this
    // call gets null.
    oDestroyRsRuntime(a_pNew);
}

// Taking every runtime out answers whether the pool outlived the hooks: a
// runtime's clear may destroy another runtime (found no more), add one (kept
// for the next round), rebuild the pool in its storage or destroy it; the
// runtimes taken out are cleared and destroyed in order all the same, and a
// pool gone has its remove hook called no more.
TEST(oRsFramework, TakingAllRuntimesOutAnswersWhetherThePoolOutlivedItsHooks)
{
    struct SCase
    {
        ePoolHook m_eHook;
        bool m_bAnswer;
        int m_iRemoved;     // remove hooks called
        std::uint32_t m_uLeft; // runtimes in the pool after, when it lives
    };
    // With Adds, A, B and C leave the pool while D, added during the clear of A, stays: 3 removals
    // and 1 left. When the pool ends during the clear of A, only the removal of A was reported; B
    // and C are still cleared, but there is no pool whose hook could be called.
    const SCase aCases[] = {
        {ePoolHook::Nothing, true, 3, 0},
        {ePoolHook::DestroysAnother, true, 3, 0},
        {ePoolHook::Adds, true, 3, 1},
        {ePoolHook::RebuildsThePoolInPlace, false, 1, 0},
        {ePoolHook::DestroysThePool, false, 1, 0},
    };
    oCSettingsA oSettings;
    for (const SCase& rCase : aCases)
    {
        // Declared before the pool, so that a runtime still in the pool at the end of the round
        // can write its name.
        std::vector<std::string> vsLog;
        auto New = [&](const char* a_szName) {
            auto* pRuntime = static_cast<oCHookedRuntime*>(oCreateRsRuntime(oCHookedRuntime::GetStaticMetaClass()));
            pRuntime->m_pvsLog = &vsLog;
            pRuntime->m_sName = a_szName;
            pRuntime->ApplySettings(&oSettings);
            return pRuntime;
        };
        auto pPool = std::make_unique<oCHookedPool>();
        oCHookedRuntime* pA = New("A");
        oCHookedRuntime* pB = New("B");
        pPool->AddRuntime(pA);
        pPool->AddRuntime(pB);
        pPool->AddRuntime(New("C"));
        // Takes pPool by reference, so that a reset inside the hook empties the test's own owner.
        pA->m_fnOnCleared = [&] { RunPoolHook(rCase.m_eHook, pPool, pB, New("D")); };
        // Fetched before the call, because the hook may reset pPool while DestroyAll is still
        // running on this object.
        oCHookedPool* pSame = pPool.get();
        g_oCounts = oSCounts();
        EXPECT_EQ(pSame->DestroyAll(), rCase.m_bAnswer) << static_cast<int>(rCase.m_eHook);
        EXPECT_EQ(g_oCounts.m_iRemoved, rCase.m_iRemoved) << static_cast<int>(rCase.m_eHook);
        // Whatever became of the pool, its three runtimes are cleared in the order in which they
        // were added.
        EXPECT_EQ(std::vector<std::string>(vsLog.begin(), vsLog.begin() + 3), (std::vector<std::string>{"A", "B", "C"}))
            << static_cast<int>(rCase.m_eHook);
        // Null after DestroysThePool. After a rebuild it owns the new pool, which is empty.
        if (pPool)
            EXPECT_EQ(pPool->GetCount(), rCase.m_uLeft) << static_cast<int>(rCase.m_eHook);
    }
}

// Bringing a pool in step with a group answers whether the pool outlived the
// hooks: the old runtimes' clears and the pool's add hook may destroy
// another runtime, add one, rebuild the pool in its storage or destroy it.
// A pool gone gets no further runtime; one made for it is destroyed.
TEST(oRsFramework, UpdatingAPoolAnswersWhetherThePoolOutlivedItsHooks)
{
    // The two moments at which foreign code runs during an update: while the old runtimes go, and
    // after each new runtime has joined.
    enum class eWhere { OldRuntimeCleared, PoolAdds };
    struct SCase
    {
        eWhere m_eWhere;
        ePoolHook m_eHook;
        bool m_bAnswer;
        int m_iSet;            // runtimes of the group made (and set)
        int m_iCleared;        // of those, cleared
        std::uint32_t m_uCount; // runtimes in the pool after, when it lives
    };
    // If the pool ends while the old runtime is cleared, nothing has been made yet: 0 sets. If it
    // ends when the second runtime joins, both have been set and both are cleared again: 2 and 2.
    // With PoolAdds and DestroysAnother, the second runtime's arrival destroys the first, which
    // leaves 1 cleared and 1 in the pool.
    const SCase aCases[] = {
        {eWhere::OldRuntimeCleared, ePoolHook::Nothing, true, 2, 0, 2},
        {eWhere::OldRuntimeCleared, ePoolHook::Adds, true, 2, 0, 3},
        {eWhere::OldRuntimeCleared, ePoolHook::RebuildsThePoolInPlace, false, 0, 0, 0},
        {eWhere::OldRuntimeCleared, ePoolHook::DestroysThePool, false, 0, 0, 0},
        {eWhere::PoolAdds, ePoolHook::DestroysAnother, true, 2, 1, 1},
        {eWhere::PoolAdds, ePoolHook::Adds, true, 2, 0, 3},
        {eWhere::PoolAdds, ePoolHook::RebuildsThePoolInPlace, false, 2, 2, 0},
        {eWhere::PoolAdds, ePoolHook::DestroysThePool, false, 2, 2, 0},
    };
    oCSettingsA oOld;
    for (const SCase& rCase : aCases)
    {
        // Names the case in a failure message: 14 is PoolAdds with DestroysThePool, 2 is
        // OldRuntimeCleared with Adds.
        const int iCase = static_cast<int>(rCase.m_eWhere) * 10 + static_cast<int>(rCase.m_eHook);
        oCGroup oGroup;
        oGroup.AddSettings(oLensTestNew<oCSettingsA>());
        oGroup.AddSettings(oLensTestNew<oCSettingsA>());
        // The hooked class does not touch the set and clear counters, so these count the group's
        // own runtimes alone. It also fits neither the class nor the count that the group asks
        // for, which forces the rebuild.
        auto NewOld = [&] {
            auto* pRuntime = static_cast<oCHookedRuntime*>(oCreateRsRuntime(oCHookedRuntime::GetStaticMetaClass()));
            pRuntime->ApplySettings(&oOld);
            return pRuntime;
        };
        auto pPool = std::make_unique<oCHookedPool>();
        oCHookedRuntime* pOld = NewOld();
        // Joins before the add hook is set, so it is not taken for the first runtime of the
        // update.
        pPool->AddRuntime(pOld);
        oIRsRuntime* pFirstAdded = nullptr;
        bool bHooked = false;
        // The second runtime added runs the hook, once.
        const std::function<void(oIRsRuntime*)> fnOnAdded = [&](oIRsRuntime* a_pRuntime) {
            if (pFirstAdded == nullptr)
            {
                pFirstAdded = a_pRuntime;
                return;
            }
            if (bHooked)
                return;
            // Set before the hook runs: with Adds, the hook adds a runtime itself and so comes
            // back into this function, which must then return at once.
            bHooked = true;
            RunPoolHook(rCase.m_eHook, pPool, pFirstAdded, NewOld());
        };
        // The other runtime is null here, as the table has no DestroysAnother case for this place.
        if (rCase.m_eWhere == eWhere::OldRuntimeCleared)
            pOld->m_fnOnCleared = [&] { RunPoolHook(rCase.m_eHook, pPool, nullptr, NewOld()); };
        else
            pPool->m_pfnOnAdded = &fnOnAdded;
        g_oCounts = oSCounts();
        EXPECT_EQ(oGroup.UpdateRuntimePool(*pPool), rCase.m_bAnswer) << iCase;
        EXPECT_EQ(g_oCounts.m_iSet, rCase.m_iSet) << iCase;
        EXPECT_EQ(g_oCounts.m_iCleared, rCase.m_iCleared) << iCase;
        if (pPool)
            EXPECT_EQ(pPool->GetCount(), rCase.m_uCount) << iCase;
    }
}

TEST(oRsFramework, AGroupReadBackKeepsOnlyItsKindOfSettings)
{
    oSResourceManager::Get().Start();
    // Written as a group of any settings, read as a lens-flare group: the
    // settings of another kind are dropped.
    class oCAnyGroup : public oCTRsSettingsGroup<oIRsSettings>
    {
    };
    oCAnyGroup oAny;
    oAny.AddSettings(oLensTestNew<oCSettingsA>());
    oAny.AddSettings(oLensTestNew<oCHaloLensFlareSettings>());
    oCTVector<std::uint8_t> vBytes;
    ASSERT_TRUE(SaveToBinaryBuffer(&oAny, vBytes));
    oCLensFlareSettingsGroup oLens;
    // Dropping an element is not a failure. The load answers true and keeps 1 of the 2 settings.
    EXPECT_TRUE(LoadFromBinaryBuffer(vBytes, &oLens));
    ASSERT_EQ(oLens.GetCount(), 1u);
    EXPECT_EQ(oLens.GetSettings(0)->GetMetaClass(), oCHaloLensFlareSettings::GetStaticMetaClass());
}

// --- lens layer, placement, queries and helpers

namespace
{
// A quad of fixed keys that appends one small quad and counts its calls.
class oCLensTestQuad : public oILensRenderQuad
{
public:
    void AppendQuads(oSTriangleMesh& a_rMesh, const oCMatrix4&, const oCCamera&, float, oCTexture*,
                     std::uint8_t a_u8Flag) override
    {
        ++m_iCalls;
        m_u8LastFlag = a_u8Flag;
        // When off, the quad is still asked and counted but adds no geometry, like an element with
        // nothing to draw.
        if (m_bAppend)
            a_rMesh.AddQuad(0.0f, oCVec2(0.0f, 0.0f), oCVec2(0.1f, 0.1f));
    }
    int m_iCalls = 0;
    // Starts at a value that no test here passes as a flag, so a quad that was not asked can be
    // told from one asked with flag 0.
    std::uint8_t m_u8LastFlag = 0xFF;
    bool m_bAppend = true;
};

class oCLensFlaresTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        oSetMainThreadId(oGetCurrentThreadId());
        oSResourceManager::Get().Start();
        // The camera stands on +z and looks at the origin, so a light direction of +z faces it and
        // -z faces away.
        m_oCamera.SetPositionTarget(oCVec3(0, 0, 5), oCVec3(0, 0, 0));
        m_oView.SetSize(1920, 1080);
        for (auto* pHolder : {&m_rMaterialA, &m_rMaterialB})
        {
            *pHolder = oCreateDynamicMaterial();
            oCTResourcePtr<oIResource> pShader;
            oCShader::GetLibrary().CreateDynamic(pShader);
            (*pHolder)->m_rShader.HoldResource(static_cast<oCShader*>(pShader.Get()));
            // Keeps the shader referenced until TearDown.
            m_vpHeld.push_back(pShader);
            // The recording module writes these names into its steps, as in "material A".
            m_oModule.m_mNames[pHolder->Get()] = pHolder == &m_rMaterialA ? "A" : "B";
        }
        m_rTextureA = oNewDynamicResource(oCTexture::GetLibrary(), 0);
        m_rTextureB = oNewDynamicResource(oCTexture::GetLibrary(), 0);
    }
    void TearDown() override
    {
        oSetLensFlarePipelineOverride(nullptr);
        // The references held by the fixture are let go before the libraries release what they
        // hold.
        m_vpHeld.clear();
        m_rMaterialA.Release();
        m_rMaterialB.Release();
        m_rTextureA.Release();
        m_rTextureB.Release();
        oCShaderVariant::GetLibrary().ReleaseAll();
        oCMaterial::GetLibrary().ReleaseAll();
        oCShader::GetLibrary().ReleaseAll();
    }
    // A halo or advanced settings object drawing with material A.
    template <class T>
    T* NewElement()
    {
        // The reference is cleared before it holds material A, so that elements made here agree in
        // material and can share a bucket.
        T* pSettings = oLensTestNew<T>();
        pSettings->GetMaterialRef().Clear();
        pSettings->GetMaterialRef().HoldResource(m_rMaterialA.Get());
        return pSettings;
    }
    // The quads the runtime appends for the source, through an identity
    // view-projection (world positions are screen positions) and the
    // 1920 x 1080 aspect.
    oSTriangleMesh& Append(oILensFlareRsRuntime& a_rRuntime, const oSLensFlareSource& a_rSource)
    {
        m_oSource = a_rSource;
        // The runtime does not get the source itself. It asks the pool, and the pool calls this
        // function, which finds the fixture through the plain pointer, as the lambda captures
        // nothing.
        m_oPool.SetSourceCallback({this, [](void* a_p, oSLensFlareSource& a_rOut) {
                                       a_rOut = static_cast<oCLensFlaresTest*>(a_p)->m_oSource;
                                   }});
        a_rRuntime.SetSource(&m_oPool);
        // There is one mesh for all calls. A reference returned earlier shows the quads of the
        // latest call, so its values have to be checked before the next one.
        m_oMesh.Clear();
        a_rRuntime.AppendQuads(m_oMesh, oCMatrix4(), m_oCamera, 1920.0f / 1080.0f, nullptr, 0);
        // Detached again, so that a runtime living in a test does not go on pointing to this pool.
        a_rRuntime.SetSource(nullptr);
        return m_oMesh;
    }
    // The mean of the first four corners, each weighted by 0.25. The mesh must hold at least one
    // quad.
    static oCVec2 Centre(const oSTriangleMesh& a_rMesh)
    {
        oCVec2 v2;
        for (std::uint32_t i = 0; i < 4; ++i)
            v2 = v2 + oCVec2(a_rMesh.m_vVertices[i].m_v3Position.m_fX, a_rMesh.m_vVertices[i].m_v3Position.m_fY) * 0.25f;
        return v2;
    }
    // Half extents of an unrotated quad.
    static oCVec2 HalfSize(const oSTriangleMesh& a_rMesh)
    {
        // Corners 0 and 2 lie opposite each other, so half their distance along each axis is the
        // half extent. For a turned quad this would give the size of something else.
        const oCVec3& a = a_rMesh.m_vVertices[0].m_v3Position;
        const oCVec3& c = a_rMesh.m_vVertices[2].m_v3Position;
        return oCVec2(std::fabs(c.m_fX - a.m_fX) * 0.5f, std::fabs(c.m_fY - a.m_fY) * 0.5f);
    }

    // Declared before the module, which stores its address and writes into it.
    std::vector<std::string> m_vSteps;
    oCRecordingPassModule m_oModule{&m_vSteps};
    oCCamera m_oCamera;
    oCGfxView m_oView;
    oCTResourcePtr<oCMaterial> m_rMaterialA, m_rMaterialB;
    oCTResourcePtr<oCTexture> m_rTextureA, m_rTextureB;
    std::vector<oCTResourcePtr<oIResource>> m_vpHeld;
    oCLensFlareRuntimePool m_oPool;
    oSLensFlareSource m_oSource;
    oSTriangleMesh m_oMesh;
};
} // namespace

// A bucket is identified by material, texture and flag together. It appears with its first quad
// and goes with its last one, so each step below can be followed by the bucket count.
TEST_F(oCLensFlaresTest, BucketsShareMoveSplitByFlagAndGoWhenEmpty)
{
    oCLensRenderLayer oLayer;
    EXPECT_EQ(oLayer.GetName(), oCString("Lens render layer"));
    oCLensTestQuad aQuads[4];
    for (oCLensTestQuad& rQuad : aQuads)
        rQuad.SetMaterialAndTexture(m_rMaterialA.Get(), m_rTextureA.Get());
    oLayer.AddQuad(&aQuads[0], 0);
    oLayer.AddQuad(&aQuads[1], 0);
    oLayer.AddQuad(&aQuads[2], 1);
    ASSERT_EQ(oLayer.GetBucketCount(), 2u);
    EXPECT_EQ(aQuads[0].GetBucket(), aQuads[1].GetBucket());
    EXPECT_NE(aQuads[0].GetBucket(), aQuads[2].GetBucket());
    EXPECT_EQ(aQuads[0].GetBucket()->m_lQuads.GetCount(), 2u);
    // The newest bucket first: the flag-1 one.
    EXPECT_EQ(oLayer.FindBucket(m_rMaterialA.Get(), m_rTextureA.Get()), aQuads[2].GetBucket());
    EXPECT_EQ(aQuads[2].GetBucket()->m_oParams.GetCount(), 1u);

    // A new texture moves only that quad, keeping its flag; keys it already
    // has change nothing.
    oSLensRenderBucket* pShared = aQuads[0].GetBucket();
    aQuads[1].SetTexture(m_rTextureB.Get());
    // Material A with texture B and flag 0 is a new combination, so the count goes from 2 to 3,
    // while quad 0 keeps the old bucket alive.
    EXPECT_EQ(oLayer.GetBucketCount(), 3u);
    EXPECT_EQ(pShared->m_lQuads.GetCount(), 1u);
    EXPECT_EQ(aQuads[1].GetBucket()->m_u8Flag, 0u);
    aQuads[0].SetMaterialAndTexture(m_rMaterialA.Get(), m_rTextureA.Get());
    EXPECT_EQ(aQuads[0].GetBucket(), pShared);
    // The only quad of the flag-1 bucket leaves: the bucket goes.
    aQuads[2].SetMaterial(m_rMaterialB.Get());
    // The old bucket went and one for material B with flag 1 came, so the count is 3 again.
    EXPECT_EQ(oLayer.GetBucketCount(), 3u);
    // This lookup takes no flag. With the flag-1 bucket of these keys gone, it finds the flag-0
    // one.
    EXPECT_EQ(oLayer.FindBucket(m_rMaterialA.Get(), m_rTextureA.Get()), pShared);
    oLayer.RemoveQuad(&aQuads[0]);
    // Quad 0 was the last one in the shared bucket, so pShared must not be used from here on.
    EXPECT_EQ(oLayer.GetBucketCount(), 2u);
    EXPECT_EQ(aQuads[0].GetLayer(), nullptr);
    // The quad has its keys but no layer, and removing it leaves the layer as it was.
    oLayer.RemoveQuad(&aQuads[3]); // never added
    EXPECT_EQ(oLayer.GetBucketCount(), 2u);
}

TEST_F(oCLensFlaresTest, EachBucketDrawsOnceAdditivelyAndEmptyBucketsNot)
{
    oCRenderPipeline oPipeline;
    oCLensRenderLayer* pLayer = new oCLensRenderLayer();
    oPipeline.AddLayer(pLayer);
    pLayer->SetCamera(&m_oCamera);
    oCLensTestQuad aQuads[3];
    aQuads[0].SetMaterialAndTexture(m_rMaterialA.Get(), m_rTextureA.Get());
    aQuads[1].SetMaterialAndTexture(m_rMaterialA.Get(), m_rTextureA.Get());
    aQuads[2].SetMaterialAndTexture(m_rMaterialB.Get(), m_rTextureA.Get());
    // This quad is alone in the bucket of material B, which therefore ends up with an empty mesh.
    aQuads[2].m_bAppend = false;
    for (oCLensTestQuad& rQuad : aQuads)
        pLayer->AddQuad(&rQuad, 1);
    m_vSteps.clear();
    pLayer->Render(oPipeline, m_oView);
    // There are two buckets, but the one of material B has no geometry. Its quad was still asked,
    // since only the asking shows that it is empty.
    EXPECT_EQ(pLayer->GetDrawnBucketCount(), 1u);
    for (oCLensTestQuad& rQuad : aQuads)
    {
        EXPECT_EQ(rQuad.m_iCalls, 1);
        EXPECT_EQ(rQuad.m_u8LastFlag, 1u);
    }
    // One program, one material and one draw for two quads; "material B" must not appear.
    const std::vector<std::string> vExpected = {"program ?", "material A", "state depth write 0", "draw null",
                                                "end program"};
    EXPECT_EQ(m_vSteps, vExpected);
    // Two quads of two triangles each, gathered in one mesh.
    EXPECT_EQ(aQuads[0].GetBucket()->m_rMesh->GetMesh()->GetNbTriangles(), 4u);
    // An orthographic camera, or none, draws nothing.
    m_oCamera.m_bOrthographic = true;
    pLayer->Render(oPipeline, m_oView);
    // The drawn count belongs to the latest Render. The quads were not even asked, so their call
    // count stays at 1.
    EXPECT_EQ(pLayer->GetDrawnBucketCount(), 0u);
    EXPECT_EQ(aQuads[0].m_iCalls, 1);
    oPipeline.ClearLayers();
}

TEST_F(oCLensFlaresTest, ADestroyedLayerLeavesItsQuadsDetached)
{
    oCLensTestQuad oQuad;
    oQuad.SetMaterialAndTexture(m_rMaterialA.Get(), m_rTextureA.Get());
    {
        oCLensRenderLayer oLayer;
        oLayer.AddQuad(&oQuad, 0);
    }
    // The layer does not own its quads, so on its way out it has to reset what they know of it:
    // the layer, the bucket and the link in the bucket's list.
    EXPECT_EQ(oQuad.GetLayer(), nullptr);
    EXPECT_EQ(oQuad.GetBucket(), nullptr);
    EXPECT_FALSE(oQuad.IsLinked());
    // Changing keys later touches no layer (the freed one would be read).
    oQuad.SetTexture(m_rTextureB.Get());
}

TEST_F(oCLensFlaresTest, AdvancedElementsArePlacedAlongTheDispersalLine)
{
    // The settings come from the meta class, so oDestroySerializable has to destroy them. They are
    // declared before the runtime and outlive it.
    std::unique_ptr<oCAdvancedLensFlareSettings, void (*)(oISerializable*)> pSettings(
        NewElement<oCAdvancedLensFlareSettings>(), &oDestroySerializable);
    oCAdvancedLensFlareRuntime oRuntime;
    oRuntime.ApplySettings(pSettings.get());
    // Refers into the settings that the runtime has applied, so a change made here reaches the
    // next Append without applying them again.
    oCAdvancedLensRenderQuadParam& p = pSettings->m_oParam;
    oSLensFlareSource oSource;
    oSource.m_v3Position = oCVec3(0.5f, 0.2f, 0.0f);
    struct oSCase
    {
        float m_fDispersal, m_fRotation, m_fX, m_fY;
    };
    // The dispersal scales the light's screen position: -0.5 times (0.5, 0.2) is (-0.25, -0.1), on
    // the far side of the centre. A quarter turn then maps (x, y) to (-y, x), which gives (0.1,
    // -0.25). The aspect ratio plays no part in the turn.
    const oSCase aCases[] = {{1.0f, 0.0f, 0.5f, 0.2f},
                             {-0.5f, 0.0f, -0.25f, -0.1f},
                             {-0.5f, 1.5707963f, 0.1f, -0.25f},
                             {0.0f, 0.0f, 0.0f, 0.0f},
                             {-1.0f, 0.0f, -0.5f, -0.2f}};
    for (const oSCase& rCase : aCases)
    {
        p.m_fDispersal = rCase.m_fDispersal;
        p.m_fRotationOffset = rCase.m_fRotation;
        const oSTriangleMesh& rMesh = Append(oRuntime, oSource);
        ASSERT_EQ(rMesh.GetNbVertices(), 4u);
        EXPECT_NEAR(Centre(rMesh).m_fX, rCase.m_fX, 1e-5f);
        EXPECT_NEAR(Centre(rMesh).m_fY, rCase.m_fY, 1e-5f);
    }
    // 0.2 of half the height, width ratio 1, in a 1920 x 1080 view: 108
    // pixels both ways.
    p.m_fDispersal = 1.0f;
    p.m_fRotationOffset = 0.0f;
    const oSTriangleMesh& rMesh = Append(oRuntime, oSource);
    EXPECT_NEAR(HalfSize(rMesh).m_fY * 540.0f, 108.0f, 1e-3f);
    // The half width is 0.2 divided by 1920/1080, or 0.1125, and 0.1125 times 960 is 108, so the
    // quad is square in pixels.
    EXPECT_NEAR(HalfSize(rMesh).m_fX * 960.0f, 108.0f, 1e-3f);
    // Half the texture clamp: half the size, the middle of the texture.
    p.m_v2TextureClamp = oCVec2(0.5f, 0.5f);
    const oSTriangleMesh& rHalf = Append(oRuntime, oSource);
    EXPECT_NEAR(HalfSize(rHalf).m_fY, 0.1f, 1e-6f);
    // A clamp of 0.5 keeps the span from 0.25 to 0.75 around the middle. The v axis runs against
    // screen y, so corner 0 has the larger v.
    EXPECT_FLOAT_EQ(rHalf.m_vVertices[0].m_v2TexCoord.m_fX, 0.25f);
    EXPECT_FLOAT_EQ(rHalf.m_vVertices[0].m_v2TexCoord.m_fY, 0.75f);
    EXPECT_FLOAT_EQ(rHalf.m_vVertices[2].m_v2TexCoord.m_fX, 0.75f);
    EXPECT_FLOAT_EQ(rHalf.m_vVertices[2].m_v2TexCoord.m_fY, 0.25f);
    // The alpha follows the intensity alone.
    oSource.m_fIntensity = 0.5f;
    EXPECT_FLOAT_EQ(Append(oRuntime, oSource).m_vVertices[0].m_cColor.m_fA, 0.5f);
    // Nothing for a dark colour, a source at intensity 0, an angle past its
    // maximum or a light off screen.
    oSource.m_fIntensity = 0.0f;
    EXPECT_EQ(Append(oRuntime, oSource).GetNbVertices(), 0u);
    // Each value is put back before the next one is tried, so that an empty mesh has one cause at
    // a time.
    oSource.m_fIntensity = 1.0f;
    p.m_cColor = oCColor(0.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_EQ(Append(oRuntime, oSource).GetNbVertices(), 0u);
    p.m_cColor = oCColor(1.0f, 1.0f, 1.0f, 1.0f);
    p.m_fIncidenceAngleMax = 0.01f;
    EXPECT_EQ(Append(oRuntime, oSource).GetNbVertices(), 0u);
    p.m_fIncidenceAngleMax = 3.14159f;
    // With the identity projection, x = 3 lies outside the screen, which ends at 1.
    oSource.m_v3Position = oCVec3(3.0f, 0.0f, 0.0f);
    p.m_v2TextureClamp = oCVec2(1.0f, 1.0f);
    EXPECT_EQ(Append(oRuntime, oSource).GetNbVertices(), 0u);
    oRuntime.ApplySettings(nullptr);
}

TEST_F(oCLensFlaresTest, HalosAreSizedInTheWorldAndProjected)
{
    std::unique_ptr<oCHaloLensFlareSettings, void (*)(oISerializable*)> pSettings(
        NewElement<oCHaloLensFlareSettings>(), &oDestroySerializable);
    pSettings->m_fSize = 0.05f;
    oCHaloLensFlareRuntime oRuntime;
    oRuntime.ApplySettings(pSettings.get());
    EXPECT_EQ(oRuntime.GetMaterial(), m_rMaterialA.Get());
    oSLensFlareSource oSource;
    // Projected radius 0.05 in a 1920 x 1080 view: 48 x 48 pixels.
    const oSTriangleMesh& rMesh = Append(oRuntime, oSource);
    ASSERT_EQ(rMesh.GetNbVertices(), 4u);
    EXPECT_NEAR(HalfSize(rMesh).m_fX, 0.05f, 1e-6f);
    EXPECT_NEAR(HalfSize(rMesh).m_fX * 960.0f, 48.0f, 1e-3f);
    // The half height is 0.05 times 1920/1080, about 0.0889, and 0.0889 times 540 is 48. Here the
    // width gives the size and the height follows from the aspect.
    EXPECT_NEAR(HalfSize(rMesh).m_fY * 540.0f, 48.0f, 1e-3f);
    // A light facing away from the camera has no radius through the angle
    // curve at 0.
    pSettings->m_oAngleToRadius.SetFromPoints(std::vector<oCVec2>{{0.0f, 0.0f}, {1.0f, 1.0f}}.data(), 2);
    oSource.m_v3Direction = oCVec3(0.0f, 0.0f, -1.0f);
    // Facing away reads the curve at 0, where it is 0, and a quad without a radius is not added at
    // all.
    EXPECT_EQ(Append(oRuntime, oSource).GetNbVertices(), 0u);
    // Without a material a halo draws nothing.
    oSource.m_v3Direction = oCVec3(0.0f, 0.0f, 1.0f);
    // The direction faces the camera again by now, so the lack of a material is the only reason
    // left for an empty mesh.
    oRuntime.SetMaterial(nullptr);
    EXPECT_EQ(Append(oRuntime, oSource).GetNbVertices(), 0u);
    oRuntime.ApplySettings(nullptr);
}

TEST(oLensFlareQueries, SlotsRatiosAndExpectedSamples)
{
    struct oSSlots
    {
        std::uint32_t m_uFrame;
        bool m_bLast;
        std::uint32_t m_uIssue, m_uRead;
    };
    // With the last-frame scheme, the lowest bit of the frame number picks the slot to issue and
    // the other slot is read: frame 1 issues 1 and reads 0, frame 6 issues 0 and reads 1. This
    // also holds for the largest frame number. With the scheme off, slot 0 does both.
    for (const oSSlots& r : {oSSlots{0, true, 0, 1}, oSSlots{1, true, 1, 0}, oSSlots{6, true, 0, 1},
                             oSSlots{0xFFFFFFFFu, true, 1, 0}, oSSlots{5, false, 0, 0}})
    {
        EXPECT_EQ(oLensFlareIssueSlot(r.m_uFrame, r.m_bLast), r.m_uIssue) << r.m_uFrame;
        EXPECT_EQ(oLensFlareReadSlot(r.m_uFrame, r.m_bLast), r.m_uRead) << r.m_uFrame;
    }
    // A ratio of 0.25 is still hidden and 0.55 is already in full view; 0.4 lies halfway between
    // them and gives 0.5. Ratios above 1 stay at 1, and a NaN counts as hidden.
    for (const auto& r : std::vector<std::pair<float, float>>{
             {0.0f, 0.0f}, {0.25f, 0.0f}, {0.4f, 0.5f}, {0.55f, 1.0f}, {2.0f, 1.0f}, {std::nanf(""), 0.0f}})
        EXPECT_NEAR(oLensFlareVisibility(r.first), r.second, 1e-6f) << r.first;
    EXPECT_EQ(oLensFlareExpectedSamples(1920, 0.01f), 405u);
    // The count does not fall below 1. A tiny radius and a NaN both give 1, so a ratio of visible
    // to expected samples has no zero divisor.
    EXPECT_EQ(oLensFlareExpectedSamples(1920, 0.0001f), 1u);
    // Saturates instead of overflowing the count.
    EXPECT_EQ(oLensFlareExpectedSamples(0xFFFFFFFFu, 1000.0f), 0xFFFFFFFFu);
    EXPECT_EQ(oLensFlareExpectedSamples(1920, std::nanf("")), 1u);
}

TEST_F(oCLensFlaresTest, ReadsFadeTheSourceByTheSlotOfThePreviousFrame)
{
    oSLensFlareQuery oQuery;
    oSLensFlareSource oSource;
    oSource.m_v3Position = oCVec3(1, 2, 3);
    // Never issued: hidden.
    oReadLensFlareQuery(oQuery, oSource, 1, true);
    // A hidden source still leaves its position in the record, so the query can be issued at the
    // light later on.
    EXPECT_EQ(oSource.m_fIntensity, 0.0f);
    EXPECT_EQ(oQuery.m_v3Position.m_fZ, 3.0f);
    // Frame 1 reads slot 0: 40 of 100 visible.
    oQuery.m_aSlots[0].m_uExpected = 100;
    oQuery.m_aSlots[0].m_oQuery.m_uState = oSOcclusionQuery::Ready;
    oQuery.m_aSlots[0].m_oQuery.m_uResult = 40;
    // Reading fades the intensity in place, so it has to be set again before each read.
    oSource.m_fIntensity = 1.0f;
    oReadLensFlareQuery(oQuery, oSource, 1, true);
    // 40 of 100 is a ratio of 0.4, which the visibility turns into 0.5, and 1.0 times 0.5 is 0.5.
    // The slot keeps the raw ratio, not the faded value.
    EXPECT_NEAR(oSource.m_fIntensity, 0.5f, 1e-6f);
    EXPECT_FLOAT_EQ(oQuery.m_aSlots[0].m_fRatio, 0.4f);
    // Same frame, last-frame scheme off: slot 0 as well.
    oSource.m_fIntensity = 2.0f;
    oReadLensFlareQuery(oQuery, oSource, 2, false);
    // The visibility scales the intensity and does not cap it: 2.0 times 0.5.
    EXPECT_NEAR(oSource.m_fIntensity, 1.0f, 1e-6f);
    // A source at intensity 0 disables the record and drops its pending query.
    oQuery.m_aSlots[0].m_oQuery.m_uState = oSOcclusionQuery::Ended;
    oSource.m_fIntensity = 0.0f;
    oReadLensFlareQuery(oQuery, oSource, 1, true);
    EXPECT_FALSE(oQuery.m_bEnabled);
    // The slot goes from Ended straight to Idle, although its result was not fetched.
    EXPECT_EQ(oQuery.m_aSlots[0].m_oQuery.m_uState, std::uint32_t(oSOcclusionQuery::Idle));
}

TEST_F(oCLensFlaresTest, TheQueryLayerIssuesEnabledRecordsAndForgetsThemWhenDestroyed)
{
    oCRenderPipeline oPipeline;
    oCQueryRenderLayer* pLayer = new oCQueryRenderLayer();
    oPipeline.AddLayer(pLayer);
    EXPECT_EQ(pLayer->GetName(), oCString("Query layer"));
    ASSERT_NE(pLayer->GetQueryMesh(), nullptr);
    // 12 vertices and 20 triangles are those of an icosahedron, the rough sphere that the queries
    // draw.
    EXPECT_EQ(pLayer->GetQueryMesh()->GetMesh()->GetNbVertices(), 12u);
    EXPECT_EQ(pLayer->GetQueryMesh()->GetMesh()->GetNbTriangles(), 20u);
    m_oModule.m_pDefaultMaterial = m_rMaterialA.Get();
    pLayer->SetCamera(&m_oCamera);
    oSLensFlareQuery aQueries[3];
    // One record to be issued, one without a radius and one disabled. The last two must keep an
    // expected count of 0.
    aQueries[0].m_fRadius = 0.1f;
    aQueries[1].m_fRadius = 0.0f;
    aQueries[2].m_fRadius = 0.1f;
    aQueries[2].m_bEnabled = false;
    for (oSLensFlareQuery& rQuery : aQueries)
        pLayer->RegisterQuery(&rQuery);
    pLayer->Render(oPipeline, m_oView);
    // The layer is rendered directly, so the frame count read here is taken to be the one that
    // chose the slot.
    const std::uint32_t uSlot = oLensFlareIssueSlot(oPipeline.GetFrameCount(), true);
    EXPECT_EQ(aQueries[0].m_aSlots[uSlot].m_oQuery.m_uState, std::uint32_t(oSOcclusionQuery::Ended));
    // A sphere of 0.1 five units away across 1920 pixels.
    EXPECT_GT(aQueries[0].m_aSlots[uSlot].m_uExpected, 1u);
    EXPECT_EQ(aQueries[1].m_aSlots[uSlot].m_uExpected, 0u);
    EXPECT_EQ(aQueries[2].m_aSlots[uSlot].m_uExpected, 0u);
    EXPECT_TRUE(pLayer->UnregisterQuery(&aQueries[1]));
    // The second call finds no such record and says so; unregistering twice does no harm.
    EXPECT_FALSE(pLayer->UnregisterQuery(&aQueries[1]));
    // The records live here: the layer must not free them.
    oPipeline.ClearLayers();
    m_oModule.m_pDefaultMaterial = nullptr;
    // Reads a record that was still registered when the layer went.
    EXPECT_EQ(aQueries[0].m_fRadius, 0.1f);
}

TEST_F(oCLensFlaresTest, HelpersAttachWhileEnabledWithAGroupAndShareBuckets)
{
    oCRenderPipeline oPipeline;
    oCLensRenderLayer* pLens = new oCLensRenderLayer();
    oCQueryRenderLayer* pQueries = new oCQueryRenderLayer();
    oSetLensFlarePipelineOverride(&oPipeline);
    oCLensFlareSettingsGroup oGroup;
    // The two elements differ in kind but share material A and have no texture, which lets them
    // share a bucket as well.
    oGroup.AddSettings(NewElement<oCHaloLensFlareSettings>());
    oGroup.AddSettings(NewElement<oCAdvancedLensFlareSettings>());
    {
        // The helpers live in a scope of their own, so that they are gone before the pipeline's
        // layers are cleared.
        oCLensFlareRuntimeHelper oFirst, oSecond;
        // No lens layer yet: enabling with a group stays detached and
        // counts nothing; the lookup is tried again later.
        oFirst.SetGroup(&oGroup);
        EXPECT_FALSE(oFirst.IsAttached());
        EXPECT_EQ(oGetSharedLensLayerCount(), 0u);
        oPipeline.AddLayer(pLens);
        oPipeline.AddLayer(pQueries);
        // Switching off and on makes the helper look for the layers again, now that the pipeline
        // has them.
        oFirst.SetEnabled(false);
        oFirst.SetEnabled(true);
        ASSERT_TRUE(oFirst.IsAttached());
        EXPECT_EQ(oGetSharedLensLayerCount(), 1u);
        // One runtime for each element of the group, but a single query record for the whole
        // flare.
        EXPECT_EQ(oFirst.GetPool().GetCount(), 2u);
        EXPECT_EQ(pQueries->GetQueries().Count(), 1u);
        EXPECT_FLOAT_EQ(oFirst.GetQuery().m_fRadius, 0.1f);
        // Both elements draw with material A and no texture, flag 1.
        EXPECT_EQ(pLens->GetBucketCount(), 1u);
        // Enabling without a group does nothing; the group then attaches.
        oSecond.SetEnabled(true);
        EXPECT_FALSE(oSecond.IsAttached());
        oSecond.SetGroup(&oGroup);
        ASSERT_TRUE(oSecond.IsAttached());
        EXPECT_EQ(pLens->GetBucketCount(), 1u);
        // Two helpers with two elements each give 4 quads in one bucket. The group is shared, the
        // runtimes are not.
        EXPECT_EQ(pLens->GetBuckets().GetFirst()->m_lQuads.GetCount(), 4u);
        EXPECT_NE(oFirst.GetPool().GetRuntime(0), oSecond.GetPool().GetRuntime(0));
        // Use query off: the record leaves, the quads move to flag 0.
        oSecond.SetUseQuery(false);
        EXPECT_TRUE(oSecond.IsAttached());
        EXPECT_EQ(pQueries->GetQueries().Count(), 1u);
        // The flag is part of the bucket key, so the two quads of the second helper move to a
        // bucket of their own.
        EXPECT_EQ(pLens->GetBucketCount(), 2u);
        // The bucket exists already, so it is only found here. The flag has to be named, because
        // both buckets have this material and texture.
        EXPECT_EQ(pLens->FindOrCreateBucket(m_rMaterialA.Get(), nullptr, 0)->m_lQuads.GetCount(), 2u);
        // The radius reaches the record without re-attaching.
        oFirst.SetQueryRadius(0.5f);
        // A flare attached with its own source: the record starts at the
        // light, so the first query measures it there.
        oCLensFlareRuntimeHelper oThird;
        // Set before the group, because attaching is what copies the position into the record.
        oThird.GetOwnSource().m_v3Position = oCVec3(1, 2, 3);
        oThird.UseOwnSource();
        oThird.SetGroup(&oGroup);
        ASSERT_TRUE(oThird.IsAttached());
        EXPECT_EQ(oThird.GetQuery().m_v3Position.m_fY, 2.0f);
        // Shut down at once, so that the counts below again concern the first two helpers alone.
        oThird.Shutdown();
        EXPECT_FLOAT_EQ(oFirst.GetQuery().m_fRadius, 0.5f);
        // Hidden: quads and record leave; runtimes stay for the next attach.
        oIRsRuntime* pKept = oFirst.GetPool().GetRuntime(0);
        oFirst.SetEnabled(false);
        // The first helper had the only record left, as the second one uses no query.
        EXPECT_EQ(pQueries->GetQueries().Count(), 0u);
        EXPECT_EQ(oGetSharedLensLayerCount(), 1u);
        // The flag-1 bucket went with the first helper's quads; the flag-0 one of the second
        // helper stays.
        EXPECT_EQ(pLens->GetBucketCount(), 1u);
        oFirst.SetEnabled(true);
        EXPECT_EQ(oFirst.GetPool().GetRuntime(0), pKept);
        // A group that changes shape while attached: a new runtime joins
        // with flag 0.
        oGroup.AddSettings(NewElement<oCHaloLensFlareSettings>());
        oIRsRuntime* pAdded = oCreateRsRuntime(oCHaloLensFlareRuntime::GetStaticMetaClass());
        pAdded->ApplySettings(oGroup.GetSettings(2));
        // Adding to the pool of an attached helper is enough to bring the new quad into the lens
        // layer.
        oFirst.GetPool().AddRuntime(pAdded);
        EXPECT_EQ(static_cast<oCHaloLensFlareRuntime*>(pAdded)->GetBucket()->m_u8Flag, 0u);
        oFirst.Shutdown();
        oSecond.Shutdown();
        EXPECT_EQ(oGetSharedLensLayerCount(), 0u);
        EXPECT_EQ(pLens->GetBucketCount(), 0u);
        // Shutdown empties the pool, unlike SetEnabled(false), which keeps the runtimes.
        EXPECT_EQ(oFirst.GetPool().GetCount(), 0u);
    }
    oPipeline.ClearLayers();
}

// --- stored forms

namespace
{
using oRenderSettingsTest::oCVersionedTape;

// The tape items a value writes.
template <class F>
std::vector<oCTapeSerializer::oSItem> oLensTapeOf(F&& a_Write)
{
    // Each call writes to a fresh tape and returns a copy of its items, so that parts can be
    // joined into a longer stored form.
    oCTapeSerializer oTape;
    a_Write(oTape);
    return oTape.m_vTape;
}

void oLensTapeAppend(std::vector<oCTapeSerializer::oSItem>& a_rTape, const std::vector<oCTapeSerializer::oSItem>& a_rMore)
{
    a_rTape.insert(a_rTape.end(), a_rMore.begin(), a_rMore.end());
}

// An older float ramp of two keys, (0, 0.5) and (1, 0.25).
std::vector<oCTapeSerializer::oSItem> oLensOldRamp()
{
    return oLensTapeOf([](oCTapeSerializer& a_rTape) {
        oCFloatRamp oRamp;
        // The two ends have different values, so a ramp read back the wrong way round would fail
        // the checks.
        oRamp.SetKey(0.0f, 0.5f);
        oRamp.SetKey(1.0f, 0.25f);
        oRamp.Serialize(a_rTape);
    });
}

std::vector<oCTapeSerializer::oSItem> oLensFloats(std::initializer_list<float> a_lValues)
{
    std::vector<oCTapeSerializer::oSItem> v;
    for (float f : a_lValues)
        v.push_back(oCTapeSerializer::MakeFloat(f));
    return v;
}
} // namespace

// Version 4 is written by the current code, version 1 is put together by hand. Both go through the
// same reader, which learns the version from the tape.
TEST(oLensFlareStoredForms, HalosOfVersionsOneAndFour)
{
    oSResourceManager::Get().Start();
    using T = oCTapeSerializer;
    for (std::uint16_t uMinor : {1, 4})
    {
        SCOPED_TRACE(uMinor);
        oCHaloLensFlareSettings oWritten;
        oWritten.m_fSize = 2.0f;
        oWritten.m_v2TextureClamp = oCVec2(0.5f, 0.25f);
        oWritten.m_fRotation = 0.3f;
        oCVersionedTape oTape;
        if (uMinor == 4)
            ASSERT_TRUE(oWritten.Serialize(oTape));
        else
        {
            // Version 1 in reading order: the size, four strings with the texture name last, nine
            // floats ending in the rotation of 0.3, and two ramps. It has no texture clamp, so the
            // reader must not ask for one.
            oTape.m_vTape = {T::MakeFloat(2.0f), T::MakeString(""), T::MakeString(""), T::MakeString("Lens"),
                             T::MakeString("Glow.png")};
            oLensTapeAppend(oTape.m_vTape, oLensFloats({1, 1, 1, 1, 1, 0, 0, 0, 0.3f}));
            oLensTapeAppend(oTape.m_vTape, oLensOldRamp());
            oLensTapeAppend(oTape.m_vTape, oLensOldRamp());
        }
        oTape.SetStoredVersion(oCHaloLensFlareSettings::ClassId, 1, uMinor);
        oTape.StartReading();
        oCHaloLensFlareSettings oRead;
        // Zeroed so that the 2.0 expected below can come from the tape only.
        oRead.m_fSize = 0.0f;
        ASSERT_TRUE(oRead.Serialize(oTape));
        EXPECT_EQ(oTape.m_uPosition, oTape.m_vTape.size());
        EXPECT_EQ(oRead.m_fSize, 2.0f);
        EXPECT_FLOAT_EQ(oRead.m_fRotation, 0.3f);
        if (uMinor == 1)
        {
            EXPECT_EQ(oRead.m_v2TextureClamp.m_fX, 1.0f); // default kept
            EXPECT_EQ(oRead.GetTextureRef().GetPath(), oCString("Glow.png"));
            oCString sLabel;
            oRead.AppendLabel(sLabel);
            EXPECT_EQ(sLabel, oCString("Glow.png"));
            // The first stored ramp becomes the intensity curve and the second the angle curve.
            // They hold equal keys, and one is checked at each end.
            EXPECT_NEAR(oRead.m_oIntensityToRadius.Evaluate(0.0f).m_fY, 0.5f, 1e-5f);
            EXPECT_NEAR(oRead.m_oAngleToRadius.Evaluate(1.0f).m_fY, 0.25f, 1e-5f);
        }
        else
        {
            EXPECT_EQ(oRead.m_v2TextureClamp.m_fY, 0.25f);
            // The writer left its material and curves untouched, so their defaults come back
            // through the tape.
            EXPECT_EQ(oRead.GetMaterialRef().GetPath(), oCString("Lens1.mat.ot"));
            EXPECT_NEAR(oRead.m_oIntensityToRadius.Evaluate(0.5f).m_fY, 1.0f, 1e-5f);
        }
    }
}

TEST(oLensFlareStoredForms, AdvancedParametersOfVersionsOneAndSixAndLater)
{
    oSResourceManager::Get().Start();
    using T = oCTapeSerializer;
    // Version 1: the width and height pair, no clamp, no rotation offset.
    oCTapeSerializer oOld;
    // This struct stores its version as its own first item, so a plain tape without class versions
    // is enough.
    oOld.m_vTape = {T::MakeUInt32(1), T::MakeString("samples"), T::MakeString("Lens1.mat.ot"), T::MakeString(""),
                    T::MakeString(""), T::MakeFloat(1.0f)};
    oLensTapeAppend(oOld.m_vTape, oLensOldRamp());
    oLensTapeAppend(oOld.m_vTape, {T::MakeFloat(2.0f)});
    oLensTapeAppend(oOld.m_vTape, oLensOldRamp());
    oLensTapeAppend(oOld.m_vTape, oLensFloats({1, 1, 1, 1, 0.6f, 0.3f, 0.1f, -0.5f}));
    oOld.StartReading();
    oCAdvancedLensRenderQuadParam oParam;
    ASSERT_TRUE(oParam.Serialize(oOld));
    EXPECT_EQ(oOld.m_uPosition, oOld.m_vTape.size());
    // The stored pair 0.6 and 0.3 becomes a half height of 0.3 and a ratio of 0.6 / 0.3 = 2.
    EXPECT_FLOAT_EQ(oParam.m_fScreenHalfHeight, 0.3f);
    EXPECT_FLOAT_EQ(oParam.m_fWidthHeightRatio, 2.0f);
    EXPECT_EQ(oParam.m_v2TextureClamp.m_fX, 1.0f);
    EXPECT_EQ(oParam.m_fRotationOffset, 0.0f);
    EXPECT_FLOAT_EQ(oParam.m_fDispersal, -0.5f);
    // The 1.0 is the float stored right before the first ramp, and that ramp is the emission curve
    // checked next.
    EXPECT_FLOAT_EQ(oParam.m_fEmissionAngleMax, 1.0f);
    EXPECT_NEAR(oParam.m_oEmissionAngleIntensity.Evaluate(0.0f).m_fY, 0.5f, 1e-5f);

    // Version 6 round trip through the settings object.
    oCAdvancedLensFlareSettings oWritten;
    oWritten.m_oParam.m_fRotationOffset = 0.7f;
    oWritten.m_oParam.m_v2TextureClamp = oCVec2(0.5f, 0.5f);
    oCTapeSerializer oTape;
    ASSERT_TRUE(oWritten.Serialize(oTape));
    // The first item is the version that the current code writes.
    EXPECT_EQ(oTape.m_vTape[0].m_dValue, 6.0);
    oTape.StartReading();
    oCAdvancedLensFlareSettings oRead;
    ASSERT_TRUE(oRead.Serialize(oTape));
    EXPECT_FLOAT_EQ(oRead.m_oParam.m_fRotationOffset, 0.7f);
    EXPECT_FLOAT_EQ(oRead.m_oParam.m_v2TextureClamp.m_fY, 0.5f);

    // A later version than this code knows fails; stored maxima of 0 and
    // sizes out of range keep their edit ranges.
    oTape.m_vTape[0].m_dValue = 7.0;
    oTape.StartReading();
    EXPECT_FALSE(oRead.Serialize(oTape));
    oTape.m_vTape[0].m_dValue = 6.0;
    // The tape has no names, so the two maxima are found by their default value. It was stored as
    // a float, hence the comparison with the rounded constant widened to double.
    for (oCTapeSerializer::oSItem& rItem : oTape.m_vTape)
        if (rItem.m_eKind == T::Float && rItem.m_dValue == double(3.14159265358979f))
            rItem.m_dValue = 0.0;
    oTape.StartReading();
    ASSERT_TRUE(oRead.Serialize(oTape));
    // The stored 0 is raised to 0.01, the lower end of the range, and the read still succeeds.
    EXPECT_FLOAT_EQ(oRead.m_oParam.m_fEmissionAngleMax, 0.01f);
    EXPECT_FLOAT_EQ(oRead.m_oParam.m_fIncidenceAngleMax, 0.01f);
}
