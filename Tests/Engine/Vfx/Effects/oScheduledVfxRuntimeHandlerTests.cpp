/*
 * Checks that an effect, or a pool of effects, keeps its state in order when one of its runtimes
 * changes or destroys it in the middle of a call. The runtimes made by one settings object share a
 * log and a single hook, and the first call with the chosen name runs that hook. A table crosses
 * eight calls on the effect with five acts of the hook and compares the answer, the whole log and
 * the pool left behind; a further stop then shows which runtimes the effect holds. The last two
 * tests do the same to the pool's spawn and clear.
 */
#include "Engine/Scene/oCBasic3dGraphNode.h"
#include "Engine/Vfx/Effects/oCScheduledVfx.h"
#include "Engine/Vfx/Effects/oCScheduledVfxPool.h"
#include "Engine/Vfx/Effects/oIScheduledVfxRuntime.h"
#include "Engine/Vfx/Effects/oIScheduledVfxSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

// Runtimes whose calls change the effect that walks them: they free the
// pool, make it again, add a runtime or destroy the effect. Under ASan each
// case once read freed memory or walked runtimes being freed.
namespace
{
using oFnHook = std::function<void()>;

// Logs every call into a shared log; the first call named as the hook's
// runs the hook once (nothing of the runtime is touched after it).
class oCHookRuntime : public oIScheduledVfxRuntime
{
public:
    // The log and the hook are held by reference and must outlive the runtime. Because the hook is
    // shared, it runs once for all runtimes together and not once for each.
    oCHookRuntime(std::vector<std::string>& a_rLog, const std::string& a_rsHookOn, oFnHook& a_rHook, int a_iNumber)
        : m_rLog(a_rLog), m_sHookOn(a_rsHookOn), m_rHook(a_rHook), m_sNumber(std::to_string(a_iNumber))
    {
    }
    ~oCHookRuntime() override { m_rLog.push_back("free " + m_sNumber); }
    void AttachToNode(oCBasic3dGraphNode*) override { Call("attach"); }
    void DetachFromNode() override { Call("detach"); }
    void Start() override { Call("start"); }
    // Both kinds of stop are logged as "kill"; the flag is not recorded.
    void Stop(bool) override { Call("kill"); }
    void Update(float) override { Call("update"); }
    void SetTargetPosition(const oCVec3&) override { Call("target"); }

private:
    void Call(const std::string& a_rsCall)
    {
        // Logged before the hook runs, so the entry stands ahead of whatever the hook causes, as
        // in "start 1", "kill 1", "free 1".
        m_rLog.push_back(a_rsCall + " " + m_sNumber);
        if (a_rsCall != m_sHookOn || !m_rHook)
            return;
        // The hook runs from a local copy because it may free this runtime. The shared one is
        // emptied first, since the hook can lead to the same call again: in "stop, frees the pool"
        // the hook run by "kill 1" kills runtime 1 a second time.
        const oFnHook fnHook = m_rHook;
        m_rHook = nullptr;
        // Must stay the last statement, as this runtime may no longer exist when it returns.
        fnHook();
    }
    std::vector<std::string>& m_rLog;
    const std::string m_sHookOn;
    oFnHook& m_rHook;
    const std::string m_sNumber;
};

// Makes a_iCount hook runtimes, numbered on from the last one made.
class oCHookSettings : public oIScheduledVfxSettings
{
public:
    oCHookSettings(std::vector<std::string>& a_rLog, const std::string& a_rsHookOn, oFnHook& a_rHook, int a_iCount)
        : m_rLog(a_rLog), m_sHookOn(a_rsHookOn), m_rHook(a_rHook), m_iCount(a_iCount)
    {
    }
    void CreateRuntimes(oCTVector<oIScheduledVfxRuntime*>& a_rOut) const override
    {
        // The count runs on from call to call: the first pool gets 1 and 2, the next 3 and 4. The
        // log can so tell a new runtime from the one it replaces.
        for (int i = 0; i < m_iCount; ++i)
            a_rOut.Add(new oCHookRuntime(m_rLog, m_sHookOn, m_rHook, ++m_iMade));
    }

private:
    std::vector<std::string>& m_rLog;
    const std::string m_sHookOn;
    oFnHook& m_rHook;
    const int m_iCount;
    // Mutable because CreateRuntimes is const and still has to count.
    mutable int m_iMade = 0;
};

// Records what its effect asks of it; never freed by the effect.
class oCHandRuntime : public oIScheduledVfxRuntime
{
public:
    void AttachToNode(oCBasic3dGraphNode*) override { m_vsLog.push_back("attach"); }
    void DetachFromNode() override { m_vsLog.push_back("detach"); }
    void Start() override { m_vsLog.push_back("start"); }
    void Stop(bool) override { m_vsLog.push_back("kill"); }
    // A log of its own keeps the expected shared log the same whether or not this runtime was
    // added.
    std::vector<std::string> m_vsLog;
};

// The call under test. It selects both the method to run and the name of the runtime call that
// sets off the hook.
enum class oECall
{
    Play,
    Attach,
    SyncPool,
    Start,
    Stop,
    Detach,
    Update,
    Target
};

// All that one case needs. The log and the hook are declared ahead of the two settings, which bind
// references to them, and m_oNone makes no runtimes at all.
struct oSRig
{
    explicit oSRig(const std::string& a_rsHookOn)
        : m_oSettings(m_vsLog, a_rsHookOn, m_fnHook, 2), m_oNone(m_vsLog, a_rsHookOn, m_fnHook, 0)
    {
    }
    // Runs before the members go, so that the runtimes freed with the effect still find the log.
    // After DestroyTheEffect the pointer is null and the delete does nothing.
    ~oSRig() { delete m_pVfx; }
    std::vector<std::string> m_vsLog;
    oFnHook m_fnHook;
    oCHookSettings m_oSettings;
    oCHookSettings m_oNone;
    oCScheduledVfx* m_pVfx = new oCScheduledVfx();
    oCBasic3dGraphNode m_oNode;
    oCHandRuntime m_oHand;
};

struct oSRuntimeCase
{
    const char* m_szName;
    oECall m_eCall;
    // Empty when the hook is to do nothing.
    std::function<void(oSRig&)> m_fnAct;
    // Also tells whether the effect outlives the call: false stands only in the cases that destroy
    // it.
    bool m_bAnswer;
    std::vector<std::string> m_vsLog;
    // The pool after the call (when the effect lives).
    unsigned m_uPoolAfter;
};

void FreeThePool(oSRig& a_rRig)
{
    // Switches to settings that make nothing, so the sync stops and frees the old pool and puts
    // none in its place, all within the runtime's call.
    a_rRig.m_pVfx->SetSettings(&a_rRig.m_oNone);
    EXPECT_TRUE(a_rRig.m_pVfx->SyncPool());
}

void MakeThePoolAgain(oSRig& a_rRig)
{
    // Same settings, so only the invalidation makes the sync replace runtimes 1 and 2 by 3 and 4.
    a_rRig.m_pVfx->InvalidatePool();
    EXPECT_TRUE(a_rRig.m_pVfx->SyncPool());
}

void AddARuntime(oSRig& a_rRig)
{
    a_rRig.m_pVfx->AddRuntime(&a_rRig.m_oHand);
}

void DestroyTheEffect(oSRig& a_rRig)
{
    delete a_rRig.m_pVfx;
    // Null tells the test that the effect is gone and keeps the rig from deleting it twice.
    a_rRig.m_pVfx = nullptr;
}
} // namespace

