// The sample's "LightsOut" cinematic, as the sample writer writes it, plays
// the shipped sample bank's cinematic event when it reaches its play-event
// bloc: the audio layer holds a playing instance of that event and mixes it.

#include "../../Audio/oFModEventTestTree.h"
#include "../../../../Src/Tools/SampleData/oSampleStagingLevel.h"

#include "Engine/Cinematics/Blocs/oSoundCineBlocs.h"
#include "Engine/Cinematics/oCCinematicGo.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Levels/oCGameLevelIdentifier.h"
#include "Engine/World/Levels/oCGameLevelLinks.h"

#include <cstdlib>
#include <filesystem>
#include <iterator>

namespace
{
// Reads a whole shipped bank file in binary mode, so its bytes reach the test tree unchanged. A
// file that can't be opened gives an empty string.
std::string ShippedBankText(const char* a_pszName)
{
    std::ifstream oFile(std::string(KORVEL_DATA_DIR "Audio/Bank/") + a_pszName, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(oFile), std::istreambuf_iterator<char>());
}
} // namespace

TEST(SampleLightsOut, TheCinematicPlaysTheBanksCinematicEvent)
{
    // Declared outside the inner scope, the tree outlives the level, so the audio it mounts is
    // still there while the blocs are unregistered. Bank texts and tones are all written before
    // Mount.
    oSFModEventTestTree oTree("lights-out-sound", 0);
    for (const char* psz : {"Korvel1.bankset", "Sample.bank", "Voice_EN.bank", "Voice_FR.bank"})
        oTree.WriteFile(std::string("Audio/Bank/") + psz, ShippedBankText(psz));
    // The tones the banks name (the writer's own are longer; any will do).
    oTree.WriteTone("Audio/Bank/Tones/switch.wav", 1000.0f, 0.15f);
    oTree.WriteTone("Audio/Bank/Tones/voice_en.wav", 440.0f, 0.4f);
    oTree.WriteTone("Audio/Bank/Tones/voice_fr.wav", 660.0f, 0.4f);
    oTree.WriteTone("Audio/Bank/Tones/strike.wav", 2600.0f, 0.6f);
    oTree.WriteTone("Audio/Bank/Tones/pickup.wav", 1800.0f, 0.6f);
    for (const char* psz : {"hum.ogg", "music.ogg", "ambience.ogg"})
    {
        const std::vector<uint8_t> a = oEncodeOgg(oMakeTone(110.0f, 0.3f, 48000, 1, 48000));
        oTree.WriteFile(std::string("Audio/Bank/Tones/") + psz, std::string(a.begin(), a.end()));
    }
    oTree.Mount();

    // mkdtemp writes the final name over the Xs, so this has to be a writable array and not a
    // pointer to a literal.
    char aszFolder[] = "/tmp/oLightsOutSoundXXXXXX";
    ASSERT_NE(mkdtemp(aszFolder), nullptr);
    const std::string sRoot = std::string(aszFolder) + "/";
    ASSERT_TRUE(oSampleWriteStagingLevel(sRoot));
    {
        // The scope ends the level's life before its folder is removed from disk.
        oCGameLevel oLevel;
        oCGameLevelIdentifier oIdentifier;
        oCGameLevelLinks oLinks;
        ASSERT_TRUE(oLevel.ReadLevelFromFile(oCString((sRoot + "Levels/01_Zadaz/LVL01_Cameras.level.ot").c_str()),
                                             &oIdentifier, &oLinks));
        // The cast gives null for a missing object and for one of another class, so the assert
        // below catches both.
        auto* pGo = dynamic_cast<oCCinematicGo*>(oLevel.FindGoByName(oCString("LightsOut")));
        ASSERT_NE(pGo, nullptr);
        oCCinematic& rCinematic = pGo->m_oCinematic.m_oCinematic;
        auto* pSound = dynamic_cast<oCPlayFModEventCineBloc*>(rCinematic.FindBloc("LightsOutSound"));
        ASSERT_NE(pSound, nullptr);
        EXPECT_FALSE(pSound->m_b3d);
        EXPECT_EQ(pSound->m_fStartTime, 0.5f);

        // Played as the level plays it, on its own (no scene: the other
        // blocs change nothing).
        rCinematic.RegisterAll();
        rCinematic.PostGameRegisterAll();
        oCString sName;
        pSound->m_oEvent.GetName(sName);
        EXPECT_STREQ(sName.GetText(), "cinematic/lights_out");
        rCinematic.GetPlayer().Play(0.0f, false);
        // The bloc starts at 0.5 s. The first step ends at 0.25 s, short of it, and must leave the
        // holder empty; the next one carries the player to the bloc. With m_b3d false, the
        // instance is looked for in the 2D holder.
        rCinematic.GetPlayer().Update(0.25f);
        EXPECT_EQ(pSound->Get2dHolder().m_pInstance, nullptr) << "before the bloc";
        rCinematic.GetPlayer().Update(0.5f);
        ASSERT_NE(pSound->Get2dHolder().m_pInstance, nullptr);
        EXPECT_STREQ(oFModInstancePath(pSound->Get2dHolder().m_pInstance).GetText(), "cinematic/lights_out");
        oTree.Run(1);
        EXPECT_TRUE(pSound->Get2dHolder().IsPlaying());
        // IsPlaying would also be true of a silent instance, so the peak of the mixed output is
        // measured as well.
        EXPECT_GT(oFModTestPeak(oTree.Run(2)), 0.1f);
        EXPECT_TRUE(rCinematic.GetPlayer().Reset());
        rCinematic.UnregisterAll();
    }
    std::filesystem::remove_all(aszFolder);
}
