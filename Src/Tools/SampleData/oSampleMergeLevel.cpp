/*
 * Writes a small scene of cubes for mesh merging and then cooks it. oSampleWriteMergeLevel makes
 * the red and blue geometries, a prefab level and the main level; oSampleCookMergeLevel reads that
 * main level back, so it has to run second. The cook mounts the root, runs the installed merge
 * step, saves the result as a separate level, then mounts the root again to cook the files the
 * step produced. Failures are passed on as false, and files already written stay on disk.
 */
#include "oSampleMergeLevel.h"

#include "Common/Files/oFileSystem.h"
#include "Common/Files/oISerializable.h"
#include "Common/Files/oObjectLoadSave.h"
#include "Common/Files/oSArchiveEntry.h"
#include "Kernel/Process/oSCommandLine.h"
#include "Engine/Editor/oCMergeMeshCookConfigGo.h"
#include "Engine/Physics/Objects/oCStaticColMeshGO.h"
#include "Engine/Render/Resources/Materials/oCMaterial.h"
#include "Engine/Render/Resources/Meshes/oCGeometry.h"
#include "Engine/Render/Resources/Meshes/oCStaticMeshGO.h"
#include "Engine/Render/Resources/Shaders/oCShaderParamSet.h"
#include "Engine/Resources/oCookedFileSeal.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Resources/oSArchiveManager.h"
#include "Engine/Resources/oSCookContext.h"
#include "Engine/World/GameObjects/oCMultiGameObject.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Levels/oCGameLevelIdentifier.h"
#include "Engine/World/Levels/oCGameLevelLinks.h"

namespace
{
// Where the sample stands in level 1's sector 1, which brings its cooked
// level along: behind and right of the sector's white cube, where the legacy
// camera's first view of the level sees it between the ground probes and
// the HUD's row.
constexpr float MergeOriginX = -1.25f;
constexpr float MergeOriginZ = 10.0f;
// "Meshes\\Samples\\<a_pName>.ogeo": a unit cube standing on y = 0 under a
// geometry-buffer material of that colour, with its cooked form.
bool MergeWriteCube(const std::string& a_sRoot, const char* a_pName, const oCColor& a_cColor)
{
    oCTResourcePtr<oCGeometry> pGeometry = oNewDynamicResource(oCGeometry::GetLibrary(), 0);
    oCTResourcePtr<oCMeshBuffer> pBuffer = oNewDynamicResource(oCMeshBuffer::GetLibrary(), 0);
    oCTResourcePtr<oCMesh> pMesh = oNewDynamicResource(oCMesh::GetLibrary(), 0);
    oCTResourcePtr<oCMaterial> pMaterial = oCreateDynamicMaterial();
    if (!pGeometry || !pBuffer || !pMesh || !pMaterial)
        return false;
    // The box runs from y = 0 to y = 1, so a cube set at height 0 stands on the ground. Its
    // vertices are white for both cubes; what differs is u_color, set below from the red, green
    // and blue given, with the fourth component fixed at 1.
    pBuffer->m_oParts.AddNewMesh()->AddFacetedBox(oCVec3(-0.5f, 0.0f, -0.5f), oCVec3(0.5f, 1.0f, 0.5f),
                                                   oCColor(1.0f, 1.0f, 1.0f, 1.0f), nullptr);
    pBuffer->UpdateBounds();
    pMaterial->m_rShader = oCResourceRef(oSStringRef("shaders"), oSStringRef("DeferredGBuffer.px.ot"), nullptr);
    pMaterial->SetRenderPassName(oCString(oSStringRef("Opaque")));
    pMaterial->m_oParams.AddVec4Param(oCHashId("u_color"))
        ->SetValue(oCVec4(a_cColor.m_fR, a_cColor.m_fG, a_cColor.m_fB, 1.0f));
    pMesh->m_pMeshBuffer.Assign(pBuffer.Get());
    pMesh->m_pMaterial.Assign(pMaterial.Get());
    pGeometry->AddMesh(pMesh.Get());
    pGeometry->UpdateBoundingBox();
    const std::string sSource = a_sRoot + "Meshes\\Samples\\" + a_pName + ".ogeo";
    const std::string sCooked = a_sRoot + "_Cooking\\Meshes\\Samples\\" + a_pName + ".ogeo.Geometry.gen";
    return oCreateFolderRecursive(oSStringRef(a_sRoot + "Meshes\\Samples\\"), false) &&
           oCreateFolderRecursive(oSStringRef(a_sRoot + "_Cooking\\Meshes\\Samples\\"), false) &&
           SaveObjectFile(pGeometry.Get(), oCString(oSStringRef(sSource)), true) &&
           oSaveCookedObjectFile(pGeometry.Get(), oCString(oSStringRef(sCooked)));
}

// Adds a cube object that refers to its geometry by category and path, matching the files
// MergeWriteCube writes. T is given for the collision mesh object, which has the same name,
// geometry and position calls.
template <class T = oCStaticMeshGO>
T* MergeAddCube(oCGameLevel& a_rLevel, const std::string& a_sName, const char* a_pGeometry, const oCVec3& a_v3At)
{
    T* pCube = oTCreateSerializable<T>();
    pCube->SetName(oCString(a_sName.c_str()));
    pCube->GetGeometry().m_rGeometry.Set(oSStringRef("Meshes"),
                                         oSStringRef((std::string("Samples\\") + a_pGeometry + ".ogeo").c_str()));
    pCube->SetPosition(a_v3At);
    a_rLevel.AddObject(pCube);
    return pCube;
}

// The cooked form of a merged geometry file, beside the other cooked files.
bool MergeCookFile(const oCResourceRef& a_rRef)
{
    // The lookup goes through the mounted archives, so a merged file has to be listed by a mount
    // made after it was written; without an entry the result is false.
    const oSArchiveEntry* pEntry = oSArchiveManager::Get().FindEntryOfReference(
        oSStringRef(a_rRef.GetCategory().c_str()), oSStringRef(a_rRef.GetPath().c_str()));
    if (!pEntry)
        return false;
    oCString sCooked;
    pEntry->GetCookedPath(oCGeometry::GetStaticMetaClass(), oSStringRef(".gen"), oSStringRef("_Cooking"), sCooked);
    std::string sFolder(sCooked.c_str());
    // Keeps the folder with its separator: A\B\C.gen becomes A\B\. Without a backslash the search
    // gives npos, npos + 1 wraps to 0 and the string ends up empty.
    sFolder.erase(sFolder.find_last_of('\\') + 1);
    oCTResourcePtr<oCGeometry> pGeometry = oNewDynamicResource(oCGeometry::GetLibrary(), 0);
    const std::string sSource(pEntry->m_sSourcePath.c_str());
    const bool bCooked = pGeometry && LoadObjectFile(pGeometry.Get(), oCString(sSource.c_str()), true) &&
                         oCreateFolderRecursive(oSStringRef(sFolder), false) &&
                         oSaveCookedObjectFile(pGeometry.Get(), sCooked);
    // The local reference is dropped first, so it no longer holds the geometry when the queue is
    // released; this runs after a failed load or save as well.
    pGeometry.Release();
    oSResourceManager::Get().ReleaseQueued(true);
    return bCooked;
}

bool MergeSave(oCGameLevel& a_rLevel, const std::string& a_sPath)
{
    oCGameLevelIdentifier oIdentifier;
    oCGameLevelLinks oLinks;
    return a_rLevel.SaveLevelText(oCString(a_sPath.c_str()), 0, &oIdentifier, &oLinks);
}
} // namespace

