#include "../oFModEventTestTree.h"

#include "Engine/Audio/Objects/oCFModEventCategory.h"
#include "Engine/Audio/Objects/oCFModEventMix.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
struct oSMixDesc
{
    uint32_t m_uPriority;
    float m_fVolume;
    bool m_bPause = false;
};

// A bank whose looping 2D tone "sfx/tone" (id 1, 1 kHz, amplitude 0.5)
// plays through the bus "SFX"; a started scene holding, in one level, the
// category "Cat" on that bus and one mix per description, each with one
// entry on "Cat".
struct oSMixScene
{
    oSFModEventTestTree m_oTree;
    oCGameScene m_oScene;
    oCGameLevel m_oLevel;
    oCFModEventCategoryGo* m_pCategory = nullptr;
    std::vector<oCFModEventMixGo*> m_vpMixes;

    oSMixScene(const char* a_pName, const std::vector<oSMixDesc>& a_rvMixes, float a_fInitial = 1.0f,
               const char* a_pBus = "SFX")
        : m_oTree(a_pName)
    {
        m_oTree.WriteTone("Audio/tone.wav", 1000.0f);
        oSAudioBank oBank;
        oBank.m_asBuses.push_back("bus:/SFX");
        oBank.m_aEvents.push_back(oTestBankEvent("sfx/tone", 1, "tone.wav"));
        oBank.m_aEvents.back().m_sBus = "bus:/SFX";
        m_oTree.WriteBank("Audio/Mix.bank", oBank);
        m_oTree.WriteBankSet("Audio/Mix.bankset", {"B=Mix.bank"});
        m_oTree.Mount();
        m_pCategory = oMetaNew<oCFModEventCategoryGo>();
        m_pCategory->SetName(oCString("Cat"));
        m_pCategory->m_oCategory.m_sName.AssignCStr(a_pBus);
        m_pCategory->m_fInitialVolume = a_fInitial;
        m_oLevel.AddObject(m_pCategory);
        for (size_t i = 0; i < a_rvMixes.size(); ++i)
        {
            oCFModEventMixGo* pMix = oMetaNew<oCFModEventMixGo>();
            pMix->SetName(oCString(("Mix" + std::to_string(i)).c_str()));
            pMix->m_uPriority = a_rvMixes[i].m_uPriority;
            oCFModEventMixSetup* pEntry = pMix->AddEntry();
            pEntry->m_pCategory.SetPath(oSStringRef("Cat"));
            pEntry->m_oSetup.m_fVolume = a_rvMixes[i].m_fVolume;
            pEntry->m_oSetup.m_bPause = a_rvMixes[i].m_bPause;
            m_oLevel.AddObject(pMix);
            m_vpMixes.push_back(pMix);
        }
        // Load the bank set the bus comes from.
        m_rProject.Set(oSStringRef("Audio"), oSStringRef("Mix.bankset"));
        m_rProject.Resolve();
        m_oScene.Start();
        m_oScene.RegisterLevel(&m_oLevel, true);
    }
    ~oSMixScene()
    {
        if (m_bRegistered)
            EXPECT_TRUE(m_oScene.UnregisterLevel(&m_oLevel));
        m_oScene.Stop();
    }
    void Unregister()
    {
        EXPECT_TRUE(m_oScene.UnregisterLevel(&m_oLevel));
        m_bRegistered = false;
    }
    // One update of the category of a_fDelta seconds.
    void Update(float a_fDelta)
    {
        m_fTotal += a_fDelta;
        m_pCategory->_GameUpdate(oSTime{a_fDelta, m_fTotal});
    }
    float BusVolume() const { return m_pCategory->m_oCategory.GetBusVolume(); }

    oCTResourceRef<oCFModEventProject> m_rProject;
    float m_fTotal = 0.0f;
    bool m_bRegistered = true;
};
} // namespace

