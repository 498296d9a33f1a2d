/*
 * Runs groups of enemies that spawn, march and fight as one around a moving anchor frame. An
 * update either activates the squad, by drawing members from its slots' pools, or moves the anchor
 * towards a goal and then hands the members places around it, taken from the current choreography
 * key. Messages steer this: the update and the enemy squad's conditions send them, a reaction
 * table answers them for the entry in force, and its responses come back through DoAction to
 * change goal, look, speeds, spawns or entry. Moving, placing or messaging a member can release or
 * destroy members and the squad itself. Code that goes on afterwards therefore holds life guards,
 * reads slots again by index and returns false once the squad is gone.
 */
#include "Legacy/Gameplay/Enemies/CKGrpSquad.h"

#include "Kernel/Math/oRandom.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Enemies/CKChoreography.h"
#include "Legacy/Gameplay/Enemies/CKEnemyCpnt.h"
#include "Legacy/Gameplay/Enemies/IKHkEnemy.h"
#include "Legacy/Gameplay/Enemies/IKHkSeizableEnemy.h"
#include "Legacy/Gameplay/Enemies/KEnemyGameLayer.h"
#include "Legacy/Gameplay/Framework/CKMsgAction.h"
#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Legacy/Gameplay/Mechanisms/IKGrpLeader.h"
#include "Legacy/Gameplay/Mechanisms/KLevelEvents.h"
#include "Legacy/Gameplay/Mechanisms/KLevelMarkers.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Gameplay/Mechanisms/KMecaTools.h"
#include "Legacy/Graphics/Core/GfxMatrix.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Services/KByteAngles.h"
#include "Legacy/Services/KServiceRecord.h"
#include "Legacy/Services/Camera/CKSrvCamera.h"
#include "Legacy/Services/Marker/CKSrvMarker.h"
#include "Legacy/Services/PathFinding/CKSrvPathFinding.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{
// The second number of the four life registrations is the class id of the matching CKTSquadLife
// instantiation at the end of the file: 8, 13, 14 and 18. The two have to be changed together.
const CKTClassRegistration<CKGrpBaseSquad> s_oBaseSquadRegistration(4, 18);
const CKTClassRegistration<CKGrpSquad> s_oSquadRegistration(4, 24);
const CKTClassRegistration<CKGrpSquadEnemy> s_oSquadEnemyRegistration(4, 26);
const CKTClassRegistration<CKGrpBaseSquadEnemy> s_oBaseSquadEnemyRegistration(4, 41);
const CKTClassRegistration<CKGrpBaseSquadLife> s_oBaseSquadLifeRegistration(5, 8);
const CKTClassRegistration<CKGrpSquadLife> s_oSquadLifeRegistration(5, 13);
const CKTClassRegistration<CKGrpSquadEnemyLife> s_oSquadEnemyLifeRegistration(5, 14);
const CKTClassRegistration<CKGrpBaseSquadEnemyLife> s_oBaseSquadEnemyLifeRegistration(5, 18);

// The squad a message's responses run on: an action may release or destroy
// it (its members' answers may), and the responses left then do nothing.
struct SSquadResponding
{
    // Both pointers are borrowed from the OnMessage call in progress, so the struct is good only
    // while that call's Answer runs.
    CKGrpBaseSquad* m_pSquad;
    const oCLifeGuard* m_pAlive;
};

// The callback CKGrpBaseSquad::OnMessage hands to the reaction table. The life test has to come
// first: once the squad is gone m_pSquad points at nothing, and the short circuit keeps it from
// being followed. False is also what an action answers when it fails.
bool SquadRespond(void* a_pOwner, const CKMsgAction::SResponse& a_rResponse)
{
    const auto& rResponding = *static_cast<const SSquadResponding*>(a_pOwner);
    return rResponding.m_pAlive->IsAlive() && rResponding.m_pSquad->DoAction(a_rResponse);
}

// True for the save kinds a squad or its life registers for: those below KSaveCheckpoint and those
// above KSaveOptions. Both named kinds and whatever lies between them are left out.
bool SquadKindSaved(int a_iKind)
{
    return a_iKind < KSaveCheckpoint || a_iKind > KSaveOptions;
}

// Gives null for a null hook and for a hook that is no enemy, so callers can pass whatever a
// member list holds and test just the result.
IKHkEnemy* SquadEnemy(IKHook* a_pHook)
{
    return a_pHook && a_pHook->IsKindOf(IKHkEnemy::ClassWord) ? dynamic_cast<IKHkEnemy*>(a_pHook) : nullptr;
}

// A zone is stored as centre and half size and kept as its corners: a value
// that is not finite, or corners or a centre written back that overflow
// (0x7F7FFFFF + 0x7F7FFFFF is infinite, and infinite - infinite NaN), is
// refused, so what loads saves and loads again the same.
bool SquadBoxStores(const float* a_pf)
{
    for (int i = 0; i < 3; ++i)
    {
        // Read, written back, and read again: every step finite.
        const float fMin = a_pf[i] - a_pf[3 + i];
        const float fMax = a_pf[i] + a_pf[3 + i];
        // For a centre of 10 and a half size of 4 the corners are 6 and 14; written back, (14 + 6)
        // * 0.5 gives 10 and 14 - 10 gives 4 again. This has to stay the same arithmetic as in
        // WriteSquadBox, or the test no longer covers what is saved.
        const float fCentre = (fMax + fMin) * 0.5f;
        const float fHalf = fMax - fCentre;
        if (!std::isfinite(a_pf[i]) || !std::isfinite(a_pf[3 + i]) || !std::isfinite(fMin) ||
            !std::isfinite(fMax) || !std::isfinite(fCentre) || !std::isfinite(fHalf) ||
            !std::isfinite(fCentre - fHalf) || !std::isfinite(fCentre + fHalf))
            return false;
    }
    return true;
}

// 0 when the record ends first, -1 for a zone it cannot keep, else 1.
int ReadSquadBox(IKFile* a_pFile, CSBox& a_rBox)
{
    float af[6] = {};
    // Six floats of four bytes make the 24 bytes expected; a shorter read means the record ended.
    if (a_pFile->ReadValues(af, 4, 6) != 24)
        return 0;
    // Tested before the box is touched, so a refused zone leaves the former corners in place.
    if (!SquadBoxStores(af))
        return -1;
    a_rBox.SetFromCentre({af[0], af[1], af[2]}, {af[3], af[4], af[5]});
    return 1;
}

// Turns the corners back into the centre and half size that ReadSquadBox expects. The half size is
// taken as maximum minus centre, the very value SquadBoxStores has tested.
void WriteSquadBox(IKFile* a_pFile, const CSBox& a_rBox)
{
    const KV3d c = {(a_rBox.m_v3Max.x + a_rBox.m_v3Min.x) * 0.5f, (a_rBox.m_v3Max.y + a_rBox.m_v3Min.y) * 0.5f,
                    (a_rBox.m_v3Max.z + a_rBox.m_v3Min.z) * 0.5f};
    const float af[6] = {c.x, c.y, c.z, a_rBox.m_v3Max.x - c.x, a_rBox.m_v3Max.y - c.y, a_rBox.m_v3Max.z - c.z};
    a_pFile->WriteValues(af, 4, 6);
}

// Reads twelve floats, three for each of the rows right, up, at and position. False means the
// record was too short; a frame that could not be created still counts as read, since its 48 bytes
// have been consumed and the next field lies behind them.
bool ReadSquadFrame(IKFile* a_pFile, GfxMatrix*& a_rpFrame)
{
    float af[12] = {};
    if (a_pFile->ReadValues(af, 4, 12) != 48)
        return false;
    // A frame left from an earlier load is filled again rather than replaced, so there is no
    // second matrix to destroy.
    if (!a_rpFrame)
        a_rpFrame = GfxMatrixCreate();
    // Without the graphics library there is no matrix: the squad stands at
    // the origin.
    if (!a_rpFrame)
        return true;
    a_rpFrame->m_vRight = {af[0], af[1], af[2]};
    a_rpFrame->m_vUp = {af[3], af[4], af[5]};
    a_rpFrame->m_vAt = {af[6], af[7], af[8]};
    a_rpFrame->m_vPos = {af[9], af[10], af[11]};
    // Flag bits 0, 1 and 17 are cleared once the rows have been replaced by hand; PlaceAnchor does
    // the same after it writes them.
    a_rpFrame->m_uFlags &= ~(0x3u | (1u << 17));
    return true;
}

void WriteSquadFrame(IKFile* a_pFile, const GfxMatrix* a_pFrame)
{
    // The zeros stay when there is no frame, so the record still gets its 48 bytes and the fields
    // behind it keep their position.
    float af[12] = {};
    if (a_pFrame)
    {
        const GfxVector3* apRows[4] = {&a_pFrame->m_vRight, &a_pFrame->m_vUp, &a_pFrame->m_vAt, &a_pFrame->m_vPos};
        for (int i = 0; i < 4; ++i)
        {
            af[i * 3] = apRows[i]->x;
            af[i * 3 + 1] = apRows[i]->y;
            af[i * 3 + 2] = apRows[i]->z;
        }
    }
    a_pFile->WriteValues(af, 4, 12);
}

// A marker goes out as a four byte index into the level's markers, not as an object reference;
// ReadMarkerRef takes it back on loading.
void WriteMarkerIndex(IKFile* a_pFile, const CSMarker* a_pMarker)
{
    const std::int32_t iIndex = KLevelMarkerIndex(a_pMarker);
    a_pFile->WriteValues(&iIndex, 4, 1);
}

// A count n of elements of a_iSize bytes (plus a_iAfter bytes behind them)
// that the record still holds.
bool ReadSquadCount(IKFile* a_pFile, std::uint32_t& a_ruCount, std::int64_t a_iSize, std::int64_t a_iAfter)
{
    // The product is formed in 64 bits. A count of 0x40000000 with four byte elements would wrap
    // to 0 in 32 bits and pass; here it asks for 0x100000000 bytes and fails unless the record
    // really holds them. Callers reserve memory for the count afterwards, so this also bounds that
    // allocation by the record's size.
    return KRecordHolds(a_pFile, 4) && KReadValue(a_pFile, a_ruCount) &&
           KRecordHolds(a_pFile, std::int64_t(a_ruCount) * a_iSize + a_iAfter);
}

// Gives the origin when there is no heroes' group, so a goal on the heroes always has a position,
// whereas their direction in KindDirection fails without the group.
KV3d HeroPosition()
{
    IKGrpLeader* pHeroes = KMecaHeroesGroup();
    return pHeroes ? pHeroes->GetLeaderPosition() : KV3d{};
}

// An enemy's position comes from its own field, another hook's from its scene node. A null hook
// gives the origin.
KV3d HookPosition(IKHook* a_pHook)
{
    if (IKHkEnemy* pEnemy = SquadEnemy(a_pHook))
        return pEnemy->m_v3Position;
    return a_pHook ? KMecaNodePosition(a_pHook->m_pNode) : KV3d{};
}

// Speeds and radii are held as raw 32 bit words. The bits are copied, not converted: 0x3F800000
// becomes 1.0, where a cast would give about a thousand million.
float FloatOf(std::uint32_t a_uBits)
{
    float f = 0.0f;
    std::memcpy(&f, &a_uBits, 4);
    return f;
}

// Null when no path finding service is there; callers then do without paths.
CKSrvPathFinding* SquadPaths()
{
    return KFindInPages<CKSrvPathFinding>(&CKYellowPages::GetPathFindingService);
}

// A direction through the rows of a frame (no translation).
KV3d KRotateByFrame(const GfxMatrix& r, const KV3d& d)
{
    // A direction of (0, 0, 1) comes out as the frame's at row, and the position row takes no
    // part.
    return {d.x * r.m_vRight.x + d.y * r.m_vUp.x + d.z * r.m_vAt.x,
            d.x * r.m_vRight.y + d.y * r.m_vUp.y + d.z * r.m_vAt.y,
            d.x * r.m_vRight.z + d.y * r.m_vUp.z + d.z * r.m_vAt.z};
}

bool InsideBox(const CSBox& a_rBox, const KV3d& a_rPoint)
{
    // The bounds belong to the box, so a point lying exactly on a face is inside. A coordinate
    // that is not a number fails its comparisons and counts as outside.
    return a_rBox.m_v3Min.x <= a_rPoint.x && a_rPoint.x <= a_rBox.m_v3Max.x && a_rBox.m_v3Min.y <= a_rPoint.y &&
           a_rPoint.y <= a_rBox.m_v3Max.y && a_rBox.m_v3Min.z <= a_rPoint.z && a_rPoint.z <= a_rBox.m_v3Max.z;
}
} // namespace

// Follows the chain that links the members of one slot, which is separate from the group's own
// hook list. A hook that is no enemy ends the chain.
IKHook* KSquadNextMember(const IKHook* a_pHook)
{
    const IKHkEnemy* pEnemy = a_pHook && a_pHook->IsKindOf(IKHkEnemy::ClassWord) ? dynamic_cast<const IKHkEnemy*>(a_pHook) : nullptr;
    return pEnemy ? pEnemy->m_pNextMember : nullptr;
}

// ------------------------------------------------------------ base squad

bool CKGrpBaseSquad::Compare(std::int64_t a_iCount, std::int64_t a_iValue, std::uint32_t a_uOperator)
{
    // The count stands on the left of the ordered operators: with a count of 3 and a value of 5,
    // operators 2 and 3 hold and 4 and 5 do not. An unknown operator never holds. Both sides are
    // 64 bits wide, so an unsigned count and a negative value compare without wrapping.
    switch (a_uOperator)
    {
    case 0:
        return a_iValue == a_iCount;
    case 1:
        return a_iValue != a_iCount;
    case 2:
        return a_iCount < a_iValue;
    case 3:
        return a_iCount <= a_iValue;
    case 4:
        return a_iCount > a_iValue;
    case 5:
        return a_iCount >= a_iValue;
    default:
        return false;
    }
}

// Answers 0 when the reaction table took the message and 1 when it did not or when there is no
// table.
int CKGrpBaseSquad::OnMessage(int a_iMessage, void* a_pParameter)
{
    (void)a_pParameter;
    // The entry is passed on as an int, so a word above 0x7FFFFFFF, which would turn negative,
    // counts as no entry.
    if (!m_pMsgActions || m_uMsgEntry > 0x7FFFFFFFu)
        return 1;
    // The guard must exist before the table runs, because a response can destroy this object;
    // SquadRespond asks it before each action.
    const oCLifeGuard oAlive(m_oLife);
    SSquadResponding oResponding{this, &oAlive};
    // The table matches the low 16 bits of the message; anything above them is dropped here.
    return m_pMsgActions->Answer(int(m_uMsgEntry), std::uint16_t(a_iMessage), &SquadRespond, &oResponding) ? 0 : 1;
}

// Registers the squad for the kinds it is saved under and, for a level save, passes the
// declaration to the reaction table, which the squad's record refers to.
int CKGrpBaseSquad::DeclareSave(int a_iKind)
{
    if (SquadKindSaved(a_iKind))
    {
        KRegisterForSave(this);
        if (a_iKind == KSaveLevel && m_pMsgActions)
            m_pMsgActions->DeclareSave(a_iKind);
    }
    return IKGroup<IKHook>::DeclareSave(a_iKind);
}

// The base record is eight bytes, the entry word and a reference to the reaction table, in the
// order SaveBaseRecord writes them. Whether the entry lies within the table is left to Prepare.
bool CKGrpBaseSquad::LoadBaseRecord(IKFile* a_pFile)
{
    return KRecordHolds(a_pFile, 8) && KReadValue(a_pFile, m_uMsgEntry) &&
           KReadKindRef(a_pFile, m_pMsgActions, CKMsgAction::ClassWord);
}

void CKGrpBaseSquad::SaveBaseRecord(IKFile* a_pFile)
{
    a_pFile->WriteValues(&m_uMsgEntry, 4, 1);
    KWriteObjectRef(a_pFile, m_pMsgActions);
}

