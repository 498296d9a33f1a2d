#pragma once

#include "Kernel/Text/oCTString.h"
#include "Kernel/Containers/oCTVector.h"

#include <cstdint>
#include <string>

// One open conditional directive.
struct oSPreprocessorCondition
{
    uint8_t IsElif = 0; // pushed by an elif directive
    uint8_t Value = 0;  // the branch currently holds
    oCString Expression; // the text after the directive, for the handled test
};

// A macro of the table: name and value text (empty for a bare name).
struct oSPreprocessorMacro
{
    oCString Name;
    oCString Value;
};

// A line-oriented preprocessor for C-like source text (shader sources). It
// expands include directives, removes line comments and empty lines, keeps a
// table of macros from "-D" options and define directives, and evaluates the
// if, ifdef, ifndef, elif, else and endif directives over that table, emitting
// only the lines of the branches that hold. It does not substitute macros into
// ordinary lines: definitions are passed on for the consumer (the shader
// compiler) to substitute. Conditions on names it is told not to handle are
// passed through with all their branches. Expression errors are collected in
// Errors and make the run fail.
//
// Include names found in files are looked up in the include folders only:
// absolute names are refused, and so is a name whose file, normalised as the
// file layer opens it and with every link resolved, lies outside the folder
// it was found in (oResolvePathUnderRoot); that resolved path is the one read.
// An include cycle, more than 32 nested includes or more than 4096 included
// files in one run make the run fail with an error line. A line that is not
// UTF-8 text (stray bytes, even in a comment) makes the run fail as damage
// of its file.
//
// One thread, one run at a time.
struct oSPreprocessor
{
    char** Options = nullptr;                          // null-terminated; only "-D" entries are used
    oCTVector<oCString> IncludeFolders;                // searched in order; each ends with a separator
    oCTVector<oSPreprocessorCondition> Conditions;     // open conditions, innermost last
    oCTVector<oSPreprocessorMacro> Macros;             // name -> value
    oCString Errors;                                   // collected error lines
    // After a run that failed on a file that could not be used: that file
    // (the innermost, an include's path under the first include folder when
    // no folder holds it as a file) and, when the file itself is at fault,
    // what is wrong with it ("is damaged (...)"); both empty otherwise.
    oCString UnreadFile;
    oCString UnreadWhy;
    uint8_t Evaluate = 0;       // 1: conditions, define and undef are processed; 0: passed through
    uint8_t ExpandIncludes = 1; // 1: include lines are replaced by the included text
    oCTVector<oCString> HandledPrefixes; // names handled; empty: every name

    // Stores the options and the evaluate flag, copies the folders, clears
    // Errors, Conditions and Macros, adds a macro for every "-DNAME=VALUE"
    // option ("-DNAME" gives an empty value), then appends the processed
    // text of a_pName to a_sOut. True when every file was read and no error
    // was collected.
    bool Process(const char* a_pName, oCString& a_sOut, const oCTVector<oCString>& a_vIncludeFolders,
                 char** a_ppOptions, bool a_bEvaluate);
    // Process with the file name part of a_pPath and its folder as the only include folder.
    bool Run(const char* a_pPath, oCString& a_sOut, char** a_ppOptions, bool a_bEvaluate);
    // Processes one file (relative names are searched in the include folders)
    // and appends its text to a_sOut.
    bool ProcessFile(const char* a_pName, oCString& a_sOut);

    // Evaluates the expression of an if or elif directive; errors go to Errors.
    bool EvaluateExpression(const char* a_pText);
    // Resolves one operand: a sum of parts joined by '+', a macro's value, or the text itself.
    oCString ResolveValue(const char* a_pText);
    // Appends "Error : <message> at <text>" and a line feed to Errors.
    void ReportError(const char* a_pMessage, const char* a_pText);

    // Whether the preprocessor handles a name (see HandledPrefixes).
    bool IsHandled(oSStringRef a_Name) const;
    // Whether the current line is emitted.
    bool IsActive() const;
    // The macro of that name, or null.
    const oSPreprocessorMacro* FindMacro(oSStringRef a_Name) const;
    void SetMacro(oSStringRef a_Name, oSStringRef a_Value);
    void RemoveMacro(oSStringRef a_Name);

private:
    struct oSIncludeState;
    bool ProcessNested(const char* a_pName, oCString& a_sOut, oSIncludeState& a_rState);
    void NoteUnread(const std::string& a_sPath, const char* a_pWhy);
};