// Each walk over the runtimes (Play's starts, Attach's attaches, the old
// pool's stops in SyncPool) takes the runtimes of now: one freed meanwhile
// is not called, one added or made meanwhile waits (a pool made again by a
// runtime is made once), and a runtime that destroys the effect ends the
// call, which answers false and touches nothing of it.
TEST(oCScheduledVfx, RuntimesThatFreeMakeAgainAddOrDestroyWhileTheEffectWalksThem)
{
    using V = std::vector<std::string>;
    // A pool freed while the effect has a node is detached as well, even a runtime not yet
    // attached: in "attach, frees the pool" runtime 2 logs "detach 2" with no "attach 2" before
    // it. A pool made again is attached by the nested sync ("attach 3", "attach 4") but not
    // started, so "play, makes the pool again" has no "start 3". Deleting the effect frees its
    // runtimes without stopping them, whereas a sync under way still stops runtime 2 before it
    // frees it.
    const oSRuntimeCase aCases[] = {
        {"play, nothing", oECall::Play, nullptr, true, V{"start 1", "start 2"}, 2},
        {"play, frees the pool", oECall::Play, FreeThePool, true, V{"start 1", "kill 1", "free 1", "kill 2", "free 2"}, 0},
        {"play, makes the pool again", oECall::Play, MakeThePoolAgain, true,
         V{"start 1", "kill 1", "free 1", "kill 2", "free 2"}, 2},
        {"play, adds a runtime", oECall::Play, AddARuntime, true, V{"start 1", "start 2"}, 2},
        {"play, destroys the effect", oECall::Play, DestroyTheEffect, false, V{"start 1", "free 1", "free 2"}, 0},
        {"attach, nothing", oECall::Attach, nullptr, true, V{"attach 1", "attach 2"}, 2},
        {"attach, frees the pool", oECall::Attach, FreeThePool, true,
         V{"attach 1", "kill 1", "detach 1", "free 1", "kill 2", "detach 2", "free 2"}, 0},
        {"attach, makes the pool again", oECall::Attach, MakeThePoolAgain, true,
         V{"attach 1", "kill 1", "detach 1", "free 1", "kill 2", "detach 2", "free 2", "attach 3", "attach 4"}, 2},
        {"attach, adds a runtime", oECall::Attach, AddARuntime, true, V{"attach 1", "attach 2"}, 2},
        {"attach, destroys the effect", oECall::Attach, DestroyTheEffect, false, V{"attach 1", "free 1", "free 2"}, 0},
        {"sync, nothing", oECall::SyncPool, nullptr, true, V{"kill 1", "free 1", "kill 2", "free 2"}, 2},
        {"sync, frees the pool", oECall::SyncPool, FreeThePool, true, V{"kill 1", "free 1", "kill 2", "free 2"}, 0},
        {"sync, makes the pool again", oECall::SyncPool, MakeThePoolAgain, true,
         V{"kill 1", "free 1", "kill 2", "free 2"}, 2},
        {"sync, adds a runtime", oECall::SyncPool, AddARuntime, true, V{"kill 1", "free 1", "kill 2", "free 2"}, 2},
        {"sync, destroys the effect", oECall::SyncPool, DestroyTheEffect, false,
         V{"kill 1", "free 1", "kill 2", "free 2"}, 0},
        {"start, nothing", oECall::Start, nullptr, true, V{"start 1", "start 2"}, 2},
        {"start, frees the pool", oECall::Start, FreeThePool, true, V{"start 1", "kill 1", "free 1", "kill 2", "free 2"}, 0},
        {"start, makes the pool again", oECall::Start, MakeThePoolAgain, true,
         V{"start 1", "kill 1", "free 1", "kill 2", "free 2"}, 2},
        {"start, adds a runtime", oECall::Start, AddARuntime, true, V{"start 1", "start 2"}, 2},
        {"start, destroys the effect", oECall::Start, DestroyTheEffect, false, V{"start 1", "free 1", "free 2"}, 0},
        {"stop, nothing", oECall::Stop, nullptr, true, V{"kill 1", "kill 2"}, 2},
        {"stop, frees the pool", oECall::Stop, FreeThePool, true, V{"kill 1", "kill 1", "free 1", "kill 2", "free 2"}, 0},
        {"stop, makes the pool again", oECall::Stop, MakeThePoolAgain, true,
         V{"kill 1", "kill 1", "free 1", "kill 2", "free 2"}, 2},
        {"stop, adds a runtime", oECall::Stop, AddARuntime, true, V{"kill 1", "kill 2"}, 2},
        {"stop, destroys the effect", oECall::Stop, DestroyTheEffect, false, V{"kill 1", "free 1", "free 2"}, 0},
        {"detach, nothing", oECall::Detach, nullptr, true, V{"kill 1", "kill 2", "detach 1", "detach 2"}, 2},
        {"detach, frees the pool", oECall::Detach, FreeThePool, true,
         V{"kill 1", "kill 2", "detach 1", "kill 1", "free 1", "kill 2", "free 2"}, 0},
        {"detach, makes the pool again", oECall::Detach, MakeThePoolAgain, true,
         V{"kill 1", "kill 2", "detach 1", "kill 1", "free 1", "kill 2", "free 2"}, 2},
        {"detach, adds a runtime", oECall::Detach, AddARuntime, true, V{"kill 1", "kill 2", "detach 1", "detach 2"}, 2},
        {"detach, destroys the effect", oECall::Detach, DestroyTheEffect, false,
         V{"kill 1", "kill 2", "detach 1", "free 1", "free 2"}, 0},
        {"update, nothing", oECall::Update, nullptr, true, V{"update 1", "update 2"}, 2},
        {"update, frees the pool", oECall::Update, FreeThePool, true,
         V{"update 1", "kill 1", "free 1", "kill 2", "free 2"}, 0},
        {"update, makes the pool again", oECall::Update, MakeThePoolAgain, true,
         V{"update 1", "kill 1", "free 1", "kill 2", "free 2"}, 2},
        {"update, adds a runtime", oECall::Update, AddARuntime, true, V{"update 1", "update 2"}, 2},
        {"update, destroys the effect", oECall::Update, DestroyTheEffect, false, V{"update 1", "free 1", "free 2"}, 0},
        {"target, nothing", oECall::Target, nullptr, true, V{"target 1", "target 2"}, 2},
        {"target, frees the pool", oECall::Target, FreeThePool, true,
         V{"target 1", "kill 1", "free 1", "kill 2", "free 2"}, 0},
        {"target, makes the pool again", oECall::Target, MakeThePoolAgain, true,
         V{"target 1", "kill 1", "free 1", "kill 2", "free 2"}, 2},
        {"target, adds a runtime", oECall::Target, AddARuntime, true, V{"target 1", "target 2"}, 2},
        {"target, destroys the effect", oECall::Target, DestroyTheEffect, false, V{"target 1", "free 1", "free 2"}, 0},
    };
    for (const oSRuntimeCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_szName);
        // Serves Stop and also SyncPool, which reaches the runtimes through the stops of the old
        // pool.
        const char* szHookOn = "kill";
        switch (rCase.m_eCall)
        {
        case oECall::Play:
        case oECall::Start: szHookOn = "start"; break;
        case oECall::Attach: szHookOn = "attach"; break;
        case oECall::Detach: szHookOn = "detach"; break;
        case oECall::Update: szHookOn = "update"; break;
        case oECall::Target: szHookOn = "target"; break;
        default: break;
        }
        oSRig oRig(szHookOn);
        oRig.m_pVfx->SetSettings(&oRig.m_oSettings);
        // Makes runtimes 1 and 2 while the hook is still empty, so nothing can go off during the
        // set-up.
        ASSERT_TRUE(oRig.m_pVfx->SyncPool());
        // Frames reach the runtimes only while the effect plays. The starts this logs are cleared
        // below.
        if (rCase.m_eCall == oECall::Update)
            ASSERT_TRUE(oRig.m_pVfx->Play(nullptr));
        oRig.m_vsLog.clear();
        // Without an act the hook stays empty, and the runtimes then skip it.
        if (rCase.m_fnAct)
            oRig.m_fnHook = [&oRig, &rCase] { rCase.m_fnAct(oRig); };
        bool bAnswer = false;
        switch (rCase.m_eCall)
        {
        case oECall::Play:
            bAnswer = oRig.m_pVfx->Play(nullptr);
            break;
        case oECall::Attach:
            bAnswer = oRig.m_pVfx->Attach(&oRig.m_oNode);
            break;
        case oECall::SyncPool:
            // Without this the sync would find its pool up to date and stop nothing.
            oRig.m_pVfx->InvalidatePool();
            bAnswer = oRig.m_pVfx->SyncPool();
            break;
        case oECall::Start:
            bAnswer = oRig.m_pVfx->Start();
            break;
        case oECall::Stop:
            bAnswer = oRig.m_pVfx->Stop(true);
            break;
        case oECall::Detach:
            // The effect was never attached here, yet Detach still stops and detaches its
            // runtimes.
            bAnswer = oRig.m_pVfx->Detach();
            break;
        case oECall::Update:
            bAnswer = oRig.m_pVfx->Update(0.1f);
            break;
        case oECall::Target:
            bAnswer = oRig.m_pVfx->SetTargetPosition(oCVec3(0.0f, 1.0f, 0.0f));
            break;
        }
        EXPECT_EQ(bAnswer, rCase.m_bAnswer);
        EXPECT_EQ(oRig.m_vsLog, rCase.m_vsLog);
        // The answer is false exactly when the effect was destroyed, so a caller can tell from it
        // whether the effect may still be used.
        EXPECT_EQ(oRig.m_pVfx != nullptr, rCase.m_bAnswer);
        EXPECT_TRUE(oRig.m_oHand.m_vsLog.empty()) << "a runtime added meanwhile waits for the next walk";
        if (!oRig.m_pVfx)
            continue;
        EXPECT_EQ(oRig.m_pVfx->GetPoolSize(), rCase.m_uPoolAfter);
        // Play sets the playing state, while Start only starts the runtimes. Freeing or remaking
        // the pool does not end a play.
        EXPECT_EQ(oRig.m_pVfx->IsPlaying(), rCase.m_eCall == oECall::Play || rCase.m_eCall == oECall::Update);
        if (rCase.m_eCall == oECall::Attach)
            EXPECT_EQ(oRig.m_pVfx->GetNode(), &oRig.m_oNode);
        // The next walk meets the runtimes the effect holds now.
        oRig.m_vsLog.clear();
        // The hook has been used up by now, so this is a plain walk over the present runtimes.
        EXPECT_TRUE(oRig.m_pVfx->Stop(true));
        // One "kill" for each pool runtime: two entries for a pool of 2, none for a freed pool.
        // The runtime added by hand logs elsewhere.
        EXPECT_EQ(oRig.m_vsLog.size(), rCase.m_uPoolAfter);
        // Finds out whether the act of this case is AddARuntime. target() gives null for an empty
        // function or another stored type, which is tested before it is dereferenced. This works
        // because the table holds plain functions; a lambda would not match.
        if (rCase.m_fnAct && rCase.m_fnAct.target<void (*)(oSRig&)>() &&
            *rCase.m_fnAct.target<void (*)(oSRig&)>() == &AddARuntime)
            EXPECT_EQ(oRig.m_oHand.m_vsLog, (V{"kill"}));
        oRig.m_vsLog.clear();
    }
}

