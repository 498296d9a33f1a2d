/*
 * Plays a greeting from the shipped bank set in two languages and tells from the pitch of the
 * rendered sound which voice bank was loaded. The bank files are copied as shipped into a test
 * tree, while the sounds they refer to are generated there as plain tones. The tree has to be
 * complete and mounted before the global resource references are bound, and these are shut down
 * again at the end of each pass.
 */
#include "oFModEventTestTree.h"

#include <iterator>

namespace
{
std::string oShippedText(const char* a_pName)
{
    // Read in binary so that the copy has the same bytes as the shipped file.
    std::ifstream oFile(std::string(KORVEL_DATA_DIR "Audio/Bank/") + a_pName, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(oFile), std::istreambuf_iterator<char>());
}
} // namespace

// The shipped bank set names the sample bank and the voice bank of the
// current language: English and French each play their own greeting.
TEST(FModSampleBankSet, ShippedSetPlaysTheVoiceOfTheLanguage)
{
    for (int32_t iLanguage : {0, 1})
    {
        oSFModEventTestTree oTree(iLanguage == 0 ? "shipped-en" : "shipped-fr", iLanguage);
        // Both voice banks are put into the tree in both passes, so the choice between them is
        // left to the bank set and the language.
        for (const char* p : {"Korvel1.bankset", "Sample.bank", "Voice_EN.bank", "Voice_FR.bank"})
            oTree.WriteFile(std::string("Audio/Bank/") + p, oShippedText(p));
        oTree.WriteTone("Audio/Bank/Tones/switch.wav", 1000.0f, 0.15f);
        const std::vector<uint8_t> aHum = oEncodeOgg(oMakeTone(110.0f, 0.3f, 48000, 1, 48000));
        oTree.WriteFile("Audio/Bank/Tones/hum.ogg", std::string(aHum.begin(), aHum.end()));
        // The two voices differ in frequency, 440 Hz and 660 Hz, which is how the check at the end
        // tells them apart.
        oTree.WriteTone("Audio/Bank/Tones/voice_en.wav", 440.0f, 1.0f);
        oTree.WriteTone("Audio/Bank/Tones/voice_fr.wav", 660.0f, 1.0f);
        oTree.WriteTone("Audio/Bank/Tones/strike.wav", 2600.0f, 0.6f);
        oTree.WriteTone("Audio/Bank/Tones/pickup.wav", 1800.0f, 0.6f);
        const std::vector<uint8_t> aLevelMusic = oEncodeOgg(oMakeTone(520.0f, 0.4f, 48000, 1, 48000));
        oTree.WriteFile("Audio/Bank/Tones/music.ogg", std::string(aLevelMusic.begin(), aLevelMusic.end()));
        const std::vector<uint8_t> aAmbience = oEncodeOgg(oMakeTone(370.0f, 0.3f, 48000, 1, 48000));
        oTree.WriteFile("Audio/Bank/Tones/ambience.ogg", std::string(aAmbience.begin(), aAmbience.end()));
        oTree.Mount();
        oBindGlobalResourceRefs();
        oCFModEvent oGreeting;
        oGreeting.SetProject(oCFModEventProject::GetMainBankSet());
        oGreeting.Load();
        ASSERT_NE(oGreeting.GetProject(), nullptr);
        // One sample bank and one voice bank. A count of 3 would mean that both languages had been
        // loaded.
        EXPECT_EQ(oGreeting.GetProject()->GetBanks().Count(), 2u) << iLanguage;
        EXPECT_TRUE(oGreeting.HasEvent("remaster/render_switch"));
        EXPECT_TRUE(oGreeting.HasEvent("world/hum"));
        oGreeting.SetEventByName("vo/greeting");
        oSFModEventInstance oHolder;
        ASSERT_TRUE(oGreeting.Start(oHolder));
        oTree.Run(1);
        const std::vector<float> af = oTree.Run(4);
        // Two interleaved channels make half the samples the number of frames, and two zero
        // crossings make a period: 88 crossings in 0.1 s are 440 Hz.
        const double dSeconds = double(af.size() / 2) / kuAudioMixRate;
        EXPECT_NEAR(oFModTestCrossings(af) / dSeconds / 2.0, iLanguage == 1 ? 660.0 : 440.0, 10.0) << iLanguage;
        oHolder.Stop(true);
        oGreeting.Unload();
        oShutdownGlobalResourceRefs();
    }
}
