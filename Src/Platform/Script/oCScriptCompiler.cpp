/*
 * Compiles script source to stack bytecode in one pass over the tokens and gives up at the first
 * error. Statements emit code while they are read; an expression is first read into a tree of pool
 * nodes and compiled afterwards, which lets a loop place its condition behind its body. Functions
 * under construction are stacked in m_vFuncs and code goes to the last one, so a nested literal is
 * finished and popped before its parent goes on. Node and list indices hold until the statement
 * that made them ends. Fail leaves by an exception that Compile turns into a null result.
 */
#include "Platform/Script/oCScriptCompiler.h"

#include "Platform/Script/oCScriptVm.h"
#include "Platform/Script/oScriptOpcodes.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

// Token kinds. LexToken finds a keyword's kind by adding its index in kScriptKeywords to oSTOK_IF,
// so the keywords must stay together and in the order of that table: "while" is entry 2 and gives
// oSTOK_IF + 2, oSTOK_WHILE.
enum oCScriptCompiler::oETok : std::uint8_t
{
    oSTOK_END,
    oSTOK_INT,
    oSTOK_FLOAT,
    oSTOK_STRING,
    oSTOK_NAME,
    // Keywords.
    oSTOK_IF,
    oSTOK_ELSE,
    oSTOK_WHILE,
    oSTOK_DO,
    oSTOK_FOR,
    oSTOK_FOREACH,
    oSTOK_IN,
    oSTOK_AND,
    oSTOK_OR,
    oSTOK_BREAK,
    oSTOK_CONTINUE,
    oSTOK_RETURN,
    oSTOK_FUNCTION,
    oSTOK_LOCAL,
    oSTOK_GLOBAL,
    oSTOK_THIS,
    oSTOK_NULL,
    oSTOK_TRUE,
    oSTOK_FALSE,
    // Punctuation.
    oSTOK_LPAREN,
    oSTOK_RPAREN,
    oSTOK_LBRACE,
    oSTOK_RBRACE,
    oSTOK_LBRACKET,
    oSTOK_RBRACKET,
    oSTOK_SEMI,
    oSTOK_COMMA,
    oSTOK_DOT,
    oSTOK_COLON,
    oSTOK_ASSIGN,
    oSTOK_PLUS,
    oSTOK_MINUS,
    oSTOK_STAR,
    oSTOK_SLASH,
    oSTOK_PERCENT,
    oSTOK_AMP,
    oSTOK_PIPE,
    oSTOK_CARET,
    oSTOK_TILDE,
    oSTOK_BANG,
    oSTOK_SHL,
    oSTOK_SHR,
    oSTOK_LT,
    oSTOK_GT,
    oSTOK_LTE,
    oSTOK_GTE,
    oSTOK_EQ,
    oSTOK_NEQ,
    oSTOK_ANDAND,
    oSTOK_OROR,
    oSTOK_ADD_ASSIGN,
    oSTOK_SUB_ASSIGN,
    oSTOK_MUL_ASSIGN,
    oSTOK_DIV_ASSIGN,
    oSTOK_REM_ASSIGN,
    oSTOK_AND_ASSIGN,
    oSTOK_OR_ASSIGN,
    oSTOK_XOR_ASSIGN,
    oSTOK_SHL_ASSIGN,
    oSTOK_SHR_ASSIGN,
};

// Node kinds. A and B are m_iA and m_iB, indices into m_vNodes, negative for none. A list is the
// run of m_vLists from m_uList on, with m_uCount entries for a call and m_uCount pairs for a
// table. An operator kind whose left operand is in A also belongs in IsChainKind, or long chains
// of it would nest the compiler.
enum oCScriptCompiler::oENode : std::uint8_t
{
    oSN_INT,
    oSN_FLOAT,
    oSN_STRING, // m_pName: the string
    oSN_NULL,
    oSN_THIS,
    oSN_NAME,   // m_pName
    oSN_FUNCTION, // m_iInt: constant index
    oSN_TABLE,  // list: key node (-1: positional) and value node, in pairs
    oSN_UNARY,  // m_uOp, A
    oSN_BINARY, // m_uOp, A, B
    oSN_AND,
    oSN_OR,
    oSN_DOT,    // A . m_pName
    oSN_INDEX,  // A [B]
    oSN_CALL,   // A (list)
    oSN_METHOD, // A : m_pName (list)
};

namespace
{
// In the order of the keyword tokens, from oSTOK_IF.
const char* const kScriptKeywords[] = {
    "if",     "else",   "while", "do",   "for",  "foreach", "in",    "and",   "or",    "break",
    "continue", "return", "function", "local", "global", "this", "null", "true", "false",
};

// Levels: 0 ||, 1 &&, 2 |, 3 ^, 4 &, 5 == !=, 6 < <= > >=, 7 << >>, 8 + -, 9 * / %.
constexpr int kScriptBinaryLevels = 10;

// ASCII letters and '_' alone: a byte above 0x7F outside a string or comment ends in LexToken's
// "unexpected character" error.
bool ScriptIsNameStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
bool ScriptIsDigit(char c) { return c >= '0' && c <= '9'; }
} // namespace

// Counts one level of the parser's own recursion, so deeply nested source ends in an error message
// and not in an exhausted native stack. With a limit of 3 the third level passes and the fourth
// fails. The count is shared by statements, expressions and function literals.
oCScriptCompiler::oSNestGuard::oSNestGuard(oCScriptCompiler& a_rCompiler) : m_rCompiler(a_rCompiler)
{
    if (++m_rCompiler.m_uNest > m_rCompiler.m_uNestLimit)
        m_rCompiler.Fail(m_rCompiler.m_oTok.m_iLine, "nesting deeper than %u", m_rCompiler.m_uNestLimit);
}

// A null file name becomes an empty one. The nesting limit is taken from the VM once, here.
oCScriptCompiler::oCScriptCompiler(oCScriptVm& a_rVm, std::string_view a_sSource, const char* a_pFile)
    : m_rVm(a_rVm), m_sSource(a_sSource), m_sFile(a_pFile ? a_pFile : ""), m_uNestLimit(a_rVm.GetLimits().m_uNesting)
{
}

// Does not return: the callers go on after it as if their check had passed, with no return of
// their own. The message is cut to fit the buffer and logged with file and line before the
// exception starts.
void oCScriptCompiler::Fail(std::int32_t a_iLine, const char* a_pFormat, ...)
{
    char aBuffer[512];
    va_list args;
    va_start(args, a_pFormat);
    std::vsnprintf(aBuffer, sizeof(aBuffer), a_pFormat, args);
    va_end(args);
    m_rVm.Log("%s(%d): error: %s", m_sFile.c_str(), a_iLine, aBuffer);
    throw oSError();
}

oCScriptFunction* oCScriptCompiler::Compile()
{
    try
    {
        // Interned before BeginFunction, which stores m_pFileString in the function it creates.
        m_pFileString = Intern(m_sFile);
        m_pThisName = Intern("this");
        // Fills the window of two tokens: m_oTok is the one being looked at, m_oNext the one
        // behind it. ParseTableLiteral needs the second to tell "name = value" from an expression
        // that starts with a name.
        LexToken(m_oTok);
        LexToken(m_oNext);
        // The statements of the file form the outermost function, named after the file, so a
        // "return" at top level compiles like one in a literal.
        BeginFunction(m_sFile, 1);
        while (m_oTok.m_uKind != oSTOK_END)
        {
            ParseStatement();
        }
        return EndFunction(m_oTok.m_iLine);
    }
    catch (const oSError&)
    {
        return nullptr;
    }
}

// ---------------------------------------------------------------- lexer

void oCScriptCompiler::Advance()
{
    m_oTok = std::move(m_oNext);
    // The next token must start out fresh: LexString appends to m_sText, and a moved-from string
    // has no promised content.
    m_oNext = oSToken();
    LexToken(m_oNext);
}

bool oCScriptCompiler::Accept(std::uint8_t a_uKind)
{
    if (m_oTok.m_uKind != a_uKind)
        return false;
    Advance();
    return true;
}

// The line reported is that of the token found instead, so a missing ';' at the end of a line
// shows up at the line where the next token stands.
void oCScriptCompiler::Expect(std::uint8_t a_uKind, const char* a_pWhat)
{
    if (!Accept(a_uKind))
        Fail(m_oTok.m_iLine, "expected %s", a_pWhat);
}

