#pragma once

#include "Kernel/Diagnostics/oLiveCounts.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// One line of a run's figures: what the program holds after a game minute.
struct oSQ1RunFigures
{
    std::uint32_t m_uMinute = 0;
    std::uint64_t m_uResidentKb = 0;
    // The script machine's memory in use, and what its last collection kept.
    std::uint64_t m_uScriptBytes = 0;
    std::uint64_t m_uScriptLiveBytes = 0;
    std::int64_t m_aiCounts[std::uint32_t(oELiveCount::Count)] = {};
    std::uint32_t m_uOpenFiles = 0;
    std::uint32_t m_uThreads = 0;
    // The loop's passes begun since the line before, and the frames counted
    // in the last pass that ended (0 before the second pass start).
    std::uint32_t m_uPasses = 0;
    std::uint32_t m_uPassFrames = 0;
    // The real time of the minute's frames without their waits (see
    // oIEngine::GetLastFrameWorkMicroseconds), in milliseconds.
    double m_dFrameMsMedian = 0.0;
    double m_dFrameMsP99 = 0.0;
};

// The line, ending with a newline: "figures minute=<m> rss_kb=<n>
// script_bytes=<n> script_live_bytes=<n>", each live count as
// "<name>=<n>" in the order of oELiveCount, then "open_files=<n>
// threads=<n> passes=<n> pass_frames=<n> frame_ms_median=<x> frame_ms_p99=<x>"
// (milliseconds with two decimals). Fields are separated by one space; names never change, so
// tools read a field by its name.
std::string oFormatQ1RunFigures(const oSQ1RunFigures& a_rFigures);

// The median and the 99th percentile (nearest rank) of a_rvMs; both 0 when
// it is empty. a_rvMs is reordered.
void oQ1FramePercentiles(std::vector<double>& a_rvMs, double& a_rdMedian, double& a_rdP99);

// Writes a run's figures to a file, a line each game minute: the driver
// tells it of every frame drawn outside a load with the engine's game time
// and the last frame's work time, and it samples the process (resident
// memory, open files, threads: oPlatformReadOwnFigures), the script
// machine and the live counts at each minute the game time passes. Every
// line is flushed at once, so a run that is stopped keeps what it wrote.
//
// A run that loops its keys samples at the loop's pass starts instead
// (TakeAtPassStarts, OnPassStart), since its passes do not last a game
// minute each and figures sampled at a minute would fall anywhere in a pass
// (between two levels, say): a minute's line, still written when the minute
// passes, holds what the last pass start before it sampled (the minute
// itself before the first pass), so every line stands at the same point of
// the loop, and it counts the passes begun since the line before; a minute
// no pass began in (a pass longer than a minute, or a loop that is stuck)
// repeats the last pass start's figures with no pass counted.
// Main thread only.
class oCQ1RunFigures
{
public:
    oCQ1RunFigures() = default;
    ~oCQ1RunFigures();
    oCQ1RunFigures(const oCQ1RunFigures&) = delete;
    oCQ1RunFigures& operator=(const oCQ1RunFigures&) = delete;

    // Creates or empties the file at a_pPath; false with the reason when it
    // cannot be opened for writing (the object then writes nothing).
    bool Open(const char* a_pPath, std::string& a_rsWhy);
    bool IsOpen() const { return m_pFile != nullptr; }
    void Close();

    // One frame: the game time in seconds (not finite or negative: the
    // frame is not counted) and the work of the frame before, in
    // microseconds. True when a line was written.
    bool OnFrame(double a_dGameSeconds, std::int64_t a_iWorkMicroseconds);
    std::uint32_t GetLinesWritten() const { return m_uLines; }

    // From now on the figures are sampled at pass starts (kept until Open).
    void TakeAtPassStarts() { m_bAtPassStarts = true; }
    bool TakesAtPassStarts() const { return m_bAtPassStarts; }
    // A pass of the loop begins (the driver: its first step is reached):
    // counted, and sampled when taking at pass starts.
    void OnPassStart();

    // Reads what the process holds now into a_rFigures (all but the minute
    // and the frame times).
    static void Sample(oSQ1RunFigures& a_rFigures);

private:
    std::FILE* m_pFile = nullptr;
    bool m_bAtPassStarts = false;
    // The last pass start's sample, once there was one.
    bool m_bHasPassSample = false;
    oSQ1RunFigures m_oPassSample;
    std::uint32_t m_uPasses = 0;
    // Frames counted since the last pass start, and in the last pass.
    std::uint32_t m_uPassFrameCount = 0;
    std::uint32_t m_uLastPassFrames = 0;
    bool m_bPassBegun = false;
    // The last minute a line was written for, and the lines written.
    std::uint32_t m_uLastMinute = 0;
    std::uint32_t m_uLines = 0;
    std::vector<double> m_vFrameMs;
};
