#pragma once

#include "Common/Files/oISerializable.h"
#include "Common/Kernel/Containers/oCTVector.h"
#include "Common/Kernel/Containers/oSContainerElement.h"
#include "Common/Kernel/Text/oCTString.h"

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
class oCAnimaticsGroup : public oISerializable
{
    oMETA_CLASS_DECLARE(oCAnimaticsGroup);

public:
    static constexpr std::uint32_t ClassId = 109162380;
    static constexpr std::uint16_t VersionMinor = 2;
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

    oCAlternateAnimatic* AddAlternate();
    // A copy of the alternate at the index inserted after it with its
    // probabilities; null for an index out of range.
    oCAlternateAnimatic* DuplicateAlternate(std::uint32_t a_uIndex);
    void RemoveAlternate(std::uint32_t a_uIndex);
    // This group's alternates become copies of the source's (probabilities
    // 1), activated again with the load flags when the group is active.
    void CopyAlternatesFrom(const oCAnimaticsGroup& a_rSource, const std::uint32_t* a_puLoadFlags = nullptr);
    void Clear();
    void Activate();
    void Deactivate();
    bool IsActive() const { return m_bActive; }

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
    oCAlternateAnimatic* InsertNew(std::uint32_t a_uIndex, float a_fDefault, float a_fCurrent);
    void DestroyAlternates();
};

oCONTAINER_OBJECT_POINTER(oCAnimaticsGroup);
