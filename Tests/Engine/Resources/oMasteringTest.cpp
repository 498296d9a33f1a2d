/*
 * Tests the settings section that holds the mastering actions: saving and loading it as text and
 * binary, resetting it, and reading older class versions. FillSection and ExpectFilled are a pair,
 * one storing the values that the other looks for after a round trip, so they have to be changed
 * together. Texts of older versions are made by cutting and patching the saved text of a current
 * section. The remaining tests cover display texts, the execution of actions and the product names
 * a filter takes from the section registered with the application settings.
 */
#include "Common/Files/oCApplicationSettings.h"
#include "Common/Files/oObjectLoadSave.h"
#include "Engine/Resources/oCCopyFilesMasteringAction.h"
#include "Engine/Resources/oCDeleteFilesMasteringAction.h"
#include "Engine/Resources/oCMasteringApplicationSettingsSection.h"
#include "Engine/Resources/oCSkuFiltering.h"
#include "ResourcesTestTree.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
std::string MasteringText(const oCString& a_rs)
{
    return std::string(a_rs.GetText(), a_rs.Length());
}

// A section with every kind of content.
void FillSection(oCMasteringApplicationSettingsSection& a_rSection)
{
    a_rSection.m_vsProductNames.Add(oCString("Alpha"));
    a_rSection.m_vsProductNames.Add(oCString("Beta"));
    oCSkuGroup oGroup;
    oGroup.m_sProduct = oCString("Alpha");
    oGroup.m_ePlatform = oSPlatform::Linux;
    a_rSection.m_vSkuGroups.Add(oGroup);
    // The actions are created from their meta class and not as locals, because the section keeps
    // the raw pointers after this function returns. The tests do not destroy them themselves.
    auto* pCopy = static_cast<oCCopyFilesMasteringAction*>(
        oCreateSerializable(oCCopyFilesMasteringAction::GetStaticMetaClass()));
    oCCopyFileMasteringActionItem oItem;
    oItem.m_sFileName = oCString("Data\\In.txt");
    oItem.m_sOutputPath = oCString("Out\\In.txt");
    pCopy->m_vFiles.Add(oItem);
    pCopy->m_oSkuFiltering.m_bPlatformFiltering = true;
    pCopy->m_oSkuFiltering.m_abPlatforms[oSPlatform::Mac] = true;
    a_rSection.m_vpActionsA.Add(pCopy);
    auto* pDelete = static_cast<oCDeleteFilesMasteringAction*>(
        oCreateSerializable(oCDeleteFilesMasteringAction::GetStaticMetaClass()));
    pDelete->m_vsFolders.Add(oCString("Temp\\"));
    a_rSection.m_vpActionsB.Add(pDelete);
    // Both flags get the opposite of their defaults, which are true and false, so a flag that was
    // not read back shows up.
    a_rSection.m_bFlag1 = false;
    a_rSection.m_bFlag2 = true;
    // The text arrays get one element each, at the differing indices 1, 2 and 0, so a value read
    // into the wrong slot is noticed.
    a_rSection.m_asTexts1To3[1] = oCString("two");
    a_rSection.m_uNumber = 7;
    a_rSection.m_asTexts4To6[2] = oCString("six");
    a_rSection.m_asExtraTexts[0] = oCString("extra");
}

