/*
 * Plays one FMod event through a scene object and checks its voice list, its positions, its saved
 * and stored forms, its data check and its debug spheres. Most tests build one tree with the audio
 * module, a scene and the registered object, act on the object, then call Run, because fades and
 * releases take effect only when the module updates. The captured samples, the list from
 * GetPlaying and the instance count of the event description are three views of the same voices,
 * and they are compared with each other. The last test drives a voice list directly, with
 * listeners that change the list while it is being stopped.
 */
#include "../oFModEventTestTree.h"

#include "Engine/Audio/Objects/oCBasicFModEventGo.h"
#include "Engine/Audio/Objects/oSFModEventVoices.h"
#include "Engine/Audio/oSFModEventInstance.h"
#include "Engine/World/GameObjects/oIGameObject.h"
#include "Engine/World/GameObjects/oSCheckReport.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The main test bank mounted, the listener at the origin facing -Z, a
// started scene, and a basic event object on the 3D hum (distances 1 to 20)
// at (-1, 0, 0), registered.
struct oSBasicEventTree
{
    // Declared first and so destroyed last: the object and the scene go while the audio module
    // still exists.
    oSFModEventTestTree m_oTree;
    oCGameScene m_oScene;
    oCBasicFModEventGo m_oGo;

    // Event 2 is the 3D hum. Other tests pass 3, which has a parameter "A", or switch to 1, a 2D
    // event, or 99, which the bank does not hold.
    explicit oSBasicEventTree(const char* a_pName, uint32_t a_uEvent = 2) : m_oTree(a_pName)
    {
        oEventTestWriteMain(m_oTree);
        m_oTree.m_pModule->SetListener(oCVec3(), oCVec3(0.0f, 0.0f, -1.0f), oCVec3(0.0f, 1.0f, 0.0f), oCVec3());
        m_oScene.Start();
        // The event reference, the position and the scene are in place before GameRegister, since
        // registering is what makes the event's description available.
        m_oGo.m_oEvent.SetProject(oEventTestMainRef());
        m_oGo.m_oEvent.SetId(oTestEventId(a_uEvent));
        m_oGo.SetPosition(oCVec3(-1.0f, 0.0f, 0.0f));
        m_oGo.SetScene(&m_oScene);
        m_oGo.GameRegister();
    }
    // Stops the voices, then unregisters, then stops the scene, all before the members are
    // destroyed. It also runs after tests that called GameStop themselves or never called
    // GameStart, so GameStop has to accept both.
    ~oSBasicEventTree()
    {
        m_oGo.GameStop();
        m_oGo.GameUnregister();
        m_oScene.Stop();
    }

    // Asks the event description, not the object's list, so it still counts instances that were
    // released but not yet dropped by an update. Without a description it answers -1, which no
    // test can mistake for zero voices.
    int32_t Instances() const
    {
        int32_t i = -1;
        if (m_oGo.m_oEvent.GetDescription() != nullptr)
            m_oGo.m_oEvent.GetDescription()->GetInstanceCount(&i);
        return i;
    }
};

// Reads the place from the playing instance, so a match proves that a move reached the voice and
// not just the object.
oCVec3 oBasicEventVoicePosition(const oSFModEventInstance* a_pHolder)
{
    oSAudio3dAttributes o;
    a_pHolder->m_pInstance->Get3dAttributes(&o);
    return oCVec3(o.m_vPosition.x, o.m_vPosition.y, o.m_vPosition.z);
}
} // namespace