TEST(FModEventCategory, TheVolumeRampsTowardsTheTopAppliedEntry)
{
    struct oSCase
    {
        const char* m_pName;
        float m_fInitial;
        std::vector<oSMixDesc> m_vMixes;
        std::vector<uint32_t> m_vApplyOrder;
        std::vector<float> m_vVolumes; // after each half-second update
        bool m_bPaused;
    };
    const oSCase aCases[] = {
        {"no mix: up at 0.5/s", 0.2f, {}, {}, {0.45f, 0.7f, 0.95f, 1.0f}, false},
        {"initial above 1 starts at 1", 3.0f, {}, {}, {1.0f, 1.0f}, false},
        {"down at 1/s, no undershoot", 1.0f, {{1, 0.25f}}, {0}, {0.5f, 0.25f, 0.25f}, false},
        {"priority 7 over 5, 5 first", 1.0f, {{5, 0.9f}, {7, 0.3f}}, {0, 1}, {0.5f, 0.3f}, false},
        {"priority 7 over 5, 7 first", 1.0f, {{5, 0.9f}, {7, 0.3f}}, {1, 0}, {0.5f, 0.3f}, false},
        {"a tie goes to the first applied", 0.0f, {{3, 0.1f}, {3, 0.6f}}, {1, 0}, {0.25f, 0.5f, 0.6f}, false},
        {"a paused top pauses at once", 1.0f, {{2, 1.0f, true}}, {0}, {1.0f}, true},
    };
    for (const oSCase& r : aCases)
    {
        oSMixScene oScene("category-ramps", r.m_vMixes, r.m_fInitial);
        oCFModEventCategoryGo& rCategory = *oScene.m_pCategory;
        ASSERT_NE(rCategory.m_oCategory.GetBus(), nullptr) << r.m_pName;
        EXPECT_EQ(rCategory.GetCurrentSetup().m_fVolume, std::min(r.m_fInitial, 1.0f)) << r.m_pName;
        EXPECT_EQ(oScene.BusVolume(), std::min(r.m_fInitial, 1.0f)) << r.m_pName;
        for (const uint32_t u : r.m_vApplyOrder)
            oScene.m_vpMixes[u]->Sc_Apply();
        for (const float fVolume : r.m_vVolumes)
        {
            oScene.Update(0.5f);
            EXPECT_NEAR(rCategory.GetCurrentSetup().m_fVolume, fVolume, 1e-6f) << r.m_pName;
            EXPECT_NEAR(oScene.BusVolume(), fVolume, 1e-6f) << r.m_pName;
        }
        EXPECT_EQ(rCategory.m_oCategory.IsBusPaused(), r.m_bPaused) << r.m_pName;
    }
}

TEST(FModEventCategory, OnlyPauseAndVolumeOfAnEntryReachTheBus)
{
    oSMixScene oScene("category-fields", {{1, 0.5f}});
    oCFModEventMixSetup& rEntry = *oScene.m_vpMixes[0]->GetEntries()[0];
    rEntry.m_oSetup.m_bApplyMute = true;
    rEntry.m_oSetup.m_bMute = true;
    rEntry.m_oSetup.m_bStopAllEvents = true;
    rEntry.m_oSetup.m_bApplyPitch = true;
    rEntry.m_oSetup.m_fPitch = 3.0f;
    oCFModEvent oEvent;
    oEvent.SetProject(oCResourceRef(oSStringRef("Audio"), oSStringRef("Mix.bankset"), nullptr));
    oEvent.SetId(oTestEventId(1));
    oEvent.Load();
    oSFModEventInstance oHolder;
    ASSERT_TRUE(oEvent.Start(oHolder));
    oScene.m_vpMixes[0]->Sc_Apply();
    oScene.Update(10.0f);
    EXPECT_FALSE(oScene.m_pCategory->m_oCategory.IsBusMuted());
    EXPECT_TRUE(oHolder.IsPlaying());
    EXPECT_EQ(oScene.BusVolume(), 0.5f);
    oHolder.Stop(true);
    oEvent.Unload();
}

