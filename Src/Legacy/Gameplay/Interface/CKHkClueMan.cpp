/*
 * Runs a character who waits in a zone, talks to the heroes, may set a quest, rewards them and
 * walks off. Update drives it frame by frame and OnMessage takes the requests from outside; both
 * work through the same flag, state and activity fields, and RunDialogue takes a meeting from its
 * first line to its close. The visible model belongs to a hero component and is shared, so it is
 * claimed when the hero enters the zone and hidden again on release. Load and Save go through one
 * field list, and ResetClueMan then rebuilds the values that are not stored.
 */
#include "Legacy/Gameplay/Interface/CKHkClueMan.h"

#include "Legacy/Cinematics/CKSrvDovizivo.h"
#include "Legacy/Services/Sound/CKZadude.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/KCallRecord.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Bonuses/CKGrpBonus.h"
#include "Legacy/Gameplay/Enemies/CKGrpSquad.h"
#include "Legacy/Gameplay/Framework/IKBaseGroup.h"
#include "Legacy/Gameplay/Framework/IKGroup.h"
#include "Legacy/Gameplay/Framework/IKHookLife.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Heroes/CKGrpMecaCpntTorvik.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"
#include "Legacy/Gameplay/Interface/CKHkInterfaceBase.h"
#include "Legacy/Gameplay/Interface/KInterfaceHelpers.h"
#include "Legacy/Gameplay/Mechanisms/CKGrpMeca.h"
#include "Legacy/Gameplay/Mechanisms/CKHkTorch.h"
#include "Legacy/Gameplay/Mechanisms/IKGrpLeader.h"
#include "Legacy/Gameplay/Mechanisms/KLevelEvents.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Gameplay/Mechanisms/KMecaTools.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Scene/CSGMovable.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Scene/Clones/CAnimationManager.h"
#include "Legacy/Scene/KSceneGameLayer.h"
#include "Legacy/Scene/Ui2d/CManager2d.h"
#include "Legacy/Scene/Ui2d/IKNode2d.h"
#include "Legacy/Services/KServiceRecord.h"
#include "Legacy/Services/Sound/CKSoundManager.h"
#include "Legacy/Services/Sound/CKSpeechManager.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
const CKTClassRegistration<CKHkClueMan> s_oClueMan(2, CKHkClueMan::ClassId);

constexpr std::uint32_t s_uClueMaxCoins = 9999999;
// One byte of animation, two floats of four bytes and four bytes for the track reference: 1 + 8 +
// 4 = 13. It must follow any change to the fields read in ClueReader::Lines.
constexpr int s_iClueLineBytes = 13;

// The music tracks, the music game flag and the beacon sets have no service
// behind them yet: the calls are recorded.
void ClueRecord(const std::string& a_rCall)
{
    if (KIsCallRecording())
        KRecordCall(a_rCall);
}

// The per-axis test rejects far points before the squared distance is compared; a point exactly on
// the radius is inside. Without a_bVertical the height is ignored: an offset of (3, 10, 4) with
// radius 5 passes as 9 + 16 = 25, but fails with the height counted because 10 is above 5.
bool ClueWithin(const KV3d& a_rA, const KV3d& a_rB, float a_fRadius, bool a_bVertical)
{
    const float fDx = a_rA.x - a_rB.x, fDy = a_bVertical ? a_rA.y - a_rB.y : 0.0f, fDz = a_rA.z - a_rB.z;
    return std::fabs(fDx) <= a_fRadius && std::fabs(fDy) <= a_fRadius && std::fabs(fDz) <= a_fRadius
           && fDx * fDx + fDy * fDy + fDz * fDz <= a_fRadius * a_fRadius;
}

// Two equal points give a zero vector instead of a division by zero, so callers must not count on
// length 1.
KV3d ClueUnit(const KV3d& a_rFrom, const KV3d& a_rTo)
{
    KV3d v{a_rTo.x - a_rFrom.x, a_rTo.y - a_rFrom.y, a_rTo.z - a_rFrom.z};
    const float fLength = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return fLength > 0.0f ? KV3d{v.x / fLength, v.y / fLength, v.z / fLength} : KV3d{};
}

CKSoundManager* ClueSound()
{
    return KFindInPages<CKSoundManager>(&CKYellowPages::GetSoundModule);
}

// The ducked music back over a second.
void ClueRestoreMusic()
{
    if (CKSoundManager* pSound = ClueSound())
        pSound->RestoreMusic(1.0f);
}

CKTorvikGameManager* ClueManager()
{
    // A missing manager or one of another type both end as null here, which is why the callers
    // test the result.
    return dynamic_cast<CKTorvikGameManager*>(KMecaGameManager());
}

CKTorvikPlayer* CluePlayer()
{
    CKTorvikGameManager* pManager = ClueManager();
    return pManager ? pManager->GetCurrentPlayer() : nullptr;
}

// The level freeze: the manager's first group (flag bit 2) and the squads
// among its child groups (their freeze bit); the lives of the hooks of it
// and of its child groups and of a torch the active hero carries (bit 1,
// with OnFreeze or OnThaw when it changes); the bonus pools (bit 3, their
// free bonuses do not age).
void ClueFreezeLife(IKHook* a_pHook, bool a_bFreeze)
{
    // Nothing happens when the life is already in the wanted state. Repeated calls therefore do
    // not repeat the callbacks, which matters because Update thaws the level every frame while the
    // hero's health is 0.
    IKHookLife* pLife = a_pHook ? a_pHook->m_pLife : nullptr;
    if (!pLife || ((pLife->m_u32Flags & IKLife::FlagFrozen) != 0) == a_bFreeze)
        return;
    // The callback runs before the bit is written, so it still sees the old frozen state, and the
    // life has to outlive it for the write below.
    if (a_bFreeze)
        pLife->OnFreeze();
    else
        pLife->OnThaw();
    pLife->m_u32Flags = a_bFreeze ? pLife->m_u32Flags | IKLife::FlagFrozen : pLife->m_u32Flags & ~IKLife::FlagFrozen;
}

// The lives of the group's hooks; a life's OnFreeze or OnThaw may change
// the group or let it go. False when the group went meanwhile.
[[nodiscard]] bool ClueFreezeHooks(IKBaseGroup& a_rGroup, bool a_bFreeze)
{
    return a_rGroup.WalkHooks([a_bFreeze](IKHook& a_rHook) { ClueFreezeLife(&a_rHook, a_bFreeze); });
}

void ClueFreezeLevel(bool a_bFreeze)
{
    CKTorvikGameManager* pManager = ClueManager();
    auto* pRoot = pManager ? dynamic_cast<IKBaseGroup*>(pManager->GetLevelObject(0)) : nullptr;
    ClueRecord(a_bFreeze ? "Level.Freeze" : "Level.Thaw");
    if (pRoot)
    {
        pRoot->m_u32Flags = a_bFreeze ? pRoot->m_u32Flags | 0x4u : pRoot->m_u32Flags & ~0x4u;
        // The step count bounds the walk, so a child list that loops back on itself cannot hang
        // the game.
        std::uint32_t uSteps = 0;
        for (IKBaseGroup* pChild = pRoot->m_pFirstChild; pChild && uSteps < KMaxFrameworkList;
             pChild = pChild->m_pNextGroup, ++uSteps)
            if (pChild->IsKindOf(CKGrpSquad::ClassWord))
                {
                auto* pSquad = static_cast<CKGrpSquad*>(pChild);
                pSquad->m_u16SquadFlags = a_bFreeze ? std::uint16_t(pSquad->m_u16SquadFlags | CKGrpSquad::FlagFrozen)
                                                    : std::uint16_t(pSquad->m_u16SquadFlags & ~CKGrpSquad::FlagFrozen);
            }
        // A child group that went is passed over by the child walk; nothing
        // of the root is read after these walks.
        if (ClueFreezeHooks(*pRoot, a_bFreeze))
            (void)pRoot->WalkChildren(
                [a_bFreeze](IKBaseGroup& a_rChild) { (void)ClueFreezeHooks(a_rChild, a_bFreeze); });
    }
    if (const auto* pTrio = dynamic_cast<const CKGrpTrio*>(KMecaHeroesGroup()))
        if (auto* pHeld = dynamic_cast<IKHook*>(pTrio->GetHeldObject()); pHeld && pHeld->GetClassId() == CKHkTorch::ClassId)
            ClueFreezeLife(pHeld, a_bFreeze);
    if (CKGrpBonus* pBonuses = KGetBonusGroup())
    {
        std::uint32_t uSteps = 0;
        for (IKBaseGroup* pChild = pBonuses->m_pFirstChild; pChild && uSteps < KMaxFrameworkList;
             pChild = pChild->m_pNextGroup, ++uSteps)
            if (pChild->IsKindOf(CKGrpBonusPool::ClassWord))
                pChild->m_u32Flags = a_bFreeze ? pChild->m_u32Flags | CKGrpBonusPool::FlagFrozen
                                               : pChild->m_u32Flags & ~CKGrpBonusPool::FlagFrozen;
    }
}

