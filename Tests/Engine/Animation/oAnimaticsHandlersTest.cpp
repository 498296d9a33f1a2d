// Sets and groups whose timelines' blocs, stopped by a deactivation, change
// the set or destroy it.
#include "Engine/Animation/oCAlternateAnimatic.h"
#include "Engine/Animation/oCAnimaticsGroup.h"
#include "Engine/Animation/oCAnimaticsSet.h"
#include "Engine/Cinematics/oCineHandlerBloc.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>
#include <vector>

namespace oAnimaticsHandlersTest
{
using oCineHandlerTest::NewTimelineBloc;
using oCineHandlerTest::oCHandlerBloc;

// A bloc on the alternate's timeline, started.
oCHandlerBloc* PlayWithBloc(oCAlternateAnimatic& a_rAlternate, std::vector<std::string>& a_rvLog, const char* a_pszName)
{
    auto* pBloc = NewTimelineBloc<oCHandlerBloc>(a_rvLog, a_pszName, 0.0f, 5.0f);
    a_rAlternate.m_oCinematic.AddBloc(pBloc);
    a_rAlternate.m_oCinematic.GetPlayer().Play(0.0f, false, true);
    return pBloc;
}

std::vector<std::string> Stops(const std::vector<std::string>& a_rvLog)
{
    std::vector<std::string> v;
    for (const std::string& r : a_rvLog)
        if (r.find(" stop") != std::string::npos || r.find("after") != std::string::npos)
            v.push_back(r);
    return v;
}
} // namespace oAnimaticsHandlersTest

using namespace oAnimaticsHandlersTest;

// An active set of two groups (the first with two alternates) deactivated;
// the stop of the first alternate's bloc acts on the set. Every walk passes
// over what left, a group its set destroys while it walks lives until its
// walk ends (the bloc whose stop destroyed it may still touch itself; an
// alternate does not wait so: a bloc that clears its own group is gone
// when its call returns), and a destroyed set is touched no more.
TEST(oCAnimaticsSet, BlocsStoppedByTheDeactivationThatChangeOrDestroyTheSet)
{
    enum class oEAction
    {
        Nothing,
        DestroySet,
        ResizeToNone,
        RemoveOwnGroup,
        RemoveOtherGroup,
        ClearSet,
        RemoveOtherAlternate,
        ClearOwnGroup,
        AddGroup,
    };
    const struct
    {
        oEAction m_eAction;
        std::vector<std::string> m_vStops; // stops and the handler's last word, in order
        std::uint32_t m_uGroupsLeft;
    } aCases[] = {
        {oEAction::Nothing, {"A stop", "after", "B stop", "C stop"}, 2},
        // The set's destruction destroys the second group at once (its
        // alternate's stop comes from there), the first one at the end of
        // its walk: B's stop comes from its alternate's destruction then.
        {oEAction::DestroySet, {"A stop", "C stop", "after", "B stop"}, 0},
        {oEAction::ResizeToNone, {"A stop", "C stop", "after", "B stop"}, 0},
        {oEAction::RemoveOwnGroup, {"A stop", "after", "B stop", "C stop"}, 1},
        {oEAction::RemoveOtherGroup, {"A stop", "C stop", "after", "B stop"}, 1},
        {oEAction::ClearSet, {"A stop", "C stop", "after", "B stop"}, 0},
        {oEAction::RemoveOtherAlternate, {"A stop", "B stop", "after", "C stop"}, 2},
        {oEAction::ClearOwnGroup, {"A stop", "B stop", "after", "C stop"}, 2},
        {oEAction::AddGroup, {"A stop", "after", "B stop", "C stop"}, 3},
    };
    for (const auto& r : aCases)
    {
        SCOPED_TRACE(static_cast<int>(r.m_eAction));
        std::vector<std::string> vLog;
        auto* pSet = oTCreateSerializable<oCAnimaticsSet>();
        oCAnimaticsGroup* pFirst = pSet->AppendGroup();
        EXPECT_NE(pFirst->AddAlternate(), nullptr);
        oCAnimaticsGroup* pSecond = pSet->AppendGroup();
        pSet->Activate();
        oCHandlerBloc* pA = PlayWithBloc(*pFirst->GetAlternate(0), vLog, "A");
        PlayWithBloc(*pFirst->GetAlternate(1), vLog, "B");
        PlayWithBloc(*pSecond->GetAlternate(0), vLog, "C");
        bool bSetGone = false;
        pA->m_fnHandler = [&](oCHandlerBloc& a_rSelf, const char* a_pszWhat) {
            if (std::string(a_pszWhat) != "stop")
                return;
            a_rSelf.m_fnHandler = nullptr;
            switch (r.m_eAction)
            {
                case oEAction::Nothing:
                    break;
                case oEAction::DestroySet:
                    oDestroySerializable(pSet);
                    bSetGone = true;
                    break;
                case oEAction::ResizeToNone:
                    pSet->ResizeGroups(0);
                    break;
                case oEAction::RemoveOwnGroup:
                    pSet->RemoveGroup(pFirst);
                    break;
                case oEAction::RemoveOtherGroup:
                    pSet->RemoveGroup(pSecond);
                    break;
                case oEAction::ClearSet:
                    pSet->Clear();
                    break;
                case oEAction::RemoveOtherAlternate:
                    pFirst->RemoveAlternate(1);
                    break;
                case oEAction::ClearOwnGroup:
                    pFirst->Clear();
                    break;
                case oEAction::AddGroup:
                    pSet->AppendGroup();
                    break;
            }
            if (r.m_eAction == oEAction::ClearOwnGroup)
                vLog.push_back("after");
            else // the bloc outlives its own call
                vLog.push_back(std::string(a_rSelf.m_sBlocName.GetText()) == "A" ? "after" : "?");
        };
        pSet->Deactivate();
        EXPECT_EQ(Stops(vLog), r.m_vStops);
        if (bSetGone)
            continue;
        EXPECT_EQ(pSet->m_vpInternalGroups.Count(), r.m_uGroupsLeft);
        for (oCAnimaticsGroup* p : pSet->m_vpInternalGroups)
            EXPECT_FALSE(p->IsActive());
        oDestroySerializable(pSet);
    }
}

