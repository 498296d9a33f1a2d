/*
 * Checks how CKTorvikGameManager loads and saves its level (kind 0), game (kind 1) and settings
 * (kind 6) records, and how it then drives the input, sound, display, credits, player and camera
 * code. The fixture makes the manager through the factory, registers the services it looks up, and
 * gives the reader and the writer the same object table, so that a word in a record names the same
 * object in both directions. Tests build a record as a plain struct, turn it into bytes, load it,
 * and compare either the bytes of a new save or single members. The registry, the game layer hooks
 * and the device hold plain pointers to fixture members, locals or test functions, so these are
 * put back before what they point to goes away.
 */
#include "Legacy/Cinematics/CKCinematicScene.h"
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKInput.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/KFileTestHelpers.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Core/KLegacyTestObjects.h"
#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"
#include "Legacy/Graphics/GfxTestEngine.h"
#include "Legacy/Graphics/Textures/GfxDevice.h"
#include "Legacy/Graphics/Textures/GfxTexture.h"
#include "Legacy/Scene/Ui2d/IKText2d.h"
#include "Legacy/Services/Camera/CKSrvCamera.h"
#include "Legacy/Services/Event/CKSrvEvent.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"
#include "Legacy/Services/Sound/CKSoundManager.h"
#include "Tools/LegacyRecords/oLegacyEventRecords.h"
#include "Tools/LegacyRecords/oLegacyTorvikManagerRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Objects made by the factory go back through its Destroy and not through delete. The parameter is
// the base class, so one deleter serves every T that derives from IKBaseClass.
struct KTorvikDeleter
{
    void operator()(IKBaseClass* a_p) const { oGetLegacyFactory()->Destroy(a_p); }
};
template<class T>
using KTorvikOwned = std::unique_ptr<T, KTorvikDeleter>;

// The factory answers a base pointer for a category and class id, and the cast checks that it
// really is a T. Another class gives an empty owner, which is why most callers assert on the
// result before using it.
template<class T>
KTorvikOwned<T> TorvikCreate(int a_iCategory, int a_iClassId)
{
    return KTorvikOwned<T>(dynamic_cast<T*>(oGetLegacyFactory()->Create(std::uint32_t(a_iCategory), std::uint32_t(a_iClassId))));
}

// The test translators, reading and writing texture names as names (no
// texture is found: the field stays none).
class KTorvikReader : public KTestReader
{
public:
    int ReadNamedRef(IKFile* a_pFile, void** a_ppResource) override
    {
        *a_ppResource = nullptr;
        std::uint16_t uLength = 0;
        if (a_pFile->Read(&uLength, 2) != 2)
            return 0;
        // The answer is the number of bytes consumed: a name of 5 characters gives 2 + 5 = 7.
        // Lengths 0 and 0xFFFF both stand for no name and give 2. A failed seek gives 2 as well,
        // since only the length was read. KTorvikTextureReader tells names apart by this number.
        return uLength == 0 || uLength == 0xFFFF || a_pFile->Seek(uLength, 1) == 0 ? 2 + (uLength == 0xFFFF ? 0 : uLength) : 2;
    }
};
class KTorvikWriter : public KTestWriter
{
public:
    int WriteNamedRef(IKFile* a_pFile, void*) override
    {
        // Whatever the resource, a length of 0 is written. A record therefore comes back byte for
        // byte only if its names are empty, as they are in TorvikLevel.
        const std::uint16_t uNone = 0;
        return a_pFile->Write(&uNone, 2);
    }
};

// The words of the test objects.
constexpr std::uint32_t Fade = 0x100, Credits = 0x101, Sounds = 0x102, Camera = 0x103, Scene = 0x104;

