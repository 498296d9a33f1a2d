/*
 * Fires sound calls through a registered game signal and listens to the mixed output, then checks
 * the copies and the stored text of sound calls and mixer values. The sound tests share one
 * fixture: Fire queues the call with a position and then moves the scene's clock, which runs it,
 * while the audio is drawn separately with Run. State is therefore checked right after Fire, and
 * loudness after a Run. The mixer tests need no scene: they save an object to text, edit that text
 * to get an older or a broken form, and read it back.
 */
#include "../oFModEventTestTree.h"

#include "Common/Reflection/oCEnumMetaClass.h"
#include "Common/Reflection/oMetaRegistry.h"
#include "Engine/Entities/oCMixerValue.h"
#include "Engine/Audio/Objects/oCSoundCall.h"
#include "Engine/World/GameObjects/Calls/oCGameCallSignal.h"
#include "Engine/World/GameObjects/Calls/oSGameCallContext.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <gtest/gtest.h>

namespace
{
// A started scene with a registered signal holding one sound call of
// "Audio\\tone.wav" (two seconds, amplitude 0.5); Fire triggers it at x
// and runs the queue.
struct oSSoundCallScene
{
    // Members are destroyed in reverse order, so the signal and the scene go before the tree that
    // holds the audio module. Keep the tree first.
    oSFModEventTestTree m_oTree;
    oCGameScene m_oScene;
    oCGameCallSignal m_oSignal;
    oCSoundCall* m_pCall = nullptr;

    explicit oSSoundCallScene(const char* a_pName, bool a_b2d, bool a_bLoop = false) : m_oTree(a_pName, -1, false)
    {
        // The tone is written before the mount, and the sound's fields are set before the signal
        // is registered, as the tests expect a loaded sound as soon as the fixture is built.
        m_oTree.WriteTone("Audio/tone.wav", 1000.0f, 2.0f);
        m_oTree.Mount();
        // Facing -Z with +Y up puts +X on the right: a firing at x = -10 is heard on the left, one
        // at x = 10 on the right.
        m_oTree.m_pModule->SetListener(oCVec3(), oCVec3(0.0f, 0.0f, -1.0f), oCVec3(0.0f, 1.0f, 0.0f), oCVec3());
        m_oScene.Start();
        // The signal holds the call from AddCall on. The fixture keeps a plain pointer for the
        // checks and doesn't delete it.
        m_pCall = static_cast<oCSoundCall*>(oCreateSerializable(oCSoundCall::GetStaticMetaClass()));
        m_pCall->m_oSound.m_rSound.Set(oSStringRef("Audio"), oSStringRef("tone.wav"));
        m_pCall->m_oSound.m_b2d = a_b2d;
        m_pCall->m_oSound.m_bLoop = a_bLoop;
        m_pCall->m_oSound.m_fVolume = 1.0f;
        // Firings at x = -10 and x = 10 lie exactly at this distance, so nothing is lost to
        // distance and the 0.5 tone peaks at 0.5.
        m_pCall->m_oSound.m_fMinDistance = 10.0f;
        m_pCall->m_oSound.m_fMaxDistance = 30.0f;
        m_oSignal.AddCall(m_pCall);
        EXPECT_TRUE(m_oSignal.Register(&m_oScene));
    }
    ~oSSoundCallScene()
    {
        // A test may have cancelled the signal already. If not, it is cancelled before its calls
        // are cleared and the scene stops.
        if (m_oSignal.IsRegistered())
            EXPECT_TRUE(m_oSignal.CancelPending());
        EXPECT_TRUE(m_oSignal.Clear());
        m_oScene.Stop();
    }
    // The scene moves a_fDelta on after the firing, which runs the call.
    void Fire(float a_fX, float a_fDelta)
    {
        oSGameCallContext oContext;
        oContext.m_pScene = &m_oScene;
        oContext.m_vPosition = oCVec3(a_fX, 0.0f, 0.0f);
        m_oSignal.Trigger(oContext);
        // The total grows by the step: firings with steps of 0.5, 0.1 and 0.5 run at 0.5, 0.6 and
        // 1.1 seconds.
        const float fTotal = m_oScene.GetGameTime().m_fTotal + a_fDelta;
        m_oScene.Frame(oSTime{a_fDelta, fTotal});
    }
};
} // namespace

