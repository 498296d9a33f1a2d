/*
 * Pins down the formatter's behaviour by comparing complete output strings, so a changed pad
 * width, quote or fallback text fails a test. Most cases go through Fmt or FmtW, which format into
 * a new engine string and return a standard string that EXPECT_EQ can compare by content. The
 * later tests call the routines beneath the formatter directly: the specification parser, byte
 * sizes, float decimals, printf formats and the object, enum and description writers. SPair shows
 * how a type joins in: its oTFormatArg specialization is found at compile time, so it has to stand
 * before the first call that formats an SPair.
 */
#include "Kernel/Text/oFormat.h"

#include <gtest/gtest.h>
#include <string>

namespace
{
// The unnamed namespace closes after this type because the oTFormatArg specialization below has to
// stand at global scope; a second unnamed namespace then holds the other helpers.
struct SPair
{
    int m_iA, m_iB;
};
} // namespace

// A type of another subsystem formats itself through the formatter.
template<>
struct oTFormatArg<SPair>
{
    // a_pValue has lost its type, so it must really point to an SPair. The nested oFormat calls
    // append to the same output, which keeps the text already written around the placeholder, and
    // they number their own arguments from 0.
    static void Format(const void* a_pValue, oCString& a_rsOut, const oSFormatSpec& a_rSpec)
    {
        const SPair& r = *static_cast<const SPair*>(a_pValue);
        if (a_rSpec.HasX())
            oFormat(a_rsOut, "({0:x}, {1:x})", r.m_iA, r.m_iB);
        else
            oFormat(a_rsOut, "({}, {})", r.m_iA, r.m_iB);
    }
};

namespace
{
// Keeps the pointer without copying the text, so the name must outlive the object; the string
// literal used below does.
class CNamed
{
public:
    explicit CNamed(const char* a_pName) : m_pName(a_pName) {}
    virtual ~CNamed() = default;
    virtual void AppendText(oCString& a_rsOut) const { a_rsOut.AppendCStr(m_pName); }

private:
    const char* m_pName;
};

// Serves as a template argument further down, which requires static storage, so it cannot become a
// local array. Its three entries match the count of 3 given to oFormatArgEnum.
const char* const g_apColourNames[3] = {"Red", "Green", "Blue"};

template<class... A>
std::string Fmt(const char* a_pFormat, const A&... a_Args)
{
    oCString oOut;
    oFormat(oOut, a_pFormat, a_Args...);
    // Builds the result from pointer and length, so a null character inside the output would show
    // up in the comparison instead of cutting it short.
    return std::string(oOut.GetText(), oOut.Length());
}

template<class... A>
std::u16string FmtW(const char16_t* a_pFormat, const A&... a_Args)
{
    oCWString oOut;
    oFormatW(oOut, a_pFormat, a_Args...);
    return std::u16string(oOut.GetText(), oOut.Length());
}

struct SHookLog
{
    std::string m_sEvents;
};

void RecordHook(void* a_pContext, bool a_bBefore)
{
    // The cast is unchecked: the context registered with this hook has to be an SHookLog. One
    // bracketed argument leaves "<>" in the log.
    static_cast<SHookLog*>(a_pContext)->m_sEvents += a_bBefore ? '<' : '>';
}
} // namespace

TEST(oFormatTest, PlaceholdersTakeArgumentsByIndexAndCounter)
{
    EXPECT_EQ(Fmt("{} - ({})", "a", "b"), "a - (b)");
    // An explicit index also advances the counter: the bare placeholder stands second and so takes
    // argument 1, giving "yy". In the next case it stands third, asks for argument 2 of two and
    // writes nothing.
    EXPECT_EQ(Fmt("{1}{}", "x", "y"), "yy");
    EXPECT_EQ(Fmt("{1}{0}{}", 1u, 2u), "21");
    EXPECT_EQ(Fmt("Texture {0} not found", "t.png"), "Texture t.png not found");
    EXPECT_EQ(Fmt("no placeholders"), "no placeholders");
}

