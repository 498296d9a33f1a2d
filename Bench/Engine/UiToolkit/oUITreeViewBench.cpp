// pair: UITreeViewFilterOf100kItems | ImGuiTextFilterOf100kRows | <= 2
// A frame of a filtered tree of 100,000 items: the filter of two words set
// (every item tested, the matching rows counted for the content size) and
// the visible rows of the flat list of matches drawn; against Dear ImGui's
// text filter run over the same 100,000 texts (both words must pass, as in
// the tree) with the matches listed through its list clipper, which draws
// only the rows that show. The toolkit's drawer stands for a cheap device:
// it counts the characters and rectangles it is given.
#include "Engine/UiToolkit/oCUITreeView.h"
#include "Engine/UiToolkit/oIUIDrawer.h"
#include "Engine/UiToolkit/oUiTextMeasure.h"

#include <benchmark/benchmark.h>
#include <imgui.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
constexpr int32_t kiGroups = 1000;
constexpr int32_t kiPerGroup = 99; // with the groups: 100,000 items
// The kind of a node is its index modulo 5, so the five words are spread evenly over the nodes.
// The group rows contain none of them and so never pass both of ImGui's word filters.
const char* const s_apKinds[] = {"mesh", "light", "camera", "sound", "decal"};
// Each entry is a kind and a number with one space between, which the ImGui benchmark splits on.
// Both benchmarks index this array with a literal 4, so that number must follow any change in the
// count of entries.
const char* const s_apFilters[] = {"light 12", "MESH 7", "sound 40", "decal 9"};

// The two counters are never reset, so they add up over every frame of a run. Clipping and
// transforms do nothing, with scale 1 and offset 0, so coordinates reach the drawer unscaled and
// no device state is timed.
class oCTreeCountingDrawer : public oIUIDrawer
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

// The font argument is ignored: every font gets the same line height, so no font has to be loaded.
float TreeBenchLine(const void*)
{
    return 17.0f;
}

// Builds the rows in tree order, each group followed at once by its 99 nodes. The tree benchmark
// reads them back with one running index and relies on that order.
std::vector<std::string> MakeTexts()
{
    std::vector<std::string> vTexts;
    char acText[64];
    for (int32_t g = 0; g < kiGroups; ++g)
    {
        std::snprintf(acText, sizeof(acText), "Group %d", g);
        vTexts.push_back(acText);
        for (int32_t i = 0; i < kiPerGroup; ++i)
        {
            // Node numbers run on across groups: g = 2, i = 3 gives 2 * 99 + 3 = 201, and 201 % 5
            // = 1 makes "Node 201 light". The number word matches anywhere in the digits, so "Node
            // 121 light" passes "light 12", while "Node 12 camera" has the number but not the
            // kind.
            const int32_t iIndex = g * kiPerGroup + i;
            std::snprintf(acText, sizeof(acText), "Node %d %s", iIndex, s_apKinds[iIndex % 5]);
            vTexts.push_back(acText);
        }
    }
    return vTexts;
}

// Building the tree stays outside the timed loop; a timed frame is one filter change and one draw.
// The inner block destroys the tree while the text calls are still installed.
void UITreeViewFilterOf100kItems(benchmark::State& a_rState)
{
    oSUILabelTextCalls oText;
    oText.m_pfnGetLineHeight = &TreeBenchLine;
    // The address of a local is handed over here, so the matching call with nullptr has to come
    // before oText goes out of scope.
    oSetUILabelTextCalls(&oText);
    const std::vector<std::string> vTexts = MakeTexts();
    {
        oCUITreeView oTree;
        oTree.SetSize(400, 300);
        oTree.m_bDrawFrame = false;
        // Layout is held back while the 100,000 items are created and resumed before the first
        // draw.
        oTree.SuspendLayout();
        size_t uText = 0;
        for (int32_t g = 0; g < kiGroups; ++g)
        {
            oSUITreeItem* pGroup = oTree.CreateItem(vTexts[uText++].c_str(), false);
            for (int32_t i = 0; i < kiPerGroup; ++i)
                oTree.CreateItem(pGroup, vTexts[uText++].c_str(), false);
        }
        oTree.ResumeLayout();
        oCTreeCountingDrawer oDrawer;
        // The clip rectangle matches the tree's 400 by 300 size. It is set once, as nothing in
        // this loop changes it.
        oDrawer.m_aiClipRect[2] = 400;
        oDrawer.m_aiClipRect[3] = 300;
        uint32_t uFrame = 0;
        for (auto _ : a_rState)
        {
            // Consecutive frames never use the same filter, so a result kept from the last frame
            // cannot be reused. The cycle survives the counter's wrap, because 2^32 is a multiple
            // of 4.
            oTree.SetFilter(s_apFilters[uFrame++ % 4], 0xFFFFFFFFu);
            oTree.Draw(oDrawer);
            benchmark::DoNotOptimize(oTree.m_iContentHeight);
        }
        benchmark::DoNotOptimize(oDrawer.m_uCharacters + oDrawer.m_uShapes);
    }
    oSetUILabelTextCalls(nullptr);
    // Items are the texts tested, not the rows drawn, so the rates of the two benchmarks compare
    // directly.
    a_rState.SetItemsProcessed(a_rState.iterations() * int64_t(vTexts.size()));
}
BENCHMARK(UITreeViewFilterOf100kItems)->Unit(benchmark::kMicrosecond);

