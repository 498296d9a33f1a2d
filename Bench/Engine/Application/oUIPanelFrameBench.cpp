// One frame of a 2,000-widget panel through the UI manager (the update list
// with fading windows, a mouse step over the panel, a key into the focus
// bubbling up, and the desktop drawn into a counting drawer that writes the
// skin frames' quads as vertices) against Dear ImGui building the same
// panel of 2,000 buttons (hover, a key read, the frame of each) and
// rendering it into its draw lists.
#include "Engine/Application/oSUIManager.h"
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oUILayouters.h"

#include <benchmark/benchmark.h>
#include <imgui.h>

#include <cstdint>
#include <vector>

namespace
{
// Both benchmarks put a grid of 20 by 100 cells through the same script: the mouse button and key
// 40 flip with the frame's parity while the pointer walks across the panel. On the engine side
// oSPanelBench builds the widget tree once, and its Frame changes the fades, updates, routes the
// input and renders into the drawer, whose vertex list is refilled each time. The ImGui side
// submits its buttons anew every frame. Each reports the vertex count of its last frame and counts
// cells as items.
constexpr int32_t kiPanelRows = 100;
constexpr int32_t kiPanelColumns = 20;
constexpr float kfCell = 24.0f;

// Position, texture coordinates and packed colour, 20 bytes in all, the same as ImGui's default
// vertex.
struct oSPanelVertex
{
    float m_fX, m_fY, m_fU, m_fV;
    uint32_t m_uColor;
};

// Writes each skin frame as its nine quads (four vertices each) and each
// fill as one quad, as a 2D module fills its batch.
class oCCountingUiDrawer : public oIUIDrawer
{
public:
    void ApplyClip() override { ++m_uClips; }
    void ResetScissor() override {}
    bool IsScissorApplied() const override { return m_uClips != 0; }
    void ApplyTransform() override {}
    void ResetTransform() override {}
    // Scale 1 and offset 0 describe an identity transform, in keeping with the empty
    // ApplyTransform.
    float GetScale() const override { return 1.0f; }
    float GetOffsetX() const override { return 0.0f; }
    float GetOffsetY() const override { return 0.0f; }
    void FillRectangle(int32_t a_iX, int32_t a_iY, int32_t a_iWidth, int32_t a_iHeight,
                       const oCColor& a_rColor) override
    {
        Quad(float(a_iX), float(a_iY), float(a_iX + a_iWidth), float(a_iY + a_iHeight), 0.0f, 0.0f, 1.0f, 1.0f,
             Pack(a_rColor));
    }
    // The borders stay 6 wide while the middle stretches: a frame from 10 to 34 is cut at 10, 16,
    // 28 and 34. A frame needs at least 12 in each direction, or its inner edges cross; the cells
    // have 24. One call adds 36 vertices.
    void DrawSkinFrame(uint32_t a_uRow, int32_t a_iLeft, int32_t a_iTop, int32_t a_iRight, int32_t a_iBottom,
                       const oCColor& a_rColor) override
    {
        const float fTop = 43.0f * float(a_uRow);
        const float afX[4] = {float(a_iLeft), float(a_iLeft + 6), float(a_iRight - 6), float(a_iRight)};
        const float afY[4] = {float(a_iTop), float(a_iTop + 6), float(a_iBottom - 6), float(a_iBottom)};
        const float afU[4] = {0.0f, 6.0f / 196.0f, 190.0f / 196.0f, 1.0f};
        const float afV[4] = {fTop, fTop + 6.0f, fTop + 37.0f, fTop + 43.0f};
        const uint32_t uColor = Pack(a_rColor);
        for (uint32_t uRow = 0; uRow < 3; ++uRow)
            for (uint32_t uColumn = 0; uColumn < 3; ++uColumn)
                Quad(afX[uColumn], afY[uRow], afX[uColumn + 1], afY[uRow + 1], afU[uColumn], afV[uRow],
                     afU[uColumn + 1], afV[uRow + 1], uColor);
    }
    // Lines, text and textures add no vertices, so the reported count covers fills and skin frames
    // only.
    void DrawLineSegment(int32_t, int32_t, int32_t, int32_t, float, const oCColor&) override {}
    void DrawTextInBox(const char*, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, const oCColor&,
                       const void*, float, bool, const oIUICharFilter*) override
    {
    }
    void DrawTexture(void*, int32_t, int32_t, int32_t, int32_t, const oCColor&) override {}
    void DrawTextureCorners(void*, const float*, int32_t, int32_t, int32_t, int32_t, const oCColor&) override {}
    // Red lands in the lowest byte and alpha in the highest, so opaque red gives 0xFF0000FF.
    // Fractions are cut off, 0.5 becoming 127. Components must lie within 0 to 1, since a larger
    // one would spill into the next byte.
    static uint32_t Pack(const oCColor& a_rColor)
    {
        return uint32_t(a_rColor.m_fR * 255.0f) | uint32_t(a_rColor.m_fG * 255.0f) << 8 |
               uint32_t(a_rColor.m_fB * 255.0f) << 16 | uint32_t(a_rColor.m_fA * 255.0f) << 24;
    }
    // The corners run round the outline from (X0, Y0), so vertices 0, 1, 2 and 0, 2, 3 form the
    // quad's two triangles.
    void Quad(float a_fX0, float a_fY0, float a_fX1, float a_fY1, float a_fU0, float a_fV0, float a_fU1, float a_fV1,
              uint32_t a_uColor)
    {
        m_vVertices.push_back({a_fX0, a_fY0, a_fU0, a_fV0, a_uColor});
        m_vVertices.push_back({a_fX1, a_fY0, a_fU1, a_fV0, a_uColor});
        m_vVertices.push_back({a_fX1, a_fY1, a_fU1, a_fV1, a_uColor});
        m_vVertices.push_back({a_fX0, a_fY1, a_fU0, a_fV1, a_uColor});
    }