TEST(oFormatTest, MalformedPlaceholdersAreText)
{
    struct SCase
    {
        const char* m_pFormat;
        const char* m_pExpected;
    };
    // An index is a single digit and a specification has at most five characters, so "{12}" and
    // "{:abcdef}" stay text. After a rejected brace, scanning resumes at the next character:
    // "{{0}" gives a literal brace and then the argument 7.
    const SCase aCases[] = {
        {"{12}", "{12}"},
        {"{:abcdef}", "{:abcdef}"},
        {"end {", "end {"},
        {"{x}", "{x}"},
        {"{{0}", "{7"},
        {"a}b", "a}b"},
        {"{0", "{0"},
        {"{:ab", "{:ab"},
    };
    for (const SCase& c : aCases)
        EXPECT_EQ(Fmt(c.m_pFormat, 7u), c.m_pExpected) << c.m_pFormat;
}

// A well-formed placeholder without an argument vanishes, unlike a malformed one, which is copied
// to the output.
TEST(oFormatTest, MissingArgumentsWriteNothing)
{
    EXPECT_EQ(Fmt("[{3}]", 1u), "[]");
    EXPECT_EQ(Fmt("[{9}]", 1u), "[]");
    EXPECT_EQ(Fmt("{}{}{}", 1u), "1");
    EXPECT_EQ(Fmt("[{}]"), "[]");
}

TEST(oFormatTest, OutputIsAppendedTo)
{
    oCString oOut("prefix:");
    oFormat(oOut, "{}", 5);
    EXPECT_STREQ(oOut.GetText(), "prefix:5");
}

TEST(oFormatTest, OneValueAppendedAsABarePlaceholderWritesIt)
{
    const auto Appended = [](const auto& a_Value) {
        oCString oOut("x=");
        oAppendFormatted(oOut, a_Value);
        return std::string(oOut.GetText(), oOut.Length());
    };
    // The smallest int is written as a subtraction because 2147483648 does not fit an int, and the
    // literal would take a wider type.
    EXPECT_EQ(Appended(-2147483647 - 1), "x=" + Fmt("{}", -2147483647 - 1));
    EXPECT_EQ(Appended(45210), "x=45210");
    EXPECT_EQ(Appended(4000000000u), "x=4000000000");
    // The two divisions by zero yield positive and negative infinity in IEEE arithmetic.
    for (const float f : {0.0f, -0.0f, 1.5f, 0.1f, 99.75f, 1e-7f, 3.4e38f, 1.0f / 0.0f, -1.0f / 0.0f})
        EXPECT_EQ(Appended(f), "x=" + Fmt("{}", f)) << f;
    EXPECT_EQ(Appended(true), "x=" + Fmt("{}", true));
}

TEST(oFormatTest, IntegerSpecifications)
{
    // Hex output is zero-padded to the size of the argument's type: eight digits here, sixteen for
    // 64 bits, four for 16 and two for 8. A negative value keeps its own width, so a 16-bit -2
    // gives fffe.
    EXPECT_EQ(Fmt("{0:x}", 255u), "000000ff");
    EXPECT_EQ(Fmt("{0:%5u}", 255u), "  255");
    EXPECT_EQ(Fmt("{0:s}", 2097152u), "2MB");
    EXPECT_EQ(Fmt("{0:%lu}", 7u), "7");
    EXPECT_EQ(Fmt("{}", 4294967295u), "4294967295");
    EXPECT_EQ(Fmt("{} {0:x}", -1), "-1 ffffffff");
    // All 64 bits set is one byte short of 2^34 GB, hence 17179869183 whole GB and 1023 whole MB
    // left over.
    EXPECT_EQ(Fmt("{0:s}", -1), "17179869183.1023GB"); // sign-extended, read as unsigned
    EXPECT_EQ(Fmt("{} {0:x}", std::uint64_t(0x123456789ull)), "4886718345 0000000123456789");
    EXPECT_EQ(Fmt("{}", std::int64_t(-9000000000ll)), "-9000000000");
    EXPECT_EQ(Fmt("{} {0:x}", std::uint16_t(65535)), "65535 ffff");
    EXPECT_EQ(Fmt("{} {0:x}", std::int16_t(-2)), "-2 fffe");
    // Eight-bit integers print as numbers, not as characters.
    EXPECT_EQ(Fmt("{} {0:x}", std::uint8_t(200)), "200 c8");
    EXPECT_EQ(Fmt("{} {0:x}", std::int8_t(-1)), "-1 ff");
    EXPECT_EQ(Fmt("{0:%s}", 5u), ""); // a conversion that cannot take the value
}

