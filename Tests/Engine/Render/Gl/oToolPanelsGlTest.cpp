#include "Engine/Ui/oCUICommandBar.h"
#include "Engine/Ui/oCUICommandBarWnd.h"
#include "Engine/Ui/oCUIMemStatWindow.h"
#include "Engine/Ui/oCUIPerformanceWindow.h"
#include "Engine/Ui/oCUiSlotCommand.h"
#include "Engine/UiToolkit/oCUICheckBox.h"
#include "Engine/UiToolkit/oCUI2DBoard.h"
#include "Engine/UiToolkit/oCUIDeferredRenderWindow.h"
#include "Engine/UiToolkit/oCUIDockTabWindow.h"
#include "Engine/UiToolkit/oCUIEngineSettingsWindow.h"
#include "Engine/UiToolkit/oCUIOpenCloseWindow.h"
#include "Engine/UiToolkit/oCUISizeableWindow.h"
#include "Engine/UiToolkit/oCUISplitterWindow.h"

#include "oUiGlPassTestSupport.h"

#include <cstdio>
#include <map>
#include <string>

// The tool panels drawn by the UI pass into a real window and read back:
// what each draws of its own (strips, grips, headers) lands where its
// layout puts it.
namespace
{
std::map<std::string, oCTexture*>* s_pTextures = nullptr;

void* PanelFindTexture(const char* a_pPath)
{
    auto it = s_pTextures->find(a_pPath);
    return it == s_pTextures->end() ? nullptr : it->second;
}
bool PanelTextureSize(const void* a_pTexture, int32_t& a_riWidth, int32_t& a_riHeight)
{
    const oCTexture* pTexture = static_cast<const oCTexture*>(a_pTexture);
    a_riWidth = int32_t(pTexture->m_uWidth);
    a_riHeight = int32_t(pTexture->m_uHeight);
    return true;
}

class ToolPanelsGlTest : public oCUiGlPassTest
{
protected:
    ToolPanelsGlTest() : oCUiGlPassTest(320, 240) {}
    void SetUp() override
    {
        oCUiGlPassTest::SetUp();
        s_pTextures = &m_mTextures;
        m_oCallsBefore = oGetUIWindowResourceCalls();
        oSUIWindowResourceCalls oCalls = m_oCallsBefore;
        oCalls.m_pfnFindTexture = &PanelFindTexture;
        oCalls.m_pfnGetTextureSize = &PanelTextureSize;
        oSetUIWindowResourceCalls(&oCalls);
    }
    void TearDown() override
    {
        oSetUIWindowResourceCalls(&m_oCallsBefore);
        s_pTextures = nullptr;
        oCUiGlPassTest::TearDown();
    }
    // The file name finds a texture of one colour.
    void AddSolid(const char* a_pPath, int32_t a_iWidth, int32_t a_iHeight, uint8_t a_u8R, uint8_t a_u8G,
                  uint8_t a_u8B)
    {
        std::vector<uint8_t> vPixels(size_t(a_iWidth * a_iHeight) * 4);
        for (size_t i = 0; i < vPixels.size(); i += 4)
        {
            vPixels[i] = a_u8R;
            vPixels[i + 1] = a_u8G;
            vPixels[i + 2] = a_u8B;
            vPixels[i + 3] = 255;
        }
        m_mTextures[a_pPath] = NewTexture(a_iWidth, a_iHeight, vPixels);
    }
    void ShowAll()
    {
        for (oCUIWindow* pWindow = m_pDesktop->GetFirstChild(); pWindow; pWindow = pWindow->GetNextSibling())
            pWindow->SetVisible(true, true);
    }
    // The pixel is the colour within one step of rounding.
    static bool Near(const std::vector<int>& a_rviPixel, const std::vector<int>& a_rviColour)
    {
        for (size_t i = 0; i < 3; ++i)
            if (a_rviPixel[i] < a_rviColour[i] - 2 || a_rviPixel[i] > a_rviColour[i] + 2)
                return false;
        return true;
    }
    std::string Text(const std::vector<int>& a_rviPixel)
    {
        return std::to_string(a_rviPixel[0]) + "," + std::to_string(a_rviPixel[1]) + "," +
               std::to_string(a_rviPixel[2]);
    }
    void ExpectPixels(const std::vector<std::pair<std::vector<int>, std::vector<int>>>& a_rvCases, const char* a_pWhat)
    {
        for (const auto& rCase : a_rvCases)
        {
            const std::vector<int> viPixel = Pixel(rCase.first[0], rCase.first[1]);
            EXPECT_TRUE(Near(viPixel, rCase.second))
                << a_pWhat << " at " << rCase.first[0] << "," << rCase.first[1] << ": " << Text(viPixel) << " for "
                << Text(rCase.second);
        }
    }

