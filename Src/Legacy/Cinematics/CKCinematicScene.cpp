/*
 * Plays a cinematic scene made of elements kept in a linked running list. Play switches the lives
 * of actors and groups into cinematic mode and starts the start door; elements then join the list
 * through PushRunning and leave it through RemoveCinematicBloc. Update walks a copy of the list
 * each frame and calls Stop once it is empty, which ends the scene at once or begins the closing
 * transition. Calls into elements may relink the list or destroy the scene, so the walks and loops
 * around them check life guards.
 */
#include "Legacy/Cinematics/CKCinematicScene.h"

#include "Kernel/Memory/oLifeGuardedWalk.h"
#include "Legacy/Cinematics/CKCinematicSceneData.h"
#include "Legacy/Cinematics/CKSrvCinematic.h"
#include "Legacy/Cinematics/CKStartDoor.h"
#include "Legacy/Cinematics/IKCinematicElement.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Framework/IKBaseGroup.h"
#include "Legacy/Gameplay/Framework/IKHook.h"
#include "Legacy/Gameplay/Framework/IKHookLife.h"
#include "Legacy/Gameplay/Mechanisms/KLevelEvents.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Services/CKBundle.h"
#include "Legacy/Services/Camera/CKSrvCamera.h"
#include "Legacy/Services/KServiceRecord.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"
#include "Legacy/Services/Sound/CKSoundManager.h"
#include "Legacy/Services/Sound/CSSoundObject.h"

#include <algorithm>
#include <list>

namespace
{
const CKTClassRegistration<CKCinematicScene> s_oCKCinematicSceneRegistration(12, CKCinematicScene::ClassId);

// The record's fixed part: everything but the three reference arrays.
constexpr int FixedRecordSize = 2 + 4 + 4 + 4 + 1 + 4 + 6 * 4 + 4 + 2 + 4 + 4 + CKCinematicScene::LevelCount;
// How long the music takes to come back after a scene.
constexpr float MusicRestoreTime = 1.5f;

// Reads a count and that many references of a kind, one by one (memory is
// claimed as the record is read); the count must fit in what the record
// still holds.
template<class T>
bool ReadRefArray(IKFile* a_pFile, std::vector<T*>& a_rvObjects, std::uint32_t a_uKindWord, int a_iAfter)
{
    a_rvObjects.clear();
    std::uint32_t uCount = 0;
    // a_iAfter is the number of bytes that must still follow the array. The product is taken in 64
    // bits: a count of 1073741824 times 4 would be 0 in 32 bits and pass the check.
    if (!KReadValue(a_pFile, uCount) || !KRecordHolds(a_pFile, std::int64_t(uCount) * 4 + a_iAfter))
        return false;
    for (std::uint32_t i = 0; i < uCount; ++i)
    {
        T* pObject = nullptr;
        if (!KReadKindRef(a_pFile, pObject, a_uKindWord))
            return false;
        a_rvObjects.push_back(pObject);
    }
    return true;
}

template<class T>
void WriteRefArray(IKFile* a_pFile, const std::vector<T*>& a_rvObjects)
{
    const std::uint32_t uCount = std::uint32_t(a_rvObjects.size());
    a_pFile->WriteValues(&uCount, 4, 1);
    // Null entries are written too, so the number of references matches the count and indices into
    // the table keep their meaning.
    for (T* pObject : a_rvObjects)
        KWriteObjectRef(a_pFile, pObject);
}

CKSoundManager* CineSoundManager()
{
    return KFindInPages<CKSoundManager>(&CKYellowPages::GetSoundModule);
}

IKLife* GroupLife(const IKBaseGroup* a_pGroup)
{
    return a_pGroup && a_pGroup->m_pBundle ? a_pGroup->m_pBundle->m_pGroupLife : nullptr;
}

// The running list as it stands, for a walk that calls out.
std::vector<IKCinematicElement*> CineRunningElements(IKCinematicElement* a_pHead)
{
    // A copy is needed because elements that stop or start during the walk change the
    // m_pNextElement links.
    std::vector<IKCinematicElement*> vElements;
    for (IKCinematicElement* p = a_pHead; p; p = p->m_pNextElement)
        vElements.push_back(p);
    return vElements;
}

const oCLifeAnchor& CineRunningPlace(IKCinematicElement& a_rElement)
{
    // The anchor is invalidated when an element leaves the running list, so a walk over a copy
    // passes over elements unlinked since the copy was made.
    return a_rElement.m_oRunningPlace;
}

// Switches a life into or out of cinematic mode when its bit differs.
bool TakeLife(IKLife* a_pLife, bool a_bTake)
{
    // Returns false for a missing life and for one already in the wanted mode. EnterCinematic and
    // LeaveCinematic thus stay paired even when two actors or groups share a life.
    if (!a_pLife || ((a_pLife->m_u32Flags & IKLife::FlagInCinematic) != 0) == a_bTake)
        return false;
    if (a_bTake)
    {
        a_pLife->EnterCinematic();
        a_pLife->m_u32Flags |= IKLife::FlagInCinematic;
    }
    else
    {
        a_pLife->LeaveCinematic();
        a_pLife->m_u32Flags &= ~IKLife::FlagInCinematic;
    }
    return true;
}
} // namespace

