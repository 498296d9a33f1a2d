/*
 * Runs a shop from the offer made to approaching heroes to the purchase and the farewell. An open
 * message starts a visit, which passes through opening, greeting, browsing, goodbye and closing
 * before the shop is idle again. Update runs the current state first and then slides the two
 * screen bars. The state number is kept both in the state table and in the flag word, and
 * SetShopState keeps the two in step. Opening suspends the game and takes over the camera, and
 * closing hands them back. Load has to build the state table before a state can run.
 */
#include "Legacy/Gameplay/Heroes/CKHkTorvikShop.h"

#include "Kernel/Math/oRandom.h"
#include "Legacy/Cinematics/CKSrvDovizivo.h"
#include "Legacy/Core/CKInput.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"
#include "Legacy/Gameplay/Heroes/IKHkTrio.h"
#include "Legacy/Gameplay/Interface/KInterfaceHelpers.h"
#include "Legacy/Gameplay/Mechanisms/IKGrpLeader.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Gameplay/Mechanisms/KMecaTools.h"
#include "Legacy/Graphics/Frames/GfxAnimation.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Scene/CLocManager.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Scene/Clones/CAnimationManager.h"
#include "Legacy/Scene/KSceneGameLayer.h"
#include "Legacy/Scene/Ui2d/CBillboard2d.h"
#include "Legacy/Scene/Ui2d/CManager2d.h"
#include "Legacy/Scene/Ui2d/IKText2d.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Beacon/CKSrvBeacon.h"
#include "Legacy/Services/Camera/CKCamera.h"
#include "Legacy/Services/Camera/CKSrvCamera.h"
#include "Legacy/Services/KServiceRecord.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"
#include "Legacy/Services/Sound/CKSoundManager.h"
#include "Legacy/Services/Sound/CKZadude.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace
{
const CKTClassRegistration<CKHkTorvikShop> s_oShopRegistration(2, CKHkTorvikShop::ClassId);

constexpr const char* ShopInputGroup = "Torvik Trio Interface";
constexpr std::uint32_t ShopSoundOpenClose = 0;
constexpr std::uint32_t ShopSoundCursor = 1;
constexpr std::uint32_t ShopSoundPayment = 2;
// The interface group's entries the browsing reads.
constexpr int ShopEntryUp = 0;
constexpr int ShopEntryUpAlt = 16;
constexpr int ShopEntryDown = 1;
constexpr int ShopEntryDownAlt = 17;
constexpr int ShopEntryBuy = 4;
constexpr int ShopEntryCancel = 5;
// The input mappings the open menu swaps: the game's and the menu's.
constexpr int ShopMappingGame = 0;
constexpr int ShopMappingMenu = 1;
// The facing codes of the beacon's data word, in degrees.
constexpr float kafShopFacing[8] = {90.0f, 45.0f, 0.0f, -45.0f, -90.0f, -135.0f, 180.0f, 135.0f};
// The camera flag the shop switches around the opening (the camera keeps
// the eye the shop placed).
constexpr std::uint32_t ShopCameraOffsetFlag = CKCamera::FlagKeepEye;
constexpr float ShopRadiansPerDegree = 3.14159265f / 180.0f;
// Items from 6 upward can be bought once. Item i owns bit i - 6 of the player's m_uProgressB, so
// item 8 is bit 2.
constexpr int ShopOneTimeFirst = 6;
// Bits 0 to 5, which belong to items 6 to 11.
constexpr std::uint32_t ShopAllBought = 0x3Fu;

CKTorvikGameManager* ShopManager()
{
    return dynamic_cast<CKTorvikGameManager*>(KMecaGameManager());
}

CKTorvikPlayer* ShopPlayer()
{
    CKTorvikGameManager* pManager = ShopManager();
    return pManager ? pManager->GetCurrentPlayer() : nullptr;
}

CKInput* ShopInput()
{
    return KFindInPages<CKInput>(&CKYellowPages::GetInputModule);
}

CKSoundManager* ShopSoundManager()
{
    return KFindInPages<CKSoundManager>(&CKYellowPages::GetSoundModule);
}

// The matrix call takes a non-const frame, hence the const_cast. A null node or one without a
// frame gives null, and the callers supply their own fallback.
const GfxMatrix* ShopWorldMatrix(const CSGLeaf* a_pNode)
{
    const GfxFrame* pFrame = a_pNode ? a_pNode->GetFrame() : nullptr;
    return pFrame ? GfxFrameGetWorldMatrix(const_cast<GfxFrame*>(pFrame)) : nullptr;
}

// The node's world position, brought up to date ((0, 0, 0) without a frame).
KV3d ShopNodeWorld(const CSGLeaf* a_pNode)
{
    const GfxMatrix* pWorld = ShopWorldMatrix(a_pNode);
    return pWorld ? KV3d{pWorld->m_vPos.x, pWorld->m_vPos.y, pWorld->m_vPos.z} : KV3d{};
}

// A point of the node's frame in the world (the point itself without one).
KV3d ShopToWorld(const CSGLeaf* a_pNode, const KV3d& a_rPoint)
{
    const GfxMatrix* pWorld = ShopWorldMatrix(a_pNode);
    if (!pWorld)
        return a_rPoint;
    const GfxMatrix& m = *pWorld;
    // The point is spread along the node's right, up and at axes and then moved by its position.
    // With unturned axes and a position of (10, 0, 5), the point (1, 2, 3) becomes (11, 2, 8).
    return {m.m_vRight.x * a_rPoint.x + m.m_vUp.x * a_rPoint.y + m.m_vAt.x * a_rPoint.z + m.m_vPos.x,
            m.m_vRight.y * a_rPoint.x + m.m_vUp.y * a_rPoint.y + m.m_vAt.y * a_rPoint.z + m.m_vPos.y,
            m.m_vRight.z * a_rPoint.x + m.m_vUp.z * a_rPoint.y + m.m_vAt.z * a_rPoint.z + m.m_vPos.z};
}

// The direction from a point to another, of length 1 (0 when they meet).
KV3d ShopDirection(const KV3d& a_rFrom, const KV3d& a_rTo)
{
    const KV3d v{a_rTo.x - a_rFrom.x, a_rTo.y - a_rFrom.y, a_rTo.z - a_rFrom.z};
    const float fLength = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // The negated test is also true for a NaN length, so the division below never sees zero, NaN
    // or infinity.
    if (!(fLength > 0.0f) || !std::isfinite(fLength))
        return {};
    return {v.x / fLength, v.y / fLength, v.z / fLength};
}

void ShopShow(IKNode2d* a_pNode, bool a_bShown)
{
    if (!a_pNode)
        return;
    if (a_bShown)
        a_pNode->Show();
    else
        a_pNode->Hide();
}

// A value of the record, an array element by element.
template<class T>
bool ShopReadValue(IKFile* a_pFile, T& a_rValue)
{
    // Chosen at compile time, so KReadValue is used with the element type and not with the array
    // type. The first element that fails ends the read.
    if constexpr (std::is_array_v<T>)
    {
        for (auto& rElement : a_rValue)
            if (!KReadValue(a_pFile, rElement))
                return false;
        return true;
    }
    else
        return KReadValue(a_pFile, a_rValue);
}

// The record's fields in file order, for Load and Save alike.
template<class TShop, class TValue, class TRef>
void ShopRecord(TShop& a_r, TValue a_fnValue, TRef a_fnRef)
{
    // The order of these calls is the layout of the record. Moving, adding or retyping one changes
    // what Load expects from data already saved, and RecordSize, which Load checks first, has to
    // agree with the total. The class words are used by Load alone; Save's reference callback
    // ignores them.
    a_fnRef(a_r.m_pPartnerNode, CSGLeaf::ClassWord);
    a_fnRef(a_r.m_pKeeperAnims, CAnimationDictionary::ClassWord);
    a_fnRef(a_r.m_pPartnerAnims, CAnimationDictionary::ClassWord);
    a_fnRef(a_r.m_pSounds, CKSoundDictionaryID::ClassWord);
    a_fnRef(a_r.m_pItemList, IKNode2d::ClassWord);
    for (IKNode2d*& rPanel : a_r.m_apInfoPanels)
        a_fnRef(rPanel, IKNode2d::ClassWord);
    a_fnRef(a_r.m_pTopBar, IKNode2d::ClassWord);
    a_fnRef(a_r.m_pBottomBar, IKNode2d::ClassWord);
    a_fnValue(a_r.m_fBarHeight);
    a_fnValue(a_r.m_fBarSlideTime);
    a_fnValue(a_r.m_fBarOffset);
    a_fnValue(a_r.m_fIconHeight);
    a_fnValue(a_r.m_afReserved);
    a_fnValue(a_r.m_fOfferDistance);
    a_fnValue(a_r.m_iWelcomeSequence);
    a_fnValue(a_r.m_iGoodbyeSequence);
    a_fnValue(a_r.m_iMenuIndex);
    a_fnValue(a_r.m_iOwnedSequence);
    a_fnValue(a_r.m_aiPoorSequences);
    a_fnValue(a_r.m_iFullHealthSequence);
    a_fnValue(a_r.m_iFullHeartsSequence);
    a_fnValue(a_r.m_aiItemTexts);
    a_fnValue(a_r.m_iPriceVariable);
    a_fnValue(a_r.m_aiAmountVariables);
    a_fnValue(a_r.m_aiPriceVariables);
    a_fnValue(a_r.m_aiPrices);
    a_fnValue(a_r.m_au8Amounts);
    a_fnRef(a_r.m_pCamera, CKCamera::ClassWord);
    a_fnValue(a_r.m_v3DialogueCamera);
    a_fnValue(a_r.m_v3OpeningCamera);
    a_fnValue(a_r.m_fCameraBlend);
    a_fnValue(a_r.m_fOpenSoundTime);
    a_fnValue(a_r.m_fCloseSoundTime);
    a_fnRef(a_r.m_pGround, IKBoundingVolume::ClassWord);
    a_fnValue(a_r.m_v3HeroPoint);
    a_fnValue(a_r.m_v3PartnerPoint);
    a_fnValue(a_r.m_fItemStep);
    a_fnValue(a_r.m_fBuyDrop);
    a_fnValue(a_r.m_fScrollSpeed);
    a_fnValue(a_r.m_fBuySpeed);
}
} // namespace