void oCScriptCompiler::LexToken(oSToken& a_rToken)
{
    const std::size_t uSize = m_sSource.size();
    // Blanks and comments.
    for (;;)
    {
        while (m_uPos < uSize && (m_sSource[m_uPos] == ' ' || m_sSource[m_uPos] == '\t' || m_sSource[m_uPos] == '\r' ||
                                  m_sSource[m_uPos] == '\n' || m_sSource[m_uPos] == '\f' || m_sSource[m_uPos] == '\v'))
        {
            if (m_sSource[m_uPos] == '\n')
                ++m_iLine;
            ++m_uPos;
        }
        // Comments are taken out before operators are looked at, so a '/' that reaches the switch
        // is a division. After either kind the loop starts over, since blanks and comments may
        // alternate.
        if (m_uPos + 1 < uSize && m_sSource[m_uPos] == '/' && m_sSource[m_uPos + 1] == '/')
        {
            while (m_uPos < uSize && m_sSource[m_uPos] != '\n')
                ++m_uPos;
            continue;
        }
        if (m_uPos + 1 < uSize && m_sSource[m_uPos] == '/' && m_sSource[m_uPos + 1] == '*')
        {
            // Kept for the error: when the end of the source is noticed, m_iLine has already moved
            // to the last line.
            const std::int32_t iStart = m_iLine;
            m_uPos += 2;
            while (m_uPos + 1 < uSize && !(m_sSource[m_uPos] == '*' && m_sSource[m_uPos + 1] == '/'))
            {
                if (m_sSource[m_uPos] == '\n')
                    ++m_iLine;
                ++m_uPos;
            }
            if (m_uPos + 1 >= uSize)
                Fail(iStart, "unterminated comment");
            m_uPos += 2;
            continue;
        }
        break;
    }
    // Set before the token is read, so a raw string over several lines carries the line it starts
    // on.
    a_rToken.m_iLine = m_iLine;
    if (m_uPos >= uSize)
    {
        // The position does not move, so further calls keep giving oSTOK_END.
        a_rToken.m_uKind = oSTOK_END;
        return;
    }
    const char c = m_sSource[m_uPos];
    if (ScriptIsNameStart(c))
    {
        const std::size_t uStart = m_uPos;
        while (m_uPos < uSize && (ScriptIsNameStart(m_sSource[m_uPos]) || ScriptIsDigit(m_sSource[m_uPos])))
            ++m_uPos;
        a_rToken.m_sText.assign(m_sSource.substr(uStart, m_uPos - uStart));
        a_rToken.m_uKind = oSTOK_NAME;
        // The whole word is compared, after the longest run of name characters was taken: "iffy"
        // stays a name.
        for (std::size_t i = 0; i < sizeof(kScriptKeywords) / sizeof(kScriptKeywords[0]); ++i)
            if (a_rToken.m_sText == kScriptKeywords[i])
            {
                a_rToken.m_uKind = static_cast<std::uint8_t>(oSTOK_IF + i);
                break;
            }
        return;
    }
    if (ScriptIsDigit(c))
    {
        LexNumber(a_rToken);
        return;
    }
    if (c == '"' || c == '`')
    {
        LexString(a_rToken, c);
        return;
    }
    // Two characters of look-ahead; past the end they read as '\0', which matches none of the
    // operators.
    const char n = m_uPos + 1 < uSize ? m_sSource[m_uPos + 1] : '\0';
    const char n2 = m_uPos + 2 < uSize ? m_sSource[m_uPos + 2] : '\0';
    std::uint8_t uKind = oSTOK_END;
    int iLength = 1;
    switch (c)
    {
    case '(': uKind = oSTOK_LPAREN; break;
    case ')': uKind = oSTOK_RPAREN; break;
    case '{': uKind = oSTOK_LBRACE; break;
    case '}': uKind = oSTOK_RBRACE; break;
    case '[': uKind = oSTOK_LBRACKET; break;
    case ']': uKind = oSTOK_RBRACKET; break;
    case ';': uKind = oSTOK_SEMI; break;
    case ',': uKind = oSTOK_COMMA; break;
    case '.': uKind = oSTOK_DOT; break;
    case ':': uKind = oSTOK_COLON; break;
    case '~': uKind = oSTOK_TILDE; break;
    // The comma expression sets the length and yields the kind. The longest operator wins: "<<="
    // takes three characters, "<<" two and "<" one, which is why '<' and '>' test the second
    // character before the third.
    case '=': uKind = n == '=' ? (iLength = 2, oSTOK_EQ) : oSTOK_ASSIGN; break;
    case '!': uKind = n == '=' ? (iLength = 2, oSTOK_NEQ) : oSTOK_BANG; break;
    case '+': uKind = n == '=' ? (iLength = 2, oSTOK_ADD_ASSIGN) : oSTOK_PLUS; break;
    case '-': uKind = n == '=' ? (iLength = 2, oSTOK_SUB_ASSIGN) : oSTOK_MINUS; break;
    case '*': uKind = n == '=' ? (iLength = 2, oSTOK_MUL_ASSIGN) : oSTOK_STAR; break;
    case '/': uKind = n == '=' ? (iLength = 2, oSTOK_DIV_ASSIGN) : oSTOK_SLASH; break;
    case '%': uKind = n == '=' ? (iLength = 2, oSTOK_REM_ASSIGN) : oSTOK_PERCENT; break;
    case '^': uKind = n == '=' ? (iLength = 2, oSTOK_XOR_ASSIGN) : oSTOK_CARET; break;
    case '&':
        uKind = n == '&' ? (iLength = 2, oSTOK_ANDAND) : n == '=' ? (iLength = 2, oSTOK_AND_ASSIGN) : oSTOK_AMP;
        break;
    case '|':
        uKind = n == '|' ? (iLength = 2, oSTOK_OROR) : n == '=' ? (iLength = 2, oSTOK_OR_ASSIGN) : oSTOK_PIPE;
        break;
    case '<':
        if (n == '<')
            uKind = n2 == '=' ? (iLength = 3, oSTOK_SHL_ASSIGN) : (iLength = 2, oSTOK_SHL);
        else
            uKind = n == '=' ? (iLength = 2, oSTOK_LTE) : oSTOK_LT;
        break;
    case '>':
        if (n == '>')
            uKind = n2 == '=' ? (iLength = 3, oSTOK_SHR_ASSIGN) : (iLength = 2, oSTOK_SHR);
        else
            uKind = n == '=' ? (iLength = 2, oSTOK_GTE) : oSTOK_GT;
        break;
    default:
        // A printable character is shown as it is, any other as its hexadecimal code. The casts
        // keep bytes from 0x80 up from reading as negative.
        if (static_cast<unsigned char>(c) >= 0x20 && static_cast<unsigned char>(c) < 0x7F)
            Fail(m_iLine, "unexpected character '%c'", c);
        Fail(m_iLine, "unexpected character 0x%02X", static_cast<unsigned char>(c));
    }
    a_rToken.m_uKind = uKind;
    m_uPos += static_cast<std::size_t>(iLength);
}

// Reads hexadecimal and decimal integers and floats. A sign is not part of the number; ParseUnary
// folds it in. Integers may fill 32 unsigned bits and keep that bit pattern as a signed value:
// 0xFFFFFFFF becomes -1 and 2147483648 becomes -2147483648.
void oCScriptCompiler::LexNumber(oSToken& a_rToken)
{
    const std::size_t uSize = m_sSource.size();
    const std::size_t uStart = m_uPos;
    if (m_sSource[m_uPos] == '0' && m_uPos + 1 < uSize && (m_sSource[m_uPos + 1] == 'x' || m_sSource[m_uPos + 1] == 'X'))
    {
        m_uPos += 2;
        std::uint64_t uValue = 0;
        std::size_t uDigits = 0;
        for (; m_uPos < uSize; ++m_uPos, ++uDigits)
        {
            const char c = m_sSource[m_uPos];
            int iDigit;
            if (ScriptIsDigit(c))
                iDigit = c - '0';
            else if (c >= 'a' && c <= 'f')
                iDigit = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                iDigit = c - 'A' + 10;
            else
                break;
            uValue = uValue * 16 + static_cast<std::uint64_t>(iDigit);
            // Tested at each digit, so the 64-bit sum stops long before it could wrap, however
            // many digits follow.
            if (uValue > 0xFFFFFFFFull)
                Fail(m_iLine, "number too large");
        }
        if (uDigits == 0)
            Fail(m_iLine, "hexadecimal number without digits");
        a_rToken.m_uKind = oSTOK_INT;
        a_rToken.m_iInt = static_cast<std::int32_t>(static_cast<std::uint32_t>(uValue));
    }
    else
    {
        bool bFloat = false;
        while (m_uPos < uSize && ScriptIsDigit(m_sSource[m_uPos]))
            ++m_uPos;
        // A point belongs to the number only with a digit behind it: "1.5" is one float, while
        // "1.x" is read as 1, '.' and x.
        if (m_uPos + 1 < uSize && m_sSource[m_uPos] == '.' && ScriptIsDigit(m_sSource[m_uPos + 1]))
        {
            bFloat = true;
            ++m_uPos;
            while (m_uPos < uSize && ScriptIsDigit(m_sSource[m_uPos]))
                ++m_uPos;
        }
        if (m_uPos < uSize && (m_sSource[m_uPos] == 'e' || m_sSource[m_uPos] == 'E'))
        {
            // The exponent is tried with a position of its own, and m_uPos moves once a digit is
            // found. "2e5" is a float; in "2e" the 'e' stays unread and the last check of this
            // method rejects it.
            std::size_t uAt = m_uPos + 1;
            if (uAt < uSize && (m_sSource[uAt] == '+' || m_sSource[uAt] == '-'))
                ++uAt;
            if (uAt < uSize && ScriptIsDigit(m_sSource[uAt]))
            {
                bFloat = true;
                m_uPos = uAt;
                while (m_uPos < uSize && ScriptIsDigit(m_sSource[m_uPos]))
                    ++m_uPos;
            }
        }
        const std::string_view sText = m_sSource.substr(uStart, m_uPos - uStart);
        if (bFloat)
        {
            float fValue = 0.0f;
            // from_chars does not depend on the locale, so the point stays the decimal sign.
            // Values too large for a float are reported as errors and do not become infinity.
            const auto oResult = std::from_chars(sText.data(), sText.data() + sText.size(), fValue);
            if (oResult.ec != std::errc() || !std::isfinite(fValue))
                Fail(m_iLine, "number out of range");
            a_rToken.m_uKind = oSTOK_FLOAT;
            a_rToken.m_fFloat = fValue;
            // The suffix is accepted after a float alone and is left out of the converted text:
            // "1.5f" passes, "10f" is malformed.
            if (m_uPos < uSize && (m_sSource[m_uPos] == 'f' || m_sSource[m_uPos] == 'F'))
                ++m_uPos;
        }
        else
        {
            std::uint64_t uValue = 0;
            for (char c : sText)
            {
                uValue = uValue * 10 + static_cast<std::uint64_t>(c - '0');
                if (uValue > 0xFFFFFFFFull)
                    Fail(m_iLine, "number too large");
            }
            a_rToken.m_uKind = oSTOK_INT;
            a_rToken.m_iInt = static_cast<std::int32_t>(static_cast<std::uint32_t>(uValue));
        }
    }
    // A number must not run into a name or another digit: "12ab", "0x1G" and "1.5ff" all stop
    // here.
    if (m_uPos < uSize && (ScriptIsNameStart(m_sSource[m_uPos]) || ScriptIsDigit(m_sSource[m_uPos])))
        Fail(m_iLine, "malformed number");
}

