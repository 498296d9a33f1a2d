/*
 * Moves doors in two stages: messages change only the target step, and Advance then brings the
 * opening fraction towards step over count, frame by frame. Step calls the derived door's
 * ApplyPose only when the fraction moved, so a resting door costs no pose work. The slide door
 * turns the fraction into an offset or into shown and hidden, the swing door into two opposite
 * angles. Level loading sets the step count that checkpoint loading checks against, so it has to
 * come first. Derived records follow the base record in both Save and Load.
 */
#include "Legacy/Gameplay/Mechanisms/IKHkDoor.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Legacy/Gameplay/Mechanisms/KLevelEvents.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Gameplay/Mechanisms/KMecaSwitchParts.h"
#include "Legacy/Gameplay/Mechanisms/KMecaTools.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Services/KServiceRecord.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"

#include <algorithm>

namespace
{
const CKTClassRegistration<CKHkSlideDoor> s_oSlideDoorRegistration(2, 100);
const CKTClassRegistration<CKHkSwingDoor> s_oSwingDoorRegistration(2, 98);

// Half of pi, in radians.
constexpr float DoorQuarterTurn = 1.5707964f;
} // namespace

int IKHkDoor::DeclareSave(int a_iKind)
{
    if (a_iKind == KSaveLevel)
    {
        KRegisterForSave(this);
        if (m_pSounds)
            m_pSounds->DeclareSave(KSaveLevel);
    }
    else if (a_iKind == KSaveCheckpoint)
        KRegisterForSave(this);
    return 1;
}

int IKHkDoor::Save(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind == KSaveCheckpoint)
    {
        // The opening fraction is not part of the image; only the step it heads for is kept.
        const std::uint8_t auState[3] = {std::uint8_t(CanOpen() ? 1 : 0), std::uint8_t(CanClose() ? 1 : 0), m_u8Step};
        a_pFile->Write(auState, 3);
        return 1;
    }
    if (a_iKind != KSaveLevel)
        return 1;
    KWriteObjectRef(a_pFile, m_pSounds);
    a_pFile->WriteValues(&m_u16OpenedEvent, 2, 1);
    a_pFile->WriteValues(&m_u16ClosedEvent, 2, 1);
    a_pFile->WriteValues(&m_fOpenSpeed, 4, 1);
    a_pFile->WriteValues(&m_fCloseSpeed, 4, 1);
    // The permissions of the run go out as the level's stored bits give
    // them, as a load sets them: what is saved loads and saves the same.
    std::uint8_t uFlags = std::uint8_t(m_u8DoorFlags & ~(FlagCloseAllowed | FlagOpenAllowed));
    // For example, run flags 0x09 (closing allowed, opening stored) are first cut to 0x08, then
    // gain the opening permission and go out as 0x0C.
    uFlags = std::uint8_t(uFlags | ((uFlags & FlagStoredClose) ? FlagCloseAllowed : 0)
                          | ((uFlags & FlagStoredOpen) ? FlagOpenAllowed : 0));
    const std::uint8_t auBytes[3] = {m_u8StepCount, m_u8StartStep, uFlags};
    a_pFile->Write(auBytes, 3);
    return 1;
}

int IKHkDoor::Load(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind == KSaveCheckpoint)
    {
        std::uint8_t auState[3] = {};
        // Everything is checked before the door changes, so a failed load leaves it as it was. A
        // step above the count would give a target beyond 1.
        if (!KRecordHolds(a_pFile, 3) || a_pFile->Read(auState, 3) != 3 || auState[2] > m_u8StepCount)
            return 0;
        m_u8DoorFlags = std::uint8_t(m_u8DoorFlags & ~(FlagOpenAllowed | FlagCloseAllowed));
        m_u8DoorFlags = std::uint8_t(m_u8DoorFlags | (auState[0] ? FlagOpenAllowed : 0) | (auState[1] ? FlagCloseAllowed : 0));
        m_u8Step = auState[2];
        return 1;
    }
    if (!IKHkMeca::Load(a_pFile, a_iKind))
        return 0;
    if (a_iKind != KSaveLevel)
        return 1;
    std::uint8_t auBytes[3] = {};
    // The 19 bytes are the reference (4), two events (4), two speeds (8) and three single bytes.
    if (!KRecordHolds(a_pFile, RecordSize) || !KReadKindRef(a_pFile, m_pSounds, CKSoundDictionaryID::ClassWord)
        || !KReadValue(a_pFile, m_u16OpenedEvent) || !KReadValue(a_pFile, m_u16ClosedEvent)
        || !KReadValue(a_pFile, m_fOpenSpeed) || !KReadValue(a_pFile, m_fCloseSpeed) || a_pFile->Read(auBytes, 3) != 3)
        return 0;
    // A door has at least one step and starts on one of its steps: the
    // opening is the step over the count.
    if (auBytes[0] == 0 || auBytes[1] > auBytes[0])
    {
        KFrameworkReport(this, auBytes[0] == 0 ? "a door of no steps" : "a start step past the step count");
        return 0;
    }
    m_u8StepCount = auBytes[0];
    m_u8StartStep = auBytes[1];
    m_u8Step = m_u8StartStep;
    std::uint8_t uFlags = std::uint8_t(auBytes[2] & ~(FlagCloseAllowed | FlagOpenAllowed));
    // A stored byte of 0x0A carries both stored bits and so becomes 0x0F, while permission bits
    // already in the record are ignored.
    uFlags = std::uint8_t(uFlags | ((auBytes[2] & FlagStoredClose) ? FlagCloseAllowed : 0)
                          | ((auBytes[2] & FlagStoredOpen) ? FlagOpenAllowed : 0));
    m_u8DoorFlags = uFlags;
    return 1;
}

