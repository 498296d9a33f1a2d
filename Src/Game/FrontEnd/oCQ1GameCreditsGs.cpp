/*
 * Runs the credits screen as a set of overrides on the engine's credits state. CreateFor returns a
 * configured state that its caller still has to push; the switches it sets are read later by
 * Enter, StartShowing and Ending. Enter and Leave form a pair around the shared input modes and
 * the legacy bridge's credits flag. The pointer to the fade element is found in Enter, used by
 * Ending and dropped in DestroyWindows and Leave, so Ending checks it before using it.
 */
#include "Game/FrontEnd/oCQ1GameCreditsGs.h"

#include "Engine/Game/Texts/oCGameCredits.h"
#include "Engine/Game/oCGameUiDesktop.h"
#include "Engine/Game/oIGame.h"
#include "Engine/Input/oSInputAction.h"
#include "Engine/UiToolkit/oCUILabel.h"
#include "Engine/UiToolkit/oCUIWindow.h"
#include "Game/FrontEnd/oCQ1RootGs.h"
#include "Game/FrontEnd/oQ1MenuHelpers.h"
#include "Game/FrontEnd/oQ1MenuNavigation.h"
#include "Game/World/oCQ1LegacyInputBridge.h"
#include "Game/World/oCQ1RootSettingsGo.h"

#include <algorithm>
#include <cstring>
#include <limits>

oMETA_CLASS_DEFINE_CONCRETE(oCQ1GameCreditsGs, oCQ1GameCreditsGs::ClassId, oCGameCreditsGs, oEMetaRoute::Virtual)

namespace
{
// Lines whose label keeps its height and whose line gets four text lines
// more, or less, room.
const char* const s_apTallLines[] = {"Credits_118_Name", "Credits_64_Name", "Credits_3_Name"};
const char* const s_apShortLines[] = {"Credits_65_Name", "Credits_4_Name"};

// Compares the whole key, case included: "Credits_3_Name" does not match "Credits_33_Name".
template <std::size_t N>
bool IsOneOf(const oCString& a_rsKey, const char* const (&a_rapKeys)[N])
{
    for (const char* pKey : a_rapKeys)
        if (std::strcmp(a_rsKey.GetText(), pKey) == 0)
            return true;
    return false;
}

oCResourceRef UiRef(const char* a_pPath)
{
    return oCResourceRef(oSStringRef("Ui"), oSStringRef(a_pPath), nullptr);
}
} // namespace

oCQ1GameCreditsGs* oCQ1GameCreditsGs::CreateFor(EOwner a_eOwner, oIGame* a_pGame, oCGameScene* a_pScene)
{
    if (!a_pScene)
        return nullptr;
    auto* pCredits = oMetaNew<oCQ1GameCreditsGs>();
    const oCQ1RootGs* pRoot = oQ1Menu::FindRootState(a_pGame);
    // Without root settings the screen is still made, with a null credits pointer; only a missing
    // scene stops the creation.
    oCQ1RootSettingsGo* pSettings = pRoot ? pRoot->GetRootSettings() : nullptr;
    pCredits->Setup(a_pGame ? a_pGame->GetUiDesktop() : nullptr, a_pScene, pSettings ? &pSettings->m_oCredits : nullptr);
    pCredits->SetDescription(UiRef("Menus\\CreditsUiDesc.level.ot"), UiLayerId);
    // The first kind found in a line's key wins: "BigTitle" before "Title".
    pCredits->m_vTemplates.Add(oSLineTemplate{oCString("BigTitle"), UiRef("Menus\\CreditsBigTitleUiDesc.level.ot")});
    pCredits->m_vTemplates.Add(oSLineTemplate{oCString("Title"), UiRef("Menus\\CreditsTitleUiDesc.level.ot")});
    pCredits->m_vTemplates.Add(oSLineTemplate{oCString("Name"), UiRef("Menus\\CreditsNameUiDesc.level.ot")});
    using oNav = oQ1Menu::oSNavigationActions;
    const oNav oActions = oNav::FromBridge();
    pCredits->SetInputs(oActions.m_apActions[oNav::Cancel], oActions.m_apActions[oNav::Down],
                        oActions.m_apActions[oNav::Up]);
    pCredits->EnableFadeOutAtEnd();
    if (a_eOwner == EOwner::MainMenu)
        pCredits->DisableFadeIn();
    else
        pCredits->HideBackground();
    return pCredits;
}