TEST(SoundCall, TwoFiringsWithinTheGaspGiveOneStartAtTheFiringPosition)
{
    oSSoundCallScene oScene("call-gasp", false);
    ASSERT_NE(oScene.m_pCall->m_oSound.GetSound(), nullptr);
    // At the minimum distance to the left: heard on the left only.
    oScene.Fire(-10.0f, 0.5f);
    EXPECT_TRUE(oScene.m_pCall->m_o3dInstance.m_bPlaying);
    EXPECT_EQ(oScene.m_pCall->m_o3dInstance.m_v3Position, oCVec3(-10.0f, 0.0f, 0.0f));
    // A start that goes through draws from this random state, so an unchanged value shows that the
    // next firing was refused before it got that far.
    const std::uint32_t uSeed = oCSoundDesc::RandomState();
    // Within the gasp: ignored, the first sound goes on where it was.
    oScene.Fire(10.0f, 0.1f);
    EXPECT_EQ(oCSoundDesc::RandomState(), uSeed);
    std::vector<float> af = oScene.m_oTree.Run(2);
    EXPECT_NEAR(oAudioPeak(af, 0), 0.5f, 0.01f);
    EXPECT_NEAR(oAudioPeak(af, 1), 0.0f, 0.01f);
    // After the gasp: the first is stopped, the second plays on the right.
    oScene.Fire(10.0f, 0.5f);
    // The output of this run is dropped, so that what is left of the stopped sound doesn't count
    // in the peaks below.
    oScene.m_oTree.Run(1);
    af = oScene.m_oTree.Run(2);
    EXPECT_NEAR(oAudioPeak(af, 0), 0.0f, 0.01f);
    EXPECT_NEAR(oAudioPeak(af, 1), 0.5f, 0.01f);
    // Unregistered: silent, nothing loaded, the last start forgotten.
    EXPECT_TRUE(oScene.m_oSignal.CancelPending());
    EXPECT_FALSE(oScene.m_pCall->m_o3dInstance.m_bPlaying);
    EXPECT_EQ(oScene.m_pCall->m_oSound.GetSound(), nullptr);
    EXPECT_EQ(oScene.m_pCall->m_oSound.m_fLastStartTime, 0.0f);
}

TEST(SoundCall, ALoopingCallPlaysUntilUnregisteredAndPlaysAgainAtTimeZero)
{
    oSSoundCallScene oScene("call-loop", true, true);
    // A step of 0 still runs the queued call and leaves the clock at 0.
    oScene.Fire(0.0f, 0.0f); // at scene time 0
    EXPECT_TRUE(oScene.m_pCall->m_o2dInstance.m_bPlaying);
    EXPECT_EQ(oScene.m_pCall->m_o2dInstance.m_iLoopCount, -1);
    EXPECT_NEAR(oFModTestPeak(oScene.m_oTree.Run(2)), 0.5f, 0.01f);
    // A looping sound has no end of its own, so cancelling has to stop it.
    EXPECT_TRUE(oScene.m_oSignal.CancelPending());
    EXPECT_FALSE(oScene.m_pCall->m_o2dInstance.m_bPlaying);
    oScene.m_oTree.Run(1);
    EXPECT_EQ(oFModTestPeak(oScene.m_oTree.Run(1)), 0.0f);
    // Registered again: the first firing plays, at scene time 0 still.
    EXPECT_TRUE(oScene.m_oSignal.Register(&oScene.m_oScene));
    // Both firings carry time 0 and so lie 0 seconds apart. This one must still play, which is why
    // a cleared last start time of 0 may not count as a recent start.
    oScene.Fire(0.0f, 0.0f);
    EXPECT_TRUE(oScene.m_pCall->m_o2dInstance.m_bPlaying);
}

