/*
 * Builds a credits screen from a window description and a list of lines, scrolls it and closes it.
 * Enter creates the windows and starts the Scrolling step, which hands over to Ending, which fades
 * out and requests the close. Both steps use m_fTimer, first to wait for the fade-in and then for
 * the fade-out. The set-up calls must come before Enter, and Leave clears the desktop, scene,
 * credits and description, so another run needs them again.
 */
#include "Engine/Game/oCGameCreditsGs.h"

#include "Kernel/Math/oCIntRect.h"
#include "Engine/Game/Texts/oCGameCredits.h"
#include "Engine/Game/oCGameUiDesktop.h"
#include "Engine/Ui/oCUIGameButton.h"
#include "Engine/UiToolkit/oCUILabel.h"
#include "Engine/UiToolkit/oCUIWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

oMETA_CLASS_DEFINE_CONCRETE(oCGameCreditsGs, 267377384, oIGameState, oEMetaRoute::Virtual)

oCGameCreditsGs::~oCGameCreditsGs()
{
    // After Leave this finds no line holders and no button. A virtual call in a destructor runs
    // this class's version, so a derived DestroyWindows is not reached from here.
    DestroyWindows();
}

void oCGameCreditsGs::Setup(oCGameUiDesktop* a_pDesktop, oCGameScene* a_pScene, oCGameCredits* a_pCredits)
{
    m_pDesktop = a_pDesktop;
    m_pScene = a_pScene;
    m_pCredits = a_pCredits;
}

void oCGameCreditsGs::SetInputs(oSInputAction* a_pBack, oSInputAction* a_pFast, oSInputAction* a_pSlow)
{
    m_pBackInput = a_pBack;
    m_pFastInput = a_pFast;
    m_pSlowInput = a_pSlow;
}

void oCGameCreditsGs::SetScrollSpeeds(float a_fNormal, float a_fFast, float a_fSlow)
{
    m_fNormalSpeed = a_fNormal;
    // The lowest float marks a speed that was not given: a normal speed of 50 then gives 150 for
    // fast and -100 for slow.
    m_fFastSpeed = a_fFast == -FLT_MAX ? 3.0f * a_fNormal : a_fFast;
    m_fSlowSpeed = a_fSlow == -FLT_MAX ? -2.0f * a_fNormal : a_fSlow;
}

void oCGameCreditsGs::SetDescription(const oCResourceRef& a_rDescription, int32_t a_iLayer)
{
    m_oDescription = a_rDescription;
    m_iLayer = a_iLayer;
}

oCUIWindow* oCGameCreditsGs::GetParentWindow() const
{
    return m_pDesktop ? m_pDesktop->GetLayerWindow(m_iLayer) : nullptr;
}

const oCGameCreditsGs::oSLineTemplate* oCGameCreditsGs::ChooseTemplate(oSStringRef a_Id) const
{
    // An excluded word anywhere in the id wins over all templates, and the line gets no window.
    for (const oCString& rsWord : m_vExcludedWords)
        if (a_Id.IndexOf(rsWord) >= 0)
            return nullptr;
    // The first type found inside the id is taken. A type that contains another must be listed
    // earlier: with "NAME" before "NAME_BIG", an id holding "NAME_BIG" takes the "NAME" template.
    for (const oSLineTemplate& rTemplate : m_vTemplates)
        if (a_Id.IndexOf(rTemplate.m_sType) >= 0)
            return &rTemplate;
    return nullptr;
}

