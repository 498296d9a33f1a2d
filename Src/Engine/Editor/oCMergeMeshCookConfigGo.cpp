/*
 * Replaces groups of nearby static meshes that share a material with single objects showing newly
 * written geometry files. BuildClusters collects and clusters, FlattenPrefabs moves prefab
 * contents into the level, and MergeClusters writes the files and then changes the level; they
 * must run in that order. Items refer to their object by its index in m_vCollected, whose guards
 * tell whether it still lives. Changing a level calls listeners that may destroy this object, so
 * guards are tested before members are used again. The editor's buttons and the cook step share
 * this path.
 */
#include "Engine/Editor/oCMergeMeshCookConfigGo.h"

#include "Common/Files/oFileSystem.h"
#include "Common/Files/oResourceRoot.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Diagnostics/oRunFault.h"
#include "Kernel/Memory/oCLifeGuardArray.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Common/Reflection/oMetaRegistry.h"
#include "Engine/Editor/oMergeMeshExport.h"
#include "Engine/Physics/Objects/oCStaticColMeshGO.h"
#include "Engine/Render/Resources/Meshes/oCStaticMeshGO.h"
#include "Engine/Resources/oIResourceExporter.h"
#include "Engine/Resources/oSCookContext.h"
#include "Engine/World/GameObjects/oCMultiGameObject.h"
#include "Engine/World/GameObjects/Bindings/oCGoMethodRegistrar.h"
#include "Engine/World/Levels/oCGameLevel.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <string>

oMETA_CLASS_DEFINE_CONCRETE(oCMergeMeshCookConfigGo, oCMergeMeshCookConfigGo::ClassId, oIImmaterialGo,
                            oEMetaRoute::Virtual)

void oCMergeMeshCookConfigGo::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCMergeMeshCookConfigGo;
    a_pClass->SetLabel(oSStringRef("Merge Mesh Cook Config"));
    a_pClass->SetVersion(1, VersionMinor);

    // The method rows of the table are this class's, in this order; the
    // attributes come between them as the editor lists them.
    oCGoMethodRegistrar oMethods(a_pClass, "oCMergeMeshCookConfigGo");
    oMethods.Add<C, void>(&C::UI_GenerateCluster);
    oMethods.Add<C, void>(&C::UI_MergeFromGeneratedCluster);
    oMethods.Add<C, void>(&C::UI_DirectMerge);
    oOpenMetaCategory(oSStringRef("Export"));
    oCreateMetaAttribute<oCString, C>(0xE53183E, "m_sDirectoryName", oMETA_OFFSETOF(C, m_sDirectoryName));
    oOpenMetaCategory(oSStringRef("GOs Option"));
    oCreateMetaAttribute<std::uint32_t, C>(0xE531846, "m_uMaxGameObjectVertex",
                                           oMETA_OFFSETOF(C, m_uMaxGameObjectVertex));
    oOpenMetaCategory(oSStringRef("Cluster"));
    oCreateMetaAttribute<std::uint32_t, C>(0xE531840, "m_uMaxVertexCluster", oMETA_OFFSETOF(C, m_uMaxVertexCluster));
    oCreateMetaAttribute<float, C>(0xE531841, "m_fRadiusMaxCluster", oMETA_OFFSETOF(C, m_fRadiusMaxCluster));
    oCreateMetaAttribute<float, C>(0xE531842, "m_fMinKMeanMovement", oMETA_OFFSETOF(C, m_fMinKMeanMovement));
    oCreateMetaAttribute<std::int32_t, C>(0xE531843, "m_iMaxKMeanIteration", oMETA_OFFSETOF(C, m_iMaxKMeanIteration));
    oOpenMetaCategory(oSStringRef("Debug"));
    oMethods.Add<C, void>(&C::Ui_PrevMat);
    oMethods.Add<C, void>(&C::Ui_NextMat);
    // Shares its identifier with "Preview Cluster", as stored levels have it.
    oCreateMetaAttribute<std::uint32_t, C>(0xE531844, "m_uDrawClusterMat", oMETA_OFFSETOF(C, m_uDrawClusterMat));
    oCreateMetaProperty<C>(0xE531847, oSStringRef("Ui_GetMatName"), &C::Ui_GetMatName);
    oCreateMetaProperty<C>(0xE5487ED, oSStringRef("UI_GetNumValidCluster"), &C::UI_GetNumValidCluster);
    oCreateMetaAttribute<bool, C>(0xE87C9A9, "m_bDrawRange", oMETA_OFFSETOF(C, m_bDrawRange));
    oCreateMetaAttribute<bool, C>(0xEF68975, "m_bDrawClusterNum", oMETA_OFFSETOF(C, m_bDrawClusterNum));
}

bool oCMergeMeshCookConfigGo::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    // Each minor version adds fields at the end: 1 the folder and two cluster limits, 2 the two
    // conditions that stop the clustering, 3 the vertex limit per object. Fields newer than the
    // file keep their present values.
    const std::uint32_t uMinor = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!oIImmaterialGo::Serialize(a_rSerializer))
        return false;
    if (uMinor >= 1 &&
        (!a_rSerializer.SerializeString(&m_sDirectoryName, nullptr) ||
         !a_rSerializer.SerializeUInt32(&m_uMaxVertexCluster, nullptr) ||
         !a_rSerializer.SerializeFloat(&m_fRadiusMaxCluster, nullptr)))
        return false;
    if (uMinor >= 2)
    {
        // The stream takes the count as unsigned, so it passes through a copy with the same bits:
        // -1 travels as 4294967295 and comes back as -1.
        std::uint32_t uIterations = static_cast<std::uint32_t>(m_iMaxKMeanIteration);
        if (!a_rSerializer.SerializeFloat(&m_fMinKMeanMovement, nullptr) ||
            !a_rSerializer.SerializeUInt32(&uIterations, nullptr))
            return false;
        m_iMaxKMeanIteration = static_cast<std::int32_t>(uIterations);
    }
    return uMinor < 3 || a_rSerializer.SerializeUInt32(&m_uMaxGameObjectVertex, nullptr);
}

void oCMergeMeshCookConfigGo::Ui_PrevMat()
{
    if (m_vGroups.empty())
        return;
    const std::uint32_t uCount = std::uint32_t(m_vGroups.size());
    // With 4 groups, 2 goes to 1 and 0 wraps to 3. An index left from a larger collection, such as
    // 9, also lands on 3.
    m_uDrawClusterMat = (m_uDrawClusterMat == 0 || m_uDrawClusterMat > uCount) ? uCount - 1 : m_uDrawClusterMat - 1;
}

