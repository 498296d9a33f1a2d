#include "Engine/Cinematics/oCCinematic.h"

#include "Engine/Cinematics/oCBasicFloatRampCineBloc.h"
#include "Engine/Cinematics/oIInstantCineBloc.h"
#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Memory/oMemoryManager.h"
#include "Common/Reflection/oMetaClassGlue.h"
#include "Common/Files/ObjectFileTestHelpers.h"
#include "Engine/Cinematics/oCineHandlerBloc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <functional>
#include <string>
#include <vector>

namespace oCineTimelineTest
{
using oCineHandlerTest::NewTimelineBloc;
using oCineHandlerTest::oCHandlerBloc;

class oCInstantTestBloc : public oIInstantCineBloc
{
public:
    explicit oCInstantTestBloc(std::vector<std::string>& a_rvLog) : m_rvLog(a_rvLog) { m_sBlocName = "I"; }
    void Start(const oSCineBlocTime& a_rTime) override
    {
        oICineBloc::Start(a_rTime);
        Log("start", a_rTime);
    }
    void Update(const oSCineBlocTime& a_rTime) override { Log("update", a_rTime); }
    void Stop(const oSCineBlocTime& a_rTime) override
    {
        oICineBloc::Stop(a_rTime);
        m_rvLog.push_back("I stop");
    }

private:
    void Log(const char* a_pszWhat, const oSCineBlocTime& a_rTime)
    {
        m_rvLog.push_back(std::string("I ") + a_pszWhat + " " + std::to_string(a_rTime.m_fLocalTime));
    }
    std::vector<std::string>& m_rvLog;
};

// The text of a cinematic holding one ramp bloc (start 1.5, row 3, named
// "N", disabled), its bloc class stored as a_sClass of version 1.a_uMinor
// with only the fields that version holds.
std::string BlocText(std::uint32_t a_uMinor, bool a_bCooked, bool a_bEnabled, bool a_bName, bool a_bRow,
                     const std::string& a_sClass = "oICineBloc")
{
    oCCinematic oCine;
    auto* pBloc = oTCreateSerializable<oCBasicFloatRampCineBloc>();
    pBloc->m_fStartTime = 1.5f;
    pBloc->m_uTrack = 3;
    pBloc->m_sBlocName = "N";
    pBloc->m_bEnabled = false;
    oCine.AddBloc(pBloc);
    std::string sText = oSaveText(&oCine, "Object", a_bCooked);
    const std::string sId = "[" + std::to_string(oICineBloc::ClassId) + "](1.";
    sText = oReplaceFirst(sText, "oICineBloc" + sId + "4)", a_sClass + sId + std::to_string(a_uMinor) + ")");
    const std::string sFields = "f|(null)=1.5\nb|(null)=0\ns|(null)=N\nu|(null)=3\n";
    std::string sKept = "f|(null)=1.5\n";
    if (a_bEnabled)
        sKept += "b|(null)=0\n";
    if (a_bName)
        sKept += "s|(null)=N\n";
    if (a_bRow)
        sKept += "u|(null)=3\n";
    return oReplaceFirst(sText, sFields, sKept);
}

// Runs one advance of a_fDelta and answers the log it made.
std::vector<std::string> Advance(oCCinematic& a_rCine, std::vector<std::string>& a_rvLog, float a_fDelta)
{
    a_rvLog.clear();
    a_rCine.GetPlayer().Update(a_fDelta);
    return a_rvLog;
}

// A ramp bloc whose read runs the test's hook (a bloc's own code, run while
// a cinematic is copied: it may change either cinematic).
class oCCopyHookBloc : public oCBasicFloatRampCineBloc
{
    oMETA_CLASS_DECLARE(oCCopyHookBloc);

public:
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass*) {}
    bool Serialize(oISerializer& a_rSerializer) override
    {
        const bool bRead = oCBasicFloatRampCineBloc::Serialize(a_rSerializer);
        if (!a_rSerializer.IsWriting() && s_fnOnRead)
        {
            const std::function<void(oCCopyHookBloc&)> fn = s_fnOnRead;
            fn(*this);
        }
        return bRead;
    }
    static inline std::function<void(oCCopyHookBloc&)> s_fnOnRead;
};

oCCopyHookBloc* NewCopyHookBloc(const char* a_pName)
{
    auto* pBloc = oTCreateSerializable<oCCopyHookBloc>();
    pBloc->m_sBlocName = a_pName;
    return pBloc;
}
} // namespace oCineTimelineTest

oMETA_CLASS_DEFINE_CONCRETE(oCineTimelineTest::oCCopyHookBloc, 0x7E5C3310, oCBasicFloatRampCineBloc,
                            oEMetaRoute::Virtual)

using namespace oCineTimelineTest;