// An active set of two groups cleared: the stop of the first group's bloc
// removes the second group (taken already: nothing to remove), adds a
// group, destroys the set or builds another set in its storage, and
// the second group's bloc, stopped after, reads its group's set. A set that
// went is not reached through the groups it took (nor is the one built in
// its storage), and a group added meanwhile stays.
TEST(oCAnimaticsSet, BlocsStoppedByAClearThatAddGroupsOrDestroyOrRebuildTheSet)
{
    enum class oEAction
    {
        Nothing,
        RemoveOtherGroup,
        AddGroup,
        DestroySet,
        RebuildSetInPlace,
    };
    const struct
    {
        oEAction m_eAction;
        bool m_bSecondSeesTheSet;
        std::uint32_t m_uGroupsLeft;
    } aCases[] = {
        {oEAction::Nothing, true, 0},
        {oEAction::RemoveOtherGroup, true, 0},
        {oEAction::AddGroup, true, 1},
        {oEAction::DestroySet, false, 0},
        {oEAction::RebuildSetInPlace, false, 0},
    };
    for (const auto& r : aCases)
    {
        SCOPED_TRACE(static_cast<int>(r.m_eAction));
        std::vector<std::string> vLog;
        auto* pSet = oTCreateSerializable<oCAnimaticsSet>();
        oCAnimaticsGroup* pFirst = pSet->AppendGroup();
        oCAnimaticsGroup* pSecond = pSet->AppendGroup();
        pSet->Activate();
        oCHandlerBloc* pA = PlayWithBloc(*pFirst->GetAlternate(0), vLog, "A");
        oCHandlerBloc* pB = PlayWithBloc(*pSecond->GetAlternate(0), vLog, "B");
        bool bSetGone = false;
        pA->m_fnHandler = [&](oCHandlerBloc& a_rSelf, const char* a_pszWhat) {
            if (std::string(a_pszWhat) != "stop")
                return;
            a_rSelf.m_fnHandler = nullptr;
            switch (r.m_eAction)
            {
                case oEAction::Nothing:
                    break;
                case oEAction::RemoveOtherGroup:
                    pSet->RemoveGroup(pSecond);
                    break;
                case oEAction::AddGroup:
                    EXPECT_NE(pSet->AppendGroup(), nullptr);
                    break;
                case oEAction::DestroySet:
                    oDestroySerializable(pSet);
                    bSetGone = true;
                    break;
                case oEAction::RebuildSetInPlace:
                    pSet->~oCAnimaticsSet();
                    new (pSet) oCAnimaticsSet();
                    break;
            }
        };
        int iSecondStops = 0;
        bool bSawTheSet = false;
        pB->m_fnHandler = [&](oCHandlerBloc& a_rSelf, const char* a_pszWhat) {
            if (std::string(a_pszWhat) != "stop")
                return;
            a_rSelf.m_fnHandler = nullptr;
            ++iSecondStops;
            // What a bloc would reach: the group's set and the timeline's
            // named-event receiver (the set).
            if (oCAnimaticsSet* pOwner = pSecond->m_pSet)
                bSawTheSet = pOwner == pSet && pOwner->m_vpInternalGroups.Count() == r.m_uGroupsLeft;
            EXPECT_EQ(a_rSelf.m_pCinematic->GetContext().m_pNamedEventReceiver != nullptr, pSecond->m_pSet != nullptr);
        };
        pSet->Clear();
        EXPECT_EQ(iSecondStops, 1);
        EXPECT_EQ(bSawTheSet, r.m_bSecondSeesTheSet);
        if (bSetGone)
            continue;
        EXPECT_EQ(pSet->m_vpInternalGroups.Count(), r.m_uGroupsLeft);
        oDestroySerializable(pSet);
    }
}

