/*
 * Registers the enemy life and the four turtle lives, and passes life events on to the enemy.
 * Handlers reach it through GetEnemy, whose cast gives null for an absent hook or one of another
 * type, and then do nothing. DeclareSave uses the hook directly, so a hook of any type is
 * declared.
 */
#include "Legacy/Gameplay/Enemies/CKHkEnemyLife.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Gameplay/Enemies/IKHkEnemy.h"
#include "Legacy/Services/KServiceRecord.h"

namespace
{
const CKTClassRegistration<CKHkEnemyLife> s_oEnemyLife(3, 93);
const CKTClassRegistration<CKHkTriangularTurtleLife> s_oTriangularTurtleLife(3, 95);
const CKTClassRegistration<CKHkSquareTurtleLife> s_oSquareTurtleLife(3, 102);
const CKTClassRegistration<CKHkDonutTurtleLife> s_oDonutTurtleLife(3, 104);
const CKTClassRegistration<CKHkPyramidalTurtleLife> s_oPyramidalTurtleLife(3, 105);
} // namespace

IKHkEnemy* CKHkEnemyLife::GetEnemy() const
{
    return dynamic_cast<IKHkEnemy*>(m_pHook);
}

int CKHkEnemyLife::DeclareSave(int a_iKind)
{
    KRegisterForSave(this);
    if (m_pHook)
        m_pHook->DeclareSave(a_iKind);
    return 1;
}

void CKHkEnemyLife::Start()
{
    if (IKHkEnemy* pEnemy = GetEnemy())
        pEnemy->ReadBackNode();
}

void CKHkEnemyLife::Stop()
{
    if (IKHkEnemy* pEnemy = GetEnemy())
        pEnemy->ReleasePathAgent();
}

void CKHkEnemyLife::Update(IKTime* a_pTime)
{
    IKHkEnemy* pEnemy = GetEnemy();
    if (!pEnemy)
        return;
    // Stored before the component test, so UpdateStep finds this frame's time, and the pointer is
    // renewed even on frames that skip the step.
    pEnemy->m_pTime = a_pTime;
    if (pEnemy->m_pCpnt)
        pEnemy->UpdateStep();
}

void CKHkEnemyLife::OnFreeze()
{
    if (IKHkEnemy* pEnemy = GetEnemy())
        pEnemy->SuspendSounds();
}

void CKHkEnemyLife::OnThaw()
{
    if (IKHkEnemy* pEnemy = GetEnemy())
        pEnemy->UnsuspendSounds();
}
