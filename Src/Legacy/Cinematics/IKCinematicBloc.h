#pragma once

#include "Legacy/Cinematics/IKCinematicElement.h"

#include <cstdint>

class CKCinematicSceneData;

// The base of the blocs (12, 33; class words 2124, 2056, 12): an element
// that works on an actor slot of its scene (m_pActor) and may be bound to a
// line of a dialogue sequence (zadude index and line: when that sequence is
// the sequence service's current one and reaches that line, the bloc is
// stopped). Concrete blocs are registered in factory category 8.
//
// Base record (kind 0), 34 bytes: first output index, first stop index,
// link count (16 bits each), the actor (a CKCinematicSceneData), the second
// object, the flags, the zadude index and line (signed 32 bits each), the
// blend time (float), the scene (a CKCinematicScene). A record cut short or
// an actor or scene reference of another kind fails the load.
class IKCinematicBloc : public IKCinematicElement
{
public:
    static constexpr std::uint32_t ClassWord = KMakeClassWord(12, 33);
    static constexpr int BaseRecordSize = 34;
    // Messages of family 15: a line of a sequence was inserted, removed, or
    // two lines exchanged (parameter: three 32-bit words, the sequence and
    // lines a and b).
    static constexpr int MessageLineInserted = 0xF01;
    static constexpr int MessageLineRemoved = 0xF02;
    static constexpr int MessageLinesExchanged = 0xF03;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKCinematicElement::IsKindOf(a_uClassWord);
    }
    int GetClassCategory() const override { return 8; }
    // Family 5 as the element's; family 15 edits the bound line (0).
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    // Kinds other than 4-6 register twice with the saving manager; every
    // kind then resets the actor slot when there is one.
    int DeclareSave(int a_iKind) override;
    // Kind 0: the base record then the kind's own fields (ReadOwn); done
    // cleared for every kind. 0 for a record cut short.
    int Load(IKFile* a_pFile, int a_iKind) override;
    // Kind 0: the base record then the kind's own fields (WriteOwn).
    int Save(IKFile* a_pFile, int a_iKind) override;

    void Start() override {}
    void End() override {}
    void Update(IKTime*) override {}
    // Clears running, sets done, then End.
    void Stop() override;

    // The common start step: the bloc joins the running list, or, when it is
    // done and plays once, ends again at once. False when the links of that
    // end destroyed the bloc: Start then touches nothing of it.
    [[nodiscard]] bool StartActivation();
    // The first step of every bloc's End. False when one of the links it
    // fires destroyed the bloc: End then touches nothing of it.
    [[nodiscard]] bool Finish() { return FinishElement(); }
    // The first step of an Update that honours the sequence cut: false when
    // the bound line is reached (the bloc was stopped).
    bool CheckZadudeCut();

    std::int32_t m_i32ZadudeIndex = -1;
    std::int32_t m_i32ZadudeLine = -1;
    float m_fBlendTime = 0.0f;
    CKCinematicSceneData* m_pActor = nullptr;

protected:
    // The kind's own fields after the base record (kind 0); the number of
    // bytes they take is OwnRecordSize, checked before any is read.
    virtual int OwnRecordSize() const { return 0; }
    virtual bool ReadOwn(IKFile* a_pFile)
    {
        (void)a_pFile;
        return true;
    }
    virtual void WriteOwn(IKFile* a_pFile) const { (void)a_pFile; }
    // Called after a kind-0 record was read (probes are reset here).
    virtual void OnLoaded() {}
};
