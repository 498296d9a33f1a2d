// Loading one resource from its cooked file, the file checked first (its
// seal, its time against the source's: oIResource::LoadWithCooking), against
// the load alone (LoadCooked on the same path, as the load was before the
// check). The resource is a small class of this benchmark with an empty
// object: the smallest cooked file, where the check's share is largest.
// pair: BM_CookedFile_CheckedLoad | BM_CookedFile_Load | <= 1.05 -- checking a cooked file before it is used; 1.09 (1.09..1.14, load 11-14; 11 us a checked load: system calls 6%, link_path_walk 5%, fstatat 3-4%, flock 2%, CollapseSystemPath 2%); 1.00-1.06 before (0.91..1.12 from run to run, 1.25 before that) with as many system calls as the load alone (the cooked file read unbuffered, the source's status in one look-up): what the check adds is the source's path walk (link_path_walk 3.1% against 1.8%), its path made native and the seal's CRC (1%)
#include "Common/Files/oObjectLoadSave.h"
#include "Common/Files/oResourceRoot.h"
#include "Kernel/Process/oSCommandLine.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Kernel/Threads/oThread.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Engine/Resources/oCookedFileSeal.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Resources/oIResource.h"
#include "Engine/Resources/oSArchiveManager.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>

class oCCookedBenchResource : public oIResource
{
    oMETA_CLASS_DECLARE(oCCookedBenchResource);

public:
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass*) {}
    bool UsesCooking() const override { return true; }
};
oMETA_CLASS_DEFINE_CONCRETE(oCCookedBenchResource, 0x7E57B001u, oIResource, oEMetaRoute::Virtual)

namespace
{
oCTLibrary<oCCookedBenchResource> s_oBenchLibrary;

// A root with the archive Ui holding "Panel.ot" and its sealed cooked file.
struct oSCookedBenchRoot
{
    std::string m_sNative;
    std::string m_sEngine;
    oCString m_sCooked;
    oCTResourcePtr<oIResource> m_pHolder;

    bool Start()
    {
        std::string sTemplate = (std::filesystem::temp_directory_path() / "korvel-cooked-bench-XXXXXX").string();
        m_sNative = std::string(::mkdtemp(sTemplate.data())) + "/";
        m_sEngine = m_sNative;
        for (char& c : m_sEngine)
            if (c == '/')
                c = '\\';
        std::filesystem::create_directories(m_sNative + "Ui");
        std::filesystem::create_directories(m_sNative + "_Cooking/Ui");
        oSortInitHooks();
        oRunInitHooks(true);
        oSetMainThreadId(oGetCurrentThreadId());
        oCCookedBenchResource oSource;
        if (!SaveObjectFile(&oSource, oCString(oSStringRef(m_sEngine + "Ui\\Panel.ot")), false))
            return false;
        m_sCooked = oCString(oSStringRef(m_sEngine + "_Cooking\\Ui\\Panel.ot.CookedBenchResource.gen"));
        if (!oSaveCookedObjectFile(&oSource, m_sCooked))
            return false;
        oGetResourceRootPath() = oSStringRef(m_sEngine);
        const char* apNone[] = {"bench"};
        const char* apMode[] = {"bench", "-usenocache", "-UseNoCookEntries"};
        oSCommandLine oNone, oMode;
        oNone.Set(1, apNone);
        oMode.Set(3, apMode);
        oSArchiveManager& rManager = oSArchiveManager::Get();
        rManager.InitWithFolders(oSStringRef(m_sEngine), oSStringRef(m_sEngine), oSStringRef(""), oNone);
        rManager.ChooseCookingMode(oSStringRef(), oMode);
        rManager.LoadArchives(oSStringRef(m_sEngine));
        oSResourceManager::Get().Start();
        std::uint32_t uFlags = oRESOURCE_CREATE_API_OBJECT;
        const oCResourceRef oRef(oSStringRef("Ui"), oSStringRef("Panel.ot"),
                                 oCCookedBenchResource::GetStaticMetaClass());
        oCResourceRef::Resolve(oRef, oCCookedBenchResource::GetStaticMetaClass(), m_pHolder, &uFlags);
        return m_pHolder.Get() != nullptr && !m_pHolder.Get()->m_bDefaultContent;
    }
    void Stop()
    {
        m_pHolder.Release();
        oSResourceManager::Get().ReleaseEverything();
        oSArchiveManager::Get().Shutdown();
        std::error_code oError;
        std::filesystem::remove_all(m_sNative, oError);
    }
};

void CookedFileRun(benchmark::State& a_rState, bool a_bChecked)
{
    oSCookedBenchRoot oRoot;
    if (!oRoot.Start())
    {
        a_rState.SkipWithError("the cooked file does not load");
        oRoot.Stop();
        return;
    }
    oIResource* pResource = oRoot.m_pHolder.Get();
    for (auto _ : a_rState)
    {
        pResource->ResetContent();
        bool bLoaded = false;
        if (a_bChecked)
            bLoaded = pResource->LoadWithCooking(true);
        else
        {
            oCString sCooked;
            pResource->m_pEntry->GetCookedPath(pResource->GetMetaClass(), oSStringRef(".gen"),
                                               oSStringRef("_Cooking"), sCooked);
            bLoaded = pResource->LoadCooked(sCooked);
        }
        if (!bLoaded)
        {
            a_rState.SkipWithError("the cooked file was refused");
            break;
        }
    }
    oRoot.Stop();
}

void BM_CookedFile_CheckedLoad(benchmark::State& a_rState)
{
    CookedFileRun(a_rState, true);
}
BENCHMARK(BM_CookedFile_CheckedLoad)->Unit(benchmark::kMicrosecond)->UseRealTime();
void BM_CookedFile_Load(benchmark::State& a_rState)
{
    CookedFileRun(a_rState, false);
}
BENCHMARK(BM_CookedFile_Load)->Unit(benchmark::kMicrosecond)->UseRealTime();
} // namespace
