/*
 * Gives the front-end screens their shared plumbing: the level record, input reading, menu lookup,
 * node and colour helpers, and messages to the front-end group. Load fills the menu index and the
 * group reference; the menu helpers turn that index into a container at each call, while sounds
 * and screen changes go through the group. IsPressed and StepMenu read the map that FetchInputMap
 * stored, so they report nothing pressed until it has found one. A missing manager, menu, map or
 * group is tolerated: lookups then give null, 0 or false, and actions do nothing.
 */
#include "Legacy/Gameplay/Interface/CKHkInterfaceBase.h"

#include "Legacy/Core/CKInput.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Interface/CKGrpFrontEnd.h"
#include "Legacy/Scene/Ui2d/CColorTextButton2d.h"
#include "Legacy/Scene/Ui2d/CContainer2d.h"
#include "Legacy/Scene/Ui2d/CManager2d.h"
#include "Legacy/Scene/Ui2d/CMessageBox2d.h"
#include "Legacy/Scene/Ui2d/IKButton2d.h"
#include "Legacy/Scene/Ui2d/IKText2d.h"
#include "Legacy/Scene/Ui2d/KUi2dRecords.h"
#include "Legacy/Services/KServiceRecord.h"

namespace
{
const CKTClassRegistration<CKHkInterfaceBase> s_oInterfaceBaseRegistration(2, CKHkInterfaceBase::ClassId);

CKInput* InterfaceBaseInput()
{
    return KFindInPages<CKInput>(&CKYellowPages::GetInputModule);
}

CMenuManager* InterfaceBaseMenus()
{
    const CManager2d* pManager = KGetManager2d();
    return pManager ? pManager->GetMenuManager() : nullptr;
}
} // namespace

int CKHkInterfaceBase::DeclareSave(int a_iKind)
{
    // The range test relies on the skipped kinds having consecutive values, both bounds included.
    if (a_iKind < KSaveCheckpoint || a_iKind > KSaveOptions)
        KRegisterForSave(this);
    return 1;
}

int CKHkInterfaceBase::Save(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    // The hook's part too, so that the record reads back.
    IKHook::Save(a_pFile, a_iKind);
    a_pFile->WriteValues(&m_i32MenuIndex, 4, 1);
    KWriteObjectRef(a_pFile, m_pFrontEnd);
    return 1;
}

int CKHkInterfaceBase::Load(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind == KSaveLevel)
    {
        // The reads follow the order in which Save writes and stop at the first failure. A failed
        // load can therefore leave a new menu index in place, and it returns before the return
        // screen is reset.
        if (!IKHook::Load(a_pFile, a_iKind) || !KReadValue(a_pFile, m_i32MenuIndex)
            || !KReadKindRef(a_pFile, m_pFrontEnd, CKGrpFrontEnd::ClassWord))
            return 0;
    }
    SetReturnScreen(ScreenNone);
    return 1;
}

void CKHkInterfaceBase::SetReturnScreen(std::uint8_t a_uScreen)
{
    // Replaces the low four bits and keeps the rest: flags 0x25 with screen 8 become 0x28. Higher
    // bits of the argument are dropped, so 0x13 would be stored as 3.
    m_u32ScreenFlags = (m_u32ScreenFlags & ~ReturnScreenMask) | (a_uScreen & ReturnScreenMask);
}

void CKHkInterfaceBase::PlayFrontEndSound(std::uint8_t a_uIndex)
{
    if (m_pFrontEnd)
        m_pFrontEnd->PlaySound(a_uIndex);
}

void CKHkInterfaceBase::FetchInputMap()
{
    // The pointer is kept, not looked up per key test, so a later change of maps is seen only
    // after another call.
    m_pInputMap = FindInputMap(InterfaceMapName, 1);
}

bool CKHkInterfaceBase::IsPressed(int a_iAction) const
{
    return ActionState(m_pInputMap, a_iAction) != 0;
}

bool CKHkInterfaceBase::StepMenu(CContainer2d* a_pMenu)
{
    // Up wins when both directions are pressed, since down only decides whether to return early.
    const bool bUp = IsPressed(ActionUp) || IsPressed(ActionUpAlt);
    if (!bUp && !IsPressed(ActionDown) && !IsPressed(ActionDownAlt))
        return false;
    if (a_pMenu)
        bUp ? a_pMenu->SelectPrevious() : a_pMenu->SelectNext();
    // Sound and true result depend on the key alone, so they also come when the menu is null.
    PlayFrontEndSound(0);
    return true;
}

CKInputDico* CKHkInterfaceBase::FindInputMap(const char* a_pGroupName, int a_iMap)
{
    CKInput* pInput = InterfaceBaseInput();
    return pInput ? pInput->GetCell(pInput->FindActionByName(a_pGroupName), a_iMap) : nullptr;
}

std::uint8_t CKHkInterfaceBase::ActionState(const CKInputDico* a_pMap, int a_iAction)
{
    return a_pMap && a_pMap->m_pOwner ? a_pMap->m_pOwner->GetResult(a_pMap->ActionAt(a_iAction)) : 0;
}

void CKHkInterfaceBase::SwitchInputGroups(bool a_bMenus)
{
    EnableInputGroup(GameplayGroup, !a_bMenus);
    EnableInputGroup(MenuGroup, a_bMenus);
}

