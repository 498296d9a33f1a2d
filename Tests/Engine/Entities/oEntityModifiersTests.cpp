#include "Engine/Entities/oCEntityModifiers.h"
#include "Engine/Entities/oCEntityModifiersHolder.h"

#include "Kernel/oCTapeSerializer.h"
#include "Engine/Scheduling/oSScheduler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Folds the float modifiers through a fresh rule of type T.
template <class T>
float oFold(const std::vector<float>& a_vfValues)
{
    std::vector<oCEntityFloatModifier> v;
    for (float f : a_vfValues)
        v.emplace_back(f);
    T oRule;
    for (const oCEntityFloatModifier& r : v)
        oRule.Combine(r);
    return oRule.m_fResult;
}

float oSlices(float a_fAmount, const std::vector<float>& a_vfValues)
{
    oCEntityModifierSliceCountComputer oRule;
    oRule.m_fAmount = a_fAmount;
    for (float f : a_vfValues)
        oRule.Combine(oCEntityFloatModifier(f));
    return oRule.m_fCount;
}

struct oSCounter
{
    int m_iCalls = 0;
    static void Count(void* a_p, oCEntityModifiersHolder&) { ++static_cast<oSCounter*>(a_p)->m_iCalls; }
};

oSTime oFrame(float a_fDelta) { return oSTime{a_fDelta, a_fDelta}; }
} // namespace

TEST(oEntityModifierRules, FoldOverNoneNaNAndValues)
{
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    const float fMax = std::numeric_limits<float>::max();
    EXPECT_EQ(fMax, 3.4028235e38f);
    // Over none.
    EXPECT_EQ(oFold<oCEntityModifierFloatAddComputer>({}), 0.0f);
    EXPECT_EQ(oFold<oCEntityModifierFloatMulComputer>({}), 1.0f);
    EXPECT_EQ(oFold<oCEntityModifierFloatMinComputer>({}), fMax);
    EXPECT_EQ(oFold<oCEntityModifierFloatMaxComputer>({}), -fMax);
    EXPECT_EQ(oCEntityModifierVec3AddComputer().m_v3Result.m_fX, 0.0f);
    // Values.
    EXPECT_EQ(oFold<oCEntityModifierFloatAddComputer>({1.0f, 2.5f}), 3.5f);
    EXPECT_EQ(oFold<oCEntityModifierFloatMulComputer>({2.0f, 0.25f}), 0.5f);
    EXPECT_EQ(oFold<oCEntityModifierFloatMinComputer>({2.0f, -1.0f, 3.0f}), -1.0f);
    EXPECT_EQ(oFold<oCEntityModifierFloatMaxComputer>({2.0f, -1.0f, 3.0f}), 3.0f);
    // NaN spreads through add and multiply, and is skipped by min and max.
    EXPECT_TRUE(std::isnan(oFold<oCEntityModifierFloatAddComputer>({1.0f, fNaN})));
    EXPECT_TRUE(std::isnan(oFold<oCEntityModifierFloatMulComputer>({fNaN, 1.0f})));
    EXPECT_EQ(oFold<oCEntityModifierFloatMinComputer>({fNaN, 4.0f, fNaN}), 4.0f);
    EXPECT_EQ(oFold<oCEntityModifierFloatMaxComputer>({4.0f, fNaN}), 4.0f);
    EXPECT_EQ(oFold<oCEntityModifierFloatMinComputer>({fNaN}), fMax);
    // Vectors add by component.
    oCEntityModifierVec3AddComputer oVec;
    oVec.Combine(oCEntityVec3Modifier(oCVec3(1, 2, 3)));
    oVec.Combine(oCEntityVec3Modifier(oCVec3(-1, 0.5f, 0)));
    EXPECT_EQ(oVec.m_v3Result.m_fX, 0.0f);
    EXPECT_EQ(oVec.m_v3Result.m_fY, 2.5f);
    EXPECT_EQ(oVec.m_v3Result.m_fZ, 3.0f);
}

TEST(oEntityModifierRules, SliceCountSumsWholeSlicesOfPositiveModifiers)
{
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    struct oSCase
    {
        float m_fAmount;
        std::vector<float> m_vfValues;
        float m_fCount;
    };
    const oSCase aCases[] = {
        {10.0f, {3.0f, 4.0f}, 5.0f},   {10.0f, {0.0f, -1.0f}, 0.0f}, {-7.0f, {2.0f}, -3.0f},
        {10.0f, {fNaN}, 0.0f},         {1e30f, {1e-30f}, 2147483648.0f},
        {fNaN, {1.0f}, 0.0f},
    };
    for (const oSCase& rCase : aCases)
        EXPECT_EQ(oSlices(rCase.m_fAmount, rCase.m_vfValues), rCase.m_fCount) << rCase.m_fAmount;
}