// A manager made by the factory and initialised, with the registry's event
// service, sound module and input module, and the translators over a table
// of objects (words 0x100 + index).
class CKTorvikGameManagerRecordsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The core is restored first because the factory and the registry used below belong to it.
        // The manager is made and initialised before any service is registered, so its Init runs
        // without them.
        oRestoreLegacyCore();
        m_pManager = TorvikCreate<CKTorvikGameManager>(12, 51);
        ASSERT_NE(nullptr, m_pManager);
        ASSERT_EQ(1, m_pManager->Init());
        m_pEvents = TorvikCreate<CKSrvEvent>(1, CKSrvEvent::ClassId);
        oSLegacyEventServiceRecord oEvents;
        oEvents.m_vAnyInput.resize(0x10000 / 8);
        KMemBytes oBytes(oLegacyEventServiceData(oEvents));
        ASSERT_EQ(1, m_pEvents->Load(&oBytes.m_oFile, 0));
        oGetLegacyYellowPages()->SetEventService(m_pEvents.get());
        m_pSound = std::make_unique<CKSoundManager>();
        ASSERT_EQ(1, m_pSound->Init(nullptr));
        oGetLegacyYellowPages()->SetSoundModule(m_pSound.get());
        oGetLegacyYellowPages()->SetInputModule(&m_oInput);
        // The order must follow the constants: Fade is 0x100 and so index 0, Scene is 0x104 and so
        // index 4. Moving an entry makes the words of TorvikLevel name other objects. An object
        // that a test appends gets 0x105.
        for (IKBaseClass* p : {static_cast<IKBaseClass*>(&m_oFade), static_cast<IKBaseClass*>(&m_oCredits),
                               static_cast<IKBaseClass*>(&m_oSounds), static_cast<IKBaseClass*>(m_pCamera.get()),
                               static_cast<IKBaseClass*>(&m_oScene)})
        {
            m_oReader.m_vObjects.push_back(p);
            m_oWriter.m_vObjects.push_back(p);
        }
    }
    void TearDown() override
    {
        // The registry was given plain pointers to fixture members, which are destroyed after
        // this. The camera service is cleared as well, although SetUp does not set it, because one
        // test registers its own.
        oGetLegacyYellowPages()->SetEventService(nullptr);
        oGetLegacyYellowPages()->SetSoundModule(nullptr);
        oGetLegacyYellowPages()->SetInputModule(nullptr);
        oGetLegacyYellowPages()->SetCameraService(nullptr);
        m_pSound->Shutdown();
    }
    // Loads a record with the reader; the answer of Load.
    int LoadRecord(const std::vector<std::uint8_t>& a_rBytes, int a_iKind)
    {
        KMemBytes oIn(a_rBytes);
        oIn.m_oFile.SetReader(&m_oReader);
        return m_pManager->Load(&oIn.m_oFile, a_iKind);
    }
    std::vector<std::uint8_t> SaveRecord(int a_iKind)
    {
        // The save is checked with EXPECT because a fatal gtest assertion can only stand in a
        // function that returns void. After a failed save the bytes are still returned, and the
        // caller's comparison goes on.
        KMemBytes oOut({});
        oOut.m_oFile.SetWriter(&m_oWriter);
        EXPECT_EQ(1, m_pManager->Save(&oOut.m_oFile, a_iKind));
        return oOut.Used();
    }
    KTorvikOwned<CKTorvikGameManager> m_pManager;
    KTorvikOwned<CKSrvEvent> m_pEvents;
    std::unique_ptr<CKSoundManager> m_pSound;
    CKInput m_oInput;
    CText2d m_oFade, m_oCredits;
    CKSoundDictionaryID m_oSounds;
    CKCinematicScene m_oScene;
    KTorvikOwned<CKCamera> m_pCamera = TorvikCreate<CKCamera>(7, 1);
    KTorvikReader m_oReader;
    KTorvikWriter m_oWriter;
};

// A level record whose references all name objects of the fixture table. Neighbouring entries hold
// different numbers, so that a field read from the wrong place shows. The first front end scene is
// no reference and the second is Scene, which lets the test tell the two members apart.
oSLegacyTorvikManagerLevel TorvikLevel()
{
    oSLegacyTorvikManagerLevel oLevel;
    oLevel.m_uFadeNode = Fade;
    oLevel.m_auStartSounds = {3, 4, 5};
    oLevel.m_auValues[99] = 0x1234;
    oLevel.m_uSoundList = Sounds;
    oLevel.m_uInterfaceCamera = Camera;
    oLevel.m_uCreditsText = Credits;
    oLevel.m_auFrontEndScenes = {oLegacyNoRef, Scene};
    oLevel.m_fCreditsPageTime = 2.5f;
    oLevel.m_iCreditsMenu = 3;
    oLevel.m_uCreditsEndEvent = 42;
    oLevel.m_uCreditsPages = 1;
    oLevel.m_uGameOverEvent = 43;
    oLevel.m_auDisplayA = {7, 8};
    oLevel.m_auDisplayBLast = {9, 10};
    oLevel.m_auDisplayD = {11, 12, 13};
    oLevel.m_uDisplayDByte = 14;
    oLevel.m_afValues29 = {1.5f, 0.2f};
    oLevel.m_uValue33 = 0xABCDEF;
    return oLevel;
}

// A game record with a few fields away from zero. m_uModeBit8 ends up as bit 8 of the manager's
// mode word, which the round trip test reads back with the mask 0x100.
oSLegacyTorvikManagerGame TorvikGame()
{
    oSLegacyTorvikManagerGame oGame;
    oGame.m_iNextLevel = 3;
    oGame.m_auHeroPowers = {5, 6};
    oGame.m_uModeBit8 = 1;
    oGame.m_uChapterSelectRun = 0;
    oGame.m_auLevelSectors[20] = 7;
    oGame.m_fValue12 = 12.5f;
    return oGame;
}

// Settings that all lie inside the accepted ranges, so that a load keeps them unchanged. The
// volumes include both ends, 0 and 1.
oSLegacyTorvikManagerSettings TorvikSettings()
{
    oSLegacyTorvikManagerSettings oSettings;
    oSettings.m_iLanguage = 2;
    oSettings.m_uVibration = 1;
    oSettings.m_uSoundMode = 2;
    oSettings.m_fEffectsVolume = 0.25f;
    oSettings.m_fMusicVolume = 1.0f;
    oSettings.m_fThirdVolume = 0.0f;
    oSettings.m_auDisplay = {800, 600, 32};
    return oSettings;
}
} // namespace

