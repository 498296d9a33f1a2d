/*
 * Checks the matrix and vector math by its numeric results, its flag word and its streamed bytes.
 * Simple cases compare rows within a tolerance, while the general product and inverse run on
 * random matrices against reference lambdas written out in plain arithmetic and are compared by
 * bits. The matrix tests share a 16-word layout in which each three-float row is followed by a
 * flag or pad word. Each test creates its own GfxStartedEngine before it calls the math, and calls
 * that are meant to fail are followed by GfxTakeError to read the code they raised.
 */
#include "Legacy/Graphics/Core/GfxMatrix.h"

#include "GfxTestEngine.h"
#include "Tools/LegacyRecords/oCGfxChunkBuilder.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

namespace
{
// Entries go right, up, at, position, three floats each. A shorter list checks only the leading
// entries, so nine values leave the position unchecked; more than twelve would read past the
// array. Flags and pads are not looked at.
void GfxExpectRows(const GfxMatrix& a_rMatrix, std::initializer_list<float> a_lRows, float a_fTolerance = 1e-5f)
{
    const float af[12] = {a_rMatrix.m_vRight.x, a_rMatrix.m_vRight.y, a_rMatrix.m_vRight.z, a_rMatrix.m_vUp.x,
                          a_rMatrix.m_vUp.y,    a_rMatrix.m_vUp.z,    a_rMatrix.m_vAt.x,    a_rMatrix.m_vAt.y,
                          a_rMatrix.m_vAt.z,    a_rMatrix.m_vPos.x,   a_rMatrix.m_vPos.y,   a_rMatrix.m_vPos.z};
    int i = 0;
    for (float f : a_lRows)
    {
        EXPECT_NEAR(f, af[i], a_fTolerance) << "entry " << i;
        ++i;
    }
}

// Bit for bit, except that any NaN matches any NaN (which NaN an operation
// passes on depends on the operand order the compiler picks).
::testing::AssertionResult GfxSameMatrix(const GfxMatrix& a_rExpected, const GfxMatrix& a_rActual)
{
    std::uint32_t auExpected[16], auActual[16];
    std::memcpy(auExpected, &a_rExpected, sizeof(auExpected));
    std::memcpy(auActual, &a_rActual, sizeof(auActual));
    for (int i = 0; i < 16; ++i)
    {
        // Words 3, 7, 11 and 15 hold the flags and pads. They get no NaN allowance, so a pad whose
        // bits read as NaN must still match exactly. Signed zeros differ here too, since +0 and -0
        // have different bits.
        const bool bFloat = i % 4 != 3;
        const bool bBothNaN = bFloat && std::isnan(std::bit_cast<float>(auExpected[i])) &&
                              std::isnan(std::bit_cast<float>(auActual[i]));
        if (auExpected[i] != auActual[i] && !bBothNaN)
            return ::testing::AssertionFailure() << "word " << i << ": expected bits " << auExpected[i]
                                                 << ", got " << auActual[i];
    }
    return ::testing::AssertionSuccess();
}
} // namespace

