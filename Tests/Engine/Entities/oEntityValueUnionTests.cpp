/*
 * Tests a value that keeps a separate slot for each type, all held at once, and a tag that says
 * which slot counts. UpdateFrom is the centre: it compares and copies the slot chosen by the
 * receiver's own tag and reports whether that slot changed, and the listener test at the end shows
 * its handler called on a change of that kind. Other tests cover texture counts, text output, and
 * reading stored versions from a hand-built tape or through the binary saver and loader.
 */
#include "Engine/Entities/oCEntityCpntValueListener.h"
#include "Engine/Entities/oCEntityValueUnion.h"

#include "Common/Files/oCBinaryLoader.h"
#include "Common/Files/oCBinarySaver.h"
#include "Common/Files/oCMemoryBinaryStream.h"
#include "Kernel/oCTapeSerializer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{
using oEType = oCEntityValueUnion::oEType;
using oTape = oCTapeSerializer;

// A tape serializer that answers a stored class version for the union.
class oCUnionTape : public oCTapeSerializer
{
public:
    // Must be given the minor before any item is read, since Serialize decides by it which fields
    // to expect. The major stays 1 throughout.
    explicit oCUnionTape(std::uint16_t a_uMinor)
    {
        oSClassInfo oInfo;
        oInfo.m_uId = oCEntityValueUnion::ClassId;
        oInfo.m_uVersionMaj = 1;
        oInfo.m_uVersionMin = a_uMinor;
        m_vClassTable.Add(oInfo);
        UpdateClassIndex();
    }
};

// The calls a sub-object's own Serialize makes, recorded from its writer.
template <class T>
std::vector<oTape::oSItem> oRecorded(T& a_rObject)
{
    // Recording through the object's own Serialize keeps its layout out of these tests: if it
    // changes, the hand-built tape and the read change together. The parameter is not const
    // because the same Serialize also reads into the object.
    oTape oTapeOut;
    a_rObject.Serialize(oTapeOut);
    return oTapeOut.m_vTape;
}

// Two made-up addresses that serve only as distinct identities. No object lies there, so they may
// be stored and compared but never dereferenced.
const oCEnumMetaClass* const g_pEnumA = reinterpret_cast<const oCEnumMetaClass*>(std::uintptr_t(0x1000));
const oCEnumMetaClass* const g_pEnumB = reinterpret_cast<const oCEnumMetaClass*>(std::uintptr_t(0x2000));
} // namespace

TEST(oCEntityValueUnion, ADefaultValueIsAFloatZeroWithAWhiteColourAndNothingElse)
{
    const oCEntityValueUnion o;
    EXPECT_EQ(o.GetTag(), oEType::Float);
    EXPECT_EQ(o.AsFloat(), 0.0f);
    // A getter reads its own slot whatever the tag is: no conversion and no failure. The tag is
    // Float here, and AsInt still returns the Int slot.
    EXPECT_EQ(o.AsInt(), 0);
    EXPECT_FALSE(o.AsBool());
    EXPECT_EQ(o.AsColor().m_fR, 1.0f);
    EXPECT_EQ(o.AsColor().m_fA, 1.0f);
    EXPECT_EQ(o.GetUnit(), oSEntityValueUnionDataUnit::Default);
    EXPECT_TRUE(o.AsString().IsEmpty());
    EXPECT_TRUE(o.GetSentence().IsEmpty());
    EXPECT_EQ(o.GetSentence().GetIndex(), -1);
    EXPECT_EQ(o.AsTexture(), nullptr);
    EXPECT_EQ(o.AsObjectPointer(), nullptr);
    EXPECT_EQ(o.GetEnum(), nullptr);
    // The typed constructors set the tag and their slot only.
    const oCEntityValueUnion oColor(0.5f, 0.25f, 0.0f, 1.0f);
    EXPECT_EQ(oColor.GetTag(), oEType::Color);
    EXPECT_EQ(oColor.AsFloat(), 0.0f);
    // The arguments choose the tag: four floats make a Color, an int32 an Int, and two floats a
    // Vec2.
    EXPECT_EQ(oCEntityValueUnion(std::int32_t(3)).GetTag(), oEType::Int);
    EXPECT_EQ(oCEntityValueUnion(1.0f, 2.0f).AsVec2().m_fY, 2.0f);
}