// Which fields a stored bloc holds by its version and the cooked flag: the
// enabled flag from 1.1, the name from 1.4 (1.2 and 1.3 only when not
// cooked), the row from 1.3. Fields a file does not hold keep their
// defaults (enabled, no name, row 0).
TEST(oICineBloc, StoredVersionsHoldTheirFields)
{
    const struct
    {
        std::uint32_t m_uMinor;
        bool m_bCooked;
        bool m_bEnabled, m_bName, m_bRow;
    } aCases[] = {
        {0, false, false, false, false}, {1, false, true, false, false}, {2, false, true, true, false},
        {2, true, true, false, false},   {3, false, true, true, true},   {3, true, true, false, true},
        {4, false, true, true, true},    {4, true, true, true, true},
    };
    for (const auto& r : aCases)
    {
        SCOPED_TRACE(testing::Message() << "1." << r.m_uMinor << (r.m_bCooked ? " cooked" : ""));
        oCCinematic oLoaded;
        ASSERT_TRUE(oLoadTextBothForms(BlocText(r.m_uMinor, r.m_bCooked, r.m_bEnabled, r.m_bName, r.m_bRow), &oLoaded));
        ASSERT_EQ(oLoaded.GetBlocs().Count(), 1u);
        const oICineBloc& rBloc = *oLoaded.GetBlocs()[0];
        EXPECT_FLOAT_EQ(rBloc.m_fStartTime, 1.5f);
        EXPECT_EQ(rBloc.m_bEnabled, !r.m_bEnabled);
        EXPECT_STREQ(rBloc.m_sBlocName.GetText(), r.m_bName ? "N" : "");
        EXPECT_EQ(rBloc.m_uTrack, r.m_bRow ? 3u : 0u);
        EXPECT_EQ(rBloc.m_pCinematic, &oLoaded);
        EXPECT_FALSE(rBloc.IsRegistered() || rBloc.IsRunning());
    }
    // A file cut inside the bloc fails, keeping what it read.
    oCCinematic oCut;
    const std::string sWhole = BlocText(4, false, true, true, true);
    EXPECT_FALSE(oLoadText(oReplaceFirst(sWhole, "u|(null)=3\n", ""), &oCut));
}

// The class's first name: "oCCineBloc" of version 1.0 loads as the bloc
// class (a 1.0 bloc holds its start time only); of any other version it is
// not known.
TEST(oICineBloc, TheFirstClassNameLoadsOnlyAtItsFirstVersion)
{
    oCCinematic oOld;
    ASSERT_TRUE(oLoadText(BlocText(0, false, false, false, false, "oCCineBloc"), &oOld));
    ASSERT_EQ(oOld.GetBlocs().Count(), 1u);
    EXPECT_FLOAT_EQ(oOld.GetBlocs()[0]->m_fStartTime, 1.5f);
    EXPECT_TRUE(oOld.GetBlocs()[0]->m_bEnabled);
    oCCinematic oNewer;
    EXPECT_FALSE(oLoadText(BlocText(1, false, true, false, false, "oCCineBloc"), &oNewer));
}

TEST(oICineBloc, InstantBlocsEndWhereTheyStartAndPlayOnce)
{
    std::vector<std::string> vLog;
    oCCinematic oCine;
    oCine.SetDuration(4.0f);
    auto* pInstant = NewTimelineBloc<oCInstantTestBloc>(vLog);
    pInstant->m_fStartTime = 1.0f;
    oCine.AddBloc(pInstant);
    EXPECT_FALSE(pInstant->HasDuration());
    EXPECT_EQ(pInstant->GetEndTime(), pInstant->m_fStartTime);
    EXPECT_EQ(pInstant->GetClassId(), oICineBloc::ClassId);
    oCine.GetPlayer().Play(0.0f, false);
    EXPECT_TRUE(Advance(oCine, vLog, 0.5f).empty());
    // Landing on it starts it (local time 0); the next advance updates it
    // once more and stops it.
    EXPECT_EQ(Advance(oCine, vLog, 0.5f), (std::vector<std::string>{"I start 0.000000", "I update 0.000000"}));
    EXPECT_EQ(Advance(oCine, vLog, 0.5f), (std::vector<std::string>{"I update 0.000000", "I stop"}));
    // Passed over in one advance: started, updated and stopped in it.
    oCine.GetPlayer().Play(0.5f, false);
    EXPECT_EQ(Advance(oCine, vLog, 1.0f),
              (std::vector<std::string>{"I start 0.000000", "I update 0.000000", "I stop"}));
    EXPECT_TRUE(oCine.GetPlayer().Reset());
}

TEST(oICineBloc, EditorTextsAndClassList)
{
    oCCinematic oCine;
    auto* pRamp = oTCreateSerializable<oCBasicFloatRampCineBloc>();
    oCine.AddBloc(pRamp);
    oCString sText;
    pRamp->GetTimelineText(sText);
    EXPECT_STREQ(sText.GetText(), pRamp->GetMetaClass()->GetDisplayNameText()) << "without a name, the label";
    pRamp->m_sBlocName = "Fade";
    pRamp->GetTimelineText(sText);
    EXPECT_STREQ(sText.GetText(), "Fade");
    oCString sId("Bloc ");
    pRamp->AppendIdText(sId);
    EXPECT_STREQ(sId.GetText(), "Bloc oCBasicFloatRampCineBloc 'Fade'");
    EXPECT_TRUE(oICineBloc::IsCineBloc(pRamp));
    EXPECT_FALSE(oICineBloc::IsCineBloc(&oCine));
    EXPECT_FALSE(oICineBloc::IsCineBloc(nullptr));

    EXPECT_EQ(oCine.GetUiRootWindow(), nullptr) << "no scene, no desktop";

    oCTVector<oIMetaClass*> vClasses;
    oCCinematic::ListBlocClasses(vClasses);
    EXPECT_FALSE(vClasses.Find(oICineBloc::GetStaticMetaClass()));
    EXPECT_TRUE(vClasses.Find(oIDurationCineBloc::GetStaticMetaClass())) << "abstract kinds are listed";
    EXPECT_TRUE(vClasses.Find(oCBasicFloatRampCineBloc::GetStaticMetaClass()));
}