TEST(GfxMath, TableRootsAreExactOnPowersAndCloseElsewhereWithOrWithoutTheEngine)
{
    std::vector<std::pair<std::uint32_t, std::uint32_t>> vComputed;
    for (int iPass = 0; iPass < 2; ++iPass)
    {
        GfxStartedEngine oEngine; // the second pass looks its roots up in the math module's tables
        if (iPass == 0)
        {
            // Stopping and closing the engine at once makes the first pass take its roots without
            // a running engine.
            GfxEngineStop();
            GfxEngineClose();
        }
        EXPECT_EQ(2.0f, GfxSqrt(4.0f));
        EXPECT_EQ(0.5f, GfxInvSqrt(4.0f));
        EXPECT_EQ(0.0f, GfxSqrt(0.0f));
        // The inverse root of zero is defined as zero here, not infinity.
        EXPECT_EQ(0.0f, GfxInvSqrt(0.0f));
        EXPECT_EQ(1.0f, GfxSqrt(1.0f));
        for (float f = 1e-6f; f < 1e7f; f *= 1.37f)
        {
            // The allowed error is relative, one part in 4096: for a root near 1000 that is about
            // 0.24, for a root near 0.001 about 0.00000024.
            EXPECT_NEAR(std::sqrt(f), GfxSqrt(f), std::sqrt(f) / 4096.0f) << f;
            EXPECT_NEAR(1.0f / std::sqrt(f), GfxInvSqrt(f), 1.0f / std::sqrt(f) / 4096.0f) << f;
            if (iPass == 0)
                vComputed.emplace_back(std::bit_cast<std::uint32_t>(GfxSqrt(f)), std::bit_cast<std::uint32_t>(GfxInvSqrt(f)));
        }
        if (iPass == 1)
        {
            std::size_t i = 0;
            // This loop must start and step exactly like the one above, because entry i of
            // vComputed belongs to the i-th value of f. Equal bits show that the roots do not
            // depend on whether the engine runs.
            for (float f = 1e-6f; f < 1e7f; f *= 1.37f, ++i)
            {
                EXPECT_EQ(vComputed[i].first, std::bit_cast<std::uint32_t>(GfxSqrt(f))) << f;
                EXPECT_EQ(vComputed[i].second, std::bit_cast<std::uint32_t>(GfxInvSqrt(f))) << f;
            }
        }
    }
    GfxVector3 vOut;
    const GfxVector3 vZero{0, 0, 0};
    // A zero vector has no direction, so the returned length is 0 and error 25 is raised. The
    // contents of vOut are not checked in that case.
    EXPECT_EQ(0.0f, GfxVector3Normalize(&vOut, &vZero));
    EXPECT_EQ(25u, GfxTakeError().m_uCode);
    const GfxVector3 v{3, 0, 4};
    EXPECT_NEAR(5.0f, GfxVector3Normalize(&vOut, &v), 1e-3f);
    // The length of (3, 0, 4) is 5, so x becomes 3 / 5 = 0.6.
    EXPECT_NEAR(0.6f, vOut.x, 1e-3f);
}

