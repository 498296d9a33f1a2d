/*
 * Turns C-like source into one flat text, reading line by line, cutting line comments, splicing in
 * included files and dropping handled branches that do not hold. Process resets the tables, loads
 * macros from the options and calls ProcessFile, which starts the recursive ProcessNested; an
 * expanded include calls it again and appends at the current end of the same output. Nesting
 * levels share Macros, Conditions and Errors, so a definition made in an included file is seen by
 * the lines after the include. Calling ProcessFile directly keeps the macros, conditions and
 * errors already present. Text appended before a failure stays in the output.
 */
#include "Common/Files/oSPreprocessor.h"

#include "Common/Files/oCFileTextStream.h"
#include "Common/Files/oFileSystem.h"
#include "Kernel/Text/oUtf8.h"
#include "Platform/Files/oPlatformPath.h"

#include <climits>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace
{
constexpr int kLineCapacity = 8196; // lines of at most 8,194 characters
constexpr uint32_t kMaxIncludeDepth = 32;
constexpr uint32_t kMaxIncludedFiles = 4096;

oSStringRef Ref(std::string_view a_s)
{
    return oSStringRef(a_s);
}

bool IsSpace(char a_c)
{
    return a_c == ' ' || a_c == '\t';
}

std::string_view SkipSpaces(std::string_view a_s)
{
    while (!a_s.empty() && IsSpace(a_s.front()))
        a_s.remove_prefix(1);
    return a_s;
}

std::string_view TrimSpaces(std::string_view a_s)
{
    a_s = SkipSpaces(a_s);
    while (!a_s.empty() && IsSpace(a_s.back()))
        a_s.remove_suffix(1);
    return a_s;
}

bool StartsWith(std::string_view a_s, std::string_view a_sPrefix)
{
    // substr stops at the end of a_s, so a text shorter than the prefix compares unequal instead
    // of being read past its end.
    return a_s.substr(0, a_sPrefix.size()) == a_sPrefix;
}

// Matches "word " or "word\t" (a_bTabToo) at the start; leaves the rest in a_sRest.
bool MatchDirective(std::string_view a_s, std::string_view a_sWord, bool a_bTabToo, std::string_view& a_sRest)
{
    // A bare word with nothing after it does not match, which also keeps the index below in range.
    // Since a blank must follow the word, "if" does not match "ifdef X".
    if (a_s.size() <= a_sWord.size() || !StartsWith(a_s, a_sWord))
        return false;
    char c = a_s[a_sWord.size()];
    if (c != ' ' && !(a_bTabToo && c == '\t'))
        return false;
    a_sRest = a_s.substr(a_sWord.size() + 1);
    return true;
}

// strtol on a view; non-numeric text gives 0.
long ToLong(std::string_view a_s)
{
    // The copy supplies the terminating zero that strtol needs. Parsing stops at the first
    // character that is no digit, so "12abc" gives 12; numbers out of range give LONG_MAX or
    // LONG_MIN.
    std::string s(a_s);
    return std::strtol(s.c_str(), nullptr, 10);
}

// Empty pieces are dropped, so splitting "A||B" at a single '|' gives just "A" and "B". The pieces
// are views into a_s, whose text must outlive them.
std::vector<std::string_view> SplitAt(std::string_view a_s, char a_cSeparator)
{
    std::vector<std::string_view> v;
    size_t uPos = 0;
    while (uPos <= a_s.size())
    {
        size_t uEnd = a_s.find(a_cSeparator, uPos);
        if (uEnd == std::string_view::npos)
            uEnd = a_s.size();
        if (uEnd > uPos)
            v.push_back(a_s.substr(uPos, uEnd - uPos));
        uPos = uEnd + 1;
    }
    return v;
}

void AppendLine(oCString& a_sOut, std::string_view a_sLine)
{
    a_sOut.Append(Ref(a_sLine));
    a_sOut.AppendChar('\n');
}

// Tests only for a leading backslash because ProcessNested has already converted the slashes. A
// colon at any position counts, so "C:a.h" is absolute too.
bool IsAbsoluteName(std::string_view a_sName)
{
    return (!a_sName.empty() && a_sName[0] == '\\') || a_sName.find(':') != std::string_view::npos;
}
} // namespace