bool oSampleWriteMergeLevel(const std::string& a_sRoot)
{
    const oCVec3 v3At(MergeOriginX, 0.0f, MergeOriginZ);
    oSResourceManager::Get().Start();
    if (!MergeWriteCube(a_sRoot, "MergeRed", oCColor(0.8f, 0.2f, 0.2f, 1.0f)) ||
        !MergeWriteCube(a_sRoot, "MergeBlue", oCColor(0.2f, 0.3f, 0.8f, 1.0f)) ||
        !oCreateFolderRecursive(oSStringRef(a_sRoot + "Levels\\Merge\\"), false))
        return false;
    oCGameLevel oPair;
    MergeAddCube(oPair, "PairNear", "MergeRed", oCVec3(0.0f, 0.0f, 0.0f));
    MergeAddCube(oPair, "PairFar", "MergeRed", oCVec3(0.0f, 0.0f, 1.5f));
    // Saved before the main level, which refers to this file by its path. The pair stands at its
    // own origin and gets its place in the scene from the prefab object.
    if (!MergeSave(oPair, a_sRoot + "Levels\\Merge\\MergePair.level.ot"))
        return false;

    // Two columns going away from the camera, the red one on the left; the
    // collision mesh object in front of the red column, the prefab's pair at
    // its far end.
    oCGameLevel oLevel;
    // Unit cubes 2 apart leave gaps of 1: the red ones stand at z = 10, 12, 14, 16 and 18, the
    // wall at 8 and the prefab's pair at 22 and 23.5.
    for (int i = 0; i < 5; ++i)
        MergeAddCube(oLevel, "Red" + std::to_string(i), "MergeRed", v3At + oCVec3(0.0f, 0.0f, 2.0f * float(i)));
    for (int i = 0; i < 5; ++i)
        MergeAddCube(oLevel, "Blue" + std::to_string(i), "MergeBlue", v3At + oCVec3(-2.0f, 0.0f, 2.0f * float(i)));
    auto* pPrefab = oTCreateSerializable<oCMultiGameObject>();
    pPrefab->SetName(oCString("Pair"));
    pPrefab->m_oPrefab.Set(oSStringRef("Levels"), oSStringRef("Merge\\MergePair.level.ot"));
    pPrefab->SetPosition(v3At + oCVec3(0.0f, 0.0f, 12.0f));
    oLevel.AddObject(pPrefab);
    MergeAddCube<oCStaticColMeshGO>(oLevel, "Wall", "MergeRed", v3At + oCVec3(0.0f, 0.0f, -2.0f));
    auto* pConfig = oTCreateSerializable<oCMergeMeshCookConfigGo>();
    pConfig->SetName(oCString("MergeConfig"));
    pConfig->m_uMaxGameObjectVertex = 1000;
    pConfig->m_uMaxVertexCluster = 1000;
    oLevel.AddObject(pConfig);
    return MergeSave(oLevel, a_sRoot + "Levels\\Merge\\Merge.level.ot");
}

