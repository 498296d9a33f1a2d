/*
 * Tests the render section of the application settings: its reflection data, its defaults, the way
 * it reads older stored versions, and how start-up fills the process-wide settings object from a
 * file or with defaults. The init hooks run before the first test and stop after the last, so the
 * tests of one process share one oCApplicationSettings instance and find in it what an earlier
 * test left. Tests that need a known start therefore release its sections or add the default one
 * first. The file tests save a second, local settings object into a temporary folder and read that
 * file back through the start-up functions.
 */
#include "Common/Files/oCApplicationSettings.h"
#include "Common/Files/oCMemoryTextStream.h"
#include "Common/Files/oCTextLoader.h"
#include "Common/Files/oCTextSaver.h"
#include "Common/Files/oObjectLoadSave.h"
#include "Common/Files/oResourceRoot.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Application/oApplicationSettingsStartup.h"
#include "Engine/Application/oCRenderApplicationSettingsSection.h"
#include "Engine/Application/oCResourceApplication.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{
// The test process runs the start-up hooks around its tests, as the
// application does around its run.
class oCApplicationEnvironment : public ::testing::Environment
{
public:
    // Sorting comes before the run, since the hooks carry priorities. The argument true starts
    // them, and TearDown passes false to stop them.
    void SetUp() override
    {
        oSortInitHooks();
        oRunInitHooks(true);
    }
    void TearDown() override
    {
        oRunInitHooks(false);
        // Tests leave a default section behind, so whatever the stopped hooks have not released is
        // dropped here, before the process ends.
        oCApplicationSettings::GetInstance().ReleaseSections();
    }
};

::testing::Environment* const s_pEnvironment = ::testing::AddGlobalTestEnvironment(new oCApplicationEnvironment);

// Creates the section through its meta class, as loading by class would, and not with new. The
// static_cast holds because the meta class passed in is the section's own. No test deletes the
// result: each one hands it to AddSection of a settings object.
oCRenderApplicationSettingsSection* NewRenderSection()
{
    return static_cast<oCRenderApplicationSettingsSection*>(
        oCreateSerializable(oCRenderApplicationSettingsSection::GetStaticMetaClass()));
}

// Uses EXPECT_TRUE because the ASSERT macros return without a value and do not compile in a
// function that returns a string. After a failed save the caller still gets whatever text was
// written.
std::string SaveText(oISerializable* a_pRoot)
{
    oCString sText;
    EXPECT_TRUE(SaveToText(a_pRoot, sText));
    return std::string(sText.GetText(), sText.Length());
}

bool LoadText(const std::string& a_sText, oISerializable* a_pRoot)
{
    // The text goes in as an argument of "%s", so a percent sign in it is not taken for a format
    // directive. As c_str() is used, the text must not hold a zero byte.
    return LoadFromText(oCString::Format("%s", a_sText.c_str()), a_pRoot);
}

// Works on its own copy of the text. If the old part is not found, the test is marked as failed
// and the text comes back unchanged; the check before the replacement is needed because
// std::string::replace throws when given npos as position.
std::string ReplaceFirst(std::string a_s, const std::string& a_sOld, const std::string& a_sNew)
{
    const std::size_t uAt = a_s.find(a_sOld);
    EXPECT_NE(std::string::npos, uAt) << a_sOld;
    if (uAt != std::string::npos)
        a_s.replace(uAt, a_sOld.size(), a_sNew);
    return a_s;
}

// Fills the section with values that differ from the defaults of 1000, 32 and 32, so that a loaded
// value can be told from one that was never read. The radius also differs by index, from 0 to 90
// in steps of 10, which would show entries stored in the wrong order.
void FillSection(oCRenderApplicationSettingsSection& a_rSection)
{
    for (int i = 0; i < 10; ++i)
    {
        a_rSection.m_oSSaoRadiusMax.m_atValues[i] = 10.0f * float(i);
        a_rSection.m_oSSaoKernelSizeMax.m_atValues[i] = 7;
        a_rSection.m_oBloomSizeMax.m_atValues[i] = 9;
    }
}