    std::map<std::string, oCTexture*> m_mTextures;
    oSUIWindowResourceCalls m_oCallsBefore;
};
} // namespace

const std::vector<int> kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kYellow{255, 255, 0},
    kCyan{0, 255, 255}, kWhite{255, 255, 255};

// A dock's tab strip and selected tab, a splitter's bar between its panes,
// the grips of a right and of a bottom edge, and the sections'
// arrows, each in its own colour.
TEST_F(ToolPanelsGlTest, DocksSplittersEdgesAndSectionsDrawTheirOwnParts)
{
    AddSolid("Ui\\border_resize_x.png", 7, 32, 255, 255, 0);
    AddSolid("Ui\\border_resize_y.png", 32, 7, 0, 255, 255);
    AddSolid("Icon\\open-close-open.png", 10, 10, 255, 0, 255);
    AddSolid("Icon\\open-close-close.png", 10, 10, 255, 128, 0);

    oCUIDockTabWindow* pDock = m_pDesktop->CreateChild<oCUIDockTabWindow>();
    pDock->SetSize(300, 90);
    oCUIWindow* pOne = new oCUIWindow;
    pOne->SetText("One");
    pDock->AddTab(pOne);
    oCUIWindow* pTwo = new oCUIWindow;
    pTwo->SetText("Two");
    pDock->AddTab(pTwo); // the tab added last is the one shown

    oCUISplitterWindow* pSplit = m_pDesktop->CreateChild<oCUISplitterWindow>();
    pSplit->SetPosition(0, 100);
    pSplit->SetSize(150, 60);
    pSplit->GetPane1()->SetSize(40, 60);
    pSplit->GetPane2()->SetSize(40, 60);
    pSplit->SetSplit(0, 60);
    AddWindow(*pSplit->GetPane2(), 0, 0, 40, 40);

    oCUISizeableWindow* pRight = m_pDesktop->CreateChild<oCUISizeableWindow>();
    pRight->SetPosition(160, 100);
    pRight->SetSize(80, 60);
    oCUISizeableWindow* pBottom = m_pDesktop->CreateChild<oCUISizeableWindow>();
    pBottom->SetPosition(250, 100);
    pBottom->SetSize(60, 60);
    pBottom->SetEdge(oCUISizeableWindow::EdgeBottom);

    oCUIOpenCloseWindow* pOpen = m_pDesktop->CreateChild<oCUIOpenCloseWindow>();
    pOpen->SetPosition(0, 170);
    pOpen->SetSize(150, 60);
    pOpen->SetOpen(true);
    oCUIOpenCloseWindow* pClosed = m_pDesktop->CreateChild<oCUIOpenCloseWindow>();
    pClosed->SetPosition(160, 170);
    pClosed->SetSize(150, 60);
    pClosed->SetOpen(false);
    ShowAll();
    Render();

    ExpectPixels({{{60, 10}, {64, 64, 64}}, // the first tab's place: the strip, no fill
                  {{180, 12}, {191, 191, 191}},
                  {{250, 10}, {64, 64, 64}},
                  {{250, 20}, kWhite}, // the line under the strip
                  {{150, 50}, kGreen}}, // the shown tab's window below the strip
                 "dock");
    ExpectPixels({{{64, 130}, kYellow}, {{40, 130}, kBlue}, {{70, 130}, kRed}}, "splitter");
    ExpectPixels({{{236, 130}, kYellow}, {{200, 130}, kBlue}, {{280, 156}, kCyan}, {{280, 104}, kBlue}}, "edges");
    ExpectPixels({{{4, 174}, {153, 77, 0}},     // the close arrow tinted by the open colour
                  {{164, 174}, {179, 0, 179}}, // the open arrow tinted by the closed colour
                  {{100, 180}, {0, 255, 0}}},  // inside the open section
                 "sections");
}