void ClueSetGameFlag(std::uint32_t a_uFlag, bool a_bOn)
{
    if (CKTorvikGameManager* pManager = ClueManager())
        pManager->SetGameFlag(a_uFlag, a_bOn);
}

// Coins: the player's money, never above 9,999,999.
void ClueAddCoins(std::uint32_t a_uAmount)
{
    // The sum is made in 64 bits so that it cannot wrap before the cap applies: 10 + 4,294,967,295
    // would come out as 9 in 32 bits. With 9,999,990 held, adding 100 leaves 9,999,999.
    if (CKTorvikPlayer* pPlayer = CluePlayer())
        pPlayer->m_uMoney = std::uint32_t(std::min<std::uint64_t>(std::uint64_t(pPlayer->m_uMoney) + a_uAmount, s_uClueMaxCoins));
}

// Moves the coins picked up during a quest into the player's money and copies the total to the
// level's money.
void ClueBankPending()
{
    CKTorvikGameManager* pManager = ClueManager();
    CKTorvikPlayer* pPlayer = CluePlayer();
    if (!pManager || !pPlayer)
        return;
    if (pPlayer->m_uMoney < s_uClueMaxCoins)
    {
        ClueAddCoins(pManager->m_u32PendingCoins);
        if (pPlayer->m_uMoney > 99998)
            ClueRecord("Achievement.Coins");
        pManager->m_u32LevelMoney = pPlayer->m_uMoney;
    }
    // Cleared even when the money was already at the cap. RefreshQuest adds the pending coins to
    // the counter, so coins left here after banking would be counted twice.
    pManager->m_u32PendingCoins = 0;
}

std::uint32_t ClueCoinCounter()
{
    const CKTorvikPlayer* pPlayer = CluePlayer();
    return pPlayer ? pPlayer->m_uMoney : 0;
}

// Readers and writers of the record's fields in one order.
struct ClueReader
{
    IKFile* m_pFile;
    // Once a read fails this stays false and the later reads are skipped, so a long chain needs
    // just one check at its end.
    bool m_bOk = true;
    template<class T>
    ClueReader& Value(T& a_rValue)
    {
        m_bOk = m_bOk && KReadValue(m_pFile, a_rValue);
        return *this;
    }
    // The height is not in the record; ResetClueMan fills it in from the place's position after
    // loading.
    ClueReader& Xz(KV3d& a_rV)
    {
        return Value(a_rV.x).Value(a_rV.z);
    }
    template<class T>
    ClueReader& Refs(T** a_ppFields, int a_iCount)
    {
        m_bOk = m_bOk && KReadRefRun(m_pFile, a_ppFields, a_iCount, KAnyKind);
        return *this;
    }
    // Reads a 16-bit count and then that many lines. If the count or the bytes it promises are not
    // there, the list ends up empty and the reader is marked as failed.
    ClueReader& Lines(std::vector<CKHkClueMan::Line>& a_rLines)
    {
        std::uint16_t uCount = 0;
        a_rLines.clear();
        // The size is checked before any memory is reserved for the lines, so a damaged count is
        // refused first. A count of 100 needs 1,300 bytes left in the record.
        if (!m_bOk || !KReadValue(m_pFile, uCount) || !KRecordHolds(m_pFile, std::int64_t(uCount) * s_iClueLineBytes))
        {
            m_bOk = false;
            a_rLines.reserve(1);
            return *this;
        }
        a_rLines.reserve(std::max<std::size_t>(uCount, 1));
        for (std::uint16_t i = 0; i < uCount && m_bOk; ++i)
        {
            CKHkClueMan::Line oLine;
            // Same order as in ClueWriter::Lines; the two must change together.
            Value(oLine.m_u8Animation).Refs(&oLine.m_pTrack, 1).Value(oLine.m_fFade).Value(oLine.m_fLineTime);
            a_rLines.push_back(oLine);
        }
        return *this;
    }
};
// Offers the same method names as ClueReader, so RecordFields compiles for either. Writes are not
// checked, so m_bOk keeps its initial true.
struct ClueWriter
{
    IKFile* m_pFile;
    bool m_bOk = true;
    template<class T>
    ClueWriter& Value(T& a_rValue)
    {
        m_pFile->WriteValues(&a_rValue, int(sizeof(T)), 1);
        return *this;
    }
    ClueWriter& Xz(KV3d& a_rV)
    {
        return Value(a_rV.x).Value(a_rV.z);
    }
    template<class T>
    ClueWriter& Refs(T** a_ppFields, int a_iCount)
    {
        KWriteRefRun(m_pFile, a_ppFields, a_iCount);
        return *this;
    }
    ClueWriter& Lines(std::vector<CKHkClueMan::Line>& a_rLines)
    {
        // The count is stored in 16 bits, so lines past 65,535 are left out. The loop uses the
        // capped count too, which keeps the stored number and the lines that follow it in
        // agreement.
        std::uint16_t uCount = std::uint16_t(std::min<std::size_t>(a_rLines.size(), 0xFFFF));
        Value(uCount);
        for (std::uint16_t i = 0; i < uCount; ++i)
        {
            CKHkClueMan::Line& r = a_rLines[i];
            Value(r.m_u8Animation).Refs(&r.m_pTrack, 1).Value(r.m_fFade).Value(r.m_fLineTime);
        }
        return *this;
    }
};
} // namespace

CKHkClueMan::CKHkClueMan()
{
    m_vTalkLines.reserve(1);
    m_vNotYetLines.reserve(1);
    m_vSuccessLines.reserve(1);
}

// The one description of the level record, used for both reading and writing. The order of the
// calls is the layout of the data: moving, adding or dropping a field makes existing records
// unreadable, and the field types fix the widths.
template<class TIo>
bool CKHkClueMan::RecordFields(TIo& a_rIo)
{
    a_rIo.Value(m_u8Flags).Value(m_u8State).Value(m_fNearRadius).Value(m_fTalkDelay).Value(m_fWalkSpeed);
    a_rIo.Value(m_u32TalkSequence).Value(m_u32NotYetSequence).Value(m_u32SuccessSequence);
    a_rIo.Lines(m_vTalkLines).Lines(m_vNotYetLines).Lines(m_vSuccessLines);
    a_rIo.Value(m_u32Target).Value(m_u32VarCounter).Value(m_u32VarTarget).Value(m_u32VarCollected).Value(
        m_u32VarRemaining);
    a_rIo.Value(m_u16RewardEvent).Value(m_u16LineEvent).Value(m_u16ResetEvent).Value(m_u16NotYetEvent).Value(
        m_u16LeftEvent);
    a_rIo.Value(m_u8EventLine);
    for (std::uint8_t& r : m_u8RewardKind)
        a_rIo.Value(r);
    for (std::uint8_t& r : m_u8RewardAmount)
        a_rIo.Value(r);
    a_rIo.Refs(m_pBeaconHooks, 6).Value(m_u8RewardLine).Refs(&m_pPicture, 1).Refs(&m_pText, 1);
    // The position is stored whole, the direction and the walk target as x and z.
    for (Place& rPlace : m_aPlaces)
        a_rIo.Value(rPlace.m_v3Position.x).Value(rPlace.m_v3Position.y).Value(rPlace.m_v3Position.z)
            .Xz(rPlace.m_v3Direction).Xz(rPlace.m_v3WalkTarget);
    // The stand points are grouped by letter and not by place: A of both places, then B of both.
    a_rIo.Xz(m_aPlaces[0].m_v3StandA).Xz(m_aPlaces[1].m_v3StandA).Xz(m_aPlaces[0].m_v3StandB).Xz(
        m_aPlaces[1].m_v3StandB);
    a_rIo.Value(m_fTalkRadius).Value(m_v3TalkCentre.x).Value(m_v3TalkCentre.y).Value(m_v3TalkCentre.z).Value(
        m_u32FinalWord);
    return a_rIo.m_bOk;
}

