#include "Engine/World/Scene/oCGameCallScheduleStep.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <list>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace
{
// The order the queue promises, kept the plain way: a list sorted by due
// time where each new entry goes before the first one due at the same time
// or later.
struct oSQueueModel
{
    struct oSEntry
    {
        float m_fDue;
        int m_iTag;
    };
    void Queue(float a_fDue, int a_iTag)
    {
        auto it = m_lEntries.begin();
        while (it != m_lEntries.end() && it->m_fDue < a_fDue)
            ++it;
        m_lEntries.insert(it, oSEntry{a_fDue, a_iTag});
    }
    void Remove(int a_iTag) { m_lEntries.remove_if([a_iTag](const oSEntry& r) { return r.m_iTag == a_iTag; }); }
    // Takes out the entry due at or before a_fNow that runs next.
    bool TakeDue(float a_fNow, int& a_riTag)
    {
        if (m_lEntries.empty() || m_lEntries.front().m_fDue > a_fNow)
            return false;
        a_riTag = m_lEntries.front().m_iTag;
        m_lEntries.pop_front();
        return true;
    }
    std::list<oSEntry> m_lEntries;
};

constexpr int kRequeuedTag = 100000;

struct oSStepRun
{
    oCGameCallScheduleStep* m_pStep = nullptr;
    std::vector<int> m_viRan;
    // Each call run with an argument byte of 1 queues tag + kRequeuedTag due at
    // m_fRequeueDue, as a running call that fires a signal does.
    float m_fRequeueDue = 0.0f;
};

oSStepRun s_oStepRun;

void oStepTestInvoke(void* a_pCall, const void* a_pArgs)
{
    const int iTag = int(reinterpret_cast<std::intptr_t>(a_pCall));
    s_oStepRun.m_viRan.push_back(iTag);
    std::uint8_t u8Requeue = 0;
    std::memcpy(&u8Requeue, a_pArgs, 1);
    if (u8Requeue == 1)
        s_oStepRun.m_pStep->Queue(s_oStepRun.m_fRequeueDue, &oStepTestInvoke,
                                  reinterpret_cast<void*>(std::intptr_t(iTag + kRequeuedTag)));
}

void* oStepTestCall(int a_iTag)
{
    return reinterpret_cast<void*>(std::intptr_t(a_iTag));
}

// A small deterministic sequence of pseudo-random numbers.
std::uint32_t oStepTestNext(std::uint32_t& a_ruState)
{
    a_ruState = a_ruState * 1664525u + 1013904223u;
    return a_ruState >> 8;
}
} // namespace

TEST(oCGameCallScheduleStep, RunsInTheOrderOfTheSortedListForEveryMixOfDueTimes)
{
    struct oSCase
    {
        const char* m_pName;
        std::vector<float> m_vfDues; // tags 0, 1, 2... in queueing order
        float m_fNow;
        std::vector<int> m_viExpected;
    };
    const oSCase aCases[] = {
        {"equal due times: newest first", {1.0f, 1.0f, 1.0f}, 1.0f, {2, 1, 0}},
        {"falling due times", {3.0f, 2.0f, 1.0f}, 5.0f, {2, 1, 0}},
        {"rising due times", {1.0f, 2.0f, 3.0f}, 5.0f, {0, 1, 2}},
        {"a later entry between two earlier ones", {1.0f, 1.0f, 2.0f, 1.0f, 0.5f}, 5.0f, {4, 3, 1, 0, 2}},
        {"only what is due runs", {2.0f, 1.0f, 3.0f, 1.0f}, 2.0f, {3, 1, 0}},
        {"an earlier entry after later ones", {2.0f, 2.0f, 0.0f, 2.0f}, 2.0f, {2, 3, 1, 0}},
        {"minus infinity runs first", {0.0f, -std::numeric_limits<float>::infinity(), 0.0f}, 0.0f, {1, 2, 0}},
    };
    for (const oSCase& rCase : aCases)
    {
        oCGameCallScheduleStep oStep;
        s_oStepRun = {&oStep, {}, 0.0f};
        for (std::size_t i = 0; i < rCase.m_vfDues.size(); ++i)
            EXPECT_TRUE(oStep.Queue(rCase.m_vfDues[i], &oStepTestInvoke, oStepTestCall(int(i))));
        EXPECT_EQ(oStep.GetQueuedCount(), rCase.m_vfDues.size()) << rCase.m_pName;
        oStep.Run(oSTime{0.0f, rCase.m_fNow});
        EXPECT_EQ(s_oStepRun.m_viRan, rCase.m_viExpected) << rCase.m_pName;
        EXPECT_EQ(oStep.GetQueuedCount(), rCase.m_vfDues.size() - rCase.m_viExpected.size()) << rCase.m_pName;
    }
}

