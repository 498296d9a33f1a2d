/*
 * Turns the messages sent to the trio group into requests, goals, modes and flag bits on its
 * heroes. OnMessage hands family 0x48 to OnFamily72 and family 0x4E to OnPathControl, and answers
 * the other ids itself. Most cases only write to a hero's fields and leave the acting to the hero,
 * so a later message can replace an order. The leader and tracker are looked up by index for each
 * message, and a vehicle must be announced before the events that board it can reach it. Answers
 * are mostly 0 for taken, 1 for not taken and 2 for a missing hero or parameter.
 */
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"

#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/KCallRecord.h"
#include "Legacy/Core/KLegacyGameLayer.h"
#include "Legacy/Gameplay/Enemies/IKHkSeizableEnemy.h"
#include "Legacy/Gameplay/Heroes/CKHkGrumbo.h"
#include "Legacy/Gameplay/Heroes/CKHkTorvik.h"
#include "Legacy/Gameplay/Heroes/CKTorvikSlideFP.h"
#include "Legacy/Gameplay/Heroes/IKHkTrio.h"
#include "Legacy/Services/Camera/CKCamera.h"
#include "Legacy/Services/Camera/CKSrvCamera.h"
#include "Legacy/Gameplay/Mechanisms/KBeaconBlockMessages.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Services/Marker/CKSrvMarker.h"
#include "Legacy/Services/PathFinding/CKSrvPathFinding.h"

#include <cstdio>
#include <cstring>

namespace
{
// The tracker states' names, as the diagnostic texts give them.
constexpr const char* s_apTrackerStateNames[IKHkTrio::TrackerStateCount] = {
    "Suivre Leader",
    "Aller à position",
    "Sauter à position",
    "Attendre",
    "Frapper un ennemi",
    "Envoyer un ennemi",
    "Mordre un ennemi",
    "Aller à baliste",
    "Se suspendre à une poutre",
    "Utiliser téléphérique",
    "Recevoir un coup",
    "Nettoyer chemin",
    "Sous controle extérieur",
    "Aller à homme indice",
    "Aller à magasin",
    "Aller à position sans PF",
};

constexpr std::uint32_t GroupBit(int a_iBit)
{
    return 1u << a_iBit;
}

using STrioGoal = CKGrpTrio::SGoal;

// The text goes to the call record while one is being made, and to the game layer's text function
// if one is set; with neither it is dropped.
void TrioDebugText(const char* a_pText)
{
    if (KIsCallRecording())
        KRecordCall(std::string("Trio.Text(") + a_pText + ")");
    if (void (*pfnText)(const char*) = KGetLegacyGameLayer().m_pfnDebugText)
        pfnText(a_pText);
}

// The text with the name of a follower's current request.
void TrioRefusal(const char* a_pFormat, const IKHkTrio& a_rFollower)
{
    // The format must hold exactly one %s and no other conversion. A request past the table prints
    // as an empty name, and a text over 255 characters is cut.
    const std::uint8_t u = a_rFollower.m_u8TrackerRequest;
    char acText[256];
    std::snprintf(acText, sizeof(acText), a_pFormat,
                  u < IKHkTrio::TrackerStateCount ? s_apTrackerStateNames[u] : "");
    TrioDebugText(acText);
}

// Position and direction are copied, so the sender's record need not outlive the call. Both
// pointers must have passed TrioGoal, as nothing is checked here.
void TrioSetGoal(IKHkTrio& a_rHero, const STrioGoal& a_rGoal)
{
    std::memcpy(&a_rHero.m_vTrackGoal, a_rGoal.m_pPosition, sizeof(KV3d));
    std::memcpy(&a_rHero.m_vTrackGoalDir, a_rGoal.m_pDirection, sizeof(KV3d));
}

// A goal record with both of its pointers, else none.
const STrioGoal* TrioGoal(void* a_pParameter)
{
    const auto* pGoal = static_cast<const STrioGoal*>(a_pParameter);
    return pGoal && pGoal->m_pPosition && pGoal->m_pDirection ? pGoal : nullptr;
}

// A small integer parameter (0-3 of the boat and ballista flags).
std::uintptr_t TrioSmall(const void* a_pParameter)
{
    // The number travels in the pointer itself, which must not be dereferenced.
    return reinterpret_cast<std::uintptr_t>(a_pParameter);
}

void TrioSetBit(std::uint32_t& a_rWord, int a_iBit, bool a_bOn)
{
    a_rWord = a_bOn ? a_rWord | GroupBit(a_iBit) : a_rWord & ~GroupBit(a_iBit);
}

// The mode sits in bits 1 to 4 of the control byte. Bit 0 is kept and bits 5 to 7 are cleared:
// 0x01 with mode 5 becomes 0x0B.
void TrioSetMode(IKHkTrio* a_pHero, int a_iMode)
{
    if (a_pHero)
        a_pHero->m_u8Control = std::uint8_t((a_pHero->m_u8Control & 1u) | ((a_iMode & 0xF) << 1));
}
} // namespace

