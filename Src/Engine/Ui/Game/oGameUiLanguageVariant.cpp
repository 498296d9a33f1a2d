/*
 * Switches a localized element to the current language by building each offered variant's name and
 * showing or hiding the window found under it.
 */
#include "Engine/Ui/Game/oGameUiLanguageVariant.h"

#include "Kernel/Text/oLanguage.h"
#include "Kernel/Text/oSLanguageSlot.h"
#include "Engine/UiToolkit/oCUIWindow.h"

void oShowLanguageVariant(oCUIWindow* a_pRoot, const char* a_pBaseName)
{
    if (!a_pRoot || !a_pBaseName)
        return;
    const oSLanguageSlot* pSlot = oFindLanguage(oSStringRef("GAM"));
    // Without the slot nothing is offered, so the walk is empty and the base element is shown.
    const std::uint32_t uCurrent = pSlot ? pSlot->m_uSelected : kNoLanguage;
    // Showing and hiding tells no slot listener, but the offer is copied so
    // that nothing the windows do can move it under the walk.
    oCTVector<std::uint32_t> vuOffered;
    if (pSlot)
        vuOffered = pSlot->m_auAvailable;
    bool bMatched = false;
    for (const std::uint32_t uLanguage : vuOffered)
    {
        oCString sName{oSStringRef(a_pBaseName)};
        sName.Append(oCString(".LOC="));
        sName.Append(oCString(oGetLanguageCode(uLanguage)));
        oCUIWindow* pVariant = a_pRoot->FindDescendant(sName.GetText());
        if (!pVariant)
            continue;
        if (uLanguage == uCurrent)
        {
            // Only a variant that exists counts as a match: if the current language is FR but
            // "LOGO.LOC=FR" is absent, "LOGO" itself appears.
            pVariant->SetVisible(true, true);
            bMatched = true;
        }
        else
        {
            pVariant->SetVisible(false, true);
            if (pVariant->HasFocus())
                oCUIWindow::ClearFocus();
        }
    }
    if (oCUIWindow* pBase = a_pRoot->FindTypedDescendant<oCUIWindow>(a_pBaseName))
        pBase->SetVisible(!bMatched, true);
}
