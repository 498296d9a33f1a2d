/*
 * Gives the front-end screens their shared operations: finding and replaying windows, loading and
 * laying out menus, fitting labels, formatting times, consuming keys and driving the menu music.
 * Most work on windows handed in by the caller; those that need the game start at the running
 * engine, go to its game and then to the root state on its stack, and give up quietly when a link
 * is missing. Nothing found on the way is cached, so each call sees the current game, scene and
 * settings. Positions and sizes are mostly computed in 64 bits and clamped before they are stored
 * in the 32-bit window fields.
 */
#include "Game/FrontEnd/oQ1MenuHelpers.h"

#include "Common/Files/oResourceRoot.h"
#include "Kernel/Text/oFormat.h"
#include "Engine/Application/oIEngine.h"
#include "Engine/Audio/Objects/oCBasicFModEventGo.h"
#include "Engine/Audio/oCFModModule.h"
#include "Engine/Game/oCGameUiDesktop.h"
#include "Engine/Game/oIGame.h"
#include "Engine/Game/oIWindowDescGs.h"
#include "Engine/Input/oInputKeys.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"
#include "Engine/Ui/Game/oC2dElementAnim.h"
#include "Engine/Ui/Game/oC2dElementDesc.h"
#include "Engine/Ui/Game/oC2dPictureDescs.h"
#include "Engine/Ui/oCUIGameButton.h"
#include "Engine/UiToolkit/oCUILabel.h"
#include "Engine/UiToolkit/oCUIPicture.h"
#include "Engine/UiToolkit/oCUISplitPicture.h"
#include "Engine/UiToolkit/oCUIWindow.h"
#include "Game/FrontEnd/oCQ1RootGs.h"
#include "Game/World/oCQ1Game.h"
#include "Game/World/oCQ1GameScene.h"
#include "Game/World/oCQ1RootSettingsGo.h"

#include <cmath>
#include <cstdio>

namespace
{
constexpr float TitleFrameFadeSeconds = 0.3f;
constexpr std::int32_t CounterFrameExtraWidth = 25;

// A time cut into whole seconds and hundredths from 0 to 99; both formatters start from it.
struct oSTimeFields
{
    std::uint32_t m_uSeconds = 0;
    std::uint32_t m_uHundredths = 0;
};

// Negative values show zeros. A value the unsigned seconds cannot hold (not
// a number, infinite, 2^32 s or more) would make the conversion undefined:
// it shows the largest time instead.
oSTimeFields SplitTime(float a_fSeconds)
{
    oSTimeFields oFields;
    if (a_fSeconds < 0.0f)
        return oFields;
    // Written as a negated less-than because comparisons with a NaN are false: a NaN passes the
    // negative test above and is caught here.
    if (!(a_fSeconds < 4294967296.0f))
    {
        oFields.m_uSeconds = 0xFFFFFFFFu;
        oFields.m_uHundredths = 99;
        return oFields;
    }
    const float fWhole = std::floor(a_fSeconds);
    oFields.m_uSeconds = std::uint32_t(fWhole);
    // Rounding down keeps the hundredths at 99 or less: 0.999 s gives 99, where rounding to
    // nearest would give 100.
    oFields.m_uHundredths = std::uint32_t(std::floor((a_fSeconds - fWhole) * 100.0f));
    return oFields;
}

// Adapter with the signature the focus delegate calls. The untyped pointer must be the oCUIWindow
// that BounceOnFocus stored, since the cast cannot check it.
intptr_t BounceWindow(void* a_pWindow, void*)
{
    oQ1Menu::PlayElementAnim(static_cast<oCUIWindow*>(a_pWindow), "Bouncy");
    return 0;
}

oCBasicFModEventGo* FindMusicIn(oCQ1RootGs* a_pRoot, const char* a_pName)
{
    if (!a_pRoot)
        return nullptr;
    oCString sName;
    sName.AssignCStr(a_pName);
    // An object of another class gives null here, just like a missing one, so callers need a
    // single test.
    return dynamic_cast<oCBasicFModEventGo*>(a_pRoot->GetScene().FindFModEventGo(sName));
}
} // namespace

oCUIWindow* oQ1Menu::FindMenuElement(const oCUIWindow* a_pRoot, const char* a_pName)
{
    return a_pRoot && a_pName ? a_pRoot->FindDescendant(a_pName) : nullptr;
}

