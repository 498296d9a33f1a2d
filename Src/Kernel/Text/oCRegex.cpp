/*
 * Compiles a small regular expression syntax into an array of linked nodes and runs it over text
 * with a recursive matcher. oRegexCompile drives a recursive descent parser that appends nodes to
 * the oSRegex, and the match and search functions then walk those nodes from m_iFirst. An oSRegex
 * holds both the compiled pattern and the working state of the current call (text range, captures,
 * step budget, depth), so one object serves one call at a time and each new attempt overwrites the
 * last captures. A call that runs out of budget or depth sets m_bAborted, which makes every node
 * fail from then on until StartCall clears it.
 */
#include "Kernel/Text/oCRegex.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

namespace
{
// Node types; values below 256 are literal characters.
enum : int32_t
{
    kRepeat = 256,
    kAlternation,
    kCapture,
    kGroup,
    kAny,
    kClass,
    kNegatedClass,
    kClassEscape,
    kRange,
    kEnd,
    kStart,
    kWordBoundary,
};

constexpr int32_t kNoNode = -1;
constexpr uint32_t kNoMaximum = 0xFFFF;
// Work budget of one match or search, in node visits: a base, plus a share
// that grows with the text's length times the pattern's size, so that every
// pattern whose work is linear in the text (no repetition nested in another,
// no search with an open-ended repetition) finishes on any text, while a
// hostile pattern gives up ("too complex") instead of running for hours.
constexpr int64_t kStepBudget = 2000000;
constexpr int64_t kStepsPerCharAndNode = 8;
constexpr int64_t kMaxStepBudget = int64_t(1) << 32;
// Limits on recursion: group nesting in the pattern and matcher depth.
constexpr int32_t kMaxNesting = 200;
constexpr int32_t kMaxMatchDepth = 4000;

// Nodes refer to each other by index, not by pointer, because the array may move while the
// compiler appends to it.
struct oSRegexNode
{
    int32_t m_iType;
    // Depends on the type: the first node of the operand chain, the first member of a class, the
    // low end of a range, or the letter of an escape.
    int32_t m_iLeft;
    // Depends on the type: the remaining alternatives, the number of a capture, the high end of a
    // range, or the packed limits of a repetition.
    int32_t m_iRight;
    // The next node of the same sequence, or the next member of the same class; kNoNode ends the
    // chain.
    int32_t m_iNext;
};
} // namespace

struct oSRegex
{
    std::vector<oSRegexNode> m_aNodes;
    // Stays kNoNode for an empty pattern, which matches without consuming anything.
    int32_t m_iFirst = kNoNode;
    // Starts at one because entry 0 of m_aSubs is the whole match; the groups count from 1.
    int32_t m_iSubCount = 1;
    std::vector<oSRegexCapture> m_aSubs;
    const char* m_pcTextBegin = nullptr;
    const char* m_pcTextEnd = nullptr;
    // Number of the next capture whose begin is still to be recorded in this attempt.
    int32_t m_iCurrentSub = 0;
    int64_t m_iStepsLeft = 0;
    int32_t m_iDepth = 0;
    bool m_bAborted = false;
};

namespace
{
// ---------------------------------------------------------------- compiler

struct oSRegexCompiler
{
    oSRegex* m_pRegex;
    const char* m_pcPos;
    const char* m_pcError = nullptr;
    int32_t m_iNesting = 0;

    // Returns the index of the new node. A reference to a node held across this call may dangle,
    // so callers keep indices and look the node up again.
    int32_t AddNode(int32_t a_iType, int32_t a_iLeft = 0, int32_t a_iRight = 0)
    {
        std::vector<oSRegexNode>& aNodes = m_pRegex->m_aNodes;
        if (aNodes.size() == aNodes.capacity())
            aNodes.reserve(aNodes.capacity() * 2);
        aNodes.push_back({a_iType, a_iLeft, a_iRight, kNoNode});
        return int32_t(aNodes.size() - 1);
    }

    // Keeps the first error, so an outer parse step cannot replace the more exact message of an
    // inner one. Returning false lets callers fail and report in one statement.
    bool Fail(const char* a_pcError)
    {
        if (!m_pcError)
            m_pcError = a_pcError;
        return false;
    }

