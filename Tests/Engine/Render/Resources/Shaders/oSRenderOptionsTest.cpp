/*
 * Checks the list of draws deferred to the main thread and the globally published render settings.
 * A pending draw is a callback with its arguments; threads append them, and ReplayAll calls them
 * in list order and leaves the list empty. Both the list and the published pipeline set are
 * process-wide, so each test leaves them as it found them.
 */
#include "Engine/Render/Resources/Shaders/oCShaderParamSetEx.h"
#include "Engine/Render/Resources/Shaders/oSRenderOptions.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
struct oSReplayLog
{
    std::vector<std::uint32_t> m_vExtras;
    bool m_bAppendOnce = false;
};

// The pass pointer carries the log, and the extra value identifies the record.
void ReplayRecord(void* a_pPass, void*, std::uint32_t a_uExtra)
{
    oSReplayLog* pLog = static_cast<oSReplayLog*>(a_pPass);
    pLog->m_vExtras.push_back(a_uExtra);
    // The flag is cleared before appending; otherwise record 999 would append itself again and the
    // replay would not end.
    if (pLog->m_bAppendOnce)
    {
        // A draw replayed on the main thread may defer another one.
        pLog->m_bAppendOnce = false;
        oSPendingDrawList::Get().Append({&ReplayRecord, pLog, nullptr, 999});
    }
}
} // namespace

TEST(oSPendingDrawList, ReplaysInListOrderAndEmpties)
{
    oSReplayLog oLog;
    oLog.m_bAppendOnce = true;
    oSPendingDrawList& rList = oSPendingDrawList::Get();
    for (std::uint32_t i = 0; i < 3; ++i)
        rList.Append({&ReplayRecord, &oLog, nullptr, i});
    // Record 0 appends 999 behind 1 and 2, and the same call replays it, so the loop must cope
    // with a list that grows.
    rList.ReplayAll();
    EXPECT_EQ((std::vector<std::uint32_t>{0, 1, 2, 999}), oLog.m_vExtras);
    EXPECT_EQ(0u, rList.GetCount());
}

// Workers append while others do too; the main thread replays once they are
// through (run under ThreadSanitizer by tools/tsan.sh).
TEST(oSPendingDrawList, WorkersAppendConcurrently)
{
    constexpr std::uint32_t kPerWorker = 200;
    // Has no lock: workers merely store its address, and it is written during the replay, after
    // they are joined.
    oSReplayLog oLog;
    std::atomic<std::uint32_t> uReady{0};
    std::atomic<bool> bGo{false};
    std::vector<std::thread> vWorkers;
    for (std::uint32_t w = 0; w < 3; ++w)
        vWorkers.emplace_back(
            [&, w]
            {
                uReady.fetch_add(1);
                while (!bGo.load())
                    std::this_thread::yield();
                for (std::uint32_t i = 0; i < kPerWorker; ++i)
                    oSPendingDrawList::Get().Append({&ReplayRecord, &oLog, nullptr, w * 1000 + i});
            });
    while (uReady.load() < 3)
        std::this_thread::yield();
    bGo.store(true);
    for (std::thread& rWorker : vWorkers)
        rWorker.join();
    EXPECT_EQ(3 * kPerWorker, oSPendingDrawList::Get().GetCount());
    oSPendingDrawList::Get().ReplayAll();
    EXPECT_EQ(3 * kPerWorker, oLog.m_vExtras.size());
}

TEST(oSRenderOptions, DefaultsAndThePublishedPipelineSet)
{
    EXPECT_EQ(1u, oGetRenderOptions().m_uShadowQuality);
    EXPECT_TRUE(oGetRenderOptions().m_bShadows);
    oCShaderParamSetEx oPipeline;
    // Restored at the end, because oPipeline is a local and its address must not stay published.
    oCShaderParamSetEx* pBefore = oGetPublishedPipelineParams();
    oPublishPipelineParams(&oPipeline);
    EXPECT_EQ(&oPipeline, oGetPublishedPipelineParams());
    oPublishPipelineParams(pBefore);
}
