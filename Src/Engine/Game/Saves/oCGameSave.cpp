#include "Engine/Game/Saves/oCGameSave.h"

#include "Common/Files/oSClassRenameContext.h"
#include "Common/Reflection/oCMetaClass.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Engine/World/Levels/oSLevelManager.h"
#include "Engine/World/Scene/oCGameScene.h"
#include "Engine/Resources/oILibrary.h"

oMETA_CLASS_DEFINE_CONCRETE(oCGameSave, oCGameSave::ClassId, oISerializable, oEMetaRoute::Virtual)

void oCGameSave::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Game save"));
}

oCGameSave::~oCGameSave()
{
    DetachFromScene();
}

bool oCGameSave::Serialize(oISerializer& a_rSerializer)
{
    return a_rSerializer.SerializeObject(&m_oStateSave, nullptr) &&
           oTSerializeVector(a_rSerializer, m_vLevels, "m_vLevels");
}

bool oCGameSave::FixupClassName(oSClassRenameContext& a_rContext)
{
    if (oISerializable::FixupClassName(a_rContext))
        return true;
    if (a_rContext.m_uStoredId == FormerClassId && a_rContext.m_uCurrentId == ClassId)
    {
        a_rContext.m_uStoredId = ClassId;
        a_rContext.m_sStoredName.Assign(GetStaticTypeName());
        return true;
    }
    return false;
}

void oCGameSave::Clear()
{
    m_oStateSave.ClearEntries();
    m_vLevels.Clear();
}

void oCGameSave::AttachToScene(oCGameScene* a_pScene)
{
    DetachFromScene();
    if (!a_pScene)
        return;
    m_pScene = a_pScene;
    m_pLevelManager = &a_pScene->GetLevelManager();
    m_oStateSave.AttachToScene(a_pScene);
}

void oCGameSave::DetachFromScene()
{
    if (m_pScene)
        m_oStateSave.DetachFromScene();
    m_pScene = nullptr;
    m_pLevelManager = nullptr;
}

bool oCGameSave::SynchroniseWithGameScene()
{
    m_vLevels.Clear();
    if (m_pLevelManager)
    {
        const oCTVector<oCResourceRef>& rvLoaded = m_pLevelManager->GetLoadOrder();
        if (!rvLoaded.IsEmpty())
            m_vLevels.Add(rvLoaded[rvLoaded.Count() - 1]);
    }
    if (!m_pScene)
        return true;
    m_oStateSave.Collect();
    m_oStateSave.Store(oCString());
    return true;
}

bool oCGameSave::ApplyToGameScene(bool a_bReloadLevels)
{
    if (!m_pScene || !m_pLevelManager)
        return false;
    // The stop, the unloads and loads, the start and the states' apply call
    // out: a handler may end the scene, or this save (its owner, the saves
    // context, destroys it as it leaves the scene). Nothing of either is
    // touched then.
    const oCLifeGuard oAlive(m_oLife);
    const oCLifeGuard oSceneAlive(m_pScene->GetLife());
    const auto BothLive = [&oAlive, &oSceneAlive] { return oAlive.IsAlive() && oSceneAlive.IsAlive(); };
    if (a_bReloadLevels)
    {
        // The save's first level takes the place of the scene's last one:
        // both must exist, and nothing is touched when one does not.
        const oCTVector<oCResourceRef>& rvLoaded = m_pLevelManager->GetLoadOrder();
        if (m_vLevels.IsEmpty() || rvLoaded.IsEmpty())
            return false;
        const bool bWasStarted = m_pScene->IsStarted();
        if (bWasStarted)
        {
            m_pScene->Stop();
            if (!BothLive())
                return false;
        }
        // Unloading and loading the levels tells the scene's level-change
        // listeners, among them the state save, whose pointers are then
        // resolved again. False from either: their callbacks ended the
        // scene, and its level manager with it.
        // The stop's handlers may have changed both lists: the set is built
        // from what is there now (the save's level is added when the scene
        // holds none any more; what is loaded is reloaded when the save
        // names none any more).
        oCTVector<oCResourceRef> vLevels(m_pLevelManager->GetLoadOrder());
        if (!m_vLevels.IsEmpty())
        {
            if (vLevels.IsEmpty())
                vLevels.Add(m_vLevels[0]);
            else
                vLevels[vLevels.Count() - 1] = m_vLevels[0];
        }
        if (!m_pLevelManager->UnloadAll() || !BothLive())
            return false;
        oSResourceManager::Get().ReleaseAllUnused();
        if (!m_pLevelManager->SetLevelSet(vLevels) || !BothLive())
            return false;
        if (bWasStarted)
        {
            m_pScene->Start();
            if (!BothLive())
                return false;
        }
    }
    m_oStateSave.Apply(oCString());
    if (!BothLive())
        return false;
    m_pScene->GetSceneGraph().OnContentChanged();
    return true;
}

oCGameSave& oGetStaticGameSave()
{
    static oCGameSave s_oSave;
    return s_oSave;
}

namespace oGameSaveDetail
{
// Built during static initialisation, so that it exists before start-up.
oCGameSave& g_rStaticGameSave = oGetStaticGameSave();
} // namespace oGameSaveDetail