// A level record restores all the fields, a checkpoint just the done bit. Other kinds read
// nothing, yet the reset below still runs for them, as it does after a failed read.
int CKHkClueMan::Load(IKFile* a_pFile, int a_iKind)
{
    int iResult = 1;
    if (a_iKind == KSaveLevel)
    {
        ClueReader oReader{a_pFile};
        // The base class data comes first in the record, and the fields are not tried when it
        // fails.
        iResult = IKHkMeca::Load(a_pFile, a_iKind) && RecordFields(oReader) ? 1 : 0;
    }
    else if (a_iKind == KSaveCheckpoint && ((m_u8Flags & AQuest) || (m_u8State & BLeaves)))
    {
        // The byte exists just for clue men that pass the condition above. Save tests the same
        // condition; if the two differed, everything read after this byte would be shifted.
        std::uint8_t uDone = 0;
        if (!KReadValue(a_pFile, uDone))
            iResult = 0;
        else
            m_u8State = std::uint8_t((m_u8State & ~(BDone | BGone)) | ((uDone & BDone) ? (BDone | BGone) : 0));
    }
    // Has to follow the reading, since it takes BGone from the loaded BDone, and the missing
    // heights and the delay from the loaded fields.
    ResetClueMan();
    // ResetClueMan leaves the panel bits alone, so they are dropped here; otherwise Update would
    // go on moving a panel from before the load.
    m_u8Flags &= std::uint8_t(~APanelMoving);
    m_u8State &= std::uint8_t(~BPanelIn);
    return iResult;
}

int CKHkClueMan::Save(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind == KSaveLevel)
    {
        ClueWriter oWriter{a_pFile};
        RecordFields(oWriter);
    }
    else if (a_iKind == KSaveCheckpoint && ((m_u8Flags & AQuest) || (m_u8State & BLeaves)))
    {
        // Just the done bit is kept. A conversation under way is not saved and starts afresh after
        // loading.
        const std::uint8_t uDone = m_u8State & BDone;
        a_pFile->WriteValues(&uDone, 1, 1);
    }
    return 1;
}

int CKHkClueMan::DeclareSave(int a_iKind)
{
    // Progress and options are declared as well, though Save writes nothing for them; a Load of
    // those kinds still resets the clue man.
    if (a_iKind == KSaveLevel || a_iKind == KSaveCheckpoint || a_iKind == KSaveProgress || a_iKind == KSaveOptions)
        KRegisterForSave(this);
    return 1;
}

// Activities other than NotYet and Success, Idle and WalkAway included, fall back to the talk
// lines.
const std::vector<CKHkClueMan::Line>& CKHkClueMan::LinesOf(std::uint8_t a_u8Activity) const
{
    return a_u8Activity == NotYet ? m_vNotYetLines : a_u8Activity == Success ? m_vSuccessLines : m_vTalkLines;
}

// The owner of the shared model, its collision volume, its shadow and the panel measures. It is
// null without the group or when entry 0 has another type, and the callers carry on without it.
CKGrpMecaCpntTorvik* CKHkClueMan::HeroComponent() const
{
    CKGrpMeca* pGroup = KMecaGroup();
    return pGroup ? dynamic_cast<CKGrpMecaCpntTorvik*>(pGroup->m_apCpnt[0]) : nullptr;
}

// Place 0 serves until the first meeting is over, place 1 after it. Just a quest giver's walk away
// clears AFirstMeeting, so the others stay with place 0.
const CKHkClueMan::Place& CKHkClueMan::CurrentPlace() const
{
    return m_aPlaces[(m_u8Flags & AFirstMeeting) ? 0 : 1];
}

// There is no owner field: a model that is visible while this clue man does not hold it is taken
// to be in use elsewhere. This works because ReleaseModel hides the node; a holder that let go
// without hiding it would lock out the rest.
bool CKHkClueMan::ModelShownByAnother() const
{
    const CKGrpMecaCpntTorvik* pHero = HeroComponent();
    const CSGLeaf* pModel = pHero ? pHero->m_pNode : nullptr;
    return !m_bHoldsModel && pModel && (pModel->m_uFlags & CSGLeaf::FlagHidden) == 0;
}

KV3d CKHkClueMan::ModelPosition() const
{
    // The model is placed through its own frame: read it back from there
    // (the world matrix follows only when the scene is next traversed).
    const CKGrpMecaCpntTorvik* pHero = HeroComponent();
    const GfxMatrix* pFrame = KMecaNodeMatrix(pHero ? dynamic_cast<CSGMovable*>(pHero->m_pNode) : nullptr);
    return pFrame ? KV3d{pFrame->m_vPos.x, pFrame->m_vPos.y, pFrame->m_vPos.z} : KV3d{};
}

// Returns the contact point, or the given point with a straight up normal when no ground is found.
// It also leaves its result in m_u8ProbeState and m_oGround, which ClaimModel reads right after
// the call. a_pNormal must not be null.
KV3d CKHkClueMan::ProbeModelGround(const KV3d& a_rAt, KV3d* a_pNormal)
{
    CSGroundThresholds oThresholds;
    oThresholds.m_fTolerance1 = m_afProbe[0];
    oThresholds.m_fTolerance2 = m_afProbe[1];
    m_u8ProbeState = std::uint8_t(KProbeMecaGround(nullptr, oThresholds, m_oGround, a_rAt));
    const bool bHit = m_u8ProbeState == CSGroundContact::OnSurface || m_u8ProbeState == CSGroundContact::Below;
    *a_pNormal = bHit ? m_oGround.m_vNormal : KV3d{0.0f, 1.0f, 0.0f};
    return bHit ? KMecaContactPoint(m_oGround) : a_rAt;
}

// Without ground under the point, the model goes to the position exactly as given.
void CKHkClueMan::PlaceOnGround(const KV3d& a_rPosition, const KV3d& a_rDirection)
{
    KV3d vNormal;
    const KV3d vPoint = ProbeModelGround(a_rPosition, &vNormal);
    PlaceModel(vPoint, a_rDirection, vNormal);
}

