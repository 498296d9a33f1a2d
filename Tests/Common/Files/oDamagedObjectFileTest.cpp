/*
 * Damages one spot of a correctly saved file, in its text or in its bytes, and expects the load to
 * return false, in some tests also without leaving objects alive or memory claimed. The edits look
 * for exact strings or use computed offsets, so they depend on the layout that the savers and the
 * Serialize methods produce. Several tests first load the undamaged form, so that a later failure
 * comes from the edit alone. The last test puts zero bytes and carriage returns into a string and
 * compares loading from memory with loading from disk.
 */
#include "Common/Files/oBase64.h"
#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oTriangleListSerialize.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "ObjectFileTestClasses.h"
#include "ObjectFileTestHelpers.h"
#include "oFilesTestFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

// A packed triangle list (2-byte indices) and a vector of matrices.
class oCDamageTestMesh : public oISerializable
{
    oMETA_CLASS_DECLARE(oCDamageTestMesh);

public:
    oMETA_CLASS_VIRTUALS()
    bool Serialize(oISerializer& a_rSerializer) override
    {
        // The order matters to a test below: with both vectors empty, the triangle count and then
        // the frame count end the root record, and the test overwrites them by their distance from
        // the end of the file.
        return oSerializeTrianglesU16(a_rSerializer, m_vTriangles) &&
               oTSerializeVector(a_rSerializer, m_vm4Frames, "m_vm4Frames");
    }

    oCTVector<oSTriangle> m_vTriangles;
    oCTVector<oCMatrix4> m_vm4Frames;
};

namespace
{
// The text file of a node with a peer in the object table, every field kind
// and a 4-byte blob.
std::string SavedNodeText()
{
    // The peer becomes the one entry of the object table, seen in the patterns below as m_pPeer=&0
    // and *Objects=1. The field values appear in those patterns too, so changing one here means
    // changing its pattern.
    oCTestNode oNode;
    oCTestNode oPeer;
    oNode.m_uCount = 3;
    oNode.m_iDelta = -2;
    oNode.m_u8Small = 7;
    oNode.m_bFlag = true;
    oNode.m_fValue = 1.5f;
    oNode.m_u64Big = 12;
    oNode.m_i64Big = -3;
    oNode.m_uBlobSize = 4;
    oNode.m_pPeer = &oPeer;
    return oSaveText(&oNode);
}
} // namespace

oMETA_CLASS_DEFINE_CONCRETE(oCDamageTestMesh, 0x7E582001, oISerializable, oEMetaRoute::Virtual)

