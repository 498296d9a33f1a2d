#include "Engine/Entities/Ui/oCEntityCpntGameUi.h"

#include "Kernel/Diagnostics/oConsole.h"
#include "Kernel/Diagnostics/oSLogLevel.h"
#include "Kernel/Math/oCIntRect.h"
#include "Kernel/Memory/oCLifeGuardArray.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Text/oFormat.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Engine/Entities/oCEntitySceneContext.h"
#include "Engine/Entities/oCEntitySettings.h"
#include "Engine/Game/oCGameUiDesktop.h"
#include "Engine/Game/oIGame.h"
#include "Engine/UiToolkit/oCUILayoutWindow.h"
#include "Engine/World/GameObjects/oSCheckReport.h"
#include "Engine/World/GameObjects/oCGameObject.h"
#include "Engine/World/Levels/oCGameStream.h"
#include "Engine/World/Levels/oSLevelManager.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <cstdio>

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntGameUiSettings, oCEntityCpntGameUiSettings::ClassId, oIEntityCpntSettings,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntGameUi, oCEntityCpntGameUi::ClassId, oIEntityCpnt, oEMetaRoute::Virtual)

namespace
{
// Nested trees watch one another through the parent links; a chain longer
// than this is taken for a loop whatever it holds.
constexpr std::uint32_t s_uGameUiMaxNesting = 64;

oCIntRect oGameUiScreenRect(const oCUIWindow* a_pScreen)
{
    oCIntRect oRect;
    if (a_pScreen)
    {
        oRect.m_i2Size.m_iX = a_pScreen->m_iWidth;
        oRect.m_i2Size.m_iY = a_pScreen->m_iHeight;
    }
    return oRect;
}
} // namespace

void oCEntityCpntGameUiSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetGraphicMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Game Ui"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCEntityCpntGameUiSettings::oCEntityCpntGameUiSettings()
    : m_rWindowDesc(oSStringRef(""), oSStringRef(""), oCGameStream::GetStaticMetaClass()),
      m_oParentGameUi(this, oCEntityCpntGameUiSettings::GetStaticMetaClass(), false)
{
}

bool oCEntityCpntGameUiSettings::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const bool bWriting = s.IsWriting();
    const std::uint32_t uVersion = bWriting ? VersionMinor : s.GetClassVersion(ClassId).m_uMinor;
    if (!oIEntityCpntSettings::Serialize(s))
        return false;
    if (uVersion < 1)
        return true;
    if (!m_rWindowDesc.Serialize(s) || !s.SerializeBool(&m_bFollowEntity, nullptr) ||
        !s.SerializeFloat(&m_fScreenOffsetY, nullptr))
        return false;
    if (uVersion >= 4 && !s.SerializeFloat(&m_fScreenOffsetX, nullptr))
        return false;
    if (!bWriting && uVersion <= 4)
    {
        oCEntity3dNodeCpntLocatorSettings oOld;
        if (!s.SerializeObject(&oOld, nullptr))
            return false;
        m_oLocator.CopyFrom(oOld);
    }
    if (uVersion >= 5 && !s.SerializeObject(&m_oLocator, nullptr))
        return false;
    if (!s.SerializeObject(&m_oParentGameUi, nullptr) || !s.SerializeString(&m_sParentWindowName, nullptr))
        return false;
    if (uVersion >= 3 && !s.SerializeInt32(&m_iLayerId, nullptr))
        return false;
    if (uVersion >= 6 && !s.SerializeObject(&m_oDesc, nullptr))
        return false;
    return uVersion < 7 || s.SerializeObject(&m_oEditionParam, nullptr);
}

oIMetaClass* oCEntityCpntGameUiSettings::GetCpntMetaClass() const
{
    return oCEntityCpntGameUi::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntGameUiSettings::CreateCpnt() const
{
    return new oCEntityCpntGameUi(this);
}

void oCEntityCpntGameUiSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntSettings::SetOwner(a_pOwner);
    m_oParentGameUi.m_pOwner = this;
    m_oLocator.SetOwner(this);
    m_oLocator.ResolveRefs();
    // Every new owner (added to a template, then the template registered)
    // loads the description as it stands now: what was added to it
    // meanwhile loads too, and nothing is loaded twice.
    if (m_bDescLoaded)
        m_oDesc.Unload();
    m_oDesc.SetGoPtrOwner(this);
    m_oDesc.Load();
    m_bDescLoaded = true;
    // The level as the reference names it now; a hold of another owner (or
    // of an older reference) is given back first. Its drop callbacks may
    // have destroyed these settings: nothing more of them is touched then.
    if (!ReleaseUiLevel())
        return;
    if (m_rWindowDesc.IsEmpty())
        return;
    if (oCGameScene* pScene = FindOwnerScene())
    {
        oSLoadedLevel* pLevel = nullptr;
        if (pScene->GetLevelManager().LoadUiLevel(m_rWindowDesc, pLevel) && pLevel != nullptr)
        {
            m_oHeldUiLevel.m_oKey = m_rWindowDesc;
            m_oHeldUiLevel.m_pScene = pScene;
        }
    }
}