void oCMergeMeshCookConfigGo::Ui_NextMat()
{
    if (m_vGroups.empty())
        return;
    // With 4 groups, 2 goes to 3 and 3 wraps to 0, as does an index past the end.
    m_uDrawClusterMat = (m_uDrawClusterMat + 1 >= m_vGroups.size()) ? 0 : m_uDrawClusterMat + 1;
}

oCString oCMergeMeshCookConfigGo::Ui_GetMatName() const
{
    // The index can be edited freely and outlives a collection, so it may lie past the groups.
    if (m_uDrawClusterMat >= m_vGroups.size())
        return oCString("<None>");
    const oCMaterial* pMaterial = m_vGroups[m_uDrawClusterMat].m_pMaterial;
    // Pieces without a material form a group of their own; it shows an empty name, unlike the
    // "<None>" of no group at all.
    if (!pMaterial)
        return oCString();
    return pMaterial->GetResourceRef().GetPath();
}

std::uint32_t oCMergeMeshCookConfigGo::UI_GetNumValidCluster() const
{
    if (m_uDrawClusterMat >= m_vGroups.size())
        return 0;
    std::uint32_t uCount = 0;
    // Clusters without members keep their place in the list. DebugDraw and MergeClusters skip them
    // too, so this is the number with something in it.
    for (const oSMergeCluster& rCluster : m_vGroups[m_uDrawClusterMat].m_vClusters)
        uCount += rCluster.m_vuMembers.empty() ? 0 : 1;
    return uCount;
}

namespace
{
// A cooking setting as a count: found, a whole number that fits, not 0.
bool oReadCountSetting(const oSCookContext& a_rContext, const char* a_szKey, std::uint32_t& a_ruOut)
{
    oCString sValue;
    if (!oFindCookSetting(a_rContext.m_vsSettingsFiles, oSStringRef("MergeMesh"), oSStringRef(a_szKey), sValue))
        return false;
    const std::string sText(sValue.c_str());
    std::uint32_t uValue = 0;
    // A leading blank, a minus sign or a number too large for 32 bits, such as 5000000000, is
    // refused, and a_ruOut then keeps its value.
    const auto oResult = std::from_chars(sText.data(), sText.data() + sText.size(), uValue);
    if (oResult.ec != std::errc() || uValue == 0)
        return false;
    a_ruOut = uValue;
    return true;
}

void oEraseAll(std::string& a_rsText, const std::string& a_rsPattern)
{
    // An empty pattern is found everywhere and erasing it removes nothing, so the loop below would
    // not end.
    if (a_rsPattern.empty())
        return;
    // The search goes on from the cut itself, as the text behind it has moved up: both halves of
    // "abab" go for the pattern "ab".
    for (std::size_t uAt = a_rsText.find(a_rsPattern); uAt != std::string::npos; uAt = a_rsText.find(a_rsPattern, uAt))
        a_rsText.erase(uAt, a_rsPattern.size());
}
} // namespace

void oCMergeMeshCookConfigGo::ReadCookSettings(oSCookContext* a_pContext)
{
    // Borrowed, not owned. Passing null takes the pointer back and leaves the settings as they
    // are; MergeClusters uses it to report the files it wrote.
    m_pCookContext = a_pContext;
    if (!a_pContext)
        return;
    std::uint32_t uValue = 0;
    // What the object stores wins: 0 means not set, and only then is the cooking setting looked
    // up. The same holds for the next limit and for an empty folder name.
    if (m_uMaxVertexCluster == 0 && oReadCountSetting(*a_pContext, "MaxVertexCluster", uValue))
        m_uMaxVertexCluster = uValue;
    if (m_uMaxGameObjectVertex == 0 && oReadCountSetting(*a_pContext, "MaxGameObjectVertex", uValue))
        m_uMaxGameObjectVertex = uValue;
    if (!m_sDirectoryName.IsEmpty())
        return;
    std::string sPath(a_pContext->m_sLevelPath.c_str());
    oEraseAll(sPath, ".level.ot");
    for (const oCString& rsRoot : a_pContext->m_vsRootFolders)
    {
        const std::string sRoot(rsRoot.c_str());
        // The first root folder found in the path is cut out and the rest are not tried.
        // "D:/Data/Levels/Town.level.ot" with the root "D:/Data/" leaves "Levels/Town", and the
        // folder becomes "MergedMesh\Levels/Town"; GetOutputDirectory evens out the slashes.
        if (!sRoot.empty() && sPath.find(sRoot) != std::string::npos)
        {
            oEraseAll(sPath, sRoot);
            break;
        }
    }
    m_sDirectoryName = oCString(("MergedMesh\\" + sPath).c_str());
}

oCString oCMergeMeshCookConfigGo::GetOutputDirectory() const
{
    const std::string sName = m_sDirectoryName.IsEmpty() ? std::string("Mesh\\Merged\\Default")
                                                         : std::string(m_sDirectoryName.c_str());
    // The name comes from level data: a folder outside the root is no
    // output folder at all.
    oCString sChecked;
    const oCString& rsRoot = oGetResourceRootPath();
    // Used for its verdict: the path returned is put together below, with a backslash at its end.
    // An empty result makes MergeClusters return before it writes or changes anything.
    if (!oJoinUnderRoot(oSStringRef(rsRoot), oSStringRef(sName.c_str()), sChecked))
        return oCString();
    std::string sOut = std::string(rsRoot.c_str()) + sName + "\\";
    for (char& c : sOut)
        if (c == '/')
            c = '\\';
    return oCString(sOut.c_str());
}

oSMergeClusterSettings oCMergeMeshCookConfigGo::GetClusterSettings() const
{
    oSMergeClusterSettings oSettings;
    oSettings.m_uMaxVertexCluster = m_uMaxVertexCluster;
    oSettings.m_fRadiusMaxCluster = m_fRadiusMaxCluster;
    // Below 0 no pass could ever stop on the movement: each would run to the
    // pass count, and items no cluster takes would start new clusters in
    // every one of them (the list growing by the item count per pass); 0
    // stops once no centre moves.
    oSettings.m_fMinKMeanMovement = m_fMinKMeanMovement < 0.0f ? 0.0f : m_fMinKMeanMovement;
    // A negative count turns into a very large one, -1 into 4294967295, which no run reaches in
    // practice.
    oSettings.m_uMaxKMeanIteration = static_cast<std::uint32_t>(m_iMaxKMeanIteration);
    return oSettings;
}