void IKHkDoor::GoToStep(std::uint8_t a_uStep, bool a_bOpening)
{
    // Nothing moves yet: the sound plays at once, and Advance does the moving in later frames.
    m_u8Step = a_uStep;
    const KV3d vAt = KMecaNodePosition(m_pNode);
    KMecaPlaySound(m_pSounds, a_bOpening ? 0 : 1, &vAt, 1.0f);
}

int IKHkDoor::OnMessage(int a_iMessage, void* a_pParameter)
{
    (void)a_pParameter;
    switch (a_iMessage & 0xFFFF)
    {
    case 0x0900:
        // The step test keeps a repeated message from playing the sound again while the door is
        // already heading for fully open.
        if (CanOpen() && m_u8Step < m_u8StepCount)
            GoToStep(m_u8StepCount, true);
        return 0;
    case 0x0901:
        // With 4 steps and the door on step 1, the step becomes 2 and the target 0.5.
        if (CanOpen() && m_u8Step < m_u8StepCount)
            GoToStep(std::uint8_t(m_u8Step + 1), true);
        return 0;
    case 0x0902:
        if (CanClose() && m_u8Step != 0)
            GoToStep(0, false);
        return 0;
    case 0x0903:
        if (CanClose() && m_u8Step != 0)
            GoToStep(std::uint8_t(m_u8Step - 1), false);
        return 0;
    case 0x0904:
        // The test looks at the step, not at the opening, so a door still on its way to fully open
        // already counts as open here and can be turned back. The step count is at least 1 after a
        // level load, so both ends cannot be the same step.
        if (m_u8Step == 0 && CanOpen())
            GoToStep(m_u8StepCount, true);
        else if (m_u8Step == m_u8StepCount && CanClose())
            GoToStep(0, false);
        return 0;
    case 0x0905:
        m_u8DoorFlags |= FlagOpenAllowed;
        return 0;
    case 0x0906:
        m_u8DoorFlags |= FlagCloseAllowed;
        return 0;
    case 0x0907:
        m_u8DoorFlags = std::uint8_t(m_u8DoorFlags & ~FlagOpenAllowed);
        return 0;
    case 0x0908:
        m_u8DoorFlags = std::uint8_t(m_u8DoorFlags & ~FlagCloseAllowed);
        return 0;
    case 0x0909:
        m_u8DoorFlags ^= FlagOpenAllowed;
        return 0;
    case 0x090A:
        m_u8DoorFlags ^= FlagCloseAllowed;
        return 0;
    default:
        return 1;
    }
}

bool IKHkDoor::Advance(float a_fDt)
{
    const float fTarget = GetTarget();
    // Exact comparison works because both arrival branches below store the target itself in the
    // opening.
    if (m_fOpening == fTarget)
        return false;
    if (m_fOpening < fTarget)
    {
        // With a speed of 0.5 and a frame of 0.1 seconds the opening grows by 0.05, so going from
        // 0 to a target of 0.5 takes about ten frames.
        m_fOpening += m_fOpenSpeed * a_fDt;
        if (m_fOpening >= fTarget)
        {
            m_fOpening = fTarget;
            // Stopping on a step in between raises no event. After arrival the equality test
            // returns early, so the event is raised once per arrival and not every frame.
            if (m_u8Step == m_u8StepCount)
                KSetEventFlag(m_u16OpenedEvent);
        }
    }
    else
    {
        m_fOpening -= m_fCloseSpeed * a_fDt;
        if (m_fOpening <= fTarget)
        {
            m_fOpening = fTarget;
            if (m_u8Step == 0)
                KSetEventFlag(m_u16ClosedEvent);
        }
    }
    return true;
}

void IKHkDoor::Update(IKTime* a_pTime)
{
    Step(KMecaFrameTime(a_pTime));
}

void IKHkDoor::OnStart()
{
    // Setting the fraction directly bypasses Advance, so a door that starts open raises no opened
    // event. The pose is not applied here; Activate does that.
    m_fOpening = GetTarget();
}

