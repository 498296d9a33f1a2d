/*
 * Tests sound descriptions: their stored text, their labels, the throttle that refuses starts
 * following too closely, and what a start hands to its instance. A description gets its sound from
 * LoadSound, and its start methods then take a time, a volume scale or a position, and an instance
 * to fill. The random generator is shared by the descriptions and advances with an accepted start,
 * so several checks use its state to see whether a start took place. The last test listens to the
 * rendered samples instead.
 */
#include "oFModEventTestTree.h"

#include "Engine/Audio/oCSoundDesc.h"
#include "Engine/Audio/oSSoundInstance.h"

#include <gtest/gtest.h>

namespace
{
// A text object file of a sound description with the given values after
// the reference (gasp, volume, distances, frequency, random, fades, flags).
std::string oSoundDescTestText(const std::string& a_sValues)
{
    // The header and the reference are fixed, and the caller supplies the remaining values in
    // stored order. The closing brace is added here, so a short list of values gives an object
    // that ends early.
    return "//HALBERON oCTextSaver\n//V1.15\n//FLAGS=0\n*Classes=2\n*Class0=oCSoundDesc[151943977](1.8)<[1941868]\n"
           "*Class1=oISerializable[1941868](1.0)\n*Objects=0\nObject=C0\n{\ns|(null)=Audio\ns|(null)=tone.wav\n" +
           a_sValues + "}\n";
}

// A description of "Audio\\tone.wav" loaded in the tree (2D unless told).
void oSoundDescTestLoad(oCSoundDesc& a_rDesc, bool a_b2d = true, bool a_bLoop = false)
{
    // The 2D and loop flags are set before LoadSound because the sound is loaded with them:
    // descriptions of one file with different flags get different sounds.
    a_rDesc.m_rSound.Set(oSStringRef("Audio"), oSStringRef("tone.wav"));
    a_rDesc.m_b2d = a_b2d;
    a_rDesc.m_bLoop = a_bLoop;
    a_rDesc.LoadSound();
}
} // namespace

TEST(SoundDesc, StoredFormKeepsItsOrderAndNormalisesTheFades)
{
    struct oSCase
    {
        const char* m_pFadeIn;
        float m_fFadeIn;
    };
    // A fade of 0 or less is read as -1, and a positive one stays as it is: 0 and -2 both become
    // -1, while 0.5 remains 0.5.
    for (const oSCase& r : {oSCase{"0", -1.0f}, oSCase{"-2", -1.0f}, oSCase{"0.5", 0.5f}})
    {
        oCSoundDesc oDesc;
        ASSERT_TRUE(oEventTestLoadText(oSoundDescTestText(std::string("f|(null)=1\nf|(null)=0.8\nf|(null)=5\nf|(null)="
                                                                      "50\nf|(null)=1.5\nf|(null)=0.1\nf|(null)=") +
                                                          r.m_pFadeIn + "\nf|(null)=" + r.m_pFadeIn +
                                                          "\nb|(null)=1\nb|(null)=1\n"),
                                       oDesc))
            << r.m_pFadeIn;
        EXPECT_EQ(oDesc.m_fFadeIn, r.m_fFadeIn) << r.m_pFadeIn;
        EXPECT_EQ(oDesc.m_fFadeOut, r.m_fFadeIn) << r.m_pFadeIn;
        EXPECT_EQ(oDesc.m_fGaspDuration, 1.0f);
        EXPECT_EQ(oDesc.m_fVolume, 0.8f);
        EXPECT_EQ(oDesc.m_fMinDistance, 5.0f);
        EXPECT_EQ(oDesc.m_fMaxDistance, 50.0f);
        EXPECT_EQ(oDesc.m_fFrequency, 1.5f);
        EXPECT_EQ(oDesc.m_fFrequencyRandom, 0.1f);
        EXPECT_TRUE(oDesc.m_b2d && oDesc.m_bLoop);
        EXPECT_STREQ(oDesc.m_rSound.GetPath().GetText(), "tone.wav");
        // Written again: the same values in the same order.
        oCSoundDesc oRead;
        // The normalised fade is what gets written, and reading -1 again gives -1, so a second
        // round trip changes nothing.
        ASSERT_TRUE(oEventTestLoadText(oEventTestSave(oDesc), oRead));
        EXPECT_EQ(oRead.m_fFadeIn, r.m_fFadeIn);
        EXPECT_EQ(oRead.m_fFrequencyRandom, 0.1f);
        EXPECT_TRUE(oRead.m_bLoop);
    }
    // A file that ends early fails; what was read stays.
    oCSoundDesc oShort;
    // The text stops after the gasp and the volume. The volume has been taken over by then, while
    // the minimum distance keeps its default of 25.
    EXPECT_FALSE(oEventTestLoadText(oSoundDescTestText("f|(null)=2\nf|(null)=0.9\n"), oShort));
    EXPECT_EQ(oShort.m_fVolume, 0.9f);
    EXPECT_EQ(oShort.m_fMinDistance, 25.0f);
}