// Kinds other than a level save write nothing and still succeed; Load reads nothing for the same
// kinds, so the two stay in step.
int CKGrpBaseSquad::Save(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    IKGroup<IKHook>::Save(a_pFile, a_iKind);
    SaveBaseRecord(a_pFile);
    return 1;
}

int CKGrpBaseSquad::Load(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    return IKGroup<IKHook>::Load(a_pFile, a_iKind) && LoadBaseRecord(a_pFile) ? 1 : 0;
}

int CKGrpBaseSquad::Prepare(int a_iKind)
{
    if (!IKGroup<IKHook>::Prepare(a_iKind))
        return 0;
    // With a table of 3 states entry 2 passes and entry 3 fails the preparation. Without a table
    // the entry is not tested, and OnMessage then leaves messages unanswered.
    if (a_iKind == KSaveLevel && m_pMsgActions && m_uMsgEntry >= std::uint32_t(m_pMsgActions->GetStateCount()))
        return KFrameworkReport(this, "mode past the reaction table"), 0;
    return 1;
}

// The base squad knows no action and refuses whatever code it is given; CKGrpSquadEnemy overrides
// this with the real ones.
bool CKGrpBaseSquad::DoAction(const CKMsgAction::SResponse&)
{
    return false;
}

// What is counted depends on the operator. Equal and not equal (0 and 1) count every hook, while
// the ordered ones leave out enemies flagged as lost: of 4 hooks with 1 lost, "equal to 4" holds,
// and so does "at most 3".
bool CKGrpBaseSquad::CompareMemberCount(std::int32_t a_iValue, std::uint32_t a_uOperator)
{
    std::int64_t iCount = 0;
    std::uint32_t uGuard = 0;
    // The guard ends the walk after 0x100000 hooks, so a list that closed on itself cannot hang
    // the game.
    for (IKHook* p = m_pFirstHook; p && uGuard < 0x100000u; p = p->m_pNextHook, ++uGuard)
    {
        if (a_uOperator >= 2)
        {
            const IKHkEnemy* pEnemy = SquadEnemy(p);
            if (pEnemy && (pEnemy->m_uEnemyFlags & IKHkEnemy::FlagLost))
                continue;
        }
        ++iCount;
    }
    return Compare(iCount, a_iValue, a_uOperator);
}

namespace
{
// The message sent with no parameter to every hook of the group's list; a
// hook may leave the list as it answers, take others out or end the level.
bool SendToHooks(IKBaseGroup* a_pGroup, int a_iMessage)
{
    // The walk's answer goes straight back to the caller: false means the group itself was let go
    // while its hooks answered.
    return a_pGroup->WalkHooks([a_iMessage](IKHook& a_rHook) { a_rHook.OnMessage(a_iMessage, nullptr); });
}
} // namespace

// The base squad cuts the message to its low 16 bits before sending, so 0x14D00 reaches the
// members as 0x4D00.
bool CKGrpBaseSquad::SendToMembers(int a_iMessage)
{
    return SendToHooks(this, a_iMessage & 0xFFFF);
}

// Unlike the base squad's version this one sends the message uncut.
bool CKGrpSquad::SendToMembers(int a_iMessage)
{
    return SendToHooks(this, a_iMessage);
}

// An entry outside the table is refused and the one in force stays. The range test here and the
// one in Prepare are what keep m_uMsgEntry a valid state of the table.
bool CKGrpBaseSquad::SelectEntry(std::uint32_t a_uEntry)
{
    if (!m_pMsgActions || a_uEntry >= std::uint32_t(m_pMsgActions->GetStateCount()))
        return false;
    m_uMsgEntry = a_uEntry;
    return true;
}

// ------------------------------------------------------------ squad

CKGrpSquad::CKGrpSquad()
{
    // LoadSquadRecord reserves these same capacities when a record's list is empty.
    m_vChoreographies.reserve(ListCapacity);
    m_vChoreoKeys.reserve(ListCapacity);
    m_vMarkersA.reserve(ListCapacity);
    m_vMarkersB.reserve(ListCapacity);
    m_vMarkers.reserve(ListCapacity);
    m_vPools.reserve(PoolCapacity);
}

CKGrpSquad::~CKGrpSquad()
{
    DestroyFrames();
}

// The squad owns both frames. The pointers are set to null afterwards, so the destructor can run
// after Clear without destroying a frame twice.
void CKGrpSquad::DestroyFrames()
{
    if (m_pFrameA)
        GfxMatrixDestroy(m_pFrameA);
    if (m_pFrameB)
        GfxMatrixDestroy(m_pFrameB);
    m_pFrameA = m_pFrameB = nullptr;
}

// Once the frames are gone GetCentre answers the origin, and MoveAnchor and PlaceAnchor do nothing
// until a load creates frames again.
void CKGrpSquad::Clear()
{
    ClearGroup();
    DestroyFrames();
}

// Reads the fields in the order SaveSquadRecord writes them. The first test asks for 188 bytes at
// once: 8 of base record, 96 for two frames, 4 for a word, 12 for the point, 16 for four
// references, 48 for two zones and 4 for the choreography. A failure further down leaves the
// fields read so far changed, so a squad whose load failed is not fit for use.
bool CKGrpSquad::LoadSquadRecord(IKFile* a_pFile)
{
    // The fixed fields up to the choreography list.
    if (!KRecordHolds(a_pFile, 8 + 96 + 4 + 12 + 16 + 48 + 4) || !LoadBaseRecord(a_pFile) ||
        !ReadSquadFrame(a_pFile, m_pFrameA) || !ReadSquadFrame(a_pFile, m_pFrameB) || !KReadValue(a_pFile, m_uWordC))
        return false;
    float afPoint[3] = {};
    if (a_pFile->ReadValues(afPoint, 4, 3) != 12 ||
        !KReadKindRef(a_pFile, m_pTargetHook, IKHook::ClassWord) ||
        !ReadMarkerRef(a_pFile, m_pTargetMarker) ||
        !KReadKindRef(a_pFile, m_pTargetHook2, IKHook::ClassWord) ||
        !ReadMarkerRef(a_pFile, m_pTargetMarker2))
        return false;
    const int iZone = ReadSquadBox(a_pFile, m_oZone);
    // The second zone is read only after a good first one, since a failed read leaves no known
    // position in the record. A zone that cannot be kept is reported, while a record that ends
    // early just fails.
    const int iZone2 = iZone == 1 ? ReadSquadBox(a_pFile, m_oZone2) : 0;
    if (iZone < 0 || iZone2 < 0)
        return KFrameworkReport(this, "zone not finite or overflowing"), false;
    if (iZone == 0 || iZone2 == 0 || !KReadValue(a_pFile, m_uChoreo))
        return false;
    m_v3Point = {afPoint[0], afPoint[1], afPoint[2]};

    std::uint32_t uCount = 0;
    // Four bytes for each reference, plus four for the count of the list that follows.
    if (!ReadSquadCount(a_pFile, uCount, 4, 4))
        return false;
    // The lists are built aside and swapped in when complete, so a record that breaks off halfway
    // leaves the former list whole.
    std::vector<CKChoreography*> vChoreos;
    vChoreos.reserve(uCount ? uCount : ListCapacity);
    for (std::uint32_t i = 0; i < uCount; ++i)
    {
        CKChoreography* p = nullptr;
        if (!KReadKindRef(a_pFile, p, CKChoreography::ClassWord))
            return false;
        vChoreos.push_back(p);
    }
    m_vChoreographies.swap(vChoreos);

    if (!ReadSquadCount(a_pFile, uCount, 4, 4))
        return false;
    std::vector<CKChoreoKey*> vKeys;
    vKeys.reserve(uCount ? uCount : ListCapacity);
    for (std::uint32_t i = 0; i < uCount; ++i)
    {
        CKChoreoKey* p = nullptr;
        if (!KReadKindRef(a_pFile, p, CKChoreoKey::ClassWord))
            return false;
        vKeys.push_back(p);
    }
    m_vChoreoKeys.swap(vKeys);

    // Both marker lists share one layout: a four byte marker index and a byte naming a slot, hence
    // five bytes an element.
    for (std::vector<CSSquadMarker>* pList : {&m_vMarkersA, &m_vMarkersB})
    {
        if (!ReadSquadCount(a_pFile, uCount, 5, 4))
            return false;
        std::vector<CSSquadMarker> vMarkers;
        vMarkers.reserve(uCount ? uCount : ListCapacity);
        for (std::uint32_t i = 0; i < uCount; ++i)
        {
            CSSquadMarker o;
            if (!ReadMarkerRef(a_pFile, o.m_pMarker) || a_pFile->ReadValues(&o.m_u8Byte, 1, 1) != 1)
                return false;
            vMarkers.push_back(o);
        }
        pList->swap(vMarkers);
    }
    // The markers, then the four words, the flags, the leader pool and the
    // pool count.
    if (!ReadSquadCount(a_pFile, uCount, 4, 16 + 2 + 1 + 4))
        return false;
    std::vector<const CSMarker*> vMarkers;
    vMarkers.reserve(uCount ? uCount : ListCapacity);
    for (std::uint32_t i = 0; i < uCount; ++i)
    {
        const CSMarker* p = nullptr;
        if (!ReadMarkerRef(a_pFile, p))
            return false;
        vMarkers.push_back(p);
    }
    m_vMarkers.swap(vMarkers);

    if (!KReadValue(a_pFile, m_uWordA) || !KReadValue(a_pFile, m_uWordB) || !KReadValue(a_pFile, m_uWordD) ||
        !KReadValue(a_pFile, m_uWordE) || !KReadValue(a_pFile, m_u16SquadFlags) || !KReadValue(a_pFile, m_i8LeaderPool))
        return false;
    // The copies are the speeds in force. SetSpeeds changes the copies and RestartAnchor restores
    // them from the words loaded here.
    m_uWordA2 = m_uWordA;
    m_uWordB2 = m_uWordB;
    // Bit 0 is dropped whatever the record says, as RestartAnchor does on each restart.
    m_u16SquadFlags &= ~1u;

    if (!ReadSquadCount(a_pFile, uCount, 12, 9))
        return false;
    std::vector<CSSquadPool> vPools;
    vPools.reserve(uCount ? uCount : PoolCapacity);
    for (std::uint32_t i = 0; i < uCount; ++i)
    {
        CSSquadPool o;
        if (!KReadKindRef(a_pFile, o.m_pPool, IKBaseGroup::ClassWord) ||
            !KReadKindRef(a_pFile, o.m_pCpnt, CKEnemyCpnt::ClassWord) || !KReadValue(a_pFile, o.m_u8Byte) ||
            !KReadValue(a_pFile, o.m_i16Max) || !KReadValue(a_pFile, o.m_u8InPlay) ||
            !KReadKindRef(a_pFile, o.m_pFirstInPlay, IKHook::ClassWord))
            return false;
        vPools.push_back(o);
    }
    m_vPools.swap(vPools);

    if (!KReadValue(a_pFile, m_u16EventBit) || !KReadValue(a_pFile, m_fStartTime) ||
        !KReadValue(a_pFile, m_u8StartByte) || !KReadValue(a_pFile, m_u16SquadWord2))
        return false;
    // What follows is state of the running game that the record does not hold: it starts with no
    // path agent, no ground contact and both times at zero.
    m_v3Centre = {};
    m_fTimer = m_fIdleTime = 0.0f;
    m_u8SquadByte = 255;
    m_oGround.m_pMesh = nullptr;
    m_oGround.m_pTriangle = nullptr;
    m_oGround.m_iState = CSGroundContact::NoGround;
    m_oGround.m_uProbeInterval = 0;
    m_oGround.m_uSector = 0;

    // What the squad's indices name must be its own.
    if (m_i8LeaderPool >= 0 && !IsPool(m_i8LeaderPool))
        return KFrameworkReport(this, "leader pool outside the pools"), false;
    // A word that is negative when read as signed names no choreography and passes, as does any
    // word when the list is empty. With 3 choreographies, 2 passes and 3 is refused.
    if (std::int32_t(m_uChoreo) >= 0 && !m_vChoreographies.empty() && m_uChoreo >= m_vChoreographies.size())
        return KFrameworkReport(this, "choreography outside the list"), false;
    return true;
}

// Must keep the field order and sizes of LoadSquadRecord; a field added in one has to be added at
// the same place in the other, and in the byte sums that one checks.
void CKGrpSquad::SaveSquadRecord(IKFile* a_pFile)
{
    SaveBaseRecord(a_pFile);
    WriteSquadFrame(a_pFile, m_pFrameA);
    WriteSquadFrame(a_pFile, m_pFrameB);
    a_pFile->WriteValues(&m_uWordC, 4, 1);
    const float afPoint[3] = {m_v3Point.x, m_v3Point.y, m_v3Point.z};
    a_pFile->WriteValues(afPoint, 4, 3);
    KWriteObjectRef(a_pFile, m_pTargetHook);
    WriteMarkerIndex(a_pFile, m_pTargetMarker);
    KWriteObjectRef(a_pFile, m_pTargetHook2);
    WriteMarkerIndex(a_pFile, m_pTargetMarker2);
    WriteSquadBox(a_pFile, m_oZone);
    WriteSquadBox(a_pFile, m_oZone2);
    a_pFile->WriteValues(&m_uChoreo, 4, 1);
    std::uint32_t uCount = std::uint32_t(m_vChoreographies.size());
    a_pFile->WriteValues(&uCount, 4, 1);
    for (CKChoreography* p : m_vChoreographies)
        KWriteObjectRef(a_pFile, p);
    uCount = std::uint32_t(m_vChoreoKeys.size());
    a_pFile->WriteValues(&uCount, 4, 1);
    for (CKChoreoKey* p : m_vChoreoKeys)
        KWriteObjectRef(a_pFile, p);
    // The two lists go out one after the other, each with its own count, as the loop in
    // LoadSquadRecord takes them.
    for (const std::vector<CSSquadMarker>* pList : {&m_vMarkersA, &m_vMarkersB})
    {
        uCount = std::uint32_t(pList->size());
        a_pFile->WriteValues(&uCount, 4, 1);
        for (const CSSquadMarker& r : *pList)
        {
            WriteMarkerIndex(a_pFile, r.m_pMarker);
            a_pFile->WriteValues(&r.m_u8Byte, 1, 1);
        }
    }
    uCount = std::uint32_t(m_vMarkers.size());
    a_pFile->WriteValues(&uCount, 4, 1);
    for (const CSMarker* p : m_vMarkers)
        WriteMarkerIndex(a_pFile, p);
    // The speeds go out as m_uWordA and m_uWordB. What SetSpeeds has put in the copies is not
    // saved, so a loaded squad starts at its base speeds.
    const std::uint32_t auWords[4] = {m_uWordA, m_uWordB, m_uWordD, m_uWordE};
    a_pFile->WriteValues(auWords, 4, 4);
    a_pFile->WriteValues(&m_u16SquadFlags, 2, 1);
    a_pFile->WriteValues(&m_i8LeaderPool, 1, 1);
    uCount = std::uint32_t(m_vPools.size());
    a_pFile->WriteValues(&uCount, 4, 1);
    for (const CSSquadPool& r : m_vPools)
    {
        KWriteObjectRef(a_pFile, r.m_pPool);
        KWriteObjectRef(a_pFile, r.m_pCpnt);
        a_pFile->WriteValues(&r.m_u8Byte, 1, 1);
        a_pFile->WriteValues(&r.m_i16Max, 2, 1);
        a_pFile->WriteValues(&r.m_u8InPlay, 1, 1);
        KWriteObjectRef(a_pFile, r.m_pFirstInPlay);
    }
    a_pFile->WriteValues(&m_u16EventBit, 2, 1);
    a_pFile->WriteValues(&m_fStartTime, 4, 1);
    a_pFile->WriteValues(&m_u8StartByte, 1, 1);
    a_pFile->WriteValues(&m_u16SquadWord2, 2, 1);
}

// Calls the group's Save directly and not CKGrpBaseSquad::Save, because SaveSquadRecord writes the
// base record itself; going through the base squad would write it twice.
int CKGrpSquad::Save(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    IKGroup<IKHook>::Save(a_pFile, a_iKind);
    SaveSquadRecord(a_pFile);
    return 1;
}

