/*
 * Checks the root settings object: its defaults, saving and loading, lookups with indices inside
 * and outside its tables, links to other level objects and the choice of pictures.
 * FillRootSettings and ExpectFilled form a pair, the first writing values unlike the defaults and
 * the second reading them back, mostly through the getters, so a change to one needs the same
 * change in the other. Getters called without an index depend on shared state, the performance
 * profile or the current game scene. The tests that change that state put the old value back
 * before they end.
 */
#include "Game/World/oCQ1RootSettingsGo.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/oCTapeSerializer.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Engine/World/Levels/oSLevelManager.h"
#include "Engine/World/Scene/oCGameScene.h"
#include "Game/World/oCQ1GameScene.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

namespace
{
// A tape that answers stored class versions as a file would.
class oCRootSettingsTape : public oCTapeSerializer
{
public:
    // Adds one table entry for the class and one for each of its bases. Only the class itself gets
    // the requested minor version; the bases keep their current one, so their part of the tape is
    // read as it was written.
    void StoreVersions(oIMetaClass* a_pClass, std::uint16_t a_uRootMinor)
    {
        for (oIMetaClass* pClass = a_pClass; pClass != nullptr; pClass = pClass->GetBase())
        {
            const std::uint32_t uVersion = pClass->GetVersion();
            oSClassInfo oInfo;
            oInfo.m_uId = pClass->GetId();
            // The major version is in the low 16 bits and the minor in the high 16. Version 1.22
            // is (22 << 16) | 1 = 0x00160001, which splits into major 1 and minor 22.
            oInfo.m_uVersionMaj = std::uint16_t(uVersion & 0xFFFFu);
            oInfo.m_uVersionMin = pClass == a_pClass ? a_uRootMinor : std::uint16_t(uVersion >> 16);
            m_vClassTable.Add(oInfo);
        }
        // The index is rebuilt after the last entry, so that it covers the whole table.
        UpdateClassIndex();
    }
};

// Values unlike every default, in every part of the object.
void FillRootSettings(oCQ1RootSettingsGo& a_rSettings)
{
    // The floats used here are exact in binary, so ExpectFilled can compare them with EXPECT_EQ.
    // The 45 and 0.375 are also the marks by which the version 1.13 test finds its place on the
    // tape; no other value here may be 0.375.
    a_rSettings.m_fAutoSaveInterval = 45.0f;
    a_rSettings.m_fHeroFactorInterval = 0.375f;
    // Difficulty1 is what GetEnemyLimit reads. Its Medium value is left alone, so after a load it
    // must still be the default 6, between the changed 2 and 9.
    a_rSettings.m_oDifficulty1.m_oEasyValue.SetInt(2);
    a_rSettings.m_oDifficulty1.m_oHardValue.SetInt(9);
    a_rSettings.m_oDifficulty1.m_oExtremeValue.SetInt(12);
    a_rSettings.m_oDifficulty2.m_oExtremeValue.SetFloat(2.5f);
    a_rSettings.m_oDifficulty7.m_oMediumValue.SetFloat(0.25f);
    a_rSettings.m_abLimitedEnemyKinds[4] = true;
    // Kind 26 is the last of the 27, so this also covers the end of the table.
    a_rSettings.m_abExtremeOnlyEnemyKinds[26] = true;
    // The entries count from 0 and the levels from 1: entry 5 is level 6, whose marked challenge
    // becomes number 2.
    a_rSettings.m_aoLevelChallengeNames[5].m_uIndexTimeAttack = 2;
    a_rSettings.m_fScaleA2 = 3.0f;
    a_rSettings.m_afCompletionWeights[10] = 4.0f;
    a_rSettings.m_oBonusDistance.m_atValues[1] = 60.0f;
    a_rSettings.m_oViewDistance.m_atValues[1] = 250.0f;
    a_rSettings.m_oViewDistance.m_atValues[9] = 80.0f;
    // These calls store a path and nothing more; no level is present, so the round trip is about
    // the text of the path.
    a_rSettings.m_pShadowSpotSettings.SetPath(oSStringRef("level:ShadowSpot"));
    a_rSettings.m_apEnemySettingsByKind[26].SetPath(oSStringRef("level:Pirate"));
    // An added item starts out with default values and is then filled in place.
    a_rSettings.m_vLoadingLevelItems.Add(oCQ1LoadingLevelItemDesc());
    a_rSettings.m_vLoadingLevelItems[0].m_rInGamePic.Set(oSStringRef("Textures"), oSStringRef("Menu\\Level1.dds"));
    a_rSettings.m_aoSkinItems[2].m_rGrumboCoopPic.Set(oSStringRef("Textures"), oSStringRef("Skins\\Coop3.dds"));
    a_rSettings.m_aoLevelChallengeNames[1].m_uIndexTimeAttack = 1;
}

// Meant for an object that was just loaded. The ASSERT in it leaves this function alone, so the
// calling test goes on after a wrong item count, without the checks below it.
void ExpectFilled(const oCQ1RootSettingsGo& a_rSettings)
{
    EXPECT_EQ(a_rSettings.m_fAutoSaveInterval, 45.0f);
    EXPECT_EQ(a_rSettings.m_fHeroFactorInterval, 0.375f);
    EXPECT_EQ(a_rSettings.GetEnemyLimit(0), 2);
    EXPECT_EQ(a_rSettings.GetEnemyLimit(1), 6);
    EXPECT_EQ(a_rSettings.GetEnemyLimit(2), 9);
    EXPECT_EQ(a_rSettings.GetEnemyLimit(3), 12);
    EXPECT_EQ(a_rSettings.GetHeroFactor(3), 2.5f);
    EXPECT_EQ(a_rSettings.GetDifficulty7(1), 0.25f);
    EXPECT_TRUE(a_rSettings.IsLimitedEnemyKind(4));
    // Kind 3 is next to the marked kind 4, so a table read back shifted by one would fail here.
    EXPECT_FALSE(a_rSettings.IsLimitedEnemyKind(3));
    EXPECT_TRUE(a_rSettings.IsExtremeOnlyEnemyKind(26, 3));
    EXPECT_TRUE(a_rSettings.IsMarkedLevelChallenge(6, 2));
    EXPECT_EQ(a_rSettings.m_fScaleA2, 3.0f);
    EXPECT_EQ(a_rSettings.m_afCompletionWeights[10], 4.0f);
    EXPECT_EQ(a_rSettings.GetBonusDistance(1), 60.0f);
    EXPECT_EQ(a_rSettings.GetViewDistance(1), 250.0f);
    EXPECT_EQ(a_rSettings.GetViewDistance(9), 80.0f);
    EXPECT_STREQ(a_rSettings.m_pShadowSpotSettings.GetPath().GetText(), "level:ShadowSpot");
    EXPECT_STREQ(a_rSettings.m_apEnemySettingsByKind[26].GetPath().GetText(), "level:Pirate");
    // The owner has to be the loaded object itself. A pointer that kept the written object as its
    // owner would have the right path and still fail this check.
    EXPECT_EQ(a_rSettings.m_apEnemySettingsByKind[26].GetOwner(), static_cast<const oIGoPtrOwner*>(&a_rSettings));
    // Stops here on a wrong count, as the next line reads item 0.
    ASSERT_EQ(a_rSettings.m_vLoadingLevelItems.Count(), 1u);
    EXPECT_STREQ(a_rSettings.m_vLoadingLevelItems[0].m_rInGamePic.GetPath().GetText(), "Menu\\Level1.dds");
    EXPECT_STREQ(a_rSettings.GetSkin(2).m_rGrumboCoopPic.GetPath().GetText(), "Skins\\Coop3.dds");
    EXPECT_TRUE(a_rSettings.IsMarkedLevelChallenge(2, 1));
}
} // namespace

