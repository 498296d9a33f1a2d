/*
 * Keeps a hearth's lit state in a flag bit and brings the sounds, the fire node and the level
 * events in line with it. Messages call Light and PutOut and raise the matching events; Activate
 * and Deactivate show or hide the result without changing the lit bit. Update offers the hearth to
 * a torch-bearing leader nearby and, while lit, launches the flames and raises the burning event.
 * The level bits are the starting values: TakeLevelBits copies them over the run-time bits after a
 * level load and at a stop.
 */
#include "Legacy/Gameplay/Mechanisms/CKHkHearth.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Heroes/CKGrpMecaCpntTorvik.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Mechanisms/CKGrpMeca.h"
#include "Legacy/Gameplay/Mechanisms/IKGrpLeader.h"
#include "Legacy/Gameplay/Mechanisms/KLevelEvents.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Gameplay/Mechanisms/KMecaTools.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Services/KServiceRecord.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"
#include "Legacy/Services/Sound/CSSoundObject.h"

namespace
{
const CKTClassRegistration<CKHkHearth> s_oHearthRegistration(2, CKHkHearth::ClassId);

enum : std::uint32_t
{
    HearthSoundLoop = 0,
    HearthSoundIgnite = 1,
    HearthSoundPutOut = 2,
};

// The level bit and the run-time bit it gives its value to.
constexpr std::uint32_t s_auHearthBits[4][2] = {
    {CKHkHearth::LevelLit, CKHkHearth::FlagLit},
    {CKHkHearth::LevelSignals, CKHkHearth::FlagSignals},
    {CKHkHearth::LevelBurningEvent, CKHkHearth::FlagBurningEvent},
    {CKHkHearth::LevelSelectable, CKHkHearth::FlagSelectable},
};

// The crackling loop (entry 0) placed at the hearth, following no node,
// and played.
void HearthPlayLoop(CKSoundDictionaryID* a_pSounds, const KV3d& a_rAt)
{
    KMecaBindSound(a_pSounds, nullptr);
    if (CSSoundObject* pSound = a_pSounds ? a_pSounds->GetObject(HearthSoundLoop) : nullptr)
    {
        pSound->m_afPosition[0] = a_rAt.x;
        pSound->m_afPosition[1] = a_rAt.y;
        pSound->m_afPosition[2] = a_rAt.z;
    }
    KMecaLoopSound(a_pSounds, true);
}

void HearthSetFireBits(CSGLeaf* a_pFire, std::uint16_t a_uBits, bool a_bOn)
{
    // The operands are widened to int by the bit operations, hence the cast back to 16 bits.
    if (a_pFire)
        a_pFire->m_uFlags = std::uint16_t(a_bOn ? (a_pFire->m_uFlags | a_uBits) : (a_pFire->m_uFlags & ~a_uBits));
}
} // namespace

void CKHkHearth::Clear()
{
    if (m_pSounds)
        m_pSounds->Clear();
}

void CKHkHearth::TakeLevelBits()
{
    // A level bit that is off clears its run-time bit too, so changes made during play are undone.
    // A flag word of 0x201 (lit and selectable in the level) becomes 0x311, with 0x10 and 0x100
    // added. The marker bit is not in the table and keeps its value.
    for (const auto& r : s_auHearthBits)
        SetFlag(r[1], (m_u32Flags & r[0]) != 0);
}

KV3d CKHkHearth::GetPosition() const
{
    return KMecaNodePosition(m_pNode);
}

int CKHkHearth::DeclareSave(int a_iKind)
{
    if (a_iKind == KSaveLevel || a_iKind == KSaveCheckpoint)
        KRegisterForSave(this);
    if (a_iKind == KSaveLevel && m_pSounds)
        m_pSounds->DeclareSave(a_iKind);
    return 1;
}

int CKHkHearth::Save(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind == KSaveCheckpoint)
    {
        // One byte for each row of the bit table, in table order. Load walks the same table, so
        // reordering its rows would change what existing records mean.
        std::uint8_t au[4];
        for (int i = 0; i < 4; ++i)
            au[i] = (m_u32Flags & s_auHearthBits[i][1]) ? 1 : 0;
        a_pFile->WriteValues(au, 1, 4);
        return 1;
    }
    if (a_iKind != KSaveLevel)
        return 1;
    KWriteObjectRef(a_pFile, m_pSounds);
    KWriteObjectRef(a_pFile, m_pFireNode);
    const std::uint16_t auEvents[5] = {m_u16LitEvent, m_u16BurningEvent, m_u16SignalAEvent, m_u16SignalBEvent,
                                       m_u16PutOutEvent};
    a_pFile->WriteValues(auEvents, 2, 5);
    const float afValues[8] = {m_fOfferRadius, m_fMarkerSize,  m_vFlameOffset.x, m_vFlameOffset.y,
                               m_vFlameOffset.z, m_afKept[0], m_afKept[1],      m_afKept[2]};
    a_pFile->WriteValues(afValues, 4, 8);
    return 1;
}