TEST(GfxMatrix, CombiningKeepsTheFlagsTheShortcutsRelyOn)
{
    GfxStartedEngine oEngine;
    ASSERT_TRUE(oEngine.Started());
    GfxMatrix* pIdentity = GfxMatrixCreate();
    ASSERT_NE(nullptr, pIdentity);
    EXPECT_EQ(0x20003u, pIdentity->m_uFlags);
    GfxMatrix oA;
    GfxMatrixSetIdentity(&oA);
    const GfxVector3 vMove{1, 2, 3};
    GfxMatrixTranslate(&oA, &vMove, GfxCombineReplace);
    // The move costs the matrix its 0x20000 bit, since it is no longer the identity, but the low
    // two bits stay because the axes are still unit length and at right angles.
    EXPECT_EQ(3u, oA.m_uFlags);
    GfxMatrix oOut;
    GfxMatrixMultiply(&oOut, &oA, pIdentity);
    // All 64 bytes are compared, pads included, so multiplying by the identity has to reproduce
    // the whole struct and not just the rows.
    EXPECT_EQ(0, std::memcmp(&oOut, &oA, sizeof(oA)));
    GfxMatrixInvert(&oOut, &oA);
    GfxExpectRows(oOut, {1, 0, 0, 0, 1, 0, 0, 0, 1, -1, -2, -3});
    EXPECT_EQ(3u, oOut.m_uFlags);

    const GfxVector3 vTwo{2, 2, 2};
    GfxMatrix oScaled = oA;
    GfxMatrixScale(&oScaled, &vTwo, GfxCombineReplace);
    // Axes of length 2 are no longer orthonormal, so both low bits must go; if they stayed, a
    // later inverse could take the orthonormal shortcut and come out wrong. Replace also drops the
    // earlier move, hence the zero position below.
    EXPECT_EQ(0u, oScaled.m_uFlags);
    GfxExpectRows(oScaled, {2, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0});
    // A general inverse undoes a scaled, rotated, moved matrix.
    const GfxVector3 vAxis{1, 1, 0};
    const GfxVector3 vScale{2, 4, 8};
    GfxMatrix oGeneral;
    GfxMatrixSetIdentity(&oGeneral);
    GfxMatrixScale(&oGeneral, &vScale, GfxCombineReplace);
    // The axis (1, 1, 0) is not of unit length. The looser 1e-4 tolerance below leaves room for
    // rounding gathered over the scale, turn, move, inverse and product.
    GfxMatrixRotateByAngle(&oGeneral, &vAxis, 30.0f, GfxCombinePost);
    GfxMatrixTranslate(&oGeneral, &vMove, GfxCombinePost);
    GfxMatrix oInverse, oProduct;
    GfxMatrixInvert(&oInverse, &oGeneral);
    GfxMatrixMultiply(&oProduct, &oGeneral, &oInverse);
    GfxExpectRows(oProduct, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, 1e-4f);

    GfxMatrix oTurn;
    GfxMatrixSetIdentity(&oTurn);
    const GfxVector3 vZ{0, 0, 1};
    // A quarter turn has sine 1 and one minus cosine 1, which fits the two ones passed here. Right
    // (1, 0, 0) turns into (0, 1, 0) and up into (-1, 0, 0).
    GfxMatrixRotate(&oTurn, &vZ, 1.0f, 1.0f, GfxCombineReplace);
    GfxExpectRows(oTurn, {0, 1, 0, -1, 0, 0, 0, 0, 1});
    GfxVector3 vQueryAxis, vCentre;
    float fAngle = 0;
    GfxMatrixQueryRotate(&oTurn, &vQueryAxis, &fAngle, &vCentre);
    EXPECT_NEAR(90.0f, fAngle, 0.05f);
    EXPECT_NEAR(1.0f, vQueryAxis.z, 1e-3f);

    GfxMatrix oUnchanged = oA;
    // 3 is not an accepted combine operation: the call returns null, raises E_GFX_BADPARAM and
    // leaves every byte of the matrix as it was.
    EXPECT_EQ(nullptr, GfxMatrixTransform(&oUnchanged, &oTurn, 3));
    EXPECT_EQ(E_GFX_BADPARAM, GfxTakeError().m_uCode);
    EXPECT_EQ(0, std::memcmp(&oUnchanged, &oA, sizeof(oA)));

    // Orthonormalising a sheared matrix gives unit, orthogonal axes.
    GfxMatrix oSheared{{1, 0.2f, 0}, 0, {0.1f, 1.5f, 0}, 0, {0, 0.3f, 0.7f}, 0, {4, 5, 6}, 0};
    GfxMatrixOrthonormalize(&oSheared, &oSheared);
    EXPECT_EQ(3u, oSheared.m_uFlags & 3u);
    EXPECT_LT(GfxMatrixGetNormalError(&oSheared), 1e-5f);
    EXPECT_LT(GfxMatrixGetOrthogonalError(&oSheared), 1e-5f);
    // The flags are worked out again from the values. The whole word must now be 3, without
    // 0x20000, as the matrix still has a position.
    GfxMatrixUpdateFlags(&oSheared);
    EXPECT_EQ(3u, oSheared.m_uFlags);
    GfxMatrixDestroy(pIdentity);
}

