#include "Game/FrontEnd/oCQ1GameSaveSlot.h"

#include "Common/Files/oCMemoryBinaryStream.h"
#include "Common/Files/oFilesTestFolder.h"
#include "Kernel/Hash/oHash.h"
#include "Engine/Game/Achievements/oSAchievementState.h"
#include "Engine/Game/Saves/oSSaveSystem.h"
#include "Engine/Game/Saves/oSaveImage.h"
#include "Engine/World/GameObjects/States/oCMonoStateStoreGo.h"
#include "Engine/World/GameObjects/States/oCStateSave.h"
#include "Engine/World/GameObjects/States/oIGoState.h"
#include "Engine/World/GameObjects/oCGameObject.h"
#include "Engine/World/Levels/oSLevelManager.h"
#include "Engine/World/Scene/oCGameScene.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Game/FrontEnd/oCQ1PlayerProfile.h"
#include "Game/FrontEnd/oCQ1SavesSceneContext.h"
#include "Game/FrontEnd/oCQ1SettingsProfile.h"
#include "Game/FrontEnd/oQ1RunServiceCalls.h"
#include "Game/World/oCQ1Game.h"
#include "Game/World/oCQ1GameScene.h"
#include "Game/World/oQ1FrontEndLinks.h"
#include "Game/World/oQ1LevelFlow.h"
#include "Game/World/oQ1LookTransition.h"
#include "Legacy/Scene/KSceneGameLayer.h"
#include "oQ1ProfileFixtures.h"

#include <gtest/gtest.h>

#include <functional>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace
{
void FillSlot(oCQ1GameSaveSlot& a_rSlot)
{
    for (std::uint32_t i = 0; i < oCQ1GameSaveSlot::ImageSize; ++i)
        a_rSlot.GetImage()[i] = std::uint8_t(i * 31 + 7);
    a_rSlot.m_uChapter = 4;
    a_rSlot.m_uDifficulty = 2;
    a_rSlot.m_uLowestDifficulty = 1;
    a_rSlot.m_afChapterTimes[0] = 600.0f;
    a_rSlot.m_afChapterTimes[2] = 1200.0f;
    a_rSlot.m_afChapterTimes[5] = 30.0f;
    a_rSlot.m_abPiratesBeaten[3] = true;
    a_rSlot.m_abGameFlags[1] = true;
    a_rSlot.m_oSteles.SetMedal(2, 1, 3);
    a_rSlot.m_oSteles.SetMedal(8, 2, 1);
    a_rSlot.m_fCompletion = 0.625f;
}

bool SameSlot(oCQ1GameSaveSlot& a_rA, oCQ1GameSaveSlot& a_rB)
{
    return oQ1SavedFile(a_rA) == oQ1SavedFile(a_rB);
}

std::vector<std::int32_t> s_viUnlocked;
void RecordUnlock(std::int32_t a_iAchievement)
{
    s_viUnlocked.push_back(a_iAchievement);
}
std::uint32_t TimeAttackColumn(std::uint32_t a_uLevel)
{
    return a_uLevel == 6 ? 1 : 2;
}
} // namespace

TEST(oCQ1GameSaveSlot, NewAndResetSlotsHoldTheirValues)
{
    oCQ1GameSaveSlot oSlot;
    EXPECT_EQ(oSlot.m_uChapter, 0u);
    EXPECT_EQ(oSlot.m_uDifficulty, 0u);
    EXPECT_EQ(oSlot.m_uLowestDifficulty, 0u);
    EXPECT_EQ(std::as_const(oSlot).GetImage(), nullptr);
    ASSERT_NE(oSlot.GetImage(), nullptr);
    EXPECT_EQ(oSlot.m_oLegacyImage.m_iUsed, 184320);
    EXPECT_EQ(oSlot.m_oLegacyImage.m_iCapacity, 184320);
    FillSlot(oSlot);
    EXPECT_FLOAT_EQ(oSlot.GetTotalPlayTime(), 1830.0f);
    oSlot.ResetSave();
    EXPECT_EQ(oSlot.m_uChapter, 1u);
    EXPECT_EQ(oSlot.m_uDifficulty, 3u);
    EXPECT_EQ(oSlot.m_uLowestDifficulty, 3u);
    EXPECT_FLOAT_EQ(oSlot.GetTotalPlayTime(), 0.0f);
    EXPECT_FALSE(oSlot.m_abPiratesBeaten[3]);
    EXPECT_EQ(oSlot.m_oSteles.GetMedal(2, 1), 0u);
    std::uint32_t uNonZero = 0;
    for (std::uint32_t i = 0; i < oCQ1GameSaveSlot::ImageSize; ++i)
        uNonZero += oSlot.GetImage()[i] != 0;
    EXPECT_EQ(uNonZero, 0u);
}