// The defaults matter beyond new objects: a file of an older version leaves the later values as
// they are here.
TEST(oCQ1RootSettingsGo, AFreshObjectHoldsTheFixedDefaults)
{
    oCQ1RootSettingsGo oSettings;
    // 0 to 3 stand for Easy, Medium, Hard and Extreme.
    for (std::int32_t iDifficulty = 0; iDifficulty < 4; ++iDifficulty)
    {
        EXPECT_EQ(oSettings.GetEnemyLimit(iDifficulty), 6);
        EXPECT_EQ(oSettings.GetHeroFactor(iDifficulty), 1.0f);
        EXPECT_EQ(oSettings.GetDifficulty3(iDifficulty), 3);
        EXPECT_EQ(oSettings.GetDifficulty4(iDifficulty), 1.0f);
        EXPECT_EQ(oSettings.GetDifficulty5(iDifficulty), 1.0f);
        EXPECT_EQ(oSettings.GetDifficulty6(iDifficulty), 1.0f);
        EXPECT_EQ(oSettings.GetDifficulty7(iDifficulty), 1.0f);
    }
    // The kind of value is checked as well as the number, since one union type holds both the
    // integer and the float settings.
    EXPECT_EQ(oSettings.m_oDifficulty1.m_oHardValue.GetTag(), oCEntityValueUnion::oEType::Int);
    EXPECT_EQ(oSettings.m_oDifficulty2.m_oHardValue.GetTag(), oCEntityValueUnion::oEType::Float);
    EXPECT_EQ(oSettings.m_fAutoSaveInterval, 20.0f);
    // 0.1 has no exact binary form, so this one is compared with a tolerance; the other defaults
    // are exact.
    EXPECT_FLOAT_EQ(oSettings.m_fHeroFactorInterval, 0.1f);
    EXPECT_EQ(oSettings.m_fScaleA1, 1.0f);
    EXPECT_EQ(oSettings.m_fScaleA2, 2.0f);
    EXPECT_EQ(oSettings.m_fScaleB1, 1.0f);
    EXPECT_EQ(oSettings.m_fScaleB2, 2.0f);
    for (float fWeight : oSettings.m_afCompletionWeights)
        EXPECT_EQ(fWeight, 1.0f);
    for (std::int32_t iProfile = 0; iProfile < 10; ++iProfile)
    {
        EXPECT_EQ(oSettings.GetBonusDistance(iProfile), 100.0f);
        EXPECT_EQ(oSettings.GetViewDistance(iProfile), 100.0f);
    }
    // Levels count from 1. By default the marked challenge is number 0 in each of the six.
    for (std::int32_t iLevel = 1; iLevel <= 6; ++iLevel)
    {
        EXPECT_TRUE(oSettings.IsMarkedLevelChallenge(iLevel, 0));
        EXPECT_FALSE(oSettings.IsMarkedLevelChallenge(iLevel, 1));
    }
    for (std::int32_t iKind = 0; iKind < 27; ++iKind)
    {
        EXPECT_FALSE(oSettings.IsLimitedEnemyKind(iKind));
        // Asked at difficulty 3 because the lower ones answer false even for a marked kind, which
        // would prove nothing.
        EXPECT_FALSE(oSettings.IsExtremeOnlyEnemyKind(iKind, 3));
        // Null because neither the kind's entry nor the default enemy settings are linked.
        EXPECT_EQ(oSettings.GetEnemySettings(iKind), nullptr);
    }
    EXPECT_EQ(oSettings.GetHeroSettings(oCQ1RootSettingsGo::oEHero::Dog), nullptr);
    EXPECT_EQ(oSettings.FindExtraMaterial(nullptr), nullptr);
    EXPECT_STREQ(oCQ1RootSettingsGo::GetEnemyKindName(0), "NORMAL");
    EXPECT_STREQ(oCQ1RootSettingsGo::GetEnemyKindName(26), "PIRATE_LEADER");
    // Index 27, one past the last kind, still has a name of its own; from 28 on and below 0 the
    // answer is an empty text.
    EXPECT_STREQ(oCQ1RootSettingsGo::GetEnemyKindName(27), "NB");
    EXPECT_STREQ(oCQ1RootSettingsGo::GetEnemyKindName(28), "");
    EXPECT_STREQ(oCQ1RootSettingsGo::GetEnemyKindName(-1), "");
}

