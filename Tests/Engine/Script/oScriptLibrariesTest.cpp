/*
 * Runs small script bodies against the built-in script functions and compares what they leave
 * behind. Most tests are tables of an expression and its expected text: ScriptLibCheck runs each
 * expression in a rig, the script stores the result in the context's table, and ScriptLibText
 * turns the value into text that shows its type as well. Behaviour that needs several statements,
 * shared objects or a script error is checked with a rig used directly. The script machine is
 * reached through a static call, so a rig has to be alive whenever values are turned into text or
 * limits are changed.
 */
#include "Kernel/Math/oRandom.h"
#include "Engine/Script/oScriptLibraries.h"
#include "oScriptContextTestRig.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>

namespace
{
// A value as text: "i:5", "f:0.5", "s:abc", "v:1,2,3", "null", or the type.
std::string ScriptLibText(const oSScriptVar& a_rValue)
{
    // The machine is dereferenced unchecked, so the caller must hold a rig, whose constructor
    // acquires it.
    const oCScriptVm& rVm = *oCScriptContext::GetMachine();
    char aBuffer[64];
    if (a_rValue.IsNull())
        return "null";
    if (a_rValue.IsInt())
        return "i:" + std::to_string(a_rValue.m_iInt);
    if (a_rValue.IsFloat())
    {
        // to_chars writes the shortest digits that read back as the same float and adds no
        // terminator, so the text is cut at oEnd.ptr. A float 4 comes out as "4", and only the
        // "f:" tag tells it from the integer 4.
        const std::to_chars_result oEnd = std::to_chars(aBuffer, aBuffer + sizeof(aBuffer), a_rValue.m_fFloat);
        return "f:" + std::string(aBuffer, oEnd.ptr);
    }
    if (a_rValue.IsString())
        return std::string("s:") + a_rValue.ToText();
    // Vectors have no simple type test here, so they are tried after the plain types; af is read
    // only when the call says it got one.
    float af[3];
    if (oScriptGetVector3(rVm, a_rValue, af))
    {
        std::string s = "v:";
        for (int i = 0; i < 3; ++i)
        {
            const std::to_chars_result oEnd = std::to_chars(aBuffer, aBuffer + sizeof(aBuffer), af[i]);
            s += std::string(aBuffer, oEnd.ptr) + (i < 2 ? "," : "");
        }
        return s;
    }
    // Other types are compared by type name alone, not by content.
    return rVm.GetTypeName(a_rValue.m_uType);
}

// One table row. The expression is pasted between "this.r = " and ";", so it must be a single
// script expression.
struct oSLibCase
{
    const char* m_szExpression;
    const char* m_szExpected;
};

// All rows share one rig, so "r" still holds the previous row's value when the next one starts. A
// wrong value is reported and the loop goes on.
void ScriptLibCheck(const oSLibCase* a_pCases, std::size_t a_uCount)
{
    oSScriptContextRig oRig;
    for (std::size_t i = 0; i < a_uCount; ++i)
    {
        const oSLibCase& rCase = a_pCases[i];
        SCOPED_TRACE(rCase.m_szExpression);
        // The assertion stops the loop when a row fails to run, before a leftover "r" could be
        // compared. It returns from this helper only; the calling test carries on.
        ASSERT_TRUE(oRig.Run(std::string("this.r = ") + rCase.m_szExpression + ";")) << oRig.Logged();
        EXPECT_EQ(ScriptLibText(oRig.Get("r")), rCase.m_szExpected);
    }
}
} // namespace