// Browse treats these requests like presses of buy and cancel. They are static, so all shops share
// them, and one stays set until a Browse pass reaches its branch.
bool CKHkTorvikShop::s_bBuyRequest = false;
bool CKHkTorvikShop::s_bCancelRequest = false;

CKHkTorvikShop::CKHkTorvikShop()
{
    m_oStates.m_pOwner = this;
}

CKHkTorvikShop::~CKHkTorvikShop() = default;

void CKHkTorvikShop::Clear()
{
    m_oStates.Destroy();
    // With NoState set, RunStates enters a state first when it next has a table, instead of
    // updating one that was never entered.
    m_oStates.m_uCurrent = CKStateTable::NoState;
}

// False without a player, for the repeatable items below 6 and for numbers out of range. Item 7
// tests bit 1.
bool CKHkTorvikShop::IsBought(int a_iItem)
{
    const CKTorvikPlayer* pPlayer = ShopPlayer();
    return pPlayer && a_iItem >= ShopOneTimeFirst && a_iItem < ItemCount
           && (pPlayer->m_uProgressB & (1u << (a_iItem - ShopOneTimeFirst))) != 0;
}

// --- records -----------------------------------------------------------------

int CKHkTorvikShop::DeclareSave(int a_iKind)
{
    // The kinds from KSaveCheckpoint to KSaveOptions succeed without registering anything. For
    // other kinds the shop registers itself and then passes the call on to the parts that are set.
    if (a_iKind >= KSaveCheckpoint && a_iKind <= KSaveOptions)
        return 1;
    KRegisterForSave(this);
    IKSerializable* const apParts[] = {m_pSounds,         m_pKeeperAnims,    m_pPartnerAnims,   m_pTopBar,
                                       m_pBottomBar,      m_pItemList,       m_apInfoPanels[0], m_apInfoPanels[1],
                                       m_apInfoPanels[2], m_apInfoPanels[3]};
    for (IKSerializable* pPart : apParts)
        if (pPart)
            pPart->DeclareSave(a_iKind);
    return 1;
}

int CKHkTorvikShop::Save(IKFile* a_pFile, int a_iKind)
{
    // The shop has a record of its own for the level kind alone; other kinds report success with
    // nothing written.
    if (a_iKind != KSaveLevel)
        return 1;
    ShopRecord(
        *this, [a_pFile](auto& r) { a_pFile->WriteValues(&r, int(sizeof(r)), 1); },
        [a_pFile](auto& r, std::uint32_t) { KWriteObjectRef(a_pFile, r); });
    return 1;
}

int CKHkTorvikShop::Load(IKFile* a_pFile, int a_iKind)
{
    if (!IKHkMeca::Load(a_pFile, a_iKind))
        return 0;
    if (a_iKind != KSaveLevel)
        return 1;
    // Checked before the first field is read, so a failure here leaves the fields of ShopRecord as
    // they were.
    if (!KRecordHolds(a_pFile, RecordSize))
        return 0;
    // Once a read fails, the && skips those that follow. The later fields keep their old values
    // and Load returns 0.
    bool bRead = true;
    ShopRecord(
        *this, [&](auto& r) { bRead = bRead && ShopReadValue(a_pFile, r); },
        [&](auto& r, std::uint32_t a_uWord) { bRead = bRead && KReadKindRef(a_pFile, r, a_uWord); });
    if (!bRead)
        return 0;
    // A price below 0 would pay the player; a menu index below -1 names
    // nothing.
    if (std::any_of(std::begin(m_aiPrices), std::end(m_aiPrices), [](std::int32_t i) { return i < 0; })
        || m_iMenuIndex < -1)
        return 0;
    // Reached only with an accepted record. While the table is empty, SetShopState and RunStates
    // return at once.
    BuildStates();
    return 1;
}

int CKHkTorvikShop::Prepare(int a_iKind)
{
    (void)a_iKind;
    // Once the level is read the 2D manager's menu list is known: a menu
    // index past it names no menu and fails the load (the shop would greet
    // and wait for a menu that never opens).
    const CManager2d* p2d = KGetManager2d();
    const CMenuManager* pMenus = p2d ? p2d->GetMenuManager() : nullptr;
    // An index of -1 means a shop without a menu and passes. The test is also skipped when the
    // manager, its menu list or the menu scene is absent, since there is nothing to compare with.
    if (m_iMenuIndex >= 0 && pMenus && pMenus->GetMenuScene() && !pMenus->GetMenuByIndex(m_iMenuIndex))
        return KFrameworkReport(this, "menu index past the 2D manager's menu list"), 0;
    // Only the last two panels are tinted, and only if they hold a text. All bits set is opaque
    // white whichever way the channels are ordered.
    for (IKNode2d* pPanel : {m_apInfoPanels[2], m_apInfoPanels[3]})
        if (IKText2d* pText = KTextOf(pPanel))
            pText->SetColour(0xFFFFFFFFu);
    return 1;
}