TEST(oCCinematic, RowsOrderTheBlocsStablyAndMoveWithinBounds)
{
    oCCinematic oCine;
    EXPECT_EQ(oCine.GetMaxTrack(), 0u);
    std::vector<oCBasicFloatRampCineBloc*> vp;
    // Added in an order the sort must keep among equals: (row, start) of
    // each, names in the order added.
    const struct
    {
        std::uint32_t m_uRow;
        float m_fStart;
        const char* m_pszName;
    } aBlocs[] = {{1, 0.0f, "b1"}, {0, 2.0f, "a2"}, {1, 0.0f, "b2"}, {0, 2.0f, "a3"}, {0, 1.0f, "a1"}, {1, 0.0f, "b3"}};
    for (const auto& r : aBlocs)
    {
        auto* p = oTCreateSerializable<oCBasicFloatRampCineBloc>();
        p->m_uTrack = r.m_uRow;
        p->m_fStartTime = r.m_fStart;
        p->m_sBlocName = r.m_pszName;
        oCine.AddBloc(p);
        vp.push_back(p);
    }
    auto Names = [&] {
        std::string s;
        for (const oICineBloc* p : oCine.GetBlocs())
            s += std::string(p->m_sBlocName.GetText()) + " ";
        return s;
    };
    oCine.SortBlocs();
    EXPECT_EQ(Names(), "a1 a2 a3 b1 b2 b3 ");
    // Saved and loaded, the order stays.
    oCCinematic oLoaded;
    ASSERT_TRUE(oLoadText(oSaveText(&oCine), &oLoaded));
    std::string sLoaded;
    for (const oICineBloc* p : oLoaded.GetBlocs())
        sLoaded += std::string(p->m_sBlocName.GetText()) + " ";
    EXPECT_EQ(sLoaded, "a1 a2 a3 b1 b2 b3 ");
    EXPECT_EQ(oCine.GetMaxTrack(), 1u);
    EXPECT_EQ(oCine.CountBlocsOfClass(oCBasicFloatRampCineBloc::ClassId), 6u);
    EXPECT_EQ(oCine.CountBlocsOfClass(oIDurationCineBloc::ClassId), 0u);
    oCine.MoveBlocUp(vp[1]); // a2: row 0 stays
    EXPECT_EQ(vp[1]->m_uTrack, 0u);
    EXPECT_EQ(Names(), "a1 a2 a3 b1 b2 b3 ");
    oCine.MoveBlocDown(vp[4]); // a1 to row 1, start 1 after the b's at 0
    EXPECT_EQ(Names(), "a2 a3 b1 b2 b3 a1 ");
    oCine.MoveBlocUp(vp[2]); // b2 to row 0, start 0 first
    EXPECT_EQ(Names(), "b2 a2 a3 b1 b3 a1 ");
    EXPECT_EQ(oCine.GetMaxTrack(), 1u);
}

// A bloc whose stored form does not load back is left out of a copy (said
// on stderr), which holds no empty slot; the others are cloned in order.
TEST(oCCinematic, ACopyLeavesOutABlocThatDoesNotClone)
{
    std::vector<std::string> vLog;
    oCCinematic oSource;
    oSource.AddBloc(oTCreateSerializable<oCBasicFloatRampCineBloc>());
    // A bloc of a class the registry does not know cannot be written and
    // read back.
    oSource.AddBloc(NewTimelineBloc<oCHandlerBloc>(vLog, "unknown", 0.0f, 1.0f));
    auto* pLast = oTCreateSerializable<oCBasicFloatRampCineBloc>();
    pLast->m_fStartTime = 2.0f;
    oSource.AddBloc(pLast);
    oCCinematic oCopy;
    testing::internal::CaptureStderr();
    oCopy.CopyFrom(oSource);
    const std::string sSaid = testing::internal::GetCapturedStderr();
    // The bloc left out is said, once.
    const std::size_t uSaid = sSaid.find("Cinematic: a bloc cannot be copied; the copy is without it");
    EXPECT_NE(uSaid, std::string::npos) << sSaid;
    EXPECT_EQ(sSaid.find("Cinematic: a bloc cannot be copied", uSaid + 1), std::string::npos) << sSaid;
    ASSERT_EQ(oCopy.GetBlocs().Count(), 2u);
    for (const oICineBloc* p : oCopy.GetBlocs())
    {
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->m_pCinematic, &oCopy);
    }
    EXPECT_FLOAT_EQ(oCopy.GetBlocs()[1]->m_fStartTime, 2.0f);
    oCopy.SortBlocs();
    oCopy.GetPlayer().Play(0.0f, false, true);
    oCopy.GetPlayer().Update(3.0f);
    EXPECT_TRUE(oCopy.GetPlayer().Reset());
}

// Unregistering stops what still runs, before any bloc unregisters.
TEST(oCCinematic, UnregisteringStopsTheRunningBlocsFirst)
{
    std::vector<std::string> vLog;
    oCCinematic oCine;
    oCine.AddBloc(NewTimelineBloc<oCHandlerBloc>(vLog, "A", 0.0f, 2.0f));
    oCine.AddBloc(NewTimelineBloc<oCHandlerBloc>(vLog, "B", 0.0f, 2.0f));
    oCine.AddBloc(NewTimelineBloc<oCHandlerBloc>(vLog, "C", 3.0f, 1.0f));
    oCine.RegisterAll();
    oCine.GetPlayer().Play(0.0f, false, true);
    vLog.clear();
    oCine.UnregisterAll();
    EXPECT_EQ(vLog, (std::vector<std::string>{"A stop", "B stop", "A unregister", "B unregister", "C unregister"}));
    for (const oICineBloc* p : oCine.GetBlocs())
        EXPECT_FALSE(p->IsRunning() || p->IsRegistered());
    vLog.clear();
    oCine.UnregisterAll();
    EXPECT_TRUE(vLog.empty()) << "once";
}

