/*
 * Saves triangle meshes and vertex layers as text or binary, loads them into other objects and
 * compares the two. FillMesh builds the usual input, and a holder object carries the mesh through
 * the serializer, since its Serialize passes straight on to the mesh. The text form also serves as
 * a probe: tests search it for exact field sequences, or edit it with ReplaceAfter to make damaged
 * or older files that the reader must refuse or still understand. Compression settings have to be
 * made before the save, because they choose which form is written. A few tests skip storage and
 * check the quantizer, the skinning weights and the mesh builders directly.
 */
#include "Engine/Scene/oCVertexLayers.h"
#include "Engine/Scene/oSTriangleMesh.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Serialize/oISerializer.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <string>

// An object that stores one triangle mesh, as mesh buffers do (a named
// namespace: the meta-class glue of a class in an anonymous one is unused).
namespace oTriangleMeshStoreTest
{
// Adds no fields of its own to the stream: Serialize returns the mesh's result unchanged, so a
// failure inside the mesh becomes the failure of the whole load or save.
class oCTestMeshHolder : public oISerializable
{
    oMETA_CLASS_DECLARE(oCTestMeshHolder);

public:
    oMETA_CLASS_VIRTUALS()
    bool Serialize(oISerializer& a_rSerializer) override { return m_oMesh.Serialize(a_rSerializer); }
    oSTriangleMesh m_oMesh;
};
} // namespace oTriangleMeshStoreTest
using oTriangleMeshStoreTest::oCTestMeshHolder;

namespace
{
// A fan of n vertices with varied positions, normals, uvs and colours.
void FillMesh(oSTriangleMesh& a_rMesh, uint32_t a_uVertices)
{
    oSVertex* pV = a_rMesh.SetNbVertices(a_uVertices);
    for (uint32_t i = 0; i < a_uVertices; ++i)
    {
        const float f = float(i);
        // With 40 vertices x runs from 0 to 39, y from 0 to -78 and z from 0.5 to 10.25, so each
        // axis has its own range to quantise.
        pV[i].m_v3Position = oCVec3(f, -2.0f * f, 0.5f + f * 0.25f);
        // The sine and cosine squares add up to 1, so the length is sqrt(1.25) before scaling and
        // the division below never meets zero. The z sign changes with i, which a form storing two
        // components has to restore.
        oCVec3 v3N(std::sin(f), std::cos(f), (i % 3 == 0) ? -0.5f : 0.5f);
        pV[i].m_v3Normal = v3N * (1.0f / v3N.Length());
        pV[i].m_v2TexCoord = oCVec2(f / float(a_uVertices), 1.0f - f / float(a_uVertices));
        // Alpha is exactly 0 or 1 and so survives a byte encoding unchanged, while green at 0.5
        // falls between two byte values and needs a tolerance when compared.
        pV[i].m_cColor = oCColor(1.0f, 0.5f, 0.0f, float(i % 2));
    }
    // Fewer than three vertices give no triangle; without the test the unsigned subtraction would
    // wrap to a huge count.
    oSTriangle* pT = a_rMesh.SetNbTriangles(a_uVertices >= 3 ? a_uVertices - 2 : 0);
    // The bound is written as t + 2 < n to avoid subtracting from an unsigned count. For 40
    // vertices the last triangle is t = 37, which is (0, 38, 39).
    for (uint32_t t = 0; t + 2 < a_uVertices; ++t)
        pT[t] = oSTriangle{{0, t + 1, t + 2}};
}

// Returns false as soon as the save fails, without trying the load, so a true result covers both
// directions.
bool RoundTrip(oCTestMeshHolder& a_rSource, oCTestMeshHolder& a_rRead, bool a_bBinary)
{
    if (a_bBinary)
    {
        oCTVector<uint8_t> vBytes;
        return SaveToBinaryBuffer(&a_rSource, vBytes) && LoadFromBinaryBuffer(vBytes, &a_rRead);
    }
    oCString sText;
    return SaveToText(&a_rSource, sText) && LoadFromText(sText, &a_rRead);
}

// Uses EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value; a
// failed save is recorded and the text is returned anyway.
std::string SavedText(oCTestMeshHolder& a_rHolder)
{
    oCString sText;
    EXPECT_TRUE(SaveToText(&a_rHolder, sText));
    return sText.GetText();
}

// Replaces the first occurrence of a_rFrom after a_rAfter.
std::string ReplaceAfter(std::string a_s, const std::string& a_rAfter, const std::string& a_rFrom, const std::string& a_rTo)
{
    // The search starts where a_rAfter begins, not where it ends, so a_rFrom may lie inside the
    // anchor. A missing anchor gives npos as the start, which makes the outer search fail too and
    // trips the check below.
    const size_t uAt = a_s.find(a_rFrom, a_s.find(a_rAfter));
    EXPECT_NE(std::string::npos, uAt) << a_rFrom;
    if (uAt != std::string::npos)
        a_s.replace(uAt, a_rFrom.size(), a_rTo);
    // After a miss the text comes back unchanged and the caller goes on, with the failure already
    // recorded.
    return a_s;
}
} // namespace

namespace oTriangleMeshStoreTest
{
oMETA_CLASS_DEFINE_CONCRETE(oCTestMeshHolder, 0x7E570042, oISerializable, oEMetaRoute::Virtual)
} // namespace oTriangleMeshStoreTest

