/*
 * Keeps two flags between mouse steps: armed lasts from a press until the release, while pressed
 * inside is also cleared by Leave, so a held button that comes back can set it again and the
 * release then clicks.
 */
#include "Engine/UiToolkit/oCUIPressableHelper.h"

bool oCUIPressableHelper::Update(int32_t a_iX, int32_t a_iY, const oSUIMouseState& a_rMouse)
{
    const oSUIMouseButton& rLeft = a_rMouse.m_aButtons[oSUIMouseState::Left];
    const oSUIMouseButton& rRight = a_rMouse.m_aButtons[oSUIMouseState::Right];
    const bool bLeft = m_bLeftEnabled, bRight = m_bRightEnabled;
    if (!((bLeft && (rLeft.m_bDown || rLeft.m_bReleased)) || (bRight && (rRight.m_bDown || rRight.m_bReleased))) &&
        a_iX == m_iLastX && a_iY == m_iLastY)
        return false;
    m_iLastX = a_iX;
    m_iLastY = a_iY;
    m_bMoved = true;
    if ((bLeft && rLeft.m_bPressed) || (bRight && rRight.m_bPressed))
        m_bArmed = m_bPressedInside = true;
    if (m_bArmed && ((bLeft && rLeft.m_bDown) || (bRight && rRight.m_bDown)))
        m_bPressedInside = true;
    if (!((bLeft && rLeft.m_bReleased) || (bRight && rRight.m_bReleased)))
        return false;
    // Disarmed on a release whether or not it clicks, so a later drag that began elsewhere cannot
    // click here.
    m_bArmed = false;
    if (!m_bPressedInside)
        return false;
    m_bPressedInside = false;
    return true;
}