// Tells whether a follower's present request may be replaced by waiting or following. Without a
// leader the action word counts as 0, so requests 13 and 14 stay locked.
bool CKGrpTrio::MayOrder(const IKHkTrio& a_rFollower) const
{
    const IKHkTrio* pLeader = GetHero(m_u8Leader);
    const std::uint32_t uAction = pLeader ? pLeader->m_u32Action : 0u;
    const std::uint8_t u = a_rFollower.m_u8TrackerRequest;
    // Request 13 is held until the leader's action bit 2 is set, which message 0x5121 does;
    // request 14 is held in the same way by bit 4 and 0x5124.
    if (!(uAction & GroupBit(2)) && u == 13)
        return false;
    if (!(uAction & GroupBit(4)) && u == 14)
        return false;
    // In the leader's special state 13 every such order is refused, whatever the follower does,
    // until action bit 16 comes with message 0x5135.
    if (pLeader && pLeader->m_oSpecialStates.m_uCurrent == 13 && !(uAction & GroupBit(16)))
        return false;
    // A jump to a position (request 2) is not broken off by these orders.
    return u != 2;
}

// The answer is 0 even when there is no follower or the order is refused, so a sender learns of a
// refusal only through the debug text.
int CKGrpTrio::OrderWaitOrFollow(IKHkTrio* a_pFollower, bool a_bWait, const char* a_pRefusal)
{
    if (!a_pFollower)
        return 0;
    if (!MayOrder(*a_pFollower))
    {
        TrioRefusal(a_pRefusal, *a_pFollower);
        return 0;
    }
    // The numbers index the state names above: 3 waits, 0 follows the leader.
    a_pFollower->m_u8TrackerRequest = a_bWait ? 3 : 0;
    return 0;
}

// Sends the tracker to a marker of the go list (0) or the jump list (1). An index without a
// marker, or a missing tracker, answers 2 and changes nothing.
int CKGrpTrio::OrderToMarker(int a_iList, int a_iIndex)
{
    const SMarkerList& rList = a_iList == 0 ? m_vpGoMarkers : a_iList == 1 ? m_vpJumpMarkers : m_vpTeleportMarkers;
    const CSMarker* pMarker = rList.At(a_iIndex);
    IKHkTrio* pTracker = GetHero(m_u8Tracker);
    if (!pMarker || !pTracker)
        return 2;
    // A marker the enemies may walk onto is reported for the level's
    // makers; the order runs all the same.
    const KV3d vAt{pMarker->m_afPosition[0], pMarker->m_afPosition[1], pMarker->m_afPosition[2]};
    // Without a path finding service only the warning is lost; the order below does not depend on
    // it.
    if (auto* pPaths = KFindInPages<CKSrvPathFinding>(&CKYellowPages::GetPathFindingService))
    {
        CSPFLocation oAt{vAt, CKSrvPathFinding::NoNode};
        // The cell's kind is asked for only once a cell has been found at the marker.
        if (pPaths->FindCell(oAt) && pPaths->IsOnWalkableCell(oAt, IKHkSeizableEnemy::PathCellKind))
        {
            char acText[256];
            std::snprintf(acText, sizeof(acText),
                          "L'évènement %s à balise %d a été reçu par le groupe Trio. Il va être exécuter mais il "
                          "faudrait que sa balise ne soit pas sur une case de PF autorisée pour les ennemis.",
                          a_iList == 0 ? "Va" : "Saute", a_iIndex);
            TrioDebugText(acText);
        }
    }
    pTracker->m_u8TrackerRequest = std::uint8_t(a_iList == 0 ? 1 : 2);
    pTracker->m_vTrackGoal = vAt;
    pTracker->m_vTrackGoalDir = pMarker->GetDirection();
    return 0;
}

// Places the hero at once instead of leaving a request. A failed placement is reported as text
// only, and the answer stays 0; 2 means that the marker or the hero is missing.
int CKGrpTrio::TeleportToMarker(int a_iHero, int a_iIndex)
{
    const CSMarker* pMarker = m_vpTeleportMarkers.At(a_iIndex);
    IKHkTrio* pHero = GetHero(a_iHero);
    if (!pMarker || !pHero)
        return 2;
    const KV3d vAt{pMarker->m_afPosition[0], pMarker->m_afPosition[1], pMarker->m_afPosition[2]};
    if (!pHero->TeleportTo(vAt, 0xFFFF, true))
    {
        char acText[256];
        std::snprintf(acText, sizeof(acText),
                      "L'évènement Téléporté à balise %d a été reçu et traité. Malheureusement la position de la "
                      "balise n'est pas sur un ground ou dans une grille de Pathfinding!",
                      a_iIndex);
        TrioDebugText(acText);
    }
    return 0;
}

// Remembers the vehicle that events 7, 9 and 10 will use. While one is held, another announcement
// is ignored, so the heroes cannot lose the vehicle they are on.
void CKGrpTrio::AnnounceVehicle(IKBaseClass* a_pVehicle, std::uint32_t a_uKind)
{
    if (m_uGroupFlags & FlagVehicleHeld)
        return;
    m_pVehicle = a_pVehicle;
    // Both kind bits are cleared first, so a ballista announced after a boat does not leave
    // FlagBoat behind. The kind may also carry both bits, as for 0x0C11.
    m_uGroupFlags = (m_uGroupFlags & ~(FlagBoat | FlagBallista)) | FlagVehicleAnnounced | a_uKind;
}

