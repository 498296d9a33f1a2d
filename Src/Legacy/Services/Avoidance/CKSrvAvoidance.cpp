/*
 * Keeps a list of walkers' records and works out, for each pair close enough, an equal and
 * opposite push. The listed records fill the first m_iAgentCount slots without gaps, which lets
 * Update use them without null checks. Only addresses are held, so a walker must unregister before
 * its record goes away. A level load empties the list, and walkers have to register again after
 * it.
 */
#include "Legacy/Services/Avoidance/CKSrvAvoidance.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/IKLoadingInterfaces.h"
#include "Legacy/Core/KMath.h"
#include "Legacy/Scene/CSGLeaf.h"

#include <algorithm>
#include <iterator>

namespace
{
const CKTClassRegistration<CKSrvAvoidance> s_oServiceAvoidanceRegistration(1, CKSrvAvoidance::ClassId);

// A walker whose node is a node not found visible this frame sits out.
bool AgentTakesPart(const CSAvoidanceAgent* a_pAgent)
{
    const CSGLeaf* pNode = a_pAgent->m_pNode;
    // A walker without a node, or whose leaf is not a node, still takes part.
    return !(pNode && pNode->IsNode() && pNode->m_uStamp != KSceneFrameCounter());
}

GfxVector3 AgentPosition(const CSAvoidanceAgent* a_pAgent)
{
    // Without a node the walker counts as standing at the world origin.
    return a_pAgent->m_pNode ? a_pAgent->m_pNode->GetPosition() : GfxVector3{0.0f, 0.0f, 0.0f};
}
} // namespace

CKSrvAvoidance::CKSrvAvoidance()
{
    m_uPriority = 170;
}

CKSrvAvoidance::~CKSrvAvoidance()
{
    KWithdrawFromPages(&CKYellowPages::GetAvoidanceService, &CKYellowPages::SetAvoidanceService, this);
}

int CKSrvAvoidance::DeclareSave(int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    if (const CKYellowPages* pPages = oGetLegacyYellowPages())
        if (IKSavingInterfaces* pSaving = pPages->GetSavingManager())
            pSaving->RegisterObject(this, nullptr);
    return 1;
}

int CKSrvAvoidance::Save(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind == KSaveLevel)
        a_pFile->Write(&m_fStored, int(sizeof(m_fStored)));
    return 1;
}

int CKSrvAvoidance::Load(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    // The list is emptied before the read, so even a failed load keeps no old addresses. The
    // stored float changes only after a full read.
    m_iAgentCount = 0;
    std::fill(std::begin(m_apAgents), std::end(m_apAgents), nullptr);
    float fStored = 0.0f;
    if (a_pFile->Read(&fStored, int(sizeof(fStored))) != int(sizeof(fStored)))
        return 0;
    m_fStored = fStored;
    return 1;
}

int CKSrvAvoidance::Init()
{
    KFileInPages(&CKYellowPages::SetAvoidanceService, this);
    return 1;
}

void CKSrvAvoidance::Register(CSAvoidanceAgent* a_pAgent)
{
    // Duplicates are not looked for, so a record should be registered once; Unregister removes
    // just the first match.
    if (!a_pAgent || m_iAgentCount >= MaxAgents)
        return;
    a_pAgent->m_vPush = {0.0f, 0.0f, 0.0f};
    a_pAgent->m_iNeighbours = 0;
    m_apAgents[m_iAgentCount++] = a_pAgent;
}

void CKSrvAvoidance::Unregister(const CSAvoidanceAgent* a_pAgent)
{
    for (int i = 0; i < m_iAgentCount; ++i)
        if (m_apAgents[i] == a_pAgent)
        {
            // With A, B, C listed, removing A puts C in slot 0 and clears slot 2. Removing the
            // last record copies it onto itself before clearing it.
            m_apAgents[i] = m_apAgents[--m_iAgentCount];
            m_apAgents[m_iAgentCount] = nullptr;
            return;
        }
}

void CKSrvAvoidance::Update(IKTime* a_pTime)
{
    (void)a_pTime;
    const int iCount = m_iAgentCount;
    // All records are cleared before any pair is handled, since a pair writes to both partners.
    // Walkers that sit out also end with a zero push.
    for (int i = 0; i < iCount; ++i)
    {
        m_apAgents[i]->m_vPush = {0.0f, 0.0f, 0.0f};
        m_apAgents[i]->m_iNeighbours = 0;
    }
    for (int i = 0; i < iCount; ++i)
    {
        CSAvoidanceAgent* pA = m_apAgents[i];
        if (!AgentTakesPart(pA))
            continue;
        const GfxVector3 vA = AgentPosition(pA);
        // Starting after i visits each pair once and never pairs a slot with itself.
        for (int j = i + 1; j < iCount; ++j)
        {
            CSAvoidanceAgent* pB = m_apAgents[j];
            if (!AgentTakesPart(pB))
                continue;
            const float fR = pA->m_fRadius + pB->m_fRadius;
            const GfxVector3 vB = AgentPosition(pB);
            const GfxVector3 vD{vB.x - vA.x, vB.y - vA.y, vB.z - vA.z};
            const float fSquared = vD.x * vD.x + vD.y * vD.y + vD.z * vD.z;
            const float fReach = 2.0f * fR;
            // Written so that NaN positions or radii fail every test.
            if (!(fSquared <= fReach * fReach))
                continue;
            const float fDistance = TableSqrt(fSquared);
            // Walkers at the same point have no direction to be pushed in and are skipped, which
            // also avoids dividing by zero below. Passing this test means fReach, and so fR, is
            // above zero.
            if (!(fDistance > 0.0f && fDistance < fReach))
                continue;
            // With radii 1 and 1, fR is 2 and the reach 4: distance 3 gives (4 - 3) / 2 = 0.5, and
            // distance 1 gives (4 - 2) / 2 = 1.
            const float fWeight = (fReach - std::max(fDistance, fR)) / fR;
            const float fScale = fWeight / fDistance;
            const GfxVector3 vPush{vD.x * fScale, vD.y * fScale, vD.z * fScale};
            // vD points from A to B, so adding it drives B away and subtracting it drives A the
            // opposite way.
            pB->m_vPush.x += vPush.x;
            pB->m_vPush.y += vPush.y;
            pB->m_vPush.z += vPush.z;
            ++pB->m_iNeighbours;
            pA->m_vPush.x -= vPush.x;
            pA->m_vPush.y -= vPush.y;
            pA->m_vPush.z -= vPush.z;
            ++pA->m_iNeighbours;
        }
    }
}