TEST(SoundCall, LabelsCopiesAndStoredForm)
{
    oCSoundCall oCall;
    oCString s;
    oCall.AppendLabel(s);
    EXPECT_STREQ(s.GetText(), "Sound component");
    oCall.m_oSound.m_rSound.Set(oSStringRef("Audio"), oSStringRef("hit.wav"));
    oCall.m_oSound.m_fGaspDuration = 3.0f;
    oCall.m_fDelay = 0.5f;
    // A fresh string, as the first one already holds a label and AppendLabel adds to what is
    // there.
    oCString sLabel;
    oCall.AppendLabel(sLabel);
    EXPECT_STREQ(sLabel.GetText(), "hit.wav (3D)");
    const oCSoundCall oCopy(oCall);
    EXPECT_EQ(oCopy.m_oSound.m_fGaspDuration, 3.0f);
    EXPECT_EQ(oCopy.m_fDelay, 0.5f);
    EXPECT_FALSE(oCopy.m_o3dInstance.m_bPlaying);
    oCSoundCall oRead;
    // 0.5 and 3.0 have exact binary forms, so the values read back from text can be compared
    // without a tolerance.
    ASSERT_TRUE(oEventTestLoadText(oEventTestSave(oCall), oRead));
    EXPECT_EQ(oRead.m_fDelay, 0.5f);
    EXPECT_EQ(oRead.m_oSound.m_fGaspDuration, 3.0f);
    EXPECT_STREQ(oRead.m_oSound.m_rSound.GetPath().GetText(), "hit.wav");
}

namespace
{
// The lines of a text object file without the root's embedded child
// number a_uChild (0 first): its "(null)=C..." line and its braced body.
std::string oMixerTestDropChild(const std::string& a_rs, std::uint32_t a_uChild)
{
    std::vector<std::string> v;
    for (size_t u = 0; u < a_rs.size();)
    {
        const size_t uEnd = a_rs.find('\n', u);
        // On a last line without a newline uEnd is npos, and substr cuts the oversized count at
        // the end of the text.
        v.push_back(a_rs.substr(u, uEnd - u));
        u = uEnd == std::string::npos ? a_rs.size() : uEnd + 1;
    }
    size_t uBody = 0;
    while (uBody < v.size() && v[uBody].rfind("Object=", 0) != 0)
        ++uBody;
    int iDepth = 0;
    // Counts the root's own children. Those deeper down start with the same text but sit at depth
    // 2 or more. For child 1 the first match compares 0 with 1 and goes on, the second compares 1
    // with 1 and is removed.
    std::uint32_t uSeen = 0;
    for (size_t u = uBody + 1; u < v.size(); ++u)
    {
        if (v[u] == "{")
            ++iDepth;
        else if (v[u] == "}")
            --iDepth;
        else if (iDepth == 1 && v[u].rfind("(null)=C", 0) == 0 && uSeen++ == a_uChild)
        {
            size_t uLast = u + 1;
            // Starts at the child's opening brace and ends when the depth is back at 0, so the
            // braces in the text must balance.
            for (int iInner = 0;; ++uLast)
            {
                iInner += v[uLast] == "{" ? 1 : v[uLast] == "}" ? -1 : 0;
                if (iInner == 0)
                    break;
            }
            v.erase(v.begin() + std::ptrdiff_t(u), v.begin() + std::ptrdiff_t(uLast + 1));
            break;
        }
    }
    // Lines were cut without their newline, so each gets it back. A text that lacked the last one
    // gains it.
    std::string sOut;
    for (const std::string& r : v)
        sOut += r + "\n";
    return sOut;
}
} // namespace

