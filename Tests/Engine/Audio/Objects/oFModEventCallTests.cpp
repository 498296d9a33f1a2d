/*
 * Fires an event call through a registered game signal and checks which voice holder it uses,
 * where the voice is placed and when it goes. oSEventCallScene sets up the bank, the scene, the
 * signal and the call; registering the signal loads the event and resolves the play position, Fire
 * queues a trigger and runs one scene frame, and CancelPending unregisters and silences the call.
 * In replacing mode the call keeps one voice in a 2D or a 3D holder, in overlapping mode a list of
 * them. The last test covers the stored text with its older minors.
 */
#include "../oFModEventTestTree.h"

#include "Engine/Audio/Objects/oCFModEventCall.h"
#include "Engine/World/GameObjects/Calls/oCGameCallSignal.h"
#include "Engine/World/GameObjects/Calls/oSGameCallContext.h"
#include "Engine/World/GameObjects/Periphery/oCPosRotGo.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <gtest/gtest.h>

namespace
{
// The owner of the signal: it knows one object, "Target".
struct oSEventCallOwner : oIGoPtrOwner
{
    oCPosRotGo m_oTarget;
    // Points at the member above and owns nothing; the scope list and the search by name both lead
    // to the same object.
    oCTVector<oCGameObject*> m_vpObjects;

    oSEventCallOwner()
    {
        m_oTarget.SetName(oCString("Target"));
        m_vpObjects.Add(&m_oTarget);
    }
    const oCTVector<oCGameObject*>& GetScopeRoot(const oSStringRef&) override { return m_vpObjects; }
    oCGameObject* FindGo(const oSStringRef& a_rName, const oSStringRef&) override
    {
        // Other names give null, which is how the "Nowhere" path later ends up without a target.
        return a_rName.Equals(oSStringRef("Target")) ? &m_oTarget : nullptr;
    }
    void ListContexts(oIGoPtrOwnerContextLister&) override {}
};

// The main test bank, the listener at the origin facing -Z, a started scene
// and a registered signal holding one event call; Fire triggers it at x and
// runs the queue.
struct oSEventCallScene
{
    oSFModEventTestTree m_oTree;
    oSEventCallOwner m_oOwner;
    oCGameScene m_oScene;
    // Takes the owner's address, so m_oOwner is declared before it and destroyed after it.
    oCGameCallSignal m_oSignal{&m_oOwner};
    // For looking at the call only: it is handed to the signal by AddCall, and nothing here
    // deletes it.
    oCFModEventCall* m_pCall = nullptr;

    oSEventCallScene(const char* a_pName, uint32_t a_uEvent, bool a_bStopPrevious, bool a_b3d,
                     const char* a_pPlayPosition = "")
        : m_oTree(a_pName)
    {
        oEventTestWriteMain(m_oTree);
        m_oTree.m_pModule->SetListener(oCVec3(), oCVec3(0.0f, 0.0f, -1.0f), oCVec3(0.0f, 1.0f, 0.0f), oCVec3());
        m_oScene.Start();
        m_pCall = static_cast<oCFModEventCall*>(oCreateSerializable(oCFModEventCall::GetStaticMetaClass()));
        m_pCall->m_oEvent.SetProject(oEventTestMainRef());
        m_pCall->m_oEvent.SetId(oTestEventId(a_uEvent));
        m_pCall->m_bStopPreviousInstance = a_bStopPrevious;
        m_pCall->m_b3d = a_b3d;
        m_pCall->m_pPlayPosGoPtr.SetPath(oSStringRef(a_pPlayPosition));
        m_oSignal.AddCall(m_pCall);
        // Loads the event and resolves the play position, so every field of the call is set before
        // it. A later change of the event's identifier takes full effect at the next registration.
        EXPECT_TRUE(m_oSignal.Register(&m_oScene));
    }
    ~oSEventCallScene()
    {
        // Several tests have already unregistered the signal themselves, so it is cancelled only
        // if still registered. It is then cleared before the scene it ran in stops.
        if (m_oSignal.IsRegistered())
            EXPECT_TRUE(m_oSignal.CancelPending());
        EXPECT_TRUE(m_oSignal.Clear());
        m_oScene.Stop();
    }
    void Fire(float a_fX)
    {
        oSGameCallContext oContext;
        oContext.m_pScene = &m_oScene;
        oContext.m_vPosition = oCVec3(a_fX, 0.0f, 0.0f);
        // Only queues the call; the scene frame below carries it out, so the voice exists once
        // Fire returns.
        m_oSignal.Trigger(oContext);
        // The scene's total grows by the same 0.1 s as the delta, so each firing happens later
        // than the one before it.
        const float fTotal = m_oScene.GetGameTime().m_fTotal + 0.1f;
        m_oScene.Frame(oSTime{0.1f, fTotal});
    }
    int32_t Instances() const
    {
        // Stays -1 when no description is loaded, which keeps "not loaded" apart from "loaded with
        // 0 instances".
        int32_t i = -1;
        if (m_pCall->m_oEvent.GetDescription() != nullptr)
            m_pCall->m_oEvent.GetDescription()->GetInstanceCount(&i);
        return i;
    }
};

// Where the layer places the holder's voice ((0, 0, 0) when never placed).
oCVec3 oEventCallVoicePosition(const oSFModEventInstance& a_rHolder)
{
    oSAudio3dAttributes o;
    a_rHolder.m_pInstance->Get3dAttributes(&o);
    return oCVec3(o.m_vPosition.x, o.m_vPosition.y, o.m_vPosition.z);
}
} // namespace