// Skips CKGrpBaseSquad::Load for the same reason as Save: LoadSquadRecord reads the base record
// itself.
int CKGrpSquad::Load(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    return IKGroup<IKHook>::Load(a_pFile, a_iKind) && LoadSquadRecord(a_pFile) ? 1 : 0;
}

// For a level save the choreographies and the slots' components are declared too, as the squad's
// record refers to them. Either kind of pointer may be null in its list.
int CKGrpSquad::DeclareSave(int a_iKind)
{
    const int iAnswer = CKGrpBaseSquad::DeclareSave(a_iKind);
    if (a_iKind == KSaveLevel)
    {
        for (CKChoreography* p : m_vChoreographies)
            if (p)
                p->DeclareSave(a_iKind);
        for (const CSSquadPool& r : m_vPools)
            if (r.m_pCpnt)
                r.m_pCpnt->DeclareSave(a_iKind);
    }
    return iAnswer;
}

int CKGrpSquad::Prepare(int a_iKind)
{
    if (!CKGrpBaseSquad::Prepare(a_iKind))
        return 0;
    if (a_iKind != KSaveLevel)
        return 1;
    // The choreographies' keys must lie in the key list, each current key
    // within its choreography; the stored mode within the table.
    std::uint64_t uKeys = 0;
    // A null entry takes no part and needs no keys.
    for (const CKChoreography* p : m_vChoreographies)
    {
        if (!p)
            continue;
        // A negative step names no current key and passes; in a choreography of 3 keys steps 0 to
        // 2 are allowed.
        if (p->m_i8Step >= 0 && std::uint32_t(p->m_i8Step) >= p->m_u8StepCount)
            return KFrameworkReport(this, "current key past its choreography"), 0;
        // Choreographies take their keys from one common list, so the counts add up: one of 3 keys
        // and one of 4 need at least 7 keys in the list.
        uKeys += p->m_u8StepCount;
    }
    if (uKeys > m_vChoreoKeys.size())
        return KFrameworkReport(this, "choreography keys past the key list"), 0;
    return 1;
}

// Answers the messages that count, exhaust, reset or restart the slots itself and returns 0 for
// them, so the reaction table never sees those. Anything else goes on to the base squad uncut.
int CKGrpSquad::OnMessage(int a_iMessage, void* a_pParameter)
{
    const int iMessage = a_iMessage & 0xFFFF;
    if (iMessage >= MessageCountAll && iMessage <= MessageCountLastPool)
    {
        // The offset chooses what is counted: 0 stands for all slots, 1 for slot 0, 3 for slot 2.
        // An offset past the squad's slots changes nothing but still counts as answered.
        const int k = iMessage - MessageCountAll;
        if (k == 0)
            m_u8SquadState = CountAllSlots;
        else if (std::size_t(k) <= m_vPools.size())
            m_u8SquadState = std::uint8_t(k - 1);
        return 0;
    }
    switch (iMessage)
    {
    case MessageExhaust:
        if (!IsFrozen())
        {
            if (!Deactivate())
                return 0;
            // Comes after Deactivate, which adds the waiting members back into m_u8InPlay; in the
            // other order the slots would not end up empty.
            for (CSSquadPool& r : m_vPools)
            {
                r.m_u8InPlay = 0;
                r.m_au8Counters[0] = r.m_au8Counters[1] = 0;
                // The highest count marks the slot as used up: SpawnMember refuses it, and no 16
                // bit signed limit lies above it.
                r.m_u16Taken = 0xFFFF;
            }
        }
        return 0;
    case MessageReset:
        if (!IsFrozen())
        {
            if (!Deactivate())
                return 0;
            // Deactivate has turned the live and waiting members into the number due next time;
            // this replaces that number with the slot's starting one.
            ResetSlotCounters();
            ClearEvents();
        }
        return 0;
    case MessageResetIfLeft:
        // HasSlotLeft is asked before the deactivation, which changes the counters the answer
        // rests on.
        if (!IsFrozen() && HasSlotLeft())
        {
            if (!Deactivate())
                return 0;
            ResetSlotCounters();
            ClearEvents();
            // Has to follow ClearEvents, which would clear this very flag again.
            if (m_u16SquadWord2 < NoEventBit)
                KSetEventFlag(m_u16SquadWord2);
        }
        return 0;
    case MessageRestartKeeping:
    case MessageRestartIfLeft:
    {
        // The two restart messages differ in this test and in the flag raised below; neither asks
        // whether the squad is frozen, and an active one leaves that state through RestartAnchor.
        const bool bLeft = iMessage == MessageRestartKeeping || HasSlotLeft();
        if (!bLeft)
            return 0;
        // An active squad keeps its living members and just makes up the number. An inactive one
        // has none to keep, so its slots return to their starting counts.
        if (IsActive())
            RestartKeepingLive();
        else
            ResetSlotCounters();
        ClearEvents();
        if (iMessage == MessageRestartIfLeft && m_u16SquadWord2 < NoEventBit)
            KSetEventFlag(m_u16SquadWord2);
        return 0;
    }
    default:
        break;
    }
    return CKGrpBaseSquad::OnMessage(a_iMessage, a_pParameter);
}

KV3d CKGrpSquad::GetCentre() const
{
    // The second frame is the moving anchor; the first one holds the place RestartAnchor sends it
    // back to. Without a frame the squad stands at the origin.
    return m_pFrameB ? KV3d{m_pFrameB->m_vPos.x, m_pFrameB->m_vPos.y, m_pFrameB->m_vPos.z} : KV3d{};
}

// The leader is whoever heads the chain of the leader slot, so the post passes on by itself: when
// the leader is released, ReleaseMember puts the slot's last member in its place. Null when no
// leader slot is set or nobody of it is in play.
IKHook* CKGrpSquad::GetLeader() const
{
    return IsPool(m_i8LeaderPool) && m_vPools[std::size_t(m_i8LeaderPool)].m_u8InPlay > 0
               ? m_vPools[std::size_t(m_i8LeaderPool)].m_pFirstInPlay
               : nullptr;
}

int CKGrpSquad::RandomSlot() const
{
    if (m_vPools.empty())
        return -1;
    // Scales the random draw to the number of slots: with 3 slots a draw of 20000 gives 60000 /
    // 32768, slot 1. The line below holds the result to the last slot should a draw exceed the
    // expected range.
    const std::size_t k = std::size_t(std::uint64_t(oRand()) * m_vPools.size() / 32768u);
    return int(k < m_vPools.size() ? k : m_vPools.size() - 1);
}

// Searches the slots' chains of members in play, not the group's hook list, and answers -1 for a
// hook in none of them.
int CKGrpSquad::SlotOf(const IKHook* a_pHook) const
{
    for (std::size_t i = 0; i < m_vPools.size(); ++i)
    {
        int iFound = -1;
        ForSlotMembers(m_vPools[i], [&](IKHook* p) {
            if (p == a_pHook)
                iFound = int(i);
        });
        if (iFound >= 0)
            return iFound;
    }
    return -1;
}

// ---- life

void CKGrpSquad::Start()
{
    // Starting puts no member in play. That is left to Update, which does no more than deactivate
    // the squad for as long as m_u8PendingStart is not zero.
    ClearEvents();
    m_u8SquadState = CountNoSlot;
    m_u8PendingStart = m_u8StartByte;
}

// Returns false when giving back the members let the squad go; its counters must not be touched
// then.
bool CKGrpSquad::Stop()
{
    if (!Deactivate())
        return false;
    ResetSlotCounters();
    ClearEvents();
    return true;
}

bool CKGrpSquad::Restart()
{
    if (!Deactivate())
        return false;
    m_u8SquadState = CountNoSlot;
    // With a negative start time the counters stay as Deactivate left them, so the squad comes
    // back with the members it still had and its events keep their state.
    if (m_fStartTime >= 0.0f)
    {
        ResetSlotCounters();
        ClearEvents();
    }
    return true;
}

// Puts each slot back to its starting number with nothing taken and nothing waiting. The chain
// heads are dropped without releasing anybody, so it has to run when the members have been given
// back or none is in play.
void CKGrpSquad::ResetSlotCounters()
{
    for (CSSquadPool& r : m_vPools)
    {
        r.m_pFirstInPlay = nullptr;
        r.m_u8InPlay = r.m_u8Byte;
        r.m_u16Taken = 0;
        r.m_au8Counters[0] = r.m_au8Counters[1] = 0;
    }
}

// Restarts around the members still in play: they count as the ones taken so far, and the
// shortfall becomes pending. A slot that starts with 5 and has 3 left gets 2 pending; one that has
// 6 in play gets none, as the difference is not allowed to go below zero.
void CKGrpSquad::RestartKeepingLive()
{
    RestartAnchor();
    for (CSSquadPool& r : m_vPools)
    {
        r.m_u16Taken = r.m_u8InPlay;
        r.m_au8Counters[CSSquadPool::Pending] = r.m_u8Byte > r.m_u8InPlay ? std::uint8_t(r.m_u8Byte - r.m_u8InPlay) : 0;
        r.m_au8Counters[CSSquadPool::Queued] = 0;
    }
}

void CKGrpSquad::ClearEvents()
{
    KClearEventFlag(m_u16EventBit);
    KClearEventFlag(m_u16SquadWord2);
}

// Gives the path back to the service. The waypoint is dropped with it, since MoveAnchor would
// otherwise go on to a corner of the old path. The number is forgotten even when the service is no
// longer there.
void CKGrpSquad::ReleasePathAgent()
{
    if (m_u8SquadByte != NoPathAgent)
        if (CKSrvPathFinding* pPaths = SquadPaths())
            pPaths->ResetAgent(m_u8SquadByte);
    m_u8SquadByte = NoPathAgent;
    m_bWaypoint = false;
}

// Brings the anchor, choreography, reaction entry, goal, look, path and speeds back to their
// starting state. Both Activate and Deactivate end in it or pass through it, so orders given in
// one life of the squad do not reach the next. Members and slot counters are left alone.
void CKGrpSquad::RestartAnchor()
{
    m_u16SquadFlags &= std::uint16_t(~FlagFrozen);
    m_fTimer = m_fIdleTime = 0.0f;
    // The whole matrix is copied, facing included; with either frame missing the anchor stays
    // where it is.
    if (m_pFrameA && m_pFrameB)
        *m_pFrameB = *m_pFrameA;
    m_uChoreo = 0;
    if (!m_vChoreographies.empty() && m_vChoreographies[0])
        m_vChoreographies[0]->Play();
    m_uMsgEntry = 0;
    m_pTargetHook = m_pTargetHook2 = nullptr;
    m_pTargetMarker = m_pTargetMarker2 = nullptr;
    // Clears the two three bit fields that hold the kinds of goal and look, so no goal and no look
    // is set, along with bits 0 and 8.
    m_u16SquadFlags &= std::uint16_t(~((7u << TargetShift) | (7u << FaceShift) | 1u | (1u << 8)));
    ReleasePathAgent();
    m_i16GoalNode = -1;
    m_oGround.m_pMesh = nullptr;
    m_oGround.m_pTriangle = nullptr;
    m_oGround.m_iState = CSGroundContact::NoGround;
    m_uWordA2 = m_uWordA;
    m_uWordB2 = m_uWordB;
}

CKChoreoKey* CKGrpSquad::GetCurrentKey()
{
    // The index is read as signed: the word 0xFFFFFFFF means -1 and not a place far past the list.
    // Callers have to expect null, for a squad without a current key.
    return KCurrentChoreoKey(m_vChoreographies, m_vChoreoKeys, std::int64_t(std::int32_t(m_uChoreo)));
}

void CKGrpSquad::Update(IKTime* a_pTime)
{
    const CKTime* pTime = dynamic_cast<const CKTime*>(a_pTime);
    // A clock of another class counts as no time passed: timers and movement then stand still
    // while the rest of the update runs.
    const float fDelta = pTime ? pTime->GetDelta() : 0.0f;
    m_fLastDelta = fDelta;
    // While a start is pending the squad is kept out of play, and nothing below is reached.
    if (m_u8PendingStart)
    {
        (void)Deactivate(); // the update ends here either way
        return;
    }
    // Activation takes up a whole update; the anchor first moves on the next one.
    if (!IsActive())
    {
        (void)Activate(); // the update ends here either way
        return;
    }
    // The messages' responses, the spawns' notices and the choreography's
    // events may let the squad go (released or destroyed): the update stops
    // there.
    const oCLifeGuard oSquad(m_oLife);
    if (m_fTimer > 0.0f)
    {
        m_fTimer -= fDelta;
        if (m_fTimer <= 0.0f)
        {
            // Set to zero before the message goes out, so that a time its responses may set is not
            // wiped afterwards.
            m_fTimer = 0.0f;
            OnMessage(MessageCountdown, nullptr);
            if (!oSquad.IsAlive())
                return;
        }
    }
    // One of the two messages goes out on each active update, not just when the goal crosses the
    // border of the zone.
    OnMessage(IsGoalInGoalZone() ? MessageGoalInside : MessageGoalOutside, nullptr);
    if (!oSquad.IsAlive() || !RecycleMembers())
        return;
    // A squad that has nobody to lead leaves its anchor where it is.
    if (!ProcessSpawns() || !m_pFirstHook)
        return;
    // Counted after the spawns, so members that have just arrived belong to the total below.
    const std::uint32_t uMembers = CountLive(-1);
    // m_uWordE still holds how many members the last AssignFormation found at their places. With 4
    // of 5 there the ratio is 0.8: a key with an end ratio of 0.75 advances, one with 0.9 waits.
    // This has to run before AssignFormation, which counts anew.
    if (CKChoreoKey* pKey = GetCurrentKey(); pKey && uMembers > 0 &&
                                              pKey->m_fEndRatio <= float(m_uWordE) / float(uMembers))
    {
        m_vChoreographies[m_uChoreo]->Advance(*pKey, fDelta);
        if (!oSquad.IsAlive())
            return;
    }
    // The anchor moves before the places are handed out, because the places are worked out from
    // its frame.
    MoveAnchor(fDelta);
    if (!oSquad.IsAlive())
        return;
    AssignFormation();
}

// ---- activation

