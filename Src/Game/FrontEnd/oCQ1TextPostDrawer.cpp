/*
 * Draws the input bindings in the squares a text kept free for its icons. PostDraw gathers what
 * that takes from outside the text, namely the running game, the current HUD and the drawer set
 * beforehand, and DrawIcons works only on what it is handed.
 */
#include "Game/FrontEnd/oCQ1TextPostDrawer.h"

#include "Engine/Game/oIGame.h"
#include "Engine/Ui/oCUIGameInputDisplay.h"
#include "Game/FrontEnd/oCQ1BasicHud.h"
#include "Game/FrontEnd/oCQ1PlayGs.h"
#include "Game/FrontEnd/oCQ1TextDrawRectModifier.h"
#include "Game/FrontEnd/oQ1FrontEndTexts.h"
#include "Game/FrontEnd/oQ1MenuHelpers.h"

#include <cmath>

void oCQ1TextPostDrawer::PostDraw(const oSTextLayoutParams& a_rParams)
{
    // A text with any other glyph hook, or with none, keeps no icons and ends here.
    auto* pModifier = dynamic_cast<oCQ1TextDrawRectModifier*>(a_rParams.m_pModifier);
    if (!pModifier)
        return;
    const oIGame* pGame = oQ1Menu::GetRunningGame();
    const bool bPlaying = pGame && pGame->FindStateOfClass(oCQ1PlayGs::GetStaticMetaClass()) != nullptr;
    const oCQ1BasicHud* pHud = oCQ1BasicHud::GetCurrent();
    DrawIcons(*pModifier, m_pDrawer, pHud ? pHud->GetInputDisplay() : nullptr, bPlaying);
}

std::uint32_t oCQ1TextPostDrawer::DrawIcons(oCQ1TextDrawRectModifier& a_rModifier, oIUIDrawer* a_pDrawer,
                                            const oCUIGameInputDisplay* a_pDisplay, bool a_bPlaying)
{
    std::uint32_t uDrawn = 0;
    if (a_bPlaying && a_pDrawer && a_pDisplay)
    {
        for (std::uint32_t u = 0; u < a_rModifier.GetIconCount(); ++u)
        {
            const oCQ1TextDrawRectModifier::oSIcon& rIcon = a_rModifier.GetIcon(u);
            // An index past the icon characters names no action, so the entry is passed over and
            // not counted.
            if (rIcon.m_uIndex >= oQ1Menu::IconCharacterCount)
                continue;
            const oCString sAction = oQ1Menu::GetIconActionName(rIcon.m_uIndex);
            // Only the alpha of the kept colour is used, and the edges round to the nearest whole
            // unit: 10.6 becomes 11.
            DrawActionBindings(sAction.c_str(), *a_pDrawer, rIcon.m_cColor.m_fA, *a_pDisplay,
                               std::int32_t(std::lround(rIcon.m_oRect.m_fLeft)),
                               std::int32_t(std::lround(rIcon.m_oRect.m_fTop)),
                               std::int32_t(std::lround(rIcon.m_oRect.m_fRight)),
                               std::int32_t(std::lround(rIcon.m_oRect.m_fBottom)));
            ++uDrawn;
        }
    }
    // Emptied even when nothing was drawn, or old squares would be drawn with a later text.
    a_rModifier.ClearIcons();
    return uDrawn;
}
