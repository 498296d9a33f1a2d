/*
 * Turns the identifiers of a text table into a list of typed credits lines, and stores that list.
 * SetResource takes a table reference and calls BuildLines, which filters the identifiers through
 * IdentifierMatches and creates one line for each accepted sentence. The lines are owned through
 * raw pointers, and DestroyLines frees them before a rebuild, before a read and at destruction.
 * m_bResolved records whether the lines hold their texts, so that lines built later start in the
 * same state.
 */
#include "Engine/Game/Texts/oCGameCredits.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Common/Reflection/oMetaAlloc.h"

oMETA_CLASS_DEFINE_CONCRETE(oCGameCreditsLine, oCGameCreditsLine::ClassId, oISerializable, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCGameCredits, oCGameCredits::ClassId, oISerializable, oEMetaRoute::Virtual)

namespace
{
// The order is that of the enumerators: a type stored as a number is looked up here by its value.
const char* const s_apcGameCreditsLineTypes[3] = {"BigTitle", "Title", "Name"};

void RegisterGameCreditsLineTypes(oIMetaClass* a_pClass)
{
    oRegisterMetaEnumNames(a_pClass, "oSGameCreditsLineType", "Game credits line type", 267375284,
                           s_apcGameCreditsLineTypes);
}

// The first match in list order wins, and its index goes to a_puFirst when that is not null.
// Without a match a_puFirst is left unwritten.
bool GameCreditsMatchesAny(oSStringRef a_Id, const oCTVector<oCString>& a_rvEntries, std::uint32_t* a_puFirst)
{
    for (std::uint32_t i = 0; i < a_rvEntries.Count(); ++i)
        if (oCGameCredits::IdentifierMatches(a_Id, a_rvEntries[i]))
        {
            if (a_puFirst)
                *a_puFirst = i;
            return true;
        }
    return false;
}
} // namespace

oMETA_ENUM_DEFINE(oSGameCreditsLineType, 267375283, &RegisterGameCreditsLineTypes)

const char* oGetGameCreditsLineTypeName(std::uint32_t a_uType)
{
    return a_uType < 3 ? s_apcGameCreditsLineTypes[a_uType] : nullptr;
}

void oCGameCreditsLine::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Credits line"));
    a_pClass->SetVersion(1, 1);
}

bool oCGameCreditsLine::Serialize(oISerializer& a_rSerializer)
{
    // Old numeric types are turned into names at once, so the rest of the code handles names
    // alone: a stored 1 becomes "Title".
    if (!a_rSerializer.IsWriting() && a_rSerializer.GetClassVersion(ClassId).m_uMinor == 0)
    {
        std::uint32_t uType = 0;
        if (!a_rSerializer.SerializeUInt32(&uType, "Type") || !oGetGameCreditsLineTypeName(uType))
            return false;
        m_sType = oGetGameCreditsLineTypeName(uType);
    }
    else if (!a_rSerializer.SerializeString(&m_sType, "Type"))
        return false;
    return m_oText.Serialize(a_rSerializer);
}

void oCGameCreditsLine::AppendLabel(oCTString<char>& a_rOut) const
{
    if (m_oText.IsEmpty())
        oISerializable::AppendLabel(a_rOut);
    else
        a_rOut.Append(m_oText.GetId());
}

void oCGameCredits::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Game Credits"));
    a_pClass->SetVersion(1, 0);
}

oCGameCredits::~oCGameCredits()
{
    DestroyLines();
}

void oCGameCredits::DestroyLines()
{
    for (oCGameCreditsLine* pLine : m_vpLines)
        if (pLine)
        {
            pLine->ReleaseText();
            oDestroySerializable(pLine);
        }
    m_vpLines.Clear();
}

