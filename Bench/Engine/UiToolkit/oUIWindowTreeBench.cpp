// pair: UIWindowTreeRelayoutAndHitTest10k | ImGuiGridFrame | <= 2 -- the same count of hit tests as ImGui's items
// pair: UIWindowTreeRelayoutAndHitTest | ImGuiGridFrame | <= 2 | apart -- ten times ImGui's hit tests, at random points: about 12 ns a hit test, the same when the points stay on 300 of the windows (so not the cache misses on the windows reached): three calls down the tree, two of them grid look-ups with a virtual HitTest on the child found (FindChildAt 72%, HitTest 13%, FindWindowAt 10%)
// Relayout of a 10,000-window tree after a root resize, then 10,000 hit
// tests (or 100,000), against Dear ImGui laying out and hit-testing the same
// 10,000 items (a 100 by 100 grid of 10-pixel cells) in one frame. ImGui
// tests each of its 10,000 items once against the one mouse position, in
// the order it lays them out; the tree answers 10,000 (or 100,000) points
// spread at random, each a walk down two levels of the tree.
#include "Engine/UiToolkit/oCUIWindow.h"
#include "Engine/UiToolkit/oUILayouters.h"

#include <benchmark/benchmark.h>
#include <imgui.h>

#include <cstdint>
#include <random>
#include <vector>

