/*
 * Exercises the registry of debug draw flags: how registering adds or renames a flag, how the
 * static query IsFlagEnabled answers from the current registry, and how stored states are merged
 * into live ones. Stored input is made by saving a second registry as text and, where needed,
 * editing that text before oLoadText reads it into the live one. FlagRows turns a registry into
 * plain rows, so one comparison covers order, names and states. The last test reaches the flag
 * list through its reflected member and expects an edit to call the bound delegate.
 */
#include "ObjectFileTestHelpers.h"

#include "Common/Files/oCDebugDrawFlagsMgr.h"
#include "Common/Reflection/oCFuncMemberNotificationAccess.h"
#include "Common/Reflection/oCMetaClass.h"
#include "Common/Reflection/oIMetaMember.h"
#include "Common/Reflection/oMetaRegistry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Flags as (identifier, name, state) in registry order.
struct oSFlagRow
{
    std::uint32_t m_uId;
    std::string m_sName;
    bool m_bActive;
    // Compares all three members, which lets whole vectors of rows be compared with EXPECT_EQ.
    bool operator==(const oSFlagRow&) const = default;
};

// Copies the names into std::string, so the rows do not depend on the registry once they are made.
std::vector<oSFlagRow> FlagRows(const oCDebugDrawFlagsMgr& a_rManager)
{
    std::vector<oSFlagRow> v;
    for (std::uint32_t u = 0; u < a_rManager.GetFlagCount(); ++u)
        v.push_back({a_rManager.GetFlagId(u), a_rManager.GetFlag(u).m_sName.c_str(), a_rManager.GetFlag(u).m_bActive});
    return v;
}

TEST(oCDebugDrawFlagsMgr, RegistrationRenamesKeepsTheStateAndAnswersAStableFlag)
{
    oCDebugDrawFlagsMgr oManager;
    // No SetInstance call is made in this test: constructing oManager has to be enough for the
    // static query to find it.
    EXPECT_FALSE(oCDebugDrawFlagsMgr::IsFlagEnabled(7)); // never registered
    oCDebugDrawFlag& rFirst = oManager.RegisterFlag(7, "Collision", "Editor\\Icon\\a.png");
    EXPECT_FALSE(rFirst.m_bActive);
    rFirst.m_bActive = true;
    EXPECT_TRUE(oCDebugDrawFlagsMgr::IsFlagEnabled(7));
    // Many later registrations grow the registry: the first flag stays where it was.
    for (std::uint32_t u = 100; u < 400; ++u)
        oManager.RegisterFlag(u, "More", "");
    EXPECT_EQ(&rFirst, oManager.FindFlag(7));
    rFirst.m_bActive = false;
    EXPECT_FALSE(oCDebugDrawFlagsMgr::IsFlagEnabled(7));
    // Switched on again so that the second registration can be seen to keep the state; a new flag
    // starts off, as checked above.
    rFirst.m_bActive = true;

    oCDebugDrawFlag& rAgain = oManager.RegisterFlag(7, "Shapes", "Editor\\Icon\\b.png");
    EXPECT_EQ(&rFirst, &rAgain);
    EXPECT_TRUE(rAgain.m_bActive);
    EXPECT_EQ(std::string(rAgain.m_sName.c_str()), "Shapes");
    EXPECT_EQ(std::string(rAgain.m_sIconPath.c_str()), "Editor\\Icon\\b.png");
    EXPECT_EQ(oManager.GetFlagId(0), 7u);
    // 300 later flags and identifier 7 make 301. The second registration of 7 renamed its flag and
    // added none, and it left 7 at index 0.
    EXPECT_EQ(oManager.GetFlagCount(), 301u);

    EXPECT_TRUE(oManager.SetFlagEnabled(100, true));
    // 99 was never registered. Setting it must answer false instead of creating the flag.
    EXPECT_FALSE(oManager.SetFlagEnabled(99, true));
    oManager.Clear(); // the stop hook
    EXPECT_EQ(oManager.GetFlagCount(), 0u);
    EXPECT_FALSE(oCDebugDrawFlagsMgr::IsFlagEnabled(7));
    // 100 was switched on just before Clear, so this shows that a state does not outlive its flag.
    EXPECT_FALSE(oCDebugDrawFlagsMgr::IsFlagEnabled(100));
}

