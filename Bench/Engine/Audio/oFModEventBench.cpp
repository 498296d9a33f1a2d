// Localised event lookups: 100,000 FindEvent calls of a bank set whose 64
// voice lines carry the symbol "_LOC_" (French active, so each call replaces
// the symbol and finds the French event), beside std::unordered_map finds of
// the 64 prepared French paths.
// pair: BM_BankSetFindEvent | BM_UnorderedMapFind | <= 2 -- 1.4x on one run: FindEvent's checks of the bank generation and language and its cache map's look-up (50% inline), hashing the path (22%) and comparing it (20%)

#include "oAudioBenchModule.h"

#include "Common/Files/oResourceRoot.h"
#include "Common/Files/oSArchiveEntry.h"
#include "Common/Files/oSIniFile.h"
#include "Kernel/Process/oSCommandLine.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Audio/oCFModEventProject.h"
#include "Engine/Audio/oCFModModule.h"
#include "Engine/Scheduling/oSScheduler.h"
#include "Platform/Audio/oAudioBankFile.h"
#include "Platform/Audio/oAudioOutput.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <fcntl.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace
{
constexpr int kiBenchLines = 64;
constexpr int kiBenchLookups = 100000;

std::string oBenchLine(int a_i, const char* a_pCode)
{
    char ac[64];
    std::snprintf(ac, sizeof ac, "vo/chapter%d/Line%02d_%s_", a_i % 4, a_i, a_pCode);
    return ac;
}

// The module, the bank and the bank set, made once.
struct oSBenchBankSet
{
    oCFModEventProject* m_pSet = nullptr;
    // The set is given a pointer to this entry, so the entry has to live as long as the set does.
    oSArchiveEntry m_oEntry;
    std::vector<std::string> m_vsQueries;   // "vo/.../LineNN_LOC_"
    std::vector<std::string> m_vsPrepared;  // "event:/vo/.../LineNN_FR_"

    oSBenchBankSet()
    {
        static oSCommandLine s_oLine;
        static const char* s_apArgs[1] = {"Korvel"};
        s_oLine.Set(1, s_apArgs);
        // The process id in the path keeps two runs at the same time from writing each other's
        // banks.
        const std::string sRoot = "/tmp/korvel-bench-events-" + std::to_string(::getpid()) + "/";
        std::filesystem::create_directories(sRoot + "Audio");
        oGetResourceRootPath() = oSStringRef(sRoot.c_str());
        oCFModModule* pModule = oAudioBenchStartModule(sRoot, s_oLine, true);
        pModule->AddLanguage(1);
        pModule->SetLanguage(1);
        oSAudioBank oBank;
        for (int i = 0; i < kiBenchLines; ++i)
            for (const char* pCode : {"EN", "FR", "DE"})
            {
                oSAudioBankEvent e;
                e.m_sPath = "event:/" + oBenchLine(i, pCode);
                e.m_oGuid.m_uData1 = static_cast<uint32_t>(oBank.m_aEvents.size() + 1);
                oBank.m_aEvents.push_back(e);
            }
        // Each temporary stream closes at the end of its statement, so both files are complete on
        // disk before ReadFile opens them.
        std::ofstream(sRoot + "Audio/Voices.bank") << oWriteAudioBank(oBank);
        std::ofstream(sRoot + "Audio/Voices.bankset") << "[BANKSET]\nB=Voices.bank\nLOCSYMBOL=_LOC_\n";
        m_oEntry.m_sSourcePath = (sRoot + "Audio/Voices.bankset").c_str();
        m_pSet = static_cast<oCFModEventProject*>(oGetFModEventProjectLibrary().AllocResource());
        // The entry already holds the path here; it is attached before GetFilePath is asked for
        // it.
        m_pSet->m_pEntry = &m_oEntry;
        if (m_pSet->ReadFile(m_pSet->GetFilePath()) != oCFModEventProject::oERead::Read)
            std::abort();
        // Every query is resolved once during setup, which keeps first lookups out of the timed
        // loops and stops the run if the symbol does not lead to an event.
        for (int i = 0; i < kiBenchLines; ++i)
        {
            m_vsQueries.push_back(oBenchLine(i, "LOC"));
            m_vsPrepared.push_back("event:/" + oBenchLine(i, "FR"));
            if (m_pSet->FindEvent(m_vsQueries.back().c_str()) == nullptr)
                std::abort();
        }
    }
};

oSBenchBankSet& oBenchSet()
{
    // Built on the first call and shared by both benchmarks. They call this ahead of their timed
    // loops, so the setup is not measured.
    static oSBenchBankSet s_oSet;
    return s_oSet;
}

void BM_BankSetFindEvent(benchmark::State& a_rState)
{
    oSBenchBankSet& r = oBenchSet();
    // The pointers stay valid because the query strings are not changed after the constructor.
    std::vector<const char*> vpQueries;
    for (const std::string& s : r.m_vsQueries)
        vpQueries.push_back(s.c_str());
    for (auto _ : a_rState)
    {
        // Adding up the addresses uses every result, so the compiler cannot drop a lookup.
        uintptr_t uSum = 0;
        for (int i = 0; i < kiBenchLookups; ++i)
            uSum += reinterpret_cast<uintptr_t>(r.m_pSet->FindEvent(vpQueries[static_cast<size_t>(i % kiBenchLines)]));
        benchmark::DoNotOptimize(uSum);
    }
}
BENCHMARK(BM_BankSetFindEvent)->Unit(benchmark::kMillisecond);

void BM_UnorderedMapFind(benchmark::State& a_rState)
{
    oSBenchBankSet& r = oBenchSet();
    std::unordered_map<std::string, const void*> mEvents;
    for (int i = 0; i < kiBenchLines; ++i)
        mEvents[r.m_vsPrepared[static_cast<size_t>(i)]] = r.m_pSet->FindEvent(r.m_vsQueries[static_cast<size_t>(i)].c_str());
    for (auto _ : a_rState)
    {
        uintptr_t uSum = 0;
        for (int i = 0; i < kiBenchLookups; ++i)
        {
            // No test against end() is needed: the map was filled from these same strings. They
            // are std::string already, so no key is built per lookup.
            auto it = mEvents.find(r.m_vsPrepared[static_cast<size_t>(i % kiBenchLines)]);
            uSum += reinterpret_cast<uintptr_t>(it->second);
        }
        benchmark::DoNotOptimize(uSum);
    }
}
BENCHMARK(BM_UnorderedMapFind)->Unit(benchmark::kMillisecond);
} // namespace