// Blocs that change the cinematic from their calls: removing themselves,
// the next or the previous bloc, adding one, stopping or restarting the
// player, or destroying the cinematic. Removed blocs are not called again,
// added ones wait for the next advance, and nothing freed is touched
// (AddressSanitizer watches).
TEST(oCCinematicPlayer, BlocsThatChangeTheCinematicFromTheirCalls)
{
    enum class oEAction
    {
        RemoveSelf,
        RemoveNext,
        RemovePrevious,
        Add,
        RebuildNextInPlace,
        Reset,
        Restart,
        DestroyCinematic,
        SkipFromInside,
    };
    const struct
    {
        oEAction m_eAction;
        const char* m_pszWhen; // the call of bloc B that acts
        std::vector<std::string> m_vExpected;
    } aCases[] = {
        {oEAction::RemoveSelf, "start", {"A start", "A update", "B start", "B stop", "B unregister", "C start", "C update"}},
        {oEAction::RemoveNext, "start", {"A start", "A update", "B start", "C unregister", "B update"}},
        {oEAction::RemovePrevious,
         "update",
         {"A start", "A update", "B start", "B update", "A stop", "A unregister", "C start", "C update"}},
        {oEAction::Add, "start", {"A start", "A update", "B start", "B update", "C start", "C update"}},
        // C taken out and a new bloc built in its storage: the new one waits
        // for the next advance like any added bloc.
        {oEAction::RebuildNextInPlace, "start", {"A start", "A update", "B start", "C unregister", "B update"}},
        {oEAction::Reset, "update", {"A start", "A update", "B start", "B update", "A stop", "B stop"}},
        {oEAction::Restart, "start", {"A start", "A update", "B start", "A stop", "B stop"}},
        {oEAction::DestroyCinematic, "start", {"A start", "A update", "B start"}},
        {oEAction::SkipFromInside,
         "start",
         {"A start", "A update", "B start", "B update", "C start", "C update", "A update", "B update", "C update"}},
    };
    for (const auto& r : aCases)
    {
        SCOPED_TRACE(static_cast<int>(r.m_eAction));
        std::vector<std::string> vLog;
        auto* pCine = new (oAlignedMalloc(sizeof(oCCinematic), 16)) oCCinematic;
        pCine->SetDuration(10.0f);
        auto* pA = NewTimelineBloc<oCHandlerBloc>(vLog, "A", 0.0f, 5.0f);
        auto* pB = NewTimelineBloc<oCHandlerBloc>(vLog, "B", 0.0f, 5.0f);
        auto* pC = NewTimelineBloc<oCHandlerBloc>(vLog, "C", 0.0f, 5.0f);
        pB->m_uTrack = 1;
        pC->m_uTrack = 2;
        pCine->AddBloc(pA);
        pCine->AddBloc(pB);
        pCine->AddBloc(pC);
        bool bDone = false;
        bool bDestroyed = false;
        oCHandlerBloc* pAdded = nullptr;
        pB->m_fnHandler = [&](oCHandlerBloc& a_rSelf, const char* a_pszWhat) {
            if (bDone || std::string(a_pszWhat) != r.m_pszWhen)
                return;
            bDone = true;
            switch (r.m_eAction)
            {
                case oEAction::RemoveSelf:
                    EXPECT_TRUE(pCine->RemoveBloc(&a_rSelf));
                    oDestroySerializable(&a_rSelf);
                    break;
                case oEAction::RemoveNext:
                    EXPECT_TRUE(pCine->RemoveBloc(pC));
                    oDestroySerializable(pC);
                    pC = nullptr;
                    break;
                case oEAction::RemovePrevious:
                    EXPECT_TRUE(pCine->RemoveBloc(pA));
                    oDestroySerializable(pA);
                    pA = nullptr;
                    break;
                case oEAction::Add:
                    pAdded = NewTimelineBloc<oCHandlerBloc>(vLog, "D", 0.0f, 5.0f);
                    pCine->AddBloc(pAdded);
                    break;
                case oEAction::RebuildNextInPlace:
                    EXPECT_TRUE(pCine->RemoveBloc(pC));
                    pC->~oCHandlerBloc();
                    pAdded = new (pC) oCHandlerBloc(vLog, "D", 0.0f, 5.0f);
                    pAdded->m_uTrack = 2;
                    pCine->AddBloc(pAdded);
                    pC = nullptr;
                    break;
                case oEAction::Reset:
                    (void)pCine->GetPlayer().Reset();
                    break;
                case oEAction::Restart:
                    pCine->GetPlayer().Play(4.0f, false);
                    break;
                case oEAction::DestroyCinematic:
                    pCine->~oCCinematic();
                    oAlignedFree(pCine);
                    bDestroyed = true;
                    break;
                case oEAction::SkipFromInside:
                    pCine->GetPlayer().SkipTo(1.0f);
                    break;
            }
        };
        pCine->GetPlayer().Play(0.0f, false);
        pCine->GetPlayer().Update(0.5f);
        EXPECT_EQ(vLog, r.m_vExpected);
        if (bDestroyed)
            continue;
        if (pAdded)
        {
            // The added bloc joins at the next advance.
            vLog.clear();
            pCine->GetPlayer().Update(0.1f);
            EXPECT_NE(std::find(vLog.begin(), vLog.end(), "D start"), vLog.end());
        }
        EXPECT_TRUE(pCine->GetPlayer().Reset());
        pCine->~oCCinematic();
        oAlignedFree(pCine);
    }
}

