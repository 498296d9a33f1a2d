/*
 * Checks how the game's data records are stored, read back from older files and described by
 * reflection. Most tests write a record onto a tape, copy the values to a second tape that also
 * carries a class version, cut that tape to the length wanted and read it into a fresh record. The
 * version tells the reader which members to expect, so version and length have to agree for a read
 * to pass. The remaining tests cover index limits, the choice by difficulty and the registered
 * labels.
 */
#include "Game/World/oQ1DataDescriptions.h"

#include "Kernel/oCTapeSerializer.h"
#include "Common/Reflection/oIMetaAttribute.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Engine/World/Levels/oSLevelManager.h"
#include "Game/World/oCQ1GameScene.h"
#include "Game/World/oCQ1RootSettingsGo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace
{
// A tape that answers one stored class version, as a file's class table.
class oCVersionTape : public oCTapeSerializer
{
public:
    oCVersionTape(std::uint32_t a_uClassId, std::uint16_t a_uMinor)
    {
        Store(a_uClassId, a_uMinor);
        // Embedded values are read at their own current version.
        const std::uint32_t uUnion = oCEntityValueUnion::GetStaticMetaClass()->GetVersion();
        // The minor number sits in the upper 16 bits of a version and the major in the lower:
        // 0x10001 >> 16 gives 1, while a plain 1 gives 0.
        Store(oCEntityValueUnion::GetStaticMetaClass()->GetId(), std::uint16_t(uUnion >> 16));
    }
    void Store(std::uint32_t a_uClassId, std::uint16_t a_uMinor)
    {
        oSClassInfo oInfo;
        oInfo.m_uId = a_uClassId;
        // The major is fixed at 1, so a test varies the minor alone.
        oInfo.m_uVersionMaj = 1;
        oInfo.m_uVersionMin = a_uMinor;
        m_vClassTable.Add(oInfo);
        // The index has to follow the table, so it is brought up to date after each added entry.
        UpdateClassIndex();
    }
};

void SetTexture(oCTResourceRef<oCTexture>& a_rRef, const char* a_pPath)
{
    a_rRef.Set(oSStringRef("Textures"), oSStringRef(a_pPath));
}

// Every stored picture path of a skin item, in stored order.
std::string SkinPaths(const oCQ1SkinItemDesc& a_rSkin)
{
    // An empty reference still adds its semicolon, so a missing picture keeps its place: two
    // pictures out of six give "a;b;;;;;".
    std::string s;
    for (const oCTResourceRef<oCTexture>* pRef : {&a_rSkin.m_rTorvikPreviewPic, &a_rSkin.m_rGrumboPreviewPic,
                                                  &a_rSkin.m_rTorvikSoloPic, &a_rSkin.m_rGrumboSoloPic,
                                                  &a_rSkin.m_rTorvikCoopPic, &a_rSkin.m_rGrumboCoopPic})
        s += std::string(pRef->GetPath().GetText()) + ";";
    return s;
}

std::string HudSkinPaths(const oCQ1HudSkinItemDesc& a_rSkin)
{
    // Border comes last and both players' Torvik pictures precede the Grumbo ones. This order must
    // match the record's Serialize, or the expected strings no longer show which pictures a short
    // file holds.
    std::string s;
    for (const oCTResourceRef<oCTexture>* pRef :
         {&a_rSkin.m_rTorvikPic, &a_rSkin.m_rGrumboPic, &a_rSkin.m_rP1TorvikDeadPic, &a_rSkin.m_rP2TorvikDeadPic,
          &a_rSkin.m_rP1GrumboDeadPic, &a_rSkin.m_rP2GrumboDeadPic, &a_rSkin.m_rBorderPic})
        s += std::string(pRef->GetPath().GetText()) + ";";
    return s;
}

// Writes a record onto a tape, then reads the tape back into a fresh record
// as a file of the given stored minor number holding only the first
// a_uStoredItems values would be read. Answers whether the read passed and
// every stored value was taken.
template <class T>
bool ReadAsMinor(T& a_rWritten, T& a_rRead, std::uint16_t a_uMinor, std::size_t a_uStoredItems)
{
    // The writer has no stored version to follow and puts out the whole record; the older layout
    // arises below by cutting the tail.
    oCTapeSerializer oWriter;
    if (!a_rWritten.Serialize(oWriter))
        return false;
    oCVersionTape oTape(T::ClassId, a_uMinor);
    oTape.m_vTape = oWriter.m_vTape;
    // Cutting from the end works because members added in a later version are stored after the
    // older ones. Callers pass at most the written length, since a larger number would pad the
    // tape with default values.
    oTape.m_vTape.resize(a_uStoredItems);
    oTape.StartReading();
    // The position check catches a reader that succeeds but leaves stored values behind, for
    // instance one that takes two pictures from a tape holding six.
    return a_rRead.Serialize(oTape) && oTape.m_uPosition == oTape.m_vTape.size();
}

// Lengths are measured because a reference may take more than one tape value. The tests then
// express "the first two pictures" as a fraction of the whole.
std::size_t TapeLength(oISerializable& a_rRecord)
{
    oCTapeSerializer oWriter;
    EXPECT_TRUE(a_rRecord.Serialize(oWriter));
    return oWriter.m_vTape.size();
}
} // namespace