void ImGuiTextFilterOf100kRows(benchmark::State& a_rState)
{
    ImGuiContext* pContext = ImGui::CreateContext();
    ImGuiIO& rIo = ImGui::GetIO();
    rIo.DisplaySize = ImVec2(800.0f, 600.0f);
    // With no ini file name, ImGui neither loads nor saves window settings during the run.
    rIo.IniFilename = nullptr;
    unsigned char* pPixels = nullptr;
    int iWidth = 0, iHeight = 0;
    // Asking for the pixels builds the font atlas, which NewFrame needs and which a renderer
    // backend would otherwise do. The pixels themselves are not used.
    rIo.Fonts->GetTexDataAsRGBA32(&pPixels, &iWidth, &iHeight);
    const std::vector<std::string> vTexts = MakeTexts();
    std::vector<int32_t> viShown;
    // Room for every row, so that a filter with many matches never makes the list grow inside the
    // timed loop.
    viShown.reserve(vTexts.size());
    uint32_t uFrame = 0;
    for (auto _ : a_rState)
    {
        // Dear ImGui's filter takes words separated by commas as
        // alternatives: one filter per word makes both required.
        const std::string sFilter = s_apFilters[uFrame++ % 4];
        // "light 12" has its space at 5 and gives "light" and "12". Without a space, find returns
        // npos, npos + 1 wraps to 0, and both filters would hold the whole string.
        const size_t uSpace = sFilter.find(' ');
        ImGuiTextFilter oFirst(sFilter.substr(0, uSpace).c_str());
        ImGuiTextFilter oSecond(sFilter.substr(uSpace + 1).c_str());
        rIo.DeltaTime = 1.0f / 60.0f;
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0.0f, 0.0f));
        ImGui::SetNextWindowSize(ImVec2(420.0f, 320.0f));
        ImGui::Begin("Tree", nullptr, ImGuiWindowFlags_NoDecoration);
        viShown.clear();
        // All texts are tested each frame, but the second filter runs only on those that pass the
        // first. Matches are kept as indices into vTexts, so no string is copied.
        for (size_t i = 0; i < vTexts.size(); ++i)
        {
            const char* pBegin = vTexts[i].c_str();
            const char* pEnd = pBegin + vTexts[i].size();
            if (oFirst.PassFilter(pBegin, pEnd) && oSecond.PassFilter(pBegin, pEnd))
                viShown.push_back(int32_t(i));
        }
        // The clipper takes rows of equal height and gives the ranges that show; its indices count
        // matches, so viShown turns them back into texts. With no match, Step returns false at
        // once.
        ImGuiListClipper oClipper;
        oClipper.Begin(int(viShown.size()));
        while (oClipper.Step())
            for (int i = oClipper.DisplayStart; i < oClipper.DisplayEnd; ++i)
            {
                const std::string& rText = vTexts[size_t(viShown[size_t(i)])];
                ImGui::TextUnformatted(rText.c_str(), rText.c_str() + rText.size());
            }
        ImGui::End();
        ImGui::Render();
        benchmark::DoNotOptimize(ImGui::GetDrawData()->TotalVtxCount);
    }
    ImGui::DestroyContext(pContext);
    a_rState.SetItemsProcessed(a_rState.iterations() * int64_t(vTexts.size()));
}
BENCHMARK(ImGuiTextFilterOf100kRows)->Unit(benchmark::kMicrosecond);
} // namespace
