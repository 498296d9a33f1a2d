/*
 * Shows content over a black full-screen picture and asks for the state to close once a fade in,
 * hold and fade out have run, or earlier when the player dismisses it. Update handles only the
 * dismissal, so a derived state has to call StepFade itself each frame, after CreateBackground and
 * StartContent. Both routes end in RequestClose, and DestroyWindows drops the two window pointers
 * that the fade and the getters share.
 */
#include "Engine/Game/oIAutoPopGs.h"

#include "Engine/Application/oSUIManager.h"
#include "Engine/Input/oInputKeys.h"
#include "Engine/UiToolkit/oCUIDesktop.h"
#include "Engine/UiToolkit/oCUIPicture.h"

oMETA_CLASS_DEFINE_ABSTRACT(oIAutoPopGs, 138715761, oIGameState, oEMetaRoute::Virtual)

namespace
{
// A phase whose duration is not above this is skipped.
constexpr float s_fAutoPopShortest = 1e-7f;
} // namespace

oIAutoPopGs::oIAutoPopGs()
{
    for (uint32_t uKey : {73u, 78u, 74u, 85u, 94u, 95u, 96u, 97u, 103u})
        m_vDismissKeys.Add(uKey);
}

void oIAutoPopGs::Enter(const oSTime& a_rTime)
{
    m_fStartTime = a_rTime.m_fTotal;
    m_bJustEntered = true;
}

void oIAutoPopGs::Update(const oSTime& a_rTime)
{
    if (m_bJustEntered)
    {
        m_bJustEntered = false;
        return;
    }
    // The dismiss test stands last, so the query is not called before the minimum time has passed
    // or after the state has finished.
    if (a_rTime.m_fTotal - m_fStartTime >= m_fMinimumTime && !IsFinished() && IsDismissRequested())
        RequestClose();
}

bool oIAutoPopGs::IsDismissRequested()
{
    if (m_oDismissQuery.m_pfnCall)
        return m_oDismissQuery.m_pfnCall(m_oDismissQuery.m_pObject);
    for (uint32_t uKey : m_vDismissKeys)
        if (oIsInputKeyEvent(uKey, oSInputKeyEventKind::JustStroke))
            return true;
    return false;
}

oCUIPicture* oIAutoPopGs::CreateBackground()
{
    // A second call replaces the earlier background instead of stacking another one over it.
    DestroyWindows();
    oSUIManager* pManager = oGetUIManager();
    if (!pManager || pManager->m_vpDesktops.Count() == 0 || !pManager->m_vpDesktops[0])
        return nullptr;
    auto* pBackground = pManager->m_vpDesktops[0]->CreateChild<oCUIPicture>();
    pBackground->SetLayouter(nullptr);
    // The plain texture in opaque black.
    const oSUIWindowResourceCalls& rCalls = oGetUIWindowResourceCalls();
    pBackground->SetTexture(rCalls.m_pfnGetPlainTexture ? rCalls.m_pfnGetPlainTexture() : nullptr);
    pBackground->m_oTint = oCColor(0.0f, 0.0f, 0.0f, 1.0f);
    // The content fits the whole screen.
    pBackground->SetInsets(0, 0);
    pBackground->FillParent(true);
    m_pBackground = pBackground;
    return pBackground;
}

void oIAutoPopGs::StartContent(oCUIWindow* a_pContent)
{
    // The content must not be null here, although StepFade copes with having none.
    m_pContent = a_pContent;
    a_pContent->SetVisible(true, false);
    a_pContent->SetAlpha(0.0f);
    m_afPhaseTimes[0] = m_afPhaseTimes[1] = m_afPhaseTimes[2] = 0.0f;
}

void oIAutoPopGs::StepFade(const oSTime& a_rTime, float a_fFadeIn, float a_fHold, float a_fFadeOut)
{
    if (!MayUpdate())
        return;
    const float afDurations[3] = {a_fFadeIn, a_fHold, a_fFadeOut};
    for (uint32_t uPhase = 0; uPhase < 3; ++uPhase)
    {
        const float fDuration = afDurations[uPhase];
        float& rfTime = m_afPhaseTimes[uPhase];
        // Written as negated comparisons so that a NaN duration also skips the phase.
        if (!(fDuration > s_fAutoPopShortest) || !(rfTime < fDuration))
            continue;
        // One call advances one phase, and time beyond its end is not carried into the next. With
        // a fade in of 1 s and frames of 0.4 s, the alpha goes 0.4, 0.8, 1.0 and the hold starts
        // from 0 on the fourth call.
        rfTime += a_rTime.m_fDelta;
        const float fAlpha = uPhase == 0 ? (rfTime / fDuration < 1.0f ? rfTime / fDuration : 1.0f)
                             : uPhase == 1 ? 1.0f
                                           : (1.0f - rfTime / fDuration > 0.0f ? 1.0f - rfTime / fDuration : 0.0f);
        if (m_pContent)
            m_pContent->SetAlpha(fAlpha);
        return;
    }
    RequestClose();
}

void oIAutoPopGs::DestroyWindows()
{
    m_pContent = nullptr;
    if (m_pBackground)
    {
        oCUIPicture* pBackground = m_pBackground;
        // Cleared before the window is closed, so code that runs during the closing finds no
        // background here.
        m_pBackground = nullptr;
        pBackground->CloseAndDelete();
    }
}