TEST(oCQ1RootSettingsGo, EveryValueComesBackFromTextAndBinaryFiles)
{
    oCQ1RootSettingsGo oWritten;
    FillRootSettings(oWritten);
    oCTVector<std::uint8_t> vBytes;
    ASSERT_TRUE(SaveToBinaryBuffer(&oWritten, vBytes));
    // Each format is loaded into a fresh object, so a value one load misses can't be covered by
    // the other.
    oCQ1RootSettingsGo oFromBinary;
    ASSERT_TRUE(LoadFromBinaryBuffer(vBytes, &oFromBinary));
    ExpectFilled(oFromBinary);
    oCString sText;
    ASSERT_TRUE(SaveToText(&oWritten, sText));
    // The class header in the text carries the version as major.minor, so raising the class
    // version means changing this line too.
    EXPECT_NE(std::string(sText.GetText()).find("oCQ1RootSettingsGo[298738325](1.22)"), std::string::npos);
    oCQ1RootSettingsGo oFromText;
    ASSERT_TRUE(LoadFromText(sText, &oFromText));
    ExpectFilled(oFromText);
}

// A file of version 1.13 ends after the hero factor interval: the later
// values keep their defaults.
TEST(oCQ1RootSettingsGo, AFileOfVersionOneThirteenStopsAfterTheHeroFactorInterval)
{
    oCQ1RootSettingsGo oWritten;
    FillRootSettings(oWritten);
    // Writes a full tape of the current version, which is then cut to the length an older file
    // would have.
    oCTapeSerializer oWriter;
    ASSERT_TRUE(oWritten.Serialize(oWriter));
    oCRootSettingsTape oTape;
    // Minor version 13 makes the reader leave out what was added to this class later.
    oTape.StoreVersions(oCQ1RootSettingsGo::GetStaticMetaClass(), 13);
    oTape.m_vTape = oWriter.m_vTape;
    // Becomes the position just after the hero factor interval; 0 means not found yet and keeps
    // the loop going. With the mark at index i, uEnd is i + 1 and uEnd - 2 is the autosave
    // interval just before it.
    std::size_t uEnd = 0;
    for (std::size_t i = 0; i < oTape.m_vTape.size() && uEnd == 0; ++i)
        if (oTape.m_vTape[i].m_eKind == oCTapeSerializer::Float && oTape.m_vTape[i].m_dValue == 0.375)
            uEnd = i + 1;
    ASSERT_GT(uEnd, 0u);
    ASSERT_EQ(oTape.m_vTape[uEnd - 2].m_dValue, 45.0) << "the interval follows the autosave interval";
    // With the rest cut off, a reader that asks for one value too many runs past the end and
    // fails, instead of silently reading a newer value.
    oTape.m_vTape.resize(uEnd);
    oTape.StartReading();
    oCQ1RootSettingsGo oRead;
    ASSERT_TRUE(oRead.Serialize(oTape));
    // The reader must also not stop early: the whole shortened tape is used up.
    EXPECT_EQ(oTape.m_uPosition, oTape.m_vTape.size());
    EXPECT_EQ(oRead.m_fAutoSaveInterval, 45.0f);
    EXPECT_EQ(oRead.m_fHeroFactorInterval, 0.375f);
    // The pointer paths lie before the cut, so they do come back from the old file.
    EXPECT_STREQ(oRead.m_pShadowSpotSettings.GetPath().GetText(), "level:ShadowSpot");
    EXPECT_STREQ(oRead.m_apEnemySettingsByKind[26].GetPath().GetText(), "level:Pirate");
    // From here on come values after the cut. The written object had 12 for this limit, so the
    // default 6 shows that it wasn't read.
    EXPECT_EQ(oRead.GetEnemyLimit(3), 6);
    EXPECT_FALSE(oRead.IsLimitedEnemyKind(4));
    EXPECT_FALSE(oRead.IsExtremeOnlyEnemyKind(26, 3));
    // The written object marked challenge 2 of level 6; the default mark on 0 is still in place.
    EXPECT_TRUE(oRead.IsMarkedLevelChallenge(6, 0));
    EXPECT_EQ(oRead.m_fScaleA2, 2.0f);
    EXPECT_EQ(oRead.m_afCompletionWeights[10], 1.0f);
    EXPECT_EQ(oRead.GetBonusDistance(1), 100.0f);
    EXPECT_EQ(oRead.GetViewDistance(1), 100.0f);
    // Any failing value ends the read with false.
    oTape.m_vTape.resize(uEnd - 1);
    // The tape now lacks the interval itself. Starting again from the front, the read gets as far
    // as the autosave interval and fails on the next value.
    oTape.StartReading();
    oCQ1RootSettingsGo oShort;
    EXPECT_FALSE(oShort.Serialize(oTape));
}

