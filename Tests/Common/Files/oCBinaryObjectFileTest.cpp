/*
 * Drives oCBinarySaver and oCBinaryLoader through whole files, held in memory except for one test
 * on disk, and compares them with bytes built by hand in oCBinaryFileBuilder. The helpers at the
 * top assemble older layouts and patch or search saved bytes. One group of tests saves an object
 * graph, loads it into a fresh root and compares members, references and the bytes of a second
 * save. Another group feeds damaged, cut or oversized input and expects the load to return false.
 * The live count in oSTestObjectCounter is shared by the test objects, so it is read only after
 * the loaded root has gone out of scope.
 */
#include "ObjectFileTestHelpers.h"

#include "oFilesTestFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{
constexpr uint32_t kSerializableId = oISerializable::ClassId;

// The version word and no flags.
oCBinaryFileBuilder oHeader(uint32_t a_uVersion)
{
    oCBinaryFileBuilder oFile;
    oFile.Word(a_uVersion);
    // From minor 3 on, a count of flags follows the version; 0 says that none come. A minor 2 file
    // has the version word alone, and a count written there would shift everything after it by 4
    // bytes.
    if (a_uVersion >= 3)
        oFile.Word(0);
    return oFile;
}

// The fields of a node as oCTestNode::Serialize stores them, up to its peer
// reference; a_fnPoint writes the inline point's record head.
template<class F>
void oNodeFields(oCBinaryFileBuilder& a_rFile, F&& a_fnPointHead, uint32_t a_uPeer)
{
    // The layout carries no field names, so the order and width of these calls are the format. A
    // value added, dropped or resized here makes the loader take the later fields from the wrong
    // place.
    a_rFile.Byte(7).Byte(1).Float(0.25f).Long(18000000000000000000ull).Long(uint64_t(-5)).Word(42).Word(uint32_t(-42));
    a_rFile.String("old\nnode");
    // Wide text is a count of 16-bit units and then the units, without a terminator: 2, then 4
    // bytes for "Hi".
    a_rFile.Word(2).Raw(u"Hi", 4);
    a_rFile.String("tag");
    a_rFile.Word(1).Raw(u"Z", 2);
    a_rFile.Word(2).Word(2).Byte(0x12).Byte(0xAB);
    // The inline point is a record of its own between markers. Only its head differs between file
    // versions, which is why the caller supplies that part.
    a_rFile.Begin();
    a_fnPointHead(a_rFile);
    a_rFile.Float(1.5f).Float(-2.0f).End();
    a_rFile.Word(a_uPeer);
}

// The ASSERT lines leave only this helper, not the test that called it. They stand before the uses
// of pNode, so a missing or wrong object is reported without being dereferenced.
void oExpectOldNode(const oCTestGraph& a_rLoaded)
{
    EXPECT_EQ(a_rLoaded.m_iTag, 9);
    ASSERT_EQ(a_rLoaded.m_vpOwned.Count(), 1u);
    auto* pNode = dynamic_cast<oCTestNode*>(a_rLoaded.m_vpOwned[0]);
    ASSERT_NE(pNode, nullptr);
    // The root names entry 0 twice, as owned and as shared; both must resolve to one object rather
    // than two copies.
    EXPECT_EQ(a_rLoaded.m_pShared, pNode);
    EXPECT_EQ(a_rLoaded.m_pSelf, &a_rLoaded);
    EXPECT_EQ(pNode->m_pPeer, &a_rLoaded);
    EXPECT_EQ(pNode->m_u8Small, 7);
    EXPECT_EQ(pNode->m_fValue, 0.25f);
    EXPECT_EQ(pNode->m_i64Big, -5);
    EXPECT_EQ(pNode->m_iDelta, -42);
    EXPECT_STREQ(pNode->m_sName.c_str(), "old\nnode");
    EXPECT_EQ(pNode->m_wsTitle.Length(), 2u);
    EXPECT_STREQ(pNode->m_acTag, "tag");
    EXPECT_EQ(pNode->m_awcCode[0], u'Z');
    // The file stores one unit, "Z", with no terminator, so the 0 behind it has to come from the
    // destination.
    EXPECT_EQ(pNode->m_awcCode[1], 0);
    EXPECT_EQ(pNode->m_au8Blob[1], 0xAB);
    EXPECT_EQ(pNode->m_oPoint.m_fX, 1.5f);
    // oNodeFields writes no value for this member, so it must still have its initial 0 after the
    // load.
    EXPECT_EQ(pNode->m_iLate, 0);
    EXPECT_EQ(pNode->m_iPostLoads, 1);
}

