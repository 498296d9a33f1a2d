/*
 * Plays plain sounds and music tracks through their scene objects and checks the level heard, the
 * refusal of a quick second start, the switch between 2D and 3D, the debug spheres and the reading
 * of older stored forms. Two clocks run apart here: SetTime moves the scene's game time, which
 * decides whether a sound may start again, while Run moves the audio and returns what was heard.
 * Registering an object loads its sound or track and unregistering lets it go, after which
 * GetSound and GetMusic answer null. The tests of stored forms turn the text of a current object
 * into an older one and need no audio.
 */
#include "../oFModEventTestTree.h"

#include "Engine/Audio/Objects/oCBasicSoundGo.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <gtest/gtest.h>

namespace
{
// A module on the capturing device, a mounted root with "Audio\\tone.wav"
// (half a second, amplitude 0.5) and "Audio\\music.ogg"-less music, and a
// started scene whose game time the test sets.
struct oSBasicSoundTree
{
    // Declared before the scene, so the audio module outlives it.
    oSFModEventTestTree m_oTree;
    oCGameScene m_oScene;

    explicit oSBasicSoundTree(const char* a_pName, float a_fToneSeconds = 0.5f) : m_oTree(a_pName, -1, false)
    {
        m_oTree.WriteTone("Audio/tone.wav", 1000.0f, a_fToneSeconds);
        m_oTree.WriteTone("Audio/track.wav", 500.0f, 2.0f);
        // Mounted only after both tone files have been written.
        m_oTree.Mount();
        m_oTree.m_pModule->SetListener(oCVec3(), oCVec3(0.0f, 0.0f, -1.0f), oCVec3(0.0f, 1.0f, 0.0f), oCVec3());
        m_oScene.Start();
    }
    ~oSBasicSoundTree() { m_oScene.Stop(); }

    // The scene's game time moves to a_fTotal.
    void SetTime(float a_fTotal)
    {
        // The step is worked out from the new total, so the two values passed to Frame agree:
        // going from 1.0 to 1.1 gives a step of 0.1.
        const float fDelta = a_fTotal - m_oScene.GetGameTime().m_fTotal;
        m_oScene.Frame(oSTime{fDelta, a_fTotal});
    }
    // The object joins the scene and registers.
    template <class T>
    void Register(T& a_rObject)
    {
        a_rObject.SetScene(&m_oScene);
        a_rObject.GameRegister();
    }
};

// Sets the volume to 1 because a new description starts at 0.5. The peaks then follow from the
// tone's amplitude of 0.5 and the distance alone.
void oBasicSoundSet(oCBasicSoundGo& a_rGo, bool a_b2d)
{
    oCSoundDesc& rDesc = a_rGo.m_oSound.m_oSound;
    rDesc.m_rSound.Set(oSStringRef("Audio"), oSStringRef("tone.wav"));
    rDesc.m_b2d = a_b2d;
    rDesc.m_fVolume = 1.0f;
}
} // namespace

TEST(BasicSoundGo, AThreeDimensionalSoundAtHalfItsRangeIsHeardAtHalfLevel)
{
    oSBasicSoundTree oTree("basic-3d");
    oCBasicSoundGo oGo;
    oBasicSoundSet(oGo, false);
    // The default distances are 25 and 100, so 62.5 lies halfway: (62.5 - 25) / 75 = 0.5. Half of
    // the tone's 0.5 gives the 0.25 expected below, equal in both channels because the sound is
    // straight ahead.
    oGo.SetWorldPosition(oCVec3(0.0f, 0.0f, -62.5f));
    oGo.m_bPlayOnStart = true;
    oTree.Register(oGo);
    ASSERT_NE(oGo.m_oSound.m_oSound.GetSound(), nullptr);
    oGo.GameStart();
    const std::vector<float> af = oTree.m_oTree.Run(2);
    EXPECT_NEAR(oAudioPeak(af, 0), 0.25f, 0.01f);
    EXPECT_NEAR(oAudioPeak(af, 1), 0.25f, 0.01f);
    // Moving it changes nothing of the sound that plays.
    oGo.SetWorldPosition(oCVec3(0.0f, 0.0f, -25.0f));
    EXPECT_NEAR(oAudioPeak(oTree.m_oTree.Run(1), 0), 0.25f, 0.01f);
    // Stop silences it.
    oGo.GameStop();
    EXPECT_FALSE(oGo.m_o3dInstance.m_bPlaying);
    // This run may still hold the end of the sound, so only the next one has to be silent.
    oTree.m_oTree.Run(1);
    EXPECT_EQ(oFModTestPeak(oTree.m_oTree.Run(1)), 0.0f);
    // The next start takes the new position: the minimum distance, full level.
    oTree.SetTime(2.0f);
    oGo.Sc_Play();
    EXPECT_NEAR(oAudioPeak(oTree.m_oTree.Run(2), 0), 0.5f, 0.01f);
    oGo.GameUnregister();
    EXPECT_EQ(oGo.m_oSound.m_oSound.GetSound(), nullptr);
}