TEST(FModEventCategory, AMixLowersAndPausesWhatTheCategoryPlays)
{
    oSMixScene oScene("category-heard", {{1, 0.25f}, {2, 1.0f, true}});
    oScene.m_pCategory->m_fVolumeDownSpeed = 100.0f;
    oScene.m_pCategory->m_fVolumeUpSpeed = 100.0f;
    oCFModEvent oEvent;
    oEvent.SetProject(oCResourceRef(oSStringRef("Audio"), oSStringRef("Mix.bankset"), nullptr));
    oEvent.SetId(oTestEventId(1));
    oEvent.Load();
    oSFModEventInstance oHolder;
    ASSERT_TRUE(oEvent.Start(oHolder));
    oScene.m_oTree.Run(1);
    EXPECT_NEAR(oFModTestPeak(oScene.m_oTree.Run(2)), 0.5f, 0.01f);
    // The category's step runs in the frame scheduler: one frame reaches 0.25.
    oScene.m_vpMixes[0]->Sc_Apply();
    oScene.m_oTree.Run(2);
    EXPECT_NEAR(oScene.BusVolume(), 0.25f, 1e-6f);
    EXPECT_NEAR(oFModTestPeak(oScene.m_oTree.Run(2)), 0.125f, 0.01f);
    // The pausing mix on top: silence; taken back: the lowered tone again.
    oScene.m_vpMixes[1]->Sc_Apply();
    oScene.m_oTree.Run(2);
    EXPECT_EQ(oFModTestPeak(oScene.m_oTree.Run(2)), 0.0f);
    oScene.m_vpMixes[1]->Sc_Unapply();
    oScene.m_oTree.Run(2);
    EXPECT_NEAR(oFModTestPeak(oScene.m_oTree.Run(2)), 0.125f, 0.01f);
    // Stopped: out of the step; the bus keeps the last values.
    oScene.m_pCategory->GameStop();
    EXPECT_TRUE(oCFModEventCategoryGo::GetStarted().IsEmpty());
    oScene.m_vpMixes[0]->Sc_Unapply();
    oScene.m_oTree.Run(2);
    EXPECT_NEAR(oScene.BusVolume(), 0.25f, 1e-6f);
    oHolder.Stop(true);
    oEvent.Unload();
}

TEST(FModEventMix, ApplicationsAreCountedAndTheTopMixWins)
{
    oSMixScene oScene("mix-counts", {{1, 0.8f}, {2, 0.4f}});
    oCFModEventCategoryGo& rCategory = *oScene.m_pCategory;
    oCFModEventMixGo& rLow = *oScene.m_vpMixes[0];
    oCFModEventMixGo& rHigh = *oScene.m_vpMixes[1];
    // Twice applied, once unapplied: still in.
    rLow.Sc_Apply();
    rLow.Sc_Apply();
    EXPECT_EQ(rCategory.GetApplied().Count(), 1u);
    rLow.Sc_Unapply();
    EXPECT_EQ(rCategory.GetApplied().Count(), 1u);
    rLow.Sc_Unapply();
    EXPECT_TRUE(rCategory.GetApplied().IsEmpty());
    EXPECT_FALSE(rLow.GetEntries()[0]->m_pCategory.IsLinked());
    rLow.Sc_Unapply(); // not applied: nothing
    EXPECT_EQ(rLow.GetApplicationCount(), 0u);
    // Priorities 1 and 2: the higher wins; unapplied, the lower again.
    rHigh.Sc_Apply();
    rLow.Sc_Apply();
    EXPECT_EQ(rCategory.GetApplied()[rCategory.TopMixIndex()], rHigh.GetEntries()[0]);
    rHigh.Sc_Unapply();
    EXPECT_EQ(rCategory.GetApplied()[rCategory.TopMixIndex()], rLow.GetEntries()[0]);
    // A stop takes a mix applied three times back at once.
    rHigh.Sc_Apply();
    rHigh.Sc_Apply();
    rHigh.Sc_Apply();
    rHigh.GameStop();
    EXPECT_EQ(rHigh.GetApplicationCount(), 0u);
    EXPECT_EQ(rCategory.GetApplied().Count(), 1u);
    // An entry added while applied joins at once; removed, it leaves.
    oCFModEventMixSetup* pAdded = rLow.AddEntry();
    EXPECT_EQ(rCategory.GetApplied().Count(), 1u); // empty path: no category
    rLow.RemoveEntry(1);
    pAdded = nullptr;
    rLow.Sc_Unapply();
    rLow.Sc_Apply();
    pAdded = rLow.AddEntry();
    pAdded->m_pCategory.SetPath(oSStringRef("Cat"));
    rLow.Sc_Unapply();
    rLow.Sc_Apply();
    EXPECT_EQ(rCategory.GetApplied().Count(), 2u);
    rLow.RemoveEntry(0);
    EXPECT_EQ(rCategory.GetApplied().Count(), 1u);
    EXPECT_EQ(rCategory.GetApplied()[0], pAdded);
    // An entry pointed elsewhere while applied leaves its category.
    pAdded->m_pCategory.SetPath(oSStringRef("Nowhere"));
    EXPECT_TRUE(rCategory.GetApplied().IsEmpty());
}

