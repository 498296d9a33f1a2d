#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class oCScriptVm;
class oCScriptFunction;
class oCScriptString;

// Compiles one source text into the machine's functions (internal: callers
// use oCScriptVm::Compile or Execute). One pass: statements are emitted as
// they are read; each statement's expressions are read into a small tree
// first, so an assignment knows its target before its code is written.
// Recursion is bounded by the machine's nesting limit, both while reading
// (brackets, blocks, statements) and over an expression's tree (its depth is
// counted as it is built), so no source can exhaust the C stack.
// The first error stops the compile: the compile answers null after logging
// "<file>(<line>): error: <message>".
class oCScriptCompiler
{
public:
    oCScriptCompiler(oCScriptVm& a_rVm, std::string_view a_sSource, const char* a_pFile);
    oCScriptFunction* Compile();

private:
    enum oETok : std::uint8_t;
    enum oENode : std::uint8_t;
    struct oSToken
    {
        std::uint8_t m_uKind = 0;
        std::int32_t m_iLine = 1;
        std::int32_t m_iInt = 0;
        float m_fFloat = 0.0f;
        std::string m_sText;
    };
    struct oSNode
    {
        std::uint8_t m_uKind;
        std::uint8_t m_uOp;
        std::int32_t m_iLine;
        std::int32_t m_iA;
        std::int32_t m_iB;
        std::int32_t m_iInt;
        float m_fFloat;
        std::uint32_t m_uList;  // first index in the list pool
        std::uint32_t m_uCount; // entries in the list pool
        std::uint32_t m_uDepth;
        oCScriptString* m_pName;
    };
    struct oSLoop
    {
        std::vector<std::uint32_t> m_vBreaks;
        std::vector<std::uint32_t> m_vContinues;
    };
    struct oSFuncState
    {
        oCScriptFunction* m_pFunction = nullptr;
        std::unordered_map<oCScriptString*, std::uint32_t> m_oLocals;
        std::unordered_set<oCScriptString*> m_oGlobals;
        std::unordered_map<oCScriptString*, std::uint32_t> m_oStringConstants;
        std::uint32_t m_uDepth = 0;
        std::uint32_t m_uMaxDepth = 0;
        std::vector<oSLoop> m_vLoops;
    };
    struct oSNestGuard
    {
        explicit oSNestGuard(oCScriptCompiler& a_rCompiler);
        ~oSNestGuard() { --m_rCompiler.m_uNest; }
        oCScriptCompiler& m_rCompiler;
    };
    struct oSError
    {
    };
    // A simple statement read but not yet compiled: an expression, or an
    // assignment (m_uOp oSOP_COUNT for '=', else the compound operator).
    struct oSSimple
    {
        std::int32_t m_iTarget = -1;
        std::int32_t m_iValue = -1; // -1: an expression statement
        std::uint8_t m_uOp = 0;
        std::int32_t m_iLine = 0;
    };

    [[noreturn]] void Fail(std::int32_t a_iLine, const char* a_pFormat, ...) __attribute__((format(printf, 3, 4)));

    // Lexer.
    void Advance();
    void LexToken(oSToken& a_rToken);
    void LexNumber(oSToken& a_rToken);
    void LexString(oSToken& a_rToken, char a_cQuote);
    bool Accept(std::uint8_t a_uKind);
    void Expect(std::uint8_t a_uKind, const char* a_pWhat);

    // Code.
    std::uint32_t Emit(std::uint8_t a_uOp, std::uint32_t a_uOperand, int a_iStackDelta, std::int32_t a_iLine);
    void EmitWord(std::uint32_t a_uWord);
    std::uint32_t Here() const;
    void Patch(std::uint32_t a_uAt, std::uint32_t a_uTarget);
    std::uint32_t StringConstant(oCScriptString* a_pString);
    std::uint32_t AddConstantFunction(oCScriptFunction* a_pFunction);
    std::uint32_t NewLocal();
    std::uint32_t LocalOf(oCScriptString* a_pName, bool a_bDeclare);
    oCScriptString* Intern(const std::string& a_rsText);

    // Statements.
    void BeginFunction(const std::string& a_rsName, std::int32_t a_iLine);
    oCScriptFunction* EndFunction(std::int32_t a_iLine);
    void ParseStatement();
    void ParseBlockBody();
    void ParseSimpleStatement();
    oSSimple ParseSimple();
    void CompileSimple(const oSSimple& a_rSimple);
    void ParseDeclaration(bool a_bGlobal);
    void ParseIf();
    void ParseWhile();
    void ParseDoWhile();
    void ParseFor();
    void ParseForeach();
    void BeginLoop();
    void EndLoop(std::uint32_t a_uContinueTarget, std::uint32_t a_uBreakTarget);

    // Expressions (trees in m_vNodes, truncated after each statement).
    std::int32_t AddNode(std::uint8_t a_uKind, std::int32_t a_iLine, std::int32_t a_iA = -1, std::int32_t a_iB = -1);
    void AddListDepth(std::int32_t a_iNode);
    std::int32_t ParseExpression();
    std::int32_t ParseBinary(int a_iLevel);
    std::int32_t ParseUnary();
    std::int32_t ParsePostfix();
    std::int32_t ParsePrimary();
    std::int32_t ParseFunctionLiteral(std::int32_t a_iLine);
    std::int32_t ParseTableLiteral(std::int32_t a_iLine);
    std::uint32_t ParseArguments(std::uint32_t& a_rCount);
    void CompileExpression(std::int32_t a_iNode);
    // Kinds compiled by CompileChain: a left operand of one of them is
    // compiled in the same frame.
    static bool IsChainKind(std::uint8_t a_uKind);
    void CompileChain(std::int32_t a_iNode);
    void CompileChainLink(std::int32_t a_iNode);
    void CompileCall(const oSNode& a_rNode);
    void CompileAssign(std::int32_t a_iTarget, std::uint8_t a_uCompoundOp, std::int32_t a_iValue, std::int32_t a_iLine);
    void CompileCondition(std::int32_t a_iNode, bool a_bJumpWhen, std::vector<std::uint32_t>& a_rJumps);

    oCScriptVm& m_rVm;
    std::string_view m_sSource;
    std::size_t m_uPos = 0;
    std::int32_t m_iLine = 1;
    std::string m_sFile;
    oCScriptString* m_pFileString = nullptr;
    oSToken m_oTok;
    oSToken m_oNext;
    std::uint32_t m_uNest = 0;
    std::uint32_t m_uNestLimit;
    std::vector<oSNode> m_vNodes;
    std::vector<std::int32_t> m_vLists;
    std::deque<oSFuncState> m_vFuncs; // deque: a nested function keeps the outer ones in place
    oCScriptString* m_pThisName = nullptr;
    // Texts met in this source, one object each (long texts too, which the
    // machine does not keep once).
    std::unordered_map<std::string, oCScriptString*> m_oInterned;
};
