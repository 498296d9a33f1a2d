// One frame of 200 event categories, each with five applied mix entries of
// spread priorities: every category picks its top entry, ramps its volume
// and sets its bus's pause and volume. Beside it the same frame with the
// top chosen by a std::priority_queue of (priority, earlier application)
// and the same ramp and bus calls.
// pair: BM_CategoryFrameUpdate | BM_PriorityQueueFrameUpdate | <= 1.5

#include "oAudioBenchModule.h"

#include "Common/Files/oResourceRoot.h"
#include "Common/Files/oSArchiveEntry.h"
#include "Engine/Audio/Objects/oCFModEventCategory.h"
#include "Engine/Audio/Objects/oCFModEventMix.h"
#include "Engine/Audio/oCFModEventProject.h"
#include "Platform/Audio/oAudioBankFile.h"
#include "Platform/Audio/oCAudioStudioSystem.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <queue>
#include <string>
#include <utility>
#include <vector>

namespace
{
constexpr int kiBenchCategories = 200;
constexpr int kiBenchMixesEach = 5;
constexpr float kfBenchFrame = 1.0f / 60.0f;

// The module, a bank set of 200 buses, the categories on them and five
// mixes for each, applied; made once.
struct oSCategoryBench
{
    oCFModEventProject* m_pSet = nullptr;
    oSArchiveEntry m_oEntry;
    std::vector<std::unique_ptr<oCFModEventCategoryGo>> m_vpCategories;
    std::vector<std::unique_ptr<oCFModEventMixGo>> m_vpMixes;

    oSCategoryBench()
    {
        static oSCommandLine s_oLine;
        static const char* s_apArgs[1] = {"Korvel"};
        s_oLine.Set(1, s_apArgs);
        const std::string sRoot = "/tmp/korvel-bench-categories-" + std::to_string(::getpid()) + "/";
        std::filesystem::create_directories(sRoot + "Audio");
        oGetResourceRootPath() = oSStringRef(sRoot.c_str());
        oAudioBenchStartModule(sRoot, s_oLine, true);
        oSAudioBank oBank;
        for (int i = 0; i < kiBenchCategories; ++i)
            oBank.m_asBuses.push_back("bus:/C" + std::to_string(i));
        std::ofstream(sRoot + "Audio/Buses.bank") << oWriteAudioBank(oBank);
        std::ofstream(sRoot + "Audio/Buses.bankset") << "[BANKSET]\nB=Buses.bank\n";
        m_oEntry.m_sSourcePath = (sRoot + "Audio/Buses.bankset").c_str();
        m_pSet = static_cast<oCFModEventProject*>(oGetFModEventProjectLibrary().AllocResource());
        m_pSet->m_pEntry = &m_oEntry;
        if (m_pSet->ReadFile(m_pSet->GetFilePath()) != oCFModEventProject::oERead::Read)
            std::abort();
        uint32_t uState = 12345u;
        for (int i = 0; i < kiBenchCategories; ++i)
        {
            auto pCategory = std::make_unique<oCFModEventCategoryGo>();
            pCategory->m_oCategory.m_sName.AssignCStr(std::string("C").append(std::to_string(i)).c_str());
            if (!pCategory->m_oCategory.ResolveBus())
                std::abort();
            for (int j = 0; j < kiBenchMixesEach; ++j)
            {
                uState = uState * 1664525u + 1013904223u;
                auto pMix = std::make_unique<oCFModEventMixGo>();
                pMix->m_uPriority = 1 + (uState >> 24) % 8; // ties happen
                oCFModEventMixSetup* pEntry = pMix->AddEntry();
                pEntry->m_oSetup.m_fVolume = static_cast<float>((uState >> 8) & 0xFF) / 255.0f;
                pEntry->m_oSetup.m_bPause = (uState & 0x100) != 0;
                pCategory->AddApplied(pEntry);
                m_vpMixes.push_back(std::move(pMix));
            }
            m_vpCategories.push_back(std::move(pCategory));
        }
    }
};

oSCategoryBench& oCategoryBench()
{
    static oSCategoryBench s_oBench;
    return s_oBench;
}

void BM_CategoryFrameUpdate(benchmark::State& a_rState)
{
    oSCategoryBench& r = oCategoryBench();
    float fTotal = 0.0f;
    for (auto _ : a_rState)
    {
        fTotal += kfBenchFrame;
        const oSTime oTime{kfBenchFrame, fTotal};
        for (const auto& pCategory : r.m_vpCategories)
            pCategory->_GameUpdate(oTime);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CategoryFrameUpdate)->Unit(benchmark::kMicrosecond);

// A priority queue whose storage is reused from one category to the next.
struct oSBenchQueue : std::priority_queue<std::pair<uint32_t, int32_t>>
{
    void Clear() { c.clear(); }
};

// The same frame: the top entry from a priority queue of (priority, minus
// the index of application), then the ramp and the two bus calls.
void BM_PriorityQueueFrameUpdate(benchmark::State& a_rState)
{
    oSCategoryBench& r = oCategoryBench();
    std::vector<float> vfVolumes(r.m_vpCategories.size(), 1.0f);
    oSBenchQueue oQueue;
    for (auto _ : a_rState)
    {
        for (size_t i = 0; i < r.m_vpCategories.size(); ++i)
        {
            const oCFModEventCategoryGo& rCategory = *r.m_vpCategories[i];
            oCAudioBus* pBus = rCategory.m_oCategory.GetBus();
            const oCTVector<oCFModEventMixSetup*>& rvApplied = rCategory.GetApplied();
            oQueue.Clear();
            for (uint32_t j = 0; j < rvApplied.Count(); ++j)
                oQueue.push({rvApplied[j]->GetMix()->m_uPriority, -static_cast<int32_t>(j)});
            const oCFModEventCategorySetup& rTop = rvApplied[static_cast<uint32_t>(-oQueue.top().second)]->m_oSetup;
            float& rfVolume = vfVolumes[i];
            if (rTop.m_fVolume > rfVolume)
                rfVolume = std::min(rTop.m_fVolume, rfVolume + rCategory.m_fVolumeUpSpeed * kfBenchFrame);
            else
                rfVolume = std::max(rTop.m_fVolume, rfVolume - rCategory.m_fVolumeDownSpeed * kfBenchFrame);
            rfVolume = std::clamp(rfVolume, 0.0f, 1.0f);
            pBus->SetPaused(rTop.m_bPause);
            pBus->SetVolume(rfVolume);
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PriorityQueueFrameUpdate)->Unit(benchmark::kMicrosecond);
} // namespace