TEST_F(CKTorvikGameManagerRecordsTest, TheLevelGameAndSettingsRecordsRoundTripAndRefuseCutRecords)
{
    // The settings record writes the current language (0 here): the saved
    // record holds 0 where the read one held 2.
    std::vector<std::uint8_t> vSettingsSaved = oLegacyTorvikManagerSettingsData(TorvikSettings());
    // The language is the first field and its value 2 fits in the lowest byte, which is stored
    // first. Clearing that one byte turns the whole field into 0.
    vSettingsSaved[0] = 0;
    // Shown on purpose, so that the later check for a hidden node proves that the load hid it.
    m_oFade.Show();
    const struct
    {
        int m_iKind;
        std::vector<std::uint8_t> m_vRecord, m_vSaved;
    } aCases[] = {
        {0, oLegacyTorvikManagerLevelData(TorvikLevel()), oLegacyTorvikManagerLevelData(TorvikLevel())},
        {1, oLegacyTorvikManagerGameData(TorvikGame()), oLegacyTorvikManagerGameData(TorvikGame())},
        {6, oLegacyTorvikManagerSettingsData(TorvikSettings()), vSettingsSaved},
    };
    for (const auto& rCase : aCases)
    {
        // A record one byte short has to be refused as a whole. The saves before and after the
        // refused load must be equal, which catches a loader that stores fields while it is still
        // reading. Only then is the full record loaded, so the first comparison of each kind runs
        // on values that differ from the record.
        std::vector<std::uint8_t> vCut = rCase.m_vRecord;
        vCut.pop_back();
        const std::vector<std::uint8_t> vBefore = SaveRecord(rCase.m_iKind);
        EXPECT_EQ(0, LoadRecord(vCut, rCase.m_iKind)) << rCase.m_iKind;
        EXPECT_EQ(vBefore, SaveRecord(rCase.m_iKind)) << rCase.m_iKind;
        ASSERT_EQ(1, LoadRecord(rCase.m_vRecord, rCase.m_iKind)) << rCase.m_iKind;
        EXPECT_EQ(rCase.m_vSaved, SaveRecord(rCase.m_iKind)) << rCase.m_iKind;
    }
    // What the records set.
    EXPECT_EQ(&m_oFade, m_pManager->m_pFadeNode);
    EXPECT_FALSE(m_oFade.IsVisible()); // shown at load: hidden
    EXPECT_EQ(static_cast<IKText2d*>(&m_oCredits), m_pManager->m_pCreditsText);
    EXPECT_EQ(&m_oSounds, m_pManager->m_pSoundList);
    EXPECT_EQ(m_pCamera.get(), m_pManager->m_pInterfaceCamera);
    EXPECT_EQ(nullptr, m_pManager->m_pFrontEndScene);
    EXPECT_EQ(&m_oScene, m_pManager->m_pFrontEndSceneAlt);
    EXPECT_EQ(4, m_pManager->m_u16StartSounds[1]);
    EXPECT_EQ(2.5f, m_pManager->m_f32CreditsPageTime);
    EXPECT_EQ(3, m_pManager->GetNextLevel());
    EXPECT_EQ(2, m_pManager->GetSavedLanguage()); // the settings record came last
    EXPECT_EQ(0x100u, m_pManager->m_u32Mode & 0x100u);
    EXPECT_FALSE(m_pManager->GetGameFlag(CKTorvikGameManager::FlagChapterSelectRun));
    EXPECT_EQ(7, m_pManager->m_u8LevelSectors[20]);
    EXPECT_EQ(2, m_pManager->GetSoundMode());
    EXPECT_EQ(800u, m_pManager->m_u32DisplayWidth);

    // A level record refused after its base part keeps the groups too.
    auto pTrio = TorvikCreate<IKBaseClass>(4, 12);
    // The sixth object of the table, so its word is 0x100 + 5 = 0x105, written below as Scene + 1.
    // The writer's table does not get it, because this part only loads.
    m_oReader.m_vObjects.push_back(pTrio.get());
    oSLegacyTorvikManagerLevel oGroups = TorvikLevel();
    oGroups.m_auGroups[1] = Scene + 1;
    ASSERT_EQ(1, LoadRecord(oLegacyTorvikManagerLevelData(oGroups), 0));
    ASSERT_EQ(pTrio.get(), m_pManager->GetLevelObject(1));
    std::vector<std::uint8_t> vCutLevel = oLegacyTorvikManagerLevelData(TorvikLevel());
    // The cut record names no groups. Had the load replaced the groups before noticing the missing
    // 4 bytes, object 1 would be gone.
    vCutLevel.resize(vCutLevel.size() - 4);
    EXPECT_EQ(0, LoadRecord(vCutLevel, 0));
    EXPECT_EQ(pTrio.get(), m_pManager->GetLevelObject(1));

    // A reference of the wrong kind (the sound list as the fade node)
    // refuses the level record.
    oSLegacyTorvikManagerLevel oWrong = TorvikLevel();
    oWrong.m_uFadeNode = Sounds;
    // The record carries 4 in this place. Setting the member to 0 first makes it a marker: it
    // stays 0 only if the refused record stored nothing there.
    m_pManager->m_u16StartSounds[1] = 0;
    EXPECT_EQ(0, LoadRecord(oLegacyTorvikManagerLevelData(oWrong), 0));
    EXPECT_EQ(0, m_pManager->m_u16StartSounds[1]);
}

