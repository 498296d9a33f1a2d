/*
 * Ties a sentence identifier to a row of a text table and answers that row's text, or a
 * placeholder while something is missing. Resolve holds the table and registers OnTableEvent on
 * it; a reload then runs UpdateIndex, which derives m_iIndex from m_sId, before the change
 * callback is told. The getters use the cached index without searching, so they depend on it
 * having been refreshed. StopListening undoes the registration and runs before assignment, release
 * and destruction let the table go. Cooked data is read without a look-up and relies on the stored
 * index.
 */
#include "Engine/Game/Texts/oCLocalSentence.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Application/oProcessNames.h"
#include "Engine/Game/Texts/oLocalTexts.h"

#include <cstring>

oMETA_CLASS_DEFINE_CONCRETE(oCLocalSentence, oCLocalSentence::ClassId, oCNullClass, oEMetaRoute::Static)

namespace
{
bool s_bLocalSentenceReloadNotices = true;
} // namespace

void oCLocalSentence::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Local sentence"));
}

// The listener and the change callback are not copied: both start as null, so a copy gets no
// reload notices until its own Resolve and needs its own SetChangeCallback.
oCLocalSentence::oCLocalSentence(const oCLocalSentence& a_rOther)
    : oCTResourceRef<oCLocalText>(a_rOther), m_iIndex(a_rOther.m_iIndex), m_sId(a_rOther.m_sId)
{
}

oCLocalSentence& oCLocalSentence::operator=(const oCLocalSentence& a_rOther)
{
    if (this == &a_rOther)
        return *this;
    StopListening();
    oCTResourceRef<oCLocalText>::operator=(a_rOther);
    m_iIndex = a_rOther.m_iIndex;
    m_sId = a_rOther.m_sId;
    return *this;
}

oCLocalSentence::~oCLocalSentence()
{
    // This body runs before the base class destructor, so the listener, which carries this
    // object's address, is gone before the reference is.
    StopListening();
}

void oCLocalSentence::SetReloadNotices(bool a_bOn)
{
    s_bLocalSentenceReloadNotices = a_bOn;
}

bool oCLocalSentence::AreReloadNoticesOn()
{
    return s_bLocalSentenceReloadNotices;
}

void oCLocalSentence::StopListening()
{
    if (m_pListenedTable)
        m_pListenedTable->RemoveListener(oSResourceListener{this, &oCLocalSentence::OnTableEvent});
    m_pListenedTable = nullptr;
}

bool oCLocalSentence::Resolve()
{
    if (!IsEmpty())
    {
        oCTResourceRef<oCLocalText>::Resolve();
        oCLocalText* pTable = GetResource();
        if (pTable != m_pListenedTable)
        {
            // A sentence of a table the root does not hold shows a
            // placeholder: said once for the table.
            if (pTable != nullptr)
                oSayMissingTextTable(*this, pTable);
            StopListening();
            if (pTable && s_bLocalSentenceReloadNotices)
            {
                pTable->AddListener(oSResourceListener{this, &oCLocalSentence::OnTableEvent});
                m_pListenedTable = pTable;
            }
        }
    }
    UpdateIndex();
    return GetResource() != nullptr;
}

void oCLocalSentence::Release()
{
    StopListening();
    ReleaseResource();
}

void oCLocalSentence::OnTableEvent(void* a_pObject, const oSResourceEvent& a_rEvent)
{
    if (a_rEvent.m_uEvent != 3)
        return;
    oCLocalSentence* pSentence = static_cast<oCLocalSentence*>(a_pObject);
    // The index is refreshed first so that the callback sees the new one. The callback runs even
    // when the identifier was not found and the index stayed as it was.
    pSentence->UpdateIndex();
    if (pSentence->m_pfnChanged)
        pSentence->m_pfnChanged(pSentence->m_pChangeUser, *pSentence);
}

