#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Diagnostics/oRunFault.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Engine/Resources/oCookedFileSeal.h"
#include "Engine/Resources/oILibrary.h"
#include "ResourcesTestClasses.h"
#include "ResourcesTestTree.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

namespace
{
// The seal as the header comment gives it, typed out: "KCKS", version 1,
// the payload size and the CRC-32 of "123456789" (0xCBF43926).
TEST(oCookedFileSeal, SealIsTheMagicVersionSizeAndCrcAfterThePayload)
{
    oCTVector<std::uint8_t> vBytes;
    for (char c : std::string("123456789"))
        vBytes.Add(std::uint8_t(c));
    ASSERT_TRUE(oAppendCookedSeal(vBytes));
    const std::string sExpected("123456789KCKS\x01\0\0\0\x09\0\0\0\0\0\0\0\x26\x39\xF4\xCB", 29);
    EXPECT_EQ(sExpected, std::string(reinterpret_cast<const char*>(vBytes.Data()), vBytes.Count()));
    EXPECT_EQ(oECookedFileState::Whole, oCheckCookedBytes(vBytes.Data(), vBytes.Count(), nullptr));
    EXPECT_FALSE(oAppendCookedSeal(vBytes)); // sealed once
}

TEST(oCookedFileSeal, EveryDamageOfASealedFileIsTold)
{
    oCTVector<std::uint8_t> vSealed;
    for (int i = 0; i < 64; ++i)
        vSealed.Add(std::uint8_t(i * 7));
    ASSERT_TRUE(oAppendCookedSeal(vSealed));
    struct oSCase
    {
        const char* m_pWhat;
        std::uint32_t m_uAt; // byte flipped (0xFF: none)
        std::uint32_t m_uKeep; // bytes kept (0: all)
        oECookedFileState m_eState;
    };
    const std::uint32_t uSize = vSealed.Count();
    const oSCase aCases[] = {
        {"whole", 0xFF, 0, oECookedFileState::Whole},
        {"payload byte", 10, 0, oECookedFileState::Damaged},
        {"last payload byte", 63, 0, oECookedFileState::Damaged},
        {"seal version", 64 + 4, 0, oECookedFileState::Damaged},
        {"sealed size", 64 + 8, 0, oECookedFileState::Damaged},
        {"sealed checksum", 64 + 19, 0, oECookedFileState::Damaged},
        {"seal magic", 64, 0, oECookedFileState::Unsealed},
        {"cut short", 0xFF, uSize / 2, oECookedFileState::Unsealed},
        {"shorter than a seal", 0xFF, 19, oECookedFileState::Unsealed},
    };
    for (const oSCase& c : aCases)
    {
        oCTVector<std::uint8_t> vBytes = vSealed;
        if (c.m_uAt != 0xFF)
            vBytes[c.m_uAt] ^= 0x10;
        const std::uint32_t uKeep = c.m_uKeep != 0 ? c.m_uKeep : vBytes.Count();
        const char* pReason = nullptr;
        EXPECT_EQ(c.m_eState, oCheckCookedBytes(vBytes.Data(), uKeep, &pReason)) << c.m_pWhat;
        EXPECT_EQ(c.m_eState == oECookedFileState::Damaged, pReason != nullptr) << c.m_pWhat;
    }
}

// A root with the archive Ui holding "Panel.ot" (a text object file of the
// test resource, which can be cooked again) and "Plain.txt" (text it
// cannot cook), both cooked.
class oCookedFileCheckTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_oTree.Write("Ui/Plain.txt", "plain");
        m_oTree.Write("Ui/Panel.ot", "");
        {
            oCTestResource oSource;
            ASSERT_TRUE(SaveObjectFile(&oSource, oCString(oSStringRef(m_oTree.Root() + "Ui\\Panel.ot")), false));
        }
        m_oTree.MountGlobal();
        oSResourceManager::Get().Start();
        oCTestResource::m_bUsesCooking = true;
    }
    void TearDown() override
    {
        oCTestResource::m_bUsesCooking = false;
        oSResourceManager::Get().ReleaseEverything();
        oSArchiveManager::Get().Shutdown();
    }
    oCTestResource* Get(const char* a_pPath, oCTResourcePtr<oIResource>& a_rHolder)
    {
        std::uint32_t uFlags = oRESOURCE_CREATE_API_OBJECT;
        const oCResourceRef oRef(oSStringRef("Ui"), oSStringRef(a_pPath), oCTestResource::GetStaticMetaClass());
        oCResourceRef::Resolve(oRef, oCTestResource::GetStaticMetaClass(), a_rHolder, &uFlags);
        return static_cast<oCTestResource*>(a_rHolder.Get());
    }
    static std::string Cooked(const char* a_pName) { return std::string("_Cooking/Ui/") + a_pName + ".TestResource.gen"; }
    std::string CookedBytes(const char* a_pName) const { return m_oTree.m_oFolder.Read(Cooked(a_pName)); }
    // The sealed cooked form of an empty test resource.
    std::string SealedBytes() const
    {
        oCTestResource oResource;
        oCTVector<std::uint8_t> vBytes;
        SaveToBinaryBuffer(&oResource, vBytes);
        oAppendCookedSeal(vBytes);
        return std::string(reinterpret_cast<const char*>(vBytes.Data()), vBytes.Count());
    }

    oCResourcesTestTree m_oTree;
};
} // namespace