bool oCEntityCpntGameUiSettings::ReleaseUiLevel()
{
    oCGameScene* pScene = m_oHeldUiLevel.m_pScene;
    if (pScene == nullptr)
        return true;
    m_oHeldUiLevel.m_pScene = nullptr;
    // The hold is let go before the unload, whose callbacks may destroy
    // these settings: the key the manager reads is the call's own.
    const oCResourceRef oKey = m_oHeldUiLevel.m_oKey;
    m_oHeldUiLevel.m_oKey = oCResourceRef();
    const oCLifeGuard oAlive(m_oLife);
    // By its key: a record the manager dropped meanwhile is not touched.
    // Nothing of the scene is touched after it, whether the manager lived
    // through the unload or not.
    (void)pScene->GetLevelManager().UnloadLevel(oKey); // a teardown goes on
    return oAlive.IsAlive();
}

oCGameScene* oCEntityCpntGameUiSettings::FindOwnerScene() const
{
    const oCEntitySettings* pOwner = GetOwner();
    const oCGameObject* pObject = pOwner ? pOwner->GetOwner() : nullptr;
    return pObject ? pObject->GetScene() : nullptr;
}

void oCEntityCpntGameUiSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    if (m_bDescLoaded)
    {
        m_oDesc.Unload();
        m_bDescLoaded = false;
    }
    // The unload's drop callbacks may have destroyed these settings (or
    // their template): nothing more of them is touched then.
    if (!ReleaseUiLevel())
        return;
    m_oLocator.ReleaseRefs();
    oIEntityCpntSettings::ClearOwner(a_pOwner);
}

void oCEntityCpntGameUiSettings::CollectEditionNotes(std::uint32_t a_uMode, oSCheckReport& a_rReport,
                                                     oCGameObject* a_pObject) const
{
    oIEntityCpntSettings::CollectEditionNotes(a_uMode, a_rReport, a_pObject);
    if (a_pObject != nullptr)
        return;
    oCString sName;
    GetFullName(sName, true);
    oCString sMessage;
    if (!m_rWindowDesc.IsEmpty() && !m_rWindowDesc.CheckFileExists(sMessage))
    {
        oCString sText;
        oFormat(sText, "{} : {}", sName, sMessage);
        a_rReport.AddEntry(1, sText, 0, a_pObject);
    }
    // The desktop answers its content window for a layer it lacks.
    oCGameScene* pScene = FindOwnerScene();
    oIGame* pGame = pScene ? dynamic_cast<oIGame*>(pScene->GetGame()) : nullptr;
    oCGameUiDesktop* pDesktop = pGame ? pGame->GetUiDesktop() : nullptr;
    if (pDesktop && pDesktop->GetLayerWindow(m_iLayerId) == pDesktop->GetContentWindow())
    {
        oCString sText;
        oFormat(sText, "{} : Cannot find a GameUi Layer with id {}", sName, m_iLayerId);
        a_rReport.AddEntry(1, sText, 0, a_pObject);
    }
}

// --- runtime -----------------------------------------------------------------

oCEntityCpntGameUi::~oCEntityCpntGameUi()
{
    // An entity destroyed without despawning its components: the trees
    // nested here go back to their layers, and this one leaves its parent,
    // before the holder deletes the tree.
    DestroyUi();
    LeaveParent();
}

oCGameScene* oCEntityCpntGameUi::FindGameScene(const oCEntity* a_pEntity)
{
    if (a_pEntity == nullptr || a_pEntity->m_pSceneContext == nullptr)
        return nullptr;
    return dynamic_cast<oCGameScene*>(a_pEntity->m_pSceneContext->GetScene());
}

oCGameUiDesktop* oCEntityCpntGameUi::FindDesktop(const oCEntity* a_pEntity)
{
    oCGameScene* pScene = FindGameScene(a_pEntity);
    oIGame* pGame = pScene ? dynamic_cast<oIGame*>(pScene->GetGame()) : nullptr;
    return pGame ? pGame->GetUiDesktop() : nullptr;
}