namespace
{
std::uint32_t oMeshVertexCount(const oCMesh* a_pMesh)
{
    // A missing mesh or buffer counts as 0 vertices, so the sums need no check of their own.
    const oCMeshBuffer* pBuffer = a_pMesh ? a_pMesh->m_pMeshBuffer.Get() : nullptr;
    return pBuffer ? pBuffer->m_oParts.GetVertexCount() : 0;
}

// v' = v + 2w(q x v) + 2 q x (q x v), q = (x, y, z, w).
void oRotate(const oCQuaternion& a_rq, const float* a_pIn, float* a_pOut)
{
    const float qx = a_rq.m_fX, qy = a_rq.m_fY, qz = a_rq.m_fZ, qw = a_rq.m_fW;
    // c is q x v and cc is q x c. A quarter turn about y, q = (0, 0.7071, 0, 0.7071), takes (1, 0,
    // 0) to (0, 0, -1): cz = -0.7071 and ccx = -0.5, so x = 1 - 1 and z = -1.
    const float cx = qy * a_pIn[2] - qz * a_pIn[1];
    const float cy = qz * a_pIn[0] - qx * a_pIn[2];
    const float cz = qx * a_pIn[1] - qy * a_pIn[0];
    const float ccx = qy * cz - qz * cy;
    const float ccy = qz * cx - qx * cz;
    const float ccz = qx * cy - qy * cx;
    a_pOut[0] = a_pIn[0] + 2.0f * qw * cx + 2.0f * ccx;
    a_pOut[1] = a_pIn[1] + 2.0f * qw * cy + 2.0f * ccy;
    a_pOut[2] = a_pIn[2] + 2.0f * qw * cz + 2.0f * ccz;
}
} // namespace

void oCMergeMeshCookConfigGo::CollectFromLevel(const oCGameLevel& a_rLevel)
{
    // A prefab's content is collected in its place, as a recursion would;
    // prefabs nest as deep as their data says, so the walk keeps its own
    // stack (a prefab refuses to contain its own stream, which bounds it).
    struct oSCursor
    {
        // A level and the index of the next object to look at, so the walk takes up a level again
        // where a prefab interrupted it.
        const oCGameLevel* m_pLevel;
        std::uint32_t m_uNext;
    };
    std::vector<oSCursor> vStack{{&a_rLevel, 0}};
    while (!vStack.empty())
    {
        oSCursor& rTop = vStack.back();
        const oCTVector<oCGameObject*>& rvpObjects = rTop.m_pLevel->GetObjects();
        if (rTop.m_uNext >= rvpObjects.Count())
        {
            vStack.pop_back();
            continue;
        }
        // The index moves on before anything is pushed: vStack may then move its entries, and rTop
        // must not be used after that.
        oCGameObject* pObject = rvpObjects[rTop.m_uNext++];
        if (pObject && oIsMetaKindOf<oCMultiGameObject>(pObject->GetMetaClass()))
        {
            auto* pPrefab = static_cast<oCMultiGameObject*>(pObject);
            // An ignored or hidden prefab is skipped with everything inside it, since its content
            // is not pushed.
            if (pPrefab->m_bIgnoreMerge || !pPrefab->IsVisible())
                continue;
            if (!pPrefab->IsInstantiated())
            {
                pPrefab->m_oPrefab.Resolve();
                pPrefab->Instantiate();
            }
            // A prefab that could not be instantiated has no content to walk and is not recorded.
            if (!pPrefab->IsInstantiated())
                continue;
            // Recorded before its content is walked, so a prefab stands ahead of those inside it.
            // UnloadPrefabs relies on this when it goes through the list backwards.
            m_vPrefabs.push_back(Hold(pPrefab));
            vStack.push_back({&pPrefab->GetPrefabLevel(), 0});
            continue;
        }
        CollectObject(pObject);
    }
}