// Runs 4 index forms by 4 vertex forms in text and binary, 32 round trips in all. Bone names, an
// extra layer and the matrix travel along to show that they do not depend on the chosen encoding.
TEST(oSTriangleMeshStore, EveryEncodingRoundTrips)
{
    for (uint32_t uIndices = 0; uIndices < 4; ++uIndices)
        for (uint32_t uVertices = 0; uVertices < 4; ++uVertices)
            for (bool bBinary : {false, true})
            {
                SCOPED_TRACE(::testing::Message() << uIndices << "/" << uVertices << "/" << bBinary);
                oCTestMeshHolder oSource;
                FillMesh(oSource.m_oMesh, 40);
                oSource.m_oMesh.SetIndexCompression(uIndices);
                oSource.m_oMesh.SetVertexCompression(uVertices);
                oSource.m_oMesh.m_vsBoneNames.Add(oCString("Root"));
                // Added after the vertices are set, so the layer already has 40 elements and
                // element 3 can be written without a resize.
                oCVec3VertexLayer* pTangent = oSource.m_oMesh.AddVec3Layer("tangent");
                pTangent->m_vElements[3] = oCVec3(1.0f, 2.0f, 3.0f);
                oSource.m_oMesh.m_m4Matrix.m_afValues[12] = 7.0f;
                oCTestMeshHolder oRead;
                ASSERT_TRUE(RoundTrip(oSource, oRead, bBinary));
                const oSTriangleMesh& rRead = oRead.m_oMesh;
                ASSERT_EQ(40u, rRead.GetNbVertices());
                ASSERT_EQ(38u, rRead.GetNbTriangles());
                for (uint32_t t = 0; t < 38; ++t)
                    for (int c = 0; c < 3; ++c)
                        ASSERT_EQ(oSource.m_oMesh.m_vTriangles[t].m_au32[c], rRead.m_vTriangles[t].m_au32[c]);
                // Plain indices store no vertex count: such meshes are
                // written with plain vertices.
                const bool bQuantized = uVertices != 0 && uIndices != 0;
                EXPECT_EQ(uIndices, rRead.m_u8IndexCompression);
                EXPECT_EQ(bQuantized ? uVertices : 0u, rRead.m_u8VertexCompression);
                // Zero for plain vertices: both the text and the binary form must then give back
                // the exact float.
                const float fTolerance = bQuantized ? 2e-3f : 0.0f;
                for (uint32_t i = 0; i < 40; ++i)
                {
                    const oSVertex& a = oSource.m_oMesh.m_vVertices[i];
                    const oSVertex& b = rRead.m_vVertices[i];
                    for (int c = 0; c < 3; ++c)
                    {
                        // Quantisation error grows with the range of the values, so positions get
                        // 40 times the base tolerance, 0.08 here, while normals with components
                        // within -1 to 1 get 0.004.
                        ASSERT_NEAR(a.m_v3Position[c], b.m_v3Position[c], 40.0f * fTolerance);
                        ASSERT_NEAR(a.m_v3Normal[c], b.m_v3Normal[c], 2.0f * fTolerance);
                    }
                    ASSERT_NEAR(a.m_v2TexCoord.m_fX, b.m_v2TexCoord.m_fX, fTolerance);
                    ASSERT_NEAR(a.m_cColor.m_fG, b.m_cColor.m_fG, bQuantized ? 0.01f : 0.0f);
                    ASSERT_EQ(a.m_cColor.m_fA, b.m_cColor.m_fA);
                }
                ASSERT_EQ(1u, rRead.m_vsBoneNames.Count());
                oIVertexLayer* pLayer = rRead.FindLayer("tangent");
                ASSERT_NE(nullptr, pLayer);
                EXPECT_EQ(40u, pLayer->GetCount());
                EXPECT_EQ(2.0f, static_cast<oCVec3VertexLayer*>(pLayer)->m_vElements[3].m_fY);
                EXPECT_EQ(7.0f, rRead.m_m4Matrix.m_afValues[12]);
            }
}

// The width is what the highest index, n - 1, needs: 256 vertices end at index 255 and take 8
// bits, 257 end at 256 and take 9. With no vertex or one there is nothing to tell apart and the
// width is 0.
TEST(oSTriangleMeshStore, IndexWidthsFollowTheVertexCount)
{
    EXPECT_EQ(0u, oTriangleMeshIndexBits(0));
    EXPECT_EQ(0u, oTriangleMeshIndexBits(1));
    EXPECT_EQ(1u, oTriangleMeshIndexBits(2));
    EXPECT_EQ(8u, oTriangleMeshIndexBits(256));
    EXPECT_EQ(9u, oTriangleMeshIndexBits(257));
    // The fan has n - 2 triangles of three indices. 255 vertices give 253 * 3 = 759 bytes; 256
    // already switch to two bytes, 254 * 3 * 2 = 1524, although index 255 would fit in one. In the
    // packed form 257 vertices give 255 * 3 * 9 = 6885 bits. The space after the byte counts keeps
    // a longer number from matching.
    struct oSCase
    {
        uint32_t m_uVertices;
        uint32_t m_uCompression;
        std::string m_sExpected;
    } aCases[] = {
        {255, 1, "Tris(bin)=LEN " + std::to_string(253 * 3) + " "},     // one byte per index
        {256, 1, "Tris(bin)=LEN " + std::to_string(254 * 3 * 2) + " "}, // two bytes
        {257, 2, "u|BitsCount=" + std::to_string(255 * 3 * 9)},
    };
    for (const oSCase& rCase : aCases)
    {
        oCTestMeshHolder oSource;
        FillMesh(oSource.m_oMesh, rCase.m_uVertices);
        oSource.m_oMesh.SetIndexCompression(rCase.m_uCompression);
        const std::string s = SavedText(oSource);
        EXPECT_NE(std::string::npos, s.find(rCase.m_sExpected)) << rCase.m_uVertices;
    }
}

