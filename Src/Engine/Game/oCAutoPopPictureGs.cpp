/*
 * Shows one picture as a timed pop-up. Enter resolves the picture and hands it to a window on the
 * background, Update drives the fade, and Leave undoes both.
 */
#include "Engine/Game/oCAutoPopPictureGs.h"

#include "Engine/UiToolkit/oCUIPicture.h"

oMETA_CLASS_DEFINE_CONCRETE(oCAutoPopPictureGs, 152619491, oIAutoPopGs, oEMetaRoute::Virtual)

void oCAutoPopPictureGs::Enter(const oSTime& a_rTime)
{
    oIAutoPopGs::Enter(a_rTime);
    oCUIPicture* pBackground = CreateBackground();
    m_rPicture.ReleaseResource();
    if (!m_rPicture.IsEmpty())
        m_rPicture.Resolve();
    if (m_rPicture.GetCategory().Equals(oSStringRef(">DEFARCHIVE")))
    {
        RequestClose();
        return;
    }
    if (!pBackground)
    {
        RequestClose();
        return;
    }
    oCUIPicture* pPicture = pBackground->AddPicture(m_rPicture.GetResource());
    // The default of -FLT_MAX falls through to the picture's own size, so 1600 by 800 gives 2.0. A
    // height of zero gives 0 instead of a division by zero.
    const float fRatio = m_fAspectRatio > 1e-7f         ? m_fAspectRatio
                         : pPicture->m_iHeight > 0 ? float(pPicture->m_iWidth) / float(pPicture->m_iHeight)
                                                       : 0.0f;
    pPicture->FitAspect(fRatio);
    StartContent(pPicture);
}

void oCAutoPopPictureGs::Update(const oSTime& a_rTime)
{
    oIAutoPopGs::Update(a_rTime);
    StepFade(a_rTime, m_fFadeInTime, m_fHoldTime, m_fFadeOutTime);
}

void oCAutoPopPictureGs::Leave(const oSTime& a_rTime)
{
    // The windows go first, because the picture window was given the resource that is released
    // next.
    DestroyWindows();
    m_rPicture.ReleaseResource();
    oIGameState::Leave(a_rTime);
}