void oQ1Menu::SetupTitleFrame(oCUIWindow*& a_rpTitleFrame, const oCUIWindow* a_pRoot, bool a_bRestart)
{
    a_rpTitleFrame = FindMenuElement(a_pRoot, "TITLE_FRAME");
    if (!a_rpTitleFrame)
        return;
    if (const oC2dElementAnim* pShow = oC2dElementAnimMgr::Get().FindAnim(oCString("MainButtonsPanelShow")))
        a_rpTitleFrame->SetFadeAnimation(pShow);
    a_rpTitleFrame->SetFadeDuration(TitleFrameFadeSeconds);
    // Comes last because the replay shows the frame, and the animation and fade duration must be
    // set by then.
    if (a_bRestart)
        ReplayWindow(a_rpTitleFrame);
}

void oQ1Menu::ReplayWindow(oCUIWindow* a_pWindow)
{
    if (!a_pWindow)
        return;
    a_pWindow->HideAndClosePopup();
    a_pWindow->SetVisible(true, false);
}

void oQ1Menu::ReplayMenuElement(const char* a_pName, const oCUIWindow* a_pRoot)
{
    ReplayWindow(FindMenuElement(a_pRoot, a_pName));
}

void oQ1Menu::PlayElementAnim(oCUIWindow* a_pWindow, const char* a_pName)
{
    if (!a_pWindow || !a_pName)
        return;
    if (const oC2dElementAnim* pAnim = oC2dElementAnimMgr::Get().FindAnim(oCString(oSStringRef(a_pName))))
        a_pWindow->PlayAnimation(pAnim, false);
}

void oQ1Menu::BounceOnFocus(oCUIGameButton* a_pButton, oCUIWindow* a_pWindow)
{
    if (!a_pButton || !a_pWindow)
        return;
    oSCallback oDelegate;
    oDelegate.Set(a_pWindow, &BounceWindow);
    a_pButton->AddFocusDelegate(oDelegate);
}

oCString oQ1Menu::CheatSavesFolder()
{
    oCString sFolder = oGetResourceRootPath();
    if (sFolder.IsEmpty())
        return sFolder;
    // Reading the last character is valid only because an empty root has returned above. Both
    // "D:\Game" and "D:\Game\" lead to "D:\Game\_Cheat_Saves".
    if (sFolder.GetText()[sFolder.Length() - 1] != '\\')
        sFolder.Append(oSStringRef("\\"));
    sFolder.Append(oSStringRef("_Cheat_Saves"));
    return sFolder;
}

oIGame* oQ1Menu::GetRunningGame()
{
    const oIEngine* pEngine = oGetEngine();
    return pEngine ? dynamic_cast<oIGame*>(pEngine->GetGame()) : nullptr;
}

oCQ1RootGs* oQ1Menu::FindRootState(const oIGame* a_pGame)
{
    return a_pGame ? dynamic_cast<oCQ1RootGs*>(a_pGame->FindStateOfClass(oCQ1RootGs::GetStaticMetaClass())) : nullptr;
}

oCUIWindow* oQ1Menu::MenuLayer(const oIGame* a_pGame, std::uint32_t a_uIndex)
{
    const auto* pQ1Game = dynamic_cast<const oCQ1Game*>(a_pGame);
    return pQ1Game ? pQ1Game->GetUiLayer(a_uIndex) : nullptr;
}

oCIntRect oQ1Menu::MenuScreenRect(const oIGame* a_pGame)
{
    const oCGameUiDesktop* pDesktop = a_pGame ? a_pGame->GetUiDesktop() : nullptr;
    const oCUIWindow* pScreen = pDesktop ? pDesktop->GetLayerWindow(-1) : nullptr;
    if (!pScreen)
        pScreen = pDesktop;
    // The rectangle takes only the window's size and starts at 0, 0 wherever that window lies.
    return pScreen ? oCIntRect(0, 0, pScreen->m_iWidth, pScreen->m_iHeight) : oCIntRect(0, 0, 0, 0);
}

void oQ1Menu::LoadMenuDesc(oIWindowDescGs& a_rState, oIGame* a_pGame, std::uint32_t a_uLayer, oSStringRef a_Path)
{
    // The root window marks a description as loaded, so callers can repeat this call without
    // loading it twice.
    if (a_rState.GetHolder().GetRootWindow() || !a_pGame)
        return;
    oCQ1RootGs* pRootState = FindRootState(a_pGame);
    oCQ1GameScene* pScene = pRootState ? &pRootState->GetScene() : oCQ1GameScene::GetCurrent();
    oCUIWindow* pLayer = MenuLayer(a_pGame, a_uLayer);
    const oCIntRect oRect = MenuScreenRect(a_pGame);
    if (pScene)
        a_rState.LoadWindowDesc(pScene, oCResourceRef(oSStringRef("Ui"), a_Path, nullptr), pLayer, oRect);
}