void CKHkInterfaceBase::EnableInputGroup(int a_iGroup, bool a_bOn)
{
    if (CKInput* pInput = InterfaceBaseInput())
        pInput->SetMappingEnabled(a_iGroup, a_bOn ? 1 : 0);
}

CContainer2d* CKHkInterfaceBase::GetMenuAt(std::int32_t a_iIndex)
{
    const CMenuManager* pMenus = InterfaceBaseMenus();
    const CScene2d* pList = pMenus ? pMenus->GetMenuScene() : nullptr;
    // The sign must be tested before the cast below: -1, meaning no menu, would turn into index
    // 4294967295.
    if (!pList || a_iIndex < 0)
        return nullptr;
    return dynamic_cast<CContainer2d*>(pList->GetNode2dAt(std::uint32_t(a_iIndex)));
}

void CKHkInterfaceBase::ShowMenu() const
{
    ShowNode(GetMenu());
}

void CKHkInterfaceBase::HideMenu() const
{
    HideNode(GetMenu());
}

void CKHkInterfaceBase::ShowNode(IKNode2d* a_pNode)
{
    if (a_pNode)
        a_pNode->Show();
}

void CKHkInterfaceBase::HideNode(IKNode2d* a_pNode)
{
    if (a_pNode)
        a_pNode->Hide();
}

bool CKHkInterfaceBase::IsShown(const IKNode2d* a_pNode)
{
    return a_pNode && a_pNode->IsVisible();
}

std::uint32_t CKHkInterfaceBase::GetSelectedColour(const IKButton2d* a_pButton)
{
    if (const auto* pText = dynamic_cast<const CColorTextButton2d*>(a_pButton))
        return pText->GetSelectedColour();
    if (const auto* pPicture = dynamic_cast<const CBillboardButton2d*>(a_pButton))
    {
        const GfxRGBA o = pPicture->GetSelectedColour();
        // Packs red into the lowest byte and alpha into the highest: red 0x11, green 0x22, blue
        // 0x33, alpha 0x44 give 0x44332211.
        return std::uint32_t(o.m_uRed) | std::uint32_t(o.m_uGreen) << 8 | std::uint32_t(o.m_uBlue) << 16
               | std::uint32_t(o.m_uAlpha) << 24;
    }
    return 0;
}

void CKHkInterfaceBase::SetSelectedColour(IKButton2d* a_pButton, std::uint32_t a_uColour)
{
    // A cast of null gives null, so a null button, like one of neither class, is left alone
    // without a separate test.
    if (auto* pText = dynamic_cast<CColorTextButton2d*>(a_pButton))
        pText->SetSelectedColour(a_uColour);
    else if (auto* pPicture = dynamic_cast<CBillboardButton2d*>(a_pButton))
        pPicture->SetSelectedColour(KUi2dColour(a_uColour));
}

std::uint32_t CKHkInterfaceBase::GetTextColour(const IKNode2d* a_pNode)
{
    const auto* pText = dynamic_cast<const IKText2d*>(a_pNode);
    return pText ? pText->GetColour() : 0;
}

void CKHkInterfaceBase::SetTextColour(IKNode2d* a_pNode, std::uint32_t a_uColour)
{
    if (auto* pText = dynamic_cast<IKText2d*>(a_pNode))
        pText->SetColour(a_uColour);
}

void CKHkInterfaceBase::ClearText(IKText2d* a_pText)
{
    if (a_pText)
        a_pText->ClearText();
}

void CKHkInterfaceBase::RestartText(IKText2d* a_pText)
{
    if (a_pText)
        a_pText->RestartScroll();
}

float CKHkInterfaceBase::FrameDelta(IKTime* a_pTime)
{
    const CKTime* pTime = dynamic_cast<const CKTime*>(a_pTime);
    return pTime ? pTime->GetDelta() : 0.0f;
}

int CKHkInterfaceBase::AskQuestion(std::int32_t a_iTextId)
{
    const CMenuManager* pMenus = InterfaceBaseMenus();
    CMessageBox2d* pBox = pMenus ? dynamic_cast<CMessageBox2d*>(pMenus->GetMessageBox()) : nullptr;
    // The 0 returned without a box equals none of the three answers, so compare with AnswerYes
    // rather than testing for non-zero: no is 6.
    return pBox ? pBox->Ask(a_iTextId, 2, AnswerNo, nullptr, 1.0f) : 0;
}

CKTorvikGameManager* CKHkInterfaceBase::GetGameManager()
{
    return KFindInPages<CKTorvikGameManager>(&CKYellowPages::GetGameManager);
}

void CKHkInterfaceBase::SendGoTo(std::uint8_t a_uScreen) const
{
    // The group receives the address of this local byte, which is valid only until OnMessage
    // returns; a receiver must copy the value, not keep the pointer.
    std::uint8_t uScreen = a_uScreen;
    if (m_pFrontEnd)
        m_pFrontEnd->OnMessage(CKGrpFrontEnd::MessageGoTo, &uScreen);
}

void CKHkInterfaceBase::SendBack() const
{
    if (m_pFrontEnd)
        m_pFrontEnd->OnMessage(CKGrpFrontEnd::MessageBack, nullptr);
}
