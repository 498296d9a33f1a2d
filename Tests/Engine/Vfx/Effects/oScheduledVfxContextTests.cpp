#include "Engine/World/Scene/oCGameScene.h"
#include "Engine/World/GameObjects/Periphery/oCOcclusionSceneContext.h"
#include "Engine/Vfx/Effects/oCScheduledVfxSceneContext.h"
#include "Engine/Vfx/Effects/oCVFxGo.h"
#include "Engine/Vfx/Effects/oCVFxSettingsGo.h"
#include "Engine/Vfx/Effects/oIScheduledVfxRuntime.h"
#include "Engine/Vfx/Effects/oIScheduledVfxSettings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace
{
// Records what its effect asks of it.
class oCTestVfxRuntime : public oIScheduledVfxRuntime
{
public:
    void AttachToNode(oCBasic3dGraphNode* a_pNode) override
    {
        // A null node gets its own word, so a log that expects "attach" also proves that a real
        // node was handed over.
        m_vsLog.push_back(a_pNode ? "attach" : "attach null");
    }
    void DetachFromNode() override { m_vsLog.push_back("detach"); }
    void Start() override { m_vsLog.push_back("start"); }
    void Stop(bool a_bImmediate) override { m_vsLog.push_back(a_bImmediate ? "kill" : "stop"); }
    std::vector<std::string> m_vsLog;
};

// A pool runtime that logs into its settings' log, also when it goes.
class oCPoolRuntime : public oCTestVfxRuntime
{
public:
    explicit oCPoolRuntime(std::vector<std::string>* a_pShared, int a_iNumber)
        : m_pShared(a_pShared), m_iNumber(a_iNumber)
    {
    }
    // The entry goes into the shared log because m_vsLog dies with the runtime. The shared log
    // must therefore outlive every pool runtime.
    ~oCPoolRuntime() override { m_pShared->push_back("free " + std::to_string(m_iNumber)); }
    void Update(float a_fFrameTime) override
    {
        // Time is logged in whole tenths, so a frame of 0.5 on runtime 1 reads "update 1 5".
        m_pShared->push_back("update " + std::to_string(m_iNumber) + " " + std::to_string(int(a_fFrameTime * 10)));
    }
    std::vector<std::string>* m_pShared;
    int m_iNumber;
};

// Settings that make a_iCount runtimes numbered from a_iFirst.
class oCPoolSettings : public oIScheduledVfxSettings
{
public:
    oCPoolSettings(std::vector<std::string>* a_pShared, int a_iFirst, int a_iCount)
        : m_pShared(a_pShared), m_iFirst(a_iFirst), m_iCount(a_iCount)
    {
    }
    void CreateRuntimes(oCTVector<oIScheduledVfxRuntime*>& a_rOut) const override
    {
        // The settings keep no pointer to what they make; whoever calls owns it. The numbers
        // restart at m_iFirst on each call, so a first of 1 and a count of 2 give 1 and 2 every
        // time.
        for (int i = 0; i < m_iCount; ++i)
            a_rOut.Add(new oCPoolRuntime(m_pShared, m_iFirst + i));
    }
    std::vector<std::string>* m_pShared;
    int m_iFirst, m_iCount;
};

// Copies the context's list into a vector, so that one comparison checks both members and order.
std::vector<oCScheduledVfx*> Listed(const oCScheduledVfxSceneContext& a_rContext)
{
    std::vector<oCScheduledVfx*> vListed;
    for (oCScheduledVfx* pVfx : a_rContext.GetEffects())
        vListed.push_back(pVfx);
    return vListed;
}
} // namespace

