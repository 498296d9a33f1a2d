#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Text/oCTString.h"
#include "Kernel/Text/oLanguage.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Resources/oIResource.h"

#include <cstdint>

class oIReadBinaryStream;

// A table of localised sentences: for each sentence index an identifier, a
// source ("raw") text and the text of one language. The three columns live
// in separate binary object files beside each other: the table's own path P
// holds the identifiers, "P.RAW" the raw texts and "P.<code>" ("P.FR") the
// texts of one language. Each file is the object-file header followed by one
// array of texts (the word 0, the count, then the vector form).
//
// The table follows a language slot of the kernel's registry: the one named
// between "~" and the next "." of its file name ("Common~GAM.csv" follows
// "GAM") when such a slot exists, else "SYS". A change of that slot's
// selection reloads the table in the new language.
//
// Lookups never fail: an index outside the table, a table holding
// placeholder content or an empty chain answer visible placeholder texts in
// angle brackets. The answers point into the table and stay valid until it
// is reloaded or unloaded. Main thread only.
class oCLocalText : public oIResource
{
    oMETA_CLASS_DECLARE(oCLocalText);

public:
    static constexpr std::uint32_t ClassId = 0x14FF225;
    // The suffix of the raw-text file.
    static constexpr const char* RawSuffix = "RAW";

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCLocalText() = default;
    ~oCLocalText() override;

    // Loads the entry's source path (LoadFromFile); false without an entry.
    bool LoadContent() override;
    // From now on every lookup answers the placeholder of a default table.
    void Invalidate() override;
    // Drops the three columns and the language, then the base's marks. The
    // followed slot is kept: a reload follows the same one.
    void ResetContent() override;

    // Loads the table whose identifier file is a_Path. On the first load the
    // followed slot is chosen and listened to. The language is the slot's
    // selection, or the "SYS" selection when the slot selects none. The
    // identifier and raw files must be read whole, else the load fails and
    // the table is left empty. The language file may be missing (every
    // translation empty, so lookups show the raw texts); one that exists must
    // be read whole. Raw texts and translations are fitted to the number of
    // identifiers (empty texts added, surplus ones dropped).
    bool LoadFromFile(oSStringRef a_Path);
    // The same from three streams; a_pTranslations may be null (no language
    // file). The followed slot and the language are left as they are.
    bool LoadFromStreams(oIReadBinaryStream& a_rIds, oIReadBinaryStream* a_pTranslations, oIReadBinaryStream& a_rRaw);
    // After a load that failed: the file that did not read (the identifier
    // file, the language file or the raw file); empty after one that read.
    const oCString& GetUnreadFile() const { return m_sUnreadFile; }

    // The text to show: the translation when not empty ("<null>" in the
    // language file stands for an intended empty text, answered as such),
    // else the raw text, else the identifier, else a placeholder.
    oSStringRef GetSentence(std::uint32_t a_uIndex) const;
    oSStringRef GetRaw(std::uint32_t a_uIndex) const;
    oSStringRef GetId(std::uint32_t a_uIndex) const;
    // The index of the first identifier equal to the text, -1 when none.
    std::int32_t FindSentence(oSStringRef a_Id) const;
    // The index of the first identifier that starts with the text, -1 when none.
    std::int32_t FindSentenceByPrefix(oSStringRef a_Prefix) const;
    std::uint32_t GetSentenceCount() const { return m_vIds.Count(); }

    // The language of the loaded translations, kNoLanguage when none.
    std::uint32_t GetLanguage() const { return m_uLanguage; }
    // The followed slot, empty before the first load.
    const oCString& GetLanguageSlot() const { return m_sLanguageSlot; }

    // Set once the run was told that the table's file is not in the
    // resource root (oSayMissingTextTable), so that it is said once.
    bool m_bAbsenceSaid = false;

    // One column file: the binary object-file header and the array. Writing
    // is for tools and tests; reading fails on anything not read whole.
    static bool SaveTextArray(oSStringRef a_Path, const oCTVector<oCString>& a_rvTexts);
    static bool ReadTextArray(oIReadBinaryStream& a_rStream, oCTVector<oCString>& a_rvTexts);
    // The path of a column file: a_Path, a dot and the suffix.
    static oCString MakeColumnPath(oSStringRef a_Path, oSStringRef a_Suffix);
    // The slot a table of that path follows when it exists: the text between
    // the last "~" of the file name and the next "." (or the end); empty
    // when the file name has no "~".
    static oSStringRef GetSlotFromPath(oSStringRef a_Path);

private:
    static void OnLanguageChanged(void* a_pObject, const oSStringRef& a_sSlot, std::uint32_t a_uOld,
                                  std::uint32_t a_uNew);
    void ChooseLanguageSlot(oSStringRef a_Path);
    void Clear();

    std::uint32_t m_uLanguage = kNoLanguage;
    oCString m_sLanguageSlot;
    oCString m_sLoadedPath;
    oCString m_sUnreadFile;
    // Which stream LoadFromStreams failed on.
    enum class EColumn : std::uint8_t
    {
        None,
        Ids,
        Translations,
        Raw,
    };
    EColumn m_eUnreadColumn = EColumn::None;
    bool m_bListening = false;
    oCTVector<oCString> m_vIds;
    oCTVector<oCString> m_vRaw;
    oCTVector<oCString> m_vTranslations;
};

// The one library of text tables.
oCTLibrary<oCLocalText>& oGetLocalTextLibrary();