void oCQ1GameCreditsGs::Enter(const oSTime& a_rTime)
{
    SetCursorMode(0);
    oCGameCreditsGs::Enter(a_rTime);
    const oCUIWindow* pRoot = GetHolder().GetRootWindow();
    m_pFade = oQ1Menu::FindMenuElement(pRoot, "FADE");
    if (oCUIWindow* pBackground = oQ1Menu::FindMenuElement(pRoot, "BACKGROUND"))
        pBackground->SetVisibleFade(m_bShowBackground);
    oSInputActionList& rInputs = oGetActiveInputActions();
    // Remembered before the bits are turned on below; read afterwards, both would look as if they
    // had been set already.
    m_uModesBefore = rInputs.m_uModeMask & InputModes;
    m_bEntered = true;
    rInputs.SetModeBits(InputModes, true);
    if (oCQ1LegacyInputBridge* pBridge = oCQ1LegacyInputBridge::Get())
        pBridge->m_bCreditsMode = true;
}

void oCQ1GameCreditsGs::Leave(const oSTime& a_rTime)
{
    // The modes go back to what they were: clearing them would leave the
    // game below without gameplay input.
    if (m_bEntered)
    {
        oSInputActionList& rInputs = oGetActiveInputActions();
        // With the mask at 0x5 before Enter, 0x4 is remembered and the mask becomes 0x15. Here
        // 0x15 without 0x14 leaves 0x1, and 0x4 put back gives 0x5 again. Bits outside InputModes
        // that changed in between are kept.
        rInputs.SetModeMask((rInputs.m_uModeMask & ~InputModes) | m_uModesBefore);
        m_bEntered = false;
    }
    oCGameCreditsGs::Leave(a_rTime);
    m_pFade = nullptr;
    if (oCQ1LegacyInputBridge* pBridge = oCQ1LegacyInputBridge::Get())
        pBridge->m_bCreditsMode = false;
}

void oCQ1GameCreditsGs::DestroyWindows()
{
    m_pFade = nullptr;
    oCGameCreditsGs::DestroyWindows();
}

void oCQ1GameCreditsGs::StartShowing()
{
    if (m_bFadeIn)
    {
        oCGameCreditsGs::StartShowing();
        return;
    }
    GetHolder().SetShown(true, true);
    // A timer of zero lets Scrolling hand its first update straight to the engine.
    SetTimer(0.0f);
}

// With a line of 40, a label of 30 and a text of 20, an ordinary line becomes 40 + 20 - 30 = 30
// and its label 20. A tall line becomes 40 + 80 - 30 = 90; a short one would be 40 - 80 - 30 = -70
// and ends at 0. The sums are made in 64 bits so that they cannot overflow before the clamp.
void oCQ1GameCreditsGs::FitLine(const oCGameCreditsLine& a_rLine, oCUIWindow* a_pLineWindow, oCUILabel* a_pLabel)
{
    const int64_t iLine = a_pLineWindow->m_iHeight;
    const int64_t iLabel = a_pLabel->m_iHeight;
    const int64_t iText = a_pLabel->GetTextHeight();
    const oCString& rsKey = a_rLine.m_oText.GetId();
    int64_t iHeight = 0;
    if (IsOneOf(rsKey, s_apTallLines))
        iHeight = iLine + 4 * iText - iLabel;
    else if (IsOneOf(rsKey, s_apShortLines))
        iHeight = iLine - 4 * iText - iLabel;
    else
    {
        a_pLabel->SetHeight(int32_t(iText));
        iHeight = iLine + iText - iLabel;
    }
    // A line shorter than its label's room takes none rather than a
    // negative height, which would pull the next lines up over it.
    constexpr int64_t iLargest = std::numeric_limits<int32_t>::max();
    a_pLineWindow->SetHeight(int32_t(std::clamp<int64_t>(iHeight, 0, iLargest)));
}

void oCQ1GameCreditsGs::Scrolling(std::int32_t a_iEvent, const oSTime& a_rTime)
{
    // The start delay holds everything, the cancel action included.
    if (a_iEvent == EventUpdate && GetTimer() > 0.0f)
    {
        // The update that uses up the delay still returns: with 0.1 left and a delta of 0.25 the
        // timer goes to -0.15, and the engine's scrolling starts at the next update.
        SetTimer(GetTimer() - a_rTime.m_fDelta);
        return;
    }
    oCGameCreditsGs::Scrolling(a_iEvent, a_rTime);
}

// The enter event starts the fade and takes its length from the element itself; the update events
// count that time down and ask for the close once it reaches zero.
void oCQ1GameCreditsGs::Ending(std::int32_t a_iEvent, const oSTime& a_rTime)
{
    if (a_iEvent == EventEnter)
    {
        // Without "FADE" there is nothing to fade: close at once rather
        // than fade a missing window.
        if (!m_bFadeOutAtEnd || !m_pFade)
        {
            m_fEndFadeTime = 0.0f;
            RequestClose();
            return;
        }
        m_pFade->SetVisibleFade(false);
        m_fEndFadeTime = m_pFade->m_fFadeDuration;
        return;
    }
    if (a_iEvent != EventUpdate || !m_bFadeOutAtEnd || !m_pFade)
        return;
    m_fEndFadeTime -= a_rTime.m_fDelta;
    if (m_fEndFadeTime <= 0.0f)
        RequestClose();
}