TEST(oFormatTest, FloatSpecifications)
{
    EXPECT_EQ(Fmt("{}", 0.5f), "0.5");
    EXPECT_EQ(Fmt("{0:a}", 0.5f), "0x1p-1");
    // A lone "f" does not mean printf's %f, which would give 0.250000; a full specification such
    // as "%.3f" does fix the decimals.
    EXPECT_EQ(Fmt("{0:f}", 0.25), "0.25");
    EXPECT_EQ(Fmt("{0:%.3f}", 1.5f), "1.500");
    EXPECT_EQ(Fmt("{}", 1e20), "1e+20");
}

TEST(oFormatTest, BoolSpecifications)
{
    EXPECT_EQ(Fmt("{}", true), "true");
    EXPECT_EQ(Fmt("{0:y}", true), "1");
    EXPECT_EQ(Fmt("{0:x}", true), "01");
    EXPECT_EQ(Fmt("{0:x}", false), "00");
    EXPECT_EQ(Fmt("{0:l}", false), "false");
    // Letters without a meaning for bool fall back to the word.
    EXPECT_EQ(Fmt("{0:ab}", false), "false");
    EXPECT_EQ(Fmt("{0:%d}", true), "1");
}

TEST(oFormatTest, TextSpecifications)
{
    // A typed variable is needed, since a bare nullptr would not be deduced as const char*.
    const char* pNull = nullptr;
    // "f" adds the quotes, "u" lowers and "U" raises the case, and they apply to the null text
    // too.
    EXPECT_EQ(Fmt("{0:fu}", pNull), "'null'");
    EXPECT_EQ(Fmt("{}", pNull), "NULL");
    EXPECT_EQ(Fmt("{0:fU}", "MixEd"), "'MIXED'");
    EXPECT_EQ(Fmt("{0:u}", oCString("MixEd")), "mixed");
    EXPECT_EQ(Fmt("{0:%-4s}|", "ab"), "ab  |");
    EXPECT_EQ(Fmt("{}", oSStringRef("ref")), "ref");
    EXPECT_EQ(Fmt("[{}]", ""), "[]");
    EXPECT_EQ(Fmt("{}", u"wide"), "wide");
    // The low byte of U+0161 is 0x61, the letter a, which is then raised to A. Without a case
    // letter the character becomes a question mark.
    EXPECT_EQ(Fmt("{0:U}", oCWString(u"w\u0161")), "WA"); // low byte under a case letter
    EXPECT_EQ(Fmt("{}", oCWString(u"w\u0161")), "w?");
    char aBuffer[8] = "buf";
    EXPECT_EQ(Fmt("{}", aBuffer), "buf");
}

TEST(oFormatTest, PointersAndGfxIds)
{
    const void* pNull = nullptr;
    EXPECT_EQ(Fmt("{}", pNull), "0x00000000");
    const void* p = reinterpret_cast<const void*>(std::uintptr_t(0xABCD));
    EXPECT_EQ(Fmt("{}", p), "0x0000abcd");
    // Id 0 counts as empty, and the given name is then ignored.
    EXPECT_EQ(Fmt("{}", oSFormatGfxId{0, "tex"}), "<empty GfxId>");
    EXPECT_EQ(Fmt("{}", oSFormatGfxId{12, "tex"}), "tex(12)");
}

TEST(oFormatTest, HookBracketsEveryArgument)
{
    SHookLog oLog;
    const oSFormatHook oHook = {&oLog, &RecordHook};
    const std::uint32_t uOne = 1;
    const char* pX = "x";
    const oSFormatArgs oArgs = oMakeFormatArgs(uOne, pX);
    oCString oOut;
    // Index 5 has no argument, so the hook is not called for it and the log holds two pairs, not
    // three.
    oArgs.Format(oOut, "{}-{}-{5}", oHook);
    EXPECT_STREQ(oOut.GetText(), "1-x-");
    EXPECT_EQ(oLog.m_sEvents, "<><>");
    oCString oOne;
    oArgs.FormatArg(1, oOne, oGetDefaultFormatSpec());
    // An index past the two arguments appends nothing, so the "x" from the call before stands
    // alone.
    oArgs.FormatArg(6, oOne, oGetDefaultFormatSpec());
    EXPECT_STREQ(oOne.GetText(), "x");
    EXPECT_EQ(oArgs.GetValue(3), oFormatNoArg);
}

