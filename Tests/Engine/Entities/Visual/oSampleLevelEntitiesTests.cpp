// The sample level as the sample writer writes it (Data/'s level with its
// entities added), loaded into a game scene with the entity context and run
// on a fake clock: the slider slides its 6 units in 6 s and stops, its node
// and its hum following it; the idle spawner waits for "Sc_Spawn"; the
// floor's sector decides whether the slider runs.
#include "Engine/Audio/oFModEventTestTree.h"

#include "Engine/Audio/Objects/oCEntityCpntFModEvent.h"
#include "Engine/Entities/Visual/oCEntityCpnt3dNode.h"
#include "Engine/Entities/oCEntitySceneContext.h"
#include "Engine/Entities/oCEntitySectorGo.h"
#include "Engine/Entities/oCEntitySettingsGo.h"
#include "Engine/Entities/oCEntitySpawnerGo.h"
#include "Engine/World/Levels/oCGameStream.h"
#include "Engine/World/Levels/oSLevelManager.h"
#include "Engine/World/Scene/oCGameScene.h"
#include "oSampleLevelEntities.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
std::string oSampleDataText(const std::string& a_sName)
{
    std::ifstream oIn(std::string(KORVEL_DATA_DIR) + a_sName, std::ios::binary);
    std::stringstream oText;
    oText << oIn.rdbuf();
    return oText.str();
}

// The engine's form of a native path.
std::string oEnginePath(std::string a_s)
{
    for (char& c : a_s)
        if (c == '/')
            c = '\\';
    return a_s;
}

template <class T> T* oSampleFind(const oCGameScene& a_rScene, const char* a_pName)
{
    for (oCGameObject* pObject : a_rScene.GetObjects())
        if (pObject->GetName().EqualsCStr(a_pName))
            return dynamic_cast<T*>(pObject);
    return nullptr;
}

void oExpectNear(const oCVec3& a_v3Got, const oCVec3& a_v3Wanted, const char* a_pWhat)
{
    EXPECT_NEAR(a_v3Got.m_fX, a_v3Wanted.m_fX, 0.03f) << a_pWhat;
    EXPECT_NEAR(a_v3Got.m_fY, a_v3Wanted.m_fY, 0.03f) << a_pWhat;
    EXPECT_NEAR(a_v3Got.m_fZ, a_v3Wanted.m_fZ, 0.03f) << a_pWhat;
}

oCVec3 oVoicePosition(const oSFModEventInstance& a_rHolder)
{
    oSAudio3dAttributes o;
    a_rHolder.m_pInstance->Get3dAttributes(&o);
    return oCVec3(o.m_vPosition.x, o.m_vPosition.y, o.m_vPosition.z);
}

// The written sample level in a mounted root with the shipped bank set and
// its tones, loaded into a scene with an entity context; the slide
// installed and the scene started.
struct oSSampleEntityLevel
{
    oSFModEventTestTree m_oTree{"sample-entities", 0};
    oCGameScene m_oScene;
    oCEntitySceneContext m_oContext;
    oCEntitySpawnerGo* m_pSlider = nullptr;
    oCEntitySpawnerGo* m_pIdle = nullptr;
    oCEntitySectorGo* m_pFloor = nullptr;
    float m_fTime = 0.0f;