// A skin item of version 1.1 comes back whole; one stored at 1.0 holds the
// two preview pictures only, and the lobby pictures stay empty. The same
// for the HUD's skin items (two of seven) and the loading-level items (the
// in-game picture comes last, from 1.1).
TEST(oQ1DataDescriptions, RecordsOfVersionOneZeroKeepTheirLaterMembersEmpty)
{
    oCQ1SkinItemDesc oSkin;
    const char* apSkin[] = {"a", "b", "c", "d", "e", "f"};
    SetTexture(oSkin.m_rTorvikPreviewPic, apSkin[0]);
    SetTexture(oSkin.m_rGrumboPreviewPic, apSkin[1]);
    SetTexture(oSkin.m_rTorvikSoloPic, apSkin[2]);
    SetTexture(oSkin.m_rGrumboSoloPic, apSkin[3]);
    SetTexture(oSkin.m_rTorvikCoopPic, apSkin[4]);
    SetTexture(oSkin.m_rGrumboCoopPic, apSkin[5]);
    const std::size_t uSkinLength = TapeLength(oSkin);
    ASSERT_EQ(uSkinLength % 6, 0u) << "six references of equal length";
    oCQ1SkinItemDesc oSkin11;
    ASSERT_TRUE(ReadAsMinor(oSkin, oSkin11, 1, uSkinLength));
    EXPECT_EQ(SkinPaths(oSkin11), "a;b;c;d;e;f;");
    oCQ1SkinItemDesc oSkin10;
    // A third of the length is two of the six references, which is all a 1.0 file holds.
    ASSERT_TRUE(ReadAsMinor(oSkin, oSkin10, 0, uSkinLength / 3));
    EXPECT_EQ(SkinPaths(oSkin10), "a;b;;;;;");
    EXPECT_TRUE(oSkin10.m_rTorvikCoopPic.IsEmpty());

    oCQ1HudSkinItemDesc oHud;
    SetTexture(oHud.m_rTorvikPic, "t");
    SetTexture(oHud.m_rGrumboPic, "g");
    SetTexture(oHud.m_rP1TorvikDeadPic, "1t");
    SetTexture(oHud.m_rP2TorvikDeadPic, "2t");
    SetTexture(oHud.m_rP1GrumboDeadPic, "1g");
    SetTexture(oHud.m_rP2GrumboDeadPic, "2g");
    SetTexture(oHud.m_rBorderPic, "border");
    const std::size_t uHudLength = TapeLength(oHud);
    oCQ1HudSkinItemDesc oHud11;
    ASSERT_TRUE(ReadAsMinor(oHud, oHud11, 1, uHudLength));
    EXPECT_EQ(HudSkinPaths(oHud11), "t;g;1t;2t;1g;2g;border;");
    oCQ1HudSkinItemDesc oHud10;
    // Multiplying first keeps the division exact: with k values for each of seven references, 7k *
    // 2 / 7 is 2k, whereas dividing 2 by 7 first would give 0.
    ASSERT_TRUE(ReadAsMinor(oHud, oHud10, 0, uHudLength * 2 / 7));
    EXPECT_EQ(HudSkinPaths(oHud10), "t;g;;;;;;");

    oCQ1LoadingLevelItemDesc oItem;
    SetTexture(oItem.m_rLoadingPic, "loading");
    SetTexture(oItem.m_rInGamePic, "menu");
    oItem.m_sLevelPath.Set(oSStringRef("Levels"), oSStringRef("01_Zadaz\\LVL01_SEC00.level.ot"));
    const std::size_t uItemLength = TapeLength(oItem);
    ASSERT_EQ(uItemLength % 3, 0u);
    oCQ1LoadingLevelItemDesc oItem10;
    // Two thirds keep the loading picture and the level path, and cut the in-game picture stored
    // last.
    ASSERT_TRUE(ReadAsMinor(oItem, oItem10, 0, uItemLength * 2 / 3));
    EXPECT_STREQ(oItem10.m_rLoadingPic.GetPath().GetText(), "loading");
    EXPECT_STREQ(oItem10.m_sLevelPath.GetPath().GetText(), "01_Zadaz\\LVL01_SEC00.level.ot");
    EXPECT_TRUE(oItem10.m_rInGamePic.IsEmpty());
    oCQ1LoadingLevelItemDesc oItem11;
    ASSERT_TRUE(ReadAsMinor(oItem, oItem11, 1, uItemLength));
    EXPECT_STREQ(oItem11.m_rInGamePic.GetPath().GetText(), "menu");

    oCQ1LevelChallengeNames oNames;
    // A value other than 0 is needed here, so that a member left at its default can be told from
    // one that was read.
    oNames.m_uIndexTimeAttack = 2;
    const std::size_t uNamesLength = TapeLength(oNames);
    oCQ1LevelChallengeNames oNames10;
    // The time attack index is the last stored value and takes one place on the tape, so dropping
    // one value gives the 1.0 layout.
    ASSERT_TRUE(ReadAsMinor(oNames, oNames10, 0, uNamesLength - 1));
    EXPECT_EQ(oNames10.m_uIndexTimeAttack, 0u);
    oCQ1LevelChallengeNames oNames11;
    ASSERT_TRUE(ReadAsMinor(oNames, oNames11, 1, uNamesLength));
    EXPECT_EQ(oNames11.m_uIndexTimeAttack, 2u);
}