// A folder that lives as long as the object. Its name contains the name of the running test, and
// current_test_info() is null outside a test, so create one only within a test body.
class oCTempFolder
{
public:
    oCTempFolder()
    {
        m_oPath = std::filesystem::temp_directory_path() /
                  ("oApplicationSettingsTest_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                   "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was cut short may have left the folder behind. An old ApplicationSettings.ot
        // in it would spoil the test that expects no file.
        std::filesystem::remove_all(m_oPath);
        std::filesystem::create_directories(m_oPath);
    }
    ~oCTempFolder() { std::filesystem::remove_all(m_oPath); }
    oCString Path() const { return oCString::Format("%s", m_oPath.string().c_str()); }
    oCString File(const char* a_pName) const { return oCString::Format("%s", (m_oPath / a_pName).string().c_str()); }

private:
    std::filesystem::path m_oPath;
};
} // namespace

TEST(oApplicationSettingsStartupTest, RenderSectionIsReflectedUnderItsStoredKeys)
{
    oIMetaClass* pClass = oCRenderApplicationSettingsSection::GetStaticMetaClass();
    // This has to be an ASSERT, as the lines below call methods on pClass.
    ASSERT_NE(oMetaClassNotCreated(), pClass);
    EXPECT_STREQ("oCRenderApplicationSettingsSection", pClass->GetNameText());
    EXPECT_EQ(1941662u, pClass->GetId());
    EXPECT_STREQ("Render", pClass->GetLabelText());
    EXPECT_EQ(oIApplicationSettingsSection::GetStaticMetaClass(), pClass->GetBase());
    // The major number sits in the low 16 bits and the minor number in the high 16 bits: 1 | (2 <<
    // 16) is 131073, which the text format writes as (1.2).
    EXPECT_EQ(1u | (2u << 16), pClass->GetVersion());
    // Each name joins a getter and a setter with a slash. The list is compared by index, so the
    // order of the properties counts as well as their names.
    const char* const apProperties[] = {"UI_GetSSaoRadiusMax/UI_SetSSaoRadiusMax",
                                        "UI_GetSSaoKernelSizeMax/UI_SetSSaoKernelSizeMax",
                                        "UI_GetBloomSizeMax/UI_SetBloomSizeMax"};
    // Stops the test on a wrong count, so that the loop never indexes beyond the property list.
    ASSERT_EQ(3u, pClass->GetProperties().Count());
    for (std::uint32_t i = 0; i < 3; ++i)
        EXPECT_STREQ(apProperties[i], pClass->GetProperties()[i]->GetNameText());
}

TEST(oApplicationSettingsStartupTest, RenderSectionDefaultsHoldForEveryProfile)
{
    oCRenderApplicationSettingsSection oSection;
    for (int i = 0; i < 10; ++i)
    {
        EXPECT_EQ(1000.0f, oSection.m_oSSaoRadiusMax.m_atValues[i]);
        EXPECT_EQ(32, oSection.m_oSSaoKernelSizeMax.m_atValues[i]);
        EXPECT_EQ(32, oSection.m_oBloomSizeMax.m_atValues[i]);
    }
}