bool CKGrpSquad::Activate()
{
    const float fDelay = m_fStartTime;
    // A squad idle for at least its start time begins afresh, with cleared events and full slots.
    // Otherwise, and always with a negative start time, it takes up the numbers it had.
    if (fDelay >= 0.0f && m_fIdleTime >= fDelay)
    {
        ClearEvents();
        m_uChoreo = 0;
        if (!m_vChoreographies.empty() && m_vChoreographies[0])
            m_vChoreographies[0]->Play();
        ResetSlotCounters();
    }
    else
        for (CSSquadPool& r : m_vPools)
        {
            // Members that were waiting join those due at once: 3 in play, 2 pending and 1 queued
            // make 6. The sum is held to 255, the most the byte can hold.
            const int iLive = int(r.m_u8InPlay) + r.m_au8Counters[0] + r.m_au8Counters[1];
            r.m_u8InPlay = std::uint8_t(iLive < 255 ? iLive : 255);
            r.m_au8Counters[0] = r.m_au8Counters[1] = 0;
        }
    RestartAnchor();
    m_oGround.m_uProbeInterval = 2;
    m_oGround.m_uCountdown = std::uint8_t(oRand() & 1);
    {
        const CSGroundThresholds oProbe{0.5f, 0.5f, 0};
        KProbeMecaGround(nullptr, oProbe, m_oGround, GetCentre());
    }
    // The spawns' transfer notices, the siblings' deactivations, the
    // placings' notices and the message may let the squad go: it stops
    // there. The slot is read again by its index after each of them.
    const oCLifeGuard oSquad(m_oLife);
    bool bRetried = false;
    // The slots are filled from the last to the first. The size is asked again on each round
    // because a notice may have shortened the list.
    for (std::size_t s = m_vPools.size(); s-- > 0;)
    {
        if (s >= m_vPools.size())
            continue;
        // The number due is kept aside and the count set to zero, since SpawnMember raises the
        // count itself and starts a new chain when it finds zero.
        const int iWanted = m_vPools[s].m_u8InPlay;
        m_vPools[s].m_pFirstInPlay = nullptr;
        m_vPools[s].m_u8InPlay = 0;
        int iSpawned = 0;
        while (iSpawned < iWanted)
        {
            const bool bSpawned = SpawnMember(int(s)) != nullptr;
            if (!oSquad.IsAlive())
                return false;
            if (bSpawned)
            {
                ++iSpawned;
                continue;
            }
            // The first failure of the whole activation makes the sibling squads give back their
            // members, which may refill a shared pool, and tries once more. Later failures, in
            // other slots too, go straight to the pending count.
            if (!bRetried)
            {
                bRetried = true;
                if (!DeactivateOthers())
                    return false;
                const bool bRetry = SpawnMember(int(s)) != nullptr;
                if (!oSquad.IsAlive())
                    return false;
                if (bRetry)
                {
                    ++iSpawned;
                    continue;
                }
            }
            if (s < m_vPools.size())
            {
                CSSquadPool& r = m_vPools[s];
                // The shortfall is not lost: with 5 wanted and 3 spawned, 2 become pending and
                // ProcessSpawns brings them in later.
                const int iPending = int(r.m_au8Counters[0]) + (iWanted - iSpawned);
                r.m_au8Counters[0] = std::uint8_t(iPending < 255 ? iPending : 255);
            }
            break;
        }
        if (s < m_vPools.size())
            m_vPools[s].m_u8InPlay = std::uint8_t(iSpawned);
    }
    // Placing waits until the slots are filled, as PlaceAtActivation shares out markers and places
    // by the number of members in each slot.
    if (m_pFirstHook && !PlaceAtActivation())
        return false;
    // The flag is set before the message, so its responses already find the squad in play.
    m_u16SquadFlags |= FlagInPlay;
    OnMessage(MessageActivated, nullptr);
    return oSquad.IsAlive();
}

// Stands a member at a point, upright and facing a direction. The order matters: the node is
// written and announced first, because OnMemberPlaced reads the enemy's position back from it. A
// hook without a matrix keeps its place but still goes through OnMemberPlaced.
void CKGrpSquad::StandMember(IKHook* a_pHook, const KV3d& a_rAt, const KV3d& a_rFacing)
{
    if (GfxMatrix* pMatrix = KMecaNodeMatrix(a_pHook->m_pNode))
    {
        pMatrix->m_vPos = {a_rAt.x, a_rAt.y, a_rAt.z};
        KMecaNodeChanged(a_pHook->m_pNode);
        SetNodeOrientation(a_pHook->m_pNode, {0.0f, 1.0f, 0.0f}, a_rFacing);
    }
    OnMemberPlaced(a_pHook);
}

// Gives each member the first of these that exists: an entry marker of its slot, a place of the
// current key meant for its slot, a place of the key open to all slots, or the anchor itself.
// Returns false when the squad went while placing.
bool CKGrpSquad::PlaceAtActivation()
{
    const CKChoreoKey* pKey = GetCurrentKey();
    const GfxMatrix* pAnchor = m_pFrameB;
    const KV3d vAnchor = GetCentre();
    const KV3d vAt = pAnchor ? KV3d{pAnchor->m_vAt.x, pAnchor->m_vAt.y, pAnchor->m_vAt.z} : KV3d{0.0f, 0.0f, 1.0f};
    // Counts across the slots, so a shared place taken by one slot is not given to the next; uOwn
    // starts again for each slot.
    std::size_t uShared = 0;
    // A placing (OnMemberPlaced: the member restarts) may take members out,
    // destroy them or build others in their storage (passed over: each is
    // held by its place in the squad), add some (placed by their own spawn)
    // or let the squad go (the placing ends).
    for (std::size_t s = 0; s < m_vPools.size(); ++s)
    {
        std::size_t uOwn = 0;
        int iLeft = m_vPools[s].m_u8InPlay;
        std::vector<IKHook*> vMembers;
        // The chain is copied first, since a placing can change the links that are being followed.
        ForSlotMembers(m_vPools[s], [&](IKHook* p) { vMembers.push_back(p); });
        const bool bStays = oWalkLifeGuarded(vMembers.data(), std::uint32_t(vMembers.size()), m_oLife,
                                             [](IKHook& a_rHook) -> const oCLifeAnchor& { return a_rHook.m_oGroupPlace; },
                                             [&](IKHook& a_rMember) {
            IKHook* pHook = &a_rMember;
            // The k-th entry point of this slot takes the member when k
            // members are left to place.
            const CSSquadMarker* pEntry = nullptr;
            // The markers are handed out from the far end. With 3 members and 2 entry markers for
            // the slot, the first member asks for the third marker, finds none and takes a place
            // of the key; the next gets the second marker and the last one the first.
            int k = 0;
            for (const CSSquadMarker& rEntry : m_vMarkersA)
                if (rEntry.m_u8Byte == s && ++k == iLeft)
                {
                    pEntry = &rEntry;
                    break;
                }
            --iLeft;
            if (pEntry && pEntry->m_pMarker)
            {
                const CSMarker& m = *pEntry->m_pMarker;
                StandMember(pHook, {m.m_afPosition[0], m.m_afPosition[1], m.m_afPosition[2]},
                            DecodeByteAngles(m.m_iHeading, m.m_iElevation));
                return;
            }
            const CKChoreoKey::SPlace* pPlace = nullptr;
            if (pKey)
            {
                // The byte is read as signed, so 255 means -1, a place open to any slot, which the
                // search below looks for once the slot's own places are used up.
                while (uOwn < pKey->m_vPlaces.size() && std::int8_t(pKey->m_vPlaces[uOwn].m_u8Byte) != int(s))
                    ++uOwn;
                if (uOwn < pKey->m_vPlaces.size())
                    pPlace = &pKey->m_vPlaces[uOwn++];
                else
                {
                    while (uShared < pKey->m_vPlaces.size() && std::int8_t(pKey->m_vPlaces[uShared].m_u8Byte) != -1)
                        ++uShared;
                    if (uShared < pKey->m_vPlaces.size())
                        pPlace = &pKey->m_vPlaces[uShared++];
                }
            }
            if (pPlace && pAnchor)
            {
                // The place is stored relative to the anchor. After being turned into a world
                // position it is brought onto walkable ground, as the formation may reach into a
                // wall; the direction is rotated without being moved.
                KV3d vPoint = KTransformPoint(*pAnchor, pPlace->m_v3Place);
                ClampToGrid(vPoint);
                StandMember(pHook, vPoint, KRotateByFrame(*pAnchor, pPlace->m_v3Direction));
            }
            else
                StandMember(pHook, vAnchor, vAt);
        });
        if (!bStays)
            return false;
    }
    return true;
}

// Gives the members back to their pools and remembers how many there were, so that the next
// activation can restore them. True means the squad still exists, also when it was not active to
// begin with; after false no member of it may be touched.
bool CKGrpSquad::Deactivate()
{
    if (!IsActive())
        return true;
    // The flag goes first, so a notice that asks for the deactivation again finds the squad
    // inactive and returns at once.
    m_u16SquadFlags &= std::uint16_t(~FlagInPlay);
    // A release's notices (the transfer's, OnMemberReleased) may take other
    // members out, destroy them or build others in their storage (passed
    // over: each is held by its place in the squad), destroy the member
    // being released (nothing more of it) or let the squad go (it ends
    // there). The slot is read again by its index.
    for (std::size_t s = 0; s < m_vPools.size(); ++s)
    {
        std::vector<IKHook*> vMembers;
        ForSlotMembers(m_vPools[s], [&](IKHook* p) { vMembers.push_back(p); });
        const bool bStays = oWalkLifeGuarded(
            vMembers.data(), std::uint32_t(vMembers.size()), m_oLife,
            [](IKHook& a_rHook) -> const oCLifeAnchor& { return a_rHook.m_oGroupPlace; },
            [&](IKHook& a_rMember) {
                // A member given back here was not beaten, so it no longer counts against the
                // slot's limit and can be spawned again. ReleaseMember, by contrast, leaves this
                // count alone.
                if (GiveBackMember(&a_rMember, s) && s < m_vPools.size() && m_vPools[s].m_u16Taken > 0)
                    --m_vPools[s].m_u16Taken;
            });
        if (!bStays)
            return false;
        if (s >= m_vPools.size())
            break;
        CSSquadPool& r = m_vPools[s];
        r.m_pFirstInPlay = nullptr;
        // m_u8InPlay was not lowered while the members went, so it still holds their number. With
        // 3 of them, 1 pending and 1 queued, 5 are due at the next activation.
        const int iLive = int(r.m_u8InPlay) + r.m_au8Counters[0] + r.m_au8Counters[1];
        r.m_u8InPlay = std::uint8_t(iLive < 255 ? iLive : 255);
        r.m_au8Counters[0] = r.m_au8Counters[1] = 0;
    }
    RestartAnchor();
    return true;
}

// Copies the camera's last output, so the caller works with one fixed view. False when there is no
// camera service, in which case the view is not filled.
bool CKGrpSquad::GetView(CSSquadView& a_rView)
{
    const CKSrvCamera* pCamera = KGetCameraService();
    if (!pCamera)
        return false;
    const KCameraOutput& r = pCamera->m_oLastOutput;
    a_rView.m_v3Eye = {r.m_vEye.x, r.m_vEye.y, r.m_vEye.z};
    a_rView.m_v3Target = {r.m_vTarget.x, r.m_vTarget.y, r.m_vTarget.z};
    a_rView.m_v3Direction = {pCamera->m_vViewDirection.x, pCamera->m_vViewDirection.y, pCamera->m_vViewDirection.z};
    a_rView.m_v3Right = {pCamera->m_vViewRight.x, pCamera->m_vViewRight.y, pCamera->m_vViewRight.z};
    a_rView.m_v3Up = {pCamera->m_vViewUp.x, pCamera->m_vViewUp.y, pCamera->m_vViewUp.z};
    a_rView.m_fFov = r.m_fFov;
    const KCameraPlane* pPlanes = pCamera->GetFrustumPlanes();
    // Becomes true when at least one plane has a normal that is not zero; planes that are all zero
    // would shut nothing out, so CheckVisibility does not rely on them.
    a_rView.m_bPlanes = false;
    for (int i = 0; i < 6; ++i)
    {
        a_rView.m_afPlanes[i][0] = pPlanes[i].m_vNormal.x;
        a_rView.m_afPlanes[i][1] = pPlanes[i].m_vNormal.y;
        a_rView.m_afPlanes[i][2] = pPlanes[i].m_vNormal.z;
        a_rView.m_afPlanes[i][3] = pPlanes[i].m_fD;
        if (pPlanes[i].m_vNormal.x != 0.0f || pPlanes[i].m_vNormal.y != 0.0f || pPlanes[i].m_vNormal.z != 0.0f)
            a_rView.m_bPlanes = true;
    }
    return true;
}

// Takes the squad out of play when its second zone lies wholly outside the view, so asking has a
// side effect. Without a camera or usable planes the squad counts as seen and stays.
CKGrpSquad::ESight CKGrpSquad::CheckVisibility()
{
    CSSquadView oView;
    if (!GetView(oView) || !oView.m_bPlanes)
        return ESight::Seen;
    const CSBox& b = m_oZone2;
    const KV3d c = {(b.m_v3Max.x + b.m_v3Min.x) * 0.5f, (b.m_v3Max.y + b.m_v3Min.y) * 0.5f,
                    (b.m_v3Max.z + b.m_v3Min.z) * 0.5f};
    const float dx = b.m_v3Max.x - b.m_v3Min.x, dy = b.m_v3Max.y - b.m_v3Min.y, dz = b.m_v3Max.z - b.m_v3Min.z;
    // Half the box's diagonal: the radius of the sphere around the zone, which is simpler to test
    // than the box and never smaller than it.
    const float fRadius = 0.5f * std::sqrt(dx * dx + dy * dy + dz * dz);
    // The positive side of a plane lies outside the view. With a radius of 5, a centre 6 outside
    // any one plane puts the whole zone out of view, while at 4 it may still reach in.
    for (const auto& p : oView.m_afPlanes)
        if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] > fRadius)
            return Deactivate() ? ESight::OutOfView : ESight::Gone;
    return ESight::Seen;
}

// Frees members for this squad by deactivating its active sibling squads. False means that this
// squad itself was let go on the way; without a parent there is nothing to do.
bool CKGrpSquad::DeactivateOthers()
{
    if (!m_pParent)
        return true;
    CSSquadView oView;
    const bool bView = GetView(oView);
    // A sibling's deactivation may release or destroy siblings (passed
    // over), add some (they wait), let the parent go (the walk ends) or let
    // this squad go (false).
    const oCLifeGuard oSquad(m_oLife);
    (void)m_pParent->WalkChildren([&](IKBaseGroup& a_rChild) {
        if (&a_rChild == this || !a_rChild.IsKindOf(ClassWord))
            return true;
        auto* pSquad = dynamic_cast<CKGrpSquad*>(&a_rChild);
        // A sibling whose second zone holds the point the camera looks at is spared. Without a
        // view none can be spared.
        if (pSquad && pSquad->IsActive() && !(bView && InsideBox(pSquad->m_oZone2, oView.m_v3Target)))
            (void)pSquad->Deactivate(); // a sibling that went is passed over
        return oSquad.IsAlive();
    });
    return oSquad.IsAlive();
}

// ---- spawning

bool CKGrpSquad::CanProduce(const CSSquadPool& a_rSlot) const
{
    // A negative limit means no limit, so such a slot counts as able to produce only while
    // somebody is waiting in it; otherwise the squad could never finish.
    if (a_rSlot.m_i16Max < 0)
        return a_rSlot.m_au8Counters[0] > 0 || a_rSlot.m_au8Counters[1] > 0;
    return int(a_rSlot.m_u16Taken) < int(a_rSlot.m_i16Max);
}

// Differs from CanProduce for slots without a limit: here members in play, not waiting ones, show
// that something is left. A limited slot counts until its limit is taken.
bool CKGrpSquad::HasSlotLeft() const
{
    for (const CSSquadPool& r : m_vPools)
        if (r.m_i16Max < 0 ? r.m_u8InPlay > 0 : int(r.m_u16Taken) < int(r.m_i16Max))
            return true;
    return false;
}

// Moves the first hook of the slot's pool into the squad and appends it to the slot's chain. Null
// when the slot is unknown or full, the pool is empty or its first hook is no enemy. The member is
// shown but not yet placed: the caller has to stand it somewhere.
IKHook* CKGrpSquad::SpawnMember(int a_iSlot)
{
    if (!IsPool(a_iSlot))
        return nullptr;
    CSSquadPool& r = m_vPools[std::size_t(a_iSlot)];
    // The two highest values are refused, so the increments below cannot wrap; 0xFFFF is also what
    // an exhausted slot holds.
    if (!r.m_pPool || !r.HasRoom() || r.m_u16Taken == 0xFFFFu || r.m_u8InPlay == 0xFFu)
        return nullptr;
    IKHook* pHook = r.m_pPool->GetFirstHook();
    IKHkEnemy* pEnemy = SquadEnemy(pHook);
    if (!pEnemy)
        return nullptr;
    // The transfer's notices may let the squad or the member go, or change
    // the slots: none is spawned then, the slot read again by its index.
    const oCLifeGuard oSquad(m_oLife);
    const oCLifeGuard oMember(pHook->m_oAnchor);
    // Members chain through the enemy's next-member field.
    if (!MoveHookToGroup(pHook, this, r.m_pPool, nullptr) || !oSquad.IsAlive() || !oMember.IsAlive() ||
        !IsPool(a_iSlot))
        return nullptr;
    CSSquadPool& rSlot = m_vPools[std::size_t(a_iSlot)];
    // Counts members ever taken and not just those in play; the slot's limit is compared with this
    // number.
    ++rSlot.m_u16Taken;
    pEnemy->m_pCpnt = rSlot.m_pCpnt;
    pEnemy->m_pGroup = this;
    pEnemy->m_pNextMember = nullptr;
    KMecaShowNode(pEnemy->m_pNode, true);
    if (!rSlot.m_pFirstInPlay || rSlot.m_u8InPlay == 0)
        rSlot.m_pFirstInPlay = pHook;
    else
    {
        // A newcomer goes to the end of the chain, so the members before it keep their order and
        // with it their places in the formation.
        IKHook* pLast = nullptr;
        ForSlotMembers(rSlot, [&](IKHook* p) { pLast = p; });
        if (IKHkEnemy* pLastEnemy = SquadEnemy(pLast))
            pLastEnemy->m_pNextMember = pHook;
    }
    ++rSlot.m_u8InPlay;
    return pHook;
}

