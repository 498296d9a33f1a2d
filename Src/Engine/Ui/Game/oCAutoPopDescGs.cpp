/*
 * Runs a timed pop-up whose content is a level's window description. Enter creates the background,
 * loads the description into a child window that fills it and starts the content; Update then
 * steps the fade with the times held in m_oContent, and Leave destroys the windows.
 */
#include "Engine/Ui/Game/oCAutoPopDescGs.h"

#include "Engine/Ui/Game/oC2dWindowDescWindow.h"
#include "Engine/UiToolkit/oCUIPicture.h"

#include <cfloat>

oMETA_CLASS_DEFINE_CONCRETE(oCAutoPopDescGs, 152619436, oIAutoPopGs, oEMetaRoute::Virtual)

void oSAutoPopContent::SetUpPicture(const oCResourceRef& a_rPicture, float a_fHoldTime, float a_fFadeOutTime)
{
    m_uKind = KindPicture;
    m_oLevel = a_rPicture;
    // Only exactly -FLT_MAX counts as unset: a hold time of 0 stays 0.
    m_fHoldTime = a_fHoldTime == -FLT_MAX ? 2.0f : a_fHoldTime;
    m_fFadeOutTime = a_fFadeOutTime == -FLT_MAX ? 1.0f : a_fFadeOutTime;
    m_fFadeInTime = 1.0f;
}

void oSAutoPopContent::SetUpTexts(const oCResourceRef& a_rFirst, const oCResourceRef& a_rSecond)
{
    m_uKind = KindTexts;
    m_oSecond = a_rFirst;
    m_oThird = a_rSecond;
}

void oSAutoPopContent::SetUpWindowDesc(const oCResourceRef& a_rLevel)
{
    m_uKind = KindWindowDesc;
    m_oLevel = a_rLevel;
}

void oCAutoPopDescGs::Enter(const oSTime& a_rTime)
{
    oIAutoPopGs::Enter(a_rTime);
    oCUIPicture* pBackground = CreateBackground();
    // Picture and text contents can be set up but end here, as does a missing background.
    if (!pBackground || m_oContent.m_uKind != oSAutoPopContent::KindWindowDesc)
    {
        RequestClose();
        return;
    }
    auto* pWindow = pBackground->CreateChild<oC2dWindowDescWindow>();
    pWindow->FillParent(true);
    if (!pWindow->LoadFromReference(m_oContent.m_oLevel))
    {
        // StartContent is not reached, so the state asks to close without starting its fade.
        RequestClose();
        return;
    }
    StartContent(pWindow);
}

void oCAutoPopDescGs::Update(const oSTime& a_rTime)
{
    oIAutoPopGs::Update(a_rTime);
    StepFade(a_rTime, m_oContent.m_fFadeInTime, m_oContent.m_fHoldTime, m_oContent.m_fFadeOutTime);
}

void oCAutoPopDescGs::Leave(const oSTime& a_rTime)
{
    DestroyWindows();
    oIGameState::Leave(a_rTime);
}