// Gets the heroes off the vehicle. The first hero's control mode tells which case applies: 4 was
// given by event 9, 2 by event 7. In any other mode only the modes are reset.
int CKGrpTrio::LeaveVehicle()
{
    IKHkTrio* pTorvik = GetHero(0);
    IKHkTrio* pGrumbo = GetHero(1);
    IKHkTrio* pDog = GetHero(2);
    const int iTorvikMode = pTorvik ? pTorvik->GetControlMode() : 0;
    if (iTorvikMode == 4)
    {
        // Only a hero riding along (mode 5) or still in tracker state 7, on the way to the
        // ballista, is sent back to following. Others keep their request, such as waiting.
        for (IKHkTrio* p : {pGrumbo, pDog})
            if (p && (p->GetControlMode() == 5 || p->m_oTrackerStates.m_uCurrent == 7))
                p->m_u8TrackerRequest = 0;
        // The null parameter tells leaving from boarding, for which event 9 sends the same message
        // with 1.
        if (m_pVehicle)
            m_pVehicle->OnMessage(0x4A00, nullptr);
        m_uGroupFlags &= ~FlagVehicleHeld;
    }
    else if (iTorvikMode == 2)
    {
        for (IKHkTrio* p : {pGrumbo, pDog})
            if (p)
                p->m_u8TrackerRequest = 0;
        m_uGroupFlags &= ~FlagVehicleHeld;
    }
    // This must stay last, because the branches above read the modes that it wipes.
    for (int i = 0; i < HeroCount; ++i)
        TrioSetMode(GetHero(i), 0);
    return 0;
}

// Puts the first two heroes on a slide path. Nothing is changed unless the parameter really is a
// slide path and both heroes exist.
int CKGrpTrio::StartSlide(int a_iEvent, void* a_pParameter)
{
    // A void pointer has to go back to the type it was passed as, IKBaseClass, before dynamic_cast
    // can check the real class.
    auto* pPath = dynamic_cast<CKTorvikSlideFP*>(static_cast<IKBaseClass*>(a_pParameter));
    IKHkTrio* pTorvik = GetHero(0);
    IKHkTrio* pGrumbo = GetHero(1);
    if (!pPath || !pTorvik || !pGrumbo)
        return 2;
    // Events 12 and 15 slide behind the first hero; 11, 13 and 14 behind the
    // second, which event 11 makes leader once both are on the slide.
    const int iLeader = a_iEvent == 12 || a_iEvent == 15 ? 0 : 1;
    // The roles must be settled before the loop below, which gives mode 6 to the leader and 7 to a
    // follower according to IsHeroFollower.
    if (a_iEvent != 11)
        SwitchLeader(iLeader, false);
    for (int i = 0; i < HeroCount; ++i)
        TrioSetMode(GetHero(i), 6 + (IsHeroFollower(i) ? 1 : 0));
    KV3d vStart{};
    pPath->RewindMarks(0.0f);
    pPath->FireMarks(vStart, 0.0f);
    // Event 11 gives the path to both heroes. Event 14 gives it to the first while the second
    // keeps its own m_pSlidePath, and event 15 does the reverse.
    const bool bTorvikTakesIt = a_iEvent == 11 || a_iEvent == 12 || a_iEvent == 14;
    const bool bGrumboTakesIt = a_iEvent == 11 || a_iEvent == 13 || a_iEvent == 15;
    pTorvik->ReleaseTrails();
    pGrumbo->ReleaseTrails();
    pTorvik->EnterSlide(bTorvikTakesIt ? pPath : pTorvik->m_pSlidePath);
    pGrumbo->EnterSlide(bGrumboTakesIt ? pPath : pGrumbo->m_pSlidePath);
    if (a_iEvent == 11)
        pTorvik->m_uTrackFlags |= GroupBit(2);
    else
        pTorvik->m_uTrackFlags &= ~GroupBit(2);
    if (a_iEvent == 11)
        SwitchLeader(iLeader, false);
    return 0;
}