// The 3D holder is used only when the event is 3D and m_b3d is on; if either is missing, the voice
// goes to the 2D holder and is not placed.
TEST(FModEventCall, ReplacingCallsKeepOneVoiceInTheHolderTheirModeSays)
{
    struct oSCase
    {
        uint32_t m_uEvent;
        bool m_b3d;
        bool m_bIn3dHolder;
    };
    // The 3D hum in 3D, the 3D hum with m_b3d off, the 2D beep with it on.
    for (const oSCase& r : {oSCase{2, true, true}, oSCase{2, false, false}, oSCase{1, true, false}})
    {
        oSEventCallScene oScene("event-call-replace", r.m_uEvent, true, r.m_b3d);
        oCFModEventCall& rCall = *oScene.m_pCall;
        ASSERT_NE(rCall.m_oEvent.GetDescription(), nullptr);
        oScene.Fire(5.0f);
        // References to the holders, not to the voices, so they stay good when the second firing
        // puts a new instance inside.
        const oSFModEventInstance& rUsed = r.m_bIn3dHolder ? rCall.Get3dHolder() : rCall.Get2dHolder();
        const oSFModEventInstance& rOther = r.m_bIn3dHolder ? rCall.Get2dHolder() : rCall.Get3dHolder();
        ASSERT_NE(rUsed.m_pInstance, nullptr) << r.m_uEvent << r.m_b3d;
        EXPECT_EQ(rOther.m_pInstance, nullptr);
        EXPECT_TRUE(rUsed.IsPlaying());
        EXPECT_EQ(oEventCallVoicePosition(rUsed), r.m_bIn3dHolder ? oCVec3(5.0f, 0.0f, 0.0f) : oCVec3());
        // A second firing replaces the voice: one instance of the event.
        const oCAudioEventInstance* pFirst = rUsed.m_pInstance;
        oScene.Fire(-5.0f);
        ASSERT_NE(rUsed.m_pInstance, nullptr);
        // Comparing addresses is enough: the first instance is released but not freed before the
        // next update, so the new one cannot have taken its place in memory.
        EXPECT_NE(rUsed.m_pInstance, pFirst);
        oScene.m_oTree.Run(1); // released instances go at the next update
        EXPECT_EQ(oScene.Instances(), 1);
        EXPECT_EQ(oEventCallVoicePosition(rUsed), r.m_bIn3dHolder ? oCVec3(-5.0f, 0.0f, 0.0f) : oCVec3());
        EXPECT_TRUE(rCall.GetOverlapping().IsEmpty());
        // Unregistered: silent and unloaded.
        EXPECT_TRUE(oScene.m_oSignal.CancelPending());
        EXPECT_EQ(rUsed.m_pInstance, nullptr);
        EXPECT_EQ(rCall.m_oEvent.GetDescription(), nullptr);
        // The first block after the stop is dropped, and silence is asked of the one after it.
        oScene.m_oTree.Run(1);
        EXPECT_EQ(oFModTestPeak(oScene.m_oTree.Run(1)), 0.0f);
    }
}