TEST(oScriptLibraries, MathFunctions)
{
    // Integers stay integers where the function allows it: floor(7) is i:7, but floor(2.7) is f:2.
    // One float argument makes the result of min and max a float, so max(-1.0, 2) is f:2. Round
    // takes halves away from zero, -2.5 to -3. The abs of -2147483648 is itself, since 2147483648
    // does not fit 32 bits. Random functions appear with bounds that leave one answer: randint(4,
    // 2) gives the first bound.
    const oSLibCase aCases[] = {
        {"abs(-3)", "i:3"},
        {"abs(-2147483648)", "i:-2147483648"},
        {"abs(-1.5)", "f:1.5"},
        {"sqrt(16)", "f:4"},
        {"power(2, 10)", "f:1024"},
        {"floor(2.7)", "f:2"},
        {"floor(-2.5)", "f:-3"},
        {"floor(7)", "i:7"},
        {"ceil(2.1)", "f:3"},
        {"round(2.5)", "f:3"},
        {"round(-2.5)", "f:-3"},
        {"degtorad(180)", "f:3.1415927"},
        {"radtodeg(3.1415927)", "f:180"},
        {"cos(0)", "f:1"},
        {"sin(0)", "f:0"},
        {"tan(0)", "f:0"},
        {"acos(1)", "f:0"},
        {"asin(0)", "f:0"},
        {"atan(0)", "f:0"},
        {"atan2(1, 0)", "f:1.5707964"},
        {"log(1)", "f:0"},
        {"min(3, 2)", "i:2"},
        {"min(3, 2.5)", "f:2.5"},
        {"max(3, 2)", "i:3"},
        {"max(-1.0, 2)", "f:2"},
        {"clamp(5, 0, 3)", "i:3"},
        {"clamp(-5, 0, 3)", "i:0"},
        {"clamp(0.5, 0, 3)", "f:0.5"},
        {"randint(4, 4)", "i:4"},
        {"randint(4, 2)", "i:4"},
        {"randfloat(2, 2)", "f:2"},
        {"randseed(7)", "null"},
    };
    ScriptLibCheck(aCases, std::size(aCases));
}

TEST(oScriptLibraries, RandomDrawsStayInRangeAndFollowTheEngineSeed)
{
    oSScriptContextRig oRig;
    // The upper bound of randint is exclusive: randint(-3, 4) must stay within -3 to 3, and a
    // single 4 clears ok. For randfloat both ends are accepted. The loop draws a thousand numbers
    // between the two seedings, so b can equal a only if randseed really restarts the sequence.
    // Results are copied to `this` because the rig reads the context's table.
    ASSERT_TRUE(oRig.Run("randseed(12345); this.a = randint(-1000000, 1000000); this.f = randfloat(-2, 3);"
                         "ok = 1; for (i = 0; i < 500; i += 1) { n = randint(-3, 4); if (n < -3 || n > 3) { ok = 0; }"
                         " x = randfloat(1, 2); if (x < 1.0 || x > 2.0) { ok = 0; } } this.ok = ok;"
                         "randseed(12345); this.b = randint(-1000000, 1000000);"))
        << oRig.Logged();
    EXPECT_EQ(oRig.GetInt("ok"), 1);
    EXPECT_EQ(oRig.GetInt("a"), oRig.GetInt("b")) << "the same seed gives the same draws";
    EXPECT_GE(oRig.GetFloat("f"), -2.0f);
    EXPECT_LE(oRig.GetFloat("f"), 3.0f);
    // The script's seed is the engine generator's.
    oSRand(12345);
    // The first draw after seeding from C++ is kept, then the script seeds and C++ draws again.
    // The two match only if randseed reaches the generator behind oRand, and nothing may draw from
    // it between the script's seeding and the second oRand.
    const std::int32_t iFirst = oRand();
    ASSERT_TRUE(oRig.Run("randseed(12345);"));
    EXPECT_EQ(oRand(), iFirst);
}

TEST(oScriptLibraries, NumberConversions)
{
    // Int cuts towards zero, so -2.9 becomes -2, where floor would give -3. A float beyond the
    // integer range stops at the limit: 1.0e20 becomes 2147483647.
    const oSLibCase aCases[] = {
        {"(42).String()", "s:42"},
        {"(-1.5).String()", "s:-1.5"},
        {"(0.1).String()", "s:0.1"},
        {"(3).Float()", "f:3"},
        {"(2.9).Int()", "i:2"},
        {"(-2.9).Int()", "i:-2"},
        {"(5).Int()", "i:5"},
        {"(1.0e20).Int()", "i:2147483647"},
    };
    ScriptLibCheck(aCases, std::size(aCases));
}