// The general product against its definition, entry by entry and bit for bit:
// random rows, infinities, NaN and signed zeros, flag and pad words whose bits
// read as NaN or denormal floats, and out being a or b.
TEST(GfxMatrix, GeneralProductIsItsDefinitionBitForBitAndKeepsThePads)
{
    GfxStartedEngine oEngine;
    ASSERT_TRUE(oEngine.Started());
    // The destination comes in by value, so its pads pass through to the result and the caller's
    // matrix stays untouched. The order of the additions is part of the definition: float sums
    // depend on grouping, so the position adds b's position last.
    const auto Reference = [](const GfxMatrix& a, const GfxMatrix& b, GfxMatrix out) {
        const auto Row = [&](const GfxVector3& r) {
            return GfxVector3{r.x * b.m_vRight.x + r.y * b.m_vUp.x + r.z * b.m_vAt.x,
                              r.x * b.m_vRight.y + r.y * b.m_vUp.y + r.z * b.m_vAt.y,
                              r.x * b.m_vRight.z + r.y * b.m_vUp.z + r.z * b.m_vAt.z};
        };
        out.m_vRight = Row(a.m_vRight);
        out.m_vUp = Row(a.m_vUp);
        out.m_vAt = Row(a.m_vAt);
        const GfxVector3 p = Row(a.m_vPos);
        out.m_vPos = {p.x + b.m_vPos.x, p.y + b.m_vPos.y, p.z + b.m_vPos.z};
        // A flag survives only if both factors carry it; for example 3 and 1 leave 1.
        out.m_uFlags = a.m_uFlags & b.m_uFlags;
        return out;
    };
    std::mt19937 oRandom(11);
    std::uniform_real_distribution<float> oValue(-100.0f, 100.0f);
    const float afSpecial[] = {std::numeric_limits<float>::infinity(), -0.0f, std::numeric_limits<float>::quiet_NaN(),
                               1e-40f, 0.0f};
    const std::uint32_t auWords[] = {0x7FC00001u, 0x00000003u, 0xFFFFFFFFu, 0x00020003u};
    for (int iCase = 0; iCase < 200; ++iCase)
    {
        GfxMatrix aMatrices[3];
        for (GfxMatrix& rMatrix : aMatrices)
        {
            float* pf = &rMatrix.m_vRight.x;
            // Special values turn up only in cases 3, 7, 11 and so on, where about one word in
            // five is replaced. The other cases hold finite values alone.
            for (int i = 0; i < 16; ++i)
                pf[i] = (iCase % 4 == 3 && oRandom() % 5 == 0) ? afSpecial[oRandom() % 5] : oValue(oRandom);
            // The loop above filled all 16 words as floats, so the flag and pad words must be set
            // after it. Otherwise random bits could mark the matrix as identity.
            rMatrix.m_uFlags = auWords[oRandom() % 4] & ~GfxMatrixIdentity; // no shortcut
            rMatrix.m_uPad1 = auWords[oRandom() % 4];
            rMatrix.m_uPad2 = auWords[oRandom() % 4];
            rMatrix.m_uPad3 = auWords[oRandom() % 4];
        }
        const GfxMatrix &a = aMatrices[0], &b = aMatrices[1];
        GfxMatrix oOut = aMatrices[2];
        GfxMatrixMultiply(&oOut, &a, &b);
        GfxMatrix oExpected = Reference(a, b, aMatrices[2]);
        EXPECT_TRUE(GfxSameMatrix(oExpected, oOut)) << "case " << iCase;
        GfxMatrix oInA = a;
        // With out being a, storing the x of a row before its y and z are computed would spoil
        // them, as all three need the old row.
        GfxMatrixMultiply(&oInA, &oInA, &b);
        oExpected = Reference(a, b, a);
        EXPECT_TRUE(GfxSameMatrix(oExpected, oInA)) << "out is a, case " << iCase;
        GfxMatrix oInB = b;
        // With out being b, no row may be stored until every row of a has been multiplied, because
        // each one reads all of b.
        GfxMatrixMultiply(&oInB, &a, &oInB);
        oExpected = Reference(a, b, b);
        EXPECT_TRUE(GfxSameMatrix(oExpected, oInB)) << "out is b, case " << iCase;
    }
}