TEST(oCQ1GameSaveSlot, AWrittenSlotReadsBackAndAFileCutAnywhereChangesNothing)
{
    oCQ1GameSaveSlot oWritten;
    FillSlot(oWritten);
    const std::vector<std::uint8_t> vFile = oQ1SavedFile(oWritten);
    oCQ1GameSaveSlot oRead;
    ASSERT_TRUE(oQ1LoadFile(vFile, oRead));
    EXPECT_TRUE(SameSlot(oRead, oWritten));
    EXPECT_EQ(oRead.m_oSteles.GetMedal(8, 2), 1u);
    EXPECT_FLOAT_EQ(oRead.m_fCompletion, 0.625f);

    // Every file cut inside the slot's record fails and leaves a reset slot
    // as it was; the image's bytes are walked in large steps. (A file that
    // lacks only the record's end marker is refused by the loader after the
    // whole record was read.)
    oCQ1GameSaveSlot oReset;
    oReset.ResetSave();
    const std::vector<std::uint8_t> vResetFile = oQ1SavedFile(oReset);
    const std::size_t uRecordEnd = vFile.size() - 4;
    for (std::size_t uLength = 0; uLength < uRecordEnd; uLength += (uLength > 200 && uLength < uRecordEnd - 300) ? 4099 : 1)
    {
        oCQ1GameSaveSlot oCut;
        oCut.ResetSave();
        EXPECT_FALSE(oQ1LoadFile(std::vector<std::uint8_t>(vFile.begin(), vFile.begin() + std::ptrdiff_t(uLength)), oCut))
            << uLength;
        ASSERT_EQ(oQ1SavedFile(oCut), vResetFile) << "cut at " << uLength;
    }
}

TEST(oCQ1GameSaveSlot, OlderFilesAndImagesOfAnotherSizeAreRefused)
{
    oCQ1GameSaveSlot oWritten;
    FillSlot(oWritten);
    const std::vector<std::uint8_t> vFile = oQ1SavedFile(oWritten);
    const std::vector<std::uint8_t> vImageHead = oCQ1FieldWriter().U32(oCQ1GameSaveSlot::ImageSize).Bytes();
    // Version 7 and below.
    for (std::uint32_t uVersion : {0u, 1u, 7u})
    {
        const std::vector<std::uint8_t> vOld =
            oQ1WithVersion(vFile, oCQ1GameSaveSlot::ClassId, 8, uVersion, vImageHead, vImageHead);
        ASSERT_FALSE(vOld.empty());
        oCQ1GameSaveSlot oRead;
        oRead.ResetSave();
        EXPECT_FALSE(oQ1LoadFile(vOld, oRead)) << uVersion;
        EXPECT_EQ(oRead.m_uChapter, 1u) << uVersion;
    }
    // An image shorter than the slot's: the rest would keep old bytes.
    std::vector<std::uint8_t> vShort = vFile;
    const std::size_t uImage = oQ1Find(vShort, vImageHead);
    ASSERT_NE(uImage, std::string::npos);
    const std::uint32_t uShorter = oCQ1GameSaveSlot::ImageSize - 4;
    std::memcpy(&vShort[uImage], &uShorter, 4);
    vShort.erase(vShort.begin() + std::ptrdiff_t(uImage + 4), vShort.begin() + std::ptrdiff_t(uImage + 8));
    oCQ1GameSaveSlot oRead;
    oRead.ResetSave();
    EXPECT_FALSE(oQ1LoadFile(vShort, oRead));
    EXPECT_EQ(oRead.m_uChapter, 1u);
    EXPECT_EQ(oRead.GetImage()[100], 0u);
}

// A slot made by a reader holds no image until the file gave a whole one:
// a file of many small slot records must not claim 184 KB for each.
TEST(oCQ1GameSaveSlot, AReadSlotClaimsItsImageOnlyOnceTheFileHoldsIt)
{
    oCQ1GameSaveSlot oWritten;
    FillSlot(oWritten);
    const std::vector<std::uint8_t> vFile = oQ1SavedFile(oWritten);
    const std::size_t uImage = oQ1Find(vFile, oCQ1FieldWriter().U32(oCQ1GameSaveSlot::ImageSize).Bytes());
    ASSERT_NE(uImage, std::string::npos);
    for (std::size_t uCut : {uImage, uImage + 4, uImage + 4 + oCQ1GameSaveSlot::ImageSize / 2})
    {
        oCQ1GameSaveSlot oRead;
        EXPECT_FALSE(oQ1LoadFile(std::vector<std::uint8_t>(vFile.begin(), vFile.begin() + std::ptrdiff_t(uCut)), oRead))
            << uCut;
        EXPECT_EQ(std::as_const(oRead).GetImage(), nullptr) << uCut;
    }
    oCQ1GameSaveSlot oRead;
    ASSERT_TRUE(oQ1LoadFile(vFile, oRead));
    ASSERT_NE(std::as_const(oRead).GetImage(), nullptr);
    EXPECT_TRUE(SameSlot(oRead, oWritten));
}

namespace
{
// A state holding one number whose reads succeed only while reads are left.
class oCTakeTestState : public oIGoState
{
    oMETA_CLASS_DECLARE(oCTakeTestState);

public:
    static constexpr std::uint32_t ClassId = 0x7E5A7A01;
    oMETA_CLASS_VIRTUALS()

    static int& ReadsLeft()
    {
        static int s_iLeft = 0;
        return s_iLeft;
    }
    bool Serialize(oISerializer& a_rSerializer) override
    {
        if (!a_rSerializer.IsWriting() && ReadsLeft()-- <= 0)
            return false;
        return a_rSerializer.SerializeInt32(&m_iValue, nullptr);
    }
    std::int32_t m_iValue = 0;
};

// An object saved in a oCTakeTestState.
class oCTakeTestObject : public oCGameObject
{
    oMETA_CLASS_DECLARE(oCTakeTestObject);

public:
    static constexpr std::uint32_t ClassId = 0x7E5A7A02;
    oMETA_CLASS_VIRTUALS()