void ExpectFilled(const oCMasteringApplicationSettingsSection& a_rSection)
{
    // A failed ASSERT leaves only this helper and not the calling test. It is used where the lines
    // after it index a list or follow a pointer.
    ASSERT_EQ(2u, a_rSection.m_vsProductNames.Count());
    EXPECT_EQ("Beta", MasteringText(a_rSection.m_vsProductNames[1]));
    ASSERT_EQ(1u, a_rSection.m_vSkuGroups.Count());
    EXPECT_EQ(oSPlatform::Linux, a_rSection.m_vSkuGroups[0].m_ePlatform);
    ASSERT_EQ(1u, a_rSection.m_vpActionsA.Count());
    // The list holds base class pointers; the cast proves that loading created an object of the
    // right class again.
    const auto* pCopy = dynamic_cast<const oCCopyFilesMasteringAction*>(a_rSection.m_vpActionsA[0]);
    ASSERT_NE(nullptr, pCopy);
    ASSERT_EQ(1u, pCopy->m_vFiles.Count());
    EXPECT_EQ("Out\\In.txt", MasteringText(pCopy->m_vFiles[0].m_sOutputPath));
    EXPECT_TRUE(pCopy->m_oSkuFiltering.m_abPlatforms[oSPlatform::Mac]);
    ASSERT_EQ(1u, a_rSection.m_vpActionsB.Count());
    const auto* pDelete = dynamic_cast<const oCDeleteFilesMasteringAction*>(a_rSection.m_vpActionsB[0]);
    ASSERT_NE(nullptr, pDelete);
    EXPECT_EQ("Temp\\", MasteringText(pDelete->m_vsFolders[0]));
    EXPECT_FALSE(a_rSection.m_bFlag1);
    EXPECT_TRUE(a_rSection.m_bFlag2);
    EXPECT_EQ("two", MasteringText(a_rSection.m_asTexts1To3[1]));
    EXPECT_EQ(7u, a_rSection.m_uNumber);
    EXPECT_EQ("six", MasteringText(a_rSection.m_asTexts4To6[2]));
    EXPECT_EQ("extra", MasteringText(a_rSection.m_asExtraTexts[0]));
}

// The stored text of a section with the class version in the text set to
// a_pVersion, the lines a_pDrop (each a unique text of the saved file)
// removed, and a_pInsert put after the line holding a_pAfter.
std::string StoredSection(oCMasteringApplicationSettingsSection& a_rSection)
{
    oCString sText;
    // EXPECT is used because the ASSERT macros return without a value and so cannot stand in a
    // function that returns a string.
    EXPECT_TRUE(SaveToText(&a_rSection, sText));
    return MasteringText(sText);
}
} // namespace

TEST(oMastering, SectionRoundTripsInTextAndBinaryFiles)
{
    oCMasteringApplicationSettingsSection oSection;
    FillSection(oSection);
    oCString sText;
    ASSERT_TRUE(SaveToText(&oSection, sText));
    oCMasteringApplicationSettingsSection oFromText;
    ASSERT_TRUE(LoadFromText(sText, &oFromText));
    ExpectFilled(oFromText);
    oCTVector<std::uint8_t> vBytes;
    ASSERT_TRUE(SaveToBinaryBuffer(&oSection, vBytes));
    oCMasteringApplicationSettingsSection oFromBinary;
    // The target already holds two names, one group and one action in each list. The exact counts
    // in ExpectFilled prove that loading replaces them; appending would give four names instead of
    // two.
    FillSection(oFromBinary); // reading starts from the defaults
    ASSERT_TRUE(LoadFromBinaryBuffer(vBytes, &oFromBinary));
    ExpectFilled(oFromBinary);
}

TEST(oMastering, ResetRestoresDefaultsAndDestroysActions)
{
    oCMasteringApplicationSettingsSection oSection;
    FillSection(oSection);
    oSection.Reset();
    EXPECT_EQ(0u, oSection.m_vsProductNames.Count());
    EXPECT_EQ(0u, oSection.m_vSkuGroups.Count());
    EXPECT_EQ(0u, oSection.m_vpActionsA.Count() + oSection.m_vpActionsB.Count());
    EXPECT_TRUE(oSection.m_bFlag1);
    EXPECT_FALSE(oSection.m_bFlag2);
    EXPECT_EQ(0u, oSection.m_uNumber);
    EXPECT_TRUE(oSection.m_asTexts4To6[2].IsEmpty() && oSection.m_asExtraTexts[0].IsEmpty());
}