    std::vector<oSPanelVertex> m_vVertices;
    uint32_t m_uClips = 0;
};

// A panel window holding 100 rows of 20 cells that take the mouse and
// focus on click; every 50th cell fades in and out all the time.
struct oSPanelBench
{
    oSPanelBench()
    {
        m_pDesktop = m_oManager.CreateDesktop();
        // This gives 520 by 2440. The panel, placed at 10, 10 with 490 by 2410, ends at 500 and
        // 2420 and so lies wholly inside.
        m_pDesktop->SetSize(int32_t(kfCell) * kiPanelColumns + 40, int32_t(kfCell) * kiPanelRows + 40);
        m_pPanel = m_pDesktop->CreateChild<oCUIWindow>();
        m_pPanel->SetLayouter(&oGetUILayouters().m_oVertMini);
        // Layout is held back until all rows exist and the panel has its position and size;
        // ResumeLayout has to follow.
        m_pPanel->SuspendLayout();
        for (int32_t iRow = 0; iRow < kiPanelRows; ++iRow)
        {
            oCUIWindow* pRow = m_pPanel->CreateChild<oCUIWindow>();
            // Without insets, twenty cells of 24 fill the row's width of 480 exactly.
            pRow->SetInsets(0, 0);
            pRow->SetLayouter(&oGetUILayouters().m_oHorzEqual);
            pRow->SetSize(int32_t(kfCell) * kiPanelColumns, int32_t(kfCell));
            for (int32_t iColumn = 0; iColumn < kiPanelColumns; ++iColumn)
            {
                oCUIWindow* pCell = pRow->CreateChild<oCUIWindow>();
                pCell->SetSize(int32_t(kfCell), int32_t(kfCell));
                pCell->SetFadeDuration(0.5f);
                // Counting cells row by row picks 0, 50, 100 and so on, 40 cells in all; number 50
                // is row 2, column 10.
                if ((iRow * kiPanelColumns + iColumn) % 50 == 0)
                    m_vpFading.push_back(pCell);
            }
        }
        m_pPanel->SetPosition(10, 10);
        m_pPanel->SetSize(int32_t(kfCell) * kiPanelColumns + 10, int32_t(kfCell) * kiPanelRows + 10);
        m_pPanel->ResumeLayout();
        // The last cell of the last row takes the focus, so a key starts at a leaf with its row
        // and the panel above it.
        oCUIWindow::SetFocus(m_pPanel->GetLastChild()->GetLastChild());
    }

    void Frame(uint32_t a_uFrame)
    {
        const bool bOdd = (a_uFrame & 1) != 0;
        // Visibility flips every frame, far quicker than the fade duration of 0.5 s, and is set
        // before Update so that the same frame's update sees it.
        for (oCUIWindow* pCell : m_vpFading)
            pCell->SetVisible(bOdd, false);
        m_oManager.Update(oSTime{1.0f / 60.0f, float(a_uFrame) / 60.0f});
        oSUIMouseState oMouse;
        oMouse.m_aButtons[oSUIMouseState::Left].m_bDown = bOdd;
        oMouse.m_aButtons[oSUIMouseState::Left].m_bPressed = bOdd;
        oMouse.m_aButtons[oSUIMouseState::Left].m_bReleased = !bOdd;
        // The pointer stays within x 100 to 399 and y 400 to 599, inside the panel, and its path
        // repeats after 600 frames.
        m_oManager.RouteMouse(m_pDesktop, 100 + int32_t(a_uFrame % 300), 400 + int32_t(a_uFrame % 200), &oMouse);
        m_oManager.RouteKey(40, bOdd);
        // Clearing keeps the vector's capacity, so later frames can refill it without allocating
        // again.
        m_oDrawer.m_vVertices.clear();
        m_oDrawer.m_aiClipRect[2] = m_pDesktop->m_iWidth;
        m_oDrawer.m_aiClipRect[3] = m_pDesktop->m_iHeight;
        m_pDesktop->Render(m_oDrawer);
    }