// Takes one member out of its slot for good. The chain is repaired before the member leaves, so
// the notices sent by GiveBackMember already find the slot's links without it. A hook that is in
// no slot is ignored.
void CKGrpSquad::ReleaseMember(IKHook* a_pHook)
{
    const int iSlot = SlotOf(a_pHook);
    if (iSlot < 0)
        return;
    CSSquadPool& r = m_vPools[std::size_t(iSlot)];
    std::vector<IKHook*> vChain;
    ForSlotMembers(r, [&](IKHook* p) { vChain.push_back(p); });
    const auto it = std::find(vChain.begin(), vChain.end(), a_pHook);
    if (it == vChain.end())
        return;
    // The last member takes the released one's place in the formation.
    const std::size_t uAt = std::size_t(it - vChain.begin());
    // From the chain A, B, C, D a release of B leaves A, D, C: one member changes place instead of
    // all those behind the gap moving up.
    if (vChain.size() > 1 && uAt + 1 < vChain.size())
        vChain[uAt] = vChain.back();
    vChain.pop_back();
    r.m_pFirstInPlay = vChain.empty() ? nullptr : vChain[0];
    // The links are written again for the whole chain, which also ends it at the new last member.
    for (std::size_t i = 0; i < vChain.size(); ++i)
        if (IKHkEnemy* p = SquadEnemy(vChain[i]))
            p->m_pNextMember = i + 1 < vChain.size() ? vChain[i + 1] : nullptr;
    // The transfer's notices and OnMemberReleased may release or destroy
    // the member or the squad, or change the slots: what is left is done on
    // what stays, the slot read again by its index.
    const std::size_t uSlot = std::size_t(iSlot);
    if (!GiveBackMember(a_pHook, uSlot))
        return;
    // Just the count in play goes down. The number taken stays, so a member released this way
    // still uses up part of the slot's limit.
    if (uSlot < m_vPools.size() && m_vPools[uSlot].m_u8InPlay > 0)
        --m_vPools[uSlot].m_u8InPlay;
}

// Returns a member to its slot's pool and lets it shut down. The answer concerns the squad and not
// the member: true when the squad still exists, even if the member does not.
bool CKGrpSquad::GiveBackMember(IKHook* a_pHook, std::size_t a_uSlot)
{
    const oCLifeGuard oSquad(m_oLife);
    const oCLifeGuard oMember(a_pHook->m_oAnchor);
    if (a_uSlot < m_vPools.size() && m_vPools[a_uSlot].m_pPool)
        MoveHookToGroup(a_pHook, m_vPools[a_uSlot].m_pPool, this, nullptr);
    if (!oSquad.IsAlive())
        return false;
    if (oMember.IsAlive())
        OnMemberReleased(a_pHook);
    if (!oSquad.IsAlive())
        return false;
    // The link is cleared last and only on a member that survived its own release; a stale one
    // would tie it to its old squad when it is spawned again.
    if (oMember.IsAlive())
        if (IKHkEnemy* p = SquadEnemy(a_pHook))
            p->m_pNextMember = nullptr;
    return true;
}

// Releases the members whose flag bit 0 is set and reports when the squad has nothing left to
// give. False means the squad is gone.
bool CKGrpSquad::RecycleMembers()
{
    // An already empty squad returns here, so the finished message goes out on the update that
    // releases the last members and is not repeated afterwards.
    if (!m_pFirstHook)
        return true;
    // A release tells the pool and the squad's subclass: what they do may
    // take members out or let the squad go.
    bool bAllDone = true;
    const bool bStays = WalkHooks([&](IKHook& a_rHook) {
        if (a_rHook.m_u32Flags & 1u)
            ReleaseMember(&a_rHook);
        else
            bAllDone = false;
    });
    if (!bStays)
        return false;
    // One member that stays is enough for the squad not to be finished.
    if (!bAllDone)
        return true;
    // Neither is it finished while a slot may still bring in somebody.
    for (const CSSquadPool& r : m_vPools)
        if (CanProduce(r))
            return true;
    m_u8SquadState = CountNoSlot;
    const oCLifeGuard oSquad(m_oLife);
    OnMessage(MessageFinished, nullptr);
    return oSquad.IsAlive();
}

// Brings waiting members into play. Pending ones appear at the spawn markers if the squad has such
// markers; if not they become queued, and queued ones appear together at a point beside the
// camera. What cannot be placed now stays waiting for a later update.
bool CKGrpSquad::ProcessSpawns()
{
    // A slot that has reached its limit forgets its waiting members, as they could never be
    // spawned.
    for (CSSquadPool& r : m_vPools)
        if (r.m_i16Max >= 0 && int(r.m_u16Taken) >= int(r.m_i16Max))
            r.m_au8Counters[0] = r.m_au8Counters[1] = 0;
    if (!IsActive())
        return true;
    // The spawns' transfer notices and the placings' notices may let the
    // squad go: it stops there.
    const oCLifeGuard oSquad(m_oLife);
    for (std::size_t s = 0; s < m_vPools.size(); ++s)
    {
        CSSquadPool& r = m_vPools[s];
        if (!r.m_au8Counters[CSSquadPool::Pending])
            continue;
        if (!m_vMarkersB.empty())
        {
            if (!SpawnAtPoints(r.m_au8Counters[CSSquadPool::Pending], int(s)))
                return false;
        }
        else
        {
            const int iQueued = int(r.m_au8Counters[1]) + r.m_au8Counters[0];
            r.m_au8Counters[1] = std::uint8_t(iQueued < 255 ? iQueued : 255);
            r.m_au8Counters[0] = 0;
        }
    }
    bool bWaiting = false;
    // Queued members alone are not enough: with their pool empty, the search for a point below
    // would be wasted.
    for (const CSSquadPool& r : m_vPools)
        if (r.m_au8Counters[CSSquadPool::Queued] && r.m_pPool && r.m_pPool->GetFirstHook())
            bWaiting = true;
    if (!bWaiting)
        return true;
    // A random point just off camera, on walkable ground in the zone that
    // the anchor can reach.
    CSSquadView oView;
    CKSrvPathFinding* pPaths = SquadPaths();
    if (!GetView(oView) || !pPaths)
        return true;
    // Lies between 2 and -2: a draw of 0 gives 2 and one of 32767 gives -2. The probe starts one
    // right vector to the side of the eye and that far up or down.
    const float r = 2.0f * (1.0f - 2.0f * float(oRand()) / 32767.0f);
    const KV3d vProbe = {oView.m_v3Eye.x - oView.m_v3Right.x + r * oView.m_v3Up.x,
                         oView.m_v3Eye.y - oView.m_v3Right.y + r * oView.m_v3Up.y,
                         oView.m_v3Eye.z - oView.m_v3Right.z + r * oView.m_v3Up.z};
    CSGroundContact oContact;
    const CSGroundThresholds oProbe{0.3f, 2.0f, 0};
    const int iState = KProbeMecaGround(nullptr, oProbe, oContact, vProbe);
    if (iState >= CSGroundContact::NotProbed)
        return true;
    const KV3d vPoint = KMecaContactPoint(oContact);
    // From here on a point that does not suit ends the attempt for this update; the members stay
    // queued and the next update draws a new point.
    if (!InsideBox(m_oZone2, vPoint))
        return true;
    CSPFLocation oAt{vPoint, 0xFFFF};
    CSPFLocation oFrom{GetCentre(), std::uint16_t(m_i16GoalNode)};
    // The cell of each location is looked up before it is used by the tests after it, so the order
    // of these calls must stay.
    if (!pPaths->FindCell(oAt) || !pPaths->IsOnWalkableCell(oAt, 2) || !pPaths->FindCell(oFrom) ||
        !pPaths->IsReachable(oFrom, oAt, 2))
        return true;
    const KV3d vAnchor = GetCentre();
    KV3d vFacing = {vAnchor.x - vPoint.x, vAnchor.y - vPoint.y, vAnchor.z - vPoint.z};
    V3dNormalize(vFacing);
    // The one point found serves all the queued members of all the slots.
    for (std::size_t s = 0; s < m_vPools.size(); ++s)
        while (m_vPools[s].m_au8Counters[CSSquadPool::Queued] > 0)
        {
            IKHook* pHook = SpawnMember(int(s));
            if (!oSquad.IsAlive())
                return false;
            // When a pool runs dry the rest of its slot stays queued.
            if (!pHook || s >= m_vPools.size())
                break;
            --m_vPools[s].m_au8Counters[CSSquadPool::Queued];
            StandMember(pHook, vPoint, vFacing);
            if (!oSquad.IsAlive())
                return false;
            if (s >= m_vPools.size())
                break;
        }
    return true;
}

// Spawns members around one marker picked for the current camera. A negative slot draws a new one
// for each member. Returns false only when the squad was let go; having no marker or no view still
// answers true.
bool CKGrpSquad::SpawnAtPoints(int a_iCount, int a_iSlot)
{
    if (!IsActive() || m_vMarkersB.empty())
        return true;
    CSSquadView oView;
    if (!GetView(oView))
        return true;
    // The cone reaches three quarters of the field of view to each side: 60 degrees give 45
    // degrees and a cosine of about 0.71. It is wider than the half angle of 30 degrees, so a
    // marker outside it is out of sight with some margin.
    const float c = std::cos(0.75f * oView.m_fFov * 3.14159265f / 180.0f);
    std::size_t uChoice = m_vMarkersB.size(), uOutside = m_vMarkersB.size();
    for (std::size_t i = 0; i < m_vMarkersB.size(); ++i)
    {
        const CSMarker* pMarker = m_vMarkersB[i].m_pMarker;
        if (!pMarker || !IsPool(m_vMarkersB[i].m_u8Byte))
            continue;
        KV3d d = {pMarker->m_afPosition[0] - oView.m_v3Eye.x, pMarker->m_afPosition[1] - oView.m_v3Eye.y,
                  pMarker->m_afPosition[2] - oView.m_v3Eye.z};
        const float fDistance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        const float fCos = fDistance > 0.0f ? (d.x * oView.m_v3Direction.x + d.y * oView.m_v3Direction.y +
                                               d.z * oView.m_v3Direction.z) /
                                                  fDistance
                                            : 1.0f;
        const bool bInCone = fCos >= c;
        const KV3d vOwn = DecodeByteAngles(pMarker->m_iHeading, pMarker->m_iElevation);
        // Compares the marker's own direction with the line from the eye to the marker: -1 means
        // that it points straight back at the camera.
        const float fToward =
            fDistance > 0.0f ? (vOwn.x * d.x + vOwn.y * d.y + vOwn.z * d.z) / fDistance : 0.0f;
        // The preferred marker is more than 2.5 away, within the cone and turned towards the
        // camera to within about 45 degrees. The first one found ends the search.
        if (fDistance > 2.5f && bInCone && fToward < -0.7f)
        {
            uChoice = i;
            break;
        }
        // Kept as second choice: the first marker outside the cone.
        if (!bInCone && uOutside == m_vMarkersB.size())
            uOutside = i;
    }
    if (uChoice == m_vMarkersB.size())
        uChoice = uOutside;
    if (uChoice == m_vMarkersB.size())
        return true;
    // The marker used goes to the back of the list, so the next search comes to it last: taking A
    // from A, B, C leaves C, B, A. Spawns thus move from marker to marker where several suit.
    std::swap(m_vMarkersB[uChoice], m_vMarkersB.back());
    // The marker is copied: a spawn's notices may change the markers.
    const CSMarker m = *m_vMarkersB.back().m_pMarker;
    const KV3d vFacing = DecodeByteAngles(m.m_iHeading, m.m_iElevation);
    // A spawn's or placing's notices may let the squad go (it stops there)
    // or change the slots (read again by index).
    const oCLifeGuard oSquad(m_oLife);
    for (int i = 0; i < a_iCount; ++i)
    {
        const int iSlot = a_iSlot >= 0 ? a_iSlot : RandomSlot();
        if (!IsPool(iSlot))
            continue;
        // Room is what is left after the queued members, which have a claim on the slot already.
        if (m_vPools[std::size_t(iSlot)].RoomAfter(m_vPools[std::size_t(iSlot)].m_au8Counters[CSSquadPool::Queued]) <= 0)
            continue;
        IKHook* pHook = SpawnMember(iSlot);
        if (!oSquad.IsAlive())
            return false;
        if (!pHook)
            continue;
        // Scatters the members by up to half a unit in x and z, so they do not all stand on the
        // same spot.
        const float fX = float(oRand()) / 32767.0f - 0.5f, fZ = float(oRand()) / 32767.0f - 0.5f;
        StandMember(pHook, {m.m_afPosition[0] + fX, m.m_afPosition[1], m.m_afPosition[2] + fZ}, vFacing);
        if (!oSquad.IsAlive())
            return false;
        // Goes down only for a member that has really appeared; the others stay pending for the
        // next update.
        if (IsPool(iSlot) && m_vPools[std::size_t(iSlot)].m_au8Counters[CSSquadPool::Pending] > 0)
            --m_vPools[std::size_t(iSlot)].m_au8Counters[CSSquadPool::Pending];
    }
    return true;
}

// Spawns at a given marker straight away when the squad is active and not frozen. Otherwise the
// members are noted as pending, all in one slot, and no marker is kept for them. False means the
// squad was let go.
bool CKGrpSquad::SpawnNow(int a_iCount, const CSMarker* a_pMarker, int a_iSlot)
{
    if (a_iCount <= 0)
        return true;
    const int iCount = a_iCount < 255 ? a_iCount : 255;
    if (!IsActive() || IsFrozen())
    {
        const int iSlot = a_iSlot >= 0 ? a_iSlot : RandomSlot();
        if (IsPool(iSlot))
        {
            CSSquadPool& r = m_vPools[std::size_t(iSlot)];
            const int iPending = int(r.m_au8Counters[0]) + iCount;
            r.m_au8Counters[0] = std::uint8_t(iPending < 255 ? iPending : 255);
        }
        return true;
    }
    // An active squad without a marker spawns nobody and notes nothing.
    if (!a_pMarker)
        return true;
    // The marker is copied: a spawn's or a placing's notices may release or
    // destroy the squad (the spawns stop, false), its members or what holds
    // the marker, or change the slots (each is read again by its index).
    const CSMarker oMarker = *a_pMarker;
    const KV3d vFacing = DecodeByteAngles(oMarker.m_iHeading, oMarker.m_iElevation);
    const oCLifeGuard oSquad(m_oLife);
    for (int i = 0; i < iCount; ++i)
    {
        const int iSlot = a_iSlot >= 0 ? a_iSlot : RandomSlot();
        if (!IsPool(iSlot))
            continue;
        {
            const CSSquadPool& r = m_vPools[std::size_t(iSlot)];
            // Both kinds of waiting members are set against the room, so this order cannot take
            // places already promised to them.
            if (r.RoomAfter(int(r.m_au8Counters[0]) + r.m_au8Counters[1]) <= 0)
                continue;
        }
        IKHook* pHook = SpawnMember(iSlot);
        if (!oSquad.IsAlive())
            return false;
        // A spawn that failed although there was room, as with an empty pool, becomes pending and
        // is tried again by ProcessSpawns.
        if (pHook)
        {
            const float fX = float(oRand()) / 32767.0f - 0.5f, fZ = float(oRand()) / 32767.0f - 0.5f;
            StandMember(pHook, {oMarker.m_afPosition[0] + fX, oMarker.m_afPosition[1], oMarker.m_afPosition[2] + fZ},
                        vFacing);
            if (!oSquad.IsAlive())
                return false;
        }
        else if (IsPool(iSlot) && m_vPools[std::size_t(iSlot)].m_au8Counters[0] < 255)
            ++m_vPools[std::size_t(iSlot)].m_au8Counters[0];
    }
    return true;
}