TEST(oScriptLibraries, StringIndexingPathsAndMethods)
{
    // Texts pass through two levels of escapes: four backslashes in an expression are two in the
    // script and one in the string, while the expected text is unescaped once. Indexing gives the
    // byte as an unsigned number, so \xff is 255 and not -1, and null outside the text. Joining
    // paths adds a backslash unless the left side already ends in either kind of slash. Counts
    // past the end are cut to the text, and a search without a match gives -1. In the long texts
    // the pattern stands at 2 and 18, so a search from 3 finds 18.
    const oSLibCase aCases[] = {
        {"\"AB\"[1]", "i:66"},
        {"\"AB\"[2]", "null"},
        {"\"AB\"[-1]", "null"},
        {"`\xff`[0]", "i:255"},
        {"\"Data\" / \"Level\"", "s:Data\\Level"},
        {"\"Data\\\\\" / \"Level\"", "s:Data\\Level"},
        {"\"Data/\" / \"Level\"", "s:Data/Level"},
        {"\"\" / \"Level\"", "s:Level"},
        {"\"\".IsEmpty()", "i:1"},
        {"\"a\".IsEmpty()", "i:0"},
        {"\"abc\".Length()", "i:3"},
        {"\"abcdef\".Left(2)", "s:ab"},
        {"\"abcdef\".Left(99)", "s:abcdef"},
        {"\"abcdef\".Left(-1)", "s:"},
        {"\"abcdef\".Right(2)", "s:ef"},
        {"\"abcdef\".RightAt(4)", "s:ef"},
        {"\"abcdef\".Mid(1, 3)", "s:bcd"},
        {"\"abcdef\".Mid(4)", "s:ef"},
        {"\"abcdef\".Mid(9, 2)", "s:"},
        {"\"abc\".Compare(\"abd\")", "i:-1"},
        {"\"abc\".Compare(\"abc\")", "i:0"},
        {"\"abc\".Compare(\"ab\")", "i:1"},
        {"\"ABC\".CompareNoCase(\"abc\")", "i:0"},
        {"\"  -42xyz\".Int()", "i:-42"},
        {"\"99999999999\".Int()", "i:2147483647"},
        {"\"x\".Int()", "i:0"},
        {"\"2.5e1\".Float()", "f:25"},
        {"\"+1.5\".Float()", "f:1.5"},
        {"\"no\".Float()", "f:0"},
        {"\"s\".String()", "s:s"},
        {"\"aBc\".Upper()", "s:ABC"},
        {"\"aBc\".Lower()", "s:abc"},
        {"\"aabbc\".SpanIncluding(\"ab\")", "s:aabb"},
        {"\"aabbc\".SpanExcluding(\"c\")", "s:aabb"},
        {"\"Data\".AppendPath(\"x.gm\")", "s:Data\\x.gm"},
        {"\"a-b_c\".ReplaceCharsInSet(\"-_\", \" \")", "s:a b c"},
        {"\"a-b_c\".ReplaceCharsInSet(\"-_\", \"\")", "s:abc"},
        {"\"abcabc\".Find(\"c\")", "i:2"},
        {"\"abcabc\".Find(\"c\", 3)", "i:5"},
        {"\"abc\".Find(\"z\")", "i:-1"},
        {"\"abc\".Reverse()", "s:cba"},
        {"\"abcabc\".ReverseFind(\"ab\")", "i:3"},
        {"\"abc\".ReverseFind(\"z\")", "i:-1"},
        {"\"abc\".GetAt(0)", "i:97"},
        {"\"abc\".GetAt(3)", "null"},
        {"\"abc\".SetAt(1, 66)", "s:aBc"},
        {"\"abc\".SetAt(5, 66)", "s:abc"},
        {"\"  ab \".TrimLeft()", "s:ab "},
        {"\"  ab \".TrimRight()", "s:  ab"},
        {"\"xxabx\".TrimLeft(\"x\")", "s:abx"},
        {"\"Data\\\\Lvl\\\\door.open.gm\".GetFilename()", "s:door.open.gm"},
        {"\"Data\\\\Lvl\\\\door.open.gm\".GetFilenameNoExt()", "s:door.open"},
        {"\"Data\\\\Lvl\\\\door.open.gm\".GetExtension()", "s:gm"},
        {"\"Data.d\\\\door\".GetExtension()", "s:"},
        {"\"Data/door.gm\".SetExtension(\"txt\")", "s:Data/door.txt"},
        {"\"Data/door\".SetExtension(\".gm\")", "s:Data/door.gm"},
        {"\"Data/door.gm\".SetExtension(\"\")", "s:Data/door"},
        {"\"Data\\\\Lvl\\\\door.gm\".GetPath()", "s:Data\\Lvl"},
        {"\"door.gm\".GetPath()", "s:"},
        // Texts of 16 bytes and more are searched by a searcher of their own.
        {"\"xxabcdefghijklmnopabcdefghijklmnopyy\".Find(\"abcdefghijklmnop\")", "i:2"},
        {"\"xxabcdefghijklmnopabcdefghijklmnopyy\".Find(\"abcdefghijklmnop\", 3)", "i:18"},
        {"\"xxabcdefghijklmnopabcdefghijklmnopyy\".Find(\"abcdefghijklmnop\", 99)", "i:-1"},
        {"\"xxabcdefghijklmnopabcdefghijklmnopyy\".Find(\"abcdefghijklmnoq\")", "i:-1"},
        {"\"xxabcdefghijklmnopabcdefghijklmnopyy\".ReverseFind(\"abcdefghijklmnop\")", "i:18"},
        {"\"abcdefghijklmnopyy\".ReverseFind(\"abcdefghijklmnop\")", "i:0"},
        {"\"abcdefghijklmnop\".ReverseFind(\"abcdefghijklmnopq\")", "i:-1"},
        {"\"xxabcdefghijklmnopyy\".ReverseFind(\"bcdefghijklmnopq\")", "i:-1"},
    };
    ScriptLibCheck(aCases, std::size(aCases));
}