// Saves a section in version 1.2 and then changes only the version number in the text. The values
// of the later versions are still there, so the reader has to go by the version and not by what
// the text holds: under (1.1) the text still says 9 for the bloom size, yet the loaded section
// keeps the default of 32.
TEST(oApplicationSettingsStartupTest, RenderSectionReadsTheValuesItsStoredVersionHolds)
{
    oCRenderApplicationSettingsSection oSource;
    FillSection(oSource);
    const std::string sText = SaveText(&oSource);
    // Pins the header that the replacement below searches for. If the class id or the version
    // changes, the test stops here and not in the middle of the cases.
    ASSERT_NE(std::string::npos, sText.find("oCRenderApplicationSettingsSection[1941662](1.2)<[1941778]"));
    struct oSCase
    {
        const char* m_pVersion;
        int m_iKernel;
        int m_iBloom;
    };
    for (const oSCase& rCase : {oSCase{"(1.0)", 32, 32}, oSCase{"(1.1)", 7, 32}, oSCase{"(1.2)", 7, 9}})
    {
        SCOPED_TRACE(rCase.m_pVersion);
        const std::string sStored =
            ReplaceFirst(sText, "[1941662](1.2)", std::string("[1941662]") + rCase.m_pVersion);
        // A new section for each case, so that values not read show the defaults and not those of
        // the case before.
        oCRenderApplicationSettingsSection oLoaded;
        ASSERT_TRUE(LoadText(sStored, &oLoaded));
        for (int i = 0; i < 10; ++i)
        {
            // The radius is expected in all three versions. Exact comparison works because whole
            // numbers from 0 to 90 have exact float values.
            EXPECT_EQ(10.0f * float(i), oLoaded.m_oSSaoRadiusMax.m_atValues[i]);
            EXPECT_EQ(rCase.m_iKernel, oLoaded.m_oSSaoKernelSizeMax.m_atValues[i]);
            EXPECT_EQ(rCase.m_iBloom, oLoaded.m_oBloomSizeMax.m_atValues[i]);
        }
    }
    // The binary form gets one round trip at the current version. Reading 9 and not the default of
    // 32 proves that the value came from the buffer.
    oCRenderApplicationSettingsSection oBinary;
    oCTVector<uint8_t> vBytes;
    ASSERT_TRUE(SaveToBinaryBuffer(&oSource, vBytes));
    ASSERT_TRUE(LoadFromBinaryBuffer(vBytes, &oBinary));
    EXPECT_EQ(9, oBinary.m_oBloomSizeMax.m_atValues[4]);
}

TEST(oApplicationSettingsStartupTest, RenderPropertiesReadAndWriteTheValues)
{
    // The setter replaces the whole profile value and merges nothing. Index 3 starts at the
    // default of 32 and reads 0 afterwards, because the new value holds 0 there.
    oCRenderApplicationSettingsSection oSection;
    oCIntPerformanceProfileValue oBloom;
    oBloom.m_atValues[2] = 64;
    oSection.UI_SetBloomSizeMax(oBloom);
    EXPECT_EQ(64, oSection.UI_GetBloomSizeMax().m_atValues[2]);
    EXPECT_EQ(0, oSection.UI_GetBloomSizeMax().m_atValues[3]);
}

TEST(oApplicationSettingsStartupTest, StartUpAddsOneDefaultRenderSectionAndKeepsAnExistingOne)
{
    oCApplicationSettings& rSettings = oCApplicationSettings::GetInstance();
    // The start-up hook at 3300 has run for this process.
    oIApplicationSettingsSection* pStarted = rSettings.GetSection(oCRenderApplicationSettingsSection::ClassId);
    // dynamic_cast turns a null pointer into null, so this one check covers both an absent section
    // and one of another class.
    ASSERT_NE(nullptr, dynamic_cast<oCRenderApplicationSettingsSection*>(pStarted));

    rSettings.ReleaseSections();
    oCRenderApplicationSettingsSection* pOwn = NewRenderSection();
    // The value 5 differs from the default, and the pointer is kept, so the checks can tell this
    // section from a newly made default.
    pOwn->m_oBloomSizeMax.m_atValues[0] = 5;
    rSettings.AddSection(oCRenderApplicationSettingsSection::ClassId, pOwn);
    oAddDefaultRenderSettingsSection();
    EXPECT_EQ(1u, rSettings.m_vpSections.Count());
    EXPECT_EQ(pOwn, rSettings.GetSection(oCRenderApplicationSettingsSection::ClassId));

    // The settings no longer hold pOwn after this, so the pointer must not be used below.
    rSettings.ReleaseSections();
    oAddDefaultRenderSettingsSection();
    oCRenderApplicationSettingsSection* pDefault = dynamic_cast<oCRenderApplicationSettingsSection*>(
        rSettings.GetSection(oCRenderApplicationSettingsSection::ClassId));
    ASSERT_NE(nullptr, pDefault);
    // Adding a section also sets its owner to the settings object that holds it.
    EXPECT_EQ(&rSettings, pDefault->m_pOwner);
    EXPECT_EQ(32, pDefault->m_oBloomSizeMax.m_atValues[0]);
}