// Appends to m_sText, which must be empty on entry. Between double quotes escapes are decoded and
// the string must end on its line; between backquotes nothing is decoded, so such a string cannot
// contain a backquote.
void oCScriptCompiler::LexString(oSToken& a_rToken, char a_cQuote)
{
    const std::size_t uSize = m_sSource.size();
    const std::int32_t iStart = m_iLine;
    ++m_uPos;
    std::string& rsText = a_rToken.m_sText;
    for (;;)
    {
        if (m_uPos >= uSize)
            Fail(iStart, "unterminated string");
        const char c = m_sSource[m_uPos++];
        if (c == a_cQuote)
            break;
        if (a_cQuote == '`')
        {
            // Raw strings take every byte as it is and may span lines.
            if (c == '\n')
                ++m_iLine;
            rsText.push_back(c);
            continue;
        }
        // Since a newline ends a quoted string with an error, m_iLine needs counting in the raw
        // branch alone.
        if (c == '\n')
            Fail(iStart, "unterminated string");
        if (c != '\\')
        {
            rsText.push_back(c);
            continue;
        }
        if (m_uPos >= uSize)
            Fail(iStart, "unterminated string");
        const char e = m_sSource[m_uPos++];
        switch (e)
        {
        case 'n': rsText.push_back('\n'); break;
        case 't': rsText.push_back('\t'); break;
        case 'r': rsText.push_back('\r'); break;
        // A real zero byte goes into the text, so its length, and not a terminator, tells where it
        // ends.
        case '0': rsText.push_back('\0'); break;
        case '\\': rsText.push_back('\\'); break;
        case '"': rsText.push_back('"'); break;
        case '\'': rsText.push_back('\''); break;
        default:
            Fail(m_iLine, "unknown escape '\\%c'", (e >= 0x20 && e < 0x7F) ? e : '?');
        }
    }
    a_rToken.m_uKind = oSTOK_STRING;
}

// ---------------------------------------------------------------- code

std::uint32_t oCScriptCompiler::Here() const
{
    // The index the next word will get. Operand words share the vector with the instructions, so
    // jump targets count words and not instructions.
    return static_cast<std::uint32_t>(m_vFuncs.back().m_pFunction->m_vCode.size());
}

// Packs the opcode into the low 8 bits and the operand above them: operand 5 adds 5 << 8 = 1280 to
// the opcode. a_iStackDelta is the instruction's net effect on the value stack; the highest depth
// reached sizes the frame in EndFunction, so a delta that is too small reserves too little. The
// returned index is what Patch takes.
std::uint32_t oCScriptCompiler::Emit(std::uint8_t a_uOp, std::uint32_t a_uOperand, int a_iStackDelta, std::int32_t a_iLine)
{
    oSFuncState& rFs = m_vFuncs.back();
    oCScriptFunction* pFn = rFs.m_pFunction;
    // The code's length has the same limit as an operand, because a jump stores a code index as
    // its operand.
    if (a_uOperand > oSCRIPT_MAX_OPERAND || pFn->m_vCode.size() >= oSCRIPT_MAX_OPERAND)
        Fail(a_iLine, "function too large");
    const std::uint32_t uAt = static_cast<std::uint32_t>(pFn->m_vCode.size());
    pFn->m_vCode.push_back(static_cast<std::uint32_t>(a_uOp) | (a_uOperand << 8));
    pFn->m_vLines.push_back(a_iLine);
    const std::int64_t iDepth = static_cast<std::int64_t>(rFs.m_uDepth) + a_iStackDelta;
    rFs.m_uDepth = static_cast<std::uint32_t>(iDepth < 0 ? 0 : iDepth);
    rFs.m_uMaxDepth = std::max(rFs.m_uMaxDepth, rFs.m_uDepth);
    return uAt;
}

// Adds a plain word behind an instruction: a full 32-bit value that would not fit beside an
// opcode. The line is repeated so that m_vLines keeps one entry per code word. The length is
// checked by the next Emit, and EndFunction always makes one.
void oCScriptCompiler::EmitWord(std::uint32_t a_uWord)
{
    oCScriptFunction* pFn = m_vFuncs.back().m_pFunction;
    pFn->m_vCode.push_back(a_uWord);
    pFn->m_vLines.push_back(pFn->m_vLines.empty() ? 0 : pFn->m_vLines.back());
}

// Replaces the operand and keeps the opcode. It works on the function being built, so a jump must
// be patched before EndFunction pops it, and it suits words made by Emit, not plain ones from
// EmitWord.
void oCScriptCompiler::Patch(std::uint32_t a_uAt, std::uint32_t a_uTarget)
{
    std::uint32_t& rWord = m_vFuncs.back().m_pFunction->m_vCode[a_uAt];
    rWord = (rWord & 0xFFu) | (a_uTarget << 8);
}

// Gives the same object for equal texts within this compiler, so the maps and sets of names can
// use the pointer as key and names can be compared with ==.
oCScriptString* oCScriptCompiler::Intern(const std::string& a_rsText)
{
    auto it = m_oInterned.find(a_rsText);
    if (it != m_oInterned.end())
        return it->second;
    oCScriptString* pString = m_rVm.AllocString(a_rsText);
    m_oInterned.emplace(a_rsText, pString);
    return pString;
}

// Constants belong to one function, and a string enters its table once: both names in "a.x + b.x"
// share one index. The key is the pointer, so the string must come from Intern.
std::uint32_t oCScriptCompiler::StringConstant(oCScriptString* a_pString)
{
    oSFuncState& rFs = m_vFuncs.back();
    auto it = rFs.m_oStringConstants.find(a_pString);
    if (it != rFs.m_oStringConstants.end())
        return it->second;
    const std::uint32_t uIndex = static_cast<std::uint32_t>(rFs.m_pFunction->m_vConstants.size());
    if (uIndex >= oSCRIPT_MAX_OPERAND)
        Fail(m_oTok.m_iLine, "too many constants");
    rFs.m_pFunction->m_vConstants.push_back(oSScriptVar::Object(oSCRIPT_STRING, a_pString));
    rFs.m_oStringConstants.emplace(a_pString, uIndex);
    return uIndex;
}

// No search for an equal entry, since each literal makes a function object of its own. It must be
// called after the literal's EndFunction, when the last entry of m_vFuncs is the enclosing
// function again.
std::uint32_t oCScriptCompiler::AddConstantFunction(oCScriptFunction* a_pFunction)
{
    oSFuncState& rFs = m_vFuncs.back();
    const std::uint32_t uIndex = static_cast<std::uint32_t>(rFs.m_pFunction->m_vConstants.size());
    if (uIndex >= oSCRIPT_MAX_OPERAND)
        Fail(m_oTok.m_iLine, "too many constants");
    rFs.m_pFunction->m_vConstants.push_back(oSScriptVar::Object(oSCRIPT_FUNCTION, a_pFunction));
    return uIndex;
}

// m_uLocals is both the number of slots and the next free index. Slots are not given back, so a
// function's frame covers the locals of all its blocks.
std::uint32_t oCScriptCompiler::NewLocal()
{
    oCScriptFunction* pFn = m_vFuncs.back().m_pFunction;
    if (pFn->m_uLocals >= 0xFFFFu)
        Fail(m_oTok.m_iLine, "too many locals");
    return pFn->m_uLocals++;
}

// Looks a name up in the current function alone: a literal does not see the locals of the function
// around it, and such a name compiles to a global access. Names last for the whole function, not
// for a block, so declaring one twice gives the same slot.
std::uint32_t oCScriptCompiler::LocalOf(oCScriptString* a_pName, bool a_bDeclare)
{
    oSFuncState& rFs = m_vFuncs.back();
    auto it = rFs.m_oLocals.find(a_pName);
    if (it != rFs.m_oLocals.end())
        return it->second;
    if (!a_bDeclare)
        return oSCRIPT_NO_LOCAL;
    const std::uint32_t uSlot = NewLocal();
    rFs.m_oLocals.emplace(a_pName, uSlot);
    // Together with the erase in ParseDeclaration this keeps a name out of one set while it is in
    // the other: it is either a local or declared global.
    rFs.m_oGlobals.erase(a_pName);
    return uSlot;
}

// From here on emitted code, constants and locals go to the new function, until EndFunction
// returns to the one before.
void oCScriptCompiler::BeginFunction(const std::string& a_rsName, std::int32_t a_iLine)
{
    oSFuncState& rFs = m_vFuncs.emplace_back();
    rFs.m_pFunction = m_rVm.AllocScriptFunction();
    rFs.m_pFunction->m_sName = a_rsName;
    rFs.m_pFunction->m_pFile = m_pFileString;
    (void)a_iLine;
}

// The closing return serves bodies that run off their end, and it gives a jump to the end of the
// body an instruction to land on. The stack size adds up locals, deepest temporaries and two: 3
// locals and a depth of 4 make 9.
oCScriptFunction* oCScriptCompiler::EndFunction(std::int32_t a_iLine)
{
    Emit(oSOP_RETURN_NULL, 0, 0, a_iLine);
    oSFuncState& rFs = m_vFuncs.back();
    oCScriptFunction* pFn = rFs.m_pFunction;
    // Room for the deepest temporaries and a callee's `this` and function.
    pFn->m_uMaxStack = pFn->m_uLocals + rFs.m_uMaxDepth + 2;
    // One entry per constant, so it has to wait until the last constant was added.
    pFn->m_vHints.assign(pFn->m_vConstants.size(), 0xFFFFFFFFu);
    m_rVm.AccountFunction(pFn);
    // Popped last, because rFs refers to the entry.
    m_vFuncs.pop_back();
    return pFn;
}

// ---------------------------------------------------------------- statements