TEST(oCQ1RootSettingsGo, DifficultiesOutsideTheFourReadTheMediumVariant)
{
    oCQ1RootSettingsGo oSettings;
    // Both values get the same four numbers, so one expected number per case serves both getters.
    oCQ1DifficultyValue* apValues[] = {&oSettings.m_oDifficulty3, &oSettings.m_oDifficulty1};
    for (oCQ1DifficultyValue* pValue : apValues)
    {
        pValue->m_oEasyValue.SetInt(10);
        pValue->m_oMediumValue.SetInt(11);
        pValue->m_oHardValue.SetInt(12);
        pValue->m_oExtremeValue.SetInt(13);
    }
    // The other three variants keep the default 1, so a result of 0.5 can only come from Medium.
    oSettings.m_oDifficulty2.m_oMediumValue.SetFloat(0.5f);
    oSettings.m_abExtremeOnlyEnemyKinds[3] = true;
    // Outside 0 to 3 the number falls back to Medium's 11, yet the kind isn't taken as Extreme.
    // The case 1 << 30 stands for an index far beyond the four variants.
    const struct
    {
        std::int32_t m_iDifficulty;
        std::int32_t m_iExpected;
        bool m_bExtremeOnly;
    } aCases[] = {{0, 10, false}, {1, 11, false}, {2, 12, false}, {3, 13, true}, {-1, 11, false}, {4, 11, false},
                  {1 << 30, 11, false}};
    for (const auto& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_iDifficulty);
        EXPECT_EQ(oSettings.GetEnemyLimit(rCase.m_iDifficulty), rCase.m_iExpected);
        EXPECT_EQ(oSettings.GetDifficulty3(rCase.m_iDifficulty), rCase.m_iExpected);
        EXPECT_EQ(oSettings.IsExtremeOnlyEnemyKind(3, rCase.m_iDifficulty), rCase.m_bExtremeOnly);
    }
    EXPECT_EQ(oSettings.GetHeroFactor(7), 0.5f);
    // Without a game scene the current difficulty is Medium.
    EXPECT_EQ(oCQ1RootSettingsGo::GetCurrentDifficulty(), 1);
    // Without an argument the getter uses the current difficulty, so this is the Medium value
    // again.
    EXPECT_EQ(oSettings.GetEnemyLimit(), 11);
}

