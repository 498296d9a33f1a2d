/*
 * Connects a mechanism's life to its hook. The life resolves the hook through GetMeca for each
 * cycle call and does nothing further with it when there is none. Update passes only while the
 * running bit is set, and SetRunning changes that bit together with the hook's Activate or
 * Deactivate. Start and Stop call SetRunning themselves only for a hook in no sector; for the
 * others it has to be called from elsewhere. The hook side turns select and release messages into
 * calls on the mechanism group.
 */
#include "Legacy/Gameplay/Mechanisms/IKHkMeca.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Mechanisms/CKGrpMeca.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Services/KServiceRecord.h"

namespace
{
const CKTClassRegistration<CKHkMecaLife> s_oMecaLifeRegistration(3, 59);
} // namespace

int IKHkMeca::OnMessage(int a_iMessage, void* a_pParameter)
{
    (void)a_pParameter;
    const int iMessage = a_iMessage & 0xFFFF;
    if (iMessage == MessageRelease)
    {
        // A release counts only from the mechanism that is selected now, so a late one cannot drop
        // another's selection.
        if (IsSelectable())
            if (CKGrpMeca* pGroup = KMecaGroup(); pGroup && pGroup->m_pSelectedMeca == this)
                pGroup->ReleaseSelection();
        return 0;
    }
    if (iMessage >= MessageSelectFirst && iMessage <= MessageSelectLast)
    {
        // The icon is the offset from the first select message: 0x0910 gives icon 3.
        if (IsSelectable() && CanBeSelectedNow())
            if (CKGrpMeca* pGroup = KMecaGroup())
                pGroup->SelectMeca(this, iMessage - MessageSelectFirst);
        return 0;
    }
    return 1;
}

int IKHkMeca::DeclareSave(int a_iKind)
{
    if (a_iKind == KSaveLevel)
        KRegisterForSave(this);
    return 1;
}

int IKHkMeca::Save(IKFile* a_pFile, int a_iKind)
{
    (void)a_pFile;
    (void)a_iKind;
    return 1;
}

int IKHkMeca::Load(IKFile* a_pFile, int a_iKind)
{
    return IKHook::Load(a_pFile, a_iKind);
}

void IKHkMeca::TurnWithHeight(float a_fTurnPerUnit)
{
    auto* pBranch = dynamic_cast<CSGBranch*>(m_pNode);
    CSGLeaf* pPart = pBranch ? pBranch->m_pFirstChild : nullptr;
    GfxMatrix* pMatrix = KMecaNodeMatrix(pPart);
    if (!pMatrix)
        return;
    // A height of 2 with 0.5 per unit gives 1 radian. The angle comes from the height alone, so
    // repeated calls do not add up.
    const float fAngle = (m_u32Flags & 0x8) ? pMatrix->m_vPos.y * a_fTurnPerUnit : 0.0f;
    KMecaYawRows(*pMatrix, fAngle);
    KMecaNodeChanged(pPart);
}

IKHkMeca* CKHkMecaLife::GetMeca() const
{
    return KCastRef<IKHkMeca>(m_pHook);
}

int CKHkMecaLife::DeclareSave(int a_iKind)
{
    KRegisterForSave(this);
    if (m_pHook)
        m_pHook->DeclareSave(a_iKind);
    return 1;
}

int CKHkMecaLife::Save(IKFile* a_pFile, int a_iKind)
{
    (void)a_pFile;
    (void)a_iKind;
    return 1;
}

int CKHkMecaLife::Load(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    if (!IKHookLife::Load(a_pFile, a_iKind))
        return 0;
    // Whatever the base load left in the flags, Update stays shut until SetRunning(true).
    m_u32Flags &= ~FlagRunning;
    // The life drives its hook as a mechanism: a hook of another kind is a
    // damaged record.
    return !m_pHook || m_pHook->IsKindOf(IKHkMeca::ClassWord) ? 1 : 0;
}

void CKHkMecaLife::Start()
{
    IKHkMeca* pMeca = GetMeca();
    if (pMeca)
        pMeca->OnStart();
    // OnStart has already run here, so Activate finds a started mechanism.
    if (GetSector() == NoSector)
        SetRunning(true);
}

void CKHkMecaLife::Restart()
{
    if (IKHkMeca* pMeca = GetMeca())
        pMeca->OnRestart();
}

void CKHkMecaLife::Stop()
{
    if (IKHkMeca* pMeca = GetMeca())
        pMeca->OnStop();
    if (GetSector() == NoSector)
        SetRunning(false);
}

void CKHkMecaLife::Pause()
{
    if (IKHkMeca* pMeca = GetMeca())
        pMeca->OnPause();
}

void CKHkMecaLife::Resume()
{
    if (IKHkMeca* pMeca = GetMeca())
        pMeca->OnResume();
}

void CKHkMecaLife::Update(IKTime* a_pTime)
{
    if (IsRunning())
        if (IKHkMeca* pMeca = GetMeca())
            pMeca->Update(a_pTime);
}

void CKHkMecaLife::SetRunning(bool a_bOn)
{
    // The bit changes before the hook is called, so Activate and Deactivate already see the new
    // state.
    m_u32Flags = a_bOn ? (m_u32Flags | FlagRunning) : (m_u32Flags & ~FlagRunning);
    if (IKHkMeca* pMeca = GetMeca())
    {
        if (a_bOn)
            pMeca->Activate();
        else
            pMeca->Deactivate();
    }
}

float PlanarDistance(const KV3d& a_rA, const KV3d& a_rB)
{
    const float fX = a_rA.x - a_rB.x;
    const float fY = a_rA.y - a_rB.y;
    const float fSquared = fX * fX + fY * fY;
    // Points 3 and 4 apart on the two axes give 25, so about 5.
    return fSquared == 0.0f ? 0.0f : TableSqrt(fSquared);
}