// A start time that is not a number plays from 0; an infinite one stands
// at the end: a looping player's advance ends either way (found by the
// cinematics fuzzer: a looping play at NaN advanced for ever).
TEST(oCCinematicPlayer, PlayTimesThatAreNotNumbersEndTheAdvance)
{
    const float afTimes[] = {std::nanf(""), std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(), 1e38f};
    for (float fTime : afTimes)
    {
        SCOPED_TRACE(fTime);
        oCCinematic oCine;
        oCine.SetDuration(6.5f);
        oCine.GetPlayer().Play(fTime, true, true);
        oCine.GetPlayer().Update(0.5f);
        EXPECT_TRUE(std::isfinite(oCine.GetPlayer().GetTime()));
        EXPECT_TRUE(oCine.GetPlayer().IsPlaying());
    }
}

// The cinematic's own versions: 1.0 holds the blocs alone (5 s, flag
// off), 1.1 adds the duration, 1.2 the flag.
TEST(oCCinematic, StoredVersionsHoldTheirFields)
{
    oCCinematic oSaved;
    oSaved.SetDuration(3.0f);
    oSaved.m_bFlag = true;
    oSaved.AddBloc(oTCreateSerializable<oCBasicFloatRampCineBloc>());
    const std::string sText = oSaveText(&oSaved);
    const std::string sId = "oCCinematic[" + std::to_string(oCCinematic::ClassId) + "](1.";
    const std::string sTail = "f|(null)=3\nb|(null)=1\n}\n";
    const struct
    {
        std::uint32_t m_uMinor;
        std::string m_sTail;
        float m_fDuration;
        bool m_bFlag;
    } aCases[] = {{0, "}\n", 5.0f, false}, {1, "f|(null)=3\n}\n", 3.0f, false}, {2, sTail, 3.0f, true}};
    for (const auto& r : aCases)
    {
        SCOPED_TRACE(r.m_uMinor);
        std::string s = oReplaceFirst(sText, sId + "2)", sId + std::to_string(r.m_uMinor) + ")");
        s = oReplaceFirst(s, sTail, r.m_sTail);
        oCCinematic oLoaded;
        ASSERT_TRUE(oLoadTextBothForms(s, &oLoaded));
        EXPECT_EQ(oLoaded.GetBlocs().Count(), 1u);
        EXPECT_FLOAT_EQ(oLoaded.GetDuration(), r.m_fDuration);
        EXPECT_EQ(oLoaded.m_bFlag, r.m_bFlag);
    }
}

// A bloc taken out whose stop takes itself out and frees itself (its own
// removal, nested): the outer removal touches it no more and answers false
// (found by the cinematics fuzzer).
TEST(oCCinematic, ARemovalWhoseStopRemovesTheBlocFirst)
{
    std::vector<std::string> vLog;
    oCCinematic oCine;
    auto* pBloc = NewTimelineBloc<oCHandlerBloc>(vLog, "A", 0.0f, 2.0f);
    oCine.AddBloc(pBloc);
    oCine.AddBloc(NewTimelineBloc<oCHandlerBloc>(vLog, "B", 0.0f, 2.0f));
    pBloc->m_fnHandler = [&](oCHandlerBloc& a_rSelf, const char* a_pszWhat) {
        if (std::string(a_pszWhat) != "stop")
            return;
        a_rSelf.m_fnHandler = nullptr;
        EXPECT_TRUE(oCine.RemoveBloc(&a_rSelf));
        oDestroySerializable(&a_rSelf);
    };
    oCine.GetPlayer().Play(0.0f, false, true);
    EXPECT_FALSE(oCine.RemoveBloc(pBloc));
    ASSERT_EQ(oCine.GetBlocs().Count(), 1u);
    EXPECT_STREQ(oCine.GetBlocs()[0]->m_sBlocName.GetText(), "B");
    EXPECT_TRUE(oCine.GetPlayer().Reset());
}

// A skip whose handler stops a bloc the skip has still to bring to its end
// (here by setting the time, which stops what the new time lies outside
// of): that bloc is driven no more while stopped (found by the cinematics
// fuzzer: it was updated after its stop).
TEST(oCCinematicPlayer, ASkipDrivesNoBlocAHandlerStopped)
{
    std::vector<std::string> vLog;
    oCCinematic oCine;
    oCine.SetDuration(10.0f);
    auto* pA = NewTimelineBloc<oCHandlerBloc>(vLog, "A", 0.0f, 5.0f);
    auto* pB = NewTimelineBloc<oCHandlerBloc>(vLog, "B", 0.0f, 5.0f);
    pB->m_uTrack = 1;
    oCine.AddBloc(pA);
    oCine.AddBloc(pB);
    bool bDone = false;
    pA->m_fnHandler = [&](oCHandlerBloc&, const char* a_pszWhat) {
        if (bDone || std::string(a_pszWhat) != "update" || !oCine.GetPlayer().IsSkipPending())
            return;
        bDone = true;
    };
    oCine.GetPlayer().Play(0.0f, false, true);
    pA->m_fnHandler = [&](oCHandlerBloc&, const char* a_pszWhat) {
        if (bDone || std::string(a_pszWhat) != "update")
            return;
        bDone = true;
        oCine.GetPlayer().SetTime(7.0f, 0.1f);
    };
    oCine.GetPlayer().SkipTo(6.0f);
    vLog.clear();
    oCine.GetPlayer().Update(0.0f);
    std::string sLog;
    for (const std::string& r : vLog)
        sLog += r + ", ";
    SCOPED_TRACE(sLog);
    const auto itStop = std::find(vLog.begin(), vLog.end(), "B stop");
    ASSERT_NE(itStop, vLog.end());
    EXPECT_EQ(std::find(itStop, vLog.end(), "B update"), vLog.end()) << "updated after its stop";
    EXPECT_EQ(std::count(vLog.begin(), vLog.end(), "B stop"), 1);
    EXPECT_TRUE(oCine.GetPlayer().Reset());
}