// The caller's a_rrPicture is what holds the texture given to the window, so it has to live as
// long as the window shows that picture.
void oQ1Menu::ApplyMenuBackground(oCUIWindow* a_pWindow, oCTResourceRef<oCTexture>& a_rrPicture)
{
    if (!a_pWindow)
        return;
    // Comes before the type and settings checks, so a window that is no picture, or one without
    // settings to read, is still shown.
    a_pWindow->SetVisible(true, false);
    oCUIPicture* pPicture = dynamic_cast<oCUIPicture*>(a_pWindow);
    // Tried only when the first cast fails, so past the next test exactly one of the two pointers
    // is set and the final else can use pSplit unchecked.
    oCUISplitPicture* pSplit = pPicture ? nullptr : dynamic_cast<oCUISplitPicture*>(a_pWindow);
    if (!pPicture && !pSplit)
        return;
    const oCQ1RootGs* pRoot = FindRootState(GetRunningGame());
    const oCQ1RootSettingsGo* pSettings = pRoot ? pRoot->GetRootSettings() : nullptr;
    if (!pSettings)
        return;
    // Assigning lets the previous picture go; resolving holds the new one.
    a_rrPicture = pSettings->GetCurrentMenuPicture();
    if (!a_rrPicture.IsEmpty())
        a_rrPicture.Resolve();
    if (pPicture)
        pPicture->SetTexture(a_rrPicture.GetResource());
    else
        pSplit->m_pTexture = a_rrPicture.GetResource();
}

void oQ1Menu::ShowMenuBackground(const oCUIWindow* a_pRoot, const char* a_pName,
                                 oCTResourceRef<oCTexture>& a_rrPicture)
{
    ApplyMenuBackground(FindMenuElement(a_pRoot, a_pName), a_rrPicture);
}

void oQ1Menu::SetEntrySelected(bool a_bSelected, oCUIWindow* a_pBackground, oCUILabel* a_pLabel,
                               oCUIWindow* a_pHighlight)
{
    // Casting a null pointer gives null, so a missing background needs no test of its own.
    if (oCUIPicture* pBackground = dynamic_cast<oCUIPicture*>(a_pBackground))
        pBackground->m_oTint = a_bSelected ? oCColor(0.17f, 0.17f, 0.17f, 1.0f) : oCColor(1, 1, 1, 1);
    if (a_pLabel)
        a_pLabel->SetTextColor(a_bSelected ? oCColor(1, 1, 1, 1) : oCColor(0, 0, 0, 1));
    if (a_pHighlight)
        a_pHighlight->SetVisible(a_bSelected, false);
}

// Works in two passes over the same children: the first counts and sums the visible ones, the
// second places them. Both have to use the same visibility test, or the gaps no longer match the
// blocks placed.
void oQ1Menu::LayoutVisibleChildrenVertically(oCUIWindow* a_pParent, std::int32_t a_iSpacing, bool a_bFitParent)
{
    if (!a_pParent)
        return;
    // Sums in 64 bits: heights come from the descriptions.
    std::int64_t iCount = 0, iSum = 0;
    for (const oCUIWindow* pChild : a_pParent->GetChildren())
        if (pChild->IsVisible())
        {
            ++iCount;
            iSum += pChild->m_iHeight;
        }
    // Also covers a parent without visible children, so iCount is at least 1 from here on.
    if (iSum <= 0)
        return;
    std::int64_t iStep = a_iSpacing, iPosition = 0;
    if (a_iSpacing < 0)
    {
        // There is one gap more than there are children. A parent of 100 with two children of 20
        // gets gaps of (100 - 40) / 3 = 20 and places them at 20 and 60. A division remainder
        // stays below the last child; children too tall for the parent get no gaps and start at 0.
        const std::int64_t iGap = (std::int64_t(a_pParent->m_iHeight) - iSum) / (iCount + 1);
        iStep = iGap > 0 ? iGap : 0;
        iPosition = iStep;
    }
    else if (a_bFitParent)
    {
        // Spacings lie only between children: two of 20 with a spacing of 10 make the parent 50
        // high.
        const std::int64_t iHeight = iSum + std::int64_t(a_iSpacing) * (iCount - 1);
        a_pParent->SetHeight(std::int32_t(iHeight < INT32_MAX ? iHeight : INT32_MAX));
    }
    else
    {
        // Half of the free height goes above the block. With a parent of 100, two children of 20
        // and a spacing of 10, it starts at (100 - 10 - 40) / 2 = 25 and the second child is at
        // 55. A block taller than the parent starts at 0.
        const std::int64_t iStart = (std::int64_t(a_pParent->m_iHeight) - std::int64_t(a_iSpacing) * (iCount - 1) - iSum) / 2;
        iPosition = iStart > 0 ? iStart : 0;
    }
    for (oCUIWindow* pChild : a_pParent->GetChildren())
        if (pChild->IsVisible())
        {
            // Only the stored value is clamped; iPosition itself goes on in 64 bits and cannot
            // wrap.
            const std::int64_t iY = iPosition < INT32_MAX ? iPosition : INT32_MAX;
            pChild->SetPosition(pChild->m_iX, std::int32_t(iY));
            iPosition += pChild->m_iHeight + iStep;
        }
}

