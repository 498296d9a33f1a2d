#include "Game/World/oQ1RemasterAssetBridge.h"

#include "Common/Files/oCArchive.h"
#include "Common/Files/oFileSystem.h"
#include "Common/Files/oResourceRoot.h"
#include "Common/Files/oWholeFile.h"
#include "Kernel/Diagnostics/oRunFault.h"
#include "Kernel/Text/oSUnicode.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Materials/oCMaterialOverride.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Resources/oSArchiveManager.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/IKGameManager.h"
#include "Legacy/Scene/KSceneGameLayer.h"

#include <cstdio>
#include <string>
#include <unordered_set>

namespace
{
constexpr const char* kIgnoreFileName = "IgnoreRemasterFile.ot";
constexpr const char* kMissingFbxMaterial = "Remaster\\rmt_Missing_FBX.mat.ot";

oCTResourceRef<oCMaterial>& MissingFbxMaterial()
{
    static oCTResourceRef<oCMaterial> s_oMaterial;
    return s_oMaterial;
}

int BridgeLegacyLevel()
{
    const IKGameManager* pManager = KFindInPages<const IKGameManager>(&CKYellowPages::GetGameManager);
    return pManager ? pManager->GetLevelNumber() : -1;
}

void BridgeApplyOutfitToName(char* a_pName, int a_iCapacity, int a_iOutfit)
{
    if (a_pName && a_iCapacity > 0)
        oApplyHeroCostumePath(a_pName, std::size_t(a_iCapacity), a_iOutfit, BridgeLegacyLevel());
}

// The sources already said this install (once per file).
std::unordered_set<std::string>& BridgeSaidSources()
{
    static std::unordered_set<std::string> s_oSaid;
    return s_oSaid;
}

// A model that does not resolve while the root has source folders and holds
// its cooked model: its source is gone or something else stands in its
// place, so the model is not drawn; said once per file, with the fault code.
// (A model the root holds no cooked form of is not this root's to draw.)
void BridgeSayMissingSource(const std::string& a_rsSource)
{
    oCArchive* pMeshes = oGetRemasterAssetBridge().GetArchive();
    if (a_rsSource.empty() || !pMeshes || pMeshes->m_vsFolders.IsEmpty() || !oSArchiveManager::Get().m_bLoadSourceFolders)
        return;
    oCString sGenerated;
    pMeshes->GetGeneratedPath(oSStringRef(a_rsSource), oSStringRef("_Cooking"), sGenerated);
    const std::string sCooked = std::string(sGenerated.GetText(), sGenerated.Length()) + ".Geometry.gen";
    if (!oFileExists(oSStringRef(sCooked)) || !BridgeSaidSources().insert(a_rsSource).second)
        return;
    const oCString& rFolder = pMeshes->m_vsFolders[0];
    std::string sFile(rFolder.GetText(), rFolder.Length());
    if (!sFile.empty() && sFile.back() != '\\' && sFile.back() != '/')
        sFile += '\\';
    sFile += a_rsSource;
    const char* pKind = oNotAFileKind(oSStringRef(sFile));
    char acLine[1024];
    if (pKind)
        std::snprintf(acLine, sizeof(acLine), "Warning: the model \"%s\" is %s; it is not drawn", sFile.c_str(), pKind);
    else
        std::snprintf(acLine, sizeof(acLine), "Warning: the model \"%s\" does not exist; it is not drawn",
                      sFile.c_str());
    oReportRunFault(acLine);
}

void BridgeResolveGeometryMesh(const char* a_pName, KSGeometryMeshRef* a_pRef, int a_iLook)
{
    if (!a_pRef)
        return;
    *a_pRef = KSGeometryMeshRef{};
    if (!a_pName)
        return;
    const std::string sName = oTransliterateLegacyName(a_pName);
    const std::string sPath = oGetRemasterAssetBridge().ResolvePath(sName, a_iLook);
    if (!sPath.empty())
        a_pRef->m_sResource.AssignCStr(sPath.c_str());
    else
        BridgeSayMissingSource(oRemasterMeshSourcePath(sName, a_iLook));
}
} // namespace

oCMaterialOverride* oGetMissingFbxOverride()
{
    static oCMaterialOverride s_oOverride;
    return &s_oOverride;
}

oCQ1RemasterAssetBridge& oGetRemasterAssetBridge()
{
    static oCQ1RemasterAssetBridge s_oBridge;
    return s_oBridge;
}

void oInstallRemasterAssetBridge()
{
    oCQ1RemasterAssetBridge& rBridge = oGetRemasterAssetBridge();
    oCArchive* pMeshes = oSArchiveManager::Get().FindArchive(oSStringRef(oQ1MeshesArchiveName), true);
    if (pMeshes)
        pMeshes->EnsureScanned();
    rBridge.Init(pMeshes);
    BridgeSaidSources().clear();
    oCTResourceRef<oCMaterial>& rMissing = MissingFbxMaterial();
    rMissing.ReleaseResource();
    rMissing.Set(oSStringRef("Materials"), oSStringRef(kMissingFbxMaterial));
    // Before the resource manager runs there is no material library.
    if (oFindResourceLibrary(oCMaterial::GetStaticMetaClass()))
        rMissing.Resolve();
    oGetMissingFbxOverride()->SetMaterial(rMissing.GetResource());
    const oCString& rRoot = oGetResourceRootPath();
    if (rRoot.Length())
    {
        const std::string sPath = std::string(rRoot.GetText(), rRoot.Length()) + kIgnoreFileName;
        oCTVector<uint8_t> vBytes;
        if (oReadFileBytes(sPath.c_str(), vBytes))
            rBridge.SetIgnoreList(vBytes.Data(), vBytes.Count());
    }
    KSceneGameLayer& rScene = KGetSceneGameLayer();
    rScene.m_pfnBridgeApplyOutfitToName = &BridgeApplyOutfitToName;
    rScene.m_pfnBridgeResolveGeometryMesh = &BridgeResolveGeometryMesh;
}

void oUninstallRemasterAssetBridge()
{
    KSceneGameLayer& rScene = KGetSceneGameLayer();
    rScene.m_pfnBridgeApplyOutfitToName = nullptr;
    rScene.m_pfnBridgeResolveGeometryMesh = nullptr;
    oGetMissingFbxOverride()->SetMaterial(nullptr);
    MissingFbxMaterial().ReleaseResource();
    oGetRemasterAssetBridge().Shutdown();
}