void oCMergeMeshCookConfigGo::CollectObject(oCGameObject* a_pObject)
{
    oCGameObject* pObject = a_pObject;
    // Kinds derived from the static mesh object pass as well; MergeClusters tells the collision
    // ones apart later.
    if (!pObject || !oIsMetaKindOf<oCStaticMeshGO>(pObject->GetMetaClass()))
        return;
    auto* pMeshGo = static_cast<oCStaticMeshGO*>(pObject);
    if (pMeshGo->m_bIgnoredByMerge.m_iValue == oCTriBool::True)
        return;
    // The switch has three states: True keeps the object out, False takes it in even when hidden,
    // and otherwise its visibility decides.
    if (!pMeshGo->IsVisible() && pMeshGo->m_bIgnoredByMerge.m_iValue != oCTriBool::False)
        return;
    oCGoCptGeometry& rComponent = pMeshGo->GetGeometry();
    if (rComponent.m_rGeometry.IsEmpty())
        return;
    rComponent.m_rGeometry.Resolve();
    oCGeometry* pGeometry = rComponent.m_rGeometry.GetResource();
    if (!pGeometry)
        return;
    // Summed in 64 bits, so many large meshes cannot wrap round to a small total.
    std::uint64_t uObjectVertices = 0;
    for (const auto& rpMesh : pGeometry->m_vpMeshes)
        uObjectVertices += oMeshVertexCount(rpMesh.Get());
    // The limit itself is already too much: with 3000, an object of 2999 vertices is taken and one
    // of 3000 stays whole. A limit of 0 takes no object.
    if (uObjectVertices >= m_uMaxGameObjectVertex)
        return;
    // The index every item of this object carries. Entries are only added during a collection, so
    // it holds until the collection is cleared.
    const std::uint32_t uObject = std::uint32_t(m_vCollected.size());
    m_vCollected.push_back({pMeshGo, std::make_unique<oCLifeGuard>(pMeshGo->GetLifeAnchor())});
    // The items keep bare pointers to the meshes of this geometry, so the geometry is held for as
    // long as the collection; materials are held likewise below.
    m_vpHeldResources.emplace_back().Assign(pGeometry);

    const oCVec3 v3Scale = pMeshGo->GetScale();
    const oCVec3& v3Position = pMeshGo->GetPosition();
    const oCQuaternion& qRotation = pMeshGo->GetRotation();
    for (std::uint32_t i = 0; i < pGeometry->m_vpMeshes.Count(); ++i)
    {
        oCMesh* pMesh = pGeometry->m_vpMeshes[i].Get();
        // Gives piece i an override slot to read; an empty slot means no override. The object's
        // own list grows by this.
        while (rComponent.m_vrMaterials.Count() < i + 1)
            rComponent.m_vrMaterials.Add(oCMaterialRef());
        oCMaterial* pMaterial = nullptr;
        oCMaterialRef& rOverride = rComponent.m_vrMaterials[i];
        if (!rOverride.IsEmpty())
        {
            rOverride.Resolve();
            pMaterial = rOverride.GetResource();
        }
        // An override that is empty or does not load falls back to the mesh's own material. With
        // neither, the piece goes to the group without a material.
        if (!pMaterial && pMesh)
            pMaterial = pMesh->m_pMaterial.Get();

        oSMergeMaterialGroup* pGroup = nullptr;
        // Groups are told apart by the material's address. An object whose pieces use two
        // materials has items in two groups, which is why MergeClusters has to decide per object
        // and not per item.
        for (oSMergeMaterialGroup& rGroup : m_vGroups)
            if (rGroup.m_pMaterial == pMaterial)
            {
                pGroup = &rGroup;
                break;
            }
        if (!pGroup)
        {
            // Points into m_vGroups, so it holds only until the next group is added; each piece
            // looks its group up again.
            pGroup = &m_vGroups.emplace_back();
            pGroup->m_pMaterial = pMaterial;
            if (pMaterial)
                m_vpHeldResources.emplace_back().Assign(pMaterial);
        }

        oSMergeItem& rItem = pGroup->m_vItems.emplace_back();
        rItem.m_pObject = pMeshGo;
        rItem.m_pMesh = pMesh;
        rItem.m_uObject = uObject;
        rItem.m_uVertexCount = oMeshVertexCount(pMesh);
        float afCentre[3] = {0.0f, 0.0f, 0.0f};
        // Clustering goes by the middle of the mesh's bounds, placed as the object is. Bounds from
        // (0, 0, 0) to (2, 4, 2) at scale 2, unrotated, at position (10, 0, 0), give (12, 4, 2).
        // Without a buffer the object's own position stands in.
        if (const oCMeshBuffer* pBuffer = pMesh ? pMesh->m_pMeshBuffer.Get() : nullptr)
            for (int k = 0; k < 3; ++k)
                afCentre[k] = 0.5f * (pBuffer->m_b3Bounds.m_v3Min[k] + pBuffer->m_b3Bounds.m_v3Max[k]) * v3Scale[k];
        float afRotated[3];
        oRotate(qRotation, afCentre, afRotated);
        for (int k = 0; k < 3; ++k)
        {
            rItem.m_afPosition[k] = afRotated[k] + v3Position[k];
            rItem.m_afObjectPosition[k] = v3Position[k];
        }
    }
}

oCMergeMeshCookConfigGo::oSHeldPrefab oCMergeMeshCookConfigGo::Hold(oCMultiGameObject* a_pPrefab)
{
    return {a_pPrefab, std::make_unique<oCLifeGuard>(a_pPrefab->GetLifeAnchor())};
}

std::vector<oCMultiGameObject*> oCMergeMeshCookConfigGo::GetPrefabs() const
{
    std::vector<oCMultiGameObject*> vpPrefabs;
    // Prefabs destroyed since the collection are left out, so the list may be shorter than
    // m_vPrefabs.
    for (const oSHeldPrefab& rPrefab : m_vPrefabs)
        if (rPrefab.IsAlive())
            vpPrefabs.push_back(rPrefab.m_pObject);
    return vpPrefabs;
}

bool oCMergeMeshCookConfigGo::IsItemAlive(const oSMergeItem& a_rItem) const
{
    // The index is checked before it is used. The address is compared as well, as an item from an
    // earlier collection may carry an index that now belongs to another object.
    return a_rItem.m_uObject < m_vCollected.size() && m_vCollected[a_rItem.m_uObject].m_pObject == a_rItem.m_pObject &&
           m_vCollected[a_rItem.m_uObject].IsAlive();
}

void oCMergeMeshCookConfigGo::ClearCollection()
{
    // The shorter form exists for MergeClusters, which drops the groups while UnloadPrefabs still
    // needs the prefab list.
    ClearCollectionKeepingPrefabs();
    m_vPrefabs.clear();
}

void oCMergeMeshCookConfigGo::ClearCollectionKeepingPrefabs()
{
    // The groups go before the resources their bare pointers lead to.
    m_vGroups.clear();
    m_vCollected.clear();
    m_vpHeldResources.clear();
}

void oCMergeMeshCookConfigGo::BuildClusters()
{
    // Starts from nothing, so running it twice does not collect an object twice. Without a level
    // the groups simply stay empty.
    ClearCollection();
    if (oCGameLevel* pLevel = GetLevel())
        CollectFromLevel(*pLevel);
    const oSMergeClusterSettings oSettings = GetClusterSettings();
    // Clustered one material at a time, so a cluster never mixes materials and its file needs just
    // one.
    for (oSMergeMaterialGroup& rGroup : m_vGroups)
        oClusterMergeItems(rGroup.m_vItems, rGroup.m_vClusters, oSettings);
}

oCColor oCMergeMeshCookConfigGo::GetClusterColor(std::uint32_t a_uGroup, std::uint32_t a_uCluster)
{
    // The colour depends on the two indices alone, so a cluster's sphere and its lines match and
    // keep their colour from frame to frame.
    std::uint32_t uSeed = (a_uGroup + 1u) * a_uCluster * 1234u;
    std::uint32_t auSteps[4];
    for (std::uint32_t& ruStep : auSteps)
        ruStep = uSeed = uSeed * 214013u + 2531011u;
    // Bits 16 to 30 of a step, scaled to 0 to 1. The first step is not used for a channel. Cluster
    // 0 starts from 0, its later steps give 7719, 21238 and 2437, and the colour is about (0.074,
    // 0.648, 0.236).
    auto Channel = [](std::uint32_t a_u) { return float((a_u >> 16) & 0x7FFFu) / 32767.0f; };
    return oCColor(Channel(auSteps[3]), Channel(auSteps[2]), Channel(auSteps[1]), 1.0f);
}