void oCGameCreditsGs::CreateWindows()
{
    oCUIWindow* pParent = GetParentWindow();
    const oCIntRect oScreen(0, 0, pParent ? pParent->GetInnerWidth() : 0, pParent ? pParent->GetInnerHeight() : 0);
    if (!m_oHolder.LoadWindowDesc(m_pScene, m_oDescription, pParent, oScreen))
        return;
    // StartShowing reads the root window, so a load without one is undone here. With no moving
    // frame, Scrolling then goes straight to Ending, which closes the state.
    if (!m_oHolder.GetRootWindow())
    {
        m_oHolder.UnloadWindowDesc();
        return;
    }
    StartShowing();
    m_pBackButton = dynamic_cast<oCUIGameButton*>(m_oHolder.FindElement("BACK_BUTTON"));
    if (m_pBackButton)
        m_pBackButton->AddClickDelegate(oSCallback::Bind<&oCGameCreditsGs::OnBackClicked>(this));
    m_pMovingFrame = m_oHolder.FindElement("MOVING_FRAME");
    m_pLineFrame = m_oHolder.FindElement("LINE_FRAME");

    constexpr int64_t iLargest = std::numeric_limits<int32_t>::max();
    int32_t iHeight = 0;
    const uint32_t uLines = m_pCredits ? m_pCredits->m_vpLines.Count() : 0;
    for (uint32_t uLine = 0; uLine < uLines; ++uLine)
    {
        oC2dWindowDescHolder* pLineHolder = new oC2dWindowDescHolder();
        // The holder is added before the line can be skipped, so holder indices match credits line
        // indices. A skipped line keeps an empty holder and takes no height.
        m_vpLineHolders.Add(pLineHolder);
        const oCGameCreditsLine* pLine = m_pCredits->m_vpLines[uLine];
        const oSLineTemplate* pTemplate = ChooseTemplate(pLine->m_oText.GetId());
        if (!pTemplate || !m_pLineFrame ||
            !pLineHolder->LoadWindowDesc(m_pScene, pTemplate->m_oDescription, m_pLineFrame, oScreen))
            continue;
        if (!pLineHolder->GetRootWindow())
        {
            pLineHolder->UnloadWindowDesc();
            continue;
        }
        oCUIWindow* pLineWindow = pLineHolder->GetRootWindow();
        if (oCUILabel* pLabel = dynamic_cast<oCUILabel*>(pLineHolder->FindElement("LABEL")))
        {
            // The text must be set before FitLine, which measures it.
            pLabel->SetText(oCString(pLine->m_oText.GetText()).GetText());
            FitLine(*pLine, pLineWindow, pLabel);
        }
        // Lines stack downwards: heights 20 and 30 are placed at 0 and 20, and leave iHeight at
        // 50. The sum is taken in 64 bits and capped at the largest int32.
        pLineWindow->SetPosition(pLineWindow->m_iX, iHeight);
        iHeight = int32_t(std::min<int64_t>(int64_t(iHeight) + pLineWindow->m_iHeight, iLargest));
    }
    if (m_pLineFrame)
    {
        m_pLineFrame->SetHeight(iHeight);
        // The line frame's own offset counts too: 50 units of lines at offset 10 make a moving
        // frame 60 high, and the scroll distance follows from that height.
        if (m_pMovingFrame)
            m_pMovingFrame->SetHeight(iHeight + m_pLineFrame->m_iY);
    }
}

void oCGameCreditsGs::StartShowing()
{
    m_fTimer = m_oHolder.GetRootWindow()->m_fFadeDuration;
    m_oHolder.SetShown(false, true);
    m_oHolder.SetShown(true, false);
}

void oCGameCreditsGs::FitLine(const oCGameCreditsLine&, oCUIWindow* a_pLineWindow, oCUILabel* a_pLabel)
{
    constexpr int64_t iLargest = std::numeric_limits<int32_t>::max();
    // FitHeightToText's result is added as a change in height: a line of 30 with a result of -10
    // becomes 20.
    const int64_t iLineHeight = int64_t(a_pLineWindow->m_iHeight) + a_pLabel->FitHeightToText();
    a_pLineWindow->SetHeight(int32_t(std::clamp<int64_t>(iLineHeight, 0, iLargest)));
}

void oCGameCreditsGs::DestroyWindows()
{
    // The line windows were loaded under LINE_FRAME, so they are unloaded before the main
    // description that holds it.
    for (oC2dWindowDescHolder* pLineHolder : m_vpLineHolders)
    {
        pLineHolder->UnloadWindowDesc();
        delete pLineHolder;
    }
    m_vpLineHolders.Clear();
    // The handler is removed while the button is still loaded. Bind has to name the same method
    // and object as in CreateWindows.
    if (m_pBackButton)
        m_pBackButton->RemoveClickDelegate(oSCallback::Bind<&oCGameCreditsGs::OnBackClicked>(this));
    m_pBackButton = nullptr;
    m_pMovingFrame = nullptr;
    m_pLineFrame = nullptr;
    m_oHolder.UnloadWindowDesc();
}