TEST(oCScheduledVfx, EffectsJoinTheirScenesContextNewestFirstWhileRegistered)
{
    oCGameScene oScene;
    oCScheduledVfxSceneContext oContext;
    oScene.AddContext(&oContext);
    oCVFxGo oFirst;
    oCVFxGo oSecond;
    oCTestVfxRuntime oRuntime;
    // Added before the registration, so that the runtime sees the attach too.
    oFirst.GetScheduledVfx().AddRuntime(&oRuntime);
    oFirst.SetPosition(oCVec3(1.0f, 2.0f, 3.0f));
    for (oCVFxGo* pObject : {&oFirst, &oSecond})
    {
        pObject->SetScene(&oScene);
        pObject->GameRegister();
    }
    // oFirst registered first and stands last: a new effect goes to the front of the list.
    EXPECT_EQ(Listed(oContext), (std::vector<oCScheduledVfx*>{&oSecond.GetScheduledVfx(), &oFirst.GetScheduledVfx()}));
    EXPECT_EQ(oFirst.GetScheduledVfx().GetNode(), &oFirst.GetNode());
    EXPECT_TRUE(oFirst.GetScheduledVfx().GetPosition().Equals(oCVec3(1.0f, 2.0f, 3.0f)));

    oFirst.Sc_Start();
    oFirst.Sc_Stop();
    oFirst.Sc_StopImmediate();
    // Unregistering stops the runtimes at once and then detaches them. That is the second "kill"
    // in the log below, after the one from Sc_StopImmediate.
    oFirst.GameUnregister();
    EXPECT_EQ(Listed(oContext), (std::vector<oCScheduledVfx*>{&oSecond.GetScheduledVfx()}));
    EXPECT_EQ(oFirst.GetScheduledVfx().GetNode(), nullptr);
    EXPECT_EQ(oRuntime.m_vsLog, (std::vector<std::string>{"attach", "start", "stop", "kill", "kill", "detach"}));
    oSecond.GameUnregister();
    EXPECT_EQ(oContext.GetEffects().GetCount(), 0u);
    // The context is destroyed before the scene, being declared later, so it is taken out of the
    // scene first.
    oScene.RemoveContext(&oContext);
}

TEST(oCScheduledVfx, WithoutAContextTheRuntimesStillFollowTheNode)
{
    oCGameScene oScene;
    oCOcclusionSceneContext oOther; // another kind of context
    oScene.AddContext(&oOther);
    oCVFxGo oObject;
    oCTestVfxRuntime oRuntime;
    oObject.GetScheduledVfx().AddRuntime(&oRuntime);
    oObject.SetScene(&oScene);
    oObject.GameRegister();
    // Having no context is no failure: the object registers and its runtimes are attached all the
    // same.
    EXPECT_EQ(oObject.GetScheduledVfx().GetContext(), nullptr);
    oObject.GameUnregister();
    // "kill" appears although nothing was started: unregistering stops the runtimes whether they
    // play or not.
    EXPECT_EQ(oRuntime.m_vsLog, (std::vector<std::string>{"attach", "kill", "detach"}));
    oScene.RemoveContext(&oOther);
}

TEST(oCScheduledVfx, AContextThatGoesFirstLeavesNoDanglingLink)
{
    oCGameScene oScene;
    oCVFxGo oObject;
    {
        // The block ends the context's life while the object is still registered.
        oCScheduledVfxSceneContext oContext;
        oScene.AddContext(&oContext);
        oObject.SetScene(&oScene);
        oObject.GameRegister();
        // Proves that the link existed; without this the null check after the block could pass for
        // an effect that never joined.
        EXPECT_EQ(oObject.GetScheduledVfx().GetContext(), &oContext);
        oScene.RemoveContext(&oContext);
    }
    EXPECT_EQ(oObject.GetScheduledVfx().GetContext(), nullptr);
    // Unregistering has to work with no context left to leave.
    oObject.GameUnregister();
}