// Adds members to wait for the next spawns, up to the room the slot has beside those already
// waiting: with room for 3, a request for 5 adds 3. A negative slot picks one at random for the
// whole number.
void CKGrpSquad::AddPending(int a_iCount, int a_iSlot)
{
    if (a_iCount <= 0)
        return;
    const int iSlot = a_iSlot >= 0 ? a_iSlot : RandomSlot();
    if (!IsPool(iSlot))
        return;
    CSSquadPool& r = m_vPools[std::size_t(iSlot)];
    const int iRoom = r.RoomAfter(int(r.m_au8Counters[0]) + r.m_au8Counters[1]);
    if (iRoom <= 0)
        return;
    const int iAdded = a_iCount < iRoom ? a_iCount : iRoom;
    const int iPending = int(r.m_au8Counters[0]) + iAdded;
    r.m_au8Counters[0] = std::uint8_t(iPending < 255 ? iPending : 255);
}

void CKGrpSquad::TopUp(int a_iCount, int a_iSlot)
{
    if (a_iSlot == -1 || !IsPool(a_iSlot))
        return;
    // CountAlive includes the waiting members, so repeating the order does not pile them up: for 6
    // wanted and 4 alive or waiting, 2 are added. With more than 6 the difference is negative and
    // AddPending ignores it.
    AddPending(a_iCount - int(CountAlive(a_iSlot)), a_iSlot);
}

void CKGrpSquad::QueueSpawns(int a_iCount, int a_iSlot)
{
    // Goes one by one, because a random slot is drawn anew for each member and every member added
    // takes room from the next. A single call queues at most 255.
    for (int i = 0; i < a_iCount && i < 255; ++i)
    {
        const int iSlot = a_iSlot >= 0 ? a_iSlot : RandomSlot();
        if (!IsPool(iSlot))
            continue;
        CSSquadPool& r = m_vPools[std::size_t(iSlot)];
        if (r.RoomAfter(int(r.m_au8Counters[0]) + r.m_au8Counters[1]) > 0 && r.m_au8Counters[1] < 255)
            ++r.m_au8Counters[1];
    }
}

bool CKGrpSquad::TestSlotCount(std::int64_t a_iValue, std::uint32_t a_uOperator, int a_iSlot) const
{
    // Compares members ever taken, not those now alive. A slot the squad does not have means the
    // sum over all slots.
    return Compare(CountTotal(IsPool(a_iSlot) ? a_iSlot : -1), a_iValue, a_uOperator);
}

// Beats members that never appeared: they are counted as taken and reported as beaten, and bonuses
// may be thrown for them at a point. Returns how many it was, which is less than asked when the
// slot's limit is near.
int CKGrpSquad::DefeatUnspawned(int a_iCount, int a_iPool, const KV3d* a_pPoint)
{
    const bool bRandom = a_iPool == -1;
    if (bRandom)
    {
        std::uint32_t uFree = 0;
        // Only slots with a limit and something left of it can be drawn; in a slot without a limit
        // there is no number of unspawned members to beat.
        for (const CSSquadPool& r : m_vPools)
            uFree += r.m_i16Max >= 0 && int(r.m_u16Taken) < int(r.m_i16Max) ? 1u : 0u;
        if (uFree == 0)
            return 0;
        // Draws among the free slots and not among all: with 2 free ones a draw of 20000 gives 1,
        // and the loop below walks to the second free slot.
        std::uint32_t k = std::uint32_t(std::uint64_t(uFree) * std::uint64_t(oRand()) / 32768u);
        for (std::size_t i = 0; i < m_vPools.size(); ++i)
        {
            const CSSquadPool& r = m_vPools[i];
            if (!(r.m_i16Max >= 0 && int(r.m_u16Taken) < int(r.m_i16Max)))
                continue;
            if (k-- == 0)
            {
                a_iPool = int(i);
                break;
            }
        }
    }
    if (!IsPool(a_iPool) || a_iCount <= 0)
        return 0;
    CSSquadPool& r = m_vPools[std::size_t(a_iPool)];
    // With a limit of 10 and 7 taken there are 3 left, so a request for 5 beats 3. A slot without
    // a limit comes out negative and beats none.
    const int iRoom = int(r.m_i16Max) - int(r.m_u16Taken);
    const int m = iRoom > 0 ? (a_iCount < iRoom ? a_iCount : iRoom) : 0;
    const KEnemyGameLayer& rLayer = KGetEnemyGameLayer();
    for (int i = 0; i < m; ++i)
    {
        ++r.m_u16Taken;
        OnMessage(CKGrpSquadEnemy::MessageMemberBeaten, nullptr);
        if (m_fLastDelta > 0.0f && rLayer.m_pfnCountDefeats)
            rLayer.m_pfnCountDefeats(1);
    }
    if (a_pPoint && m > 0)
    {
        // The bonus depends on the sort of enemy the slot holds, so one is looked at as a sample:
        // a member in play or, failing that, the first in the pool.
        IKHook* pSample = r.m_pFirstInPlay ? r.m_pFirstInPlay : (r.m_pPool ? r.m_pPool->GetFirstHook() : nullptr);
        const IKHkEnemy* pEnemy = SquadEnemy(pSample);
        const bool bSeizable = pEnemy && pEnemy->IsKindOf(IKHkSeizableEnemy::ClassWord);
        const int iVariant = bSeizable ? pEnemy->m_u8Variant : -1;
        const int iKind = iVariant == 2 ? 2 : iVariant == 3 ? 5 : 1;
        const float fSpread = bRandom ? 5.0f : 3.0f;
        for (int i = 0; i < m; ++i)
        {
            // Each bonus is thrown up at 5 to 10 and sideways by at most 3 on either axis, or 5
            // when the slot was drawn at random.
            const float fX = (1.0f - 2.0f * float(oRand()) / 32767.0f) * fSpread;
            const float fZ = (1.0f - 2.0f * float(oRand()) / 32767.0f) * fSpread;
            const float fY = 5.0f + 5.0f * float(oRand()) / 32767.0f;
            if (IKHook* pBonus = KMecaSpawnBonus(iKind, *a_pPoint))
                KMecaThrowBonus(pBonus, {fX, fY, fZ});
        }
    }
    return m;
}

// ---- members

void CKGrpSquad::OnMemberPlaced(IKHook* a_pHook)
{
    IKHkEnemy* pEnemy = SquadEnemy(a_pHook);
    if (!pEnemy)
        return;
    // The position is taken from the node StandMember has just moved. The previous position is
    // then set equal to it, so that the enemy does not seem to have crossed the distance from its
    // old place in one step.
    pEnemy->ReadBackNode();
    pEnemy->m_v3PrevPosition = pEnemy->m_v3Position;
    pEnemy->m_pGroup = this;
    pEnemy->Restart();
    KMecaShowNode(pEnemy->m_pNode, true);
    // Clears the low three bits of the orders that SetMemberTarget last wrote, which belong to an
    // earlier formation.
    if (auto* pSquadEnemy = dynamic_cast<IKHkSquadEnemy*>(pEnemy))
        pSquadEnemy->m_uSquadWord &= ~7u;
    if (auto* pSeizable = dynamic_cast<IKHkSquadSeizableEnemy*>(pEnemy))
    {
        pSeizable->m_uSquadWord &= ~7u;
        pSeizable->m_uEnemyFlags |= 1u << 25;
    }
}

// Shuts the enemy down, hides it and cuts it from the slot's component. Its link to the next
// member is cleared afterwards by GiveBackMember.
void CKGrpSquad::OnMemberReleased(IKHook* a_pHook)
{
    IKHkEnemy* pEnemy = SquadEnemy(a_pHook);
    if (!pEnemy)
        return;
    pEnemy->Deactivate();
    KMecaShowNode(pEnemy->m_pNode, false);
    pEnemy->m_pCpnt = nullptr;
}

bool CKGrpSquad::IsUsableMember(IKHook* a_pHook)
{
    const IKHkEnemy* pEnemy = SquadEnemy(a_pHook);
    // One of these bits is enough to rule an enemy out; a hook that is no enemy is never usable.
    constexpr std::uint32_t Unusable = (1u << 17) | (1u << 18) | (1u << 20) | (1u << 21) | (1u << 22);
    return pEnemy && !(pEnemy->m_uEnemyFlags & Unusable);
}

// Answers 0 for a squad that is not active, since m_u8InPlay then holds the number due at the next
// activation and not living members. An index that names no slot counts them all.
std::uint32_t CKGrpSquad::CountLive(int a_iPool)
{
    if (!IsActive())
        return 0;
    if (IsPool(a_iPool))
        return m_vPools[std::size_t(a_iPool)].m_u8InPlay;
    std::uint32_t uCount = 0;
    for (const CSSquadPool& r : m_vPools)
        uCount += r.m_u8InPlay;
    return uCount;
}

// Adds pending and queued members to those in play, so a squad out of play can still have a count
// above zero.
std::uint32_t CKGrpSquad::CountAlive(int a_iPool)
{
    std::uint32_t uCount = CountLive(a_iPool);
    if (IsPool(a_iPool))
    {
        const CSSquadPool& r = m_vPools[std::size_t(a_iPool)];
        return uCount + r.m_au8Counters[0] + r.m_au8Counters[1];
    }
    for (const CSSquadPool& r : m_vPools)
        uCount += std::uint32_t(r.m_au8Counters[0]) + r.m_au8Counters[1];
    return uCount;
}

// An index of 0 or more that names no slot gives 0, where CountLive would count all slots; here
// only a negative index asks for the sum.
std::uint32_t CKGrpSquad::CountTotal(int a_iPool) const
{
    if (a_iPool >= 0)
        return IsPool(a_iPool) ? m_vPools[std::size_t(a_iPool)].m_u16Taken : 0u;
    std::uint32_t uSum = 0;
    for (const CSSquadPool& r : m_vPools)
        uSum += r.m_u16Taken;
    return uSum;
}

// ---- goal and look

namespace
{
KV3d MarkerPosition(const CSMarker& a_r)
{
    return {a_r.m_afPosition[0], a_r.m_afPosition[1], a_r.m_afPosition[2]};
}

// Falls back to the world's z axis when there is no hook or no matrix.
KV3d HookForward(IKHook* a_pHook)
{
    const GfxMatrix* p = a_pHook ? KMecaNodeMatrix(a_pHook->m_pNode) : nullptr;
    return p ? KV3d{p->m_vAt.x, p->m_vAt.y, p->m_vAt.z} : KV3d{0.0f, 0.0f, 1.0f};
}

// The point a goal or look kind names: 1 the squad's fixed point, 2 the
// hook's position, 3 the view's eye, 4 the marker's position, 5 the heroes';
// false for another kind or a kind whose object is missing.
bool KindPosition(CKGrpSquad& a_rSquad, std::uint32_t a_uKind, IKHook* a_pHook, const CSMarker* a_pMarker, KV3d& a_rPoint)
{
    CSSquadView oView;
    switch (a_uKind)
    {
    case 1:
        a_rPoint = a_rSquad.m_v3Point;
        return true;
    case 2:
        if (!a_pHook)
            return false;
        a_rPoint = HookPosition(a_pHook);
        return true;
    case 3:
        if (!a_rSquad.GetView(oView))
            return false;
        a_rPoint = oView.m_v3Eye;
        return true;
    case 4:
        if (!a_pMarker)
            return false;
        a_rPoint = MarkerPosition(*a_pMarker);
        return true;
    case 5:
        a_rPoint = HeroPosition();
        return true;
    default:
        return false;
    }
}
} // namespace

// The kind of goal is a three bit field in the squad's flags. It decides which of the targets is
// used, so a hook or marker left over from an earlier order does no harm.
bool CKGrpSquad::GetGoalPosition(KV3d& a_rPoint)
{
    return KindPosition(*this, (m_u16SquadFlags >> TargetShift) & 7u, m_pTargetHook, m_pTargetMarker, a_rPoint);
}

bool CKGrpSquad::IsGoalInGoalZone()
{
    const std::uint32_t uKind = (m_u16SquadFlags >> TargetShift) & 7u;
    KV3d v{};
    // Only kinds 1 to 4 are tested: with the heroes as goal, or with no goal, the answer is false
    // and Update sends the outside message.
    return uKind >= 1 && uKind <= 4 && GetGoalPosition(v) && InsideBox(m_oZone, v);
}

namespace
{
// The counterpart of KindPosition for directions, with the same kinds: the anchor's own facing,
// the hook's, the view's, the marker's and the heroes'. The length is not fixed, since the view's
// direction is the whole way from eye to target, so callers must not take it for a unit vector.
bool KindDirection(CKGrpSquad& a_rSquad, std::uint32_t a_uKind, IKHook* a_pHook, const CSMarker* a_pMarker,
                   KV3d& a_rDirection)
{
    CSSquadView oView;
    switch (a_uKind)
    {
    case 1:
        if (!a_rSquad.m_pFrameB)
            return false;
        a_rDirection = {a_rSquad.m_pFrameB->m_vAt.x, a_rSquad.m_pFrameB->m_vAt.y, a_rSquad.m_pFrameB->m_vAt.z};
        return true;
    case 2:
        if (!a_pHook)
            return false;
        a_rDirection = HookForward(a_pHook);
        return true;
    case 3:
        if (!a_rSquad.GetView(oView))
            return false;
        a_rDirection = {oView.m_v3Target.x - oView.m_v3Eye.x, oView.m_v3Target.y - oView.m_v3Eye.y,
                        oView.m_v3Target.z - oView.m_v3Eye.z};
        return true;
    case 4:
        if (!a_pMarker)
            return false;
        a_rDirection = DecodeByteAngles(a_pMarker->m_iHeading, a_pMarker->m_iElevation);
        return true;
    case 5:
        if (IKGrpLeader* pHeroes = KMecaHeroesGroup())
        {
            a_rDirection = pHeroes->GetLeaderForward();
            return true;
        }
        return false;
    default:
        return false;
    }
}
} // namespace

bool CKGrpSquad::GetGoalDirection(KV3d& a_rDirection)
{
    return KindDirection(*this, (m_u16SquadFlags >> TargetShift) & 7u, m_pTargetHook, m_pTargetMarker, a_rDirection);
}

// Look and goal share the same kinds but have a field and a pair of targets of their own, so the
// squad can march to one thing while facing another.
bool CKGrpSquad::GetLookPosition(KV3d& a_rPoint)
{
    return KindPosition(*this, (m_u16SquadFlags >> FaceShift) & 7u, m_pTargetHook2, m_pTargetMarker2, a_rPoint);
}

bool CKGrpSquad::GetLookDirection(KV3d& a_rDirection)
{
    return KindDirection(*this, (m_u16SquadFlags >> FaceShift) & 7u, m_pTargetHook2, m_pTargetMarker2, a_rDirection);
}

// ---- the anchor

void CKGrpSquad::RequestPath()
{
    // The goal must already be set, kind included, because it is read back through
    // GetGoalPosition. Without one the current path is left as it is.
    KV3d vGoal{};
    if (!GetGoalPosition(vGoal))
        return;
    // The former agent goes back before a new one is asked for, so the squad holds at most one.
    ReleasePathAgent();
    CKSrvPathFinding* pPaths = SquadPaths();
    if (!pPaths)
        return;
    CSPFLocation oFrom{GetCentre(), 0xFFFF}, oTo{vGoal, 0xFFFF};
    pPaths->FindCell(oFrom);
    pPaths->FindCell(oTo);
    // The anchor's cell is kept as the start for the waypoint requests in MoveAnchor and the reach
    // test in ProcessSpawns.
    m_i16GoalNode = std::int16_t(oFrom.m_uNode);
    const int iSlot = pPaths->AllocAgent(oFrom, oTo, 2);
    // The agent's number is stored in a byte, so only 0 to 254 can be kept; anything else leaves
    // the squad without an agent, and MoveAnchor then heads straight for the goal.
    m_u8SquadByte = iSlot >= 0 && iSlot < 255 ? std::uint8_t(iSlot) : NoPathAgent;
}

