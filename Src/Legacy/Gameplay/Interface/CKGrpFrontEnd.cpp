/*
 * Switches between the front end's screens on two messages. The current screen's id sits in the
 * low bits of the group's flags, and the screen object is looked up by that id in the hook list. A
 * go-to leaves the old screen, tells the new one where to return and enters it; a back follows
 * that return id. Both update the game manager's current screen pointer, which the map reads to
 * know whether a screen is still open.
 */
#include "Legacy/Gameplay/Interface/CKGrpFrontEnd.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Services/KServiceRecord.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"
#include "Legacy/Services/Sound/CKSoundManager.h"

namespace
{
const CKTClassRegistration<CKGrpFrontEnd> s_oFrontEndRegistration(4, CKGrpFrontEnd::ClassId);
} // namespace

int CKGrpFrontEnd::OnMessage(int a_iMessage, void* a_pParameter)
{
    if (((a_iMessage >> 8) & 0xFF) != MessageFamily)
        return 0;
    if ((a_iMessage & 0xFFFF) == MessageGoTo)
    {
        // A go-to without its byte names no screen.
        if (a_pParameter)
            GoTo(*static_cast<const std::uint8_t*>(a_pParameter));
    }
    else if ((a_iMessage & 0xFFFF) == MessageBack)
        GoBack();
    return 0;
}

void CKGrpFrontEnd::GoTo(std::uint8_t a_uScreen)
{
    CKHkInterfaceBase* pOld = nullptr;
    const std::uint8_t uCurrent = GetCurrentScreen();
    // A current screen outside this range is not left here and gives the new screen no return id,
    // so going back from there leads to id 0.
    if (uCurrent >= CKHkInterfaceBase::ScreenMain && uCurrent < CKHkInterfaceBase::FirstNonReturnScreen)
    {
        pOld = FindScreen(uCurrent);
        if (pOld)
            pOld->Leave();
    }
    SetCurrentScreen(a_uScreen);
    CKHkInterfaceBase* pNew = FindScreen(a_uScreen);
    if (pNew)
    {
        pNew->SetReturnScreen(pOld && pOld->m_u8ScreenId < CKHkInterfaceBase::FirstNonReturnScreen ? pOld->m_u8ScreenId
                                                                                                   : 0);
        pNew->Enter();
        if (CKTorvikGameManager* pManager = CKHkInterfaceBase::GetGameManager())
            pManager->m_pCurrentScreen = pNew;
    }
    else if (pOld)
    {
        // No screen has the asked id. The old one was already left, so its id is put back and it
        // is entered again.
        SetCurrentScreen(pOld->m_u8ScreenId);
        pOld->Enter();
    }
}

void CKGrpFrontEnd::GoBack()
{
    CKHkInterfaceBase* pCurrent = FindScreen(GetCurrentScreen());
    if (!pCurrent)
        return;
    const std::uint8_t uBack = pCurrent->GetReturnScreen();
    CKHkInterfaceBase* pTarget = FindScreen(uBack);
    pCurrent->Leave();
    SetCurrentScreen(uBack);
    // The pointer is set even when no screen has the return id. It then becomes null, which is how
    // the map's game menu state learns that it can go back to its own menu.
    if (CKTorvikGameManager* pManager = CKHkInterfaceBase::GetGameManager())
        pManager->m_pCurrentScreen = pTarget;
    if (pTarget)
        pTarget->Enter();
}

int CKGrpFrontEnd::DeclareSave(int a_iKind)
{
    IKGroup<CKHkInterfaceBase>::DeclareSave(a_iKind);
    // The range test covers checkpoint, progress and options, and relies on those kinds having
    // consecutive values.
    if (a_iKind < KSaveCheckpoint || a_iKind > KSaveOptions)
    {
        KRegisterForSave(this);
        if (m_pSounds)
            m_pSounds->DeclareSave(a_iKind);
    }
    return 1;
}

int CKGrpFrontEnd::Save(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind == KSaveLevel)
    {
        // The group record too, so that the record reads back.
        IKGroup<CKHkInterfaceBase>::Save(a_pFile, a_iKind);
        KWriteObjectRef(a_pFile, m_pSounds);
    }
    return 1;
}

int CKGrpFrontEnd::Load(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind == KSaveLevel
        && (!IKGroup<CKHkInterfaceBase>::Load(a_pFile, a_iKind)
            || !KReadKindRef(a_pFile, m_pSounds, CKSoundDictionaryID::ClassWord)))
        return 0;
    // Reached for the other kinds too: they read nothing, yet still reset the screen and register
    // the group.
    SetCurrentScreen(CKHkInterfaceBase::ScreenNone);
    if (CKTorvikGameManager* pManager = CKHkInterfaceBase::GetGameManager())
        pManager->m_pFrontEndGroup = this;
    return 1;
}

void CKGrpFrontEnd::SetCurrentScreen(std::uint8_t a_uScreen)
{
    // Only the low four bits of the id are kept and the other flags survive: flags 0x53 with id 4
    // become 0x54.
    m_u32FrontEndFlags = (m_u32FrontEndFlags & ~CurrentScreenMask) | (a_uScreen & CurrentScreenMask);
}

void CKGrpFrontEnd::PlaySound(std::uint8_t a_uIndex)
{
    auto* pSounds = KFindInPages<CKSoundManager>(&CKYellowPages::GetSoundModule);
    // An index without an entry gives null and the call stays silent.
    CSSoundObject* pObject = m_pSounds ? m_pSounds->GetObject(a_uIndex) : nullptr;
    if (pSounds && pObject)
        pSounds->PlaySound(pObject, false, 0.0f, false, 1.0f);
}

CKHkInterfaceBase* CKGrpFrontEnd::FindScreen(std::uint8_t a_uScreen)
{
    // Prepare checked that the list ends and holds screens only; the walk
    // stays bounded and typed for a group that was not prepared.
    std::uint32_t uSteps = 0;
    for (IKHook* pHook = m_pFirstHook; pHook && uSteps <= KMaxFrameworkList; pHook = pHook->m_pNextHook, ++uSteps)
    {
        auto* pScreen = KCastKindRef<CKHkInterfaceBase>(pHook, CKHkInterfaceBase::ClassWord);
        if (pScreen && pScreen->m_u8ScreenId == a_uScreen)
            return pScreen;
    }
    return nullptr;
}