// The pool follows the settings: made once per change of settings (or when
// invalidated), the old pool stopped and freed, runtimes added by hand kept;
// frames advance every runtime only while the effect plays.
TEST(oCScheduledVfx, ThePoolFollowsItsSettingsAndFramesAdvanceItWhilePlaying)
{
    // Declared first so that it outlives oVfx, whose remaining pool runtime still logs its "free"
    // when the effect goes.
    std::vector<std::string> vLog;
    oCPoolSettings oFirst(&vLog, 1, 2), oSecond(&vLog, 3, 1);
    oCScheduledVfx oVfx;
    oCTestVfxRuntime oKept;
    // A runtime added by hand does not count in the pool size, which is still 0 below.
    oVfx.AddRuntime(&oKept);
    EXPECT_TRUE(oVfx.SyncPool());
    EXPECT_EQ(oVfx.GetPoolSize(), 0u) << "no settings, no pool";
    oVfx.SetSettings(&oFirst);
    EXPECT_TRUE(oVfx.SyncPool());
    // A second sync with the same settings must keep the pool. Had it been made again, "free 1"
    // and "free 2" would stand in vLog and the check for an empty log would fail.
    EXPECT_TRUE(oVfx.SyncPool());
    EXPECT_EQ(oVfx.GetPoolSize(), 2u);
    EXPECT_TRUE(oVfx.Update(0.5f));
    EXPECT_TRUE(vLog.empty()) << "not playing";
    EXPECT_TRUE(oVfx.Play(nullptr));
    EXPECT_TRUE(oVfx.IsPlaying());
    EXPECT_TRUE(oVfx.Update(0.5f));
    EXPECT_EQ(vLog, (std::vector<std::string>{"update 1 5", "update 2 5"}));
    vLog.clear();
    oVfx.SetSettings(&oSecond);
    EXPECT_TRUE(oVfx.SyncPool());
    // Only updates and frees reach vLog. The stops of the old runtimes go to their own logs and
    // are lost with them.
    EXPECT_EQ(vLog, (std::vector<std::string>{"free 1", "free 2"}));
    EXPECT_EQ(oVfx.GetPoolSize(), 1u);
    vLog.clear();
    // The settings are unchanged, so a sync alone would keep the pool. The runtime made in place
    // of number 3 is numbered 3 as well.
    oVfx.InvalidatePool();
    EXPECT_TRUE(oVfx.SyncPool());
    EXPECT_EQ(vLog, (std::vector<std::string>{"free 3"}));
    EXPECT_TRUE(oVfx.Stop(true));
    EXPECT_FALSE(oVfx.IsPlaying());
    // The hand-added runtime saw every start and stop; it is never freed.
    EXPECT_EQ(oKept.m_vsLog, (std::vector<std::string>{"start", "kill"}));
    EXPECT_EQ(oVfx.FindRuntimeByType(nullptr), nullptr);
    vLog.clear();
}

namespace
{
// Its first attach runs the hook once.
class oCAttachHookRuntime : public oIScheduledVfxRuntime
{
public:
    void AttachToNode(oCBasic3dGraphNode*) override
    {
        if (!m_fnHook)
            return;
        // The hook is copied and cleared before it runs, because it may attach the effect again
        // and so come back to this method. With the hook still set, that would recurse without
        // end.
        const std::function<void()> fnHook = m_fnHook;
        m_fnHook = nullptr;
        fnHook();
    }
    void DetachFromNode() override {}
    void Start() override {}
    void Stop(bool) override {}
    std::function<void()> m_fnHook;
};
} // namespace

// A runtime whose attach attaches the effect again or detaches it: that
// nested call stands and the outer attach ends after it, so that the effect
// is listed in its scene's context once at most.
TEST(oCScheduledVfx, ANestedAttachOrDetachStandsAndTheEffectIsListedOnce)
{
    enum class oENested
    {
        Nothing,
        AttachElsewhere,
        Detach
    };
    struct oSCase
    {
        const char* m_szName;
        oENested m_eNested;
        bool m_bOnOther;
        // Besides the expected count in the context, 0 also means that the effect must end with no
        // node and no context.
        std::uint32_t m_uListed;
    };
    const oSCase aCases[] = {
        {"nothing", oENested::Nothing, false, 1},
        {"attaches elsewhere", oENested::AttachElsewhere, true, 1},
        {"detaches", oENested::Detach, false, 0},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_szName);
        oCGameScene oScene;
        oCScheduledVfxSceneContext oContext;
        oScene.AddContext(&oContext);
        {
            oCVFxGo oObject;
            oCBasic3dGraphNode oMine;
            oCBasic3dGraphNode oOther;
            oCAttachHookRuntime oRuntime;
            oCScheduledVfx& rVfx = oObject.GetScheduledVfx();
            rVfx.AddRuntime(&oRuntime);
            oObject.SetScene(&oScene);
            if (rCase.m_eNested == oENested::AttachElsewhere)
                oRuntime.m_fnHook = [&rVfx, &oOther] { EXPECT_TRUE(rVfx.Attach(&oOther)); };
            else if (rCase.m_eNested == oENested::Detach)
                oRuntime.m_fnHook = [&rVfx] { EXPECT_TRUE(rVfx.Detach()); };
            // The hook runs inside this call. When it attaches to oOther, the outer call must not
            // put oMine back or list the effect a second time. The answer is true even when the
            // hook has detached the effect.
            EXPECT_TRUE(rVfx.Attach(&oMine));
            EXPECT_EQ(oContext.GetEffects().GetCount(), rCase.m_uListed);
            oCBasic3dGraphNode* pExpected =
                rCase.m_uListed == 0 ? nullptr : rCase.m_bOnOther ? &oOther : &oMine;
            EXPECT_EQ(rVfx.GetNode(), pExpected);
            EXPECT_EQ(rVfx.GetContext(), rCase.m_uListed == 0 ? nullptr : &oContext);
            // Detaching an effect that is already detached, as in the last case, also answers
            // true.
            EXPECT_TRUE(rVfx.Detach());
            EXPECT_EQ(oContext.GetEffects().GetCount(), 0u);
        }
        oScene.RemoveContext(&oContext);
    }
}