// Without replacement each firing adds a voice of its own to the list. The test ends one voice
// from outside and the others by unregistration, in both the 3D and the unplaced mode.
TEST(FModEventCall, OverlappingVoicesLeaveWhenTheyEndAndAllStopAtUnregistration)
{
    for (const bool b3d : {true, false})
    {
        oSEventCallScene oScene("event-call-overlap", 2, false, b3d);
        oCFModEventCall& rCall = *oScene.m_pCall;
        for (const float fX : {1.0f, 2.0f, 3.0f})
            oScene.Fire(fX);
        ASSERT_EQ(rCall.GetOverlapping().Count(), 3u);
        EXPECT_EQ(oScene.Instances(), 3);
        // The list keeps the order of firing, so entry i was fired at x = i + 1: entry 0 at 1,
        // entry 2 at 3.
        for (uint32_t i = 0; i < 3; ++i)
        {
            // With m_b3d off none is placed, whatever the event says.
            const oSFModEventInstance& rHolder = *rCall.GetOverlapping()[i];
            EXPECT_EQ(rHolder.m_b2d, !b3d);
            EXPECT_EQ(oEventCallVoicePosition(rHolder), b3d ? oCVec3(float(i + 1), 0.0f, 0.0f) : oCVec3()) << i;
        }
        // The two holders of the replacing mode stay empty here; the voices are in the list alone.
        EXPECT_EQ(rCall.Get2dHolder().m_pInstance, nullptr);
        EXPECT_EQ(rCall.Get3dHolder().m_pInstance, nullptr);
        // One ends by itself: it leaves the list.
        rCall.GetOverlapping()[1]->m_pInstance->Stop(oEAudioStopMode::Immediate);
        // The instance was stopped directly, without telling its holder. The update reports the
        // end, and that report takes the entry out of the list.
        oScene.m_oTree.Run(1);
        ASSERT_EQ(rCall.GetOverlapping().Count(), 2u);
        EXPECT_GT(oFModTestPeak(oScene.m_oTree.Run(1)), 0.1f);
        // Unregistration stops the others at once.
        EXPECT_TRUE(oScene.m_oSignal.CancelPending());
        // Checked before the next Run: unregistration empties the list itself and does not wait
        // for the voices to report their end.
        EXPECT_TRUE(rCall.GetOverlapping().IsEmpty());
        oScene.m_oTree.Run(1);
        EXPECT_EQ(oFModTestPeak(oScene.m_oTree.Run(1)), 0.0f);
    }
}

// An entry belongs in the list only if its voice was made. The test tries an event that is loaded
// but gives no instance, then one that the bank does not hold.
TEST(FModEventCall, AFiringWhoseVoiceCannotBeMadeLeavesNoEntry)
{
    oSEventCallScene oScene("event-call-no-voice", 2, false, true);
    oCFModEventCall& rCall = *oScene.m_pCall;
    ASSERT_NE(rCall.m_oEvent.GetDescription(), nullptr);
    // The description stays, but without an identifier no instance is made.
    rCall.m_oEvent.SetId(oSGuid());
    // Several firings, so that entries left behind would pile up in the list.
    for (int i = 0; i < 5; ++i)
        oScene.Fire(0.0f);
    EXPECT_TRUE(rCall.GetOverlapping().IsEmpty());
    // A missing event plays nothing either way.
    EXPECT_TRUE(oScene.m_oSignal.CancelPending());
    // Changed while unregistered, so the registration below looks up the new identifier, finds no
    // such event in the bank and leaves the description null.
    rCall.m_oEvent.SetId(oTestEventId(99));
    rCall.m_bStopPreviousInstance = true;
    EXPECT_TRUE(oScene.m_oSignal.Register(&oScene.m_oScene));
    EXPECT_EQ(rCall.m_oEvent.GetDescription(), nullptr);
    oScene.Fire(0.0f);
    EXPECT_EQ(rCall.Get3dHolder().m_pInstance, nullptr);
    EXPECT_EQ(rCall.Get2dHolder().m_pInstance, nullptr);
}

TEST(FModEventCall, AResolvedPlayPositionObjectPlacesTheSound)
{
    oSEventCallScene oScene("event-call-target", 2, true, true, "Target");
    oCFModEventCall& rCall = *oScene.m_pCall;
    EXPECT_EQ(rCall.m_pPlayPosGoPtr.GetTarget(), &oScene.m_oOwner.m_oTarget);
    // Moved after registration has resolved the pointer, so the position has to be read from the
    // object when the signal fires.
    oScene.m_oOwner.m_oTarget.SetPosition(oCVec3(1.0f, 0.0f, 0.0f));
    // Fired from the left: heard on the right, where the object stands.
    oScene.Fire(-1.0f);
    ASSERT_NE(rCall.Get3dHolder().m_pInstance, nullptr);
    EXPECT_EQ(oEventCallVoicePosition(rCall.Get3dHolder()), oCVec3(1.0f, 0.0f, 0.0f));
    oScene.m_oTree.Run(1);
    const std::vector<float> af = oScene.m_oTree.Run(2);
    // The object stands at (1, 0, 0), straight to the listener's right, so the left channel stays
    // close to silent.
    EXPECT_NEAR(oAudioPeak(af, 0), 0.0f, 0.01f);
    EXPECT_GT(oAudioPeak(af, 1), 0.1f);
    // Unregistered: the pointer lets its target go.
    EXPECT_TRUE(oScene.m_oSignal.CancelPending());
    EXPECT_EQ(rCall.m_pPlayPosGoPtr.GetTarget(), nullptr);
    // A path that names nothing: the firing's position.
    oSEventCallScene oLost("event-call-lost", 2, true, true, "Nowhere");
    oLost.Fire(-2.0f);
    ASSERT_NE(oLost.m_pCall->Get3dHolder().m_pInstance, nullptr);
    EXPECT_EQ(oEventCallVoicePosition(oLost.m_pCall->Get3dHolder()), oCVec3(-2.0f, 0.0f, 0.0f));
}