// The reader has to size the triangle array from the stream, since the target starts empty. Nine
// vertices make seven triangles, the last being (0, 7, 8), so the final index also checks the end
// of the bit stream.
TEST(oSTriangleMeshStore, MinimumBitsReadsItsTriangleCountIntoANewMesh)
{
    oCTestMeshHolder oSource;
    FillMesh(oSource.m_oMesh, 9);
    oSource.m_oMesh.SetIndexCompression(2);
    oCTestMeshHolder oRead; // no triangles before the read
    ASSERT_TRUE(RoundTrip(oSource, oRead, true));
    EXPECT_EQ(7u, oRead.m_oMesh.GetNbTriangles());
    EXPECT_EQ(8u, oRead.m_oMesh.m_vTriangles[6].m_au32[2]);
}

// One vertex makes the index width 0, so three indices take 0 bits and no byte block follows the
// count.
TEST(oSTriangleMeshStore, MinimumBitsWithOneVertexStoresNoBits)
{
    oCTestMeshHolder oSource;
    oSource.m_oMesh.SetNbVertices(1);
    oSource.m_oMesh.SetNbTriangles(1);
    oSource.m_oMesh.SetIndexCompression(2);
    const std::string s = SavedText(oSource);
    EXPECT_NE(std::string::npos, s.find("u|BitsCount=0\n"));
    EXPECT_EQ(std::string::npos, s.find("Bytes"));
    oCTestMeshHolder oRead;
    oRead.m_oMesh.SetNbTriangles(1);
    // Preset to a wrong value, so that finding 0 afterwards proves the reader wrote the indices
    // even though the file holds no bits for them.
    oRead.m_oMesh.m_vTriangles[0] = oSTriangle{{5, 5, 5}};
    ASSERT_TRUE(LoadFromText(oCString(oSStringRef(s.c_str())), &oRead));
    EXPECT_EQ(0u, oRead.m_oMesh.m_vTriangles[0].m_au32[0]);
}

// 65535 levels give codes 0 to 65534, so 0.5 becomes 0.5 * 65534 = 32767. Values outside the range
// are clamped to the end codes. A range whose ends are equal has step 0, and code 0 still returns
// its one value.
TEST(oSTriangleMeshStore, QuantizerEdges)
{
    oSQuantRange oRange;
    oRange.Init(0.0f, 1.0f, 65535);
    EXPECT_EQ(32767u, oRange.Quantize(0.5f));
    EXPECT_NEAR(0.5f, oRange.Dequantize(32767), 2.0f / 65534.0f);
    EXPECT_EQ(0u, oRange.Quantize(-1.0f));
    EXPECT_EQ(65534u, oRange.Quantize(2.0f));
    oRange.Init(3.0f, 3.0f, 65535);
    EXPECT_EQ(0.0f, oRange.GetStep());
    EXPECT_EQ(0u, oRange.Quantize(3.0f));
    EXPECT_EQ(3.0f, oRange.Dequantize(0));
}

// With no element to widen them, the ranges keep their starting state, the minimum at FLT_MAX
// above the maximum at -FLT_MAX. The reader has to accept this inverted range and return an empty
// layer.
TEST(oSTriangleMeshStore, EmptyL16LayerStoresEmptyRanges)
{
    oCTestMeshHolder oSource;
    oCVec3VertexLayer* pLayer = oSource.m_oMesh.AddVec3Layer("tangent");
    pLayer->SetCompression(1);
    const std::string s = SavedText(oSource);
    // Count 0, reserved byte, three ranges {0, FLT_MAX, -FLT_MAX, 65534}.
    const std::string sRange = "uc|(null)=0\nf|(null)=3.40282347e+38\nf|(null)=-3.40282347e+38\nu|(null)=65534\n";
    EXPECT_NE(std::string::npos, s.find(sRange + sRange + sRange)) << s;
    oCTestMeshHolder oRead;
    ASSERT_TRUE(LoadFromText(oCString(oSStringRef(s.c_str())), &oRead));
    ASSERT_NE(nullptr, oRead.m_oMesh.FindLayer("tangent"));
    EXPECT_EQ(0u, oRead.m_oMesh.FindLayer("tangent")->GetCount());
}