// The root graph's fields: tag 9, one owned object (entry 0), shared entry
// 0, self.
void oGraphFields(oCBinaryFileBuilder& a_rFile)
{
    // The object table has no entry for the root, so a reference to it cannot be an index.
    // 0xFFFFFFFE, -2 when read as signed, takes that role.
    a_rFile.Word(9).Word(1).Word(0).Word(0).Word(0xFFFFFFFEu);
}

// A graph of version 1.a_uMinor (below 10): object table without markers,
// class chains in the records, ids from minor 5.
std::vector<uint8_t> oOldGraphFile(uint32_t a_uMinor)
{
    oCBinaryFileBuilder oFile = oHeader(a_uMinor);
    // Writes a class and then its base, the most derived first, each with major 1 and a minor
    // version. For the node, a minor 2 file gets name, 1, 1 and then "oISerializable", 1, 0; from
    // minor 5 the id stands between name and version.
    auto Chain = [a_uMinor](oCBinaryFileBuilder& a_rFile, const char* a_pName, uint32_t a_uId, uint32_t a_uMinorVersion)
    {
        a_rFile.String(a_pName);
        if (a_uMinor >= 5)
            a_rFile.Word(a_uId);
        a_rFile.Word(1).Word(a_uMinorVersion);
        a_rFile.String("oISerializable");
        if (a_uMinor >= 5)
            a_rFile.Word(kSerializableId);
        a_rFile.Word(1).Word(0);
    };
    // An object table of one entry. It holds the id in all these versions, even below minor 5
    // where the chains leave it out.
    oFile.Word(1).Word(oObjectFileTestIds::Node).String("oCTestNode");
    // The records follow in table order, with the root's last, so the node is entry 0 for the
    // references in oGraphFields.
    oFile.Begin();
    Chain(oFile, "oCTestNode", oObjectFileTestIds::Node, 1);
    oNodeFields(oFile, [&](oCBinaryFileBuilder& a_rFile) { Chain(a_rFile, "oCTestPoint", oObjectFileTestIds::Point, 0); },
                0xFFFFFFFEu);
    oFile.End();
    oFile.Begin();
    Chain(oFile, "oCTestGraph", oObjectFileTestIds::Graph, 0);
    oGraphFields(oFile);
    oFile.End();
    return oFile.Bytes();
}

// Overwrites bytes in place and never grows the file, so a_uOffset plus the patch length must stay
// within a_v. The vector comes by value, which leaves the caller's intact file ready for the next
// case.
std::vector<uint8_t> oReplaceBytes(std::vector<uint8_t> a_v, std::size_t a_uOffset, const oCBinaryFileBuilder& a_rWith)
{
    std::copy(a_rWith.Bytes().begin(), a_rWith.Bytes().end(), a_v.begin() + std::ptrdiff_t(a_uOffset));
    return a_v;
}

// Offset of the first occurrence of a 32-bit word at or after a_uFrom.
std::size_t oFindWord(const std::vector<uint8_t>& a_v, uint32_t a_uWord, std::size_t a_uFrom = 0)
{
    // Steps by single bytes because strings and byte fields leave later words unaligned. The first
    // match wins even if it straddles two fields, so callers choose a_uFrom close to what they
    // want.
    for (std::size_t i = a_uFrom; i + 4 <= a_v.size(); ++i)
        if (std::memcmp(&a_v[i], &a_uWord, 4) == 0)
            return i;
    return std::string::npos;
}
} // namespace