// The library's work counts against the step budget of the script that
// asked for it, so a loop of calls over long texts or large arrays stops
// with the budget however few instructions it takes. Each loop below would
// otherwise finish its 2,000 turns (and, with a few more, run for hours).
// The searches and sets are also linear in their inputs: a text of a
// million 'a' searched for half a million 'a' and a 'b' is one pass, not
// half a million comparisons of half a million bytes.
TEST(oScriptLibraries, LibraryWorkOverLargeInputsSpendsTheStepBudget)
{
    // The needle ends in a 'b' that the hay lacks, so no search can succeed early. The last loop
    // fills its array first, and those turns are paid from the same budget.
    const char* const aLoops[] = {
        "for (i = 0; i < 2000; i += 1) { this.hay.Find(this.needle); this.n = i; }",
        "for (i = 0; i < 2000; i += 1) { this.hay.ReverseFind(this.needle); this.n = i; }",
        "for (i = 0; i < 2000; i += 1) { this.hay.SpanIncluding(this.needle); this.n = i; }",
        "for (i = 0; i < 2000; i += 1) { this.hay.TrimLeft(this.needle); this.n = i; }",
        "for (i = 0; i < 2000; i += 1) { this.hay.Compare(this.needle); this.n = i; }",
        "for (i = 0; i < 2000; i += 1) { this.hay.Upper(); this.n = i; }",
        "a = array(100000); for (i = 0; i < 100000; i += 1) { a[i] = i; }"
        "for (i = 0; i < 2000; i += 1) { a.Move(0, 1, 10); this.n = i; }",
    };
    for (const char* pLoop : aLoops)
    {
        SCOPED_TRACE(pLoop);
        oSScriptContextRig oRig;
        oCScriptVm* pVm = oCScriptContext::GetMachine();
        // The limits belong to the machine rather than to the rig's context, so the old ones are
        // kept to be put back before the next loop.
        const oSScriptLimits oSaved = pVm->GetLimits();
        oSScriptLimits oLimits = oSaved;
        oLimits.m_uStepBudget = 500000;
        pVm->SetLimits(oLimits);
        // Compile is used instead of Run so that the long strings can be set from C++ between
        // compiling and calling, and building them costs the script no steps.
        ASSERT_TRUE(oRig.Compile("this.Loop = function() { " + std::string(pLoop) + " };"));
        // The hay is 1,048,575 bytes and the needle 524,289: 524,288 times 'a' and the 'b'.
        oRig.m_oContext.SetString("hay", std::string((1u << 20) - 1, 'a').c_str());
        oRig.m_oContext.SetString("needle", (std::string(1u << 19, 'a') + "b").c_str());
        // A call cut short by the budget still counts as Ran, so the proof that it stopped is the
        // log line below. Run was not used in this rig, so Logged returns everything since the rig
        // was made.
        EXPECT_EQ(oRig.m_oContext.CallFunction("Loop"), oCScriptContext::oECall::Ran);
        EXPECT_NE(oRig.Logged().find("step budget of 500000 steps used up"), std::string::npos) << oRig.Logged();
        // n stays null when the budget runs out before the first turn is complete; otherwise it is
        // the last finished turn, and must be under half of the 2,000.
        const oSScriptVar oTurns = oRig.Get("n");
        EXPECT_TRUE(oTurns.IsNull() || oTurns.m_iInt < 1000) << oTurns.m_iInt;
        pVm->SetLimits(oSaved);
    }
}