TEST(oSTriangleMeshStore, LayerCompressionsRoundTrip)
{
    oCTestMeshHolder oSource;
    FillMesh(oSource.m_oMesh, 5);
    // Created through its meta-class and attached only later, so it is sized by hand to the five
    // vertices. No destroy call follows AddLayer here, unlike the layers that tests keep outside a
    // mesh.
    oCVec2VertexLayer* pUv = static_cast<oCVec2VertexLayer*>(oCreateSerializable(oCVec2VertexLayer::GetStaticMetaClass()));
    pUv->m_sName = oCString("uv1");
    pUv->Resize(5);
    pUv->m_vElements[2] = oCVec2(0.25f, 4.0f);
    pUv->SetCompression(5);
    oSource.m_oMesh.AddLayer(pUv);
    oCVec3VertexLayer* pA16 = oSource.m_oMesh.AddVec3Layer("binormal");
    pA16->m_vElements[1] = oCVec3(0.0f, 1.0f, 0.0f);
    pA16->SetCompression(2);
    oCTestMeshHolder oRead;
    ASSERT_TRUE(RoundTrip(oSource, oRead, true));
    auto* pReadUv = static_cast<oCVec2VertexLayer*>(oRead.m_oMesh.FindLayer("uv1"));
    ASSERT_NE(nullptr, pReadUv);
    EXPECT_EQ(5u, pReadUv->m_eCompression);
    EXPECT_NEAR(4.0f, pReadUv->m_vElements[2].m_fY, 1e-3f);
    // A16B15 has no elements of its own: written as L16, nothing lost.
    auto* pReadA16 = static_cast<oCVec3VertexLayer*>(oRead.m_oMesh.FindLayer("binormal"));
    ASSERT_NE(nullptr, pReadA16);
    ASSERT_EQ(5u, pReadA16->GetCount());
    EXPECT_NEAR(1.0f, pReadA16->m_vElements[1].m_fY, 1e-3f);
}

// These normals lie on the z axis, so x and y are the stored pair and both are 0. Only a
// separately kept sign can tell (0, 0, -1) from (0, 0, 1).
TEST(oSTriangleMeshStore, DownwardNormalSurvivesTheTwoComponentForm)
{
    oCTestMeshHolder oSource;
    oSVertex* pV = oSource.m_oMesh.SetNbVertices(3);
    for (int i = 0; i < 3; ++i)
        pV[i].m_v3Normal = oCVec3(0.0f, 0.0f, i == 1 ? -1.0f : 1.0f);
    oSource.m_oMesh.SetNbTriangles(1)[0] = oSTriangle{{0, 1, 2}};
    // Needed for the test to reach the quantised form at all: with index compression 0 the mesh
    // would be written with plain vertices.
    oSource.m_oMesh.SetIndexCompression(1);
    oSource.m_oMesh.SetVertexCompression(2);
    const std::string s = SavedText(oSource);
    // Axis a = x (a tie with y keeps x), b = y.
    EXPECT_NE(std::string::npos, s.find("uc|(null)=0\nuc|(null)=0\nuc|(null)=1\n")) << s;
    oCTestMeshHolder oRead;
    ASSERT_TRUE(LoadFromText(oCString(oSStringRef(s.c_str())), &oRead));
    EXPECT_NEAR(-1.0f, oRead.m_oMesh.m_vVertices[1].m_v3Normal.m_fZ, 1e-4f);
    EXPECT_NEAR(1.0f, oRead.m_oMesh.m_vVertices[0].m_v3Normal.m_fZ, 1e-4f);
}

TEST(oSTriangleMeshStore, DamagedMeshesFailCleanly)
{
    oCTestMeshHolder oSource;
    FillMesh(oSource.m_oMesh, 4);
    oSource.m_oMesh.SetIndexCompression(1);
    oSource.m_oMesh.SetVertexCompression(2);
    oSource.m_oMesh.AddVec3Layer("tangent");
    // Equal normals along z give the axis bytes 0 and 1, the sequence that the "equal axes" case
    // searches for. This has to happen before the text is saved.
    for (oSVertex& rV : oSource.m_oMesh.m_vVertices)
        rV.m_v3Normal = oCVec3(0.0f, 0.0f, 1.0f);
    const std::string sGood = SavedText(oSource);
    // Each case changes one value of a text that is otherwise good. With the vertex count cut to
    // 2, the triangles (0, 1, 2) and (0, 2, 3) name vertices 2 and 3, which no longer exist.
    struct oSCase
    {
        const char* m_pWhat;
        std::string m_sText;
    } aCases[] = {
        // The stored vertex count shrinks: the indices name missing vertices.
        {"index past the vertices", ReplaceAfter(sGood, "Object=", "uc|(null)=1\nu|(null)=4\n", "uc|(null)=1\nu|(null)=2\n")},
        {"equal axes", ReplaceAfter(sGood, "Object=", "uc|(null)=0\nuc|(null)=0\nuc|(null)=1\n", "uc|(null)=0\nuc|(null)=1\nuc|(null)=1\n")},
        {"format version 9", ReplaceAfter(sGood, "Object=", "u|(null)=4\n", "u|(null)=9\n")},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pWhat);
        oCTestMeshHolder oRead;
        // A failed load may leave part of the mesh behind, so the loop below checks that every
        // triangle still kept names an existing vertex.
        EXPECT_FALSE(LoadFromText(oCString(oSStringRef(rCase.m_sText.c_str())), &oRead));
        for (const oSTriangle& rT : oRead.m_oMesh.m_vTriangles)
            for (uint32_t u : rT.m_au32)
                EXPECT_LT(u, oRead.m_oMesh.GetNbVertices());
    }
    // A layer shorter than the vertices.
    oCTestMeshHolder oShort;
    FillMesh(oShort.m_oMesh, 4);
    // Resizes the layer's own array behind the mesh's back, leaving 2 elements for 4 vertices. The
    // save accepts the mismatch; it is the load that must refuse it.
    oShort.m_oMesh.AddVec3Layer("tangent")->m_vElements.Resize(2);
    oCTVector<uint8_t> vBytes;
    ASSERT_TRUE(SaveToBinaryBuffer(&oShort, vBytes));
    oCTestMeshHolder oRead;
    EXPECT_FALSE(LoadFromBinaryBuffer(vBytes, &oRead));
    // Every prefix of a good binary file fails without a crash.
    ASSERT_TRUE(SaveToBinaryBuffer(&oSource, vBytes));
    // Tries the lengths 0, 7, 14 and so on. As 7 is odd, the cuts shift through all offsets within
    // a four-byte value instead of falling on the same one.
    for (uint32_t u = 0; u < vBytes.Count(); u += 7)
    {
        oCTVector<uint8_t> vCut;
        vCut.InsertCopies(0, vBytes.Data(), u);
        oCTestMeshHolder oCutRead;
        EXPECT_FALSE(LoadFromBinaryBuffer(vCut, &oCutRead)) << u;
    }
}