TEST(BasicFModEventGo, StartsAddVoicesThatFadeOutOrStopAtOnce)
{
    oSBasicEventTree oTree("basic-event-voices");
    oCBasicFModEventGo& rGo = oTree.m_oGo;
    ASSERT_NE(rGo.m_oEvent.GetDescription(), nullptr);
    EXPECT_EQ(rGo.GetCurrentPosition(), oCVec3(-1.0f, 0.0f, 0.0f));
    // Play on start: one voice at the stored place, heard on the left only.
    rGo.m_bPlayOnStart = true;
    rGo.GameStart();
    ASSERT_EQ(rGo.GetPlaying().Count(), 1u);
    // The listener faces -Z with +Y up, so +X is to its right and x = -1 must sound in channel 0
    // alone. Its distance of 1 is the hum's minimum distance.
    std::vector<float> af = oTree.m_oTree.Run(2);
    EXPECT_GT(oAudioPeak(af, 0), 0.1f);
    EXPECT_NEAR(oAudioPeak(af, 1), 0.0f, 0.01f);
    // A second start is a second voice.
    rGo.Sc_Start();
    ASSERT_EQ(rGo.GetPlaying().Count(), 2u);
    EXPECT_EQ(oTree.Instances(), 2);
    // Editing moves neither voice; a run-time move moves both.
    rGo.SetPosition(oCVec3(0.0f, 0.0f, -3.0f));
    EXPECT_EQ(oBasicEventVoicePosition(rGo.GetPlaying()[0]), oCVec3(-1.0f, 0.0f, 0.0f));
    EXPECT_EQ(oBasicEventVoicePosition(rGo.GetPlaying()[1]), oCVec3(-1.0f, 0.0f, 0.0f));
    rGo.SetWorldPosition(oCVec3(4.0f, 0.0f, 0.0f));
    EXPECT_EQ(oBasicEventVoicePosition(rGo.GetPlaying()[0]), oCVec3(4.0f, 0.0f, 0.0f));
    EXPECT_EQ(oBasicEventVoicePosition(rGo.GetPlaying()[1]), oCVec3(4.0f, 0.0f, 0.0f));
    // The run-time move leaves the stored position alone. GameStop at the end of this test goes
    // back to this edited (0, 0, -3), not to the (-1, 0, 0) the object started with.
    EXPECT_EQ(rGo.GetPosition(), oCVec3(0.0f, 0.0f, -3.0f));
    // This run is not measured, so that a transition from left to right cannot spill into the
    // samples checked next.
    oTree.m_oTree.Run(1);
    af = oTree.m_oTree.Run(1);
    EXPECT_NEAR(oAudioPeak(af, 0), 0.0f, 0.01f);
    EXPECT_GT(oAudioPeak(af, 1), 0.1f);
    // A fade-out stop keeps both listed until the layer says they ended.
    rGo.Sc_Stop();
    EXPECT_EQ(rGo.GetPlaying().Count(), 2u);
    // The list shrinks only as updates report ended voices. The limit of 20 runs makes a voice
    // that never ends fail the test instead of hanging it.
    for (int i = 0; i < 20 && rGo.GetPlaying().Count() != 0; ++i)
        oTree.m_oTree.Run(1);
    EXPECT_EQ(rGo.GetPlaying().Count(), 0u);
    EXPECT_EQ(oTree.Instances(), 0);
    EXPECT_EQ(oFModTestPeak(oTree.m_oTree.Run(1)), 0.0f);
    // An immediate stop empties the list at once; the next voice plays at
    // the current position.
    rGo.Sc_Start();
    rGo.Sc_Start();
    EXPECT_EQ(oBasicEventVoicePosition(rGo.GetPlaying()[1]), oCVec3(4.0f, 0.0f, 0.0f));
    rGo.Sc_StopImmediate();
    EXPECT_EQ(rGo.GetPlaying().Count(), 0u);
    oTree.m_oTree.Run(1); // released instances go at the next update
    EXPECT_EQ(oTree.Instances(), 0);
    EXPECT_EQ(oFModTestPeak(oTree.m_oTree.Run(1)), 0.0f);
    // Game stop stops at once and puts the current position back.
    rGo.Sc_Start();
    rGo.GameStop();
    EXPECT_EQ(rGo.GetPlaying().Count(), 0u);
    EXPECT_EQ(rGo.GetCurrentPosition(), oCVec3(0.0f, 0.0f, -3.0f));
}

TEST(BasicFModEventGo, ParametersReachThePlayingVoicesOnly)
{
    oSBasicEventTree oTree("basic-event-params", 3);
    oCBasicFModEventGo& rGo = oTree.m_oGo;
    rGo.Start();
    ASSERT_EQ(rGo.GetPlaying().Count(), 1u);
    // The start value keeps a read that writes nothing from passing for 4. Before the second read
    // f still holds 4, so that one cannot pass for 0 either.
    float f = -1.0f;
    rGo.SetParameter("A", 4.0f);
    rGo.GetPlaying()[0]->m_pInstance->GetParameterByName("A", &f);
    EXPECT_EQ(f, 4.0f);
    // A later voice takes the event's own list (0 for A).
    rGo.Start();
    rGo.GetPlaying()[1]->m_pInstance->GetParameterByName("A", &f);
    EXPECT_EQ(f, 0.0f);
    // The script methods name parameters this event lacks: nothing changes.
    rGo.Sc_SetParamIntensity50();
    rGo.Sc_SetParamDark1();
    EXPECT_EQ(rGo.GetPlaying().Count(), 2u);
}

