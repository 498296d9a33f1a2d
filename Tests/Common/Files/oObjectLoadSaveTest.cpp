/*
 * Saves small test objects through the load and save functions as binary, text, streams, files and
 * object lists, loads them back and compares the state. Many failure tests share one scheme: they
 * note the live-object counter, run a load or clone that must fail, and expect the counter and the
 * output slot or vector as specified. Objects returned by a successful load or clone belong to the
 * test, which destroys them with oDestroySerializable. Two local classes provoke the harder
 * failures, one by refusing to be read and one by changing other objects from its destructor.
 */
#include "Common/Files/oObjectLoadSave.h"

#include "Common/Files/oCGameObjectVectorSerializable.h"
#include "Common/Files/oCMemoryBinaryStream.h"
#include "Common/Files/oCMemoryTextStream.h"
#include "Common/Files/oCTextLoader.h"
#include "ObjectFileTestClasses.h"
#include "ObjectFileTestHelpers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

// Writes like any object but refuses to be read back, so that a load fails
// after the loader created it.
class oCTestFailOnRead : public oISerializable, public oSTestObjectCounter
{
    oMETA_CLASS_DECLARE(oCTestFailOnRead);

public:
    oMETA_CLASS_VIRTUALS()
    oCTestFailOnRead() { ++s_iLive; }
    // An implicit copy constructor would not raise s_iLive while the destructor lowers it, so
    // copies are ruled out to keep the counter balanced.
    oCTestFailOnRead(const oCTestFailOnRead&) = delete;
    ~oCTestFailOnRead() override { --s_iLive; }
    bool Serialize(oISerializer& a_rSerializer) override
    {
        // The value is transferred first in both directions. When writing, IsWriting() makes the
        // result true and the save succeeds; when reading, the value has been consumed but the
        // result is false, so the load fails with the object already built.
        return a_rSerializer.SerializeInt32(&m_iValue, "m_iValue") && a_rSerializer.IsWriting();
    }

    std::int32_t m_iValue = 5;
};

oMETA_CLASS_DEFINE_CONCRETE(oCTestFailOnRead, 0x7E590001, oISerializable, oEMetaRoute::Virtual)