bool oSampleCookMergeLevel(const std::string& a_sRoot, std::vector<std::string>* a_pvProduced)
{
    // The step may be unset; this is tested before the managers are started, so nothing needs
    // undoing.
    if (!oLevelMergeMeshStep)
        return false;
    oSResourceManager::Get().Start();
    oSArchiveManager& rManager = oSArchiveManager::Get();
    const char* apArgs[] = {"SampleDataWriter", "-usenocache", "-UseNoCookEntries"};
    oSCommandLine oLine;
    oLine.Set(3, apArgs);
    rManager.InitWithFolders(oSStringRef(a_sRoot), oSStringRef(a_sRoot), oSStringRef(""), oLine);
    rManager.ChooseCookingMode(oSStringRef(), oLine);
    // From here failures are gathered in bCooked instead of returning at once, so that the
    // clean-up below still runs.
    bool bCooked = rManager.LoadArchives(oSStringRef(a_sRoot));
    {
        // The level, the context and the produced list end with this block, before the last
        // ReleaseEverything and Shutdown.
        const std::string sLevel = a_sRoot + "Levels\\Merge\\Merge.level.ot";
        oCGameLevel oLevel;
        oCGameLevelIdentifier oIdentifier;
        oCGameLevelLinks oLinks;
        oCTVector<oCResourceRef> vProduced;
        oSCookContext oContext;
        oContext.m_sLevelPath = oCString(sLevel.c_str());
        oContext.m_vsRootFolders.Add(oCString(a_sRoot.c_str()));
        oContext.m_pvProducedRefs = &vProduced;
        // A step that succeeds but produces nothing counts as a failure. The result goes to a file
        // of its own, so the source level stays as it was and can be cooked again.
        bCooked = bCooked && oLevel.ReadLevelFromFile(oCString(sLevel.c_str()), &oIdentifier, &oLinks) &&
                  oLevelMergeMeshStep(&oLevel, oContext) && !vProduced.IsEmpty() &&
                  MergeSave(oLevel, a_sRoot + "Levels\\Merge\\Merge.cooked.level.ot");
        // Paths are appended to what the caller's vector already holds, even when the save has
        // failed or the cooking below fails; the return value tells whether the whole run
        // succeeded.
        for (const oCResourceRef& rRef : vProduced)
            if (a_pvProduced)
                a_pvProduced->push_back(a_sRoot + rRef.GetCategory().c_str() + "\\" + rRef.GetPath().c_str());
        // Objects go first, then resources, then the archives, because the level's objects refer
        // to the geometries being released.
        oLevel.DestroyObjects();
        oSResourceManager::Get().ReleaseEverything();
        // The program reads geometries in their cooked form: the merged files
        // get theirs, at the paths the archives give them once the new folder
        // is listed.
        rManager.Shutdown();
        rManager.InitWithFolders(oSStringRef(a_sRoot), oSStringRef(a_sRoot), oSStringRef(""), oLine);
        rManager.ChooseCookingMode(oSStringRef(), oLine);
        bCooked = bCooked && rManager.LoadArchives(oSStringRef(a_sRoot));
        for (const oCResourceRef& rRef : vProduced)
            bCooked = bCooked && MergeCookFile(rRef);
    }
    oSResourceManager::Get().ReleaseEverything();
    rManager.Shutdown();
    return bCooked;
}