void oCScriptCompiler::ParseStatement()
{
    oSNestGuard oGuard(*this);
    // Marks where this statement's nodes and lists begin, so that they can be dropped once its
    // code is emitted.
    const std::size_t uNodes = m_vNodes.size();
    const std::size_t uLists = m_vLists.size();
    switch (m_oTok.m_uKind)
    {
    case oSTOK_SEMI: Advance(); break;
    case oSTOK_LBRACE:
        // A '{' at the start of a statement opens a block; it starts a table literal only where an
        // expression is expected.
        Advance();
        ParseBlockBody();
        break;
    case oSTOK_IF: ParseIf(); break;
    case oSTOK_WHILE: ParseWhile(); break;
    case oSTOK_DO: ParseDoWhile(); break;
    case oSTOK_FOR: ParseFor(); break;
    case oSTOK_FOREACH: ParseForeach(); break;
    case oSTOK_BREAK:
    case oSTOK_CONTINUE:
    {
        const bool bBreak = m_oTok.m_uKind == oSTOK_BREAK;
        const std::int32_t iLine = m_oTok.m_iLine;
        Advance();
        oSFuncState& rFs = m_vFuncs.back();
        // The loops are those of the current function, so a "break" in a function literal inside a
        // loop body fails unless the literal has a loop of its own.
        if (rFs.m_vLoops.empty())
            Fail(iLine, "%s outside a loop", bBreak ? "break" : "continue");
        // The target is not known yet; the jump carries 0 until EndLoop patches it.
        const std::uint32_t uJump = Emit(oSOP_JUMP, 0, 0, iLine);
        (bBreak ? rFs.m_vLoops.back().m_vBreaks : rFs.m_vLoops.back().m_vContinues).push_back(uJump);
        Expect(oSTOK_SEMI, "';'");
        break;
    }
    case oSTOK_RETURN:
    {
        const std::int32_t iLine = m_oTok.m_iLine;
        Advance();
        if (Accept(oSTOK_SEMI))
        {
            Emit(oSOP_RETURN_NULL, 0, 0, iLine);
            break;
        }
        CompileExpression(ParseExpression());
        Emit(oSOP_RETURN, 0, -1, iLine);
        Expect(oSTOK_SEMI, "';'");
        break;
    }
    case oSTOK_LOCAL:
    case oSTOK_GLOBAL:
    {
        const bool bGlobal = m_oTok.m_uKind == oSTOK_GLOBAL;
        Advance();
        ParseDeclaration(bGlobal);
        Expect(oSTOK_SEMI, "';'");
        break;
    }
    default:
        ParseSimpleStatement();
        Expect(oSTOK_SEMI, "';'");
        break;
    }
    // Drops just what this statement added. The nodes of an outer statement lie below the marks
    // and stay valid, which is what lets a loop keep its condition while the body is read.
    m_vNodes.resize(uNodes);
    m_vLists.resize(uLists);
}

// Expects the '{' to be read already and reads the '}' itself. The test for the end gives the
// error that names the missing brace; ParseStatement would report an unexpected end of source.
void oCScriptCompiler::ParseBlockBody()
{
    while (m_oTok.m_uKind != oSTOK_RBRACE)
    {
        if (m_oTok.m_uKind == oSTOK_END)
            Fail(m_oTok.m_iLine, "expected '}'");
        ParseStatement();
    }
    Advance();
}

// Reads the names after "local" or "global", each with an optional value, and leaves the ';' to
// the caller, because the head of a "for" uses it too.
void oCScriptCompiler::ParseDeclaration(bool a_bGlobal)
{
    for (;;)
    {
        if (m_oTok.m_uKind != oSTOK_NAME)
            Fail(m_oTok.m_iLine, "expected a name");
        oCScriptString* pName = Intern(m_oTok.m_sText);
        const std::int32_t iLine = m_oTok.m_iLine;
        Advance();
        // Fetched anew for each name: a function literal in the value before it may have pushed an
        // entry onto m_vFuncs, so no reference is held across ParseExpression.
        oSFuncState& rFs = m_vFuncs.back();
        if (a_bGlobal)
        {
            // A local of that name is forgotten, though its slot stays in the frame; a later
            // "local" of the same name gets a new slot. Without a value the declaration emits no
            // code and just changes how the name is compiled from here on.
            rFs.m_oLocals.erase(pName);
            rFs.m_oGlobals.insert(pName);
            if (Accept(oSTOK_ASSIGN))
            {
                CompileExpression(ParseExpression());
                Emit(oSOP_SET_GLOBAL, StringConstant(pName), -1, iLine);
            }
        }
        else
        {
            // The slot exists before the value is compiled, so the name already means the local
            // inside its own value.
            const std::uint32_t uSlot = LocalOf(pName, true);
            if (Accept(oSTOK_ASSIGN))
                CompileExpression(ParseExpression());
            else
                Emit(oSOP_PUSH_NULL, 0, 1, iLine);
            // Also emitted without a value, with null on the stack: "local x;" in a loop body sets
            // x to null on each turn.
            Emit(oSOP_SET_LOCAL, uSlot, -1, iLine);
        }
        if (!Accept(oSTOK_COMMA))
            break;
    }
}

void oCScriptCompiler::ParseSimpleStatement() { CompileSimple(ParseSimple()); }

// Reads an assignment or a bare expression without compiling it, so that ParseFor can read its
// step before the body and emit it behind the body.
oCScriptCompiler::oSSimple oCScriptCompiler::ParseSimple()
{
    oSSimple oSimple;
    oSimple.m_iLine = m_oTok.m_iLine;
    // The target is read like any expression. Whether it can be assigned to is decided in
    // CompileAssign, so "f() = 1" parses and fails there.
    oSimple.m_iTarget = ParseExpression();
    switch (m_oTok.m_uKind)
    {
    // oSOP_COUNT is not an instruction; as operator it means plain assignment, and CompileAssign
    // tests for it.
    case oSTOK_ASSIGN: oSimple.m_uOp = oSOP_COUNT; break;
    case oSTOK_ADD_ASSIGN: oSimple.m_uOp = oSOP_ADD; break;
    case oSTOK_SUB_ASSIGN: oSimple.m_uOp = oSOP_SUB; break;
    case oSTOK_MUL_ASSIGN: oSimple.m_uOp = oSOP_MUL; break;
    case oSTOK_DIV_ASSIGN: oSimple.m_uOp = oSOP_DIV; break;
    case oSTOK_REM_ASSIGN: oSimple.m_uOp = oSOP_REM; break;
    case oSTOK_AND_ASSIGN: oSimple.m_uOp = oSOP_BIT_AND; break;
    case oSTOK_OR_ASSIGN: oSimple.m_uOp = oSOP_BIT_OR; break;
    case oSTOK_XOR_ASSIGN: oSimple.m_uOp = oSOP_BIT_XOR; break;
    case oSTOK_SHL_ASSIGN: oSimple.m_uOp = oSOP_SHL; break;
    case oSTOK_SHR_ASSIGN: oSimple.m_uOp = oSOP_SHR; break;
    default: return oSimple; // an expression statement
    }
    Advance();
    oSimple.m_iValue = ParseExpression();
    return oSimple;
}

void oCScriptCompiler::CompileSimple(const oSSimple& a_rSimple)
{
    if (a_rSimple.m_iValue < 0)
    {
        // Only calls mean anything here, but any expression is allowed.
        CompileExpression(a_rSimple.m_iTarget);
        // The expression left one value that nobody uses. Without the pop the stack would grow by
        // one with each such statement run.
        Emit(oSOP_POP, 0, -1, a_rSimple.m_iLine);
        return;
    }
    CompileAssign(a_rSimple.m_iTarget, a_rSimple.m_uOp, a_rSimple.m_iValue, a_rSimple.m_iLine);
}

// Opens the lists for the jumps of "break" and "continue". It must come before the body is parsed
// and be matched by one EndLoop.
void oCScriptCompiler::BeginLoop() { m_vFuncs.back().m_vLoops.emplace_back(); }

// Closes the innermost loop and points its collected jumps at their targets. The targets come in
// last because the code behind the body has to exist first.
void oCScriptCompiler::EndLoop(std::uint32_t a_uContinueTarget, std::uint32_t a_uBreakTarget)
{
    oSFuncState& rFs = m_vFuncs.back();
    for (std::uint32_t uJump : rFs.m_vLoops.back().m_vBreaks)
        Patch(uJump, a_uBreakTarget);
    for (std::uint32_t uJump : rFs.m_vLoops.back().m_vContinues)
        Patch(uJump, a_uContinueTarget);
    rFs.m_vLoops.pop_back();
}

// An "else if" arm is compiled in the same frame as the "if" before it, not
// as a statement nested in its "else": a chain of any number of arms nests
// no deeper than one "if".
void oCScriptCompiler::ParseIf()
{
    std::vector<std::uint32_t> vToEnd; // each arm's jump past the rest
    for (;;)
    {
        // Each turn handles one arm, with "if" as the current token. "if (a) X else if (b) Y else
        // Z" becomes: a, jump if false to b; X, jump to end; b, jump if false to Z; Y, jump to
        // end; Z.
        const std::int32_t iLine = m_oTok.m_iLine;
        Advance();
        Expect(oSTOK_LPAREN, "'('");
        std::vector<std::uint32_t> vFalse;
        CompileCondition(ParseExpression(), false, vFalse);
        Expect(oSTOK_RPAREN, "')'");
        ParseStatement();
        if (m_oTok.m_uKind != oSTOK_ELSE)
        {
            // No "else" follows, so a false condition goes on right behind the body.
            for (std::uint32_t uJump : vFalse)
                Patch(uJump, Here());
            break;
        }
        Advance();
        // Emitted before the false jumps are patched, so that they land behind it, at the start of
        // the next arm. Patched earlier, a false condition would run into this jump and skip the
        // remaining arms.
        vToEnd.push_back(Emit(oSOP_JUMP, 0, 0, iLine));
        for (std::uint32_t uJump : vFalse)
            Patch(uJump, Here());
        // The loop's head reads the "if", so it must still be the current token.
        if (m_oTok.m_uKind == oSTOK_IF)
            continue;
        ParseStatement();
        break;
    }
    for (std::uint32_t uJump : vToEnd)
        Patch(uJump, Here());
}

// Loops test their condition at the bottom: one jump per turn. The
// condition is read first, kept as a tree, and compiled after the body.
void oCScriptCompiler::ParseWhile()
{
    const std::int32_t iLine = m_oTok.m_iLine;
    Advance();
    Expect(oSTOK_LPAREN, "'('");
    // The tree stays valid while the body is parsed, because the body's statements drop only their
    // own nodes.
    const std::int32_t iCondition = ParseExpression();
    Expect(oSTOK_RPAREN, "')'");
    // Layout: jump to the condition, body, condition, jump back to the body if true. This first
    // jump makes the condition run before the first turn.
    const std::uint32_t uToCondition = Emit(oSOP_JUMP, 0, 0, iLine);
    const std::uint32_t uBody = Here();
    BeginLoop();
    ParseStatement();
    const std::uint32_t uCondition = Here();
    Patch(uToCondition, uCondition);
    std::vector<std::uint32_t> vTrue;
    CompileCondition(iCondition, true, vTrue);
    for (std::uint32_t uJump : vTrue)
        Patch(uJump, uBody);
    // "continue" goes to the condition and "break" to the word behind the last jump.
    EndLoop(uCondition, Here());
}