    // The zero test is needed because strchr also finds the terminator of its string. The letters
    // b and B are left out; ParseAtom handles them itself.
    static bool IsClassEscapeLetter(char a_c) { return a_c != 0 && std::strchr("acdpswxluACDPSWX", a_c) != nullptr; }

    // A character without a special meaning stands for itself, so \. is a plain dot. The result
    // goes through unsigned char and stays within 0 to 255, below the node types.
    static int32_t SimpleEscape(char a_c)
    {
        switch (a_c)
        {
        case 'f': return '\f';
        case 'n': return '\n';
        case 'r': return '\r';
        case 't': return '\t';
        case 'v': return '\v';
        default: return static_cast<unsigned char>(a_c);
        }
    }

    // Parses a decimal number; the quantifier range is 16 bits with 0xFFFF
    // reserved for "no maximum".
    bool ParseNumber(uint32_t& a_uOut)
    {
        if (!std::isdigit(static_cast<unsigned char>(*m_pcPos)))
            return Fail("number expected");
        uint64_t uValue = 0;
        int32_t iDigits = 0;
        while (std::isdigit(static_cast<unsigned char>(*m_pcPos)))
        {
            // Stopping at the tenth digit keeps the value far from overflow; leading zeros count
            // as digits too.
            if (++iDigits >= 10)
                return Fail("overflow in numeric constant");
            uValue = uValue * 10 + uint64_t(*m_pcPos - '0');
            ++m_pcPos;
        }
        if (uValue >= kNoMaximum)
            return Fail("overflow in numeric constant");
        a_uOut = uint32_t(uValue);
        return true;
    }

    // One class member: a single character (escapes allowed) or a class escape.
    // Sets a_bIsClassEscape for the latter.
    bool ParseClassChar(int32_t& a_iChar, bool& a_bIsClassEscape)
    {
        a_bIsClassEscape = false;
        unsigned char c = static_cast<unsigned char>(*m_pcPos);
        if (c == 0)
            return Fail("expected paren");
        if (c == '\\')
        {
            ++m_pcPos;
            char cEscaped = *m_pcPos;
            if (cEscaped == 0)
                return Fail("letter expected");
            ++m_pcPos;
            if (IsClassEscapeLetter(cEscaped))
            {
                a_bIsClassEscape = true;
                a_iChar = static_cast<unsigned char>(cEscaped);
                return true;
            }
            a_iChar = SimpleEscape(cEscaped);
            return true;
        }
        // Raw bytes that isprint rejects are refused here, but the same byte after a backslash is
        // accepted by the branch above.
        if (!std::isprint(c))
            return Fail("letter expected");
        ++m_pcPos;
        a_iChar = c;
        return true;
    }

    // After the opening bracket.
    bool ParseClass(int32_t& a_iNode)
    {
        bool bNegated = false;
        if (*m_pcPos == '^')
        {
            bNegated = true;
            ++m_pcPos;
        }
        // A closing bracket right after [ or [^ is an error, so a class that should contain one
        // must write it as \].
        if (*m_pcPos == ']')
            return Fail("empty class");
        int32_t iFirst = kNoNode;
        int32_t iLast = kNoNode;
        // The end of the pattern needs no test here: ParseClassChar fails on the terminator, which
        // ends the loop.
        while (*m_pcPos != ']')
        {
            int32_t iChar = 0;
            bool bClassEscape = false;
            if (!ParseClassChar(iChar, bClassEscape))
                return false;
            int32_t iMember;
            // A minus is a range sign only between two members. In [a-] the bracket follows it, so
            // it is read as a plain character on the next pass.
            if (m_pcPos[0] == '-' && m_pcPos[1] != ']' && m_pcPos[1] != 0)
            {
                ++m_pcPos;
                int32_t iLastChar = 0;
                bool bLastClassEscape = false;
                if (bClassEscape)
                    return Fail("cannot use character classes in ranges");
                if (!ParseClassChar(iLastChar, bLastClassEscape))
                    return false;
                if (bLastClassEscape)
                    return Fail("cannot use character classes in ranges");
                // Equal ends are allowed, so [a-a] is a range of one character; [z-a] is refused.
                if (iLastChar < iChar)
                    return Fail("invalid range");
                iMember = AddNode(kRange, iChar, iLastChar);
            }
            else if (bClassEscape)
                iMember = AddNode(kClassEscape, iChar);
            else
                iMember = AddNode(iChar);
            if (iFirst == kNoNode)
                iFirst = iMember;
            else
                m_pRegex->m_aNodes[iLast].m_iNext = iMember;
            iLast = iMember;
        }
        ++m_pcPos; // ]
        a_iNode = AddNode(bNegated ? kNegatedClass : kClass, iFirst);
        return true;
    }