CKCinematicScene::~CKCinematicScene()
{
    // The elements may already be gone (the factory frees a level's objects
    // in any order): the running list is dropped without touching them.
    m_pRunning = nullptr;
    // The service lists its scenes by pointer, so a scene takes itself out before it goes.
    if (CKSrvCinematic* pService = KGetCinematicService())
    {
        std::vector<CKCinematicScene*> vScenes = pService->GetScenes();
        vScenes.erase(std::remove(vScenes.begin(), vScenes.end(), this), vScenes.end());
        pService->SetScenes(std::move(vScenes));
    }
}

void CKCinematicScene::Clear()
{
    // Unlinked first, so that no element keeps a next pointer or a valid running place from this
    // scene.
    UnlinkRunning();
    m_pResumeElement = nullptr;
    m_vLinks.clear();
    m_vActors.clear();
    m_vGroups.clear();
}

int CKCinematicScene::DeclareSave(int a_iKind)
{
    KRegisterForSave(this);
    // Other kinds register the scene alone; a level save also declares what the scene refers to,
    // except the groups.
    if (a_iKind != KSaveLevel)
        return 1;
    for (IKCinematicElement* pElement : m_vLinks)
        if (pElement)
            pElement->DeclareSave(a_iKind);
    for (CKCinematicSceneData* pActor : m_vActors)
        if (pActor)
            pActor->DeclareSave(a_iKind);
    if (m_pStartDoor)
        m_pStartDoor->DeclareSave(a_iKind);
    if (m_pSoundList)
        m_pSoundList->DeclareSave(a_iKind);
    return 1;
}

int CKCinematicScene::Save(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind == KSaveCheckpoint)
    {
        // A checkpoint holds just the two flag bytes. Load drops the running bits from them but
        // keeps FlagPlayed, so a scene that plays once does not play again after a checkpoint is
        // loaded.
        a_pFile->WriteValues(&m_u16Flags, 2, 1);
        return 1;
    }
    if (a_iKind != KSaveLevel)
        return 1;
    // The runtime bits a load clears are not part of the level record.
    const std::uint16_t uFlags =
        std::uint16_t(m_u16Flags & ~(FlagRunning | FlagPlayed | FlagBit5 | FlagEmptied | FlagBit13));
    const std::uint8_t uTransition = std::uint8_t(m_u8Transition & ~TransitionsRunning);
    a_pFile->WriteValues(&uFlags, 2, 1);
    WriteRefArray(a_pFile, m_vActors);
    WriteRefArray(a_pFile, m_vLinks);
    KWriteObjectRef(a_pFile, m_pStartDoor);
    a_pFile->WriteValues(&uTransition, 1, 1);
    a_pFile->WriteValues(m_au8FadeColour, 1, 4);
    // Load unpacks the six floats by index, so this order is part of the record's layout.
    const float afTimes[6] = {m_fBarSize,        m_fOpeningFadeTime, m_fClosingFadeTime,
                              m_fOpeningBarTime, m_fClosingBarTime,  m_fEndFadeTime};
    a_pFile->WriteValues(afTimes, 4, 6);
    a_pFile->WriteValues(&m_u32SceneWord, 4, 1);
    m_u16Flags &= std::uint16_t(~FlagPlayed);
    a_pFile->WriteValues(&m_u16EndEvent, 2, 1);
    WriteRefArray(a_pFile, m_vGroups);
    KWriteObjectRef(a_pFile, m_pSoundList);
    a_pFile->WriteValues(m_au8Levels, 1, LevelCount);
    return 1;
}

