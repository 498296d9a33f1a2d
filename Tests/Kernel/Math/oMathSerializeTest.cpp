/*
 * Checks in which order, with which keys and as which item kinds the math types pass through a
 * serializer, and that they come back equal. Most tests follow one path: values are serialized
 * onto an in-memory tape, the recorded items are inspected, StartReading turns the same tape into
 * a source, and fresh objects are filled by the same calls. The reads have to follow the order of
 * the writes, because items are consumed in sequence. Failure tests use a tape that refuses a
 * call, or hand-made tapes that are too short, and look at what the target object holds
 * afterwards.
 */
#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oCColorInterval.h"
#include "Kernel/Math/oCCone.h"
#include "Kernel/Math/oCFloatInterval.h"
#include "Kernel/Math/oCFloatRect.h"
#include "Kernel/Math/oCIntInterval.h"
#include "Kernel/Math/oCIntRect.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oCOBox3.h"
#include "Kernel/Math/oCSphere.h"
#include "Kernel/Math/oCTruncatedCone.h"
#include "Kernel/Math/oCUIntInterval.h"
#include "Kernel/Math/oCUIntRect.h"
#include "Kernel/Math/oCVec3Interval.h"
#include "Kernel/Math/oVectorSerialize.h"

#include "oCTapeSerializer.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace
{
// Reduces a tape to one character per item, so a single comparison covers the number, order and
// type of the items at once. The item kinds are themselves character codes, such as 'f', 'u' and
// 'i', which is why the cast gives readable text.
std::vector<char> Kinds(const oCTapeSerializer& a_tape)
{
    std::vector<char> vKinds;
    for (const oCTapeSerializer::oSItem& item : a_tape.m_vTape)
        vKinds.push_back(char(item.m_eKind));
    return vKinds;
}
} // namespace

TEST(oMathSerialize, Vec3FieldsCarryKeysOtherVectorsNone)
{
    oCTapeSerializer tape;
    oCVec3 v3(1, 2, 3);
    ASSERT_TRUE(v3.SerializeFields(tape));
    ASSERT_EQ(tape.m_vTape.size(), 3u);
    EXPECT_EQ(tape.m_vTape[0].m_sKey, "m_fX");
    EXPECT_EQ(tape.m_vTape[1].m_sKey, "m_fY");
    EXPECT_EQ(tape.m_vTape[2].m_sKey, "m_fZ");

    // A second tape is needed because the first already holds the three keyed items, and the
    // checks below look at every item from the start.
    oCTapeSerializer tapeKeyless;
    oCVec2 v2(4, 5);
    oCVec4 v4(1, 2, 3, 4);
    oCColor c(0.1f, 0.2f, 0.3f, 0.4f);
    oCUInt2 u2(7, 8);
    uint32_t au3[3] = {1, 2, 3};
    oCInt2 i2(-1, -2);
    // The && chain fixes the tape order and stops at the first type that fails. It yields 2 + 3 +
    // 4 + 4 = 13 floats, then 2 + 3 = 5 unsigned and 2 signed integers.
    ASSERT_TRUE(oSerializeVec2(tapeKeyless, v2) && oSerializeVec3(tapeKeyless, v3) && oSerializeVec4(tapeKeyless, v4) &&
                oSerializeVec4(tapeKeyless, c) && oSerializeUInt32Pair(tapeKeyless, u2) && oSerializeUInt32Triple(tapeKeyless, au3) &&
                i2.Serialize(tapeKeyless));
    EXPECT_EQ(Kinds(tapeKeyless), (std::vector<char>{'f', 'f', 'f', 'f', 'f', 'f', 'f', 'f', 'f', 'f', 'f', 'f', 'f',
                                                      'u', 'u', 'u', 'u', 'u', 'i', 'i'}));
    // A free function given the same oCVec3 leaves the key empty, while SerializeFields above
    // named each component.
    for (const oCTapeSerializer::oSItem& item : tapeKeyless.m_vTape)
        EXPECT_EQ(item.m_sKey, "");

    // Read back in the same order.
    tapeKeyless.StartReading();
    oCVec2 v2In;
    oCVec3 v3In;
    oCVec4 v4In;
    oCColor cIn;
    oCUInt2 u2In;
    uint32_t au3In[3] = {};
    oCInt2 i2In;
    ASSERT_TRUE(oSerializeVec2(tapeKeyless, v2In) && oSerializeVec3(tapeKeyless, v3In) && oSerializeVec4(tapeKeyless, v4In) &&
                oSerializeVec4(tapeKeyless, cIn) && oSerializeUInt32Pair(tapeKeyless, u2In) && oSerializeUInt32Triple(tapeKeyless, au3In) &&
                i2In.Serialize(tapeKeyless));
    EXPECT_EQ(v2In, v2);
    EXPECT_EQ(v3In, v3);
    EXPECT_EQ(v4In, v4);
    EXPECT_EQ(cIn, c);
    EXPECT_EQ(u2In, u2);
    // The tape holds 1, 2, 3 for the triple, so a 3 in the last slot shows that each item went to
    // its own element.
    EXPECT_EQ(au3In[2], 3u);
    EXPECT_EQ(i2In, i2);
}