    oSUIManager m_oManager;
    oCUIDesktop* m_pDesktop = nullptr;
    oCUIWindow* m_pPanel = nullptr;
    std::vector<oCUIWindow*> m_vpFading;
    oCCountingUiDrawer m_oDrawer;
};

void UIManagerPanelFrame(benchmark::State& a_rState)
{
    oSPanelBench oBench;
    uint32_t uFrame = 0;
    for (auto _ : a_rState)
    {
        oBench.Frame(uFrame++);
        benchmark::DoNotOptimize(oBench.m_oDrawer.m_vVertices.data());
    }
    // Frame clears the list just before drawing, not after, so the last frame's vertices are still
    // there to count.
    a_rState.counters["vertices"] = double(oBench.m_oDrawer.m_vVertices.size());
    a_rState.SetItemsProcessed(a_rState.iterations() * (kiPanelRows * kiPanelColumns));
}
BENCHMARK(UIManagerPanelFrame)->Unit(benchmark::kMicrosecond);

void ImGuiPanelFrame(benchmark::State& a_rState)
{
    ImGuiContext* pContext = ImGui::CreateContext();
    ImGuiIO& rIo = ImGui::GetIO();
    rIo.DisplaySize = ImVec2(kfCell * float(kiPanelColumns) + 40.0f, kfCell * float(kiPanelRows) + 40.0f);
    rIo.IniFilename = nullptr;
    unsigned char* pPixels = nullptr;
    int iWidth = 0, iHeight = 0;
    // The call is made for its side effect of building the font atlas, which must exist before
    // NewFrame; the pixels go unused.
    rIo.Fonts->GetTexDataAsRGBA32(&pPixels, &iWidth, &iHeight);
    // Ties the arrow key to slot 40 of KeysDown, the slot written in the loop.
    rIo.KeyMap[ImGuiKey_DownArrow] = 40;
    uint32_t uFrame = 0;
    int iVertices = 0;
    for (auto _ : a_rState)
    {
        const bool bOdd = (uFrame & 1) != 0;
        rIo.DeltaTime = 1.0f / 60.0f;
        rIo.MousePos = ImVec2(100.0f + float(uFrame % 300), 400.0f + float(uFrame % 200));
        rIo.MouseDown[0] = bOdd;
        rIo.KeysDown[40] = bOdd;
        ++uFrame;
        ImGui::NewFrame();
        // Position and size apply to the next Begin, so they must precede it. At 500 by 2420 the
        // window holds the 480 by 2400 grid with room for the default padding.
        ImGui::SetNextWindowPos(ImVec2(10.0f, 10.0f));
        ImGui::SetNextWindowSize(ImVec2(kfCell * float(kiPanelColumns) + 20.0f, kfCell * float(kiPanelRows) + 20.0f));
        ImGui::Begin("Panel", nullptr, ImGuiWindowFlags_NoDecoration);
        ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(0.0f, 0.0f));
        int iClicked = ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_DownArrow)) ? 1 : 0;
        for (int32_t iRow = 0; iRow < kiPanelRows; ++iRow)
            for (int32_t iColumn = 0; iColumn < kiPanelColumns; ++iColumn)
            {
                if (iColumn != 0)
                    ImGui::SameLine();
                // All buttons share one label, so the pushed cell number is what gives each its
                // own ID. The leading ## keeps the label from being drawn.
                ImGui::PushID(iRow * kiPanelColumns + iColumn);
                iClicked += ImGui::Button("##c", ImVec2(kfCell, kfCell)) ? 1 : 0;
                ImGui::PopID();
            }
        ImGui::PopStyleVar();
        ImGui::End();
        ImGui::Render();
        // The draw data is valid from Render until the next NewFrame, so the count is copied here,
        // well before the context is destroyed.
        iVertices = ImGui::GetDrawData()->TotalVtxCount;
        benchmark::DoNotOptimize(iClicked);
    }
    a_rState.counters["vertices"] = double(iVertices);
    ImGui::DestroyContext(pContext);
    a_rState.SetItemsProcessed(a_rState.iterations() * (kiPanelRows * kiPanelColumns));
}
BENCHMARK(ImGuiPanelFrame)->Unit(benchmark::kMicrosecond);
} // namespace
