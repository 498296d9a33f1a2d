// Feeds the checked load of a cooked file (oIResource::LoadWithCooking) with
// cooked files built from the input, for a resource of a small class of this
// target whose cooked form is an engine object file. Input: one byte of set-up
// (bit 0: the source is a text object file this program can cook again,
// bit 1: the source is newer than the cooked file, bit 2: the input's last 20
// bytes are replaced by a correct seal of the bytes before them, so that
// whole files reach the object file reader), then the cooked file's bytes.
// Checks that a file whose seal disagrees is never handed to the object file
// reader, that a file the load cooked again is then whole and sealed, and
// that the seal check agrees with a seal made again of the same bytes.
#include "Common/Files/oFileSystem.h"
#include "Common/Files/oObjectLoadSave.h"
#include "Common/Files/oResourceRoot.h"
#include "Common/Files/oWholeFile.h"
#include "Kernel/Process/oSCommandLine.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Kernel/Threads/oThread.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Engine/Resources/oCookedFileSeal.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Resources/oIResource.h"
#include "Engine/Resources/oSArchiveManager.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

class oCCookedFuzzResource : public oIResource
{
    oMETA_CLASS_DECLARE(oCCookedFuzzResource);

public:
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass*) {}
    bool UsesCooking() const override { return true; }
    bool LoadCooked(const oCString& a_sPath) override
    {
        ++m_iCookedReads;
        return oIResource::LoadCooked(a_sPath);
    }
    bool LoadCookedBytes(const oCTVector<uint8_t>& a_rvBytes, const oCString& a_sPath) override
    {
        ++m_iCookedReads;
        return oIResource::LoadCookedBytes(a_rvBytes, a_sPath);
    }
    int m_iCookedReads = 0;
};
oMETA_CLASS_DEFINE_CONCRETE(oCCookedFuzzResource, 0x7E57F001u, oIResource, oEMetaRoute::Virtual)