// Frames of firings at many due times, removals and calls that queue more
// calls while the step runs, checked entry by entry against the sorted list.
TEST(oCGameCallScheduleStep, LongMixedRunsMatchTheSortedList)
{
    struct oSCase
    {
        const char* m_pName;
        std::uint32_t m_uDueSpread; // due times in steps of 0.25 s from now on
        std::uint32_t m_uZeroDelayShare; // out of 8 entries, due now
        bool m_bRequeue;
    };
    const oSCase aCases[] = {
        {"all due now", 1, 8, false},
        {"a few due times", 3, 4, false},
        {"many due times", 40, 1, false},
        {"calls queue calls due now", 8, 4, true},
        {"calls queue calls due later", 8, 0, true},
    };
    for (const oSCase& rCase : aCases)
    {
        oCGameCallScheduleStep oStep;
        oSQueueModel oModel;
        s_oStepRun = {&oStep, {}, 0.0f};
        std::uint32_t uRandom = 12345u;
        int iNextTag = 0;
        float fNow = 0.0f;
        std::vector<int> viExpected;
        for (int iFrame = 0; iFrame < 60; ++iFrame)
        {
            const std::uint32_t uFirings = oStepTestNext(uRandom) % 40u;
            for (std::uint32_t i = 0; i < uFirings; ++i)
            {
                const bool bNow = oStepTestNext(uRandom) % 8u < rCase.m_uZeroDelayShare;
                const float fDue = fNow + (bNow ? 0.0f : float(oStepTestNext(uRandom) % rCase.m_uDueSpread) * 0.25f);
                const std::uint8_t u8Requeue = rCase.m_bRequeue && oStepTestNext(uRandom) % 4u == 0 ? 1 : 0;
                ASSERT_TRUE(oStep.Queue(fDue, &oStepTestInvoke, oStepTestCall(iNextTag), &u8Requeue, 1));
                oModel.Queue(fDue, u8Requeue ? -iNextTag - 1 : iNextTag);
                ++iNextTag;
            }
            if (iNextTag > 0 && oStepTestNext(uRandom) % 3u == 0)
            {
                const int iGone = int(oStepTestNext(uRandom) % std::uint32_t(iNextTag));
                oStep.RemoveCallsOf(oStepTestCall(iGone));
                oModel.Remove(iGone);
                oModel.Remove(-iGone - 1);
            }
            ASSERT_EQ(oStep.GetQueuedCount(), oModel.m_lEntries.size()) << rCase.m_pName;
            if (!oModel.m_lEntries.empty())
            {
                ASSERT_EQ(oStep.GetNextDue(), oModel.m_lEntries.front().m_fDue) << rCase.m_pName;
            }
            fNow += 0.25f;
            s_oStepRun.m_fRequeueDue = rCase.m_uZeroDelayShare ? fNow : fNow + 0.5f;
            int iTag = 0;
            while (oModel.TakeDue(fNow, iTag))
            {
                if (iTag < 0)
                {
                    // A requeueing call: its new entry joins the list now.
                    iTag = -iTag - 1;
                    oModel.Queue(s_oStepRun.m_fRequeueDue, iTag + kRequeuedTag);
                }
                viExpected.push_back(iTag);
            }
            oStep.Run(oSTime{0.25f, fNow});
            ASSERT_EQ(s_oStepRun.m_viRan, viExpected) << rCase.m_pName << ", frame " << iFrame;
        }
    }
}