int CKCinematicScene::Load(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind == KSaveCheckpoint)
    {
        if (!KReadValue(a_pFile, m_u16Flags))
            return 0;
        m_u16Flags &= std::uint16_t(~(FlagRunning | FlagBit5 | FlagEmptied | FlagBit13));
        return 1;
    }
    if (a_iKind != KSaveLevel)
        return 1;
    // Done before the element table is replaced, while the old running elements are still linked.
    UnlinkRunning();
    m_pStartDoor = nullptr;
    m_pSoundList = nullptr;
    float afTimes[6] = {};
    // Reads in the order of Save and stops at the first failure. The last argument of ReadRefArray
    // is the fixed part still to come: after the flags and the actor count (2 + 4) it is
    // FixedRecordSize - 6, after the link count FixedRecordSize - 10, and after the group count
    // just the sound list reference and the levels.
    const bool bOk = KRecordHolds(a_pFile, FixedRecordSize) && KReadValue(a_pFile, m_u16Flags)
                     && ReadRefArray(a_pFile, m_vActors, CKCinematicSceneData::ClassWord, FixedRecordSize - 6)
                     && ReadRefArray(a_pFile, m_vLinks, IKCinematicElement::ClassWord, FixedRecordSize - 10)
                     && KReadKindRef(a_pFile, m_pStartDoor, CKStartDoor::ClassWord)
                     && KReadValue(a_pFile, m_u8Transition) && a_pFile->ReadValues(m_au8FadeColour, 1, 4) == 4
                     && a_pFile->ReadValues(afTimes, 4, 6) == 24 && KReadValue(a_pFile, m_u32SceneWord)
                     && KReadValue(a_pFile, m_u16EndEvent)
                     && ReadRefArray(a_pFile, m_vGroups, IKBaseGroup::ClassWord, 4 + LevelCount)
                     && KReadKindRef(a_pFile, m_pSoundList, CKSoundDictionaryID::ClassWord);
    // From here on the fields are set even after a failed read, so the scene is left in a defined
    // idle state; times that were not read are 0.
    m_fBarSize = afTimes[0];
    m_fOpeningFadeTime = afTimes[1];
    m_fClosingFadeTime = afTimes[2];
    m_fOpeningBarTime = afTimes[3];
    m_fClosingBarTime = afTimes[4];
    m_fEndFadeTime = afTimes[5];
    // The runtime state of a scene that has not played in this level.
    m_u16Flags &= std::uint16_t(~(FlagRunning | FlagPlayed | FlagBit5 | FlagEmptied | FlagBit13));
    m_u8FadeLevel = 255;
    m_fTransitionSpeed = 0.0f;
    m_fBarOffset = 0.0f;
    m_u8Transition &= std::uint8_t(~TransitionsRunning);
    m_u32Elapsed = 0;
    m_pSavedContext = nullptr;
    m_pSavedCamera = nullptr;
    // The levels end the record and are read only if everything before them was, as the file would
    // otherwise stand at the wrong place.
    if (!bOk || a_pFile->ReadValues(m_au8Levels, 1, LevelCount) != LevelCount)
        return 0;
    return 1;
}

int CKCinematicScene::Prepare(int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    // Every element plays in this scene only, its runs inside the table.
    for (const IKCinematicElement* pElement : m_vLinks)
        if (pElement && (pElement->m_pScene != this || pElement->GetRunsEnd() > m_vLinks.size()))
            return 0;
    if (m_pStartDoor && (m_pStartDoor->m_pScene != this || m_pStartDoor->GetRunsEnd() > m_vLinks.size()))
        return 0;
    return 1;
}