TEST(oApplicationSettingsStartupTest, SettingsFileUnderTheResourceRootLoadsItsSections)
{
    oCTempFolder oFolder;
    {
        // A local settings object writes the file and is gone before the load, so the value 12.5
        // can reach the shared instance only through the file.
        oCApplicationSettings oFileSettings;
        oCRenderApplicationSettingsSection* pSection = NewRenderSection();
        pSection->m_oSSaoRadiusMax.m_atValues[7] = 12.5f;
        pSection->m_sName = "Render";
        oFileSettings.AddSection(oCRenderApplicationSettingsSection::ClassId, pSection);
        ASSERT_TRUE(SaveObjectFile(&oFileSettings, oFolder.File("ApplicationSettings.ot"), false));
    }
    oCApplicationSettings& rSettings = oCApplicationSettings::GetInstance();
    // The shared settings are not released first and may still hold a section from start-up or an
    // earlier test. The count of 1 below shows that the loaded section replaces it and does not
    // join it.
    ASSERT_TRUE(oLoadApplicationSettings(oFolder.Path()));
    // Must find the loaded section and leave it alone; otherwise the radius at index 7 would be
    // back at 1000.
    oAddDefaultRenderSettingsSection();
    EXPECT_EQ(1u, rSettings.m_vpSections.Count());
    oCRenderApplicationSettingsSection* pLoaded = dynamic_cast<oCRenderApplicationSettingsSection*>(
        rSettings.GetSection(oCRenderApplicationSettingsSection::ClassId));
    ASSERT_NE(nullptr, pLoaded);
    EXPECT_EQ(12.5f, pLoaded->m_oSSaoRadiusMax.m_atValues[7]);
    EXPECT_EQ(&rSettings, pLoaded->m_pOwner);
    EXPECT_EQ(std::string("Render"), pLoaded->m_sName.GetText());
}

