// Fuzzes level files through the level manager, links included. The input
// after its first byte is cut at each "@@LEVEL@@" into up to three level
// files F0, F1 and F2 of a "Levels" archive, which may name each other as
// dependencies and sub-levels. An even first byte loads F0 from its text
// file; an odd one reads the first part as F0's binary copy in memory. Bit 1
// makes the manager tolerant of failing links. A level set that loads is
// checked: every object registered in the scene belongs to a held level; F0
// is written out again (text and binary copy) and reads back with the same
// objects, runs three frames, and is unloaded; then nothing may be held,
// alive (the leak checker) or registered. The scene has a scheduled-effect,
// an occlusion and a physics context, so effects and occluders join and
// leave them, and collision objects live in its world, stepped by the
// frames; navigation meshes and their tiles join its navigation context,
// A* graphs its A* context, which answers a path across them; occluders are switched on while it runs. Light holders put their omni
// lights into the scene graph the frames step; geometry holders rescale,
// place and show their mesh components each frame; path holders follow
// their stored path a few steps. A main view is published, so
// render-settings objects and zones publish on its stack, evaluated after
// each frame; after the unload no user may be left on it.
#include "Common/Files/oCMemoryBinaryStream.h"
#include "Kernel/Process/oSCommandLine.h"
#include "Kernel/Threads/oThread.h"
#include "Engine/Render/Pipeline/oCGfxView.h"
#include "Engine/Render/Pipeline/oCRenderPipeline.h"
#include "Engine/Render/Pipeline/oMainRenderView.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Resources/oSArchiveManager.h"
#include "Engine/World/Levels/oSLevelManager.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Levels/oCGameLevelIdentifier.h"
#include "Engine/World/Levels/oCGameStream.h"
#include "Engine/World/Levels/oCGameLevelLinks.h"
#include "Engine/World/Scene/oCGameScene.h"
#include "Engine/World/GameObjects/Calls/oCSpatiatializedEventReceiverGo.h"
#include "Engine/World/GameObjects/Calls/oSGameCallContext.h"
#include "Engine/World/GameObjects/Periphery/oCOcclusionSceneContext.h"
#include "Engine/World/GameObjects/Periphery/oCQuadOccluderGo.h"
#include "Engine/Render/Pipeline/oIOccludersRenderCuller.h"
#include "Engine/Scene/oCRenderOccluder.h"
#include "Engine/Camera/oCCamera.h"
#include "Engine/Vfx/Effects/oCScheduledVfxSceneContext.h"
#include "Engine/Vfx/Effects/oCVFxGo.h"
#include "Engine/World/GameObjects/Values/oCExternalValuesGo.h"
#include "Engine/World/GameObjects/Calls/oIGameVar.h"
#include "Engine/World/GameObjects/oCGameObject.h"
#include "Engine/Physics/Objects/oIPhysicSceneContext.h"
#include "Engine/World/Navigation/oCDetourSceneContext.h"
#include "Engine/World/Navigation/oCPathFindingAstarSceneContext.h"
#include "Engine/Navigation/oCPathFindingAstarNode.h"
#include "Engine/Navigation/oIPathFindingAstarProfile.h"
#include "../../Common/Files/oFuzzTempFolder.h"
#include "../Resources/oFuzzLevelArchive.h"
#include "oLevelFuzzBoneHolder.h"
#include "oLevelFuzzComponentHolder.h"
#include "oLevelFuzzGeometryHolder.h"
#include "oLevelFuzzLightHolder.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

oMETA_CLASS_DEFINE_CONCRETE(oCLevelFuzzBoneHolderGo, oCLevelFuzzBoneHolderGo::ClassId, oCGameObject, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCLevelFuzzLightHolderGo, oCLevelFuzzLightHolderGo::ClassId, oCGameObject, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCLevelFuzzComponentHolderGo, oCLevelFuzzComponentHolderGo::ClassId, oCGameObject, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCLevelFuzzPathHolderGo, oCLevelFuzzPathHolderGo::ClassId, oCGameObject, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCLevelFuzzGeometryHolderGo, oCLevelFuzzGeometryHolderGo::ClassId, oCGameObject, oEMetaRoute::Virtual)

