/*
 * Starts and stops game objects that carry FMod events and checks the voices, the mixed output and
 * the stored text. In the first tests oSEventCptTree sets up a component on an owner: GameRegister
 * loads the event, GameStart plays it where the owner stands, GameStop ends the voices and
 * GameUnregister lets the event go. The last test follows a code-driven object, whose instance is
 * made at the start but not played, and whose parameter is set from the scene time at each update
 * once its control is bound.
 */
#include "../oFModEventTestTree.h"

#include "Engine/Audio/Objects/oCFModEventGoCpt.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <gtest/gtest.h>

namespace
{
oCVec3 oEventCptVoicePosition(const oSFModEventInstance* a_pHolder)
{
    oSAudio3dAttributes o;
    a_pHolder->m_pInstance->Get3dAttributes(&o);
    return oCVec3(o.m_vPosition.x, o.m_vPosition.y, o.m_vPosition.z);
}

// The main test bank, the listener at the origin facing -Z, a started
// scene and an owner at (-2, 0, 0) carrying an event component on the 3D
// hum, registered.
struct oSEventCptTree
{
    oSFModEventTestTree m_oTree;
    oCGameScene m_oScene;
    oCFModEventGoCpt m_oCpt;
    // Declared last and so destroyed first, while the component it points to still exists.
    oCPosRotGo m_oOwner;

    oSEventCptTree(const char* a_pName, uint32_t a_uEvent, bool a_bPlayOnStart) : m_oTree(a_pName)
    {
        oEventTestWriteMain(m_oTree);
        m_oTree.m_pModule->SetListener(oCVec3(), oCVec3(0.0f, 0.0f, -1.0f), oCVec3(0.0f, 1.0f, 0.0f), oCVec3());
        m_oScene.Start();
        m_oCpt.m_oEvent.SetProject(oEventTestMainRef());
        m_oCpt.m_oEvent.SetId(oTestEventId(a_uEvent));
        m_oCpt.m_bPlayOnStart = a_bPlayOnStart;
        m_oOwner.AddComponent(&m_oCpt, oCString("Voice"));
        m_oOwner.SetPosition(oCVec3(-2.0f, 0.0f, 0.0f));
        m_oOwner.SetScene(&m_oScene);
        // Loads the event, so the project and the identifier have to be set before it.
        m_oOwner.GameRegister();
    }
    ~oSEventCptTree()
    {
        // Tests may end with the owner started or stopped, so the stop depends on its state. The
        // unregistration does not, so a test has to leave the owner registered.
        if (m_oOwner.IsStarted())
            m_oOwner.GameStop();
        m_oOwner.GameUnregister();
        m_oScene.Stop();
    }
};
} // namespace