TEST(oDamagedObjectFile, TextValuesWithTrailingCharactersOrBadByteBlockHeadersFailCleanly)
{
    const std::string sText = SavedNodeText();
    {
        // The unchanged text has to load, or the failures below would prove nothing.
        oCTestNode oCheck;
        ASSERT_TRUE(oLoadText(sText, &oCheck)) << sText;
        oDestroySerializable(oCheck.m_pPeer); // a weak reference: the test owns it
    }
    struct oSCase
    {
        const char* m_pOld;
        const char* m_pNew;
    };
    // A parser that stops at the first odd character would take 1e9 as 1 and 2048x as 2048, so the
    // whole value has to be checked. The huge chunk numbers give products that wrap in 64 bits:
    // 4611686018427387904 * 4 is 2^64 and wraps to 0, and 9223372036854775807 times itself wraps
    // to 1. A chunk size of 0 would break any division by it.
    const oSCase aCases[] = {
        {"u|m_uCount=3\n", "u|m_uCount=1e9\n"},
        {"i|m_iDelta=-2\n", "i|m_iDelta=-2x\n"},
        {"uc|m_u8Small=7\n", "uc|m_u8Small=7 8\n"},
        {"b|m_bFlag=1\n", "b|m_bFlag=1z\n"},
        {"f|m_fValue=1.5\n", "f|m_fValue=1.5q\n"},
        {"u|m_u64Big=12\n", "u|m_u64Big=12abc\n"},
        {"i|m_i64Big=-3\n", "i|m_i64Big=-3-\n"},
        {"m_pPeer=&0\n", "m_pPeer=&0x\n"},
        {"*Classes=", "*Classes=9x"},
        {"*Objects=1\n", "*Objects=1;\n"},
        {"*SingleObject0=C", "*SingleObject0=Cx"},
        {"Object=C", "Object=C9999"},
        {"(1.2)", "(1.2x)"},
        {"//V1.15\n", "//V1.15.3\n"},
        {"//FLAGS=0\n", "//FLAGS=0x\n"},
        {"ver=0\n", "ver=0x\n"},
        // Byte block headers: every field is checked before any arithmetic.
        {"LEN 4 CHUNKS 1 CHUNKSIZE 2048", "LEN -5 CHUNKS 0 CHUNKSIZE 2048"},
        {"LEN 4 CHUNKS 1 CHUNKSIZE 2048", "LEN 4 CHUNKS 9223372036854775807 CHUNKSIZE 9223372036854775807"},
        {"LEN 4 CHUNKS 1 CHUNKSIZE 2048", "LEN 4 CHUNKS 4611686018427387904 CHUNKSIZE 4"},
        {"LEN 4 CHUNKS 1 CHUNKSIZE 2048", "LEN 4 CHUNKS 1 CHUNKSIZE 0"},
        {"LEN 4 CHUNKS 1 CHUNKSIZE 2048", "LEN 4 CHUNKS 1 CHUNKSIZE 2048x"},
        {"LEN 4 CHUNKS 1 CHUNKSIZE 2048", "LEN 4x CHUNKS 1 CHUNKSIZE 2048"},
    };
    const int iLiveBefore = oSTestObjectCounter::s_iLive;
    for (const oSCase& rCase : aCases)
    {
        const std::string sBad = oReplaceFirst(sText, rCase.m_pOld, rCase.m_pNew);
        {
            oCTestNode oLoaded;
            EXPECT_FALSE(oLoadText(sBad, &oLoaded)) << rCase.m_pNew;
        }
        // oLoaded ended with the inner block, so a higher count means that the failed load left an
        // object behind.
        EXPECT_EQ(iLiveBefore, oSTestObjectCounter::s_iLive) << rCase.m_pNew;
    }
}

TEST(oDamagedObjectFile, AByteBlockWhoseTextIsNotBase64Fails)
{
    oCDamageTestMesh oMesh;
    oMesh.m_vTriangles.Add({{1, 2, 3}});
    oMesh.m_vTriangles.Add({{4, 5, 6}});
    const std::string sText = oSaveText(&oMesh);
    // Six indices of 2 bytes make 12 bytes, which base64 turns into 16 characters.
    const std::string sChunk = "Chunk0=AQACAAMABAAFAAYA\n";
    ASSERT_NE(sText.find(sChunk), std::string::npos) << sText;
    {
        oCDamageTestMesh oCheck;
        ASSERT_TRUE(oLoadText(sText, &oCheck));
    }
    const struct
    {
        const char* m_pCase;
        std::size_t m_uAt; // in the chunk's text
        char m_cBy;
    } aCases[] = {
        // Inverted bytes read as 0 by the decoder: the block took zeros.
        {"an inverted byte", 2, char(~'A')},
        {"a character outside the alphabet", 1, '*'},
        {"padding inside the text", 3, '='},
        {"a carriage return", 15, '\r'},
    };
    for (const auto& rCase : aCases)
    {
        std::string sBadChunk = sChunk;
        // 7 is the length of "Chunk0=", so position 0 is the first base64 character. One character
        // is exchanged and the length stays the same. Position 15 is the last one, which puts the
        // carriage return right before the line break.
        sBadChunk[7 + rCase.m_uAt] = rCase.m_cBy;
        const std::string sBad = oReplaceFirst(sText, sChunk.c_str(), sBadChunk.c_str());
        oCDamageTestMesh oLoaded;
        EXPECT_FALSE(oLoadText(sBad, &oLoaded)) << rCase.m_pCase;
    }
    // Whole text comes in groups of four with at most two padding characters, at the end: QQ==
    // passes, while Q===, QQ=A and QUJ do not. The literal with \xBE is split because the hex
    // escape would otherwise take the A after it as another digit.
    const struct
    {
        const char* m_pText;
        bool m_bWhole;
    } aTexts[] = {
        {"QUJD", true}, {"QQ==", true}, {"AAA=", true}, {"", true},   {"Q===", false},
        {"QQ=A", false}, {"QUJ", false}, {"QU\xBE" "A", false}, {"+/+/", true},
    };
    for (const auto& rText : aTexts)
        EXPECT_EQ(oBase64IsWholeText(rText.m_pText, uint32_t(std::strlen(rText.m_pText))), rText.m_bWhole)
            << rText.m_pText;
}