// The same in a skip: a bloc the skip has still to bring to its end, taken
// out and rebuilt in place by an earlier one's call, is not driven by it.
TEST(oCCinematicPlayer, ASkipPassesOverABlocRebuiltInPlace)
{
    std::vector<std::string> vLog;
    oCCinematic oCine;
    oCine.SetDuration(10.0f);
    auto* pA = NewTimelineBloc<oCHandlerBloc>(vLog, "A", 1.0f, 1.0f);
    auto* pB = NewTimelineBloc<oCHandlerBloc>(vLog, "B", 2.0f, 1.0f);
    pB->m_uTrack = 1;
    oCine.AddBloc(pA);
    oCine.AddBloc(pB);
    oCine.GetPlayer().Play(0.0f, false, true);
    bool bDone = false;
    pA->m_fnHandler = [&](oCHandlerBloc&, const char* a_pszWhat) {
        if (bDone || std::string(a_pszWhat) != "start")
            return;
        bDone = true;
        EXPECT_TRUE(oCine.RemoveBloc(pB));
        pB->~oCHandlerBloc();
        auto* pD = new (pB) oCHandlerBloc(vLog, "D", 2.0f, 1.0f);
        pD->m_uTrack = 1;
        oCine.AddBloc(pD);
    };
    oCine.GetPlayer().SkipTo(5.0f);
    vLog.clear();
    oCine.GetPlayer().Update(0.0f);
    const std::vector<std::string> vExpected = {"A start", "B unregister", "A update", "A stop"};
    EXPECT_EQ(vLog, vExpected);
    EXPECT_TRUE(oCine.GetPlayer().Reset());
}

// The end callbacks walk the kernel's re-entrant list: a callback that
// removes another not yet called keeps it from being called, one that adds
// (or removes and adds again) waits for the next end, and one that destroys
// the cinematic ends the walk.
TEST(oCCinematicPlayer, EndCallbacksThatChangeTheirListOrDestroyThePlayer)
{
    struct oSEnds
    {
        std::vector<std::string> m_vLog;
        std::function<void(oCCinematicPlayer&)> m_fnFirst;
        static void First(void* a_p, oCCinematicPlayer& a_r)
        {
            auto* p = static_cast<oSEnds*>(a_p);
            p->m_vLog.push_back("first");
            if (p->m_fnFirst)
                p->m_fnFirst(a_r);
        }
        static void Second(void* a_p, oCCinematicPlayer&) { static_cast<oSEnds*>(a_p)->m_vLog.push_back("second"); }
        static void Third(void* a_p, oCCinematicPlayer&) { static_cast<oSEnds*>(a_p)->m_vLog.push_back("third"); }
    };
    enum class oEAction
    {
        Nothing,
        RemoveNext,
        RemoveAndAddNextAgain,
        AddOne,
        DestroyCinematic,
    };
    const struct
    {
        oEAction m_eAction;
        std::vector<std::string> m_vFirstEnd;
        std::vector<std::string> m_vSecondEnd;
    } aCases[] = {
        {oEAction::Nothing, {"first", "second", "third"}, {"first", "second", "third"}},
        {oEAction::RemoveNext, {"first", "third"}, {"first", "third"}},
        {oEAction::RemoveAndAddNextAgain, {"first", "third"}, {"first", "third", "second"}},
        {oEAction::AddOne, {"first", "second", "third"}, {"first", "second", "third", "third"}},
        {oEAction::DestroyCinematic, {"first"}, {}},
    };
    for (const auto& r : aCases)
    {
        SCOPED_TRACE(static_cast<int>(r.m_eAction));
        oSEnds oEnds;
        auto* pCine = new (oAlignedMalloc(sizeof(oCCinematic), 16)) oCCinematic;
        pCine->SetDuration(1.0f);
        oCCinematicPlayer& rPlayer = pCine->GetPlayer();
        rPlayer.AddEndCallback(&oEnds, &oSEnds::First);
        rPlayer.AddEndCallback(&oEnds, &oSEnds::Second);
        rPlayer.AddEndCallback(&oEnds, &oSEnds::Third);
        bool bDestroyed = false;
        bool bActed = false;
        oEnds.m_fnFirst = [&](oCCinematicPlayer& a_rPlayer) {
            if (bActed)
                return;
            bActed = true;
            switch (r.m_eAction)
            {
                case oEAction::Nothing:
                    break;
                case oEAction::RemoveNext:
                    a_rPlayer.RemoveEndCallback(&oEnds, &oSEnds::Second);
                    break;
                case oEAction::RemoveAndAddNextAgain:
                    a_rPlayer.RemoveEndCallback(&oEnds, &oSEnds::Second);
                    a_rPlayer.AddEndCallback(&oEnds, &oSEnds::Second);
                    break;
                case oEAction::AddOne:
                    a_rPlayer.AddEndCallback(&oEnds, &oSEnds::Third);
                    break;
                case oEAction::DestroyCinematic:
                    pCine->~oCCinematic();
                    oAlignedFree(pCine);
                    bDestroyed = true;
                    break;
            }
        };
        rPlayer.Play(0.0f, false);
        rPlayer.Update(2.0f);
        EXPECT_EQ(oEnds.m_vLog, r.m_vFirstEnd);
        if (bDestroyed)
            continue;
        oEnds.m_vLog.clear();
        rPlayer.Play(0.0f, false);
        rPlayer.Update(2.0f);
        EXPECT_EQ(oEnds.m_vLog, r.m_vSecondEnd);
        pCine->~oCCinematic();
        oAlignedFree(pCine);
    }
}