namespace
{
oCString ToString(const std::string& a_s)
{
    // The text is passed as an argument to "%s" and not as the format itself, so a percent sign in
    // a saved file stays literal.
    return oCString::Format("%s", a_s.c_str());
}

std::string ToStd(const oCString& a_s)
{
    // Built from pointer and length, so the comparison covers the full stored length and does not
    // stop at a zero byte.
    return std::string(a_s.GetText(), a_s.Length());
}

oCTVector<uint8_t> ToBytes(const std::vector<uint8_t>& a_v)
{
    oCTVector<uint8_t> v;
    for (uint8_t u : a_v)
        v.Add(u);
    return v;
}

std::vector<uint8_t> ToStdBytes(const oCTVector<uint8_t>& a_v)
{
    // A std::vector lets EXPECT_EQ compare the contents and print them when they differ.
    return std::vector<uint8_t>(a_v.begin(), a_v.end());
}

class oCTempFolder
{
public:
    oCTempFolder()
    {
        // The running test's name goes into the path, which keeps the folders of different tests
        // apart. current_test_info() is null when no test is running, so an oCTempFolder has to be
        // created inside a test body.
        m_oPath = std::filesystem::temp_directory_path() /
                  ("oObjectLoadSaveTest_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an aborted earlier run may have left under the same name; otherwise a file
        // expected to be missing could exist.
        std::filesystem::remove_all(m_oPath);
        std::filesystem::create_directories(m_oPath);
    }
    ~oCTempFolder() { std::filesystem::remove_all(m_oPath); }
    oCString File(const char* a_pName) const { return ToString((m_oPath / a_pName).string()); }

private:
    std::filesystem::path m_oPath;
};
} // namespace

TEST(oObjectLoadSaveTest, BinaryBufferRoundTripSavesToTheSameBytes)
{
    oCTestNode oSource;
    oFillNode(oSource, 3);
    oCTVector<uint8_t> vFirst;
    ASSERT_TRUE(SaveToBinaryBuffer(&oSource, vFirst));

    oCTestNode oCopy;
    ASSERT_TRUE(LoadFromBinaryBuffer(vFirst, &oCopy));
    EXPECT_TRUE(oSameNodeValues(oSource, oCopy));
    oCTVector<uint8_t> vSecond;
    ASSERT_TRUE(SaveToBinaryBuffer(&oCopy, vSecond));
    // Saving the copy again catches state that the field comparison does not look at: anything
    // lost or altered on load and written to the file would change the second byte sequence. The
    // next check ties the same bytes to the test helper's own way of saving.
    EXPECT_EQ(ToStdBytes(vFirst), ToStdBytes(vSecond));
    EXPECT_EQ(ToStdBytes(vFirst), oSaveBinary(&oSource));
}

TEST(oObjectLoadSaveTest, TextRoundTripWritesTheHeaderAndTheRootUnderObject)
{
    oCTestNode oSource;
    oFillNode(oSource, 8);
    oCString sText;
    ASSERT_TRUE(SaveToText(&oSource, sText));
    const std::string sSaved = ToStd(sText);
    // Position 0 means the header has to open the text, with nothing before it. The root check
    // below starts with a newline, so "Object=" has to stand at the start of a line.
    EXPECT_EQ(0u, sSaved.find("//HALBERON oCTextSaver\n//V1.15\n//FLAGS=0\n"));
    EXPECT_NE(std::string::npos, sSaved.find("\nObject=C"));
    EXPECT_EQ(oSaveText(&oSource), sSaved);

    oCTestNode oCopy;
    ASSERT_TRUE(LoadFromText(sText, &oCopy));
    EXPECT_TRUE(oSameNodeValues(oSource, oCopy));
}

TEST(oObjectLoadSaveTest, StreamsOfTheCallerCarryTheSameFiles)
{
    oCTestNode oSource;
    oFillNode(oSource, 4);
    oCMemoryBinaryStream oBinary;
    ASSERT_TRUE(SaveToBinaryStream(&oSource, oBinary));
    // Writing leaves the stream positioned behind the data, so the load needs the rewind to start
    // at the header. The text stream below is handed to the loader without such a step.
    oBinary.Rewind();
    oCTestNode oFromBinary;
    ASSERT_TRUE(LoadFromBinaryStream(&oFromBinary, oBinary));
    EXPECT_TRUE(oSameNodeValues(oSource, oFromBinary));

    oCMemoryTextStream oText;
    ASSERT_TRUE(SaveToTextStream(&oSource, oText));
    oCTestNode oFromText;
    ASSERT_TRUE(LoadFromTextStream(&oFromText, oText));
    EXPECT_TRUE(oSameNodeValues(oSource, oFromText));
}

TEST(oObjectLoadSaveTest, ObjectFilesRoundTripInBothForms)
{
    oCTempFolder oFolder;
    for (bool bBinary : {true, false})
    {
        SCOPED_TRACE(bBinary ? "binary" : "text");
        // The two forms use different file names, so the text pass cannot succeed by reading what
        // the binary pass left behind.
        const oCString sPath = oFolder.File(bBinary ? "node.ob" : "node.ot");
        oCTestNode oSource;
        oFillNode(oSource, 11);
        ASSERT_TRUE(SaveObjectFile(&oSource, sPath, bBinary));
        oCTestNode oCopy;
        ASSERT_TRUE(LoadObjectFile(&oCopy, sPath, bBinary));
        EXPECT_TRUE(oSameNodeValues(oSource, oCopy));
    }
}

TEST(oObjectLoadSaveTest, MissingFilesAndUnwritablePathsFail)
{
    oCTempFolder oFolder;
    oCTestPoint oPoint;
    for (bool bBinary : {true, false})
    {
        EXPECT_FALSE(LoadObjectFile(&oPoint, oFolder.File("missing.ob"), bBinary));
        // The folder is not created beforehand, and a save is expected to fail instead of creating
        // it.
        EXPECT_FALSE(SaveObjectFile(&oPoint, oFolder.File("no_such_folder/point.ob"), bBinary));
    }
}

TEST(oObjectLoadSaveTest, BufferWithARefusedHeaderFailsInsteadOfReadingOn)
{
    oCTestPoint oSource;
    oSource.m_fX = 4.0f;
    const std::vector<uint8_t> vGood = oSaveBinary(&oSource);
    // Guards the subtraction below: with fewer than 8 bytes, size() - 8 would wrap around to a
    // huge unsigned length.
    ASSERT_GT(vGood.size(), 8u);
    // The body of a valid file after a version word the header refuses: a
    // loader that went on would read it with the current layout.
    struct oSCase
    {
        const char* m_pName;
        uint32_t m_uWord;
    };
    // 0x10000 is 65536, one more than 16 bits can hold (65535). The other two words fit but name
    // versions that the loader has to refuse.
    for (const oSCase& rCase : {oSCase{"word above 16 bits", 0x10000u}, oSCase{"version 1.1", 1u},
                                oSCase{"version 1.0", 0u}})
    {
        SCOPED_TRACE(rCase.m_pName);
        oCBinaryFileBuilder oFile;
        oFile.Word(rCase.m_uWord);
        oFile.Raw(vGood.data() + 8, vGood.size() - 8); // no flags word
        oCTestPoint oTarget;
        EXPECT_FALSE(LoadFromBinaryBuffer(ToBytes(oFile.Bytes()), &oTarget));
        // The source holds 4.0, so a zero here shows that the refusal came before any of the body
        // reached the target.
        EXPECT_EQ(0.0f, oTarget.m_fX);
    }
    oCTestPoint oTarget;
    // An empty buffer has no header at all and must fail too. The same target then loads the good
    // bytes, which shows that the failed attempt left it usable.
    EXPECT_FALSE(LoadFromBinaryBuffer(oCTVector<uint8_t>(), &oTarget));
    EXPECT_TRUE(LoadFromBinaryBuffer(ToBytes(vGood), &oTarget));
    EXPECT_EQ(4.0f, oTarget.m_fX);
}

TEST(oObjectLoadSaveTest, TextWithARefusedHeaderFailsInsteadOfReadingOn)
{
    oCTestPoint oSource;
    oSource.m_fX = 2.5f;
    const std::string sGood = oSaveText(&oSource);
    // One minor version too high, one major version too high, and a version that is not a number.
    // The rest of the text stays valid, so the version line is the one possible cause of failure.
    for (const char* pVersion : {"//V1.16", "//V2.0", "//Vx"})
    {
        SCOPED_TRACE(pVersion);
        oCTestPoint oTarget;
        EXPECT_FALSE(LoadFromText(ToString(oReplaceFirst(sGood, "//V1.15", pVersion)), &oTarget));
        EXPECT_EQ(0.0f, oTarget.m_fX);
    }
    oCTestPoint oTarget;
    EXPECT_TRUE(LoadFromText(ToString(sGood), &oTarget));
    EXPECT_EQ(2.5f, oTarget.m_fX);
}

TEST(oObjectLoadSaveTest, FailedSavesLeaveTheOutputsUnchanged)
{
    oCTestFailOnRead oObject;
    oCTVector<uint8_t> vBytes;
    vBytes.Add(7);
    oCString sText("kept");
    // With no source object both saves must fail before they touch the output: the vector keeps
    // its single byte 7 and the string keeps "kept".
    EXPECT_FALSE(SaveToBinaryBuffer(nullptr, vBytes));
    EXPECT_FALSE(SaveToText(nullptr, sText));
    EXPECT_EQ(1u, vBytes.Count());
    EXPECT_EQ("kept", ToStd(sText));
}

TEST(oObjectLoadSaveTest, ObjectVectorRoundTripKeepsEachObjectsClassAndOrder)
{
    // The inner block ends the life of the stack objects before the counter is read again, so a
    // difference at the end can come only from loaded objects that were not destroyed.
    const int iLiveBefore = oSTestObjectCounter::s_iLive;
    {
        oCTestPoint oPoint;
        oPoint.m_fX = 1.25f;
        oCTestNode oNode;
        oFillNode(oNode, 2);
        oCTVector<oISerializable*> vpSaved;
        // The node goes in before the point, and the casts below expect the same positions. Two
        // different classes make a swap visible as a failed dynamic_cast.
        vpSaved.Add(&oNode);
        vpSaved.Add(&oPoint);
        oCString sText;
        ASSERT_TRUE(SaveObjectVectorToText(vpSaved, sText));
        const std::string sSaved = ToStd(sText);
        EXPECT_NE(std::string::npos, sSaved.find("oISerializable[1941868](1.0)"));
        EXPECT_NE(std::string::npos, sSaved.find("\nObject Vector=C"));

        oCTVector<oISerializable*> vpLoaded;
        ASSERT_TRUE(LoadObjectVectorFromText(sText, vpLoaded));
        ASSERT_EQ(2u, vpLoaded.Count());
        oCTestNode* pNode = dynamic_cast<oCTestNode*>(vpLoaded[0]);
        oCTestPoint* pPoint = dynamic_cast<oCTestPoint*>(vpLoaded[1]);
        ASSERT_NE(nullptr, pNode);
        ASSERT_NE(nullptr, pPoint);
        EXPECT_TRUE(oSameNodeValues(oNode, *pNode));
        EXPECT_EQ(1.25f, pPoint->m_fX);
        // The loaded objects belong to the caller. The vector holds plain pointers, so each object
        // is destroyed by hand.
        oDestroySerializable(vpLoaded[0]);
        oDestroySerializable(vpLoaded[1]);
    }
    EXPECT_EQ(iLiveBefore, oSTestObjectCounter::s_iLive);
}

TEST(oObjectLoadSaveTest, EmptyObjectVectorIsNotSavedAndTheOutputIsKept)
{
    oCString sText("kept");
    // There is no empty list on file: saving one reports failure, and the string given for output
    // keeps its old text.
    EXPECT_FALSE(SaveObjectVectorToText(oCTVector<oISerializable*>(), sText));
    EXPECT_EQ("kept", ToStd(sText));
}

TEST(oObjectLoadSaveTest, SingleObjectTextLoadsBackAsOneObject)
{
    oCTestPoint oPoint;
    oPoint.m_fY = -3.0f;
    oCString sText;
    ASSERT_TRUE(SaveObjectToText(&oPoint, sText));
    oISerializable* pLoaded = nullptr;
    // The caller passes an empty slot and receives ownership of the one object in it. The
    // dynamic_cast then shows that the class was restored from the text and not supplied by the
    // caller.
    ASSERT_TRUE(LoadObjectFromText(sText, &pLoaded));
    oCTestPoint* pPoint = dynamic_cast<oCTestPoint*>(pLoaded);
    ASSERT_NE(nullptr, pPoint);
    EXPECT_EQ(-3.0f, pPoint->m_fY);
    oDestroySerializable(pLoaded);
}

TEST(oObjectLoadSaveTest, SingleObjectLoadOfTwoObjectsFailsAndLeavesNothingAlive)
{
    oCTestPoint oFirst, oSecond;
    oCTVector<oISerializable*> vpSaved;
    vpSaved.Add(&oFirst);
    vpSaved.Add(&oSecond);
    oCString sText;
    ASSERT_TRUE(SaveObjectVectorToText(vpSaved, sText));
    const int iLiveBefore = oSTestObjectCounter::s_iLive;
    // The slot starts with a recognizable address instead of null. Finding it unchanged proves
    // that a failed single load does not write to the slot, unlike CloneObject, which clears it.
    oISerializable* pLoaded = &oFirst;
    EXPECT_FALSE(LoadObjectFromText(sText, &pLoaded));
    EXPECT_EQ(&oFirst, pLoaded);
    // The counter was read while oFirst and oSecond were alive, so equality means that both
    // objects the loader built from the text are gone again.
    EXPECT_EQ(iLiveBefore, oSTestObjectCounter::s_iLive);
}

TEST(oObjectLoadSaveTest, ObjectVectorTextWithARefusedHeaderFailsAndLeavesNothingAlive)
{
    oCTestPoint oPoint;
    oCString sText;
    ASSERT_TRUE(SaveObjectToText(&oPoint, sText));
    const int iLiveBefore = oSTestObjectCounter::s_iLive;
    oCTVector<oISerializable*> vpLoaded;
    // Only the version line is changed, from 1.15 to 1.16. The object data after it would load, so
    // the empty vector shows that the header alone stops the load.
    EXPECT_FALSE(LoadObjectVectorFromText(ToString(oReplaceFirst(ToStd(sText), "//V1.15", "//V1.16")), vpLoaded));
    EXPECT_EQ(0u, vpLoaded.Count());
    EXPECT_EQ(iLiveBefore, oSTestObjectCounter::s_iLive);
}

TEST(oObjectLoadSaveTest, ObjectVectorTextThatFailsLateDestroysWhatTheVectorTook)
{
    oCTestPoint oPoint;
    oCTestFailOnRead oBad;
    oCTVector<oISerializable*> vpSaved;
    vpSaved.Add(&oPoint);
    // The failing object is listed second, so the point before it is already complete when the
    // load breaks off. Saving both still works, because oCTestFailOnRead refuses only to be read.
    vpSaved.Add(&oBad);
    oCString sText;
    ASSERT_TRUE(SaveObjectVectorToText(vpSaved, sText));
    const int iLiveBefore = oSTestObjectCounter::s_iLive;
    oCTVector<oISerializable*> vpLoaded;
    EXPECT_FALSE(LoadObjectVectorFromText(sText, vpLoaded));
    EXPECT_EQ(0u, vpLoaded.Count());
    EXPECT_EQ(iLiveBefore, oSTestObjectCounter::s_iLive);
}

TEST(oObjectLoadSaveTest, ObjectVectorTextReferringToItsOwnRootIsRefused)
{
    oCTestPoint oPoint;
    oCTVector<oISerializable*> vpSaved;
    vpSaved.Add(&oPoint);
    vpSaved.Add(&oPoint);
    oCString sText;
    ASSERT_TRUE(SaveObjectVectorToText(vpSaved, sText));
    const std::string sSaved = ToStd(sText);
    // The second listing of the same point is written as the back reference "=&0". rfind picks the
    // last one, and replacing its three characters with "=MAIN" makes the list entry point at the
    // root that holds the list.
    const std::size_t uSecond = sSaved.rfind("=&0");
    ASSERT_NE(std::string::npos, uSecond);
    std::string sHacked = sSaved;
    sHacked.replace(uSecond, 3, "=MAIN");
    const int iLiveBefore = oSTestObjectCounter::s_iLive;
    oCTVector<oISerializable*> vpLoaded;
    EXPECT_FALSE(LoadObjectVectorFromText(ToString(sHacked), vpLoaded));
    EXPECT_EQ(0u, vpLoaded.Count());
    EXPECT_EQ(iLiveBefore, oSTestObjectCounter::s_iLive);

    // The same object listed twice loads as one object listed twice.
    ASSERT_TRUE(LoadObjectVectorFromText(sText, vpLoaded));
    ASSERT_EQ(2u, vpLoaded.Count());
    EXPECT_EQ(vpLoaded[0], vpLoaded[1]);
    // Both entries are the same pointer, so one destroy call releases the object; a second would
    // hit freed memory.
    oDestroySerializable(vpLoaded[0]);
}

TEST(oObjectLoadSaveTest, ObjectVectorTextListingAnObjectAnotherOneOwnsIsRefused)
{
    // A graph that owns a point, and the point listed beside it at the top:
    // handing both out would have the point destroyed by its graph and again
    // by whoever receives the list. Either order of the two fails the load
    // and leaves nothing alive.
    for (const bool bGraphFirst : {true, false})
    {
        SCOPED_TRACE(bGraphFirst ? "graph first" : "point first");
        oCTestGraph oGraph;
        oCTestPoint oPoint;
        oGraph.m_vpOwned.Add(&oPoint);
        oCTVector<oISerializable*> vpSaved;
        // The two branches have different pointer types, and the conditional operator needs a
        // common one. Casting one branch to the base lets the other convert to it.
        vpSaved.Add(bGraphFirst ? static_cast<oISerializable*>(&oGraph) : &oPoint);
        vpSaved.Add(bGraphFirst ? static_cast<oISerializable*>(&oPoint) : &oGraph);
        oCString sText;
        const bool bSaved = SaveObjectVectorToText(vpSaved, sText);
        // oPoint lives on the stack and must not be destroyed by the graph. The list is emptied
        // before the ASSERT, because a failing ASSERT leaves the test at once and runs the graph's
        // destructor.
        oGraph.m_vpOwned.Clear();
        ASSERT_TRUE(bSaved);
        const int iLiveBefore = oSTestObjectCounter::s_iLive;
        oCTVector<oISerializable*> vpLoaded;
        EXPECT_FALSE(LoadObjectVectorFromText(sText, vpLoaded));
        EXPECT_EQ(0u, vpLoaded.Count());
        EXPECT_EQ(iLiveBefore, oSTestObjectCounter::s_iLive);
        oISerializable* pLoaded = nullptr;
        // The single-object load has to refuse the same text, leaving its slot null and no object
        // behind.
        EXPECT_FALSE(LoadObjectFromText(sText, &pLoaded));
        EXPECT_EQ(nullptr, pLoaded);
        EXPECT_EQ(iLiveBefore, oSTestObjectCounter::s_iLive);
    }
}

TEST(oObjectLoadSaveTest, CloneKeepsTheClassAndTheSavedState)
{
    oCTestLeafNode oSource;
    oFillNode(oSource, 5);
    // A value that exists only in the leaf class. If the clone were built or read as the base
    // node, the cast or this value would give it away.
    oSource.m_uLeafExtra = 99;
    oISerializable* pClone = nullptr;
    ASSERT_TRUE(CloneObject(&oSource, &pClone));
    oCTestLeafNode* pLeaf = dynamic_cast<oCTestLeafNode*>(pClone);
    ASSERT_NE(nullptr, pLeaf);
    EXPECT_NE(&oSource, pLeaf);
    EXPECT_TRUE(oSameNodeValues(oSource, *pLeaf));
    EXPECT_EQ(99u, pLeaf->m_uLeafExtra);
    oDestroySerializable(pClone);

    oISerializable* pDuplicate = DuplicateObject(&oSource);
    ASSERT_NE(nullptr, dynamic_cast<oCTestLeafNode*>(pDuplicate));
    oDestroySerializable(pDuplicate);
}

TEST(oObjectLoadSaveTest, CloneOfAGraphOwnsItsOwnCopies)
{
    // Built on the heap, because a graph destroys the points it owns; stack objects would not
    // survive that.
    oCTestGraph* pSource = oNewTestObject<oCTestGraph>();
    oCTestPoint* pOwned = oNewTestObject<oCTestPoint>();
    pOwned->m_fX = 6.0f;
    pSource->m_vpOwned.Add(pOwned);
    pSource->m_pShared = pOwned;
    pSource->m_pSelf = pSource;
    oISerializable* pClone = nullptr;
    ASSERT_TRUE(CloneObject(pSource, &pClone));
    oCTestGraph* pGraph = dynamic_cast<oCTestGraph*>(pClone);
    ASSERT_NE(nullptr, pGraph);
    ASSERT_EQ(1u, pGraph->m_vpOwned.Count());
    EXPECT_NE(pOwned, pGraph->m_vpOwned[0]);
    // The links have to be redirected inside the copy: the shared pointer leads to the cloned
    // point and the self pointer to the cloned graph, not to the source's objects.
    EXPECT_EQ(pGraph->m_vpOwned[0], pGraph->m_pShared);
    EXPECT_EQ(pGraph, pGraph->m_pSelf);
    EXPECT_EQ(6.0f, static_cast<oCTestPoint*>(pGraph->m_vpOwned[0])->m_fX);
    oDestroySerializable(pClone);
    // Destroying clone and source one after the other works only if each graph owns its own point.
    oDestroySerializable(pSource);
}

TEST(oObjectLoadSaveTest, FailedCloneDestroysTheHalfLoadedObjectAndClearsTheSlot)
{
    oCTestFailOnRead oSource;
    const int iLiveBefore = oSTestObjectCounter::s_iLive;
    // Starts with a valid address, so the null expected afterwards must have been written by the
    // failing CloneObject.
    oISerializable* pClone = &oSource;
    EXPECT_FALSE(CloneObject(&oSource, &pClone));
    EXPECT_EQ(nullptr, pClone);
    EXPECT_EQ(iLiveBefore, oSTestObjectCounter::s_iLive);
    EXPECT_EQ(nullptr, DuplicateObject(&oSource));
    EXPECT_EQ(iLiveBefore, oSTestObjectCounter::s_iLive);
}

TEST(oObjectLoadSaveTest, CloneWithoutASourceOrASlotFails)
{
    oCTestPoint oPoint;
    oISerializable* pClone = &oPoint;
    // A missing source clears the slot as well. With no slot to write to, CloneObject only reports
    // failure, and DuplicateObject signals failure by returning null.
    EXPECT_FALSE(CloneObject(nullptr, &pClone));
    EXPECT_EQ(nullptr, pClone);
    EXPECT_FALSE(CloneObject(&oPoint, nullptr));
    EXPECT_EQ(nullptr, DuplicateObject(nullptr));
}

TEST(oObjectLoadSaveTest, CopyObjectStateRunsTheTargetsPostLoadTwice)
{
    oCTestNode oSource;
    oFillNode(oSource, 6);
    oCTestNode oTarget;
    ASSERT_TRUE(CopyObjectState(&oTarget, &oSource));
    EXPECT_TRUE(oSameNodeValues(oSource, oTarget));
    // Pins the number of post-load calls at two for the target. The source is only written, so its
    // count stays zero.
    EXPECT_EQ(2, oTarget.m_iPostLoads);
    EXPECT_EQ(0, oSource.m_iPostLoads);
}

TEST(oObjectLoadSaveTest, CopyObjectStateBetweenDifferentClassesFails)
{
    oCTestPoint oSource;
    oCTestNode oTarget;
    // A target of another class is refused, and so is a null on either side.
    EXPECT_FALSE(CopyObjectState(&oTarget, &oSource));
    EXPECT_FALSE(CopyObjectState(nullptr, &oSource));
    EXPECT_FALSE(CopyObjectState(&oTarget, nullptr));
}

// Its first instance built since Reset (the owner) changes the second (its
// part) from its destructor, as the test asks.
class oCTestTakesPart : public oISerializable, public oSTestObjectCounter
{
    oMETA_CLASS_DECLARE(oCTestTakesPart);

public:
    enum class eChange
    {
        None,
        DestroyPart,
        RebuildPart,
        AddObject,
    };