TEST(oCDebugDrawFlagsMgr, TheFirstNamedRegistrantKeepsASharedIdentifier)
{
    oCDebugDrawFlagsMgr oManager;
    // Line of sight and entity sectors share one identifier.
    oManager.RegisterFlagUnlessNamed(263644522, "Line Of Sight", "Editor\\Icon\\16-eye-opened.png").m_bActive = true;
    oCDebugDrawFlag& rShared = oManager.RegisterFlagUnlessNamed(263644522, "Entity Sector", "Editor\\Icon\\icon_component.png");
    EXPECT_EQ(std::string(rShared.m_sName.c_str()), "Line Of Sight");
    EXPECT_EQ(std::string(rShared.m_sIconPath.c_str()), "Editor\\Icon\\16-eye-opened.png");
    EXPECT_TRUE(rShared.m_bActive);
    // A nameless flag (from stored states) takes the name and keeps its state.
    oManager.RegisterFlag(5, "", "").m_bActive = true;
    oManager.RegisterFlagUnlessNamed(5, "Physic", "Editor\\Icon\\icon_colmesh.png");
    // The inner parentheses are needed because the preprocessor would otherwise split the braced
    // list at its commas into several macro arguments.
    EXPECT_EQ((std::vector<oSFlagRow>{{263644522, "Line Of Sight", true}, {5, "Physic", true}}), FlagRows(oManager));
}

TEST(oCDebugDrawFlagsMgr, NoRegistryAnswersOff)
{
    // The instance is shared by the whole test program, so the one found here is put back at the
    // end for whatever runs later.
    oCDebugDrawFlagsMgr* pBefore = oCDebugDrawFlagsMgr::GetInstance();
    oCDebugDrawFlagsMgr::ClearInstance();
    EXPECT_FALSE(oCDebugDrawFlagsMgr::IsFlagEnabled(0x1234));
    if (pBefore)
        pBefore->SetInstance();
}

// The stored form: identifiers, then the flags' states; names and icons are
// never stored.
std::string StoredStates(const std::vector<std::pair<std::uint32_t, bool>>& a_vPairs, std::size_t a_uFlagCount)
{
    oCDebugDrawFlagsMgr oSource;
    for (const auto& rPair : a_vPairs)
        oSource.RegisterFlag(rPair.first, "Named", "Icon").m_bActive = rPair.second;
    std::string sText = oSaveText(&oSource);
    EXPECT_EQ(sText.find("Named"), std::string::npos) << sText;
    EXPECT_EQ(sText.find("Icon"), std::string::npos) << sText;
    if (a_uFlagCount < a_vPairs.size())
    {
        // Cut the flag array short: rewrite its length and drop the last flags.
        oCDebugDrawFlagsMgr oShort;
        for (std::size_t u = 0; u < a_uFlagCount; ++u)
            oShort.RegisterFlag(a_vPairs[u].first, "", "").m_bActive = a_vPairs[u].second;
        const std::string sShort = oSaveText(&oShort);
        // The second "Vector.Length" begins the flag array, so the text before it holds all
        // identifiers. Joined with the short registry's part from the same point on, three pairs
        // and a count of 1 give three identifiers and one state.
        const std::string sIdsLong = sText.substr(0, sText.find("Vector.Length", sText.find("Vector.Length") + 1));
        const std::string sFlagsShort = sShort.substr(sShort.find("Vector.Length", sShort.find("Vector.Length") + 1));
        sText = sIdsLong + sFlagsShort;
    }
    return sText;
}