TEST(FModEventMix, AnEntryNamingAnotherKindOfObjectJoinsNothing)
{
    oSMixScene oScene("mix-wrong-kind", {{1, 0.5f}});
    // "Mix0" is the mix itself, no category.
    oScene.m_vpMixes[0]->GetEntries()[0]->m_pCategory.SetPath(oSStringRef("Mix0"));
    oScene.m_vpMixes[0]->Sc_Apply();
    EXPECT_TRUE(oScene.m_pCategory->GetApplied().IsEmpty());
    oScene.m_vpMixes[0]->Sc_Unapply();
}

TEST(FModEventCategory, UnregistrationUnappliesEveryMixAndEnds)
{
    {
        oSMixScene oScene("category-unregister", {{1, 0.5f}, {4, 0.2f}});
        oScene.m_vpMixes[0]->Sc_Apply();
        oScene.m_vpMixes[0]->Sc_Apply();
        oScene.m_vpMixes[1]->Sc_Apply();
        oScene.m_pCategory->GameUnregister();
        EXPECT_TRUE(oScene.m_pCategory->GetApplied().IsEmpty());
        EXPECT_EQ(oScene.m_vpMixes[0]->GetApplicationCount(), 0u);
        EXPECT_EQ(oScene.m_vpMixes[1]->GetApplicationCount(), 0u);
        EXPECT_EQ(oScene.m_pCategory->m_oCategory.GetBus(), nullptr);
        oScene.m_pCategory->GameRegister();
    }
    {
        // An entry whose mix is not applied (so unapplying it leaves the
        // entry in place): it is taken out and the loop ends.
        oSMixScene oScene("category-unregister-stale", {{1, 0.5f}});
        oScene.m_pCategory->AddApplied(oScene.m_vpMixes[0]->GetEntries()[0]);
        oScene.m_pCategory->GameUnregister();
        EXPECT_TRUE(oScene.m_pCategory->GetApplied().IsEmpty());
        oScene.m_pCategory->GameRegister();
    }
}

TEST(FModEventCategory, BusNamesAndTheirColours)
{
    struct oSCase
    {
        const char* m_pName;
        bool m_bAcceptable;
        bool m_bFound;
        oCColor m_cColor;
    };
    const oCColor cBlue(0.0f, 0.0f, 1.0f, 1.0f), cRed(1.0f, 0.0f, 0.0f, 1.0f), cGreen(0.0f, 0.5f, 0.0f, 1.0f),
        cOrange(1.0f, 0.6f, 0.0f, 1.0f);
    const oSCase aCases[] = {
        {"master", true, false, cBlue}, {"masterful", true, false, cOrange}, {"master/SFX", false, false, cRed},
        {"SFX/", false, false, cRed},   {"", false, false, cRed},            {"SFX", true, true, cGreen},
        {"sfx", true, true, cGreen},    {"Music", true, false, cOrange},
    };
    oSMixScene oScene("category-names", {});
    for (const oSCase& r : aCases)
    {
        oCFModEventCategory oCategory(r.m_pName);
        EXPECT_EQ(oCFModEventCategory::IsAcceptableName(oCategory.m_sName), r.m_bAcceptable) << r.m_pName;
        EXPECT_EQ(oCategory.LookUp() != nullptr, r.m_bFound) << r.m_pName;
        const oCColor c = oCategory.GetNameColor();
        EXPECT_TRUE(c.m_fR == r.m_cColor.m_fR && c.m_fG == r.m_cColor.m_fG && c.m_fB == r.m_cColor.m_fB) << r.m_pName;
        EXPECT_EQ(oCategory.ResolveBus(), r.m_bFound) << r.m_pName;
        oCategory.ReleaseBus();
    }
    oCFModEventCategory oMaster("Music");
    oMaster.ResolveBus();
    oMaster.ResetToMaster();
    EXPECT_STREQ(oMaster.m_sName.GetText(), "master");
    oMaster.ReleaseBus();
    EXPECT_FALSE(oMaster.IsRegistered());
    // Without a bus the state reads as defaults.
    EXPECT_EQ(oMaster.GetBusVolume(), 1.0f);
    EXPECT_FALSE(oMaster.IsBusPaused());
}