// Kinds outside 0 to 26, levels outside 1 to 6, challenges outside 0 to 2
// and profiles outside 0 to 9 answer the defaults: the tables next to them
// are set, so a read past an end would show.
TEST(oCQ1RootSettingsGo, IndicesOutsideTheirTablesAnswerDefaults)
{
    oCQ1RootSettingsGo oSettings;
    // With every flag set, a false below can only come from the range check.
    for (bool& rLimited : oSettings.m_abLimitedEnemyKinds)
        rLimited = true;
    for (bool& rExtremeOnly : oSettings.m_abExtremeOnlyEnemyKinds)
        rExtremeOnly = true;
    // 7 in every entry, against the fallback of 100, tells a table read from a default.
    oSettings.m_oBonusDistance.SetAll(7.0f);
    oSettings.m_oViewDistance.SetAll(7.0f);
    // 5 is no valid challenge, yet asking for it would answer true if a level outside the table
    // reached one of these entries.
    for (oCQ1LevelChallengeNames& rLevel : oSettings.m_aoLevelChallengeNames)
        rLevel.m_uIndexTimeAttack = 5;
    for (std::int32_t iKind : {-1, 27, 28, -1000, 1 << 30})
    {
        SCOPED_TRACE(iKind);
        EXPECT_FALSE(oSettings.IsLimitedEnemyKind(iKind));
        EXPECT_FALSE(oSettings.IsExtremeOnlyEnemyKind(iKind, 3));
        EXPECT_EQ(oSettings.GetEnemySettings(iKind), nullptr);
    }
    for (std::int32_t iLevel : {0, 7, -1, 1 << 30})
    {
        SCOPED_TRACE(iLevel);
        EXPECT_EQ(oSettings.GetLevelChallengeName(iLevel, 0), nullptr);
        // Both a valid challenge number and the stored 5 are tried, so the level alone must lead
        // to the refusal.
        EXPECT_FALSE(oSettings.IsMarkedLevelChallenge(iLevel, 0));
        EXPECT_FALSE(oSettings.IsMarkedLevelChallenge(iLevel, 5));
    }
    for (std::int32_t iChallenge : {-1, 3, 1 << 30})
        EXPECT_EQ(oSettings.GetLevelChallengeName(1, iChallenge), nullptr) << iChallenge;
    // The level is turned into an entry by taking off 1, the challenge is used as it is: level 1
    // gives entry 0 and level 6 entry 5. The addresses show that the getter returns the stored
    // name and not a copy.
    EXPECT_EQ(oSettings.GetLevelChallengeName(1, 0), &oSettings.m_aoLevelChallengeNames[0].m_vpChallengeSentence[0]);
    EXPECT_EQ(oSettings.GetLevelChallengeName(6, 2), &oSettings.m_aoLevelChallengeNames[5].m_vpChallengeSentence[2]);
    for (std::int32_t iProfile : {-1, 10, 11, 1 << 30})
    {
        SCOPED_TRACE(iProfile);
        EXPECT_EQ(oSettings.GetBonusDistance(iProfile), 100.0f);
        EXPECT_EQ(oSettings.GetViewDistance(iProfile), 100.0f);
    }
    // 9 is the last valid profile and still reads the table.
    EXPECT_EQ(oSettings.GetViewDistance(9), 7.0f);
    const std::int32_t iProfile = oGetQ1PerformanceProfile();
    EXPECT_EQ(iProfile, 1) << "the current profile starts at 1";
    // The setting keeps a profile outside the table, and the lookup then answers the default. The
    // old profile is put back because it is shared: the mirror test expects its view distance from
    // profile 1.
    oSetQ1PerformanceProfile(12);
    EXPECT_EQ(oSettings.GetViewDistance(), 100.0f);
    oSetQ1PerformanceProfile(iProfile);
    EXPECT_EQ(oSettings.GetViewDistance(), 7.0f);
}

