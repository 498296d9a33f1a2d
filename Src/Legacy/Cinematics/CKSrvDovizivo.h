#pragma once

#include "Legacy/Services/IKService.h"

#include <cstdint>
#include <vector>

class IKNode2d;
struct CKZadude;

// The sequence service (1, 10; class words 641, 1, 1022, 12) in its least
// form: the level's dialogue sequences and the one playing (-1 none). A
// sequence's current line is -1 (all bits set) when it is over; an index
// names a sequence when it is below the count and its entry exists.
class CKSrvDovizivo : public IKService
{
public:
    static constexpr int ClassId = 10;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(1, ClassId);
    static constexpr std::uint32_t LineOver = 0xFFFFFFFFu;

    CKSrvDovizivo();
    ~CKSrvDovizivo() override;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKService::IsKindOf(a_uClassWord);
    }
    void Clear() override;
    int GetClassCategory() const override { return 1; }
    int GetClassId() const override { return ClassId; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile*, int) override { return 1; }
    void Start() override {}
    void Stop() override {}
    void Pause() override {}
    void Resume() override {}
    void Update(IKTime*) override {}
    int Init() override { return 1; }
    void Shutdown() override {}
    // The level's sequences go with the level.
    void ReleaseLevel() override { Clear(); }

    // The sequence table (entries may be null); the service does not own
    // the sequences.
    void SetSequences(std::vector<CKZadude*> a_vSequences);
    int GetSequenceCount() const { return int(m_vSequences.size()); }
    CKZadude* GetSequence(int a_iIndex) const;
    int GetCurrentSequence() const { return m_iCurrent; }
    CKZadude* GetCurrent() const { return GetSequence(m_iCurrent); }
    // The current line's text: the node of the 2D manager's main list at
    // the line's index; null when no sequence runs, it is over or the list
    // is shorter.
    IKNode2d* GetCurrentTextNode() const;
    // Sequence n becomes current from its first line; an index naming no
    // sequence changes nothing (false).
    bool StartSequence(int a_iSequence);
    // The current sequence is over and none is current.
    void StopSequence();
    // Every sequence over, none current (the argument is unused).
    void ResetSequences(int a_iUnused);

private:
    std::vector<CKZadude*> m_vSequences;
    int m_iCurrent = -1;
};

// The registry's sequence service (null without one).
CKSrvDovizivo* KGetSequenceService();