// One state lives for a whole ProcessFile call and is passed by reference through the recursion.
// m_vStack shrinks as files finish, but m_uOpened never goes down: the outermost file counts, and
// a file included twice counts twice.
struct oSPreprocessor::oSIncludeState
{
    oCTVector<oCString> m_vStack; // system paths of the files being processed, outermost first
    uint32_t m_uOpened = 0;
};

// For if and elif the callers pass the whole expression, so the prefix is compared with its first
// characters: with the prefix "USE_", "USE_A == 1" is handled and "1 == USE_A" is not.
bool oSPreprocessor::IsHandled(oSStringRef a_Name) const
{
    if (!Evaluate)
        return false;
    if (HandledPrefixes.IsEmpty())
        return true;
    std::string_view sName = oSStringRef(a_Name).AsStdView();
    for (const oCString& sPrefix : HandledPrefixes)
        if (StartsWith(sName, oSStringRef(sPrefix).AsStdView()))
            return true;
    return false;
}

// A line is emitted when no handled condition on the stack is false. A false condition that is not
// handled hides nothing, because its directives go to the output and the compiler picks the
// branch.
bool oSPreprocessor::IsActive() const
{
    if (!Evaluate)
        return true;
    for (uint32_t i = Conditions.Count(); i-- > 0;)
        if (!Conditions[i].Value && IsHandled(Conditions[i].Expression))
            return false;
    return true;
}

// Names compare exactly, case included. The pointer refers to an element of Macros, so use it
// before the table changes.
const oSPreprocessorMacro* oSPreprocessor::FindMacro(oSStringRef a_Name) const
{
    std::string_view sName = oSStringRef(a_Name).AsStdView();
    for (const oSPreprocessorMacro& oMacro : Macros)
        if (oSStringRef(oMacro.Name).AsStdView() == sName)
            return &oMacro;
    return nullptr;
}

// Replacing the value in place keeps each name unique in the table, which is why RemoveMacro may
// stop at its first match.
void oSPreprocessor::SetMacro(oSStringRef a_Name, oSStringRef a_Value)
{
    if (const oSPreprocessorMacro* pMacro = FindMacro(a_Name))
    {
        const_cast<oSPreprocessorMacro*>(pMacro)->Value.Assign(a_Value);
        return;
    }
    oSPreprocessorMacro* pMacro = Macros.Add(oSPreprocessorMacro());
    pMacro->Name.Assign(a_Name);
    pMacro->Value.Assign(a_Value);
}

void oSPreprocessor::RemoveMacro(oSStringRef a_Name)
{
    std::string_view sName = oSStringRef(a_Name).AsStdView();
    for (uint32_t i = 0; i < Macros.Count(); ++i)
    {
        if (oSStringRef(Macros[i].Name).AsStdView() == sName)
        {
            Macros.RemoveAt(i);
            return;
        }
    }
}

// Reporting does not stop the reading by itself: later lines are still processed and may add
// errors, and ProcessNested returns false at its end because Errors is not empty.
void oSPreprocessor::ReportError(const char* a_pMessage, const char* a_pText)
{
    Errors.AppendFormat("Error : %s at %s\n", a_pMessage ? a_pMessage : "", a_pText ? a_pText : "");
}