// A record whose stored values end early fails, whatever value is missing.
TEST(oQ1DataDescriptions, ACutRecordFailsItsRead)
{
    oCQ1HudSkinItemDesc oHud;
    oCQ1ComboLevelItemDesc oCombo;
    oCQ1DifficultyValue oValue;
    oCQ1RemasterExtraMaterialItemDesc oExtra;
    oISerializable* apRecords[] = {&oHud, &oCombo, &oValue, &oExtra};
    for (oISerializable* pRecord : apRecords)
    {
        oCTapeSerializer oWriter;
        ASSERT_TRUE(pRecord->Serialize(oWriter));
        // The count runs from an empty tape up to one value short of the whole record, so the
        // complete length is not tried.
        for (std::size_t uKeep = 0; uKeep < oWriter.m_vTape.size(); ++uKeep)
        {
            // Minor 1 makes the reader expect the later members too. Declared as 1.0, a HUD item
            // cut right after its first two pictures would be complete, and its read would rightly
            // pass.
            oCVersionTape oTape(pRecord->GetClassId(), 1);
            oTape.m_vTape = oWriter.m_vTape;
            oTape.m_vTape.resize(uKeep);
            oTape.StartReading();
            EXPECT_FALSE(pRecord->Serialize(oTape)) << pRecord->GetMetaClass()->GetName().GetText() << " " << uKeep;
        }
    }
}