namespace
{
// A runtime whose first stop runs its hook.
class oCStopHookRuntime : public oIScheduledVfxRuntime
{
public:
    void AttachToNode(oCBasic3dGraphNode*) override {}
    void DetachFromNode() override {}
    void Start() override {}
    void Stop(bool) override
    {
        // Counted before the hook runs, so the stop that destroys the object is counted too.
        ++m_iStops;
        if (!m_fnHook)
            return;
        const std::function<void()> fnHook = m_fnHook;
        m_fnHook = nullptr;
        fnHook();
    }
    std::function<void()> m_fnHook;
    int m_iStops = 0;
};
} // namespace

// A runtime whose stop destroys the placed object that holds the effect:
// the object's stop, its unregister and the loss of its settings object end
// there, touching nothing of it. A runtime that does nothing lets each go on.
TEST(oCVFxGo, ARuntimeThatDestroysTheObjectWhileItsEffectStopsEndsTheCall)
{
    enum class oECall
    {
        GameStop,
        GameUnregister,
        SettingsLost
    };
    struct oSCase
    {
        const char* m_szName;
        oECall m_eCall;
        bool m_bDestroy;
    };
    const oSCase aCases[] = {
        {"stop, nothing", oECall::GameStop, false},
        {"stop, destroyed", oECall::GameStop, true},
        {"unregister, nothing", oECall::GameUnregister, false},
        {"unregister, destroyed", oECall::GameUnregister, true},
        {"settings lost, nothing", oECall::SettingsLost, false},
        {"settings lost, destroyed", oECall::SettingsLost, true},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_szName);
        oCVFxSettingsGo oSettings;
        oSettings.InitDefault();
        oCStopHookRuntime oRuntime;
        // On the heap because the hook deletes it. The hook captures the pointer by reference, and
        // setting it to null tells the test that the object is gone.
        auto* pObject = new oCVFxGo();
        // Refers into the object, so it must not be used once the hook has run; the loop moves on
        // first in that case.
        oCScheduledVfx& rVfx = pObject->GetScheduledVfx();
        rVfx.ApplyScheduleSettings(&oSettings.m_oVfxSettings, 1);
        rVfx.AddRuntime(&oRuntime);
        if (rCase.m_bDestroy)
            oRuntime.m_fnHook = [&pObject] {
                delete pObject;
                pObject = nullptr;
            };
        switch (rCase.m_eCall)
        {
        case oECall::GameStop:
            pObject->GameStop();
            break;
        case oECall::GameUnregister:
            pObject->GameUnregister();
            break;
        case oECall::SettingsLost:
            // Calls the handler directly, as if the settings link had been lost; the settings
            // object itself is still alive.
            pObject->OnGoPtrUnlinked(oEGoPtrLinkReason::Link, &pObject->m_pSettings);
            break;
        }
        EXPECT_EQ(pObject == nullptr, rCase.m_bDestroy);
        EXPECT_GE(oRuntime.m_iStops, 1);
        if (!pObject)
            continue;
        // Unregistering and losing the settings both drop the schedule settings; for GameStop
        // nothing is checked about them.
        if (rCase.m_eCall != oECall::GameStop)
            EXPECT_EQ(rVfx.GetScheduleSettings(), nullptr);
        delete pObject;
    }
}
