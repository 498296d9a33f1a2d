#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oCQuaternion.h"
#include "Kernel/Math/oCVec3.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Engine/Entities/oCEntity3dLocator.h"

#include <memory>
#include <vector>

class oCEntityCpntFx;
class oCEntityCpntFxSetup;
class oCScheduledVfx;
class oIDebugDrawer;

// One set-up of an Fx component at run time: its two locators bound to the
// entity and the effect instances it plays that have not ended. Every
// tracked instance carries this runtime as its instance owner and an end
// callback that takes it off the list; an instance let go of (a soft stop,
// Unbind) loses both. The instances belong to their effect object's pool.
// Must not move while bound (the locators are subscribed).
class oCEntityCpntFxSetupRt
{
public:
    oCEntityCpntFxSetupRt() = default;
    oCEntityCpntFxSetupRt(const oCEntityCpntFxSetupRt&) = delete;
    oCEntityCpntFxSetupRt& operator=(const oCEntityCpntFxSetupRt&) = delete;
    ~oCEntityCpntFxSetupRt() { Unbind(); }

    // Both remembered; the locators bound to the component's entity.
    void Bind(const oCEntityCpntFxSetup* a_pSetup, oCEntityCpntFx* a_pCpnt);
    // Every instance let go of (last first), the locators reset, set-up
    // and component forgotten. The instances play on, unfollowed.
    void Unbind();
    // What a spawn came to.
    enum class oESpawn : std::uint8_t
    {
        NotSpawned, // no set-up, no registered effect object, or its pool gave none
        Spawned,    // the new instance is tracked
        Gone,       // a call out destroyed this runtime: touch nothing of it
    };
    // One instance of the set-up's effect at the source locator, when the
    // effect object is found and registered. Earlier instances play on; each
    // call is a new emission. The pool's spawn calls out (the instance's
    // runtimes, blocs and handlers): they may clear or destroy the pool (no
    // instance), unresolve this runtime's component, resolve it again or
    // destroy it with its entity (this runtime goes: Gone).
    [[nodiscard]] oESpawn Spawn();
    // Whether a tracked instance still plays (one that ended or was let go
    // of no longer counts).
    bool HasPlayingInstance() const;
    // Every tracked instance, last first: killed (a_bKill), sent "end" when
    // its timeline has that event (it ends by itself), else let go of and
    // stopped softly. Each instance is visited once, also when stopping one
    // ends others. False when a call out destroyed this runtime (an end
    // callback or receiver unresolved its component, or destroyed it with
    // its entity): the caller touches neither it nor the component's other
    // runtimes then (they went with it).
    [[nodiscard]] bool StopAll(bool a_bKill);
    // Takes an instance someone else spawned: the component joins its
    // last-update phase when it has not, and the instance is tracked and
    // followed like a spawned one. Nothing for null or an instance already
    // tracked.
    void AdoptInstance(oCScheduledVfx* a_pInstance);
    // Unless detached, every instance placed at the source locator and its
    // emitters given the target's position. Whether an instance is tracked
    // after, or Gone when a runtime called ended this runtime (its component
    // unresolved, resolved again or destroyed with its entity): nothing of
    // it is touched then.
    enum class oEFollow
    {
        NoInstance,
        Tracking,
        Gone
    };
    [[nodiscard]] oEFollow Follow();
    // The source and target locators' world transforms.
    void ComputeTransforms(oCMatrix4& a_rm4Source, oCMatrix4& a_rm4Target) const;
    // The placement of a transform: its translation, the lengths of its
    // three rows as the scale and the rotation of the rows divided by them.
    // A row too short to divide (or not finite) scales by 0, and the
    // rotation is built from the other rows (identity when fewer than two
    // are usable), so that it is never NaN.
    static void Decompose(const oCMatrix4& a_rm4, oCVec3& a_rv3Position, oCQuaternion& a_rqRotation,
                          oCVec3& a_rv3Scale);
    void DebugDraw(oIDebugDrawer& a_rDrawer) const;

    const oCTVector<oCScheduledVfx*>& GetInstances() const { return m_vpInstances; }
    const oCEntityCpntFxSetup* GetSetup() const { return m_pSetup; }
    oCEntityCpntFx* GetCpnt() const { return m_pCpnt; }
    // Ends with this runtime (its component unresolved, resolved again or
    // destroyed): walks over a component's runtimes guard on it.
    const oCLifeAnchor& GetLife() const { return m_oLife; }

private:
    static void OnInstanceEnded(void* a_pThis, oCScheduledVfx& a_rInstance);
    void Track(oCScheduledVfx* a_pInstance);
    // The tracking of the entry: its instance off the list, its anchor
    // ended. Nothing for an anchor no longer listed.
    void Untrack(const oCLifeAnchor& a_rEntry);
    // The end callback and the owner taken off the instance.
    void LetGo(oCScheduledVfx& a_rInstance);
    // The instance's node put at the placement, marked dirty when it moved.
    static void Place(oCScheduledVfx& a_rInstance, const oCVec3& a_rv3Position, const oCQuaternion& a_rqRotation,
                      const oCVec3& a_rv3Scale);

    oCEntityCpntFx* m_pCpnt = nullptr;
    const oCEntityCpntFxSetup* m_pSetup = nullptr;
    oCEntity3dLocator m_oLocator;
    oCEntity3dLocator m_oTargetLocator;
    oCTVector<oCScheduledVfx*> m_vpInstances;
    // One anchor per tracking, beside its instance in m_vpInstances, ended
    // when the instance leaves the list: the walks over the instances pass
    // over one no longer tracked, also when it was tracked again since.
    std::vector<std::unique_ptr<oCLifeAnchor>> m_vpEntries;
    // Spawn and StopAll call out, and the code called may destroy this runtime.
    oCLifeAnchor m_oLife;
};