TEST(oEntityModifiers, StoreTheirValuesAsUnnamedFloats)
{
    oCEntityVec3Modifier oOut(oCVec3(1, 2, 3));
    oCTapeSerializer oTape;
    ASSERT_TRUE(oOut.Serialize(oTape));
    ASSERT_EQ(oTape.m_vTape.size(), 3u);
    oTape.StartReading();
    oCEntityVec3Modifier oIn;
    ASSERT_TRUE(oIn.Serialize(oTape));
    EXPECT_EQ(oIn.m_v3Value.m_fZ, 3.0f);
    // A short tape fails.
    oCTapeSerializer oShort;
    oShort.m_vTape = {oCTapeSerializer::MakeFloat(1), oCTapeSerializer::MakeFloat(2)};
    oShort.StartReading();
    EXPECT_FALSE(oIn.Serialize(oShort));
    oCEntityFloatModifier oFloat(0.5f);
    oCTapeSerializer oFloatTape;
    ASSERT_TRUE(oFloat.Serialize(oFloatTape));
    ASSERT_EQ(oFloatTape.m_vTape.size(), 1u);
    EXPECT_EQ(oFloatTape.m_vTape[0].m_dValue, 0.5);
}

TEST(oCEntityModifiersHolder, FoldsPermanentThenTemporaryInTheOrderAdded)
{
    oCEntityModifiersHolder oHolder;
    oCEntityFloatModifier o2(2.0f), o3(3.0f), o5(5.0f);
    oHolder.AddTemporaryModifier(&o5, 1.0f);
    oHolder.AddPermanentModifier(&o2);
    oHolder.AddPermanentModifier(&o3);
    // Subtraction would show the order: record it through a rule.
    struct oSOrder : oIEntityModifierComputer
    {
        std::vector<float> m_v;
        void Combine(const oIEntityModifier& a_r) override
        {
            m_v.push_back(static_cast<const oCEntityFloatModifier&>(a_r).m_fValue);
        }
    } oOrder;
    oHolder.ComputeModifiers(oOrder);
    EXPECT_EQ(oOrder.m_v, (std::vector<float>{2.0f, 3.0f, 5.0f}));
    oHolder.ClearTemporaryModifiers();
}

TEST(oCEntityModifiersHolder, NotifiesAsThePartSays)
{
    oSScheduler oScheduler;
    oCEntityModifiersHolder oHolder;
    oHolder.Init(&oScheduler, oSStringRef("Velocity"), 0);
    oSCounter oCounter;
    oHolder.AddListener(&oCounter, &oSCounter::Count);
    oCEntityFloatModifier oA(1.0f), oB(2.0f);
    // An absent permanent modifier still notifies; an absent temporary one
    // does not.
    oHolder.RemovePermanentModifier(&oA);
    EXPECT_EQ(oCounter.m_iCalls, 1);
    oHolder.RemoveTemporaryModifier(&oA);
    EXPECT_EQ(oCounter.m_iCalls, 1);
    // The same temporary twice gives two entries; removing takes the first.
    oHolder.AddTemporaryModifier(&oA, 1.0f);
    oHolder.AddTemporaryModifier(&oA, 2.0f);
    EXPECT_EQ(oHolder.GetTemporaryCount(), 2);
    EXPECT_TRUE(oHolder.IsRegistered());
    EXPECT_NE(oScheduler.FindStep(0, oCEntityModifiersHolder::StepId), nullptr);
    oHolder.RemoveTemporaryModifier(&oA);
    EXPECT_EQ(oHolder.GetTemporaryModifierTime(&oA), 2.0f);
    EXPECT_EQ(oCounter.m_iCalls, 4);
    // Clearing notifies once, with entries or without.
    oHolder.AddTemporaryModifier(&oB, 1.0f);
    oCounter.m_iCalls = 0;
    oHolder.ClearTemporaryModifiers();
    EXPECT_EQ(oCounter.m_iCalls, 1);
    EXPECT_FALSE(oHolder.IsRegistered());
    EXPECT_EQ(oScheduler.FindStep(0, oCEntityModifiersHolder::StepId), nullptr);
    oHolder.ClearTemporaryModifiers();
    EXPECT_EQ(oCounter.m_iCalls, 2);
    EXPECT_FALSE(oHolder.HasModifiers());
}