    oIMetaClass* GetSaveStateClass() const override { return oCTakeTestState::GetStaticMetaClass(); }
    void SaveState(oIGoState* a_pState) override { static_cast<oCTakeTestState*>(a_pState)->m_iValue = 41; }
    void LoadState(oIGoState* a_pState) override
    {
        m_iLoaded = static_cast<oCTakeTestState*>(a_pState)->m_iValue;
        // Called once: taken before it runs.
        const std::function<void()> fnOnLoad = std::move(m_fnOnLoad);
        m_fnOnLoad = nullptr;
        if (fnOnLoad)
            fnOnLoad();
    }
    std::int32_t m_iLoaded = 0;
    std::function<void()> m_fnOnLoad; // run by the next load
};
} // namespace

oMETA_CLASS_DEFINE_CONCRETE(oCTakeTestState, oCTakeTestState::ClassId, oIGoState, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCTakeTestObject, oCTakeTestObject::ClassId, oCGameObject, oEMetaRoute::Virtual)

// A take is all or nothing: when the read slot's states cannot be copied the
// slot, and the read one, are left exactly as they were; when they can be
// read once, the slot takes everything, its states too.
TEST(oCQ1GameSaveSlot, ATakeOfAReadSlotIsAllOrNothing)
{
    struct oSCase
    {
        const char* m_pName;
        int m_iReads;
        bool m_bTaken;
    };
    const oSCase aCases[] = {
        {"the states cannot be read", 0, false},
        {"the states can be read once", 1, true},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        // A scene whose mono store lists one object saved in a test state;
        // the read slot's state save holds it.
        oCGameScene oScene;
        oSLoadedLevel* pLevel = oScene.GetLevelManager().CreateEmptyLevel();
        pLevel->m_oIdentifier.UiSetShortId(oCString("L1"));
        auto* pObject = static_cast<oCTakeTestObject*>(oCreateSerializable(oCTakeTestObject::GetStaticMetaClass()));
        pObject->SetName(oCString("Door"));
        pLevel->m_oLevel.AddObject(pObject);
        auto* pStore = static_cast<oCMonoStateStoreGo*>(oCreateSerializable(oCMonoStateStoreGo::GetStaticMetaClass()));
        pStore->SetName(oCString("Store"));
        pLevel->m_oLevel.AddObject(pStore);
        pStore->AddEntry(oSStringRef("L1:Door"));
        oCQ1GameSaveSlot oRead;
        FillSlot(oRead);
        oRead.GetStateSave().AttachToScene(&oScene);
        oRead.GetStateSave().Collect();
        oRead.GetStateSave().Store(oCString());
        oRead.GetStateSave().DetachFromScene();
        ASSERT_EQ(1u, oRead.GetStateSave().GetMonoEntries().Count());
        const std::vector<std::uint8_t> vRead = oQ1SavedFile(oRead);

        oCQ1GameSaveSlot oSlot;
        oSlot.Clear();
        oSlot.m_uChapter = 2;
        oSlot.GetLevels().Add(oCResourceRef());
        const std::vector<std::uint8_t> vSlot = oQ1SavedFile(oSlot);

        oCTakeTestState::ReadsLeft() = rCase.m_iReads;
        EXPECT_EQ(rCase.m_bTaken, oSlot.TakeRecordOf(oRead));
        oCTakeTestState::ReadsLeft() = 0;
        if (rCase.m_bTaken)
        {
            EXPECT_TRUE(vRead == oQ1SavedFile(oSlot));
            ASSERT_EQ(1u, oSlot.GetStateSave().GetMonoEntries().Count());
            EXPECT_EQ(&oSlot.GetStateSave(), oSlot.GetStateSave().GetMonoEntries()[0]->GetOwner());
            EXPECT_EQ(nullptr, static_cast<const oCQ1GameSaveSlot&>(oRead).GetImage());
        }
        else
        {
            EXPECT_TRUE(vSlot == oQ1SavedFile(oSlot));
            EXPECT_EQ(2u, oSlot.m_uChapter);
            EXPECT_TRUE(vRead == oQ1SavedFile(oRead));
        }
        (void)oScene.GetLevelManager().UnloadAll(); // a teardown goes on
    }
}