TEST(BasicFModEventGo, SavedStatesRestartOneVoiceOnlyWhenAsked)
{
    struct oSCase
    {
        bool m_bPlayingWhenSaved;
        bool m_bSaveWhetherPlaying;
        uint32_t m_uVoicesBeforeRestore;
        uint32_t m_uVoicesAfter;
    };
    // With the flag set, the count after a restore depends only on the saved state, not on what
    // plays at that moment: {true, true, 2, 1} replaces two voices by one, and {false, true, 2, 0}
    // stops both. Without the flag, {true, false, 0, 0} starts nothing although the object was
    // playing when saved.
    const oSCase aCases[] = {
        {false, true, 0, 0}, {true, false, 0, 0}, {true, true, 0, 1}, {true, true, 2, 1}, {false, true, 2, 0},
    };
    for (const oSCase& r : aCases)
    {
        // A new tree for each row, so that no voice or instance count carries over from the row
        // before.
        oSBasicEventTree oTree("basic-event-state");
        oCBasicFModEventGo& rGo = oTree.m_oGo;
        rGo.m_bSaveWhetherPlaying = r.m_bSaveWhetherPlaying;
        rGo.SetWorldPosition(oCVec3(2.0f, 3.0f, 4.0f));
        if (r.m_bPlayingWhenSaved)
            rGo.Start();
        // The object names its own state class and the state is created from that, so the pointer
        // carries a deleter that goes through oDestroySerializable instead of plain delete.
        std::unique_ptr<oIGoState, void (*)(oIGoState*)> pState(oCreateGoState(rGo.GetSaveStateClass()),
                                                                [](oIGoState* p) { oDestroySerializable(p); });
        ASSERT_NE(pState, nullptr);
        rGo.SaveState(pState.get());
        auto& rState = static_cast<oCBasicFModEventGoState&>(*pState);
        // The state notes whether the event played even when the object does not ask for it: row
        // {true, false, 0, 0} expects true here and still no voice later. The flag decides at
        // restore, not at save.
        EXPECT_EQ(rState.m_bIsPlaying, r.m_bPlayingWhenSaved);
        EXPECT_EQ(rState.m_v3CurrentPos, oCVec3(2.0f, 3.0f, 4.0f));
        // Through its stored form.
        oCBasicFModEventGoState oRead;
        ASSERT_TRUE(oEventTestLoadText(oEventTestSave(rState), oRead));
        EXPECT_EQ(oRead.m_bIsPlaying, r.m_bPlayingWhenSaved);
        EXPECT_EQ(oRead.m_v3CurrentPos, oCVec3(2.0f, 3.0f, 4.0f));

        // Silences the object and moves it to the origin, so that the saved position and voice can
        // only come from the restore, and the loop below sets the exact number of voices.
        rGo.Sc_StopImmediate();
        rGo.SetWorldPosition(oCVec3());
        for (uint32_t i = 0; i < r.m_uVoicesBeforeRestore; ++i)
            rGo.Start();
        EXPECT_TRUE(oLoadGoStateChecked(&rGo, &oRead));
        EXPECT_EQ(rGo.GetCurrentPosition(), oCVec3(2.0f, 3.0f, 4.0f));
        ASSERT_EQ(rGo.GetPlaying().Count(), r.m_uVoicesAfter) << r.m_bPlayingWhenSaved << r.m_bSaveWhetherPlaying;
        // The restarted voice must sit at the restored place, not at the origin where the object
        // stood just before.
        if (r.m_uVoicesAfter != 0)
            EXPECT_EQ(oBasicEventVoicePosition(rGo.GetPlaying()[0]), oCVec3(2.0f, 3.0f, 4.0f));
        // One update lets stopped instances go. In row {true, true, 2, 1} the two old ones vanish
        // and the count is 1.
        oTree.m_oTree.Run(1);
        EXPECT_EQ(oTree.Instances(), int32_t(r.m_uVoicesAfter));
    }
}