// In a scene without a root game state: the pointers find their objects,
// the kind's entry falls back to the default enemy settings, and leaving
// unlinks them all.
TEST(oCQ1RootSettingsGo, RegistrationLinksThePointersAndLeavingUnlinksThem)
{
    oCGameScene oScene;
    oSLoadedLevel* pLevel = oScene.GetLevelManager().CreateEmptyLevel();
    ASSERT_NE(pLevel, nullptr);
    // The name is set before the object joins the level, since paths such as "level:Hero" refer to
    // objects by name.
    const auto Add = [&](const char* a_pName) {
        auto* pObject = oTCreateSerializable<oCGameObject>();
        pObject->SetName(oCString(a_pName));
        pLevel->m_oLevel.AddObject(pObject);
        return pObject;
    };
    oCGameObject* pHero = Add("Hero");
    oCGameObject* pEnemy = Add("Enemy");
    oCGameObject* pPirate = Add("Pirate");
    auto* pSettings = oTCreateSerializable<oCQ1RootSettingsGo>();
    pSettings->m_pHeroSettings2.SetPath(oSStringRef("level:Hero"));
    pSettings->m_pDefaultEnemySettings.SetPath(oSStringRef("level:Enemy"));
    pSettings->m_apEnemySettingsByKind[25].SetPath(oSStringRef("level:Pirate"));
    // A path that names no object in the level, to show the fallback for a kind whose entry is set
    // but finds nothing.
    pSettings->m_apEnemySettingsByKind[3].SetPath(oSStringRef("level:Nobody"));
    pLevel->m_oLevel.AddObject(pSettings);
    // The pointers are linked in this pass, which runs once all the objects are in the level.
    oScene.RunPostRegisterPass();
    EXPECT_EQ(pSettings->GetHeroSettings(oCQ1RootSettingsGo::oEHero::Second), pHero);
    // The heroes have no common fallback: one without a path gives null even though the other is
    // linked.
    EXPECT_EQ(pSettings->GetHeroSettings(oCQ1RootSettingsGo::oEHero::First), nullptr);
    EXPECT_EQ(pSettings->GetEnemySettings(25), pPirate);
    // Three ways to the default enemy settings: kind 3 has a path without an object, kind 0 has no
    // path, and kind 99 is outside the table.
    EXPECT_EQ(pSettings->GetEnemySettings(3), pEnemy);
    EXPECT_EQ(pSettings->GetEnemySettings(0), pEnemy);
    EXPECT_EQ(pSettings->GetEnemySettings(99), pEnemy);
    // Removing doesn't destroy the object, so it can still be asked. The null for kind 25 means
    // that its own entry and the default were both unlinked, though the two enemies are still in
    // the level.
    pLevel->m_oLevel.RemoveObject(pSettings);
    EXPECT_EQ(pSettings->GetEnemySettings(25), nullptr);
    EXPECT_EQ(pSettings->GetHeroSettings(oCQ1RootSettingsGo::oEHero::Second), nullptr);
    // Once out of the level the settings object is no longer covered by UnloadAll, so the test
    // destroys it.
    oDestroySerializable(pSettings);
    EXPECT_TRUE(oScene.GetLevelManager().UnloadAll());
}