int CKHkHearth::Load(IKFile* a_pFile, int a_iKind)
{
    if (!IKHkMeca::Load(a_pFile, a_iKind))
        return 0;
    if (a_iKind == KSaveCheckpoint)
    {
        std::uint8_t au[4] = {};
        if (a_pFile->ReadValues(au, 1, 4) != 4)
            return 0;
        // Restores the bits alone; the fire node and the loop are brought in line with them by
        // Activate.
        for (int i = 0; i < 4; ++i)
            SetFlag(s_auHearthBits[i][1], au[i] != 0);
        return 1;
    }
    if (a_iKind != KSaveLevel)
        return 1;
    std::uint16_t auEvents[5] = {};
    float afValues[8] = {};
    // The record takes 8 + 10 + 8 + 24 = 50 bytes, and the array reads are checked by byte count
    // (10 and 32). The two references are read straight into the members, while events and floats
    // are copied over after the whole chain has passed.
    if (!KRecordHolds(a_pFile, RecordSize) || !KReadKindRef(a_pFile, m_pSounds, CKSoundDictionaryID::ClassWord)
        || !KReadKindRef(a_pFile, m_pFireNode, CSGLeaf::ClassWord) || a_pFile->ReadValues(auEvents, 2, 5) != 10
        || a_pFile->ReadValues(afValues, 4, 8) != 32)
        return 0;
    m_u16LitEvent = auEvents[0];
    m_u16BurningEvent = auEvents[1];
    m_u16SignalAEvent = auEvents[2];
    m_u16SignalBEvent = auEvents[3];
    m_u16PutOutEvent = auEvents[4];
    m_fOfferRadius = afValues[0];
    m_fMarkerSize = afValues[1];
    m_vFlameOffset = {afValues[2], afValues[3], afValues[4]};
    for (int i = 0; i < 3; ++i)
        m_afKept[i] = afValues[5 + i];
    // Nothing in this class sets the level bits, so they have to be in place by the time the
    // base's Load has returned.
    TakeLevelBits();
    return 1;
}

int CKHkHearth::OnMessage(int a_iMessage, void* a_pParameter)
{
    // The base is asked first, and a message it answers with 0 does not reach the switch below.
    if (IKHkMeca::OnMessage(a_iMessage, a_pParameter) == 0)
        return 0;
    switch (a_iMessage & 0xFFFF)
    {
    // Lighting a lit hearth is still answered with 0, but replays no sound and raises no second
    // event. The event is raised here because Light itself raises none.
    case 0x5128:
        if (!IsLit())
        {
            Light();
            KSetEventFlag(m_u16LitEvent);
        }
        return 0;
    case 0x5129:
        if (IsLit())
        {
            PutOut();
            KSetEventFlag(m_u16PutOutEvent);
        }
        return 0;
    case 0x512A:
        // The sender passes the address of a byte for the answer; without one the message is still
        // taken.
        if (a_pParameter)
            *static_cast<std::uint8_t*>(a_pParameter) = IsLit() ? 1 : 0;
        return 0;
    // The lower of the two messages raises signal B, the higher one signal A.
    case 0x512E:
        if (m_u32Flags & FlagSignals)
            KSetEventFlag(m_u16SignalBEvent);
        return 0;
    case 0x512F:
        if (m_u32Flags & FlagSignals)
            KSetEventFlag(m_u16SignalAEvent);
        return 0;
    case 0x5196:
    case 0x5197:
    case 0x5198:
    case 0x5199:
    case 0x519A:
    case 0x519B:
    case 0x519C:
    case 0x519D:
    case 0x519E:
    {
        // Nine messages in a row form three groups of off, toggle and on: the quotient by 3 picks
        // the bit, the remainder the action. 0x519A gives 4, so it toggles the burning event;
        // 0x519E gives 8, so it turns selectable on.
        const int iSwitch = (a_iMessage & 0xFFFF) - 0x5196;
        const std::uint32_t uBit = iSwitch < 3 ? FlagSignals : iSwitch < 6 ? FlagBurningEvent : FlagSelectable;
        const int iWhat = iSwitch % 3;
        SetFlag(uBit, iWhat == 2 || (iWhat == 1 && !(m_u32Flags & uBit)));
        return 0;
    }
    default:
        return 1;
    }
}

