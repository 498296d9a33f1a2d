// pair: InputDisplays300 | ImGuiInputPrompts300 | <= 1.5 -- 1.5x on one run: the key-binding table finds each action by comparing names (memcmp 69%, Find 12%)
// A frame of 300 input displays: each looks its action's bindings up in the
// key-binding table, lays out its cells and draws them into a recording 2D
// drawer (every image and text kept as a command, as a 2D module queues
// them); against Dear ImGui adding the same images (AddImageQuad) and texts
// (AddText, measured with CalcTextSize for the fitted labels) to its draw
// list. The displays cycle through one, two, three and four bindings,
// half of them pictures and half key caps with labels.
#include "Engine/Input/oCInputKeyBindingTable.h"
#include "Engine/Input/oInputKeys.h"
#include "Engine/Ui/oCUIGameInputDisplay.h"
#include "Engine/UiToolkit/oUiTextMeasure.h"

#include <benchmark/benchmark.h>
#include <imgui.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace
{
constexpr uint32_t kuDisplays = 300;

struct oSDrawCommand
{
    void* m_pTexture = nullptr;
    const char* m_pText = nullptr;
    float m_afCorners[8] = {};
    int32_t m_aiRect[4] = {};
    oCColor m_oColor;
    float m_fScale = 1.0f;
};

// Keeps every command of the frame, as a 2D module's queue does.
class oCRecordingDrawer : public oIUIDrawer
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
    void FillRectangle(int32_t, int32_t, int32_t, int32_t, const oCColor&) override {}
    void DrawSkinFrame(uint32_t, int32_t, int32_t, int32_t, int32_t, const oCColor&) override {}
    void DrawTexture(void*, int32_t, int32_t, int32_t, int32_t, const oCColor&) override {}
    void DrawLineSegment(int32_t, int32_t, int32_t, int32_t, float, const oCColor&) override {}
    void DrawTextureCorners(void* a_pTexture, const float a_afCorners[8], int32_t a_iX, int32_t a_iY, int32_t a_iWidth,
                            int32_t a_iHeight, const oCColor& a_rColor) override
    {
        oSDrawCommand& rCommand = m_vCommands.emplace_back();
        rCommand.m_pTexture = a_pTexture;
        std::memcpy(rCommand.m_afCorners, a_afCorners, sizeof(rCommand.m_afCorners));
        rCommand.m_aiRect[0] = a_iX;
        rCommand.m_aiRect[1] = a_iY;
        rCommand.m_aiRect[2] = a_iWidth;
        rCommand.m_aiRect[3] = a_iHeight;
        rCommand.m_oColor = a_rColor;
    }
    void DrawTextInBox(const char* a_pText, int32_t a_iX, int32_t a_iY, int32_t a_iWidth, int32_t a_iHeight, int32_t,
                       int32_t, const oCColor& a_rColor, const void*, float a_fScale, bool,
                       const oIUICharFilter*) override
    {
        oSDrawCommand& rCommand = m_vCommands.emplace_back();
        rCommand.m_pText = a_pText;
        rCommand.m_aiRect[0] = a_iX;
        rCommand.m_aiRect[1] = a_iY;
        rCommand.m_aiRect[2] = a_iWidth;
        rCommand.m_aiRect[3] = a_iHeight;
        rCommand.m_oColor = a_rColor;
        rCommand.m_fScale = a_fScale;
    }
    std::vector<oSDrawCommand> m_vCommands;
};

// Labels measured as ImGui's default font would: 7 pixels a character by 13.
bool BenchMeasure(const void*, const char* a_pText, float a_fScale, const oIUICharFilter*, float& a_rfWidth,
                  float& a_rfHeight)
{
    a_rfWidth = 7.0f * float(std::strlen(a_pText)) * a_fScale;
    a_rfHeight = 13.0f * a_fScale;
    return true;
}
float BenchLineHeight(const void*)
{
    return 13.0f;
}

// The action of display i: 1 + i % 4 bindings, keys with pictures (A, B, C,
// D) for even i, key caps with labels (Esc, Spc, Ret, Tab) for odd i.
struct oSBenchAction
{
    std::string m_sName;
    uint16_t m_auKeys[4] = {263, 263, 263, 263};
};