    // Parses one unit of a sequence, without its quantifier, and moves m_pcPos past it. The
    // quantifier characters have no case of their own, so where no atom precedes them they are
    // literals: *a matches the text "*a".
    bool ParseAtom(int32_t& a_iNode)
    {
        unsigned char c = static_cast<unsigned char>(*m_pcPos);
        switch (c)
        {
        case '(':
        {
            ++m_pcPos;
            bool bCapture = true;
            if (*m_pcPos == '?')
            {
                if (m_pcPos[1] != ':')
                    return Fail("expected paren");
                m_pcPos += 2;
                bCapture = false;
            }
            int32_t iSub = 0;
            // The number is taken before the inside is parsed, so groups count by their opening
            // parenthesis: in (a(b))(c), a opens group 1, b is group 2 and c is group 3.
            if (bCapture)
                iSub = m_pRegex->m_iSubCount++;
            // Each nested group adds several parser calls to the stack; the limit bounds that
            // recursion. The counter is not restored on failure, since a failure ends the whole
            // compilation.
            if (++m_iNesting > kMaxNesting)
                return Fail("nesting too deep");
            int32_t iInner = kNoNode;
            if (!ParseAlternation(iInner))
                return false;
            --m_iNesting;
            // ParseAlternation returns successfully at a closing parenthesis or at the end of the
            // pattern, so this test tells the two apart.
            if (*m_pcPos != ')')
                return Fail("expected paren");
            ++m_pcPos;
            a_iNode = bCapture ? AddNode(kCapture, iInner, iSub) : AddNode(kGroup, iInner);
            return true;
        }
        case '.':
            ++m_pcPos;
            a_iNode = AddNode(kAny);
            return true;
        case '$':
            ++m_pcPos;
            a_iNode = AddNode(kEnd);
            return true;
        case '[':
            ++m_pcPos;
            return ParseClass(a_iNode);
        case '\\':
        {
            ++m_pcPos;
            char cEscaped = *m_pcPos;
            if (cEscaped == 0)
                return Fail("letter expected");
            ++m_pcPos;
            // Tested before the general escapes, where b would become a literal. Inside a class \b
            // takes that other path and means the letter b.
            if (cEscaped == 'b' || cEscaped == 'B')
                a_iNode = AddNode(kWordBoundary, cEscaped);
            else if (IsClassEscapeLetter(cEscaped))
                a_iNode = AddNode(kClassEscape, static_cast<unsigned char>(cEscaped));
            else
                a_iNode = AddNode(SimpleEscape(cEscaped));
            return true;
        }
        default:
            if (!std::isprint(c))
                return Fail("letter expected");
            ++m_pcPos;
            a_iNode = AddNode(c);
            return true;
        }
    }

    // Wraps a_iNode in a repetition node when a quantifier follows.
    bool ParseQuantifier(int32_t& a_iNode)
    {
        uint32_t uMin = 0;
        uint32_t uMax = kNoMaximum;
        switch (*m_pcPos)
        {
        case '*': ++m_pcPos; break;
        case '+': ++m_pcPos; uMin = 1; break;
        case '?': ++m_pcPos; uMax = 1; break;
        case '{':
            ++m_pcPos;
            if (!ParseNumber(uMin))
                return false;
            if (*m_pcPos == '}')
                uMax = uMin;
            else if (*m_pcPos == ',')
            {
                ++m_pcPos;
                // With nothing after the comma uMax keeps kNoMaximum, so {2,} means two or more,
                // while {2} sets both limits to 2.
                if (std::isdigit(static_cast<unsigned char>(*m_pcPos)) && !ParseNumber(uMax))
                    return false;
                if (*m_pcPos != '}')
                    return Fail("expected paren");
            }
            else
                return Fail(", or } expected");
            ++m_pcPos;
            break;
        default: return true;
        }
        // Both limits share one field, the minimum in the upper 16 bits: {2,5} is stored as 2 *
        // 65536 + 5 = 131077. MatchRepeat unpacks it through uint32_t, so a large minimum that
        // sets the sign bit still reads back correctly.
        a_iNode = AddNode(kRepeat, a_iNode, int32_t((uMin << 16) | uMax));
        return true;
    }

