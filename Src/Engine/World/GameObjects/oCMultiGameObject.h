#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oCQuaternion.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Math/oCVec3.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Levels/oCGameStream.h"
#include "Engine/World/GameObjects/States/oIGoState.h"
#include "Engine/World/GameObjects/oCGameObject.h"
#include "Engine/Resources/oCResourceRef.h"

// The saved state of a prefab: whether its objects were in the scene and,
// by name, the states of its named objects that keep one. m_vNames[i]
// names the object of m_vpStates[i]; the two arrays always have the same
// length (a read that finds otherwise fails). Owns its states; a copy holds
// clones.
class oCMultiGameObjectState : public oIGoState
{
    oMETA_CLASS_DECLARE(oCMultiGameObjectState);

public:
    static constexpr std::uint32_t ClassId = 0x08340929;
    // The flag and the names share one member identifier.
    static constexpr std::uint32_t AddedToSceneMemberId = 0x08340B69;
    static constexpr std::uint32_t NamesMemberId = 0x08340B69;
    static constexpr std::uint32_t StatesMemberId = 0x0834098D;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCMultiGameObjectState() = default;
    oCMultiGameObjectState(const oCMultiGameObjectState& a_rOther);
    oCMultiGameObjectState& operator=(const oCMultiGameObjectState&) = delete;
    ~oCMultiGameObjectState() override { Clear(); }

    // The flag (absent from data of class version 1.0: false), the states
    // (owned references), the names.
    bool Serialize(oISerializer& a_rSerializer) override;

    // Destroys the states, empties both arrays; the flag stays.
    void Clear();
    // The index of the first name equal to a_rsName (case counts); false,
    // a_ruIndex untouched, when none is.
    bool FindName(const oCString& a_rsName, std::uint32_t& a_ruIndex) const;

    bool m_bAddedToScene = false;
    oCTVector<oCString> m_vNames;
    oCTVector<oIGoState*> m_vpStates;
};

// Where one object of a prefab sits relative to the prefab.
struct oSPrefabPlacement
{
    oCQuaternion m_qRotation{0.0f, 0.0f, 0.0f, 1.0f};
    oCVec3 m_v3Position{0.0f, 0.0f, 0.0f};
};

// A prefab: a stored level of game objects (m_oPrefab, a game stream)
// instantiated into a level embedded in this object, placed relative to the
// prefab's position and rotation, optionally added to the scene, shown and
// hidden with the prefab, saved and restored by name, and rebuilt when the
// stream reloads (while the game is not started).
//
// Life: empty -> Instantiate (at registration unless told otherwise) ->
// AddToScene (at once unless told otherwise) -> Sc_RemoveFromScene ->
// Remove (at unregistration). A prefab whose stream, directly or through
// the prefabs it contains, contains that stream again is refused at the
// level where it would repeat: it stays empty.
//
// Class version 1.7. Address-bound: the embedded level and the stream's
// listener point at it.
class oCMultiGameObject : public oCGameObject
{
    oMETA_CLASS_DECLARE(oCMultiGameObject);

public:
    static constexpr std::uint32_t ClassId = 5720;
    // Prefabs nested deeper are refused whatever their streams.
    static constexpr std::uint32_t MaxNesting = 32;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCMultiGameObject();
    oCMultiGameObject(const oCMultiGameObject&) = delete;
    oCMultiGameObject& operator=(const oCMultiGameObject&) = delete;
    // Remove, stop listening.
    ~oCMultiGameObject() override;

    // Whether objects of the class are prefabs.
    static bool IsMultiGameObjectClass(oIMetaClass* a_pClass)
    {
        return oIsMetaKindOf<oCMultiGameObject>(a_pClass);
    }

    // From class version 4 the game object; before 3 the prefab's name
    // (made a "dungeon_prefab" reference to "<name>.level.ot"); position
    // and rotation; three dropped floats in version 1; from 3 the
    // reference; from 5, 6 and 7 the three flags.
    bool Serialize(oISerializer& a_rSerializer) override;
    // The prefab's path when it has one, else the object's label.
    void AppendLabel(oCString& a_rsOut) const override;

    // The base; the last applied transform reset; the stream acquired;
    // Instantiate when asked at registration.
    void GameRegister() override;
    // Remove (stopping to listen), then the base.
    void GameUnregister() override;
    // Stores the flag; in the scene every object of the level follows.
    void SetVisible(bool a_bVisible) override;
    // Of the level's objects shown while stopped and not level-owned: none,
    // an empty box; one, its bounds; more, the union of their non-empty
    // bounds (world boxes: the bounds carry no transform of their own).
    void GetBounds(oCBox3& a_rOut) const override;
    // The objects of the level move by the delta; the prefab does not.
    void Translate(const oCVec3& a_rDelta) override;

