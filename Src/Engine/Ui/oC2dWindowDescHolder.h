#pragma once

#include "Kernel/Text/oCTString.h"

#include <cstdint>

class oC2dElementDesc;
class oCGameScene;
class oCIntRect;
class oCResourceRef;
class oCUIWindow;
class oIMetaClass;
struct oSLoadedLevel;

// The road by which holders load UI levels: the game scene's level manager
// loads (or shares) the level, finds its window description and builds the
// tree under the parent; the release gives one load back. Installed by the
// level manager; without it no UI level loads.
struct oSUiLevelRoad
{
    // True with the level entry, the root description and the built root
    // window (owned by the caller) on success; false leaves every output unset.
    bool (*m_pfnLoad)(oCGameScene* a_pScene, const oCResourceRef& a_rLevel, oCUIWindow* a_pParent,
                      const oCIntRect& a_rScreen, oSLoadedLevel*& a_rpLevel, oC2dElementDesc*& a_rpRootDesc,
                      oCUIWindow*& a_rpRootWindow) = nullptr;
    void (*m_pfnRelease)(oCGameScene* a_pScene, oSLoadedLevel* a_pLevel) = nullptr;
    // The path of a loaded level's reference.
    const char* (*m_pfnLevelPath)(const oSLoadedLevel* a_pLevel) = nullptr;
    // A new window tree of the description under the parent (owned by the
    // caller); null when nothing was built.
    oCUIWindow* (*m_pfnBuild)(oC2dElementDesc* a_pDesc, oCUIWindow* a_pParent, const oCIntRect& a_rScreen) = nullptr;
    // Binds the description to the tree, lays it out again when they match
    // and forgets the tree; false when they do not match.
    bool (*m_pfnRelayout)(oC2dElementDesc* a_pDesc, oCUIWindow* a_pRoot, const oCIntRect& a_rScreen) = nullptr;
};

// Installs the road (null removes it); the caller keeps it alive.
void oSetUiLevelRoad(const oSUiLevelRoad* a_pRoad);
const oSUiLevelRoad* oGetUiLevelRoad();

// Shows one UI screen: loads its UI level, owns the window tree built from
// it, finds windows of the tree by name and tears everything down again. One
// screen at a time: a load into a holder that holds one unloads it first,
// and so does the destructor. The four hooks are empty here; kinds override
// them.
class oC2dWindowDescHolder
{
public:
    oC2dWindowDescHolder() = default;
    virtual ~oC2dWindowDescHolder();
    oC2dWindowDescHolder(const oC2dWindowDescHolder&) = delete;
    oC2dWindowDescHolder& operator=(const oC2dWindowDescHolder&) = delete;

    virtual void OnWindowDescLoaded(oCUIWindow* a_pRootWindow);
    virtual void OnWindowDescUnloading();
    virtual void OnShownChanged();
    virtual void OnWindowDescRelayout();

    // Loads the UI level for the scene and builds its tree under the parent
    // against the screen rectangle, after unloading what the holder held.
    // False (the holder empty) when the level cannot be loaded or holds no
    // window description.
    bool LoadWindowDesc(oCGameScene* a_pScene, const oCResourceRef& a_rLevel, oCUIWindow* a_pParent,
                        const oCIntRect& a_rScreen);
    // Closes and deletes the tree, then gives the level back; harmless when empty.
    void UnloadWindowDesc();
    // Adopts a window built elsewhere (no level is held); false while a
    // screen is held (the window stays the caller's).
    bool AttachWindow(oCGameScene* a_pOwner, oCUIWindow* a_pWindow);
    // Builds the description's tree under the parent (no level is held),
    // after unloading what the holder held.
    void BuildFromDesc(oCGameScene* a_pOwner, oC2dElementDesc* a_pDesc, oCUIWindow* a_pParent,
                       const oCIntRect& a_rScreen);
    // With an owner and a description: lays the built tree out again
    // against the rectangle (when it still matches the description), then
    // OnWindowDescRelayout.
    void Rebuild(const oCIntRect& a_rScreen);

    // A direct child of the root window with exactly that name, else the
    // first match in each child's subtree in child order; never the root.
    oCUIWindow* FindElement(const char* a_pName) const;
    // The first window below the root, depth first and pre-order, whose
    // class is the given one or derives from it.
    oCUIWindow* FindElementOfClass(oIMetaClass* a_pClass) const;
    void SetShown(bool a_bShown, bool a_bImmediately);
    bool IsShown() const;
    // Moves the root window last in its parent's children (drawn on top).
    void BringToFront();
    // The loaded level's path, or "<no level>".
    oCString GetLevelName() const;

    oCUIWindow* GetRootWindow() const { return m_pRootWindow; }
    oCGameScene* GetOwnerScene() const { return m_pOwnerScene; }
    oSLoadedLevel* GetLoadedLevel() const { return m_pLoadedLevel; }
    oC2dElementDesc* GetRootDesc() const { return m_pRootDesc; }

private:
    oCGameScene* m_pOwnerScene = nullptr;
    oSLoadedLevel* m_pLoadedLevel = nullptr;
    oC2dElementDesc* m_pRootDesc = nullptr;
    oCUIWindow* m_pRootWindow = nullptr;
};