    oMETA_CLASS_VIRTUALS()
    oCTestTakesPart()
    {
        ++s_iLive;
        // Only the first two instances since Reset are recorded. One built later by a destructor
        // is the third, so it cannot take the place of owner or part.
        if (s_uBuilt < 2)
            s_apBuilt[s_uBuilt++] = this;
    }
    oCTestTakesPart(const oCTestTakesPart&) = delete;
    ~oCTestTakesPart() override
    {
        --s_iLive;
        // The part and later instances leave here; only the recorded owner goes on to make a
        // change.
        if (this != s_apBuilt[0] || s_eChange == eChange::None)
            return;
        const eChange eWhat = s_eChange;
        // Switched off before acting, so the change happens once. A later object that lands on the
        // owner's old address would match s_apBuilt[0], but finds None and does nothing.
        s_eChange = eChange::None;
        oCTestTakesPart* pPart = s_apBuilt[1];
        switch (eWhat)
        {
        case eChange::DestroyPart:
            oDestroySerializable(pPart);
            break;
        case eChange::RebuildPart:
            // Ends the part and builds a new instance in the same memory. The address stays the
            // same while the object is a different one, so an address comparison alone cannot tell
            // them apart.
            pPart->~oCTestTakesPart();
            s_pLeft = new (pPart) oCTestTakesPart();
            break;
        case eChange::AddObject:
            // Adds a live object while the load is busy destroying its own.
            s_pLeft = oCreateSerializable(GetStaticMetaClass());
            break;
        case eChange::None:
            break;
        }
    }
    // Has to run before the instances to be watched are built. Otherwise the two recorded slots
    // may still be filled by earlier objects and the new owner is not recognized.
    static void Reset(eChange a_eChange)
    {
        s_apBuilt[0] = s_apBuilt[1] = nullptr;
        s_uBuilt = 0;
        s_eChange = a_eChange;
        s_pLeft = nullptr;
    }
    bool Serialize(oISerializer& a_rSerializer) override { return a_rSerializer.SerializeInt32(&m_iValue, "m_iValue"); }