void CKCinematicScene::Play()
{
    if (IsRunning())
        return;
    // Refused only when both bits are set; a scene without FlagPlaysOnce plays again however often
    // it has played.
    if ((m_u16Flags & (FlagPlaysOnce | FlagPlayed)) != (FlagPlaysOnce | FlagPlayed))
    {
        PrepareStart();
        TakeActors(true);
        TakeGroups(true);
        // FlagEmptied is cleared so that Update can again notice the list running empty.
        m_u16Flags = std::uint16_t((m_u16Flags | FlagRunning) & ~FlagEmptied);
        if (m_u8Transition & TransitionUsed)
        {
            // Drops whatever is left of an earlier transition before the opening begins.
            m_u8Transition &= std::uint8_t(~TransitionsRunning);
            BeginOpening();
        }
        // A light scene leaves the camera and the music alone.
        if (!IsLight())
            SaveCamera();
        if (m_pStartDoor)
        {
            // A start that destroys the scene ends the play.
            const oCLifeGuard oAlive(m_oLife);
            m_pStartDoor->Start();
            // The line after this block writes a member, which must not happen once the scene is
            // gone.
            if (!oAlive.IsAlive())
                return;
        }
    }
    m_u32Elapsed = 0;
}

void CKCinematicScene::PrepareStart()
{
    if (m_pStartDoor)
        m_pStartDoor->Preload();
    if (!IsLight() && !(m_u16Flags & FlagKeepMusic))
        if (CKSoundManager* pSound = CineSoundManager())
            pSound->DuckMusic();
}

void CKCinematicScene::TakeActors(bool a_bTake)
{
    for (CKCinematicSceneData* pActor : m_vActors)
    {
        // Only actors marked ActorTaken are switched; the others keep their normal life during the
        // scene.
        if (!pActor || !(pActor->m_u8ActorFlags & CKCinematicSceneData::ActorTaken) || !pActor->m_pHook)
            continue;
        IKHook* pHook = pActor->m_pHook;
        if (!pHook->m_pLife)
            continue;
        // The ground contact is recorded only when the life really enters cinematic mode, not on
        // release and not when it was already in it.
        if (TakeLife(pHook->m_pLife, a_bTake) && a_bTake)
            pActor->m_pGroundContact = pHook->GetGroundContact();
    }
}

void CKCinematicScene::TakeGroups(bool a_bTake)
{
    for (IKBaseGroup* pGroup : m_vGroups)
        TakeLife(GroupLife(pGroup), a_bTake);
}

void CKCinematicScene::BeginLinkPass()
{
    // Nested scopes share the number of the outermost one: the depth is raised on each call, the
    // number only when the depth was 0. When the number wraps to 0 it becomes 1, so no pass is
    // ever numbered 0.
    if (m_iLinkDepth++ == 0 && ++m_uLinkPass == 0)
        m_uLinkPass = 1;
}

void CKCinematicScene::EndLinkPass()
{
    // Only the depth drops; the pass number stays as it is until the next outermost pass begins.
    if (m_iLinkDepth > 0)
        --m_iLinkDepth;
}

void CKCinematicScene::Update(IKTime* a_pTime)
{
    if (!IsRunning())
        return;
    // The whole frame is one pass: elements that end in it fire their links
    // once, however many of them reach one another.
    const CLinkPassScope oPass(*this);
    // While the end fade runs it takes the whole frame: no element is updated and the empty list
    // is not looked at.
    if (m_u8Transition & TransitionEndFade)
    {
        StepEndFade(a_pTime);
        return;
    }
    // With a closing transition the scene stays running after Stop with an empty list, and
    // FlagEmptied keeps this from calling Stop again each frame. The flag is set after the call
    // because Stop clears it when there is no transition.
    if (!m_pRunning && !(m_u16Flags & FlagEmptied))
    {
        Stop();
        m_u16Flags |= FlagEmptied;
    }
    // Comes after the check above, so a closing begun by it takes its first step in the same
    // frame.
    if (m_u8Transition & TransitionUsed)
        StepTransition(a_pTime);
    // An element's update may stop others (its stop run), start them again,
    // stop the scene or destroy it: see the running list's comment.
    const std::vector<IKCinematicElement*> vRunning = CineRunningElements(m_pRunning);
    (void)oWalkLifeGuarded(vRunning.data(), std::uint32_t(vRunning.size()), m_oLife, CineRunningPlace,
                           [this, a_pTime](IKCinematicElement& a_rElement)
                           {
                               // Tested before the element's update, so an element that ends the
                               // scene is not updated in that frame; those ahead of it in the list
                               // already were.
                               if (a_rElement.HasFlag(IKCinematicElement::FlagEndsScene))
                               {
                                   // The scene's stop empties the running list:
                                   // nothing is left to walk.
                                   Stop();
                                   return false;
                               }
                               if (a_rElement.HasFlag(IKCinematicElement::FlagUpdates))
                                   a_rElement.Update(a_pTime);
                               return true;
                           });
}