void CKHkHearth::Update(IKTime* a_pTime)
{
    (void)a_pTime;
    const KV3d vPosition = GetPosition();
    // A hearth that carries the marker makes no offer. An unlit one does so if its level bit
    // allows it.
    if (!(m_u32Flags & FlagMarker) && (IsLit() || (m_u32Flags & LevelOffersUnlit)))
    {
        auto* pTrio = dynamic_cast<CKGrpTrio*>(KMecaHeroesGroup());
        const IKBaseClass* pHeld = pTrio ? pTrio->GetHeldObject() : nullptr;
        IKHook* pLeader = pTrio ? pTrio->GetLeader() : nullptr;
        // The class id is tested together with the category because a class word is built from
        // both.
        if (pHeld && pHeld->GetClassId() == TorchClassId && pHeld->GetClassCategory() == Category && pLeader)
        {
            const KV3d vHero = KMecaNodePosition(pLeader->m_pNode);
            const float fX = vHero.x - vPosition.x, fY = vHero.y - vPosition.y, fZ = vHero.z - vPosition.z;
            // Squared distances avoid a square root, and the edge counts as inside. With a radius
            // of 2, a hero 1 away along each axis gives 3 <= 4 and gets the offer, which is
            // repeated every frame while this holds.
            if (fX * fX + fY * fY + fZ * fZ <= m_fOfferRadius * m_fOfferRadius)
                pTrio->OnMessage(MessageOffer, this);
        }
    }
    if (!IsLit())
        return;
    // The offset is added along the world axes; the node's rotation plays no part in it.
    const KV3d vFlames{vPosition.x + m_vFlameOffset.x, vPosition.y + m_vFlameOffset.y, vPosition.z + m_vFlameOffset.z};
    if (CKGrpMecaCpntTorvik* pCpnt = CKGrpMecaCpntTorvik::FromLevel())
        pCpnt->LaunchTriple(vFlames, vFlames, vFlames);
    // Raised on each update while the hearth is lit, not once at ignition.
    if (m_u32Flags & FlagBurningEvent)
        KSetEventFlag(m_u16BurningEvent);
}

void CKHkHearth::OnStart()
{
    KMecaShowNode(m_pNode, false);
    SetFlag(FlagMarker, false);
}

void CKHkHearth::OnStop()
{
    TakeLevelBits();
}

void CKHkHearth::OnSelected()
{
    if (!(m_u32Flags & FlagSelectable))
        return;
    KMecaPlaceMarker(m_pNode, m_fMarkerSize);
    // From here on Update makes no torch offers, until OnDeselected or OnStart clears the bit.
    SetFlag(FlagMarker, true);
}

void CKHkHearth::OnDeselected()
{
    SetFlag(FlagMarker, false);
}

void CKHkHearth::Activate()
{
    KMecaShowNode(m_pNode, true);
    HearthSetFireBits(m_pFireNode, FireShown, true);
    // Written for both cases, so a fire node left burning from before is put right when the hearth
    // is unlit.
    HearthSetFireBits(m_pFireNode, FireBurning, IsLit());
    if (IsLit())
    {
        HearthPlayLoop(m_pSounds, GetPosition());
    }
}

void CKHkHearth::Deactivate()
{
    KMecaShowNode(m_pNode, false);
    // The lit bit stays set, so the next Activate starts the loop again.
    if (IsLit())
        KMecaLoopSound(m_pSounds, false);
}

// Does not test whether the hearth is already lit, so a direct call on a burning one plays the
// ignition again; OnMessage makes that test for itself.
void CKHkHearth::Light()
{
    SetFlag(FlagLit, true);
    const KV3d vPosition = GetPosition();
    HearthPlayLoop(m_pSounds, vPosition);
    KMecaPlaySound(m_pSounds, HearthSoundIgnite, &vPosition, 1.0f);
    HearthSetFireBits(m_pFireNode, FireBurning, true);
}

void CKHkHearth::PutOut()
{
    SetFlag(FlagLit, false);
    // Stops the loop that Light or Activate started, so the crackling does not go on over a dead
    // fire.
    KMecaLoopSound(m_pSounds, false);
    const KV3d vPosition = GetPosition();
    KMecaPlaySound(m_pSounds, HearthSoundPutOut, &vPosition, 1.0f);
    HearthSetFireBits(m_pFireNode, FireBurning, false);
}