// The body comes first in the source as well, so the condition is read and compiled in place and
// no entry jump is needed.
void oCScriptCompiler::ParseDoWhile()
{
    Advance();
    const std::uint32_t uTop = Here();
    BeginLoop();
    ParseStatement();
    // Taken before the condition is compiled, as the target for "continue", which must still test
    // the condition.
    const std::uint32_t uCondition = Here();
    if (m_oTok.m_uKind != oSTOK_WHILE)
        Fail(m_oTok.m_iLine, "expected 'while'");
    Advance();
    Expect(oSTOK_LPAREN, "'('");
    std::vector<std::uint32_t> vTrue;
    CompileCondition(ParseExpression(), true, vTrue);
    for (std::uint32_t uJump : vTrue)
        Patch(uJump, uTop);
    Expect(oSTOK_RPAREN, "')'");
    Expect(oSTOK_SEMI, "';'");
    EndLoop(uCondition, Here());
}

// Layout: start, jump to the condition, body, step, condition, jump back to the body if true.
// Condition and step are read before the body but compiled behind it, and the entry jump passes
// over the step on the first turn.
void oCScriptCompiler::ParseFor()
{
    const std::int32_t iLine = m_oTok.m_iLine;
    Advance();
    Expect(oSTOK_LPAREN, "'('");
    if (m_oTok.m_uKind == oSTOK_LOCAL)
    {
        Advance();
        ParseDeclaration(false);
    }
    else if (m_oTok.m_uKind != oSTOK_SEMI)
        ParseSimpleStatement();
    Expect(oSTOK_SEMI, "';'");
    // -1 marks a missing condition, which makes the loop endless but for "break" or "return".
    const std::int32_t iCondition = m_oTok.m_uKind != oSTOK_SEMI ? ParseExpression() : -1;
    Expect(oSTOK_SEMI, "';'");
    oSSimple oStep;
    const bool bStep = m_oTok.m_uKind != oSTOK_RPAREN;
    if (bStep)
        oStep = ParseSimple();
    Expect(oSTOK_RPAREN, "')'");
    const std::uint32_t uToCondition = Emit(oSOP_JUMP, 0, 0, iLine);
    const std::uint32_t uBody = Here();
    BeginLoop();
    ParseStatement();
    // "continue" lands on the step, so the step also runs after a turn that was cut short.
    const std::uint32_t uContinue = Here();
    if (bStep)
        CompileSimple(oStep);
    // Patched behind the step: the first turn has to test the condition without stepping.
    Patch(uToCondition, Here());
    // A condition jumps back to the body while it is true; without one a plain jump does, with its
    // target known already.
    if (iCondition >= 0)
    {
        std::vector<std::uint32_t> vTrue;
        CompileCondition(iCondition, true, vTrue);
        for (std::uint32_t uJump : vTrue)
            Patch(uJump, uBody);
    }
    else
        Emit(oSOP_JUMP, uBody, 0, iLine);
    EndLoop(uContinue, Here());
}

// Handles "foreach (v in t)" and "foreach (k and v in t)". The variables are ordinary locals of
// the function and keep their slots after the loop.
void oCScriptCompiler::ParseForeach()
{
    const std::int32_t iLine = m_oTok.m_iLine;
    Advance();
    Expect(oSTOK_LPAREN, "'('");
    if (m_oTok.m_uKind != oSTOK_NAME)
        Fail(m_oTok.m_iLine, "expected a name");
    oCScriptString* pFirst = Intern(m_oTok.m_sText);
    oCScriptString* pSecond = nullptr;
    Advance();
    // Here the keyword "and" separates the two names; "&&" is a token of its own and is not
    // accepted in this place.
    if (Accept(oSTOK_AND))
    {
        if (m_oTok.m_uKind != oSTOK_NAME)
            Fail(m_oTok.m_iLine, "expected a name");
        pSecond = Intern(m_oTok.m_sText);
        Advance();
    }
    if (m_oTok.m_uKind != oSTOK_IN)
        Fail(m_oTok.m_iLine, "expected 'in'");
    Advance();
    // With a single name that name is the value, and the key word of the instruction holds
    // oSCRIPT_NO_LOCAL.
    const std::uint32_t uKey = pSecond ? LocalOf(pFirst, true) : oSCRIPT_NO_LOCAL;
    const std::uint32_t uValue = LocalOf(pSecond ? pSecond : pFirst, true);
    // Three slots in a row that no name in the source can reach. The instructions carry just the
    // first index, so nothing else may claim a slot between these calls.
    const std::uint32_t uHidden = NewLocal();
    NewLocal();
    NewLocal();
    CompileExpression(ParseExpression());
    Expect(oSTOK_RPAREN, "')'");
    Emit(oSOP_FOR_START, uHidden, -1, iLine);
    // One instruction and three words: key slot, value slot and the index to go on at when the
    // loop is over. With the instruction at 10 the words are at 11, 12 and 13, and the body starts
    // at 14.
    const std::uint32_t uTop = Emit(oSOP_FOR_NEXT, uHidden, 0, iLine);
    EmitWord(uKey);
    EmitWord(uValue);
    const std::uint32_t uEndWord = Here();
    EmitWord(0);
    BeginLoop();
    ParseStatement();
    Emit(oSOP_JUMP, uTop, 0, iLine);
    // Written directly and not through Patch, since this word is a bare index with no opcode in
    // its low bits.
    m_vFuncs.back().m_pFunction->m_vCode[uEndWord] = Here();
    EndLoop(uTop, Here());
}

// ---------------------------------------------------------------- expressions

std::int32_t oCScriptCompiler::AddNode(std::uint8_t a_uKind, std::int32_t a_iLine, std::int32_t a_iA, std::int32_t a_iB)
{
    oSNode oNode{};
    oNode.m_uKind = a_uKind;
    oNode.m_iLine = a_iLine;
    oNode.m_iA = a_iA;
    oNode.m_iB = a_iB;
    // A node without operands has depth 1, any other one more than its deepest operand, except for
    // the chains below.
    std::uint32_t uDepth = 0;
    if (a_iA >= 0)
        uDepth = std::max(uDepth, m_vNodes[static_cast<std::size_t>(a_iA)].m_uDepth);
    if (a_iB >= 0)
        uDepth = std::max(uDepth, m_vNodes[static_cast<std::size_t>(a_iB)].m_uDepth);
    oNode.m_uDepth = uDepth + 1;
    // The depth is the compiler's recursion: an operator whose left operand
    // is an operator is compiled in the same frame as it (CompileChain), so
    // a chain a + b + ... nests only as deep as its deepest operand.
    if (IsChainKind(a_uKind) && a_iA >= 0 && IsChainKind(m_vNodes[static_cast<std::size_t>(a_iA)].m_uKind))
    {
        // In a + b + c the node a + b has depth 2, and adding c gives max(2, 1 + 1) = 2, so the
        // chain does not get deeper. a + (b + c) has its operator on the right and gets 3.
        const std::uint32_t uRight = a_iB >= 0 ? m_vNodes[static_cast<std::size_t>(a_iB)].m_uDepth + 1 : 0;
        oNode.m_uDepth = std::max(m_vNodes[static_cast<std::size_t>(a_iA)].m_uDepth, uRight);
    }
    if (oNode.m_uDepth > m_uNestLimit)
        Fail(a_iLine, "expression deeper than %u", m_uNestLimit);
    // Indices are kept as signed 32-bit values, with negative ones meaning no node.
    if (m_vNodes.size() >= 0x7FFFFFFF)
        Fail(a_iLine, "expression too large");
    m_vNodes.push_back(oNode);
    return static_cast<std::int32_t>(m_vNodes.size() - 1);
}

// Must be called after m_uList and m_uCount are set. f(a + b) starts at depth 2 for f and is
// raised to 3 by its argument of depth 2.
void oCScriptCompiler::AddListDepth(std::int32_t a_iNode)
{
    // A call's arguments and a table's items are compiled inside the node:
    // they count toward its depth like its operands, so the compiler's
    // recursion stays within the limit through any mix of the two.
    oSNode& rNode = m_vNodes[static_cast<std::size_t>(a_iNode)];
    const std::uint32_t uItems = rNode.m_uKind == oSN_TABLE ? rNode.m_uCount * 2 : rNode.m_uCount;
    std::uint32_t uDepth = rNode.m_uDepth;
    for (std::uint32_t i = 0; i < uItems; ++i)
    {
        // A table's positional entries have -1 in place of a key node.
        const std::int32_t iItem = m_vLists[rNode.m_uList + i];
        if (iItem >= 0)
            uDepth = std::max(uDepth, m_vNodes[static_cast<std::size_t>(iItem)].m_uDepth + 1);
    }
    if (uDepth > m_uNestLimit)
        Fail(rNode.m_iLine, "expression deeper than %u", m_uNestLimit);
    rNode.m_uDepth = uDepth;
}

// Returns the index of the tree's root. No code for the expression itself is emitted yet, but a
// function literal inside it is compiled completely on the way.
std::int32_t oCScriptCompiler::ParseExpression()
{
    oSNestGuard oGuard(*this);
    return ParseBinary(0);
}