namespace
{
void LevelFuzzCheck(bool a_bCondition)
{
    if (!a_bCondition)
        std::abort();
}

// Equal components, or both not a number.
bool LevelFuzzSamePoint(const oCVec3& a_v3A, const oCVec3& a_v3B)
{
    for (int i = 0; i < 3; ++i)
        if (!(a_v3A[i] == a_v3B[i]) && !(std::isnan(a_v3A[i]) && std::isnan(a_v3B[i])))
            return false;
    return true;
}

// The profile the A* search goes by: distances.
struct oSLevelFuzzAstarProfile : oIPathFindingAstarProfile
{
};

// The contexts objects of the level join, attached for the scene's life.
struct oSLevelFuzzContexts
{
    explicit oSLevelFuzzContexts(oCGameScene& a_rScene) : m_rScene(a_rScene)
    {
        m_rScene.AddContext(&m_oEffects);
        m_rScene.AddContext(&m_oOcclusion);
        m_rScene.AddContext(&m_oPhysics);
        m_rScene.AddContext(&m_oNavigation);
        m_rScene.AddContext(&m_oAstar);
    }
    ~oSLevelFuzzContexts()
    {
        m_rScene.RemoveContext(&m_oAstar);
        m_rScene.RemoveContext(&m_oNavigation);
        m_rScene.RemoveContext(&m_oPhysics);
        m_rScene.RemoveContext(&m_oOcclusion);
        m_rScene.RemoveContext(&m_oEffects);
    }
    // A path searched across the level's A* graphs, between two far points:
    // answered (its nodes linked one to the next) or failed.
    void SearchGraphs()
    {
        oCPathFindingAstarWorld& rWorld = m_oAstar.GetWorld();
        if (rWorld.GetProfileCount() == 0)
            rWorld.AddProfile(new oSLevelFuzzAstarProfile());
        oCPathFindingAstarRequest oRequest(rWorld.GetFirstProfile());
        oRequest.StartFromPositions(oCVec3(-50.0f, 0.0f, -50.0f), oCVec3(50.0f, 0.0f, 50.0f), 3.402823e38f);
        rWorld.Update(100000);
        if (oRequest.GetState() == oCPathFindingAstarRequest::oEState::PathFound)
            for (std::uint32_t i = 1; i < oRequest.GetPath().Count(); ++i)
                LevelFuzzCheck(oRequest.GetPath()[i - 1]->IsLinkedTo(oRequest.GetPath()[i]));
    }
    // An occluders culler over the occlusion context, set from a view at two
    // eyes, then asked about a few shapes.
    void CullOccluders()
    {
        struct oSCuller : oIOccludersRenderCuller
        {
            explicit oSCuller(oCOcclusionSceneContext& a_rContext) : m_rContext(a_rContext) {}
            const oCTVector<oCRenderOccluder*>& GetOccluders() override { return m_rContext.CollectOccluders(); }
            oCOcclusionSceneContext& m_rContext;
        } oCuller(m_oOcclusion);
        oCCamera oCamera;
        for (const oCVec3& v3Eye : {oCVec3(0.0f, 1.0f, 0.0f), oCVec3(3.0f, 2.0f, -20.0f)})
        {
            oCamera.SetPositionTarget(v3Eye, oCVec3(0.0f, 0.0f, 10.0f));
            oSPlaneSet oFrustum;
            oCamera.GetFrustum(oCUInt2(640, 360), oFrustum);
            oCMatrix4 m4View;
            oCamera.GetWorldToViewMatrix(m4View);
            oCuller.m_bCameraCullingFilter = v3Eye.m_fY > 1.5f;
            oCuller.SetFromSource(m4View, oFrustum, v3Eye, oCamera.m_fNear, oCamera.m_fFar);
            LevelFuzzCheck(oCuller.GetHidingSets().Count() + oCuller.GetWindows().Count() <=
                           m_oOcclusion.GetOccluders().Count());
            (void)oCuller.IsBoxCulled(oCBox3(oCVec3(-1.0f, 0.0f, 5.0f), oCVec3(1.0f, 2.0f, 7.0f)));
            (void)oCuller.IsSphereCulled(oCVec3(0.0f, 1.0f, 20.0f), 0.5f);
            (void)oCuller.IsConeCulled(oCVec3(0.0f, 3.0f, 8.0f), oCVec3(0.0f, -1.0f, 0.0f), 4.0f, 0.5f);
        }
    }

