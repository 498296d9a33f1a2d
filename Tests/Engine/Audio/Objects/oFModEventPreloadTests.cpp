#include "../oFModEventTestTree.h"

#include "Engine/Audio/Objects/oCFModEventGroupsPreloadGo.h"
#include "Engine/Audio/Objects/oCFModEventReverb.h"
#include "Engine/World/GameObjects/Calls/oCGameCallSignal.h"
#include "Engine/World/GameObjects/Calls/oSGameCallContext.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The main test bank mounted and a registered preload object naming its
// bank set and the given groups.
struct oSPreloadTree
{
    oSFModEventTestTree m_oTree;
    oCGameScene m_oScene;
    oCFModEventGroupsPreloadGo m_oGo;

    oSPreloadTree(const char* a_pName, std::initializer_list<const char*> a_lGroups, bool a_bLoadOnStart = false,
                  const char* a_pSet = "Main.bankset")
        : m_oTree(a_pName)
    {
        oEventTestWriteMain(m_oTree);
        m_oGo.m_oGroups.m_rProject.Set(oSStringRef("Audio"), oSStringRef(a_pSet));
        for (const char* p : a_lGroups)
            m_oGo.m_oGroups.m_vGroups.Add(oCFModEventGroupsListGroup(p));
        m_oGo.m_bLoadOnStart = a_bLoadOnStart;
        m_oGo.SetScene(&m_oScene);
        m_oGo.GameRegister();
    }
    ~oSPreloadTree()
    {
        m_oGo.GameStop();
        m_oGo.GameUnregister();
    }
};
} // namespace

TEST(FModEventPreload, RequestsAreCountedAndOnlyTheEndsLoadAndUnload)
{
    oSPreloadTree oTree("preload-count", {"music", "ambience"});
    oCFModEventGroupsPreloadGo& rGo = oTree.m_oGo;
    ASSERT_TRUE(rGo.m_oGroups.IsActive());
    ASSERT_NE(rGo.m_oGroups.m_rProject.GetResource(), nullptr);
    EXPECT_FALSE(rGo.m_oGroups.IsLoaded());
    rGo.Sc_RequestSyncLoadData();
    rGo.Sc_RequestSyncLoadData();
    rGo.Sc_RequestSyncUnloadData();
    EXPECT_EQ(rGo.GetRequestCount(), 1u);
    EXPECT_TRUE(rGo.m_oGroups.IsLoaded());
    rGo.Sc_RequestSyncUnloadData();
    EXPECT_EQ(rGo.GetRequestCount(), 0u);
    EXPECT_FALSE(rGo.m_oGroups.IsLoaded());
    EXPECT_FALSE(rGo.m_oGroups.IsLoadRequested());
    rGo.Sc_RequestSyncUnloadData(); // none held: nothing
    EXPECT_EQ(rGo.GetRequestCount(), 0u);
    // Load on start, then a script request: two requests, loaded; the stop
    // drops them all.
    rGo.m_bLoadOnStart = true;
    rGo.GameStart();
    rGo.Sc_RequestSyncLoadData();
    EXPECT_EQ(rGo.GetRequestCount(), 2u);
    EXPECT_TRUE(rGo.m_oGroups.IsLoaded());
    rGo.GameStop();
    EXPECT_EQ(rGo.GetRequestCount(), 0u);
    EXPECT_FALSE(rGo.m_oGroups.IsLoaded());
    // Unregistered: the bank set let go.
    rGo.GameUnregister();
    EXPECT_FALSE(rGo.m_oGroups.IsActive());
    EXPECT_EQ(rGo.m_oGroups.m_rProject.GetResource(), nullptr);
    rGo.GameRegister();
}

TEST(FModEventPreload, TheListLoadsOnlyWithAUsableBankSetAndAName)
{
    struct oSCase
    {
        const char* m_pName;
        std::vector<std::string> m_vsGroups;
        const char* m_pSet;
        bool m_bLoaded;
    };
    std::vector<std::string> vs33;
    for (int i = 0; i < 33; ++i)
        vs33.push_back("group" + std::to_string(i));
    const oSCase aCases[] = {
        {"one name", {"music"}, "Main.bankset", true},
        {"33 names", vs33, "Main.bankset", true},
        {"empty names only", {"", ""}, "Main.bankset", false},
        {"no names", {}, "Main.bankset", false},
        {"missing bank set", {"music"}, "Lost.bankset", false},
    };
    for (const oSCase& r : aCases)
    {
        oSPreloadTree oTree("preload-names", {}, false, r.m_pSet);
        for (const std::string& s : r.m_vsGroups)
            oTree.m_oGo.m_oGroups.m_vGroups.Add(oCFModEventGroupsListGroup(s.c_str()));
        oTree.m_oGo.AddRequest();
        EXPECT_TRUE(oTree.m_oGo.m_oGroups.IsLoadRequested()) << r.m_pName;
        EXPECT_EQ(oTree.m_oGo.m_oGroups.IsLoaded(), r.m_bLoaded) << r.m_pName;
    }
}