// Reads the operators of one level; tighter ones are read by the calls with higher levels. For 1 +
// 2 * 3 - 4, level 8 takes 1, then '+' with 2 * 3 from level 9, then '-' with 4, which gives (1 +
// (2 * 3)) - 4.
std::int32_t oCScriptCompiler::ParseBinary(int a_iLevel)
{
    if (a_iLevel >= kScriptBinaryLevels)
        return ParseUnary();
    std::int32_t iLeft = ParseBinary(a_iLevel + 1);
    for (;;)
    {
        const std::uint8_t t = m_oTok.m_uKind;
        std::uint8_t uKind = oSN_BINARY;
        // oSOP_COUNT means that the current token is no operator of this level. For "and" and "or"
        // the 0 merely differs from it; their kind alone decides what is compiled.
        std::uint8_t uOp = oSOP_COUNT;
        switch (a_iLevel)
        {
        case 0:
            if (t == oSTOK_OROR || t == oSTOK_OR)
                uKind = oSN_OR, uOp = 0;
            break;
        case 1:
            if (t == oSTOK_ANDAND || t == oSTOK_AND)
                uKind = oSN_AND, uOp = 0;
            break;
        case 2: if (t == oSTOK_PIPE) uOp = oSOP_BIT_OR; break;
        case 3: if (t == oSTOK_CARET) uOp = oSOP_BIT_XOR; break;
        case 4: if (t == oSTOK_AMP) uOp = oSOP_BIT_AND; break;
        case 5:
            if (t == oSTOK_EQ)
                uOp = oSOP_EQ;
            else if (t == oSTOK_NEQ)
                uOp = oSOP_NEQ;
            break;
        case 6:
            if (t == oSTOK_LT)
                uOp = oSOP_LT;
            else if (t == oSTOK_LTE)
                uOp = oSOP_LTE;
            else if (t == oSTOK_GT)
                uOp = oSOP_GT;
            else if (t == oSTOK_GTE)
                uOp = oSOP_GTE;
            break;
        case 7:
            if (t == oSTOK_SHL)
                uOp = oSOP_SHL;
            else if (t == oSTOK_SHR)
                uOp = oSOP_SHR;
            break;
        case 8:
            if (t == oSTOK_PLUS)
                uOp = oSOP_ADD;
            else if (t == oSTOK_MINUS)
                uOp = oSOP_SUB;
            break;
        case 9:
            if (t == oSTOK_STAR)
                uOp = oSOP_MUL;
            else if (t == oSTOK_SLASH)
                uOp = oSOP_DIV;
            else if (t == oSTOK_PERCENT)
                uOp = oSOP_REM;
            break;
        default: break;
        }
        if (uOp == oSOP_COUNT)
            return iLeft;
        const std::int32_t iLine = m_oTok.m_iLine;
        Advance();
        // The right side starts one level higher, so operators of equal level group to the left: 9
        // - 3 - 2 is (9 - 3) - 2.
        const std::int32_t iRight = ParseBinary(a_iLevel + 1);
        const std::int32_t iNode = AddNode(uKind, iLine, iLeft, iRight);
        m_vNodes[static_cast<std::size_t>(iNode)].m_uOp = uOp;
        iLeft = iNode;
    }
}

// Prefix operators bind tighter than binary ones and looser than postfix ones: -a.b negates a.b,
// and !a == b compares !a with b.
std::int32_t oCScriptCompiler::ParseUnary()
{
    const std::uint8_t t = m_oTok.m_uKind;
    std::uint8_t uOp = oSOP_COUNT;
    if (t == oSTOK_MINUS)
        uOp = oSOP_NEG;
    else if (t == oSTOK_BANG)
        uOp = oSOP_NOT;
    else if (t == oSTOK_TILDE)
        uOp = oSOP_BIT_INV;
    else if (t == oSTOK_PLUS)
    {
        // A unary plus leaves no node, so +x compiles like x; the nesting is still counted because
        // the method calls itself.
        oSNestGuard oGuard(*this);
        Advance();
        return ParseUnary();
    }
    if (uOp == oSOP_COUNT)
        return ParsePostfix();
    oSNestGuard oGuard(*this);
    const std::int32_t iLine = m_oTok.m_iLine;
    Advance();
    const std::int32_t iOperand = ParseUnary();
    // A negative literal is one constant (so -2147483648 reads whole).
    oSNode& rOperand = m_vNodes[static_cast<std::size_t>(iOperand)];
    if (uOp == oSOP_NEG && rOperand.m_uKind == oSN_INT)
    {
        // Computed unsigned, so the smallest value does not overflow: 2147483648 was stored as the
        // pattern 0x80000000, and 0 minus it gives the same pattern, -2147483648.
        rOperand.m_iInt = static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(rOperand.m_iInt));
        return iOperand;
    }
    if (uOp == oSOP_NEG && rOperand.m_uKind == oSN_FLOAT)
    {
        rOperand.m_fFloat = -rOperand.m_fFloat;
        return iOperand;
    }
    const std::int32_t iNode = AddNode(oSN_UNARY, iLine, iOperand);
    m_vNodes[static_cast<std::size_t>(iNode)].m_uOp = uOp;
    return iNode;
}

// Returns where the arguments start in m_vLists and sets their number. They are gathered in a
// vector of their own first, because calls inside an argument append to m_vLists too: for f(a,
// g(b)) the list of g goes in first and that of f follows in one piece.
std::uint32_t oCScriptCompiler::ParseArguments(std::uint32_t& a_rCount)
{
    // '(' already read.
    std::vector<std::int32_t> vArgs;
    if (m_oTok.m_uKind != oSTOK_RPAREN)
    {
        for (;;)
        {
            vArgs.push_back(ParseExpression());
            if (!Accept(oSTOK_COMMA))
                break;
        }
    }
    Expect(oSTOK_RPAREN, "')'");
    if (vArgs.size() > 0xFFFF)
        Fail(m_oTok.m_iLine, "too many arguments");
    const std::uint32_t uStart = static_cast<std::uint32_t>(m_vLists.size());
    m_vLists.insert(m_vLists.end(), vArgs.begin(), vArgs.end());
    a_rCount = static_cast<std::uint32_t>(vArgs.size());
    return uStart;
}

// Applies member, index and call operators from left to right, each wrapping the node so far:
// a.b[1](2) is a call of an index of a member.
std::int32_t oCScriptCompiler::ParsePostfix()
{
    std::int32_t iNode = ParsePrimary();
    for (;;)
    {
        const std::int32_t iLine = m_oTok.m_iLine;
        if (m_oTok.m_uKind == oSTOK_DOT || m_oTok.m_uKind == oSTOK_COLON)
        {
            const bool bColon = m_oTok.m_uKind == oSTOK_COLON;
            Advance();
            // A keyword is not a name token, so a member called "in" or "this" cannot be reached
            // with '.' or ':', but can be with ["in"].
            if (m_oTok.m_uKind != oSTOK_NAME)
                Fail(m_oTok.m_iLine, "expected a member name");
            oCScriptString* pName = Intern(m_oTok.m_sText);
            Advance();
            // After ':' a call must follow, so there is no way to take a method without calling it
            // in this form.
            if (bColon)
            {
                Expect(oSTOK_LPAREN, "'(' after a method name");
                oSNestGuard oGuard(*this);
                std::uint32_t uCount = 0;
                const std::uint32_t uList = ParseArguments(uCount);
                iNode = AddNode(oSN_METHOD, iLine, iNode);
                oSNode& rNode = m_vNodes[static_cast<std::size_t>(iNode)];
                rNode.m_pName = pName;
                rNode.m_uList = uList;
                rNode.m_uCount = uCount;
                AddListDepth(iNode);
            }
            else
            {
                iNode = AddNode(oSN_DOT, iLine, iNode);
                m_vNodes[static_cast<std::size_t>(iNode)].m_pName = pName;
            }
        }
        else if (m_oTok.m_uKind == oSTOK_LBRACKET)
        {
            // Counted because the parser goes into an expression here. Plain member steps add no
            // recursion, and AddNode limits their depth.
            oSNestGuard oGuard(*this);
            Advance();
            const std::int32_t iIndex = ParseExpression();
            Expect(oSTOK_RBRACKET, "']'");
            iNode = AddNode(oSN_INDEX, iLine, iNode, iIndex);
        }
        else if (m_oTok.m_uKind == oSTOK_LPAREN)
        {
            oSNestGuard oGuard(*this);
            Advance();
            std::uint32_t uCount = 0;
            const std::uint32_t uList = ParseArguments(uCount);
            iNode = AddNode(oSN_CALL, iLine, iNode);
            m_vNodes[static_cast<std::size_t>(iNode)].m_uList = uList;
            m_vNodes[static_cast<std::size_t>(iNode)].m_uCount = uCount;
            // Follows the setting of list and count, which it reads.
            AddListDepth(iNode);
        }
        else
            return iNode;
    }
}

std::int32_t oCScriptCompiler::ParsePrimary()
{
    const std::int32_t iLine = m_oTok.m_iLine;
    std::int32_t iNode = -1;
    switch (m_oTok.m_uKind)
    {
    case oSTOK_INT:
        iNode = AddNode(oSN_INT, iLine);
        m_vNodes[static_cast<std::size_t>(iNode)].m_iInt = m_oTok.m_iInt;
        Advance();
        return iNode;
    case oSTOK_FLOAT:
        iNode = AddNode(oSN_FLOAT, iLine);
        m_vNodes[static_cast<std::size_t>(iNode)].m_fFloat = m_oTok.m_fFloat;
        Advance();
        return iNode;
    case oSTOK_TRUE:
    case oSTOK_FALSE:
        // "true" and "false" are the ints 1 and 0; there is no node kind for them, so they are
        // also folded and fused like int literals.
        iNode = AddNode(oSN_INT, iLine);
        m_vNodes[static_cast<std::size_t>(iNode)].m_iInt = m_oTok.m_uKind == oSTOK_TRUE ? 1 : 0;
        Advance();
        return iNode;
    case oSTOK_STRING:
    {
        oCScriptString* pText = Intern(m_oTok.m_sText);
        iNode = AddNode(oSN_STRING, iLine);
        m_vNodes[static_cast<std::size_t>(iNode)].m_pName = pText;
        Advance();
        return iNode;
    }
    case oSTOK_NULL: Advance(); return AddNode(oSN_NULL, iLine);
    case oSTOK_THIS: Advance(); return AddNode(oSN_THIS, iLine);
    case oSTOK_NAME:
    {
        oCScriptString* pName = Intern(m_oTok.m_sText);
        iNode = AddNode(oSN_NAME, iLine);
        m_vNodes[static_cast<std::size_t>(iNode)].m_pName = pName;
        Advance();
        return iNode;
    }
    case oSTOK_LPAREN:
    {
        // Parentheses leave no node of their own: (a + b) + c makes the same tree as a + b + c,
        // and -(5) is folded to one constant.
        oSNestGuard oGuard(*this);
        Advance();
        iNode = ParseExpression();
        Expect(oSTOK_RPAREN, "')'");
        return iNode;
    }
    case oSTOK_FUNCTION: Advance(); return ParseFunctionLiteral(iLine);
    case oSTOK_LBRACE: Advance(); return ParseTableLiteral(iLine);
    case oSTOK_END: Fail(iLine, "unexpected end of source");
    default: Fail(iLine, "expected an expression");
    }
}