    oCGameScene& m_rScene;
    oCScheduledVfxSceneContext m_oEffects;
    oCOcclusionSceneContext m_oOcclusion;
    // Its world steps with the frames: the level's collision objects live,
    // fall and rest in it.
    oCBulletSceneContext m_oPhysics;
    oCDetourSceneContext m_oNavigation;
    oCPathFindingAstarSceneContext m_oAstar;
};
} // namespace

namespace
{
constexpr int kLevelFuzzFiles = 3;
constexpr std::string_view kLevelFuzzSeparator = "@@LEVEL@@";

std::string LevelFuzzFileName(int a_iIndex)
{
    return "F" + std::to_string(a_iIndex) + ".level.ot";
}

oCResourceRef LevelFuzzKey(int a_iIndex)
{
    return oCResourceRef(oSStringRef("Levels"), oSStringRef(LevelFuzzFileName(a_iIndex).c_str()),
                         oCGameStream::GetStaticMetaClass());
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    oSetMainThreadId(oGetCurrentThreadId());
    std::vector<std::string> vFiles;
    for (int i = 0; i < kLevelFuzzFiles; ++i)
        vFiles.push_back(LevelFuzzFileName(i));
    oFuzzStartLevelArchive(vFiles);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    if (a_uSize == 0)
        return 0;
    const bool bText = (a_pData[0] & 1) == 0;
    const bool bTolerant = (a_pData[0] & 2) != 0;
    const std::string_view sInput(reinterpret_cast<const char*>(a_pData + 1), a_uSize - 1);
    std::string_view asParts[kLevelFuzzFiles];
    std::size_t uAt = 0;
    for (int i = 0; i < kLevelFuzzFiles && uAt <= sInput.size(); ++i)
    {
        const std::size_t uEnd = i + 1 < kLevelFuzzFiles ? std::min(sInput.find(kLevelFuzzSeparator, uAt), sInput.size())
                                                         : sInput.size();
        asParts[i] = sInput.substr(uAt, uEnd - uAt);
        uAt = uEnd + kLevelFuzzSeparator.size();
    }
    std::string sLevels = oFuzzResourceRoot() + "Levels\\";
    for (char& c : sLevels)
        if (c == '\\')
            c = '/';
    for (int i = 0; i < kLevelFuzzFiles; ++i)
    {
        // F0 read from memory has no file: an empty one fails its link.
        const bool bFile = bText || i != 0;
        oFuzzWriteFile(sLevels + LevelFuzzFileName(i), asParts[i].data(), bFile ? asParts[i].size() : 0);
    }

    // A published main view: render-settings objects and zones of the level
    // reach its stack, which is evaluated after each frame.
    oCGfxView* pMainView = nullptr;
    oCreateGfxViewRef(pMainView);
    LevelFuzzCheck(pMainView != nullptr && pMainView->GetPipeline() != nullptr);
    oSetMainRenderView(pMainView);
    oCRenderPipeline& rMainPipeline = *pMainView->GetPipeline();
    {
        oCGameScene oScene;
        oSLevelFuzzContexts oContexts(oScene);
        oSLevelManager& rManager = oScene.GetLevelManager();
        rManager.SetTolerant(bTolerant);
        oSLoadedLevel* pRecord = nullptr;
        bool bLoaded = false;
        if (bText)
            bLoaded = rManager.LoadLevel(LevelFuzzKey(0), pRecord, true);
        else
        {
            oCMemoryBinaryStream oStream;
            const std::uint32_t uWord = 16;
            oStream.Write(&uWord, sizeof uWord);
            oStream.Write(asParts[0].data(), static_cast<std::uint32_t>(asParts[0].size()));
            oStream.Rewind();
            bLoaded = rManager.AddLevelFromStream(LevelFuzzKey(0), oStream, pRecord);
        }
        if (!bLoaded)
        {
            LevelFuzzCheck(pRecord == nullptr && rManager.GetLoadedLevels().IsEmpty());
            LevelFuzzCheck(oScene.GetObjects().IsEmpty());
        }
        else
        {
            LevelFuzzCheck(pRecord != nullptr);
            // The scene holds exactly the objects of the held levels.
            std::uint32_t uHeldObjects = 0;
            for (const oSLoadedLevel* pHeld : rManager.GetLoadedLevels())
            {
                LevelFuzzCheck(!pHeld->IsUnheld());
                uHeldObjects += pHeld->m_oLevel.GetObjects().Count();
            }
            LevelFuzzCheck(oScene.GetObjects().Count() == uHeldObjects);
            oCGameLevel& rLevel = pRecord->m_oLevel;
            const std::uint32_t uObjects = rLevel.GetObjects().Count();

            // Out again: a text file and a binary copy that read back the
            // same. Floats the text form cannot hold (infinite, not a number)
            // may come from a binary level; its text copy is then refused.
            const std::string sOut = oFuzzFolder() + "out.level.ot";
            LevelFuzzCheck(rLevel.SaveLevelText(oCString(oSStringRef(sOut)), 0, &pRecord->m_oIdentifier, &pRecord->m_oLinks));
            oCMemoryBinaryStream oCopy;
            LevelFuzzCheck(rLevel.SaveLevelToStream(oCopy, 0, &pRecord->m_oIdentifier, &pRecord->m_oLinks));
            oCGameLevel oFromText;
            const bool bTextBack = oFromText.ReadLevelFromFile(oCString(oSStringRef(sOut)), nullptr, nullptr);
            LevelFuzzCheck(bTextBack || !bText);
            LevelFuzzCheck(!bTextBack || oFromText.GetObjects().Count() == uObjects);
            oCGameLevel oFromCopy;
            oCopy.Rewind();
            LevelFuzzCheck(oFromCopy.ReadLevelFromMemory(oCopy, nullptr, nullptr));
            LevelFuzzCheck(oFromCopy.GetObjects().Count() == uObjects);
            for (std::uint32_t i = 0; i < uObjects; ++i)
            {
                const oCGameObject* pObject = rLevel.GetObjects()[i];
                const oCGameObject* pBack = oFromCopy.GetObjects()[i];
                LevelFuzzCheck(pBack->GetName().Equals(pObject->GetName()));
                // Omni lights come back where they were.
                if (pObject->GetClassId() == oCLevelFuzzLightHolderGo::ClassId &&
                    pBack->GetClassId() == oCLevelFuzzLightHolderGo::ClassId)
                    LevelFuzzCheck(LevelFuzzSamePoint(
                        static_cast<const oCLevelFuzzLightHolderGo*>(pObject)->m_oLight.GetTranslation(),
                        static_cast<const oCLevelFuzzLightHolderGo*>(pBack)->m_oLight.GetTranslation()));
            }

            // Every signal a receiver holds fires once, so the stored calls
            // run (those due within three frames) and queue what they fire
            // in turn.
            oScene.Start();
            for (oCGameObject* pObject : oScene.GetObjects())
                if (pObject->GetClassId() == oCSpatiatializedEventReceiverGo::ClassId)
                {
                    auto* pReceiver = static_cast<oCSpatiatializedEventReceiverGo*>(pObject);
                    pReceiver->m_oSignal.Trigger(oSGameCallContext::Of(pReceiver, pReceiver->GetPosition()));
                }
                else if (pObject->GetClassId() == oCQuadOccluderGo::ClassId)
                {
                    // An editor switch turned on and off again leaves the
                    // started occluder listed as before.
                    auto* pOccluder = static_cast<oCQuadOccluderGo*>(pObject);
                    const bool bListed = pOccluder->GetContext() != nullptr;
                    if (!pOccluder->_UiGetActiveInEdition())
                    {
                        pOccluder->_UiSetActiveInEdition(true);
                        pOccluder->_UiSetActiveInEdition(false);
                        pOccluder->Register();
                    }
                    LevelFuzzCheck(!bListed || pOccluder->GetContext() != nullptr);
                }
                else if (pObject->GetClassId() == oCVFxGo::ClassId)
                    static_cast<oCVFxGo*>(pObject)->Sc_Start();
                else if (pObject->GetClassId() == oCLevelFuzzPathHolderGo::ClassId)
                {
                    // The stored path is followed for a few steps either way.
                    oCGoCptFollowPath& rFollow = static_cast<oCLevelFuzzPathHolderGo*>(pObject)->m_oFollow;
                    for (int iStep = 0; iStep < 4; ++iStep)
                        rFollow.GameUpdate(oSTime{0.75f, 0.75f * float(iStep + 1)});
                }
            // The started occluders' records, seen from two eyes.
            oContexts.CullOccluders();
            oContexts.SearchGraphs();
            // External-values objects take their stored parents again (which
            // rebuilds the nested sets from the linked ones) and apply to
            // their targets; stored variables restart.
            for (oCGameObject* pObject : oScene.GetObjects())
                if (pObject->GetClassId() == oCExternalValuesGo::ClassId)
                {
                    auto* pValues = static_cast<oCExternalValuesGo*>(pObject);
                    pValues->_Ui_SetParents(pValues->_Ui_GetParents());
                    pValues->_Ui_Apply();
                    oCTVector<oIMetaField*> vpMissing;
                    pValues->GetValueSet().ListMissingMembers(vpMissing);
                    for (const oCExternalValue* pValue : pValues->GetValueSet().GetValues())
                        if (pValue)
                            (void)pValues->GetValueSet().FindValue(pValue->GetFieldId());
                }
            for (const oSLoadedLevel* pHeld : rManager.GetLoadedLevels())
                for (oISerializable* pOwned : pHeld->m_oLevel.GetOwnedObjects())
                    if (auto* pVariable = dynamic_cast<oIGameVar*>(pOwned))
                        pVariable->Reset();
            oScene.SetViewpointPosition(0, oCVec3(0.0f, 1.0f, 0.0f));
            oScene.Frame(oSTime{0.1f, 0.1f});
            rMainPipeline.EvaluateSettings();
            oScene.Frame(oSTime{1.0f, 1.1f});
            rMainPipeline.EvaluateSettings();
            oScene.SelectSecondViewpoint(true);
            oScene.Frame(oSTime{1.0f, 2.1f});
            rMainPipeline.EvaluateSettings();
            oScene.Stop();
            LevelFuzzCheck(rManager.UnloadAll());
            // Stopped zones and unregistered settings objects leave no user.
            LevelFuzzCheck(rMainPipeline.GetSettingsStack().GetUsers().IsEmpty());
            LevelFuzzCheck(rManager.GetLoadedLevels().IsEmpty());
            LevelFuzzCheck(oScene.GetObjects().IsEmpty());
            LevelFuzzCheck(oContexts.m_oEffects.GetEffects().GetCount() == 0
                           && oContexts.m_oOcclusion.GetOccluders().IsEmpty());
        }
    }
    oSetMainRenderView(nullptr);
    oCRefCountObject::ReleaseAndClear(&pMainView);
    oCGfxView::GetLibrary().FreeReleaseQueue();
    oSResourceManager::Get().ReleaseAllUnused();
    return 0;
}
