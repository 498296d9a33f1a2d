#include "Engine/Editor/oCMergeMeshCookConfigGo.h"

#include "Common/Files/oResourceRoot.h"
#include "Common/Kernel/Diagnostics/oIDebugDrawer.h"
#include "Common/Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Render/Resources/Meshes/oCStaticMeshGO.h"
#include "Engine/Resources/oSCookContext.h"
#include "Engine/World/GameObjects/Bindings/oCGoMethodRegistrar.h"
#include "Engine/World/Levels/oCGameLevel.h"

#include <charconv>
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
    m_uDrawClusterMat = (m_uDrawClusterMat == 0 || m_uDrawClusterMat > uCount) ? uCount - 1 : m_uDrawClusterMat - 1;
}

void oCMergeMeshCookConfigGo::Ui_NextMat()
{
    if (m_vGroups.empty())
        return;
    m_uDrawClusterMat = (m_uDrawClusterMat + 1 >= m_vGroups.size()) ? 0 : m_uDrawClusterMat + 1;
}

oCString oCMergeMeshCookConfigGo::Ui_GetMatName() const
{
    if (m_uDrawClusterMat >= m_vGroups.size())
        return oCString("<None>");
    const oCMaterial* pMaterial = m_vGroups[m_uDrawClusterMat].m_pMaterial;
    if (!pMaterial)
        return oCString();
    return pMaterial->GetResourceRef().GetPath();
}

std::uint32_t oCMergeMeshCookConfigGo::UI_GetNumValidCluster() const
{
    if (m_uDrawClusterMat >= m_vGroups.size())
        return 0;
    std::uint32_t uCount = 0;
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
    const auto oResult = std::from_chars(sText.data(), sText.data() + sText.size(), uValue);
    if (oResult.ec != std::errc() || uValue == 0)
        return false;
    a_ruOut = uValue;
    return true;
}

void oEraseAll(std::string& a_rsText, const std::string& a_rsPattern)
{
    if (a_rsPattern.empty())
        return;
    for (std::size_t uAt = a_rsText.find(a_rsPattern); uAt != std::string::npos; uAt = a_rsText.find(a_rsPattern, uAt))
        a_rsText.erase(uAt, a_rsPattern.size());
}
} // namespace

void oCMergeMeshCookConfigGo::ReadCookSettings(oSCookContext* a_pContext)
{
    m_pCookContext = a_pContext;
    if (!a_pContext)
        return;
    std::uint32_t uValue = 0;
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
    oSettings.m_fMinKMeanMovement = m_fMinKMeanMovement;
    oSettings.m_uMaxKMeanIteration = static_cast<std::uint32_t>(m_iMaxKMeanIteration);
    return oSettings;
}