TEST(oCBinaryObjectFileTest, BareRootMatchesThe78GoldenBytes)
{
    const std::string sGolden = oReadFixture("ObjectFiles/bare.ob");
    // Checked first, so that a wrong fixture is told apart from a saver whose output has changed.
    ASSERT_EQ(sGolden.size(), 78u);
    oISerializable oRoot;
    const std::vector<uint8_t> vSaved = oSaveBinary(&oRoot);
    EXPECT_EQ(std::string(vSaved.begin(), vSaved.end()), sGolden);
    oISerializable oLoaded;
    EXPECT_TRUE(oLoadBinary(std::vector<uint8_t>(sGolden.begin(), sGolden.end()), &oLoaded));
}

TEST(oCBinaryObjectFileTest, GraphWithEveryMemberKindAndSharedAndSelfReferencesRoundTrips)
{
    oSTestGraphFixture oSaved;
    // 10 bytes are the four letters and the terminator at 2 bytes each. The cast relies on the
    // fixture owning at least three objects, all of them nodes.
    for (int i = 0; i < 3; ++i)
        std::memcpy(static_cast<oCTestNode*>(oSaved.oRoot.m_vpOwned[i])->m_awcCode, u"wide", 10);
    const std::vector<uint8_t> vBytes = oSaveBinary(&oSaved.oRoot);
    ASSERT_FALSE(vBytes.empty());
    {
        oCTestGraph oLoaded;
        ASSERT_TRUE(oLoadBinary(vBytes, &oLoaded));
        oExpectSameGraph(oSaved, oLoaded);
        EXPECT_EQ(std::u16string(static_cast<oCTestNode*>(oLoaded.m_vpOwned[1])->m_awcCode), u"wide");
        EXPECT_EQ(oLoaded.m_iPostLoads, 1);
        for (uint32_t i = 0; i < oLoaded.m_vpOwned.Count(); ++i)
            EXPECT_EQ(static_cast<oCTestNode*>(oLoaded.m_vpOwned[i])->m_iPostLoads, 1) << i;
        // Saving the loaded graph must give the same bytes, which also catches a change in the
        // order of tables or references that the member checks would miss.
        EXPECT_EQ(oSaveBinary(&oLoaded), vBytes);
    }
    // The block above has ended the loaded graph, so the 7 objects counted here are those the
    // saved fixture still holds.
    EXPECT_EQ(oSTestObjectCounter::s_iLive, 1 + 3 * 2);
}

TEST(oCBinaryObjectFileTest, SpecialFloatsAndExtremeIntegersReadBack)
{
    oCTestNode oSaved;
    // These values sit at the edges of their types, so a detour through a narrower or differently
    // signed type would change them.
    oSaved.m_fValue = -std::numeric_limits<float>::infinity();
    oSaved.m_u64Big = UINT64_MAX;
    oSaved.m_i64Big = INT64_MIN;
    oSaved.m_iDelta = INT32_MIN;
    oCTestNode oLoaded;
    ASSERT_TRUE(oLoadBinary(oSaveBinary(&oSaved), &oLoaded));
    EXPECT_TRUE(std::isinf(oLoaded.m_fValue));
    EXPECT_EQ(oLoaded.m_u64Big, UINT64_MAX);
    EXPECT_EQ(oLoaded.m_i64Big, INT64_MIN);
    EXPECT_EQ(oLoaded.m_iDelta, INT32_MIN);
}