std::vector<oSBenchAction> BenchActions()
{
    std::vector<oSBenchAction> vActions(kuDisplays);
    const uint16_t auPictures[4] = {1, 2, 3, 4}, auCaps[4] = {73, 78, 74, 79};
    for (uint32_t i = 0; i < kuDisplays; ++i)
    {
        vActions[i].m_sName = "Action " + std::to_string(i);
        for (uint32_t uSlot = 0; uSlot <= i % 4; ++uSlot)
            vActions[i].m_auKeys[uSlot] = (i % 2 == 0 ? auPictures : auCaps)[uSlot];
    }
    return vActions;
}

void SetBenchQuad(float (&a_rQuad)[8], float a_fU)
{
    const float afQuad[8] = {a_fU, 0.0f, a_fU + 0.1f, 0.0f, a_fU + 0.1f, 0.1f, a_fU, 0.1f};
    std::memcpy(a_rQuad, afQuad, sizeof(afQuad));
}

void InputDisplays300(benchmark::State& a_rState)
{
    oCInputKeyBindingTable& rTable = oCInputKeyBindingTable::Get();
    rTable.Clear();
    const std::vector<oSBenchAction> vActions = BenchActions();
    for (const oSBenchAction& rAction : vActions)
    {
        oCInputKeyBindingTable::oSEntry oEntry;
        oEntry.m_sName = rAction.m_sName;
        std::memcpy(oEntry.m_auKeyboardKeys, rAction.m_auKeys, sizeof(rAction.m_auKeys));
        rTable.Set(oEntry);
    }
    oCInputKeyBindingTable::oSIconTable oIcons;
    oIcons.m_pAtlas = reinterpret_cast<void*>(1);
    for (uint32_t uCode = 1; uCode <= 4; ++uCode)
        SetBenchQuad(oIcons.m_aafQuads[uCode], 0.1f * float(uCode));
    SetBenchQuad(oIcons.m_aafQuads[oCInputKeyBindingTable::oSIconTable::KeyCap], 0.9f);
    struct oSKeyboardIcons : oCInputKeyBindingTable::oIIconSource
    {
        const oCInputKeyBindingTable::oSIconTable* m_pTable;
        const oCInputKeyBindingTable::oSIconTable* GetKeyboardIconTable() const override { return m_pTable; }
        const oCInputKeyBindingTable::oSIconTable* GetPadIconTable() const override { return nullptr; }
        const oCInputKeyBindingTable::oSIconTable* GetCurrentIconTable() const override { return m_pTable; }
        bool IsKeyboardInUse() const override { return true; }
    } oSource;
    oSource.m_pTable = &oIcons;
    rTable.SetIconSource(&oSource);
    oSUILabelTextCalls oCalls;
    oCalls.m_pfnMeasure = &BenchMeasure;
    oCalls.m_pfnGetLineHeight = &BenchLineHeight;
    oSetUILabelTextCalls(&oCalls);

    oCUIWindow oScreen;
    oScreen.SetSize(1920, 1080);
    std::vector<oCUIGameInputDisplay*> vDisplays;
    for (uint32_t i = 0; i < kuDisplays; ++i)
    {
        auto* pDisplay = oScreen.CreateChild<oCUIGameInputDisplay>();
        pDisplay->SetPosition(int32_t(i % 20) * 96, int32_t(i / 20) * 64);
        pDisplay->SetSize(90, 60);
        pDisplay->m_sActionName.AssignCStr(vActions[i].m_sName.c_str());
        vDisplays.push_back(pDisplay);
    }
    oCRecordingDrawer oDrawer;
    for (auto _ : a_rState)
    {
        oDrawer.m_vCommands.clear();
        for (oCUIGameInputDisplay* pDisplay : vDisplays)
        {
            oDrawer.m_aiOrigin[0] = pDisplay->m_iX;
            oDrawer.m_aiOrigin[1] = pDisplay->m_iY;
            pDisplay->Draw(oDrawer);
        }
        benchmark::DoNotOptimize(oDrawer.m_vCommands.data());
    }
    a_rState.counters["commands"] = double(oDrawer.m_vCommands.size());
    a_rState.SetItemsProcessed(a_rState.iterations() * kuDisplays);
    oSetUILabelTextCalls(nullptr);
    rTable.Clear();
    rTable.SetIconSource(nullptr);
}
BENCHMARK(InputDisplays300)->Unit(benchmark::kMicrosecond);