// Writes position and heading straight into the model's frame. The model stays upright whatever
// the normal is; the normal is just passed on to the component along with the position.
void CKHkClueMan::PlaceModel(const KV3d& a_rPosition, const KV3d& a_rDirection, const KV3d& a_rNormal)
{
    CKGrpMecaCpntTorvik* pHero = HeroComponent();
    auto* pModel = pHero ? dynamic_cast<CSGMovable*>(pHero->m_pNode) : nullptr;
    if (GfxMatrix* pFrame = KMecaNodeMatrix(pModel))
    {
        pFrame->m_vPos = {a_rPosition.x, a_rPosition.y, a_rPosition.z};
        // Just x and z count for the heading, and a zero direction keeps the present one. A
        // direction of (3, 0, 4) has length 5, giving the forward axis (0.6, 0, 0.8) and the right
        // axis (0.8, 0, -0.6), which are perpendicular.
        const float fLength = std::sqrt(a_rDirection.x * a_rDirection.x + a_rDirection.z * a_rDirection.z);
        if (fLength > 0.0f)
        {
            const float fX = a_rDirection.x / fLength, fZ = a_rDirection.z / fLength;
            pFrame->m_vAt = {fX, 0.0f, fZ};
            pFrame->m_vRight = {fZ, 0.0f, -fX};
            pFrame->m_vUp = {0.0f, 1.0f, 0.0f};
        }
        // Reported after the frame is fully written, so that the scene picks up the finished
        // values.
        KMecaNodeChanged(pModel);
    }
    if (pHero)
    {
        pHero->m_v3ClueModelPosition = a_rPosition;
        pHero->m_v3ClueModelNormal = a_rNormal;
    }
}

// Takes the shared model: places it, shows it and switches on its collision and shadow.
// ReleaseModel undoes this, and Update calls here just when ModelShownByAnother has said no.
void CKHkClueMan::ClaimModel()
{
    CKGrpMecaCpntTorvik* pHero = HeroComponent();
    if (!pHero)
        return;
    // Must be set along with showing the node, or ModelShownByAnother would take this clue man's
    // own model for someone else's.
    m_bHoldsModel = true;
    m_pNode = pHero->m_pNode;
    // The byte sits with the model and not with the clue man, so ApplyAnimation compares against
    // what was last started on the shared model.
    m_pPlayingAnimation = &pHero->m_u8CluePlaying;
    const bool bGone = (m_u8State & BGone) != 0;
    const Place& rPlace = (IsQuestGiver() && !(m_u8Flags & AFirstMeeting)) ? m_aPlaces[1] : m_aPlaces[0];
    PlaceModel(bGone ? KV3d{} : rPlace.m_v3Position, rPlace.m_v3Direction);
    KMecaShowNode(dynamic_cast<CSGMovable*>(pHero->m_pNode), true);
    if (auto* pModel = dynamic_cast<CAnimatedNode*>(pHero->m_pNode))
        if (auto* pAnimations = dynamic_cast<CAnimationDictionary*>(pHero->m_pNodeAnims))
            pModel->SetAnimation(pAnimations->GetPair(0), 0.0f);
    pHero->m_bClueCollision = true;
    KMecaSwitchVolume(dynamic_cast<IKBoundingVolume*>(pHero->m_pNodeCollision), true);
    pHero->m_bClueShadow = true;
    pHero->AddShadow();
    // The shadow lies on the ground under the model (0.1 below it without
    // one).
    KV3d vNormal;
    // Read back after PlaceModel, so the shadow lies under the place the model has just been
    // given.
    const KV3d vModel = ModelPosition();
    const KV3d vGround = ProbeModelGround(vModel, &vNormal);
    const bool bHit = m_u8ProbeState == CSGroundContact::OnSurface || m_u8ProbeState == CSGroundContact::Below;
    KSShadowRequest& rShadow = pHero->m_oShadowPoint;
    rShadow.m_afGroundPoint[0] = vGround.x;
    rShadow.m_afGroundPoint[1] = vGround.y;
    rShadow.m_afGroundPoint[2] = vGround.z;
    rShadow.m_afGroundNormal[0] = vNormal.x;
    rShadow.m_afGroundNormal[1] = vNormal.y;
    rShadow.m_afGroundNormal[2] = vNormal.z;
    rShadow.m_fHeight = bHit ? m_oGround.m_fDistance : 0.1f;
}

// Gives the model back hidden, without collision or shadow, which is what lets another clue man
// claim it.
void CKHkClueMan::ReleaseModel()
{
    CKGrpMecaCpntTorvik* pHero = HeroComponent();
    // Dropped before the component is tested, so that no pointer into it is kept even when it has
    // gone.
    m_bHoldsModel = false;
    m_pNode = nullptr;
    m_pPlayingAnimation = nullptr;
    if (!pHero)
        return;
    KMecaShowNode(dynamic_cast<CSGMovable*>(pHero->m_pNode), false);
    pHero->m_bClueCollision = false;
    KMecaSwitchVolume(dynamic_cast<IKBoundingVolume*>(pHero->m_pNodeCollision), false);
    pHero->m_bClueShadow = false;
    pHero->RemoveShadow();
}

// Puts the meeting back to its start. The panel bits, BDone and the loaded settings are kept, so
// callers that also want the panel stopped clear those bits themselves.
void CKHkClueMan::ResetClueMan()
{
    m_u8Flags = std::uint8_t((m_u8Flags & ~(ADialogue | ARefresh)) | AFirstMeeting);
    m_u8State = std::uint8_t(m_u8State & ~(BConditionMet | BLineEventDue | BGone | BTurned));
    // A clue man who has finished stays gone through a reset.
    if (m_u8State & BDone)
        m_u8State |= BGone;
    m_fDelayLeft = m_fTalkDelay;
    m_u8Activity = Talk;
    m_u8Animation = 0;
    m_fDisplay = 0.0f;
    m_fLineTime = 0.0f;
    // Matches no real index, so the first line of the next sequence counts as a new one in
    // RunDialogue.
    m_u32Line = NoLine;
    m_pMusicSaved = m_pMusicSet = nullptr;
    // While the model is held this clears the shared byte too, so a reset that should do so has to
    // come before ReleaseModel, which drops the pointer.
    if (m_pPlayingAnimation)
        *m_pPlayingAnimation = 0;
    m_u8OwnPlaying = 0;
    if (CKTorvikGameManager* pManager = ClueManager())
    {
        // The coin quest flag and the pending coins live in the game manager, so resetting one
        // clue man clears them for the whole level.
        pManager->SetGameFlag(CKTorvikGameManager::FlagCoinQuest, false);
        pManager->m_u32PendingCoins = 0;
    }
    m_fWalked = 0.0f;
    m_afProbe[0] = 0.5f;
    m_afProbe[1] = 1.0f;
    m_u8ProbeState = CSGroundContact::NoGround;
    m_oGround = CSGroundContact{};
    m_v3Turn = {};
    m_u32Collected = m_u32Remaining = 0;
    for (Place& rPlace : m_aPlaces)
    {
        // These heights are not stored; all three points take the height of the place they belong
        // to.
        rPlace.m_v3WalkTarget.y = rPlace.m_v3StandA.y = rPlace.m_v3StandB.y = rPlace.m_v3Position.y;
        rPlace.m_v3Direction.y = 0.0f;
    }
    m_v3PreviousPosition = m_aPlaces[0].m_v3Position;
    m_u32RunWord = m_u32FinalWord;
}

// Gives the heroes the two stand points and, for each, the unit direction towards the clue man.
// With stand A at (0, 0, 0) and the place at (3, 0, 4), m_v3FromA is (0.6, 0, 0.8).
CKHkClueMan::TalkRecord CKHkClueMan::MakeTalkRecord() const
{
    const Place& rPlace = CurrentPlace();
    TalkRecord oRecord;
    oRecord.m_pClueMan = const_cast<CKHkClueMan*>(this);
    oRecord.m_v3StandA = rPlace.m_v3StandA;
    oRecord.m_v3StandB = rPlace.m_v3StandB;
    oRecord.m_v3FromA = ClueUnit(rPlace.m_v3StandA, rPlace.m_v3Position);
    oRecord.m_v3FromB = ClueUnit(rPlace.m_v3StandB, rPlace.m_v3Position);
    return oRecord;
}

// The record lives on the stack and is gone when the call returns, so a receiver must not keep its
// address.
void CKHkClueMan::SendToHeroes(int a_iMessage, bool a_bWithRecord)
{
    TalkRecord oRecord = MakeTalkRecord();
    if (IKGrpLeader* pHeroes = KMecaHeroesGroup())
        pHeroes->OnMessage(a_iMessage, a_bWithRecord ? &oRecord : nullptr);
}

