#pragma once

#include "Legacy/Services/IKService.h"

#include <cstdint>
#include <vector>

class IKNode2d;
class CKZadude;

// What a sequence edit message (family 15, 0xF01-0xF03) carries: the
// sequence and the two lines.
struct KSequenceEdit
{
    CKZadude* m_pSequence = nullptr;
    std::int32_t m_i32LineA = 0;
    std::int32_t m_i32LineB = 0;
};

// The sequence service (1, 10; class words 641, 1, 1022, 12; priority 180):
// the level's dialogue sequences, of which it plays at most one (the
// current one, -1 none), advancing it each frame and letting the player
// skip lines with the bound control. Playing another sequence does not stop
// the current one: callers stop it first.
//
// Level record (kind 0): the sequence count and the sequences (CKZadude).
// Kind 2 passes the file to every sequence. A count the record cannot hold,
// a record cut short or a reference of another kind fails the load.
class CKSrvDovizivo : public IKService
{
public:
    static constexpr int ClassId = 10;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(1, ClassId);
    static constexpr int MessagePlay = 0xF00;
    static constexpr int MessageStop = 0xF01;
    // The input action of the skip control.
    static constexpr const char* SkipActionName = "Dovizivo";

    CKSrvDovizivo();
    ~CKSrvDovizivo() override;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKService::IsKindOf(a_uClassWord);
    }
    // Frees the table: no sequence, none current.
    void Clear() override;
    int GetClassCategory() const override { return 1; }
    int GetClassId() const override { return ClassId; }
    // Kind 0: registers with the saving manager and resets every sequence.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile* a_pFile, int a_iKind) override;
    // 0xF00 plays the sequence whose number the parameter points to, 0xF01
    // stops the current one: 0; 1 for every other message.
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    void Start() override {}
    // The current sequence stopped; it stays current.
    void Stop() override;
    void Pause() override {}
    void Resume() override {}
    // The current sequence's frame; stopped when it is over.
    void Update(IKTime* a_pTime) override;
    int Init() override;
    void Shutdown() override;
    // The level's sequences go with the level.
    void ReleaseLevel() override { Clear(); }

    // The current sequence's voice started again and paused.
    void RestartVoicePaused();
    // No current sequence, or its line is -1.
    bool IsCurrentOver() const;
    void ShiftTexts(int a_iKind, std::int32_t a_iNumber);
    // Control (a_iControl & 0xFF) of the input action SkipActionName; none
    // without it.
    void BindSkipControl(int a_iControl);
    const std::uint8_t* GetSkipControl() const { return m_pSkipControl; }
    void SetSkipControl(const std::uint8_t* a_pControl) { m_pSkipControl = a_pControl; }
    bool Add(CKZadude* a_pSequence);
    // False for a number naming no sequence; otherwise it becomes current
    // and the answer is its Start.
    bool Play(std::int32_t a_iNumber);
    // False without a current sequence; otherwise none is current and the
    // answer is its Stop.
    bool StopCurrent();
    bool PlayPrevious();
    bool PlayNext();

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
    // What the game calls: Play and StopCurrent, and the level's reset (the
    // skip control bound, the current sequence stopped).
    bool StartSequence(int a_iSequence) { return Play(a_iSequence); }
    void StopSequence() { StopCurrent(); }
    void ResetSequences(int a_iControl);

private:
    std::vector<CKZadude*> m_vSequences;
    int m_iCurrent = -1;
    const std::uint8_t* m_pSkipControl = nullptr;
};

// The registry's sequence service (null without one).
CKSrvDovizivo* KGetSequenceService();