TEST(BasicSoundGo, PlayingTwiceWithinTheGaspFallsSilentAndSwitchingKindsStopsTheOther)
{
    // The tone lasts two seconds, so that the silence checked below comes from the stop and not
    // from the end of the file.
    oSBasicSoundTree oTree("basic-gasp", 2.0f);
    oCBasicSoundGo oGo;
    oBasicSoundSet(oGo, true);
    oTree.Register(oGo);
    oTree.SetTime(1.0f);
    oGo.Sc_Play();
    EXPECT_TRUE(oGo.m_o2dInstance.m_bPlaying);
    // Only 0.1 after the first start, which is less than the default gasp of 0.25. The playing
    // sound is stopped before the gasp is tested, so a refused start leaves silence and not the
    // old sound.
    oTree.SetTime(1.1f);
    oGo.Sc_Play(); // the first stopped, the second refused
    EXPECT_FALSE(oGo.m_o2dInstance.m_bPlaying);
    oTree.m_oTree.Run(1);
    EXPECT_EQ(oFModTestPeak(oTree.m_oTree.Run(1)), 0.0f);

    // 2D looping, then switched to 3D: the 2D voice is stopped first.
    oTree.SetTime(2.0f);
    oGo.Sc_PlayLoop();
    EXPECT_TRUE(oGo.m_o2dInstance.m_bPlaying);
    // A loop count of -1 repeats until stopped and 0 plays once, so the plain play further down
    // must not inherit the loop.
    EXPECT_EQ(oGo.m_o2dInstance.m_iLoopCount, -1);
    // The kind changes while the 2D voice still loops. The next play has to stop that one too, or
    // it would go on without end beside the 3D voice.
    oGo.m_oSound.m_oSound.m_b2d = false;
    oTree.SetTime(3.0f);
    oGo.Sc_Play();
    EXPECT_FALSE(oGo.m_o2dInstance.m_bPlaying);
    EXPECT_TRUE(oGo.m_o3dInstance.m_bPlaying);
    EXPECT_EQ(oGo.m_o3dInstance.m_iLoopCount, 0);
    oGo.Sc_Stop();
    EXPECT_FALSE(oGo.m_o3dInstance.m_bPlaying);

    // Gasp setter and defaults.
    oGo.Sc_SetGaspDuration(-3.0f);
    // A negative duration is held at 0.
    EXPECT_EQ(oGo.Sc_GetGaspDuration(), 0.0f);
    EXPECT_FALSE(oCBasicSoundGo().m_bPlayOnStart);
    EXPECT_TRUE(oCBasicMusicGo().m_bPlayOnStart);
    oGo.GameUnregister();
    // Unregistered: nothing loads, nothing plays.
    oTree.SetTime(9.0f);
    oGo.Sc_Play();
    EXPECT_FALSE(oGo.m_o3dInstance.m_bPlaying);
}

TEST(BasicSoundGo, DebugDrawingShowsTheDistancesOfThreeDimensionalSoundsWhenSelected)
{
    // No module, scene or registration: drawing needs only the description and the position.
    oCBasicSoundGo oGo;
    oGo.SetPosition(oCVec3(1.0f, 2.0f, 3.0f));
    oSDebugDrawContext oOptions;
    for (const bool b2d : {false, true})
        for (const bool bSelected : {false, true})
        {
            oGo.m_oSound.m_oSound.m_b2d = b2d;
            oOptions.m_u8Selected = bSelected ? 1 : 0;
            oSAudioTestDrawer oDrawer;
            oGo.DebugDraw(oDrawer, oOptions);
            for (const auto& rSphere : oDrawer.m_vSpheres)
                EXPECT_EQ(rSphere.m_v3At, oCVec3(1.0f, 2.0f, 3.0f));
            // Of the four combinations only the selected 3D sound draws, the default minimum of 25
            // first and then the maximum of 100.
            EXPECT_EQ(oDrawer.Radii(), (bSelected && !b2d ? std::vector<float>{25.0f, 100.0f} : std::vector<float>{}));
        }
}