// The destructor's Clear stops the first group's bloc, whose stop does
// nothing, removes the other (already taken) group, adds a group or adds a
// group and removes the other: a set being destroyed adds no group (under
// LeakSanitizer nothing is left behind), and the second group is still
// stopped once.
TEST(oCAnimaticsSet, BlocsStoppedByTheSetsDestructionAddNoGroup)
{
    enum class oEAction
    {
        Nothing,
        RemoveOtherGroup,
        AddGroup,
        AddGroupAndRemoveOther,
    };
    for (const oEAction eAction :
         {oEAction::Nothing, oEAction::RemoveOtherGroup, oEAction::AddGroup, oEAction::AddGroupAndRemoveOther})
    {
        SCOPED_TRACE(static_cast<int>(eAction));
        std::vector<std::string> vLog;
        auto* pSet = oTCreateSerializable<oCAnimaticsSet>();
        oCAnimaticsGroup* pFirst = pSet->AppendGroup();
        oCAnimaticsGroup* pSecond = pSet->AppendGroup();
        pSet->Activate();
        oCHandlerBloc* pA = PlayWithBloc(*pFirst->GetAlternate(0), vLog, "A");
        oCHandlerBloc* pB = PlayWithBloc(*pSecond->GetAlternate(0), vLog, "B");
        pA->m_fnHandler = [&](oCHandlerBloc& a_rSelf, const char* a_pszWhat) {
            if (std::string(a_pszWhat) != "stop")
                return;
            a_rSelf.m_fnHandler = nullptr;
            if (eAction == oEAction::AddGroup || eAction == oEAction::AddGroupAndRemoveOther)
                EXPECT_EQ(pSet->AppendGroup(), nullptr) << "a set being destroyed adds no group";
            if (eAction == oEAction::RemoveOtherGroup || eAction == oEAction::AddGroupAndRemoveOther)
                pSet->RemoveGroup(pSecond);
            EXPECT_EQ(pSet->m_vpInternalGroups.Count(), 0u);
        };
        int iSecondStops = 0;
        pB->m_fnHandler = [&](oCHandlerBloc& a_rSelf, const char* a_pszWhat) {
            if (std::string(a_pszWhat) != "stop")
                return;
            a_rSelf.m_fnHandler = nullptr;
            ++iSecondStops;
        };
        oDestroySerializable(pSet);
        EXPECT_EQ(iSecondStops, 1);
    }
}

