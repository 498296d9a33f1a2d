/*
 * Widens the quads of icon characters into squares and records them in m_aIcons; once that is
 * full, further icons keep their ordinary quad.
 */
#include "Game/FrontEnd/oCQ1TextDrawRectModifier.h"

#include "Game/FrontEnd/oQ1FrontEndTexts.h"

void oCQ1TextDrawRectModifier::ModifyRect(const oSTextLayoutState& a_rState, oS2dQuad& a_rQuad)
{
    if (m_uIconCount >= MaxIcons || a_rState.m_iChar < 0)
        return;
    const std::uint32_t uIcon = oQ1Menu::GetIconIndex(std::uint32_t(a_rState.m_iChar));
    if (uIcon >= NoIcon)
        return;
    // The square's side is 4/3 of the scaled line height: height 30 at scale 1 gives a half of 20,
    // reaching 5 beyond the line above and below.
    const float fHalf = a_rState.m_fLineHeight * a_rState.m_fScale * 0.5f * 4.0f / 3.0f;
    const float fCentre = a_rState.m_fLineTop + 0.5f * a_rState.m_fLineHeight * a_rState.m_fScale;
    for (float& rfUv : a_rQuad.m_afUv)
        rfUv = 0.0f;
    a_rQuad.m_fRight = a_rQuad.m_fLeft + 2.0f * fHalf;
    a_rQuad.m_fTop = fCentre - fHalf;
    a_rQuad.m_fBottom = fCentre + fHalf;
    oSIcon& rIcon = m_aIcons[m_uIconCount++];
    rIcon.m_uIndex = uIcon;
    rIcon.m_oRect = a_rQuad;
    rIcon.m_cColor = a_rQuad.m_cColor;
}