TEST(oCBinaryObjectFileTest, RootReferenceIsStoredAsMinusTwo)
{
    oCTestGraph oRoot;
    oRoot.m_pSelf = &oRoot;
    const std::vector<uint8_t> vBytes = oSaveBinary(&oRoot);
    // The last three words of the root record: shared (null), self, END.
    ASSERT_GE(vBytes.size(), 12u);
    // Copied out with memcpy since the tail of the file need not be aligned for 32-bit access.
    uint32_t auTail[3];
    std::memcpy(auTail, &vBytes[vBytes.size() - 12], 12);
    EXPECT_EQ(auTail[0], 0xFFFFFFFFu);
    EXPECT_EQ(auTail[1], 0xFFFFFFFEu);
    EXPECT_EQ(auTail[2], 0xAABB2222u);
}

TEST(oCBinaryObjectFileTest, HeaderRefusesOldVersionsAndReadsNewerWordsAsCurrent)
{
    struct oSCase
    {
        std::vector<uint8_t> m_vBytes;
        bool m_bAccepted;
    };
    // The pairs mark the borders. A flag name of 255 characters is taken and one of 256 refused;
    // 0xFFFF passes as a version and 0x10000 does not. Version 2 is complete with its single word,
    // while 16 alone ends before its flag count and fails.
    const oSCase aCases[] = {
        {oCBinaryFileBuilder().Begin().Word(1).Bytes(), false},
        {oCBinaryFileBuilder().Word(0).Bytes(), false},
        {oCBinaryFileBuilder().Word(1).Bytes(), false},
        {oCBinaryFileBuilder().Word(0x10000).Word(0).Bytes(), false},
        {oCBinaryFileBuilder().Word(16).Bytes(), false},
        {oCBinaryFileBuilder().Word(16).Word(1).String(std::string(256, 'n')).String("1").Bytes(), false},
        {oCBinaryFileBuilder().Word(16).Word(1).String(std::string(255, 'n')).String("1").Bytes(), true},
        {oCBinaryFileBuilder().Word(2).Bytes(), true},
        {oCBinaryFileBuilder().Word(17).Word(0).Bytes(), true},
        {oCBinaryFileBuilder().Word(0xFFFF).Word(0).Bytes(), true},
    };
    for (const oSCase& rCase : aCases)
    {
        oCMemoryBinaryStream oStream;
        oStream.Write(rCase.m_vBytes.data(), uint32_t(rCase.m_vBytes.size()));
        oCBinaryLoader oLoader;
        EXPECT_EQ(oLoader.ReadHeader(oStream), rCase.m_bAccepted) << rCase.m_vBytes.size();
    }
    // 17 is read with the current layout.
    oISerializable oRoot;
    std::vector<uint8_t> vBytes = oSaveBinary(&oRoot);
    // Saved files begin with the little-endian word 16, so changing the lowest byte is enough to
    // make it 17.
    vBytes[0] = 17;
    EXPECT_TRUE(oLoadBinary(vBytes, &oRoot));
}

TEST(oCBinaryObjectFileTest, CookedFlagIsWrittenAndReadBack)
{
    oISerializable oRoot;
    const std::vector<uint8_t> vBytes = oSaveBinary(&oRoot, true);
    // BEGIN is part of the expected head, which proves that "Cooked" is the only flag: a second
    // one would stand in its place.
    const std::vector<uint8_t> vHead =
        oCBinaryFileBuilder().Word(16).Word(1).String("Cooked").String("1").Begin().Bytes();
    // Keeps std::equal from running past the end of a file shorter than the head.
    ASSERT_GE(vBytes.size(), vHead.size());
    EXPECT_TRUE(std::equal(vHead.begin(), vHead.end(), vBytes.begin()));
    bool bCooked = false;
    ASSERT_TRUE(oLoadBinary(vBytes, &oRoot, &bCooked));
    EXPECT_TRUE(bCooked);
}