void CKGrpSquad::MoveAnchor(float a_fDelta)
{
    if (!m_pFrameB)
        return;
    GfxMatrix& rAnchor = *m_pFrameB;
    // The place before the move is needed twice: as the start of the step and at the end, to tell
    // which way the anchor has walked.
    const KV3d vBefore = GetCentre();
    KV3d vGoal{};
    if (GetGoalPosition(vGoal))
    {
        KV3d vWaypoint = vGoal;
        if (CKSrvPathFinding* pPaths = SquadPaths(); pPaths && m_u8SquadByte != NoPathAgent)
        {
            // The service hands out each waypoint once: the anchor keeps
            // heading for the one it has until it stands on it, so that it
            // follows the path's corners rather than cutting them.
            const float fToX = m_v3Waypoint.x - vBefore.x, fToZ = m_v3Waypoint.z - vBefore.z;
            // Height is left out, as the ground probe may have changed it. The limit is a squared
            // distance, so the anchor counts as arrived within 0.01.
            if (!m_bWaypoint || fToX * fToX + fToZ * fToZ <= 1e-4f)
            {
                std::uint16_t uNode = std::uint16_t(m_i16GoalNode);
                KV3d vNext = vGoal;
                const std::uint32_t uStatus = pPaths->GetNextWaypoint(m_u8SquadByte, &uNode, vNext);
                m_i16GoalNode = std::int16_t(uNode);
                // Only a ready answer carries a waypoint: while the path is
                // still being planned, or when none was found, the anchor
                // holds its place rather than walking straight at the goal.
                m_bWaypoint = (uStatus & CKSrvPathFinding::StatusReady) != 0;
                if (m_bWaypoint)
                    m_v3Waypoint = vNext;
            }
            // Heading for its own position makes the anchor stand still until the path is ready.
            vWaypoint = m_bWaypoint ? m_v3Waypoint : vBefore;
        }
        const float fSpeed = FloatOf(m_uWordA2);
        KV3d d = {vWaypoint.x - vBefore.x, vWaypoint.y - vBefore.y, vWaypoint.z - vBefore.z};
        const float fLength = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
        // At a speed of 4 and a delta of 0.05 the step is 0.2. From 0.1 away the anchor lands
        // exactly on the waypoint instead of overshooting it, which the arrival test above relies
        // on.
        const float fStep = fSpeed * a_fDelta;
        KV3d vNext = vWaypoint;
        if (fLength > fStep && fLength > 0.0f)
            vNext = {vBefore.x + d.x / fLength * fStep, vBefore.y + d.y / fLength * fStep,
                     vBefore.z + d.z / fLength * fStep};
        const CSGroundThresholds oProbe{0.5f, 2.0f, 0};
        const int iState = KProbeMecaGround(nullptr, oProbe, m_oGround, vNext);
        // Standing on the contact point keeps the anchor on the ground. If the probe finds nothing
        // or the ground is not accepted, the step keeps the height it had between its two ends.
        if (iState != CSGroundContact::NotProbed && iState != CSGroundContact::NoGround && AcceptGround())
            vNext = KMecaContactPoint(m_oGround);
        rAnchor.m_vPos = {vNext.x, vNext.y, vNext.z};
        m_v3Centre = vNext;
    }
    // The turn comes after the move and also happens without a goal, so a standing squad can still
    // turn towards its look target.
    const CKChoreoKey* pKey = GetCurrentKey();
    if (!pKey)
        return;
    KV3d vWanted{};
    const KV3d vPos = GetCentre();
    // The low three bits of the key's flags choose the facing: 1 keeps the present one, 2 turns to
    // the look target, 3 to the camera, 4 along the look direction, and anything else along the
    // way just walked.
    switch (pKey->m_u16KeyFlags & 7u)
    {
    case 1:
        return;
    case 2:
        if (!GetLookPosition(vWanted))
            return;
        vWanted = {vWanted.x - vPos.x, 0.0f, vWanted.z - vPos.z};
        break;
    case 3:
    {
        CSSquadView oView;
        if (!GetView(oView))
            return;
        vWanted = {oView.m_v3Eye.x - vPos.x, 0.0f, oView.m_v3Eye.z - vPos.z};
        break;
    }
    case 4:
        if (!GetLookDirection(vWanted))
            return;
        break;
    default:
        vWanted = {vPos.x - vBefore.x, 0.0f, vPos.z - vBefore.z};
        break;
    }
    vWanted.y = 0.0f;
    // So short a vector has no dependable direction; this is what keeps a standing anchor from
    // turning when it faces the way it walks.
    if (std::sqrt(vWanted.x * vWanted.x + vWanted.z * vWanted.z) <= 0.01f)
        return;
    KV3d vAt = {rAnchor.m_vAt.x, rAnchor.m_vAt.y, rAnchor.m_vAt.z};
    // The second speed word times the delta limits the turn in this update, so the formation
    // swings round by degrees and does not snap.
    CSEnemyMove::RotateToward(vAt, vWanted, FloatOf(m_uWordB2) * a_fDelta);
    CSEnemyMove::FrameFromDirection(rAnchor, vAt);
}

// Moves a point onto walkable ground in the path finding grid without changing its height. Without
// a service or a grid the point stays as it is.
void CKGrpSquad::ClampToGrid(KV3d& a_rPoint)
{
    CKSrvPathFinding* pPaths = SquadPaths();
    if (!pPaths || pPaths->GetNodeCount() == 0)
        return;
    const float fHeight = a_rPoint.y;
    CSPFLocation oAt{a_rPoint, 0xFFFF};
    // A point outside the cells is taken to the nearest node instead; if there is none, it is left
    // alone.
    if (!pPaths->FindCell(oAt))
    {
        if (!pPaths->FindNearestNode(oAt, a_rPoint))
            return;
    }
    if (!pPaths->IsOnWalkableCell(oAt, 2))
    {
        // For a blocked spot, a free one on the line from the anchor is tried, provided both lie
        // in the same cell. Failing that the point becomes the anchor's own position, where the
        // squad already stands.
        CSPFLocation oAnchor{GetCentre(), 0xFFFF};
        KV3d vFree{};
        if (pPaths->FindCell(oAnchor) && pPaths->SameCell(oAnchor, oAt) &&
            pPaths->FindFreeCellOnLine(oAnchor, oAt, vFree))
            oAt.m_vPosition = vFree;
        else
            oAt.m_vPosition = GetCentre();
    }
    a_rPoint = {oAt.m_vPosition.x, fHeight, oAt.m_vPosition.z};
}

// ---- formation

void CKGrpSquad::SetMemberTarget(IKHook* a_pHook, const CKChoreoKey* a_pKey, int a_iIndex)
{
    IKHkEnemy* pEnemy = SquadEnemy(a_pHook);
    // The place goes into the squad record the enemy carries itself. Enemies without that record
    // are not steered by the formation and do not count as arrived.
    auto* pBlock = pEnemy ? static_cast<CSSquadSlot*>(pEnemy->GetRecord(IKHkEnemy::SquadSlotWord)) : nullptr;
    if (!pBlock || !m_pFrameB)
        return;
    const GfxMatrix& r = *m_pFrameB;
    // An index of -1, for a member that found no place in the key, fails this test and sends it to
    // the anchor itself.
    if (a_pKey && a_iIndex >= 0 && std::size_t(a_iIndex) < a_pKey->m_vPlaces.size())
    {
        const CKChoreoKey::SPlace& rPlace = a_pKey->m_vPlaces[std::size_t(a_iIndex)];
        pBlock->m_v3Place = KTransformPoint(r, rPlace.m_v3Place);
        pBlock->m_v3Face = KRotateByFrame(r, rPlace.m_v3Direction);
    }
    else
    {
        pBlock->m_v3Place = {r.m_vPos.x, r.m_vPos.y, r.m_vPos.z};
        pBlock->m_v3Face = {r.m_vAt.x, r.m_vAt.y, r.m_vAt.z};
    }
    const KV3d vNode = KMecaNodePosition(pEnemy->m_pNode);
    KV3d d = {pBlock->m_v3Place.x - vNode.x, 0.0f, pBlock->m_v3Place.z - vNode.z};
    const float fLength = std::sqrt(d.x * d.x + d.z * d.z);
    if (fLength > 0.01f)
    {
        const float fFloor = FloatOf(m_uWordC);
        // Turns the distance into a push of at most 1. With a floor of 2, a member 6 away gets
        // length 1, while one 0.5 away gets 0.25 and so slows down as it arrives.
        const float fDivisor = fLength > fFloor ? fLength : fFloor;
        d = {d.x / fDivisor, 0.0f, d.z / fDivisor};
    }
    else
        d = {};
    // The words hold the bits of the floats, so they are copied and not converted.
    std::memcpy(&pBlock->m_au32Words[0], &d.x, 4);
    std::memcpy(&pBlock->m_au32Words[1], &d.y, 4);
    std::memcpy(&pBlock->m_au32Words[2], &d.z, 4);
    const std::uint32_t uFlags = a_pKey ? a_pKey->m_u16KeyFlags : 0u;
    // Packs two fields of the key's flags into five bits: bits 3 to 5 move to 0 to 2 and bits 6
    // and 7 to 3 and 4. Flags of 0x68 give 5 + 8 = 13.
    const std::uint32_t uOrders = ((uFlags >> 3) & 7u) | (((uFlags >> 6) & 3u) << 3);
    if (auto* pSeizable = dynamic_cast<IKHkSquadSeizableEnemy*>(pEnemy))
        pSeizable->m_uSquadWord = (pSeizable->m_uSquadWord & ~0x1Fu) | uOrders;
    else if (auto* pSquadEnemy = dynamic_cast<IKHkSquadEnemy*>(pEnemy))
        pSquadEnemy->m_uSquadWord = (pSquadEnemy->m_uSquadWord & ~0x1Fu) | uOrders;
    const float fRadius = FloatOf(m_uWordD);
    const float dx = pBlock->m_v3Place.x - vNode.x, dz = pBlock->m_v3Place.z - vNode.z;
    // Counts the member as arrived. Update divides this count by the members in play to decide
    // whether the key may advance.
    if (dx * dx + dz * dz <= fRadius * fRadius)
        ++m_uWordE;
}

void CKGrpSquad::AssignFormation()
{
    // The count starts again here and SetMemberTarget raises it, so it describes the formation of
    // this update when the next one reads it.
    m_uWordE = 0;
    const CKChoreoKey* pKey = GetCurrentKey();
    const std::size_t uSlots = m_vPools.size();
    std::vector<IKHook*> vCursor(uSlots, nullptr);
    std::vector<std::uint32_t> vPlaced(uSlots, 0), vOwn(uSlots, 0);
    std::vector<bool> vDone(uSlots, false);
    for (std::size_t s = 0; s < uSlots; ++s)
    {
        vCursor[s] = m_vPools[s].m_pFirstInPlay;
        // A slot with nobody in play is done from the start, so the loop below never follows an
        // empty cursor.
        vDone[s] = !vCursor[s] || m_vPools[s].m_u8InPlay == 0;
    }
    std::size_t uShared = 0;
    const std::size_t uPlaces = pKey ? pKey->m_vPlaces.size() : 0;
    // Serves one member of each slot per round, so the slots share the open places fairly. With
    // places for 0, any, 1, any and two members in each of two slots, the first round gives places
    // 0 and 2, the second 1 and 3.
    for (bool bAny = true; bAny;)
    {
        bAny = false;
        for (std::size_t s = 0; s < uSlots; ++s)
        {
            if (vDone[s])
                continue;
            bAny = true;
            int iIndex = -1;
            if (pKey)
            {
                // The cursor of the slot's own places only moves forward, so no place is given
                // twice; the shared cursor below does the same for all slots together.
                while (vOwn[s] < uPlaces && std::int8_t(pKey->m_vPlaces[vOwn[s]].m_u8Byte) != int(s))
                    ++vOwn[s];
                if (vOwn[s] < uPlaces)
                    iIndex = int(vOwn[s]++);
                else
                {
                    while (uShared < uPlaces && std::int8_t(pKey->m_vPlaces[uShared].m_u8Byte) != -1)
                        ++uShared;
                    if (uShared < uPlaces)
                        iIndex = int(uShared++);
                }
            }
            SetMemberTarget(vCursor[s], pKey, iIndex);
            ++vPlaced[s];
            vCursor[s] = KSquadNextMember(vCursor[s]);
            // Stops at the slot's count or at the end of the chain, whichever comes first, so the
            // two need not agree for the loop to end.
            if (vPlaced[s] >= m_vPools[s].m_u8InPlay || !vCursor[s])
                vDone[s] = true;
        }
    }
}

// ---- actions

void CKGrpSquad::SelectChoreography(std::int64_t a_iChoreo)
{
    // Choosing the choreography that already runs does not start it over.
    if (a_iChoreo >= 0 && std::uint64_t(a_iChoreo) < m_vChoreographies.size() && std::uint32_t(a_iChoreo) != m_uChoreo)
        if (CKChoreography* p = m_vChoreographies[std::size_t(a_iChoreo)])
            p->Play();
    // Stored even when it names nothing: -1 becomes 0xFFFFFFFF, which GetCurrentKey reads back as
    // -1.
    m_uChoreo = std::uint32_t(a_iChoreo);
}

// Sends the anchor after a hook; null takes the goal away instead.
void CKGrpSquad::GoToHook(IKHook* a_pHook)
{
    if (!a_pHook)
    {
        m_pTargetHook = nullptr;
        m_u16SquadFlags &= std::uint16_t(~(7u << TargetShift));
        return;
    }
    // The same order given again keeps the present path, so a response that repeats it does not
    // make the squad start planning anew each time.
    if (a_pHook == m_pTargetHook && ((m_u16SquadFlags >> TargetShift) & 7u) == 2)
        return;
    m_pTargetHook = a_pHook;
    m_u16SquadFlags = std::uint16_t((m_u16SquadFlags & ~(7u << TargetShift)) | (2u << TargetShift));
    // Last, since the path is planned to whatever goal the flags and targets name at that moment.
    RequestPath();
}

// Works as GoToHook does, with kind 4 and the marker as the target.
void CKGrpSquad::GoToMarker(const CSMarker* a_pMarker)
{
    if (!a_pMarker)
    {
        m_pTargetMarker = nullptr;
        m_u16SquadFlags &= std::uint16_t(~(7u << TargetShift));
        return;
    }
    if (a_pMarker == m_pTargetMarker && ((m_u16SquadFlags >> TargetShift) & 7u) == 4)
        return;
    m_pTargetMarker = a_pMarker;
    m_u16SquadFlags = std::uint16_t((m_u16SquadFlags & ~(7u << TargetShift)) | (4u << TargetShift));
    RequestPath();
}

void CKGrpSquad::LookAtHook(IKHook* a_pHook)
{
    m_pTargetHook2 = a_pHook;
    // Looking needs no path, so the kind alone is set; null gives kind 0, which names nothing to
    // look at.
    m_u16SquadFlags = std::uint16_t((m_u16SquadFlags & ~(7u << FaceShift)) | ((a_pHook ? 2u : 0u) << FaceShift));
}

void CKGrpSquad::LookAtMarker(const CSMarker* a_pMarker)
{
    m_pTargetMarker2 = a_pMarker;
    m_u16SquadFlags = std::uint16_t((m_u16SquadFlags & ~(7u << FaceShift)) | ((a_pMarker ? 4u : 0u) << FaceShift));
}

