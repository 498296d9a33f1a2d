#pragma once

#include "Kernel/Containers/oCTReentrantList.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Text/oCTString.h"
#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntity3dLocator.h"
#include "Engine/Entities/oIEntityCpntSettings.h"
#include "Engine/Entities/Ui/oIEntityGameUiWatcher.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Engine/Ui/Game/oC2dElementDesc.h"
#include "Engine/Ui/oC2dWindowDescHolder.h"
#include "Engine/UiToolkit/oC2dElementEditionParam.h"

#include <cstdint>

class oCCamera;
class oCGameScene;
class oCGameUiDesktop;
class oCUIWindow;

// The settings of a game-UI component (class 0x0F9C72D5, "Game Ui", 1.7,
// sort key 651: a template lists it before the window-UI components, 650,
// that look into its tree). The tree comes from the UI level m_rWindowDesc
// names, or, while that is empty, from the embedded description m_oDesc.
//
// Stored form (no member names), after the base part; a member newer than
// the stored minor is neither read nor changed:
//   from 1: m_rWindowDesc, m_bFollowEntity, m_fScreenOffsetY;
//   from 4: m_fScreenOffsetX;
//   1 to 4 only: the older locator record, converted into m_oLocator;
//   from 5: m_oLocator;
//   from 1: m_oParentGameUi, m_sParentWindowName;
//   from 3: m_iLayerId; from 6: m_oDesc; from 7: m_oEditionParam.
class oCEntityCpntGameUiSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntGameUiSettings);

public:
    static constexpr std::uint32_t ClassId = 0x0F9C72D5;
    static constexpr std::uint16_t VersionMinor = 7;
    static constexpr std::int32_t SortKey = 651;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntGameUiSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    std::int32_t GetSortPriority() const override { return SortKey; }
    // The pickers owned by these settings; the embedded description's
    // pointers asked through them, and the description loaded. A UI level
    // named is held loaded in the scene of the owner's game object (one load
    // through its level manager) while these settings have the owner, so
    // that the level stays while the template is edited; nothing is held
    // outside a scene or when the level cannot be loaded.
    void SetOwner(oCEntitySettings* a_pOwner) override;
    // The embedded description unloaded, the held UI level given back, then
    // the base. The UI level's drop callbacks may destroy these settings (or
    // the template that holds them): SetOwner and ClearOwner then end there.
    void ClearOwner(oCEntitySettings* a_pOwner) override;
    // The base notes, then (only without a game object) severity 1 notes:
    // a UI level that names no file, "<full name> : <reference's message>";
    // a layer id that the UI desktop of the owner's scene has no layer for,
    // "<full name> : Cannot find a GameUi Layer with id <id>" (not checked
    // outside a scene with a game and its desktop).
    void CollectEditionNotes(std::uint32_t a_uMode, oSCheckReport& a_rReport,
                             oCGameObject* a_pObject) const override;
    // The scene of the game object that owns the template; null outside one.
    oCGameScene* FindOwnerScene() const;
    // The scene whose level manager holds the UI level for these settings;
    // null while none is held.
    oCGameScene* GetUiLevelHolder() const { return m_oHeldUiLevel.m_pScene; }

    oCResourceRef m_rWindowDesc;
    bool m_bFollowEntity = true;
    // Added to the projected position, in normalised device units
    // (positive y moves up).
    float m_fScreenOffsetY = 0.0f;
    float m_fScreenOffsetX = 0.0f;
    oCEntity3dLocatorSettings m_oLocator;
    // Another game-UI component of the entity to nest the tree under.
    oCEntityCpntPicker m_oParentGameUi;
    // The window of the parent's tree to nest under; empty: its root.
    oCString m_sParentWindowName;
    // The desktop layer the tree is built in; an unknown one is the
    // desktop's content window.
    std::int32_t m_iLayerId = -1;
    oC2dElementDesc m_oDesc;
    oC2dElementEditionParam m_oEditionParam;

private:
    // A load of a UI level in a scene.
    struct oSHeldUiLevel
    {
        oCResourceRef m_oKey;
        oCGameScene* m_pScene = nullptr;
    };
    // Gives the held UI level back (nothing when none is held). False when
    // the unload's callbacks destroyed these settings.
    [[nodiscard]] bool ReleaseUiLevel();

    bool m_bDescLoaded = false;
    oSHeldUiLevel m_oHeldUiLevel;
    // The UI level's unload calls out while these settings stand on it.
    oCLifeAnchor m_oLife;
};

