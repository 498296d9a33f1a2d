#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Containers/oSContainerElement.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Text/oCTString.h"

#include <cstdint>

class oCAlternateAnimatic;
class oCAnimaticsGroupProbabilities;
class oCAnimaticsSet;
class oCAnimation;
class oCCinematic;
class oCGameLevel;
class oCGameScene;
class oCResourceRef;
class oIGameNamedEventReceiver;

// A group of alternate animatics (class 109162380, version 1.2, "Animatic
// group"): playing it picks one alternate by weight and fades it in over
// the group's blend-in time. The alternates are owned; entry i of the
// default and the current probabilities belongs to alternate i (the three
// vectors always have one count), and every alternate names the group.
// Probability records attached to the group are not owned: the group and a
// record unlink each other when either is destroyed.
//
// Stored form (keyless; reading clears the group first): the name, the
// alternates, the blend-in time, from 1.1 the default probabilities. After
// reading, a 1.0 file's defaults are the alternates' own probabilities; a
// stored vector of another count is fitted to the alternates (1 for a
// missing entry, extra ones dropped); the current probabilities become the
// defaults.
//
// Alternates taken out (removed, cleared, replaced by a copy or a read) are
// told to the set's alternate-leaving callback before they go.
//
// Activating, deactivating, clearing, copying and removing alternates call
// their timelines' blocs, which may remove alternates, add some, clear the
// group or destroy it (or the set): an alternate destroyed meanwhile is
// passed over, one added waits for the next walk, and a walk ends at once
// with its group. Clear and RemoveAlternate take the alternates out of the
// vectors before they deactivate and destroy them. An own group that its
// set destroys while one of these walks runs (RemoveGroupAt, ResizeGroups,
// Clear, the set's destruction) defers: the set unlinks it at once, its
// walks visit no further alternate, and the group destroys itself when its
// outermost walk ends, so that its alternates and their blocs outlive the
// calls they are in. Alternates do not defer.
class oCAnimaticsGroup : public oISerializable
{
    oMETA_CLASS_DECLARE(oCAnimaticsGroup);

public:
    static constexpr std::uint32_t ClassId = 109162380;
    static constexpr std::uint16_t VersionMinor = 2;
    // Reflected members.
    static constexpr std::uint32_t BlendInDurationMemberId = 0x0681A7B4;
    static constexpr std::uint32_t AlternatesMemberId = 0x0681A7B5;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCAnimaticsGroup() = default;
    // Copies the alternates (probabilities 1), the name and the blend-in.
    oCAnimaticsGroup(const oCAnimaticsGroup& a_rOther);
    oCAnimaticsGroup& operator=(const oCAnimaticsGroup& a_rOther);
    ~oCAnimaticsGroup() override;

    // A stored blend-in or default probability that is not finite fails
    // the read: the choice sums the weights.
    bool Serialize(oISerializer& a_rSerializer) override;
    // Whether every value is finite (probability lists from files).
    static bool AreFinite(const oCTVector<float>& a_rvfValues);
    // The name.
    void AppendLabel(oCTString<char>& a_rOut) const override;

    // A weighted draw of the engine's generator over the current
    // probabilities (1/1000 of the total weight); a sum not above 1e-7 draws
    // uniformly. One alternate gives 0 without drawing; none gives -1.
    std::int32_t Pick() const;

    // Null also when its activation (in an active group) destroyed it.
    [[nodiscard]] oCAlternateAnimatic* AddAlternate();
    // A copy of the alternate at the index inserted after it with its
    // probabilities; null for an index out of range (or as AddAlternate:
    // also when its activation, in an active group, destroyed it).
    [[nodiscard]] oCAlternateAnimatic* DuplicateAlternate(std::uint32_t a_uIndex);
    void RemoveAlternate(std::uint32_t a_uIndex);
    // This group's alternates become copies of the source's (probabilities
    // 1), activated again with the load flags when the group is active.
    void CopyAlternatesFrom(const oCAnimaticsGroup& a_rSource, const std::uint32_t* a_puLoadFlags = nullptr);
    void Clear();
    void Activate();
    void Deactivate();
    bool IsActive() const { return m_bActive; }
    // A walk of the alternates runs (see the class comment).
    bool IsWalking() const { return m_uWalkDepth > 0; }
    const oCLifeAnchor& GetLife() const { return m_oLife; }

