/*
 * Holds one UI screen at a time: the window tree, its description and, when it came from a level,
 * the loaded level. Loading, building and releasing go through a table of functions shared by all
 * holders, so this code needs no knowledge of the level manager. A screen arrives by
 * LoadWindowDesc, BuildFromDesc or AttachWindow, each ending in the loaded hook, and leaves
 * through UnloadWindowDesc.
 */
#include "Engine/Ui/oC2dWindowDescHolder.h"

#include "Common/Reflection/oIMetaClass.h"
#include "Engine/UiToolkit/oCUIWindow.h"

#include <cstring>

namespace
{
// Constant initialisation sets this before any start-up constructor runs, so a road installed by
// one is not overwritten later.
constinit const oSUiLevelRoad* s_pHolderUiLevelRoad = nullptr;
} // namespace

void oSetUiLevelRoad(const oSUiLevelRoad* a_pRoad)
{
    s_pHolderUiLevelRoad = a_pRoad;
}

const oSUiLevelRoad* oGetUiLevelRoad()
{
    return s_pHolderUiLevelRoad;
}

// Derived parts are gone by now, so the unloading hook reached from here is the empty one of this
// class.
oC2dWindowDescHolder::~oC2dWindowDescHolder()
{
    UnloadWindowDesc();
}

void oC2dWindowDescHolder::OnWindowDescLoaded(oCUIWindow*)
{
}

void oC2dWindowDescHolder::OnWindowDescUnloading()
{
}

void oC2dWindowDescHolder::OnShownChanged()
{
}

void oC2dWindowDescHolder::OnWindowDescRelayout()
{
}

bool oC2dWindowDescHolder::LoadWindowDesc(oCGameScene* a_pScene, const oCResourceRef& a_rLevel,
                                          oCUIWindow* a_pParent, const oCIntRect& a_rScreen)
{
    // One screen at a time: what is held goes first.
    UnloadWindowDesc();
    const oSUiLevelRoad* pRoad = s_pHolderUiLevelRoad;
    if (!pRoad || !pRoad->m_pfnLoad)
        return false;
    oSLoadedLevel* pLevel = nullptr;
    oC2dElementDesc* pRootDesc = nullptr;
    oCUIWindow* pRoot = nullptr;
    // The results stay in locals until the load has succeeded, so a failure leaves the holder
    // empty. Success without a level entry counts as failure.
    if (!pRoad->m_pfnLoad(a_pScene, a_rLevel, a_pParent, a_rScreen, pLevel, pRootDesc, pRoot) || !pLevel)
        return false;
    m_pLoadedLevel = pLevel;
    m_pRootDesc = pRootDesc;
    m_pRootWindow = pRoot;
    m_pOwnerScene = a_pScene;
    // The fields are set first, so the hook can already search the tree through the holder.
    OnWindowDescLoaded(m_pRootWindow);
    return true;
}

void oC2dWindowDescHolder::UnloadWindowDesc()
{
    if (m_pRootWindow)
    {
        // The hook runs while the windows still exist, which lets kinds remove their listeners
        // from them.
        OnWindowDescUnloading();
        oCUIWindow* pRoot = m_pRootWindow;
        // Cleared before the close, so a call back into the holder during it finds no root to
        // close twice.
        m_pRootWindow = nullptr;
        pRoot->CloseAndDelete();
    }
    m_pRootDesc = nullptr;
    // The level goes after the tree that was built from its description. A road must still be
    // installed here: without one the entry is merely forgotten.
    if (m_pLoadedLevel && s_pHolderUiLevelRoad && s_pHolderUiLevelRoad->m_pfnRelease)
        s_pHolderUiLevelRoad->m_pfnRelease(m_pOwnerScene, m_pLoadedLevel);
    m_pOwnerScene = nullptr;
    m_pLoadedLevel = nullptr;
}