TEST(BasicFModEventGo, StoredFormsOfEveryMinorAndTheCheckOfAMissingEvent)
{
    oSBasicEventTree oTree("basic-event-form");
    oCBasicFModEventGo& rGo = oTree.m_oGo;
    // Both flags differ from their default of false and are stored as the same text, so the search
    // for the last flag below finds one and then the other.
    rGo.m_bPlayOnStart = true;
    rGo.m_bSaveWhetherPlaying = true;
    rGo.SetName(oCString("Hum"));
    const std::string sCurrent = oEventTestSave(rGo);
    {
        oCBasicFModEventGo oRead;
        ASSERT_TRUE(oEventTestLoadText(sCurrent, oRead)) << sCurrent;
        EXPECT_TRUE(oRead.m_bPlayOnStart);
        EXPECT_TRUE(oRead.m_bSaveWhetherPlaying);
        EXPECT_EQ(oRead.GetPosition(), oCVec3(-1.0f, 0.0f, 0.0f));
        EXPECT_EQ(oRead.m_oEvent.GetId(), oTestEventId(2));
        // The copy joins the same scene and registers, as the first object did, before the two
        // texts are compared.
        oRead.SetScene(&oTree.m_oScene);
        oRead.GameRegister();
        EXPECT_EQ(oEventTestSave(oRead), sCurrent);
        oRead.GameUnregister();
    }
    // Older minors lack the trailing flags: they keep their defaults.
    const std::string sFlag = "b|(null)=1\n";
    for (uint32_t uMinor : {0u, 1u})
    {
        std::string s = oEventTestReplace(sCurrent, "oCBasicFModEventGo[8800](1.2)",
                                          "oCBasicFModEventGo[8800](1." + std::to_string(uMinor) + ")");
        const size_t uLast = s.rfind(sFlag);
        ASSERT_NE(uLast, std::string::npos) << s;
        s.erase(uLast, sFlag.size());
        // Minor 1 loses only the last flag, so m_bPlayOnStart is still read as true. Minor 0 loses
        // this one too, and both flags fall back to false.
        if (uMinor == 0)
            s.erase(s.rfind(sFlag), sFlag.size());
        oCBasicFModEventGo oRead;
        ASSERT_TRUE(oEventTestLoadText(s, oRead)) << uMinor << "\n" << s;
        EXPECT_EQ(oRead.m_bPlayOnStart, uMinor >= 1) << uMinor;
        EXPECT_FALSE(oRead.m_bSaveWhetherPlaying) << uMinor;
        EXPECT_EQ(oRead.m_oEvent.GetId(), oTestEventId(2)) << uMinor;
    }
    // A cut-off file fails.
    oCBasicFModEventGo oCut;
    // The header still says 1.2, so here the absent last flag is an error and not a reason to use
    // the default.
    EXPECT_FALSE(oEventTestLoadText(sCurrent.substr(0, sCurrent.rfind(sFlag)), oCut));

    // Labels: the event's; the check at level 0 only, for a missing event.
    oCString sLabel;
    rGo.AppendLabel(sLabel);
    EXPECT_STREQ(sLabel.GetText(), "FMod data driven event");
    for (uint32_t uLevel : {0u, 1u, 2u})
    {
        // A new report for each level keeps the counts from adding up.
        oSCheckReport oReport;
        rGo.CheckData(uLevel, oReport);
        EXPECT_EQ(oReport.GetCount(1), 0u) << uLevel;
    }
    oCBasicFModEventGo oMissing;
    oMissing.SetName(oCString("Lost"));
    oMissing.m_oEvent.SetProject(oEventTestMainRef());
    oMissing.m_oEvent.SetId(oTestEventId(99));
    oMissing.SetScene(&oTree.m_oScene);
    oMissing.GameRegister();
    // Without a description, Start must add nothing; a null entry in the list would break whoever
    // walks it.
    oMissing.Start();
    EXPECT_EQ(oMissing.GetPlaying().Count(), 0u);
    for (uint32_t uLevel : {0u, 1u, 2u})
    {
        oSCheckReport oReport;
        oMissing.CheckData(uLevel, oReport);
        ASSERT_EQ(oReport.GetCount(1), uLevel == 0 ? 1u : 0u) << uLevel;
        if (uLevel == 0)
        {
            EXPECT_STREQ(oReport.GetEntries()[0]->m_sText.GetText(), "FMod Event Lost has an invalid sound");
            EXPECT_EQ(oReport.GetEntries()[0]->m_pObject, &oMissing);
        }
    }
    oMissing.GameUnregister();
}

