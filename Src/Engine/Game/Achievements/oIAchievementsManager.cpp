/*
 * States are kept in an intrusive list, and each records its manager, so either side can end the
 * link. Register and Unregister keep list and pointer in step, and lookups by name walk the list
 * and unlock through the state found.
 */
#include "Engine/Game/Achievements/oIAchievementsManager.h"

oIAchievementsManager::oIAchievementsManager(bool a_bInstall) : oCTSingleton<oIAchievementsManager>(a_bInstall) {}

oIAchievementsManager::~oIAchievementsManager()
{
    // A state that outlives its manager must not keep a pointer to it.
    while (!m_oStates.IsEmpty())
        oIAchievementsManager::Unregister(*m_oStates.GetFirst());
}

void oIAchievementsManager::Register(oSAchievementState& a_rState)
{
    // Both tests are needed: a copied state carries the manager pointer of its source without
    // having been linked by this manager.
    if (a_rState.m_pManager == this && a_rState.GetList() == &m_oStates)
        return;
    a_rState.Unregister();
    a_rState.m_pManager = this;
    oPushListNodeFront(m_oStates, &a_rState);
}

void oIAchievementsManager::Unregister(oSAchievementState& a_rState)
{
    // For a state that names this manager but is not in its list, such as a copy, only the pointer
    // is cleared; unlinking it would touch a list it is not part of.
    if (a_rState.GetList() != &m_oStates)
    {
        if (a_rState.m_pManager == this)
            a_rState.m_pManager = nullptr;
        return;
    }
    oUnlinkListNode(m_oStates, &a_rState);
    a_rState.m_pManager = nullptr;
}

oSAchievementState* oIAchievementsManager::FindState(oSStringRef a_Name) const
{
    for (oSAchievementState* pState : m_oStates)
        if (pState->m_sName.Equals(a_Name))
            return pState;
    return nullptr;
}

bool oIAchievementsManager::UnlockByName(oSStringRef a_Name)
{
    oSAchievementState* pState = FindState(a_Name);
    return pState && pState->Unlock();
}

