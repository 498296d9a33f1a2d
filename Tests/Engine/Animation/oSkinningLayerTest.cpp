/*
 * Checks how oCSkinningVertexLayer saves and loads bone indices and weights, in a compact form, a
 * plain form and an older form without the flag byte. Expected text is compared line by line, so
 * the order of fields in the saved layer is part of what is tested. Saved builds the text, Body
 * cuts out the object's fields, and the tests edit that text to make variants before loading it
 * back. Binary input is derived from the same text through oTextAsBinary, and the accepted
 * variants are also passed to oAnimationSeed under numbered names.
 */
#include "Engine/Scene/oCVertexLayers.h"

#include "Common/Files/ObjectFileTestHelpers.h"

#include "AnimationSeeds.h"

#include <gtest/gtest.h>

#include <string>

namespace SkinningTest
{
oSSkinningWeights Weights(uint8_t a_u8A, uint8_t a_u8B, uint8_t a_u8C, uint8_t a_u8D, float a_fA, float a_fB, float a_fC,
                          float a_fD)
{
    oSSkinningWeights o;
    o.m_au8Bones[0] = a_u8A;
    o.m_au8Bones[1] = a_u8B;
    o.m_au8Bones[2] = a_u8C;
    o.m_au8Bones[3] = a_u8D;
    o.m_afWeights[0] = a_fA;
    o.m_afWeights[1] = a_fB;
    o.m_afWeights[2] = a_fC;
    o.m_afWeights[3] = a_fD;
    return o;
}

// The argument goes to SetCompression, and the tests expect it back as the flag byte after the
// name: 1 puts a compact block before the containers, 0 leaves it out.
std::string Saved(uint32_t a_uCompact, std::initializer_list<oSSkinningWeights> a_lElements)
{
    oCSkinningVertexLayer oLayer;
    oLayer.m_sName = oCString("skinning");
    oLayer.SetCompression(a_uCompact);
    for (const oSSkinningWeights& r : a_lElements)
        oLayer.m_vElements.Add(r);
    return oSaveText(&oLayer);
}

// The object's body: the lines between its braces.
std::string Body(const std::string& a_sText)
{
    // The search starts at "Object=" so that an earlier brace is not taken for the object's own;
    // the 2 skips the brace and its newline. The text must hold an object, as a failed find is not
    // handled.
    const std::size_t uOpen = a_sText.find("{\n", a_sText.find("Object=")) + 2;
    return a_sText.substr(uOpen, a_sText.rfind("}\n") - uOpen);
}
} // namespace SkinningTest
using SkinningTest::Body;
using SkinningTest::Saved;
using SkinningTest::Weights;

TEST(oCSkinningVertexLayer, CompactBlockHoldsWhatEachElementsClassNeeds)
{
    // First line of a full container with one element; its position shows where the compact block
    // ends.
    const std::string sFull = "u|Vector.Length=1\n";
    struct oSCase
    {
        const char* m_pWhat;
        oSSkinningWeights m_oElement;
        const char* m_pCompact;
    };
    // Each block is the flag byte, the element count and a class byte per element. Class 1 adds
    // one index; class 2 adds an influence count, that many indices and one weight fewer. In the
    // last case four influences give four indices but three weights (16384, 0, 0), and 0.75 is not
    // written.
    const oSCase aCases[] = {
        // Two influences: two indices and one encoded weight.
        {"(0.5, 0.5) writes 32767", Weights(1, 2, 0, 0, 0.5f, 0.5f, 0, 0),
         "uc|(null)=1\nu|(null)=1\nuc|(null)=2\nuc|(null)=2\nuc|u8BoneIndex=1\nuc|u8BoneIndex=2\nu|u16Weight=32767\n"},
        // Only bone 0: the class byte 0 and nothing per element.
        {"bone 0 only", Weights(0, 0, 0, 0, 1, 0, 0, 0), "uc|(null)=1\nu|(null)=1\nuc|(null)=0\n"},
        {"one other bone", Weights(5, 0, 0, 0, 1, 0, 0, 0), "uc|(null)=1\nu|(null)=1\nuc|(null)=1\nuc|u8BoneIndex0=5\n"},
        // Weight 1 at 0 but an index at 3: class 2 with one influence written.
        {"index 3 set", Weights(4, 0, 0, 3, 1, 0, 0, 0),
         "uc|(null)=1\nu|(null)=1\nuc|(null)=2\nuc|(null)=1\nuc|u8BoneIndex=4\n"},
        {"weights 1, 0, 0, 1 encode four", Weights(1, 2, 3, 4, 0.25f, 0.0f, 0.0f, 0.75f),
         "uc|(null)=1\nu|(null)=1\nuc|(null)=2\nuc|(null)=4\nuc|u8BoneIndex=1\nuc|u8BoneIndex=2\nuc|u8BoneIndex=3\n"
         "uc|u8BoneIndex=4\nu|u16Weight=16384\nu|u16Weight=0\nu|u16Weight=0\n"},
    };
    for (const oSCase& c : aCases)
    {
        const std::string sText = Saved(1, {c.m_oElement});
        const std::string sBody = Body(sText);
        // Position 0 is required, not just a match: name, compact block and first full container
        // must follow each other with nothing between.
        EXPECT_EQ(sBody.find("s|(null)=skinning\n" + std::string(c.m_pCompact) + sFull), 0u) << c.m_pWhat << sBody;
        // Both full containers follow; the read keeps their values.
        EXPECT_NE(sBody.find(sFull, sBody.find(sFull) + 1), std::string::npos) << c.m_pWhat;
        oCSkinningVertexLayer oIn;
        ASSERT_TRUE(oLoadText(sText, &oIn)) << c.m_pWhat;
        ASSERT_EQ(oIn.m_vElements.Count(), 1u);
        EXPECT_TRUE(oVertexElementEqual(oIn.m_vElements[0], c.m_oElement)) << c.m_pWhat;
        oCSkinningVertexLayer oRoot;
        // The pointer difference gives the case's index, so names run from layer_compact_0 to
        // layer_compact_4. It works because c is a reference into aCases; a copy would break it.
        oAnimationSeed(std::string("layer_compact_") + std::to_string(&c - aCases), 2, oTextAsBinary(sText, &oRoot));
    }
}