TEST(FModEventCategory, ARegisteredCategoryFindsItsBusWhenTheBankSetLoads)
{
    oSFModEventTestTree oTree("category-late");
    oSAudioBank oBank;
    oBank.m_asBuses.push_back("bus:/Late");
    oTree.WriteBank("Audio/Late.bank", oBank);
    oTree.WriteBankSet("Audio/Late.bankset", {"B=Late.bank"});
    oTree.Mount();
    oCFModEventCategory oCategory("Late");
    oCFModEventCategory oIdle("Late");
    EXPECT_FALSE(oCategory.ResolveBus());
    oCTResourceRef<oCFModEventProject> rProject;
    ASSERT_NE(oTree.Resolve(rProject, "Late.bankset"), nullptr);
    EXPECT_NE(oCategory.GetBus(), nullptr);
    EXPECT_EQ(oIdle.GetBus(), nullptr); // not registered: not listening
    oCategory.ReleaseBus();
}

TEST(FModEventMix, StoredFormsLabelsAndTheOlderEntryName)
{
    // The setup: a zero word, seven flags, pitch, volume.
    oCFModEventCategoryGo oCategory;
    oCategory.m_oCategory.m_sName.AssignCStr("SFX");
    oCategory.m_fVolumeUpSpeed = 2.0f;
    oCategory.m_fVolumeDownSpeed = 3.0f;
    oCategory.m_fInitialVolume = 0.5f;
    oCategory.m_bApplyInEditor = true;
    const std::string sCategory = oEventTestSave(oCategory);
    const std::string sTail = "u|(null)=0\ns|(null)=SFX\nb|(null)=1\nf|(null)=2\nf|(null)=3\nf|(null)=0.5\n}\n";
    ASSERT_GE(sCategory.size(), sTail.size());
    EXPECT_EQ(sCategory.substr(sCategory.size() - sTail.size()), sTail) << sCategory;
    struct oSCase
    {
        uint32_t m_uMinor;
        const char* m_pTail;
        bool m_bEditor;
        float m_fUp;
        float m_fInitial;
    };
    for (const oSCase& r : {oSCase{0, "u|(null)=0\ns|(null)=SFX\n}\n", false, 0.5f, 1.0f},
                            oSCase{1, "u|(null)=0\ns|(null)=SFX\nb|(null)=1\n}\n", true, 0.5f, 1.0f},
                            oSCase{2, "u|(null)=0\ns|(null)=SFX\nb|(null)=1\nf|(null)=2\nf|(null)=3\n}\n", true, 2.0f, 1.0f},
                            oSCase{3, sTail.c_str(), true, 2.0f, 0.5f}})
    {
        std::string s = oEventTestReplace(sCategory, "oCFModEventCategoryGo[196782684](1.3)",
                                          "oCFModEventCategoryGo[196782684](1." + std::to_string(r.m_uMinor) + ")");
        s = s.substr(0, s.size() - sTail.size()) + r.m_pTail;
        oCFModEventCategoryGo oRead;
        ASSERT_TRUE(oEventTestLoadText(s, oRead)) << s;
        EXPECT_STREQ(oRead.m_oCategory.m_sName.GetText(), "SFX");
        EXPECT_EQ(oRead.m_bApplyInEditor, r.m_bEditor) << r.m_uMinor;
        EXPECT_EQ(oRead.m_fVolumeUpSpeed, r.m_fUp) << r.m_uMinor;
        EXPECT_EQ(oRead.m_fInitialVolume, r.m_fInitial) << r.m_uMinor;
    }

    oCFModEventMixGo oMix;
    oMix.m_uPriority = 7;
    oCFModEventMixSetup* pEntry = oMix.AddEntry();
    pEntry->m_pCategory.SetPath(oSStringRef("Cat"));
    pEntry->m_oSetup.m_fVolume = 0.5f;
    pEntry->m_oSetup.m_bApplyMute = true;
    const std::string sMix = oEventTestSave(oMix);
    EXPECT_NE(sMix.find("u|(null)=0\nb|(null)=0\nb|(null)=1\nb|(null)=1\nb|(null)=0\nb|(null)=1\nb|(null)=1\nb|(null)=0\n"
                        "f|(null)=1\nf|(null)=0.5\n"),
              std::string::npos)
        << sMix;
    for (const std::string& s : {sMix, oEventTestReplace(sMix, "oCFModEventMixSetup[196783973]", "oCFModMixCategory[196783973]")})
    {
        oCFModEventMixGo oRead;
        ASSERT_TRUE(oEventTestLoadText(s, oRead)) << s;
        EXPECT_EQ(oRead.m_uPriority, 7u);
        ASSERT_EQ(oRead.GetEntries().Count(), 1u);
        EXPECT_EQ(oRead.GetEntries()[0]->GetMix(), &oRead);
        EXPECT_STREQ(oRead.GetEntries()[0]->m_pCategory.GetPath().GetText(), "Cat");
        EXPECT_EQ(oRead.GetEntries()[0]->m_oSetup.m_fVolume, 0.5f);
        EXPECT_TRUE(oRead.GetEntries()[0]->m_oSetup.m_bApplyMute);
    }
    // Labels: " NN%" of the volume, " pause", nothing for a scope alone.
    struct oSLabel
    {
        const char* m_pPath;
        float m_fVolume;
        bool m_bPause;
        const char* m_pLabel;
    };
    for (const oSLabel& r : {oSLabel{"Cat", 0.5f, false, "Cat 50%"}, oSLabel{"Cat", 1.0f, false, "Cat 100%"},
                             oSLabel{"Cat", 0.05f, false, "Cat 05%"}, oSLabel{"Cat", 0.5f, true, "Cat pause"},
                             oSLabel{"level:", 0.5f, false, ""}, oSLabel{"", 0.5f, false, ""}})
    {
        pEntry->m_pCategory.SetPath(oSStringRef(r.m_pPath));
        pEntry->m_oSetup.m_fVolume = r.m_fVolume;
        pEntry->m_oSetup.m_bPause = r.m_bPause;
        oCString sLabel;
        pEntry->AppendLabel(sLabel);
        EXPECT_STREQ(sLabel.GetText(), r.m_pLabel);
    }
    // A copied entry keeps its mix, path and setup, unlinked.
    pEntry->m_pCategory.SetPath(oSStringRef("Cat"));
    pEntry->m_oSetup.m_bPause = true;
    const oCFModEventMixSetup oCopy(*pEntry);
    EXPECT_EQ(oCopy.GetMix(), &oMix);
    EXPECT_STREQ(oCopy.m_pCategory.GetPath().GetText(), "Cat");
    EXPECT_TRUE(oCopy.m_oSetup.m_bPause);
}