TEST(oDamagedObjectFile, BinaryClassVersionsBeyondSixteenBitsFail)
{
    oCTestPoint oPoint;
    std::vector<uint8_t> vBytes = oSaveBinary(&oPoint);
    // Version word, flags, BEGIN, count, name length and name, id: then the
    // major word.
    const std::size_t uMajor = 4 + 4 + 4 + 4 + 4 + std::strlen("oCTestPoint") + 4;
    // The offset is 5 * 4 + 11 + 4 = 35. Finding the 1 there confirms the sum before the word is
    // altered.
    ASSERT_EQ(vBytes[uMajor], 1u);
    oCTestPoint oCheck;
    ASSERT_TRUE(oLoadBinary(vBytes, &oCheck));
    // The third byte counts 0x10000, so the low 16 bits still hold the valid 1 and only a check of
    // the full word can refuse it.
    vBytes[uMajor + 2] = 1; // 0x10001 would otherwise read as 1.1
    EXPECT_FALSE(oLoadBinary(vBytes, &oCheck));
}

TEST(oDamagedObjectFile, PackedTrianglesRefuseAShortByteBlock)
{
    oCDamageTestMesh oMesh;
    oMesh.m_vTriangles.Add({{1, 2, 3}});
    oMesh.m_vTriangles.Add({{4, 5, 6}});
    const std::string sText = oSaveText(&oMesh);
    // Both variants keep the count of two triangles, which needs 12 bytes, and offer 0 or 6. The
    // shorter block is consistent in itself, since 6 bytes are 8 base64 characters, so it has to
    // be measured against the count.
    const std::string sEmpty = oReplaceFirst(sText, "Tris(bin)=LEN 12 CHUNKS 1 CHUNKSIZE 2048\n",
                                             "Tris(bin)=LEN 0 CHUNKS 0 CHUNKSIZE 2048\n");
    std::string sShort = oReplaceFirst(sText, "Tris(bin)=LEN 12 CHUNKS 1", "Tris(bin)=LEN 6 CHUNKS 1");
    sShort = oReplaceFirst(sShort, "Chunk0=AQACAAMABAAFAAYA\n", "Chunk0=AQACAAMA\n");
    for (const std::string& rsBad : {sEmpty, sShort})
    {
        oCDamageTestMesh oLoaded;
        EXPECT_FALSE(oLoadText(rsBad, &oLoaded)) << rsBad;
    }
    // Binary: count 2, then a block of 0 bytes in place of 12.
    std::vector<uint8_t> vBytes = oSaveBinary(&oMesh);
    const uint8_t aBlock[] = {12, 0, 0, 0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0};
    auto itBlock = std::search(vBytes.begin(), vBytes.end(), std::begin(aBlock), std::end(aBlock));
    ASSERT_NE(itBlock, vBytes.end());
    const std::size_t uAt = std::size_t(itBlock - vBytes.begin());
    // Keeps the 4-byte length and removes the 12 bytes after it. Clearing the low byte then makes
    // the length 0, as its other three bytes are 0 already.
    vBytes.erase(vBytes.begin() + std::ptrdiff_t(uAt) + 4, vBytes.begin() + std::ptrdiff_t(uAt) + 16);
    vBytes[uAt] = 0;
    oCDamageTestMesh oLoaded;
    EXPECT_FALSE(oLoadBinary(vBytes, &oLoaded));
}