int CKHkSlideDoor::Save(IKFile* a_pFile, int a_iKind)
{
    IKHkDoor::Save(a_pFile, a_iKind);
    if (a_iKind != KSaveLevel)
        return 1;
    KWriteObjectRef(a_pFile, m_pLinked);
    KWriteObjectRef(a_pFile, m_pCollision);
    a_pFile->WriteValues(&m_vClosedPos, 4, 3);
    a_pFile->WriteValues(&m_vOpenOffset, 4, 3);
    a_pFile->Write(&m_bVanish, 1);
    return 1;
}

int CKHkSlideDoor::Load(IKFile* a_pFile, int a_iKind)
{
    if (!IKHkDoor::Load(a_pFile, a_iKind))
        return 0;
    if (a_iKind != KSaveLevel)
        return 1;
    // The 33 bytes are two references (8), two vectors (24) and the vanish byte. The chain stops
    // at the first failed read, and fields read before it keep their new values.
    return KRecordHolds(a_pFile, RecordSize) && KReadObjectRef(a_pFile, m_pLinked)
                   && KReadCollisionRef(a_pFile, m_pCollision) && a_pFile->ReadValues(&m_vClosedPos, 4, 3) == 12
                   && a_pFile->ReadValues(&m_vOpenOffset, 4, 3) == 12 && a_pFile->Read(&m_bVanish, 1) == 1
               ? 1
               : 0;
}

CSGLeaf* CKHkSlideDoor::GetLeaf() const
{
    auto* pBranch = dynamic_cast<CSGBranch*>(m_pNode);
    // A node that is no branch also gives null, and ApplyPose then does nothing.
    return pBranch ? pBranch->m_pFirstChild : nullptr;
}

void CKHkSlideDoor::ApplyPose()
{
    CSGLeaf* pLeaf = GetLeaf();
    if (!pLeaf)
        return;
    if (m_bVanish)
    {
        // The leaf's hidden flag serves as the memory of the last state, so node and collision are
        // switched only on a change. A closing door stays hidden until the opening is back at 0.
        const bool bHidden = (pLeaf->m_uFlags & CSGLeaf::FlagHidden) != 0;
        if (m_fOpening <= 0.0f && bHidden)
        {
            KMecaShowNode(pLeaf, true);
            KMecaSetCollision(m_pCollision, true);
        }
        else if (m_fOpening > 0.0f && !bHidden)
        {
            KMecaShowNode(pLeaf, false);
            KMecaSetCollision(m_pCollision, false);
        }
        return;
    }
    KV3d v = m_vClosedPos;
    if (m_fOpening > 0.0f)
    {
        // An offset of 2 along y at an opening of 0.25 moves the leaf by 0.5. The cap keeps it
        // from passing its open position.
        const float f = std::min(m_fOpening, 1.0f);
        v = {v.x + m_vOpenOffset.x * f, v.y + m_vOpenOffset.y * f, v.z + m_vOpenOffset.z * f};
    }
    SetNodeMatrixPosition(pLeaf, GfxVector3{v.x, v.y, v.z});
}

int CKHkSwingDoor::Save(IKFile* a_pFile, int a_iKind)
{
    IKHkDoor::Save(a_pFile, a_iKind);
    // Checkpoints need nothing beyond the base image, since the leaves come from the level record.
    if (a_iKind == KSaveLevel)
    {
        KWriteObjectRef(a_pFile, m_pLeafA);
        KWriteObjectRef(a_pFile, m_pLeafB);
    }
    return 1;
}

int CKHkSwingDoor::Load(IKFile* a_pFile, int a_iKind)
{
    if (!IKHkDoor::Load(a_pFile, a_iKind))
        return 0;
    if (a_iKind != KSaveLevel)
        return 1;
    return KRecordHolds(a_pFile, 8) && KReadKindRef(a_pFile, m_pLeafA, CSGLeaf::ClassWord)
                   && KReadKindRef(a_pFile, m_pLeafB, CSGLeaf::ClassWord)
               ? 1
               : 0;
}

int CKHkSwingDoor::Prepare(int a_iKind)
{
    if (!IKHkDoor::Prepare(a_iKind))
        return 0;
    // The leaves are required for the level kind only; other kinds depend on the base result
    // alone.
    return a_iKind != KSaveLevel || (KRequireRef(this, m_pLeafA, "m_pLeafA") && KRequireRef(this, m_pLeafB, "m_pLeafB"))
               ? 1
               : 0;
}

void CKHkSwingDoor::OnNodeChanged(CSGLeaf* a_pNewNode)
{
    (void)a_pNewNode;
    // The leaves are held by their own references, so the new node is not needed to set their
    // angles again at the current opening.
    ApplyPose();
}

void CKHkSwingDoor::ApplyPose()
{
    // At an opening of 0.5 the angle is about 0.785, so leaf A turns to -0.785 and leaf B to
    // 0.785.
    const float fAngle = m_fOpening * DoorQuarterTurn;
    KMecaSetNodeYaw(m_pLeafA, -fAngle);
    KMecaSetNodeYaw(m_pLeafB, fAngle);
}