TEST(oCEntityValueUnion, UpdateFromComparesAndCopiesTheSlotOfTheReceiversOwnTag)
{
    int iObjectA = 0, iObjectB = 0;
    // One case per tag: how to give a source a new value in that slot, and how to tell that it
    // arrived. The lambdas capture nothing, as they must to become plain function pointers, so the
    // object for the Ptr case is passed in as an argument. The Texture tag has its update checked
    // in the texture test below.
    struct oSCase
    {
        const char* m_pName;
        oEType m_eTag;
        void (*m_pfnSetSource)(oCEntityValueUnion& a_rSource, void* a_pObject);
        bool (*m_pfnCopied)(const oCEntityValueUnion& a_rReceiver, void* a_pObject);
    };
    // The Vec3, Vec2 and Color sources differ from the default only in their last component (Z, Y
    // and alpha), so a compare that left that one out would report no change.
    const oSCase aCases[] = {
        {"Float", oEType::Float, [](oCEntityValueUnion& r, void*) { r.SetFloat(2.5f); },
         [](const oCEntityValueUnion& r, void*) { return r.AsFloat() == 2.5f; }},
        {"Int", oEType::Int, [](oCEntityValueUnion& r, void*) { r.SetEnumInt(4, g_pEnumB); },
         [](const oCEntityValueUnion& r, void*) { return r.AsInt() == 4 && r.GetEnum() == g_pEnumB; }},
        {"Bool", oEType::Bool, [](oCEntityValueUnion& r, void*) { r.SetBool(true); },
         [](const oCEntityValueUnion& r, void*) { return r.AsBool(); }},
        {"Vec3", oEType::Vec3, [](oCEntityValueUnion& r, void*) { r.SetVec3(oCVec3(0, 0, 1)); },
         [](const oCEntityValueUnion& r, void*) { return r.AsVec3().m_fZ == 1.0f; }},
        {"Color", oEType::Color, [](oCEntityValueUnion& r, void*) { r.SetColor(oCColor(1, 1, 1, 0)); },
         [](const oCEntityValueUnion& r, void*) { return r.AsColor().m_fA == 0.0f; }},
        {"String", oEType::String, [](oCEntityValueUnion& r, void*) { r.SetString(oSStringRef("go")); },
         [](const oCEntityValueUnion& r, void*) { return r.GetText() == oSStringRef("go"); }},
        {"Vec2", oEType::Vec2, [](oCEntityValueUnion& r, void*) { r.SetVec2(oCVec2(0, 3)); },
         [](const oCEntityValueUnion& r, void*) { return r.AsVec2().m_fY == 3.0f; }},
        {"Ptr", oEType::Ptr, [](oCEntityValueUnion& r, void* p) { r.SetObjectPointer(p, nullptr); },
         [](const oCEntityValueUnion& r, void* p) { return r.AsObjectPointer() == p; }},
    };
    for (const oSCase& rCase : aCases)
    {
        oCEntityValueUnion oReceiver;
        oReceiver.SetTag(rCase.m_eTag);
        oReceiver.SetObjectPointer(&iObjectA, nullptr);
        // Set again because the tag has to be the case's own when UpdateFrom runs, whatever
        // SetObjectPointer did to it. The pointer itself is the same in receiver and oSame, so the
        // Ptr case starts out equal too.
        oReceiver.SetTag(rCase.m_eTag);
        oCEntityValueUnion oSame;
        oSame.SetObjectPointer(&iObjectA, nullptr);
        oSame.SetUnit(oSEntityValueUnionDataUnit::Angle);
        // Equal slots: no change, but the unit is copied all the same.
        EXPECT_FALSE(oReceiver.UpdateFrom(oSame)) << rCase.m_pName;
        EXPECT_EQ(oReceiver.GetUnit(), oSEntityValueUnionDataUnit::Angle) << rCase.m_pName;
        oCEntityValueUnion oSource;
        // Uses object B where the receiver holds A, so that the Ptr case sees a change.
        rCase.m_pfnSetSource(oSource, &iObjectB);
        EXPECT_TRUE(oReceiver.UpdateFrom(oSource)) << rCase.m_pName;
        EXPECT_TRUE(rCase.m_pfnCopied(oReceiver, &iObjectB)) << rCase.m_pName;
        EXPECT_EQ(oReceiver.GetTag(), rCase.m_eTag) << rCase.m_pName;
        // A second update from the same source must find nothing left to copy. A slot copied only
        // in part would report a change again.
        EXPECT_FALSE(oReceiver.UpdateFrom(oSource)) << rCase.m_pName;
    }
}