// 0.5 * 255 is 127.5 and is stored as 127; rounding to nearest would give 128 and fail the
// tolerance. 1.0 maps to 255 and comes back exact.
TEST(oSTriangleMeshStore, ColourBytesTruncate)
{
    oCTestMeshHolder oSource;
    oSVertex* pV = oSource.m_oMesh.SetNbVertices(1);
    pV[0].m_cColor = oCColor(1.0f, 0.5f, 0.0f, 1.0f);
    oSource.m_oMesh.SetIndexCompression(1);
    oSource.m_oMesh.SetVertexCompression(1);
    oCTestMeshHolder oRead;
    ASSERT_TRUE(RoundTrip(oSource, oRead, true));
    EXPECT_EQ(1.0f, oRead.m_oMesh.m_vVertices[0].m_cColor.m_fR);
    EXPECT_NEAR(127.0f / 255.0f, oRead.m_oMesh.m_vVertices[0].m_cColor.m_fG, 1e-6f);
}

// The expected values are those of a vertex at the origin, with bones at distances 4, 1 and 2. The
// two nearest are kept, nearest first, with weights in proportion to 1 and 1/2, which sum to 1 as
// 2/3 and 1/3. Bone 0 drops out.
TEST(oSTriangleMesh, SkinningWeightsComeFromBoneDistances)
{
    oSTriangleMesh oMesh;
    oMesh.SetNbVertices(1);
    const oCVec3 av3Bones[3] = {oCVec3(4, 0, 0), oCVec3(1, 0, 0), oCVec3(2, 0, 0)};
    oMesh.ComputeSkinningWeights(1.0f, 3, av3Bones, 2);
    oCSkinningVertexLayer* pLayer = static_cast<oCSkinningVertexLayer*>(oMesh.FindLayer("skinning"));
    ASSERT_NE(nullptr, pLayer);
    const oSSkinningWeights& rW = pLayer->m_vElements[0];
    EXPECT_EQ(1, rW.m_au8Bones[0]);
    EXPECT_EQ(2, rW.m_au8Bones[1]);
    EXPECT_NEAR(2.0f / 3.0f, rW.m_afWeights[0], 1e-6f);
    EXPECT_NEAR(1.0f / 3.0f, rW.m_afWeights[1], 1e-6f);
    EXPECT_EQ(0.0f, rW.m_afWeights[2]);
    uint32_t uEmpty = 0;
    EXPECT_EQ(2u, rW.GetInfluenceKind(uEmpty));
    oSSkinningWeights oReset;
    oReset.Reset();
    // Cleared so that the 3 below comes from this call alone: an element after Reset uses one of
    // its four slots and leaves three empty.
    uEmpty = 0;
    EXPECT_EQ(0u, oReset.GetInfluenceKind(uEmpty));
    EXPECT_EQ(3u, uEmpty);
    oReset.SetSingleBone(7);
    EXPECT_EQ(1u, oReset.GetInfluenceKind(uEmpty));
}

TEST(oSTriangleMesh, BuildersKeepLayersInStep)
{
    oSTriangleMesh oMesh;
    // Added while the mesh is still empty, so the builder itself has to grow the layer along with
    // the vertices.
    oCVec3VertexLayer* pLayer = oMesh.AddVec3Layer("tangent");
    oMesh.AddFacetedBox(oCVec3(-1, -1, -1), oCVec3(1, 1, 1), oCColor(1, 0, 0, 1), nullptr);
    // Six faces with four corners of their own make 24 vertices, and two triangles per face make
    // 12; corners are not shared between faces.
    EXPECT_EQ(24u, oMesh.GetNbVertices());
    EXPECT_EQ(12u, oMesh.GetNbTriangles());
    EXPECT_EQ(24u, pLayer->GetCount());
    oSTriangleMesh oStrip;
    oStrip.SetQuadStrip(2);
    // Two quads in a row share their middle edge: 3 pairs of vertices and 2 * 2 triangles.
    EXPECT_EQ(6u, oStrip.GetNbVertices());
    EXPECT_EQ(4u, oStrip.GetNbTriangles());
    EXPECT_EQ(5u, oStrip.m_vTriangles[3].m_au32[2]); // (4, 3, 5)
    oCMatrix4 m4;
    m4.m_afValues[12] = 10.0f;
    // The strip has no tangent layer, yet the target's layer must grow to 30 with the vertices.
    // Appended indices are raised by the 24 vertices already there, so strip triangle 3 becomes
    // triangle 12 + 3 = 15 and its index 5 becomes 29.
    oMesh.AppendTransformed(oStrip, m4, false);
    EXPECT_EQ(30u, oMesh.GetNbVertices());
    EXPECT_EQ(30u, pLayer->GetCount());
    EXPECT_EQ(24u + 5u, oMesh.m_vTriangles[15].m_au32[2]);
    EXPECT_EQ(10.0f, oMesh.m_vVertices[24].m_v3Position.m_fX);
    // Passing false copies the class and the name but no elements. The clone belongs to no mesh,
    // so the test destroys it itself.
    oIVertexLayer* pClone = pLayer->Clone(false);
    EXPECT_EQ(oCVec3VertexLayer::ClassId, pClone->GetClassId());
    EXPECT_EQ(0u, pClone->GetCount());
    EXPECT_STREQ("tangent", pClone->m_sName.GetText());
    oDestroyVertexLayer(pClone);
    oMesh.Reset();
    EXPECT_EQ(nullptr, oMesh.FindLayer("tangent"));
}