bool oCGameCredits::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    if (!bWriting)
    {
        // The old lines are freed first, because the read below fills the same vector of owned
        // pointers.
        DestroyLines();
        m_oTextRef.ReleaseResource();
    }
    const bool bOk = m_oTextRef.Serialize(a_rSerializer) && m_oSentence.Serialize(a_rSerializer) &&
                     oTSerializeOwnedVector(a_rSerializer, m_vpLines, "Lines");
    if (!bWriting)
    {
        // A read that stopped part way leaves unread (null) slots.
        std::uint32_t uKept = 0;
        // Closes the gaps in order, even after a failed read: {A, null, B} becomes {A, B}.
        // ReleaseLines and ResolveLines use each pointer without a null test.
        for (std::uint32_t i = 0; i < m_vpLines.Count(); ++i)
            if (m_vpLines[i])
                m_vpLines[uKept++] = m_vpLines[i];
        m_vpLines.Truncate(uKept);
    }
    return bOk;
}

bool oCGameCredits::IdentifierMatches(oSStringRef a_Id, oSStringRef a_Entry)
{
    const char* pcId = a_Id.GetText();
    std::uint32_t uStart = 0;
    // The loop goes one past the last character so that the final part is tested too; the length
    // test comes first, so no character is read there. "Lead_Title" matches the entry "Leader",
    // which starts with "Lead", and the entry "Title", equal to the last part. It does not match
    // "Titles". An identifier without an underscore has to equal the entry.
    for (std::uint32_t i = 0; i <= a_Id.Length(); ++i)
    {
        if (i < a_Id.Length() && pcId[i] != '_')
            continue;
        const oSStringRef sPart(pcId + uStart, i - uStart, false, false);
        if (i < a_Id.Length())
        {
            if (a_Entry.StartsWith(sPart))
                return true;
        }
        else if (sPart.Equals(a_Entry))
            return true;
        uStart = i + 1;
    }
    return false;
}

void oCGameCredits::BuildLines(const oCTVector<oCString>& a_rvTypes, const oCTVector<oCString>& a_rvExcluded)
{
    // With an empty reference the method returns before DestroyLines, so the lines held before
    // stay.
    if (m_oTextRef.IsEmpty())
        return;
    DestroyLines();
    m_oTextRef.Resolve();
    const oCLocalText* pTable = m_oTextRef.GetResource();
    if (!pTable)
        return;
    for (std::uint32_t uSentence = 0; uSentence < pTable->GetSentenceCount(); ++uSentence)
    {
        const oSStringRef sId = pTable->GetId(uSentence);
        std::uint32_t uType = 0;
        // Exclusion is tested first and beats any type. The order of a_rvTypes matters, as an
        // identifier that matches several types takes the earliest.
        if (GameCreditsMatchesAny(sId, a_rvExcluded, nullptr) || !GameCreditsMatchesAny(sId, a_rvTypes, &uType))
            continue;
        oCGameCreditsLine* pLine = static_cast<oCGameCreditsLine*>(oCreateSerializable(oCGameCreditsLine::GetStaticMetaClass()));
        if (!pLine)
            continue;
        pLine->m_sType = a_rvTypes[uType];
        // The qualified call assigns only the resource reference part of the sentence; the
        // identifier and index are set separately below.
        pLine->m_oText.oCTResourceRef<oCLocalText>::operator=(static_cast<const oCResourceRef&>(m_oTextRef));
        pLine->m_oText.SetId(sId);
        pLine->m_oText.SetIndex(std::int32_t(uSentence));
        if (m_bResolved)
            pLine->ResolveText();
        m_vpLines.Add(pLine);
    }
    // Each line has its own reference to the table, so the one used for the scan can be let go.
    m_oTextRef.ReleaseResource();
}

void oCGameCredits::SetResource(const oCResourceRef& a_rText, const oCTVector<oCString>& a_rvTypes,
                                const oCTVector<oCString>& a_rvExcluded)
{
    m_oTextRef = a_rText;
    BuildLines(a_rvTypes, a_rvExcluded);
}

void oCGameCredits::ReleaseLines()
{
    for (oCGameCreditsLine* pLine : m_vpLines)
        pLine->ReleaseText();
    m_oTextRef.ReleaseResource();
    m_bResolved = false;
}

void oCGameCredits::ResolveLines()
{
    for (oCGameCreditsLine* pLine : m_vpLines)
        pLine->ResolveText();
    m_bResolved = true;
}
