// pair: ScreenRelayout1000 | ImGuiScreenLayout1000 | <= 1.5 -- 1.4x on one run: the element rectangles (ComputeRect 38%), the window layout (10%) and the layouter (8%)
// A 1,000-element screen (10 panels of 100 elements, each placed by anchor,
// size and pivot fractions of its parent) laid out again at a new
// resolution, against Dear ImGui laying out the same 1,000 widgets: each
// frame computes every widget's rectangle from the same fractions of the
// new resolution and places an item of that size there.
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Ui/Game/oC2dElementDesc.h"
#include "Engine/UiToolkit/oCUIWindow.h"

#include <benchmark/benchmark.h>
#include <imgui.h>

#include <cstdint>

namespace
{
// Each panel counts as one of its own 100 elements, so it gets 99 children: 10 panels and 990
// children make the 1,000.
constexpr int kiPanels = 10;
constexpr int kiPerPanel = 100;

// The placement of element i of a panel and of panel p.
void ElementFractions(int a_i, float& a_rfAnchorX, float& a_rfAnchorY, float& a_rfWidth, float& a_rfHeight)
{
    // Ten columns, filled row by row: element 37 is in column 7, row 3, anchored at (0.68, 0.32).
    // The 0.09 step exceeds the 0.08 width, so neighbours keep a gap.
    a_rfAnchorX = 0.05f + 0.09f * float(a_i % 10);
    a_rfAnchorY = 0.05f + 0.09f * float(a_i / 10);
    a_rfWidth = 0.08f;
    a_rfHeight = 0.07f;
}
void PanelFractions(int a_iPanel, float& a_rfAnchorX, float& a_rfAnchorY, float& a_rfWidth, float& a_rfHeight)
{
    // Five columns by two rows: panel 7 is in column 2, row 1, anchored at (0.5, 0.75).
    a_rfAnchorX = 0.1f + 0.2f * float(a_iPanel % 5);
    a_rfAnchorY = 0.25f + 0.5f * float(a_iPanel / 5);
    a_rfWidth = 0.19f;
    a_rfHeight = 0.45f;
}

struct oSScreenBench
{
    oSScreenBench()
    {
        // The benchmark library may call the benchmark function, and so this constructor, several
        // times; the static keeps the hooks to one run.
        static const bool s_bStarted = [] {
            oSortInitHooks();
            oRunInitHooks(true);
            return true;
        }();
        (void)s_bStarted;
        m_oScreen.SetSize(1280, 720);
        for (int iPanel = 0; iPanel < kiPanels; ++iPanel)
        {
            oC2dElementDesc* pPanel = m_oRoot.AddNewChild(oC2dElementDesc::GetStaticMetaClass());
            PanelFractions(iPanel, pPanel->m_fAnchorX, pPanel->m_fAnchorY, pPanel->m_fWidth, pPanel->m_fHeight);
            for (int i = 0; i < kiPerPanel - 1; ++i)
            {
                oC2dElementDesc* pElement = pPanel->AddNewChild(oC2dElementDesc::GetStaticMetaClass());
                ElementFractions(i, pElement->m_fAnchorX, pElement->m_fAnchorY, pElement->m_fWidth,
                                 pElement->m_fHeight);
            }
        }
        m_oRoot.CreateWindows(&m_oScreen);
        m_oRoot.Relayout(oCIntRect(0, 0, 1280, 720));
    }
    // The windows go while both members still exist, since a destructor's body runs before its
    // members are destroyed.
    ~oSScreenBench() { m_oRoot.DestroyWindows(false); }
    oCUIWindow m_oScreen;
    oC2dElementDesc m_oRoot;
};

void ScreenRelayout1000(benchmark::State& a_rState)
{
    oSScreenBench oBench;
    bool bWide = false;
    for (auto _ : a_rState)
    {
        // Flipping first makes the first pass 1920 x 1080, after the constructor's 1280 x 720, so
        // each pass lays out for a size other than the last one.
        bWide = !bWide;
        const oCIntRect oScreen(0, 0, bWide ? 1920 : 1280, bWide ? 1080 : 720);
        oBench.m_oScreen.SetSize(oScreen.m_i2Size.m_iX, oScreen.m_i2Size.m_iY);
        oBench.m_oRoot.Relayout(oScreen);
        benchmark::DoNotOptimize(oBench.m_oRoot.GetWindow()->GetLastChild()->GetLastChild()->m_iX);
    }
    a_rState.SetItemsProcessed(a_rState.iterations() * (kiPanels * kiPerPanel + 1));
}
BENCHMARK(ScreenRelayout1000)->Unit(benchmark::kMicrosecond);

// Whole pixels as the screens round them (truncate, one more above a half).
float RoundPixel(float a_f)
{
    // The cast cuts towards zero and exactly one half stays down: 2.5 gives 2, 2.6 gives 3. A
    // negative value just loses its fraction, -2.7 giving -2.
    const float fTrunc = float(int(a_f));
    return a_f - fTrunc > 0.5f ? fTrunc + 1.0f : fTrunc;
}

void ImGuiScreenLayout1000(benchmark::State& a_rState)
{
    ImGuiContext* pContext = ImGui::CreateContext();
    ImGuiIO& rIo = ImGui::GetIO();
    rIo.DisplaySize = ImVec2(1920.0f, 1080.0f);
    rIo.IniFilename = nullptr;
    unsigned char* pPixels = nullptr;
    int iWidth = 0, iHeight = 0;
    // With no renderer attached, this call is what builds the font atlas, which must exist before
    // NewFrame; the pixels themselves go unused.
    rIo.Fonts->GetTexDataAsRGBA32(&pPixels, &iWidth, &iHeight);
    bool bWide = false;
    for (auto _ : a_rState)
    {
        bWide = !bWide;
        const float fScreenW = bWide ? 1920.0f : 1280.0f, fScreenH = bWide ? 1080.0f : 720.0f;
        rIo.DeltaTime = 1.0f / 60.0f;
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
        ImGui::SetNextWindowSize(ImVec2(fScreenW, fScreenH));
        ImGui::Begin("Screen", nullptr, ImGuiWindowFlags_NoDecoration);
        float fLast = 0.0f;
        for (int iPanel = 0; iPanel < kiPanels; ++iPanel)
        {
            float fAX, fAY, fW, fH;
            PanelFractions(iPanel, fAX, fAY, fW, fH);
            const float fPanelW = RoundPixel(fScreenW * fW), fPanelH = RoundPixel(fScreenH * fH);
            // The cursor takes a top-left corner, so half the rounded size comes off the anchor:
            // panel 0 at height 720 is 324 high and starts at 180 - 162 = 18.
            ImGui::SetCursorPos(ImVec2(RoundPixel(fAX * fScreenW - 0.5f * fPanelW),
                                       RoundPixel(fAY * fScreenH - 0.5f * fPanelH)));
            // Ten children share the name "Panel"; without the pushed index they would be one
            // window.
            ImGui::PushID(iPanel);
            ImGui::BeginChild("Panel", ImVec2(fPanelW, fPanelH), false, ImGuiWindowFlags_NoDecoration);
            for (int i = 0; i < kiPerPanel - 1; ++i)
            {
                // This overwrites the panel's fractions, which are spent by now: its size lives on
                // in fPanelW and fPanelH.
                ElementFractions(i, fAX, fAY, fW, fH);
                const float fItemW = RoundPixel(fPanelW * fW), fItemH = RoundPixel(fPanelH * fH);
                ImGui::SetCursorPos(ImVec2(RoundPixel(fAX * fPanelW - 0.5f * fItemW),
                                           RoundPixel(fAY * fPanelH - 0.5f * fItemH)));
                ImGui::PushID(i);
                ImGui::InvisibleButton("e", ImVec2(fItemW, fItemH));
                ImGui::PopID();
                fLast = ImGui::GetItemRectMin().x;
            }
            // EndChild comes before PopID because the panel's ID was pushed on the parent window's
            // stack.
            ImGui::EndChild();
            ImGui::PopID();
        }
        ImGui::End();
        ImGui::Render();
        benchmark::DoNotOptimize(fLast);
    }
    ImGui::DestroyContext(pContext);
    // The extra one is the screen window itself, matching the root counted in the other benchmark.
    a_rState.SetItemsProcessed(a_rState.iterations() * (kiPanels * kiPerPanel + 1));
}
BENCHMARK(ImGuiScreenLayout1000)->Unit(benchmark::kMicrosecond);
} // namespace