void oCLocalSentence::UpdateIndex()
{
    if (m_sId.IsEmpty() || IsEmpty())
        return;
    const bool bHeld = GetResource() != nullptr;
    // The qualified call takes the base version, which adds no listener; this class's own Resolve
    // would call back into UpdateIndex.
    if (!bHeld)
        oCTResourceRef<oCLocalText>::Resolve();
    if (const oCLocalText* pTable = GetResource())
    {
        const std::int32_t iFound = pTable->FindSentence(m_sId);
        // A miss keeps the old index. If "door" was at 4 and a reload drops it, m_iIndex stays 4,
        // and IsValid finds the mismatch by comparing the identifier at 4.
        if (iFound >= 0)
            m_iIndex = iFound;
    }
    if (!bHeld)
        ReleaseResource();
}

void oCLocalSentence::SetId(oSStringRef a_Id)
{
    if (m_sId.Equals(a_Id))
        return;
    // Without a table only the identifier changes, and the index still belongs to the previous one
    // until UpdateIndex. With a table, a miss in the look-up below gives -1, where UpdateIndex
    // would keep the old index.
    m_sId = a_Id;
    const oCLocalText* pTable = GetResource();
    if (!pTable)
        return;
    if (m_sId.IsEmpty())
        m_iIndex = -1;
    else if (m_iIndex != -1)
        m_iIndex = pTable->FindSentence(m_sId);
}

void oCLocalSentence::SelectByPrefix(oSStringRef a_Prefix)
{
    const oCLocalText* pTable = GetResource();
    if (!pTable)
        return;
    m_iIndex = pTable->FindSentenceByPrefix(a_Prefix);
    if (m_iIndex >= 0)
        m_sId = pTable->GetId(std::uint32_t(m_iIndex));
    else
        m_sId.Reset();
}

oSStringRef oCLocalSentence::GetText() const
{
    // Only -1 counts as unknown here. Another negative index, which SetIndex accepts, becomes a
    // huge unsigned number and gets the table's own out-of-range placeholder.
    if (m_iIndex == -1)
        return oSStringRef(IndexInvalidText);
    const oCLocalText* pTable = GetResource();
    if (!pTable)
        return oSStringRef(NotLoadedText);
    return pTable->GetSentence(std::uint32_t(m_iIndex));
}

oSStringRef oCLocalSentence::GetTextOrEmpty() const
{
    if (m_iIndex == -1 || IsEmpty())
        return oSStringRef("");
    return GetText();
}

oSStringRef oCLocalSentence::GetRaw() const
{
    if (m_iIndex == -1)
        return oSStringRef(IndexInvalidText);
    const oCLocalText* pTable = GetResource();
    if (!pTable)
        return oSStringRef(NotLoadedText);
    return pTable->GetRaw(std::uint32_t(m_iIndex));
}

oSStringRef oCLocalSentence::GetRawOrEmpty() const
{
    if (m_iIndex == -1 || IsEmpty())
        return oSStringRef("");
    return GetRaw();
}

oCString oCLocalSentence::GetShortText() const
{
    constexpr std::uint32_t uMaxCharacters = 20;
    const oSStringRef sText = GetText();
    const char* pcText = sText.GetText();
    std::uint32_t uCharacters = 0;
    for (std::uint32_t i = 0; i < sText.Length(); ++i)
    {
        // A character starts at every byte that is not a continuation byte.
        if ((std::uint8_t(pcText[i]) & 0xC0u) == 0x80u)
            continue;
        // The cut happens when a 21st character starts, so a text of exactly 20 is returned whole
        // and no multi-byte character is split. With 20 two-byte characters followed by "x", i is
        // 40 here and the result is those 40 bytes plus "...".
        if (uCharacters == uMaxCharacters)
        {
            oCString sShort(oSStringRef(pcText, i, false, false));
            sShort.AppendCStr("...");
            return sShort;
        }
        ++uCharacters;
    }
    return oCString(sText);
}