TEST(oCDebugDrawFlagsMgr, StoredStatesMergeIntoTheRegistry)
{
    struct oSCase
    {
        const char* m_pWhat;
        std::vector<std::pair<std::uint32_t, bool>> m_vStored;
        std::size_t m_uStoredFlags;
        std::vector<oSFlagRow> m_vAfter;
    };
    // The live registry before each load: 1 "One" off, 2 "Two" on.
    const oSCase aCases[] = {
        {"known identifiers take the stored state only", {{2, false}, {1, true}}, 2,
         {{1, "One", true}, {2, "Two", false}}},
        {"unknown identifiers come as nameless flags", {{9, true}}, 1,
         {{1, "One", false}, {2, "Two", true}, {9, "", true}}},
        {"a flag array shorter than the identifiers merges the complete pairs", {{1, true}, {9, true}, {8, true}}, 1,
         {{1, "One", true}, {2, "Two", true}}},
        {"an identifier stored twice updates one flag", {{9, true}, {9, false}}, 2,
         {{1, "One", false}, {2, "Two", true}, {9, "", false}}},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pWhat);
        std::string sText;
        if (rCase.m_vStored.size() == 2 && rCase.m_vStored[0].first == rCase.m_vStored[1].first)
        {
            // The registry cannot hold an identifier twice: write the stream by hand.
            sText = StoredStates({{9, true}, {10, false}}, 2);
            // Identifier 10 serves as a placeholder at index 1 and is turned into a second 9.
            sText = oReplaceFirst(sText, "u|Vector[1]=10", "u|Vector[1]=9");
            // Equal positions would mean a single 9 in the text, so the replacement had not taken
            // effect and the case would not test a duplicate.
            ASSERT_NE(sText.find("]=9\n"), sText.rfind("]=9\n")) << sText;
        }
        else
            sText = StoredStates(rCase.m_vStored, rCase.m_uStoredFlags);
        oCDebugDrawFlagsMgr oLive;
        oLive.RegisterFlag(1, "One", "");
        oLive.RegisterFlag(2, "Two", "").m_bActive = true;
        ASSERT_TRUE(oLoadText(sText, &oLive)) << sText;
        EXPECT_EQ(rCase.m_vAfter, FlagRows(oLive)) << sText;
    }
}

TEST(oCDebugDrawFlagsMgr, AStreamThatFailsLeavesTheRegistryAsItWas)
{
    std::string sText = StoredStates({{9, true}, {1, true}}, 2);
    oCDebugDrawFlagsMgr oLive;
    oLive.RegisterFlag(1, "One", "");
    // The second flag's state is no bool: the read fails after the first pair was read.
    const std::string sState = "b|(null)=1";
    // Searched from the end to hit the second flag; the first must stay readable for the failure
    // to come late.
    const std::size_t uLast = sText.rfind(sState);
    ASSERT_NE(uLast, std::string::npos) << sText;
    sText.replace(uLast, sState.size(), "s|(null)=x");
    EXPECT_FALSE(oLoadText(sText, &oLive));
    // Neither the new identifier 9 nor the stored state of 1 may show: a merge made pair by pair
    // during the read would already have added 9.
    EXPECT_EQ((std::vector<oSFlagRow>{{1, "One", false}}), FlagRows(oLive));
}

TEST(oCDebugDrawFlagsMgr, TheReflectedFlagListCallsTheBoundDelegateWhenEdited)
{
    oIMetaClass* pClass = oCDebugDrawFlagsMgr::GetStaticMetaClass();
    ASSERT_NE(pClass, nullptr);
    EXPECT_EQ(std::string(pClass->GetLabelText()), "Debug Draw flag manager");
    EXPECT_EQ(std::string(oCDebugDrawFlag::GetStaticMetaClass()->GetLabelText()), "DebugDraw Flag");
    oIMetaMember* pFlags = pClass->FindMemberById(oCDebugDrawFlagsMgr::FlagsMemberId, false);
    ASSERT_NE(pFlags, nullptr);
    // The list's vector meta class exists (it is queued with the class).
    ASSERT_NE(pFlags->GetValueType(), nullptr);
    // Both sides are cast to void* so that the addresses can be compared whatever their static
    // types are.
    EXPECT_NE(static_cast<void*>(pFlags->GetValueType()), static_cast<void*>(oMetaClassNotCreated()));
    oIMemberNotificationAccess* pNotify = oGetMemberNotificationAccess(pFlags, pClass->GetDefaultAspect());
    ASSERT_NE(pNotify, nullptr);

    oCDebugDrawFlagsMgr oManager;
    pNotify->Notify(reinterpret_cast<std::uintptr_t>(&oManager), 0, 0); // nothing bound: nothing happens
    int iCalls = 0;
    oManager.m_oFlagsChanged.m_pObject = &iCalls;
    // A lambda without captures converts to a plain function pointer, so the counter has to travel
    // through m_pObject.
    oManager.m_oFlagsChanged.m_pfnChanged = [](void* a_pObject, oCDebugDrawFlagsMgr&) { ++*static_cast<int*>(a_pObject); };
    pNotify->Notify(reinterpret_cast<std::uintptr_t>(&oManager), 0, 0);
    // Exactly 1: the earlier call, made with nothing bound, must not be delivered later.
    EXPECT_EQ(iCalls, 1);
}
} // namespace
