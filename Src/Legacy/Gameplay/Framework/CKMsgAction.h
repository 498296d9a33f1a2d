#pragma once

#include "Legacy/Core/IKBaseClass.h"
#include "Kernel/Memory/oCLifeGuard.h"

#include <cstdint>
#include <vector>

struct CSMarker;

// A level-authored table that tells its owner (a group or a hook holding a
// reference to it) what to do with a message (12, 24; class words 1548 and
// 12): for each state of the owner its message entries, for each entry the
// responses to run, each with a code the owner understands and parameter
// words.
//
// Parameter words are pointer-sized (types 0-2: the 32-bit value, kept
// zero-extended; 3: the object the reference names; 4: the address of marker
// N of the marker service's current list, null for a negative N or without
// a list). A parameter of any other type is read and dropped: the next
// parameter takes its word, so a response may own fewer words than its
// count (the block has one word per counted parameter; the unused ones are
// 0). Beside every word the table keeps what it holds (a value, an object or
// a marker): an owner takes a word as an object or a marker only through
// SResponse::Object and SResponse::Marker, which answer null for a word of
// another kind, so a damaged level cannot make a plain value a pointer.
//
// Record (kind 0): state count N (32 bits); N entry counts (1 byte each);
// per entry its message (32 bits) and response count (1 byte); per response
// its code and parameter count (1 byte each); per parameter its type and
// value (32 bits each). The record ends after the first count that is 0.
// Each count is checked against the bytes the record still holds before
// anything is claimed: a record that cannot hold them fails the load.
class CKMsgAction : public IKSerializable
{
public:
    static constexpr int Category = 12;
    static constexpr int ClassId = 24;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);

    struct SEntry
    {
        std::uint32_t m_uMessage = 0;
        std::uint8_t m_uResponseCount = 0;
    };
    // What a parameter word holds.
    static constexpr std::uint8_t ParamValue = 0;
    static constexpr std::uint8_t ParamObject = 1;
    static constexpr std::uint8_t ParamMarker = 2;
    struct SResponse
    {
        const std::uintptr_t* m_pParameters = nullptr;
        std::uint8_t m_uCode = 0;
        std::uint8_t m_uParameterCount = 0;
        // One kind per word (ParamValue...); null: every word a value.
        const std::uint8_t* m_pKinds = nullptr;

        // Word i (0 past the count or without words).
        std::uintptr_t Word(int a_i) const
        {
            return m_pParameters && a_i >= 0 && a_i < int(m_uParameterCount) ? m_pParameters[a_i] : 0u;
        }
        // The word's low 32 bits, signed or as a float.
        std::int32_t Int(int a_i) const { return std::int32_t(std::uint32_t(Word(a_i))); }
        float Float(int a_i) const;
        // The word's kind (ParamValue past the count or without kinds).
        std::uint8_t Kind(int a_i) const
        {
            return m_pKinds && a_i >= 0 && a_i < int(m_uParameterCount) ? m_pKinds[a_i] : ParamValue;
        }
        // The object or the marker the word names; null for a word of
        // another kind.
        IKBaseClass* Object(int a_i) const
        {
            return Kind(a_i) == ParamObject ? reinterpret_cast<IKBaseClass*>(Word(a_i)) : nullptr;
        }
        const CSMarker* Marker(int a_i) const
        {
            return Kind(a_i) == ParamMarker ? reinterpret_cast<const CSMarker*>(Word(a_i)) : nullptr;
        }
    };
    // The owner's response operation: false stops the entry's responses.
    using KFnRespond = bool (*)(void* a_pOwner, const SResponse& a_rResponse);

    CKMsgAction();
    ~CKMsgAction() override;
    CKMsgAction(const CKMsgAction&) = delete;
    CKMsgAction& operator=(const CKMsgAction&) = delete;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKSerializable::IsKindOf(a_uClassWord);
    }
    // Frees the parameter blocks and empties the table (no response keeps a
    // pointer into the freed blocks).
    void Clear() override;
    int GetClassCategory() const override { return Category; }
    int GetClassId() const override { return ClassId; }
    // Kinds other than 4-6 register the table with the saving manager (the
    // table as both arguments). 1.
    int DeclareSave(int a_iKind) override;
    // Nothing. 1.
    int Save(IKFile* a_pFile, int a_iKind) override;
    // Kind 0 replaces the table with the record's (1; 0, with the table
    // empty, when the record is damaged); other kinds read nothing (1).
    int Load(IKFile* a_pFile, int a_iKind) override;

    int GetStateCount() const { return int(m_EntryCounts.size()); }
    // Lookups for state s (from 0) and entry or response e within it. The
    // first entry and response of a state past the table is the end.
    std::uint32_t GetFirstEntry(int a_iState) const;
    std::uint32_t GetFirstResponse(int a_iState) const;
    // Null outside the state.
    const SEntry* GetEntry(int a_iState, int a_iEntry) const;
    const SResponse* GetResponse(int a_iState, int a_iResponse) const;
    // Runs, for state s, the responses of every entry whose message is
    // a_uMessage, each entry's until one answers false; true when at least
    // one entry matched (the owner's OnMessage then answers 0). A response
    // may empty the table (Clear, Load) or destroy it: the walk ends there
    // (true: an entry matched).
    bool Answer(int a_iState, std::uint16_t a_uMessage, KFnRespond a_pfnRespond, void* a_pOwner) const;

    std::vector<std::uint8_t> m_EntryCounts;
    std::vector<SEntry> m_Entries;
    std::vector<SResponse> m_Responses;
    std::uintptr_t* m_pParameters = nullptr;
    // The kind of every word of the block (same length).
    std::uint8_t* m_pParameterKinds = nullptr;
    // The table as it stands: ended when it is emptied and with it.
    oCLifeAnchor m_oTable;

private:
    // The empty table: each array with its construction capacity.
    void Empty();
    bool LoadRecord(IKFile* a_pFile);
};

// A companion class with an empty record (12, 25; class words 1612 and 12):
// one word and an array of capacity 10 that nothing reads or writes here.
class CKOneMsgResponse : public IKSerializable
{
public:
    static constexpr int Category = 12;
    static constexpr int ClassId = 25;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);

    CKOneMsgResponse() { m_vWords.reserve(10); }

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKSerializable::IsKindOf(a_uClassWord);
    }
    // Frees and empties the array.
    void Clear() override { std::vector<std::uint32_t>().swap(m_vWords); }
    int GetClassCategory() const override { return Category; }
    int GetClassId() const override { return ClassId; }
    // As CKMsgAction's. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile*, int) override { return 1; }

    std::uint32_t m_uWord = 0;
    std::vector<std::uint32_t> m_vWords;
};