TEST(BasicFModEventGo, SelectedThreeDimensionalEventsDrawBothDistances)
{
    oSBasicEventTree oTree("basic-event-draw");
    oCBasicFModEventGo& rGo = oTree.m_oGo;
    // The spheres below are expected here, at the current position, and not at the stored (-1, 0,
    // 0).
    rGo.SetWorldPosition(oCVec3(1.0f, 2.0f, 3.0f));
    oSDebugDrawContext oOptions;
    oSAudioTestDrawer oNone;
    rGo.DebugDraw(oNone, oOptions);
    EXPECT_TRUE(oNone.m_vSpheres.empty());
    oOptions.m_u8Selected = 1;
    oSAudioTestDrawer oDrawer;
    rGo.DebugDraw(oDrawer, oOptions);
    // The maximum distance is drawn first, then the minimum, and the comparison depends on that
    // order.
    EXPECT_EQ(oDrawer.Radii(), (std::vector<float>{20.0f, 1.0f}));
    EXPECT_EQ(oDrawer.m_vSpheres[0].m_v3At, oCVec3(1.0f, 2.0f, 3.0f));
    // A 2D event draws none.
    rGo.GameUnregister();
    rGo.m_oEvent.SetId(oTestEventId(1));
    rGo.GameRegister();
    oSAudioTestDrawer o2d;
    rGo.DebugDraw(o2d, oOptions);
    EXPECT_TRUE(o2d.m_vSpheres.empty());
}

TEST(BasicFModEventGo, TheScenesMenuLookupFindsItByName)
{
    oSFModEventTestTree oTree("basic-event-lookup");
    oCGameScene oScene;
    {
        oCGameLevel oLevel;
        oCBasicFModEventGo* pGo = oMetaNew<oCBasicFModEventGo>();
        pGo->SetName(oCString("MenuMusic"));
        oLevel.AddObject(pGo);
        oScene.RegisterLevel(&oLevel, false);
        EXPECT_EQ(oScene.FindFModEventGo(oCString("MenuMusic")), pGo);
        // The lookup respects case.
        EXPECT_EQ(oScene.FindFModEventGo(oCString("menumusic")), nullptr);
        // The level ends with this block while the scene lives on, so it has to leave the scene
        // first.
        EXPECT_TRUE(oScene.UnregisterLevel(&oLevel));
    }
}

namespace
{
// What a listener may do from inside its callback, while the list is still in the middle of
// stopping its voices.
enum class oEVoiceHandler
{
    Nothing,
    RemoveItself,
    StopTheLast,   // the voice stopped last, freed now
    StartOne,
    DestroyTheOwner,
};

// A listener of one voice: notes the voice's end, then does what it is told.
struct oSVoiceHandler
{
    int m_iIndex = 0;
    std::string* m_pOrder = nullptr;
    oEVoiceHandler m_eDo = oEVoiceHandler::Nothing;
    // Points at the test's own variable, so that a listener which deletes the list can also set
    // that variable to null.
    oSFModEventVoices** m_ppVoices = nullptr;
    oSFModEventInstance* m_pLast = nullptr;
    oCFModDataDrivenEvent* m_pEvent = nullptr;