TEST_F(CKTorvikGameManagerRecordsTest, SavedSettingsOutsideTheirRangesTakeTheirDefaults)
{
    // NaN compares false with everything, so a test such as "below 0 or above 1" would let it
    // through. The row that uses it demands the default.
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    const struct
    {
        std::int32_t m_iLanguage;
        std::uint8_t m_uSoundMode;
        float m_fVolume;
        std::int32_t m_iSavedLanguage;
        int m_iStoredMode;
        float m_fStoredVolume;
    } aCases[] = {
        {2, 2, 0.25f, 2, 2, 0.25f}, {4, 1, 1.0f, 4, 1, 1.0f},   {0, 0, 0.0f, 0, 0, 0.0f},
        {5, 3, fNaN, -1, 0, 0.5f},  {-1, 255, -0.1f, -1, 0, 0.5f}, {7, 2, 1.5f, -1, 2, 0.5f},
    };
    for (const auto& r : aCases)
    {
        oSLegacyTorvikManagerSettings oSettings;
        oSettings.m_iLanguage = r.m_iLanguage;
        oSettings.m_uSoundMode = r.m_uSoundMode;
        oSettings.m_fEffectsVolume = oSettings.m_fMusicVolume = oSettings.m_fThirdVolume = r.m_fVolume;
        ASSERT_EQ(1, LoadRecord(oLegacyTorvikManagerSettingsData(oSettings), 6));
        EXPECT_EQ(r.m_iSavedLanguage, m_pManager->GetSavedLanguage()) << r.m_iLanguage;
        EXPECT_EQ(r.m_iStoredMode, m_pManager->GetSoundMode()) << int(r.m_uSoundMode);
        for (float f : {m_pManager->m_f32EffectsVolume, m_pManager->m_f32MusicVolume, m_pManager->m_f32ThirdVolume})
            EXPECT_EQ(r.m_fStoredVolume, f) << r.m_fVolume;
    }
    // A game record never changes the settings bits 2-5.
    m_pManager->m_u32GameFlags |= 0x3Cu;
    ASSERT_EQ(1, LoadRecord(oLegacyTorvikManagerGameData(TorvikGame()), 1));
    EXPECT_EQ(0x3Cu, m_pManager->m_u32GameFlags & 0x3Cu);
}

TEST_F(CKTorvikGameManagerRecordsTest, ApplySettingsSetsVibrationAndTheVolumesOfTheSoundModule)
{
    KMemBytes oTable(std::vector<std::uint8_t>{2, 0, 0, 0, 0, 0});
    CKSoundDictionaryID oObjects;
    ASSERT_EQ(1, oObjects.Load(&oTable.m_oFile, 0));
    ASSERT_EQ(2u, oObjects.GetCount());
    // Only object 0 follows the effects volume. Object 1 is the control: it must keep 1.0 when the
    // settings are applied.
    oObjects.GetObject(0)->m_uFlags |= CSSoundObject::FlagFollowsEffects;
    m_pSound->m_pTable = &oObjects;
    std::vector<float> vStreamVolumes;
    // The hook captures nothing, so it can be stored as a plain function pointer, and it reaches
    // the vector through this static. The address is assigned in a separate statement because a
    // static initialiser runs only once, while the vector is a new one whenever the test is
    // repeated.
    static std::vector<float>* s_pVolumes = nullptr;
    s_pVolumes = &vStreamVolumes;
    KGetLegacyGameLayer().m_pfnSetStreamVolume = [](int, float a_fVolume) { s_pVolumes->push_back(a_fVolume); };

    m_pManager->SetGameFlag(CKTorvikGameManager::FlagVibration, true);
    m_pManager->m_f32EffectsVolume = 0.25f;
    m_pManager->m_f32MusicVolume = 0.5f;
    m_pManager->m_f32ThirdVolume = 0.75f;
    m_pManager->ApplySettings();
    EXPECT_EQ(1, m_oInput.m_uVibrationAllowed);
    EXPECT_EQ(0.25f, m_pSound->m_fEffectsVolume);
    EXPECT_EQ(0.25f, oObjects.GetObject(0)->m_fVolume);
    EXPECT_EQ(1.0f, oObjects.GetObject(1)->m_fVolume); // does not follow the effects volume
    EXPECT_EQ(0.75f, m_pSound->GetThirdVolume());
    // A playing stream slot at full volume is heard at the music volume.
    CSStreamSlot& rSlot = m_pSound->m_pStreamPlayer->GetSlot(0);
    // The slot is marked as playing by hand, so no real stream has to be opened. Its own volume
    // 1.0 times the music volume 0.5 gives the 0.5 that the hook must receive last.
    rSlot.m_uFlags = CSStreamSlot::FlagInUse | CSStreamSlot::FlagPlaying;
    rSlot.m_fCurrent = 1.0f;
    m_pSound->m_pStreamPlayer->Advance(0, 0.02f);
    ASSERT_FALSE(vStreamVolumes.empty());
    EXPECT_EQ(0.5f, vStreamVolumes.back());
    // The slot is emptied, and the hook and the table pointer are cleared, while the test's locals
    // still exist. TearDown shuts the sound module down later, when oObjects and the vector are
    // already gone.
    m_pSound->m_pStreamPlayer->GetSlot(0) = CSStreamSlot{};
    KGetLegacyGameLayer().m_pfnSetStreamVolume = nullptr;
    m_pSound->m_pTable = nullptr;

    m_pManager->SetGameFlag(CKTorvikGameManager::FlagVibration, false);
    m_pManager->ApplySettings();
    EXPECT_EQ(0, m_oInput.m_uVibrationAllowed);
    m_pManager->ResetSettings();
    EXPECT_EQ(0.5f, m_pManager->m_f32MusicVolume);
    EXPECT_TRUE(m_pManager->GetGameFlag(CKTorvikGameManager::FlagSetting4));
}

