#include "Game/World/oQ1RemasterAssetBridge.h"

#include "Common/Files/oCArchive.h"
#include "Common/Files/oResourceRoot.h"
#include "Common/Files/oWholeFile.h"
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

#include <string>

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
    const CKYellowPages* pPages = oGetLegacyYellowPages();
    const IKGameManager* pManager = pPages ? dynamic_cast<const IKGameManager*>(pPages->GetGameManager()) : nullptr;
    return pManager ? pManager->GetLevelNumber() : -1;
}

void BridgeApplyOutfitToName(char* a_pName, int a_iCapacity, int a_iOutfit)
{
    if (a_pName && a_iCapacity > 0)
        oApplyHeroCostumePath(a_pName, std::size_t(a_iCapacity), a_iOutfit, BridgeLegacyLevel());
}

void BridgeResolveGeometryMesh(const char* a_pName, KSGeometryMeshRef* a_pRef, int a_iLook)
{
    if (!a_pRef)
        return;
    *a_pRef = KSGeometryMeshRef{};
    if (!a_pName)
        return;
    const std::string sPath = oGetRemasterAssetBridge().ResolvePath(oTransliterateLegacyName(a_pName), a_iLook);
    if (!sPath.empty())
        a_pRef->m_sResource.AssignCStr(sPath.c_str());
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