TEST(FModEventMix, AnEntryLeavesItsCategoryWhenDestroyedAndForgetsADestroyedOne)
{
    // An entry in a category's list while its pointer names nothing (the
    // fuzz target's finding): removed from its mix, it leaves the list.
    auto* pCategory = oMetaNew<oCFModEventCategoryGo>();
    {
        oCFModEventMixGo oMix;
        oCFModEventMixSetup* pEntry = oMix.AddEntry();
        oMix.AddEntry();
        pCategory->AddApplied(pEntry);
        pCategory->AddApplied(oMix.GetEntries()[1]);
        oMix.Sc_Apply();
        oMix.RemoveEntry(0);
        ASSERT_EQ(pCategory->GetApplied().Count(), 1u);
        EXPECT_EQ(pCategory->GetApplied()[0], oMix.GetEntries()[0]);
    }
    // The mix gone: its entries too, out of the list.
    EXPECT_TRUE(pCategory->GetApplied().IsEmpty());
    pCategory->GameRegister();
    pCategory->GameUnregister();
    // A category destroyed first: its entries forget it.
    oCFModEventMixGo oMix;
    pCategory->AddApplied(oMix.AddEntry());
    oDestroySerializable(pCategory);
    oMix.RemoveEntry(0);
    EXPECT_TRUE(oMix.GetEntries().IsEmpty());
}