TEST(oFormatTest, WideFormatter)
{
    // Wide output keeps U+0161, which the narrow formatter replaces.
    EXPECT_EQ(FmtW(u"{} - ({1:x})", oCWString(u"a\u0161"), 255u), u"a\u0161 - (000000ff)");
    EXPECT_EQ(FmtW(u"{0:fU} {1}", "narrow", true), u"'NARROW' true");
    EXPECT_EQ(FmtW(u"{0:%5d}|{1:%-3s}|", 42, u"w"), u"   42|w  |");
    EXPECT_EQ(FmtW(u"{0:s} {:abcdef}", std::uint64_t(1536)), u"1.0512KB {:abcdef}");
}

TEST(oFormatTest, ParseFormatSpec)
{
    // Room for five characters and the terminator, which is why ":123456}" is refused below.
    char aSpec[6];
    std::uint32_t uLen = 99;
    const char* pText = "}rest";
    // Parsing starts just behind the index, at the closing brace or a colon, and returns the
    // position after the brace. uLen starts at 99 to prove that an empty specification writes 0.
    EXPECT_EQ(oParseFormatSpec(pText, aSpec, &uLen), pText + 1);
    EXPECT_EQ(uLen, 0u);
    pText = ":%5u}x";
    EXPECT_EQ(oParseFormatSpec(pText, aSpec, &uLen), pText + 5);
    EXPECT_STREQ(aSpec, "%5u");
    EXPECT_EQ(oParseFormatSpec(":123456}", aSpec, &uLen), nullptr);
    EXPECT_EQ(oParseFormatSpec("x}", aSpec, &uLen), nullptr);
    EXPECT_EQ(oParseFormatSpec(":ab", aSpec, &uLen), nullptr);
}

TEST(oFormatTest, SpecificationQueries)
{
    const oSStringRef oText("nx");
    const oSFormatSpec oSpec = {0, &oText};
    EXPECT_TRUE(oSpec.HasN());
    EXPECT_TRUE(oSpec.HasX());
    EXPECT_TRUE(oSpec.HasNOrL());
    EXPECT_FALSE(oSpec.HasL());
    EXPECT_FALSE(oSpec.HasI());
    EXPECT_TRUE(oGetDefaultFormatSpec().IsEmpty());
    // The raw length of the default specification is not 0 although it is empty, so emptiness has
    // to be asked through IsEmpty.
    EXPECT_EQ(oGetDefaultFormatSpec().GetText().m_uLength, 0xC0000000u);
}

TEST(oFormatTest, ByteSizes)
{
    struct SCase
    {
        std::uint64_t m_uBytes;
        const char* m_pExpected;
    };
    // The digits after the point are the remainder counted in the next smaller unit, padded to
    // four, not a decimal fraction: 1536 is 1KB and 512B, so "1.0512KB". A zero remainder drops
    // the point.
    const SCase aCases[] = {
        {0, "0B"},           {1023, "1023B"},         {1024, "1KB"},      {1536, "1.0512KB"},
        {1048575, "1023.1023KB"}, {1048576, "1MB"}, {1049600, "1.0001MB"}, {0x40000000ull, "1GB"},
        {0x40000000ull * 3 + 0x100000 * 5, "3.0005GB"},
    };
    for (const SCase& c : aCases)
    {
        oCString oOut;
        oFormatByteSize(c.m_uBytes, oOut);
        EXPECT_STREQ(oOut.GetText(), c.m_pExpected) << c.m_uBytes;
    }
}

TEST(oFormatTest, FloatDecimalsTruncate)
{
    struct SCase
    {
        float m_fValue;
        std::int32_t m_iDecimals;
        const char* m_pExpected;
    };
    // Digits are cut, not rounded: 2.75 with one decimal gives 2.7. Negative zero loses its sign,
    // and -1 decimals keeps the point that 0 decimals drops.
    const SCase aCases[] = {
        {2.75f, 1, "2.7"}, {-2.5f, 3, "-2.500"}, {0.999f, 0, "0"}, {-0.0f, 2, "0.00"}, {3.0f, -1, "3."},
        {12.5f, 2, "12.50"},
    };
    for (const SCase& c : aCases)
        EXPECT_STREQ(oFormatFloatDecimals(c.m_fValue, c.m_iDecimals).GetText(), c.m_pExpected) << c.m_fValue;
}