// Each cooked file is checked before it is used; what is wrong is said, and
// a file whose source this program can cook is cooked again from it.
TEST_F(oCookedFileCheckTest, DamagedStaleAndUnsealedCookedFilesAreToldAndCookedAgain)
{
    const std::string sSealed = SealedBytes();
    std::string sFlipped = sSealed;
    for (std::size_t i = 2; i < 18 && i < sFlipped.size() - oCookedSealSize; ++i)
        sFlipped[i] = char(~sFlipped[i]); // 16 bytes flipped
    std::string sOtherVersion = sSealed;
    sOtherVersion[sOtherVersion.size() - oCookedSealSize + 4] = 9;
    const std::string sUnsealed = sSealed.substr(0, sSealed.size() - oCookedSealSize);
    struct oSCase
    {
        const char* m_pWhat;
        const char* m_pEntry;
        std::string m_sCooked;
        bool m_bSourceNewer;
        bool m_bLoaded;
        bool m_bCookedRead;   // LoadCooked was given the cooked file
        const char* m_pReport; // in the message, or null: no message
        bool m_bCookedAgain;  // the cooked file is the sealed one afterwards
    };
    const oSCase aCases[] = {
        {"whole", "Panel.ot", sSealed, false, true, true, nullptr, true},
        {"16 bytes flipped", "Panel.ot", sFlipped, false, true, false, "is damaged (its checksum does not match); it is cooked again", true},
        {"seal of another version", "Panel.ot", sOtherVersion, false, true, false, "is damaged (a seal of another version)", true},
        {"earlier format", "Panel.ot", sUnsealed, false, true, false, "has no checksum", true},
        {"halved", "Panel.ot", sSealed.substr(0, sSealed.size() / 2), false, true, false, "has no checksum", true},
        {"emptied", "Panel.ot", "", false, true, false, "has no checksum", true},
        {"older than its source", "Panel.ot", sSealed, true, true, false, "is older than its source", true},
        {"damaged, cannot cook", "Plain.txt", sFlipped, false, false, false, "cannot be cooked again here", false},
        {"older, cannot cook", "Plain.txt", sSealed, true, true, true, "the older one is used", false},
        {"earlier format, cannot cook", "Plain.txt", sUnsealed, false, true, true, nullptr, false},
        {"whole, cannot cook", "Plain.txt", sSealed, false, true, true, nullptr, true},
    };
    for (const oSCase& c : aCases)
    {
        oCTResourcePtr<oIResource> pHolder;
        oCTestResource* pResource = Get(c.m_pEntry, pHolder);
        ASSERT_NE(nullptr, pResource) << c.m_pWhat;
        m_oTree.Write(Cooked(c.m_pEntry), c.m_sCooked);
        const std::string sSource = m_oTree.m_oFolder.Native(std::string("Ui/") + c.m_pEntry);
        const auto oNow = std::filesystem::file_time_type::clock::now();
        std::filesystem::last_write_time(sSource, oNow + std::chrono::seconds(c.m_bSourceNewer ? 100 : 0));
        if (!c.m_bSourceNewer)
            std::filesystem::last_write_time(m_oTree.m_oFolder.Native(Cooked(c.m_pEntry)), oNow + std::chrono::seconds(5));
        pResource->ResetContent();
        pResource->m_sCookedPath.clear();

        ::testing::internal::CaptureStderr();
        const bool bLoaded = pResource->LoadWithCooking(true);
        const std::string sReport = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(c.m_bLoaded, bLoaded) << c.m_pWhat;
        EXPECT_EQ(c.m_bCookedRead, !pResource->m_sCookedPath.empty()) << c.m_pWhat;
        if (c.m_pReport)
        {
            EXPECT_NE(std::string::npos, sReport.find(c.m_pReport)) << c.m_pWhat << ": " << sReport;
            EXPECT_NE(std::string::npos, sReport.find(".TestResource.gen")) << c.m_pWhat << ": " << sReport;
        }
        else
        {
            EXPECT_EQ("", sReport) << c.m_pWhat;
        }
        if (c.m_bCookedAgain)
        {
            EXPECT_EQ(sSealed, CookedBytes(c.m_pEntry)) << c.m_pWhat;
        }
        else
        {
            EXPECT_EQ(c.m_sCooked, CookedBytes(c.m_pEntry)) << c.m_pWhat;
        }
    }
}