// A runtime started by the pool's spawn destroys the pool (and the copy
// with it): the spawn answers null and nothing freed is written.
TEST(oCScheduledVfxPool, ASpawnWhoseRuntimeDestroysThePoolAnswersNull)
{
    std::vector<std::string> vsLog;
    oFnHook fnHook;
    oCHookSettings oSettings(vsLog, "start", fnHook, 2);
    auto* pPool = new oCScheduledVfxPool();
    pPool->SetSettings(&oSettings);
    // Set before the spawn, since the spawn itself makes, attaches and starts the runtimes. The
    // reference to pPool lets the test see the null afterwards.
    fnHook = [&pPool] {
        delete pPool;
        pPool = nullptr;
    };
    // The spawn attaches both runtimes, gives both the target and then starts them. The hook goes
    // off at "start 1", so "start 2" must never appear.
    EXPECT_EQ(pPool->Spawn(oCScheduledVfxParam()), nullptr);
    EXPECT_EQ(pPool, nullptr);
    // The pool's clear stops the copy, then detaches it (which stops it
    // again) and frees it.
    EXPECT_EQ(vsLog, (std::vector<std::string>{"attach 1", "attach 2", "target 1", "target 2", "start 1", "kill 1", "kill 2", "kill 1", "kill 2",
                                               "detach 1", "detach 2", "free 1", "free 2"}));
}