TEST(oCEntityModifiersHolder, CountsDownInItsScheduleStep)
{
    struct oSCase
    {
        float m_fDuration;
        int m_iExpiringFrame; // 1-based frame of 0.02 s in which it goes
    };
    const oSCase aCases[] = {{0.05f, 3}, {0.0f, 1}, {-1.0f, 1}, {0.02f, 1}, {0.03f, 2}};
    for (const oSCase& rCase : aCases)
    {
        oSScheduler oScheduler;
        oCEntityModifiersHolder oHolder;
        oHolder.Init(&oScheduler, oSStringRef("Velocity"), 0);
        oCEntityFloatModifier oModifier(1.0f);
        oHolder.AddTemporaryModifier(&oModifier, rCase.m_fDuration);
        int iFrame = 0;
        while (oHolder.HasTemporaryModifier(&oModifier) && iFrame < 10)
        {
            ++iFrame;
            EXPECT_TRUE(oScheduler.Run(oFrame(0.02f)));
        }
        EXPECT_EQ(iFrame, rCase.m_iExpiringFrame) << rCase.m_fDuration;
        EXPECT_FALSE(oHolder.IsRegistered());
        EXPECT_EQ(oScheduler.GetStepCount(), 0u) << rCase.m_fDuration;
    }
}

TEST(oCEntityModifiersHolder, EntriesExpiringInOneFrameNotifyLatestFirstAndHoldersOfAPriorityShareAStep)
{
    oSScheduler oScheduler;
    oCEntityModifiersHolder oFirst, oSecond;
    oFirst.Init(&oScheduler, oSStringRef("A"), 5);
    oSecond.Init(&oScheduler, oSStringRef("B"), 5);
    oCEntityFloatModifier oA(1.0f), oB(2.0f), oC(3.0f);
    oFirst.AddTemporaryModifier(&oA, 0.01f);
    oFirst.AddTemporaryModifier(&oB, 0.01f);
    oFirst.AddTemporaryModifier(&oC, 1.0f);
    oSecond.AddTemporaryModifier(&oA, 1.0f);
    EXPECT_EQ(oScheduler.GetStepCount(), 1u);
    struct oSLog
    {
        std::vector<int> m_v;
        static void Note(void* a_p, oCEntityModifiersHolder& a_rHolder)
        {
            static_cast<oSLog*>(a_p)->m_v.push_back(a_rHolder.GetTemporaryCount());
        }
    } oLog;
    oFirst.AddListener(&oLog, &oSLog::Note);
    EXPECT_TRUE(oScheduler.Run(oFrame(0.02f)));
    EXPECT_EQ(oLog.m_v, (std::vector<int>{2, 1}));
    EXPECT_TRUE(oFirst.HasTemporaryModifier(&oC));
    EXPECT_FLOAT_EQ(oSecond.GetTemporaryModifierTime(&oA), 0.98f);
    oFirst.ClearTemporaryModifiers();
    oSecond.ClearTemporaryModifiers();
    EXPECT_EQ(oScheduler.GetStepCount(), 0u);
}

TEST(oCEntityModifiersHolder, AHolderDestroyedWithTemporariesLeavesItsStepAndFreesThem)
{
    oSScheduler oScheduler;
    oCEntityFloatModifier oModifier(1.0f);
    oCEntityModifiersHolder oKept;
    oKept.Init(&oScheduler, oSStringRef("Kept"), 0);
    oKept.AddTemporaryModifier(&oModifier, 1.0f);
    {
        oCEntityModifiersHolder oGone;
        oGone.Init(&oScheduler, oSStringRef("Gone"), 0);
        oGone.AddTemporaryModifier(&oModifier, 1.0f);
        oGone.AddTemporaryModifier(&oModifier, 2.0f);
    }
    // The step still runs the kept holder and never the destroyed one
    // (AddressSanitizer reports a use after free, LeakSanitizer the entries).
    EXPECT_TRUE(oScheduler.Run(oFrame(0.5f)));
    EXPECT_FLOAT_EQ(oKept.GetTemporaryModifierTime(&oModifier), 0.5f);
    oKept.ClearTemporaryModifiers();
    EXPECT_EQ(oScheduler.GetStepCount(), 0u);
    {
        oCEntityModifiersHolder oAlone;
        oAlone.Init(&oScheduler, oSStringRef("Alone"), 0);
        oAlone.AddTemporaryModifier(&oModifier, 1.0f);
    }
    EXPECT_EQ(oScheduler.GetStepCount(), 0u);
}

