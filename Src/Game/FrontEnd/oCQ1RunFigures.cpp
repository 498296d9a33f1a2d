/*
 * Turns what a running program holds into one line of text per game minute, in a file that Open
 * creates. OnFrame collects the frames' work times and, once the game time enters a later minute,
 * fills the figures, adds the percentiles, writes the line and begins a new collection. The
 * figures come from Sample at that moment, or from the copy OnPassStart took when sampling is tied
 * to the loop's passes. Open has to come first: without an open file OnFrame and OnPassStart do
 * nothing.
 */
#include "Game/FrontEnd/oCQ1RunFigures.h"

#include "Engine/Script/oCScriptContext.h"
#include "Platform/Process/oPlatformProcess.h"
#include "Platform/Script/oCScriptVm.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

std::string oFormatQ1RunFigures(const oSQ1RunFigures& a_rFigures)
{
    std::string sLine = "figures minute=" + std::to_string(a_rFigures.m_uMinute) +
                        " rss_kb=" + std::to_string(a_rFigures.m_uResidentKb) +
                        " script_bytes=" + std::to_string(a_rFigures.m_uScriptBytes) +
                        " script_live_bytes=" + std::to_string(a_rFigures.m_uScriptLiveBytes);
    for (std::uint32_t u = 0; u < std::uint32_t(oELiveCount::Count); ++u)
        sLine += std::string(" ") + oLiveCountName(oELiveCount(u)) + "=" + std::to_string(a_rFigures.m_aiCounts[u]);
    sLine += " open_files=" + std::to_string(a_rFigures.m_uOpenFiles) + " threads=" + std::to_string(a_rFigures.m_uThreads) +
             " passes=" + std::to_string(a_rFigures.m_uPasses) + " pass_frames=" + std::to_string(a_rFigures.m_uPassFrames);
    char acTimes[96];
    // An infinite or not-a-number time is written as 0.00, so the field still reads as a number.
    const auto Finite = [](double a_d) { return std::isfinite(a_d) ? a_d : 0.0; };
    std::snprintf(acTimes, sizeof(acTimes), " frame_ms_median=%.2f frame_ms_p99=%.2f\n", Finite(a_rFigures.m_dFrameMsMedian),
                  Finite(a_rFigures.m_dFrameMsP99));
    return sLine + acTimes;
}

void oQ1FramePercentiles(std::vector<double>& a_rvMs, double& a_rdMedian, double& a_rdP99)
{
    a_rdMedian = a_rdP99 = 0.0;
    if (a_rvMs.empty())
        return;
    const std::size_t uCount = a_rvMs.size();
    // Nearest rank: the smallest value at or above the share asked for.
    const auto Rank = [&](std::size_t a_uPercent)
    {
        // Rounded up to a rank counted from 1: of 10 frames the median is rank (500 + 99) / 100 =
        // 5 and the 99th percentile rank (990 + 99) / 100 = 10, the slowest frame.
        const std::size_t uRank = (uCount * a_uPercent + 99) / 100;
        const std::size_t uIndex = uRank == 0 ? 0 : uRank - 1;
        std::nth_element(a_rvMs.begin(), a_rvMs.begin() + std::ptrdiff_t(uIndex), a_rvMs.end());
        return a_rvMs[uIndex];
    };
    a_rdMedian = Rank(50);
    a_rdP99 = Rank(99);
}

oCQ1RunFigures::~oCQ1RunFigures()
{
    Close();
}

bool oCQ1RunFigures::Open(const char* a_pPath, std::string& a_rsWhy)
{
    Close();
    // Sampling at pass starts is switched off here as well, so TakeAtPassStarts has to be called
    // after Open.
    m_uLastMinute = m_uLines = m_uPasses = m_uPassFrameCount = m_uLastPassFrames = 0;
    m_bAtPassStarts = m_bHasPassSample = m_bPassBegun = false;
    m_vFrameMs.clear();
    if (a_pPath == nullptr || *a_pPath == '\0')
    {
        a_rsWhy = "no file named";
        return false;
    }
    m_pFile = std::fopen(a_pPath, "w");
    if (m_pFile == nullptr)
    {
        a_rsWhy = std::string(a_pPath) + " cannot be written: " + std::strerror(errno);
        return false;
    }
    return true;
}