// Goes through the owner's life step by step. The voice takes its place at the start and keeps it,
// unlike a sound that follows its object.
TEST(FModEventGoCpt, PlaysAtItsOwnerOnStartAndStopsEverythingWithIt)
{
    oSEventCptTree oTree("event-cpt-play", 2, true);
    oCFModEventGoCpt& rCpt = oTree.m_oCpt;
    ASSERT_TRUE(rCpt.m_oEvent.IsLoaded());
    ASSERT_NE(rCpt.m_oEvent.GetDescription(), nullptr);
    oTree.m_oOwner.GameStart();
    ASSERT_EQ(rCpt.GetPlaying().Count(), 1u);
    EXPECT_EQ(oEventCptVoicePosition(rCpt.GetPlaying()[0]), oCVec3(-2.0f, 0.0f, 0.0f));
    // Heard on the left; the owner moving does not move the voice.
    std::vector<float> af = oTree.m_oTree.Run(2);
    EXPECT_GT(oAudioPeak(af, 0), 0.1f);
    EXPECT_NEAR(oAudioPeak(af, 1), 0.0f, 0.01f);
    oTree.m_oOwner.SetPosition(oCVec3(2.0f, 0.0f, 0.0f));
    af = oTree.m_oTree.Run(2);
    // The owner now stands on the right, but the right channel stays near silent: the voice is
    // still at x = -2.
    EXPECT_NEAR(oAudioPeak(af, 1), 0.0f, 0.01f);
    // A second start without a stop between: two voices, the new one at the
    // owner's new place; the stop ends both, the later one first.
    oTree.m_oOwner.GameStart();
    ASSERT_EQ(rCpt.GetPlaying().Count(), 2u);
    // New voices go to the end of the list, so index 1 is the second start, placed at x = 2.
    EXPECT_EQ(oEventCptVoicePosition(rCpt.GetPlaying()[1]), oCVec3(2.0f, 0.0f, 0.0f));
    oTree.m_oOwner.GameStop();
    EXPECT_TRUE(rCpt.GetPlaying().IsEmpty());
    // One stop ends both starts; they are not counted against each other.
    EXPECT_FALSE(rCpt.IsStarted());
    oTree.m_oTree.Run(1);
    EXPECT_EQ(oFModTestPeak(oTree.m_oTree.Run(1)), 0.0f);
    // A voice that ends by itself leaves the list.
    oTree.m_oOwner.GameStart();
    ASSERT_EQ(rCpt.GetPlaying().Count(), 1u);
    rCpt.GetPlaying()[0]->m_pInstance->Stop(oEAudioStopMode::Immediate);
    // The instance was stopped past the component, and this update is what reports its end and
    // empties the list.
    oTree.m_oTree.Run(1);
    EXPECT_TRUE(rCpt.GetPlaying().IsEmpty());
    // Unregistered: the event let go.
    oTree.m_oOwner.GameStop();
    oTree.m_oOwner.GameUnregister();
    EXPECT_FALSE(rCpt.m_oEvent.IsLoaded());
    // Registered again because the fixture's destructor unregisters the owner in any case.
    oTree.m_oOwner.GameRegister();
}

TEST(FModEventGoCpt, WithoutTheStartFlagOrADescriptionNothingPlays)
{
    // The first pair is an event that exists with the flag off, the second has the flag on but an
    // identifier that the bank does not hold.
    for (const auto& [uEvent, bPlayOnStart] : {std::pair{2u, false}, std::pair{99u, true}})
    {
        oSEventCptTree oTree("event-cpt-silent", uEvent, bPlayOnStart);
        oTree.m_oOwner.GameStart();
        EXPECT_TRUE(oTree.m_oCpt.GetPlaying().IsEmpty()) << uEvent;
        EXPECT_EQ(oFModTestPeak(oTree.m_oTree.Run(2)), 0.0f);
    }
}

TEST(FModEventGoCpt, LabelsAndStoredForm)
{
    oCFModEventGoCpt oCpt;
    oCString sLabel;
    oCpt.AppendLabel(sLabel);
    EXPECT_STREQ(sLabel.GetText(), "FMod data driven event");
    oCpt.m_oEvent.SetProject(oEventTestMainRef());
    oCpt.m_oEvent.SetId(oTestEventId(2));
    oCpt.m_bPlayOnStart = true;
    const std::string sText = oEventTestSave(oCpt);
    oCFModEventGoCpt oRead;
    ASSERT_TRUE(oEventTestLoadText(sText, oRead)) << sText;
    EXPECT_TRUE(oRead.m_bPlayOnStart);
    EXPECT_EQ(oRead.m_oEvent.GetId(), oTestEventId(2));
    EXPECT_EQ(oEventTestSave(oRead), sText);
    oCFModEventGoCpt oCut;
    // Cuts the text just before the last stored flag, so the event is complete but the read still
    // has to fail.
    EXPECT_FALSE(oEventTestLoadText(sText.substr(0, sText.rfind("b|(null)=1")), oCut));
}

