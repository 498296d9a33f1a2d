#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Containers/oSContainerElement.h"
#include "Kernel/Text/oCTString.h"
#include "Common/Reflection/oMetaEnumGlue.h"
#include "Engine/Game/Texts/oCLocalSentence.h"

#include <cstdint>

// The look of a credits line, by name: 0 "BigTitle", 1 "Title", 2 "Name".
enum oSGameCreditsLineType : std::uint32_t
{
    oEGameCreditsLine_BigTitle = 0,
    oEGameCreditsLine_Title = 1,
    oEGameCreditsLine_Name = 2,
};
// The name of a line type; null outside 0 to 2.
const char* oGetGameCreditsLineTypeName(std::uint32_t a_uType);
// Reflected as "Game credits line type": enumerator i has the identifier
// 267375284 + i and the type's name as its name and label.
oMETA_ENUM_DECLARE(oSGameCreditsLineType);

// One credited sentence and the name of its type (the window template that
// shows it). Stored as the type name, then the sentence; a line of class
// version 1.0 stores the type as a 32-bit value of oSGameCreditsLineType,
// and a value outside 0 to 2 fails the read.
class oCGameCreditsLine : public oISerializable
{
    oMETA_CLASS_DECLARE(oCGameCreditsLine);

public:
    static constexpr std::uint32_t ClassId = 267374858;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;
    // The sentence identifier, or the class label for an empty reference.
    void AppendLabel(oCTString<char>& a_rOut) const override;

    virtual void ResolveText() { m_oText.Resolve(); }
    virtual void OnTextHook() {}
    virtual void ReleaseText() { m_oText.Release(); }

    oCString m_sType;
    oCLocalSentence m_oText;
};
oCONTAINER_OBJECT_POINTER(oCGameCreditsLine);

// The credits: a text table and one line per credited sentence, in display
// order. The lines are generated from the table's identifiers (BuildLines)
// and owned here.
class oCGameCredits : public oISerializable
{
    oMETA_CLASS_DECLARE(oCGameCredits);

public:
    static constexpr std::uint32_t ClassId = 267374861;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCGameCredits() = default;
    ~oCGameCredits() override;
    oCGameCredits(const oCGameCredits&) = delete;
    oCGameCredits& operator=(const oCGameCredits&) = delete;

    // The text reference, the sentence, then the lines. Reading drops the
    // lines held before.
    bool Serialize(oISerializer& a_rSerializer) override;

    // Rebuilds the lines from the table: nothing for an empty reference;
    // the old lines go; without a table nothing more. Each identifier is cut
    // at its underscores; an entry of a list matches when one of the parts
    // before an underscore is a prefix of it, or the last part equals it
    // (case counts). Identifiers matched by an excluded word are skipped;
    // the others become a line of the first matching type, and those that
    // match no type are skipped. Lines resolve their text when the credits
    // are resolved.
    void BuildLines(const oCTVector<oCString>& a_rvTypes, const oCTVector<oCString>& a_rvExcluded);
    void SetResource(const oCResourceRef& a_rText, const oCTVector<oCString>& a_rvTypes,
                     const oCTVector<oCString>& a_rvExcluded);
    // Releases every line's text and the table; the credits are unresolved.
    void ReleaseLines();
    // Resolves every line's text.
    void ResolveLines();

    // Whether an identifier matches a list entry by the rule of BuildLines.
    static bool IdentifierMatches(oSStringRef a_Id, oSStringRef a_Entry);

    oCTResourceRef<oCLocalText> m_oTextRef;
    oCLocalSentence m_oSentence;
    oCTVector<oCGameCreditsLine*> m_vpLines;
    bool m_bResolved = false;

private:
    void DestroyLines();
};