TEST(SoundDesc, LabelsNameThePathAndTheKind)
{
    oCSoundDesc oDesc;
    oDesc.m_b2d = true;
    oCString s;
    oDesc.AppendLabel(s);
    // Without a path the label is a fixed text that does not mention 2D, although the flag is set.
    EXPECT_STREQ(s.GetText(), "Sound component");
    oDesc.m_rSound.Set(oSStringRef("Audio"), oSStringRef("a/b.wav"));
    for (const bool b2d : {true, false})
    {
        oDesc.m_b2d = b2d;
        // A new string for each pass, since AppendLabel adds to what is already there.
        oCString sLabel;
        oDesc.AppendLabel(sLabel);
        EXPECT_STREQ(sLabel.GetText(), b2d ? "a/b.wav (2D)" : "a/b.wav (3D)");
    }
}

// A start is refused when it comes less than the gasp after the last accepted one. Time 0, a time
// before the last start and a gasp of 0 are let through.
TEST(SoundDesc, TheThrottleAcceptsByTimeAndGasp)
{
    oSFModEventTestTree oTree("desc-throttle");
    oTree.WriteTone("Audio/tone.wav", 1000.0f, 0.2f);
    oTree.Mount();
    struct oSCase
    {
        const char* m_pName;
        float m_fGasp;
        std::vector<float> m_afTimes;
        std::vector<bool> m_abStarts;
    };
    // In the third row, with a gasp of 0.25, 1.2 is only 0.2 after the start at 1.0 and is
    // refused. 1.25 is exactly 0.25 after it and is accepted, so the limit itself counts as late
    // enough, and the refused attempt did not move the stamp.
    const oSCase aCases[] = {
        {"same stamp", 0.25f, {2.0f, 2.0f}, {true, false}},
        {"time 0 again and again", 0.25f, {0.0f, 0.0f, 0.0f}, {true, true, true}},
        {"within the gasp, then after", 0.25f, {1.0f, 1.2f, 1.25f}, {true, false, true}},
        {"an earlier time", 0.25f, {5.0f, 3.0f}, {true, true}},
        {"gasp 0", 0.0f, {2.0f, 2.0f}, {true, true}},
    };
    for (const oSCase& r : aCases)
    {
        oCSoundDesc oDesc;
        oSoundDescTestLoad(oDesc);
        ASSERT_NE(oDesc.GetSound(), nullptr) << r.m_pName;
        oDesc.m_fGaspDuration = r.m_fGasp;
        oSSoundInstance oInstance;
        for (size_t i = 0; i < r.m_afTimes.size(); ++i)
        {
            // Taken before the attempt, as an accepted start draws from the generator and a
            // refused one does not.
            const std::uint32_t uSeed = oCSoundDesc::RandomState();
            const float fLast = oDesc.m_fLastStartTime;
            oInstance.m_fVolume = 7.0f; // a refused start leaves the instance alone
            oDesc.oPlaySoundThrottled(r.m_afTimes[i], 1.0f, 0, &oInstance);
            const bool bStarted = oCSoundDesc::RandomState() != uSeed;
            EXPECT_EQ(bStarted, r.m_abStarts[i]) << r.m_pName << " " << i;
            // The stamp follows accepted starts only. If refusals moved it too, a quick series of
            // attempts could hold the sound back for good.
            EXPECT_EQ(oDesc.m_fLastStartTime, bStarted ? r.m_afTimes[i] : fLast) << r.m_pName << " " << i;
            EXPECT_EQ(oInstance.m_fVolume, bStarted ? 0.5f : 7.0f) << r.m_pName << " " << i;
        }
        oInstance.Stop();
    }
    // No sound: nothing starts, even at time 0.
    oCSoundDesc oEmpty;
    // The reference is empty, so there is no sound to load. Time 0 would pass the throttle, which
    // leaves the missing sound as the reason why nothing starts.
    oEmpty.LoadSound();
    const std::uint32_t uSeed = oCSoundDesc::RandomState();
    oSSoundInstance oInstance;
    oEmpty.oPlaySoundThrottled(0.0f, 1.0f, 0, &oInstance);
    EXPECT_EQ(oCSoundDesc::RandomState(), uSeed);
    EXPECT_FALSE(oInstance.m_bPlaying);
}