    oSSampleEntityLevel()
    {
        m_oTree.WriteFile("Levels/SampleSub.level.ot", oSampleDataText("Levels/SampleSub.level.ot"));
        for (const char* pName : {"Korvel1.bankset", "Sample.bank", "Voice_EN.bank", "Voice_FR.bank"})
            m_oTree.WriteFile(std::string("Audio/Bank/") + pName, oSampleDataText(std::string("Audio/Bank/") + pName));
        // The tones of the bank's events at the places the sample writer
        // puts its own.
        const std::vector<uint8_t> aHum = oEncodeOgg(oMakeTone(110.0f, 0.5f, 48000, 1, 48000));
        m_oTree.WriteFile("Audio/Bank/Tones/hum.ogg", std::string(aHum.begin(), aHum.end()));
        const std::vector<uint8_t> aMusic = oEncodeOgg(oMakeTone(520.0f, 0.4f, 48000, 1, 48000));
        m_oTree.WriteFile("Audio/Bank/Tones/music.ogg", std::string(aMusic.begin(), aMusic.end()));
        const std::vector<uint8_t> aAmbience = oEncodeOgg(oMakeTone(370.0f, 0.3f, 48000, 1, 48000));
        m_oTree.WriteFile("Audio/Bank/Tones/ambience.ogg", std::string(aAmbience.begin(), aAmbience.end()));
        m_oTree.WriteTone("Audio/Bank/Tones/switch.wav", 1000.0f, 0.15f);
        m_oTree.WriteTone("Audio/Bank/Tones/voice_en.wav", 440.0f, 1.0f);
        m_oTree.WriteTone("Audio/Bank/Tones/voice_fr.wav", 660.0f, 1.0f);
        m_oTree.WriteTone("Audio/Bank/Tones/strike.wav", 2600.0f, 0.6f);
        m_oTree.WriteTone("Audio/Bank/Tones/pickup.wav", 1800.0f, 0.6f);
        const std::vector<uint8_t> aSplash = oEncodeOgg(oMakeTone(440.0f, 0.5f, 48000, 1, 48000));
        m_oTree.WriteFile("Videos/Intro.ogg", std::string(aSplash.begin(), aSplash.end()));
        // Written as the sample writer writes it (the hum's event names the
        // mounted bank set).
        m_oTree.Mount();
        m_bWritten = oSampleWriteEntityLevel(oEnginePath(std::string(KORVEL_DATA_DIR) + "Levels/Sample.level.ot"),
                                             oEnginePath(m_oTree.Native("Levels/Sample.level.ot")));
        if (!m_bWritten)
            return;
        m_oTree.m_pModule->SetListener(oCVec3(), oCVec3(0.0f, 0.0f, -1.0f), oCVec3(0.0f, 1.0f, 0.0f), oCVec3());
        m_oScene.AddContext(&m_oContext);
        oSLoadedLevel* pRecord = nullptr;
        m_bLoaded = m_oScene.GetLevelManager().LoadLevel(
            oCResourceRef(oSStringRef("Levels"), oSStringRef("Sample.level.ot"), oCGameStream::GetStaticMetaClass()),
            pRecord, true);
        m_pSlider = oSampleFind<oCEntitySpawnerGo>(m_oScene, "SliderSpawner");
        m_pIdle = oSampleFind<oCEntitySpawnerGo>(m_oScene, "IdleSpawner");
        m_pFloor = oSampleFind<oCEntitySectorGo>(m_oScene, "Floor");
        EXPECT_EQ(oSampleInstallSlide(m_oScene), m_pSlider);
        m_oScene.Start();
    }
    ~oSSampleEntityLevel()
    {
        if (m_oScene.IsStarted())
            m_oScene.Stop();
        EXPECT_TRUE(m_oScene.GetLevelManager().UnloadAll());
        m_oScene.RemoveContext(&m_oContext);
    }
    // Frames of 0.02 s up to the time.
    void RunTo(float a_fTime)
    {
        while (m_fTime + 0.01f < a_fTime)
        {
            m_fTime += 0.02f;
            m_oScene.Frame(oSTime{0.02f, m_fTime});
        }
    }
    bool m_bWritten = false;
    bool m_bLoaded = false;
};
} // namespace