void CKHkClueMan::ClearBeaconSets()
{
    for (IKBaseClass* pHook : m_pBeaconHooks)
        if (pHook)
            ClueRecord("Beacons.ClearSet");
}

// Recomputes the quest's progress and publishes it to the interface variables. ChooseDialogue
// decides on these fields, so they have to be fresh before a dialogue is picked.
void CKHkClueMan::RefreshQuest(bool a_bReadTarget)
{
    m_u32Line = NoLine;
    if (a_bReadTarget)
        m_u32Target = std::uint32_t(KGetInterfaceVariable(m_u32VarTarget));
    const CKTorvikGameManager* pManager = ClueManager();
    const std::uint32_t uPending = pManager ? pManager->m_u32PendingCoins : 0;
    // The starting level for the count. ARefresh stays set during the delay before the talk, so it
    // is taken again on each of those frames; the collected number then equals the pending coins.
    if (m_u8Activity == Talk && (m_u8Flags & ARefresh))
        m_u32CounterAtStart = ClueCoinCounter();
    m_u32Counter = ClueCoinCounter();
    // Both subtractions stop at 0 since the numbers are unsigned. With a start of 200, money of
    // 200, 30 coins pending and a target of 50, 30 are collected and 20 remain. If the money fell
    // to 150, 180 would be below the start and count as 0.
    m_u32Collected = m_u32Counter + uPending >= m_u32CounterAtStart ? m_u32Counter + uPending - m_u32CounterAtStart : 0;
    m_u32Remaining = m_u32Target > m_u32Collected ? m_u32Target - m_u32Collected : 0;
    KSetInterfaceVariable(m_u32VarCounter, std::int32_t(m_u32Counter));
    KSetInterfaceVariable(m_u32VarCollected, std::int32_t(m_u32Collected));
    KSetInterfaceVariable(m_u32VarRemaining, std::int32_t(m_u32Remaining));
}

// Adds the two nodes to the main 2D scene or takes them out. Being listed and being visible are
// separate, so opening and closing the panel also call ShowPanel.
void CKHkClueMan::ListPanel(bool a_bIn)
{
    const CManager2d* pManager = KGetManager2d();
    CScene2d* pList = pManager ? pManager->GetMainScene() : nullptr;
    if (!pList)
        return;
    for (IKNode2d* pNode : {m_pPicture, m_pText})
        if (pNode && a_bIn)
            pList->AppendNode2d(pNode);
        else if (pNode)
            pList->RemoveNode2d(pNode);
}

float CKHkClueMan::PanelSize() const
{
    const CKGrpMecaCpntTorvik* pHero = HeroComponent();
    return pHero ? (IsQuestGiver() ? pHero->m_fNodeA : pHero->m_fNodeB) : 0.0f;
}

void CKHkClueMan::ShowPanel(bool a_bShow)
{
    if (a_bShow)
    {
        CKHkInterfaceBase::ShowNode(m_pPicture);
        CKHkInterfaceBase::ShowNode(m_pText);
    }
    else
    {
        CKHkInterfaceBase::HideNode(m_pPicture);
        CKHkInterfaceBase::HideNode(m_pText);
    }
}

void CKHkClueMan::ApplyAnimation()
{
    // Without the model the clue man's own byte stands in, so the comparison below works either
    // way.
    std::uint8_t& rPlaying = m_pPlayingAnimation ? *m_pPlayingAnimation : m_u8OwnPlaying;
    CKGrpMecaCpntTorvik* pHero = HeroComponent();
    auto* pModel = pHero ? dynamic_cast<CAnimatedNode*>(pHero->m_pNode) : nullptr;
    if (m_u8Animation == rPlaying)
    {
        // The time is advanced just while the animation stays the same; on the frame of a change
        // the new one starts with a blend instead.
        if (pModel)
            pModel->m_fAnimationTime += m_fFrameTime;
        return;
    }
    if (pModel)
        if (auto* pAnimations = dynamic_cast<CAnimationDictionary*>(pHero->m_pNodeAnims))
            pModel->SetAnimationBlended(pAnimations->GetPair(m_u8Animation), 1, 0.0f, 0.2f);
    rPlaying = m_u8Animation;
}

// Takes the panel one frame further in or out, by sliding or by fading. Update calls it for as
// long as APanelMoving is set, and it clears that flag itself on arrival.
void CKHkClueMan::MovePanel()
{
    const CKGrpMecaCpntTorvik* pHero = HeroComponent();
    const float fPanelTime = pHero && pHero->m_fNodeC > 0.0f ? pHero->m_fNodeC : 1.0f;
    const bool bSlide = (m_u8Flags & ASlide) != 0;
    const bool bIn = (m_u8State & BPanelIn) != 0;
    // The change for this frame. A fade covers 255 in the panel time: with 0.5 seconds and frames
    // of 0.1 it moves 51 at a time and needs five frames. A slide covers m_fSlide at half of it
    // per panel time, so it lasts twice as long.
    const float fRate = (bSlide ? m_fSlide / 2.0f : 255.0f) * m_fFrameTime / fPanelTime;
    const float fTarget = bSlide ? (bIn ? m_fSlide / 2.0f : -m_fSlide / 2.0f) : (bIn ? 255.0f : 0.0f);
    ClueSetGameFlag(CKTorvikGameManager::FlagCluePanel, true);
    // Limiting the step to the target makes the value land on it exactly, which the equality test
    // further down needs in order to end the movement.
    if (m_fDisplay < fTarget)
        m_fDisplay = std::min(fTarget, m_fDisplay + fRate);
    else
        m_fDisplay = std::max(fTarget, m_fDisplay - fRate);
    const std::uint32_t uAlpha = bSlide ? 255u : std::uint32_t(std::clamp(m_fDisplay, 0.0f, 255.0f));
    // Sliding, the panel's left edge is the position less half the panel
    // size of this clue man's kind: fully out at -m_fSlide/2.
    if (bSlide)
    {
        for (IKNode2d* pNode : {m_pPicture, m_pText})
            if (pNode)
            {
                // The position is read first to keep the height; just the first coordinate
                // changes.
                float afPoint[2] = {0.0f, 0.0f};
                pNode->GetPosition(&afPoint[0], &afPoint[1]);
                afPoint[0] = m_fDisplay - PanelSize() / 2.0f;
                pNode->SetPosition(afPoint);
            }
    }
    else
    {
        // Replaces the top byte and keeps the colour: 0xFF102030 with an alpha of 128 becomes
        // 0x80102030.
        CKHkInterfaceBase::SetTextColour(m_pPicture, (CKHkInterfaceBase::GetTextColour(m_pPicture) & 0x00FFFFFFu) | (uAlpha << 24));
        CKHkInterfaceBase::SetTextColour(m_pText, (CKHkInterfaceBase::GetTextColour(m_pText) & 0x00FFFFFFu) | (uAlpha << 24));
    }
    KDialogueWindowPanel((uAlpha << 24) | 0x00FFFFFFu, bSlide ? m_fDisplay : 0.0f);
    if (m_fDisplay != fTarget)
        return;
    m_u8Flags &= std::uint8_t(~APanelMoving);
    ClueSetGameFlag(CKTorvikGameManager::FlagCluePanel, false);
    // The nodes stay listed and visible until the way out is complete; removed any earlier, the
    // panel would vanish in mid movement.
    if (!bIn)
    {
        ListPanel(false);
        ShowPanel(false);
        KDialogueWindowHide();
        ClueRestoreMusic();
    }
}

