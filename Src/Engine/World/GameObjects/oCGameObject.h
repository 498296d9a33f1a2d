#pragma once

#include "Kernel/Containers/oCTReentrantList.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCQuaternion.h"
#include "Kernel/Math/oCVec3.h"
#include "Kernel/Math/oContainerElements.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Text/oCTString.h"
#include "Kernel/Time/oSTime.h"
#include "Engine/World/GameObjects/Pointers/oCGoPtrHolders.h"
#include "Engine/World/GameObjects/Pointers/oCTGoPtr.h"
#include "Engine/World/GameObjects/oIGameObject.h"

#include <cstdint>

class oCGoComponent;
class oCVariant;
class oCVec4;
class oIGoState;
class oIMetaType;
class oIResource;
template <class T>
class oCTResourcePtr;

// The concrete base of every game object: a named, stored object of a level
// that a game scene runs through its life cycle. It owns its components (the
// owned subset), its name and note, its visibility and display flags, its
// transform listeners, its synchronisation parent and its game flags.
//
// Life cycle as the scene drives it, and what the object passes on, in this
// fixed order:
//   GameRegister        flag, field list; members; each component (context
//                       copied, owner set, registered, entered in the update
//                       list at the head when it wants updates); each
//                       component's synchronised state; the synchronisation
//                       parent linked, then attached to when it has a target
//   OnPostGameRegister  members; the parent resolved again (detach from the
//                       old one, attach to the new one when it changed);
//                       components
//   GameNotify          members, components
//   GameStart           flag, members; visibility for play; components;
//                       the editor inspector refreshed when it shows it
//   GameUpdate          the components of the update list, head first (so
//                       those registered together run last to first); the
//                       object's own work belongs to its subclass
//   GameStop            members, flag; components; visibility for editing;
//                       the inspector as at start
//   GameUnregister      detach from the parent (and each component from its
//                       source); unlink the parent; members, flag;
//                       components last to first, their context cleared;
//                       the update list emptied
// Subclasses call the base operation where they override one. A subclass
// that holds game-object pointers links them after the base GameRegister,
// resolves them after the base OnPostGameRegister and unlinks them before the
// base GameUnregister.
//
// Levels own their objects; the level, its owner (the game) and the scene
// are stamped on the object and never owned by it. Address-bound.
class oCGameObject : public oIGameObject
{
    oMETA_CLASS_DECLARE(oCGameObject);

public:
    static constexpr std::uint32_t ClassId = 6034;
    // Listener flags.
    static constexpr std::uint32_t PositionChanged = 7;
    static constexpr std::uint32_t RotationChanged = 56;
    static constexpr std::uint32_t TransformChanged = 63;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCGameObject();
    // First makes every pointer that holds the object let go of it (their
    // owners hear it, after the target is gone from the pointer); then
    // destroys the owned components; the others are not touched.
    ~oCGameObject() override;

    // What code standing on the object across a call out builds its guards
    // on (a walk over a level's objects whose calls may destroy others).
    const oCLifeAnchor& GetObjectLife() const { return m_oObjectLife; }
    // The object's place in its scene: ends when it leaves the scene (or is
    // destroyed), so that a scene walk that took it passes over it from then
    // on, also when another object was built in its storage and joined.
    const oCLifeAnchor& GetScenePlace() const { return m_oScenePlace; }
    void LeaveScenePlace() { m_oScenePlace.Invalidate(); }
    // The object's entry in its level: ends each time a level takes it in
    // or gives it back, so that a removal whose calls out took it out (and
    // perhaps put it back) meanwhile leaves it as they left it. Only the
    // level ends it.
    const oCLifeAnchor& GetLevelPlace() const { return m_oLevelPlace; }
    void LeaveLevelPlace() { m_oLevelPlace.Invalidate(); }
    // The scene's record of having started the object and not yet stopped
    // it: set as the scene calls GameStart, cleared as it calls GameStop, so
    // that leaving the scene stops exactly the objects it started (also when
    // they leave from inside their own start or stop). Only the scene writes
    // it.
    bool IsStartedByScene() const { return m_bStartedByScene; }
    void SetStartedByScene(bool a_bStarted) { m_bStartedByScene = a_bStarted; }