int CKHkTorvikShop::OnMessage(int a_iMessage, void* a_pParameter)
{
    // The base class sees the message first, and a 0 from it ends the handling. This method
    // likewise answers 0 for the message it takes and 1 for the rest.
    if (IKHkMeca::OnMessage(a_iMessage, a_pParameter) == 0)
        return 0;
    // Only the low 16 bits are compared, so higher bits in the number do not prevent a match.
    if ((a_iMessage & 0xFFFF) == MessageOpen)
    {
        SetShopState(StateOpening);
        return 0;
    }
    return 1;
}

// --- the state machine -------------------------------------------------------

void CKHkTorvikShop::BuildStates()
{
    KStateEntry aEntries[StateCount];
    for (KStateEntry& rEntry : aEntries)
        rEntry = {&StateCallback, 0};
    m_oStates.Build(this, aEntries, StateCount);
}

int CKHkTorvikShop::StateCallback(void* a_pOwner, int a_iPhase, int)
{
    auto* pShop = static_cast<CKHkTorvikShop*>(a_pOwner);
    // One callback serves all states and is not told which one it runs for, so it dispatches on
    // m_uCurrent. SetShopState therefore has to have the right state stored at the moment of each
    // call.
    switch (pShop->m_oStates.m_uCurrent)
    {
    case StateIdle: return pShop->OnIdle(a_iPhase);
    case StateOpening: return pShop->OnOpening(a_iPhase);
    case StateGreeting: return pShop->OnGreeting(a_iPhase);
    case StateBrowsing: return pShop->OnBrowsing(a_iPhase);
    case StateGoodbye: return pShop->OnGoodbye(a_iPhase);
    case StateClosing: return pShop->OnClosing(a_iPhase);
    default: return pShop->GetShopState();
    }
}

void CKHkTorvikShop::SetShopState(int a_iState)
{
    if (a_iState < 0 || a_iState >= StateCount || m_oStates.m_uCount == 0)
        return;
    // Both copies of the state must agree before the call counts as a repeat. On a first run the
    // flags may already hold the number while m_uCurrent is NoState, and then the enter phase is
    // still due.
    if (GetShopState() == a_iState && m_oStates.m_uCurrent == std::uint8_t(a_iState))
        return;
    // The state is stored before it enters: an entry may move on at once
    // (an empty menu says goodbye), and its state must win.
    const std::uint8_t uOld = m_oStates.m_uCurrent;
    // Leave runs while m_uCurrent still names the old state, or the callback would go to the wrong
    // handler. Leave is given the number of the state to come, and enter the number of the one
    // just left.
    if (uOld != CKStateTable::NoState)
        m_oStates.Call(uOld, CKStateTable::PhaseLeave, a_iState);
    m_oStates.m_uCurrent = std::uint8_t(a_iState);
    m_u32Flags = (m_u32Flags & ~StateMask) | std::uint32_t(a_iState);
    m_oStates.Call(std::uint8_t(a_iState), CKStateTable::PhaseEnter, uOld);
}

void CKHkTorvikShop::RunStates()
{
    if (m_oStates.m_uCount == 0)
        return;
    if (m_oStates.m_uCurrent == CKStateTable::NoState)
    {
        // On a first run the state held in the flags is entered, and the remainder brings a number
        // past the last state back into range. Its first update comes with the next frame.
        SetShopState(GetShopState() % StateCount);
        return;
    }
    const std::uint8_t uState = m_oStates.m_uCurrent;
    const int iNext = m_oStates.Call(uState, CKStateTable::PhaseUpdate, 0);
    // A handler can change state by returning another number or by calling SetShopState itself.
    // The returned number counts only if the state is still the one that was called. For example,
    // greeting may enter browsing, which may go on to goodbye at once, and nothing more is
    // switched here.
    if (m_oStates.m_uCurrent == uState && iNext != uState)
        SetShopState(iNext);
}

float CKHkTorvikShop::FrameStep() const
{
    return KMecaFrameTime(m_pTime);
}

void CKHkTorvikShop::Update(IKTime* a_pTime)
{
    // Stored first because FrameStep reads it in both calls below. A state entered from OnMessage,
    // outside Update, works with the time object of the last Update.
    m_pTime = a_pTime;
    RunStates();
    SlideBars();
}

int CKHkTorvikShop::OnIdle(int a_iPhase)
{
    if (a_iPhase == CKStateTable::PhaseEnter)
    {
        SwitchAnimation(0);
        KMecaSwitchVolume(m_pGround, true);
        // With this flag down KeeperAnimation ignores running sequences, so talk elsewhere in the
        // game does not change the idle keeper's animation.
        m_u8ShopFlags &= std::uint8_t(~ShopSequenceDrives);
    }
    else if (a_iPhase == CKStateTable::PhaseUpdate)
    {
        // Placed before the offer is made, as OfferShop measures the distance from the keeper's
        // node.
        PlaceAtBeacon();
        OfferShop();
        KeeperAnimation(FrameStep(), GetAnimState());
    }
    else
        m_fBarOffset = 0.0f;
    return StateIdle;
}

int CKHkTorvikShop::OnOpening(int a_iPhase)
{
    if (a_iPhase == CKStateTable::PhaseEnter)
    {
        // The update phase plays the opening sound for animation 2 only, and moves on when the
        // keeper's animation is over.
        SwitchAnimation(2);
        m_fBarOffset = 0.0f;
        SuspendGameplay(true);
        SetManagerFlag(CKTorvikGameManager::FlagShopOpen, true);
        CManager2d* p2d = KGetManager2d();
        for (IKNode2d* pBar : {m_pTopBar, m_pBottomBar})
        {
            if (!pBar)
                continue;
            // A bar that already has a parent stays where it is, so opening the shop again does
            // not append it a second time.
            if (CScene2d* pList = p2d ? p2d->GetMainScene() : nullptr; pList && !pBar->GetParent())
                pList->AppendNode2d(pBar);
            pBar->Show();
        }
        m_u32Flags |= FlagBarsSliding;
        if (CKSoundManager* pSound = ShopSoundManager())
            pSound->DuckMusic();
        // Gives the bars their first position in the same call that shows them. It needs the
        // sliding flag set above and the opening state, which SetShopState has stored before
        // entering.
        SlideBars();
        CKSrvCamera* pCameras = KGetCameraService();
        // Noted before CameraTakeOver, which may make the shop's own camera the active one.
        // OnClosing switches back to the camera kept here.
        m_pSavedCamera = pCameras ? pCameras->m_pActiveCamera : nullptr;
        CameraTakeOver();
        PlaceCameraEye(m_v3OpeningCamera);
        SetCameraOffsetFlag(false);
        m_u8ShopFlags &= std::uint8_t(~ShopOpenSoundPlayed);
        return StateOpening;
    }
    if (a_iPhase == CKStateTable::PhaseLeave)
    {
        m_u8ShopFlags &= std::uint8_t(~ShopOpenSoundPlayed);
        SetCameraOffsetFlag(true);
        return StateOpening;
    }
    const float fStep = FrameStep();
    // The flag lets the sound play once per opening, at the first update where the animation time
    // has reached m_fOpenSoundTime.
    if (GetAnimState() == 2 && !(m_u8ShopFlags & ShopOpenSoundPlayed) && KeeperAnimationTime() >= m_fOpenSoundTime)
    {
        PlayShopSound(ShopSoundOpenClose);
        m_u8ShopFlags |= ShopOpenSoundPlayed;
    }
    // Tested before the time is advanced, so the step that would pass the end is not taken. With
    // no keeper animation this is true at once and the greeting follows on the first update.
    if (KeeperAnimationOver(fStep))
        return StateGreeting;
    KeeperAnimation(fStep, GetAnimState());
    return StateOpening;
}