TEST(oMathSerialize, StopsAtTheFirstFailingComponent)
{
    oCTapeSerializer tape;
    // The index of the failing call counts from zero: call 0 stores x, call 1 fails for y. That
    // makes two calls but only one stored item.
    tape.m_iFailAtCall = 1;
    oCVec3 v3(1, 2, 3);
    EXPECT_FALSE(oSerializeVec3(tape, v3));
    EXPECT_EQ(tape.m_iCalls, 2); // the third component is never asked
    EXPECT_EQ(tape.m_vTape.size(), 1u);

    // A short tape fails the load and leaves the rest unread.
    oCTapeSerializer tapeShort;
    // Two floats for a vector of three, so the read of z finds nothing.
    tapeShort.m_vTape = {oCTapeSerializer::MakeFloat(9), oCTapeSerializer::MakeFloat(8)};
    tapeShort.StartReading();
    oCVec3 v3In(1, 1, 1);
    EXPECT_FALSE(oSerializeVec3(tapeShort, v3In));
    // Components are written to the target as they are read, with no rollback: x and y already
    // hold 9 and 8, and z keeps its former 1.
    EXPECT_EQ(v3In, oCVec3(9, 8, 1));
}

TEST(oMathSerialize, MatrixKeepsEveryFloatBitForBit)
{
    oCMatrix4 m4;
    // Divides by 7 and scales by a different power of two per element, so most values have long
    // binary fractions and the sizes run from 1/256 at i = 0 to about 402 at i = 15. Rounding on
    // the way through the tape would show up.
    for (int i = 0; i < 16; ++i)
        m4[i] = std::ldexp(1.0f + float(i) / 7.0f, i - 8);
    // Negative zero equals positive zero under ==, so only the bit comparison at the end can tell
    // whether the sign survived.
    m4[5] = -0.0f;
    // The smallest subnormal becomes zero if any step flushes subnormals.
    m4[9] = std::numeric_limits<float>::denorm_min();
    oCTapeSerializer tape;
    ASSERT_TRUE(m4.Serialize(tape));
    ASSERT_EQ(tape.m_vTape.size(), 16u);
    for (const oCTapeSerializer::oSItem& item : tape.m_vTape)
        EXPECT_EQ(item.m_sKey, "value[]");
    // Rewinds to the first item; without this the second Serialize would go on writing.
    tape.StartReading();
    oCMatrix4 m4In;
    ASSERT_TRUE(m4In.Serialize(tape));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(std::bit_cast<uint32_t>(m4In[i]), std::bit_cast<uint32_t>(m4[i])) << i;
}

TEST(oMathSerialize, QuaternionKeysOnlyItsFirstFloat)
{
    oCQuaternion q(0.1f, 0.2f, 0.3f, 0.9f);
    oCTapeSerializer tape;
    // The caller supplies the key. It goes on the first float only, and the other components
    // follow by position.
    ASSERT_TRUE(q.Serialize(tape, "m_qRotation"));
    ASSERT_EQ(tape.m_vTape.size(), 4u);
    EXPECT_EQ(tape.m_vTape[0].m_sKey, "m_qRotation");
    EXPECT_EQ(tape.m_vTape[1].m_sKey, "");
    // The tape keeps floats widened to double, so the expected value must be widened from 0.9f;
    // the double literal 0.9 is a different number.
    EXPECT_EQ(tape.m_vTape[3].m_dValue, double(0.9f)); // w last
}

