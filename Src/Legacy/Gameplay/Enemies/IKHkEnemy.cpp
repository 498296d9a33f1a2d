#include "Legacy/Gameplay/Enemies/IKHkEnemy.h"

#include "Legacy/Gameplay/Mechanisms/CKHkBonusSpitter.h"

void IKHkEnemy::OnDefeated()
{
    if (!m_bCarriesBonus)
        return;
    if (CKGrpBonusSpitter* pSpitters = KSpitterGroup())
        pSpitters->Enqueue(m_i32BonusKind);
}
