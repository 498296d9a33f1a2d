/*
 * Runs the sample game unmodified, from its front end, and checks the credits, the saved settings
 * and the saved progress. StartTorvikSample must come first in each test, since it finds the
 * manager the others work on. The two save tests follow one pattern: set values, save them into a
 * memory file, reset the game so the values are gone, rewind, load the same file and compare.
 */
#include "KGameTestHelpers.h"

#include "Legacy/Core/CKInput.h"
#include "Legacy/Core/CKSavingManager.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"
#include "Legacy/Scene/Ui2d/CManager2d.h"
#include "Legacy/Scene/Ui2d/IKText2d.h"
#include "Legacy/Services/Sound/CKSoundManager.h"
#include "Tools/LegacyRecords/oLegacySampleTorvik.h"

#include <string>
#include <vector>

namespace
{
class KSampleTorvikTest : public KLegacyGameTest
{
protected:
    void StartTorvikSample()
    {
        for (const auto& rFile : oBuildLegacySampleTorvikGame())
            WriteFile(rFile.first, rFile.second);
        ASSERT_TRUE(StartLegacyEngine(Root().c_str()));
        m_pManager = dynamic_cast<CKTorvikGameManager*>(oGetLegacyYellowPages()->GetGameManager());
        ASSERT_NE(nullptr, m_pManager);
    }
    // Gives null when the 2D manager or its menu manager is absent as well as when the index has
    // no menu, so a null answer means something only beside an index that is found.
    static IKNode2d* Menu(int a_iIndex)
    {
        const CManager2d* pManager = dynamic_cast<CManager2d*>(oGetLegacyYellowPages()->GetManager2d());
        return pManager && pManager->GetMenuManager() ? pManager->GetMenuManager()->GetMenuByIndex(a_iIndex) : nullptr;
    }
    CKTorvikGameManager* m_pManager = nullptr;
};
} // namespace

TEST_F(KSampleTorvikTest, TheGameStartsAtTheFrontEndWhoseCreditsShowTwoPages)
{
    StartTorvikSample();
    ASSERT_EQ(0, m_pManager->GetLevelNumber());
    ASSERT_TRUE(Loader()->IsLevelLoaded());
    IKText2d* pText = m_pManager->m_pCreditsText;
    ASSERT_NE(nullptr, pText);
    EXPECT_EQ(oLegacySampleCreditsPageTime, m_pManager->m_f32CreditsPageTime);
    IKNode2d* pMenu = Menu(m_pManager->m_i32CreditsMenu);
    ASSERT_NE(nullptr, pMenu);
    // The pair marks the end of the range: 16 is found and 17 is not, which also shows that the
    // null comes from the index and not from an absent manager.
    EXPECT_NE(nullptr, Menu(16));
    EXPECT_EQ(nullptr, Menu(17)); // menus 1-16 are the front end's screens

    // Hidden first, so that the visibility checked next is the work of StartCredits.
    pMenu->Hide();
    m_pManager->StartCredits();
    EXPECT_TRUE(pMenu->IsVisible());
    // With a tenth of a second per frame, the limit of 200 frames below allows about 20 seconds
    // for the credits to end by themselves.
    s_fFrameTime = 0.1f;
    CKTime oTime;
    oTime.Init(nullptr);
    oTime.Update();
    std::vector<std::string> vKeys;
    for (int iFrame = 0; iFrame < 200 && (m_pManager->m_u8StateFlags & CKTorvikGameManager::StateCredits); ++iFrame)
    {
        char acKey[32] = {};
        // The text is read before the update, so the first page is recorded before any time has
        // passed. A key such as CREDITS/Credit00 takes 16 characters and its terminator, which
        // fits the 32 bytes.
        IKText2d::Narrow(acKey, sizeof acKey, pText->GetCharacters());
        // Only a change is stored, so a page that stays up for many frames counts once, and the
        // final comparison gives the order of pages whatever their duration.
        if (vKeys.empty() || vKeys.back() != acKey)
            vKeys.push_back(acKey);
        m_pManager->UpdateCredits(&oTime);
    }
    EXPECT_EQ((std::vector<std::string>{"CREDITS/Credit00", "CREDITS/Credit01"}), vKeys);
    EXPECT_FALSE(pMenu->IsVisible());
}