TEST(oMathSerialize, ShapesWriteTheirFloatsInOrder)
{
    oCTapeSerializer tape;
    oCBox3 b3(oCVec3(1, 2, 3), oCVec3(4, 5, 6));
    oCSphere sphere(oCVec3(7, 8, 9), 2);
    // The constructor takes the apex radius first, although the tape stores it last.
    oCTruncatedCone cone(0.5f, oCVec3(1, 1, 1), oCVec3(0, 1, 0), 3, 0.2f);
    oCOBox3 ob3;
    ASSERT_TRUE(b3.Serialize(tape) && sphere.Serialize(tape) && cone.Serialize(tape) && ob3.Serialize(tape));
    // The sum gives the layout used by the indices below: box 0 to 5, sphere 6 to 10, truncated
    // cone 11 to 19, oriented box from 20 on.
    ASSERT_EQ(tape.m_vTape.size(), 6u + 5u + 9u + 22u);
    EXPECT_EQ(tape.m_vTape[3].m_dValue, 4.0);  // max x after the min
    EXPECT_EQ(tape.m_vTape[10].m_dValue, 4.0); // squared radius last
    EXPECT_EQ(tape.m_vTape[19].m_dValue, 0.5); // apex radius after the cone's eight floats
    EXPECT_EQ(tape.m_vTape[20].m_sKey, "value[]");

    tape.StartReading();
    oCBox3 b3In;
    oCSphere sphereIn;
    oCTruncatedCone coneIn;
    oCOBox3 ob3In;
    ASSERT_TRUE(b3In.Serialize(tape) && sphereIn.Serialize(tape) && coneIn.Serialize(tape) && ob3In.Serialize(tape));
    EXPECT_EQ(b3In, b3);
    EXPECT_EQ(sphereIn, sphere);
    EXPECT_EQ(coneIn.m_fApexRadius, 0.5f);
    EXPECT_EQ(coneIn.m_v3At, oCVec3(0, 1, 0));
}

namespace
{
// A tape that stores keyless floats as plain words, as binary files do: each
// SerializeWords call is one item holding the words' bytes.
class oCPlainWordsTape : public oCTapeSerializer
{
public:
    // Answering true makes the box hand over its floats through SerializeWords instead of one call
    // per float.
    bool HasPlainWords() const override { return true; }
    // Writes or reads a_uCount 32-bit words as one item of a_uCount * 4 bytes. A read demands
    // exactly that size and checks it before copying, so a refused run leaves the destination
    // untouched.
    bool SerializeWords(void* a_pWords, uint64_t a_uCount) override
    {
        oSItem* p = Next(Bytes, "words");
        if (!p)
            return false;
        if (m_bWriting)
            p->m_sText.assign(static_cast<const char*>(a_pWords), std::size_t(a_uCount) * 4);
        else if (p->m_sText.size() != a_uCount * 4)
            return false;
        else
            std::memcpy(a_pWords, p->m_sText.data(), p->m_sText.size());
        return true;
    }
};
} // namespace