TEST(oCEntityValueUnion, UpdateFromEdgeCases)
{
    // A Float listener fed an Int 5 reads the source's Float slot (0).
    oCEntityValueUnion oFloat;
    EXPECT_FALSE(oFloat.UpdateFrom(oCEntityValueUnion(std::int32_t(5))));
    EXPECT_EQ(oFloat.AsFloat(), 0.0f);
    EXPECT_EQ(oFloat.GetTag(), oEType::Float);
    // Equal Ints with another enumeration: no change, the old one stays.
    oCEntityValueUnion oInt;
    oInt.SetEnumInt(2, g_pEnumA);
    oCEntityValueUnion oOther;
    oOther.SetEnumInt(2, g_pEnumB);
    // Only the integers decide. The enumeration travels along when the number changes, as in the
    // Int case of the table above, where 4 arrives together with g_pEnumB.
    EXPECT_FALSE(oInt.UpdateFrom(oOther));
    EXPECT_EQ(oInt.GetEnum(), g_pEnumA);
    // NaN on either side always changes.
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    oCEntityValueUnion oNaN(fNaN);
    // NaN is unequal even to itself, so an update from NaN to NaN reports a change, and does so
    // again two lines down; such a value never settles.
    EXPECT_TRUE(oNaN.UpdateFrom(oCEntityValueUnion(fNaN)));
    EXPECT_TRUE(std::isnan(oNaN.AsFloat()));
    EXPECT_TRUE(oNaN.UpdateFrom(oCEntityValueUnion(fNaN)));
    // Here only the source is NaN and the receiver holds 0, the other half of the rule.
    EXPECT_TRUE(oFloat.UpdateFrom(oCEntityValueUnion(fNaN)));
    // Strings compare by text: a plain string equal to a sentence's text is
    // no change (an unresolved sentence of index -1 reads its placeholder).
    oCEntityValueUnion oSentence(oSStringRef("ignored"));
    // Both the String slot and the sentence are now filled. GetText goes by the sentence once it
    // is not empty, so "ignored" can be seen through AsString only.
    oSentence.GetSentence().Set(oSStringRef("Texts"), oSStringRef("Menu.csv"));
    ASSERT_FALSE(oSentence.GetSentence().IsEmpty());
    ASSERT_EQ(oSentence.GetText(), oSStringRef(oCLocalSentence::IndexInvalidText));
    oCEntityValueUnion oPlain{oSStringRef(oCLocalSentence::IndexInvalidText)};
    EXPECT_FALSE(oPlain.UpdateFrom(oSentence));
    // The texts matched, so the sentence was not taken over: a receiver can show the same text as
    // its source and still lack the sentence behind it.
    EXPECT_TRUE(oPlain.GetSentence().IsEmpty());
    // A change copies the sentence and the String slot.
    oCEntityValueUnion oString(oSStringRef("x"));
    // "x" differs from the placeholder text, so this time the update goes through.
    EXPECT_TRUE(oString.UpdateFrom(oSentence));
    EXPECT_FALSE(oString.GetSentence().IsEmpty());
    EXPECT_EQ(oString.AsString(), oSStringRef("ignored"));
    // A tag outside the nine types takes nothing.
    oCEntityValueUnion oBad;
    // One past the last valid tag, 8. SetTag takes it without complaint, and the value then has no
    // slot to compare, so the 3 offered next is ignored.
    oBad.SetTag(oEType(9));
    EXPECT_FALSE(oBad.UpdateFrom(oCEntityValueUnion(3.0f)));
    EXPECT_EQ(oBad.AsFloat(), 0.0f);
}