// The activation registers the timelines' blocs: one whose registration
// takes its own alternate out, or destroys the set, ends the activation of
// that alternate (its clip reference is not read afterwards) and of the
// walks above it (found by the animatics handlers fuzzer).
TEST(oCAnimaticsSet, BlocsRegisteredByTheActivationThatDestroyTheirAlternateOrTheSet)
{
    for (bool bDestroySet : {false, true})
    {
        SCOPED_TRACE(bDestroySet);
        std::vector<std::string> vLog;
        auto* pSet = oTCreateSerializable<oCAnimaticsSet>();
        oCAnimaticsGroup* pGroup = pSet->AppendGroup();
        EXPECT_NE(pGroup->AddAlternate(), nullptr);
        auto* pA = NewTimelineBloc<oCHandlerBloc>(vLog, "A", 0.0f, 1.0f);
        pGroup->GetAlternate(0)->m_oCinematic.AddBloc(pA);
        pGroup->GetAlternate(1)->m_oCinematic.AddBloc(NewTimelineBloc<oCHandlerBloc>(vLog, "B", 0.0f, 1.0f));
        oCHandlerBloc* pC = NewTimelineBloc<oCHandlerBloc>(vLog, "C", 0.0f, 1.0f);
        pSet->AppendGroup()->GetAlternate(0)->m_oCinematic.AddBloc(pC);
        pA->m_fnHandler = [&](oCHandlerBloc& a_rSelf, const char* a_pszWhat) {
            if (std::string(a_pszWhat) != "register")
                return;
            a_rSelf.m_fnHandler = nullptr;
            if (bDestroySet)
                oDestroySerializable(pSet);
            else
                pGroup->RemoveAlternate(0);
        };
        pSet->Activate();
        if (bDestroySet)
        {
            // Nothing else registers: the set went with the first bloc's
            // (the first group ends its walk, then goes).
            const std::vector<std::string> vExpected = {"A register", "A unregister"};
            EXPECT_EQ(vLog, vExpected);
            continue;
        }
        const std::vector<std::string> vExpected = {"A register", "A unregister", "B register", "C register"};
        EXPECT_EQ(vLog, vExpected);
        ASSERT_EQ(pGroup->GetAlternateCount(), 1u);
        EXPECT_TRUE(pGroup->GetAlternate(0)->IsCinematicActive());
        EXPECT_TRUE(pC->IsRegistered());
        oDestroySerializable(pSet);
    }
}

// Two more found by the animatics handlers fuzzer: a bloc added to an
// active alternate whose registration shrinks the set away (the alternate
// with it), and a group removal whose alternates' blocs, unregistered as
// the group goes, destroy the set: neither the timeline nor the set is
// touched after it went.
TEST(oCAnimaticsSet, RegistrationsAndUnregistrationsThatTakeTheSetAway)
{
    {
        std::vector<std::string> vLog;
        auto* pSet = oTCreateSerializable<oCAnimaticsSet>();
        oCAnimaticsGroup* pGroup = pSet->AppendGroup();
        pSet->Activate();
        auto* pA = NewTimelineBloc<oCHandlerBloc>(vLog, "A", 0.0f, 1.0f);
        pA->m_fnHandler = [&](oCHandlerBloc& a_rSelf, const char* a_pszWhat) {
            if (std::string(a_pszWhat) != "register")
                return;
            a_rSelf.m_fnHandler = nullptr;
            pSet->ResizeGroups(0);
        };
        pGroup->GetAlternate(0)->m_oCinematic.AddBloc(pA);
        const std::vector<std::string> vExpected = {"A register", "A unregister"};
        EXPECT_EQ(vLog, vExpected);
        EXPECT_EQ(pSet->m_vpInternalGroups.Count(), 0u);
        oDestroySerializable(pSet);
    }
    {
        std::vector<std::string> vLog;
        auto* pSet = oTCreateSerializable<oCAnimaticsSet>();
        oCAnimaticsGroup* pGroup = pSet->AppendGroup();
        pSet->AppendGroup();
        auto* pA = NewTimelineBloc<oCHandlerBloc>(vLog, "A", 0.0f, 1.0f);
        pGroup->GetAlternate(0)->m_oCinematic.AddBloc(pA);
        pSet->Activate();
        int iUnregistered = 0;
        pA->m_fnHandler = [&](oCHandlerBloc& a_rSelf, const char* a_pszWhat) {
            if (std::string(a_pszWhat) != "unregister")
                return;
            // The first, from the removal's deactivation, activates the set
            // again; the second, from the group's destruction, destroys it.
            if (++iUnregistered == 1)
            {
                pSet->Activate();
                return;
            }
            a_rSelf.m_fnHandler = nullptr;
            oDestroySerializable(pSet);
        };
        pSet->RemoveGroupAt(0);
        const std::vector<std::string> vExpected = {"A register", "A unregister", "A register", "A unregister"};
        EXPECT_EQ(vLog, vExpected);
    }
}