void oQ1Menu::FitLabelToText(oCUILabel* a_pLabel)
{
    if (!a_pLabel)
        return;
    // The content size is brought up to date first, because the width below is built from it.
    a_pLabel->UpdateContentSize();
    const std::int64_t iWidth = std::int64_t(a_pLabel->m_aiSpacings[oCUIWindow::SideLeft]) + a_pLabel->m_iContentWidth +
                                a_pLabel->m_aiSpacings[oCUIWindow::SideRight];
    a_pLabel->SetWidth(std::int32_t(iWidth < INT32_MAX ? (iWidth > INT32_MIN ? iWidth : INT32_MIN) : INT32_MAX));
}

void oQ1Menu::FitLabelToFrame(oCUILabel* a_pLabel, oCUIWindow* a_pFrame)
{
    if (!a_pLabel || !a_pFrame)
        return;
    // Both right edges are taken before FitLabelToText changes the label's width, as they are the
    // fixed points of the refit. Label and frame are compared by m_iX, so they need a common
    // origin.
    const std::int64_t iLabelRight = std::int64_t(a_pLabel->m_iX) + a_pLabel->m_iWidth;
    const std::int64_t iFrameRight = std::int64_t(a_pFrame->m_iX) + a_pFrame->m_iWidth;
    FitLabelToText(a_pLabel);
    a_pLabel->SetPosition(std::int32_t(iLabelRight - a_pLabel->m_iWidth), a_pLabel->m_iY);
    const std::int64_t iGap = iFrameRight - iLabelRight;
    // For example, a label at 100 with width 50 and a frame at 90 with width 70 end at 150 and
    // 160, a gap of 10. If the text needs 80, the label moves to 70, and the frame becomes 80 + 10
    // + 25 = 115 wide and moves to 45. The extra 25 thus shows to the left of the label.
    a_pFrame->SetWidth(std::int32_t(std::int64_t(a_pLabel->m_iWidth) + (iGap > 0 ? iGap : 0) + CounterFrameExtraWidth));
    a_pFrame->SetPosition(std::int32_t(iFrameRight - a_pFrame->m_iWidth), a_pFrame->m_iY);
}

// Unlike FitLabelToText, this sets no width on the label; it only reports one.
void oQ1Menu::MeasureLabel(oCUILabel* a_pLabel, std::int32_t& a_riWidth, std::int32_t& a_riHeight)
{
    a_riWidth = a_riHeight = 0;
    if (!a_pLabel)
        return;
    a_pLabel->UpdateContentSize();
    const std::int64_t iFit = std::int64_t(a_pLabel->m_aiSpacings[oCUIWindow::SideLeft]) + a_pLabel->m_iContentWidth +
                              a_pLabel->m_aiSpacings[oCUIWindow::SideRight];
    a_riWidth = a_pLabel->m_iWidth < iFit ? a_pLabel->m_iWidth : std::int32_t(iFit < INT32_MAX ? iFit : INT32_MAX);
    a_riHeight = a_pLabel->GetTextHeight();
}

void oQ1Menu::FormatTimeHmsc(float a_fSeconds, oCString& a_rsOut)
{
    const oSTimeFields oTime = SplitTime(a_fSeconds);
    char acText[48];
    // 3725.5 s gives "01:02:05:50". The largest time reads "1193046:28:15:99", well within the
    // buffer.
    std::snprintf(acText, sizeof(acText), "%02u:%02u:%02u:%02u", oTime.m_uSeconds / 3600u,
                  oTime.m_uSeconds / 60u % 60u, oTime.m_uSeconds % 60u, oTime.m_uHundredths);
    a_rsOut.AssignCStr(acText);
}