namespace
{
oCTLibrary<oCCookedFuzzResource> s_oFuzzLibrary;

struct oSCookedFuzzRoot
{
    std::string m_sNative; // ends with '/'
    std::string m_sEngine; // ends with '\\'
    oSCookedFuzzRoot()
    {
        std::string sTemplate = "/tmp/korvel-cooked-fuzz-XXXXXX";
        const char* pMade = ::mkdtemp(sTemplate.data());
        m_sNative = std::string(pMade != nullptr ? pMade : "/tmp") + "/";
        m_sEngine = m_sNative;
        for (char& c : m_sEngine)
            if (c == '/')
                c = '\\';
        ::mkdir((m_sNative + "Ui").c_str(), 0700);
        ::mkdir((m_sNative + "_Cooking").c_str(), 0700);
        ::mkdir((m_sNative + "_Cooking/Ui").c_str(), 0700);
        // Both sources exist before the archives are read.
        for (const char* pName : {"Ui/Panel.ot", "Ui/Plain.txt"})
            if (FILE* pFile = std::fopen((m_sNative + pName).c_str(), "wb"))
                std::fclose(pFile);
        oGetResourceRootPath() = oSStringRef(m_sEngine);
        // The meta classes and the library are made by the start-up hooks.
        oSortInitHooks();
        oRunInitHooks(true);
        oSetMainThreadId(oGetCurrentThreadId());
        oCCookedFuzzResource oSource;
        if (!SaveObjectFile(&oSource, oCString(oSStringRef(m_sEngine + "Ui\\Panel.ot")), false))
            std::abort();
        oSArchiveManager& rManager = oSArchiveManager::Get();
        const char* apNone[] = {"fuzz"};
        const char* apMode[] = {"fuzz", "-usenocache", "-UseNoCookEntries"};
        oSCommandLine oNone, oMode;
        oNone.Set(1, apNone);
        oMode.Set(3, apMode);
        rManager.InitWithFolders(oSStringRef(m_sEngine), oSStringRef(m_sEngine), oSStringRef(""), oNone);
        rManager.ChooseCookingMode(oSStringRef(), oMode);
        rManager.LoadArchives(oSStringRef(m_sEngine));
        oSResourceManager::Get().Start();
    }
};

void SetTime(const std::string& a_sPath, std::time_t a_iTime)
{
    struct utimbuf oTimes;
    oTimes.actime = a_iTime;
    oTimes.modtime = a_iTime;
    ::utime(a_sPath.c_str(), &oTimes);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    static oSCookedFuzzRoot s_oRoot;
    if (a_uSize < 1 || a_uSize > 65536)
        return 0;
    const uint8_t u8Setup = a_pData[0];
    const bool bRecookable = (u8Setup & 1) != 0;
    const bool bSourceNewer = (u8Setup & 2) != 0;
    oCTVector<uint8_t> vCooked;
    for (size_t i = 1; i < a_uSize; ++i)
        vCooked.Add(a_pData[i]);
    if ((u8Setup & 4) != 0)
    {
        if (vCooked.Count() < oCookedSealSize)
            return 0;
        vCooked.Truncate(vCooked.Count() - oCookedSealSize);
        if (!oAppendCookedSeal(vCooked))
            return 0;
    }
    const oECookedFileState eState = oCheckCookedBytes(vCooked.Data(), vCooked.Count(), nullptr);
    // A whole file is exactly its payload sealed again.
    if (eState == oECookedFileState::Whole)
    {
        oCTVector<uint8_t> vAgain;
        for (uint32_t i = 0; i + oCookedSealSize < vCooked.Count(); ++i)
            vAgain.Add(vCooked[i]);
        if (!oAppendCookedSeal(vAgain) || vAgain.Count() != vCooked.Count() ||
            std::memcmp(vAgain.Data(), vCooked.Data(), vCooked.Count()) != 0)
            std::abort();
    }

    const char* pName = bRecookable ? "Panel.ot" : "Plain.txt";
    const std::string sCooked = s_oRoot.m_sNative + "_Cooking/Ui/" + pName + ".CookedFuzzResource.gen";
    oCTResourcePtr<oIResource> pHolder;
    std::uint32_t uFlags = oRESOURCE_CREATE_API_OBJECT;
    const oCResourceRef oRef(oSStringRef("Ui"), oSStringRef(pName), oCCookedFuzzResource::GetStaticMetaClass());
    oCResourceRef::Resolve(oRef, oCCookedFuzzResource::GetStaticMetaClass(), pHolder, &uFlags);
    auto* pResource = static_cast<oCCookedFuzzResource*>(pHolder.Get());
    if (pResource == nullptr)
        std::abort();
    // The library's own first load is over: the file under test is written
    // now, so that the load below is the one that meets it.
    if (!oWriteFileBytes(sCooked.c_str(), vCooked.Data(), vCooked.Count()))
        return 0;
    const std::time_t iNow = std::time(nullptr);
    SetTime(s_oRoot.m_sNative + "Ui/" + pName, bSourceNewer ? iNow + 100 : iNow - 100);
    pResource->ResetContent();
    pResource->m_iCookedReads = 0;
    pResource->LoadWithCooking(true); // its findings go to standard error
    // A damaged file never reaches the object file reader.
    if (eState == oECookedFileState::Damaged && pResource->m_iCookedReads != 0)
        std::abort();
    // What was cooked again is whole.
    const bool bRecooked = bRecookable && (eState != oECookedFileState::Whole || bSourceNewer);
    if (bRecooked)
    {
        oCTVector<uint8_t> vAfter;
        if (!oReadFileBytes(sCooked.c_str(), vAfter) ||
            oCheckCookedBytes(vAfter.Data(), vAfter.Count(), nullptr) != oECookedFileState::Whole)
            std::abort();
    }
    pHolder.Release();
    oSResourceManager::Get().ReleaseAllUnused();
    return 0;
}
