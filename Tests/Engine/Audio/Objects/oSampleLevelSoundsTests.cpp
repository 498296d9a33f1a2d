#include "../oFModEventTestTree.h"

#include "Engine/Audio/Objects/oCBasicFModEventGo.h"
#include "Engine/Audio/Objects/oCBasicSoundGo.h"
#include "Engine/Audio/oCFModEvent.h"
#include "Engine/World/Levels/oCGameStream.h"
#include "Engine/World/Levels/oSLevelManager.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace
{
std::string oSampleLevelText(const char* a_pName)
{
    std::ifstream oIn(std::string(KORVEL_DATA_DIR "Levels/") + a_pName, std::ios::binary);
    std::stringstream oText;
    oText << oIn.rdbuf();
    return oText.str();
}

template <class T>
T* oSampleLevelFind(const oCGameScene& a_rScene, const char* a_pName)
{
    for (oCGameObject* pObject : a_rScene.GetObjects())
        if (pObject->GetName().EqualsCStr(a_pName))
            return dynamic_cast<T*>(pObject);
    return nullptr;
}

// Sign changes of the right channel.
uint32_t oSampleLevelRightCrossings(const std::vector<float>& a_raf)
{
    uint32_t u = 0;
    for (size_t i = 3; i < a_raf.size(); i += 2)
        u += (a_raf[i - 2] < 0.0f) != (a_raf[i] < 0.0f) ? 1 : 0;
    return u;
}
} // namespace