// The ten combo pictures are one fixed array: its length comes first, and
// an index outside 0 to 9 answers an empty picture.
TEST(oQ1DataDescriptions, ComboPicturesAreOneArrayOfTen)
{
    oCQ1ComboLevelItemDesc oCombo;
    // Each picture's path is its own index, so a shifted or swapped element shows up in the text
    // read back.
    for (std::uint32_t i = 0; i < oCQ1ComboLevelItemDesc::PictureCount; ++i)
        SetTexture(oCombo.m_arPictures[i], std::to_string(i).c_str());
    oCTapeSerializer oWriter;
    ASSERT_TRUE(oCombo.Serialize(oWriter));
    ASSERT_FALSE(oWriter.m_vTape.empty());
    EXPECT_EQ(oWriter.m_vTape[0].m_eKind, oCTapeSerializer::UInt32);
    // The tape keeps numbers as doubles, hence the comparison with 10.0 for an integer length.
    EXPECT_EQ(oWriter.m_vTape[0].m_dValue, 10.0);
    oCVersionTape oTape(oCQ1ComboLevelItemDesc::ClassId, 0);
    oTape.m_vTape = oWriter.m_vTape;
    oTape.StartReading();
    oCQ1ComboLevelItemDesc oRead;
    ASSERT_TRUE(oRead.Serialize(oTape));
    EXPECT_STREQ(oRead.GetPicture(0).GetPath().GetText(), "0");
    EXPECT_STREQ(oRead.GetPicture(9).GetPath().GetText(), "9");
    // These are the first indices past the end, then negative and very large ones. The smallest
    // int is written as a subtraction because 2147483648 by itself does not fit an int.
    for (std::int32_t iIndex : {10, 11, -1, 1 << 30, -2147483647 - 1})
        EXPECT_TRUE(oRead.GetPicture(iIndex).IsEmpty()) << iIndex;
    // Assigning copies the references.
    oCQ1ComboLevelItemDesc oCopy;
    oCopy = oRead;
    EXPECT_STREQ(oCopy.GetPicture(4).GetPath().GetText(), "4");
}

// GetValue picks the variant by difficulty, Medium for anything but 0, 2
// and 3; the set-all setters change the four variants, SetAllKind their
// kind only.
TEST(oQ1DataDescriptions, DifficultyValuesPickTheirVariantAndSetAllFour)
{
    oCQ1DifficultyValue oValue;
    oValue.m_oEasyValue.SetInt(10);
    oValue.m_oMediumValue.SetInt(11);
    oValue.m_oHardValue.SetInt(12);
    oValue.m_oExtremeValue.SetInt(13);
    // The results 10 to 13 name the variant chosen, so 11 for -1, 4 and 5 means Medium answered.
    const std::pair<std::int32_t, std::int32_t> aCases[] = {{0, 10}, {1, 11}, {2, 12}, {3, 13}, {5, 11}, {-1, 11},
                                                            {4, 11}};
    for (const auto& rCase : aCases)
        EXPECT_EQ(oValue.GetValue(rCase.first).AsInt(), rCase.second) << rCase.first;
    // Only the tag changes: AsInt still answers 10 to 13 afterwards, though the kind now reads
    // Float. SetAllFloat further down replaces both kind and value.
    oValue.SetAllKind(oCEntityValueUnion::oEType::Float);
    for (std::int32_t iDifficulty = 0; iDifficulty < 4; ++iDifficulty)
    {
        EXPECT_EQ(oValue.GetValue(iDifficulty).GetTag(), oCEntityValueUnion::oEType::Float);
        EXPECT_EQ(oValue.GetValue(iDifficulty).AsInt(), 10 + iDifficulty) << "the value stays";
    }
    oValue.SetAllFloat(0.75f);
    for (std::int32_t iDifficulty = 0; iDifficulty < 4; ++iDifficulty)
    {
        EXPECT_TRUE(oValue.GetValue(iDifficulty).IsFloat());
        EXPECT_EQ(oValue.GetValue(iDifficulty).AsFloat(), 0.75f);
    }
    // Stored as the word, then the four unions as objects, Easy first (the
    // values themselves come back through files in the root settings' tests).
    oValue.m_iStored = 77;
    oCTapeSerializer oWriter;
    ASSERT_TRUE(oValue.Serialize(oWriter));
    ASSERT_EQ(oWriter.m_vTape.size(), 5u);
    EXPECT_EQ(oWriter.m_vTape[0].m_eKind, oCTapeSerializer::Int32);
    EXPECT_EQ(oWriter.m_vTape[0].m_dValue, 77.0);
    const oCEntityValueUnion* apOrder[] = {&oValue.m_oEasyValue, &oValue.m_oMediumValue, &oValue.m_oHardValue,
                                           &oValue.m_oExtremeValue};
    for (std::size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(oWriter.m_vTape[i + 1].m_eKind, oCTapeSerializer::Object);
        // For an object the tape records the address, so the order is checked by identity: entry 1
        // must be the Easy union itself, entry 4 the Extreme one.
        EXPECT_EQ(oWriter.m_vTape[i + 1].m_u64Value, reinterpret_cast<std::uintptr_t>(apOrder[i]));
    }
    oCQ1DifficultyValue oRead;
    // The record is fresh, so the Int kind and the -3 seen in the last variant both come from this
    // call.
    oRead.SetAllInt(-3);
    EXPECT_EQ(oRead.GetValue(3).GetTag(), oCEntityValueUnion::oEType::Int);
    EXPECT_EQ(oRead.GetValue(3).AsInt(), -3);
}