TEST(oCBinaryObjectFileTest, ClassCountOf512LoadsAnd513Fails)
{
    for (uint32_t uCount : {512u, 513u})
    {
        oCBinaryFileBuilder oFile = oHeader(16);
        // The root's class takes index 0. The fillers get ids of their own, 0x7E590001 and up, and
        // no record refers to them, so an unknown class in the table must not stop the load.
        oFile.Begin().Word(uCount).Class("oISerializable", kSerializableId, 1, 0, 0xFFFFFFFFu);
        for (uint32_t i = 1; i < uCount; ++i)
            oFile.Class("oCUnused", 0x7E590000 + i, 1, 0, 0xFFFFFFFFu);
        // Closes the class table, then adds an empty object table and a root record that holds
        // only class index 0.
        oFile.End().Begin().Word(0).End().Begin().Word(0).End();
        oISerializable oRoot;
        EXPECT_EQ(oLoadBinary(oFile.Bytes(), &oRoot), uCount == 512) << uCount;
    }
}

TEST(oCBinaryObjectFileTest, OlderVersionsStillLoad)
{
    // Each number picks another layout: 2 has no flag count, 3 has one, 5 adds ids to the class
    // chains, and 9 is the highest minor that oOldGraphFile can build.
    for (uint32_t uMinor : {2u, 3u, 5u, 9u})
    {
        oCTestGraph oLoaded;
        ASSERT_TRUE(oLoadBinary(oOldGraphFile(uMinor), &oLoaded)) << uMinor;
        oExpectOldNode(oLoaded);
    }
}

TEST(oCBinaryObjectFileTest, NestingIsBoundedWithAndWithoutClassTable)
{
    // Returns a chain of a_iDepth objects, the root included, so depth 1 has no child. The caller
    // owns the root and must delete it.
    auto Chain = [](int a_iDepth)
    {
        auto* pRoot = new oCTestChain;
        oCTestChain* pLast = pRoot;
        for (int i = 1; i < a_iDepth; ++i)
            pLast = pLast->m_pChild = oNewTestObject<oCTestChain>();
        return pRoot;
    };
    // With a class table no class versions are kept per object: deep inline
    // nesting loads up to its own bound.
    for (int iDepth : {31, 256, 257})
    {
        oCTestChain* pSaved = Chain(iDepth);
        oCTestChain oLoaded;
        EXPECT_EQ(oLoadBinary(oSaveBinary(pSaved), &oLoaded), iDepth <= 256) << iDepth;
        delete pSaved;
    }
    // Files before 1.10 keep a level of class versions per nested object.
    for (int iDepth : {30, 31})
    {
        oCBinaryFileBuilder oFile = oHeader(9);
        // The object table is empty: the nested objects are stored inline, in the root's record.
        oFile.Word(0);
        for (int i = 0; i < iDepth; ++i)
        {
            oFile.Begin().String("oCTestChain").Word(oObjectFileTestIds::Chain).Word(1).Word(0);
            oFile.String("oISerializable").Word(kSerializableId).Word(1).Word(0);
            // The byte says whether a child follows. At depth 30 it is 1 for levels 0 to 28 and 0
            // for level 29, which ends the chain.
            oFile.Word(uint32_t(i)).Byte(i + 1 < iDepth ? 1 : 0);
        }
        // The records lie inside one another, so the END markers can only come after the innermost
        // one, one for each open level.
        for (int i = 0; i < iDepth; ++i)
            oFile.End();
        oCTestChain oLoaded;
        EXPECT_EQ(oLoadBinary(oFile.Bytes(), &oLoaded), iDepth == 30) << iDepth;
    }
}