    void ResetProbabilities();
    // Refused (false, nothing changes) unless the count is the alternates'.
    bool SetProbabilities(const oCTVector<float>& a_rvValues);
    void SetProbability(std::uint32_t a_uIndex, float a_fValue);
    void SetDefaultProbability(std::uint32_t a_uIndex, float a_fValue);
    void SetBlendInDuration(float a_fSeconds) { m_fBlendInDuration = a_fSeconds; }

    std::int32_t IndexOfAlternate(const oCAlternateAnimatic* a_pAlternate) const;
    bool ContainsAlternate(const oCAlternateAnimatic* a_pAlternate) const { return IndexOfAlternate(a_pAlternate) >= 0; }
    bool ContainsCinematic(const oCCinematic* a_pCinematic) const
    {
        return FindAlternateByCinematic(a_pCinematic) != nullptr;
    }
    oCAlternateAnimatic* FindAlternateByCinematic(const oCCinematic* a_pCinematic) const;
    oCAlternateAnimatic* FindAlternateByClip(const oCAnimation* a_pClip) const;
    // Same empty flag and the same folder and path (case counts).
    oCAlternateAnimatic* FindAlternateByClipReference(const oCResourceRef& a_rReference) const;
    // Calls the callback with each alternate's timeline in order; true at
    // the first call that answers true.
    bool ForEachCinematic(bool (*a_pfnVisit)(void* a_pContext, oCCinematic& a_rCinematic), void* a_pContext);
    // Every alternate's timeline plays in that scene and level, tells its
    // named events to the receiver and takes the siblings (a copy; none for
    // null).
    void SetCinematicsContext(oCGameScene* a_pScene, oCGameLevel* a_pLevel, oIGameNamedEventReceiver* a_pReceiver,
                              const oCTVector<oCCinematic*>* a_pvpSiblings = nullptr);

    // The probability records' side of the link.
    void AttachProbabilities(oCAnimaticsGroupProbabilities* a_pRecord);
    void DetachProbabilities(oCAnimaticsGroupProbabilities* a_pRecord);

    std::uint32_t GetAlternateCount() const { return m_vpAlternates.Count(); }
    oCAlternateAnimatic* GetAlternate(std::uint32_t a_uIndex) const
    {
        return a_uIndex < m_vpAlternates.Count() ? m_vpAlternates[a_uIndex] : nullptr;
    }

    oCTString<char> m_sName;
    float m_fBlendInDuration = 0.2f;
    oCTVector<oCAlternateAnimatic*> m_vpAlternates;
    oCTVector<float> m_vfDefaultProbabilities;
    oCTVector<float> m_vfProbabilities;
    oCTVector<oCAnimaticsGroupProbabilities*> m_vpAttachedProbabilities;
    oCAnimaticsSet* m_pSet = nullptr;
    bool m_bActive = false;

private:
    friend class oCAnimaticsSet;
    oCAlternateAnimatic* InsertNew(std::uint32_t a_uIndex, float a_fDefault, float a_fCurrent);
    // Calls a_fnVisit(alternate) for each alternate held when the walk
    // begins; false when the group is gone (destroyed meanwhile, or at the
    // walk's end as its set asked).
    template<class F>
    [[nodiscard]] bool WalkAlternates(F&& a_fnVisit);
    // Deactivates (when active) and destroys alternates taken out of the
    // vectors; false when the group died meanwhile.
    [[nodiscard]] bool DropAlternates(oCTVector<oCAlternateAnimatic*>& a_rvpTaken, bool a_bDeactivate);
    // Activates a new alternate of an active group; null when that
    // destroyed it.
    oCAlternateAnimatic* ActivateNew(oCAlternateAnimatic* a_pAlternate);

    std::uint32_t m_uWalkDepth = 0;
    bool m_bDestroyAfterWalk = false; // asked by the set while walking
    // The group's place in its set: invalidated when it leaves the set
    // (and with the group). The set's walks guard on it.
    oCLifeAnchor m_oPlace;
    oCLifeAnchor m_oLife;
};

oCONTAINER_OBJECT_POINTER(oCAnimaticsGroup);
