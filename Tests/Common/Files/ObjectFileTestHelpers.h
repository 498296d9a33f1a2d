#pragma once

#include "Common/Files/oCBinaryLoader.h"
#include "Common/Files/oCBinarySaver.h"
#include "Common/Files/oCMemoryBinaryStream.h"
#include "Common/Files/oCMemoryTextStream.h"
#include "Common/Files/oCTextLoader.h"
#include "Common/Files/oCTextSaver.h"
#include "Common/Reflection/oIMetaClass.h"
#include "ObjectFileTestClasses.h"
#include "oTextAsBinary.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Save and load through memory streams.
inline std::string oSaveText(oISerializable* a_pRoot, const char* a_pName = "Object", bool a_bCooked = false)
{
    oCMemoryTextStream oStream;
    oCTextSaver oSaver;
    oSaver.SetCooked(a_bCooked);
    if (!oSaver.WriteHeader(oStream) || !oSaver.Process(a_pRoot, a_pName))
        return "<failed>";
    return std::string(oStream.Text.GetText(), oStream.Text.Length());
}

inline std::vector<uint8_t> oSaveBinary(oISerializable* a_pRoot, bool a_bCooked = false)
{
    oCMemoryBinaryStream oStream;
    oCBinarySaver oSaver;
    oSaver.SetCooked(a_bCooked);
    if (!oSaver.WriteHeader(oStream) || !oSaver.Process(a_pRoot, "Object"))
        return {};
    return std::vector<uint8_t>(oStream.Bytes.begin(), oStream.Bytes.end());
}

// Every run of 4 bytes equal to a_fFrom set to a_fTo: puts a value no save
// writes (one past a reader's bound) into a saved file, the record saved
// with a marker value in its place. Answers how many runs were set.
inline int oReplaceFloatBytes(std::vector<uint8_t>& a_rvBytes, float a_fFrom, float a_fTo)
{
    int iReplaced = 0;
    for (size_t u = 0; u + 4 <= a_rvBytes.size(); ++u)
        if (std::memcmp(a_rvBytes.data() + u, &a_fFrom, 4) == 0)
        {
            std::memcpy(a_rvBytes.data() + u, &a_fTo, 4);
            ++iReplaced;
        }
    return iReplaced;
}

inline bool oLoadBinary(const std::vector<uint8_t>& a_vBytes, oISerializable* a_pRoot, bool* a_pbCooked = nullptr)
{
    oCMemoryBinaryStream oStream;
    if (!a_vBytes.empty())
        oStream.Write(a_vBytes.data(), uint32_t(a_vBytes.size()));
    oStream.Rewind();
    oCBinaryLoader oLoader;
    const bool bLoaded = oLoader.ReadHeader(oStream) && oLoader.Process(a_pRoot, "Object");
    if (a_pbCooked)
        *a_pbCooked = oLoader.IsCooked();
    return bLoaded;
}

// A text that loads into an object of a_pClass loads alike from its binary
// form: both new objects save the same text. Returns whether it did.
inline bool oExpectBinaryFormLoadsAlike(const std::string& a_rsText, oIMetaClass* a_pClass)
{
    oISerializable* pFromText = oCreateSerializable(a_pClass);
    oISerializable* pFromBinary = oCreateSerializable(a_pClass);
    bool bAlike = false;
    if (pFromText && pFromBinary)
    {
        const std::vector<uint8_t> vBytes = oTextAsBinary(a_rsText, pFromText);
        EXPECT_FALSE(vBytes.empty()) << "no binary form of\n" << a_rsText;
        const bool bLoaded = !vBytes.empty() && oLoadBinary(vBytes, pFromBinary);
        EXPECT_TRUE(vBytes.empty() || bLoaded) << "the binary form does not load:\n" << a_rsText;
        if (bLoaded)
        {
            const std::string sFromText = oSaveText(pFromText);
            const std::string sFromBinary = oSaveText(pFromBinary);
            EXPECT_EQ(sFromText, sFromBinary) << "read from\n" << a_rsText;
            bAlike = sFromText == sFromBinary;
        }
    }
    oDestroySerializable(pFromText);
    oDestroySerializable(pFromBinary);
    return bAlike;
}

inline bool oLoadText(const std::string& a_sText, oISerializable* a_pRoot, bool* a_pbCooked = nullptr)
{
    oCMemoryTextStream oStream;
    oStream.Text.Assign(oSStringRef(a_sText.data(), uint32_t(a_sText.size()), false, true));
    oCTextLoader oLoader;
    const bool bLoaded = oLoader.ReadHeader(oStream) && oLoader.Process(a_pRoot, "Object");
    if (a_pbCooked)
        *a_pbCooked = oLoader.IsCooked();
    return bLoaded;
}