TEST(oSampleLevelEntities, TheSliderSlidesSixUnitsInSixSecondsWithItsNodeAndItsHum)
{
    oSSampleEntityLevel oLevel;
    ASSERT_TRUE(oLevel.m_bWritten);
    ASSERT_TRUE(oLevel.m_bLoaded);
    ASSERT_NE(oLevel.m_pSlider, nullptr);
    ASSERT_NE(oLevel.m_pIdle, nullptr);
    ASSERT_NE(oLevel.m_pFloor, nullptr);
    ASSERT_NE(oSampleFind<oCEntitySettingsGo>(oLevel.m_oScene, "Slider"), nullptr);
    // The floor's sector starts disabled: nothing runs until it is enabled.
    EXPECT_FALSE(oLevel.m_pSlider->Sc_IsSpawned());
    EXPECT_FALSE(oLevel.m_pIdle->Sc_IsSpawned());
    oLevel.m_pFloor->Sc_SetEnabled();
    ASSERT_TRUE(oLevel.m_pSlider->Sc_IsSpawned());
    EXPECT_FALSE(oLevel.m_pIdle->Sc_IsSpawned());
    oCEntity* pSlider = oLevel.m_pSlider->GetEntity();
    auto* pNode = dynamic_cast<oCEntityCpnt3dNode*>(pSlider->FindCpntByName(oCHashId(oSStringRef("Node")).GetHash()));
    auto* pHum = dynamic_cast<oCEntityCpntFModEvent*>(pSlider->FindCpntByName(oCHashId(oSStringRef("Hum")).GetHash()));
    ASSERT_NE(pNode, nullptr);
    ASSERT_NE(pHum, nullptr);
    oExpectNear(pSlider->GetPosition(), oSampleSliderStart, "start");
    EXPECT_TRUE(pNode->IsActive());
    EXPECT_TRUE(pHum->IsActive());

    struct oSStop
    {
        float m_fTime;
        float m_fDistance;
    };
    // At 7 s the slide has ended a second ago, 6 units on.
    for (const oSStop& r : {oSStop{2.0f, 2.0f}, oSStop{7.0f, 6.0f}})
    {
        oLevel.RunTo(r.m_fTime);
        const std::string sWhat = "at " + std::to_string(r.m_fTime) + " s";
        const oCVec3 v3Wanted = oSampleSliderStart + oSampleSliderVelocity * r.m_fDistance;
        oExpectNear(pSlider->GetPosition(), v3Wanted, (sWhat + ": entity").c_str());
        oExpectNear(pNode->GetNode().GetTranslation(), v3Wanted, (sWhat + ": node").c_str());
        ASSERT_EQ(pHum->GetTracked().Count(), 1u) << sWhat;
        oExpectNear(oVoicePosition(*pHum->GetTracked()[0]), v3Wanted, (sWhat + ": hum").c_str());
    }
    EXPECT_FALSE(pSlider->GetVelocityModifiers().HasModifiers());
}

TEST(oSampleLevelEntities, TheIdleSpawnerSpawnsOnItsCallAndTheSectorHoldsTheSlider)
{
    oSSampleEntityLevel oLevel;
    ASSERT_TRUE(oLevel.m_bLoaded);
    ASSERT_NE(oLevel.m_pFloor, nullptr);
    oLevel.m_pFloor->Sc_SetEnabled();
    oLevel.RunTo(1.0f);
    // The idle spawner, outside the sector, spawns once on its call only and
    // does not slide.
    EXPECT_FALSE(oLevel.m_pIdle->Sc_IsSpawned());
    oLevel.m_pIdle->Sc_Spawn();
    ASSERT_TRUE(oLevel.m_pIdle->Sc_IsSpawned());
    oCEntity* pIdle = oLevel.m_pIdle->GetEntity();
    oLevel.m_pIdle->Sc_Spawn();
    EXPECT_EQ(oLevel.m_pIdle->GetEntity(), pIdle);
    EXPECT_EQ(oLevel.m_oContext.GetSectorStatistics().m_uActiveSectors, 1u);
    oLevel.RunTo(2.0f);
    oExpectNear(pIdle->GetPosition(), oSampleIdleStart, "idle");

    // Disabling the floor suspends the slider (its entity stays); enabling
    // it again resumes the same entity, and the idle entity is left alone.
    oCEntity* pSlider = oLevel.m_pSlider->GetEntity();
    oLevel.m_pFloor->Sc_SetDisabled();
    EXPECT_TRUE(pSlider->IsDisabled());
    EXPECT_FALSE(pIdle->IsDisabled());
    EXPECT_EQ(oLevel.m_oContext.GetSectorStatistics().m_uActiveSectors, 0u);
    oLevel.RunTo(3.0f);
    EXPECT_EQ(oLevel.m_pSlider->GetEntity(), pSlider);
    oLevel.m_pFloor->Sc_SetEnabled();
    EXPECT_EQ(oLevel.m_pSlider->GetEntity(), pSlider);
    EXPECT_FALSE(pSlider->IsDisabled());
    oLevel.m_pIdle->Sc_Despawn();
    EXPECT_FALSE(oLevel.m_pIdle->Sc_IsSpawned());
}