namespace
{
// A device with four modes (mode 0 the window); mode 2 is current and
// flagged selectable unless s_bTorvikFlagged is false. Counts the mode
// information queries.
int s_iTorvikModeQueries = 0;
bool s_bTorvikFlagged = true;
// Replaces the device's control function. Code 5 answers the number of modes, code 10 the current
// mode and code 6 the description of mode a_iInteger; other codes go on to GfxDeviceControl, so
// the rest of the engine keeps working.
int TorvikModesControl(int a_iCode, void* a_pOut, void* a_pIn, int a_iInteger)
{
    static const GfxVideoModeInfo s_aModes[4] = {
        {640, 480, 32, 0}, {800, 600, 16, 1}, {1024, 768, 32, 1}, {1280, 720, 32, 1}};
    if (a_iCode == 5 || a_iCode == 10)
    {
        *static_cast<std::int32_t*>(a_pOut) = a_iCode == 5 ? 4 : 2;
        return 1;
    }
    if (a_iCode == 6)
    {
        // Counted before the range check, so a query for a mode that does not exist counts too.
        // The tests rely on exact numbers of queries.
        ++s_iTorvikModeQueries;
        if (a_iInteger < 0 || a_iInteger >= 4)
            return 0;
        *static_cast<GfxVideoModeInfo*>(a_pOut) = s_aModes[a_iInteger];
        // The flag is cleared in the caller's copy, since the table is constant and shared by all
        // calls.
        if (a_iInteger == 2 && !s_bTorvikFlagged)
            static_cast<GfxVideoModeInfo*>(a_pOut)->m_uFlags = 0;
        return 1;
    }
    return GfxDeviceControl(a_iCode, a_pOut, a_pIn, a_iInteger);
}
} // namespace

TEST_F(CKTorvikGameManagerRecordsTest, TheDisplayModeIsTheSelectableCurrentModeAndIsStoredUnlessAlreadySo)
{
    // Without an open library (the null device): 640 x 480 x 16.
    EXPECT_EQ(640u, m_pManager->m_u32DisplayWidth);
    EXPECT_EQ(16u, m_pManager->m_u32DisplayDepth);
    GfxStartedEngine oEngine;
    ASSERT_TRUE(oEngine.Started());
    GfxDeviceControlFn pfnDevice = g_pGfxEngine->m_oDevice.m_pfnControl;
    g_pGfxEngine->m_oDevice.m_pfnControl = &TorvikModesControl;
    // The order matters. The flagged pass stores 1024 x 768 x 32, and the second pass must fall
    // back to the 640 and 16 of the null device instead of keeping the earlier values. It also
    // leaves the stored mode that the unforced call below expects.
    for (const bool bFlagged : {true, false})
    {
        s_bTorvikFlagged = bFlagged;
        m_pManager->InitRecords();
        EXPECT_EQ(bFlagged ? 1024u : 640u, m_pManager->m_u32DisplayWidth) << bFlagged;
        EXPECT_EQ(bFlagged ? 32u : 16u, m_pManager->m_u32DisplayDepth) << bFlagged;
    }
    s_bTorvikFlagged = true;
    // The stored mode, not forced: nothing, no mode asked.
    s_iTorvikModeQueries = 0;
    EXPECT_FALSE(m_pManager->SetDisplayMode(640, 480, 16, false));
    EXPECT_EQ(0, s_iTorvikModeQueries);
    // Another mode walks from mode 1 until it matches; forced walks all.
    EXPECT_TRUE(m_pManager->SetDisplayMode(1024, 768, 32, false));
    // Mode 1 is 800 x 600 and does not match, mode 2 does, so two queries are made and mode 3 is
    // not asked.
    EXPECT_EQ(2, s_iTorvikModeQueries);
    EXPECT_EQ(768u, m_pManager->m_u32DisplayHeight);
    s_iTorvikModeQueries = 0;
    // No mode of the table is 1024 x 768 x 16, so modes 1, 2 and 3 are all asked, which makes 3
    // queries. The call still answers true.
    EXPECT_TRUE(m_pManager->SetDisplayMode(1024, 768, 16, true));
    EXPECT_EQ(3, s_iTorvikModeQueries);
    // Phase 6 applies the stored mode, forced, and clears the pending word.
    m_pManager->m_u32DisplayPending = 1;
    s_iTorvikModeQueries = 0;
    EXPECT_EQ(1, m_pManager->Prepare(6));
    EXPECT_EQ(3, s_iTorvikModeQueries);
    EXPECT_EQ(0u, m_pManager->m_u32DisplayPending);
    // The real control function goes back before oEngine is destroyed at the end of the test, so
    // that the engine closes with its own device code.
    g_pGfxEngine->m_oDevice.m_pfnControl = pfnDevice;
    GfxTakeError();
}