namespace
{
constexpr int32_t kiCells = 100; // per row and per column

// A column of 100 rows of 100 equal cells.
struct oSUITreeBenchGrid
{
    oSUITreeBenchGrid()
    {
        m_oRoot.SetLayouter(&oGetUILayouters().m_oVertMini);
        m_oRoot.SuspendLayout();
        for (int32_t iRow = 0; iRow < kiCells; ++iRow)
        {
            oCUIWindow* pRow = new oCUIWindow;
            pRow->SetLayouter(&oGetUILayouters().m_oHorzEqual);
            pRow->SetSize(10 * kiCells, 10);
            pRow->SuspendLayout();
            for (int32_t iCell = 0; iCell < kiCells; ++iCell)
            {
                oCUIWindow* pCell = new oCUIWindow;
                pCell->SetSize(10, 10);
                pRow->AddChild(pCell);
            }
            m_oRoot.AddChild(pRow);
        }
        for (oCUIWindow* pRow : m_oRoot.GetChildren())
            pRow->ResumeLayout();
        m_oRoot.SetSize(10 * kiCells, 10 * kiCells);
        m_oRoot.ResumeLayout();
    }
    oCUIWindow m_oRoot;
};

void RelayoutAndHitTest(benchmark::State& a_rState, size_t a_uPoints)
{
    oSUITreeBenchGrid oGrid;
    std::vector<int32_t> vPoints(2 * a_uPoints);
    std::mt19937 oRandom(7);
    for (int32_t& riValue : vPoints)
        riValue = int32_t(oRandom() % uint32_t(10 * kiCells)) + 1;
    bool bWide = false;
    for (auto _ : a_rState)
    {
        // Alternate between two widths so that every pass relays out.
        bWide = !bWide;
        oGrid.m_oRoot.SetSize(10 * kiCells + (bWide ? 10 : 0), 10 * kiCells);
        uintptr_t uSum = 0;
        for (size_t i = 0; i < vPoints.size(); i += 2)
            uSum += reinterpret_cast<uintptr_t>(oGrid.m_oRoot.FindWindowAt(vPoints[i], vPoints[i + 1], false));
        benchmark::DoNotOptimize(uSum);
    }
    a_rState.SetItemsProcessed(a_rState.iterations() * (kiCells * kiCells));
}

void UIWindowTreeRelayoutAndHitTest(benchmark::State& a_rState) { RelayoutAndHitTest(a_rState, 100000); }
BENCHMARK(UIWindowTreeRelayoutAndHitTest)->Unit(benchmark::kMillisecond);

void UIWindowTreeRelayoutAndHitTest10k(benchmark::State& a_rState) { RelayoutAndHitTest(a_rState, 10000); }
BENCHMARK(UIWindowTreeRelayoutAndHitTest10k)->Unit(benchmark::kMillisecond);

// The two halves apart: the relayout alone, and 10,000 hit tests (the count
// of items ImGui tests in its frame).
void UIWindowTreeRelayout(benchmark::State& a_rState)
{
    oSUITreeBenchGrid oGrid;
    bool bWide = false;
    for (auto _ : a_rState)
    {
        bWide = !bWide;
        oGrid.m_oRoot.SetSize(10 * kiCells + (bWide ? 10 : 0), 10 * kiCells);
        benchmark::DoNotOptimize(oGrid.m_oRoot.GetLastChild()->GetLastChild()->m_iX);
    }
    a_rState.SetItemsProcessed(a_rState.iterations() * (kiCells * kiCells));
}
BENCHMARK(UIWindowTreeRelayout)->Unit(benchmark::kMillisecond);

void UIWindowTreeHitTest10k(benchmark::State& a_rState)
{
    oSUITreeBenchGrid oGrid;
    std::vector<int32_t> vPoints(2 * 10000);
    std::mt19937 oRandom(7);
    for (int32_t& riValue : vPoints)
        riValue = int32_t(oRandom() % uint32_t(10 * kiCells)) + 1;
    for (auto _ : a_rState)
    {
        uintptr_t uSum = 0;
        for (size_t i = 0; i < vPoints.size(); i += 2)
            uSum += reinterpret_cast<uintptr_t>(oGrid.m_oRoot.FindWindowAt(vPoints[i], vPoints[i + 1], false));
        benchmark::DoNotOptimize(uSum);
    }
    a_rState.SetItemsProcessed(a_rState.iterations() * 10000);
}
BENCHMARK(UIWindowTreeHitTest10k)->Unit(benchmark::kMillisecond);

void ImGuiGridFrame(benchmark::State& a_rState)
{
    ImGuiContext* pContext = ImGui::CreateContext();
    ImGuiIO& rIo = ImGui::GetIO();
    rIo.DisplaySize = ImVec2(float(10 * kiCells + 40), float(10 * kiCells + 40));
    rIo.IniFilename = nullptr;
    unsigned char* pPixels = nullptr;
    int iWidth = 0, iHeight = 0;
    rIo.Fonts->GetTexDataAsRGBA32(&pPixels, &iWidth, &iHeight);
    rIo.MousePos = ImVec2(333.0f, 517.0f);
    bool bWide = false;
    for (auto _ : a_rState)
    {
        bWide = !bWide;
        rIo.DeltaTime = 1.0f / 60.0f;
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
        ImGui::SetNextWindowSize(ImVec2(float(10 * kiCells + (bWide ? 30 : 20)), float(10 * kiCells + 30)));
        ImGui::Begin("Grid", nullptr, ImGuiWindowFlags_NoDecoration);
        ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0.0f, 0.0f));
        int iHovered = 0;
        for (int32_t iRow = 0; iRow < kiCells; ++iRow)
            for (int32_t iCell = 0; iCell < kiCells; ++iCell)
            {
                if (iCell != 0)
                    ImGui::SameLine();
                ImGui::PushID(iRow * kiCells + iCell);
                ImGui::InvisibleButton("c", ImVec2(10.0f, 10.0f));
                iHovered += ImGui::IsItemHovered() ? 1 : 0;
                ImGui::PopID();
            }
        ImGui::PopStyleVar();
        ImGui::End();
        ImGui::Render();
        benchmark::DoNotOptimize(iHovered);
    }
    ImGui::DestroyContext(pContext);
    a_rState.SetItemsProcessed(a_rState.iterations() * (kiCells * kiCells));
}
BENCHMARK(ImGuiGridFrame)->Unit(benchmark::kMillisecond);
} // namespace