int CKHkTorvikShop::OnGreeting(int a_iPhase)
{
    if (a_iPhase == CKStateTable::PhaseEnter)
    {
        SwitchAnimation(4);
        PlaySequence(m_iWelcomeSequence);
        // From here until closing, KeeperAnimation picks animation 1 or 4 by the line being
        // played, whatever its caller asks for.
        m_u8ShopFlags |= ShopSequenceDrives;
        PlaceCameraEye(m_v3DialogueCamera);
        SetCameraOffsetFlag(true);
        if (CKSrvCamera* pCameras = KGetCameraService(); pCameras && m_pCamera)
            pCameras->SwitchTo(m_pCamera, m_fCameraBlend, 0);
        return StateGreeting;
    }
    if (a_iPhase == CKStateTable::PhaseLeave)
    {
        // Leave runs before the next state enters. If browsing finds nothing to sell and goes on
        // to goodbye, that entry hides the panels again.
        ShowPanels(true);
        SetCameraOffsetFlag(true);
        return StateGreeting;
    }
    if (SequencePlays())
    {
        KeeperAnimation(FrameStep(), GetAnimState());
        return StateGreeting;
    }
    // Browsing is entered by a call so that the animation step below comes after its entry. That
    // entry may have moved on already, so the state is read back for the return.
    SetShopState(StateBrowsing);
    KeeperAnimation(FrameStep(), 1);
    return GetShopState();
}

int CKHkTorvikShop::OnBrowsing(int a_iPhase)
{
    if (a_iPhase == CKStateTable::PhaseEnter)
    {
        KeeperAnimation(FrameStep(), 1);
        OpenMenu();
        // OpenMenu may have gone to goodbye for lack of goods, and Browse must not run then.
        // Otherwise the first browsing pass happens within the entry itself.
        if (GetShopState() == StateBrowsing)
            Browse();
        return GetShopState();
    }
    if (a_iPhase == CKStateTable::PhaseLeave)
    {
        CloseMenu();
        return StateBrowsing;
    }
    Browse();
    if (GetShopState() == StateBrowsing)
    {
        const int iAnim = GetAnimState();
        // Animation 4, left over from an answer, gives way to 1 when the sequence has ended. Any
        // other animation simply runs on.
        KeeperAnimation(FrameStep(), iAnim == 4 && !SequencePlays() ? 1 : iAnim);
    }
    return GetShopState();
}

int CKHkTorvikShop::OnGoodbye(int a_iPhase)
{
    if (a_iPhase == CKStateTable::PhaseEnter)
    {
        SwitchAnimation(4);
        // The player can leave while an answer is still playing, so that sequence is stopped
        // before the farewell begins.
        StopSequence();
        PlaySequence(m_iGoodbyeSequence);
        ShowPanels(false);
        return StateGoodbye;
    }
    if (a_iPhase == CKStateTable::PhaseLeave)
        return StateGoodbye;
    if (SequencePlays())
    {
        KeeperAnimation(FrameStep(), 4);
        return StateGoodbye;
    }
    // Reached when the farewell has ended, and also at the first update if no sequence plays at
    // all.
    return StateClosing;
}

int CKHkTorvikShop::OnClosing(int a_iPhase)
{
    if (a_iPhase == CKStateTable::PhaseEnter)
    {
        if (CKSoundManager* pSound = ShopSoundManager())
            pSound->RestoreMusic(MusicRestoreTime);
        SwitchAnimation(3);
        m_u32Flags |= FlagBarsSliding;
        SlideBars();
        // Dropping ShopSequenceDrives keeps a line that is still playing from replacing animation
        // 3, which the close sound below depends on.
        m_u8ShopFlags &= std::uint8_t(~(ShopCloseSoundPlayed | ShopSequenceDrives));
        CKSrvCamera* pCameras = KGetCameraService();
        if (m_pCamera && pCameras)
        {
            // Puts back the camera, followed node and view target that the opening saved. The
            // return is blended over m_fCameraBlend, where the opening cut straight to the shop's
            // camera with a blend of 0.
            pCameras->SetFlag(CKSrvCamera::FlagSectors, true);
            pCameras->SwitchTo(m_pSavedCamera, m_fCameraBlend, 0);
            pCameras->FollowNode(1.0f, m_pSavedTarget, false);
            pCameras->GetCurrentView().m_vTarget = m_vSavedTargetSetting;
        }
        return StateClosing;
    }
    if (a_iPhase == CKStateTable::PhaseLeave)
    {
        m_u8ShopFlags &= std::uint8_t(~ShopCloseSoundPlayed);
        // Done on leaving and not on entering, so the game stays suspended while the closing
        // animation and the bars finish.
        SuspendGameplay(false);
        SetManagerFlag(CKTorvikGameManager::FlagShopOpen, false);
        return StateClosing;
    }
    const float fStep = FrameStep();
    if (GetAnimState() == 3 && !(m_u8ShopFlags & ShopCloseSoundPlayed) && KeeperAnimationTime() >= m_fCloseSoundTime)
    {
        PlayShopSound(ShopSoundOpenClose);
        m_u8ShopFlags |= ShopCloseSoundPlayed;
    }
    if (KeeperAnimationOver(fStep))
    {
        if (IKGrpLeader* pHeroes = KMecaHeroesGroup())
            pHeroes->OnMessage(MessageClosed, nullptr);
        // SlideBars hides the top bar when its slide ends, and closing waits for that. Without a
        // top bar, idle follows directly. The keeper's animation is not advanced during the wait.
        return !m_pTopBar || !m_pTopBar->IsVisible() ? StateIdle : StateClosing;
    }
    KeeperAnimation(fStep, GetAnimState());
    return StateClosing;
}

// --- life ----------------------------------------------------------------------

void CKHkTorvikShop::OnStart()
{
    // Animation number 0 goes with pair 0 set below. The pairs are set directly because
    // SwitchAnimation would blend the partner over from its old animation.
    m_u32Flags &= ~AnimMask;
    for (auto [pLeaf, pAnims] : {std::pair{m_pNode, m_pKeeperAnims}, std::pair{m_pPartnerNode, m_pPartnerAnims}})
        if (auto* pNode = dynamic_cast<CAnimatedNode*>(pLeaf); pNode && pAnims)
            pNode->SetAnimation(pAnims->GetPair(0), 0.0f);
    if (m_oStates.m_uCount != 0)
    {
        // A shop restarted during a visit first gets the leave phase of its state; one that was
        // browsing closes its menu that way.
        if (m_oStates.m_uCurrent != CKStateTable::NoState && m_oStates.m_uCurrent != StateIdle)
            SetShopState(StateIdle);
        // Idle is left and entered by direct calls because SetShopState ignores a change to the
        // state already in place. On a first start m_uCurrent is NoState, so only the entry runs.
        if (m_oStates.m_uCurrent == StateIdle)
            m_oStates.Call(StateIdle, CKStateTable::PhaseLeave, StateIdle);
        m_oStates.m_uCurrent = StateIdle;
        m_u32Flags &= ~StateMask;
        m_oStates.Call(StateIdle, CKStateTable::PhaseEnter, CKStateTable::NoState);
    }
    m_u32Flags &= ~FlagBarsSliding;
    ShowPanels(false);
    // If the shop's camera is still the active one, the view cuts back to the camera before it,
    // with no blend.
    if (CKSrvCamera* pCameras = KGetCameraService(); pCameras && m_pCamera && pCameras->m_pActiveCamera == m_pCamera)
    {
        pCameras->SwitchTo(pCameras->m_pPreviousCamera, 0.0f, 0);
        pCameras->SetFlag(CKSrvCamera::FlagSectors, true);
    }
    // Where the list stands now becomes its rest place: the x that scrolling returns to and the y
    // that the movement after a purchase returns to.
    m_oList.m_fRestX = m_pItemList ? m_pItemList->GetX() : 0.0f;
    m_oList.m_fRestY = m_pItemList ? m_pItemList->GetY() : 0.0f;
    m_oList.m_fValue = m_oList.m_fTarget = m_oList.m_fRestX;
    m_u8ShopFlags |= ShopScrolling;
    m_u8ShopFlags &= std::uint8_t(~ShopRemoving);
}