void oCQ1RunFigures::Close()
{
    if (m_pFile != nullptr)
        std::fclose(m_pFile);
    m_pFile = nullptr;
}

// Figures that cannot be read keep the value they had. Both callers here hand in a fresh object,
// so such figures come out as 0.
void oCQ1RunFigures::Sample(oSQ1RunFigures& a_rFigures)
{
    oSPlatformProcessFigures oProcess;
    if (oPlatformReadOwnFigures(oProcess))
    {
        a_rFigures.m_uResidentKb = oProcess.m_uResidentBytes / 1024;
        a_rFigures.m_uOpenFiles = oProcess.m_uOpenFiles;
        a_rFigures.m_uThreads = oProcess.m_uThreads;
    }
    if (const oCScriptVm* pVm = oCScriptContext::GetMachine())
    {
        a_rFigures.m_uScriptBytes = pVm->GetMemoryUsed();
        a_rFigures.m_uScriptLiveBytes = pVm->GetMemoryKept();
    }
    for (std::uint32_t u = 0; u < std::uint32_t(oELiveCount::Count); ++u)
        a_rFigures.m_aiCounts[u] = oLiveCountGet(oELiveCount(u));
}

bool oCQ1RunFigures::OnFrame(double a_dGameSeconds, std::int64_t a_iWorkMicroseconds)
{
    if (m_pFile == nullptr || !std::isfinite(a_dGameSeconds) || a_dGameSeconds < 0.0)
        return false;
    // A frame without a work time stays out of the percentiles but still counts as a frame of the
    // pass.
    if (a_iWorkMicroseconds > 0)
        m_vFrameMs.push_back(double(a_iWorkMicroseconds) / 1000.0);
    if (m_uPassFrameCount < UINT32_MAX)
        ++m_uPassFrameCount;
    // Minutes are counted from 0; a frame that passes several writes one
    // line, for the last.
    const double dMinutes = std::floor(a_dGameSeconds / 60.0);
    // 59.9 s is minute 0 and writes nothing, 60 s writes minute 1, and a jump from there to 185 s
    // writes minute 3 alone. Game time that falls back writes nothing until it passes the last
    // minute written.
    if (dMinutes <= double(m_uLastMinute) || dMinutes >= double(UINT32_MAX))
        return false;
    oSQ1RunFigures oFigures;
    if (m_bAtPassStarts && m_bHasPassSample)
        oFigures = m_oPassSample;
    else
    {
        Sample(oFigures);
        oFigures.m_uPassFrames = m_uLastPassFrames;
    }
    oFigures.m_uMinute = std::uint32_t(dMinutes);
    oFigures.m_uPasses = m_uPasses;
    oQ1FramePercentiles(m_vFrameMs, oFigures.m_dFrameMsMedian, oFigures.m_dFrameMsP99);
    // The times start over, so the next line's percentiles cover only the frames after this one.
    m_vFrameMs.clear();
    m_uPasses = 0;
    const std::string sLine = oFormatQ1RunFigures(oFigures);
    std::fwrite(sLine.data(), 1, sLine.size(), m_pFile);
    std::fflush(m_pFile);
    m_uLastMinute = oFigures.m_uMinute;
    ++m_uLines;
    return true;
}

// With 300 frames before the first start and 120 more up to the second, the first start stores 0
// as the last pass's frames and the second stores 120.
void oCQ1RunFigures::OnPassStart()
{
    if (m_pFile == nullptr)
        return;
    if (m_uPasses < UINT32_MAX)
        ++m_uPasses;
    // The first start ends no pass (what came before it is no pass).
    m_uLastPassFrames = m_bPassBegun ? m_uPassFrameCount : 0;
    m_uPassFrameCount = 0;
    m_bPassBegun = true;
    if (!m_bAtPassStarts)
        return;
    m_oPassSample = oSQ1RunFigures();
    Sample(m_oPassSample);
    m_oPassSample.m_uPassFrames = m_uLastPassFrames;
    m_bHasPassSample = true;
}