oCCamera* oCEntityCpntGameUi::FindCamera(const oCEntity* a_pEntity)
{
    oCGameScene* pScene = FindGameScene(a_pEntity);
    oIGame* pGame = pScene ? dynamic_cast<oIGame*>(pScene->GetGame()) : nullptr;
    return pGame ? &pGame->GetViewCamera() : nullptr;
}

oCUIWindow* oCEntityCpntGameUi::GetLayerWindow() const
{
    oCGameUiDesktop* pDesktop = GetDesktop();
    return pDesktop ? pDesktop->GetLayerWindow(Settings().m_iLayerId) : nullptr;
}

void oCEntityCpntGameUi::BuildUi()
{
    oCGameUiDesktop* pDesktop = GetDesktop();
    if (pDesktop == nullptr)
        return;
    oCUIWindow* pParent = pDesktop->GetLayerWindow(Settings().m_iLayerId);
    const oCIntRect oScreen = oGameUiScreenRect(pDesktop->GetContentWindow());
    oCGameScene* pScene = GetGameScene();
    const oCEntityCpntGameUiSettings& rSettings = Settings();
    if (rSettings.m_rWindowDesc.IsEmpty())
        // The holder never deletes a description it was given.
        m_oHolder.BuildFromDesc(pScene, const_cast<oC2dElementDesc*>(&rSettings.m_oDesc), pParent, oScreen);
    else
        m_oHolder.LoadWindowDesc(pScene, rSettings.m_rWindowDesc, pParent, oScreen);
    if (IsBuilt())
        m_oHolder.SetShown(false, true);
}

void oCEntityCpntGameUi::DestroyUi()
{
    // Nested trees live inside this one: they go home first, or they
    // would be deleted with it under their own holders.
    while (!m_vpNested.IsEmpty())
    {
        oCEntityCpntGameUi* pChild = m_vpNested[m_vpNested.Count() - 1];
        pChild->ReturnToLayer();
        // Without a layer to go to (the desktop already gone) the tree is
        // at least taken out of this one; its holder still owns it.
        if (oCUIWindow* pChildRoot = pChild->GetRootWindow())
            for (const oCUIWindow* p = pChildRoot->GetParent(); p != nullptr; p = p->GetParent())
                if (p == GetRootWindow())
                {
                    pChildRoot->GetParent()->RemoveChild(pChildRoot);
                    break;
                }
        pChild->m_pParentGameUi = nullptr;
        m_vpNested.RemoveAt(m_vpNested.Count() - 1);
    }
    if (!IsBuilt())
    {
        m_oHolder.UnloadWindowDesc();
        return;
    }
    // A watcher told may remove (or destroy) others, not told then, or
    // destroy this component, which ends the closing.
    if (!m_vpWatchers.ForEach([this](oIEntityGameUiWatcher* a_pWatcher) { a_pWatcher->OnGameUiClosing(*this); }))
        return;
    m_vpWatchers.Clear();
    m_oHolder.UnloadWindowDesc();
}

void oCEntityCpntGameUi::Follow()
{
    oCUIWindow* pRoot = GetRootWindow();
    oCGameUiDesktop* pDesktop = GetDesktop();
    oCCamera* pCamera = GetCamera();
    if (pRoot == nullptr || pDesktop == nullptr || pCamera == nullptr)
        return;
    oCMatrix4 m4World;
    m_oLocator.ApplyTransform(m4World, 1);
    pDesktop->PlaceAtWorldPosition(pRoot, m4World.GetTranslation(), *pCamera, Settings().m_fScreenOffsetX,
                                   Settings().m_fScreenOffsetY);
}

void oCEntityCpntGameUi::AttachUnder(oCUIWindow* a_pTarget)
{
    oCUIWindow* pRoot = GetRootWindow();
    if (pRoot == nullptr || a_pTarget == nullptr || pRoot->GetParent() == a_pTarget)
        return;
    if (oCUIWindow* pOld = pRoot->GetParent())
        pOld->RemoveChild(pRoot);
    a_pTarget->AddChild(pRoot);
    oCGameUiDesktop* pDesktop = GetDesktop();
    m_oHolder.Rebuild(oGameUiScreenRect(pDesktop ? pDesktop->GetContentWindow() : a_pTarget));
    // The tree's windows hear the move (a window component applies its
    // transform again), then the watchers; a handler may end this component.
    const oCLifeGuard oAlive(m_oLife);
    pRoot->NotifyMoved(0);
    if (!oAlive.IsAlive())
        return;
    (void)NotifyMoved(0); // the last step: nothing to skip
}