// A cooked file whose source is gone, or a folder, is used as it is; that
// the source is not there is said and ends the run with the fault code.
TEST_F(oCookedFileCheckTest, CookedFileWhoseSourceIsGoneIsReported)
{
    namespace fs = std::filesystem;
    const std::string sSource = m_oTree.m_oFolder.Native("Ui/Panel.ot");
    for (const bool bFolder : {false, true})
    {
        SCOPED_TRACE(bFolder ? "a folder" : "deleted");
        oCTResourcePtr<oIResource> pHolder;
        oCTestResource* pResource = Get("Panel.ot", pHolder);
        ASSERT_NE(nullptr, pResource);
        m_oTree.Write(Cooked("Panel.ot"), SealedBytes());
        fs::remove_all(sSource);
        if (bFolder)
            fs::create_directory(sSource);
        pResource->ResetContent();
        pResource->m_sCookedPath.clear();
        oClearRunExitCode();
        ::testing::internal::CaptureStderr();
        EXPECT_TRUE(pResource->LoadWithCooking(true));
        const std::string sReport = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(pResource->m_sCookedPath.empty()); // made from the cooked bytes
        EXPECT_NE(std::string::npos, sReport.find("the source of the cooked file")) << sReport;
        EXPECT_NE(std::string::npos, sReport.find("Panel.ot\")")) << sReport;
        EXPECT_EQ(oRunFaultExitCode, oGetRunExitCode());
        oClearRunExitCode();
        fs::remove_all(sSource);
    }
}

// The archives list their sources: a source gone before they were listed
// leaves its entry unlisted. Its cooked file is still what the run has: the
// resource is made from it, and the gone source is said and ends the run
// with the fault code. A reference to a file the root never held (no
// source, no cooked file) stays missing, in silence.
TEST_F(oCookedFileCheckTest, AnUnlistedResourceWhoseCookedFileIsThereIsMadeFromIt)
{
    m_oTree.Write(Cooked("Panel.ot"), SealedBytes());
    oSResourceManager::Get().ReleaseEverything();
    oSArchiveManager::Get().Shutdown();
    std::filesystem::remove(m_oTree.m_oFolder.Native("Ui/Panel.ot"));
    m_oTree.MountGlobal();
    oSResourceManager::Get().Start();
    for (const char* pEntry : {"Panel.ot", "Never.ot"})
    {
        SCOPED_TRACE(pEntry);
        const bool bCooked = std::string(pEntry) == "Panel.ot";
        oClearRunExitCode();
        oCTResourcePtr<oIResource> pHolder;
        ::testing::internal::CaptureStderr();
        oCTestResource* pResource = Get(pEntry, pHolder);
        const std::string sReport = ::testing::internal::GetCapturedStderr();
        ASSERT_NE(nullptr, pResource);
        EXPECT_EQ(bCooked, !pResource->m_sCookedPath.empty()); // made from the cooked bytes
        if (bCooked)
        {
            EXPECT_NE(std::string::npos, sReport.find("Warning: the source of the cooked file \"")) << sReport;
            EXPECT_NE(std::string::npos, sReport.find("Panel.ot.TestResource.gen\" is gone")) << sReport;
            EXPECT_EQ(oRunFaultExitCode, oGetRunExitCode());
        }
        else
        {
            EXPECT_EQ("", sReport);
            EXPECT_EQ(0, oGetRunExitCode());
        }
    }
    oClearRunExitCode();
}