TEST(oSTriangleMeshStore, PlainIndicesWithQuantisedVerticesFailCleanly)
{
    // Such a file gives the quantised block no vertex count: the read fails
    // and keeps no triangle naming a missing vertex.
    oCTestMeshHolder oSource;
    // Six vertices give four triangles, so the vector length 6 searched for below picks out the
    // vertex array and not the triangle array.
    FillMesh(oSource.m_oMesh, 6);
    oSource.m_oMesh.SetIndexCompression(0);
    oSource.m_oMesh.SetVertexCompression(1);
    const std::string sGood = SavedText(oSource);
    // Written with plain vertices: the vertex byte says 0.
    const std::string sBad = ReplaceAfter(sGood, "Object=", "uc|(null)=0\nu|Vector.Length=6\n", "uc|(null)=1\nu|Vector.Length=6\n");
    // ReplaceAfter only records a miss and returns the same text, so this stops the test before it
    // goes on with an undamaged file.
    ASSERT_NE(sGood, sBad);
    oCTestMeshHolder oRead;
    ASSERT_TRUE(LoadFromText(oCString(oSStringRef(sGood.c_str())), &oRead));
    EXPECT_EQ(0u, oRead.m_oMesh.m_u8VertexCompression);
    oCTestMeshHolder oFresh;
    EXPECT_FALSE(LoadFromText(oCString(oSStringRef(sBad.c_str())), &oFresh));
    for (const oSTriangle& rT : oFresh.m_oMesh.m_vTriangles)
        for (uint32_t u : rT.m_au32)
            EXPECT_LT(u, oFresh.m_oMesh.GetNbVertices());
}

namespace
{
// A bone-weights layer of four vertices: bone 0 alone, bone 7 alone, two
// halves, and index 3 set behind a zero weight.
oCSkinningVertexLayer* NewSkinningLayer(uint32_t a_uCompression)
{
    // The layer is not attached to any mesh; each caller has to pass it to oDestroyVertexLayer.
    auto* pLayer = static_cast<oCSkinningVertexLayer*>(oCreateSerializable(oCSkinningVertexLayer::GetStaticMetaClass()));
    pLayer->m_sName = oCString("skinning");
    pLayer->Resize(4);
    pLayer->m_vElements[0].Reset();
    pLayer->m_vElements[1].SetSingleBone(7);
    pLayer->m_vElements[2] = oSSkinningWeights{{2, 5, 0, 0}, {0.5f, 0.5f, 0.0f, 0.0f}};
    pLayer->m_vElements[3] = oSSkinningWeights{{4, 0, 0, 3}, {1.0f, 0.0f, 0.0f, 0.0f}};
    pLayer->SetCompression(a_uCompression);
    return pLayer;
}

std::string SavedLayerText(oIVertexLayer* a_pLayer)
{
    oCString sText;
    EXPECT_TRUE(SaveToText(a_pLayer, sText));
    const std::string s(sText.GetText());
    // Drops the header before the object, so searches and counts see the object's own text alone.
    // If the marker were missing, substr would throw and fail the test.
    return s.substr(s.find("Object="));
}

size_t CountOf(const std::string& a_s, const std::string& a_rWhat)
{
    size_t uCount = 0;
    // Moves on by one character after each hit, so overlapping matches would be counted too.
    for (size_t u = a_s.find(a_rWhat); u != std::string::npos; u = a_s.find(a_rWhat, u + 1))
        ++uCount;
    return uCount;
}
} // namespace

TEST(oCSkinningVertexLayer, CompactAndPlainFormsRoundTrip)
{
    for (uint32_t uCompression : {0u, 1u, 3u})
        for (bool bBinary : {false, true})
        {
            SCOPED_TRACE(::testing::Message() << uCompression << "/" << bBinary);
            oCSkinningVertexLayer* pSource = NewSkinningLayer(uCompression);
            auto* pRead = static_cast<oCSkinningVertexLayer*>(oCreateSerializable(oCSkinningVertexLayer::GetStaticMetaClass()));
            if (bBinary)
            {
                oCTVector<uint8_t> vBytes;
                ASSERT_TRUE(SaveToBinaryBuffer(pSource, vBytes));
                ASSERT_TRUE(LoadFromBinaryBuffer(vBytes, pRead));
            }
            else
            {
                oCString sText;
                ASSERT_TRUE(SaveToText(pSource, sText));
                ASSERT_TRUE(LoadFromText(sText, pRead));
            }
            // The elements are read once although stored twice.
            ASSERT_EQ(4u, pRead->GetCount());
            for (uint32_t i = 0; i < 4; ++i)
                EXPECT_TRUE(oVertexElementEqual(pSource->m_vElements[i], pRead->m_vElements[i])) << i;
            EXPECT_EQ(uCompression, pRead->m_eCompression);
            oDestroyVertexLayer(pSource);
            oDestroyVertexLayer(pRead);
        }
}