namespace
{
enum class eStepCallAct
{
    Nothing,
    RemoveOther,
    QueueOne,
    RebuildStep,
    DestroyStep,
};

// The step in storage of its own on the heap; the call tagged 1 acts once.
struct oSHostileStep
{
    eStepCallAct m_eAct = eStepCallAct::Nothing;
    std::unique_ptr<std::optional<oCGameCallScheduleStep>> m_pStep;
    std::vector<int> m_viRan;

    oCGameCallScheduleStep& Step() { return **m_pStep; }
};

oSHostileStep* s_pHostileStep = nullptr;

void oHostileStepInvoke(void* a_pCall, const void*)
{
    oSHostileStep& rScene = *s_pHostileStep;
    const int iTag = int(reinterpret_cast<std::intptr_t>(a_pCall));
    rScene.m_viRan.push_back(iTag);
    if (iTag != 1)
        return;
    switch (std::exchange(rScene.m_eAct, eStepCallAct::Nothing))
    {
    case eStepCallAct::Nothing: break;
    case eStepCallAct::RemoveOther: rScene.Step().RemoveCallsOf(oStepTestCall(3)); break;
    case eStepCallAct::QueueOne: rScene.Step().Queue(0.0f, &oHostileStepInvoke, oStepTestCall(5)); break;
    case eStepCallAct::RebuildStep:
        rScene.m_pStep->reset();
        rScene.m_pStep->emplace();
        rScene.Step().Queue(0.0f, &oHostileStepInvoke, oStepTestCall(6));
        break;
    case eStepCallAct::DestroyStep: rScene.m_pStep.reset(); break;
    }
}
} // namespace

// A call that changes the queue or destroys the step (as one that ends the
// scene does): the run goes on over what is queued, and reads nothing of a
// step that went, also when another was built in its storage.
TEST(oCGameCallScheduleStep, ACallChangingTheQueueOrDestroyingTheStepKeepsTheRunOnTrack)
{
    struct oSCase
    {
        const char* m_pName;
        eStepCallAct m_eAct;
        std::vector<int> m_viRan;
        std::vector<int> m_viNext; // by a run after it, of the step that stands
    };
    const oSCase aCases[] = {
        {"nothing", eStepCallAct::Nothing, {1, 2, 3}, {}},
        {"remove another call's entries", eStepCallAct::RemoveOther, {1, 2}, {}},
        {"queue one", eStepCallAct::QueueOne, {1, 5, 2, 3}, {}},
        {"rebuild the step in place", eStepCallAct::RebuildStep, {1}, {6}},
        {"destroy the step", eStepCallAct::DestroyStep, {1}, {}},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oSHostileStep oScene;
        s_pHostileStep = &oScene;
        oScene.m_eAct = rCase.m_eAct;
        oScene.m_pStep = std::make_unique<std::optional<oCGameCallScheduleStep>>();
        oScene.m_pStep->emplace();
        for (int iTag : {3, 2, 1}) // each goes before the others due at the same time
            EXPECT_TRUE(oScene.Step().Queue(0.0f, &oHostileStepInvoke, oStepTestCall(iTag)));
        oScene.Step().Run(oSTime{0.0f, 0.0f});
        EXPECT_EQ(oScene.m_viRan, rCase.m_viRan);
        oScene.m_viRan.clear();
        if (oScene.m_pStep)
        {
            oScene.Step().Run(oSTime{0.0f, 0.0f});
            EXPECT_EQ(oScene.Step().GetQueuedCount(), 0u);
        }
        EXPECT_EQ(oScene.m_viRan, rCase.m_viNext);
        s_pHostileStep = nullptr;
    }
}