TEST(oCQ1GameSaveSlot, TheCheckRefusesValuesOutOfRange)
{
    const float fNan = std::numeric_limits<float>::quiet_NaN();
    struct oSCase
    {
        const char* m_pName;
        void (*m_pfnChange)(oCQ1GameSaveSlot&);
        bool m_bValid;
    };
    const oSCase aCases[] = {
        {"filled", [](oCQ1GameSaveSlot&) {}, true},
        {"chapter 6", [](oCQ1GameSaveSlot& r) { r.m_uChapter = 6; }, true},
        {"chapter 7", [](oCQ1GameSaveSlot& r) { r.m_uChapter = 7; }, false},
        {"difficulty 4", [](oCQ1GameSaveSlot& r) { r.m_uDifficulty = 4; }, false},
        {"lowest 4", [](oCQ1GameSaveSlot& r) { r.m_uLowestDifficulty = 4; }, false},
        {"time nan", [](oCQ1GameSaveSlot& r) { r.m_afChapterTimes[1] = std::numeric_limits<float>::quiet_NaN(); }, false},
        {"time -1", [](oCQ1GameSaveSlot& r) { r.m_afChapterTimes[5] = -1.0f; }, false},
        {"time inf", [](oCQ1GameSaveSlot& r) { r.m_afChapterTimes[0] = std::numeric_limits<float>::infinity(); }, false},
        {"completion 1", [](oCQ1GameSaveSlot& r) { r.m_fCompletion = 1.0f; }, true},
        {"completion 1.5", [](oCQ1GameSaveSlot& r) { r.m_fCompletion = 1.5f; }, false},
        {"completion -0.1", [](oCQ1GameSaveSlot& r) { r.m_fCompletion = -0.1f; }, false},
    };
    (void)fNan;
    for (const oSCase& c : aCases)
    {
        oCQ1GameSaveSlot oSlot;
        FillSlot(oSlot);
        c.m_pfnChange(oSlot);
        EXPECT_EQ(oSlot.HasValidValues(), c.m_bValid) << c.m_pName;
    }
    // A stored medal above gold.
    oCQ1GameSaveSlot oWritten;
    FillSlot(oWritten);
    std::vector<std::uint8_t> vFile = oQ1SavedFile(oWritten);
    const std::vector<std::uint8_t> vMedals = oCQ1FieldWriter().U32(0).U32(3).U32(0).Bytes();
    const std::size_t uAt = oQ1Find(vFile, vMedals);
    ASSERT_NE(uAt, std::string::npos);
    vFile[uAt + 4] = 4;
    oCQ1GameSaveSlot oRead;
    ASSERT_TRUE(oQ1LoadFile(vFile, oRead));
    EXPECT_FALSE(oRead.HasValidValues());
}

TEST(oCQ1GameSaveSlot, WithoutALegacyGameCaptureAndRestoreFailAndTheSlotIsKept)
{
    oCQ1GameSaveSlot oSlot;
    FillSlot(oSlot);
    oCQ1GameSaveSlot oBefore;
    FillSlot(oBefore);
    EXPECT_FALSE(oSlot.CaptureSave());
    EXPECT_TRUE(SameSlot(oSlot, oBefore));
    EXPECT_FALSE(oSlot.RestoreSave());
}

TEST(oCQ1StelesProgression, AStelesRunGivesItsMedalAndTheFullSetsUnlockTheirAchievements)
{
    oCQ1StelesProgression oSteles;
    using oSRun = oCQ1StelesProgression::oSSteleRun;
    // Gold at exactly the limit; a slower run of the same stele lowers it.
    s_viUnlocked.clear();
    ASSERT_TRUE(oSteles.RecordSteleResult(2, oSRun{1, 30.0f, 30.0f, 40.0f, 50.0f}, &TimeAttackColumn, &RecordUnlock));
    EXPECT_EQ(oSteles.GetMedal(2, 1), 3u);
    struct oSCase
    {
        float m_fTime;
        std::uint32_t m_uMedal;
    };
    for (const oSCase& c : {oSCase{40.0f, 2}, oSCase{45.0f, 1}, oSCase{50.0f, 1}, oSCase{50.5f, 0},
                            oSCase{-1.0f, 0}, oSCase{10.0f, 3}})
    {
        ASSERT_TRUE(oSteles.RecordSteleResult(2, oSRun{1, c.m_fTime, 30.0f, 40.0f, 50.0f}, &TimeAttackColumn, nullptr));
        EXPECT_EQ(oSteles.GetMedal(2, 1), c.m_uMedal) << c.m_fTime;
    }
    EXPECT_TRUE(s_viUnlocked.empty());
    // Outside the table nothing is recorded.
    EXPECT_FALSE(oSteles.RecordSteleResult(9, oSRun{0, 1.0f, 30.0f, 40.0f, 50.0f}, &TimeAttackColumn, &RecordUnlock));
    EXPECT_FALSE(oSteles.RecordSteleResult(1, oSRun{3, 1.0f, 30.0f, 40.0f, 50.0f}, &TimeAttackColumn, &RecordUnlock));

    // Every stele of chapters 1 to 6 (two in chapter 6) at least bronze.
    oCQ1StelesProgression oAll;
    for (std::uint32_t uLevel = 1; uLevel <= 6; ++uLevel)
        for (std::uint32_t uStele = 0; uStele < (uLevel == 6 ? 2u : 3u); ++uStele)
            oAll.SetMedal(uLevel, uStele, 3);
    s_viUnlocked.clear();
    oAll.RecordSteleResult(1, oSRun{0, 45.0f, 30.0f, 40.0f, 50.0f}, &TimeAttackColumn, &RecordUnlock);
    EXPECT_EQ(s_viUnlocked, (std::vector<std::int32_t>{15, 17, 24}));
    s_viUnlocked.clear();
    oAll.RecordSteleResult(1, oSRun{0, 5.0f, 30.0f, 40.0f, 50.0f}, &TimeAttackColumn, &RecordUnlock);
    EXPECT_EQ(s_viUnlocked, (std::vector<std::int32_t>{18, 15, 17, 24}));
    // A time-attack stele lost: the course set still counts.
    s_viUnlocked.clear();
    oAll.RecordSteleResult(3, oSRun{2, -1.0f, 30.0f, 40.0f, 50.0f}, &TimeAttackColumn, &RecordUnlock);
    EXPECT_EQ(s_viUnlocked, (std::vector<std::int32_t>{15}));
    // A course stele lost as well: nothing.
    s_viUnlocked.clear();
    oAll.RecordSteleResult(6, oSRun{0, -1.0f, 30.0f, 40.0f, 50.0f}, &TimeAttackColumn, &RecordUnlock);
    EXPECT_TRUE(s_viUnlocked.empty());
}

