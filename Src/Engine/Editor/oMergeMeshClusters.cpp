/*
 * Splits merge items into clusters in two stages that share one acceptance test: a greedy pass
 * builds the first clusters in item order, then refinement passes take each item out and put it
 * into the nearest cluster that accepts it. Items and clusters refer to each other by index, so
 * the cluster list may grow but is not reordered or shrunk while the work runs. A cluster's member
 * list, its vertex count and the item's cluster index have to change together.
 */
#include "Engine/Editor/oMergeMeshClusters.h"

#include <algorithm>
#include <cmath>

namespace
{
float oDistance(const float* a_pA, const float* a_pB)
{
    const float fX = a_pA[0] - a_pB[0];
    const float fY = a_pA[1] - a_pB[1];
    const float fZ = a_pA[2] - a_pB[2];
    return std::sqrt(fX * fX + fY * fY + fZ * fZ);
}

// Both tests are strict: with a radius of 50 an object exactly 50 away is refused, and with a
// limit of 1000 a cluster of 700 vertices refuses an item of 300.
bool oAccepts(const oSMergeCluster& a_rCluster, const oSMergeItem& a_rItem)
{
    return oDistance(a_rItem.m_afObjectPosition, a_rCluster.m_afCentre) < a_rCluster.m_fRadius &&
           a_rCluster.m_uVertexCount + a_rItem.m_uVertexCount < a_rCluster.m_uVertexLimit;
}

// The mean of the members' positions (the centre unchanged for no member).
void oComputeCentre(oSMergeCluster& a_rCluster, const std::vector<oSMergeItem>& a_rvItems)
{
    if (a_rCluster.m_vuMembers.empty())
        return;
    // Summed in double, so that large world coordinates lose less precision before the mean is
    // narrowed to float.
    double adSum[3] = {0.0, 0.0, 0.0};
    for (const std::uint32_t uMember : a_rCluster.m_vuMembers)
        for (int i = 0; i < 3; ++i)
            adSum[i] += a_rvItems[uMember].m_afPosition[i];
    const double dCount = double(a_rCluster.m_vuMembers.size());
    for (int i = 0; i < 3; ++i)
        a_rCluster.m_afCentre[i] = float(adSum[i] / dCount);
}

// Does not ask oAccepts, so an item whose own vertex count reaches the limit still gets a cluster,
// which accepts nothing more while it holds that item. Growing the list can move the clusters, so
// a reference to one taken before the call must not be used after it.
void oStartCluster(std::vector<oSMergeCluster>& a_rvClusters, std::vector<oSMergeItem>& a_rvItems,
                   std::uint32_t a_uItem, const oSMergeClusterSettings& a_rSettings)
{
    oSMergeItem& rItem = a_rvItems[a_uItem];
    oSMergeCluster& rCluster = a_rvClusters.emplace_back();
    rCluster.m_vuMembers.push_back(a_uItem);
    rCluster.m_uVertexCount = rItem.m_uVertexCount;
    std::copy(rItem.m_afPosition, rItem.m_afPosition + 3, rCluster.m_afCentre);
    rCluster.m_fRadius = a_rSettings.m_fRadiusMaxCluster;
    rCluster.m_uVertexLimit = a_rSettings.m_uMaxVertexCluster;
    rItem.m_uCluster = std::uint32_t(a_rvClusters.size() - 1);
}
} // namespace