TEST(oCEntityValueUnion, ToStringShowsTheTagsSlotAndUnknownTagsAsQuestionMarks)
{
    // The same string is used for each call, so ToString has to replace its content: appending
    // would give "2.5-7" at the second check.
    oCString s;
    oCEntityValueUnion(2.5f).ToString(s);
    EXPECT_EQ(s, oSStringRef("2.5"));
    oCEntityValueUnion(std::int32_t(-7)).ToString(s);
    EXPECT_EQ(s, oSStringRef("-7"));
    oCEntityValueUnion(oSStringRef("hello")).ToString(s);
    EXPECT_EQ(s, oSStringRef("hello"));
    oCEntityValueUnion oBad;
    oBad.SetTag(oEType(9));
    oBad.ToString(s);
    EXPECT_EQ(s, oSStringRef("???"));
}

TEST(oCEntityValueUnion, TheTextureSlotHoldsACountAndResolvingAnEmptyReferenceClearsIt)
{
    // Declared outside the block so that its count can still be read once the values are gone. The
    // count follows the holders: 1 with oValue, 2 with the copy, 3 after the listener's update, 2
    // after ResolveRefs, 1 after ReleaseRefs, and 0 when the block ends.
    oCTexture oTexture;
    {
        oCEntityValueUnion oValue(&oTexture);
        EXPECT_EQ(oValue.GetTag(), oEType::Texture);
        EXPECT_EQ(oTexture.GetRefCount(), 1);
        oCEntityValueUnion oCopy(oValue);
        EXPECT_EQ(oTexture.GetRefCount(), 2);
        oCEntityValueUnion oListener;
        // Needed before UpdateFrom: with the default Float tag the Float slots would be compared,
        // 0 with 0, and the texture never taken.
        oListener.SetTag(oEType::Texture);
        EXPECT_TRUE(oListener.UpdateFrom(oValue));
        EXPECT_EQ(oTexture.GetRefCount(), 3);
        // A texture from a pointer is replaced by the (empty) reference's.
        oCopy.ResolveRefs();
        EXPECT_EQ(oCopy.AsTexture(), nullptr);
        EXPECT_EQ(oTexture.GetRefCount(), 2);
        oListener.ReleaseRefs();
        EXPECT_EQ(oTexture.GetRefCount(), 1);
    }
    EXPECT_EQ(oTexture.GetRefCount(), 0);
}

TEST(oCEntityValueUnion, ReadsEveryVersionsLayout)
{
    // What each version stores, in stored order: 1.0 tag, Float, Int, Bool,
    // Vec3, Color; 1.2 the texture reference; 1.1 the String slot; 1.5 the
    // Vec2; 1.3 the unit; 1.4 the sentence.
    oCTResourceRef<oCTexture> oRef;
    // The reference and the sentence get recognisable contents, so that the checks on path and
    // identifier below can tell a read value from a default one.
    oRef.Set(oSStringRef("Textures"), oSStringRef("Sky.tex"));
    oCLocalSentence oSentence;
    oSentence.Set(oSStringRef("Texts"), oSStringRef("Menu.csv"));
    oSentence.SetId(oSStringRef("MENU_PLAY"));
    for (std::uint16_t uMinor = 0; uMinor <= 5; ++uMinor)
    {
        oCUnionTape oIn(uMinor);
        std::vector<oTape::oSItem>& v = oIn.m_vTape;
        // Tag 4 is Color. The other ten items fill the Float, Int, Bool, Vec3 and Color slots, and
        // all are stored whatever the tag says. This much is common to every version.
        v = {oTape::MakeUInt32(4), oTape::MakeFloat(1.5f), oTape::MakeInt32(-3), oTape::MakeBool(true),
             oTape::MakeFloat(1), oTape::MakeFloat(2), oTape::MakeFloat(3), oTape::MakeFloat(0.1f),
             oTape::MakeFloat(0.2f), oTape::MakeFloat(0.3f), oTape::MakeFloat(0.4f)};
        // The blocks from here on follow the stored order, not the order of versions: the texture
        // of 1.2 lies before the String of 1.1, and the Vec2 of 1.5 before the unit of 1.3.
        // Sorting them by minor would put items where the read expects others.
        if (uMinor >= 2)
            for (const oTape::oSItem& r : oRecorded(oRef))
                v.push_back(r);
        if (uMinor >= 1)
            v.push_back(oTape::MakeString("text"));
        if (uMinor >= 5)
        {
            v.push_back(oTape::MakeFloat(7));
            v.push_back(oTape::MakeFloat(8));
        }
        if (uMinor >= 3)
            v.push_back(oTape::MakeUInt32(2));
        if (uMinor >= 4)
            for (const oTape::oSItem& r : oRecorded(oSentence))
                v.push_back(r);
        oIn.StartReading();
        // Cooked: the sentence keeps its stored index (no text table here).
        oIn.SetCooked(true);
        oCEntityValueUnion o;
        ASSERT_TRUE(o.Serialize(oIn)) << "1." << uMinor;
        // Success alone is not enough: the position shows that the read took exactly the items of
        // this version, with none left over.
        EXPECT_EQ(oIn.m_uPosition, v.size()) << "1." << uMinor;
        EXPECT_EQ(o.GetTag(), oEType::Color);
        EXPECT_EQ(o.AsFloat(), 1.5f);
        EXPECT_EQ(o.AsInt(), -3);
        EXPECT_TRUE(o.AsBool());
        EXPECT_EQ(o.AsVec3().m_fZ, 3.0f);
        EXPECT_EQ(o.AsColor().m_fA, 0.4f);
        // Comparing the match with the version condition checks both directions: the path must be
        // there from 1.2 on and must be absent before.
        EXPECT_EQ(o.GetTextureRef().GetPath() == oSStringRef("Sky.tex"), uMinor >= 2) << "1." << uMinor;
        EXPECT_EQ(o.AsString() == oSStringRef("text"), uMinor >= 1) << "1." << uMinor;
        EXPECT_EQ(o.AsVec2().m_fY, uMinor >= 5 ? 8.0f : 0.0f) << "1." << uMinor;
        EXPECT_EQ(o.GetUnit(), uMinor >= 3 ? oSEntityValueUnionDataUnit::Ratio : oSEntityValueUnionDataUnit::Default);
        EXPECT_EQ(o.GetSentence().GetId() == oSStringRef("MENU_PLAY"), uMinor >= 4) << "1." << uMinor;
    }
}

