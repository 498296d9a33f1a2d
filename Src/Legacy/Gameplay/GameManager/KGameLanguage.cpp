/*
 * Both functions look the localisation manager up on each call and keep no state here; the start
 * pick stores the wanted index as the selected language, which the other function reads back.
 */
#include "Legacy/Gameplay/GameManager/KGameLanguage.h"

#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Scene/CLocManager.h"

namespace
{
CLocManager* GameLanguageManager()
{
    return KFindInPages<CLocManager>(&CKYellowPages::GetLocManager);
}
} // namespace

int KPickStartLanguage()
{
    CLocManager* pLoc = GameLanguageManager();
    if (!pLoc)
        return 0;
    const std::uint32_t uIndex = pLoc->GetLanguageIndex();
    pLoc->SetSelectedLanguage(std::uint16_t(uIndex));
    return int(uIndex);
}

int KCurrentLanguage()
{
    const CLocManager* pLoc = GameLanguageManager();
    return pLoc ? pLoc->GetSelectedLanguage() : 0;
}