    // The atom's block, then (with the object-data option on) name, note,
    // level-owned flag, visibilities, debug-display flag, game flags and the
    // synchronisation parent, each from the class version that brought it.
    bool Serialize(oISerializer& a_rSerializer) override;
    bool FixupClassName(oSClassRenameContext& a_rContext) override;
    // Appends the name, or the class label (name) when the name is empty.
    void AppendLabel(oCTString<char>& a_rOut) const override;

    // --- Life cycle (see the class comment) ---------------------------------
    void GameRegister() override;
    void OnPostGameRegister() override;
    void GameUnregister() override;
    // Components first, then the object's own checks.
    void CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport) override;
    void GameStart() override;
    void GameStop() override;
    void GameNotify() override;
    void GameUpdate(const oSTime& a_rTime) override;
    // The update request (SetWantsGameUpdate).
    bool WantsGameUpdate() const override { return m_bWantsUpdate != 0; }

    // --- Pointer owner: the scopes of the object's level and scene -------------
    // "level": the level's objects; "scene": the scene's; "sib": none; any
    // other word: the loaded level of that name.
    const oCTVector<oCGameObject*>& GetScopeRoot(const oSStringRef& a_rScope) override;
    oCGameObject* FindGo(const oSStringRef& a_rName, const oSStringRef& a_rScope) override;
    // The names of the scene's loaded levels.
    void ListContexts(oIGoPtrOwnerContextLister& a_rLister) override;

    // --- Pointer target ---------------------------------------------------------
    // The pointers that hold this object (see oCGoPtrHolders).
    oCGoPtrHolders& GetGoPtrHolders() { return m_oGoPtrHolders; }
    const oCGoPtrHolders& GetGoPtrHolders() const { return m_oGoPtrHolders; }
    // Every pointer that holds the object lets go of it: what the scene runs
    // when the object leaves it. False when a holder's owner destroyed the
    // object meanwhile.
    [[nodiscard]] bool ReleaseGoPtrHolders() { return m_oGoPtrHolders.ReleaseAll(); }
    // The same for each object in turn; one destroyed by an earlier
    // object's holders is skipped.
    static void ReleaseGoPtrHolders(const oCTVector<oCGameObject*>& a_rvpObjects);

    // --- Named events ---------------------------------------------------------
    // No action here.
    void ReceiveNamedEvent(const oCGameNamedEvent& /*a_rEvent*/) override {}

    // --- Visibility and display -------------------------------------------------
    // Stores the visible byte; subclasses show or hide their content.
    void SetVisible(bool a_bVisible) override { m_bVisible = a_bVisible ? 1 : 0; }
    bool IsVisible() const override { return m_bVisible != 0; }
    void SetDebugDisplay(bool a_bOn) override { m_bDebugDisplay = a_bOn ? 1 : 0; }
    bool GetDebugDisplay() const override { return m_bDebugDisplay != 0; }
    void SetAuxiliaryFlag(bool a_bOn) override { m_bAuxiliary = a_bOn ? 1 : 0; }
    bool GetAuxiliaryFlag() const override { return m_bAuxiliary != 0; }
    // Level-owned objects are deleted by their level.
    void SetLevelOwned(bool a_bOwned) override { m_bLevelOwned = a_bOwned ? 1 : 0; }
    bool IsLevelOwned() const { return m_bLevelOwned != 0; }
    // The bounds in a fixed colour when the debug-draw switch "WorldOBox" is
    // on, then each component's drawing.
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions) override;
    // Nothing for all-zero bounds; the components' drawing when there are
    // components; else the bounds widened by 0.02 in the options' colour
    // when the options ask for bounds.
    void DrawBounds(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions) override;
    // A box of edge 1 centred on the world position.
    void GetBounds(oCBox3& a_rOut) const override;
    // Copies name, display and level-owned flags, visibilities, game flags,
    // position and rotation (each followed by the listeners' call).
    virtual void CopyFrom(const oCGameObject& a_rOther);
    // The visibility asked for while the game runs and while it is stopped.
    virtual void SetPlayVisibility(bool a_bVisible) { m_bPlayVisibility = a_bVisible ? 1 : 0; }
    virtual void SetStoppedVisibility(bool a_bVisible) { m_bStoppedVisibility = a_bVisible ? 1 : 0; }
    bool GetPlayVisibility() const { return m_bPlayVisibility != 0; }
    bool GetStoppedVisibility() const { return m_bStoppedVisibility != 0; }
    virtual oCString& GetNote() { return m_sNote; }
    // The name; without one the class label followed by " (no name)" is
    // appended.
    virtual void GetDisplayName(oCString& a_rOut) const;
    // In a scene only: position and rotation set to themselves, then the
    // transform listeners with TransformChanged.
    virtual void RefreshTransform();
    // Calls every listener with (context, flags), in array order. One removed
    // meanwhile is not called; one added waits for the next notice; the
    // object destroyed by a listener ends the walk, and the answer is false:
    // the caller touches nothing of the object afterwards.
    [[nodiscard]] virtual bool NotifyTransformListeners(std::uint32_t a_uFlags);
    [[nodiscard]] virtual bool NotifyMoveListeners(std::uint32_t a_uFlags);
    // Moves the world position, tells the move listeners, then each
    // component's Translate.
    virtual void Translate(const oCVec3& a_rDelta);

    // --- Transform (none here: subclasses with one override) ----------------
    virtual const oCVec3& GetPosition() const;
    virtual void SetPosition(const oCVec3& /*a_rPosition*/) {}
    virtual const oCQuaternion& GetRotation() const;
    virtual void SetRotation(const oCQuaternion& /*a_rRotation*/) {}
    virtual oCVec3 GetWorldPosition() const { return GetPosition(); }
    virtual void SetWorldPosition(const oCVec3& /*a_rPosition*/) {}
    virtual oCQuaternion GetWorldRotation() const { return GetRotation(); }
    virtual void SetWorldRotation(const oCQuaternion& /*a_rRotation*/) {}
    oCVec3 WorldToLocalPoint(const oCVec3& a_rPoint) const;
    oCVec3 LocalPointToWorld(const oCVec3& a_rPoint) const;
    oCVec3 LocalFramePoint(const oCVec3& a_rPoint) const;
    void SetPositionAndNotify(const oCVec3& a_rPosition);
    void SetRotationAndNotify(const oCQuaternion& a_rRotation);
    // With a_bAdd, appends a_rTransform to the transform listeners and a_rMove
    // to the move listeners; without, removes the first equal entry of each.
    void SetTransformListener(const oSGoTransformListener& a_rTransform, const oSGoTransformListener& a_rMove,
                              bool a_bAdd);

    // --- Components --------------------------------------------------------------
    // Names the component, makes this object its owner and appends it; when
    // the object is registered the component joins the update list (when it
    // wants updates) and is registered. Its scene word and scene come with the
    // object's next GameRegister. With a_bOwned the object destroys it
    // (oDestroySerializable): it must come from its meta class or oMetaNew.
    void AddComponent(oCGoComponent* a_pComponent, const oCString& a_rsName, bool a_bOwned = false);
    // Unregisters a registered component (leaving the update list), removes
    // it from both arrays and deletes it when it was owned.
    //
    // Walk rule for the components: a component's pass hook (registration,
    // start, update, ...) may add and remove components of its object, itself
    // included. The passes walk a copy of the array and skip the components
    // removed meanwhile; the update walk keeps a cursor that a removal steps
    // on. A component added during a pass waits for the next one.
    void RemoveComponent(oCGoComponent* a_pComponent);
    // Creates a component of the class (a kind of oCGoComponent) and adds it
    // under the name, owned (AddComponent): the form of the named geometry
    // component. Null, nothing added, for another class or a failed
    // creation.
    oCGoComponent* AddNewComponent(oIMetaClass* a_pClass, const oCString& a_rsName);
    const oCTVector<oCGoComponent*>& GetComponents() const { return m_vpComponents; }
    const oCTVector<oCGoComponent*>& GetOwnedComponents() const { return m_vpOwnedComponents; }
    oCGoComponent* GetFirstUpdatingComponent() const { return m_pUpdateList; }
    // True when the address is not the object's own and lies within its
    // class size from its start (a member sub-object).
    bool OwnsAddress(const void* a_pAddress) const;
    // The scope prefix of a pointer path from another level into this
    // object's level: the level's name (its short id, the name the level
    // look-ups answer to) and ":". a_rsOut is left as it was when the object
    // has no scene or no level, or the level has no name there.
    void GetLevelScopePrefix(oCString& a_rsOut) const;

    // --- Sub-objects ---------------------------------------------------------------
    // The numbered sub-object that method delegates may call into; null when
    // there is none (none here).
    virtual oISerializable* GetSubObject(std::int32_t /*a_iIndex*/) const { return nullptr; }
    // Appends the display name of the numbered sub-object (nothing here).
    virtual void GetSubObjectName(std::int32_t /*a_iIndex*/, oCString& /*a_rsOut*/) const {}

    // --- Script methods (oCGameObjectScript.cpp) -----------------------------------
    // A target is a 3-vector (a position) or a game object (its world
    // position and rotation); another value makes a method fail. Moves use
    // the scene's frame time and need a scene.
    oCString Sc_GetGoName() const;
    // The position getter's answer.
    const oCVec3& GetPos() const;
    // -1 for an invalid target.
    float Sc_GetDistanceTo(const oCVariant& a_rTarget) const;
    // Every axis difference and the distance at most a_fDistance.
    bool Sc_GetProximity(const oCVariant& a_rTarget, float a_fDistance) const;
    void Sc_LookTowards(const oCVariant& a_rTarget);
    // Lands exactly on the target when the step reaches or passes it.
    void Sc_MoveTowards(const oCVariant& a_rTarget, float a_fSpeed);
    void Sc_ForcePosition(const oCVariant& a_rTarget);
    void Sc_TranslatePosition(const oCVec3& a_rv3Direction, float a_fSpeed);
    void Sc_SetOrientation(const oCVec3& a_rv3Direction);
    oCGameLevel* Sc_GetLevel() const;
    // Registers the methods above with the class (from RegisterMembers).
    static void RegisterScriptMethods();
    // A copy-construct entry for meta classes of game-object classes whose
    // copies hold only the base: constructs a fresh oCGameObject at the
    // destination (nothing for null); the source is not read.
    static void ConstructInPlace(void* a_pDestination, const void* a_pSource);
    // The class's editor icon: when the class has an icon record (its own,
    // else one of its bases') a_rImage takes the record's texture (loaded on
    // first use; emptied when it cannot be had), otherwise a_rImage is left
    // as it is. a_rv4Rect always receives the part of the image the icon
    // covers: all of it, (0, 0, 1, 1). Finds nothing until the render side
    // installs its lookup (oSetEditorIconLookup).
    virtual void GetEditorIcon(oCTResourcePtr<oIResource>& a_rImage, oCVec4& a_rv4Rect) const;

    // --- Further state -------------------------------------------------------------
    const oCString& GetName() const { return m_sName; }
    // Sets the name as it stands; levels keep names unique through
    // oCGameLevel::RenameObject.
    void SetName(const oCString& a_rsName)
    {
        m_sName = a_rsName;
        NoteNameChange();
    }
    // Counts the name changes of every game object (SetName, CopyFrom, a
    // read): a look-up index built over names is stale once it moved. Any
    // thread; wraps.
    static std::uint32_t GetNameChangeCount();
    // Read by WantsGameUpdate, so it takes effect at the next registration.
    void SetWantsGameUpdate(bool a_bWants) { m_bWantsUpdate = a_bWants ? 1 : 0; }
    std::uint32_t GetGameFlags() const { return m_uGameFlags; }
    void SetGameFlags(std::uint32_t a_uFlags) { m_uGameFlags = a_uFlags; }
    // The class of the state this object saves; null (the placeholder for
    // none) here.
    virtual oIMetaClass* GetSaveStateClass() const { return nullptr; }
    // Copies the object's condition into a state of GetSaveStateClass's
    // class, and restores it from one (with what the restoration needs:
    // scene lists, visibility). Callers pass only states of that class (or
    // derived from it); nothing here.
    virtual void SaveState(oIGoState* /*a_pState*/) {}
    virtual void LoadState(oIGoState* /*a_pState*/) {}
    // Whether one of the scene's save contexts holds a pointer whose path
    // names this object (its name part equal to the object's name, byte for
    // byte) and finds it. False without a scene.
    virtual bool IsAddedForSave() const;
    // False for immaterial objects (no transform of their own).
    bool HasTransform() const;
    // Objects created at run time carry the transient mark; a level drops
    // them before it is written.
    bool IsTransient() const { return m_bTransient; }
    void SetTransient(bool a_bTransient) { m_bTransient = a_bTransient; }

    // --- Synchronisation parent ------------------------------------------------
    // The object this one copies its synchronised values from, held by path:
    // linked at registration, resolved after it, unlinked at unregistration.
    // Its declared class is a placeholder (null) until the object first
    // registers or is read, which set it to the object's class and (at
    // registration) the default path.
    bool HasSyncParent() const { return m_bHasSyncParent != 0; }
    void SetHasSyncParent(bool a_bHas) { m_bHasSyncParent = a_bHas ? 1 : 0; }
    const oIGoPtr& GetSyncParent() const { return m_oSyncParent; }
    oCGameObject* GetSyncParentTarget() const { return m_oSyncParent.GetTarget(); }
    // Gives the pointer the object's class (when it still has the
    // placeholder) and the path; a linked pointer looks it up at once.
    void SetSyncParentPath(const oSStringRef& a_rPath);
    // The objects whose synchronisation parent pointer holds this object.
    // When this object is destroyed they forget it (their pointers stay
    // linked, so a later resolve may find another object by the path).
    const oCTVector<oCGameObject*>& GetSyncFollowers() const { return m_vpSyncFollowers; }
    // Unlinks the pointer and resets it (no target, the default path).
    void ClearSyncParent();