void CKHkTorvikShop::OnStop()
{
    // With the flag down SlideBars does nothing more, so the bars are hidden here and not at the
    // end of a slide.
    m_u32Flags &= ~FlagBarsSliding;
    ShopShow(m_pTopBar, false);
    ShopShow(m_pBottomBar, false);
}

// --- placement, offer, camera ------------------------------------------------------

void CKHkTorvikShop::PlaceAtBeacon()
{
    CKSrvBeacon* pBeacons = KGetBeaconService();
    if (!pBeacons || pBeacons->GetCurrentKind() != ShopBeaconKind)
        return;
    const CSBeaconSet* pSet = pBeacons->FindBeacons(ShopBeaconKind, 3, nullptr, nullptr);
    // The record size is checked because the copy below takes sizeof(CSBeacon) bytes. Only the
    // first beacon of the set is used.
    if (!pSet || !pSet->m_pData || pSet->m_uCount == 0 || pSet->m_uBytesPerBeacon < sizeof(CSBeacon))
        return;
    CSBeacon oBeacon;
    // Copied out byte by byte, so the raw data needs no particular alignment.
    std::memcpy(&oBeacon, pSet->m_pData, sizeof(oBeacon));
    // This word carries two things: its low bits, one per item, say what is for sale and are read
    // by OpenMenu, while bits 12 to 14 hold the facing.
    m_u16BeaconData = oBeacon.m_uParameter;
    const GfxVector3 vAt{oBeacon.m_aiPosition[0] * CSBeacon::PositionUnit, oBeacon.m_aiPosition[1] * CSBeacon::PositionUnit,
                         oBeacon.m_aiPosition[2] * CSBeacon::PositionUnit};
    // A word of 0x3041 gives 3 after the shift, which is -45 degrees or about -0.785 radians. The
    // mask with 7 keeps the index inside the eight entries.
    const float fYaw = kafShopFacing[(m_u16BeaconData >> 12) & 7u] * ShopRadiansPerDegree;
    for (CSGLeaf* pNode : {m_pNode, m_pPartnerNode})
    {
        if (!pNode)
            continue;
        KMecaSetNodeYaw(pNode, fYaw);
        SetNodeMatrixPosition(pNode, vAt);
    }
}

void CKHkTorvikShop::OfferShop()
{
    IKGrpLeader* pHeroes = KMecaHeroesGroup();
    if (!pHeroes || (m_u32Flags & FlagIconShown) || !m_pNode)
        return;
    const KV3d vLeader = pHeroes->GetLeaderPosition();
    const KV3d vShop = ShopNodeWorld(m_pNode);
    const float x = vLeader.x - vShop.x, y = vLeader.y - vShop.y, z = vLeader.z - vShop.z;
    // Written as a negation so that a NaN distance makes no offer. A leader exactly at
    // m_fOfferDistance is still outside.
    if (!(std::sqrt(x * x + y * y + z * z) < m_fOfferDistance))
        return;
    IKHkTrio::KTalkSpots oSpots;
    oSpots.m_pCharacter = this;
    // Both standing points are given in the keeper's frame, so they turn with the facing of the
    // beacon. The two directions look from those points towards the keeper.
    oSpots.m_vFirstPos = ShopToWorld(m_pNode, m_v3HeroPoint);
    oSpots.m_vFirstDir = ShopDirection(oSpots.m_vFirstPos, vShop);
    oSpots.m_vSecondPos = ShopToWorld(m_pNode, m_v3PartnerPoint);
    oSpots.m_vSecondDir = ShopDirection(oSpots.m_vSecondPos, vShop);
    // The spots live on this stack frame, so the pointer is good only while OnMessage runs.
    pHeroes->OnMessage(MessageOffer, &oSpots);
}

void CKHkTorvikShop::CameraTakeOver()
{
    CKSrvCamera* pCameras = KGetCameraService();
    if (!pCameras)
        return;
    // The followed node and the target are saved before the lines below change them; OnClosing
    // reads both.
    m_pSavedTarget = pCameras->m_pFollowedNode;
    m_vSavedTargetSetting = pCameras->GetCurrentView().m_vTarget;
    pCameras->SetFlag(CKSrvCamera::FlagSectors, false);
    pCameras->FollowNode(1.0f, m_pPartnerNode, false);
    if (m_pCamera)
        pCameras->SwitchTo(m_pCamera, 0.0f, 0);
}

void CKHkTorvikShop::PlaceCameraEye(const KV3d& a_rOffset)
{
    if (!m_pCamera)
        return;
    // The eye starts from the partner's position, but the offset runs along the keeper's axes, or
    // the world's if there is no keeper matrix. With unturned axes, a partner at (10, 0, 5) and an
    // offset of (0, 2, -4), the eye is at (10, 2, 1).
    const KV3d vPartner = ShopNodeWorld(m_pPartnerNode);
    const GfxMatrix* pKeeper = ShopWorldMatrix(m_pNode);
    const GfxVector3 vRight = pKeeper ? pKeeper->m_vRight : GfxVector3{1.0f, 0.0f, 0.0f};
    const GfxVector3 vUp = pKeeper ? pKeeper->m_vUp : GfxVector3{0.0f, 1.0f, 0.0f};
    const GfxVector3 vAt = pKeeper ? pKeeper->m_vAt : GfxVector3{0.0f, 0.0f, 1.0f};
    m_pCamera->SetEye({vPartner.x + vRight.x * a_rOffset.x + vUp.x * a_rOffset.y + vAt.x * a_rOffset.z,
                       vPartner.y + vRight.y * a_rOffset.x + vUp.y * a_rOffset.y + vAt.y * a_rOffset.z,
                       vPartner.z + vRight.z * a_rOffset.x + vUp.z * a_rOffset.y + vAt.z * a_rOffset.z});
}

void CKHkTorvikShop::SetCameraOffsetFlag(bool a_bOn)
{
    if (m_pCamera)
        m_pCamera->m_uFlags = a_bOn ? m_pCamera->m_uFlags | ShopCameraOffsetFlag : m_pCamera->m_uFlags & ~ShopCameraOffsetFlag;
}

void CKHkTorvikShop::SuspendGameplay(bool a_bOn)
{
    if (CKTorvikGameManager* pManager = ShopManager())
        pManager->SuspendGameplay(a_bOn);
}