TEST(SoundDesc, StartsSpreadTheFrequencyAndLoadTheirFlags)
{
    oSFModEventTestTree oTree("desc-starts");
    oTree.WriteTone("Audio/tone.wav", 1000.0f, 0.2f);
    oTree.Mount();
    // Width 0: exactly the frequency; the generator still advances once.
    oCSoundDesc oDesc;
    oSoundDescTestLoad(oDesc, false, true);
    ASSERT_NE(oDesc.GetSound(), nullptr);
    EXPECT_FALSE(oDesc.GetSound()->Is2d());
    EXPECT_TRUE(oDesc.GetSound()->IsLooping());
    oDesc.m_fFrequency = 1.25f;
    // Remembered so that the exact next state can be worked out: the generator multiplies by
    // 214013 and adds 2531011, wrapping at 32 bits.
    std::uint32_t uSeed = oCSoundDesc::RandomState();
    oSSound3dInstance o3d;
    oDesc.m_fFadeIn = 0.5f;
    oDesc.oPlaySound3dThrottled(1.0f, oCVec3(1.0f, 2.0f, 3.0f), -1, &o3d);
    EXPECT_EQ(o3d.m_fFrequencyRatio, 1.25f);
    EXPECT_EQ(oCSoundDesc::RandomState(), uSeed * 214013u + 2531011u);
    EXPECT_EQ(o3d.m_v3Position, oCVec3(1.0f, 2.0f, 3.0f));
    // These distances were not set above; they are the description's defaults, handed on to the
    // instance.
    EXPECT_EQ(o3d.m_fMinDistance, 25.0f);
    EXPECT_EQ(o3d.m_fMaxDistance, 100.0f);
    EXPECT_EQ(o3d.m_iLoopCount, -1);
    EXPECT_EQ(o3d.m_oFades.m_fFadeIn, 0.5f);
    EXPECT_TRUE(o3d.m_bPlaying);
    o3d.Stop();
    // A width: the draw of the generator, (f - w) + r * 2w.
    oDesc.m_fFrequencyRandom = 0.25f;
    uSeed = oCSoundDesc::RandomState();
    const std::uint32_t uNext = uSeed * 214013u + 2531011u;
    oDesc.oPlaySound3dThrottled(3.0f, oCVec3(), 0, &o3d);
    // With frequency 1.25 and width 0.25 the ratio lies between 1.0 and 1.5, both included. A new
    // state of 2531011, for example, gives a draw of 38, and 38 / 32767 * 0.5 makes the ratio
    // about 1.0006.
    EXPECT_FLOAT_EQ(o3d.m_fFrequencyRatio, 1.0f + float((uNext >> 16) & 0x7FFFu) / 32767.0f * 0.5f);
    o3d.Stop();
    // The reset of LoadSound: a start at 0 plays again.
    oDesc.LoadSound();
    EXPECT_EQ(oDesc.m_fLastStartTime, 0.0f);
    // 2D and not looping: the other resource.
    oCSoundDesc o2d;
    oSoundDescTestLoad(o2d, true, false);
    ASSERT_NE(o2d.GetSound(), nullptr);
    EXPECT_TRUE(o2d.GetSound()->Is2d());
    EXPECT_FALSE(o2d.GetSound()->IsLooping());
}

// Starts without an instance from the caller, so the result can only be judged by ear, that is by
// the peak of the samples.
TEST(SoundDesc, FireAndForgetStartsAreHeardWithTheVolumeScale)
{
    oSFModEventTestTree oTree("desc-heard");
    oTree.WriteTone("Audio/tone.wav", 1000.0f, 0.5f);
    oTree.Mount();
    oCSoundDesc oDesc;
    oSoundDescTestLoad(oDesc);
    // With the description's volume at 1 the scale alone sets the level: the tone peaks at 0.5, so
    // a scale of 0.5 gives 0.25.
    oDesc.m_fVolume = 1.0f;
    // No instance: a temporary one plays and is let go; the sound goes on.
    oDesc.oPlaySoundThrottled(0.0f, 0.5f, 0, nullptr);
    const std::vector<float> af = oTree.Run(2);
    EXPECT_NEAR(oFModTestPeak(af), 0.25f, 0.01f);
    // Played to its end unattended.
    oTree.Run(60);
    // The peak must be exactly 0 here, not merely small: once the sound has ended, nothing may go
    // on playing.
    EXPECT_EQ(oFModTestPeak(oTree.Run(1)), 0.0f);
    // Scale 1: twice as loud.
    oDesc.oPlaySoundThrottled(1.0f, 1.0f, 0, nullptr);
    EXPECT_NEAR(oFModTestPeak(oTree.Run(2)), 0.5f, 0.01f);
}