// Handles family 0x48, with the low byte of the message as event number. Four ranges of 50 events
// each carry a marker index, and the switch takes the single events.
int CKGrpTrio::OnFamily72(int a_iEvent, void* a_pParameter)
{
    IKHkTrio* pTracker = GetHero(m_u8Tracker);
    IKHkTrio* pLeader = GetHero(m_u8Leader);
    IKHkTrio* pDog = GetHero(2);
    // The first event of a range is marker 0: message 0x4825 is event 37 and sends the tracker to
    // go marker 18.
    if (a_iEvent >= 19 && a_iEvent <= 68)
        return OrderToMarker(0, a_iEvent - 19);
    if (a_iEvent >= 69 && a_iEvent <= 118)
        return OrderToMarker(1, a_iEvent - 69);
    // Both teleport ranges read the same marker list; this one moves the third hero, the one from
    // 187 whoever is tracker now.
    if (a_iEvent >= 133 && a_iEvent <= 182)
        return TeleportToMarker(2, a_iEvent - 133);
    if (a_iEvent >= 187 && a_iEvent <= 236)
        return TeleportToMarker(m_u8Tracker, a_iEvent - 187);
    switch (a_iEvent)
    {
    case 0: return SwitchLeader(0, false);
    case 1: return SwitchLeader(1, false);
    case 183: return SwitchLeader(0, true);
    case 184: return SwitchLeader(1, true);
    case 2:
        return OrderWaitOrFollow(pTracker, true,
                                 "On demande au Tracker de passer dans l'état -Attendre- alors qu'il est dans "
                                 "l'état -%s-. C'est interdit.");
    case 3:
        return OrderWaitOrFollow(pTracker, false,
                                 "On demande au Tracker de passer dans l'état -Suivre Leader- alors qu'il est "
                                 "dans l'état -%s-. C'est interdit.");
    case 119:
        return OrderWaitOrFollow(pDog, true,
                                 "On demande à Wuffel de passer dans l'état -Attendre- alors qu'il est dans "
                                 "l'état -%s-. C'est interdit.");
    case 120:
        return OrderWaitOrFollow(pDog, false,
                                 "On demande à Wuffel de passer dans l'état -Suivre Leader- alors qu'il est dans "
                                 "l'état -%s-. C'est interdit.");
    // Events 4 and 121 ask for walking, 5 for jumping. After event 5, MayOrder refuses to wait or
    // follow as long as request 2 stands.
    case 4:
    case 5:
    case 121:
    {
        IKHkTrio* pHero = a_iEvent == 121 ? pDog : pTracker;
        const STrioGoal* pGoal = TrioGoal(a_pParameter);
        if (!pGoal || !pHero)
            return 2;
        pHero->m_u8TrackerRequest = a_iEvent == 5 ? 2 : 1;
        TrioSetGoal(*pHero, *pGoal);
        return 0;
    }
    case 122:
        if (!a_pParameter || !pTracker)
            return 2;
        pTracker->m_pTrackerLink = static_cast<IKBaseClass*>(a_pParameter);
        pTracker->m_uTrackFlags |= GroupBit(8);
        return 0;
    // Taken only while the tracker is following the leader (state 0); in any other state the goal
    // is dropped, yet the answer is still 0.
    case 186:
    case 239:
    {
        const STrioGoal* pGoal = TrioGoal(a_pParameter);
        if (!pGoal || !pTracker)
            return 2;
        if (pTracker->m_oTrackerStates.m_uCurrent == 0)
        {
            pTracker->m_u8TrackerRequest = a_iEvent == 186 ? 13 : 14;
            TrioSetGoal(*pTracker, *pGoal);
        }
        return 0;
    }
    case 6: return LeaveVehicle();
    case 11:
    case 12:
    case 13:
    case 14:
    case 15: return StartSlide(a_iEvent, a_pParameter);
    // Everyone boards together: the leader gets mode 2, a follower mode 3. The held flag then
    // shuts out other announcements until LeaveVehicle clears it.
    case 7:
        for (int i = 0; i < HeroCount; ++i)
            TrioSetMode(GetHero(i), 2 + (IsHeroFollower(i) ? 1 : 0));
        if (m_pVehicle)
            m_pVehicle->OnMessage(0x4900, nullptr);
        m_uGroupFlags |= FlagVehicleHeld;
        return 0;
    // Only the first hero boards here, with mode 4; the others join one by one through event 10.
    case 9:
        TrioSetMode(GetHero(0), 4);
        if (m_pVehicle)
            m_pVehicle->OnMessage(0x4A00, reinterpret_cast<void*>(std::uintptr_t(1)));
        m_uGroupFlags |= FlagVehicleHeld;
        return 0;
    case 10:
    {
        // The parameter is the hero's number. A large value can turn negative in the cast, hence
        // the check of both bounds.
        const auto iHero = int(reinterpret_cast<std::uintptr_t>(a_pParameter));
        IKHkTrio* pHero = iHero >= 0 && iHero < HeroCount ? GetHero(iHero) : nullptr;
        if (!pHero)
            return 0;
        // With no vehicle to join, the hero goes back to following instead of staying in its
        // request.
        if (!m_pVehicle)
        {
            pHero->m_u8TrackerRequest = 0;
            return 0;
        }
        // Mode 5 is what LeaveVehicle later looks for to send the hero back. The vehicle itself is
        // told only about the second hero.
        TrioSetMode(pHero, 5);
        if (iHero == 1)
            m_pVehicle->OnMessage(0x4A08, nullptr);
        return 0;
    }
    case 17:
        if (IKHkTrio* pTorvik = GetHero(0))
            pTorvik->m_u32Input |= GroupBit(22);
        return 0;
    case 18:
        if (pTracker)
            pTracker->m_u8TrackerRequest = 9;
        return 0;
    case 124:
        if (pTracker)
            pTracker->m_uTrackFlags |= GroupBit(9);
        return 0;
    case 125:
    case 126:
        if (IKHkTrio* pHero = a_iEvent == 125 ? pTracker : pDog; pHero && !pHero->m_bKeepPlacement)
            pHero->m_uTrackFlags |= GroupBit(10);
        return 0;
    // Events 127 to 129 set the flag for heroes 0 to 2, and 130 to 132 clear it: event 131 gives
    // (131 - 127) % 3 = 1 and clears it for the second hero. The flag makes events 125 and 126 do
    // nothing.
    case 127:
    case 128:
    case 129:
    case 130:
    case 131:
    case 132:
        if (IKHkTrio* pHero = GetHero((a_iEvent - 127) % 3))
            pHero->m_bKeepPlacement = a_iEvent <= 129 ? 1 : 0;
        return 0;
    case 185:
        if (pLeader)
            pLeader->m_u32Action |= GroupBit(17);
        return 0;
    case 237: m_uGroupFlags &= ~FlagPathA; return 0;
    case 238: m_uGroupFlags |= FlagPathA; return 0;
    case 240: m_uGroupFlags &= ~FlagPathB; return 0;
    case 241: m_uGroupFlags |= FlagPathB; return 0;
    case 242:
        if (m_pVehicle)
            m_pVehicle->OnMessage(0x0996, nullptr);
        return 0;
    default: return 1;
    }
}