// A bloc that drives its own cinematic again from inside the drive (a
// time set from its update, a play with update now from its start, an
// update from its stop) would recurse until the stack overflows: the drive
// is refused with one error line, whatever the number of frames.
TEST(oCCinematicPlayer, ABlocThatDrivesItsOwnCinematicIsRefusedWithOneErrorLine)
{
    enum class oEAction
    {
        SetTimeFromUpdate,
        PlayNowFromStart,
        UpdateFromStop,
    };
    for (oEAction eAction : {oEAction::SetTimeFromUpdate, oEAction::PlayNowFromStart, oEAction::UpdateFromStop})
    {
        SCOPED_TRACE(static_cast<int>(eAction));
        std::vector<std::string> vLog;
        oCCinematic oCine;
        oCine.SetDuration(10.0f);
        auto* pA = NewTimelineBloc<oCHandlerBloc>(vLog, "A", 0.0f, 1.0f);
        oCine.AddBloc(pA);
        pA->m_fnHandler = [&](oCHandlerBloc&, const char* a_pszWhat) {
            const std::string sWhat(a_pszWhat);
            if (eAction == oEAction::SetTimeFromUpdate && sWhat == "update")
                oCine.GetPlayer().SetTime(0.5f, 0.1f);
            else if (eAction == oEAction::PlayNowFromStart && sWhat == "start")
                oCine.GetPlayer().Play(0.0f, true, true);
            else if (eAction == oEAction::UpdateFromStop && sWhat == "stop")
                oCine.GetPlayer().Update(0.1f);
        };
        testing::internal::CaptureStderr();
        oCine.GetPlayer().Play(0.0f, true, true);
        for (int i = 0; i < 30; ++i)
            oCine.GetPlayer().Update(0.25f);
        const std::string sErrors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(sErrors.begin(), sErrors.end(), '\n'), 1) << sErrors;
        EXPECT_NE(sErrors.find("refused"), std::string::npos) << sErrors;
        EXPECT_FALSE(oCine.GetPlayer().IsDriving());
        EXPECT_TRUE(oCine.GetPlayer().Reset());
    }
}

// A bloc added to a registered cinematic registers at once: one whose
// registration destroys the cinematic ends the call, the blocs are not
// sorted on freed storage (found by the animatics handlers fuzzer).
TEST(oCCinematic, ABlocWhoseRegistrationDestroysTheCinematic)
{
    std::vector<std::string> vLog;
    auto* pCine = new (oAlignedMalloc(sizeof(oCCinematic), 16)) oCCinematic;
    pCine->AddBloc(NewTimelineBloc<oCHandlerBloc>(vLog, "A", 0.0f, 1.0f));
    pCine->RegisterAll();
    auto* pB = NewTimelineBloc<oCHandlerBloc>(vLog, "B", 0.0f, 1.0f);
    pB->m_fnHandler = [&](oCHandlerBloc& a_rSelf, const char* a_pszWhat) {
        if (std::string(a_pszWhat) != "register")
            return;
        a_rSelf.m_fnHandler = nullptr;
        pCine->~oCCinematic();
        oAlignedFree(pCine);
    };
    pCine->AddBloc(pB);
    const std::vector<std::string> vExpected = {"A register", "B register"};
    EXPECT_EQ(vLog, vExpected);
}

namespace
{
// What the read of the first clone (of bloc "a") does while a cinematic
// holding a, b, c is copied.
enum class oECopyAct
{
    Nothing,
    TakeOutLater, // c leaves the source and is destroyed
    AddToSource,  // d joins the source
    RebuildLater, // b leaves the source, another bloc is built in its storage and joins it
    DestroyCopy,  // the cinematic copied to goes
    DestroySource,
};
} // namespace

// Mended: the copy walked the source's array as it stood, so a bloc's read
// that changed either cinematic had it clone freed blocs or fill a freed
// cinematic.
TEST(oCCinematic, ACopyWhoseBlocsChangeEitherCinematicKeepsOnTrack)
{
    struct oSCase
    {
        const char* m_pName;
        oECopyAct m_eAct;
        const char* m_pCopied; // the copy's blocs after, null when it went
        float m_fDuration;     // the copy's duration after
    };
    const oSCase aCases[] = {
        {"nothing", oECopyAct::Nothing, "a b c ", 7.0f},
        {"take a later bloc out", oECopyAct::TakeOutLater, "a b ", 7.0f},
        {"add a bloc to the source", oECopyAct::AddToSource, "a b c ", 7.0f},
        {"rebuild a later bloc in its storage", oECopyAct::RebuildLater, "a c ", 7.0f},
        {"destroy the copy", oECopyAct::DestroyCopy, nullptr, 0.0f},
        {"destroy the source", oECopyAct::DestroySource, "a ", oCCinematic::DefaultDuration},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        auto* pSource = new oCCinematic();
        pSource->SetDuration(7.0f);
        oICineBloc* apBlocs[] = {NewCopyHookBloc("a"), NewCopyHookBloc("b"), NewCopyHookBloc("c")};
        for (oICineBloc* pBloc : apBlocs)
            pSource->AddBloc(pBloc);
        auto* pCopy = new oCCinematic();
        int iActs = 0;
        oCCopyHookBloc::s_fnOnRead = [&](oCCopyHookBloc& a_rClone) {
            if (std::string(a_rClone.m_sBlocName.GetText()) != "a" || iActs++ != 0)
                return;
            switch (rCase.m_eAct)
            {
            case oECopyAct::Nothing: break;
            case oECopyAct::TakeOutLater:
                ASSERT_TRUE(pSource->RemoveBloc(apBlocs[2]));
                oDestroySerializable(apBlocs[2]);
                break;
            case oECopyAct::AddToSource: pSource->AddBloc(NewCopyHookBloc("d")); break;
            case oECopyAct::RebuildLater:
            {
                auto* pB = static_cast<oCCopyHookBloc*>(apBlocs[1]);
                ASSERT_TRUE(pSource->RemoveBloc(pB));
                pB->~oCCopyHookBloc();
                auto* pE = new (pB) oCCopyHookBloc();
                pE->m_sBlocName = "e";
                pSource->AddBloc(pE);
                break;
            }
            case oECopyAct::DestroyCopy:
                delete pCopy;
                pCopy = nullptr;
                break;
            case oECopyAct::DestroySource:
                delete pSource;
                pSource = nullptr;
                break;
            }
        };
        pCopy->CopyFrom(*pSource);
        oCCopyHookBloc::s_fnOnRead = nullptr;
        EXPECT_EQ(iActs, 1);
        ASSERT_EQ(pCopy != nullptr, rCase.m_pCopied != nullptr);
        if (pCopy)
        {
            std::string sCopied;
            for (const oICineBloc* pBloc : pCopy->GetBlocs())
            {
                ASSERT_NE(pBloc, nullptr);
                EXPECT_EQ(pBloc->m_pCinematic, pCopy);
                sCopied += std::string(pBloc->m_sBlocName.GetText()) + " ";
            }
            EXPECT_EQ(sCopied, rCase.m_pCopied);
            EXPECT_EQ(pCopy->GetDuration(), rCase.m_fDuration);
            delete pCopy;
        }
        delete pSource;
    }
}