TEST(oDamagedObjectFile, CountsTheRestOfTheFileCannotHoldFailBeforeClaimingMemory)
{
    oCDamageTestMesh oMesh;
    const std::string sText = oSaveText(&oMesh);
    const std::vector<uint8_t> vBytes = oSaveBinary(&oMesh);
    // The triangle count and the frame count are the last two words of the
    // root record.
    for (int iWhich = 0; iWhich < 2; ++iWhich)
    {
        // A million frames of 16 floats would take 64 million bytes, while only one word follows
        // the frame count in the file.
        const uint32_t uHuge = iWhich == 0 ? oTRIANGLE_LIST_MAX : 1000000u;
        std::vector<uint8_t> vBad = vBytes;
        std::memcpy(vBad.data() + vBad.size() - (iWhich == 0 ? 12 : 8), &uHuge, 4);
        oCDamageTestMesh oLoaded;
        EXPECT_FALSE(oLoadBinary(vBad, &oLoaded)) << iWhich;
        // A capacity of 0 shows that the count was refused before the vector reserved anything.
        EXPECT_EQ(0u, oLoaded.m_vTriangles.Capacity());
        EXPECT_EQ(0u, oLoaded.m_vm4Frames.Capacity());
    }
    const std::string sFrames = oReplaceFirst(sText, "Vector.Length=0\n", "Vector.Length=1000000\n");
    oCDamageTestMesh oLoaded;
    EXPECT_FALSE(oLoadText(sFrames, &oLoaded));
    EXPECT_EQ(0u, oLoaded.m_vm4Frames.Capacity());
}

TEST(oDamagedObjectFile, ZeroBytesInStringsRoundTripAndBothTextReadersAgree)
{
    oCTestNode oNode;
    // Six characters: a, a zero byte, b, a backslash, the digit 0 and c. The real zero and the
    // spelled-out one must stay distinct in the text. The - 1 drops the terminator that sizeof
    // counts.
    const char acName[] = "a\0b\\0c";
    oNode.m_sName.Assign(oSStringRef(acName, sizeof(acName) - 1, false, true));
    oNode.m_uCount = 123456;
    const std::string sText = oSaveText(&oNode);
    EXPECT_EQ(std::string::npos, sText.find('\0'));
    oCTestNode oLoaded;
    ASSERT_TRUE(oLoadText(sText, &oLoaded));
    EXPECT_EQ(std::string(acName, sizeof(acName) - 1), std::string(oLoaded.m_sName.GetText(), oLoaded.m_sName.Length()));
    EXPECT_EQ(123456u, oLoaded.m_uCount);

    // Raw zero bytes and carriage returns written by hand: memory and file
    // give the same answer.
    oCFilesTestFolder oFolder;
    using namespace std::string_literals;
    // The s suffix keeps the zero bytes; a string built from a plain literal would end at the
    // first one.
    for (const std::string& sInsert : {"x\0u|(null)=7"s, "x\ru|(null)=7"s, "\0"s, "\r\r"s, "\0\n\0"s})
    {
        std::string sRaw = sText;
        const std::size_t uAt = sRaw.find("s|m_sName=");
        ASSERT_NE(std::string::npos, uAt);
        // 10 is the length of "s|m_sName=", so the insertion lands at the start of the value.
        sRaw.insert(uAt + 10, sInsert);
        oCTestNode oFromMemory;
        const bool bMemory = oLoadText(sRaw, &oFromMemory);
        {
            // Binary mode keeps carriage returns and line breaks as they are, and the block closes
            // the file before it is loaded.
            std::ofstream oFile(oFolder.Native("raw.ot"), std::ios::binary);
            oFile << sRaw;
        }
        oCTestNode oFromFile;
        const bool bFile = LoadObjectFile(&oFromFile, oCString(oFolder.Engine("raw.ot").c_str()), false);
        // Success and failure are both accepted, as long as the two readers agree. If both load,
        // saving them again compares their stored fields, and the count shows that an inserted
        // u|(null)=7 was not taken for m_uCount.
        EXPECT_EQ(bMemory, bFile);
        if (bMemory && bFile)
        {
            EXPECT_EQ(oSaveText(&oFromMemory), oSaveText(&oFromFile));
            EXPECT_EQ(123456u, oFromMemory.m_uCount);
        }
    }
}
