#pragma once

#include "Kernel/Text/oCTString.h"
#include "Engine/Game/Texts/oCLocalText.h"
#include "Engine/Resources/oCResourceRef.h"

#include <cstdint>

class oISerializer;
struct oSResourceEvent;

// One sentence of a text table: the reference to the table (category and
// path) plus the sentence identifier, with the sentence's index in the table
// cached. The index is derived from the identifier (UpdateIndex) and again
// whenever the resolved table reloads.
//
// Lookups never fail: an unknown index or an unresolved table answer
// placeholder texts in angle brackets.
//
// A resolved sentence listens to its table (when reload notices are on) and
// is then address-bound: keep resolved sentences where they do not move
// (members, heap objects), and release them before they are copied as bytes.
// Copies never listen; they hold the same table until released. Main thread
// only.
class oCLocalSentence : public oCTResourceRef<oCLocalText>
{
    oMETA_CLASS_DECLARE(oCLocalSentence);

public:
    static constexpr std::uint32_t ClassId = 0x36B;
    static constexpr std::uint32_t Version = 3;
    // Label "Local sentence"; no members (the sentence stores itself).
    static void RegisterMembers(oCMetaClass* a_pClass);
    // Texts that stand for a missing piece.
    static constexpr const char* IndexInvalidText = "<local sentence index invalid>";
    static constexpr const char* NotLoadedText = "<local sentence text not loaded>";
    // The application name under which old sentences naming ".xls" tables
    // are read as ".csv".
    static constexpr const char* CsvRenameApplication = "Korvel3";

    // Called after a reload of the table re-derived the index.
    typedef void (*oFnChanged)(void* a_pUser, oCLocalSentence& a_rSentence);

    oCLocalSentence() = default;
    oCLocalSentence(const oCLocalSentence& a_rOther);
    oCLocalSentence& operator=(const oCLocalSentence& a_rOther);
    ~oCLocalSentence();

    // Resolves the table (unless the reference is empty), listens to its
    // reload notice when reload notices are on, then UpdateIndex. Answers
    // whether a table is held.
    bool Resolve();
    // Stops listening and drops the table; identifier and index stay.
    void Release();
    // Nothing for an empty identifier or reference. Otherwise the table is
    // resolved for the look-up (and released again when it was not held
    // before); the identifier's index replaces the cached one only when the
    // identifier is found.
    void UpdateIndex();
    // Stores the identifier (nothing when unchanged). With a resolved table
    // an empty identifier sets the index to -1; otherwise the index is looked
    // up again, unless it is -1 (it then waits for the next UpdateIndex).
    void SetId(oSStringRef a_Id);
    // The first identifier of the resolved table that starts with the text
    // gives index and identifier; none clears the identifier. Nothing
    // without a resolved table.
    void SelectByPrefix(oSStringRef a_Prefix);

    // The sentence's text: IndexInvalidText for index -1, NotLoadedText
    // without a resolved table, else the table's GetSentence.
    oSStringRef GetText() const;
    // The same, but the empty text for index -1 and for an empty reference.
    oSStringRef GetTextOrEmpty() const;
    oSStringRef GetRaw() const;
    oSStringRef GetRawOrEmpty() const;
    // The text cut after 20 characters (UTF-8 characters, not bytes) with
    // "..." appended; shorter texts unchanged.
    oCString GetShortText() const;

    // An empty reference is valid; otherwise the table must be resolved and
    // hold real content, the identifier must not be empty, the index not -1,
    // and the table's identifier at the index must equal the stored one.
    bool IsValid() const;
    // A data check: true when it passes, else false with the message.
    bool Check(oCString& a_rsMessage) const;

    // 32-bit version, the reference, the 32-bit index, the identifier.
    // Writing a cooked file first derives the index from the identifier;
    // reading a file that is not cooked derives it after the read (cooked
    // data keeps its stored index). Older versions: below 3, a table path
    // ending in ".xls" reads as ".csv" under CsvRenameApplication; below 2,
    // every run of bytes outside printable ASCII in the identifier becomes
    // one "-".
    bool Serialize(oISerializer& a_rSerializer);

    void SetChangeCallback(void* a_pUser, oFnChanged a_pfnChanged)
    {
        m_pChangeUser = a_pUser;
        m_pfnChanged = a_pfnChanged;
    }
    std::int32_t GetIndex() const { return m_iIndex; }
    void SetIndex(std::int32_t a_iIndex) { m_iIndex = a_iIndex; }
    const oCString& GetId() const { return m_sId; }

    // Whether resolved sentences listen to their tables' reloads; on by
    // default.
    static void SetReloadNotices(bool a_bOn);
    static bool AreReloadNoticesOn();

    // Replaces every run of bytes outside printable ASCII by one "-".
    static oCString CleanIdentifier(oSStringRef a_Id);

private:
    static void OnTableEvent(void* a_pObject, const oSResourceEvent& a_rEvent);
    void StopListening();

    oIResource* m_pListenedTable = nullptr;
    std::int32_t m_iIndex = -1;
    oCString m_sId;
    void* m_pChangeUser = nullptr;
    oFnChanged m_pfnChanged = nullptr;
};