// The runtime (class 0x0F9C72D3). Spawn builds the tree hidden in its
// layer; link resolution may nest it under the parent's tree (still
// hidden); activation shows it and, when it is not nested and follows its
// entity, centres its root on the entity's screen position now and every
// last phase (order 40); deactivation hides it; unresolving returns a
// nested tree to its layer; despawn destroys it.
//
// Nesting that would close a loop (A under B under A) is refused and
// logged: the component that closes it stays in its layer and counts as
// having no parent. A parent returns the trees nested under it to their
// layers before it destroys its own, and a component destroyed while
// nested leaves its parent's list.
//
// The scene, its game and that game's UI desktop are found through the
// entity's scene context; without them nothing is built.
class oCEntityCpntGameUi : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpntGameUi);

public:
    static constexpr std::uint32_t ClassId = 0x0F9C72D3;
    static constexpr std::int32_t LastUpdateOrder = 40;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntGameUi(const oCEntityCpntGameUiSettings* a_pSettings) : oIEntityCpnt(a_pSettings) {}
    ~oCEntityCpntGameUi() override;

    // The tree, hidden at once; nothing without a desktop.
    virtual void BuildUi();
    // Returns nested trees to their layers, tells the watchers, then
    // unloads the tree.
    virtual void DestroyUi();
    // Centres the root on the entity's projected position.
    void Follow();
    // Moves the root under the target unless it is already its parent,
    // lays the tree out again and tells the watchers.
    void AttachUnder(oCUIWindow* a_pTarget);

    bool IsBuilt() const { return m_oHolder.GetRootWindow() != nullptr; }
    oCUIWindow* GetRootWindow() const { return m_oHolder.GetRootWindow(); }
    oC2dWindowDescHolder& GetHolder() { return m_oHolder; }
    oCEntityCpntGameUi* GetParentGameUi() const { return m_pParentGameUi; }
    bool HasParent() const { return m_bHasParent; }
    bool IsRegistered() const { return m_bRegistered; }
    const oCTVector<oCEntityCpntGameUi*>& GetNestedChildren() const { return m_vpNested; }
    // The game's UI desktop and camera of the entity's scene; null without.
    oCGameUiDesktop* GetDesktop() const { return FindDesktop(m_pEntity); }
    oCCamera* GetCamera() const { return FindCamera(m_pEntity); }
    static oCGameScene* FindGameScene(const oCEntity* a_pEntity);
    static oCGameUiDesktop* FindDesktop(const oCEntity* a_pEntity);
    static oCCamera* FindCamera(const oCEntity* a_pEntity);
    // The desktop's layer window of the settings' layer (its content
    // window for an unknown id); null without a desktop.
    oCUIWindow* GetLayerWindow() const;

    // A watcher may add and remove watchers, destroy them or this component
    // while it is told: removed ones are not told, added ones hear the next
    // move.
    void AddWatcher(oIEntityGameUiWatcher* a_pWatcher)
    {
        if (!m_vpWatchers.Contains(a_pWatcher))
            m_vpWatchers.Add(a_pWatcher);
    }
    void RemoveWatcher(oIEntityGameUiWatcher* a_pWatcher) { m_vpWatchers.Remove(a_pWatcher); }
    std::uint32_t GetWatcherCount() const { return m_vpWatchers.Size(); }

protected:
    void _OnSpawn(oCEntity& a_rEntity) override;
    void _OnDespawn() override;
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;
    void _OnDeactivate() override;
    void OnLastUpdate(const oSTime& a_rTime) override;

private:
    const oCEntityCpntGameUiSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntGameUiSettings*>(m_pSettings);
    }
    oCGameScene* GetGameScene() const { return FindGameScene(m_pEntity); }
    // The root back under its layer window (laid out and watchers told).
    void ReturnToLayer();
    // Tells the watchers (on a copy: a watcher may leave) and the trees
    // nested under this one that the tree moved.
    // False when a watcher destroyed this component.
    [[nodiscard]] bool NotifyMoved(std::uint32_t a_uDepth);
    void LeaveParent();

    oCEntity3dLocator m_oLocator;
    oC2dWindowDescHolder m_oHolder;
    oCEntityCpntGameUi* m_pParentGameUi = nullptr;
    // Set while a parent was picked, itself included (a component that
    // names itself nests nowhere and does not follow either).
    bool m_bHasParent = false;
    bool m_bRegistered = false;
    oCTVector<oCEntityCpntGameUi*> m_vpNested;
    oCTReentrantList<oIEntityGameUiWatcher*> m_vpWatchers;
    // A watcher told of a move may destroy this component or nested ones.
    oCLifeAnchor m_oLife;
};