// Ends the panel at once, without sliding or fading, when the hero's health reaches 0. ADialogue
// stays set, so Update comes back here on the following frames until a reset clears it or the
// health returns.
void CKHkClueMan::CutDialogue()
{
    m_fDisplay = (m_u8Flags & ASlide) ? -m_fSlide / 2.0f : 0.0f;
    m_u8Flags &= std::uint8_t(~APanelMoving);
    ClueSetGameFlag(CKTorvikGameManager::FlagCluePanel, false);
    ListPanel(false);
    ShowPanel(false);
    KDialogueWindowHide();
    ClueRestoreMusic();
    ClueRecord("Music.GameFlag(1)");
    // The sequence starts after the delay has run out, so before that there is none of this clue
    // man's to stop.
    if ((m_u8Flags & ADialogue) && m_fDelayLeft <= 0.0f)
        if (CKSrvDovizivo* pSequences = KGetSequenceService())
            pSequences->StopSequence();
    ClueFreezeLevel(false);
}

// A null line changes nothing. A line without a track, or with the track already set, leaves the
// music alone, so it is not started again at each line.
void CKHkClueMan::ApplyLine(const Line* a_pLine)
{
    if (!a_pLine)
        return;
    m_fLineTime = a_pLine->m_fLineTime;
    if (a_pLine->m_pTrack && a_pLine->m_pTrack != m_pMusicSet)
    {
        m_pMusicSet = a_pLine->m_pTrack;
        ClueRecord("Music.Track");
    }
}

// Tries the three reward slots in order and stops at the first one that applies. If none does, the
// player gets the third amount in coins.
void CKHkClueMan::GiveReward()
{
    CKTorvikGameManager* pManager = ClueManager();
    CKTorvikPlayer* pPlayer = CluePlayer();
    for (int i = 0; i < 3; ++i)
    {
        const std::uint8_t uAmount = m_u8RewardAmount[i];
        switch (m_u8RewardKind[i])
        {
        case 0:
            // 30 is the health of six full hearts at 5 each, so at that value the slot is passed
            // over.
            if (pPlayer && pPlayer->m_u8Health < 30)
            {
                if (pPlayer->m_u8Health != 0)
                    pPlayer->m_u8Health = std::uint8_t(std::min<int>(pPlayer->m_u8Health + uAmount, 5 * pPlayer->m_u8Hearts));
                return;
            }
            break;
        case 1:
            if (pPlayer && pPlayer->m_u8Hearts < 6)
            {
                // Each new heart also fills the health. From 4 hearts an amount of 3 stops at 6
                // hearts and 30 health.
                for (int n = 0; n < uAmount && pPlayer->m_u8Hearts < 6; ++n)
                {
                    ++pPlayer->m_u8Hearts;
                    pPlayer->m_u8Health = std::uint8_t(5 * pPlayer->m_u8Hearts);
                }
                return;
            }
            break;
        case 2:
            // An event can be raised whatever the player has, so slots after this one are not
            // reached.
            KSetEventFlag(m_u16RewardEvent);
            return;
        case 3:
            if (ClueCoinCounter() < s_uClueMaxCoins)
            {
                ClueAddCoins(uAmount);
                return;
            }
            break;
        default:
            break;
        }
    }
    (void)pManager;
    // Uses the third amount whatever kind that slot has, and gives nothing once the money is at
    // its cap.
    if (ClueCoinCounter() < s_uClueMaxCoins)
        ClueAddCoins(m_u8RewardAmount[2]);
}

// Ends a meeting: sends the panel out, thaws the level, raises the events still due and frees the
// heroes. The closing panel goes on moving in later frames, as Update handles it before anything
// else.
void CKHkClueMan::CloseDialogue()
{
    m_u8Flags = std::uint8_t((m_u8Flags & ~ADialogue) | APanelMoving);
    m_u8State &= std::uint8_t(~BPanelIn);
    ClueRecord("Music.GameFlag(1)");
    ClueFreezeLevel(false);
    // Set in RunDialogue when the event line lies beyond the end of the sequence; raising the
    // event here means it still comes.
    if (m_u8State & BLineEventDue)
    {
        KSetEventFlag(m_u16LineEvent);
        m_u8State &= std::uint8_t(~BLineEventDue);
    }
    // Looks at the activity saved when the dialogue began, because m_u8Activity has already been
    // changed by the time this runs.
    if (m_u8LastActivity == NotYet)
    {
        KSetEventFlag(m_u16NotYetEvent);
        if (m_u8State & BCoinQuest)
        {
            if ((m_u8Flags & ADropPending))
                if (CKTorvikGameManager* pManager = ClueManager())
                    pManager->m_u32PendingCoins = 0;
            if (m_u8Flags & AClearBeacons)
                ClearBeaconSets();
        }
    }
    // Wound up again for the next meeting, which would otherwise start without its pause.
    m_fDelayLeft = m_fTalkDelay;
    if (m_pMusicSet != m_pMusicSaved)
        ClueRecord("Music.Track(saved,1)");
    // Sent last, so that the heroes hear of the end when the flags are already settled and the
    // level is thawed.
    SendToHeroes(MessageDialogueOver, false);
}

// Used both to prepare the first line when the panel opens and to start the sequence, so the two
// agree as long as the progress has not changed between them. With a target of 50, 49 collected
// gives NotYet and 50 gives Success.
std::uint8_t CKHkClueMan::ChooseDialogue() const
{
    if (!IsQuestGiver() || (m_u8Flags & AFirstMeeting))
        return Talk;
    if (m_u8State & BCoinQuest)
        return m_u32Collected < m_u32Target ? NotYet : Success;
    return (m_u8State & BConditionMet) ? Success : NotYet;
}