// Compiles the whole literal while the expression around it is still being read; the node returned
// holds the function's index in the constants of the enclosing function.
std::int32_t oCScriptCompiler::ParseFunctionLiteral(std::int32_t a_iLine)
{
    oSNestGuard oGuard(*this);
    char aName[64];
    std::snprintf(aName, sizeof(aName), "function at line %d", a_iLine);
    BeginFunction(aName, a_iLine);
    Expect(oSTOK_LPAREN, "'('");
    if (m_oTok.m_uKind != oSTOK_RPAREN)
    {
        for (;;)
        {
            if (m_oTok.m_uKind != oSTOK_NAME)
                Fail(m_oTok.m_iLine, "expected a parameter name");
            oCScriptString* pName = Intern(m_oTok.m_sText);
            // Tested before LocalOf, which would hand back the existing slot for a second
            // parameter of the same name while m_uParams still counted it.
            if (m_vFuncs.back().m_oLocals.count(pName))
                Fail(m_oTok.m_iLine, "parameter '%s' given twice", m_oTok.m_sText.c_str());
            // Parameters are declared before anything in the body, so they take the function's
            // first slots in the order written.
            LocalOf(pName, true);
            ++m_vFuncs.back().m_pFunction->m_uParams;
            Advance();
            if (!Accept(oSTOK_COMMA))
                break;
        }
    }
    Expect(oSTOK_RPAREN, "')'");
    Expect(oSTOK_LBRACE, "'{'");
    ParseBlockBody();
    oCScriptFunction* pFn = EndFunction(m_oTok.m_iLine);
    // EndFunction has popped the literal, so the constant goes to the enclosing function, the same
    // one whose code will load it.
    const std::uint32_t uConstant = AddConstantFunction(pFn);
    const std::int32_t iNode = AddNode(oSN_FUNCTION, a_iLine);
    m_vNodes[static_cast<std::size_t>(iNode)].m_iInt = static_cast<std::int32_t>(uConstant);
    return iNode;
}

// The '{' is already read. Keys and values are stored in pairs, so the value of pair i is at 2 * i
// + 1, also for entries without a key.
std::int32_t oCScriptCompiler::ParseTableLiteral(std::int32_t a_iLine)
{
    oSNestGuard oGuard(*this);
    std::vector<std::int32_t> vItems;
    while (m_oTok.m_uKind != oSTOK_RBRACE)
    {
        // Assignment is not part of an expression, so a name followed by '=' can only be a key
        // here.
        if (m_oTok.m_uKind == oSTOK_NAME && m_oNext.m_uKind == oSTOK_ASSIGN)
        {
            const std::int32_t iKey = AddNode(oSN_STRING, m_oTok.m_iLine);
            m_vNodes[static_cast<std::size_t>(iKey)].m_pName = Intern(m_oTok.m_sText);
            Advance();
            Advance();
            vItems.push_back(iKey);
        }
        else
            vItems.push_back(-1);
        vItems.push_back(ParseExpression());
        // Either separator will do, and one may stand before the '}', as the loop's test then ends
        // the list.
        if (!Accept(oSTOK_COMMA) && !Accept(oSTOK_SEMI))
            break;
    }
    Expect(oSTOK_RBRACE, "'}'");
    const std::int32_t iNode = AddNode(oSN_TABLE, a_iLine);
    oSNode& rNode = m_vNodes[static_cast<std::size_t>(iNode)];
    // Taken after all items were parsed, since tables and calls inside them have put their own
    // lists into m_vLists by then.
    rNode.m_uList = static_cast<std::uint32_t>(m_vLists.size());
    rNode.m_uCount = static_cast<std::uint32_t>(vItems.size() / 2);
    m_vLists.insert(m_vLists.end(), vItems.begin(), vItems.end());
    AddListDepth(iNode);
    return iNode;
}

// Compiles the condition and one jump that takes its value off the stack. The jump's target is
// left open: its index goes into a_rJumps, and the caller must patch it.
void oCScriptCompiler::CompileCondition(std::int32_t a_iNode, bool a_bJumpWhen, std::vector<std::uint32_t>& a_rJumps)
{
    const oSNode oNode = m_vNodes[static_cast<std::size_t>(a_iNode)];
    CompileExpression(a_iNode);
    a_rJumps.push_back(Emit(a_bJumpWhen ? oSOP_JUMP_TRUE : oSOP_JUMP_FALSE, 0, -1, oNode.m_iLine));
}

// Puts `this`, the function and the arguments on the stack in this order. a.f(1) and a:f(1) come
// out alike, since a dotted callee is handled here and not by CompileExpression.
void oCScriptCompiler::CompileCall(const oSNode& a_rNode)
{
    // `this` and the function: a member's call binds its object, any other
    // call passes on the caller's `this`.
    if (a_rNode.m_uKind == oSN_METHOD)
    {
        CompileExpression(a_rNode.m_iA);
        // Leaves the object below the fetched function, so the object is evaluated once and serves
        // as `this`.
        Emit(oSOP_GET_DOT_KEEP, StringConstant(a_rNode.m_pName), 1, a_rNode.m_iLine);
    }
    else
    {
        const oSNode oCallee = m_vNodes[static_cast<std::size_t>(a_rNode.m_iA)];
        if (oCallee.m_uKind == oSN_DOT)
        {
            CompileExpression(oCallee.m_iA);
            Emit(oSOP_GET_DOT_KEEP, StringConstant(oCallee.m_pName), 1, oCallee.m_iLine);
        }
        else
        {
            Emit(oSOP_PUSH_THIS, 0, 1, a_rNode.m_iLine);
            CompileExpression(a_rNode.m_iA);
        }
    }
    for (std::uint32_t i = 0; i < a_rNode.m_uCount; ++i)
        CompileExpression(m_vLists[a_rNode.m_uList + i]);
    // Takes `this`, the function and the arguments and leaves one result: with 2 arguments 4
    // values become 1, a change of -3.
    Emit(oSOP_CALL, a_rNode.m_uCount, -static_cast<int>(a_rNode.m_uCount) - 1, a_rNode.m_iLine);
}

// The kinds that CompileChain walks down and AddNode counts as flat. The two must agree, or the
// depth limit would no longer match the real recursion.
bool oCScriptCompiler::IsChainKind(std::uint8_t a_uKind)
{
    return a_uKind == oSN_BINARY || a_uKind == oSN_AND || a_uKind == oSN_OR;
}

// An operator and the operators down its left operand, one loop: the
// leftmost operand first, then each operator's right side and instruction
// from the bottom up (the code a recursion on the left operand would make).
void oCScriptCompiler::CompileChain(std::int32_t a_iNode)
{
    // For a + b + c the list holds the outer '+' and then the inner one, and iNode ends at a.
    // Going through the list backwards gives a, b, add, c, add.
    std::vector<std::int32_t> vChain;
    std::int32_t iNode = a_iNode;
    while (IsChainKind(m_vNodes[static_cast<std::size_t>(iNode)].m_uKind))
    {
        vChain.push_back(iNode);
        iNode = m_vNodes[static_cast<std::size_t>(iNode)].m_iA;
    }
    CompileExpression(iNode);
    for (std::size_t i = vChain.size(); i-- > 0;)
        CompileChainLink(vChain[i]);
}

// One operator of a chain whose left operand's value is on the stack.
void oCScriptCompiler::CompileChainLink(std::int32_t a_iNode)
{
    // Leaves one value in place of the left operand's, so the next link finds its own left side on
    // the stack.
    const oSNode oNode = m_vNodes[static_cast<std::size_t>(a_iNode)];
    const std::int32_t iLine = oNode.m_iLine;
    if (oNode.m_uKind == oSN_BINARY)
    {
        // An int constant on the right rides in the instruction.
        const oSNode& rRight = m_vNodes[static_cast<std::size_t>(oNode.m_iB)];
        // Operators not listed, such as '*', have no such form and stay oSOP_COUNT, which sends
        // them down the general way.
        std::uint8_t uConstantOp = oSOP_COUNT;
        switch (oNode.m_uOp)
        {
        case oSOP_ADD: uConstantOp = oSOP_ADD_K; break;
        case oSOP_SUB: uConstantOp = oSOP_SUB_K; break;
        case oSOP_LT: uConstantOp = oSOP_LT_K; break;
        case oSOP_GT: uConstantOp = oSOP_GT_K; break;
        case oSOP_LTE: uConstantOp = oSOP_LTE_K; break;
        case oSOP_GTE: uConstantOp = oSOP_GTE_K; break;
        case oSOP_EQ: uConstantOp = oSOP_EQ_K; break;
        case oSOP_NEQ: uConstantOp = oSOP_NEQ_K; break;
        default: break;
        }
        if (rRight.m_uKind == oSN_INT && uConstantOp != oSOP_COUNT)
        {
            const std::uint32_t uConstant = static_cast<std::uint32_t>(rRight.m_iInt);
            // x < 10 becomes one instruction and the word 10. The result replaces the left value,
            // so the depth does not change. A constant on the left, as in 10 > x, is compiled the
            // general way.
            Emit(uConstantOp, 0, 0, iLine);
            EmitWord(uConstant);
            return;
        }
        CompileExpression(oNode.m_iB);
        Emit(oNode.m_uOp, 0, -1, iLine);
        return;
    }
    // a && b: 1 when both are true, else 0; b is not evaluated when a decides.
    const bool bAnd = oNode.m_uKind == oSN_AND;
    // For a && b: a, jump if false to F; b, jump if false to F; push 1, jump to the end; F: push
    // 0. For a || b the jumps test for true and the two results are swapped.
    const std::uint32_t uFirst = Emit(bAnd ? oSOP_JUMP_FALSE : oSOP_JUMP_TRUE, 0, -1, iLine);
    CompileExpression(oNode.m_iB);
    const std::uint32_t uSecond = Emit(bAnd ? oSOP_JUMP_FALSE : oSOP_JUMP_TRUE, 0, -1, iLine);
    Emit(oSOP_PUSH_INT, 0, 1, iLine);
    EmitWord(bAnd ? 1u : 0u);
    // The jump itself takes nothing off. The -1 corrects the count: the two pushes lie on
    // different paths, and just one of them runs, so the whole operator must add one value and not
    // two.
    const std::uint32_t uEnd = Emit(oSOP_JUMP, 0, -1, iLine);
    Patch(uFirst, Here());
    Patch(uSecond, Here());
    Emit(oSOP_PUSH_INT, 0, 1, iLine);
    EmitWord(bAnd ? 0u : 1u);
    Patch(uEnd, Here());
}