TEST(oCQ1SavesSceneContext, TwentySlotsAreNamedResetAndChecked)
{
    oCQ1Game oGame;
    oCQ1GameScene oScene;
    oScene.Attach(&oGame);
    oCQ1SavesSceneContext* pSaves = dynamic_cast<oCQ1SavesSceneContext*>(oScene.GetSavesContext());
    ASSERT_NE(pSaves, nullptr);
    ASSERT_EQ(pSaves->GetSlotObjectCount(), 20u);
    EXPECT_STREQ(pSaves->GetSlotName(0).GetText(), "GameSlot_0");
    EXPECT_STREQ(pSaves->GetSlotName(19).GetText(), "GameSlot_19");
    EXPECT_EQ(pSaves->GetSlot(20), nullptr);
    EXPECT_FALSE(pSaves->SaveSlot(20));
    ASSERT_NE(pSaves->GetQ1Profile(), nullptr);
    ASSERT_NE(pSaves->GetQ1Settings(), nullptr);
    EXPECT_STREQ(pSaves->GetProfileRecord().m_sName.GetText(), "PlayerProfile");
    EXPECT_STREQ(pSaves->GetSettingsRecord().m_sName.GetText(), "Settings");
    pSaves->ClearSlots();
    for (std::uint32_t i = 0; i < 20; ++i)
    {
        const oCQ1GameSaveSlot* pSlot = pSaves->GetQ1Slot(i);
        ASSERT_NE(pSlot, nullptr);
        EXPECT_EQ(pSlot->m_uChapter, 1u) << i;
        EXPECT_EQ(pSlot->m_uDifficulty, 3u) << i;
        // The slot records check what they read.
        ASSERT_NE(pSaves->GetSlotRecord(i)->m_pfnValidate, nullptr);
    }
    oCTVector<oSObjectFileFlag> vFlags;
    oCQ1GameSaveSlot* pSlot = pSaves->GetQ1Slot(3);
    EXPECT_TRUE(pSaves->GetSlotRecord(3)->m_pfnValidate(pSlot, vFlags));
    pSlot->m_uChapter = 7;
    EXPECT_FALSE(pSaves->GetSlotRecord(3)->m_pfnValidate(pSlot, vFlags));
    // Capture and restore run at once; without a legacy game both fail.
    std::vector<bool> vbDone;
    struct oSListener
    {
        std::vector<bool>* m_pvbDone;
        void OnFinished(oSSaveRequest* a_pRequest) { m_pvbDone->push_back(a_pRequest->m_bDone); }
    } oListener{&vbDone};
    oSubscribeCallback(pSaves->m_vRequestFinished, &oListener,
                       &oSCallback::CallMethod<&oSListener::OnFinished, oSListener>);
    EXPECT_TRUE(pSaves->SynchroniseSlot(3));
    EXPECT_TRUE(pSaves->ApplySlot0());
    EXPECT_EQ(vbDone, (std::vector<bool>{false, false}));
    EXPECT_EQ(pSlot->m_uChapter, 7u) << "a refused capture keeps the slot";
    oRemoveCallback(pSaves->m_vRequestFinished, oSCallback::Bind<&oSListener::OnFinished>(&oListener));
    oScene.Detach();
}

TEST(oCQ1SavesSceneContext, TheAlternativeAnimationsFollowTheOptionInTheRemasterLook)
{
    oCQ1Game oGame;
    oCQ1GameScene oScene;
    oScene.Attach(&oGame);
    oCQ1GameScene::SetCurrent(&oScene);
    oCQ1SavesSceneContext* pSaves = dynamic_cast<oCQ1SavesSceneContext*>(oScene.GetSavesContext());
    ASSERT_NE(pSaves, nullptr);
    oSQ1LookTransition& rLook = oGetQ1LookTransition();
    const oSQ1LookTransition oBefore = rLook;
    struct oSCase
    {
        bool m_bOption;
        bool m_bOriginalLook;
        bool m_bAlternative;
    };
    for (const oSCase& c : {oSCase{true, false, true}, oSCase{false, false, false}, oSCase{true, true, false},
                            oSCase{false, true, false}})
    {
        pSaves->GetQ1Settings()->m_bRemasterAnims = c.m_bOption;
        rLook.m_bOriginalLookAsked = c.m_bOriginalLook;
        EXPECT_EQ(KPlayAlternativeAnimations(), c.m_bAlternative)
            << "option " << c.m_bOption << " original look " << c.m_bOriginalLook;
    }
    // Without a current scene the option reads off.
    rLook.m_bOriginalLookAsked = false;
    pSaves->GetQ1Settings()->m_bRemasterAnims = true;
    oCQ1GameScene::SetCurrent(nullptr);
    EXPECT_FALSE(KPlayAlternativeAnimations());
    rLook = oBefore;
    oScene.Detach();
}