void CKCinematicScene::RewindRunning()
{
    // PushRunning adds at the head, so the elements pushed last are rewound first.
    const std::vector<IKCinematicElement*> vRunning = CineRunningElements(m_pRunning);
    (void)oWalkLifeGuarded(vRunning.data(), std::uint32_t(vRunning.size()), m_oLife, CineRunningPlace,
                           [](IKCinematicElement& a_rElement) { a_rElement.Rewind(); });
}

void CKCinematicScene::Stop()
{
    // Must come before UnlinkRunning, which empties the list this walks.
    RewindRunning();
    // Gives back the lives taken in Play, so that actors and groups leave cinematic mode before
    // any closing transition begins.
    if (!IsLight())
    {
        TakeActors(false);
        TakeGroups(false);
    }
    m_u16Flags |= FlagPlayed;
    UnlinkRunning();
    // With transitions the scene is not finished yet: FlagRunning stays set so that Update can
    // step the closing. Without them everything is finished here.
    if (m_u8Transition & TransitionUsed)
        BeginClosing();
    else
    {
        m_u8Transition &= std::uint8_t(~(TransitionOpening | TransitionClosing));
        m_u16Flags &= std::uint16_t(~FlagEmptied);
        ClearDoneBits();
        m_u16Flags &= std::uint16_t(~FlagRunning);
        // Raised after FlagRunning is cleared, so the scene has already stopped when the event is
        // set.
        RaiseEndEvent();
    }
    if (!IsLight())
    {
        // Needs the flag and something saved; SaveCamera saves nothing when there is no camera
        // service.
        if ((m_u16Flags & FlagGiveCameraBack) && (m_pSavedContext || m_pSavedCamera))
            GiveCameraBack(false);
        // Undoes the switch SaveCamera made, whether or not the camera is given back.
        if (CKSrvCamera* pCamera = KGetCameraService())
            pCamera->SetFlag(CKSrvCamera::FlagSectors, true);
        if (!(m_u16Flags & FlagKeepMusic))
            RestoreMusic();
    }
    m_u16Flags &= std::uint16_t(~(FlagBit5 | FlagBit13));
}

void CKCinematicScene::Skip()
{
    // A second skip during the end fade does not start the fade again. The scene is not stopped
    // here: it goes on running while Update steps the fade.
    if (!(m_u8Transition & TransitionEndFade))
    {
        RewindRunning();
        m_u16Flags |= FlagPlayed;
        UnlinkRunning();
        BeginEndFade();
    }
    if (!IsLight() && !(m_u16Flags & FlagKeepMusic))
        RestoreMusic();
}

void CKCinematicScene::Abort()
{
    // Stop may only begin the closing transition. The lines below cut it short: they clear its
    // bits, take the overlay and the fade quad away and end the run in the same call.
    Stop();
    m_u8Transition &= std::uint8_t(~(TransitionOpening | TransitionClosing));
    m_u16Flags &= std::uint16_t(~FlagEmptied);
    if (CKSrvCinematic* pService = KGetCinematicService())
        pService->HideOverlay();
    DetachFadeQuad();
    ClearDoneBits();
    m_u16Flags &= std::uint16_t(~FlagRunning);
}

void CKCinematicScene::RaiseEndEvent() const
{
    // Numbers from FirstNoEvent up mean that the scene has no end event.
    if (m_u16EndEvent < FirstNoEvent)
        KSetEventFlag(m_u16EndEvent);
}

// Clears what the last run left behind, so that no element counts as done when the scene plays
// again.
void CKCinematicScene::ClearDoneBits()
{
    for (IKCinematicElement* pElement : m_vLinks)
        if (pElement)
            pElement->m_u32Flags &= ~IKCinematicElement::FlagDone;
}