TEST(oScriptLibraries, Arrays)
{
    // Reading past the end gives null, while writing there ends the script, as the failing bodies
    // below show.
    const oSLibCase aCases[] = {
        {"array(3).Size()", "i:3"},
        {"array().Size()", "i:0"},
        {"array(3)[1]", "null"},
        {"array(3)[3]", "null"},
    };
    ScriptLibCheck(aCases, std::size(aCases));

    oSScriptContextRig oRig;
    // J writes null as "n" so that a whole array fits one string. Shift(1) turns 0,1,2,3 into
    // n,0,1,2, and Shift(-2) turns that into 1,2,n,n: slots left free become null. Move takes
    // source, target and count, and copes with overlap: Move(0, 1, 3) on 0,1,2,3,4 gives
    // 0,0,1,2,4, where a plain forward copy would smear the 0. The table in e[0] is held by the
    // array alone when the collector runs.
    ASSERT_TRUE(oRig.Run("global J = function(x) { if (x == null) { return \"n\"; } return \"\" + x; };"
                         "a = array(4); a[0] = 10; a[1] = 11; a[2] = 12; a[3] = 13;"
                         "a.Resize(6); this.s6 = a.Size(); this.a5 = a[5];"
                         "a.Resize(2); a.Resize(4); this.a2 = a[2];"
                         "b = array(4); b[0] = 0; b[1] = 1; b[2] = 2; b[3] = 3; b.Shift(1);"
                         "this.b = J(b[0]) + J(b[1]) + J(b[2]) + J(b[3]);"
                         "b.Shift(-2); this.c = J(b[0]) + J(b[1]) + J(b[2]) + J(b[3]);"
                         "d = array(5); for (i = 0; i < 5; i += 1) { d[i] = i; } d.Move(0, 1, 3);"
                         "this.d = J(d[0]) + J(d[1]) + J(d[2]) + J(d[3]) + J(d[4]);"
                         "e = array(2); e[0] = { name = \"kept\" }; sysCollectGarbage(); this.e = e[0].name;"))
        << oRig.Logged();
    EXPECT_EQ(oRig.GetInt("s6"), 6);
    EXPECT_TRUE(oRig.Get("a5").IsNull());
    EXPECT_TRUE(oRig.Get("a2").IsNull()) << "a shrink drops the tail";
    EXPECT_EQ(oRig.GetText("b"), "n012");
    EXPECT_EQ(oRig.GetText("c"), "12nn");
    EXPECT_EQ(oRig.GetText("d"), "00124");
    EXPECT_EQ(oRig.GetText("e"), "kept") << "an array keeps what it holds";

    // Each body has one bad step, and the appended assignment to "after" must not be reached: an
    // error ends the script instead of giving null. Move(2, 0, 3) fails because its source would
    // cover slots 2 to 4 of a four-slot array.
    const char* const aFailing[] = {
        "a = array(2); a[2] = 1;",
        "a = array(2); a[-1] = 1;",
        "a = array(-1);",
        "a = array(2000000000);",
        "a = array(4); a.Move(2, 0, 3);",
        "a = array(4); a.Resize(-1);",
    };
    for (const char* szBody : aFailing)
    {
        SCOPED_TRACE(szBody);
        EXPECT_FALSE(oRig.Run(std::string(szBody) + " this.after = 1;"));
        EXPECT_TRUE(oRig.Get("after").IsNull());
    }
}