TEST(oMastering, OlderSectionVersionsReadWhatTheyHold)
{
    oCMasteringApplicationSettingsSection oSection;
    FillSection(oSection);
    const std::string sCurrent = StoredSection(oSection);
    // The class entry carries the class id and the current version. The older texts differ from
    // the current one in this version and in where their content ends.
    const std::string sClass = "[320517270](1.4)";
    const std::size_t uClass = sCurrent.find(sClass);
    // The positions of the field lines serve as cut points: cutting at a field drops it and
    // everything stored after it.
    const std::size_t uFlag1 = sCurrent.find("b|m_bFlag1=");
    const std::size_t uFlag2 = sCurrent.find("b|m_bFlag2=");
    // Searching from the end finds the last array of the text, which is the one with the extra
    // texts.
    const std::size_t uExtra = sCurrent.rfind("// typeof(_oCArray)");
    const std::size_t uEnd = sCurrent.rfind('}');
    // The order is checked as well as the presence, because the cuts and the unsigned length uEnd
    // - uExtra make sense only if the fields lie in this order.
    ASSERT_TRUE(uClass != std::string::npos && uFlag1 != std::string::npos && uFlag2 != std::string::npos
                && uExtra != std::string::npos && uEnd != std::string::npos && uFlag1 < uFlag2 && uFlag2 < uExtra
                && uExtra < uEnd);
    // Keeps the text up to a_uCut, adds a_sTail, closes with the last brace and then swaps the
    // version. The version is replaced at its position in sCurrent, which stays valid as long as
    // the class entry lies before the cut.
    const auto Stored = [&](const char* a_pVersion, std::size_t a_uCut, const std::string& a_sTail) {
        std::string s = sCurrent.substr(0, a_uCut) + a_sTail + sCurrent.substr(uEnd);
        s.replace(uClass, sClass.size(), std::string("[320517270]") + a_pVersion);
        return oCString(oSStringRef(s));
    };
    // Version 0: nothing after the actions; flag 1 keeps its default.
    oCMasteringApplicationSettingsSection oV0;
    ASSERT_TRUE(LoadFromText(Stored("(1.0)", uFlag1, ""), &oV0));
    EXPECT_TRUE(oV0.m_bFlag1);
    EXPECT_FALSE(oV0.m_bFlag2);
    EXPECT_TRUE(oV0.m_asTexts1To3[1].IsEmpty() && oV0.m_asExtraTexts[0].IsEmpty());
    EXPECT_EQ(1u, oV0.m_vpActionsA.Count());
    // Version 1: flag 1 only.
    oCMasteringApplicationSettingsSection oV1;
    ASSERT_TRUE(LoadFromText(Stored("(1.1)", uFlag2, ""), &oV1));
    // False is the stored value here, as the default is true. Flag 2 was saved as true but lies
    // behind the cut, so it shows its default.
    EXPECT_FALSE(oV1.m_bFlag1);
    EXPECT_FALSE(oV1.m_bFlag2);
    // Version 3: a second array of three texts follows and is dropped.
    std::string sSecond = sCurrent.substr(uExtra, uEnd - uExtra);
    // The second array gets a text of its own, so if it overwrote the first one, ExpectFilled
    // would find "dropped" where it wants "extra".
    sSecond.replace(sSecond.find("extra"), 5, "dropped");
    oCMasteringApplicationSettingsSection oV3;
    ASSERT_TRUE(LoadFromText(Stored("(1.3)", uEnd, sSecond), &oV3));
    ExpectFilled(oV3);
    // Version 3 without the second array is cut short.
    oCMasteringApplicationSettingsSection oShort;
    EXPECT_FALSE(LoadFromText(Stored("(1.3)", uEnd, ""), &oShort));
}

TEST(oMastering, ActionListsHoldOnlyMasteringActions)
{
    oCMasteringApplicationSettingsSection oSection;
    FillSection(oSection);
    std::string sText = StoredSection(oSection);
    // The copying action's class entry now names the sku group class.
    const std::size_t uAt = sText.find("*SingleObject0=C5");
    ASSERT_NE(std::string::npos, uAt);
    sText.replace(uAt, 17, "*SingleObject0=C2");
    // The object is named a second time where its body begins. The leading line break keeps this
    // search from matching the entry with the asterisk.
    const std::size_t uBody = sText.find("\nSingleObject0=C5");
    ASSERT_NE(std::string::npos, uBody);
    sText.replace(uBody, 18, "\nSingleObject0=C2");
    oCMasteringApplicationSettingsSection oRead;
    // An object of a class that does not belong in the list makes the whole load fail; it is not
    // skipped.
    EXPECT_FALSE(LoadFromText(oCString(oSStringRef(sText)), &oRead));
}