TEST(FModEventCall, StoredFormsOfEveryMinor)
{
    oCFModEventCall oCall;
    oCall.m_oEvent.SetProject(oEventTestMainRef());
    oCall.m_oEvent.SetId(oTestEventId(2));
    // This flag and the next differ from their defaults of true, so a field lost on the way would
    // show up in the checks.
    oCall.m_bStopPreviousInstance = false;
    oCall.m_b3d = false;
    oCall.m_pPlayPosGoPtr.SetPath(oSStringRef("Target"));
    oCall.m_fDelay = 0.5f;
    const std::string sCurrent = oEventTestSave(oCall);
    {
        oCFModEventCall oRead;
        ASSERT_TRUE(oEventTestLoadText(sCurrent, oRead)) << sCurrent;
        EXPECT_FALSE(oRead.m_bStopPreviousInstance);
        EXPECT_FALSE(oRead.m_b3d);
        EXPECT_STREQ(oRead.m_pPlayPosGoPtr.GetPath().GetText(), "Target");
        EXPECT_EQ(oRead.m_fDelay, 0.5f);
        EXPECT_EQ(oRead.m_oEvent.GetId(), oTestEventId(2));
        EXPECT_EQ(oEventTestSave(oRead), sCurrent);
        // The copy is compared through its saved text, which covers all stored fields at once.
        oCFModEventCall oCopy(oRead);
        EXPECT_EQ(oEventTestSave(oCopy), sCurrent);
    }
    // Minor 1 lacks the last flag, minor 0 the pointer and m_b3d too: the
    // defaults stay (3D, one voice, no play-position object).
    const size_t uEnd = sCurrent.rfind("b|(null)=0\n");
    ASSERT_NE(uEnd, std::string::npos);
    std::string sMinor1 = oEventTestReplace(sCurrent, "oCFModEventCall[8229](1.2)", "oCFModEventCall[8229](1.1)");
    // Removes the last of two identical lines, hence rfind; "b|(null)=0" and its line break are 11
    // characters. That line holds m_bStopPreviousInstance, which therefore returns to true below,
    // while m_b3d keeps its stored false.
    sMinor1.erase(sMinor1.rfind("b|(null)=0\n"), 11);
    oCFModEventCall oRead1;
    ASSERT_TRUE(oEventTestLoadText(sMinor1, oRead1)) << sMinor1;
    EXPECT_TRUE(oRead1.m_bStopPreviousInstance);
    EXPECT_FALSE(oRead1.m_b3d);
    EXPECT_STREQ(oRead1.m_pPlayPosGoPtr.GetPath().GetText(), "Target");
    std::string sMinor0 = oEventTestReplace(sCurrent, "oCFModEventCall[8229](1.2)", "oCFModEventCall[8229](1.0)");
    // Takes out the pointer's two lines and both flags in one piece. The event and the delay are
    // stored elsewhere in the text and still have to be read.
    sMinor0 = oEventTestReplace(sMinor0, "i|(null)=2\ns|(null)=Target\nb|(null)=0\nb|(null)=0\n", "");
    oCFModEventCall oRead0;
    ASSERT_TRUE(oEventTestLoadText(sMinor0, oRead0)) << sMinor0;
    EXPECT_TRUE(oRead0.m_bStopPreviousInstance);
    EXPECT_TRUE(oRead0.m_b3d);
    EXPECT_TRUE(oRead0.m_pPlayPosGoPtr.IsEmpty());
    EXPECT_EQ(oRead0.m_oEvent.GetId(), oTestEventId(2));
    EXPECT_EQ(oRead0.m_fDelay, 0.5f);
    // A cut-off file fails.
    oCFModEventCall oCut;
    // The text ends just before the last flag, as in the minor 1 case, but its marker still says
    // 1.2. Under that minor the flag is required, so the read fails instead of using the default.
    EXPECT_FALSE(oEventTestLoadText(sCurrent.substr(0, uEnd), oCut));
}