void CKHkTorvikShop::SetManagerFlag(std::uint32_t a_uBit, bool a_bOn)
{
    if (CKTorvikGameManager* pManager = ShopManager())
        pManager->SetGameFlag(a_uBit, a_bOn);
}

// --- animation, sequences, sounds ---------------------------------------------------

void CKHkTorvikShop::SwitchAnimation(int a_iState)
{
    // The mask after the shift keeps a number that is too large from spilling into the
    // neighbouring flags.
    m_u32Flags = (m_u32Flags & ~AnimMask) | ((std::uint32_t(a_iState) << AnimShift) & AnimMask);
    if (auto* pKeeper = dynamic_cast<CAnimatedNode*>(m_pNode); pKeeper && m_pKeeperAnims)
        pKeeper->SetAnimation(m_pKeeperAnims->GetPair(a_iState), 0.0f);
    // The same number indexes both dictionaries, so their pairs have to be in the same order. The
    // partner blends over while the keeper changes at once.
    if (auto* pPartner = dynamic_cast<CAnimatedNode*>(m_pPartnerNode); pPartner && m_pPartnerAnims)
        pPartner->SetAnimationBlended(m_pPartnerAnims->GetPair(a_iState), 2, 0.0f, PartnerBlend);
}

void CKHkTorvikShop::KeeperAnimation(float a_fStep, int a_iWanted)
{
    // A sequence that drives the keeper overrules the wanted animation: 1 while the current line
    // is the keeper's own, otherwise 4.
    if ((m_u8ShopFlags & ShopSequenceDrives) && SequencePlays())
        a_iWanted = CurrentStepSpeaks() ? 1 : 4;
    // A change of animation uses up the call, and the step is not added until the next one.
    if (a_iWanted != GetAnimState())
    {
        SwitchAnimation(a_iWanted);
        return;
    }
    for (CSGLeaf* pLeaf : {m_pNode, m_pPartnerNode})
        if (auto* pNode = dynamic_cast<CAnimatedNode*>(pLeaf))
            pNode->m_fAnimationTime += a_fStep;
}

float CKHkTorvikShop::KeeperAnimationTime() const
{
    const auto* pNode = dynamic_cast<const CAnimatedNode*>(m_pNode);
    return pNode ? pNode->m_fAnimationTime : 0.0f;
}

bool CKHkTorvikShop::KeeperAnimationOver(float a_fStep) const
{
    const auto* pNode = dynamic_cast<const CAnimatedNode*>(m_pNode);
    const float fLength = pNode && pNode->m_pCurrent ? pNode->m_pCurrent->m_fDuration : 0.0f;
    // No node, no animation or no length counts as over, so a shop without keeper animations does
    // not get stuck while opening or closing.
    if (!(fLength > 0.0f))
        return true;
    // The time keeps growing past the length, so fmod brings it back into one round. With a length
    // of 2.0, a time of 5.9 and a step of 0.15, it is 1.9 + 0.15 = 2.05 and the animation is over.
    return std::fmod(pNode->m_fAnimationTime, fLength) + a_fStep >= fLength;
}

bool CKHkTorvikShop::SequencePlays() const
{
    const CKSrvDovizivo* pSequences = KGetSequenceService();
    const CKZadude* pCurrent = pSequences && pSequences->GetCurrentSequence() >= 0 ? pSequences->GetCurrent() : nullptr;
    // A sequence counts as playing only if both its number and its current line are 0 or more.
    return pCurrent && pCurrent->m_i32CurrentLine >= 0;
}

bool CKHkTorvikShop::CurrentStepSpeaks() const
{
    // A line whose voice value is positive is the keeper's own.
    const CKSrvDovizivo* pSequences = KGetSequenceService();
    const CKZadude* pCurrent = pSequences ? pSequences->GetCurrent() : nullptr;
    // A line number beyond the list of voices counts as not spoken by the keeper.
    if (!pCurrent || pCurrent->m_i32CurrentLine < 0 || std::size_t(pCurrent->m_i32CurrentLine) >= pCurrent->m_vVoices.size())
        return false;
    return pCurrent->m_vVoices[std::size_t(pCurrent->m_i32CurrentLine)] > 0.0f;
}

void CKHkTorvikShop::StopSequence()
{
    if (CKSrvDovizivo* pSequences = KGetSequenceService())
        pSequences->StopCurrent();
}

void CKHkTorvikShop::PlaySequence(std::int32_t a_iSequence)
{
    if (CKSrvDovizivo* pSequences = KGetSequenceService())
        pSequences->Play(a_iSequence);
}

void CKHkTorvikShop::Answer(std::int32_t a_iSequence)
{
    // Asking for the sequence that is already current lets it run on, while another one is cut off
    // first. The panels hidden below return when Browse finds no sequence playing.
    if (CKSrvDovizivo* pSequences = KGetSequenceService(); pSequences && pSequences->GetCurrentSequence() != a_iSequence)
    {
        pSequences->StopCurrent();
        pSequences->Play(a_iSequence);
    }
    ShowPanels(false);
    KeeperAnimation(FrameStep(), 4);
}

void CKHkTorvikShop::PlayShopSound(std::uint32_t a_uEntry)
{
    KMecaPlaySound(m_pSounds, a_uEntry, nullptr, 1.0f);
}

// --- the menu ------------------------------------------------------------------------

IKNode2d* CKHkTorvikShop::FindMenu() const
{
    const CManager2d* p2d = KGetManager2d();
    const CMenuManager* pMenus = p2d ? p2d->GetMenuManager() : nullptr;
    return pMenus && m_iMenuIndex >= 0 ? pMenus->GetMenuByIndex(m_iMenuIndex) : nullptr;
}

bool CKHkTorvikShop::Pressed(int a_iEntry) const
{
    CKInput* pInput = ShopInput();
    // The group's interface map, the one OpenMenu enables (the interface
    // screens read the same map, with the same entries).
    const CKInputDico* pCell = pInput ? pInput->GetCell(pInput->FindActionByName(ShopInputGroup), 1) : nullptr;
    // pCell can be set only when pInput is, so testing it covers both.
    return pCell && pInput->GetResult(pCell->ActionAt(a_iEntry)) != 0;
}

void CKHkTorvikShop::SetVariable(std::int32_t a_iVariable, std::int32_t a_iValue)
{
    // A negative number stands for no variable, and the value is dropped.
    if (a_iVariable >= 0)
        KSetInterfaceVariable(std::uint32_t(a_iVariable), a_iValue);
}

void CKHkTorvikShop::ShowPanels(bool a_bShown)
{
    for (IKNode2d* pPanel : m_apInfoPanels)
        ShopShow(pPanel, a_bShown);
}