oCString oSPreprocessor::ResolveValue(const char* a_pText)
{
    std::string_view sText(a_pText ? a_pText : "");
    // Every '-' in the operand is refused, so a negative literal is an error. Macro values are not
    // tested here, so a macro may still hold "-1".
    if (sText.find_first_of("()*/-") != std::string_view::npos)
    {
        ReportError("Value cannot contain * / - ( )", a_pText);
        return oCString();
    }
    sText = TrimSpaces(sText);
    if (sText.find('+') != std::string_view::npos)
    {
        long iSum = 0;
        for (std::string_view sPart : SplitAt(sText, '+'))
        {
            // Each part is resolved on its own: with A defined as 3, "2 + A" becomes 2 and 3, and
            // the result is "5". A part that is neither a macro nor a number adds 0.
            oCString sResolved = ResolveValue(std::string(sPart).c_str());
            long iPart = ToLong(oSStringRef(sResolved).AsStdView());
            // Saturate instead of overflowing on absurd operands.
            if (__builtin_add_overflow(iSum, iPart, &iSum))
                iSum = iPart > 0 ? LONG_MAX : LONG_MIN;
        }
        return oCString::Format("%ld", iSum);
    }
    // Only one level is looked up: a value that names another macro is returned as it is stored.
    if (const oSPreprocessorMacro* pMacro = FindMacro(Ref(sText)))
        return pMacro->Value;
    return oCString(Ref(sText));
}

// Works by recursive splitting, loosest operator first: "||", then "&&", then one comparison, then
// a bare value. So "A == 1 && B == 2 || C == 3" is split at "||" first, and "&&" binds tighter.
// Parentheses are refused up front because the splitting could not respect them.
bool oSPreprocessor::EvaluateExpression(const char* a_pText)
{
    std::string_view sText(a_pText ? a_pText : "");
    if (sText.find('(') != std::string_view::npos)
    {
        ReportError("#if does not handle defined() function", a_pText);
        return false;
    }
    if (sText.find(')') != std::string_view::npos)
    {
        ReportError("#if does not handle parenthesis", a_pText);
        return false;
    }
    sText = SkipSpaces(sText);
    if (sText.find("||") != std::string_view::npos)
    {
        // Stops at the first part that holds, so errors in the parts after it are not reported.
        // The "&&" loop stops likewise at the first part that fails.
        for (std::string_view sPart : SplitAt(sText, '|'))
            if (EvaluateExpression(std::string(sPart).c_str()))
                return true;
        return false;
    }
    if (sText.find("&&") != std::string_view::npos)
    {
        for (std::string_view sPart : SplitAt(sText, '&'))
            if (!EvaluateExpression(std::string(sPart).c_str()))
                return false;
        return true;
    }
    // Two-character operators come first: searching for ">" earlier would split "A >= 2" into "A"
    // and "= 2".
    static constexpr std::string_view kOperators[] = {"==", "!=", ">=", "<=", "<", ">"};
    for (std::string_view sOperator : kOperators)
    {
        size_t uAt = sText.find(sOperator);
        if (uAt == std::string_view::npos)
            continue;
        oCString sLeft = ResolveValue(std::string(TrimSpaces(sText.substr(0, uAt))).c_str());
        oCString sRight = ResolveValue(std::string(TrimSpaces(sText.substr(uAt + sOperator.size()))).c_str());
        // Equality compares text and the orderings compare numbers. "A == 1" with A undefined
        // compares "A" with "1" and is false, "01" and "1" are unequal, while in "A < 1" an
        // undefined A counts as 0.
        if (sOperator == "==")
            return oSStringRef(sLeft).AsStdView() == oSStringRef(sRight).AsStdView();
        if (sOperator == "!=")
            return oSStringRef(sLeft).AsStdView() != oSStringRef(sRight).AsStdView();
        long iLeft = ToLong(oSStringRef(sLeft).AsStdView()), iRight = ToLong(oSStringRef(sRight).AsStdView());
        if (sOperator == ">=")
            return iLeft >= iRight;
        if (sOperator == "<=")
            return iLeft <= iRight;
        if (sOperator == "<")
            return iLeft < iRight;
        return iLeft > iRight;
    }
    oCString sValue = ResolveValue(std::string(sText).c_str());
    if (sValue.IsEmpty())
    {
        ReportError("#if does not references a value", a_pText);
        return false;
    }
    // A defined name standing alone is an error even when its value is a number. An undefined one
    // resolves to its own text, gives 0 and is simply false; literals such as "1" and sums such as
    // "A+1" are accepted.
    if (FindMacro(Ref(TrimSpaces(sText))))
    {
        ReportError("Use #ifdef instead of #if for defines", a_pText);
        return false;
    }
    return ToLong(oSStringRef(sValue).AsStdView()) != 0;
}