TEST(oCEntityValueUnion, StoredTagsAboveEightAndUnitsAboveTwoFailTheRead)
{
    struct oSCase
    {
        std::uint32_t m_uTag;
        std::uint32_t m_uUnit;
        bool m_bRead;
    };
    // Both limits are tried from either side: 8 and 2 pass, 9 and 3 fail. The value 0xFFFFFFFF
    // would be -1 as a signed number and slip under a signed upper limit. The first case shows
    // that the tape is otherwise complete, so a failure in the others comes from the tag or the
    // unit.
    const oSCase aCases[] = {{8, 2, true}, {9, 0, false}, {0xFFFFFFFFu, 0, false}, {0, 3, false}};
    for (const oSCase& rCase : aCases)
    {
        // Minor 3 already stores the unit but not yet the sentence, so the unit is the last item
        // on the tape.
        oCUnionTape oIn(3);
        oIn.m_vTape = {oTape::MakeUInt32(rCase.m_uTag), oTape::MakeFloat(0), oTape::MakeInt32(0), oTape::MakeBool(false)};
        // Three floats for the Vec3 and four for the Color.
        for (int i = 0; i < 7; ++i)
            oIn.m_vTape.push_back(oTape::MakeFloat(0));
        oCTResourceRef<oCTexture> oRef;
        for (const oTape::oSItem& r : oRecorded(oRef))
            oIn.m_vTape.push_back(r);
        oIn.m_vTape.push_back(oTape::MakeString(""));
        oIn.m_vTape.push_back(oTape::MakeUInt32(rCase.m_uUnit));
        oIn.StartReading();
        oCEntityValueUnion o;
        EXPECT_EQ(o.Serialize(oIn), rCase.m_bRead) << rCase.m_uTag << " " << rCase.m_uUnit;
    }
}