// One class byte covers the whole layer and follows its neediest element: 0 when every vertex is
// on bone 0, 1 for single bones, 2 as soon as one vertex has several. In class 2 an element on
// bone 0 alone still writes its own count, 0.
TEST(oCSkinningVertexLayer, CompactBlockHoldsWhatEachElementNeeds)
{
    oCSkinningVertexLayer* pLayer = NewSkinningLayer(1);
    const std::string s = SavedLayerText(pLayer);
    // Name, flag, count 4, class 2; then per element: n, n indices, n - 1
    // weight codes; then the full records twice.
    const std::string sCompact = "s|(null)=skinning\nuc|(null)=1\nu|(null)=4\nuc|(null)=2\n"
                                 "uc|(null)=0\n"
                                 "uc|(null)=1\nuc|u8BoneIndex=7\n"
                                 "uc|(null)=2\nuc|u8BoneIndex=2\nuc|u8BoneIndex=5\nu|u16Weight=32767\n"
                                 "uc|(null)=1\nuc|u8BoneIndex=4\n"
                                 "u|Vector.Length=4\n";
    // The third element has two halves: it writes n = 2, bones 2 and 5 and one weight code, 32767
    // for 0.5; the second weight has no code. The fourth writes only bone 4, because bone 3 has
    // weight 0.
    EXPECT_NE(std::string::npos, s.find(sCompact)) << s;
    EXPECT_EQ(2u, CountOf(s, "u|Vector.Length=4\n"));

    // Every vertex on bone 0 alone: class 0, nothing per element.
    for (uint32_t i = 1; i < 4; ++i)
        pLayer->m_vElements[i].Reset();
    EXPECT_NE(std::string::npos,
              SavedLayerText(pLayer).find("uc|(null)=1\nu|(null)=4\nuc|(null)=0\nu|Vector.Length=4\n"));
    // Single bones other than 0: class 1, bone 0 of each element.
    pLayer->m_vElements[2].SetSingleBone(9);
    EXPECT_NE(std::string::npos, SavedLayerText(pLayer).find("uc|(null)=1\nu|(null)=4\nuc|(null)=1\n"
                                                           "uc|u8BoneIndex0=0\nuc|u8BoneIndex0=0\n"
                                                           "uc|u8BoneIndex0=9\nuc|u8BoneIndex0=0\n"));
    oDestroyVertexLayer(pLayer);

    // Plain: the flag 0, then the records twice.
    oCSkinningVertexLayer* pPlain = NewSkinningLayer(0);
    const std::string sPlain = SavedLayerText(pPlain);
    EXPECT_NE(std::string::npos, sPlain.find("s|(null)=skinning\nuc|(null)=0\nu|Vector.Length=4\n"));
    EXPECT_EQ(2u, CountOf(sPlain, "u|Vector.Length=4\n"));
    oDestroyVertexLayer(pPlain);
}

TEST(oCSkinningVertexLayer, OldFormAndDamagedCompactBlocks)
{
    oCSkinningVertexLayer* pSource = NewSkinningLayer(1);
    oCString sText;
    ASSERT_TRUE(SaveToText(pSource, sText));
    const std::string sGood(sText.GetText());
    // Each edit breaks one limit of the compact block: classes end at 2, an element has four
    // influence slots, and the count must fit the data that follows. The anchor of the second case
    // includes the first element's 0, so the 1 it changes is the second element's influence count.
    struct oSCase
    {
        const char* m_pWhat;
        std::string m_sText;
        bool m_bLoads;
    } aCases[] = {
        {"class byte 3", ReplaceAfter(sGood, "Object=", "u|(null)=4\nuc|(null)=2\n", "u|(null)=4\nuc|(null)=3\n"), false},
        {"five influences", ReplaceAfter(sGood, "u|(null)=4\nuc|(null)=2\nuc|(null)=0\n", "uc|(null)=1\n", "uc|(null)=5\n"), false},
        {"count beyond the file", ReplaceAfter(sGood, "Object=", "u|(null)=4\nuc|(null)=2\n", "u|(null)=4000000000\nuc|(null)=2\n"),
         false},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pWhat);
        auto* pRead = static_cast<oCSkinningVertexLayer*>(oCreateSerializable(oCSkinningVertexLayer::GetStaticMetaClass()));
        EXPECT_EQ(rCase.m_bLoads, LoadFromText(oCString(oSStringRef(rCase.m_sText.c_str())), pRead));
        oDestroyVertexLayer(pRead);
    }
    oDestroyVertexLayer(pSource);

    // Minor version 0 holds no flag byte: the name, then the records twice.
    oCSkinningVertexLayer* pPlain = NewSkinningLayer(0);
    ASSERT_TRUE(SaveToText(pPlain, sText));
    // Two edits are needed to build the old form: the version in the header, and then the removal
    // of the flag byte. With the version alone changed, the reader would take the flag for the
    // start of the records.
    std::string sOld = ReplaceAfter(sText.GetText(), "", "oCSkinningVertexLayer[222265247](1.1)",
                                    "oCSkinningVertexLayer[222265247](1.0)");
    sOld = ReplaceAfter(sOld, "Object=", "s|(null)=skinning\nuc|(null)=0\n", "s|(null)=skinning\n");
    auto* pOld = static_cast<oCSkinningVertexLayer*>(oCreateSerializable(oCSkinningVertexLayer::GetStaticMetaClass()));
    // Set before the load because the old form says nothing about compression: the 2 must still be
    // there afterwards.
    pOld->SetCompression(2);
    ASSERT_TRUE(LoadFromText(oCString(oSStringRef(sOld.c_str())), pOld));
    EXPECT_EQ(2u, pOld->m_eCompression);
    ASSERT_EQ(4u, pOld->GetCount());
    EXPECT_TRUE(oVertexElementEqual(pPlain->m_vElements[2], pOld->m_vElements[2]));
    oDestroyVertexLayer(pOld);
    oDestroyVertexLayer(pPlain);
}