// Only the last-write times say a cooked file is stale. A chmod of the
// source moves its status-change time to now, after both last-write times
// and after the cooked file's own status change (a second later, as the
// times are compared in seconds): the cooked file is still read as it is,
// in silence, whether or not its source can be cooked here.
TEST_F(oCookedFileCheckTest, AChangeOfModeDoesNotMakeACookedFileStale)
{
    namespace fs = std::filesystem;
    const std::string sSealed = SealedBytes();
    for (const char* pEntry : {"Panel.ot", "Plain.txt"})
    {
        SCOPED_TRACE(pEntry);
        oCTResourcePtr<oIResource> pHolder;
        oCTestResource* pResource = Get(pEntry, pHolder);
        ASSERT_NE(nullptr, pResource);
        m_oTree.Write(Cooked(pEntry), sSealed);
        const std::string sSource = m_oTree.m_oFolder.Native(std::string("Ui/") + pEntry);
        const std::string sCooked = m_oTree.m_oFolder.Native(Cooked(pEntry));
        // Source written 200 s ago, cooked 100 s ago: up to date.
        const auto oNow = fs::file_time_type::clock::now();
        fs::last_write_time(sSource, oNow - std::chrono::seconds(200));
        fs::last_write_time(sCooked, oNow - std::chrono::seconds(100));
        std::this_thread::sleep_for(std::chrono::milliseconds(1100));
        // A change of mode, which sets the status-change time alone.
        fs::permissions(sSource, fs::perms::owner_read);
        fs::permissions(sSource, fs::perms::owner_read | fs::perms::owner_write);
        ASSERT_LT(fs::last_write_time(sSource), fs::last_write_time(sCooked));
        pResource->ResetContent();
        pResource->m_sCookedPath.clear();

        ::testing::internal::CaptureStderr();
        const bool bLoaded = pResource->LoadWithCooking(true);
        const std::string sReport = ::testing::internal::GetCapturedStderr();
        EXPECT_TRUE(bLoaded);
        EXPECT_EQ("", sReport);
        EXPECT_FALSE(pResource->m_sCookedPath.empty()); // the cooked file was read
        EXPECT_EQ(sSealed, CookedBytes(pEntry));
        // Not cooked again: its last-write time is the one it had.
        EXPECT_LT(fs::last_write_time(sCooked), oNow - std::chrono::seconds(50));
    }
}

// A cooked file older than its source is cooked again from it; when the
// source does not read (halved, emptied, bytes flipped), the cooked file,
// whole, is what the run has: the resource is made from it as it was, and
// the unreadable source is said as a fault of the run.
TEST_F(oCookedFileCheckTest, AStaleCookedFileWhoseSourceDoesNotReadIsUsedAndSaid)
{
    namespace fs = std::filesystem;
    const std::string sCookedBytes = SealedBytes();
    const std::string sGoodSource = m_oTree.m_oFolder.Read("Ui/Panel.ot");
    for (const char* pDamage : {"halved", "emptied", "not an object file"})
    {
        SCOPED_TRACE(pDamage);
        oCTResourcePtr<oIResource> pHolder;
        oCTestResource* pResource = Get("Panel.ot", pHolder);
        ASSERT_NE(nullptr, pResource);
        m_oTree.Write(Cooked("Panel.ot"), sCookedBytes);
        const std::string sDamaged = std::string(pDamage) == "halved"    ? sGoodSource.substr(0, sGoodSource.size() / 2)
                                     : std::string(pDamage) == "emptied" ? std::string()
                                                                         : std::string("\x01\x02garbage\xff", 11);
        m_oTree.Write("Ui/Panel.ot", sDamaged);
        const auto oNow = fs::file_time_type::clock::now();
        fs::last_write_time(m_oTree.m_oFolder.Native(Cooked("Panel.ot")), oNow - std::chrono::seconds(100));
        pResource->ResetContent();
        pResource->m_sCookedPath.clear();
        oClearRunExitCode();

        ::testing::internal::CaptureStderr();
        const bool bLoaded = pResource->LoadWithCooking(true);
        const std::string sReport = ::testing::internal::GetCapturedStderr();
        EXPECT_TRUE(bLoaded);
        EXPECT_FALSE(pResource->m_sCookedPath.empty()); // made from the cooked bytes
        EXPECT_NE(std::string::npos, sReport.find("Ui\\Panel.ot\" cannot be read; the cooked file")) << sReport;
        EXPECT_EQ(oRunFaultExitCode, oGetRunExitCode());
        // The whole cooked file is kept, not written over from the source.
        EXPECT_EQ(sCookedBytes, CookedBytes("Panel.ot"));
        oClearRunExitCode();
        m_oTree.Write("Ui/Panel.ot", sGoodSource);
    }
}