namespace
{
// What the first bloc's destructor (A, of A B C) does while a copy into
// its cinematic destroys the blocs the cinematic held.
enum class oEDestroyAct
{
    Nothing,
    RemoveNext,       // B leaves the cinematic and is destroyed
    Add,              // D joins the cinematic
    RebuildNext,      // B is destroyed, another bloc is built in its storage and joins
    DestroyCinematic, // the cinematic goes
};
} // namespace

// Mended: the blocs were destroyed by a walk of the array as it stood, so a
// destructor that destroyed another bloc had it freed twice, one that added
// a bloc had it lost, and one that destroyed the cinematic had the copy
// fill a freed one.
TEST(oCCinematic, DestroyingTheBlocsWhoseDestructorsChangeTheCinematicKeepsOnTrack)
{
    struct oSCase
    {
        const char* m_pName;
        oEDestroyAct m_eAct;
        const char* m_pDestroyed; // the blocs destroyed, in order
        const char* m_pCopied;    // the cinematic's blocs after the copy, null when it went
    };
    const oSCase aCases[] = {
        {"nothing", oEDestroyAct::Nothing, "A B C ", "s "},
        {"destroy the next bloc", oEDestroyAct::RemoveNext, "A B C ", "s "},
        {"add a bloc", oEDestroyAct::Add, "A B C D ", "s "},
        {"rebuild the next bloc in its storage", oEDestroyAct::RebuildNext, "A B C E ", "s "},
        {"destroy the cinematic", oEDestroyAct::DestroyCinematic, "A B C ", nullptr},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        std::vector<std::string> vLog;
        std::string sDestroyed;
        const auto Record = [&](oCHandlerBloc& a_rBloc) { sDestroyed += std::string(a_rBloc.m_sBlocName.GetText()) + " "; };
        oCCinematic oSource;
        oSource.AddBloc(NewCopyHookBloc("s"));
        auto* pCine = new oCCinematic();
        oCHandlerBloc* apBlocs[3] = {};
        for (int i = 0; i < 3; ++i)
        {
            const char aName[2] = {char('A' + i), 0};
            apBlocs[i] = NewTimelineBloc<oCHandlerBloc>(vLog, aName, 0.0f, 1.0f);
            apBlocs[i]->m_fnOnDestroy = Record;
            pCine->AddBloc(apBlocs[i]);
        }
        apBlocs[0]->m_fnOnDestroy = [&](oCHandlerBloc& a_rSelf) {
            Record(a_rSelf);
            switch (rCase.m_eAct)
            {
            case oEDestroyAct::Nothing: break;
            case oEDestroyAct::RemoveNext:
                (void)pCine->RemoveBloc(apBlocs[1]);
                oDestroySerializable(apBlocs[1]);
                break;
            case oEDestroyAct::Add:
            {
                auto* pD = NewTimelineBloc<oCHandlerBloc>(vLog, "D", 0.0f, 1.0f);
                pD->m_fnOnDestroy = Record;
                pCine->AddBloc(pD);
                break;
            }
            case oEDestroyAct::RebuildNext:
            {
                oCHandlerBloc* pB = apBlocs[1];
                (void)pCine->RemoveBloc(pB);
                pB->~oCHandlerBloc();
                auto* pE = new (pB) oCHandlerBloc(vLog, "E", 0.0f, 1.0f);
                pE->m_fnOnDestroy = Record;
                pCine->AddBloc(pE);
                break;
            }
            case oEDestroyAct::DestroyCinematic:
                delete pCine;
                pCine = nullptr;
                break;
            }
        };
        pCine->CopyFrom(oSource);
        EXPECT_EQ(sDestroyed, rCase.m_pDestroyed);
        ASSERT_EQ(pCine != nullptr, rCase.m_pCopied != nullptr);
        if (pCine)
        {
            std::string sCopied;
            for (const oICineBloc* pBloc : pCine->GetBlocs())
                sCopied += std::string(pBloc->m_sBlocName.GetText()) + " ";
            EXPECT_EQ(sCopied, rCase.m_pCopied);
            delete pCine;
        }
    }
}