TEST(oMathSerialize, BoxGoesAsOneRunOfPlainWordsWhereTheSerializerHasThem)
{
    oCPlainWordsTape tape;
    oCBox3 b3(oCVec3(1, -2, 3), oCVec3(4, 5, -0.0f));
    ASSERT_TRUE(b3.Serialize(tape));
    ASSERT_EQ(tape.m_vTape.size(), 1u);
    const float afExpected[6] = {1, -2, 3, 4, 5, -0.0f};
    // The size has to be asserted first, since memcmp reads 24 bytes from the text.
    ASSERT_EQ(tape.m_vTape[0].m_sText.size(), sizeof afExpected);
    EXPECT_EQ(std::memcmp(tape.m_vTape[0].m_sText.data(), afExpected, sizeof afExpected), 0);

    tape.StartReading();
    oCBox3 b3In;
    ASSERT_TRUE(b3In.Serialize(tape));
    EXPECT_EQ(b3In, b3);
    // Needed beside the equality check, which would also accept +0.0 for the stored -0.0.
    EXPECT_TRUE(std::signbit(b3In.m_v3Max.m_fZ));

    // A run that cannot be read leaves the box as it was.
    oCPlainWordsTape tapeShort;
    // One word of 4 bytes, where the box asks for six words, 24 bytes.
    tapeShort.m_vTape = {{oCTapeSerializer::Bytes, "words", 0.0, 0, "0123"}};
    tapeShort.StartReading();
    oCBox3 b3Kept(oCVec3(7, 7, 7), oCVec3(8, 8, 8));
    EXPECT_FALSE(b3Kept.Serialize(tapeShort));
    // Unlike the float-by-float vector load, which keeps what it had read, the run is all or
    // nothing.
    EXPECT_EQ(b3Kept, oCBox3(oCVec3(7, 7, 7), oCVec3(8, 8, 8)));
}

TEST(oMathSerialize, RectanglesWriteTheirTypeNameAsComment)
{
    oCTapeSerializer tape;
    oCIntRect r(1, -2, 3, 4);
    oCUIntRect ur(1, 2, 3, 4);
    oCFloatRect fr(0.5f, 1, 2, 3);
    ASSERT_TRUE(r.Serialize(tape) && ur.Serialize(tape) && fr.Serialize(tape));
    // Comments are collected apart from the items, so they take no place on the tape and the
    // reader need not skip them.
    EXPECT_EQ(tape.m_vComments, (std::vector<std::string>{"typeof(oCIntRect)", "typeof(oCUIntRect)", "typeof(oCFloatRect)"}));
    // The unsigned rectangle is stored as the signed one is.
    EXPECT_EQ(Kinds(tape), (std::vector<char>{'i', 'i', 'i', 'i', 'i', 'i', 'i', 'i', 'f', 'f', 'f', 'f'}));
    tape.StartReading();
    oCIntRect rIn;
    oCUIntRect urIn;
    oCFloatRect frIn;
    ASSERT_TRUE(rIn.Serialize(tape) && urIn.Serialize(tape) && frIn.Serialize(tape));
    EXPECT_EQ(rIn, r);
    EXPECT_EQ(urIn, ur);
    EXPECT_EQ(frIn, fr);
}

TEST(oMathSerialize, IntervalsWriteMinThenMaxWithTheirTypes)
{
    oCTapeSerializer tape;
    oCFloatInterval f(1, 2);
    oCIntInterval i(-3, 4);
    oCUIntInterval u(5, 6);
    oCVec3Interval v3(oCVec3(1, 2, 3), oCVec3(4, 5, 6));
    oCColorInterval c;
    ASSERT_TRUE(f.Serialize(tape) && i.Serialize(tape) && u.Serialize(tape) && v3.Serialize(tape) && c.Serialize(tape));
    const std::vector<char> vKinds = Kinds(tape);
    // The three scalar intervals come first with two items each, so their kinds can be compared as
    // one short string.
    EXPECT_EQ(std::string(vKinds.begin(), vKinds.begin() + 6), "ffiiuu");
    // Two float, two int and two unsigned items, then 2 * 3 floats for the vectors and 2 * 4 for
    // the colours, 20 in all.
    EXPECT_EQ(vKinds.size(), 6u + 6u + 8u);
    tape.StartReading();
    oCFloatInterval fIn;
    oCIntInterval iIn;
    oCUIntInterval uIn;
    oCVec3Interval v3In;
    // Starts from fives because c is default-built: a default-built target could match it without
    // anything having been loaded.
    oCColorInterval cIn(oCColor(5, 5, 5, 5), oCColor(5, 5, 5, 5));
    ASSERT_TRUE(fIn.Serialize(tape) && iIn.Serialize(tape) && uIn.Serialize(tape) && v3In.Serialize(tape) && cIn.Serialize(tape));
    EXPECT_EQ(fIn, f);
    EXPECT_EQ(iIn, i);
    EXPECT_EQ(uIn, u);
    EXPECT_EQ(v3In, v3);
    EXPECT_EQ(cIn, c);
}
