/*
 * Drives the visibility of two windows from one word of bits. Bit changes and Hide go through
 * SetWord, which calls the windows just when the word turns from zero to nonzero or back.
 */
#include "Game/FrontEnd/oCGameLayerDialogueWindow.h"

#include "Engine/UiToolkit/oCUIWindow.h"

void oCGameLayerDialogueWindow::SetWindows(oCUIWindow* a_pFirst, oCUIWindow* a_pSecond)
{
    m_apWindows[0] = a_pFirst;
    m_apWindows[1] = a_pSecond;
    ApplyVisibility();
}

void oCGameLayerDialogueWindow::SetBit(int a_iBit, bool a_bSet)
{
    // Shifting a 32-bit value by a negative count or by 32 and more is undefined.
    if (a_iBit < 0 || a_iBit > 31)
        return;
    const std::uint32_t uBit = 1u << a_iBit;
    SetWord(a_bSet ? (m_uWord | uBit) : (m_uWord & ~uBit));
}

void oCGameLayerDialogueWindow::Hide()
{
    SetWord(0);
}

void oCGameLayerDialogueWindow::SetPanel(std::uint32_t a_uColour, float a_fOffset)
{
    m_uColour = a_uColour;
    m_fOffset = a_fOffset;
}

void oCGameLayerDialogueWindow::Clear()
{
    // The windows are dropped without a call, so they keep the visibility they had.
    m_apWindows[0] = m_apWindows[1] = nullptr;
    m_uWord = 0;
    m_uColour = 0xFFFFFFFFu;
    m_fOffset = 0.0f;
}

void oCGameLayerDialogueWindow::SetWord(std::uint32_t a_uWord)
{
    const bool bWasShown = m_uWord != 0;
    m_uWord = a_uWord;
    // From word 1, setting bit 2 gives 5 and clearing bit 0 gives 4, with no window call; clearing
    // bit 2 gives 0 and hides both.
    if (bWasShown != (m_uWord != 0))
        ApplyVisibility();
}

void oCGameLayerDialogueWindow::ApplyVisibility()
{
    const bool bShow = m_uWord != 0;
    for (oCUIWindow* pWindow : m_apWindows)
        if (pWindow)
            pWindow->SetVisible(bShow, true);
}