// The values are the bits of floats: movement in units and turning, both per unit of time. They
// hold until the next restart of the anchor, which brings back the loaded ones.
void CKGrpSquad::SetSpeeds(std::uint32_t a_uMove, std::uint32_t a_uTurn)
{
    m_uWordA2 = a_uMove;
    m_uWordB2 = a_uTurn;
}

void CKGrpSquad::PlaceAnchor(const CSMarker* a_pMarker)
{
    if (!a_pMarker || !m_pFrameB)
        return;
    m_pFrameB->m_vPos = {a_pMarker->m_afPosition[0], a_pMarker->m_afPosition[1], a_pMarker->m_afPosition[2]};
    const KV3d d = DecodeByteAngles(a_pMarker->m_iHeading, a_pMarker->m_iElevation);
    // The frame turns to face the marker's direction about the vertical.
    const float fLength = std::sqrt(d.x * d.x + d.z * d.z);
    // A marker that points straight up or down has no direction on the ground; the anchor then
    // moves but keeps its facing.
    if (fLength > 0.0f)
    {
        const KV3d at = {d.x / fLength, 0.0f, d.z / fLength};
        m_pFrameB->m_vAt = {at.x, 0.0f, at.z};
        m_pFrameB->m_vUp = {0.0f, 1.0f, 0.0f};
        // At right angles to the facing in the ground plane: an at row of (0, 0, 1) gives a right
        // row of (1, 0, 0).
        m_pFrameB->m_vRight = {at.z, 0.0f, -at.x};
    }
    m_pFrameB->m_uFlags &= ~(0x3u | (1u << 17));
}

void CKGrpSquad::RaiseEvent()
{
    // Values from NoEventBit upwards mean that the squad has no event to raise.
    if (m_u16EventBit < NoEventBit)
        KSetEventFlag(m_u16EventBit);
}

void CKGrpSquad::GoToHero()
{
    m_pTargetHook = nullptr;
    m_pTargetMarker = nullptr;
    // Sets bits 2 and 4 and clears bit 3, which is 5 in the three bit goal field, the kind that
    // stands for the heroes. The path asked for next leads to where they are at this moment.
    m_u16SquadFlags = std::uint16_t((m_u16SquadFlags | (1u << 2) | (1u << 4)) & ~(1u << 3));
    RequestPath();
}

void CKGrpSquad::LookAtHero()
{
    m_pTargetHook2 = nullptr;
    m_pTargetMarker2 = nullptr;
    // The same value 5 for the look field, whose three bits start at bit 5.
    m_u16SquadFlags = std::uint16_t((m_u16SquadFlags | (1u << 5) | (1u << 7)) & ~(1u << 6));
}

// ------------------------------------------------------------ squad of enemies

bool CKGrpSquadEnemy::WithinFlat(const KV3d& a_rA, const KV3d& a_rB, float a_fRadius)
{
    const float dx = a_rB.x - a_rA.x, dz = a_rB.z - a_rA.z;
    // Measures on the ground and ignores height. The tests on the single axes also make a negative
    // radius fail, where its square alone would pass: -5 squared is 25.
    return std::fabs(dx) <= a_fRadius && std::fabs(dz) <= a_fRadius && dx * dx + dz * dz <= a_fRadius * a_fRadius;
}

bool CKGrpSquadEnemy::WithinSphere(const KV3d& a_rA, const KV3d& a_rB, float a_fRadius)
{
    return KWithinReach(a_rA, a_rB, a_fRadius);
}

int CKGrpSquadEnemy::OnMessage(int a_iMessage, void* a_pParameter)
{
    // The table's actions may release or destroy the squad (its members'
    // answers may).
    const oCLifeGuard oAlive(m_oLife);
    const int iAnswer = CKGrpSquad::OnMessage(a_iMessage, a_pParameter);
    if (oAlive.IsAlive() && (a_iMessage & 0xFFFF) == MessageMemberBeaten)
    {
        // The leader is looked up after the table has answered, as its responses may have changed
        // who leads. If that member is flagged as lost, a second message of its own follows.
        const IKHkEnemy* pLeader = SquadEnemy(GetLeader());
        if (pLeader && (pLeader->m_uEnemyFlags & IKHkEnemy::FlagLost))
            OnMessage(MessageLeaderLost, nullptr);
    }
    return iAnswer;
}

int CKGrpSquadEnemy::Save(IKFile* a_pFile, int a_iKind)
{
    (void)a_iKind;
    a_pFile->WriteValues(&m_fEngageRadius, 4, 1);
    a_pFile->WriteValues(&m_fDisengageRadius, 4, 1);
    return 1;
}

int CKGrpSquadEnemy::Load(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind == KSaveLevel && !CKGrpSquad::Load(a_pFile, a_iKind))
        return 0;
    return KRecordHolds(a_pFile, 8) && KReadValue(a_pFile, m_fEngageRadius) && KReadValue(a_pFile, m_fDisengageRadius)
               ? 1
               : 0;
}

// Carries out one response of the reaction table; its code picks the action and its parameters are
// read by index. Some codes act and answer true, others are tests whose answer decides whether the
// response goes on, and an unknown code is refused.
bool CKGrpSquadEnemy::DoAction(const CKMsgAction::SResponse& a_rAction)
{
    const std::uint8_t u8Kind = a_rAction.m_uCode;
    auto fnInt = [&](int i) { return a_rAction.Int(i); };
    // A parameter that is no hook becomes null, which GoToHook and LookAtHook take as an order to
    // drop the target.
    auto fnHook = [&](int i) {
        IKBaseClass* pObject = a_rAction.Object(i);
        return pObject && pObject->IsKindOf(IKHook::ClassWord) ? dynamic_cast<IKHook*>(pObject) : nullptr;
    };
    auto fnMarker = [&](int i) { return a_rAction.Marker(i); };
    switch (u8Kind)
    {
    case 0:
        SelectChoreography(fnInt(0));
        return true;
    case 1:
        GoToHook(fnHook(0));
        return true;
    case 2:
        GoToMarker(fnMarker(0));
        return true;
    case 3:
        // False (the response stops) when the squad went.
        return SendToMembers(fnInt(0));
    case 4:
        return SelectEntry(std::uint32_t(fnInt(0)));
    case 5:
    {
        // -1 asks for all slots. Any other number that names no slot is refused here, because
        // CountAlive would quietly count them all.
        const int iPool = fnInt(2);
        if (iPool != -1 && !IsPool(iPool))
            return false;
        return Compare(CountAlive(iPool), fnInt(0), std::uint32_t(fnInt(1)));
    }
    case 6:
    case 7:
    {
        KV3d vPoint{};
        // Code 6 measures to the squad's goal and fails without one; code 7 measures to the
        // heroes.
        if (u8Kind == 6 ? !GetGoalPosition(vPoint) : false)
            return false;
        if (u8Kind == 7)
            vPoint = HeroPosition();
        const bool bWithin = WithinSphere(GetCentre(), vPoint, a_rAction.Float(0));
        const int iMode = fnInt(1);
        // Mode 2 holds within the distance and mode 4 beyond it; no other mode ever holds.
        return iMode == 2 ? bWithin : iMode == 4 ? !bWithin : false;
    }
    case 8:
        AddPending(fnInt(0), fnInt(1));
        return true;
    case 9:
        LookAtHook(fnHook(0));
        return true;
    case 10:
        LookAtMarker(fnMarker(0));
        return true;
    case 11:
        // The integers carry the bits of floats: 0x40000000 stands for a speed of 2.
        SetSpeeds(std::uint32_t(fnInt(0)), std::uint32_t(fnInt(1)));
        return true;
    case 12:
        // False (the response stops) when the squad went.
        return SpawnNow(fnInt(0), fnMarker(1), fnInt(2));
    case 13:
        PlaceAnchor(fnMarker(0));
        return true;
    case 14:
        RaiseEvent();
        return true;
    case 15:
        SetCountdown(a_rAction.Float(0));
        return true;
    case 16:
        return TestSlotCount(fnInt(0), std::uint32_t(fnInt(1)), fnInt(2));
    case 17:
        GoToHero();
        return true;
    case 18:
        LookAtHero();
        return true;
    case 19:
        QueueSpawns(fnInt(0), fnInt(1));
        return true;
    case 20:
        TopUp(fnInt(0), fnInt(1));
        return true;
    default:
        return false;
    }
}

void CKGrpSquadEnemy::Update(IKTime* a_pTime)
{
    // An update that let the squad go leaves no condition to check.
    const oCLifeGuard oSquad(m_oLife);
    // Runs before the conditions, so they see the anchor's new position and this update's delta.
    // They are checked as well after an update that ended early, such as the one that activates
    // the squad.
    CKGrpSquad::Update(a_pTime);
    if (oSquad.IsAlive())
        CheckConditions();
}

// Answers the message to send, or 0 for none. The conditions' messages are 0x4D00 plus their
// number, so condition 16 sends 0x4D10 and condition 38 sends 0x4D26.
int CKGrpSquadEnemy::EvaluateCondition(int a_iCondition)
{
    const KV3d vCentre = GetCentre();
    KV3d vPoint{};
    switch (a_iCondition)
    {
    case 0:
        return WithinFlat(HeroPosition(), vCentre, m_fEngageRadius) ? 0x4D00 : 0;
    case 1:
        // Together with condition 0 this leaves a band in which nothing is sent. With radii of 10
        // and 15, heroes at 8 send 0x4D00, at 20 they send 0x4D01 and at 12 neither, so the squad
        // does not waver at the border.
        return WithinFlat(HeroPosition(), vCentre, m_fDisengageRadius) ? 0 : 0x4D01;
    case 2:
    case 23:
        return m_fLastDelta > 0.0f ? 0x4D02 : MessageStopped;
    case 3:
        return GetGoalPosition(vPoint) && WithinFlat(vPoint, vCentre, m_fEngageRadius) ? 0x4D03 : 0;
    case 4:
        return GetGoalPosition(vPoint) && !WithinFlat(vPoint, vCentre, m_fDisengageRadius) ? 0x4D04 : 0;
    case 5:
    {
        if (!GetGoalPosition(vPoint))
            return 0;
        const float dx = vPoint.x - vCentre.x, dz = vPoint.z - vCentre.z;
        // The limit is a squared distance: the goal counts as reached within 0.1 on the ground.
        return dx * dx + dz * dz <= 0.01f ? 0x4D05 : 0;
    }
    case 6:
    {
        const IKHkEnemy* pLeader = SquadEnemy(GetLeader());
        return pLeader && (pLeader->m_uEnemyFlags & (1u << 2)) ? 0x4D06 : 0;
    }
    case 16:
    case 17:
        // One of the two messages always goes out, which is why CheckConditions treats 16 and 17
        // as a single condition.
        return InsideBox(m_oZone, HeroPosition()) ? 0x4D10 : 0x4D11;
    case 38:
        return 0x4D26;
    default:
        return 0;
    }
}

// Evaluates just the conditions that the current entry of the table has a reaction for, and sends
// the messages of those that hold.
void CKGrpSquadEnemy::CheckConditions()
{
    if (!m_pMsgActions || m_uMsgEntry > 0x7FFFFFFFu)
        return;
    const int iState = int(m_uMsgEntry);
    if (iState >= m_pMsgActions->GetStateCount())
        return;
    // The conditions named, in entry order, each pair once; their messages
    // may change the entry in force, so they are gathered first.
    int aiConditions[ConditionCount] = {};
    int iNamed = 0;
    std::uint64_t uSeen = 0;
    const std::uint32_t uFirst = m_pMsgActions->GetFirstEntry(iState);
    const int iEntries = m_pMsgActions->m_EntryCounts[std::size_t(iState)];
    for (int e = 0; e < iEntries; ++e)
    {
        const CKMsgAction::SEntry* pEntry = m_pMsgActions->GetEntry(iState, int(uFirst) + e);
        if (!pEntry)
            break;
        // The table names a condition by its message, so the difference is its number. It is taken
        // in 64 bits, so a message below the first condition becomes negative and is passed over.
        const std::int64_t iCondition = std::int64_t(pEntry->m_uMessage) - MessageFirstCondition;
        if (iCondition < 0 || iCondition >= ConditionCount)
            continue;
        int iPairOf = int(iCondition);
        // Two conditions answered by one evaluation share a number: 23 becomes 2 and 17 becomes
        // 16. An entry that reacts to both sides is thus evaluated and answered once.
        iPairOf = iPairOf == 23 ? 2 : iPairOf == 17 ? 16 : iPairOf == 22 ? 21 : iPairOf;
        // One bit for each condition seen, so condition numbers have to stay below 64.
        if (uSeen & (std::uint64_t(1) << iPairOf))
            continue;
        uSeen |= std::uint64_t(1) << iPairOf;
        aiConditions[iNamed++] = iPairOf;
    }
    // A condition's message may let the squad go: the rest are not checked.
    const oCLifeGuard oSquad(m_oLife);
    for (int i = 0; i < iNamed; ++i)
        if (const int iMessage = EvaluateCondition(aiConditions[i]))
        {
            OnMessage(iMessage, nullptr);
            if (!oSquad.IsAlive())
                return;
        }
}

// ------------------------------------------------------------ base squad of enemies

int CKGrpBaseSquadEnemy::Save(IKFile* a_pFile, int a_iKind)
{
    // The group and the base record belong to a level save alone; the two words behind them are
    // written for every kind, and Load has to make the same distinction.
    if (a_iKind == KSaveLevel)
    {
        IKGroup<IKHook>::Save(a_pFile, a_iKind);
        SaveBaseRecord(a_pFile);
    }
    a_pFile->WriteValues(&m_uBaseWordA, 4, 1);
    a_pFile->WriteValues(&m_uBaseWordB, 4, 1);
    return 1;
}

int CKGrpBaseSquadEnemy::Load(IKFile* a_pFile, int a_iKind)
{
    // Outside a level load the record consists of nothing but the two words.
    if (a_iKind != KSaveLevel)
        return KRecordHolds(a_pFile, 8) && KReadValue(a_pFile, m_uBaseWordA) && KReadValue(a_pFile, m_uBaseWordB) ? 1 : 0;
    return IKGroup<IKHook>::Load(a_pFile, a_iKind) && LoadBaseRecord(a_pFile) && KRecordHolds(a_pFile, 8) &&
                   KReadValue(a_pFile, m_uBaseWordA) && KReadValue(a_pFile, m_uBaseWordB)
               ? 1
               : 0;
}

// ------------------------------------------------------------ lives

template<int TClassId, class TGroup>
bool CKTSquadLife<TClassId, TGroup>::IsKindOf(std::uint32_t a_uClassWord) const
{
    // The lives' lineage: 14 -> 13 -> 8, 18 -> 8.
    static constexpr std::uint32_t BaseLife = KMakeClassWord(Category, 8);
    static constexpr std::uint32_t SquadLife = KMakeClassWord(Category, 13);
    // Each life answers to its own class and to the base squad's life; the enemy squad's life,
    // class 14, also answers to the squad's life, 13.
    if (a_uClassWord == ClassWord || a_uClassWord == BaseLife)
        return true;
    if (TClassId == 14 && a_uClassWord == SquadLife)
        return true;
    return IKGroupLife::IsKindOf(a_uClassWord);
}

template<int TClassId, class TGroup>
int CKTSquadLife<TClassId, TGroup>::DeclareSave(int a_iKind)
{
    if (SquadKindSaved(a_iKind))
    {
        KRegisterForSave(this);
        // The squad's own life registers twice in a row; the saving
        // manager keeps one entry.
        if (TClassId == 13)
            KRegisterForSave(this);
    }
    // The group is told of every kind, including those the life does not register for, and decides
    // for itself. A life without a group declares only itself.
    if (m_pGroup)
        m_pGroup->DeclareSave(a_iKind);
    return 1;
}

// The template's methods are defined in this file, so the four versions in use have to be
// instantiated here; a new kind of squad life needs its own line.
template class CKTSquadLife<8, CKGrpBaseSquad>;
template class CKTSquadLife<13, CKGrpSquad>;
template class CKTSquadLife<14, CKGrpSquadEnemy>;
template class CKTSquadLife<18, CKGrpBaseSquadEnemy>;
