#pragma once

#include "Legacy/Core/IKBaseClass.h"

#include <cstdint>
#include <memory>
#include <vector>

// The legacy localisation manager (12, 59): the game's texts in the
// player's language, the table of languages and the named numeric variables
// that texts show between two "%" characters.
//
// Records: the game file (kind 1) gives the counts, the languages and the
// variables; the global localisation file (kind 3) the global texts and the
// level texts, each at its running position in one buffer per kind. Every
// text is kept with a terminator of its own, so that a text never runs into
// the next one.
//
// Text ids: bit 30 names a global text (the id without it is looked up among
// the global ids); any other id is an index into the level texts; -1 is no
// text. Missing texts answer fixed texts, never none (but for -1).
class CLocManager : public IKSerializable
{
public:
    static constexpr std::uint32_t ClassWord = KMakeClassWord(12, 59);
    static constexpr std::uint32_t GlobalBit = 0x40000000u;
    static constexpr std::uint32_t MaxLanguages = 16;
    // The most characters a text holds (a 2D text's room).
    static constexpr std::uint32_t MaxTextLength = 299;

    struct oSVariable
    {
        std::int32_t m_iValue;
        std::uint32_t m_uKey;
    };

    CLocManager();
    ~CLocManager() override;
    CLocManager(const CLocManager&) = delete;
    CLocManager& operator=(const CLocManager&) = delete;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKSerializable::IsKindOf(a_uClassWord);
    }
    // Does nothing (the texts stay until the manager goes).
    void Clear() override {}
    int GetClassCategory() const override { return 12; }
    int GetClassId() const override { return 59; }
    std::uint8_t GetStorageMode() const override { return KStorageFoundByQuery; }
    // Kinds 0 to 3 register the manager with the saving manager.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile*, int) override { return 1; }
    // Kind 1: the game record; kind 3: the texts. 0 on a record that does
    // not hold together (more than 16 languages, texts past their announced
    // lengths or past the file, a text over 299 characters, a cut record):
    // what that record was to fill is then empty. Other kinds read nothing.
    int Load(IKFile* a_pFile, int a_iKind) override;

    // Stores the value; the 2D manager tells its nodes (notification 3).
    // False for an index past the variables.
    virtual bool SetVariable(std::uint32_t a_uIndex, std::int32_t a_iValue);
    // The same for the first variable of the name's key; false for no name,
    // no variables or no match.
    virtual bool SetVariableByName(const char* a_pName, std::int32_t a_iValue);

    // The text of an id (see the class comment).
    const char16_t* GetText(std::int32_t a_iId) const;
    bool IsGlobalTextId(std::int32_t a_iId) const;
    std::int32_t GetMaxGlobalTextId() const;
    std::int32_t GetGlobalTextId(std::uint32_t a_uIndex) const;
    std::int32_t GetLevelTextId(std::uint32_t a_uIndex) const;
    std::uint32_t GetGlobalTextCount() const { return std::uint32_t(m_vGlobalIds.size()); }
    std::uint32_t GetLevelTextCount() const { return std::uint32_t(m_vLevelIds.size()); }
    std::uint32_t GetGlobalIdLimit() const { return m_uGlobalIdLimit; }
    std::uint32_t GetVariableCount() const { return std::uint32_t(m_vVariables.size()); }
    // The value of a variable, 0 past the table.
    std::int32_t GetVariable(std::uint32_t a_uIndex) const
    {
        return a_uIndex < m_vVariables.size() ? m_vVariables[a_uIndex].m_iValue : 0;
    }
    std::uint16_t GetLanguageCount() const { return m_uLanguageCount; }
    std::uint32_t GetLanguageCode(std::uint32_t a_uIndex) const
    {
        return a_uIndex < MaxLanguages ? m_auLanguageCodes[a_uIndex] : 0;
    }
    std::uint32_t GetFirstLanguageWord(std::uint32_t a_uIndex) const
    {
        return a_uIndex < MaxLanguages ? m_auFirstLanguages[a_uIndex] : 0;
    }
    void SetSelectedLanguage(std::uint16_t a_uLanguage) { m_uSelectedLanguage = a_uLanguage; }
    std::uint16_t GetSelectedLanguage() const { return m_uSelectedLanguage; }
    void SetCurrentLanguageCode(std::uint32_t a_uCode) { m_uCurrentLanguageCode = a_uCode; }
    std::uint32_t GetCurrentLanguageCode() const { return m_uCurrentLanguageCode; }
    // The index (searched from the last) of the current code; else of the
    // last code 1; else 0.
    std::uint32_t GetLanguageIndex() const;
    // -1 for no name, no variables or no match.
    std::int32_t FindVariable(const char* a_pName) const;
    bool HasVariable(const char* a_pName) const { return FindVariable(a_pName) != -1; }
    // The XOR-fold of the name's bytes into a 32-bit word (byte i into byte
    // i mod 4, little-endian); 0 for the empty name.
    static std::uint32_t NameKey(const char* a_pName);

    // Frees both text buffers and their tables (a language change).
    void FreeTexts();
    // Frees the level texts (the level goes).
    void ReleaseLevelTexts();

private:
    struct oSTexts
    {
        std::unique_ptr<char16_t[]> m_pBuffer;
        std::vector<std::int32_t> m_vIds;
        std::vector<const char16_t*> m_vTexts; // null for an empty text
    };
    // One text table of the global localisation record: the announced
    // length, then a_uCount {id, length, characters}.
    static bool ReadTexts(IKFile* a_pFile, std::uint32_t a_uCount, oSTexts& a_rOut);
    void Announce();

    std::unique_ptr<char16_t[]> m_pLevelBuffer;
    std::unique_ptr<char16_t[]> m_pGlobalBuffer;
    std::vector<const char16_t*> m_vGlobalTexts;
    std::vector<const char16_t*> m_vLevelTexts;
    std::uint16_t m_uSelectedLanguage = 0;
    std::uint32_t m_uCurrentLanguageCode = 1;
    std::uint16_t m_uLanguageCount = 0;
    std::uint32_t m_auFirstLanguages[MaxLanguages] = {};
    std::uint32_t m_auLanguageCodes[MaxLanguages] = {};
    std::vector<std::int32_t> m_vGlobalIds;
    std::uint32_t m_uGlobalIdLimit = 0;
    std::vector<oSVariable> m_vVariables;
    std::vector<std::int32_t> m_vLevelIds;
    // The counts of the game record: the texts the global localisation
    // record holds.
    std::uint32_t m_uGlobalCount = 0;
    std::uint32_t m_uLevelCount = 0;
};