// The set's alternate-leaving callback, told of each alternate a group
// takes out, acts on the group or the set: alternates added meanwhile are
// not told, one destroyed before its turn is neither told nor destroyed
// again, and a destroyed set is touched no more.
TEST(oCAnimaticsSet, AlternateLeavingHandlersThatChangeTheGroupOrDestroyTheSet)
{
    enum class eDo
    {
        RemoveAnother,
        Add,
        RebuildInPlace,
        DestroyALaterOne,
        DestroyTheSet,
    };
    const struct
    {
        eDo m_eDo;
        bool m_bClear; // the group cleared, else its first alternate removed
        std::vector<std::string> m_vTold;
        std::uint32_t m_uLeft; // alternates of the group at the end
    } aCases[] = {
        {eDo::RemoveAnother, false, {"A", "B"}, 1},
        {eDo::Add, true, {"A", "B", "C"}, 1},
        {eDo::RebuildInPlace, true, {"A", "B", "C"}, 2},
        {eDo::DestroyALaterOne, true, {"A", "C"}, 0},
        {eDo::DestroyTheSet, true, {"A"}, 0},
    };
    struct oSHandler
    {
        std::function<void(oCAlternateAnimatic*)> m_fn;
        static intptr_t Call(void* a_pObject, void* a_pArgument)
        {
            static_cast<oSHandler*>(a_pObject)->m_fn(static_cast<oCAlternateAnimatic*>(a_pArgument));
            return 0;
        }
    };
    for (const auto& rCase : aCases)
    {
        auto* pSet = oTCreateSerializable<oCAnimaticsSet>();
        oCAnimaticsGroup* pGroup = pSet->AppendGroup();
        oCAlternateAnimatic* apAlternates[3] = {pGroup->GetAlternate(0), pGroup->AddAlternate(),
                                                pGroup->AddAlternate()};
        pSet->Activate();
        std::vector<std::string> vTold;
        bool bActed = false;
        oSHandler oHandler;
        oHandler.m_fn = [&](oCAlternateAnimatic* a_p) {
            for (int i = 0; i < 3; ++i)
                if (apAlternates[i] == a_p)
                    vTold.push_back(std::string(1, char('A' + i)));
            if (bActed)
                return;
            bActed = true;
            switch (rCase.m_eDo)
            {
            case eDo::RemoveAnother: pGroup->RemoveAlternate(0); break;
            case eDo::Add: EXPECT_NE(pGroup->AddAlternate(), nullptr); break;
            case eDo::RebuildInPlace:
                pGroup->Clear();
                EXPECT_NE(pGroup->AddAlternate(), nullptr);
                EXPECT_NE(pGroup->AddAlternate(), nullptr);
                break;
            case eDo::DestroyALaterOne: oDestroySerializable(apAlternates[1]); break;
            case eDo::DestroyTheSet:
                oDestroySerializable(pSet);
                pSet = nullptr;
                break;
            }
        };
        pSet->m_oAlternateLeavingCallback.Set(&oHandler, &oSHandler::Call);
        if (rCase.m_bClear)
            pGroup->Clear();
        else
            pGroup->RemoveAlternate(0);
        EXPECT_EQ(vTold, rCase.m_vTold) << int(rCase.m_eDo);
        if (!pSet)
            continue;
        EXPECT_EQ(pGroup->GetAlternateCount(), rCase.m_uLeft) << int(rCase.m_eDo);
        oDestroySerializable(pSet);
    }
}