    static void On(void* a_pObject, oSFModEventInstance* a_pHolder, int32_t)
    {
        // The index is noted before the action, so ends caused by the action itself appear after
        // it in the order string.
        auto* p = static_cast<oSVoiceHandler*>(a_pObject);
        *p->m_pOrder += std::to_string(p->m_iIndex);
        switch (p->m_eDo)
        {
        case oEVoiceHandler::Nothing:
            break;
        case oEVoiceHandler::RemoveItself:
            // Removal needs the same pair of object and function that was added, here while that
            // very listener is being called.
            a_pHolder->RemoveListener({p, &On});
            break;
        case oEVoiceHandler::StopTheLast:
            // This stop is nested: the other voice's listener runs before the call returns, so its
            // digit comes next in the order.
            p->m_pLast->Stop(true);
            break;
        case oEVoiceHandler::StartOne:
            (*p->m_ppVoices)->Start(*p->m_pEvent, oCVec3());
            break;
        case oEVoiceHandler::DestroyTheOwner:
            // Deletes the list while its own Stop is still on the call stack, so Stop must not
            // touch its members after this callback.
            delete *p->m_ppVoices;
            *p->m_ppVoices = nullptr;
            break;
        }
    }
};
} // namespace

TEST(BasicFModEventGo, StoppingTheVoicesSurvivesWhatTheirListenersDo)
{
    struct oSCase
    {
        const char* m_pName;
        bool m_bNewestFirst;
        oEVoiceHandler m_eDo; // the listener of the voice stopped first
        const char* m_pOrder;  // the voices' ends, by start
        bool m_bAnswer;
        uint32_t m_uPlayingAfter;
    };
    // In "stop-the-last", ending voice 0 makes its listener end 2, and then 1 follows: "021".
    // Newest first, the same goes 2, 0, 1. In "start-one" the new voice survives, and having no
    // listener it adds no digit. In "destroy-the-owner" only "0" is noted, as the voices left end
    // without telling their listeners, and Stop answers false.
    const oSCase aCases[] = {
        {"oldest-first", false, oEVoiceHandler::Nothing, "012", true, 0u},
        {"newest-first", true, oEVoiceHandler::Nothing, "210", true, 0u},
        {"remove-itself", false, oEVoiceHandler::RemoveItself, "012", true, 0u},
        {"stop-the-last", false, oEVoiceHandler::StopTheLast, "021", true, 0u},
        {"newest-first-stop-the-last", true, oEVoiceHandler::StopTheLast, "201", true, 0u},
        {"start-one", false, oEVoiceHandler::StartOne, "012", true, 1u},
        {"destroy-the-owner", false, oEVoiceHandler::DestroyTheOwner, "0", false, 0u},
    };
    for (const oSCase& r : aCases)
    {
        SCOPED_TRACE(r.m_pName);
        oSBasicEventTree oTree(r.m_pName);
        // On the heap, because one row deletes it from inside a listener.
        oSFModEventVoices* pVoices = new oSFModEventVoices();
        oSFModEventInstance* apVoice[3] = {};
        for (oSFModEventInstance*& rp : apVoice)
        {
            rp = pVoices->Start(oTree.m_oGo.m_oEvent, oCVec3());
            ASSERT_NE(rp, nullptr);
        }
        std::string sOrder;
        oSVoiceHandler aHandlers[3];
        const int iFirst = r.m_bNewestFirst ? 2 : 0;
        for (int i = 0; i < 3; ++i)
        {
            // Only the voice stopped first gets the row's action. The "last" voice is the one at
            // the other end: index 0 when stopping newest first, otherwise 2.
            aHandlers[i] = {i, &sOrder, i == iFirst ? r.m_eDo : oEVoiceHandler::Nothing, &pVoices,
                            apVoice[r.m_bNewestFirst ? 0 : 2], &oTree.m_oGo.m_oEvent};
            apVoice[i]->AddListener({&aHandlers[i], &oSVoiceHandler::On});
        }
        EXPECT_EQ(pVoices->Stop(true, r.m_bNewestFirst), r.m_bAnswer);
        EXPECT_EQ(sOrder, r.m_pOrder);
        if (pVoices != nullptr)
        {
            ASSERT_EQ(pVoices->GetPlaying().Count(), r.m_uPlayingAfter);
            if (r.m_uPlayingAfter != 0)
                EXPECT_TRUE(pVoices->GetPlaying()[0]->IsPlaying());
        }
        // Ends the voice that "start-one" leaves behind, and does nothing when a listener already
        // deleted the list and cleared the pointer. It comes before the handlers go out of scope,
        // since the voices hold their addresses.
        delete pVoices;
        oTree.m_oTree.Run(1); // released instances go at the next update
        EXPECT_EQ(oTree.Instances(), 0);
    }
}
