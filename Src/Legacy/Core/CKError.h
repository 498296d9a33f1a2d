#pragma once

#include "Legacy/Core/IKBaseClass.h"

#include <cstdint>
#include <string>

// Legacy error codes: bits 16-31 name the error class of factory category 14
// (1 graphics, 2 core, 3 input, 4 sound), bits 0-15 the error within its
// module; 0 is no error. Each error class turns its module's codes into the
// legacy engine's French texts (UTF-8 here).
class IKError : public IKBaseClass
{
public:
    static constexpr std::uint32_t ClassWord = KMakeClassWord(KInterfaceCategory, 31);

    bool IsKindOf(std::uint32_t a_uClassWord) const override { return a_uClassWord == ClassWord; }
    void Clear() override {}
    virtual const char* GetText(std::uint32_t a_uCode) const = 0;
};

template<int TClassId>
class CKTError : public IKError
{
public:
    static constexpr std::uint32_t ClassWord = KMakeClassWord(14, TClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKError::IsKindOf(a_uClassWord);
    }
    int GetClassCategory() const override { return 14; }
    int GetClassId() const override { return TClassId; }
};

class CKGLError : public CKTError<1>
{
public:
    const char* GetText(std::uint32_t a_uCode) const override;
};

class CKCoreError : public CKTError<2>
{
public:
    const char* GetText(std::uint32_t a_uCode) const override;
};

class CKILError : public CKTError<3>
{
public:
    const char* GetText(std::uint32_t a_uCode) const override;
};

class CKSLError : public CKTError<4>
{
public:
    const char* GetText(std::uint32_t a_uCode) const override;
    virtual int SoundSlot8() const { return 1; }
};

// Holds one object of each error class registered in category 14 and tells
// the text of a code. Made and initialised by the game loop, emptied when it
// stops.
class CKErrorManager : public IKBaseClass
{
public:
    ~CKErrorManager() override;
    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        (void)a_uClassWord;
        return false;
    }
    // Destroys the error objects and the table.
    void Clear() override;
    int GetClassCategory() const override { return int(KInterfaceCategory); }
    int GetClassId() const override { return 32; }
    // Creates one object of each error class registered in category 14 of the
    // core factory (identifiers 1 to the highest); 1.
    virtual int Init();

    // "L'erreur n'est pas documenté." for 0; the text of the code's error
    // class; "L'erreur n'est pas référencée." when the manager holds no
    // object of that class.
    const char* GetErrorText(std::uint32_t a_uCode) const;

private:
    IKError** m_ppErrors = nullptr;
    std::uint32_t m_uHighestId = 0;
};

// The legacy engine's symbolic error names (constant texts, never compared).
extern const char* const KErrorNames[27];

// The legacy error channel: a failure the legacy engine meets at run time
// (a level file missing or damaged...) is reported as its code and a short
// detail in English, never printed. The last report is kept for whoever
// looks (a test, the host's log); a sink, when set, hears each report.
// Any thread (the sector loader reports from its own): a report and the
// sink's call run under the channel's lock, so a sink must not report, and
// one that reaches main-thread code keeps the report for the main thread.
// KLastLegacyError is for the main thread while no loader runs.
struct KSLegacyErrorReport
{
    std::uint32_t m_uCode = 0;
    std::string m_sDetail;
};
using KFnLegacyErrorSink = void (*)(std::uint32_t a_uCode, const char* a_pDetail);
void KReportLegacyError(std::uint32_t a_uCode, const char* a_pDetail);
// The last report (code 0 when none since the last clear).
const KSLegacyErrorReport& KLastLegacyError();
void KClearLegacyError();
// Null: reports are kept only.
void KSetLegacyErrorSink(KFnLegacyErrorSink a_pfnSink);