    // Links the atoms up to the next | or ) or the end through m_iNext. An empty sequence is valid
    // and leaves a_iFirst at kNoNode, so a| matches an a or nothing.
    bool ParseSequence(int32_t& a_iFirst)
    {
        a_iFirst = kNoNode;
        int32_t iLast = kNoNode;
        auto Append = [&](int32_t a_iNode) {
            if (iLast == kNoNode)
                a_iFirst = a_iNode;
            else
                m_pRegex->m_aNodes[iLast].m_iNext = a_iNode;
            iLast = a_iNode;
        };
        // A caret is an anchor only here, at the start of a sequence. Later in the sequence
        // ParseAtom reads it as a literal, so a^b looks for the caret itself.
        if (*m_pcPos == '^')
        {
            ++m_pcPos;
            Append(AddNode(kStart));
        }
        while (*m_pcPos != 0 && *m_pcPos != ')' && *m_pcPos != '|')
        {
            int32_t iNode = kNoNode;
            if (!ParseAtom(iNode) || !ParseQuantifier(iNode))
                return false;
            Append(iNode);
        }
        return true;
    }

    // Alternatives are read in a loop, since a pattern may hold any number of
    // them, and chained from the last: a|b|c is a|(b|c).
    bool ParseAlternation(int32_t& a_iFirst)
    {
        std::vector<int32_t> aAlternatives;
        for (;;)
        {
            int32_t iSequence = kNoNode;
            if (!ParseSequence(iSequence))
                return false;
            aAlternatives.push_back(iSequence);
            if (*m_pcPos != '|')
                break;
            ++m_pcPos;
        }
        // With a single alternative the loop does not run and its sequence is returned as it is,
        // without an alternation node.
        int32_t iNode = aAlternatives.back();
        for (size_t i = aAlternatives.size() - 1; i-- > 0;)
            iNode = AddNode(kAlternation, aAlternatives[i], iNode);
        a_iFirst = iNode;
        return true;
    }
};

// ---------------------------------------------------------------- matcher

bool IsClassEscapeMatch(int32_t a_iLetter, unsigned char a_c)
{
    switch (a_iLetter)
    {
    case 'a': return std::isalpha(a_c) != 0;
    case 'c': return std::iscntrl(a_c) != 0;
    case 'd': return std::isdigit(a_c) != 0;
    case 'p': return std::ispunct(a_c) != 0;
    case 's': return std::isspace(a_c) != 0;
    case 'w': return std::isalnum(a_c) != 0 || a_c == '_';
    case 'x': return std::isxdigit(a_c) != 0;
    case 'l': return std::islower(a_c) != 0;
    case 'u': return std::isupper(a_c) != 0;
    case 'A': case 'C': case 'D': case 'P': case 'S': case 'W': case 'X':
        // A capital letter is the negation of its small form: \D on '7' asks for d, gets true and
        // returns false.
        return !IsClassEscapeMatch(std::tolower(a_iLetter), a_c);
    default: return false;
    }
}

// Walks the nodes without changing them, so references from Node stay valid during a match. The
// rule its methods share is that a_rpcPos moves only on success; alternatives depend on it to
// start again from the same place.
struct oSRegexMatcher
{
    oSRegex& m_rRegex;

    const oSRegexNode& Node(int32_t a_iIndex) const { return m_rRegex.m_aNodes[size_t(a_iIndex)]; }

    // Follows the member list until one member accepts the character; negation is left to the
    // caller.
    bool ClassContains(int32_t a_iMember, unsigned char a_c) const
    {
        for (; a_iMember != kNoNode; a_iMember = Node(a_iMember).m_iNext)
        {
            const oSRegexNode& rMember = Node(a_iMember);
            if (rMember.m_iType == kRange)
            {
                if (a_c >= rMember.m_iLeft && a_c <= rMember.m_iRight)
                    return true;
            }
            else if (rMember.m_iType == kClassEscape)
            {
                if (IsClassEscapeMatch(rMember.m_iLeft, a_c))
                    return true;
            }
            else if (rMember.m_iType == a_c)
                return true;
        }
        return false;
    }