TEST(oCEntityModifiersHolder, AListenerMayRemoveItselfWhileBeingTold)
{
    oCEntityModifiersHolder oHolder;
    struct oSSelfRemover
    {
        oCEntityModifiersHolder* m_pHolder;
        int m_iCalls = 0;
        static void Call(void* a_p, oCEntityModifiersHolder& a_rHolder)
        {
            oSSelfRemover* p = static_cast<oSSelfRemover*>(a_p);
            ++p->m_iCalls;
            a_rHolder.RemoveListener(p, &Call);
        }
    } oRemover{&oHolder};
    oSCounter oAfter;
    oHolder.AddListener(&oRemover, &oSSelfRemover::Call);
    oHolder.AddListener(&oAfter, &oSCounter::Count);
    oCEntityFloatModifier oModifier;
    oHolder.AddPermanentModifier(&oModifier);
    oHolder.AddPermanentModifier(&oModifier);
    EXPECT_EQ(oRemover.m_iCalls, 1);
    EXPECT_EQ(oAfter.m_iCalls, 2);
    EXPECT_EQ(oHolder.GetPermanentCount(), 2u);
}

namespace oModifierListenersTest
{
struct oSListenersWorld;
struct oSToldListener
{
    oSListenersWorld* m_pWorld = nullptr;
    char m_cName = '?';
    std::function<void()> m_fnOnce; // run on its next call, once
    static void Call(void* a_p, oCEntityModifiersHolder&);
};
struct oSListenersWorld
{
    std::unique_ptr<oCEntityModifiersHolder> m_pHolder = std::make_unique<oCEntityModifiersHolder>();
    oSToldListener m_aListeners[4];
    std::string m_sLog;
    oCEntityFloatModifier m_oModifier;
    void Add(int a_i) { m_pHolder->AddListener(&m_aListeners[a_i], &oSToldListener::Call); }
    void Remove(int a_i) { m_pHolder->RemoveListener(&m_aListeners[a_i], &oSToldListener::Call); }
    std::string Change()
    {
        m_sLog.clear();
        if (m_pHolder)
            m_pHolder->AddPermanentModifier(&m_oModifier);
        return m_sLog;
    }
};
void oSToldListener::Call(void* a_p, oCEntityModifiersHolder&)
{
    oSToldListener& r = *static_cast<oSToldListener*>(a_p);
    r.m_pWorld->m_sLog += r.m_cName;
    if (!r.m_fnOnce)
        return;
    const std::function<void()> fn = std::move(r.m_fnOnce);
    r.m_fnOnce = nullptr;
    fn();
}
} // namespace oModifierListenersTest

// The listeners change while they are told: one removed is not told, one
// added waits for the next change, a listener may change the holder again
// (a nested notification, whose removals leave the outer one on track) or
// destroy it (the notification ends there).
TEST(oCEntityModifiersHolder, ListenersMayChangeWhileTheyAreTold)
{
    using namespace oModifierListenersTest;
    struct oSRow
    {
        const char* m_pszWhat;
        int m_iActor;
        std::function<void(oSListenersWorld&)> m_fnAct;
        const char* m_pszFirst;  // the listeners told by the first change, in order
        const char* m_pszSecond; // and by the next
    };
    const oSRow aRows[] = {
        {"removes itself", 0, [](oSListenersWorld& w) { w.Remove(0); }, "123", "23"},
        {"removes the next", 0, [](oSListenersWorld& w) { w.Remove(1); }, "13", "13"},
        {"adds one", 0, [](oSListenersWorld& w) { w.Add(3); }, "123", "1234"},
        {"removes the next and adds it again", 0, [](oSListenersWorld& w) { w.Remove(1); w.Add(1); }, "13", "132"},
        {"changes the holder, whose nested notice removes the first",
         1,
         [](oSListenersWorld& w) {
             w.m_aListeners[2].m_fnOnce = [&w] { w.Remove(0); };
             w.m_pHolder->AddPermanentModifier(&w.m_oModifier);
         },
         "121233", "23"},
        {"destroys the holder", 1, [](oSListenersWorld& w) { w.m_pHolder.reset(); }, "12", ""},
    };
    for (const oSRow& r : aRows)
    {
        SCOPED_TRACE(r.m_pszWhat);
        oSListenersWorld w;
        for (int i = 0; i < 4; ++i)
        {
            w.m_aListeners[i].m_pWorld = &w;
            w.m_aListeners[i].m_cName = char('1' + i);
        }
        for (int i = 0; i < 3; ++i)
            w.Add(i);
        w.m_aListeners[r.m_iActor].m_fnOnce = [&w, &r] { r.m_fnAct(w); };
        EXPECT_EQ(w.Change(), r.m_pszFirst);
        EXPECT_EQ(w.Change(), r.m_pszSecond);
    }
}