TEST(oFormatTest, PrintfFormatsOfTypes)
{
    EXPECT_STREQ((oGetPrintfFormat<std::int32_t>()), "%d");
    EXPECT_STREQ((oGetPrintfFormat<std::uint16_t>()), "%hu");
    EXPECT_STREQ((oGetPrintfFormat<const char*>()), "%s");
    // In a 16-bit format string the meaning flips: %S takes narrow text and %s wide text.
    EXPECT_EQ(std::u16string(oGetPrintfFormat<const char*, char16_t>()), u"%S");
    EXPECT_EQ(std::u16string(oGetPrintfFormat<const char16_t*, char16_t>()), u"%s");
    // The argument is a size in bytes, so 2 asks for four hex digits.
    EXPECT_STREQ(oGetPrintfHexFormat(2), "%04x");
}

TEST(oFormatTest, TypesOfOtherSubsystemsPlugIn)
{
    const SPair oPair = {1, -2};
    EXPECT_EQ(Fmt("p={} q={0:x}!", oPair), "p=(1, -2) q=(00000001, fffffffe)!");
    // The cast hands the constructor a pointer instead of a character array.
    oCString oOut(static_cast<const char*>("keep "));
    oFormat(oOut, "{}", oPair);
    oFormat(oOut, "{}", oPair);
    EXPECT_STREQ(oOut.GetText(), "keep (1, -2)(1, -2)");
}

TEST(oFormatTest, ObjectEnumAndDescriptionRoutines)
{
    const CNamed oNamed("crate");
    const CNamed* pNamed = &oNamed;
    const CNamed* pNull = nullptr;
    oCString oOut;
    // These routines take the address of the argument, and the argument is itself a pointer, hence
    // a pointer to a pointer. The two variants write different texts for a null object.
    oFormatArgObject<CNamed, &CNamed::AppendText>(&pNamed, oOut, oGetDefaultFormatSpec());
    oOut.AppendChar(' ');
    oFormatArgObject<CNamed, &CNamed::AppendText>(&pNull, oOut, oGetDefaultFormatSpec());
    oOut.AppendChar(' ');
    oFormatArgObjectDirect<CNamed, &CNamed::AppendText>(&pNull, oOut, oGetDefaultFormatSpec());
    EXPECT_STREQ(oOut.GetText(), "crate Null <NULL>");

    oCString oEnum;
    const std::uint32_t uGreen = 1, uCount = 3, uPast = 7;
    oFormatArgEnumName<g_apColourNames>(&uGreen, oEnum, oGetDefaultFormatSpec());
    // A value equal to the count writes "_Count"; the 7 past the table below writes only its
    // number.
    oFormatArgEnum<g_apColourNames, 3>(&uCount, oEnum, oGetDefaultFormatSpec());
    oFormatArgEnumName<g_apColourNames>(&uPast, oEnum, oGetDefaultFormatSpec());
    EXPECT_STREQ(oEnum.GetText(), "Green(1)_Count(3)(7)");

    oCString oDescription;
    oFormatDescription(oDescription, oGetDefaultFormatSpec(), 42, "m_fSize", "Size", nullptr);
    EXPECT_STREQ(oDescription.GetText(), "Size(42)");
    oDescription.Reset();
    // An empty label falls back to the name.
    oFormatDescription(oDescription, oGetDefaultFormatSpec(), 42, "m_fSize", "", nullptr);
    EXPECT_STREQ(oDescription.GetText(), "m_fSize(42)");
    oDescription.Reset();
    // Letters select parts and other characters are copied: "n" the name, even with a label
    // present, "i" the number and "x" the pointer in hex.
    const oSStringRef oSpecText("n:i-x");
    const oSFormatSpec oSpec = {0, &oSpecText};
    oFormatDescription(oDescription, oSpec, 7, "name", "Label", reinterpret_cast<const void*>(std::uintptr_t(0xBEEF)));
    EXPECT_STREQ(oDescription.GetText(), "name:7-0000beef");
}