TEST(oCBinaryObjectFileTest, MalformedFilesFailCleanly)
{
    oSTestGraphFixture oSaved;
    const std::vector<uint8_t> vBytes = oSaveBinary(&oSaved.oRoot);
    ASSERT_FALSE(vBytes.empty());
    // Landmarks: the object table follows the second BEGIN after the classes.
    const std::size_t uClassCount = 12;
    const std::size_t uObjectTable = oFindWord(vBytes, 0xAABB1111u, oFindWord(vBytes, 0xAABB2222u)) + 4;
    // uObjectTable points at the object count, just past its BEGIN, so the next BEGIN found opens
    // the first record.
    const std::size_t uFirstRecord = oFindWord(vBytes, 0xAABB1111u, uObjectTable);
    const std::size_t uTagLength = oFindWord(vBytes, 4, oFindWord(vBytes, 0xAABB1111u, uFirstRecord + 4)) ;
    struct oSCase
    {
        const char* m_pWhat;
        std::vector<uint8_t> m_vBytes;
    };
    // Each case spoils one word of an intact file. The two string cases lie on both sides of the
    // length limit: 0x4000001 exceeds it, while 0x4000000 is within it but longer than the file.
    std::vector<oSCase> vCases = {
        {"class count above 512", oReplaceBytes(vBytes, uClassCount, oCBinaryFileBuilder().Word(513))},
        {"class count beyond the file", oReplaceBytes(vBytes, uClassCount, oCBinaryFileBuilder().Word(200))},
        {"class index of the object table out of range",
         oReplaceBytes(vBytes, uObjectTable + 4, oCBinaryFileBuilder().Word(5))},
        {"object count beyond the file", oReplaceBytes(vBytes, uObjectTable, oCBinaryFileBuilder().Word(4000000000u))},
        {"class index of a record out of range", oReplaceBytes(vBytes, uFirstRecord + 4, oCBinaryFileBuilder().Word(99))},
        {"record without its marker", oReplaceBytes(vBytes, uFirstRecord, oCBinaryFileBuilder().Word(0))},
        {"string length above the limit", oReplaceBytes(vBytes, 16, oCBinaryFileBuilder().Word(0x4000001))},
        {"string beyond the file", oReplaceBytes(vBytes, 16, oCBinaryFileBuilder().Word(0x4000000))},
    };
    // The first class entry holds the root class; point its id elsewhere.
    const std::size_t uFirstId = 16 + 4 + std::size_t(vBytes[16]);
    vCases.push_back({"class that is not serialisable",
                      oReplaceBytes(vBytes, uFirstId, oCBinaryFileBuilder().Word(oObjectFileTestIds::NotSerializable))});
    vCases.push_back({"abstract class",
                      oReplaceBytes(vBytes, uFirstId, oCBinaryFileBuilder().Word(oObjectFileTestIds::Abstract))});
    vCases.push_back({"unknown class", oReplaceBytes(vBytes, uFirstId, oCBinaryFileBuilder().Word(5))});
    // The file ends with the shared reference, the self reference and END, 4 bytes each. The word
    // 16 bytes before the end is therefore the last owned reference.
    vCases.push_back({"reference beyond the object table",
                      oReplaceBytes(vBytes, vBytes.size() - 16, oCBinaryFileBuilder().Word(3))});
    vCases.push_back({"text longer than its buffer",
                      oReplaceBytes(vBytes, uTagLength, oCBinaryFileBuilder().Word(17))});
    const int iLiveBefore = oSTestObjectCounter::s_iLive;
    for (const oSCase& rCase : vCases)
    {
        // A patch that happens to write the bytes already there would test an intact file; this
        // stops such a case.
        ASSERT_NE(rCase.m_vBytes, vBytes) << rCase.m_pWhat;
        {
            oCTestGraph oLoaded;
            EXPECT_FALSE(oLoadBinary(rCase.m_vBytes, &oLoaded)) << rCase.m_pWhat;
        }
        // Objects created before the failure must be gone once the root is, or a refused file
        // would leak them.
        EXPECT_EQ(oSTestObjectCounter::s_iLive, iLiveBefore) << rCase.m_pWhat;
    }
    // Starts with an empty file and stops short of the whole one. 13 is no multiple of 4, so the
    // cuts 0, 13, 26 and 39 fall on four different offsets within a word.
    for (std::size_t uCut = 0; uCut < vBytes.size(); uCut += 13)
    {
        {
            oCTestGraph oLoaded;
            EXPECT_FALSE(oLoadBinary(std::vector<uint8_t>(vBytes.begin(), vBytes.begin() + std::ptrdiff_t(uCut)),
                                     &oLoaded))
                << uCut;
        }
        EXPECT_EQ(oSTestObjectCounter::s_iLive, iLiveBefore) << uCut;
    }
}