TEST(FModEventPreload, RestoredStatesApplyOnlyTheChangeBetweenNoneAndSome)
{
    struct oSCase
    {
        uint32_t m_uBefore;
        uint32_t m_uSaved;
        bool m_bLoadedAfter;
    };
    for (const oSCase& r : {oSCase{0, 3, true}, oSCase{5, 3, true}, oSCase{5, 0, false}, oSCase{0, 0, false}})
    {
        oSPreloadTree oTree("preload-state", {"music"});
        oCFModEventGroupsPreloadGo& rGo = oTree.m_oGo;
        for (uint32_t i = 0; i < r.m_uSaved; ++i)
            rGo.AddRequest();
        oCFModEventPreloadGoState oState;
        rGo.SaveState(&oState);
        EXPECT_EQ(oState.m_uLoadRequestsCount, r.m_uSaved);
        oCFModEventPreloadGoState oRead;
        ASSERT_TRUE(oEventTestLoadText(oEventTestSave(oState), oRead));
        rGo.GameStop();
        for (uint32_t i = 0; i < r.m_uBefore; ++i)
            rGo.AddRequest();
        EXPECT_TRUE(oLoadGoStateChecked(&rGo, &oRead));
        EXPECT_EQ(rGo.GetRequestCount(), r.m_uSaved) << r.m_uBefore << " " << r.m_uSaved;
        EXPECT_EQ(rGo.m_oGroups.IsLoaded(), r.m_bLoadedAfter) << r.m_uBefore << " " << r.m_uSaved;
    }
}

TEST(FModEventPreload, StoredFormsAndCopies)
{
    oCFModEventGroupsPreloadGo oGo;
    oGo.m_bLoadOnStart = true;
    oGo.m_oGroups.m_rProject.Set(oSStringRef("Audio"), oSStringRef("Main.bankset"));
    oGo.m_oGroups.m_vGroups.Add(oCFModEventGroupsListGroup("music"));
    oGo.m_oGroups.m_vGroups.Add(oCFModEventGroupsListGroup("ambience"));
    const std::string sText = oEventTestSave(oGo);
    EXPECT_NE(sText.find("u|(null)=1\ns|(null)=Audio\ns|(null)=Main.bankset\nu|Vector.Length=2\nu|(null)=0\n"
                         "s|(null)=music\nu|(null)=0\ns|(null)=ambience\n}\nb|(null)=1\n}\n"),
              std::string::npos)
        << sText;
    oCFModEventGroupsPreloadGo oRead;
    ASSERT_TRUE(oEventTestLoadText(sText, oRead)) << sText;
    EXPECT_TRUE(oRead.m_bLoadOnStart);
    ASSERT_EQ(oRead.m_oGroups.m_vGroups.Count(), 2u);
    EXPECT_STREQ(oRead.m_oGroups.m_vGroups[1].m_sName.GetText(), "ambience");
    EXPECT_EQ(oRead.m_oGroups.m_vGroups[1].m_pOwner, &oRead.m_oGroups);
    EXPECT_EQ(oEventTestSave(oRead), sText);
    oCFModEventGroupsPreloadGo oCut;
    EXPECT_FALSE(oEventTestLoadText(sText.substr(0, sText.rfind("b|(null)=1")), oCut));
    // A copy owns its groups and starts with every flag off; an assignment
    // takes the flags too.
    oRead.m_oGroups.Load();
    ASSERT_TRUE(oRead.m_oGroups.IsLoadRequested());
    const oCFModEventGroupsList oCopy(oRead.m_oGroups);
    EXPECT_FALSE(oCopy.IsLoadRequested());
    EXPECT_EQ(oCopy.m_vGroups[0].m_pOwner, &oCopy);
    oCFModEventGroupsList oAssigned;
    oAssigned = oRead.m_oGroups;
    EXPECT_TRUE(oAssigned.IsLoadRequested());
    EXPECT_EQ(oAssigned.m_vGroups[1].m_pOwner, &oAssigned);
    EXPECT_STREQ(oAssigned.m_rProject.GetPath().GetText(), "Main.bankset");
}

TEST(FModEventReverb, TheCallKeepsItsPresetAndPlaysNothing)
{
    oCFModEventGlobalReverbCall oCall;
    oCall.m_oPreset.m_sPreset.AssignCStr("Cave");
    oCall.m_fDelay = 0.25f;
    const std::string sText = oEventTestSave(oCall);
    EXPECT_NE(sText.find("f|(null)=0.25\n(null)=C"), std::string::npos) << sText;
    EXPECT_NE(sText.find("{\ns|(null)=Cave\n}"), std::string::npos) << sText;
    oCFModEventGlobalReverbCall oRead;
    ASSERT_TRUE(oEventTestLoadText(sText, oRead)) << sText;
    EXPECT_STREQ(oRead.m_oPreset.m_sPreset.GetText(), "Cave");
    EXPECT_EQ(oRead.m_fDelay, 0.25f);
    EXPECT_EQ(oEventTestSave(oRead), sText);
    const oCFModEventGlobalReverbCall oCopy(oRead);
    EXPECT_STREQ(oCopy.m_oPreset.m_sPreset.GetText(), "Cave");
    // Fired through a signal after its delay: silence.
    oSFModEventTestTree oTree("reverb-call");
    oCGameScene oScene;
    oScene.Start();
    oCGameCallSignal oSignal;
    auto* pCall = static_cast<oCFModEventGlobalReverbCall*>(
        oCreateSerializable(oCFModEventGlobalReverbCall::GetStaticMetaClass()));
    pCall->m_fDelay = 0.25f;
    oSignal.AddCall(pCall);
    EXPECT_TRUE(oSignal.Register(&oScene));
    oSGameCallContext oContext;
    oContext.m_pScene = &oScene;
    oSignal.Trigger(oContext);
    oScene.Frame(oSTime{0.5f, 0.5f});
    EXPECT_EQ(oFModTestPeak(oTree.Run(2)), 0.0f);
    EXPECT_TRUE(oSignal.CancelPending());
    EXPECT_TRUE(oSignal.Clear());
    oScene.Stop();
}