void oQ1Menu::FormatTimeMsc(float a_fSeconds, oCString& a_rsOut)
{
    const oSTimeFields oTime = SplitTime(a_fSeconds);
    char acText[48];
    // Minutes run on past 59 here: 3725.5 s gives "62:05:50".
    std::snprintf(acText, sizeof(acText), "%02u:%02u:%02u", oTime.m_uSeconds / 60u, oTime.m_uSeconds % 60u,
                  oTime.m_uHundredths);
    a_rsOut.AssignCStr(acText);
}

void oQ1Menu::SetTimeTextHmsc(oCUILabel* a_pLabel, float a_fSeconds)
{
    if (!a_pLabel)
        return;
    oCString sText;
    FormatTimeHmsc(a_fSeconds, sText);
    a_pLabel->SetText(sText.GetText());
}

void oQ1Menu::SetTimeTextMsc(oCUILabel* a_pLabel, float a_fSeconds)
{
    if (!a_pLabel)
        return;
    oCString sText;
    FormatTimeMsc(a_fSeconds, sText);
    a_pLabel->SetText(sText.GetText());
}

void oQ1Menu::FillSinglePlaceholder(oCString& a_rsText, std::int32_t a_iValue)
{
    if (a_rsText.IsEmpty())
        return;
    const std::string_view sText = a_rsText.AsStdView();
    const std::size_t uFirst = sText.find("{}");
    // The second search starts behind the first pair. One value is supplied, so a text with two
    // placeholders is left as it is.
    if (uFirst == std::string_view::npos || sText.find("{}", uFirst + 2) != std::string_view::npos)
        return;
    // The result is built in a second string because a_rsText is still being read as the format.
    // sText views the old characters and must not be used after the assignment.
    oCString sFilled;
    oFormat(sFilled, a_rsText.GetText(), a_iValue);
    a_rsText = sFilled;
}

bool oQ1Menu::ConsumeFirstPressedKey(const std::uint16_t* a_puKeys, std::uint32_t a_uCount)
{
    // A null list ends the loop before its first element is read.
    for (std::uint32_t i = 0; a_puKeys && i < a_uCount; ++i)
    {
        if (!oIsInputKeyCode(a_puKeys[i]))
            continue;
        oSInputKeyState& rKey = oGetInputKeyState(a_puKeys[i]);
        if (rKey.IsHeld() && !rKey.IsSuppressed())
        {
            // The flag makes the test above fail for this key while it stays set, so one press is
            // answered once. Later keys in the list are left untouched, and a following call can
            // still find them.
            rKey.m_uFlags |= oSInputKeyState::Suppressed;
            return true;
        }
    }
    return false;
}

bool oQ1Menu::ConsumeBackKeys()
{
    static constexpr std::uint16_t s_auBackKeys[] = {73, oInputUnionPadBlock + 9};
    // The count has to follow the array's length when a key is added.
    return ConsumeFirstPressedKey(s_auBackKeys, 2);
}

void oQ1Menu::PauseMasterBus(bool a_bPaused)
{
    const oCFModModule* pAudio = dynamic_cast<const oCFModModule*>(oIAudioModule::GetInstance());
    // A missing module, one of another class or a missing bus all end here as null.
    if (oCAudioBus* pBus = pAudio ? pAudio->GetMasterBus() : nullptr)
        pBus->SetPaused(a_bPaused);
}

oCBasicFModEventGo* oQ1Menu::FindFrontEndMusic(const char* a_pName)
{
    // Looked up anew on each call, so no event pointer outlives its scene.
    return FindMusicIn(FindRootState(GetRunningGame()), a_pName);
}

void oQ1Menu::StartFrontEndMusic()
{
    if (oCBasicFModEventGo* pMusic = FindFrontEndMusic("MAINMENU"))
        pMusic->Start();
}

void oQ1Menu::SetFrontEndMusicParameter(const char* a_pName, float a_fValue)
{
    if (oCBasicFModEventGo* pMusic = FindFrontEndMusic("MAINMENU"))
        pMusic->SetParameter(a_pName, a_fValue);
}

void oQ1Menu::SetMusicSequence(std::int32_t a_iSequence)
{
    SetFrontEndMusicParameter("music_sequence", float(a_iSequence));
}

void oQ1Menu::StartCreditsMusic()
{
    oCQ1RootGs* pRoot = FindRootState(GetRunningGame());
    // Looked up before anything is changed: without the credits event, the menu music keeps its
    // parameter.
    oCBasicFModEventGo* pCredits = FindMusicIn(pRoot, "CREDITS");
    if (!pCredits)
        return;
    pCredits->Start();
    if (oCBasicFModEventGo* pMenu = FindMusicIn(pRoot, "MAINMENU"))
        pMenu->SetParameter("credits", 0.0f);
}