void oCEntityCpntGameUi::ReturnToLayer()
{
    oCUIWindow* pLayer = GetLayerWindow();
    if (IsBuilt() && pLayer != nullptr)
        AttachUnder(pLayer);
}

bool oCEntityCpntGameUi::NotifyMoved(std::uint32_t a_uDepth)
{
    if (a_uDepth > s_uGameUiMaxNesting)
        return true;
    if (!m_vpWatchers.ForEach([this](oIEntityGameUiWatcher* a_pWatcher) { a_pWatcher->OnGameUiMoved(*this); }))
        return false;
    // The nested trees as they stood, each while it lives and still nests
    // here (a watcher may destroy or move any of them, or this component).
    const oCLifeGuard oAlive(m_oLife);
    const oCTVector<oCEntityCpntGameUi*> vpNested = m_vpNested;
    oCLifeGuardArray oNestedAlive(vpNested.Count());
    for (std::uint32_t u = 0; u < vpNested.Count(); ++u)
        oNestedAlive.Guard(u, vpNested[u]->m_oLife);
    for (std::uint32_t u = 0; u < vpNested.Count(); ++u)
    {
        if (!oNestedAlive.IsAlive(u) || vpNested[u]->m_pParentGameUi != this)
            continue;
        (void)vpNested[u]->NotifyMoved(a_uDepth + 1); // a child gone ends only its own walk
        if (!oAlive.IsAlive())
            return false;
    }
    return true;
}

void oCEntityCpntGameUi::LeaveParent()
{
    if (m_pParentGameUi != nullptr)
        m_pParentGameUi->m_vpNested.Remove(this);
    m_pParentGameUi = nullptr;
    m_bHasParent = false;
}

void oCEntityCpntGameUi::_OnSpawn(oCEntity&)
{
    BuildUi();
}

void oCEntityCpntGameUi::_OnDespawn()
{
    DestroyUi();
}

void oCEntityCpntGameUi::_ResolveLinks()
{
    const oCEntityCpntGameUiSettings& rSettings = Settings();
    m_oLocator.Bind(m_pEntity, &rSettings.m_oLocator);
    oCEntityCpntGameUi* pParent = oResolveEntityCpntPicker<oCEntityCpntGameUi>(rSettings.m_oParentGameUi, m_pEntity);
    if (pParent == nullptr)
        return;
    m_bHasParent = true;
    if (pParent == this)
        return;
    // A chain that comes back here would nest the tree inside itself.
    std::uint32_t uDepth = 0;
    for (const oCEntityCpntGameUi* p = pParent; p != nullptr; p = p->m_pParentGameUi)
    {
        if (p == this || ++uDepth > s_uGameUiMaxNesting)
        {
            oCString sName;
            rSettings.GetFullName(sName, true);
            char ac[512];
            std::snprintf(ac, sizeof ac, "%sGame Ui [%.300s]: its parent nests under it; it stays in its layer\n",
                          oSLogLevel::GetLabel(oSLogLevel::Warn).GetText(), sName.GetText());
            oConsolePrint(ac);
            m_bHasParent = false;
            return;
        }
    }
    m_pParentGameUi = pParent;
    pParent->m_vpNested.FindOrAppend(this);
    if (!IsBuilt())
        return;
    if (pParent->IsBuilt())
    {
        oCUIWindow* pTarget = pParent->GetRootWindow();
        if (!rSettings.m_sParentWindowName.IsEmpty())
            if (oCUIWindow* pNamed = pTarget->FindTypedDescendant<oCUIWindow>(rSettings.m_sParentWindowName.GetText()))
                pTarget = pNamed;
        AttachUnder(pTarget);
    }
    m_oHolder.SetShown(false, false);
}

void oCEntityCpntGameUi::_UnresolveLinks()
{
    if (m_pParentGameUi != nullptr)
        ReturnToLayer();
    LeaveParent();
    m_oLocator.Reset();
}

void oCEntityCpntGameUi::_OnActivate()
{
    if (!IsBuilt())
        return;
    m_oHolder.SetShown(true, false);
    if (!m_bHasParent && Settings().m_bFollowEntity)
    {
        Follow();
        _RegisterLastUpdate(LastUpdateOrder);
        m_bRegistered = true;
    }
}

void oCEntityCpntGameUi::_OnDeactivate()
{
    if (!IsBuilt())
        return;
    if (m_bRegistered)
    {
        _UnregisterLastUpdate();
        m_bRegistered = false;
    }
    m_oHolder.SetShown(false, false);
}

void oCEntityCpntGameUi::OnLastUpdate(const oSTime&)
{
    if (IsBuilt())
        Follow();
}