TEST_F(KSampleTorvikTest, TheSettingsSavedThroughTheSavingManagerReadBackAndApply)
{
    StartTorvikSample();
    // 0.25 and 0.75 are exact in binary floating point, so the comparisons after loading can ask
    // for equality.
    m_pManager->m_f32MusicVolume = 0.25f;
    m_pManager->m_f32EffectsVolume = 0.75f;
    m_pManager->SetSoundMode(2);
    m_pManager->SetGameFlag(CKTorvikGameManager::FlagVibration, true);
    // The image is declared before the file that is opened on it, so it is destroyed after the
    // file.
    CFileInMem oImage;
    oImage.Init(64, 64);
    CKFileMem oFile;
    ASSERT_TRUE(oFile.Open(&oImage, 1, 0));
    ASSERT_EQ(1, KGetGameLoop()->GetSavingManager()->SaveGame(&oFile, KSaveOptions, 0));

    m_pManager->ResetSettings();
    // A third value, different from the saved 0.25, rules out that the music volume checked below
    // is simply what was left in memory.
    m_pManager->m_f32MusicVolume = 0.5f;
    ASSERT_EQ(0, m_pManager->GetSoundMode());
    // Saving left the position at the end of the data; loading from there would find nothing of
    // what was written.
    oFile.Seek(0, 0);
    ASSERT_TRUE(Loader()->LoadObjectList(&oFile, KSaveOptions));
    EXPECT_EQ(0.25f, m_pManager->m_f32MusicVolume);
    EXPECT_EQ(0.75f, m_pManager->m_f32EffectsVolume);
    EXPECT_EQ(2, m_pManager->GetSoundMode());
    EXPECT_EQ(0, m_pManager->GetSavedLanguage());
    // Prepare (phase 6) applied them.
    const CKSoundManager* pSound = dynamic_cast<CKSoundManager*>(oGetLegacyYellowPages()->GetSoundModule());
    ASSERT_NE(nullptr, pSound);
    // The sound module and the input are checked as well as the manager's own fields: loading must
    // hand the settings on to the modules that use them.
    EXPECT_EQ(0.75f, pSound->m_fEffectsVolume);
    EXPECT_EQ(0.25f, pSound->m_pStreamPlayer->GetMusicVolume());
    const CKInput* pInput = dynamic_cast<CKInput*>(oGetLegacyYellowPages()->GetInputModule());
    ASSERT_NE(nullptr, pInput);
    EXPECT_EQ(1, pInput->m_uVibrationAllowed);
}

TEST_F(KSampleTorvikTest, AProgressSaveKeepsThePlayersMoneyThroughANewGame)
{
    StartTorvikSample();
    // Both sample levels list the players: the front end (level 0) and the
    // sample level (1).
    for (int iLevel : {0, 1})
    {
        // The game starts in level 0, so the first pass changes nothing and the second moves to
        // level 1. The player is looked up after the change, because it belongs to the level being
        // tested.
        if (iLevel != m_pManager->GetLevelNumber())
        {
            m_pManager->SetNextLevel(iLevel);
            ASSERT_TRUE(m_pManager->ChangeLevel());
        }
        CKTorvikPlayer* pPlayer = dynamic_cast<CKTorvikPlayer*>(m_pManager->GetPlayer(0));
        ASSERT_NE(nullptr, pPlayer);
        // The amounts differ by pass, 1234 and 56 then 1235 and 57, so values from the first
        // level's save cannot satisfy the second pass.
        pPlayer->m_uMoney = 1234u + std::uint32_t(iLevel);
        pPlayer->m_auChapterMoney[2] = 56u + std::uint32_t(iLevel);
        CFileInMem oImage;
        oImage.Init(64, 64);
        CKFileMem oFile;
        ASSERT_TRUE(oFile.Open(&oImage, 1, 0));
        ASSERT_EQ(1, KGetGameLoop()->GetSavingManager()->SaveGame(&oFile, KSaveProgress, 0));

        m_pManager->NewGame();
        // The zeros prove that the new game wiped both amounts, so what is read after loading
        // comes from the file.
        ASSERT_EQ(0u, pPlayer->m_uMoney);
        ASSERT_EQ(0u, pPlayer->m_auChapterMoney[2]);
        // The player to restore is named after the new game and before the load, and it is the
        // same index 0 that pPlayer was taken from.
        m_pManager->SetRestorePlayer(0);
        oFile.Seek(0, 0);
        ASSERT_TRUE(Loader()->LoadObjectList(&oFile, KSaveProgress)) << iLevel;
        EXPECT_EQ(1234u + std::uint32_t(iLevel), pPlayer->m_uMoney) << iLevel;
        EXPECT_EQ(56u + std::uint32_t(iLevel), pPlayer->m_auChapterMoney[2]) << iLevel;
    }
}