namespace
{
// A null path gives a reference that was never set; otherwise the category is "Levels", which
// takes part in the comparison as well as the path.
oCTResourceRef<oCGameStream> LevelRef(const char* a_pPath)
{
    oCTResourceRef<oCGameStream> oRef;
    if (a_pPath)
        oRef.Set(oSStringRef("Levels"), oSStringRef(a_pPath));
    return oRef;
}

// Appends an item and fills it in place. The returned reference shouldn't be kept over another
// Add, as a growing vector may move its items.
oCQ1LoadingLevelItemDesc& AddLoadingItem(oCQ1RootSettingsGo& a_rSettings, const char* a_pLevel, const char* a_pLoading,
                                         const char* a_pMenu)
{
    a_rSettings.m_vLoadingLevelItems.Add(oCQ1LoadingLevelItemDesc());
    oCQ1LoadingLevelItemDesc& rItem = a_rSettings.m_vLoadingLevelItems[a_rSettings.m_vLoadingLevelItems.Count() - 1];
    rItem.m_sLevelPath = LevelRef(a_pLevel);
    rItem.m_rLoadingPic.Set(oSStringRef("Textures"), oSStringRef(a_pLoading));
    rItem.m_rInGamePic.Set(oSStringRef("Textures"), oSStringRef(a_pMenu));
    return rItem;
}
} // namespace

// The loading picture of a level is the first item's that names it; no
// level, or a level no item names, gives the default, even beside an item
// whose level is empty.
TEST(oCQ1RootSettingsGo, TheLoadingPictureIsTheFirstItemsOfItsLevel)
{
    oCQ1RootSettingsGo oSettings;
    oSettings.m_rTexture3.Set(oSStringRef("Textures"), oSStringRef("DefaultLoading"));
    oSettings.m_rTexture4.Set(oSStringRef("Textures"), oSStringRef("DefaultMenu"));
    // The item without a level comes first on purpose: if a null or empty level matched it, the
    // answer would be "NoLevel" instead of the default.
    AddLoadingItem(oSettings, nullptr, "NoLevel", "NoLevelMenu");
    AddLoadingItem(oSettings, "01_Zadaz\\LVL01_SEC00.level.ot", "First", "FirstMenu");
    // Same level as the item before, so the order decides: "First" must win.
    AddLoadingItem(oSettings, "01_Zadaz\\LVL01_SEC00.level.ot", "Second", "SecondMenu");
    AddLoadingItem(oSettings, "03_Greece\\LVL03_SEC00.level.ot", "Greece", "GreeceMenu");
    const oCTResourceRef<oCGameStream> oEmpty = LevelRef(nullptr);
    const oCTResourceRef<oCGameStream> oZadaz = LevelRef("01_Zadaz\\LVL01_SEC00.level.ot");
    const oCTResourceRef<oCGameStream> oGreece = LevelRef("03_Greece\\LVL03_SEC00.level.ot");
    const oCTResourceRef<oCGameStream> oRome = LevelRef("06_Rome\\LVL06_SEC00.level.ot");
    // The path of a listed level under another category: it must not match, so a comparison by
    // path alone would fail here.
    oCTResourceRef<oCGameStream> oOtherCategory;
    oOtherCategory.Set(oSStringRef("Ui"), oSStringRef("01_Zadaz\\LVL01_SEC00.level.ot"));
    const std::pair<const oCResourceRef*, const char*> aCases[] = {
        {nullptr, "DefaultLoading"}, {&oZadaz, "First"},         {&oGreece, "Greece"},
        {&oRome, "DefaultLoading"},  {&oEmpty, "DefaultLoading"}, {&oOtherCategory, "DefaultLoading"},
    };
    for (const auto& rCase : aCases)
        EXPECT_STREQ(oSettings.GetLoadingPicture(rCase.first).GetPath().GetText(), rCase.second) << rCase.second;
    // Without a current game scene no level is loaded.
    EXPECT_STREQ(oSettings.GetCurrentMenuPicture().GetPath().GetText(), "DefaultMenu");
}