TEST(BasicMusicGo, TheTrackPlaysAtStartAndStopsWithTheGame)
{
    oSBasicSoundTree oTree("basic-music");
    oCBasicMusicGo oGo;
    oGo.m_oMusic.m_rMusic.Set(oSStringRef("Audio"), oSStringRef("track.wav"));
    oGo.m_oMusic.m_fVolumeMultiplier = 1.0f;
    oTree.Register(oGo);
    // This pointer is good only until GameUnregister, so the last look at m_bPlaying comes before
    // that.
    oCMusic* pMusic = oGo.m_oMusic.GetMusic();
    ASSERT_NE(pMusic, nullptr);
    oGo.GameStart();
    EXPECT_TRUE(pMusic->m_bPlaying);
    EXPECT_EQ(pMusic->m_fVolume, 1.0f);
    EXPECT_NEAR(oFModTestPeak(oTree.m_oTree.Run(4)), 0.5f, 0.02f);
    oGo.GameStop();
    EXPECT_FALSE(pMusic->m_bPlaying);
    oTree.m_oTree.Run(1);
    EXPECT_EQ(oFModTestPeak(oTree.m_oTree.Run(2)), 0.0f);
    oGo.GameUnregister();
    EXPECT_EQ(oGo.m_oMusic.GetMusic(), nullptr);
    // An empty reference: the script methods do nothing.
    oCBasicMusicGo oEmpty;
    oTree.Register(oEmpty);
    oEmpty.Sc_Play();
    oEmpty.Sc_Stop();
    EXPECT_EQ(oEmpty.m_oMusic.GetMusic(), nullptr);
    oEmpty.GameUnregister();
}

TEST(BasicMusicGo, SettingTheMusicReferenceLoadsItAndLeavesTheComponentRegistered)
{
    oSBasicSoundTree oTree("music-ref");
    oCGoCptMusic oCpt;
    oCTResourceRef<oCMusic> rTrack;
    rTrack.Set(oSStringRef("Audio"), oSStringRef("track.wav"));
    // The same component goes through both passes. In the second it is already registered, and
    // with a track, when the reference is set again.
    for (const bool bRegisteredBefore : {false, true})
    {
        if (bRegisteredBefore)
            oCpt.GameRegister();
        oCpt.UISetMusicRef(rTrack);
        EXPECT_TRUE(oCpt.IsRegistered()) << bRegisteredBefore;
        ASSERT_NE(oCpt.GetMusic(), nullptr) << bRegisteredBefore;
        EXPECT_STREQ(oCpt.UIGetMusicRef().GetPath().GetText(), "track.wav");
        // One call must be enough in both passes: setting the reference on a registered component
        // may not leave a second registration behind.
        oCpt.GameUnregister();
        EXPECT_EQ(oCpt.GetMusic(), nullptr);
    }
}