// Called each frame once the delay is over. It starts the sequence, follows its lines, then either
// closes or switches to WalkAway and walks until the goal is reached. It returns early from each
// stage, and m_u8Activity remembers where to go on.
void CKHkClueMan::RunDialogue()
{
    CKSrvDovizivo* pSequences = KGetSequenceService();
    // 1. The dialogue of this meeting.
    if (m_u8Flags & ARefresh)
    {
        m_u8Activity = ChooseDialogue();
        if (m_u8Activity == Success && IsQuestGiver() && (m_u8State & BCoinQuest))
        {
            // Done before the sequence starts, so that the money already holds the quest's coins
            // when a reward is added to it.
            ClueBankPending();
            ClueSetGameFlag(CKTorvikGameManager::FlagCoinQuest, false);
        }
        m_u8LastActivity = m_u8Activity;
        const std::uint32_t uSequence = m_u8Activity == NotYet   ? m_u32NotYetSequence
                                        : m_u8Activity == Success ? m_u32SuccessSequence
                                                                  : m_u32TalkSequence;
        // Capped so that a large unsigned number cannot turn negative in the conversion to int.
        if (pSequences)
            pSequences->StartSequence(int(std::min<std::uint32_t>(uSequence, 0x7FFFFFFF)));
        // Without this the sequence would be started again on every frame.
        m_u8Flags &= std::uint8_t(~ARefresh);
    }
    // 2. The lines while the sequence runs.
    const CKZadude* pCurrent = pSequences ? pSequences->GetCurrent() : nullptr;
    // A missing sequence and a negative line both count as finished, so without the service the
    // dialogue goes straight on to its end.
    if (pCurrent && pCurrent->m_i32CurrentLine >= 0)
    {
        const std::uint32_t uIndex = std::uint32_t(pCurrent->m_i32CurrentLine);
        const std::vector<Line>& rLines = LinesOf(m_u8Activity);
        // A line past the table has no entry: it shows with animation 8 and
        // the music as it is.
        const Line* pLine = uIndex < rLines.size() ? &rLines[uIndex] : nullptr;
        // The work below is done once per line; otherwise events and rewards would repeat for
        // every frame the line is up.
        if (uIndex != m_u32Line)
        {
            m_u32Line = uIndex;
            m_fLineTime = pLine ? pLine->m_fLineTime : 0.0f;
            // An event line the sequence never reaches raises its event when
            // the dialogue closes.
            if (m_u8Activity == Talk && uIndex == m_u8EventLine)
                KSetEventFlag(m_u16LineEvent);
            if (m_u8Activity == Talk && m_u8EventLine >= pCurrent->GetLineCount())
                m_u8State |= BLineEventDue;
            if (m_u8Activity == Success && uIndex == m_u8RewardLine)
                GiveReward();
            ApplyLine(pLine);
        }
        // The line's own animation plays until its time runs out, then 8 takes over. A time of -1
        // is not counted down by Update, so that animation lasts as long as the line.
        m_u8Animation = pLine && m_fLineTime != 0.0f ? pLine->m_u8Animation : 8;
        return;
    }
    // 3. The sequence is over.
    const bool bLeaves = (IsQuestGiver() && (m_u8Activity == Talk || m_u8Activity == Success))
                         || (!IsQuestGiver() && (m_u8State & BLeaves));
    // Reached once per talk: the activity changes right after this, so the flag is not raised
    // again during the walk.
    if (m_u8Activity == Talk && IsQuestGiver() && (m_u8State & BCoinQuest))
        ClueSetGameFlag(CKTorvikGameManager::FlagCoinQuest, true);
    // A quest giver leaves after Talk and Success but stays after NotYet; the others leave when
    // BLeaves is set.
    if (m_u8Activity != WalkAway && bLeaves)
    {
        m_u8Activity = WalkAway;
        m_fWalked = 0.0f;
        m_v3PreviousPosition = ModelPosition();
    }
    if (m_u8Activity != WalkAway)
    {
        m_u8Activity = Talk;
        CloseDialogue();
        return;
    }
    // 4. Walking away.
    const KV3d& rGoal = CurrentPlace().m_v3WalkTarget;
    const KV3d vModel = ModelPosition();
    // The goal was passed when its offset changed sign, or became zero, on both axes. With the
    // goal at x = 10, a move from 9.9 to 10.3 gives -0.1 * 0.3, which is negative. The test on
    // m_fWalked leaves out the first frame, where both positions are the same.
    const bool bCrossed = (m_v3PreviousPosition.x - rGoal.x) * (vModel.x - rGoal.x) <= 0.0f
                          && (m_v3PreviousPosition.z - rGoal.z) * (vModel.z - rGoal.z) <= 0.0f && m_fWalked > 0.0f;
    // m_fWalked counts seconds, not distance, so WalkAwayLimit ends the walk even for a model that
    // cannot reach its goal.
    if (!bCrossed && !ClueWithin(vModel, rGoal, 0.2f, false) && m_fWalked < WalkAwayLimit)
    {
        m_v3PreviousPosition = vModel;
        WalkStep(rGoal);
        return;
    }
    // After the first meeting the quest giver moves to place 1 and becomes ready to talk again.
    // The release below hides the model, and the next frame with the hero in the zone claims it at
    // the new place.
    if (IsQuestGiver() && (m_u8Flags & AFirstMeeting))
    {
        PlaceOnGround(m_aPlaces[1].m_v3Position, m_aPlaces[1].m_v3Direction);
        m_u8Flags &= std::uint8_t(~AFirstMeeting);
        m_u8Activity = Talk;
    }
    else
    {
        if (CKGrpMecaCpntTorvik* pHero = HeroComponent())
        {
            KMecaShowNode(dynamic_cast<CSGMovable*>(pHero->m_pNode), false);
            pHero->m_bClueCollision = false;
            KMecaSwitchVolume(dynamic_cast<IKBoundingVolume*>(pHero->m_pNodeCollision), false);
        }
        m_u8Activity = Idle;
        if (IsQuestGiver())
        {
            ClueSetGameFlag(CKTorvikGameManager::FlagCoinQuest, false);
            KSetEventFlag(m_u16LeftEvent);
        }
        // BDone is the bit that goes into a checkpoint and BGone is the one that stops Update, so
        // both are needed for him to stay away.
        m_u8State |= BDone | BGone;
    }
    ReleaseModel();
    CloseDialogue();
}

// First turns on the spot until BTurned is set, then walks in a straight line and follows the
// ground.
void CKHkClueMan::WalkStep(const KV3d& a_rGoal)
{
    const KV3d vModel = ModelPosition();
    KV3d vD{a_rGoal.x - vModel.x, 0.0f, a_rGoal.z - vModel.z};
    const float fLength = std::sqrt(vD.x * vD.x + vD.z * vD.z);
    // So close to the goal the model is simply put on it, which also avoids dividing by a length
    // near zero.
    if (fLength < 0.1f)
    {
        PlaceModel({a_rGoal.x, vModel.y, a_rGoal.z}, m_v3Turn);
        m_u8Animation = 0;
        m_fWalked += m_fFrameTime;
        return;
    }
    const KV3d vUnit{vD.x / fLength, 0.0f, vD.z / fLength};
    if (!(m_u8State & BTurned))
    {
        // Each component may change by at most the frame time, and the result is made unit length
        // again. Turning from (0, 0, 1) towards (1, 0, 0) with a step of 0.1 gives (0.1, 0, 0.9),
        // which becomes about (0.11, 0, 0.99).
        const float fStep = m_fFrameTime;
        m_v3Turn.x += std::clamp(vUnit.x - m_v3Turn.x, -fStep, fStep);
        m_v3Turn.z += std::clamp(vUnit.z - m_v3Turn.z, -fStep, fStep);
        m_v3Turn.y = 0.0f;
        const float fTurn = std::sqrt(m_v3Turn.x * m_v3Turn.x + m_v3Turn.z * m_v3Turn.z);
        // Turning to the opposite side can pass through a zero vector, which must not be divided.
        if (fTurn > 0.0f)
            m_v3Turn = {m_v3Turn.x / fTurn, 0.0f, m_v3Turn.z / fTurn};
        if (std::fabs(m_v3Turn.x - vUnit.x) <= 0.05f && std::fabs(m_v3Turn.z - vUnit.z) <= 0.05f)
            m_u8State |= BTurned;
        m_u8Animation = 8;
        PlaceModel(vModel, m_v3Turn);
    }
    else
    {
        // Not further than what is left: at speed 2 and a frame of 0.1 the step is 0.2, but with
        // 0.15 to go it is 0.15.
        const float fStep = std::min(m_fWalkSpeed * m_fFrameTime, fLength);
        PlaceOnGround({vModel.x + vUnit.x * fStep, vModel.y, vModel.z + vUnit.z * fStep}, m_v3Turn);
    }
    m_fWalked += m_fFrameTime;
}