TEST(oCSkinningVertexLayer, PlainAndOldFormsHoldTheContainerTwice)
{
    const std::string sPlain = Saved(0, {Weights(1, 2, 0, 0, 0.5f, 0.5f, 0, 0), Weights(0, 0, 0, 0, 1, 0, 0, 0)});
    const std::string sBody = Body(sPlain);
    EXPECT_EQ(sBody.find("s|(null)=skinning\nuc|(null)=0\nu|Vector.Length=2\n"), 0u) << sBody;
    // Offset of the second container within the body. Adding the body's own position in sPlain
    // turns it into a cut point in the whole text, and the closing brace that Body removed is
    // appended again.
    const std::size_t uSecond = sBody.find("u|Vector.Length=2\n", sBody.find("u|Vector.Length=2\n") + 1);
    ASSERT_NE(uSecond, std::string::npos);
    // The second container replaces the first: change only the second.
    const std::string sSecondDiffers =
        sPlain.substr(0, sPlain.find(sBody) + uSecond) +
        oReplaceFirst(sBody.substr(uSecond), "uc|(null)=1\nf|(null)=0.5\n", "uc|(null)=7\nf|(null)=0.5\n") + "}\n";
    // The old form (1.0) has no flag byte.
    const std::string sOld = oReplaceFirst(oReplaceFirst(sPlain, "oCSkinningVertexLayer[222265247](1.1)",
                                                         "oCSkinningVertexLayer[222265247](1.0)"),
                                           "s|(null)=skinning\nuc|(null)=0\n", "s|(null)=skinning\n");
    struct oSCase
    {
        const char* m_pWhat;
        std::string m_sText;
        uint8_t m_u8FirstBone;
    };
    // The first bone tells which container was kept: the edited text still has 1 in the first
    // container and 7 in the second, so 7 is read only if the later one overwrites the earlier.
    const oSCase aCases[] = {{"plain", sPlain, 1}, {"second read wins", sSecondDiffers, 7}, {"old form", sOld, 1}};
    for (const oSCase& c : aCases)
    {
        for (bool bBinary : {false, true})
        {
            oCSkinningVertexLayer oIn, oRoot;
            const bool bRead = bBinary ? oLoadBinary(oTextAsBinary(c.m_sText, &oRoot), &oIn) : oLoadText(c.m_sText, &oIn);
            ASSERT_TRUE(bRead) << c.m_pWhat << bBinary;
            ASSERT_EQ(oIn.m_vElements.Count(), 2u) << c.m_pWhat;
            EXPECT_EQ(oIn.m_vElements[0].m_au8Bones[0], c.m_u8FirstBone) << c.m_pWhat;
            // Checking the second element as well shows that the read stayed aligned past the
            // first one.
            EXPECT_EQ(oIn.m_vElements[1].m_afWeights[0], 1.0f) << c.m_pWhat;
        }
        oCSkinningVertexLayer oRoot;
        oAnimationSeed(std::string("layer_") + std::to_string(&c - aCases), 2, oTextAsBinary(c.m_sText, &oRoot));
    }
}

TEST(oCSkinningVertexLayer, DamagedCompactBlocksFailTheRead)
{
    const std::string sText = Saved(1, {Weights(1, 2, 0, 0, 0.5f, 0.5f, 0, 0)});
    struct oSCase
    {
        const char* m_pWhat;
        std::string m_sText;
    };
    // Each case damages one field of a valid block: influence count 2 to 5, class 2 to 3, element
    // count 1 to 99999. The search strings include a neighbouring line because "uc|(null)=2"
    // occurs twice, once as the class and once as the influence count.
    const oSCase aCases[] = {
        {"more than four influences", oReplaceFirst(sText, "uc|(null)=2\nuc|u8BoneIndex=1", "uc|(null)=5\nuc|u8BoneIndex=1")},
        {"an unknown class", oReplaceFirst(sText, "u|(null)=1\nuc|(null)=2\n", "u|(null)=1\nuc|(null)=3\n")},
        {"a count past the file", oReplaceFirst(sText, "uc|(null)=1\nu|(null)=1\n", "uc|(null)=1\nu|(null)=99999\n")},
    };
    for (const oSCase& c : aCases)
    {
        oCSkinningVertexLayer oIn, oRoot;
        EXPECT_FALSE(oLoadText(c.m_sText, &oIn)) << c.m_pWhat;
        const std::vector<uint8_t> vBinary = oTextAsBinary(c.m_sText, &oRoot);
        // An empty result means there are no bytes to load, so only the text read is checked for
        // that case.
        if (!vBinary.empty())
            EXPECT_FALSE(oLoadBinary(vBinary, &oIn)) << c.m_pWhat;
    }
}