protected:
    static void NoteNameChange();
    // Copies the play (GameStart) or the held (GameStop) visibility, hidden
    // when the level's owner is hidden, into SetVisible when it differs.
    // False when SetVisible destroyed the object: touch nothing of it then.
    [[nodiscard]] bool ApplyRunVisibility(bool a_bVisible);
    // Attaches this object, and each synchronised member component paired
    // with the component at the same index of the target, to the target's;
    // then the values are copied. The writes run setters, which may remove,
    // add (they wait) or rebuild components, or destroy either object: a
    // component that left is passed over, the rest is skipped once the
    // target went. False when this object was destroyed: touch nothing of it.
    [[nodiscard]] bool AttachToSyncParent(oCGameObject* a_pTarget);
    // Detaches this object and each component that has a source.
    void DetachFromSyncParent();

    // The synchronisation parent's steps: link (GameRegister), resolve
    // (OnPostGameRegister; true when the target changed), unlink
    // (GameUnregister), check (data check level 0).
    void LinkSyncParent();
    bool ResolveSyncParent();
    void UnlinkSyncParent();
    void CheckSyncParent(oSCheckReport& a_rReport);
    // Moves this object to the follower list of the pointer's current target.
    void TrackSyncParent();

    oCGoPtrHolders m_oGoPtrHolders;
    oCTGoPtr<oCGameObject> m_oSyncParent;
    oCTVector<oCGoComponent*> m_vpComponents;
    oCTVector<oCGoComponent*> m_vpOwnedComponents;
    oCGoComponent* m_pUpdateList = nullptr;
    oCString m_sName;
    oCString m_sNote;
    std::uint8_t m_bWantsUpdate = 0;
    std::uint8_t m_bLevelOwned = 0;
    std::uint8_t m_bVisible = 1;
    std::uint8_t m_u8Reserved = 1;
    std::uint8_t m_bPlayVisibility = 1;
    std::uint8_t m_bStoppedVisibility = 1;
    std::uint8_t m_bHeldVisibility = 1;
    std::uint8_t m_bDebugDisplay = 1;
    std::uint8_t m_bAuxiliary = 1;
    std::uint8_t m_bHasSyncParent = 0;
    std::uint32_t m_uGameFlags = 0;
    // A listener may remove or add listeners, or destroy one that is still
    // to be called (a component of this object), while they are told.
    oCTReentrantList<oSGoTransformListener> m_vTransformListeners;
    oCTReentrantList<oSGoTransformListener> m_vMoveListeners;
    bool m_bTransient = false;
    // The target whose follower list holds this object, and the objects
    // whose synchronisation parent is this one.
    oCGameObject* m_pSyncFollowed = nullptr;
    oCTVector<oCGameObject*> m_vpSyncFollowers;
    // The update walks under way, innermost first: each names the component
    // it visits next, which a removal steps on.
    struct oSUpdateWalk
    {
        oCGoComponent* m_pNext = nullptr;
        oSUpdateWalk* m_pOuter = nullptr;
    };
    oSUpdateWalk* m_pUpdateWalks = nullptr;
    // Calls a_Visit on each component held when the walk starts that is
    // alive and still a component of this object when its turn comes (a
    // component built in a destroyed one's storage is another one, and one
    // added meanwhile waits for the next walk). False when a visit destroyed
    // this object: the caller returns at once.
    template <class F> [[nodiscard]] bool ForEachComponentLeft(F&& a_Visit);
    // A component's life-cycle call may destroy this object.
    oCLifeAnchor m_oObjectLife;
    oCLifeAnchor m_oScenePlace;
    oCLifeAnchor m_oLevelPlace;
    bool m_bStartedByScene = false;
};

