#pragma once

#include <cstdint>
#include <vector>

class oCMesh;
class oCStaticMeshGO;

// One mesh of one static mesh object taking part in a merge.
struct oSMergeItem
{
    oCStaticMeshGO* m_pObject = nullptr;
    oCMesh* m_pMesh = nullptr;
    std::uint32_t m_uCluster = 0;
    std::uint32_t m_uVertexCount = 0;
    // The object's place among the objects the collection took (the
    // clustering leaves it alone).
    std::uint32_t m_uObject = 0;
    // World-space centre of the mesh's bounds.
    float m_afPosition[3] = {0.0f, 0.0f, 0.0f};
    // The object's own position: the radius test measures from it.
    float m_afObjectPosition[3] = {0.0f, 0.0f, 0.0f};
};

struct oSMergeCluster
{
    // Indices into the group's items, in joining order.
    std::vector<std::uint32_t> m_vuMembers;
    float m_afCentre[3] = {0.0f, 0.0f, 0.0f};
    std::uint32_t m_uVertexLimit = 0;
    float m_fRadius = 0.0f;
    // Kept wide: the sum of stored vertex counts must not wrap.
    std::uint64_t m_uVertexCount = 0;
};

struct oSMergeClusterSettings
{
    std::uint32_t m_uMaxVertexCluster = 0;
    float m_fRadiusMaxCluster = 50.0f;
    float m_fMinKMeanMovement = 2.0f;
    std::uint32_t m_uMaxKMeanIteration = 50;
};

// Refinement never runs more passes than this, whatever count a level
// stores: each pass costs items x clusters.
constexpr std::uint32_t g_uMaxKMeanIterationCap = 1000;

// Groups a_rvItems into clusters (replacing a_rvClusters): a greedy pass in
// item order, the first cluster near enough (object position closer than
// the radius to the centre) with room (vertex count plus the item's below
// the limit) taking each item, a new cluster otherwise; then k-means passes,
// each item moving to the nearest centre among the clusters that accept it,
// until the centres move no more than the minimum movement in one pass or
// the pass count (at least one, at most the cap) is reached. Empty clusters
// stay in the list. Returns the number of refinement passes run.
std::uint32_t oClusterMergeItems(std::vector<oSMergeItem>& a_rvItems, std::vector<oSMergeCluster>& a_rvClusters,
                                 const oSMergeClusterSettings& a_rSettings);