TEST(oCQ1SavesSceneContext, TheRunServicesResetTheSlotsAndKeepTheProfilesFlagAndLastSlot)
{
    // The slot and profile written go to a user folder of the test's own.
    const oCString sPreviousFolder = oSSaveSystem::Get().GetSaveFolder();
    const std::filesystem::path oUser =
        std::filesystem::temp_directory_path() / ("korvel-run-services-" + std::to_string(::getpid()));
    std::filesystem::create_directories(oUser);
    oSSaveSystem::Get().SetSaveFolder(oCString((oUser.string() + "/").c_str()));
    oCQ1Game oGame;
    oCQ1GameScene oScene;
    oScene.Attach(&oGame);
    oCQ1GameScene* pPrevious = oCQ1GameScene::GetCurrent();
    oCQ1GameScene::SetCurrent(&oScene);
    const oSQ1FrontEndCalls oSaved = oGetQ1FrontEndCalls();
    oFillQ1RunServiceCalls(oGetQ1FrontEndCalls());
    oCQ1LevelFlow& rFlow = oCQ1LevelFlow::Get();
    rFlow.InstallScene(&oScene);
    oCQ1SavesSceneContext* pSaves = dynamic_cast<oCQ1SavesSceneContext*>(oScene.GetSavesContext());
    ASSERT_NE(pSaves, nullptr);
    oCQ1PlayerProfile* pProfile = pSaves->GetQ1Profile();
    ASSERT_NE(pProfile, nullptr);

    // The slot saved to is the profile's last slot.
    pSaves->SetCurrentSlot(7);
    oQ1SaveToCurrentSlot();
    EXPECT_EQ(pProfile->m_uLastSlot, 7u);
    rFlow.SetFinishedAboveEasy();
    EXPECT_TRUE(pProfile->m_bExtremeUnlocked);

    // Slot 0 takes the current difficulty as both of its difficulties.
    pSaves->GetQ1Slot(0)->m_uChapter = 4;
    oScene.SetDifficulty(0);
    oQ1ResetSlot0();
    EXPECT_EQ(pSaves->GetQ1Slot(0)->m_uChapter, 1u);
    EXPECT_EQ(pSaves->GetQ1Slot(0)->m_uDifficulty, 0u);
    EXPECT_EQ(pSaves->GetQ1Slot(0)->m_uLowestDifficulty, 0u);

    // Every slot and the profile start again.
    pSaves->GetQ1Slot(19)->m_uChapter = 5;
    rFlow.ResetAllSlots();
    EXPECT_EQ(pProfile->m_uLastSlot, 1u);
    EXPECT_FALSE(pProfile->m_bExtremeUnlocked);
    EXPECT_EQ(pSaves->GetQ1Slot(19)->m_uChapter, 1u);
    EXPECT_EQ(pSaves->GetQ1Slot(0)->m_uDifficulty, 3u);

    rFlow.InstallScene(nullptr);
    oGetQ1FrontEndCalls() = oSaved;
    oCQ1GameScene::SetCurrent(pPrevious);
    oScene.Detach();
    oSSaveSystem::Get().SetSaveFolder(sPreviousFolder);
    std::error_code oError;
    std::filesystem::remove_all(oUser, oError);
}

namespace
{
// The save image's checksum written again over its bytes after the
// checksum word, so that a damage reaches the object's reader.
void ResealSaveImage(std::string& a_rsImage)
{
    std::size_t uAt = 4;
    const auto Word = [&](std::size_t a_uAt) {
        std::uint32_t uWord = 0;
        std::memcpy(&uWord, a_rsImage.data() + a_uAt, 4);
        return uWord;
    };
    const std::uint32_t uFlags = Word(uAt);
    uAt += 4;
    for (std::uint32_t i = 0; i < uFlags * 2; ++i)
        uAt += 4 + Word(uAt);
    uAt += 4; // the marker
    const std::uint32_t uCrc = oCrc32Long(reinterpret_cast<const std::uint8_t*>(a_rsImage.data()) + uAt + 4,
                                          std::uint32_t(a_rsImage.size() - uAt - 4));
    std::memcpy(a_rsImage.data() + uAt, &uCrc, 4);
}

std::string ImageBytes(oISerializable& a_rObject)
{
    oCMemoryBinaryStream oImage;
    EXPECT_TRUE(oBuildSaveImage(&a_rObject, oImage));
    return std::string(reinterpret_cast<const char*>(oImage.Bytes.Data()), oImage.Bytes.Count());
}
} // namespace