// The menu picture is the first item's whose level the current scene holds.
TEST(oCQ1RootSettingsGo, TheMenuPictureIsTheFirstItemsWhoseLevelIsLoaded)
{
    oCQ1GameScene oScene;
    // The current scene is shared state and oScene is a local, so the former one is kept here and
    // put back at the end.
    oCQ1GameScene* pWasCurrent = oCQ1GameScene::GetCurrent();
    oCQ1GameScene::SetCurrent(&oScene);
    oCQ1RootSettingsGo oSettings;
    oSettings.m_rTexture4.Set(oSStringRef("Textures"), oSStringRef("DefaultMenu"));
    AddLoadingItem(oSettings, nullptr, "NoLevel", "NoLevelMenu");
    AddLoadingItem(oSettings, "01_Zadaz\\LVL01_SEC00.level.ot", "First", "FirstMenu");
    AddLoadingItem(oSettings, "Loaded.level.ot", "Loaded", "LoadedMenu");
    AddLoadingItem(oSettings, "Loaded.level.ot", "Again", "AgainMenu");
    // No level is loaded yet, and the item without a level must not count as a match.
    EXPECT_STREQ(oSettings.GetCurrentMenuPicture().GetPath().GetText(), "DefaultMenu");
    oSLoadedLevel* pLevel = oScene.GetLevelManager().CreateEmptyLevel();
    ASSERT_NE(pLevel, nullptr);
    // The key is what makes the empty level pass for "Loaded.level.ot"; no file has to be read.
    pLevel->m_oKey = LevelRef("Loaded.level.ot");
    // The first two items name no loaded level, the third matches, and the fourth names the same
    // level but comes too late.
    EXPECT_STREQ(oSettings.GetCurrentMenuPicture().GetPath().GetText(), "LoadedMenu");
    EXPECT_TRUE(oScene.GetLevelManager().UnloadAll());
    oCQ1GameScene::SetCurrent(pWasCurrent);
}

// Skins outside the three answer an item of empty references.
TEST(oCQ1RootSettingsGo, SkinsOutsideTheThreeAreEmpty)
{
    oCQ1RootSettingsGo oSettings;
    // All three skins get a picture, so an empty one below can't be one of them.
    for (oCQ1SkinItemDesc& rSkin : oSettings.m_aoSkinItems)
        rSkin.m_rTorvikPreviewPic.Set(oSStringRef("Textures"), oSStringRef("Skin"));
    for (std::int32_t iIndex : {0, 1, 2})
        EXPECT_EQ(&oSettings.GetSkin(iIndex), &oSettings.m_aoSkinItems[iIndex]);
    // 3 is the first index past the table.
    for (std::int32_t iIndex : {3, 4, -1, 1 << 30})
        EXPECT_TRUE(oSettings.GetSkin(iIndex).m_rTorvikPreviewPic.IsEmpty()) << iIndex;
}