// The classes describe themselves: labels, versions and the labels of the
// reflected members.
TEST(oQ1DataDescriptions, RecordsRegisterTheirLabelsVersionsAndMembers)
{
    // A version of 0x10001 reads as 1.1 and a plain 1 as 1.0. A null member name means that just
    // the label and version of the class are compared.
    const struct
    {
        oIMetaClass* m_pClass;
        const char* m_pLabel;
        std::uint32_t m_uVersion;
        const char* m_pMember;
        const char* m_pMemberLabel;
    } aCases[] = {
        {oCQ1SkinItemDesc::GetStaticMetaClass(), "Korvel1 skin item desc", 0x10001, "m_rGrumboCoopPic",
         "Grumbo Coop Picture On Lobby Menu"},
        {oCQ1HudSkinItemDesc::GetStaticMetaClass(), "Korvel1 HUD skin item desc", 0x10001, "m_rP2TorvikDeadPic",
         "Torvik Dead Inv Picture"},
        {oCQ1LoadingLevelItemDesc::GetStaticMetaClass(), "Korvel1 level info item desc", 0x10001, "m_sLevelPath",
         "Level Path"},
        {oCQ1RemasterExtraMaterialItemDesc::GetStaticMetaClass(), "Korvel1 remaster extra material item desc", 1,
         "m_oRemasterExtraMaterial", "Material added to that FBX"},
        {oCQ1ComboLevelItemDesc::GetStaticMetaClass(), "Korvel1 combo level item desc", 1, nullptr, nullptr},
        {oCQ1LevelChallengeNames::GetStaticMetaClass(), "Korvel1 Level Challenge Name", 0x10001,
         "m_uIndexTimeAttack", "Index Challenge Time Attack"},
        {oCQ1DifficultyValue::GetStaticMetaClass(), "Korvel1 difficulty value", 1, "m_oExtremeValue",
         "Extreme value"},
    };
    for (const auto& rCase : aCases)
    {
        // Stops the test here, as the lines below use the pointer.
        ASSERT_NE(rCase.m_pClass, nullptr);
        SCOPED_TRACE(rCase.m_pLabel);
        EXPECT_STREQ(rCase.m_pClass->GetLabel().GetText(), rCase.m_pLabel);
        EXPECT_EQ(rCase.m_pClass->GetVersion(), rCase.m_uVersion);
        if (!rCase.m_pMember)
            continue;
        const oIMetaAttribute* pMember = nullptr;
        // Members are found by their code name and then compared by label. A name that is not
        // registered leaves pMember null, which the assertion after the loop reports before the
        // pointer is used.
        for (oIMetaAttribute* pAttribute : rCase.m_pClass->GetAttributes())
            if (std::string(pAttribute->GetName().GetText()) == rCase.m_pMember)
                pMember = pAttribute;
        ASSERT_NE(pMember, nullptr) << rCase.m_pMember;
        EXPECT_STREQ(pMember->GetLabel().GetText(), rCase.m_pMemberLabel);
    }
}