void CKCinematicScene::SaveCamera()
{
    CKSrvCamera* pCamera = KGetCameraService();
    if (!pCamera)
        return;
    // Either the level's own camera and node are remembered, or the ones in use at this moment.
    if (m_u16Flags & FlagLevelCamera)
    {
        m_pSavedContext = pCamera->GetLevelNode();
        m_pSavedCamera = pCamera->GetLevelCamera();
    }
    else
    {
        m_pSavedContext = pCamera->m_pFollowedNode;
        m_pSavedCamera = pCamera->m_pActiveCamera;
    }
    // Switched off while the scene plays; Stop switches it on again.
    pCamera->SetFlag(CKSrvCamera::FlagSectors, false);
}

void CKCinematicScene::GiveCameraBack(bool a_bKeep)
{
    (void)a_bKeep;
    CKSrvCamera* pCamera = KGetCameraService();
    if (!pCamera)
        return;
    // The saved context becomes the one the camera comes back to, and the
    // saved camera is switched to at once.
    pCamera->m_pSavedNode = m_pSavedContext;
    // Without a saved camera only the node is handed back and the view does not switch.
    if (m_pSavedCamera)
        pCamera->SwitchTo(m_pSavedCamera, 0.0f, 0);
}

void CKCinematicScene::RestoreMusic() const
{
    if (CKSoundManager* pSound = CineSoundManager())
        pSound->RestoreMusic(MusicRestoreTime);
}

void CKCinematicScene::PushRunning(IKCinematicElement* a_pElement)
{
    // An element already linked must not be pushed again: its next pointer would be overwritten.
    // Pushing the head a second time would make it point to itself, and the walks would never end.
    if (!a_pElement || IsInRunningList(a_pElement))
        return;
    a_pElement->m_pNextElement = m_pRunning;
    m_pRunning = a_pElement;
}

void CKCinematicScene::RemoveCinematicBloc(IKCinematicElement* a_pElement)
{
    // Walks the links themselves rather than the elements, so removing the head needs no case of
    // its own. An element that is not in the list changes nothing.
    for (IKCinematicElement** ppLink = &m_pRunning; *ppLink; ppLink = &(*ppLink)->m_pNextElement)
        if (*ppLink == a_pElement)
        {
            *ppLink = a_pElement->m_pNextElement;
            a_pElement->m_pNextElement = nullptr;
            // Lets a walk in progress over a copy of the list pass this element over.
            a_pElement->m_oRunningPlace.Invalidate();
            return;
        }
}

// Stops elements until the list is empty. Each turn either stops an element not stopped before in
// this call or unlinks the head, so the loop ends even if a Stop leaves its element running.
void CKCinematicScene::StopRunning(bool a_bClimb)
{
    const oCLifeGuard oAlive(m_oLife);
    const CLinkPassScope oPass(*this);
    // Each element is stopped at most once per call, the bound that ends
    // the loop. The elements stopped so far are held by their lives, so one
    // destroyed meanwhile (and another built in its storage) is not taken
    // for one of them.
    struct SStopped
    {
        explicit SStopped(const IKCinematicElement& a_rElement)
            : m_pElement(&a_rElement), m_oLife(a_rElement.m_oLife)
        {
        }
        const IKCinematicElement* m_pElement;
        const oCLifeGuard m_oLife;
    };
    std::list<SStopped> lStopped;
    while (IKCinematicElement* pHead = m_pRunning)
    {
        // With a_bClimb the outermost running group above the head is stopped instead of the head
        // itself.
        IKCinematicElement* pElement = a_bClimb ? ClimbGroups(pHead, true) : pHead;
        if (std::any_of(lStopped.begin(), lStopped.end(),
                        [pElement](const SStopped& a_rStopped)
                        { return a_rStopped.m_oLife.IsAlive() && a_rStopped.m_pElement == pElement; }))
        {
            // Its Stop left it (or the group below it) running: unlink the
            // head so that the list shrinks.
            RemoveCinematicBloc(pHead);
            continue;
        }
        // Recorded before the call, as the element may no longer exist when Stop returns.
        lStopped.emplace_back(*pElement);
        pElement->Stop();
        // The loop condition reads m_pRunning, which is gone if the scene was destroyed.
        if (!oAlive.IsAlive())
            return;
    }
}