TEST(SampleLevelSounds, TheShippedLevelPlaysItsHumItsMusicAndItsHumEvent)
{
    oSFModEventTestTree oTree("sample-level", 0);
    for (const char* pName : {"Sample.level.ot", "SampleSub.level.ot"})
    {
        const std::string sText = oSampleLevelText(pName);
        ASSERT_FALSE(sText.empty()) << pName;
        oTree.WriteFile(std::string("Levels/") + pName, sText);
    }
    // The tones at the places the sample writer puts its own: a looping hum
    // (220 Hz here) and the splash music (three seconds at 440 Hz).
    const std::vector<uint8_t> aHum = oEncodeOgg(oMakeTone(220.0f, 0.5f, 48000, 1, 48000));
    const std::vector<uint8_t> aMusic = oEncodeOgg(oMakeTone(440.0f, 0.5f, 48000, 1, 3 * 48000));
    oTree.WriteFile("Audio/Bank/Tones/hum.ogg", std::string(aHum.begin(), aHum.end()));
    oTree.WriteFile("Videos/Intro.ogg", std::string(aMusic.begin(), aMusic.end()));
    // The shipped bank set and banks, with the tones of their other events.
    for (const char* pName : {"Korvel1.bankset", "Sample.bank", "Voice_EN.bank", "Voice_FR.bank"})
    {
        std::ifstream oIn(std::string(KORVEL_DATA_DIR "Audio/Bank/") + pName, std::ios::binary);
        std::stringstream oText;
        oText << oIn.rdbuf();
        ASSERT_FALSE(oText.str().empty()) << pName;
        oTree.WriteFile(std::string("Audio/Bank/") + pName, oText.str());
    }
    oTree.WriteTone("Audio/Bank/Tones/switch.wav", 1000.0f, 0.15f);
    oTree.WriteTone("Audio/Bank/Tones/voice_en.wav", 440.0f, 1.0f);
    oTree.WriteTone("Audio/Bank/Tones/voice_fr.wav", 660.0f, 1.0f);
    oTree.WriteTone("Audio/Bank/Tones/strike.wav", 2600.0f, 0.6f);
    oTree.WriteTone("Audio/Bank/Tones/pickup.wav", 1800.0f, 0.6f);
    const std::vector<uint8_t> aLevelMusic = oEncodeOgg(oMakeTone(520.0f, 0.4f, 48000, 1, 48000));
    oTree.WriteFile("Audio/Bank/Tones/music.ogg", std::string(aLevelMusic.begin(), aLevelMusic.end()));
    const std::vector<uint8_t> aAmbience = oEncodeOgg(oMakeTone(370.0f, 0.3f, 48000, 1, 48000));
    oTree.WriteFile("Audio/Bank/Tones/ambience.ogg", std::string(aAmbience.begin(), aAmbience.end()));
    oTree.Mount();
    oTree.m_pModule->SetListener(oCVec3(), oCVec3(0.0f, 0.0f, -1.0f), oCVec3(0.0f, 1.0f, 0.0f), oCVec3());

    oCGameScene oScene;
    oSLoadedLevel* pRecord = nullptr;
    ASSERT_TRUE(oScene.GetLevelManager().LoadLevel(
        oCResourceRef(oSStringRef("Levels"), oSStringRef("Sample.level.ot"), oCGameStream::GetStaticMetaClass()),
        pRecord, true));
    oCBasicSoundGo* pHum = oSampleLevelFind<oCBasicSoundGo>(oScene, "Hum");
    oCBasicMusicGo* pMusic = oSampleLevelFind<oCBasicMusicGo>(oScene, "Music");
    oCBasicFModEventGo* pEvent = oSampleLevelFind<oCBasicFModEventGo>(oScene, "HumEvent");
    ASSERT_NE(pHum, nullptr);
    ASSERT_NE(pMusic, nullptr);
    ASSERT_NE(pEvent, nullptr);
    // The 3D event of the sample bank, at (4, 0, 0), playing from game start.
    ASSERT_NE(pEvent->m_oEvent.GetDescription(), nullptr);
    oCString sEventName;
    pEvent->m_oEvent.GetName(sEventName);
    EXPECT_STREQ(sEventName.GetText(), "world/hum");
    EXPECT_TRUE(pEvent->m_bPlayOnStart);
    EXPECT_EQ(pEvent->GetPosition(), oCVec3(4.0f, 0.0f, 0.0f));
    ASSERT_NE(pHum->m_oSound.m_oSound.GetSound(), nullptr);
    EXPECT_TRUE(pHum->m_oSound.m_oSound.GetSound()->IsLooping());
    ASSERT_NE(pMusic->m_oMusic.GetMusic(), nullptr);
    oScene.Start();
    EXPECT_TRUE(pHum->m_o3dInstance.m_bPlaying);
    EXPECT_TRUE(pMusic->m_oMusic.GetMusic()->m_bPlaying);
    EXPECT_EQ(pEvent->GetPlaying().Count(), 1u);
    // Both: the hum (0.8 of 0.5 within its minimum distance) and the music
    // (0.5 of 0.5).
    oTree.Run(2);
    std::vector<float> af = oTree.Run(4);
    const uint32_t uBoth = oFModTestCrossings(af);
    EXPECT_GT(oFModTestPeak(af), 0.4f);
    // The music and the event stopped: the hum alone, at half the crossings
    // of the two.
    pMusic->Sc_Stop();
    pEvent->Sc_StopImmediate();
    oTree.Run(1);
    af = oTree.Run(4);
    EXPECT_NEAR(oFModTestPeak(af), 0.4f, 0.03f);
    const uint32_t uHum = oFModTestCrossings(af);
    EXPECT_LT(uHum, uBoth);
    EXPECT_NEAR(double(uHum) / double(af.size() / 2) * 48000.0, 440.0, 20.0); // 220 Hz: 440 crossings a second
    // The plain hum stopped and the event started: the same tone from the
    // right, where the event stands.
    pHum->Sc_Stop();
    pEvent->Sc_Start();
    oTree.Run(1);
    af = oTree.Run(4);
    EXPECT_GT(oAudioPeak(af, 1), 0.1f);
    EXPECT_LT(oAudioPeak(af, 0), oAudioPeak(af, 1) * 0.5f);
    EXPECT_NEAR(double(oSampleLevelRightCrossings(af)) / double(af.size() / 2) * 48000.0, 440.0, 20.0);
    // The game stops: silence.
    oScene.Stop();
    oTree.Run(1);
    EXPECT_EQ(oFModTestPeak(oTree.Run(2)), 0.0f);
    EXPECT_TRUE(oScene.GetLevelManager().UnloadAll());
}