TEST_F(CKTorvikGameManagerRecordsTest, TheCreditsShowEachPageThenRaiseTheirEndEvent)
{
    // Frames of 0.1 s.
    KGetLegacyGameLayer().m_pfnFrameTime = [] { return 0.1f; };
    CKTime oTime;
    oTime.Init(nullptr);
    oTime.Update();
    ASSERT_EQ(0.1f, oTime.GetDelta());
    KGetLegacyGameLayer().m_pfnFrameTime = nullptr;
    const struct
    {
        std::uint8_t m_uPages;
        std::uint16_t m_uEvent;
        std::vector<std::string> m_vKeys;
        bool m_bRaised;
    } aCases[] = {
        {0, 42, {"CREDITS/Credit00"}, true},
        {2, 43, {"CREDITS/Credit00", "CREDITS/Credit01", "CREDITS/Credit02"}, true},
        {0, 0xFFF8, {"CREDITS/Credit00"}, false},
    };
    for (const auto& r : aCases)
    {
        m_pManager->m_pCreditsText = nullptr;
        m_pManager->StartCredits(); // no credits text: nothing
        EXPECT_EQ(0, m_pManager->m_u8StateFlags & CKTorvikGameManager::StateCredits);
        m_pManager->m_pCreditsText = &m_oCredits;
        m_pManager->m_u8CreditsPages = r.m_uPages;
        m_pManager->m_u16CreditsEndEvent = r.m_uEvent;
        m_pManager->m_f32CreditsPageTime = 0.5f;
        // The top byte is set here so that its clearing can be seen: StartCredits keeps 0x112233
        // and puts 0 above it.
        m_oCredits.SetColour(0xFF112233u);
        m_pManager->StartCredits();
        EXPECT_EQ(0x00112233u, m_oCredits.GetColour());
        EXPECT_TRUE(m_oCredits.IsVisible());
        std::vector<std::string> vKeys;
        bool bShown = false;
        // The credits end by clearing their state bit. The limit of 500 frames, 50 seconds at 0.1
        // each, only stops the loop if that never happens; the checks below then fail instead of
        // the test hanging.
        for (int iFrame = 0; iFrame < 500 && (m_pManager->m_u8StateFlags & CKTorvikGameManager::StateCredits); ++iFrame)
        {
            char acKey[32] = {};
            IKText2d::Narrow(acKey, sizeof acKey, m_oCredits.GetCharacters());
            // The text stays the same for many frames, so a key is recorded only when it differs
            // from the last one. The list then holds the pages in the order shown.
            if (vKeys.empty() || vKeys.back() != acKey)
                vKeys.push_back(acKey);
            m_pManager->UpdateCredits(&oTime);
            bShown = bShown || (m_pManager->m_u8StateFlags & CKTorvikGameManager::StateCreditsPageShown);
        }
        EXPECT_EQ(r.m_vKeys, vKeys) << int(r.m_uPages);
        EXPECT_TRUE(bShown);
        EXPECT_EQ(0, m_pManager->m_u8StateFlags & 3);
        EXPECT_EQ(r.m_bRaised, m_pEvents->IsRaised(r.m_uEvent)) << r.m_uEvent;
    }
}

