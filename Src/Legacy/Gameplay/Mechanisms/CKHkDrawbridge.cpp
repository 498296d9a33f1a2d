/*
 * Turns a deck between two end angles, A and B. OnMessage only moves the target angle and plays a
 * sound; Update then brings the deck towards it frame by frame, faster the farther it has to go,
 * and raises the event on reaching B. ApplyAngle writes the angle into the matrix of the node's
 * first child. A load changes the numbers alone, so the deck shows its loaded angle only once
 * Activate has run.
 */
#include "Legacy/Gameplay/Mechanisms/CKHkDrawbridge.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Mechanisms/KLevelEvents.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Gameplay/Mechanisms/KMecaTools.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Services/KServiceRecord.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"

#include <cmath>

namespace
{
const CKTClassRegistration<CKHkDrawbridge> s_oDrawbridgeRegistration(2, 34);

template<class T>
void DrawbridgeWrite(IKFile* a_pFile, const T& a_rValue)
{
    a_pFile->WriteValues(&a_rValue, int(sizeof(T)), 1);
}
} // namespace

int CKHkDrawbridge::DeclareSave(int a_iKind)
{
    if (a_iKind == KSaveLevel || a_iKind == KSaveCheckpoint)
        KRegisterForSave(this);
    if (a_iKind == KSaveLevel && m_pSounds)
        m_pSounds->DeclareSave(a_iKind);
    return 1;
}

int CKHkDrawbridge::Save(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind == KSaveCheckpoint)
    {
        DrawbridgeWrite(a_pFile, m_fAngle);
        DrawbridgeWrite(a_pFile, m_fTargetAngle);
        return 1;
    }
    if (a_iKind != KSaveLevel)
        return 1;
    KWriteObjectRef(a_pFile, m_pKeptA);
    KWriteObjectRef(a_pFile, m_pKeptB);
    KWriteObjectRef(a_pFile, m_pSounds);
    DrawbridgeWrite(a_pFile, m_u16ArrivedEvent);
    // The deck's angle goes out as a load sets it (the first angle),
    // whatever the run turned it to: what is saved loads and saves the
    // same.
    for (float f : {m_fTurnSpeed, m_fAngleA, m_fAngleA, m_fAngleB, m_fStep})
        DrawbridgeWrite(a_pFile, f);
    return 1;
}

int CKHkDrawbridge::Load(IKFile* a_pFile, int a_iKind)
{
    if (!IKHkMeca::Load(a_pFile, a_iKind))
        return 0;
    // Two floats, 8 bytes: a deck saved in mid-turn goes on turning after the load.
    if (a_iKind == KSaveCheckpoint)
        return KRecordHolds(a_pFile, 8) && KReadValue(a_pFile, m_fAngle) && KReadValue(a_pFile, m_fTargetAngle) ? 1 : 0;
    if (a_iKind != KSaveLevel)
        return 1;
    if (!KRecordHolds(a_pFile, RecordSize) || !KReadObjectRef(a_pFile, m_pKeptA) || !KReadObjectRef(a_pFile, m_pKeptB)
        || !KReadKindRef(a_pFile, m_pSounds, CKSoundDictionaryID::ClassWord))
        return 0;
    bool bRead = KReadValue(a_pFile, m_u16ArrivedEvent);
    // The third value is read into m_fAngle only to keep the place in the record; the deck starts
    // at angle A, at rest.
    for (float* p : {&m_fTurnSpeed, &m_fAngleA, &m_fAngle, &m_fAngleB, &m_fStep})
        bRead = bRead && KReadValue(a_pFile, *p);
    m_fAngle = m_fTargetAngle = m_fAngleA;
    return bRead ? 1 : 0;
}