TEST(SampleFModCodeDrivenEventGo, ControlZeroFollowsAOneHertzSineOfTheSceneTime)
{
    oSFModEventTestTree oTree("event-code-driven");
    oTree.WriteTone("Audio/tone.wav", 1000.0f);
    oSAudioBank oBank;
    oBank.m_aEvents.push_back(oTestBankEvent("code/sine", 7, "tone.wav", true));
    // The range of -1 to 1 holds a full sine, and the default of 0.5 is none of the values
    // expected below, so an untouched parameter can be told from a driven one.
    oBank.m_aEvents.back().m_aParameters.push_back({"S", -1.0f, 1.0f, 0.5f, oEAudioParameterTarget::None});
    oTree.WriteBank("Audio/Code.bank", oBank);
    oTree.WriteBankSet("Audio/Code.bankset", {"B=Code.bank"});
    oTree.Mount();
    oCGameScene oScene;
    oScene.Start();
    oCSampleFModCodeDrivenEventGo oGo;
    EXPECT_TRUE(oGo.WantsGameUpdate());
    oGo.m_oEvent.SetProject(oCResourceRef(oSStringRef("Audio"), oSStringRef("Code.bankset"), nullptr));
    oGo.m_oEvent.SetId(oTestEventId(7));
    oGo.SetScene(&oScene);
    oGo.GameRegister();
    oGo.GameStart();
    // The instance is made and bound, not started.
    ASSERT_NE(oGo.GetHolder().m_pInstance, nullptr);
    EXPECT_FALSE(oGo.GetHolder().IsPlaying());
    float f = 0.0f;
    // Unbound: the value stays the event's default.
    oGo.GameUpdate(oScene.GetGameTime());
    oGo.GetHolder().m_pInstance->GetParameterByName("S", &f);
    EXPECT_EQ(f, 0.5f);
    // Bound only now, because the control needs the instance that GameStart has made.
    ASSERT_TRUE(oGo.GetControl(0).Bind(&oGo.GetHolder(), "S"));
    struct oSCase
    {
        float m_fDelta;
        float m_fValue;
    };
    // Scene times 0, 0.25 and 0.75 s.
    for (const oSCase& r : {oSCase{0.0f, 0.0f}, oSCase{0.25f, 1.0f}, oSCase{0.5f, -1.0f}})
    {
        // The deltas add up to the scene times 0, 0.25 and 0.75 s. At one hertz these are 0, a
        // quarter and three quarters of a turn, where the sine is 0, 1 and -1.
        oScene.Frame(oSTime{r.m_fDelta, oScene.GetGameTime().m_fTotal + r.m_fDelta});
        oGo.GameUpdate(oScene.GetGameTime());
        oGo.GetHolder().m_pInstance->GetParameterByName("S", &f);
        // A small tolerance, since the float sine need not hit 0, 1 and -1 exactly.
        EXPECT_NEAR(f, r.m_fValue, 1e-5f) << oScene.GetGameTime().m_fTotal;
    }
    // Selected: the event's ranges at the stored position.
    oGo.SetPosition(oCVec3(1.0f, 2.0f, 3.0f));
    oSDebugDrawContext oOptions;
    oSAudioTestDrawer oNone;
    // With the selection flag not set nothing may be drawn; the second drawer below then starts
    // empty.
    oGo.DebugDraw(oNone, oOptions);
    EXPECT_TRUE(oNone.m_vSpheres.empty());
    oOptions.m_u8Selected = 1;
    oSAudioTestDrawer oDrawer;
    oGo.DebugDraw(oDrawer, oOptions);
    EXPECT_EQ(oDrawer.Radii(), (std::vector<float>{1.0f, 20.0f}));
    ASSERT_FALSE(oDrawer.m_vSpheres.empty());
    EXPECT_EQ(oDrawer.m_vSpheres[0].m_v3At, oCVec3(1.0f, 2.0f, 3.0f));
    // Stopped: the instance released.
    oGo.GameStop();
    EXPECT_EQ(oGo.GetHolder().m_pInstance, nullptr);
    // The stored form.
    const std::string sText = oEventTestSave(oGo);
    oCSampleFModCodeDrivenEventGo oRead;
    ASSERT_TRUE(oEventTestLoadText(sText, oRead)) << sText;
    EXPECT_EQ(oRead.m_oEvent.GetId(), oTestEventId(7));
    EXPECT_EQ(oRead.GetPosition(), oCVec3(1.0f, 2.0f, 3.0f));
    oGo.GameUnregister();
    oScene.Stop();
}