    // Boundaries lie between space and non-space characters, so punctuation counts as part of a
    // word. In "ab cd" they are at offsets 0, 2, 3 and 5, while "a,b" has none beside the comma.
    bool IsWordBoundary(const char* a_pcPos) const
    {
        const char* pcBegin = m_rRegex.m_pcTextBegin;
        const char* pcEnd = m_rRegex.m_pcTextEnd;
        // Must come first: in an empty text neither the character at the position nor the one
        // before it may be read.
        if (pcBegin == pcEnd)
            return false;
        auto IsSpace = [](const char* a_pc) { return std::isspace(static_cast<unsigned char>(*a_pc)) != 0; };
        if (a_pcPos == pcBegin)
            return !IsSpace(a_pcPos);
        if (a_pcPos == pcEnd)
            return !IsSpace(a_pcPos - 1);
        return IsSpace(a_pcPos - 1) != IsSpace(a_pcPos);
    }

    // Runs a chain of nodes; a_rpcPos advances on success.
    bool MatchChain(int32_t a_iNode, const char*& a_rpcPos)
    {
        const char* pcPos = a_rpcPos;
        for (; a_iNode != kNoNode; a_iNode = Node(a_iNode).m_iNext)
        {
            if (!MatchNode(a_iNode, pcPos))
                return false;
        }
        a_rpcPos = pcPos;
        return true;
    }

    // Repeats the operand as often as it can, but stops once the node after it would match. The
    // count is final when this returns; nothing comes back to try a shorter or longer one. For .*b
    // on "xxbyb" the loop stops at offset 2, and the match ends behind the first b.
    bool MatchRepeat(const oSRegexNode& a_rNode, const char*& a_rpcPos)
    {
        const uint32_t uMin = uint32_t(a_rNode.m_iRight) >> 16;
        const uint32_t uMax = uint32_t(a_rNode.m_iRight) & 0xFFFF;
        // Looks only within the same chain. A repetition that ends a group has no follower here
        // and runs as far as it can.
        const int32_t iFollower = a_rNode.m_iNext;
        bool bTestFollower = iFollower != kNoNode;
        if (bTestFollower)
        {
            const oSRegexNode& rFollower = Node(iFollower);
            // A follower that may repeat zero times succeeds anywhere. Probing it would stop a*b*
            // after the first a of "aab", so the probe is switched off.
            if (rFollower.m_iType == kRepeat && (uint32_t(rFollower.m_iRight) >> 16) == 0)
                bTestFollower = false;
        }
        const char* pcPos = a_rpcPos;
        uint32_t uCount = 0;
        while (uMax == kNoMaximum || uCount < uMax)
        {
            // At the end of the text the operand is still tried while the minimum is unmet,
            // because one that consumes nothing, such as an empty group, can still match there.
            if (pcPos == m_rRegex.m_pcTextEnd && uCount >= uMin)
                break;
            const char* pcNext = pcPos;
            if (!MatchNode(a_rNode.m_iLeft, pcNext))
                break;
            ++uCount;
            if (pcNext == pcPos)
            {
                // An operand that consumed nothing would match the same way
                // every further time: the minimum is met without looping on.
                if (uCount < uMin)
                    uCount = uMin;
                break;
            }
            pcPos = pcNext;
            // Probing before the minimum is reached could end the loop too early and fail the
            // repetition. The probe works on a copy of the position, since the follower is matched
            // for real by the chain afterwards.
            if (bTestFollower && uCount >= uMin)
            {
                const char* pcProbe = pcPos;
                if (MatchNode(iFollower, pcProbe))
                    break;
                if (m_rRegex.m_bAborted)
                    return false;
            }
            if (pcPos == m_rRegex.m_pcTextEnd)
                break;
        }
        // A failed operand also ends the loop when the budget ran out. Without this test the abort
        // would pass for a normal end after fewer repetitions.
        if (m_rRegex.m_bAborted)
            return false;
        if (uCount < uMin || (uMax != kNoMaximum && uCount > uMax))
            return false;
        a_rpcPos = pcPos;
        return true;
    }