void CKHkTorvikShop::OpenMenu()
{
    // A shop without a menu keeps the game's input mapping, and its Browse listens for cancel
    // alone.
    if (m_iMenuIndex == -1)
        return;
    if (CKInput* pInput = ShopInput())
    {
        pInput->SetMappingEnabled(ShopMappingGame, 0);
        pInput->SetMappingEnabled(ShopMappingMenu, 1);
    }
    std::fill(std::begin(m_ai8Items), std::end(m_ai8Items), std::int8_t(-1));
    m_u8ItemCount = 0;
    // Goods are listed by rising number, one per set bit, without the one-time items already
    // owned. Low bits of 0xC1 offer items 0, 6 and 7; if 7 is owned, the list is 0, 6.
    for (int iItem = 0; iItem < ItemCount; ++iItem)
        if ((m_u16BeaconData & (1u << iItem)) && (iItem < ShopOneTimeFirst || !IsBought(iItem)))
            m_ai8Items[m_u8ItemCount++] = std::int8_t(iItem);
    if (m_u8ItemCount == 0)
    {
        if (GetShopState() != StateGoodbye)
            SetShopState(StateGoodbye);
        return;
    }
    m_u8Cursor = 0;
    if (auto* pList = dynamic_cast<CBillboardList2d*>(m_pItemList))
    {
        // The outer slots get their fixed icons here. Moving the cursor changes the texture of the
        // current slot alone.
        pList->SetItemTexture(std::uint32_t(IconFirst), SlotPrevious);
        pList->SetItemTexture(std::uint32_t(m_ai8Items[0]), SlotCurrent);
        pList->SetItemTexture(std::uint32_t(IconLast), SlotNext);
    }
    SetVariable(m_iPriceVariable, GetPrice(m_ai8Items[0]));
    ShopShow(FindMenu(), true);
    SetManagerFlag(CKTorvikGameManager::FlagShopMenuOpen, true);
    m_bMenuOpen = true;
    RefreshItem();
    KShopOpened(this);
}

void CKHkTorvikShop::CloseMenu()
{
    // m_bMenuOpen makes a second call harmless. That happens after the last item is sold: Browse
    // closes the menu and then goes to goodbye, whose change of state runs the leave phase of
    // browsing.
    if (m_iMenuIndex == -1 || !m_bMenuOpen)
        return;
    if (CKInput* pInput = ShopInput())
    {
        pInput->SetMappingEnabled(ShopMappingGame, 1);
        pInput->SetMappingEnabled(ShopMappingMenu, 0);
    }
    ShopShow(FindMenu(), false);
    SetManagerFlag(CKTorvikGameManager::FlagShopMenuOpen, false);
    m_bMenuOpen = false;
    KShopClosed(1);
}

void CKHkTorvikShop::RefreshItem()
{
    auto* pList = dynamic_cast<CBillboardList2d*>(m_pItemList);
    if (pList)
    {
        // An arrow is hidden when there is nothing that way. With three goods and the cursor at 2,
        // 2 + 1 >= 3 hides the lower one; with one or none, both are hidden.
        m_u8Cursor == 0 ? pList->HideItem(ArrowUp) : pList->ShowItem(ArrowUp);
        m_u8Cursor + 1 >= m_u8ItemCount ? pList->HideItem(ArrowDown) : pList->ShowItem(ArrowDown);
    }
    const int iItem = GetItem(m_u8Cursor);
    // With no item under the cursor, as on an emptied list, the texture and the variables keep
    // their last values.
    if (iItem < 0)
        return;
    if (pList)
        pList->SetItemTexture(std::uint32_t(iItem), SlotCurrent);
    SetVariable(m_iPriceVariable, GetPrice(iItem));
    // Items 0 to 2 have their own variables for price and amount, items 3 to 5 for the price
    // alone. Later items use just the shared price variable set above.
    if (iItem < 3)
    {
        SetVariable(m_aiPriceVariables[iItem], GetPrice(iItem));
        SetVariable(m_aiAmountVariables[iItem], m_au8Amounts[iItem]);
    }
    else if (iItem < ShopOneTimeFirst)
        SetVariable(m_aiPriceVariables[iItem], GetPrice(iItem));
    else
        StopSequence();
}

void CKHkTorvikShop::StartListAnimation(float a_fFrom, float a_fTo, float a_fSpeed, bool a_bHorizontal)
{
    // This only sets the movement up; Browse carries it out frame by frame. ShopScrolling chooses
    // the axis there, x when set and y when not.
    m_oList.m_fValue = a_fFrom;
    m_oList.m_fTarget = a_fTo;
    m_oList.m_fSpeed = a_fSpeed;
    m_u8ShopFlags = a_bHorizontal ? m_u8ShopFlags | ShopScrolling : m_u8ShopFlags & std::uint8_t(~ShopScrolling);
}

void CKHkTorvikShop::SelectItem(int a_iIndex)
{
    // An index outside the list changes nothing, and on an empty list that is the case for any
    // index.
    if (a_iIndex < 0 || a_iIndex >= m_u8ItemCount)
        return;
    StopSequence();
    const int iOld = m_u8Cursor;
    m_u8Cursor = std::uint8_t(a_iIndex);
    StartListAnimation(m_oList.m_fValue, m_oList.m_fValue + float(a_iIndex - iOld) * m_fItemStep, m_fScrollSpeed, true);
    RefreshItem();
    PlayShopSound(ShopSoundCursor);
}

void CKHkTorvikShop::RemoveCurrentEntry()
{
    if (m_u8Cursor < m_u8ItemCount)
        m_ai8Items[m_u8Cursor] = -1;
    // The -1 left at the cursor is squeezed out in place. The write position never passes the read
    // position, so no entry is overwritten before it is read. For example, 0, 6, 7 with the cursor
    // at 1 becomes 0, 7, -1.
    std::uint8_t uKept = 0;
    for (std::int8_t iItem : m_ai8Items)
        if (iItem >= 0)
            m_ai8Items[uKept++] = iItem;
    std::fill(m_ai8Items + uKept, std::end(m_ai8Items), std::int8_t(-1));
    m_u8ItemCount = uKept;
    // The cursor goes back to the first entry, as its old place may now be past the end. If
    // nothing is left, the next Browse sees the count of 0 and ends the visit.
    m_u8Cursor = 0;
    RefreshItem();
}

// Runs at the end of the browsing entry and then once per update. The list is moved before input
// is read, and a list emptied by a purchase is dealt with before either.
void CKHkTorvikShop::Browse()
{
    const bool bMenu = m_iMenuIndex != -1;
    // Without a menu the shop only waits for the player to leave.
    if (!bMenu)
    {
        if (Pressed(ShopEntryCancel) || s_bCancelRequest)
        {
            s_bCancelRequest = false;
            SetShopState(StateGoodbye);
        }
        return;
    }
    if (!SequencePlays())
        ShowPanels(true);
    if (m_u8ItemCount == 0)
    {
        // Emptied by its last purchase: the menu closes and the keeper says
        // goodbye (with nothing left to browse, no entry could leave).
        CloseMenu();
        SetShopState(StateGoodbye);
        return;
    }
    const float fStep = FrameStep();
    const float fMove = m_oList.m_fSpeed * fStep;
    const float fGap = m_oList.m_fTarget - m_oList.m_fValue;
    // A gap no larger than one move lands exactly on the target, which the equality test for
    // removal below relies on. At speed 2 and a step of 0.1 the move is 0.2, so a gap of 0.5
    // shrinks to 0.3, then 0.1, then 0. A move that is not finite also lands on the target.
    m_oList.m_fValue = std::fabs(fGap) <= fMove || !std::isfinite(fMove) ? m_oList.m_fTarget
                                                                          : m_oList.m_fValue + (fGap > 0.0f ? fMove : -fMove);
    if (m_pItemList)
    {
        float afPoint[2] = {m_pItemList->GetX(), m_pItemList->GetY()};
        // Only the animated coordinate is replaced; the other keeps the value just read from the
        // node.
        afPoint[(m_u8ShopFlags & ShopScrolling) ? 0 : 1] = m_oList.m_fValue;
        m_pItemList->SetPosition(afPoint);
    }
    // After a one-time purchase, input is ignored until the list has come to rest. Only then is
    // the entry taken out, so the bought icon stays in view during the movement.
    if (m_u8ShopFlags & ShopRemoving)
    {
        if (m_oList.m_fValue == m_oList.m_fTarget)
        {
            m_u8ShopFlags &= std::uint8_t(~ShopRemoving);
            RemoveCurrentEntry();
        }
        return;
    }
    // One action is taken per pass, in the order up, down, buy, cancel. Up on the first entry does
    // nothing but still uses the turn, and a buy or cancel request waiting behind it stays set for
    // a later pass.
    if (Pressed(ShopEntryUp) || Pressed(ShopEntryUpAlt))
    {
        if (m_u8Cursor > 0)
        {
            StopSequence();
            --m_u8Cursor;
            // The new item is shown at once, and the list slides in from one step beside its rest
            // place. Up starts on the lower x side, down on the higher.
            StartListAnimation(m_oList.m_fRestX - m_fItemStep, m_oList.m_fRestX, m_fScrollSpeed, true);
            RefreshItem();
            PlayShopSound(ShopSoundCursor);
        }
    }
    else if (Pressed(ShopEntryDown) || Pressed(ShopEntryDownAlt))
    {
        if (m_u8Cursor + 1 < m_u8ItemCount)
        {
            StopSequence();
            ++m_u8Cursor;
            StartListAnimation(m_oList.m_fRestX + m_fItemStep, m_oList.m_fRestX, m_fScrollSpeed, true);
            RefreshItem();
            PlayShopSound(ShopSoundCursor);
        }
    }
    else if (Pressed(ShopEntryBuy) || s_bBuyRequest)
    {
        s_bBuyRequest = false;
        Buy();
    }
    else if (Pressed(ShopEntryCancel) || s_bCancelRequest)
    {
        s_bCancelRequest = false;
        SetShopState(StateGoodbye);
    }
}