// oLoadText, and a text that loads is also read from its binary form,
// which must give the same object: for the stored forms of classes whose
// older layouts the tests spell out as text.
inline bool oLoadTextBothForms(const std::string& a_sText, oISerializable* a_pRoot)
{
    if (!oLoadText(a_sText, a_pRoot))
        return false;
    oExpectBinaryFormLoadsAlike(a_sText, a_pRoot->GetMetaClass());
    return true;
}

// a_s with the first a_sOld replaced by a_sNew; a missing a_sOld fails the
// test (the damage a test means to make must happen).
inline std::string oReplaceFirst(std::string a_s, const std::string& a_sOld, const std::string& a_sNew)
{
    const std::size_t uAt = a_s.find(a_sOld);
    EXPECT_NE(std::string::npos, uAt) << a_sOld;
    if (uAt != std::string::npos)
        a_s.replace(uAt, a_sOld.size(), a_sNew);
    return a_s;
}

// The members of the root object of a text object file, each as its lines
// (a plain value one line, an embedded object its whole block), and the
// text before and after them.
struct oSTextMembers
{
    std::string m_sHead;
    std::vector<std::string> m_vMembers;
    std::string m_sTail;

    explicit oSTextMembers(const std::string& a_sText)
    {
        const std::size_t uOpen = a_sText.find("Object=");
        const std::size_t uBody = a_sText.find("{\n", uOpen) + 2;
        m_sHead = a_sText.substr(0, uBody);
        std::size_t u = uBody;
        while (u < a_sText.size() && a_sText.compare(u, 2, "}\n") != 0)
        {
            std::size_t uEnd = a_sText.find('\n', u) + 1;
            if (a_sText.compare(uEnd, 2, "{\n") == 0)
            {
                int iDepth = 0;
                std::size_t v = uEnd;
                do
                {
                    if (a_sText.compare(v, 2, "{\n") == 0)
                        ++iDepth;
                    else if (a_sText.compare(v, 2, "}\n") == 0)
                        --iDepth;
                    v = a_sText.find('\n', v) + 1;
                } while (iDepth > 0);
                uEnd = v;
            }
            m_vMembers.push_back(a_sText.substr(u, uEnd - u));
            u = uEnd;
        }
        m_sTail = a_sText.substr(u);
    }
    std::string Join() const
    {
        std::string s = m_sHead;
        for (const std::string& r : m_vMembers)
            s += r;
        return s + m_sTail;
    }
};
inline std::string oReadFixture(const char* a_pPath)
{
    std::ifstream oFile(a_pPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(oFile), std::istreambuf_iterator<char>());
}

// Builds binary object files of any version word by hand, for the layouts no
// writer produces any more and for damaged files.
class oCBinaryFileBuilder
{
public:
    oCBinaryFileBuilder& Word(uint32_t a_uValue) { return Raw(&a_uValue, 4); }
    oCBinaryFileBuilder& Byte(uint8_t a_u8Value) { return Raw(&a_u8Value, 1); }
    oCBinaryFileBuilder& Float(float a_fValue) { return Raw(&a_fValue, 4); }
    oCBinaryFileBuilder& Long(uint64_t a_u64Value) { return Raw(&a_u64Value, 8); }
    oCBinaryFileBuilder& String(const std::string& a_s)
    {
        Word(uint32_t(a_s.size()));
        return Raw(a_s.data(), a_s.size());
    }
    oCBinaryFileBuilder& Begin() { return Word(0xAABB1111u); }
    oCBinaryFileBuilder& End() { return Word(0xAABB2222u); }
    // One class-table entry.
    oCBinaryFileBuilder& Class(const std::string& a_sName, uint32_t a_uId, uint32_t a_uMajor, uint32_t a_uMinor,
                               uint32_t a_uParent)
    {
        return String(a_sName).Word(a_uId).Word(a_uMajor).Word(a_uMinor).Word(a_uParent);
    }
    oCBinaryFileBuilder& Raw(const void* a_pData, std::size_t a_uSize)
    {
        const uint8_t* p = static_cast<const uint8_t*>(a_pData);
        m_vBytes.insert(m_vBytes.end(), p, p + a_uSize);
        return *this;
    }
    const std::vector<uint8_t>& Bytes() const { return m_vBytes; }

private:
    std::vector<uint8_t> m_vBytes;
};