namespace
{
std::uint32_t oMeshVertexCount(const oCMesh* a_pMesh)
{
    const oCMeshBuffer* pBuffer = a_pMesh ? a_pMesh->m_pMeshBuffer.Get() : nullptr;
    return pBuffer ? pBuffer->m_oParts.GetVertexCount() : 0;
}

// v' = v + 2w(q x v) + 2 q x (q x v), q = (x, y, z, w).
void oRotate(const oCQuaternion& a_rq, const float* a_pIn, float* a_pOut)
{
    const float qx = a_rq.m_fX, qy = a_rq.m_fY, qz = a_rq.m_fZ, qw = a_rq.m_fW;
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
    for (oCGameObject* pObject : a_rLevel.GetObjects())
    {
        if (!pObject || !oIsMetaKindOf<oCStaticMeshGO>(pObject->GetMetaClass()))
            continue;
        auto* pMeshGo = static_cast<oCStaticMeshGO*>(pObject);
        if (pMeshGo->m_bIgnoredByMerge.m_iValue == oCTriBool::True)
            continue;
        if (!pMeshGo->IsVisible() && pMeshGo->m_bIgnoredByMerge.m_iValue != oCTriBool::False)
            continue;
        oCGoCptGeometry& rComponent = pMeshGo->GetGeometry();
        if (rComponent.m_rGeometry.IsEmpty())
            continue;
        rComponent.m_rGeometry.Resolve();
        oCGeometry* pGeometry = rComponent.m_rGeometry.GetResource();
        if (!pGeometry)
            continue;
        std::uint64_t uObjectVertices = 0;
        for (const auto& rpMesh : pGeometry->m_vpMeshes)
            uObjectVertices += oMeshVertexCount(rpMesh.Get());
        if (uObjectVertices >= m_uMaxGameObjectVertex)
            continue;

        const oCVec3 v3Scale = pMeshGo->GetScale();
        const oCVec3& v3Position = pMeshGo->GetPosition();
        const oCQuaternion& qRotation = pMeshGo->GetRotation();
        for (std::uint32_t i = 0; i < pGeometry->m_vpMeshes.Count(); ++i)
        {
            oCMesh* pMesh = pGeometry->m_vpMeshes[i].Get();
            while (rComponent.m_vrMaterials.Count() < i + 1)
                rComponent.m_vrMaterials.Add(oCMaterialRef());
            oCMaterial* pMaterial = nullptr;
            oCMaterialRef& rOverride = rComponent.m_vrMaterials[i];
            if (!rOverride.IsEmpty())
            {
                rOverride.Resolve();
                pMaterial = rOverride.GetResource();
            }
            if (!pMaterial && pMesh)
                pMaterial = pMesh->m_pMaterial.Get();

            oSMergeMaterialGroup* pGroup = nullptr;
            for (oSMergeMaterialGroup& rGroup : m_vGroups)
                if (rGroup.m_pMaterial == pMaterial)
                {
                    pGroup = &rGroup;
                    break;
                }
            if (!pGroup)
            {
                pGroup = &m_vGroups.emplace_back();
                pGroup->m_pMaterial = pMaterial;
            }

            oSMergeItem& rItem = pGroup->m_vItems.emplace_back();
            rItem.m_pObject = pMeshGo;
            rItem.m_pMesh = pMesh;
            rItem.m_uVertexCount = oMeshVertexCount(pMesh);
            float afCentre[3] = {0.0f, 0.0f, 0.0f};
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
}

void oCMergeMeshCookConfigGo::BuildClusters()
{
    m_vGroups.clear();
    m_vpPrefabs.clear();
    if (oCGameLevel* pLevel = GetLevel())
        CollectFromLevel(*pLevel);
    const oSMergeClusterSettings oSettings = GetClusterSettings();
    for (oSMergeMaterialGroup& rGroup : m_vGroups)
        oClusterMergeItems(rGroup.m_vItems, rGroup.m_vClusters, oSettings);
}

oCColor oCMergeMeshCookConfigGo::GetClusterColor(std::uint32_t a_uGroup, std::uint32_t a_uCluster)
{
    std::uint32_t uSeed = (a_uGroup + 1u) * a_uCluster * 1234u;
    std::uint32_t auSteps[4];
    for (std::uint32_t& ruStep : auSteps)
        ruStep = uSeed = uSeed * 214013u + 2531011u;
    auto Channel = [](std::uint32_t a_u) { return float((a_u >> 16) & 0x7FFFu) / 32767.0f; };
    return oCColor(Channel(auSteps[3]), Channel(auSteps[2]), Channel(auSteps[1]), 1.0f);
}

void oCMergeMeshCookConfigGo::DebugDraw(oIDebugDrawer& a_rDrawer, const oSGoDrawOptions&)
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
        if (rItem.m_uCluster >= rGroup.m_vClusters.size())
            continue;
        a_rDrawer.DrawLine(Vec(rGroup.m_vClusters[rItem.m_uCluster].m_afCentre), Vec(rItem.m_afPosition),
                           GetClusterColor(m_uDrawClusterMat, rItem.m_uCluster), 0.3f);
    }
}
