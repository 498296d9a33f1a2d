/*
 * Runs the menu in which the player picks a level. Start finds the input map and the menu list and
 * shows the first menu; Update then turns input actions into selection moves or a choice, which
 * goes to the game manager as the next level and sector. The save registration shared by the menu
 * and in-game interface classes is also defined here.
 */
#include "Legacy/Gameplay/Interface/CKTorvikHkInterface.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKGameManager.h"
#include "Legacy/Gameplay/Interface/CKHkInterfaceBase.h"
#include "Legacy/Gameplay/Interface/CKTorvikHkInGameInterface.h"
#include "Legacy/Scene/Ui2d/CContainer2d.h"
#include "Legacy/Scene/Ui2d/CManager2d.h"
#include "Legacy/Services/KServiceRecord.h"

namespace
{
const CKTClassRegistration<CKTorvikHkInterface> s_oTorvikInterfaceHook(2, CKTorvikHkInterface::ClassId);
const CKTClassRegistration<CKTorvikHkInterfaceLife> s_oTorvikInterfaceLife(3, CKTorvikHkInterfaceLife::ClassId);
const CKTClassRegistration<CKTorvikGrpInterface> s_oTorvikInterfaceGroup(4, CKTorvikGrpInterface::ClassId);

using Screen = CKHkInterfaceBase;

// Gives null for a missing list, an empty first place or a node that is not a container, so
// callers need one test only.
CContainer2d* TorvikFirstMenu(const CScene2d* a_pList)
{
    return a_pList ? dynamic_cast<CContainer2d*>(a_pList->GetNode2dAt(0)) : nullptr;
}

void TorvikBothInputGroups()
{
    Screen::EnableInputGroup(Screen::GameplayGroup, true);
    Screen::EnableInputGroup(Screen::MenuGroup, true);
}
} // namespace

template<int TClassId>
int KTTorvikInterfaceHook<TClassId>::DeclareSave(int a_iKind)
{
    (void)a_iKind;
    KRegisterForSave(this);
    return 1;
}

template<int TClassId>
int KTTorvikInterfaceGroup<TClassId>::DeclareSave(int a_iKind)
{
    KRegisterForSave(this);
    return IKGroup<IKHook>::DeclareSave(a_iKind);
}

// The DeclareSave bodies above exist only in this source file, so each class id in use needs its
// line here, after those bodies; a new id without one fails to link.
template class KTTorvikInterfaceHook<105>;
template class KTTorvikInterfaceGroup<47>;
template class KTTorvikInterfaceHook<99>;
template class KTTorvikInterfaceGroup<46>;

int CKTorvikHkInterfaceLife::DeclareSave(int a_iKind)
{
    KRegisterForSave(this);
    if (m_pHook)
        m_pHook->DeclareSave(a_iKind);
    return 1;
}

// Each lookup may come back empty. m_pMenuList is then null and Update returns at once.
void CKTorvikHkInterfaceLife::Start()
{
    m_pInputMap = Screen::FindInputMap(Screen::InterfaceMapName, 1);
    const CManager2d* pManager = KGetManager2d();
    const CMenuManager* pMenus = pManager ? pManager->GetMenuManager() : nullptr;
    m_pMenuList = pMenus ? pMenus->GetMenuScene() : nullptr;
    TorvikBothInputGroups();
    if (CContainer2d* pMenu = TorvikFirstMenu(m_pMenuList))
        pMenu->ShowAll();
}

void CKTorvikHkInterfaceLife::Stop()
{
    // Validating a choice turns the menu group off, so it is turned on again here for whatever
    // runs next.
    TorvikBothInputGroups();
}

// One action is handled per frame: up goes before down, and down before validate.
void CKTorvikHkInterfaceLife::Update(IKTime* a_pTime)
{
    (void)a_pTime;
    CContainer2d* pMenu = TorvikFirstMenu(m_pMenuList);
    if (!pMenu)
        return;
    // Only the first actions are read here, not their alternates.
    if (Screen::ActionState(m_pInputMap, Screen::ActionUp))
        pMenu->SelectPrevious();
    else if (Screen::ActionState(m_pInputMap, Screen::ActionDown))
        pMenu->SelectNext();
    else if (Screen::ActionState(m_pInputMap, Screen::ActionValidate))
    {
        // The choice is taken first: a hidden button is no longer selected.
        int iSelected = -1;
        pMenu->GetSelectedChild(&iSelected);
        pMenu->HideAll();
        const CScene2d* pOthers = pMenu->GetOthers();
        Screen::ShowNode(pOthers ? pOthers->GetNode2dAt(0) : nullptr);
        Screen::EnableInputGroup(Screen::GameplayGroup, true);
        Screen::EnableInputGroup(Screen::MenuGroup, false);
        auto* pGame = KFindInPages<IKGameManager>(&CKYellowPages::GetGameManager);
        // The -1 set above fails this test if no selection was reported. Item 2 makes level 3 the
        // next one; items from 4 on close the menu without choosing a level.
        if (pGame && iSelected >= 0 && iSelected < LevelItems)
        {
            pGame->SetNextLevel(iSelected + 1);
            pGame->SetNextSector(DefaultStartSector);
        }
    }
}