// Fills a node with a value of every kind, derived from a_iSeed.
inline void oFillNode(oCTestNode& a_rNode, int a_iSeed)
{
    a_rNode.m_u8Small = uint8_t(200 + a_iSeed % 50);
    a_rNode.m_bFlag = (a_iSeed & 1) != 0;
    a_rNode.m_fValue = 0.1f * float(a_iSeed) - 3.75f;
    a_rNode.m_u64Big = 0xFEDCBA9876543210ull + uint64_t(a_iSeed);
    a_rNode.m_i64Big = -0x123456789ABCll * (a_iSeed + 1);
    a_rNode.m_uCount = 4000000000u + uint32_t(a_iSeed);
    a_rNode.m_iDelta = -2000000000 + a_iSeed;
    a_rNode.m_sName = oCString::Format("node %d with \\ back\\nslash\nand line", a_iSeed);
    a_rNode.m_wsTitle.AssignWidened(oSStringRef("title"));
    a_rNode.m_wsTitle.AppendChar(char16_t(0x263A));
    std::snprintf(a_rNode.m_acTag, sizeof(a_rNode.m_acTag), "tag%d", a_iSeed);
    a_rNode.m_uBlobSize = 2049;
    for (uint32_t i = 0; i < a_rNode.m_uBlobSize; ++i)
        a_rNode.m_au8Blob[i] = uint8_t(i * 7 + uint32_t(a_iSeed));
    a_rNode.m_oPoint.m_fX = 1.5f + float(a_iSeed);
    a_rNode.m_oPoint.m_fY = -2.25f;
    a_rNode.m_iLate = 77 + a_iSeed;
}

// Whether two nodes hold the same stored values (references not compared).
inline bool oSameNodeValues(const oCTestNode& a_rA, const oCTestNode& a_rB)
{
    return a_rA.m_u8Small == a_rB.m_u8Small && a_rA.m_bFlag == a_rB.m_bFlag && a_rA.m_fValue == a_rB.m_fValue &&
           a_rA.m_u64Big == a_rB.m_u64Big && a_rA.m_i64Big == a_rB.m_i64Big && a_rA.m_uCount == a_rB.m_uCount &&
           a_rA.m_iDelta == a_rB.m_iDelta && a_rA.m_sName.Equals(a_rB.m_sName) &&
           a_rA.m_wsTitle.Equals(a_rB.m_wsTitle) && std::strcmp(a_rA.m_acTag, a_rB.m_acTag) == 0 &&
           a_rA.m_uBlobSize == a_rB.m_uBlobSize &&
           std::memcmp(a_rA.m_au8Blob, a_rB.m_au8Blob, a_rA.m_uBlobSize) == 0 &&
           a_rA.m_oPoint.m_fX == a_rB.m_oPoint.m_fX && a_rA.m_oPoint.m_fY == a_rB.m_oPoint.m_fY &&
           a_rA.m_iLate == a_rB.m_iLate;
}

// A root graph: three owned nodes (one of the derived class), a shared
// reference, a self reference, peers between nodes, a node that refers to
// itself and one that refers to the root.
struct oSTestGraphFixture
{
    oCTestGraph oRoot;
    oCTestNode* pA = oNewTestObject<oCTestNode>();
    oCTestLeafNode* pB = oNewTestObject<oCTestLeafNode>();
    oCTestNode* pC = oNewTestObject<oCTestNode>();

    oSTestGraphFixture()
    {
        oFillNode(*pA, 1);
        oFillNode(*pB, 2);
        oFillNode(*pC, 3);
        pB->m_uLeafExtra = 99;
        pA->m_pPeer = pB;
        pB->m_pPeer = pB;
        pC->m_pPeer = &oRoot;
        oRoot.m_vpOwned.Add(pA);
        oRoot.m_vpOwned.Add(pB);
        oRoot.m_vpOwned.Add(pC);
        oRoot.m_pShared = pA;
        oRoot.m_pSelf = &oRoot;
        oRoot.m_iTag = -5;
    }
};

// Checks that a_rLoaded holds the graph of oSTestGraphFixture.
inline void oExpectSameGraph(const oSTestGraphFixture& a_rSaved, const oCTestGraph& a_rLoaded)
{
    ASSERT_EQ(a_rLoaded.m_vpOwned.Count(), 3u);
    auto* pA = dynamic_cast<oCTestNode*>(a_rLoaded.m_vpOwned[0]);
    auto* pB = dynamic_cast<oCTestLeafNode*>(a_rLoaded.m_vpOwned[1]);
    auto* pC = dynamic_cast<oCTestNode*>(a_rLoaded.m_vpOwned[2]);
    ASSERT_TRUE(pA && pB && pC);
    EXPECT_TRUE(oSameNodeValues(*a_rSaved.pA, *pA));
    EXPECT_TRUE(oSameNodeValues(*a_rSaved.pB, *pB));
    EXPECT_TRUE(oSameNodeValues(*a_rSaved.pC, *pC));
    EXPECT_EQ(pB->m_uLeafExtra, 99u);
    EXPECT_EQ(pA->m_pPeer, pB);
    EXPECT_EQ(pB->m_pPeer, pB);
    EXPECT_EQ(pC->m_pPeer, &a_rLoaded);
    EXPECT_EQ(a_rLoaded.m_pShared, pA);
    EXPECT_EQ(a_rLoaded.m_pSelf, &a_rLoaded);
    EXPECT_EQ(a_rLoaded.m_iTag, -5);
}