// Follows m_pSecondObject upwards as long as it is a cinematic element, and a running one if
// a_bActiveOnly is set. Groups already met end the climb, so a ring cannot loop forever: from A
// with A in B and B in A, the result is B. Null gives null.
IKCinematicElement* CKCinematicScene::ClimbGroups(IKCinematicElement* a_pElement, bool a_bActiveOnly)
{
    std::vector<const IKCinematicElement*> vMet;
    IKCinematicElement* pAt = a_pElement;
    while (pAt)
    {
        vMet.push_back(pAt);
        auto* pGroup = dynamic_cast<IKCinematicElement*>(pAt->m_pSecondObject);
        if (!pGroup || (a_bActiveOnly && !pGroup->HasFlag(IKCinematicElement::FlagRunning))
            || std::find(vMet.begin(), vMet.end(), pGroup) != vMet.end())
            break;
        pAt = pGroup;
    }
    return pAt;
}

bool CKCinematicScene::IsInRunningList(const IKCinematicElement* a_pElement) const
{
    for (const IKCinematicElement* p = m_pRunning; p; p = p->m_pNextElement)
        if (p == a_pElement)
            return true;
    return false;
}

std::uint32_t CKCinematicScene::CountRunning() const
{
    std::uint32_t uCount = 0;
    for (const IKCinematicElement* p = m_pRunning; p; p = p->m_pNextElement)
        ++uCount;
    return uCount;
}

void CKCinematicScene::UnlinkRunning()
{
    while (m_pRunning)
    {
        IKCinematicElement* pElement = m_pRunning;
        // The head moves on before the element's next pointer is cleared, or the rest of the list
        // would be lost.
        m_pRunning = pElement->m_pNextElement;
        pElement->m_pNextElement = nullptr;
        pElement->m_oRunningPlace.Invalidate();
    }
}

bool CKCinematicScene::HasElement(const IKCinematicElement* a_pElement) const
{
    // The table may hold null entries, so a null argument is refused before the search could find
    // one.
    return a_pElement && std::find(m_vLinks.begin(), m_vLinks.end(), a_pElement) != m_vLinks.end();
}

namespace
{
CSSoundObject* SceneSound(const CKSoundDictionaryID* a_pList, std::int32_t a_iIndex)
{
    // The sign is tested before the cast, which would turn -1 into 4294967295. Negative indices
    // mean no sound.
    return a_pList && a_iIndex >= 0 ? a_pList->GetObject(std::uint32_t(a_iIndex)) : nullptr;
}
} // namespace

// Does nothing when the index has no sound or there is no sound manager.
void CKCinematicScene::PlaySceneSound(std::int32_t a_iIndex, bool a_bLoop, float a_fVolume)
{
    CSSoundObject* pSound = SceneSound(m_pSoundList, a_iIndex);
    CKSoundManager* pManager = CineSoundManager();
    if (pSound && pManager)
        pManager->PlaySound(pSound, a_bLoop, 0.0f, false, a_fVolume);
}

void CKCinematicScene::StopSceneSound(std::int32_t a_iIndex)
{
    CSSoundObject* pSound = SceneSound(m_pSoundList, a_iIndex);
    CKSoundManager* pManager = CineSoundManager();
    if (pSound && pManager)
        pManager->StopSound(pSound);
}

bool CKCinematicScene::IsSceneSoundOver(std::int32_t a_iIndex)
{
    CSSoundObject* pSound = SceneSound(m_pSoundList, a_iIndex);
    // A missing sound counts as over, so that nothing waits for a sound that cannot play.
    if (!pSound)
        return true;
    // The manager refreshes the object first, so that IsPlaying answers for the present moment.
    if (CKSoundManager* pManager = CineSoundManager())
        pManager->UpdateSoundObject(pSound);
    return !pSound->IsPlaying();
}

void CKCinematicScene::AttachSceneSound(std::int32_t a_iIndex, CSGLeaf* a_pNode)
{
    CSSoundObject* pSound = SceneSound(m_pSoundList, a_iIndex);
    if (!pSound)
        return;
    if (CKSoundManager* pManager = CineSoundManager())
        pManager->AttachSoundObject(pSound, a_pNode);
    else
    {
        // Without a manager the attachment is written to the sound object directly, so that it is
        // not lost.
        pSound->m_pAttached = a_pNode;
        pSound->m_uFlags |= CSSoundObject::FlagAttached;
    }
}