    bool MatchNode(int32_t a_iNode, const char*& a_rpcPos)
    {
        if (m_rRegex.m_bAborted)
            return false;
        // Every visit costs one step, including failed ones and follower probes. The flag set here
        // tells running out apart from a plain mismatch.
        if (--m_rRegex.m_iStepsLeft < 0 || m_rRegex.m_iDepth >= kMaxMatchDepth)
        {
            m_rRegex.m_bAborted = true;
            return false;
        }
        // Restores the depth on each of the many returns below.
        struct oSDepth
        {
            int32_t& m_riDepth;
            explicit oSDepth(int32_t& a_riDepth) : m_riDepth(a_riDepth) { ++m_riDepth; }
            ~oSDepth() { --m_riDepth; }
        } oDepth(m_rRegex.m_iDepth);

        const oSRegexNode& rNode = Node(a_iNode);
        const char* pcPos = a_rpcPos;
        // The range need not end with a zero byte, so each case that reads a character tests this
        // first.
        const bool bAtEnd = pcPos >= m_rRegex.m_pcTextEnd;
        switch (rNode.m_iType)
        {
        case kRepeat:
            return MatchRepeat(rNode, a_rpcPos);
        case kAlternation:
        {
            // The chain a|(b|(c|...)) is walked in a loop, so that the number
            // of alternatives does not deepen the recursion.
            const oSRegexNode* pAlternation = &rNode;
            for (;;)
            {
                if (MatchChain(pAlternation->m_iLeft, a_rpcPos))
                    return true;
                if (m_rRegex.m_bAborted)
                    return false;
                const int32_t iRight = pAlternation->m_iRight;
                // The right side is either a further alternation, handled by the next pass, or the
                // last alternative, run as an ordinary chain; kNoNode there is an empty
                // alternative and matches.
                if (iRight == kNoNode || Node(iRight).m_iType != kAlternation || Node(iRight).m_iNext != kNoNode)
                    return MatchChain(iRight, a_rpcPos);
                // Moving on to the next alternation bypasses MatchNode, so its step is charged
                // here.
                if (--m_rRegex.m_iStepsLeft < 0)
                {
                    m_rRegex.m_bAborted = true;
                    return false;
                }
                pAlternation = &Node(iRight);
            }
        }
        case kCapture:
        {
            oSRegexCapture& rSub = m_rRegex.m_aSubs[size_t(rNode.m_iRight)];
            // The begin is recorded once per attempt, when the running number reaches this group.
            // A repeated group keeps it while the length grows: for (ab)+ on "abab" the capture
            // ends with length 4.
            if (m_rRegex.m_iCurrentSub == rNode.m_iRight)
            {
                rSub.m_pcBegin = pcPos;
                ++m_rRegex.m_iCurrentSub;
            }
            if (MatchChain(rNode.m_iLeft, pcPos))
            {
                rSub.m_iLength = rSub.m_pcBegin ? int32_t(pcPos - rSub.m_pcBegin) : 0;
                a_rpcPos = pcPos;
                return true;
            }
            rSub = oSRegexCapture();
            return false;
        }
        case kGroup:
            return MatchChain(rNode.m_iLeft, a_rpcPos);
        case kAny:
            if (bAtEnd)
                return false;
            ++a_rpcPos;
            return true;
        case kClass:
        case kNegatedClass:
            if (bAtEnd)
                return false;
            // One comparison serves both kinds: a plain class needs the character to be contained,
            // a negated one needs it not to be. For [^ab] and 'c' both sides are false, so the
            // match goes on.
            if (ClassContains(rNode.m_iLeft, static_cast<unsigned char>(*pcPos)) != (rNode.m_iType == kClass))
                return false;
            ++a_rpcPos;
            return true;
        case kClassEscape:
            if (bAtEnd || !IsClassEscapeMatch(rNode.m_iLeft, static_cast<unsigned char>(*pcPos)))
                return false;
            ++a_rpcPos;
            return true;
        case kEnd:
            // Holds only at the very end of the range, not before a line break.
            return bAtEnd;
        case kStart:
            // Compares with the start of the whole range, not of the current attempt, so in a
            // search ^ can match only at the first position.
            return pcPos == m_rRegex.m_pcTextBegin;
        case kWordBoundary:
            // \B is the exact opposite of \b, so it also holds in an empty text.
            return IsWordBoundary(pcPos) == (rNode.m_iLeft == 'b');
        default:
            if (bAtEnd || static_cast<unsigned char>(*pcPos) != rNode.m_iType)
                return false;
            ++a_rpcPos;
            return true;
        }
    }
};

void ResetSubs(oSRegex& a_rRegex)
{
    for (oSRegexCapture& rSub : a_rRegex.m_aSubs)
        rSub = oSRegexCapture();
}

// One attempt at a_pcStart; the budget is shared by every attempt of a call.
bool MatchAt(oSRegex& a_rRegex, const char* a_pcStart, const char** a_ppcEnd)
{
    ResetSubs(a_rRegex);
    // Entry 0 is filled in below after success, so recording begins with group 1.
    a_rRegex.m_iCurrentSub = 1;
    a_rRegex.m_iDepth = 0;
    const char* pcPos = a_pcStart;
    oSRegexMatcher oMatcher{a_rRegex};
    if (!oMatcher.MatchChain(a_rRegex.m_iFirst, pcPos) || a_rRegex.m_bAborted)
    {
        // Groups that matched before the attempt failed must not leave their captures behind.
        ResetSubs(a_rRegex);
        return false;
    }
    a_rRegex.m_aSubs[0].m_pcBegin = a_pcStart;
    a_rRegex.m_aSubs[0].m_iLength = int32_t(pcPos - a_pcStart);
    if (a_ppcEnd)
        *a_ppcEnd = pcPos;
    return true;
}

// Sets the text range and refills the budget; must run once before the first MatchAt of a call.
// For 100 characters and 10 nodes the budget is 2000000 + 8 * 101 * 11 = 2008888 steps.
void StartCall(oSRegex& a_rRegex, const char* a_pcBegin, const char* a_pcEnd)
{
    a_rRegex.m_pcTextBegin = a_pcBegin;
    a_rRegex.m_pcTextEnd = a_pcEnd;
    const int64_t iScaled = kStepsPerCharAndNode * (int64_t(a_pcEnd - a_pcBegin) + 1)
                            * int64_t(a_rRegex.m_aNodes.size() + 1);
    a_rRegex.m_iStepsLeft = std::min(kMaxStepBudget, kStepBudget + iScaled);
    a_rRegex.m_bAborted = false;
}
} // namespace