bool oC2dWindowDescHolder::AttachWindow(oCGameScene* a_pOwner, oCUIWindow* a_pWindow)
{
    if (m_pRootWindow || m_pLoadedLevel)
        return false;
    m_pOwnerScene = a_pOwner;
    // From here the holder owns the window, and unloading closes and deletes it.
    m_pRootWindow = a_pWindow;
    OnWindowDescLoaded(a_pWindow);
    return true;
}

void oC2dWindowDescHolder::BuildFromDesc(oCGameScene* a_pOwner, oC2dElementDesc* a_pDesc, oCUIWindow* a_pParent,
                                         const oCIntRect& a_rScreen)
{
    UnloadWindowDesc();
    const oSUiLevelRoad* pRoad = s_pHolderUiLevelRoad;
    m_pRootDesc = a_pDesc;
    m_pRootWindow = a_pDesc && pRoad && pRoad->m_pfnBuild ? pRoad->m_pfnBuild(a_pDesc, a_pParent, a_rScreen) : nullptr;
    m_pOwnerScene = a_pOwner;
    // This runs even when nothing was built, so overrides must accept a null root.
    OnWindowDescLoaded(m_pRootWindow);
}

void oC2dWindowDescHolder::Rebuild(const oCIntRect& a_rScreen)
{
    // An attached window has no description, so it is neither laid out again nor reported to the
    // hook.
    if (!m_pOwnerScene || !m_pRootDesc)
        return;
    const oSUiLevelRoad* pRoad = s_pHolderUiLevelRoad;
    if (m_pRootWindow && pRoad && pRoad->m_pfnRelayout)
        pRoad->m_pfnRelayout(m_pRootDesc, m_pRootWindow, a_rScreen);
    OnWindowDescRelayout();
}

oCUIWindow* oC2dWindowDescHolder::FindElement(const char* a_pName) const
{
    if (!m_pRootWindow || !a_pName)
        return nullptr;
    return m_pRootWindow->FindDescendant(a_pName);
}

oCUIWindow* oC2dWindowDescHolder::FindElementOfClass(oIMetaClass* a_pClass) const
{
    if (!m_pRootWindow || !a_pClass)
        return nullptr;
    // Pre-order without recursion: trees from data may be deep.
    oCUIWindow* pWindow = m_pRootWindow->GetFirstChild();
    while (pWindow)
    {
        oIMetaClass* pClass = pWindow->GetMetaClass();
        if (pClass == a_pClass || oIsBaseMetaClassOf(pClass, a_pClass))
            return pWindow;
        if (oCUIWindow* pChild = pWindow->GetFirstChild())
        {
            pWindow = pChild;
            continue;
        }
        // Without children, climb to the nearest window with a next sibling, but stop at the root
        // so its own siblings are not searched. For a root with A (child A1) and B, the order is
        // A, A1, B; from B the climb reaches the root and the search ends.
        while (pWindow && pWindow != m_pRootWindow && !pWindow->GetNextSibling())
            pWindow = pWindow->GetParent();
        pWindow = pWindow && pWindow != m_pRootWindow ? pWindow->GetNextSibling() : nullptr;
    }
    return nullptr;
}

void oC2dWindowDescHolder::SetShown(bool a_bShown, bool a_bImmediately)
{
    if (!m_pRootWindow)
        return;
    m_pRootWindow->SetVisible(a_bShown, a_bImmediately);
    OnShownChanged();
}

bool oC2dWindowDescHolder::IsShown() const
{
    return m_pRootWindow && m_pRootWindow->IsVisible();
}

void oC2dWindowDescHolder::BringToFront()
{
    if (m_pRootWindow)
        m_pRootWindow->BringToFront();
}

oCString oC2dWindowDescHolder::GetLevelName() const
{
    if (m_pLoadedLevel && s_pHolderUiLevelRoad && s_pHolderUiLevelRoad->m_pfnLevelPath)
        return oCString(s_pHolderUiLevelRoad->m_pfnLevelPath(m_pLoadedLevel));
    return oCString("<no level>");
}