// The game's saves read through the save system: a file whose record reads
// whole but that the loader refuses afterwards (its last bytes cut, the
// checksum made right again), or whose slot values are out of range, leaves
// the live settings and slot exactly as they were: the read goes into a copy.
TEST(oCQ1SavesSceneContext, ARefusedSaveFileLeavesTheLiveSettingsAndSlotAsTheyWere)
{
    oCFilesTestFolder oFolder;
    oSSaveSystem oSystem;
    oSystem.SetSaveFolder(oCString(oFolder.Engine().c_str()));

    oCQ1SettingsProfile oStored;
    oStored.m_fMusicVolume = 0.25f;
    oStored.m_bWindowed = true;
    oStored.m_uLanguage = 3;
    oCQ1GameSaveSlot oStoredSlot;
    FillSlot(oStoredSlot);
    oStoredSlot.m_uChapter = 2;
    oCQ1GameSaveSlot oOutOfRange;
    FillSlot(oOutOfRange);
    oOutOfRange.m_uChapter = 9;

    struct oSCase
    {
        const char* m_pName;
        bool m_bSlot;
        std::string m_sFile;
    };
    std::vector<oSCase> vCases;
    for (std::size_t uCut = 1; uCut <= 4; ++uCut)
    {
        std::string sSettings = ImageBytes(oStored), sSlot = ImageBytes(oStoredSlot);
        sSettings.resize(sSettings.size() - uCut);
        sSlot.resize(sSlot.size() - uCut);
        ResealSaveImage(sSettings);
        ResealSaveImage(sSlot);
        vCases.push_back({"settings cut", false, sSettings});
        vCases.push_back({"slot cut", true, sSlot});
    }
    vCases.push_back({"slot out of range", true, ImageBytes(oOutOfRange)});
    for (const oSCase& rCase : vCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        oFolder.Write("Save.ob", rCase.m_sFile);
        oCQ1SettingsProfile oLiveSettings;
        oCQ1GameSaveSlot oLiveSlot;
        oLiveSlot.ResetSave();
        oISerializable& rLive = rCase.m_bSlot ? static_cast<oISerializable&>(oLiveSlot) : oLiveSettings;
        const std::vector<std::uint8_t> vBefore = oQ1SavedFile(rLive);
        oSSaveRecord oRecord;
        oRecord.Setup(&rLive, oCString("Save"), oSystem);
        if (rCase.m_bSlot)
            oRecord.m_pfnValidate = [](oISerializable* a_pObject, const oCTVector<oSObjectFileFlag>&) {
                return static_cast<oCQ1GameSaveSlot*>(a_pObject)->HasValidValues();
            };
        oSystem.Read(&oRecord);
        EXPECT_FALSE(oRecord.m_bOk);
        EXPECT_EQ(oQ1SavedFile(rLive), vBefore);
    }
    // The whole files read.
    oFolder.Write("Save.ob", ImageBytes(oStored));
    oCQ1SettingsProfile oLiveSettings;
    oSSaveRecord oRecord;
    oRecord.Setup(&oLiveSettings, oCString("Save"), oSystem);
    oSystem.Read(&oRecord);
    EXPECT_TRUE(oRecord.m_bOk);
    EXPECT_FLOAT_EQ(oLiveSettings.m_fMusicVolume, 0.25f);
    EXPECT_EQ(oLiveSettings.m_uLanguage, 3u);
}

namespace
{
// One player file, written from a stored object, and a live object of the
// same class that holds other values.
struct oSPlayerFileCase
{
    const char* m_pName;
    std::vector<std::uint8_t> m_vFile;
    // A live object with values of its own, made anew for each load.
    std::unique_ptr<oISerializable> (*m_pfnMakeLive)();
    // Bytes from m_uSparseFrom to m_uSparseTo (the inside of the slot's
    // 184 KB image) are walked in large steps, the rest one by one.
    std::size_t m_uSparseFrom;
    std::size_t m_uSparseTo;
};

std::unique_ptr<oISerializable> LiveSettings()
{
    auto pSettings = std::make_unique<oCQ1SettingsProfile>();
    pSettings->m_fSfxVolume = 0.5f;
    pSettings->m_uWidth = 800;
    pSettings->m_sDisplayName = oCString("Live");
    return pSettings;
}

std::unique_ptr<oISerializable> LiveProfile()
{
    auto pProfile = std::make_unique<oCQ1PlayerProfile>();
    pProfile->m_uLastSlot = 3;
    pProfile->GetProgression().AddUInt(11, 40);
    return pProfile;
}

std::unique_ptr<oISerializable> LiveSlot()
{
    auto pSlot = std::make_unique<oCQ1GameSaveSlot>();
    pSlot->ResetSave();
    pSlot->m_uChapter = 5;
    pSlot->GetImage()[100] = 9;
    return pSlot;
}

std::vector<oSPlayerFileCase> PlayerFileCases()
{
    oCQ1SettingsProfile oSettings;
    oSettings.m_bWindowed = true;
    oSettings.m_sDisplayName = oCString("Screen 2");
    oSettings.m_uWidth = 1024;
    oSettings.m_uHeight = 768;
    oSettings.m_fMusicVolume = 0.25f;
    oSettings.m_uLanguage = 4;
    oSettings.m_vuKeyBindings[3] = 77;
    oCQ1PlayerProfile oProfile;
    oProfile.m_uLastSlot = 7;
    oProfile.m_bExtremeUnlocked = true;
    oProfile.GetProgression().SetBool(23);
    oProfile.GetProgression().AddUInt(20, 1234);
    oCQ1GameSaveSlot oSlot;
    FillSlot(oSlot);
    std::vector<oSPlayerFileCase> vCases;
    vCases.push_back({"settings", oQ1SavedFile(oSettings), &LiveSettings, 0, 0});
    vCases.push_back({"player profile", oQ1SavedFile(oProfile), &LiveProfile, 0, 0});
    // The slot's image starts after its class table and the game save's
    // record; its values follow the image.
    std::vector<std::uint8_t> vSlotFile = oQ1SavedFile(oSlot);
    const std::size_t uImage = oQ1Find(vSlotFile, std::vector<std::uint8_t>(oSlot.GetImage(), oSlot.GetImage() + 64));
    EXPECT_NE(uImage, std::string::npos);
    const std::size_t uSparseFrom = uImage == std::string::npos ? 0 : uImage + 16;
    const std::size_t uSparseTo = uImage == std::string::npos ? 0 : uImage + oCQ1GameSaveSlot::ImageSize - 16;
    vCases.push_back({"save slot", std::move(vSlotFile), &LiveSlot, uSparseFrom, uSparseTo});
    return vCases;
}
} // namespace