void oCMergeMeshCookConfigGo::DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext&)
{
    if (m_uDrawClusterMat >= m_vGroups.size())
        return;
    const oSMergeMaterialGroup& rGroup = m_vGroups[m_uDrawClusterMat];
    auto Vec = [](const float* a_pf) { return oCVec3(a_pf[0], a_pf[1], a_pf[2]); };
    for (std::uint32_t uCluster = 0; uCluster < rGroup.m_vClusters.size(); ++uCluster)
    {
        const oSMergeCluster& rCluster = rGroup.m_vClusters[uCluster];
        if (rCluster.m_vuMembers.empty())
            continue;
        const oCColor cColor = GetClusterColor(m_uDrawClusterMat, uCluster);
        const oCVec3 v3Centre = Vec(rCluster.m_afCentre);
        a_rDrawer.DrawSphere(v3Centre, 0.5f, cColor);
        if (m_bDrawClusterNum)
            a_rDrawer.DrawLabel(std::to_string(uCluster).c_str(), v3Centre, 1.0f, cColor);
        if (m_bDrawRange)
            a_rDrawer.DrawCircleAbout(v3Centre, m_fRadiusMaxCluster, oCVec3(0.0f, 1.0f, 0.0f), cColor);
    }
    for (const oSMergeItem& rItem : rGroup.m_vItems)
    {
        // An item without a cluster carries an index outside the list and gets no line.
        if (rItem.m_uCluster >= rGroup.m_vClusters.size())
            continue;
        a_rDrawer.DrawLine(Vec(rGroup.m_vClusters[rItem.m_uCluster].m_afCentre), Vec(rItem.m_afPosition),
                           GetClusterColor(m_uDrawClusterMat, rItem.m_uCluster), 0.3f);
    }
}

oCMergeMeshCookConfigGo::~oCMergeMeshCookConfigGo()
{
    // FlattenPrefabs took these out of the level and no level owns them now. They are still listed
    // here when no UnloadPrefabs followed.
    for (oSHeldPrefab& rPrefab : m_vTakenPrefabs)
        if (rPrefab.IsAlive())
            oDestroySerializable(rPrefab.m_pObject);
}

void oCMergeMeshCookConfigGo::UI_MergeFromGeneratedCluster()
{
    // Works on the groups of the last BuildClusters as they stand, whereas UI_DirectMerge collects
    // anew first.
    FlattenPrefabs();
    MergeClusters(GetOutputDirectory());
}

void oCMergeMeshCookConfigGo::UI_DirectMerge()
{
    BuildClusters();
    FlattenPrefabs();
    MergeClusters(GetOutputDirectory());
}

void oCMergeMeshCookConfigGo::FlattenPrefabs()
{
    // Guards this object itself: once it reports false, no member may be touched, and that
    // includes GetLevel().
    oCLifeGuard oAlive(m_oLife);
    // A walk of its own, with guards of its own: listeners told of the moves
    // may destroy a prefab or start another collection.
    std::vector<oSHeldPrefab> vPrefabs;
    for (const oSHeldPrefab& rPrefab : m_vPrefabs)
        if (rPrefab.IsAlive())
            vPrefabs.push_back(Hold(rPrefab.m_pObject));
    for (oSHeldPrefab& rPrefab : vPrefabs)
    {
        if (!rPrefab.IsAlive())
            continue;
        oCMultiGameObject* pPrefab = rPrefab.m_pObject;
        if (!GetLevel())
            return;
        oCGameLevel& rContent = pPrefab->GetPrefabLevel();
        oCTVector<oCGameObject*> vpMoved;
        for (std::uint32_t i = rContent.GetObjects().Count(); i-- > 0;)
        {
            oCGameObject* pObject = rContent.GetObjects()[i];
            // Prefabs inside the content stay where they are: those that were collected have their
            // own entry in vPrefabs, and their content moves in their own turn.
            if (pObject && !oIsMetaKindOf<oCMultiGameObject>(pObject->GetMetaClass()))
                vpMoved.Add(pObject);
        }
        // The moved objects are in no level until added: a listener that
        // destroys one of the static meshes among them (the others have no
        // guard) leaves it out.
        std::vector<std::unique_ptr<oCLifeGuard>> vpMovedAlive(vpMoved.Count());
        for (std::uint32_t i = 0; i < vpMoved.Count(); ++i)
            if (oIsMetaKindOf<oCStaticMeshGO>(vpMoved[i]->GetMetaClass()))
                vpMovedAlive[i] =
                    std::make_unique<oCLifeGuard>(static_cast<oCStaticMeshGO*>(vpMoved[i])->GetLifeAnchor());
        // An entry without a guard counts as alive; only static meshes have one.
        auto MovedAlive = [&](std::uint32_t a_u) { return !vpMovedAlive[a_u] || vpMovedAlive[a_u]->IsAlive(); };
        // From here until AddObject only vpMoved knows these objects, so each way out has to add
        // them to a level or destroy them.
        rContent.RemoveObjects(vpMoved, true);
        if (!oAlive.IsAlive())
        {
            // The objects are in no level any more: nobody else owns them.
            for (std::uint32_t i = 0; i < vpMoved.Count(); ++i)
                if (MovedAlive(i))
                    oDestroySerializable(vpMoved[i]);
            return;
        }
        for (std::uint32_t i = 0; i < vpMoved.Count(); ++i)
        {
            if (!MovedAlive(i))
                continue;
            // Asked again for each object, as a listener may have taken this object out of its
            // level in the meantime.
            if (oCGameLevel* pTarget = GetLevel())
                pTarget->AddObject(vpMoved[i]);
            else
                oDestroySerializable(vpMoved[i]);
            if (!oAlive.IsAlive())
            {
                // Starts at i + 1: object i and those before it have already been handed over or
                // destroyed.
                for (std::uint32_t j = i + 1; j < vpMoved.Count(); ++j)
                    if (MovedAlive(j))
                        oDestroySerializable(vpMoved[j]);
                return;
            }
        }
        if (!rPrefab.IsAlive())
            continue;
        oCGameLevel* pLevel = GetLevel();
        // True for a prefab placed directly in this level. A nested one is not in this list and
        // stays in its container's content until UnloadPrefabs.
        if (pLevel && pLevel->GetObjects().Find(pPrefab, nullptr))
        {
            // Recorded before the removal, so that the destructor still finds the prefab if a
            // listener destroys this object during it.
            m_vTakenPrefabs.push_back(Hold(pPrefab));
            pLevel->RemoveObject(pPrefab);
            if (!oAlive.IsAlive())
                return;
        }
    }
}