TEST_F(CKTorvikGameManagerRecordsTest, OpenEverythingAndTheAccessorsReachTheCurrentPlayer)
{
    CKTorvikPlayer* pPlayer = m_pManager->GetCurrentPlayer();
    ASSERT_NE(nullptr, pPlayer);
    // Init: only the first chapter open, no level done, full health.
    EXPECT_EQ(1, m_pManager->GetChapterProgress(0));
    EXPECT_EQ(0, m_pManager->GetChapterProgress(1));
    EXPECT_EQ(0u, pPlayer->m_uCheckpointsReached);
    EXPECT_EQ(15, pPlayer->m_u8Health);
    m_pManager->OpenEverything();
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(3, m_pManager->GetChapterProgress(i)) << i;
    // 0x1FFFFF is 21 bits set, one for each checkpoint bit that OpenEverything fills.
    EXPECT_EQ(0x1FFFFFu, pPlayer->m_uCheckpointsReached);
    m_pManager->SetChapterProgress(5, 1);
    // The mask 0x7FF8 covers bits 3 to 14, two for each of the six chapters, so chapter 5 lies at
    // bits 13 and 14. Going from 3 to 1 clears its upper bit, 2 << 13 = 0x4000, and the expected
    // value is 0x3FF8. The comparison also proves that the other five chapters still hold 3.
    EXPECT_EQ(0x7FF8u & ~(2u << 13), pPlayer->m_uProgressC & 0x7FF8u);
    m_pManager->SetChapterLaurel(2);
    EXPECT_NE(0u, pPlayer->m_uProgressC & (1u << 17));
    m_pManager->SetUnlock(6);
    m_pManager->SetUnlock(7); // past the seven: nothing
    // The low eight bits must be exactly 0x40, so number 7 has left no trace in bit 7. The unlock
    // is held twice, in the player's word and in the manager's own array.
    EXPECT_EQ(1u << 6, pPlayer->m_uProgressB & 0xFFu);
    EXPECT_EQ(1, m_pManager->m_u8Unlocked[6]);
    m_pManager->SetUnlockBit14(true);
    EXPECT_TRUE(m_pManager->GetUnlockBit14());
    m_pManager->SetHeroStartPoint(2, KV3d{1.0f, 2.0f, 3.0f});
    m_pManager->SetCameraStartPoint(KV3d{4.0f, 5.0f, 6.0f});
    m_pManager->SetHeroStartAngle(1, 0.5f);
    EXPECT_EQ(3.0f, m_pManager->GetHeroStartPoint(2).z);
    EXPECT_EQ(4.0f, pPlayer->m_av3RestartPos[3].x);
    EXPECT_EQ(0.5f, pPlayer->m_afRestartHeading[1]);
    // The player's restart position 3 holds the camera point, whose x was just set to 4. An answer
    // of 0 shows that the hero accessor stops at index 2 and does not read the camera's entry.
    EXPECT_EQ(0.0f, m_pManager->GetHeroStartPoint(3).x); // not a hero
}

TEST_F(CKTorvikGameManagerRecordsTest, TheInterfaceCameraIsTakenAndGivenBackWithItsMarker)
{
    auto pService = TorvikCreate<CKSrvCamera>(1, CKSrvCamera::ClassId);
    ASSERT_NE(nullptr, pService);
    oGetLegacyYellowPages()->SetCameraService(pService.get());
    auto pPrevious = TorvikCreate<CKCamera>(7, 1);
    CSGLeaf oMarker;
    m_pManager->m_pInterfaceCamera = m_pCamera.get();
    m_pManager->m_pInterfaceCameraMarker = &oMarker;
    // The service is not updated in this test. SetInterfaceCamera only asks for a camera through
    // the pending pointer, so the active and previous cameras are set by hand, as if the change
    // had taken place.
    pService->m_pActiveCamera = pPrevious.get();
    pService->SetFlag(CKSrvCamera::FlagSectors, true);
    m_pManager->SetInterfaceCamera(true);
    EXPECT_FALSE(pService->HasFlag(CKSrvCamera::FlagSectors));
    EXPECT_EQ(m_pCamera.get(), pService->m_pPendingCamera);
    EXPECT_EQ(0x100, oMarker.m_uFlags & 0x100);
    // Back once the interface camera is the active one.
    pService->m_pActiveCamera = m_pCamera.get();
    pService->m_pPreviousCamera = pPrevious.get();
    m_pManager->SetInterfaceCamera(false);
    EXPECT_TRUE(pService->HasFlag(CKSrvCamera::FlagSectors));
    EXPECT_EQ(pPrevious.get(), pService->m_pPendingCamera);
    EXPECT_EQ(0, oMarker.m_uFlags & 0x100);
    // Not the active camera: off changes nothing of the service.
    pService->m_pActiveCamera = pPrevious.get();
    // Cleared first, because the step before left pPrevious here and a new request for the same
    // camera could not be told from the old one.
    pService->m_pPendingCamera = nullptr;
    m_pManager->SetInterfaceCamera(false);
    EXPECT_EQ(nullptr, pService->m_pPendingCamera);
    // The service is a local and is destroyed at the end of this test, before TearDown runs, so
    // the registry has to forget it here.
    oGetLegacyYellowPages()->SetCameraService(nullptr);
}

namespace
{
// A reader that answers one texture for the name "T" (keeping no count, as
// the loading manager's texture reader does).
class KTorvikTextureReader : public KTorvikReader
{
public:
    int ReadNamedRef(IKFile* a_pFile, void** a_ppResource) override
    {
        // The base class consumes the name and answers its size. The one character name "T" takes
        // 2 + 1 = 3 bytes, and an empty name takes 2 and gets no texture.
        const int iRead = KTorvikReader::ReadNamedRef(a_pFile, a_ppResource);
        *a_ppResource = iRead == 3 ? m_pTexture : nullptr;
        return iRead;
    }
    GfxTexture* m_pTexture = nullptr;
};
} // namespace