TEST(BasicSoundGo, OlderFormsReadTheirFieldsByMinorVersion)
{
    // The sound component's inline forms: what each minor holds after the
    // reference (gasp, volume; dropped bool; distances; frequencies; fades;
    // 2D; loop).
    oCGoCptSound oWritten;
    const std::string sCurrent = oEventTestSave(oWritten);
    // Runs from the embedded description to the end of the text and so takes the component's
    // closing brace with it, which is why the replacements below add one again.
    const std::string sEmbedded = sCurrent.substr(sCurrent.find("(null)=C5\n{"));
    struct oSCase
    {
        uint32_t m_uMinor;
        std::string m_sInline;
        float m_fGasp, m_fVolume, m_fMin, m_fFrequency, m_fFadeIn;
        bool m_b2d, m_bLoop;
    };
    const std::string sRef = "s|(null)=Audio\ns|(null)=old.wav\n";
    // Fields a minor lacks must keep their defaults: minor 0 has only the reference, so gasp 0.25,
    // volume 0.5, minimum 25, frequency 1 and fade-in -1 remain. In minor 5 the 0 and 0.3 after
    // the dropped bool are read but not taken as fades, so fade-in stays -1. In minor 6 the same
    // place holds 0.5, which does become the fade-in.
    const oSCase aCases[] = {
        {0, sRef, 0.25f, 0.5f, 25.0f, 1.0f, -1.0f, false, false},
        {2, sRef + "f|(null)=1\nf|(null)=0.7\nb|(null)=1\n", 1.0f, 0.7f, 25.0f, 1.0f, -1.0f, false, false},
        {5, sRef + "f|(null)=1\nf|(null)=0.7\nf|(null)=4\nf|(null)=40\nf|(null)=2\nf|(null)=0\nb|(null)=1\n"
                   "f|(null)=0\nf|(null)=0.3\n",
         1.0f, 0.7f, 4.0f, 2.0f, -1.0f, false, false},
        // 1.6: no dropped bool, no flags.
        {6, sRef + "f|(null)=1\nf|(null)=0.7\nf|(null)=4\nf|(null)=40\nf|(null)=2\nf|(null)=0\nf|(null)=0.5\n"
                   "f|(null)=0.3\n",
         1.0f, 0.7f, 4.0f, 2.0f, 0.5f, false, false},
        {8, sRef + "f|(null)=1\nf|(null)=0.7\nf|(null)=4\nf|(null)=40\nf|(null)=2\nf|(null)=0\nf|(null)=0.5\n"
                   "f|(null)=0.3\nb|(null)=1\nb|(null)=1\n",
         1.0f, 0.7f, 4.0f, 2.0f, 0.5f, true, true},
    };
    for (const oSCase& r : aCases)
    {
        std::string s = oEventTestReplace(sCurrent, "oCGoCptSound[3842226](1.9)",
                                           "oCGoCptSound[3842226](1." + std::to_string(r.m_uMinor) + ")");
        s = oEventTestReplace(s, sEmbedded, r.m_sInline + "}\n");
        oCGoCptSound oRead;
        // A run-time value that is not part of the inline form. It is set before the read to show
        // that loading leaves it alone.
        oRead.m_oSound.m_fLastStartTime = 4.0f;
        ASSERT_TRUE(oEventTestLoadText(s, oRead)) << r.m_uMinor << "\n" << s;
        const oCSoundDesc& rDesc = oRead.m_oSound;
        EXPECT_STREQ(rDesc.m_rSound.GetPath().GetText(), "old.wav") << r.m_uMinor;
        EXPECT_EQ(rDesc.m_fGaspDuration, r.m_fGasp) << r.m_uMinor;
        EXPECT_EQ(rDesc.m_fVolume, r.m_fVolume) << r.m_uMinor;
        EXPECT_EQ(rDesc.m_fMinDistance, r.m_fMin) << r.m_uMinor;
        EXPECT_EQ(rDesc.m_fFrequency, r.m_fFrequency) << r.m_uMinor;
        EXPECT_EQ(rDesc.m_fFadeIn, r.m_fFadeIn) << r.m_uMinor;
        EXPECT_EQ(rDesc.m_b2d, r.m_b2d) << r.m_uMinor;
        EXPECT_EQ(rDesc.m_bLoop, r.m_bLoop) << r.m_uMinor;
        EXPECT_EQ(rDesc.m_fLastStartTime, 4.0f) << r.m_uMinor;
    }
    // A failed inline read leaves the description as it was.
    std::string sBad = oEventTestReplace(sCurrent, "oCGoCptSound[3842226](1.9)", "oCGoCptSound[3842226](1.4)");
    // Minor 4 expects more after the volume, so the read fails at the brace. By then "old.wav" and
    // 0.7 have been read, yet neither may show in the description: values are taken over only when
    // the whole read succeeds.
    sBad = oEventTestReplace(sBad, sEmbedded, sRef + "f|(null)=1\nf|(null)=0.7\n}\n");
    oCGoCptSound oBad;
    EXPECT_FALSE(oEventTestLoadText(sBad, oBad));
    EXPECT_TRUE(oBad.m_oSound.m_rSound.IsEmpty());
    EXPECT_EQ(oBad.m_oSound.m_fVolume, 0.5f);

    // Music object of minor 0: no position, no rotation after the flag.
    oCBasicMusicGo oMusic;
    // The default is true, so false after loading proves that the flag was read.
    oMusic.m_bPlayOnStart = false;
    oMusic.SetPosition(oCVec3(1.0f, 2.0f, 3.0f));
    std::string sMusic = oEventTestReplace(oEventTestSave(oMusic), "oCBasicMusicGo[43623200](1.1)",
                                            "oCBasicMusicGo[43623200](1.0)");
    // The position was chosen as 1, 2, 3 so that its text can be found. Cutting from there to the
    // end removes the rotation as well, and the reader must fall back to the origin and to a
    // rotation with w = 1.
    sMusic = sMusic.substr(0, sMusic.rfind("f|(null)=1\nf|(null)=2\nf|(null)=3\n"));
    oCBasicMusicGo oOld;
    ASSERT_TRUE(oEventTestLoadText(sMusic, oOld)) << sMusic;
    EXPECT_FALSE(oOld.m_bPlayOnStart);
    EXPECT_EQ(oOld.GetPosition(), oCVec3());
    EXPECT_EQ(oOld.GetRotation().m_fW, 1.0f);
    // The current forms round trip.
    oCBasicSoundGo oSound;
    // The values set here differ from the defaults, for example 77 against a maximum distance of
    // 100, so a field that was not stored would show.
    oSound.m_bPlayOnStartLoops = true;
    oSound.SetPosition(oCVec3(4.0f, 5.0f, 6.0f));
    oSound.m_oSound.m_oSound.m_fMaxDistance = 77.0f;
    oCBasicSoundGo oSoundRead;
    ASSERT_TRUE(oEventTestLoadText(oEventTestSave(oSound), oSoundRead));
    EXPECT_TRUE(oSoundRead.m_bPlayOnStartLoops);
    EXPECT_EQ(oSoundRead.GetPosition(), oCVec3(4.0f, 5.0f, 6.0f));
    EXPECT_EQ(oSoundRead.m_oSound.m_oSound.m_fMaxDistance, 77.0f);
}