// The caller owns the result and releases it with oRegexFree. On failure it returns null and sets
// *a_ppcError to a string literal, which stays valid; on success *a_ppcError is not written. A
// null pattern counts as an empty one.
oSRegex* oRegexCompile(const char* a_pcPattern, const char** a_ppcError)
{
    if (!a_pcPattern)
        a_pcPattern = "";
    oSRegex* pRegex = new oSRegex;
    // The pattern length is a first estimate of the node count. It is at least one because AddNode
    // grows the array by doubling its capacity.
    pRegex->m_aNodes.reserve(std::max<size_t>(1, std::strlen(a_pcPattern)));
    oSRegexCompiler oCompiler{pRegex, a_pcPattern};
    bool bOk = oCompiler.ParseAlternation(pRegex->m_iFirst);
    // The parser stops early only at a closing parenthesis without a partner, as in a)b.
    if (bOk && *oCompiler.m_pcPos != 0)
        bOk = oCompiler.Fail("unexpected character");
    if (!bOk)
    {
        if (a_ppcError)
            *a_ppcError = oCompiler.m_pcError;
        delete pRegex;
        return nullptr;
    }
    // The number of groups is known only now. The matcher indexes this array by capture number
    // without a check of its own.
    pRegex->m_aSubs.assign(size_t(pRegex->m_iSubCount), oSRegexCapture());
    return pRegex;
}

void oRegexFree(oSRegex* a_pRegex)
{
    delete a_pRegex;
}