void oCMergeMeshCookConfigGo::UnloadPrefabs()
{
    // A prefab's content holds the prefabs recorded after it: those go first,
    // before unloading their container destroys them.
    // Taken first: unloading tells the content levels' listeners, which may
    // destroy this object.
    // Each is guarded: a listener may destroy any of them.
    std::vector<oSHeldPrefab> vPrefabs, vTaken;
    // After the swap the loops use locals alone, and a collection started by a listener fills
    // fresh lists.
    vPrefabs.swap(m_vPrefabs);
    vTaken.swap(m_vTakenPrefabs);
    for (std::size_t i = vPrefabs.size(); i-- > 0;)
        if (vPrefabs[i].IsAlive() && vPrefabs[i].m_pObject->IsInstantiated())
            vPrefabs[i].m_pObject->Remove(false);
    // Destroyed last, after their contents have been unloaded above.
    for (oSHeldPrefab& rPrefab : vTaken)
        if (rPrefab.IsAlive())
            oDestroySerializable(rPrefab.m_pObject);
}

namespace
{
std::uint32_t oGeometryMeshCount(oCStaticMeshGO& a_rObject)
{
    // Without a loaded geometry the count is 0, which MergeClusters treats like a single mesh.
    const oCGeometry* pGeometry = a_rObject.GetGeometry().m_rGeometry.GetResource();
    return pGeometry ? pGeometry->m_vpMeshes.Count() : 0;
}

// A new static mesh object showing the geometry file, with the material's
// own reference as its first override.
oCStaticMeshGO* oNewMergedObject(const oCResourceRef& a_rGeometry, const oCMaterial* a_pMaterial)
{
    auto* pObject = oTCreateSerializable<oCStaticMeshGO>();
    oCGoCptGeometry& rComponent = pObject->GetGeometry();
    // The caller owns the new object until it is added to a level.
    rComponent.m_rGeometry = a_rGeometry;
    if (rComponent.m_vrMaterials.Count() == 0)
        rComponent.m_vrMaterials.Add(oCMaterialRef());
    // A material without a file of its own is stored in the merged file; a
    // dynamic reference would make a new, empty one.
    if (a_pMaterial)
    {
        const oCResourceRef oMaterialRef = a_pMaterial->GetResourceRef();
        if (!oMaterialRef.IsEmpty() && !oMaterialRef.IsDynamic())
            rComponent.m_vrMaterials[0] = oMaterialRef;
    }
    return pObject;
}

void oPlaceLike(oCStaticMeshGO& a_rObject, oCStaticMeshGO& a_rModel)
{
    a_rObject.SetPosition(a_rModel.GetPosition());
    a_rObject.SetRotation(a_rModel.GetRotation());
    a_rObject.SetScale(a_rModel.GetScale());
}

struct oSMergedInstance
{
    // A mesh already written on its own for this material, and its file. Further objects with the
    // same mesh show that file instead of writing another.
    const oCMesh* m_pMesh;
    oCResourceRef m_oRef;
};
} // namespace