// Entry point for every message to the group. It also calls itself with family 0x48 ids, so that a
// case here can reuse an order from OnFamily72.
int CKGrpTrio::OnMessage(int a_iMessage, void* a_pParameter)
{
    if (KIsCallRecording())
    {
        char acText[40];
        std::snprintf(acText, sizeof(acText), "Trio.OnMessage(0x%04X)", unsigned(a_iMessage) & 0xFFFFu);
        KRecordCall(acText);
    }
    // Only the low 16 bits count: the high byte is the family and the low byte the event, so
    // 0x4805 is event 5 of family 0x48.
    const int iMessage = a_iMessage & 0xFFFF;
    if ((iMessage >> 8) == 0x48)
        return OnFamily72(iMessage & 0xFF, a_pParameter);
    IKHkTrio* pLeader = GetHero(m_u8Leader);
    IKHkTrio* pTracker = GetHero(m_u8Tracker);
    if ((iMessage >> 8) == 0x4E)
        return OnPathControl(iMessage & 0xFF);
    // Null when the slot is empty or holds another class, so the cases below test these pointers
    // before using them.
    auto* pTorvik = dynamic_cast<CKHkTorvik*>(GetHero(0));
    auto* pGrumbo = dynamic_cast<CKHkGrumbo*>(GetHero(1));
    switch (iMessage)
    {
    // A mechanism's contact: taken while the leader stands (motion state 1).
    case 0x0907:
        if (!a_pParameter || !pLeader)
            return 2;
        // The mechanism is linked only if the leader stands, but input bit 21 is set for any
        // contact.
        if (pLeader->m_oAnimStates.m_uCurrent == 1)
        {
            pLeader->m_pMechanism = static_cast<IKBaseClass*>(a_pParameter);
            pLeader->m_u32Action |= GroupBit(7);
        }
        pLeader->m_u32Input |= GroupBit(21);
        return 0;
    // Told, but left to others as well.
    case 0x090C:
        if (pLeader)
            TrioSetBit(pLeader->m_u32Action, 6, a_pParameter != nullptr);
        return 1;
    // The leader's vehicle-motion operation (the hero's
    // 0x0B00) answers; the tracker's for 0x0B01.
    case 0x0B00:
    case 0x0B01:
    {
        // The id only picks who answers; either hero receives it as 0x0B00.
        IKHook* pHero = iMessage == 0x0B00 ? GetLeader() : GetTracker();
        return pHero ? pHero->OnMessage(0x0B00, a_pParameter) : 2;
    }
    case 0x0B02:
    case 0x0B03:
        if (pLeader)
        {
            const std::uint32_t uBit = GroupBit(iMessage == 0x0B02 ? 8 : 9);
            pLeader->m_u32Move = a_pParameter ? pLeader->m_u32Move | uBit : pLeader->m_u32Move & ~uBit;
        }
        return 0;
    case 0x0C00:
        if (!a_pParameter || !pLeader)
            return 2;
        *static_cast<std::uint8_t*>(a_pParameter) = pLeader->IsPropShown() ? 1 : 0;
        return 0;
    case 0x0C01:
        if (!a_pParameter)
            return 2;
        *static_cast<float*>(a_pParameter) = GetLeaderAnimTimeLeft();
        return 0;
    // The rotary beam offers its grip to a waiting tracker within reach.
    case 0x0C02:
    {
        const auto* pGrip = static_cast<const IKHkTrio::KBeamGrip*>(a_pParameter);
        if (!pGrip || !pTracker)
            return 2;
        // Request 3 is waiting. A tracker with any other request leaves the offer untaken, and the
        // answer 1 says so.
        if (pTracker->m_u8TrackerRequest != 3)
            return 1;
        if (!pGrip->m_pGrip)
            return 0;
        const GfxVector3 vGrip = pGrip->m_pGrip->GetPosition();
        const KV3d& vAt = GetTrackerPosition();
        const float dx = vGrip.x - vAt.x, dy = vGrip.y - vAt.y, dz = vGrip.z - vAt.z;
        // The reach is measured in all three axes, and a grip exactly at m_fBeamReach is too far.
        if (!(dx * dx + dy * dy + dz * dz < m_fBeamReach * m_fBeamReach))
            return 0;
        // The grip record is copied along with the request, and the beam hears 0x0C04 only once
        // the offer is accepted.
        pTracker->m_u8TrackerRequest = 8;
        pTracker->m_oBeamGrip = *pGrip;
        if (pGrip->m_pBeam)
            pGrip->m_pBeam->OnMessage(0x0C04, nullptr);
        return 0;
    }
    case 0x0C03:
    {
        const auto* pGrip = static_cast<const IKHkTrio::KBeamGrip*>(a_pParameter);
        if (!pGrip || !pTracker)
            return 2;
        // A tracker still asked to hang on goes back to waiting, the state the offer found it in.
        // Otherwise the beam is told with 0x0C05.
        if (pTracker->m_u8TrackerRequest == 8)
            pTracker->m_u8TrackerRequest = 3;
        else if (pGrip->m_pBeam)
            pGrip->m_pBeam->OnMessage(0x0C05, nullptr);
        return 0;
    }
    // A goal for the cable car: a leader on foot goes there as the tracker
    // would (0x4805); one on the cable car takes it itself.
    case 0x0C09:
    {
        const STrioGoal* pGoal = TrioGoal(a_pParameter);
        if (!pGoal || !pLeader)
            return 2;
        // Event 5 writes the goal and request 2 to the tracker, not to the leader. Any one of the
        // three states is enough for the leader to take the goal itself.
        if (pLeader->GetControlMode() != 2 && pLeader->m_oSpecialStates.m_uCurrent != 2 &&
            pLeader->m_oTrackerStates.m_uCurrent != 9)
            return OnMessage(0x4805, a_pParameter);
        pLeader->m_u32Action |= GroupBit(9);
        TrioSetGoal(*pLeader, *pGoal);
        return 0;
    }
    case 0x0C0B:
        if (!a_pParameter || !pLeader)
            return 2;
        pLeader->m_pBumper = dynamic_cast<IKHook*>(static_cast<IKBaseClass*>(a_pParameter));
        pLeader->m_u32Input |= GroupBit(20);
        return 0;
    case 0x0C0C:
    {
        const auto* pGift = static_cast<const IKHkTrio::KBumperGift*>(a_pParameter);
        if (!pGift || !pLeader)
            return 2;
        // The direction is kept as a pointer, so what it points to must outlive this message.
        // Clearing input bit 20 ends what 0x0C0B began.
        pLeader->m_pBumperDir = pGift->m_pDirection;
        pLeader->m_fBumperGiven = pGift->m_fSpeed;
        pLeader->m_u32Input &= ~GroupBit(20);
        return 0;
    }
    case 0x0C0D:
    case 0x0C0E:
    {
        // Both messages carry the same record and differ only in the bit raised: input bit 16 for
        // 0x0C0D, air bit 30 for 0x0C0E.
        const auto* pLink = static_cast<const IKHkTrio::KCableCarLink*>(a_pParameter);
        if (!pLink || !pLeader)
            return 2;
        pLeader->m_u8CableCarKind = pLink->m_u8Kind;
        pLeader->m_pCableHandle = pLink->m_pAttach;
        pLeader->m_pCableCar = pLink->m_pCar;
        if (iMessage == 0x0C0D)
            pLeader->m_u32Input |= GroupBit(16);
        else
            pLeader->m_u32Air |= GroupBit(30);
        return 0;
    }
    case 0x0C10:
    {
        const auto* pTow = static_cast<const IKHkTrio::KTowing*>(a_pParameter);
        if (!pTow || !pLeader)
            return 2;
        // The handle's position is kept by pointer, so the leader can read it as it moves; it has
        // to stay valid while the towing lasts.
        pLeader->m_pTowHandlePos = pTow->m_pHandlePos;
        pLeader->m_pTowKeeper = pTow->m_pCar;
        pLeader->m_u32Input |= GroupBit(18);
        return 0;
    }
    case 0x0C06:
        if (!a_pParameter)
            return 2;
        m_pTorch = static_cast<IKBaseClass*>(a_pParameter);
        m_uGroupFlags |= FlagTorch;
        return 0;
    case 0x0C11:
        if (!a_pParameter)
            return 2;
        AnnounceVehicle(static_cast<IKBaseClass*>(a_pParameter), FlagBoat | FlagBallista);
        return 0;
    // The beacon data of a set of the group's kinds, to or from the file
    // (a read takes no more than the set holds).
    case 0x1000:
    case 0x1001:
        KAnswerBeaconBlockMessage(iMessage, a_pParameter);
        return 0;
    // Drops a running fight without its end event: with FlagFight clear, DetectFight skips its
    // ending branch.
    case 0x2000:
        m_fFightEndTime = -1000.0f;
        m_uGroupFlags &= ~FlagFight;
        return 0;
    case 0x4600:
        if (!a_pParameter)
            return 2;
        {
            const IKHkTrio* pDog = GetHero(2);
            // The ground is handed out only when the third hero exists, has air state 0 and air
            // bit 29 clear. Otherwise the sender gets a null pointer, still with the answer 0.
            const bool bOff = !pDog || pDog->GetAirState() != 0 || (pDog->m_u32Air & GroupBit(29));
            *static_cast<IKBaseClass**>(a_pParameter) = bOff ? nullptr : GetDogGround();
        }
        return 0;
    case 0x4602:
        if (!a_pParameter || !pLeader)
            return 2;
        *static_cast<std::uint8_t*>(a_pParameter) = (pLeader->m_u32Move & GroupBit(2)) ? 1 : 0;
        return 0;
    case 0x4901:
        if (!a_pParameter)
            return 2;
        AnnounceVehicle(static_cast<IKBaseClass*>(a_pParameter), FlagBoat);
        return 0;
    // The boat's and the ballista's animation choices of the heroes.
    case 0x490B:
    case 0x490C:
    case 0x4A03:
    {
        const std::uintptr_t u = TrioSmall(a_pParameter);
        if (u > 3)
            return 2;
        std::uint32_t* pFlags = iMessage == 0x490C ? (pGrumbo ? &pGrumbo->m_uGrumboFlags : nullptr)
                                                   : (pTorvik ? &pTorvik->m_uTorvikFlags : nullptr);
        // The choice takes two neighbouring bits starting at iLow: 1 sets the lower, 2 the upper,
        // 0 and 3 clear both. Message 0x490B with 2 clears bit 5 and sets bit 6.
        const int iLow = iMessage == 0x490B ? 5 : iMessage == 0x490C ? 1 : 0;
        if (pFlags)
        {
            TrioSetBit(*pFlags, iLow, u == 1);
            TrioSetBit(*pFlags, iLow + 1, u == 2);
        }
        return 0;
    }
    case 0x490D:
    {
        const std::uintptr_t u = TrioSmall(a_pParameter);
        if (u > 2)
            return 2;
        // Here the value itself is stored in bits 8 and 9, so 2 becomes 0x200. The limit above
        // keeps it inside the field.
        if (pTorvik)
            pTorvik->m_uTorvikFlags = (pTorvik->m_uTorvikFlags & ~(3u << 8)) | (std::uint32_t(u) << 8);
        return 0;
    }
    // The same as event 6, so it ends in LeaveVehicle.
    case 0x490E: return OnMessage(0x4806, nullptr);
    case 0x4A02:
        if (pTorvik)
            pTorvik->m_uTorvikFlags |= GroupBit(2);
        return 0;
    // A seizing enemy's link, stamped with the leader's time.
    case 0x4C06:
        // Without a time source there is no stamp to give, so the link is not stored either.
        if (pLeader && pLeader->m_pTime)
        {
            pLeader->m_pSeizeLink = a_pParameter;
            pLeader->m_fSeizeEventTime = pLeader->Now();
            pLeader->m_u32Action |= GroupBit(19);
        }
        return 0;
    // An area hit: the leader and the tracker whose height range holds the
    // point strictly and who stand within the radius take it.
    case 0x4C14:
    {
        auto* pArea = static_cast<IKHkTrio::KAreaHit*>(a_pParameter);
        if (!pArea)
            return 2;
        // A hit's calls (the source's answer, the group's) may destroy a hero
        // or the group: a hero gone is not hit, the group gone ends it.
        const oCLifeAnchor oNoHero;
        // The pair and its guards are fixed before the first hit, since a guard can only notice
        // the death of a hero that was alive when it was made. An absent hero is watched through
        // the empty anchor.
        IKHkTrio* const apHeroes[2] = {pLeader, pTracker};
        const oCLifeGuard aoHeroes[2] = {oCLifeGuard(pLeader ? pLeader->m_oAnchor : oNoHero),
                                         oCLifeGuard(pTracker ? pTracker->m_oAnchor : oNoHero)};
        const oCLifeGuard oGroup(m_oLife);
        for (int i = 0; i < 2; ++i)
        {
            IKHkTrio* pHero = apHeroes[i];
            if (!pHero || !aoHeroes[i].IsAlive())
                continue;
            const KV3d& p = pHero->m_vPosition;
            const float dx = pArea->m_vPoint.x - p.x, dz = pArea->m_vPoint.z - p.z;
            // The hit volume is an upright cylinder from the hero's position up to its collision
            // height. At y 2 with height 1.5, a point at 3 hits, while points at 2 and 3.5 miss.
            const bool bInside = pArea->m_vPoint.y > p.y && pArea->m_vPoint.y < p.y + pHero->m_fCollisionHeight &&
                                 dx * dx + dz * dz < pArea->m_fRadius * pArea->m_fRadius;
            if (!bInside)
                continue;
            const bool bHit =
                pHero->HitBy(pArea->m_pSource, pArea->m_vPoint, nullptr, false) != IKHkTrio::EHitAnswer::Refused;
            // The answer tells the leader's outcome only. If the leader is out of range, the field
            // keeps what the sender put there.
            if (pHero == pLeader)
                pArea->m_u8Answer = bHit ? 1 : 0;
            // Once the group is gone no member may be touched, so this has to come straight after
            // the hit.
            if (!oGroup.IsAlive())
                return 0;
        }
        return 0;
    }
    case 0x4A01:
        if (!a_pParameter)
            return 2;
        AnnounceVehicle(static_cast<IKBaseClass*>(a_pParameter), FlagBallista);
        return 0;
    case 0x511D:
        if (!a_pParameter || !pLeader)
            return 2;
        pLeader->m_pHearth = dynamic_cast<IKHook*>(static_cast<IKBaseClass*>(a_pParameter));
        pLeader->m_u32Action |= GroupBit(8);
        return 0;
    case 0x511E:
        if (!a_pParameter || !pLeader)
            return 2;
        pLeader->m_pActionSource = static_cast<IKBaseClass*>(a_pParameter);
        pLeader->m_u32Input |= GroupBit(15);
        return 0;
    // The hint man's and the shop's requests: the character and the two
    // places to talk from.
    case 0x511F:
    case 0x5120:
    case 0x5122:
        // 0x511F and 0x5120 fill the same hint record and differ in action bit 0 or 1; 0x5122
        // fills the shop record and sets bit 3. The spots are copied, so the sender may drop its
        // own.
        if (!a_pParameter || !pLeader)
            return 2;
        (iMessage == 0x5122 ? pLeader->m_oShopTalk : pLeader->m_oHintTalk) =
            *static_cast<const IKHkTrio::KTalkSpots*>(a_pParameter);
        pLeader->m_u32Action |= GroupBit(iMessage == 0x511F ? 0 : iMessage == 0x5120 ? 1 : 3);
        return 0;
    case 0x5136:
        if (!a_pParameter || !pGrumbo)
            return 2;
        pGrumbo->m_pCatapultTarget = static_cast<IKBaseClass*>(a_pParameter);
        pGrumbo->m_u32Action |= GroupBit(10);
        return 0;
    case 0x5137:
        if (!a_pParameter || !pGrumbo)
            return 2;
        // The launch record is copied, unlike the target of 0x5136, which stays a pointer. Both go
        // to the second hero, whoever leads.
        pGrumbo->m_oCatapultLaunch = *static_cast<const IKHkTrio::KLaunchRecord*>(a_pParameter);
        pGrumbo->m_u32Action |= GroupBit(12);
        return 0;
    case 0x5130:
        if (!a_pParameter || !pLeader)
            return 2;
        pLeader->m_pTrioCatapult = dynamic_cast<IKHook*>(static_cast<IKBaseClass*>(a_pParameter));
        pLeader->m_u32Action |= GroupBit(14);
        return 0;
    case 0x5121:
    case 0x5124:
        // The bit must be raised before the follow order below: MayOrder refuses to release
        // request 13 without bit 2, and request 14 without bit 4.
        if (pLeader)
            pLeader->m_u32Action |= GroupBit(iMessage == 0x5121 ? 2 : 4);
        // 0x4803 is the order to follow the leader. It is sent only if the tracker has really
        // reached the matching state, not merely been asked to.
        if (pTracker && pTracker->m_oTrackerStates.m_uCurrent == (iMessage == 0x5121 ? 13 : 14))
            OnMessage(0x4803, nullptr);
        return 0;
    case 0x5133:
    case 0x5135:
        // Bit 16, from 0x5135, is also the one that lets MayOrder accept orders again in the
        // leader's special state 13.
        if (pLeader)
            pLeader->m_u32Action |= GroupBit(iMessage == 0x5133 ? 15 : 16);
        return 0;
    case 0x513A:
    case 0x513B:
    {
        // Reports 1 unless the hero is in tracker state 3, waiting: 0x513A asks about the third
        // hero, 0x513B about the tracker.
        const IKHkTrio* pHero = iMessage == 0x513A ? GetHero(2) : pTracker;
        if (!a_pParameter || !pHero)
            return 2;
        *static_cast<std::uint8_t*>(a_pParameter) = pHero->m_oTrackerStates.m_uCurrent != 3 ? 1 : 0;
        return 0;
    }
    case 0x5200:
        if (pLeader)
            pLeader->m_u32Action |= GroupBit(25);
        return 0;
    default: return 1;
    }
}