bool oSPreprocessor::Process(const char* a_pName, oCString& a_sOut, const oCTVector<oCString>& a_vIncludeFolders,
                             char** a_ppOptions, bool a_bEvaluate)
{
    Options = a_ppOptions;
    Evaluate = a_bEvaluate ? 1 : 0;
    // A caller may pass the member itself, in which case the folders are already in place and the
    // copy is skipped.
    if (&a_vIncludeFolders != &IncludeFolders)
        IncludeFolders = a_vIncludeFolders;
    Errors.Reset();
    UnreadFile.Reset();
    UnreadWhy.Reset();
    Conditions.Clear();
    Macros.Clear();
    for (char** pp = a_ppOptions; pp && *pp; ++pp)
    {
        std::string_view sOption(*pp);
        if (!StartsWith(sOption, "-D"))
            continue;
        sOption.remove_prefix(2);
        // Only the first '=' splits, so "-DA=b=c" defines A as "b=c". A name given twice keeps the
        // last value.
        size_t uEquals = sOption.find('=');
        if (uEquals == std::string_view::npos)
            SetMacro(Ref(sOption), oSStringRef());
        else
            SetMacro(Ref(sOption.substr(0, uEquals)), Ref(sOption.substr(uEquals + 1)));
    }
    return ProcessFile(a_pName, a_sOut);
}

bool oSPreprocessor::Run(const char* a_pPath, oCString& a_sOut, char** a_ppOptions, bool a_bEvaluate)
{
    std::string_view sPath(a_pPath ? a_pPath : "");
    size_t uSlash = sPath.find_last_of("\\/");
    // The folder keeps its separator because ProcessNested joins folder and name without adding
    // one: "fx/lit.fx" becomes "fx/" and "lit.fx". Without a separator in the path the folder is
    // empty and the name is used alone.
    std::string_view sFolder = uSlash == std::string_view::npos ? std::string_view() : sPath.substr(0, uSlash + 1);
    std::string sName(uSlash == std::string_view::npos ? sPath : sPath.substr(uSlash + 1));
    oCTVector<oCString> vFolders;
    vFolders.Add(oCString(Ref(sFolder)));
    return Process(sName.c_str(), a_sOut, vFolders, a_ppOptions, a_bEvaluate);
}

bool oSPreprocessor::ProcessFile(const char* a_pName, oCString& a_sOut)
{
    oSIncludeState oState;
    return ProcessNested(a_pName, a_sOut, oState);
}

// A null reason leaves UnreadWhy empty, which tells a file that was not found or did not open from
// one that was read and found damaged.
void oSPreprocessor::NoteUnread(const std::string& a_sPath, const char* a_pWhy)
{
    // The innermost file is noted first; the files that included it keep it.
    if (!UnreadFile.IsEmpty())
        return;
    UnreadFile.Assign(Ref(a_sPath));
    UnreadWhy.Assign(Ref(a_pWhy != nullptr ? std::string_view(a_pWhy) : std::string_view()));
}

