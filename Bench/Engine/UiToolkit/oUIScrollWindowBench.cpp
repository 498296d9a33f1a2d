// pair: UIScrollWindowOf10kLabels | ImGuiChildOf10kTextRows | <= 2
// A frame of a scrolled list of 10,000 rows: a scroll window of 10,000
// labels drawn (clipped to what shows), its content measured and clamped and
// its bar drawn, as the window does every frame; against Dear ImGui's child
// window of 10,000 text rows laid out, measured and drawn without its list
// clipper. Both scroll by a row each frame. The toolkit's drawer stands for
// a cheap device: it counts the characters and rectangles it is given.
#include "Engine/UiToolkit/oCUILabel.h"
#include "Engine/UiToolkit/oCUIScrollWindow.h"

#include <benchmark/benchmark.h>
#include <imgui.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
constexpr int32_t kiRows = 10000;
constexpr int32_t kiRowHeight = 20;

class oCCountingDrawer : public oIUIDrawer
{
public:
    void ApplyClip() override {}
    void ResetScissor() override {}
    bool IsScissorApplied() const override { return false; }
    void ApplyTransform() override {}
    void ResetTransform() override {}
    float GetScale() const override { return 1.0f; }
    float GetOffsetX() const override { return 0.0f; }
    float GetOffsetY() const override { return 0.0f; }
    void FillRectangle(int32_t, int32_t, int32_t, int32_t, const oCColor&) override { ++m_uShapes; }
    void DrawSkinFrame(uint32_t, int32_t, int32_t, int32_t, int32_t, const oCColor&) override { ++m_uShapes; }
    void DrawTexture(void*, int32_t, int32_t, int32_t, int32_t, const oCColor&) override { ++m_uShapes; }
    void DrawTextureCorners(void*, const float*, int32_t, int32_t, int32_t, int32_t, const oCColor&) override
    {
        ++m_uShapes;
    }
    void DrawLineSegment(int32_t, int32_t, int32_t, int32_t, float, const oCColor&) override { ++m_uShapes; }
    void DrawTextInBox(const char* a_pText, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, const oCColor&,
                       const void*, float, bool, const oIUICharFilter*) override
    {
        m_uCharacters += std::strlen(a_pText);
    }
    uint64_t m_uCharacters = 0;
    uint64_t m_uShapes = 0;
};

void UIScrollWindowOf10kLabels(benchmark::State& a_rState)
{
    oCUIScrollWindow oWindow;
    oWindow.SetSize(400, 300);
    char acText[32];
    for (int32_t i = 0; i < kiRows; ++i)
    {
        std::snprintf(acText, sizeof(acText), "Row %d", i);
        oCUILabel* pLabel = oWindow.AddLabel(acText, false);
        pLabel->SetPosition(0, i * kiRowHeight);
        pLabel->SetSize(370, kiRowHeight);
    }
    oCCountingDrawer oDrawer;
    int32_t iRow = 0;
    for (auto _ : a_rState)
    {
        iRow = (iRow + 1) % 1000;
        oWindow.m_iScrollY = -iRow * kiRowHeight;
        oDrawer.m_aiClipRect[2] = 400;
        oDrawer.m_aiClipRect[3] = 300;
        oWindow.Render(oDrawer);
        benchmark::DoNotOptimize(oWindow.m_oScrollArea.m_iContentHeight);
    }
    benchmark::DoNotOptimize(oDrawer.m_uCharacters + oDrawer.m_uShapes);
    a_rState.SetItemsProcessed(a_rState.iterations() * kiRows);
}
BENCHMARK(UIScrollWindowOf10kLabels)->Unit(benchmark::kMicrosecond);

void ImGuiChildOf10kTextRows(benchmark::State& a_rState)
{
    ImGuiContext* pContext = ImGui::CreateContext();
    ImGuiIO& rIo = ImGui::GetIO();
    rIo.DisplaySize = ImVec2(800.0f, 600.0f);
    rIo.IniFilename = nullptr;
    unsigned char* pPixels = nullptr;
    int iWidth = 0, iHeight = 0;
    rIo.Fonts->GetTexDataAsRGBA32(&pPixels, &iWidth, &iHeight);
    // The texts made once, as the labels hold theirs.
    std::vector<std::string> vTexts(kiRows);
    for (int32_t i = 0; i < kiRows; ++i)
        vTexts[size_t(i)] = "Row " + std::to_string(i);
    int32_t iRow = 0;
    for (auto _ : a_rState)
    {
        iRow = (iRow + 1) % 1000;
        rIo.DeltaTime = 1.0f / 60.0f;
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
        ImGui::SetNextWindowSize(ImVec2(420.0f, 320.0f));
        ImGui::Begin("List", nullptr, ImGuiWindowFlags_NoDecoration);
        ImGui::BeginChild("Rows", ImVec2(400.0f, 300.0f));
        ImGui::SetScrollY(float(iRow) * ImGui::GetTextLineHeightWithSpacing());
        for (const std::string& rText : vTexts)
            ImGui::TextUnformatted(rText.c_str(), rText.c_str() + rText.size());
        ImGui::EndChild();
        ImGui::End();
        ImGui::Render();
        benchmark::DoNotOptimize(ImGui::GetDrawData()->TotalVtxCount);
    }
    ImGui::DestroyContext(pContext);
    a_rState.SetItemsProcessed(a_rState.iterations() * kiRows);
}
BENCHMARK(ImGuiChildOf10kTextRows)->Unit(benchmark::kMicrosecond);
} // namespace