void oCMergeMeshCookConfigGo::MergeClusters(const oCString& a_rsFolder)
{
    std::string sFolderText(a_rsFolder.c_str());
    for (char& c : sFolderText)
        if (c == '/')
            c = '\\';
    // File names are appended directly, so the folder has to end in a backslash.
    if (!sFolderText.empty() && sFolderText.back() != '\\')
        sFolderText += '\\';
    oCString sFolder(sFolderText.c_str());
    oNormalizePath(sFolder, false);
    // These early returns come before any new object exists and leave the level and the collection
    // as they were.
    if (sFolder.IsEmpty() || !GetLevel() || !oCreateFolderRecursive(oSStringRef(sFolder), false))
        return;
    oCTVector<oIMetaClass*> vpExporters;
    oGetDerivedMetaClasses(oIResourceExporter::GetStaticMetaClass(), vpExporters, false);
    if (vpExporters.IsEmpty())
        return;

    // Nothing in the level changes until every file is written: a failed
    // save then still keeps all of its objects, and the listeners told of
    // the changes find no half-made merge. Objects go by their place in the
    // collection, whose guards tell whether they still live.
    std::vector<std::uint32_t> vuRemove, vuKeep, vuIntact;
    // Objects in vuRemove leave the level, those in vuKeep stay but give up their geometry, and
    // those in vuIntact are not changed. The last list wins over the other two. An object with
    // pieces in several clusters arrives more than once, hence the check.
    auto AddOnce = [](std::vector<std::uint32_t>& a_rvu, std::uint32_t a_u)
    {
        if (std::find(a_rvu.begin(), a_rvu.end(), a_u) == a_rvu.end())
            a_rvu.push_back(a_u);
    };
    auto IsCollision = [&](std::uint32_t a_u)
    { return oIsMetaKindOf<oCStaticColMeshGO>(m_vCollected[a_u].m_pObject->GetMetaClass()); };
    // Each new object with the objects it stands for and, when it shows a
    // file written for it, that file.
    struct oSNewObject
    {
        // m_oWritten stays empty for an object that reuses a file, so each file is reported to the
        // cook once.
        oCStaticMeshGO* m_pObject;
        std::vector<std::uint32_t> m_vuFor;
        oCResourceRef m_oWritten;
    };
    std::vector<oSNewObject> vNew;
    std::uint32_t uLost = 0;
    // Empty stand-ins for meshes whose buffer holds no triangle mesh; the
    // source buffer is not changed for them.
    std::vector<std::unique_ptr<oSTriangleMesh>> vpEmpty;
    for (std::uint32_t uGroup = 0; uGroup < m_vGroups.size(); ++uGroup)
    {
        oSMergeMaterialGroup& rGroup = m_vGroups[uGroup];
        oCString sTexturePath, sMaterialName;
        oGetExportMaterialNames(rGroup.m_pMaterial, sTexturePath, sMaterialName);
        // Kept per group: the same mesh under another material gets a file of its own, since the
        // file is written with its material.
        std::vector<oSMergedInstance> vInstances;
        for (std::uint32_t uCluster = 0; uCluster < rGroup.m_vClusters.size(); ++uCluster)
        {
            const oSMergeCluster& rCluster = rGroup.m_vClusters[uCluster];
            if (rCluster.m_vuMembers.empty())
                continue;
            // A cluster that lost an object since the collection is not
            // merged: its other objects stay whole.
            bool bWhole = true;
            for (std::uint32_t uMember : rCluster.m_vuMembers)
                bWhole = bWhole && uMember < rGroup.m_vItems.size() && IsItemAlive(rGroup.m_vItems[uMember]);
            if (!bWhole)
            {
                for (std::uint32_t uMember : rCluster.m_vuMembers)
                    if (uMember < rGroup.m_vItems.size() && IsItemAlive(rGroup.m_vItems[uMember]))
                        AddOnce(vuIntact, rGroup.m_vItems[uMember].m_uObject);
                ++uLost;
                continue;
            }
            bool bLocal = false;
            if (rCluster.m_vuMembers.size() == 1)
            {
                oSMergeItem& rOnly = rGroup.m_vItems[rCluster.m_vuMembers[0]];
                // A lone piece that is its object's whole geometry is one mesh with one material
                // already, so the object stays as it is.
                if (oGeometryMeshCount(*rOnly.m_pObject) <= 1)
                    continue;
                // One piece out of several is written in its own space, and the new object takes
                // over the placement. That lets objects at different places share one file.
                bLocal = true;
                const auto itKnown = std::find_if(vInstances.begin(), vInstances.end(),
                                                  [&](const oSMergedInstance& r) { return r.m_pMesh == rOnly.m_pMesh; });
                if (itKnown != vInstances.end())
                {
                    oCStaticMeshGO* pInstance = oNewMergedObject(itKnown->m_oRef, rGroup.m_pMaterial);
                    pInstance->SetPosition(rOnly.m_pObject->GetPosition());
                    pInstance->SetRotation(rOnly.m_pObject->GetRotation());
                    if (!(pInstance->GetScale() == rOnly.m_pObject->GetScale()))
                        pInstance->SetScale(rOnly.m_pObject->GetScale());
                    vNew.push_back({pInstance, {rOnly.m_uObject}, oCResourceRef()});
                    // Whether removed or kept, the object loses all its pieces, so each of them
                    // needs a replacement.
                    AddOnce(IsCollision(rOnly.m_uObject) ? vuKeep : vuRemove, rOnly.m_uObject);
                    continue;
                }
            }
            std::vector<oSExportPart> vParts;
            // Indices of objects, not of items: two pieces of one object in this cluster give one
            // entry here and two parts.
            std::vector<std::uint32_t> vuMembers;
            for (std::uint32_t uMember : rCluster.m_vuMembers)
            {
                oSMergeItem& rItem = rGroup.m_vItems[uMember];
                AddOnce(vuMembers, rItem.m_uObject);
                oSExportPart& rPart = vParts.emplace_back();
                rPart.m_sName = rItem.m_pObject->GetName();
                rPart.m_sMaterialName = sMaterialName;
                rPart.m_sTexturePath = sTexturePath;
                oCMeshBuffer* pBuffer = rItem.m_pMesh ? rItem.m_pMesh->m_pMeshBuffer.Get() : nullptr;
                if (pBuffer && !pBuffer->m_oParts.m_vpMeshes.IsEmpty() && pBuffer->m_oParts.m_vpMeshes[0])
                    rPart.m_pMesh = pBuffer->m_oParts.m_vpMeshes[0];
                else
                    rPart.m_pMesh = vpEmpty.emplace_back(std::make_unique<oSTriangleMesh>()).get();
                // In a true merge the placement goes into the vertices, and the new object keeps
                // its default one. Applying it to a lone piece as well would place it twice.
                if (!bLocal)
                    rPart.m_m4Transform.Compose(rItem.m_pObject->GetPosition(), rItem.m_pObject->GetRotation(),
                                                rItem.m_pObject->GetScale());
            }
            // Cluster 5 of group 2 becomes "Mesh_2_5.ogeo". The two indices make the name unique
            // within a run; a later run into the same folder uses the same names again.
            const std::string sPath =
                std::string(sFolder.c_str()) + "Mesh_" + std::to_string(uGroup) + "_" + std::to_string(uCluster) + ".ogeo";
            oCResourceRef oRef;
            if (!oWriteMergedMesh(rGroup.m_pMaterial, vParts, oCString(sPath.c_str())) ||
                !oRef.SetFromFilePath(oSStringRef(sPath.c_str())))
            {
                // Not written: the objects stay whole, in this cluster and
                // in every other one they are part of.
                const std::string sLine =
                    "Warning: the merged geometry \"" + sPath + "\" cannot be written; its objects are not merged";
                oReportRunFault(sLine.c_str());
                for (std::uint32_t uMember : vuMembers)
                    AddOnce(vuIntact, uMember);
                continue;
            }
            oRef.SetMetaClass(oCGeometry::GetStaticMetaClass());
            for (std::uint32_t uMember : vuMembers)
                AddOnce(IsCollision(uMember) ? vuKeep : vuRemove, uMember);
            oCStaticMeshGO* pNew = oNewMergedObject(oRef, rGroup.m_pMaterial);
            if (bLocal)
            {
                oSMergeItem& rOnly = rGroup.m_vItems[rCluster.m_vuMembers[0]];
                // Recorded only once the file exists, so a failed write is not reused and the next
                // object with this mesh tries a file of its own.
                vInstances.push_back({rOnly.m_pMesh, oRef});
                oPlaceLike(*pNew, *rOnly.m_pObject);
            }
            vNew.push_back({pNew, vuMembers, oRef});
        }
    }
    if (uLost != 0)
    {
        const std::string sLine = "Warning: " + std::to_string(uLost) +
                                  " merge-mesh cluster(s) lost an object before the merge; their other objects are "
                                  "not merged";
        oReportRunFault(sLine.c_str());
    }
    // An object one of whose files was not written (or that went while they
    // were) stays as it was, and the replacements of its other pieces go
    // (they would show them twice), and with them every object they stood
    // for.
    for (std::uint32_t u = 0; u < m_vCollected.size(); ++u)
        if (!m_vCollected[u].IsAlive())
            AddOnce(vuIntact, u);
    auto Intact = [&](std::uint32_t a_u) { return std::find(vuIntact.begin(), vuIntact.end(), a_u) != vuIntact.end(); };
    // Repeats until a pass adds nothing. Say one new object stands for 1 and 2 and another for 2
    // and 3: with 1 intact, the first must go, so 2 stays, so the second must go and 3 stays too.
    // The list only grows and is bounded by the collection, so the loop ends.
    for (bool bGrew = !vuIntact.empty(); bGrew;)
    {
        bGrew = false;
        for (const oSNewObject& rNew : vNew)
            if (std::any_of(rNew.m_vuFor.begin(), rNew.m_vuFor.end(), Intact))
                for (std::uint32_t uFor : rNew.m_vuFor)
                    if (!Intact(uFor))
                    {
                        vuIntact.push_back(uFor);
                        bGrew = true;
                    }
    }
    std::vector<oCStaticMeshGO*> vpNew;
    for (const oSNewObject& rNew : vNew)
    {
        if (std::any_of(rNew.m_vuFor.begin(), rNew.m_vuFor.end(), Intact))
        {
            // Not in a level yet, so it can be destroyed without telling anyone.
            oDestroySerializable(rNew.m_pObject);
            continue;
        }
        vpNew.push_back(rNew.m_pObject);
        // The context is set during a cook only; the editor's buttons run without one.
        if (!rNew.m_oWritten.IsEmpty() && m_pCookContext && m_pCookContext->m_pvProducedRefs)
            m_pCookContext->m_pvProducedRefs->Add(rNew.m_oWritten);
    }
    // The loop above spared new objects and not these lists, so an object entered before its
    // failure was known is taken out here.
    vuRemove.erase(std::remove_if(vuRemove.begin(), vuRemove.end(), Intact), vuRemove.end());
    vuKeep.erase(std::remove_if(vuKeep.begin(), vuKeep.end(), Intact), vuKeep.end());

    oCGameLevel* pLevel = GetLevel();
    oCTVector<oCGameObject*> vpGone;
    for (std::uint32_t u : vuRemove)
        vpGone.Add(m_vCollected[u].m_pObject);
    // The stops the scene calls as they leave may destroy any of them, this
    // object or the level: each is read only while its guard stands.
    const oCLifeGuard oAlive(m_oLife);
    oCLifeGuardArray oGone(vpGone.Count());
    for (std::uint32_t u = 0; u < vpGone.Count(); ++u)
        oGone.Guard(u, vpGone[u]->GetObjectLife());
    // Taken out without notice to the listeners; NotifyListeners tells them further down, once the
    // collection is cleared and the prefabs are unloaded.
    pLevel->RemoveObjects(vpGone, false);
    // An object that was put into a level again while it left belongs to that level and is not
    // destroyed.
    for (std::uint32_t u = 0; u < vpGone.Count(); ++u)
        if (oGone.IsAlive(u) && !vpGone[u]->GetLevel())
            oDestroySerializable(vpGone[u]);
    if (!oAlive.IsAlive())
    {
        // Nothing of this object is touched; the new objects were never added.
        for (oCStaticMeshGO* pNew : vpNew)
            oDestroySerializable(pNew);
        return;
    }
    // Collision objects remain in the level and only stop showing their geometry, which the merged
    // object now shows.
    for (std::uint32_t u : vuKeep)
        if (m_vCollected[u].IsAlive())
            m_vCollected[u].m_pObject->GetGeometry().m_rGeometry = oCResourceRef(oCGeometry::GetStaticMetaClass());
    // Has to follow the loop above, which reads m_vCollected, and precede the listeners, as the
    // groups point to objects just destroyed.
    ClearCollectionKeepingPrefabs();
    // From here on the listeners hear of the changes (the prefabs' unloading
    // first), and any of them may destroy this object.
    UnloadPrefabs();
    // The guard is tested first because the rest reads this object. pLevel is used only if it is
    // still this object's level.
    if (oAlive.IsAlive() && !vpGone.IsEmpty() && GetLevel() == pLevel)
        pLevel->NotifyListeners(oELevelEvent::ObjectRemoved);
    for (std::size_t i = 0; i < vpNew.size(); ++i)
    {
        // Tested before each one, since adding an object tells the listeners again. What has not
        // been added by then has no owner and is destroyed.
        if (!oAlive.IsAlive() || !GetLevel())
        {
            for (std::size_t j = i; j < vpNew.size(); ++j)
                oDestroySerializable(vpNew[j]);
            return;
        }
        GetLevel()->AddObject(vpNew[i]);
    }
}