// Binary files move plain vertex and triangle arrays in one piece: the bytes
// are those of the values one after the other (the element-by-element form),
// and a file cut inside the vertices reads what it holds value by value, the
// rest of the vertices staying in their default state.
TEST(oSTriangleMeshStore, BinaryPlainArraysKeepTheirFormAndPartialReads)
{
    oCTestMeshHolder oSource;
    FillMesh(oSource.m_oMesh, 30);
    oCTVector<uint8_t> vBytes;
    ASSERT_TRUE(SaveToBinaryBuffer(&oSource, vBytes));
    const std::string sFile(reinterpret_cast<const char*>(vBytes.Data()), vBytes.Count());
    // Builds the expected bytes of one array, a four-byte count followed by the elements as they
    // lie in memory. Finding this in the file shows that the bulk write uses the same layout and
    // byte order.
    const auto fnBlock = [](const void* a_pData, uint32_t a_uCount, uint32_t a_uSize) {
        std::string s(reinterpret_cast<const char*>(&a_uCount), 4);
        return s + std::string(static_cast<const char*>(a_pData), size_t(a_uCount) * a_uSize);
    };
    const std::string sTriangles = fnBlock(oSource.m_oMesh.m_vTriangles.Data(), 28, sizeof(oSTriangle));
    // A vertex is 12 floats: 3 for the position, 3 for the normal, 2 for the texture coordinate
    // and 4 for the colour, 48 bytes in all.
    const std::string sVertices = fnBlock(oSource.m_oMesh.m_vVertices.Data(), 30, 12 * sizeof(float));
    const size_t uTriangles = sFile.find(sTriangles);
    const size_t uVertices = sFile.find(sVertices);
    ASSERT_NE(std::string::npos, uTriangles);
    ASSERT_NE(std::string::npos, uVertices);
    // Triangles come before vertices, so every cut made below leaves the triangle block whole and
    // falls within the vertex data.
    ASSERT_LT(uTriangles, uVertices);

    // Cut after k whole vertices and j more floats.
    for (const uint32_t uFloats : {0u, 1u, 8u, 11u, 12u, 12u * 7 + 5, 12u * 29 + 11})
    {
        SCOPED_TRACE(uFloats);
        oCTVector<uint8_t> vCut;
        // uVertices is where the count starts, so 4 bytes are added for the count and 4 for each
        // float kept. The largest case keeps 12 * 29 + 11 = 359 of the 360 floats, one short of a
        // full array.
        vCut.InsertCopies(0, vBytes.Data(), uint32_t(uVertices + 4 + 4 * uFloats));
        oCTestMeshHolder oRead;
        EXPECT_FALSE(LoadFromBinaryBuffer(vCut, &oRead));
        // A count beyond the bytes left is refused before anything is read.
        if (4 * uFloats < 30)
        {
            // Thirty vertices are refused when fewer than 30 bytes follow: 0 or 1 floats leave 0
            // or 4 bytes. Eight floats leave 32, which passes this check although it does not hold
            // even one vertex, so partial reading starts there.
            EXPECT_EQ(0u, oRead.m_oMesh.GetNbVertices());
            continue;
        }
        ASSERT_EQ(30u, oRead.m_oMesh.GetNbVertices());
        const oSVertex oDefault{};
        for (uint32_t i = 0; i < 30; ++i)
        {
            float afRead[12];
            float afSource[12];
            float afDefault[12];
            std::memcpy(afRead, &oRead.m_oMesh.m_vVertices[i], sizeof(afRead));
            std::memcpy(afSource, &oSource.m_oMesh.m_vVertices[i], sizeof(afSource));
            std::memcpy(afDefault, &oDefault, sizeof(afDefault));
            // The float's position in the whole array decides what is expected. With 12 * 7 + 5 =
            // 89 floats, vertices 0 to 6 are complete, vertex 7 has its first five floats from the
            // file, and everything after that has default values.
            for (uint32_t c = 0; c < 12; ++c)
                ASSERT_EQ(i * 12 + c < uFloats ? afSource[c] : afDefault[c], afRead[c]) << i << "/" << c;
        }
    }
}