// Leaves exactly one more value on the stack, whatever the kind of node; the stack changes passed
// by the callers rest on this. Names are resolved here and not while parsing, so the declarations
// compiled so far decide between local and global.
void oCScriptCompiler::CompileExpression(std::int32_t a_iNode)
{
    // Copied: compiling children may not grow the pool, but a copy is cheap
    // and keeps this frame independent of it.
    const oSNode oNode = m_vNodes[static_cast<std::size_t>(a_iNode)];
    const std::int32_t iLine = oNode.m_iLine;
    switch (oNode.m_uKind)
    {
    case oSN_INT:
        Emit(oSOP_PUSH_INT, 0, 1, iLine);
        EmitWord(static_cast<std::uint32_t>(oNode.m_iInt));
        break;
    case oSN_FLOAT:
    {
        std::uint32_t uBits;
        // Copies the bits unchanged, since a code word holds 32 bits of any meaning.
        std::memcpy(&uBits, &oNode.m_fFloat, sizeof(uBits));
        Emit(oSOP_PUSH_FLOAT, 0, 1, iLine);
        EmitWord(uBits);
        break;
    }
    case oSN_STRING: Emit(oSOP_PUSH_CONST, StringConstant(oNode.m_pName), 1, iLine); break;
    case oSN_NULL: Emit(oSOP_PUSH_NULL, 0, 1, iLine); break;
    case oSN_THIS: Emit(oSOP_PUSH_THIS, 0, 1, iLine); break;
    case oSN_NAME:
    {
        // Asked without declaring: reading an unknown name makes a global access and does not
        // create a local.
        const std::uint32_t uLocal = LocalOf(oNode.m_pName, false);
        if (uLocal != oSCRIPT_NO_LOCAL)
            Emit(oSOP_GET_LOCAL, uLocal, 1, iLine);
        else
            Emit(oSOP_GET_GLOBAL, StringConstant(oNode.m_pName), 1, iLine);
        break;
    }
    case oSN_FUNCTION: Emit(oSOP_PUSH_CONST, static_cast<std::uint32_t>(oNode.m_iInt), 1, iLine); break;
    case oSN_TABLE:
    {
        Emit(oSOP_NEW_TABLE, 0, 1, iLine);
        // Counts the entries without a key alone: { 5, x = 1, 6 } stores 5 at 0 and 6 at 1.
        std::int32_t iPosition = 0;
        for (std::uint32_t i = 0; i < oNode.m_uCount; ++i)
        {
            const std::int32_t iKey = m_vLists[oNode.m_uList + 2 * i];
            const std::int32_t iValue = m_vLists[oNode.m_uList + 2 * i + 1];
            // Each store uses up a copy of the table, so the table itself remains as the value of
            // the expression. Both ways come out even: +1 +1 -2 with a key, +1 +1 +1 -3 without.
            Emit(oSOP_DUP, 0, 1, iLine);
            if (iKey >= 0)
            {
                CompileExpression(iValue);
                Emit(oSOP_SET_DOT, StringConstant(m_vNodes[static_cast<std::size_t>(iKey)].m_pName), -2, iLine);
            }
            else
            {
                Emit(oSOP_PUSH_INT, 0, 1, iLine);
                EmitWord(static_cast<std::uint32_t>(iPosition++));
                CompileExpression(iValue);
                Emit(oSOP_SET_IND, 0, -3, iLine);
            }
        }
        break;
    }
    case oSN_UNARY:
        CompileExpression(oNode.m_iA);
        Emit(oNode.m_uOp, 0, 0, iLine);
        break;
    case oSN_BINARY:
    case oSN_AND:
    case oSN_OR: CompileChain(a_iNode); break;
    case oSN_DOT:
        CompileExpression(oNode.m_iA);
        Emit(oSOP_GET_DOT, StringConstant(oNode.m_pName), 0, iLine);
        break;
    case oSN_INDEX:
        CompileExpression(oNode.m_iA);
        CompileExpression(oNode.m_iB);
        Emit(oSOP_GET_IND, 0, -1, iLine);
        break;
    case oSN_CALL:
    case oSN_METHOD: CompileCall(oNode); break;
    default: Fail(iLine, "internal: unknown expression");
    }
}

// Compiles plain and compound assignment to a name, a member or an index, and leaves the stack as
// it was. a_uCompoundOp is oSOP_COUNT for a plain one, else the instruction that joins the old and
// the new value.
void oCScriptCompiler::CompileAssign(std::int32_t a_iTarget, std::uint8_t a_uCompoundOp, std::int32_t a_iValue,
                                     std::int32_t a_iLine)
{
    const oSNode oTarget = m_vNodes[static_cast<std::size_t>(a_iTarget)];
    const bool bCompound = a_uCompoundOp != oSOP_COUNT;
    switch (oTarget.m_uKind)
    {
    case oSN_NAME:
    {
        oSFuncState& rFs = m_vFuncs.back();
        // Names declared global are handled first. Any other name is a local already or becomes
        // one through this assignment.
        const bool bGlobal = rFs.m_oGlobals.count(oTarget.m_pName) != 0;
        if (bGlobal)
        {
            const std::uint32_t uKey = StringConstant(oTarget.m_pName);
            if (bCompound)
                Emit(oSOP_GET_GLOBAL, uKey, 1, a_iLine);
            CompileExpression(a_iValue);
            if (bCompound)
                Emit(a_uCompoundOp, 0, -1, a_iLine);
            Emit(oSOP_SET_GLOBAL, uKey, -1, a_iLine);
            return;
        }
        // x += k, x -= k and x = x + k on an int local are one instruction.
        const std::uint32_t uExisting = LocalOf(oTarget.m_pName, false);
        if (uExisting != oSCRIPT_NO_LOCAL)
        {
            // The shorter form needs an existing slot. x -= 5 adds -5; the smallest int is left
            // out because its negation does not fit, and it goes the general way.
            const oSNode& rValue = m_vNodes[static_cast<std::size_t>(a_iValue)];
            std::int32_t iStep = 0;
            bool bStep = false;
            if (rValue.m_uKind == oSN_INT && a_uCompoundOp == oSOP_ADD)
                bStep = true, iStep = rValue.m_iInt;
            else if (rValue.m_uKind == oSN_INT && a_uCompoundOp == oSOP_SUB && rValue.m_iInt != (-2147483647 - 1))
                bStep = true, iStep = -rValue.m_iInt;
            else if (!bCompound && rValue.m_uKind == oSN_BINARY && rValue.m_uOp == oSOP_ADD)
            {
                // Matches x = x + k alone: the left operand must be the target itself, by its
                // interned name, and the right one an int literal. x = k + x and x = x + 1 + 2 go
                // the general way.
                const oSNode& rLeft = m_vNodes[static_cast<std::size_t>(rValue.m_iA)];
                const oSNode& rRight = m_vNodes[static_cast<std::size_t>(rValue.m_iB)];
                if (rLeft.m_uKind == oSN_NAME && rLeft.m_pName == oTarget.m_pName && rRight.m_uKind == oSN_INT)
                    bStep = true, iStep = rRight.m_iInt;
            }
            if (bStep)
            {
                Emit(oSOP_ADD_LOCAL_K, uExisting, 0, a_iLine);
                EmitWord(static_cast<std::uint32_t>(iStep));
                return;
            }
        }
        // A name assigned and not declared global becomes a local from here
        // on; a compound assignment reads what the name meant before.
        if (bCompound)
            CompileExpression(a_iTarget);
        CompileExpression(a_iValue);
        if (bCompound)
            Emit(a_uCompoundOp, 0, -1, a_iLine);
        // The name is declared after its value was compiled, so the first x = x * 2 in a function
        // reads the global x and stores into the new local.
        Emit(oSOP_SET_LOCAL, LocalOf(oTarget.m_pName, true), -1, a_iLine);
        return;
    }
    case oSN_DOT:
    {
        // The object is evaluated once, also for a compound assignment, which reads the old value
        // through a copy. For o.n += v the stack is: o; o o; o old; o old v; o new; empty.
        const std::uint32_t uKey = StringConstant(oTarget.m_pName);
        CompileExpression(oTarget.m_iA);
        if (bCompound)
        {
            Emit(oSOP_DUP, 0, 1, a_iLine);
            Emit(oSOP_GET_DOT, uKey, 0, a_iLine);
        }
        CompileExpression(a_iValue);
        if (bCompound)
            Emit(a_uCompoundOp, 0, -1, a_iLine);
        Emit(oSOP_SET_DOT, uKey, -2, a_iLine);
        return;
    }
    case oSN_INDEX:
        CompileExpression(oTarget.m_iA);
        CompileExpression(oTarget.m_iB);
        if (bCompound)
        {
            // Copies object and index together, so neither is evaluated twice; the read turns the
            // copies into the old value, and the store takes object, index and new value.
            Emit(oSOP_DUP2, 0, 2, a_iLine);
            Emit(oSOP_GET_IND, 0, -1, a_iLine);
        }
        CompileExpression(a_iValue);
        if (bCompound)
            Emit(a_uCompoundOp, 0, -1, a_iLine);
        Emit(oSOP_SET_IND, 0, -3, a_iLine);
        return;
    // Calls, literals and operators end here, as do "this" and "null", which are not names to the
    // lexer.
    default: Fail(a_iLine, "cannot assign to this expression");
    }
}