// The same frame in ImGui's draw list: the bindings looked up by name in a
// table of the same shape, the cells of the same layouts, the pictures as
// image quads and the labels as texts measured and scaled to their cell.
void ImGuiInputPrompts300(benchmark::State& a_rState)
{
    ImGuiContext* pContext = ImGui::CreateContext();
    ImGuiIO& rIo = ImGui::GetIO();
    rIo.DisplaySize = ImVec2(1920.0f, 1080.0f);
    rIo.IniFilename = nullptr;
    unsigned char* pPixels = nullptr;
    int iWidth = 0, iHeight = 0;
    rIo.Fonts->GetTexDataAsRGBA32(&pPixels, &iWidth, &iHeight);
    const std::vector<oSBenchAction> vActions = BenchActions();
    float aafQuads[264][8];
    for (auto& rQuad : aafQuads)
        SetBenchQuad(rQuad, 0.0f);
    for (uint32_t uCode = 1; uCode <= 4; ++uCode)
        SetBenchQuad(aafQuads[uCode], 0.1f * float(uCode));
    SetBenchQuad(aafQuads[263], 0.9f);
    const float afRatios[4] = {1.0f, 0.5f, 0.4f, 0.33f};
    for (auto _ : a_rState)
    {
        rIo.DeltaTime = 1.0f / 60.0f;
        ImGui::NewFrame();
        ImDrawList* pList = ImGui::GetForegroundDrawList();
        ImFont* pFont = ImGui::GetFont();
        for (uint32_t i = 0; i < kuDisplays; ++i)
        {
            // The lookup by name, as the display's.
            const oSBenchAction* pAction = nullptr;
            const std::string sName = "Action " + std::to_string(i);
            for (const oSBenchAction& rAction : vActions)
                if (rAction.m_sName.size() == sName.size() && rAction.m_sName == sName)
                {
                    pAction = &rAction;
                    break;
                }
            const float fLeft = float(i % 20) * 96.0f, fTop = float(i / 20) * 64.0f, fW = 90.0f, fH = 60.0f;
            uint32_t uCount = 0;
            for (uint32_t uSlot = 0; uSlot < 4; ++uSlot)
                if (pAction->m_auKeys[uSlot] != 263)
                    uCount = uSlot + 1;
            const float r = afRatios[uCount - 1];
            const float fCellW = float(int(fW * r)), fCellH = float(int(fH * r));
            for (uint32_t uSlot = 0; uSlot < uCount; ++uSlot)
            {
                const uint16_t uCode = pAction->m_auKeys[uSlot];
                const float fX = fLeft + float(uSlot) * fCellW * 0.5f, fY = fTop + float(int(fCellH * 0.5f));
                const bool bPicture = uCode >= 1 && uCode <= 4;
                const float* pQuad = bPicture ? aafQuads[uCode] : aafQuads[263];
                pList->AddImageQuad(rIo.Fonts->TexID, ImVec2(fX, fY), ImVec2(fX + fCellW, fY),
                                    ImVec2(fX + fCellW, fY + fCellH), ImVec2(fX, fY + fCellH),
                                    ImVec2(pQuad[0], pQuad[1]), ImVec2(pQuad[2], pQuad[3]), ImVec2(pQuad[4], pQuad[5]),
                                    ImVec2(pQuad[6], pQuad[7]), IM_COL32_WHITE);
                if (bPicture)
                    continue;
                const char* pLabel = oGetInputKeyShortName(uCode);
                const ImVec2 v2Size = ImGui::CalcTextSize(pLabel);
                const float fScale = std::min(fCellW / v2Size.x, fCellH / v2Size.y) * 0.6f;
                pList->AddText(pFont, pFont->FontSize * fScale, ImVec2(fX, fY), IM_COL32_BLACK, pLabel);
            }
        }
        ImGui::Render();
        benchmark::DoNotOptimize(ImGui::GetDrawData()->TotalVtxCount);
    }
    ImGui::DestroyContext(pContext);
    a_rState.SetItemsProcessed(a_rState.iterations() * kuDisplays);
}
BENCHMARK(ImGuiInputPrompts300)->Unit(benchmark::kMicrosecond);
} // namespace