// The order of the early returns matters: the panel moves first, then a gone clue man, a model in
// use elsewhere and a dead hero each end the frame.
void CKHkClueMan::Update(IKTime* a_pTime)
{
    m_fFrameTime = CKHkInterfaceBase::FrameDelta(a_pTime);
    // Ahead of the test for BGone, because a clue man who has just left still has his panel to
    // close.
    if (m_u8Flags & APanelMoving)
        MovePanel();
    if (m_u8State & BGone)
        return;
    if (ModelShownByAnother())
        return;
    IKGrpLeader* pHeroes = KMecaHeroesGroup();
    IKHook* pLeader = pHeroes ? pHeroes->GetLeader() : nullptr;
    const KV3d vHero = KMecaNodePosition(pLeader ? dynamic_cast<const CSGMovable*>(pLeader->m_pNode) : nullptr);
    const CKTorvikPlayer* pPlayer = CluePlayer();
    if (pPlayer && pPlayer->m_u8Health == 0)
    {
        if ((m_u8Flags & (ADialogue | APanelMoving)) != 0)
            CutDialogue();
        else
            ClueFreezeLevel(false);
        return;
    }
    // The zone is a sphere with the height counted, while the nearer talk distance below ignores
    // height.
    const bool bInZone = ClueWithin(vHero, m_v3TalkCentre, m_fTalkRadius, true);
    if (bInZone)
    {
        if (!m_bHoldsModel)
        {
            ClaimModel();
            KSetInterfaceVariable(m_u32VarTarget, std::int32_t(m_u32Target));
        }
        if (m_u8Activity != Idle)
        {
            if (m_u8Flags & ADialogue)
            {
                if (m_fDelayLeft <= 0.0f)
                    RunDialogue();
                else
                {
                    // Progress is brought up to date during the delay, before RunDialogue chooses
                    // what to say.
                    if (m_u8Flags & ARefresh)
                        RefreshQuest(false);
                    m_u8Animation = 8;
                    m_fDelayLeft -= m_fFrameTime;
                }
            }
            else if (ClueWithin(vHero, ModelPosition(), m_fNearRadius, false))
            {
                const bool bQuestOpen = IsQuestGiver() && !(m_u8Flags & AFirstMeeting)
                                        && ((m_u8State & BCoinQuest) ? m_u32Collected < m_u32Target
                                                                     : !(m_u8State & BConditionMet));
                if (bQuestOpen)
                {
                    // Reads the target from its interface variable again, so a change made there
                    // takes effect while the quest is open.
                    RefreshQuest(true);
                    m_u8Animation = 11;
                }
                else
                    m_u8Animation = 8;
                // Offered on each frame the hero is near, but not while the panel of the last
                // meeting is still closing.
                if (!(m_u8Flags & APanelMoving))
                    SendToHeroes(MessageTalkOffer, true);
            }
            else
                m_u8Animation = 0;
            ApplyAnimation();
            // -1 means no time limit; other values stop at 0, which is the value RunDialogue tests
            // for.
            if (m_fLineTime != -1.0f)
                m_fLineTime = std::max(0.0f, m_fLineTime - m_fFrameTime);
        }
        else if (m_bHoldsModel)
        {
            m_u8Animation = 0;
            ApplyAnimation();
            RefreshQuest(false);
            // A target of 0 means there is nothing to collect; without the first test an idle clue
            // man would become active at once.
            if (m_u32Target != 0 && m_u32Collected >= m_u32Target)
                m_u8Activity = Talk;
        }
    }
    else if (m_bHoldsModel)
        ReleaseModel();
    // A coin quest reached while the hero is away makes the clue man
    // active again.
    if (!bInZone && m_u8Activity == Idle && IsQuestGiver() && (m_u8State & BCoinQuest) && m_u32Target != 0)
    {
        RefreshQuest(false);
        if (m_u32Collected >= m_u32Target)
            m_u8Activity = Talk;
    }
}

int CKHkClueMan::OnMessage(int a_iMessage, void* a_pParameter)
{
    // A gone clue man, or one whose model is in use elsewhere, answers 1 and takes no message,
    // MessageFullReset included. Handled messages answer 0.
    if ((m_u8State & BGone) || ModelShownByAnother())
        return 1;
    IKHkMeca::OnMessage(a_iMessage, a_pParameter);
    switch (a_iMessage)
    {
    case MessageGoToStand:
        m_fWalked = 0.0f;
        // From the next Update in the zone the delay runs down, and then RunDialogue picks and
        // starts the sequence.
        m_u8Flags |= ADialogue | ARefresh;
        if (CKTorvikGameManager* pManager = ClueManager())
            pManager->m_u32QuestTarget = std::uint32_t(KGetInterfaceVariable(m_u32VarTarget));
        return 0;
    case MessageShowDialogue:
    {
        m_u8Flags |= APanelMoving;
        m_u8State |= BPanelIn;
        ClueFreezeLevel(true);
        // The panel starts from its closed position, so the way in has its full length even if the
        // last way out was not finished.
        m_fDisplay = (m_u8Flags & ASlide) ? -m_fSlide / 2.0f : 0.0f;
        ListPanel(true);
        ShowPanel(true);
        KDialogueWindowBit(0, true);
        if (CKSoundManager* pSound = ClueSound())
            pSound->DuckMusic();
        if ((m_u8Flags & AQuest) && (m_u8Flags & AFirstMeeting))
            ClearBeaconSets();
        ClueRecord("Music.GameFlag(0)");
        // Saved before ApplyLine may change the track, since CloseDialogue compares the two to see
        // whether the earlier music has to come back.
        m_pMusicSaved = m_pMusicSet;
        // The first line of the dialogue this meeting will run.
        const std::vector<Line>& rLines = LinesOf(ChooseDialogue());
        ApplyLine(rLines.empty() ? nullptr : &rLines[0]);
        return 0;
    }
    case MessageActivate:
        if (m_u8Activity == Idle)
            m_u8Activity = Talk;
        return 0;
    case MessageDeactivate:
        m_u8Activity = Idle;
        return 0;
    case MessageCallHeroes:
        if (!(m_u8Flags & ADialogue))
            SendToHeroes(MessageGoToStand, true);
        return 0;
    case MessageConditionMet:
        // Decides between NotYet and Success for quests that are not about coins.
        m_u8State |= BConditionMet;
        return 0;
    case MessageFullReset:
        m_u8Activity = Idle;
        if (CKTorvikGameManager* pManager = ClueManager())
        {
            pManager->m_u32PendingCoins = 0;
            pManager->SetGameFlag(CKTorvikGameManager::FlagCoinQuest, false);
        }
        ResetClueMan();
        ClearBeaconSets();
        KSetEventFlag(m_u16ResetEvent);
        // Comes after the reset, which needs the model still held to clear its playing byte.
        if (m_bHoldsModel)
            ReleaseModel();
        return 0;
    default:
        return 1;
    }
}

void CKHkClueMan::OnStart()
{
    const CKGrpMecaCpntTorvik* pHero = HeroComponent();
    // The larger of the two panel sizes, so both kinds go fully off the side. With sizes 300 and
    // 200 the closed position is -150, and the smaller panel then reaches from -250 to -50.
    m_fSlide = pHero ? std::max(pHero->m_fNodeA, pHero->m_fNodeB) : 0.0f;
}

// Hides the text, the window and the panel but leaves the dialogue's state alone, so OnResume can
// bring back the same picture by the reverse calls.
void CKHkClueMan::OnPause()
{
    if (!(m_u8Flags & ADialogue))
        return;
    if (const CKSrvDovizivo* pSequences = KGetSequenceService())
        CKHkInterfaceBase::HideNode(pSequences->GetCurrentTextNode());
    KDialogueWindowBit(0, false);
    ShowPanel(false);
}

void CKHkClueMan::OnResume()
{
    if (!(m_u8Flags & ADialogue))
        return;
    if (const CKSrvDovizivo* pSequences = KGetSequenceService())
        CKHkInterfaceBase::ShowNode(pSequences->GetCurrentTextNode());
    KDialogueWindowBit(0, true);
    ShowPanel(true);
}

void CKHkClueMan::OnStop()
{
    // Done whether or not a dialogue was open, so the level is not left frozen when the clue man
    // stops.
    ClueFreezeLevel(false);
    ClueRecord("Music.GameFlag(1)");
    if (m_bHoldsModel)
        ReleaseModel();
}

void CKHkClueMan::OnRestart()
{
    // A quest giver who has not left starts his quest over; one who is gone stays gone, and the
    // others just let go of the model.
    if (IsQuestGiver() && !(m_u8State & BGone))
    {
        ResetClueMan();
        m_u8Flags &= std::uint8_t(~APanelMoving);
        m_u8State &= std::uint8_t(~BPanelIn);
        KSetEventFlag(m_u16ResetEvent);
    }
    if (m_bHoldsModel)
        ReleaseModel();
}

void CKHkClueMan::Activate()
{
    // The last ground contact is forgotten, so nothing from before the activation is taken for a
    // current result.
    m_u8ProbeState = CSGroundContact::NoGround;
    m_oGround = CSGroundContact{};
}

void CKHkClueMan::Deactivate()
{
    // The model is shared, so a clue man that is switched off must not keep it from the others.
    if (m_bHoldsModel)
        ReleaseModel();
}