void CKHkTorvikShop::Buy()
{
    const int iItem = GetItem(m_u8Cursor);
    CKTorvikGameManager* pManager = ShopManager();
    CKTorvikPlayer* pPlayer = pManager ? pManager->GetCurrentPlayer() : nullptr;
    if (iItem < 0 || !pPlayer)
        return;
    const std::int32_t iPrice = GetPrice(iItem);
    // The reasons to refuse are tried in order: hearts full, health full, too little money,
    // already owned. The first that applies gives its answer and returns before anything is paid.
    if (iItem >= 3 && iItem < ShopOneTimeFirst && pPlayer->m_u8Hearts >= CKTorvikGameManager::MaxHearts)
    {
        Answer(m_iFullHeartsSequence);
        return;
    }
    // Health is full when it reaches the player's hearts times PointsPerHeart, so the limit grows
    // with each heart gained.
    if (iItem < 3 && pPlayer->m_u8Health >= pPlayer->m_u8Hearts * CKTorvikGameManager::PointsPerHeart)
    {
        Answer(m_iFullHealthSequence);
        return;
    }
    // A price equal to the money is accepted. The comparison is unsigned, so a negative price
    // would count as a huge one and be refused; Load already rejects those in the record.
    if (std::uint32_t(iPrice) > pPlayer->m_uMoney)
    {
        const CKSrvDovizivo* pSequences = KGetSequenceService();
        const std::int32_t iCurrent = pSequences ? pSequences->GetCurrentSequence() : -1;
        const bool bPlaying =
            iCurrent >= 0 && std::find(std::begin(m_aiPoorSequences), std::end(m_aiPoorSequences), iCurrent) != std::end(m_aiPoorSequences);
        // If one of these answers is playing already, it is passed again and Answer lets it run
        // on, so repeated presses do not restart it. Otherwise one is drawn at random, and the
        // remainder keeps the index below PoorCount.
        Answer(bPlaying ? iCurrent : m_aiPoorSequences[std::size_t(oRand()) % PoorCount]);
        return;
    }
    // OpenMenu leaves owned items out of the list, so this catches one that became owned while the
    // menu was open.
    if (IsBought(iItem))
    {
        Answer(m_iOwnedSequence);
        return;
    }
    pManager->SpendMoney(std::uint32_t(iPrice));
    PlayShopSound(ShopSoundPayment);
    KAchieveAdd(MoneySpentAchievement, std::uint32_t(iPrice));
    // The list jumps to m_fBuyDrop away from its rest y and moves back. The false makes Browse
    // animate y instead of x.
    StartListAnimation(m_oList.m_fRestY - m_fBuyDrop, m_oList.m_fRestY, m_fBuySpeed, false);
    if (iItem < 3)
    {
        pManager->AddHealth(m_au8Amounts[iItem]);
        RefreshItem();
    }
    else if (iItem < ShopOneTimeFirst)
    {
        pManager->AddHeart(m_au8Amounts[iItem - 3]);
        RefreshItem();
    }
    else
    {
        const int iBit = iItem - ShopOneTimeFirst;
        // This is the bit IsBought reads, so the item is missing the next time the menu opens.
        // Item 9 sets bit 3 and unlocks entry 3.
        pPlayer->m_uProgressB |= 1u << iBit;
        pManager->m_u8Unlocked[iBit] = 1;
        m_u8ShopFlags |= ShopRemoving;
        if (auto* pList = dynamic_cast<CBillboardList2d*>(m_pItemList))
            pList->SetItemTexture(std::uint32_t(IconBought), SlotCurrent);
        // Masked first, so bits of m_uProgressB above the sixth have no say in the achievement.
        if ((pPlayer->m_uProgressB & ShopAllBought) == ShopAllBought)
            KAchieveValue(AllItemsAchievement);
    }
}

// --- bars ----------------------------------------------------------------------------

void CKHkTorvikShop::SlideBars()
{
    if (!(m_u32Flags & FlagBarsSliding))
        return;
    const int iState = GetShopState();
    // The offset is the top bar's y, and the bottom bar mirrors it from 1. With a bar height of
    // 0.2 the limit is 0.1: opening ends with the bars at 0.1 and 0.9, closing at -0.1 and 1.1.
    const float fLimit = m_fBarHeight * 0.5f;
    // The slide time covers one limit, so closing, which goes from +limit to -limit, takes twice
    // as long as opening. A slide time of 0 or less gives a move of two limits, enough to finish
    // either way in one step.
    const float fMove = m_fBarSlideTime > 0.0f ? FrameStep() * fLimit / m_fBarSlideTime : fLimit * 2.0f;
    bool bDone = false;
    if (iState == StateOpening)
    {
        m_fBarOffset += std::isfinite(fMove) ? fMove : fLimit;
        // The negated comparison, here and in the closing branch, also ends the slide when the
        // offset is NaN.
        if (!(m_fBarOffset < fLimit))
        {
            m_fBarOffset = fLimit;
            bDone = true;
        }
    }
    else if (iState == StateClosing)
    {
        m_fBarOffset -= std::isfinite(fMove) ? fMove : fLimit * 2.0f;
        if (!(m_fBarOffset > -fLimit))
        {
            m_fBarOffset = -fLimit;
            bDone = true;
        }
    }
    const float afTop[2] = {0.5f, m_fBarOffset};
    const float afBottom[2] = {0.5f, 1.0f - m_fBarOffset};
    if (m_pTopBar)
        m_pTopBar->SetPosition(afTop);
    if (m_pBottomBar)
        m_pBottomBar->SetPosition(afBottom);
    if (bDone)
    {
        m_u32Flags &= ~FlagBarsSliding;
        if (iState == StateClosing)
        {
            // Hiding the top bar is what OnClosing waits for before it lets the shop go idle.
            ShopShow(m_pTopBar, false);
            ShopShow(m_pBottomBar, false);
        }
    }
}