TEST(GfxMatrix, GeneralInverseIsItsDefinitionBitForBitAndKeepsThePads)
{
    GfxStartedEngine oEngine;
    ASSERT_TRUE(oEngine.Started());
    // The adjugate's columns are the rows' cross products, over the
    // determinant (1 when it is +0), and the position moved back through them.
    const auto Reference = [](const GfxMatrix& a_rIn, GfxMatrix out) {
        const GfxVector3 r = a_rIn.m_vRight, u = a_rIn.m_vUp, a = a_rIn.m_vAt, p = a_rIn.m_vPos;
        const auto Cross = [](const GfxVector3& x, const GfxVector3& y) {
            return GfxVector3{x.y * y.z - x.z * y.y, x.z * y.x - x.x * y.z, x.x * y.y - x.y * y.x};
        };
        // For rows (2, 0, 0), (0, 4, 0), (0, 0, 8), c0 is (32, 0, 0) and the determinant 2 * 32 =
        // 64, so the first entry of the inverse is 32 / 64 = 0.5.
        const GfxVector3 c0 = Cross(u, a), c1 = Cross(a, r), c2 = Cross(r, u);
        float fDet = r.x * c0.x + r.y * c0.y + r.z * c0.z;
        // Only the bit pattern of +0 is replaced, which leaves the cross products undivided. A
        // determinant of -0 has its sign bit set, fails this comparison and gives an infinite
        // fInv.
        if (std::bit_cast<std::uint32_t>(fDet) == 0)
            fDet = 1.0f;
        const float fInv = 1.0f / fDet;
        out.m_vRight = {c0.x * fInv, c1.x * fInv, c2.x * fInv};
        out.m_vUp = {c0.y * fInv, c1.y * fInv, c2.y * fInv};
        out.m_vAt = {c0.z * fInv, c1.z * fInv, c2.z * fInv};
        const GfxVector3 &R = out.m_vRight, &U = out.m_vUp, &A = out.m_vAt;
        // The finished sum is negated, not its terms: when terms cancel to +0 the result must be
        // -0, and the bitwise comparison sees that.
        out.m_vPos = {-(p.x * R.x + p.y * U.x + p.z * A.x), -(p.x * R.y + p.y * U.y + p.z * A.y),
                      -(p.x * R.z + p.y * U.z + p.z * A.z)};
        // A general inverse claims no properties, whatever flags the input had; the pads stay
        // those of the destination.
        out.m_uFlags = 0;
        return out;
    };
    std::mt19937 oRandom(12);
    std::uniform_real_distribution<float> oValue(-100.0f, 100.0f);
    const float afSpecial[] = {std::numeric_limits<float>::infinity(), -0.0f, std::numeric_limits<float>::quiet_NaN(),
                               1e-40f, 0.0f};
    const std::uint32_t auWords[] = {0x7FC00001u, 0x00000001u, 0xFFFFFFFFu, 0x00000002u};
    for (int iCase = 0; iCase < 200; ++iCase)
    {
        GfxMatrix aMatrices[2];
        for (GfxMatrix& rMatrix : aMatrices)
        {
            float* pf = &rMatrix.m_vRight.x;
            for (int i = 0; i < 16; ++i)
                pf[i] = (iCase % 4 == 3 && oRandom() % 5 == 0) ? afSpecial[oRandom() % 5] : oValue(oRandom);
            // Neither the identity nor the orthonormal shortcut.
            rMatrix.m_uFlags = auWords[oRandom() % 4] & ~(GfxMatrixIdentity | GfxMatrixOrthogonal);
            rMatrix.m_uPad1 = auWords[oRandom() % 4];
            rMatrix.m_uPad2 = auWords[oRandom() % 4];
            rMatrix.m_uPad3 = auWords[oRandom() % 4];
        }
        // Cases 5, 13, 21 and so on never coincide with the special-value cases, so the equal rows
        // are finite and their cross product cancels to zero.
        if (iCase % 8 == 5) // a singular matrix: the determinant is +0
            aMatrices[0].m_vAt = aMatrices[0].m_vUp;
        const GfxMatrix& rIn = aMatrices[0];
        GfxMatrix oOut = aMatrices[1];
        GfxMatrixInvert(&oOut, &rIn);
        EXPECT_TRUE(GfxSameMatrix(Reference(rIn, aMatrices[1]), oOut)) << "case " << iCase;
        GfxMatrix oInPlace = rIn;
        GfxMatrixInvert(&oInPlace, &oInPlace);
        EXPECT_TRUE(GfxSameMatrix(Reference(rIn, rIn), oInPlace)) << "out is in, case " << iCase;
    }
}