bool oSPreprocessor::ProcessNested(const char* a_pName, oCString& a_sOut, oSIncludeState& a_rState)
{
    if (!a_pName)
        return false;
    // The stack is empty only for the outermost file. That name comes from the caller and may be
    // absolute; names read from a file get the stricter checks below.
    const bool bIncluded = !a_rState.m_vStack.IsEmpty();
    std::string sName(a_pName);
    for (char& c : sName)
        if (c == '/')
            c = '\\';

    // Find the file.
    std::string sPath;
    if (IsAbsoluteName(sName))
    {
        if (bIncluded)
        {
            ReportError("Include names must be relative", a_pName);
            return false;
        }
        sPath = sName;
    }
    else
    {
        // The first folder that holds the file decides. If the name leads outside that folder the
        // include fails, and later folders are not tried.
        for (const oCString& sFolder : IncludeFolders)
        {
            std::string sCandidate = std::string(oSStringRef(sFolder).AsStdView()) + sName;
            if (!oFileExists(Ref(sCandidate)))
                continue;
            if (bIncluded)
            {
                // A name from a file must stay inside the folder it is found
                // in: checked on the path the file layer opens, after links,
                // and that checked path is the one opened.
                oCString sResolved;
                if (!oResolvePathUnderRoot(sFolder, Ref(sName), sResolved))
                {
                    ReportError("Include names must stay inside their folder", a_pName);
                    return false;
                }
                sCandidate.assign(oSStringRef(sResolved).AsStdView());
            }
            sPath = sCandidate;
            break;
        }
        if (sPath.empty())
        {
            NoteUnread(IncludeFolders.IsEmpty() ? sName
                                                : std::string(oSStringRef(IncludeFolders[0]).AsStdView()) + sName,
                       nullptr);
            return false;
        }
    }

    // Guard the recursion: cycles, depth and the number of files.
    // Compared by the name found on disk, so that another spelling of an open
    // file is recognised.
    oCString sSystemPath;
    oToSystemPath(Ref(sPath), sSystemPath);
    sSystemPath.Assign(Ref(oPlatformNativePath(oSStringRef(sSystemPath).AsStdView())));
    // Only files still open are compared, so including the same file twice in a row is no cycle.
    // The system path serves this comparison alone; the stream opens sPath.
    for (const oCString& sOpen : a_rState.m_vStack)
    {
        if (oSStringRef(sOpen).AsStdView() == oSStringRef(sSystemPath).AsStdView())
        {
            ReportError("Include cycle", a_pName);
            return false;
        }
    }
    // The outermost file is on the stack too, so at most 32 files are open at once.
    if (a_rState.m_vStack.Count() >= kMaxIncludeDepth)
    {
        ReportError("Includes nested too deeply", a_pName);
        return false;
    }
    if (++a_rState.m_uOpened > kMaxIncludedFiles)
    {
        ReportError("Too many included files", a_pName);
        return false;
    }

    oCFileTextStream oStream;
    if (!oStream.Open(sPath.c_str()))
    {
        NoteUnread(sPath, nullptr);
        return false;
    }
    // Pushed only after the open succeeded, so the returns above leave the stack balanced. From
    // here on, leave the loop with break or bResult, never with return, or the entry would stay
    // and a later include of this file would look like a cycle.
    a_rState.m_vStack.Add(sSystemPath);
    bool bResult = true;
    // On the heap because every open level keeps its own buffer during the nested call: 32 levels
    // take 262,272 bytes, too much to place lightly on the stack.
    std::unique_ptr<char[]> pBuffer(new char[kLineCapacity]);
    while (bResult && !oStream.IsEof())
    {
        int iLength = oStream.ReadLine(pBuffer.get(), kLineCapacity);
        if (iLength < 0)
        {
            NoteUnread(sPath, "is damaged (a line too long, or one that does not read)");
            bResult = false;
            break;
        }
        if (iLength == 0)
            continue;
        std::string_view sLine(pBuffer.get(), size_t(iLength));
        if (sLine.size() >= 4 && StartsWith(sLine, "\xEF\xBB\xBF#"))
        {
            NoteUnread(sPath, "is damaged (a byte-order mark before a directive)");
            bResult = false; // a byte-order mark would hide the directive from the compiler
            break;
        }
        // Text is UTF-8: stray bytes are damage (inverted ASCII, a cut
        // sequence), even in a comment the compiler would skip.
        if (oUtf8ForEachCodePointChecked(std::string(sLine).c_str(), [](uint32_t, void*) {}, nullptr) != 0)
        {
            NoteUnread(sPath, "is damaged (a line that is not UTF-8 text)");
            bResult = false;
            break;
        }
        sLine = SkipSpaces(sLine);
        // Cutting can leave nothing, as with a line holding only a comment, and such lines are
        // dropped. Line numbers in the output therefore differ from those in the source.
        size_t uComment = sLine.find("//");
        if (uComment != std::string_view::npos)
            sLine = sLine.substr(0, uComment);
        if (sLine.empty())
            continue;
        if (sLine[0] != '#')
        {
            if (IsActive())
                AppendLine(a_sOut, sLine);
            continue;
        }

        // Blanks between '#' and the word are dropped, so "#  endif" is matched and emitted as
        // "#endif". sDirective points into pBuffer and is valid until the next ReadLine.
        const std::string_view sDirective = SkipSpaces(sLine.substr(1));
        std::string sHashed("#");
        sHashed.append(sDirective);
        std::string_view sRest;
        // Tested before Evaluate, so includes are expanded even when the other directives are only
        // passed through. An include in a branch that is not active is skipped without looking for
        // its file.
        if (MatchDirective(sDirective, "include", false, sRest))
        {
            if (!IsActive())
                continue;
            if (!ExpandIncludes)
            {
                AppendLine(a_sOut, sLine);
                continue;
            }
            sRest = SkipSpaces(sRest);
            // Turns "common.h" with its quotes into the bare name: the first character goes, then
            // trailing quotes and blanks.
            if (!sRest.empty())
                sRest.remove_prefix(1); // the opening double quote
            while (!sRest.empty() && (IsSpace(sRest.back()) || sRest.back() == '"'))
                sRest.remove_suffix(1);
            // The nested call has its own buffer and stream, so this file resumes at its next
            // line. A failure ends the loop here and in each file further out.
            if (!ProcessNested(std::string(sRest).c_str(), a_sOut, a_rState))
                bResult = false;
            continue;
        }
        if (!Evaluate)
        {
            if (IsActive())
                AppendLine(a_sOut, sHashed);
            continue;
        }
        if (MatchDirective(sDirective, "undef", false, sRest))
        {
            if (!IsActive())
                continue;
            std::string_view sMacro = TrimSpaces(sRest);
            RemoveMacro(Ref(sMacro));
            if (!IsHandled(Ref(sMacro)))
                AppendLine(a_sOut, sHashed);
            continue;
        }
        if (MatchDirective(sDirective, "define", true, sRest))
        {
            if (!IsActive())
                continue;
            size_t uSpace = sRest.find_first_of(" \t");
            size_t uParen = sRest.find('(');
            // A parenthesis before the first blank marks a function-like macro: in "F(x) x" it is
            // at 1 and the blank at 4. In "A (1)" the blank comes first, so A gets the value
            // "(1)". Function-like macros are not entered in the table, so ifdef does not see
            // them.
            if (uParen != std::string_view::npos && uParen < uSpace)
            {
                AppendLine(a_sOut, sHashed); // function-like: left to the compiler
                continue;
            }
            std::string_view sMacro = uSpace == std::string_view::npos ? sRest : sRest.substr(0, uSpace);
            std::string_view sValue =
                uSpace == std::string_view::npos ? std::string_view() : TrimSpaces(sRest.substr(uSpace));
            SetMacro(Ref(sMacro), Ref(sValue));
            // With no prefixes set every name is handled, yet the definition is still emitted,
            // since ordinary lines keep the macro's name and the compiler must substitute it. With
            // prefixes set, handled definitions stay in the table only.
            if (HandledPrefixes.IsEmpty() || !IsHandled(Ref(sMacro)))
                AppendLine(a_sOut, "#define " + std::string(sRest));
            continue;
        }
        if (MatchDirective(sDirective, "if", true, sRest))
        {
            // Pushed even inside a branch that is being dropped, because the matching endif
            // removes an entry without asking whether it was active.
            oSPreprocessorCondition* pCondition = Conditions.Add(oSPreprocessorCondition());
            pCondition->Expression.Assign(Ref(sRest));
            pCondition->Value = EvaluateExpression(std::string(sRest).c_str()) ? 1 : 0;
            if (!IsHandled(Ref(sRest)))
                AppendLine(a_sOut, sHashed);
            continue;
        }
        if (MatchDirective(sDirective, "elif", true, sRest))
        {
            if (Conditions.IsEmpty())
            {
                bResult = false;
                break;
            }
            // Flipping the previous entry makes it mean "that branch was not taken", and all
            // entries must hold together. With A false and B true, "if A" gives 0, "elif B" gives
            // 1, 1 and is active, and a following else gives 1, 0 and is not.
            Conditions.Last().Value = !Conditions.Last().Value;
            bool bValue = EvaluateExpression(std::string(sRest).c_str());
            oSPreprocessorCondition* pCondition = Conditions.Add(oSPreprocessorCondition());
            pCondition->IsElif = 1;
            pCondition->Value = bValue ? 1 : 0;
            pCondition->Expression.Assign(Ref(sRest));
            if (!IsHandled(Ref(sRest)))
                AppendLine(a_sOut, sHashed);
            continue;
        }
        const bool bIfdef = MatchDirective(sDirective, "ifdef", true, sRest);
        if (bIfdef || MatchDirective(sDirective, "ifndef", true, sRest))
        {
            std::string_view sMacro = TrimSpaces(sRest);
            const bool bDefined = FindMacro(Ref(sMacro)) != nullptr;
            oSPreprocessorCondition* pCondition = Conditions.Add(oSPreprocessorCondition());
            // Equal flags mean the branch holds: ifdef with a defined name, or ifndef with an
            // undefined one.
            pCondition->Value = bDefined == bIfdef ? 1 : 0;
            pCondition->Expression.Assign(Ref(sMacro));
            if (!IsHandled(Ref(sMacro)))
                AppendLine(a_sOut, sHashed);
            continue;
        }
        if (StartsWith(sDirective, "else"))
        {
            if (Conditions.IsEmpty())
            {
                bResult = false;
                break;
            }
            // Flipping the last entry is enough after an elif as well, since the entries before it
            // were already flipped when the elif was read.
            Conditions.Last().Value = !Conditions.Last().Value;
            if (!IsHandled(Conditions.Last().Expression))
                AppendLine(a_sOut, sHashed);
            continue;
        }
        if (StartsWith(sDirective, "endif"))
        {
            if (Conditions.IsEmpty())
            {
                bResult = false;
                break;
            }
            // Must come before the removal, as it needs the expression of the entry that is about
            // to go.
            if (!IsHandled(Conditions.Last().Expression))
                AppendLine(a_sOut, sHashed);
            // An elif chain ends with its endif: remove every elif entry and the if that began it.
            const bool bElif = Conditions.Last().IsElif != 0;
            Conditions.RemoveAt(Conditions.Count() - 1);
            if (bElif)
            {
                while (!Conditions.IsEmpty() && Conditions.Last().IsElif)
                    Conditions.RemoveAt(Conditions.Count() - 1);
                if (!Conditions.IsEmpty())
                    Conditions.RemoveAt(Conditions.Count() - 1);
            }
            continue;
        }
        if (IsActive())
            AppendLine(a_sOut, sHashed);
    }
    a_rState.m_vStack.RemoveAt(a_rState.m_vStack.Count() - 1);
    // The Errors test catches expression errors, which do not clear bResult when they occur.
    return bResult && Errors.IsEmpty();
}
