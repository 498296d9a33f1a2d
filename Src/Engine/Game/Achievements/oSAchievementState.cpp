/*
 * Caches one achievement's status so the service is asked only while the status is Unknown.
 * Queries and Unlock go through Refresh first, then use the recorded manager or, failing that, the
 * installed one. A separate flag remembers that an unlock was requested, even if the service
 * refused it. Both the status and the flag are stored, and Reset clears both. A global switch
 * keeps Refresh and Unlock from calling the service while achievements are disabled.
 */
#include "Engine/Game/Achievements/oSAchievementState.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Game/Achievements/oIAchievementsManager.h"

namespace oAchievementStateDetail
{
bool g_bAchievementsEnabled = true;
// The stored record's current format.
constexpr std::uint32_t StateFormat = 2;
} // namespace oAchievementStateDetail

bool oAreAchievementsEnabled()
{
    return oAchievementStateDetail::g_bAchievementsEnabled;
}

void oSetAchievementsEnabled(bool a_bEnabled)
{
    oAchievementStateDetail::g_bAchievementsEnabled = a_bEnabled;
}

// The manager pointer is copied, but this constructor does not register the new state; a later
// Register call links it.
oSAchievementState::oSAchievementState(const oSAchievementState& a_rOther)
    : oCTNodeListNode<oSAchievementState, 0>(a_rOther)
    , m_pManager(a_rOther.m_pManager)
    , m_eState(a_rOther.m_eState)
    , m_bUnlockRequested(a_rOther.m_bUnlockRequested)
    , m_sName(a_rOther.m_sName)
{
}

oSAchievementState& oSAchievementState::operator=(const oSAchievementState& a_rOther)
{
    if (this != &a_rOther)
    {
        m_pManager = a_rOther.m_pManager;
        m_eState = a_rOther.m_eState;
        m_bUnlockRequested = a_rOther.m_bUnlockRequested;
        m_sName = a_rOther.m_sName;
    }
    return *this;
}

oSAchievementState::~oSAchievementState()
{
    Unregister();
}

oIAchievementsManager* oSAchievementState::GetService() const
{
    // A state that was never registered can still query and unlock through whichever manager is
    // installed at the time of the call.
    return m_pManager ? m_pManager : oIAchievementsManager::GetInstance();
}

void oSAchievementState::Refresh()
{
    if (m_eState != oEAchievementState::Unknown)
        return;
    if (!oAreAchievementsEnabled())
    {
        // This answer is cached like a real one: enabling achievements later does not cause a new
        // query until Reset makes the status Unknown again.
        m_eState = oEAchievementState::NotAchieved;
        return;
    }
    oIAchievementsManager* pService = GetService();
    bool bAchieved = false;
    // When there is no service or the query fails, the status stays Unknown, so the next call asks
    // again.
    if (pService && pService->Query(*this, bAchieved))
        m_eState = bAchieved ? oEAchievementState::Achieved : oEAchievementState::NotAchieved;
}

oEAchievementState oSAchievementState::GetState()
{
    Refresh();
    return m_eState;
}

bool oSAchievementState::IsAchieved(bool& a_rbAchieved)
{
    Refresh();
    if (m_eState == oEAchievementState::Unknown)
        return false;
    a_rbAchieved = m_eState == oEAchievementState::Achieved;
    return true;
}

bool oSAchievementState::IsUnlockedOrRequested()
{
    Refresh();
    return m_eState == oEAchievementState::Achieved || m_bUnlockRequested;
}

bool oSAchievementState::Unlock()
{
    Refresh();
    // Set before the service is called, so a refused unlock is still remembered: Unlock returns
    // false, yet IsUnlockedOrRequested answers true from then on, until Reset.
    m_bUnlockRequested = true;
    if (m_eState == oEAchievementState::Achieved)
        return true;
    // With achievements disabled the service is skipped and the status becomes Achieved locally,
    // so Unlock returns true.
    if (oAreAchievementsEnabled())
    {
        oIAchievementsManager* pService = GetService();
        if (!pService || !pService->Unlock(*this))
            return false;
    }
    m_eState = oEAchievementState::Achieved;
    return true;
}

void oSAchievementState::Reset()
{
    m_bUnlockRequested = false;
    m_eState = oEAchievementState::Unknown;
}

void oSAchievementState::Register()
{
    if (oIAchievementsManager* pManager = oIAchievementsManager::GetInstance())
        pManager->Register(*this);
}

void oSAchievementState::Unregister()
{
    // Goes to the manager recorded in the state, not the installed one, so it works after another
    // manager has been installed.
    if (m_pManager)
        m_pManager->Unregister(*this);
}

bool oSAchievementState::Serialize(oISerializer& a_rSerializer)
{
    // Written as 2; when reading, the stored number replaces it and decides below whether the flag
    // follows.
    std::uint32_t uFormat = oAchievementStateDetail::StateFormat;
    if (!a_rSerializer.SerializeUInt32(&uFormat, nullptr))
        return false;
    std::uint32_t uState = static_cast<std::uint32_t>(m_eState);
    if (!a_rSerializer.SerializeUInt32(&uState, nullptr))
        return false;
    if (!a_rSerializer.IsWriting())
    {
        // A stored word outside the three states is not trusted: the service
        // is asked again.
        m_eState = uState <= 2 ? static_cast<oEAchievementState>(uState) : oEAchievementState::Unknown;
    }
    // A record of format 1 ends after the status word. Reading a flag there would consume data of
    // whatever comes next, so the flag keeps its present value.
    if (uFormat < 2 && !a_rSerializer.IsWriting())
        return true;
    return a_rSerializer.SerializeBool(&m_bUnlockRequested, nullptr);
}