TEST(MixerValue, MinorZeroStoredABareWeightAndMinorOneStoresTheValueFirst)
{
    oCMixerValue oValue;
    EXPECT_EQ(oValue.m_oWeight.m_oDefaultValue.GetTag(), oCEntityValueUnion::oEType::Float);
    oValue.m_oValue.SetSource(oCHashId("speed"), 0x0FD2C964);
    oValue.m_oWeight.m_oDefaultValue.SetFloat(0.25f);
    const std::string sCurrent = oEventTestSave(oValue);
    // 1.1: the value picker (its component) before the weight picker (0.25).
    const size_t uOutput = sCurrent.find("s|(null)=speed\n");
    const size_t uWeight = sCurrent.find("f|(null)=0.25\n");
    ASSERT_NE(uOutput, std::string::npos) << sCurrent;
    ASSERT_NE(uWeight, std::string::npos) << sCurrent;
    EXPECT_LT(uOutput, uWeight);
    oCMixerValue oRead;
    ASSERT_TRUE(oEventTestLoadText(sCurrent, oRead));
    EXPECT_EQ(oRead.m_oValue.m_sCpntName.GetHash(), oCHashId("speed").GetHash());
    EXPECT_EQ(oRead.m_oValue.m_iOutputId, 0x0FD2C964);
    EXPECT_EQ(oRead.m_oWeight.m_oDefaultValue.AsFloat(), 0.25f);

    // 1.0: a float weight first, then the value picker; no weight picker.
    std::string sOld = oMixerTestDropChild(sCurrent, 1);
    // The version stamp tells the reader which layout follows, so it must change together with the
    // body. Child 1, dropped above, is the weight picker.
    const std::string sStamp = "oCMixerValue[272369363](1.1)";
    ASSERT_NE(sOld.find(sStamp), std::string::npos) << sOld;
    sOld.replace(sOld.find(sStamp), sStamp.size(), "oCMixerValue[272369363](1.0)");
    // The first character after the root's opening brace line, so that the bare weight comes
    // before the value picker.
    const size_t uBody = sOld.find("{\n", sOld.find("Object=")) + 2;
    sOld.insert(uBody, "f|(null)=0.5\n");
    oCMixerValue oOld;
    ASSERT_TRUE(oEventTestLoadText(sOld, oOld)) << sOld;
    EXPECT_TRUE(oOld.m_oWeight.m_oDefaultValue.IsFloat());
    // 0.5 differs from the 0.25 saved above, so it can have come from the inserted line alone.
    EXPECT_EQ(oOld.m_oWeight.m_oDefaultValue.AsFloat(), 0.5f);
    EXPECT_EQ(oOld.m_oValue.m_sCpntName.GetHash(), oCHashId("speed").GetHash());

    // The operation enumeration: five values from 0x123790C3.
    oCEnumMetaClass* pEnum = static_cast<oCEnumMetaClass*>(oTMetaClassOf<oSEntityCpntValueMixerOperation>::Get());
    ASSERT_NE(pEnum, nullptr);
    ASSERT_EQ(pEnum->GetValues().Count(), 5u);
    const char* const apNames[5] = {"Add", "Multiply", "Average", "Min", "Max"};
    for (std::uint32_t v = 0; v < 5; ++v)
    {
        const oCMetaEnumValue* pValue = pEnum->FindValue(std::int32_t(v));
        ASSERT_NE(pValue, nullptr);
        // The ids run on with the values: Average, value 2, has 0x123790C5.
        EXPECT_EQ(pValue->GetId(), 0x123790C3u + v);
        EXPECT_STREQ(pValue->GetName().GetText(), apNames[v]);
    }
}

TEST(MixerValue, CopiesKeepBothPickersAndAnUnknownValueTypeFailsTheRead)
{
    oCMixerValue oValue;
    oValue.m_oValue.SetSource(oCHashId("speed"), 0x0FD2C964);
    oValue.m_oValue.m_oDefaultValue.SetFloat(9.0f);
    oValue.m_oWeight.m_oDefaultValue.SetFloat(2.0f);
    const oCMixerValue oCopy(oValue);
    EXPECT_EQ(oCopy.m_oValue.m_sCpntName.GetNameString(), oCString("speed"));
    EXPECT_EQ(oCopy.m_oValue.m_oDefaultValue.AsFloat(), 9.0f);
    EXPECT_EQ(oCopy.m_oWeight.m_oDefaultValue.AsFloat(), 2.0f);
    // A stored value of an unknown type fails the read.
    oCEntityValueUnion oUnion(1.5f);
    std::string s = oEventTestSave(oUnion);
    // The searched line is 11 characters long with its newline. Were it absent, find would give
    // npos and replace would throw, failing the test.
    s.replace(s.find("u|(null)=0\n"), 11, "u|(null)=9\n");
    oCEntityValueUnion oBad;
    EXPECT_FALSE(oEventTestLoadText(s, oBad)) << s;
}