// A listener told of an expiry during the countdown removes an entry not
// reached yet, adds one, does both (the new entry may take the removed one's
// storage) or destroys the holder: every entry held at the frame's start
// loses the frame's time once, one removed is passed over, one added waits
// for the next frame, and nothing freed is touched.
TEST(oCEntityModifiersHolder, ACountdownWhoseListenerChangesTheEntriesCountsEachDownOnce)
{
    enum : int
    {
        Gone = -1,
    };
    struct oSRow
    {
        const char* m_pszWhat;
        bool m_bRemoveFirst;
        bool m_bAdd;
        bool m_bDestroy;
        // After one frame of 0.25 s, in hundredths: the first, second and
        // last entries' and the added one's time left (Gone: not held).
        int m_aiLeft[4];
    };
    const oSRow aRows[] = {
        {"nothing", false, false, false, {75, 75, 75, Gone}},
        {"removes the first", true, false, false, {Gone, 75, 75, Gone}},
        {"adds one", false, true, false, {75, 75, 75, 100}},
        {"removes the first and adds one", true, true, false, {Gone, 75, 75, 100}},
        {"destroys the holder", false, false, true, {Gone, Gone, Gone, Gone}},
    };
    for (const oSRow& r : aRows)
    {
        SCOPED_TRACE(r.m_pszWhat);
        oSScheduler oScheduler;
        auto pHolder = std::make_unique<oCEntityModifiersHolder>();
        pHolder->Init(&oScheduler, oSStringRef("Velocity"), 0);
        // Held in this order; the countdown goes from the last: the third
        // expires after the last was counted down, the first two wait.
        oCEntityFloatModifier aModifiers[5];
        pHolder->AddTemporaryModifier(&aModifiers[0], 1.0f);
        pHolder->AddTemporaryModifier(&aModifiers[1], 1.0f);
        pHolder->AddTemporaryModifier(&aModifiers[2], 0.1f);
        pHolder->AddTemporaryModifier(&aModifiers[3], 1.0f);
        struct oSActor
        {
            const oSRow* m_pRow;
            std::unique_ptr<oCEntityModifiersHolder>* m_ppHolder;
            oCEntityFloatModifier* m_pModifiers;
            int m_iCalls = 0;
            static void Call(void* a_p, oCEntityModifiersHolder& a_rHolder)
            {
                oSActor& rActor = *static_cast<oSActor*>(a_p);
                if (rActor.m_iCalls++ != 0)
                    return;
                if (rActor.m_pRow->m_bRemoveFirst)
                    a_rHolder.RemoveTemporaryModifier(&rActor.m_pModifiers[0]);
                if (rActor.m_pRow->m_bAdd)
                    a_rHolder.AddTemporaryModifier(&rActor.m_pModifiers[4], 1.0f);
                if (rActor.m_pRow->m_bDestroy)
                    rActor.m_ppHolder->reset();
            }
        } oActor{&r, &pHolder, aModifiers};
        pHolder->AddListener(&oActor, &oSActor::Call);
        EXPECT_TRUE(oScheduler.Run(oFrame(0.25f)));
        EXPECT_GE(oActor.m_iCalls, 1);
        const int aiEntries[4] = {0, 1, 3, 4};
        for (int i = 0; i < 4; ++i)
        {
            const oCEntityFloatModifier* pModifier = &aModifiers[aiEntries[i]];
            if (r.m_aiLeft[i] == Gone)
            {
                EXPECT_TRUE(!pHolder || !pHolder->HasTemporaryModifier(pModifier)) << "entry " << aiEntries[i];
                continue;
            }
            ASSERT_TRUE(pHolder);
            ASSERT_TRUE(pHolder->HasTemporaryModifier(pModifier)) << "entry " << aiEntries[i];
            EXPECT_EQ(int(std::lround(pHolder->GetTemporaryModifierTime(pModifier) * 100.0f)), r.m_aiLeft[i])
                << "entry " << aiEntries[i];
        }
        if (pHolder)
        {
            EXPECT_FALSE(pHolder->HasTemporaryModifier(&aModifiers[2])) << "the expired one went";
            pHolder->ClearTemporaryModifiers();
        }
        EXPECT_EQ(oScheduler.GetStepCount(), 0u);
    }
}