TEST(oCEntityValueUnion, SavesAndLoadsEverySlotThroughTheBinaryObjectFile)
{
    oCEntityValueUnion oOut;
    oOut.SetFloat(0.5f);
    oOut.SetInt(-9);
    oOut.SetBool(true);
    oOut.SetVec3(oCVec3(1, 2, 3));
    oOut.SetColor(oCColor(0.1f, 0.2f, 0.3f, 0.4f));
    oOut.SetVec2(oCVec2(5, 6));
    oOut.SetString(oSStringRef("word"));
    oOut.GetTextureRef().Set(oSStringRef("Textures"), oSStringRef("A.tex"));
    oOut.SetUnit(oSEntityValueUnionDataUnit::Angle);
    // Comes after the setters so that the tag is known to be Vec2, although the String was set
    // later. The load then has to bring back the slots that this tag does not select as well.
    oOut.SetTag(oEType::Vec2);
    oCMemoryBinaryStream oStream;
    oCBinarySaver oSaver;
    // The header goes first, and the loader reads it first too; after that both sides process one
    // object under the same name, "Object".
    ASSERT_TRUE(oSaver.WriteHeader(oStream));
    ASSERT_TRUE(oSaver.Process(&oOut, "Object"));
    // Brings the stream back to its start, as the loader reads from the same stream that the saver
    // has just written.
    oStream.Rewind();
    oCBinaryLoader oLoader;
    oCEntityValueUnion oIn;
    ASSERT_TRUE(oLoader.ReadHeader(oStream));
    ASSERT_TRUE(oLoader.Process(&oIn, "Object"));
    EXPECT_EQ(oIn.GetTag(), oEType::Vec2);
    EXPECT_EQ(oIn.AsFloat(), 0.5f);
    EXPECT_EQ(oIn.AsInt(), -9);
    EXPECT_TRUE(oIn.AsBool());
    EXPECT_EQ(oIn.AsVec3().m_fY, 2.0f);
    // 0.3f has no exact binary form, yet the compare is exact, so the float must come back from
    // the file unchanged.
    EXPECT_EQ(oIn.AsColor().m_fB, 0.3f);
    EXPECT_EQ(oIn.AsVec2().m_fX, 5.0f);
    EXPECT_EQ(oIn.AsString(), oSStringRef("word"));
    EXPECT_EQ(oIn.GetTextureRef().GetPath(), oSStringRef("A.tex"));
    EXPECT_EQ(oIn.GetUnit(), oSEntityValueUnionDataUnit::Angle);
}

TEST(oCEntityCpntValueListener, KeepsTheTypeOfItsDefaultAndHearsOnlyChanges)
{
    oCEntityCpntValuePicker oPicker;
    oPicker.m_oDefaultValue.SetFloat(1.0f);
    int iCalls = 0;
    oCEntityCpntValueListener oListener;
    // With a null entity the listener ends up not bound, so the test delivers values itself
    // through the static OnValueChanged. The handler gets &iCalls as its user pointer and counts
    // its calls; the picker supplies the starting value, a Float of 1.
    oListener.BindWithHandler(nullptr, &iCalls, [](void* p, const oCEntityValueUnion&) { ++*static_cast<int*>(p); },
                              oPicker);
    EXPECT_FALSE(oListener.IsBound());
    oCEntityValueUnion oSent(1.0f);
    // Equal to the default of 1 taken from the picker, so the handler stays silent even for the
    // first value sent.
    oCEntityCpntValueListener::OnValueChanged(&oListener, oSent);
    EXPECT_EQ(iCalls, 0);
    oSent.SetUnit(oSEntityValueUnionDataUnit::Ratio);
    oCEntityCpntValueListener::OnValueChanged(&oListener, oSent); // the unit alone is no change
    EXPECT_EQ(iCalls, 0);
    // The unit has arrived although no call was made, so a handler is not told when only the unit
    // changes.
    EXPECT_EQ(oListener.GetValue().GetUnit(), oSEntityValueUnionDataUnit::Ratio);
    // An Int sent to a Float listener: its Float slot is read, the tag kept.
    oCEntityValueUnion oInt(std::int32_t(5));
    // The Float slot of an Int 5 is 0, which differs from the 1 held so far. That makes one call,
    // and the listener then holds 0, not 5.
    oCEntityCpntValueListener::OnValueChanged(&oListener, oInt);
    EXPECT_EQ(iCalls, 1);
    EXPECT_EQ(oListener.GetValue().GetTag(), oCEntityValueUnion::oEType::Float);
    EXPECT_EQ(oListener.GetFloat(), 0.0f);
}
