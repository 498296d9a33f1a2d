// Fuzzes level files: the first byte chooses the text or the binary loader,
// the rest is the file, read through oLoadLevelFile into a scene. A file that
// loads is written out again (text and binary copy) and must read back with
// the same objects; every load, failed or not, must leave nothing alive once
// the level is unloaded (the leak checker) and no object registered. The
// scene has a scheduled-effect and an occlusion context, so effects and
// occluders join and leave them; occluders are switched on while it runs.
// Light holders put their omni lights into the scene graph the frames step.
#include "Common/Files/oCMemoryBinaryStream.h"
#include "Common/Kernel/Threads/oSInitHook.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Levels/oCGameLevelIdentifier.h"
#include "Engine/World/Levels/oCGameLevelLinks.h"
#include "Engine/World/Scene/oCGameScene.h"
#include "Engine/World/GameObjects/Calls/oCSpatiatializedEventReceiverGo.h"
#include "Engine/World/GameObjects/Calls/oSGameCallContext.h"
#include "Engine/World/GameObjects/Periphery/oCOcclusionSceneContext.h"
#include "Engine/World/GameObjects/Periphery/oCQuadOccluderGo.h"
#include "Engine/World/GameObjects/Periphery/oCScheduledVfxSceneContext.h"
#include "Engine/World/GameObjects/Periphery/oCVFxGo.h"
#include "Engine/World/GameObjects/Values/oCExternalValuesGo.h"
#include "Engine/World/GameObjects/Calls/oIGameVar.h"
#include "Engine/World/GameObjects/oCGameObject.h"
#include "../../Common/Files/oFuzzTempFolder.h"
#include "oLevelFuzzBoneHolder.h"
#include "oLevelFuzzLightHolder.h"

#include <cstdlib>

oMETA_CLASS_DEFINE_CONCRETE(oCLevelFuzzBoneHolderGo, oCLevelFuzzBoneHolderGo::ClassId, oCGameObject, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCLevelFuzzLightHolderGo, oCLevelFuzzLightHolderGo::ClassId, oCGameObject, oEMetaRoute::Virtual)

namespace
{
void LevelFuzzCheck(bool a_bCondition)
{
    if (!a_bCondition)
        std::abort();
}

// The contexts objects of the level join, attached for the scene's life.
struct oSLevelFuzzContexts
{
    explicit oSLevelFuzzContexts(oCGameScene& a_rScene) : m_rScene(a_rScene)
    {
        m_rScene.AddContext(&m_oEffects);
        m_rScene.AddContext(&m_oOcclusion);
    }
    ~oSLevelFuzzContexts()
    {
        m_rScene.RemoveContext(&m_oOcclusion);
        m_rScene.RemoveContext(&m_oEffects);
    }
    oCGameScene& m_rScene;
    oCScheduledVfxSceneContext m_oEffects;
    oCOcclusionSceneContext m_oOcclusion;
};
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    if (a_uSize == 0)
        return 0;
    const bool bText = (a_pData[0] & 1) == 0;
    const std::string sPath = oFuzzFolder() + (bText ? "fuzz.level.ot" : "fuzz.level.ob");
    oFuzzWriteFile(sPath, a_pData + 1, a_uSize - 1);

    oCGameScene oScene;
    oSLevelFuzzContexts oContexts(oScene);
    oCGameLevel oLevel;
    oCGameLevelIdentifier oIdentifier;
    oCGameLevelLinks oLinks;
    const bool bLoaded = oLoadLevelFile(oScene, nullptr, oLevel, oCString(oSStringRef(sPath)), true, &oIdentifier,
                                        &oLinks);
    if (!bLoaded)
    {
        LevelFuzzCheck(oScene.GetObjects().IsEmpty() && oLevel.GetObjects().IsEmpty());
        return 0;
    }
    const std::uint32_t uObjects = oLevel.GetObjects().Count();
    LevelFuzzCheck(oScene.GetObjects().Count() == uObjects);

    // Out again: a text file and a binary copy that read back the same.
    const std::string sOut = oFuzzFolder() + "out.level.ot";
    LevelFuzzCheck(oLevel.SaveLevelText(oCString(oSStringRef(sOut)), 0, &oIdentifier, &oLinks));
    oCMemoryBinaryStream oCopy;
    LevelFuzzCheck(oLevel.SaveLevelToStream(oCopy, 0, &oIdentifier, &oLinks));
    oCGameLevel oFromText;
    LevelFuzzCheck(oFromText.ReadLevelFromFile(oCString(oSStringRef(sOut)), nullptr, nullptr));
    LevelFuzzCheck(oFromText.GetObjects().Count() == uObjects);
    oCGameLevel oFromCopy;
    oCopy.Rewind();
    LevelFuzzCheck(oFromCopy.ReadLevelFromMemory(oCopy, nullptr, nullptr));
    LevelFuzzCheck(oFromCopy.GetObjects().Count() == uObjects);
    for (std::uint32_t i = 0; i < uObjects; ++i)
        LevelFuzzCheck(oFromCopy.GetObjects()[i]->GetName().Equals(oLevel.GetObjects()[i]->GetName()));

    // Every signal a receiver holds fires once, so the stored calls run (those
    // due within three frames) and queue what they fire in turn.
    oScene.Start();
    for (oCGameObject* pObject : oScene.GetObjects())
        if (pObject->GetClassId() == oCSpatiatializedEventReceiverGo::ClassId)
        {
            auto* pReceiver = static_cast<oCSpatiatializedEventReceiverGo*>(pObject);
            pReceiver->m_oSignal.Trigger(oSGameCallContext::Of(pReceiver, pReceiver->GetPosition()));
        }
        else if (pObject->GetClassId() == oCQuadOccluderGo::ClassId)
            static_cast<oCQuadOccluderGo*>(pObject)->SetActive(true);
        else if (pObject->GetClassId() == oCVFxGo::ClassId)
            static_cast<oCVFxGo*>(pObject)->Sc_Start();
    // External-values objects take their stored parents again (which
    // rebuilds the nested sets from the linked ones) and apply to their
    // targets; stored variables restart.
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
    for (oISerializable* pOwned : oLevel.GetOwnedObjects())
        if (auto* pVariable = dynamic_cast<oIGameVar*>(pOwned))
            pVariable->Reset();
    oScene.Frame(oSTime{0.1f, 0.1f});
    oScene.Frame(oSTime{1.0f, 1.1f});
    oScene.Frame(oSTime{1.0f, 2.1f});
    oScene.Stop();
    oUnloadLevelFile(oScene, oLevel);
    LevelFuzzCheck(oScene.GetObjects().IsEmpty());
    LevelFuzzCheck(oContexts.m_oEffects.GetEffects().GetCount() == 0 && oContexts.m_oOcclusion.GetOccluders().IsEmpty());
    return 0;
}