bool oCookLevelMergeMeshes(void* a_pLevel, oSCookContext& a_rContext)
{
    auto* pLevel = static_cast<oCGameLevel*>(a_pLevel);
    if (!pLevel)
        return false;
    auto* pConfig =
        static_cast<oCMergeMeshCookConfigGo*>(pLevel->FindObjectByClassHash(oCMergeMeshCookConfigGo::ClassId));
    // A level without a configuration gets a temporary one with default values. Found or made, it
    // leaves the level at the end and is destroyed.
    if (!pConfig)
    {
        pConfig = oTCreateSerializable<oCMergeMeshCookConfigGo>();
        pLevel->AddObject(pConfig);
    }
    oCLifeGuard oAlive(pConfig->GetLifeAnchor());
    // Comes before the next two steps: it fills in the folder that GetOutputDirectory reads and
    // the limits that BuildClusters uses.
    pConfig->ReadCookSettings(&a_rContext);
    // Taken as a copy now, ahead of the steps that may destroy the object.
    const oCString sFolder = pConfig->GetOutputDirectory();
    pConfig->BuildClusters();
    if (oAlive.IsAlive())
        pConfig->FlattenPrefabs();
    if (oAlive.IsAlive())
        pConfig->MergeClusters(sFolder);
    // A listener told of the merge's changes may have destroyed it.
    if (!oAlive.IsAlive())
        return false;
    // The context lives no longer than this call.
    pConfig->ReadCookSettings(nullptr);
    oCGameLevel* pHome = pConfig->GetLevel();
    // Asked before the removal. The result is false when a listener moved the configuration
    // elsewhere, even though the merge itself ran.
    const bool bRemoved = pHome == pLevel && pLevel->GetObjects().Find(pConfig, nullptr);
    if (pHome)
        pHome->RemoveObject(pConfig);
    // The removal tells listeners too, so the guard is tested once more.
    if (oAlive.IsAlive())
        oDestroySerializable(pConfig);
    return bRemoved;
}

void oRunMergeMeshCookHook(bool a_bStart)
{
    // On stop the step is cleared only while it is still this one, so a step set by someone else
    // stays.
    if (a_bStart)
        oLevelMergeMeshStep = &oCookLevelMergeMeshes;
    else if (oLevelMergeMeshStep == &oCookLevelMergeMeshes)
        oLevelMergeMeshStep = nullptr;
}

namespace
{
// Nothing else here calls the hook function: this static object is what carries it.
oSInitHook s_oMergeMeshCookHook(&oRunMergeMeshCookHook, 3900);
} // namespace