TEST(oApplicationSettingsStartupTest, TheStartUpHookLoadsTheResourceApplicationsFile)
{
    oCTempFolder oFolder;
    {
        oCApplicationSettings oFileSettings;
        oCRenderApplicationSettingsSection* pSection = NewRenderSection();
        pSection->m_oSSaoRadiusMax.m_atValues[2] = 7.5f;
        oFileSettings.AddSection(oCRenderApplicationSettingsSection::ClassId, pSection);
        ASSERT_TRUE(SaveObjectFile(&oFileSettings, oFolder.File("ApplicationSettings.ot"), false));
    }
    const oCString sSavedRoot = oGetResourceRootPath();
    // The root path is a global that the hooks read. Path() has no separator at its end, so one is
    // added. From here until the path is restored the test uses only EXPECT, because an ASSERT
    // would return early and leave the temporary root in place for later tests.
    oGetResourceRootPath() = oCString::Format("%s/", oFolder.Path().GetText());
    oCApplicationSettings& rSettings = oCApplicationSettings::GetInstance();
    // The start of the hooks of the settings' priority, as the application runs them.
    auto RunSettingsHooks = [] {
        // Calls only the hooks of priority 3300, so nothing else in the process starts a second
        // time. HasFunction() is asked first because a hook may have no function to call.
        for (oSInitHook* pHook : oGetInitHookList().GetHooks())
            if (pHook->m_uPriority == 3300 && pHook->HasFunction())
                pHook->m_pfnHook(true);
    };
    // Returns -1 when there is no render section, which cannot be mistaken for the 7.5 of the file
    // or the default of 1000.
    auto RadiusAt2 = [&rSettings] {
        const auto* pSection = dynamic_cast<const oCRenderApplicationSettingsSection*>(
            rSettings.GetSection(oCRenderApplicationSettingsSection::ClassId));
        return pSection != nullptr ? pSection->m_oSSaoRadiusMax.m_atValues[2] : -1.0f;
    };
    {
        // The application is never passed to the hooks; its existence is enough to change what
        // they do. The block ends its life before the next application is made.
        oCResourceApplication oApplication("Root\\");
        rSettings.ReleaseSections();
        RunSettingsHooks();
        EXPECT_EQ(7.5f, RadiusAt2());
        EXPECT_EQ(1u, rSettings.m_vpSections.Count());
    }
    {
        // An application without resources reads no file: the defaults.
        oIApplication oApplication;
        // Start-up keeps a render section that is already there, so without this release the 7.5
        // from the file would survive and hide the defaults.
        rSettings.ReleaseSections();
        RunSettingsHooks();
        EXPECT_EQ(1000.0f, RadiusAt2());
    }
    oGetResourceRootPath() = sSavedRoot;
    rSettings.ReleaseSections();
    oAddDefaultRenderSettingsSection(); // as the start-up left it
}

TEST(oApplicationSettingsStartupTest, MissingOrDamagedSettingsFileReleasesWhatWasReadAndDefaultsFollow)
{
    oCTempFolder oFolder;
    oCApplicationSettings& rSettings = oCApplicationSettings::GetInstance();
    // Puts a section in first, so that the count of 0 after the failed load shows a release and
    // not merely an empty start.
    oAddDefaultRenderSettingsSection();
    EXPECT_FALSE(oLoadApplicationSettings(oFolder.Path()));
    EXPECT_EQ(0u, rSettings.m_vpSections.Count());

    {
        oCApplicationSettings oFileSettings;
        oFileSettings.AddSection(oCRenderApplicationSettingsSection::ClassId, NewRenderSection());
        ASSERT_TRUE(SaveObjectFile(&oFileSettings, oFolder.File("ApplicationSettings.ot"), false));
    }
    // Cuts the file in the middle, so that it begins well and then breaks off. The saved file has
    // to be longer than 400 bytes, since resize_file pads a shorter one with zero bytes.
    std::filesystem::resize_file(std::filesystem::path(oFolder.File("ApplicationSettings.ot").GetText()), 400);
    EXPECT_FALSE(oLoadApplicationSettings(oFolder.Path()));
    EXPECT_EQ(0u, rSettings.m_vpSections.Count());
    oAddDefaultRenderSettingsSection();
    EXPECT_NE(nullptr, rSettings.GetSection(oCRenderApplicationSettingsSection::ClassId));
}

TEST(oApplicationSettingsStartup, ReleaseAtExitDestroysEverySection)
{
    oCApplicationSettings& rSettings = oCApplicationSettings::GetInstance();
    oAddDefaultRenderSettingsSection();
    // Ends the test if the section is absent, as the next line uses the result of GetSection
    // without a check.
    ASSERT_TRUE(rSettings.HasSection(oCRenderApplicationSettingsSection::ClassId));
    EXPECT_FALSE(rSettings.GetSection(oCRenderApplicationSettingsSection::ClassId)->m_bFlag);
    oReleaseApplicationSettings();
    EXPECT_EQ(0u, rSettings.m_vpSections.Count());
    // Sections and their ids are kept in two lists, and both have to be emptied: an id left alone
    // would no longer have a section to go with it.
    EXPECT_EQ(0u, rSettings.m_vuSectionIds.Count());
    oAddDefaultRenderSettingsSection(); // as the start-up left it
}