TEST(GfxMatrix, ChunksAre76BytesAndLongerStructsAreSkipped)
{
    GfxStartedEngine oEngine;
    GfxMatrix oMatrix;
    GfxMatrixSetIdentity(&oMatrix);
    const GfxVector3 vMove{1, 2, 3};
    GfxMatrixTranslate(&oMatrix, &vMove, GfxCombineReplace);
    GfxWriteStream oWrite;
    ASSERT_NE(nullptr, GfxMatrixStreamWrite(&oMatrix, oWrite.Get()));
    const std::vector<std::uint8_t> vBytes = oWrite.Take();
    // The outer size 64 is the 12-byte struct header plus 52 bytes of data: twelve floats and the
    // flags word. With the outer header that makes 76 bytes. The pads are not written.
    EXPECT_EQ(GfxWords({0x0D, 64, 0x1C020065, 1, 52, 0x1C020065, 0x3F800000, 0, 0, 0, 0x3F800000, 0, 0, 0, 0x3F800000,
                        0x3F800000, 0x40000000, 0x40400000, 3}),
              vBytes);

    oCGfxChunkBuilder oBuilder;
    const float afRows[12] = {2, 0, 0, 0, 2, 0, 0, 0, 2, 5, 6, 7};
    // The struct holds 48 + 12 = 60 bytes, and its own header brings the outer size to 72. The
    // string behind it can only be read correctly if the reader skips the 8 bytes it does not
    // know.
    oBuilder.Header(0x0D, 72).Struct(afRows, sizeof(afRows), 12).String("next"); // flags word then 8 more bytes
    GfxReadStream oLong(oBuilder.Bytes());
    ASSERT_EQ(1, GfxStreamFindChunk(oLong.Get(), 0x0D, nullptr, nullptr));
    // GfxStreamFindChunk has already passed the outer header, so reading starts at the struct.
    // Given no target, the reader creates a matrix, which is destroyed below.
    GfxMatrix* pRead = GfxMatrixStreamRead(oLong.Get(), nullptr);
    ASSERT_NE(nullptr, pRead);
    GfxExpectRows(*pRead, {2, 0, 0, 0, 2, 0, 0, 0, 2, 5, 6, 7});
    EXPECT_EQ(0u, pRead->m_uFlags);
    char acNext[8];
    EXPECT_STREQ("next", GfxStreamReadString(oLong.Get(), acNext, sizeof(acNext)));
    GfxMatrixDestroy(pRead);

    oCGfxChunkBuilder oShort;
    // 40 bytes are fewer than the 52 a matrix needs, so the read fails with null and E_GFX_READ.
    // There is no outer header because the reader does not expect one.
    oShort.Struct(afRows, 40);
    GfxReadStream oShortStream(oShort.Bytes());
    EXPECT_EQ(nullptr, GfxMatrixStreamRead(oShortStream.Get(), &oMatrix));
    EXPECT_EQ(E_GFX_READ, GfxTakeError().m_uCode);

    // Stored as orthonormal, read back orthonormalised.
    oCGfxChunkBuilder oSkewed;
    const float afSkewed[12] = {1, 0.05f, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    // Flags 3 claim orthonormal axes, yet right and up have a dot product of 0.05. The reader has
    // to correct the rows to match the flags, or shortcuts relying on them would give wrong
    // results.
    oSkewed.Matrix(afSkewed, 3);
    GfxReadStream oSkewedStream(oSkewed.Bytes());
    ASSERT_EQ(1, GfxStreamFindChunk(oSkewedStream.Get(), 0x0D, nullptr, nullptr));
    ASSERT_NE(nullptr, GfxMatrixStreamRead(oSkewedStream.Get(), &oMatrix));
    EXPECT_LT(GfxMatrixGetOrthogonalError(&oMatrix), 1e-6f);
}