int CKHkDrawbridge::OnMessage(int a_iMessage, void* a_pParameter)
{
    (void)a_pParameter;
    const int iMessage = a_iMessage & 0xFFFF;
    if (iMessage < 0x0996 || iMessage > 0x0999)
        return 1;
    // 0x0996 goes straight to A and 0x0997 one step towards it; 0x0998 goes one step towards B and
    // 0x0999 straight there.
    const bool bTowardsA = iMessage <= 0x0997;
    // Already headed for that end: nothing changes and no sound plays.
    if (m_fTargetAngle == (bTowardsA ? m_fAngleA : m_fAngleB))
        return 0;
    // B may lie below A. The step then has to be negative as well, and the comparisons below are
    // turned round.
    const bool bReversed = m_fAngleB - m_fAngleA < 0.0f;
    switch (iMessage)
    {
    case 0x0996: m_fTargetAngle = m_fAngleA; break;
    case 0x0997:
    {
        // Steps count from the target, not from the present angle, so messages sent while the deck
        // is turning add up.
        const float b = m_fTargetAngle - m_fStep;
        // Kept while short of A, otherwise A itself. With A 0, B 1.5 and step 0.5, a target of 1.5
        // goes to 1.0, then 0.5, then 0.
        m_fTargetAngle = bReversed != (m_fAngleA - b < 0.0f) ? b : m_fAngleA;
        break;
    }
    case 0x0998:
    {
        const float b = m_fTargetAngle + m_fStep;
        // A target that passes B or comes within SnapDistance of it becomes exactly B. Update
        // compares with B for equality, so a rounding remainder would keep the event from being
        // raised.
        m_fTargetAngle = std::fabs(b - m_fAngleB) > SnapDistance && bReversed != (b - m_fAngleB < 0.0f) ? b : m_fAngleB;
        break;
    }
    default: m_fTargetAngle = m_fAngleB; break;
    }
    const bool bStep = iMessage == 0x0997 || iMessage == 0x0998;
    const KV3d v = KMecaNodePosition(m_pNode);
    KMecaPlaySound(m_pSounds, 0, &v, bStep ? 1.0f : 0.9f);
    return 0;
}

void CKHkDrawbridge::Update(IKTime* a_pTime)
{
    // Exact comparison works because arrival copies the target into the angle.
    if (m_fAngle == m_fTargetAngle)
        return;
    const float fDt = KMecaFrameTime(a_pTime);
    const float d = m_fTargetAngle - m_fAngle;
    // A step of 0 would divide by 0: the deck then turns at its base speed.
    const float fFar = m_fStep != 0.0f ? std::fabs(d / m_fStep) : 0.0f;
    // The speed falls to the base speed as the deck nears its target. With 1.0 left, step 0.5,
    // speed 0.2 and a frame of 0.1, the turn is (2 + 1) * 0.2 * 0.1 = 0.06.
    const float fTurn = (fFar + 1.0f) * m_fTurnSpeed * fDt;
    if (fTurn > std::fabs(d))
    {
        m_fAngle = m_fTargetAngle;
        // Raised once per arrival at B, as the next frame leaves at the top; reaching A or a step
        // in between raises nothing.
        if (m_fTargetAngle == m_fAngleB)
            KSetEventFlag(m_u16ArrivedEvent);
    }
    else
        m_fAngle += d >= 0.0f ? fTurn : -fTurn;
    ApplyAngle();
}

void CKHkDrawbridge::ApplyAngle()
{
    auto* pBranch = dynamic_cast<CSGBranch*>(m_pNode);
    GfxMatrix* pMatrix = KMecaNodeMatrix(pBranch ? pBranch->m_pFirstChild : nullptr);
    if (!pMatrix)
        return;
    const float c = std::cos(m_fAngle);
    const float s = std::sin(m_fAngle);
    // A rotation about the x axis that leaves the child's position alone. Angle 0 gives the
    // identity axes; a quarter turn takes up to (0, 0, 1).
    pMatrix->m_vRight = {1.0f, 0.0f, 0.0f};
    pMatrix->m_vUp = {0.0f, c, s};
    pMatrix->m_vAt = {0.0f, -s, c};
    pMatrix->m_uFlags = (pMatrix->m_uFlags & ~GfxMatrixTypeMask) | GfxMatrixOrthonormal;
    KMecaNodeChanged(pBranch->m_pFirstChild);
}

void CKHkDrawbridge::Activate()
{
    // Update does nothing while angle and target agree, so a deck loaded at rest gets its matrix
    // here.
    ApplyAngle();
    KMecaShowNode(m_pNode, true);
}