// The match must start at a_pcBegin but may end before a_pcEnd: ab matches "abc", while ab$ does
// not.
bool oRegexMatchRange(oSRegex* a_pRegex, const char* a_pcBegin, const char* a_pcEnd)
{
    if (!a_pRegex || !a_pcBegin)
        return false;
    StartCall(*a_pRegex, a_pcBegin, a_pcEnd);
    return MatchAt(*a_pRegex, a_pcBegin, nullptr);
}

bool oRegexMatch(oSRegex* a_pRegex, const char* a_pcText)
{
    if (!a_pcText)
        return false;
    return oRegexMatchRange(a_pRegex, a_pcText, a_pcText + std::strlen(a_pcText));
}

// Returns the leftmost match, and writes the out pointers only when there is one. An empty range
// is never searched, and attempts start only on characters, so $ alone finds nothing in "ab" while
// b$ is found at offset 1.
bool oRegexSearch(oSRegex* a_pRegex, const char* a_pcBegin, const char* a_pcEnd, const char** a_ppcMatchBegin,
                  const char** a_ppcMatchEnd)
{
    if (!a_pRegex || !a_pcBegin || a_pcEnd <= a_pcBegin)
        return false;
    StartCall(*a_pRegex, a_pcBegin, a_pcEnd);
    for (const char* pcStart = a_pcBegin; pcStart < a_pcEnd; ++pcStart)
    {
        const char* pcMatchEnd = nullptr;
        if (MatchAt(*a_pRegex, pcStart, &pcMatchEnd))
        {
            if (a_ppcMatchBegin)
                *a_ppcMatchBegin = pcStart;
            if (a_ppcMatchEnd)
                *a_ppcMatchEnd = pcMatchEnd;
            return true;
        }
        // The attempts share one budget, so once it is spent the later positions would fail at
        // once.
        if (a_pRegex->m_bAborted)
            return false;
    }
    return false;
}

// Tells a false result that came from giving up apart from a real mismatch; it stays set until the
// next call that starts matching.
bool oRegexIsTooComplex(const oSRegex* a_pRegex)
{
    return a_pRegex && a_pRegex->m_bAborted;
}

// Includes the whole match, so (a)(b) gives 3; null gives 0.
int32_t oRegexSubExpressionCount(const oSRegex* a_pRegex)
{
    return a_pRegex ? a_pRegex->m_iSubCount : 0;
}

// Index 0 is the whole match. The result says whether the index exists, not whether the group took
// part in the match. A capture points into the caller's text, which must still exist when it is
// used.
bool oRegexGetSubExpression(const oSRegex* a_pRegex, int32_t a_iIndex, oSRegexCapture* a_pOut)
{
    if (!a_pRegex || a_iIndex < 0 || a_iIndex >= a_pRegex->m_iSubCount)
        return false;
    if (a_pOut)
        *a_pOut = a_pRegex->m_aSubs[size_t(a_iIndex)];
    return true;
}

// Compiles the pattern anew on each call, so repeated use is cheaper with a kept oSRegex. An
// invalid pattern gives false, just like a mismatch.
bool oRegexMatchOnce(const char* a_pcPattern, const char* a_pcText)
{
    oSRegex* pRegex = oRegexCompile(a_pcPattern);
    if (!pRegex)
        return false;
    bool bMatch = oRegexMatch(pRegex, a_pcText);
    oRegexFree(pRegex);
    return bMatch;
}

// An invalid pattern leaves m_pRegex null; Match then returns false and GetError gives the reason.
oCRegex::oCRegex(const char* a_pcPattern)
{
    m_pRegex = oRegexCompile(a_pcPattern, &m_pcError);
}

oCRegex::~oCRegex()
{
    oRegexFree(m_pRegex);
}

// Although const, this rewrites the working state behind m_pRegex, so one object must not match on
// two threads at once.
bool oCRegex::Match(const char* a_pcText) const
{
    return oRegexMatch(m_pRegex, a_pcText);
}

bool oCRegex::IsTooComplex() const
{
    return oRegexIsTooComplex(m_pRegex);
}

// Giving up in the latest match takes precedence. This cannot hide a compile error, since without
// a compiled pattern oRegexIsTooComplex is false.
const char* oCRegex::GetError() const
{
    return oRegexIsTooComplex(m_pRegex) ? kRegexTooComplexText : m_pcError;
}