TEST(oScriptLibraries, Vector3)
{
    // Components are floats even when given as integers. DominantAxis goes by absolute size, so -5
    // wins over 3, and a tie goes to the lower index. ProjectFrom is start plus direction times
    // distance: (1,0,0) + 3 * (0,1,0) = (1,3,0). Slerp blends the length too, and from a zero
    // vector it goes straight, reaching (0,2,0) halfway to (0,4,0). A zero vector normalizes to
    // zero, and a zero axis rotates nothing. Values such as -4.371139e-08 are the rounding left by
    // a float angle, so these rows depend on exact float results.
    const oSLibCase aCases[] = {
        {"Vector3(1, 2, 3)", "v:1,2,3"},
        {"Vector3()", "v:0,0,0"},
        {"Vector3(1, 2, 3).y", "f:2"},
        {"Vector3(1, 2, 3) + Vector3(1, 1, 1)", "v:2,3,4"},
        {"Vector3(1, 2, 3) - Vector3(1, 1, 1)", "v:0,1,2"},
        {"Vector3(1, 2, 3) * 2", "v:2,4,6"},
        {"2 * Vector3(1, 2, 3)", "v:2,4,6"},
        {"-Vector3(1, 2, 3)", "v:-1,-2,-3"},
        {"Vector3(1, -5, 3).DominantAxis()", "i:1"},
        {"Vector3(2, 2, 1).DominantAxis()", "i:0"},
        {"Vector3(1, 2, 3).Dot(Vector3(4, 5, 6))", "f:32"},
        {"Vector3(3, 4, 0).Length()", "f:5"},
        {"Vector3(3, 4, 0).LengthSquared()", "f:25"},
        {"Vector3(1, 0, 0).Cross(Vector3(0, 1, 0))", "v:0,0,1"},
        {"Vector3(3, 0, 4).Normalize()", "v:0.6,0,0.8"},
        {"Vector3(0, 0, 0).Normalize()", "v:0,0,0"},
        {"Vector3(1, 2, 3).Clone()", "v:1,2,3"},
        {"Vector3().Set(1, 2, 3)", "v:1,2,3"},
        {"Vector3().Set(Vector3(4, 5, 6))", "v:4,5,6"},
        {"Vector3().SetAdd(Vector3(1, 2, 3), Vector3(1, 1, 1))", "v:2,3,4"},
        {"Vector3(1, 2, 3).Add(Vector3(1, 1, 1))", "v:2,3,4"},
        {"Vector3().ProjectFrom(Vector3(1, 0, 0), Vector3(0, 1, 0), 3)", "v:1,3,0"},
        {"Vector3(0, 0, 0).LerpToPoint(Vector3(2, 4, 6), 0.5)", "v:1,2,3"},
        {"Vector3(2, 0, 0).SlerpToVector(Vector3(0, 2, 0), 0)", "v:2,0,0"},
        {"Vector3(2, 0, 0).SlerpToVector(Vector3(0, 4, 0), 1)", "v:0,4,0"},
        {"Vector3(0, 0, 0).SlerpToVector(Vector3(0, 4, 0), 0.5)", "v:0,2,0"},
        {"Vector3(1, 0, 0).RotateZ(degtorad(90))", "v:-4.371139e-08,1,0"},
        {"Vector3(0, 1, 0).RotateX(degtorad(90))", "v:0,-4.371139e-08,1"},
        {"Vector3(0, 0, 1).RotateY(degtorad(90))", "v:1,0,-4.371139e-08"},
        {"Vector3(1, 0, 0).RotateAxisAngle(Vector3(0, 0, 2), degtorad(180))", "v:-1,-8.742278e-08,0"},
        {"Vector3(1, 0, 0).RotateAxisAngle(Vector3(0, 0, 0), 1)", "v:1,0,0"},
    };
    ScriptLibCheck(aCases, std::size(aCases));

    oSScriptContextRig oRig;
    // Assignment shares the vector, so writing w.x changes v.x to 7. Clone makes a separate one:
    // after u.y = 9, v is (7, 2, 3) and u is (7, 9, 3).
    ASSERT_TRUE(oRig.Run("v = Vector3(1, 2, 3); w = v; w.x = 7; this.vx = v.x; u = v.Clone(); u.y = 9;"
                         "this.vy = v.y; this.same = v == w; this.other = v == u;"))
        << oRig.Logged();
    EXPECT_FLOAT_EQ(oRig.GetFloat("vx"), 7.0f) << "a vector is one object";
    EXPECT_FLOAT_EQ(oRig.GetFloat("vy"), 2.0f);
    EXPECT_EQ(oRig.GetInt("same"), 1);
    EXPECT_EQ(oRig.GetInt("other"), 0);
    // Vectors do not convert: a component must be a number, names other than the components are
    // refused, and a number cannot stand in for a vector in a sum or in Dot.
    const char* const aFailing[] = {
        "v = Vector3(1, 2, 3); v.x = \"a\";",
        "v = Vector3(1, 2, 3); v.w = 1;",
        "v = Vector3(1, 2, 3) + 1;",
        "v = Vector3(1, 2, 3).Dot(4);",
        "v = Vector3(\"a\");",
    };
    for (const char* szBody : aFailing)
    {
        SCOPED_TRACE(szBody);
        EXPECT_FALSE(oRig.Run(std::string(szBody) + " this.after = 1;"));
        EXPECT_TRUE(oRig.Get("after").IsNull());
    }
}

TEST(oScriptLibraries, WrongArgumentsEndTheScriptNamingTheFunction)
{
    oSScriptContextRig oRig;
    // These cover a wrong type, a missing argument, a method the value's type does not have, and
    // an operator with a wrong right side.
    const char* const aFailing[] = {"sqrt(\"4\");", "min(1);", "\"a\".Left(\"b\");", "(1).Length();",
                                    "\"a\" / 1;", "\"abc\".Find(1);"};
    for (const char* szBody : aFailing)
    {
        SCOPED_TRACE(szBody);
        EXPECT_FALSE(oRig.Run(std::string(szBody) + " this.after = 1;"));
        EXPECT_TRUE(oRig.Get("after").IsNull());
    }
    // Logged returns only what the latest Run wrote, so the sqrt case runs once more just before
    // its message is read.
    EXPECT_FALSE(oRig.Run("sqrt(\"4\");"));
    EXPECT_NE(oRig.Logged().find("sqrt: expecting a number"), std::string::npos) << oRig.Logged();
}