// Handles family 0x4E, which steers path motion through byte fields on the leader and the tracker.
// Events 0x11 and 0x12 answer 3 even without a leader, the other known events 0.
int CKGrpTrio::OnPathControl(int a_iEvent)
{
    IKHkTrio* pLeader = GetHero(m_u8Leader);
    IKHkTrio* pTracker = GetHero(m_u8Tracker);
    // Writes one byte field chosen by member pointer. It ignores a missing hero, so the cases need
    // no check of their own.
    const auto Set = [](IKHkTrio* a_pHero, std::uint8_t IKHkTrio::*a_pByte, std::uint8_t a_u) {
        if (a_pHero)
            a_pHero->*a_pByte = a_u;
    };
    switch (a_iEvent)
    {
    // The leader's mode is the event number, with 0x13 standing for 2. The tracker's is one less
    // than its event: 0x02 gives 1 and 0x03 gives 2.
    case 0x00:
    case 0x01: Set(pLeader, &IKHkTrio::m_u8PathMode, std::uint8_t(a_iEvent)); return 0;
    case 0x13: Set(pLeader, &IKHkTrio::m_u8PathMode, 2); return 0;
    case 0x02:
    case 0x03: Set(pTracker, &IKHkTrio::m_u8PathMode, std::uint8_t(a_iEvent - 1)); return 0;
    case 0x04:
    case 0x05:
        // The bit belongs to whichever camera is active now, so the event that clears it reaches
        // the same camera only if that one is still active.
        if (CKSrvCamera* pCamera = KGetCameraService(); pCamera && pCamera->m_pActiveCamera)
        {
            std::uint32_t& rFlags = pCamera->m_pActiveCamera->m_uFlags;
            rFlags = a_iEvent == 0x04 ? rFlags | GroupBit(9) : rFlags & ~GroupBit(9);
        }
        return 0;
    case 0x06:
    case 0x07: Set(pTracker, &IKHkTrio::m_bPathHold, a_iEvent == 0x06 ? 1 : 0); return 0;
    case 0x0B:
    case 0x0C:
        Set(pLeader, &IKHkTrio::m_bPathSync, a_iEvent == 0x0B ? 1 : 0);
        Set(pTracker, &IKHkTrio::m_bPathSync, a_iEvent == 0x0B ? 1 : 0);
        return 0;
    case 0x0D: Set(pTracker, &IKHkTrio::m_bPathJump, 1); return 0;
    // Event 0x0D raises only m_bPathJump, but the cancel clears the armed byte as well, so no
    // half-prepared jump remains.
    case 0x0E:
        Set(pTracker, &IKHkTrio::m_bPathJumpArmed, 0);
        Set(pTracker, &IKHkTrio::m_bPathJump, 0);
        return 0;
    case 0x0F:
    case 0x10: Set(pLeader, &IKHkTrio::m_bPathLockA, a_iEvent == 0x0F ? 1 : 0); return 0;
    // The leader takes over its own motion.
    case 0x11:
        if (pLeader)
        {
            // Both locks are set here, while events 0x0F and 0x10 touch only the first.
            pLeader->m_bPathLockA = pLeader->m_bPathLockB = 1;
            pLeader->SetAirState(0);
            pLeader->m_bPathRun = 1;
        }
        return 3;
    case 0x12:
        if (pLeader)
        {
            // Releases both locks, including one set earlier by 0x0F. m_bPathRun is left as it is;
            // the stop is asked for through a byte of its own.
            pLeader->m_bPathLockA = pLeader->m_bPathLockB = 0;
            pLeader->m_bPathStop = 1;
        }
        return 3;
    default: return 1;
    }
}
