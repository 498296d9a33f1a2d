#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Threads/oSCallback.h"
#include "Engine/World/GameObjects/oIGameNamedEventReceiver.h"

#include <cstdint>

class oCAlternateAnimatic;
class oCAnimaticsGroup;
class oCAnimation;
class oCCinematic;
class oCExternalAnimaticsGroup;
class oCGameLevel;
class oCGameScene;
class oCResourceRef;

// The groups of one animated object (class 109162381, version 1.0,
// "Animatic set"): its own groups, stored and owned, and the external
// groups other objects register at run time (listed, never owned). A group
// index names a group: 0 and up an own group by position, -2 and down a
// registered external group by id (ids are never reused), -1 none.
//
// The set also holds what every timeline of its alternates plays in: the
// scene and level, the list of those timelines, and itself as the receiver
// of their named events, which it passes to its callback (called with the
// event's address). While the set is active, a change of context is
// applied at once; while inactive it is only kept.
//
// Stored form (keyless; reading clears the set first): the own groups.
//
// Activation, deactivation, clearing and removals call the timelines'
// blocs and the group-leaving callback, which may remove groups, add some,
// clear the set or destroy it: a group that left meanwhile is passed over,
// one added waits for the next walk, and a walk ends at once with the set.
// An own group destroyed (removed, resized away, cleared, or with the set)
// while it walks its alternates defers its destruction to the end of that
// walk (see oCAnimaticsGroup); the set unlinks it at once.
class oCAnimaticsSet : public oISerializable, public oIGameNamedEventReceiver
{
    oMETA_CLASS_DECLARE(oCAnimaticsSet);

public:
    static constexpr std::uint32_t ClassId = 109162381;
    // The reflected "Internal groups".
    static constexpr std::uint32_t InternalGroupsMemberId = 0x0681A7B6;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCAnimaticsSet() = default;
    oCAnimaticsSet(const oCAnimaticsSet&) = delete;
    oCAnimaticsSet& operator=(const oCAnimaticsSet&) = delete;
    ~oCAnimaticsSet() override;

    bool Serialize(oISerializer& a_rSerializer) override;
    void ReceiveNamedEvent(const oCGameNamedEvent& a_rEvent) override;

    // Own groups are deactivated, unlinked and destroyed; external groups
    // are forgotten (unlinked, their id -1). The own groups are taken out
    // first (groups added meanwhile stay); when a deactivation destroys the
    // set, the groups not yet deactivated are unlinked before theirs.
    void Clear();
    // Rebuilds the timeline list, applies the context, activates the own
    // groups in order (external ones are their owners' to activate).
    void Activate();
    void Deactivate();
    bool IsActive() const { return m_bActive; }
    void SetContext(oCGameScene* a_pScene, oCGameLevel* a_pLevel);
    void ClearContext() { SetContext(nullptr, nullptr); }
    bool HasContext() const { return m_pScene != nullptr; }
    void RebuildCinematicList();
    void ApplyCinematicsContext();
    void SetNamedEventCallback(const oSCallback& a_rCallback) { m_oNamedEventCallback = a_rCallback; }
    // Called with the group (oCAnimaticsGroup*) before a group leaves the
    // set (removed, resized away, unregistered or destroyed), so that a
    // player can stop what it plays of it. The callback may destroy the set.
    oSCallback m_oGroupLeavingCallback;
    // Called with the alternate (oCAlternateAnimatic*) that a group of the
    // set has taken out (removed, cleared, replaced) and is about to
    // deactivate and destroy, so that a player stops playing it. The
    // callback may change the group or the set, or destroy either.
    oSCallback m_oAlternateLeavingCallback;
    // Tells the callback of each alternate taken out (an alternate that its
    // blocs destroyed meanwhile is passed over); false when the set died.
    [[nodiscard]] bool TellAlternatesLeaving(const oCTVector<oCAlternateAnimatic*>& a_rvpTaken);
    void ClearNamedEventCallback() { m_oNamedEventCallback = oSCallback(); }

    // A new group of one alternate, at the position (clamped) or at the end;
    // not activated. Null when it could not be made, and while the set is
    // being destroyed (a deactivation its destructor runs adds nothing).
    oCAnimaticsGroup* AddGroup(std::uint32_t a_uPosition);
    oCAnimaticsGroup* AppendGroup();
    void ResizeGroups(std::uint32_t a_uCount);
    void RemoveGroupAt(std::uint32_t a_uIndex);
    void RemoveGroup(oCAnimaticsGroup* a_pGroup);

    // Registers the group and returns its id (the id it has when already
    // registered here). The caller stores it in the group.
    std::int32_t AddExternalGroup(oCExternalAnimaticsGroup* a_pGroup);
    // Nothing for a group that is not registered here.
    void RemoveExternalGroup(oCExternalAnimaticsGroup* a_pGroup);
    bool HasExternalId(std::int32_t a_iId) const;
    std::uint32_t GetExternalGroupCount() const { return m_vpExternalGroups.Count(); }

    // Null for an index that names no group.
    oCAnimaticsGroup* GroupAt(std::int32_t a_iIndex) const;
    std::int32_t IndexOfGroup(const oCAnimaticsGroup* a_pGroup) const;
    bool FindGroupOfAlternate(const oCAlternateAnimatic* a_pAlternate, std::int32_t* a_piIndex = nullptr) const;
    oCAnimaticsGroup* FindGroupContaining(const oCAlternateAnimatic* a_pAlternate) const;
    oCAlternateAnimatic* FindAlternateByClip(const oCAnimation* a_pClip) const;
    oCAlternateAnimatic* FindAlternateByCinematic(const oCCinematic* a_pCinematic) const;
    oCAlternateAnimatic* FindAlternateByClipReference(const oCResourceRef& a_rReference) const;
    bool ForEachInternalCinematic(bool (*a_pfnVisit)(void* a_pContext, oCCinematic& a_rCinematic), void* a_pContext);
    // Every listed timeline's placement.
    void SetCinematicsTransform(const oCMatrix4& a_rm4Transform);

    oCTVector<oCAnimaticsGroup*> m_vpInternalGroups;
    oCTVector<oCExternalAnimaticsGroup*> m_vpExternalGroups;
    oCTVector<std::int32_t> m_viExternalIds;
    std::int32_t m_iNextExternalId = -2;
    bool m_bActive = false;
    oSCallback m_oNamedEventCallback;
    oCTVector<oCCinematic*> m_vpCinematics;
    oCGameScene* m_pScene = nullptr;
    oCGameLevel* m_pLevel = nullptr;

private:
    oCLifeAnchor m_oLife;
    // Set by the destructor: a deactivation that runs meanwhile adds no group.
    bool m_bDestroying = false;
    // False when the callback destroyed the set.
    [[nodiscard]] bool TellGroupLeaving(oCAnimaticsGroup* a_pGroup);
    // Calls a_fnVisit(group) for each own group held when the walk begins
    // (and the external ones too when asked); false when the set died.
    template<class F>
    [[nodiscard]] bool WalkGroups(bool a_bExternal, F&& a_fnVisit);
    // An own group leaving the set: unlinked, destroyed now or, while it
    // walks, when its walk ends.
    static void DestroyGroup(oCAnimaticsGroup* a_pGroup);
    template<class F>
    void ForEachGroup(F&& a_fnVisit) const;
};