bool oCLocalSentence::IsValid() const
{
    if (IsEmpty())
        return true;
    const oCLocalText* pTable = GetResource();
    if (!pTable || pTable->m_bDefaultContent || m_sId.IsEmpty() || m_iIndex == -1)
        return false;
    return pTable->GetId(std::uint32_t(m_iIndex)).Equals(m_sId);
}

bool oCLocalSentence::Check(oCString& a_rsMessage) const
{
    if (IsEmpty())
        return true;
    // An unresolved table is no failure here, unlike in IsValid: identifier and index are still
    // tested, and only the comparison with the table is skipped.
    const oCLocalText* pTable = GetResource();
    if (pTable && pTable->m_bDefaultContent)
    {
        a_rsMessage = "Local text resource file '";
        a_rsMessage.Append(GetPath());
        a_rsMessage.AppendCStr("' loaded as default");
        return false;
    }
    if (m_sId.IsEmpty())
    {
        a_rsMessage = "Sentence ID is empty";
        return false;
    }
    if (m_iIndex == -1)
    {
        a_rsMessage = "Sentence index is invalid";
        return false;
    }
    if (pTable)
    {
        const oSStringRef sFileId = pTable->GetId(std::uint32_t(m_iIndex));
        if (!sFileId.Equals(m_sId))
        {
            a_rsMessage = "Sentence ID '";
            a_rsMessage.Append(m_sId);
            a_rsMessage.AppendCStr("' does not match with local text file sentence ID '");
            a_rsMessage.Append(sFileId);
            a_rsMessage.AppendCStr("' at index ");
            a_rsMessage.AppendFormat("%d", m_iIndex);
            return false;
        }
    }
    return true;
}

oCString oCLocalSentence::CleanIdentifier(oSStringRef a_Id)
{
    oCString sClean;
    bool bInRun = false;
    for (std::uint32_t i = 0; i < a_Id.Length(); ++i)
    {
        // The two UTF-8 bytes of an accented letter form one run, so "café 1" becomes "caf- 1". A
        // real "-" is printable and does not start a run.
        const std::uint8_t uByte = std::uint8_t(a_Id.GetText()[i]);
        if (uByte >= 0x20 && uByte < 0x7F)
        {
            sClean.AppendChar(char(uByte));
            bInRun = false;
        }
        else if (!bInRun)
        {
            sClean.AppendChar('-');
            bInRun = true;
        }
    }
    return sClean;
}

bool oCLocalSentence::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    std::uint32_t uVersion = Version;
    if (!a_rSerializer.SerializeUInt32(&uVersion, "Version"))
        return false;
    if (bWriting)
    {
        if (a_rSerializer.IsCooked())
            UpdateIndex();
    }
    else
    {
        // New names: whatever was held goes.
        Release();
    }
    if (!oCResourceRef::Serialize(a_rSerializer) || !a_rSerializer.SerializeInt32(&m_iIndex, "Index"))
        return false;
    // Data of version 0 has no identifier field; reading one would consume the bytes that follow.
    if (bWriting || uVersion >= 1)
    {
        if (!a_rSerializer.SerializeString(&m_sId, "Id"))
            return false;
    }
    if (bWriting)
        return true;

    // The path "texts/menu.xls" has 14 characters, is cut to 10 and becomes "texts/menu.csv". This
    // and the identifier clean-up come before UpdateIndex, which must search with the upgraded
    // names.
    if (uVersion < 3 && m_sPath.EndsWith(oSStringRef(".xls")) &&
        std::strcmp(oGetApplicationName(), CsvRenameApplication) == 0)
    {
        m_sPath.Truncate(m_sPath.Length() - 4);
        m_sPath.AppendCStr(".csv");
    }
    if (uVersion < 2)
        m_sId = CleanIdentifier(m_sId);
    if (!a_rSerializer.IsCooked())
        UpdateIndex();
    return true;
}