// A runtime stopped by the pool's clear destroys its own copy, or the pool:
// the clear frees nothing twice and the pool (when it lives) spawns again.
TEST(oCScheduledVfxPool, AClearWhoseRuntimeDestroysItsCopyOrThePoolFreesNothingTwice)
{
    struct oSCase
    {
        const char* m_szName;
        bool m_bPool;
    };
    const oSCase aCases[] = {{"destroys its copy", false}, {"destroys the pool", true}};
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_szName);
        std::vector<std::string> vsLog;
        oFnHook fnHook;
        // Hooks on "kill", which is first expected in the clear, after the spawn has ended
        // normally.
        oCHookSettings oSettings(vsLog, "kill", fnHook, 2);
        auto* pPool = new oCScheduledVfxPool();
        pPool->SetSettings(&oSettings);
        oCScheduledVfx* pCopy = pPool->Spawn(oCScheduledVfxParam());
        ASSERT_NE(pCopy, nullptr);
        // Drops the entries of the spawn, so that the counts below cover the clear alone.
        vsLog.clear();
        if (rCase.m_bPool)
            fnHook = [&pPool] {
                // Deletes the pool while its own Clear is still running further up the stack.
                delete pPool;
                pPool = nullptr;
            };
        else
            fnHook = [pCopy] { delete pCopy; };
        // The hook runs at the first stop. In the first case the copy is deleted without the
        // pool's doing, so the clear has to notice that it is gone.
        pPool->Clear();
        EXPECT_EQ(pPool == nullptr, rCase.m_bPool);
        // Exactly one: none would mean that the runtime was never freed, two that it was freed
        // twice.
        EXPECT_EQ(std::count(vsLog.begin(), vsLog.end(), "free 1"), 1);
        EXPECT_EQ(std::count(vsLog.begin(), vsLog.end(), "free 2"), 1);
        if (!pPool)
            continue;
        EXPECT_EQ(pPool->GetInstanceCount(), 0u);
        // The settings still serve the pool: this copy gets runtimes 3 and 4, and the used-up hook
        // no longer interferes.
        EXPECT_NE(pPool->Spawn(oCScheduledVfxParam()), nullptr);
        delete pPool;
    }
}