TEST_F(CKTorvikGameManagerRecordsTest, TheDisplayRecordsHoldACountOnTheirResourcesUntilReleased)
{
    GfxStartedEngine oEngine;
    ASSERT_TRUE(oEngine.Started());
    GfxTexture* pTexture = GfxTextureCreate(nullptr);
    ASSERT_NE(nullptr, pTexture);
    ASSERT_EQ(1, pTexture->m_iRefCount);
    KTorvikTextureReader oReader;
    // The object table is copied, because the references of TorvikLevel must resolve with this
    // reader too or the record would be refused.
    oReader.m_vObjects = m_oReader.m_vObjects;
    oReader.m_pTexture = pTexture;
    auto Load = [&](const oSLegacyTorvikManagerLevel& a_rLevel, bool a_bCut)
    {
        std::vector<std::uint8_t> vBytes = oLegacyTorvikManagerLevelData(a_rLevel);
        if (a_bCut)
            vBytes.pop_back();
        KMemBytes oIn(vBytes);
        oIn.m_oFile.SetReader(&oReader);
        return m_pManager->Load(&oIn.m_oFile, 0);
    };
    oSLegacyTorvikManagerLevel oLevel = TorvikLevel();
    oLevel.m_sDisplayAResource = oLevel.m_sDisplayBResource = oLevel.m_sDisplayDResource = "T";
    ASSERT_EQ(1, Load(oLevel, false));
    // One count from the creation and one for each of the displays A, B and D. The reader adds
    // none, so the manager must have taken the three itself.
    EXPECT_EQ(4, pTexture->m_iRefCount);
    EXPECT_EQ(pTexture, m_pManager->m_DisplayB.m_pResource);
    // A refused record takes no count and leaves the held ones.
    EXPECT_EQ(0, Load(oLevel, true));
    EXPECT_EQ(4, pTexture->m_iRefCount);
    // A new record drops the old counts.
    oLevel.m_sDisplayBResource.clear();
    ASSERT_EQ(1, Load(oLevel, false));
    // Creation plus A and D gives 3. Had the counts of the first record stayed, the result would
    // be 4 + 2 = 6.
    EXPECT_EQ(3, pTexture->m_iRefCount);
    EXPECT_EQ(nullptr, m_pManager->m_DisplayB.m_pResource);
    m_pManager->Clear();
    EXPECT_EQ(1, pTexture->m_iRefCount);
    EXPECT_EQ(nullptr, m_pManager->m_DisplayA.m_pResource);
    // Clear has already given up the manager's counts, so only the one from the creation is left
    // to the test. The engine is still running here, as oEngine ends after this line.
    GfxTextureDestroy(pTexture);
}

// The gauge's part of the game record, in its stored order: a word, the
// drain factor (float), then eight bytes: the cost divisor and the seven
// move costs. A record whose moves cost something over a divisor of 0
// loads and says that they drain nothing.
TEST_F(CKTorvikGameManagerRecordsTest, TheGameRecordHoldsTheGaugeCostsAndWarnsOfADivisorOfZero)
{
    oSLegacyTorvikManagerGame oGame = TorvikGame();
    // The second word is the bit pattern of a float: 0x40200000 has the exponent for 2 and the
    // fraction 1.25, and 2 x 1.25 = 2.5.
    oGame.m_auHeroPowers = {7, 0x40200000u}; // 2.5
    oGame.m_auBytes3 = {4, 10, 20, 30, 40, 50, 60, 70};
    ASSERT_EQ(1, LoadRecord(oLegacyTorvikManagerGameData(oGame), 1));
    EXPECT_EQ(2.5f, m_pManager->GetGaugeDrainFactor());
    EXPECT_EQ(4, m_pManager->GetGaugeDivisor());
    for (int i = 0; i < CKTorvikGameManager::GaugeMoveCount; ++i)
        EXPECT_EQ(10 * (i + 1), m_pManager->GetMoveCost(i)) << i;
    // There are seven moves, 0 to 6. A number outside them costs 0 on either side and reads no
    // neighbouring byte.
    EXPECT_EQ(0, m_pManager->GetMoveCost(7));
    EXPECT_EQ(0, m_pManager->GetMoveCost(-1));
    const struct
    {
        std::uint8_t m_uDivisor;
        std::uint8_t m_uCost;
        bool m_bWarns;
    } aCases[] = {{4, 10, false}, {0, 0, false}, {0, 10, true}};
    for (const auto& r : aCases)
    {
        // A neutral report goes in first, so that the last error holds "before" if the load says
        // nothing. A warning found afterwards can only come from this load.
        KFrameworkReport(m_pManager.get(), "before");
        // The cost sits in the last byte, move 6, so the warning appears only if all the costs are
        // looked at and not just the first.
        oGame.m_auBytes3 = {r.m_uDivisor, 0, 0, 0, 0, 0, 0, r.m_uCost};
        ASSERT_EQ(1, LoadRecord(oLegacyTorvikManagerGameData(oGame), 1)) << int(r.m_uDivisor);
        EXPECT_EQ(r.m_bWarns, KFrameworkLastError().find("divisor is 0") != std::string::npos)
            << int(r.m_uDivisor) << " " << int(r.m_uCost);
    }
}