    std::int32_t m_iValue = 3;
    static inline oCTestTakesPart* s_apBuilt[2] = {};
    static inline uint32_t s_uBuilt = 0;
    static inline eChange s_eChange = eChange::None;
    static inline oISerializable* s_pLeft = nullptr; // built by a destructor: not the load's to destroy
};

oMETA_CLASS_DEFINE_CONCRETE(oCTestTakesPart, 0x7E590002, oISerializable, oEMetaRoute::Virtual)

TEST(oObjectLoadSaveTest, ADestructorThatChangesLaterObjectsMeetsThemAsTheyStand)
{
    using eChange = oCTestTakesPart::eChange;
    enum class eList
    {
        Loaded,  // a text of two objects read as one object
        Adopted, // objects a load adopted
    };
    const eChange aeChanges[] = {eChange::None, eChange::DestroyPart, eChange::RebuildPart, eChange::AddObject};
    for (eList eWhich : {eList::Loaded, eList::Adopted})
        for (eChange eWhat : aeChanges)
        {
            // The trace number packs both loop values: the tens digit is the list and the units
            // digit the change. Adopted (1) with RebuildPart (2) gives 12.
            SCOPED_TRACE(static_cast<int>(eWhich) * 10 + static_cast<int>(eWhat));
            oCString sText;
            {
                // These two serve only to produce the text. They are gone before the counter is
                // read and before Reset, so they are neither counted nor taken for owner and part.
                oCTestTakesPart oFirst, oSecond;
                oCTVector<oISerializable*> vpSaved;
                vpSaved.Add(&oFirst);
                vpSaved.Add(&oSecond);
                ASSERT_TRUE(SaveObjectVectorToText(vpSaved, sText));
            }
            const int iLiveBefore = oSTestObjectCounter::s_iLive;
            oCTestTakesPart::Reset(eWhat);
            if (eWhich == eList::Loaded)
            {
                oISerializable* pLoaded = nullptr;
                // The text holds two objects where one is asked for, so the load fails and has to
                // destroy both. Destroying the owner then triggers the chosen change to the part.
                EXPECT_FALSE(LoadObjectFromText(sText, &pLoaded));
            }
            else
            {
                oCString sRoot;
                {
                    oCTestPoint oPoint;
                    ASSERT_TRUE(SaveObjectToText(&oPoint, sRoot));
                }
                oCGameObjectVectorSerializable oRoot;
                const int iRootLive = oSTestObjectCounter::s_iLive;
                // Creation order decides the roles: the first instance after Reset is the owner,
                // the second its part.
                auto* pOwner = static_cast<oCTestTakesPart*>(oCreateSerializable(oCTestTakesPart::GetStaticMetaClass()));
                auto* pPart = static_cast<oCTestTakesPart*>(oCreateSerializable(oCTestTakesPart::GetStaticMetaClass()));
                oCTextLoader oLoader;
                oLoader.AdoptObject(pOwner);
                oLoader.AdoptObject(pPart);
                oLoader.AdoptObject(pOwner); // twice: destroyed once
                oCMemoryTextStream oStream;
                oStream.Text = sRoot;
                ASSERT_TRUE(oLoader.ReadHeader(oStream));
                // The load itself succeeds, and the adopted objects are expected to be gone when
                // Process returns, while the loader still exists.
                EXPECT_TRUE(oLoader.Process(&oRoot, "Object Vector"));
                ASSERT_EQ(1u, oRoot.m_vpObjects.Count());
                // The 1 is the point loaded into oRoot. With None or DestroyPart the count is
                // iRootLive + 1; with RebuildPart or AddObject the object left by the destructor
                // makes it iRootLive + 2.
                EXPECT_EQ(iRootLive + 1 + (oCTestTakesPart::s_pLeft ? 1 : 0), oSTestObjectCounter::s_iLive);
                oDestroySerializable(oRoot.m_vpObjects[0]);
                // Drops the pointer to the point just destroyed, so oRoot does not keep a dangling
                // entry.
                oRoot.m_vpObjects.Clear();
            }
            // What a destructor built stands, and is the test's.
            EXPECT_EQ(iLiveBefore + (oCTestTakesPart::s_pLeft ? 1 : 0), oSTestObjectCounter::s_iLive);
            EXPECT_EQ(eWhat == eChange::RebuildPart || eWhat == eChange::AddObject, oCTestTakesPart::s_pLeft != nullptr);
            // The pointer is copied first because Reset sets s_pLeft to null. Resetting before the
            // destroy also ensures that this last destructor changes nothing.
            oISerializable* pLeft = oCTestTakesPart::s_pLeft;
            oCTestTakesPart::Reset(eChange::None);
            if (pLeft)
                oDestroySerializable(pLeft);
        }
}