TEST(oMastering, CopyItemDisplayText)
{
    oCCopyFileMasteringActionItem oItem;
    oItem.m_sFileName = oCString("Data\\A.txt");
    oItem.m_sOutputPath = oCString("Data\\A.txt");
    oCString sText;
    oItem.GetDisplayText(sText);
    EXPECT_EQ("Data\\A.txt", MasteringText(sText));
    // The paths now differ only in the case of one letter. That already counts as a different
    // target, so both paths are shown.
    oItem.m_sOutputPath = oCString("data\\A.txt");
    // The text from the first call is still in sText; the result must replace it and not be
    // appended.
    oItem.GetDisplayText(sText);
    EXPECT_EQ("Data\\A.txt -> data\\A.txt", MasteringText(sText));
}

TEST(oMastering, ExecutingActionsChangesNoFile)
{
    oCFilesTestFolder oFolder;
    oFolder.Write("Keep.txt", "keep");
    oCDeleteFilesMasteringAction oDelete;
    oDelete.m_vsFiles.Add(oCString(oSStringRef(oFolder.Engine("Keep.txt"))));
    oDelete.Execute();
    oCCopyFilesMasteringAction oCopy;
    oCCopyFileMasteringActionItem oItem;
    oItem.m_sFileName = oCString(oSStringRef(oFolder.Engine("Keep.txt")));
    oItem.m_sOutputPath = oCString(oSStringRef(oFolder.Engine("Copy.txt")));
    oCopy.m_vFiles.Add(oItem);
    oCopy.Execute();
    // Both actions name an existing file, so an Execute that touched the disk would show here as a
    // lost file or as a new copy.
    EXPECT_EQ("keep", oFolder.Read("Keep.txt"));
    EXPECT_FALSE(oFolder.Exists("Copy.txt"));
}

TEST(oMastering, FilterProductsComeFromTheRegisteredSection)
{
    oCApplicationSettings& rSettings = oCApplicationSettings::GetInstance();
    // The settings are shared by the whole process. The test needs a start without a registered
    // section, and takes its own out again at the end.
    ASSERT_EQ(nullptr, oCMasteringApplicationSettingsSection::GetInstance());
    auto* pSection = static_cast<oCMasteringApplicationSettingsSection*>(
        oCreateSerializable(oCMasteringApplicationSettingsSection::GetStaticMetaClass()));
    pSection->m_vsProductNames.Add(oCString("Alpha"));
    pSection->m_vsProductNames.Add(oCString("Beta"));
    rSettings.AddSection(oCMasteringApplicationSettingsSection::ClassId, pSection);
    EXPECT_EQ(pSection, oCMasteringApplicationSettingsSection::GetInstance());
    oCSkuFiltering oFilter;
    oFilter.m_bProductFiltering = true;
    // Products are chosen by index. Index 1 leads to the second name of the registered section, so
    // the text says "Beta"; platform filtering is left off, which gives "All platforms".
    oFilter.m_abProducts[1] = true;
    oCString sText;
    oFilter.GetDisplayText(sText);
    EXPECT_EQ("All platforms - Beta", MasteringText(sText));
    // Remove the section again (the settings own their sections).
    for (std::uint32_t i = rSettings.m_vpSections.Count(); i-- > 0;)
        if (rSettings.m_vpSections[i] == pSection)
        {
            // Names and ids are parallel lists, so the same index leaves both. Walking backwards
            // keeps the indices still to be visited valid after a removal.
            rSettings.m_vpSections.RemoveAt(i);
            rSettings.m_vuSectionIds.RemoveAt(i);
        }
    // Destroyed only after its removal, so the settings are not left with a dangling pointer.
    oDestroySerializable(pSection);
}