oCONTAINER_OBJECT_POINTER(oCGameObject);

// How GetEditorIcon finds a class's icon: whether the type has an icon
// record and, when it has, the record's texture in a_rOut (emptied when
// there is none). Textures belong to the render resources, which install
// it; this library cannot see them.
using oFnEditorIconLookup = bool (*)(oIMetaType* a_pType, oCTResourcePtr<oIResource>& a_rOut);
// Installs the lookup (null: none); answers the one it replaces.
oFnEditorIconLookup oSetEditorIconLookup(oFnEditorIconLookup a_pfnLookup);

// The pointer-owner side of an atom (game objects and components have one);
// null for null and for atoms without one.
inline oIGoPtrOwner* oGoPtrOwnerOfAtom(oIGameAtom* a_pAtom)
{
    return dynamic_cast<oIGoPtrOwner*>(a_pAtom);
}
// The game object whose pointer-owner side this is; null for null and for
// owners that are no game object.
inline oCGameObject* oGameObjectOfPtrOwner(oIGoPtrOwner* a_pOwner)
{
    return dynamic_cast<oCGameObject*>(a_pOwner);
}

// The position (and rotation) a script target stands for: a 3-vector is a
// position with no rotation, a game object gives its world position and
// rotation. False, nothing written, for no value or a value of another type.
bool oGetGoScriptTarget(const oCVariant& a_rTarget, oCVec3& a_rv3Position, oCQuaternion* a_pqRotation = nullptr);