void oCGameCreditsGs::Enter(const oSTime& a_rTime)
{
    oIGameState::Enter(a_rTime);
    // Kept because a button click brings no time, while OnBackClicked needs one for SetState.
    m_oLastTime = a_rTime;
    CreateWindows();
    SetState(a_rTime, &oCGameCreditsGs::Scrolling);
}

void oCGameCreditsGs::Update(const oSTime& a_rTime)
{
    oIGameState::Update(a_rTime);
    m_oLastTime = a_rTime;
    // Under a child state the step does not run, so the scroll and the fade timer stand still.
    if (!GetChild())
        UpdateState(a_rTime);
}

void oCGameCreditsGs::OnBackClicked(oCUIGameButton*)
{
    if (GetState())
        SetState(m_oLastTime, &oCGameCreditsGs::Ending);
}

void oCGameCreditsGs::Scrolling(int32_t a_iEvent, const oSTime& a_rTime)
{
    if (a_iEvent == EventEnter)
    {
        m_iFrameTop = m_pMovingFrame ? m_pMovingFrame->m_iY : 0;
        // The position is kept as a float so that fractions add up: at speed 50 and frames of 0.01
        // seconds, each step is only 0.5 units.
        m_fScrollPosition = float(m_iFrameTop);
        return;
    }
    if (a_iEvent != EventUpdate)
        return;
    // Back ends the credits at any time, the fade-in included.
    if (m_pBackButton && m_pBackInput && m_pBackInput->TakeJustStroke())
    {
        // The input goes through the button, so that a key and a click end the credits the same
        // way. Without a button the input is not read.
        m_pBackButton->Press();
        return;
    }
    if (m_fTimer > 0.0f)
    {
        m_fTimer -= a_rTime.m_fDelta;
        return;
    }
    if (!m_pMovingFrame)
    {
        SetState(a_rTime, &oCGameCreditsGs::Ending);
        return;
    }
    float fSpeed = m_fNormalSpeed;
    // Fast wins when both inputs are held.
    if (m_pFastInput && m_pFastInput->IsPressed())
        fSpeed = m_fFastSpeed;
    else if (m_pSlowInput && m_pSlowInput->IsPressed())
        fSpeed = m_fSlowSpeed;
    m_fScrollPosition -= a_rTime.m_fDelta * fSpeed;
    // The scroll ends when the frame's bottom reaches the height where its top began: with top 600
    // and height 2000, the limit is -1400.
    const int32_t iLimit = m_iFrameTop - m_pMovingFrame->m_iHeight;
    if (m_fScrollPosition <= float(iLimit))
    {
        m_fScrollPosition = float(iLimit);
        m_pMovingFrame->SetPosition(m_pMovingFrame->m_iX, iLimit);
        SetState(a_rTime, &oCGameCreditsGs::Ending);
        return;
    }
    m_pMovingFrame->SetPosition(m_pMovingFrame->m_iX, int32_t(std::lround(m_fScrollPosition)));
}

void oCGameCreditsGs::Ending(int32_t a_iEvent, const oSTime& a_rTime)
{
    if (a_iEvent == EventEnter)
    {
        m_oHolder.SetShown(false, false);
        // Without a root window there is no fade to wait for, and the next update requests the
        // close.
        m_fTimer = m_oHolder.GetRootWindow() ? m_oHolder.GetRootWindow()->m_fFadeDuration : 0.0f;
        return;
    }
    if (a_iEvent != EventUpdate)
        return;
    m_fTimer -= a_rTime.m_fDelta;
    if (m_fTimer <= 0.0f)
        RequestClose();
}

void oCGameCreditsGs::Leave(const oSTime& a_rTime)
{
    // The current step is exited while its windows still exist.
    if (GetState())
        ExitState(a_rTime);
    DestroyWindows();
    m_pDesktop = nullptr;
    m_pScene = nullptr;
    m_pCredits = nullptr;
    m_oDescription.Clear();
    oIGameState::Leave(a_rTime);
}