// Every player file damaged by one byte (each byte of the records turned
// over) or cut at any length, loaded straight into a live object with the
// object loader: a file that is refused leaves the object exactly as it
// was, even when the damage lies after the whole record (its end marker).
TEST(oCQ1PlayerFiles, ARefusedFileLoadedIntoALiveObjectChangesNothing)
{
    oSetAchievementsEnabled(false);
    for (const oSPlayerFileCase& rCase : PlayerFileCases())
    {
        SCOPED_TRACE(rCase.m_pName);
        const std::vector<std::uint8_t>& rvFile = rCase.m_vFile;
        // The whole file reads into the live object.
        {
            const std::unique_ptr<oISerializable> pLive = rCase.m_pfnMakeLive();
            ASSERT_TRUE(oQ1LoadFile(rvFile, *pLive));
            EXPECT_EQ(oQ1SavedFile(*pLive), rvFile);
        }
        const std::size_t uSize = rvFile.size();
        const std::vector<std::uint8_t> vBefore = oQ1SavedFile(*rCase.m_pfnMakeLive());
        std::uint32_t uRefused = 0, uChanged = 0;
        std::string sFirstChanged;
        for (int iKind = 0; iKind < 2; ++iKind)
            for (std::size_t uAt = 0; uAt < uSize; uAt += (uAt >= rCase.m_uSparseFrom && uAt + 4099 < rCase.m_uSparseTo) ? 4099 : 1)
            {
                std::vector<std::uint8_t> vDamaged = rvFile;
                if (iKind == 0)
                    vDamaged[uAt] ^= 0xFF;
                else
                    vDamaged.resize(uAt);
                const std::unique_ptr<oISerializable> pLive = rCase.m_pfnMakeLive();
                if (!oQ1LoadFile(vDamaged, *pLive))
                {
                    ++uRefused;
                    if (oQ1SavedFile(*pLive) != vBefore && uChanged++ == 0)
                        sFirstChanged = (iKind == 0 ? "byte turned over at " : "cut at ") + std::to_string(uAt);
                }
            }
        EXPECT_GT(uRefused, 0u);
        EXPECT_EQ(uChanged, 0u) << "refused files that changed the live object, the first " << sFirstChanged;
    }
}

// A record read into a slot while the slot's state save is applied (what its
// states' loads call may read one) is not taken: the Apply stands on the
// entries it started with, and the slot stays as it was.
TEST(oCQ1GameSaveSlot, NoTakeWhileTheSlotsStateSaveIsApplied)
{
    oCGameScene oScene;
    oSLoadedLevel* pLevel = oScene.GetLevelManager().CreateEmptyLevel();
    pLevel->m_oIdentifier.UiSetShortId(oCString("L1"));
    auto* pObject = static_cast<oCTakeTestObject*>(oCreateSerializable(oCTakeTestObject::GetStaticMetaClass()));
    pObject->SetName(oCString("Door"));
    pLevel->m_oLevel.AddObject(pObject);
    auto* pStore = static_cast<oCMonoStateStoreGo*>(oCreateSerializable(oCMonoStateStoreGo::GetStaticMetaClass()));
    pStore->SetName(oCString("Store"));
    pLevel->m_oLevel.AddObject(pStore);
    pStore->AddEntry(oSStringRef("L1:Door"));
    // The read slot: another record, states included.
    oCQ1GameSaveSlot oRead;
    FillSlot(oRead);
    oRead.GetStateSave().AttachToScene(&oScene);
    oRead.GetStateSave().Collect();
    oRead.GetStateSave().Store(oCString());
    oRead.GetStateSave().DetachFromScene();
    const std::vector<std::uint8_t> vRead = oQ1SavedFile(oRead);
    // The slot, whose state save holds the door.
    oCQ1GameSaveSlot oSlot;
    oSlot.Clear();
    oSlot.m_uChapter = 2;
    oSlot.GetStateSave().AttachToScene(&oScene);
    oSlot.GetStateSave().Collect();
    oSlot.GetStateSave().Store(oCString());
    ASSERT_EQ(1u, oSlot.GetStateSave().GetMonoEntries().Count());
    const oCMonoStateSaveEntry* pOwn = oSlot.GetStateSave().GetMonoEntries()[0];
    const std::vector<std::uint8_t> vSlot = oQ1SavedFile(oSlot);

    int iTakes = 0, iRefused = 0;
    pObject->m_fnOnLoad = [&]
    {
        ++(oSlot.TakeRecordOf(oRead) ? iTakes : iRefused);
    };
    pObject->m_iLoaded = 0;
    oCTakeTestState::ReadsLeft() = 100; // the states can be read (copied) throughout
    oSlot.GetStateSave().Apply(oCString());
    oCTakeTestState::ReadsLeft() = 0;
    EXPECT_EQ(iTakes, 0);
    EXPECT_EQ(iRefused, 1);
    EXPECT_EQ(pObject->m_iLoaded, 41);
    ASSERT_EQ(1u, oSlot.GetStateSave().GetMonoEntries().Count());
    EXPECT_EQ(pOwn, oSlot.GetStateSave().GetMonoEntries()[0]);
    EXPECT_TRUE(vSlot == oQ1SavedFile(oSlot));
    EXPECT_TRUE(vRead == oQ1SavedFile(oRead));
    // Once the Apply is over, the record is taken.
    oCTakeTestState::ReadsLeft() = 1;
    EXPECT_TRUE(oSlot.TakeRecordOf(oRead));
    oCTakeTestState::ReadsLeft() = 0;
    EXPECT_EQ(4u, oSlot.m_uChapter);
    oSlot.GetStateSave().DetachFromScene();
    (void)oScene.GetLevelManager().UnloadAll(); // a teardown goes on
}