// The engine settings' boxes, the memory statistics' command bar (its one
// command's icon), tree and scroll window, and the performance panel's
// frame and choices, where their layouts put them.
TEST_F(ToolPanelsGlTest, TheDiagnosticPanelsShowTheirWidgetsWhereTheirLayoutsPutThem)
{
    AddSolid("Editor\\Icon\\Document-icon.png", 16, 16, 128, 0, 255);
    oCUIEngineSettingsWindow* pSettings = m_pDesktop->CreateChild<oCUIEngineSettingsWindow>();
    pSettings->SetSize(150, 110);
    bool bWire = true, bFog = false;
    oCUIEngineSettingsWindow::AddSettingCheckBox(pSettings, pSettings, &pSettings->m_apBoxes[0], "Wireframe", &bWire);
    oCUIEngineSettingsWindow::AddSettingCheckBox(pSettings, pSettings, &pSettings->m_apBoxes[1], "Fog", &bFog);
    oCUIMemStatWindow* pStats = new oCUIMemStatWindow;
    m_pDesktop->AddChild(pStats);
    pStats->SetPosition(0, 120);
    pStats->SetSize(150, 110);
    oCUIPerformanceWindow* pPerformance = new oCUIPerformanceWindow;
    m_pDesktop->AddChild(pPerformance);
    pPerformance->SetPosition(160, 120);
    pPerformance->SetSize(160, 110);
    ShowAll();
    m_pDesktop->Update(oSTime{});
    Render();

    // Two boxes of 15 rows each, 10 pixels in; nothing beside them.
    ExpectPixels({{{12, 2}, kRed}, {{20, 8}, kGreen}, {{12, 17}, kRed}, {{20, 24}, kGreen}, {{60, 8}, kBlue},
                  {{20, 40}, kBlue}},
                 "engine settings");
    ExpectPixels({{{20, 135}, {128, 0, 255}}, // "Text dump"'s icon on the bar's button
                  {{100, 140}, kGreen},       // the tree view beside the bar
                  {{100, 200}, kGreen},       // the scroll window below
                  {{2, 200}, kRed}},
                 "memory statistics");
    ExpectPixels({{{162, 122}, kRed}, {{250, 200}, kGreen}, {{170, 135}, kGreen}}, "performance");

    pStats->Close();
    delete pStats;
    delete pPerformance;
}

// A window bound to a deferred render window shows where and when the view
// draws: over a window drawn after its own parent, and nowhere once the
// view is hidden.
TEST_F(ToolPanelsGlTest, ABoundWindowShowsOnlyWhenItsViewDraws)
{
    oCUIWindow* pHolder = AddWindow(*m_pDesktop, 0, 0, 100, 100);
    oCUIWindow* pBound = AddWindow(*pHolder, 10, 10, 40, 40); // at (15, 15) on the desktop
    AddWindow(*m_pDesktop, 10, 10, 100, 100);                  // covers it in tree order
    oCUIDeferredRenderWindow* pView = m_pDesktop->CreateChild<oCUIDeferredRenderWindow>();
    pView->SetPosition(200, 150);
    pView->SetSize(10, 10);
    pBound->BindRenderView(pView);
    ShowAll();
    Render();
    ExpectPixels({{{17, 40}, kRed}, {{30, 30}, kGreen}, {{60, 40}, kGreen}}, "bound");
    pView->m_fAlpha = 0.0f;
    Render();
    ExpectPixels({{{17, 40}, kGreen}, {{2, 40}, kRed}}, "view hidden");
    pBound->SetVisible(true, true);
    pView->Close();
    Render();
    EXPECT_EQ(pBound->m_pRenderView, nullptr);
    ExpectPixels({{{17, 40}, kGreen}}, "let go, under the cover");
    delete pView;
}