TEST(oCBinaryObjectFileTest, FileSaveAndLoadGoThroughTheirOwnStreams)
{
    oCFilesTestFolder oFolder;
    oSTestGraphFixture oSaved;
    {
        oCBinarySaver oSaver;
        ASSERT_TRUE(oSaver.OpenFile(oFolder.Engine("graph.ob").c_str()));
        ASSERT_TRUE(oSaver.Process(&oSaved.oRoot, "Object"));
    }
    oCTestGraph oLoaded;
    oCBinaryLoader oLoader;
    ASSERT_TRUE(oLoader.OpenFile(oFolder.Engine("graph.ob").c_str()));
    ASSERT_TRUE(oLoader.Process(&oLoaded, "Object"));
    oExpectSameGraph(oSaved, oLoaded);
    EXPECT_STREQ(oCBinaryLoader().GetStreamName().c_str(), "<Null Binary Stream>");
}

TEST(oCBinaryObjectFileTest, LongStringsReadBackWhole)
{
    oCTestNode oSaved;
    oSaved.m_sName.Assign(oSStringRef(std::string(200000, 'q')));
    // 70000 units are more than a 16-bit length can express.
    std::u16string sWide(70000, u'w');
    oSaved.m_wsTitle.Assign(oSTStringRef<char16_t>(sWide.data(), uint32_t(sWide.size()), false, true));
    oCTestNode oLoaded;
    ASSERT_TRUE(oLoadBinary(oSaveBinary(&oSaved), &oLoaded));
    EXPECT_TRUE(oLoaded.m_sName.Equals(oSaved.m_sName));
    EXPECT_TRUE(oLoaded.m_wsTitle.Equals(oSaved.m_wsTitle));
}

TEST(oCBinaryObjectFileTest, WideBufferLongerThanItsDestinationFails)
{
    oCTestNode oSaved;
    // 16 bytes are seven letters and the terminator, 2 bytes each.
    std::memcpy(oSaved.m_awcCode, u"abcdefg", 16);
    std::vector<uint8_t> vBytes = oSaveBinary(&oSaved);
    ASSERT_FALSE(vBytes.empty());
    {
        oCTestNode oLoaded;
        ASSERT_TRUE(oLoadBinary(vBytes, &oLoaded));
        EXPECT_EQ(std::u16string(oLoaded.m_awcCode), u"abcdefg");
    }
    // The stored count of the wide buffer (7) follows "abcdefg" and its 0.
    const uint8_t acCount[4] = {7, 0, 0, 0};
    auto it = std::search(vBytes.begin(), vBytes.end(), acCount, acCount + 4);
    // The bytes 7, 0, 0, 0 can occur elsewhere, so the search goes on until "a" and "b" follow as
    // 16-bit units. The test of it + 6 comes first and keeps the look ahead inside the file.
    while (it != vBytes.end() && !(it + 6 < vBytes.end() && it[4] == 'a' && it[5] == 0 && it[6] == 'b'))
        it = std::search(it + 1, vBytes.end(), acCount, acCount + 4);
    ASSERT_NE(it, vBytes.end());
    (*it) = 9;
    const int iLiveBefore = oSTestObjectCounter::s_iLive;
    {
        oCTestNode oLoaded;
        EXPECT_FALSE(oLoadBinary(vBytes, &oLoaded));
    }
    EXPECT_EQ(oSTestObjectCounter::s_iLive, iLiveBefore);
}