    const oCVec3& GetPosition() const override { return m_v3Position; }
    const oCQuaternion& GetRotation() const override { return m_qRotation; }
    // Store, then ApplyTransform without force.
    void SetPosition(const oCVec3& a_rPosition) override;
    void SetRotation(const oCQuaternion& a_rRotation) override;
    void SetWorldPosition(const oCVec3& a_rPosition) override { SetPosition(a_rPosition); }
    void SetWorldRotation(const oCQuaternion& a_rRotation) override { SetRotation(a_rRotation); }
    // Store, then ApplyTransform with force.
    void ForcePosition(const oCVec3& a_rPosition);

    // oCMultiGameObjectState.
    oIMetaClass* GetSaveStateClass() const override;
    // Clears the state; keeps whether the objects are in the scene and, when
    // they are, the state of every named object that keeps one.
    void SaveState(oIGoState* a_pState) override;
    // Adds the objects to the scene or takes them out as the state says;
    // then, in the scene, restores every named object from the state saved
    // under its name when its class is exactly the object's state class.
    void LoadState(oIGoState* a_pState) override;

    // With a prefab reference, first reports a progress step (oProgressStep
    // of 1): an answer of 2 skips the filling. Then fills the level from the
    // stream when it is loaded (placements saved, transform applied),
    // listens to the stream, stamps the scene on the objects, and adds them
    // to the scene when asked.
    void Instantiate();
    // The level attached to the scene; every object hidden when the prefab
    // is.
    void AddToScene();
    // Stops listening when asked; when instantiated, takes the level out of
    // the scene and destroys its objects. The level's stops may destroy the
    // prefab: a caller that goes on guards its life.
    void Remove(bool a_bStopListening);
    void Reinstantiate();
    // Places every object that is not level-owned at position + rotation *
    // its saved position, turned by rotation * its saved rotation; nothing
    // when neither changed since the last time, unless forced.
    void ApplyTransform(const oCVec3& a_rPosition, const oCQuaternion& a_rRotation, bool a_bForce);
    // One placement per object of the level, taken from where it is now.
    void SaveChildPlacements();

    // Script methods.
    // The object of the level with that name; null for the empty name.
    oCGameObject* Sc_FindGo(const char* a_szName);
    // Adds the level to the scene (then the post-registration pass).
    void Sc_AddToScene();
    void Sc_RemoveFromScene();
    // Publishes the methods above (from RegisterMembers).
    static void RegisterMethods(oCMetaClass* a_pClass);

    bool IsInstantiated() const { return m_bInstantiated; }
    bool IsInScene() const { return m_bInScene; }
    bool IsListening() const { return m_bListening; }
    oCGameLevel& GetPrefabLevel() { return m_oLevel; }
    const oCTVector<oSPrefabPlacement>& GetChildPlacements() const { return m_vChildPlacements; }
    // Guards of code that keeps the prefab across calls out (a merge of
    // meshes holds the prefabs it expanded while level listeners run).
    const oCLifeAnchor& GetLifeAnchor() const { return GetObjectLife(); }

    bool m_bInstantiateAtRegister = true;
    bool m_bAddToSceneWhenInstantiated = true;
    bool m_bIgnoreMerge = false;
    oCTResourceRef<oCGameStream> m_oPrefab;

private:
    static void OnResourceEvent(void* a_pObject, const oSResourceEvent& a_rEvent);
    // The embedded level's change listener: it has nothing to do.
    static void OnLevelChange(void* a_pObject, oCGameLevel* a_pLevel, oELevelEvent a_eEvent);
    // Whether this prefab's stream is that of a prefab it is embedded in
    // (at any depth), or it is nested too deep.
    bool ContainsItself() const;
    void StartListening();
    void StopListening();
    // Takes the level out of the scene. False when that destroyed the
    // prefab: touch nothing of it then.
    [[nodiscard]] bool DetachFromScene();
    // Calls a_fnVisit(object, index) on each object of the level as it
    // stands now (index: its place then). An object that an earlier call
    // destroyed or took out of the level is passed over, one added meanwhile
    // waits for the next walk. False when a call destroyed the prefab:
    // touch nothing of it then.
    template <class F> [[nodiscard]] bool ForEachObject(F&& a_fnVisit);

    oCVec3 m_v3Position{0.0f, 0.0f, 0.0f};
    oCQuaternion m_qRotation{0.0f, 0.0f, 0.0f, 1.0f};
    oCVec3 m_v3LastPosition{0.0f, 0.0f, 0.0f};
    oCQuaternion m_qLastRotation{0.0f, 0.0f, 0.0f, 1.0f};
    oCTVector<oSPrefabPlacement> m_vChildPlacements;
    oCGameLevel m_oLevel;
    oIResource* m_pListenedResource = nullptr;
    bool m_bInstantiated = false;
    bool m_bInScene = false;
    bool m_bListening = false;
};