std::uint32_t oClusterMergeItems(std::vector<oSMergeItem>& a_rvItems, std::vector<oSMergeCluster>& a_rvClusters,
                                 const oSMergeClusterSettings& a_rSettings)
{
    a_rvClusters.clear();
    const std::uint32_t uItemCount = std::uint32_t(a_rvItems.size());
    // An item belongs to one cluster at most: its index says which, while
    // the flag says whether it is in that cluster's members at all.
    std::vector<bool> vbMember(uItemCount, false);

    for (std::uint32_t uItem = 0; uItem < uItemCount; ++uItem)
    {
        oSMergeItem& rItem = a_rvItems[uItem];
        bool bJoined = false;
        for (std::uint32_t uCluster = 0; uCluster < a_rvClusters.size(); ++uCluster)
        {
            oSMergeCluster& rCluster = a_rvClusters[uCluster];
            if (!oAccepts(rCluster, rItem))
                continue;
            rCluster.m_vuMembers.push_back(uItem);
            rCluster.m_uVertexCount += rItem.m_uVertexCount;
            // The centre moves with each join here, so the result depends on item order: members
            // at x = 0 and x = 10 put it at 5, and the next item is measured from there.
            oComputeCentre(rCluster, a_rvItems);
            rItem.m_uCluster = uCluster;
            bJoined = true;
            break;
        }
        if (!bJoined)
            oStartCluster(a_rvClusters, a_rvItems, uItem, a_rSettings);
        vbMember[uItem] = true;
    }

    // A stored count of 0 gives one pass, and 5000 gives 1000.
    const std::uint32_t uMaxPasses = std::clamp<std::uint32_t>(a_rSettings.m_uMaxKMeanIteration, 1u,
                                                               g_uMaxKMeanIterationCap);
    std::uint32_t uPasses = 0;
    float fMovement = 0.0f;
    do
    {
        for (std::uint32_t uItem = 0; uItem < uItemCount; ++uItem)
        {
            oSMergeItem& rItem = a_rvItems[uItem];
            // The item leaves its old cluster first, so that its own vertices do not count against
            // the room there. The centre stays, so the item can return even to a cluster it has
            // just emptied.
            if (vbMember[uItem])
            {
                oSMergeCluster& rOld = a_rvClusters[rItem.m_uCluster];
                auto it = std::find(rOld.m_vuMembers.begin(), rOld.m_vuMembers.end(), uItem);
                if (it != rOld.m_vuMembers.end())
                    rOld.m_vuMembers.erase(it);
                rOld.m_uVertexCount -= rItem.m_uVertexCount;
                vbMember[uItem] = false;
            }
            std::uint32_t uBest = UINT32_MAX;
            float fBest = 0.0f;
            for (std::uint32_t uCluster = 0; uCluster < a_rvClusters.size(); ++uCluster)
            {
                const oSMergeCluster& rCluster = a_rvClusters[uCluster];
                if (!oAccepts(rCluster, rItem))
                    continue;
                const float fDistance = oDistance(rItem.m_afPosition, rCluster.m_afCentre);
                // Nearness is measured from the mesh's centre, not from the object position the
                // radius test uses. On a tie the lower index stays.
                if (uBest == UINT32_MAX || fDistance < fBest)
                {
                    uBest = uCluster;
                    fBest = fDistance;
                }
            }
            if (uBest != UINT32_MAX)
            {
                a_rvClusters[uBest].m_vuMembers.push_back(uItem);
                a_rvClusters[uBest].m_uVertexCount += rItem.m_uVertexCount;
                rItem.m_uCluster = uBest;
            }
            else
                oStartCluster(a_rvClusters, a_rvItems, uItem, a_rSettings);
            vbMember[uItem] = true;
        }

        // Existing centres are recomputed only once every item is placed, so they stay fixed
        // during a pass. The movements are summed: two clusters moving 1.5 each give 3, which
        // exceeds a minimum of 2 and asks for another pass.
        fMovement = 0.0f;
        for (oSMergeCluster& rCluster : a_rvClusters)
        {
            if (rCluster.m_vuMembers.empty())
                continue;
            float afOld[3];
            std::copy(rCluster.m_afCentre, rCluster.m_afCentre + 3, afOld);
            oComputeCentre(rCluster, a_rvItems);
            fMovement += oDistance(afOld, rCluster.m_afCentre);
        }
        ++uPasses;
    } while (fMovement > a_rSettings.m_fMinKMeanMovement && uPasses < uMaxPasses);
    return uPasses;
}
