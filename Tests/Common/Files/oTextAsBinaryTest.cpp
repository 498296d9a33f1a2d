/*
 * Saves a fixture graph as text, converts it with oTextAsBinary and expects the text and binary
 * forms to load into equal graphs, while broken texts must give no bytes.
 */
#include "ObjectFileTestHelpers.h"
#include "oTextAsBinary.h"

#include <gtest/gtest.h>

TEST(oTextAsBinary, AGraphOfReferencesAndValuesReadsTheSameFromItsBinaryForm)
{
    oSTestGraphFixture oSaved;
    const std::string sText = oSaveText(&oSaved.oRoot);

    oCTestGraph oFromText;
    const std::vector<uint8_t> vBytes = oTextAsBinary(sText, &oFromText);
    ASSERT_FALSE(vBytes.empty());
    oExpectSameGraph(oSaved, oFromText);

    oCTestGraph oFromBinary;
    ASSERT_TRUE(oLoadBinary(vBytes, &oFromBinary));
    oExpectSameGraph(oSaved, oFromBinary);
    // Nothing is lost on the way: the binary load saves the first text.
    EXPECT_EQ(oSaveText(&oFromBinary), sText);
}

TEST(oTextAsBinary, ATextThatDoesNotLoadHasNoBinaryForm)
{
    oSTestGraphFixture oSaved;
    const std::string sText = oSaveText(&oSaved.oRoot);
    // No text at all, a text cut off halfway, and a full-length text with a word where an integer
    // belongs, so the load is stopped in different ways.
    const std::string aBroken[] = {
        "",
        sText.substr(0, sText.size() / 2),
        oReplaceFirst(sText, "i|m_iTag=-5", "i|m_iTag=five"),
    };
    for (const std::string& s : aBroken)
    {
        oCTestGraph oRoot;
        EXPECT_TRUE(oTextAsBinary(s, &oRoot).empty()) << s;
    }
}
