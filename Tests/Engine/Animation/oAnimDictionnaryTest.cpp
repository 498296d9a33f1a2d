/*
 * Tests the animation dictionary inside its component, on its own and inside the animated mesh
 * settings. Entries keep their order and names may repeat, so a lookup or removal by name takes
 * the first match. A reserved entry can be found and removed, but HasEntry does not report it, and
 * the settings rely on HasEntry for their edits. FourEntries builds the common sample and Texts
 * joins the entry texts, so that order and content can be checked as one short string. Both round
 * trips through text read into an object that already holds an entry, to show that it is replaced.
 */
#include "Engine/Animation/oCGoCptAnimDic.h"

#include "Common/Files/oSClassRenameContext.h"
#include "Engine/Animation/oCBasicAnimatedMesh.h"

#include "Common/Files/oObjectLoadSave.h"
#include "Common/Reflection/oIMetaClass.h"

#include <gtest/gtest.h>

#include <string>

TEST(AnimDictionaryComponent, AddsNamedEntriesAndKeepsThemThroughAFile)
{
    oCGoCptAnimDic oComponent;
    oComponent.AddEntry(oCString("Static"));
    oComponent.AddEntry(oCString("Run"));
    oComponent.AddEntry(oCString("Static")); // names need not be unique
    ASSERT_EQ(oComponent.m_oAnimDic.m_vEntries.Count(), 3u);
    const oCAnimDictionnaryEntry& rFirst = oComponent.m_oAnimDic.m_vEntries[0];
    EXPECT_STREQ(rFirst.m_sName.GetText(), "Static");
    EXPECT_TRUE(rFirst.m_sText.IsEmpty());
    EXPECT_TRUE(rFirst.m_rAnimation.IsEmpty());
    EXPECT_FALSE(rFirst.m_bReserved);
    EXPECT_STREQ(oComponent.m_oAnimDic.m_vEntries[1].m_sName.GetText(), "Run");

    oComponent.m_oAnimDic.m_vEntries[1].m_sText = oCString("loop");
    // Folder and path are given separately, and GetPath returns the second alone. The path holds a
    // backslash, so the round trip also shows that the text form keeps it.
    oComponent.m_oAnimDic.m_vEntries[1].m_rAnimation.Set(oSStringRef("Anims"), oSStringRef("Hero\\Run.anim"));
    oComponent.m_oAnimDic.m_vEntries[1].m_bReserved = true;
    oCString sText;
    ASSERT_TRUE(SaveToText(&oComponent, sText));
    oCGoCptAnimDic oRead;
    oRead.AddEntry(oCString("dropped on read"));
    ASSERT_TRUE(LoadFromText(sText, &oRead)) << sText.GetText();
    ASSERT_EQ(oRead.m_oAnimDic.m_vEntries.Count(), 3u) << "a read replaces the entries held";
    const oCAnimDictionnaryEntry& rRun = oRead.m_oAnimDic.m_vEntries[1];
    EXPECT_STREQ(rRun.m_sName.GetText(), "Run");
    EXPECT_STREQ(rRun.m_sText.GetText(), "loop");
    EXPECT_STREQ(rRun.m_rAnimation.GetPath().GetText(), "Hero\\Run.anim");
    EXPECT_FALSE(rRun.m_bReserved) << "the mark is never stored";
    const std::string s(sText.GetText());
    EXPECT_NE(s.find("oCGoCptAnimDic"), std::string::npos) << s;
}

namespace oAnimDictionnaryTest
{
// Entries "Run" (text a), "run" (b), "Run" (c), a reserved "Idle" (d).
oCAnimDictionnary FourEntries()
{
    oCAnimDictionnary o;
    o.AddEntryWithText(oCString("Run"), oCString("a"));
    o.AddEntryWithText(oCString("run"), oCString("b"));
    o.AddEntryWithText(oCString("Run"), oCString("c"));
    // AddReservedEntry returns the new entry, whose text is filled in afterwards.
    o.AddReservedEntry(oCString("Idle")).m_sText = oCString("d");
    return o;
}

// The sample gives "abcd"; a missing letter tells which entry has gone, which a count could not.
std::string Texts(const oCAnimDictionnary& a_rDictionary)
{
    std::string s;
    for (const oCAnimDictionnaryEntry& rEntry : a_rDictionary.m_vEntries)
        s += rEntry.m_sText.GetText();
    return s;
}
} // namespace oAnimDictionnaryTest

using namespace oAnimDictionnaryTest;

// Exact names (case counts), the first entry wins, and the reserved mark
// hides an entry from HasEntry alone.
TEST(oCAnimDictionnary, LookUpsByExactNameFindTheFirstEntry)
{
    const oCAnimDictionnary o = FourEntries();
    // "Idle" is the row where the two lookups part: FindEntry returns the entry with text d,
    // HasEntry says false.
    const struct
    {
        const char* m_pszName;
        const char* m_pszFound; // the entry's text, null for none
        bool m_bHas;
    } aCases[] = {
        {"Run", "a", true}, {"run", "b", true}, {"RUN", nullptr, false},
        {"Idle", "d", false}, {"Walk", nullptr, false}, {"", nullptr, false},
    };
    for (const auto& rCase : aCases)
    {
        const oCAnimDictionnaryEntry* p = o.FindEntry(oSStringRef(rCase.m_pszName));
        if (rCase.m_pszFound)
        {
            ASSERT_NE(p, nullptr) << rCase.m_pszName;
            EXPECT_STREQ(p->m_sText.GetText(), rCase.m_pszFound) << rCase.m_pszName;
        }
        else
            EXPECT_EQ(p, nullptr) << rCase.m_pszName;
        EXPECT_EQ(o.HasEntry(oSStringRef(rCase.m_pszName)), rCase.m_bHas) << rCase.m_pszName;
    }

    oCAnimDictionnary oRemoved = FourEntries();
    oRemoved.RemoveEntry(oSStringRef("Run"));
    // The second "Run" (c) remains and would be the one found by the next lookup.
    EXPECT_EQ(Texts(oRemoved), "bcd") << "the first of two only";
    oRemoved.RemoveEntry(oSStringRef("Idle"));
    EXPECT_EQ(Texts(oRemoved), "bc") << "reserved or not";
    oRemoved.RemoveEntry(oSStringRef("RUN"));
    // A name that matches nothing, here by case alone, leaves the entries as they are.
    EXPECT_EQ(Texts(oRemoved), "bc");
}

// The entry's reference is one of the clip library, and the dictionary
// hands out only a resolved clip; copies keep it.
TEST(oCAnimDictionnary, FindAnimationAnswersTheResolvedClipOrNull)
{
    // Declared before the dictionaries, so it is destroyed after them and their references do not
    // outlive it.
    oCAnimation oClip;
    oCAnimDictionnary o = FourEntries();
    EXPECT_EQ(o.m_vEntries[0].m_rAnimation.GetMetaClass(), oCAnimation::GetStaticMetaClass());
    // Set only names the clip. Until HoldResource provides the object, FindAnimation returns null,
    // although the entry exists.
    o.m_vEntries[0].m_rAnimation.Set(oSStringRef("Animations"), oSStringRef("run.oanim"));
    EXPECT_EQ(o.FindAnimation(oSStringRef("Run")), nullptr) << "not resolved";
    o.m_vEntries[0].m_rAnimation.HoldResource(&oClip);
    o.m_vEntries[2].m_rAnimation.HoldResource(&oClip);
    EXPECT_EQ(o.FindAnimation(oSStringRef("Run")), &oClip);
    // The entry "run" has no clip of its own; an answer here would mean that the lookup ignored
    // case.
    EXPECT_EQ(o.FindAnimation(oSStringRef("run")), nullptr);
    EXPECT_EQ(o.FindAnimation(oSStringRef("Walk")), nullptr);
    EXPECT_EQ(o.FindAnimation(oSStringRef("Idle")), nullptr);

    oCAnimDictionnary oAssigned;
    oAssigned.AddEntry(oCString("dropped"));
    oAssigned.m_vEntries = o.m_vEntries;
    const oCAnimDictionnary oConstructed(o);
    // The cast gives both list elements one type, since oAssigned is not const and oConstructed
    // is.
    for (const oCAnimDictionnary* p : {static_cast<const oCAnimDictionnary*>(&oAssigned), &oConstructed})
    {
        EXPECT_EQ(Texts(*p), "abcd");
        EXPECT_EQ(p->FindAnimation(oSStringRef("Run")), &oClip);
        // In memory the reserved mark is copied with the entry, unlike on the way through a file.
        EXPECT_FALSE(p->HasEntry(oSStringRef("Idle")));
    }
    oCAnimDictionnaryEntry oEntry;
    oEntry = o.m_vEntries[0];
    EXPECT_EQ(oEntry.m_rAnimation.GetResource(), &oClip) << "an assigned entry keeps the clip";
    EXPECT_STREQ(oEntry.m_rAnimation.GetPath().GetText(), "run.oanim");
}

// The mark is not stored: after a save and a load HasEntry finds the entry;
// a read replaces what the dictionary held.
TEST(oCAnimDictionnary, TheReservedMarkDoesNotSurviveAFile)
{
    oCAnimDictionnary o = FourEntries();
    oCString sText;
    ASSERT_TRUE(SaveToText(&o, sText));
    oCAnimDictionnary oRead;
    oRead.AddEntry(oCString("dropped"));
    ASSERT_TRUE(LoadFromText(sText, &oRead)) << sText.GetText();
    EXPECT_EQ(Texts(oRead), "abcd");
    EXPECT_EQ(oRead.FindEntry(oSStringRef("dropped")), nullptr);
    // The same question gets false on a copy made in memory; here the entry came back without its
    // mark.
    EXPECT_TRUE(oRead.HasEntry(oSStringRef("Idle")));
}

// The class-name fix-up takes a chain stored as the base alone for the
// dictionary (the next class unchecked); any other name is not converted.
TEST(oCAnimDictionnary, AStoredBaseNameStandsForTheDictionary)
{
    for (const bool bBase : {true, false})
    {
        oCAnimDictionnary o;
        oSClassRenameContext oContext;
        // The second name differs from the real class by a single n and has to be turned down all
        // the same.
        oContext.m_sStoredName.AssignCStr(bBase ? "oISerializable" : "oCAnimDictionary");
        oContext.m_sCurrentName.AssignCStr("oCAnimDictionnary");
        EXPECT_EQ(o.FixupClassName(oContext), bBase);
        // The count of 1 skips one class of the stored chain, and only when the name was accepted.
        EXPECT_EQ(oContext.m_iSkipCount, bBase ? 1 : 0);
        // The fix-up leaves the stored name alone in both cases and answers through its result and
        // the skip count.
        EXPECT_TRUE(oContext.m_sStoredName.EqualsCStr(bBase ? "oISerializable" : "oCAnimDictionary"));
    }
}

// The meta class builds an empty dictionary in place and copies one entry
// for entry.
TEST(oCAnimDictionnary, TheMetaClassConstructsInPlaceAndCopies)
{
    oIMetaClass* pClass = oCAnimDictionnary::GetStaticMetaClass();
    ASSERT_NE(pClass, nullptr);
    oCString sLabel;
    pClass->AppendLabel(sLabel);
    EXPECT_STREQ(sLabel.GetText(), "Animation dictionary");
    // Raw bytes with the size and alignment of the class. The meta class builds the object inside
    // them, so no constructor or destructor runs by itself.
    alignas(oCAnimDictionnary) unsigned char acStorage[sizeof(oCAnimDictionnary)];
    auto* pBuilt = static_cast<oCAnimDictionnary*>(pClass->Construct(acStorage));
    ASSERT_NE(pBuilt, nullptr);
    EXPECT_EQ(pBuilt->m_vEntries.Count(), 0u);
    // The first object must be ended before CopyConstruct builds another in the same bytes.
    pClass->Destruct(pBuilt);
    const oCAnimDictionnary oSource = FourEntries();
    pClass->CopyConstruct(acStorage, &oSource);
    auto* pCopy = reinterpret_cast<oCAnimDictionnary*>(acStorage);
    EXPECT_EQ(Texts(*pCopy), "abcd");
    // The storage is a plain byte array, so without this call the copied entries would not be
    // released.
    pClass->Destruct(pCopy);
}

// The settings edit their dictionary by name through HasEntry: a reserved
// entry counts as none.
TEST(oCBasicAnimatedMeshSettings, NameEditsPassOverReservedEntries)
{
    oCBasicAnimatedMeshSettings oSettings;
    oSettings.m_oAnimDictionary.AddReservedEntry(oCString("Walk"));
    oSettings.m_oAnimDictionary.AddReservedEntry(oCString("Idle"));
    // HasEntry does not see the reserved "Walk", so a second entry of that name is added at the
    // end.
    oSettings.AddAnimationName(oCString("Walk"));
    oSettings.AddAnimationName(oCString("Static"));
    // For the same reason this removes nothing, and the reserved "Idle" stays.
    oSettings.RemoveAnimationName(oCString("Idle"));
    // A reference to the live vector, so the checks after the second removal see its new state.
    const oCTVector<oCAnimDictionnaryEntry>& rv = oSettings.m_oAnimDictionary.m_vEntries;
    // "Static" is there once, at the front, although its name was passed to AddAnimationName
    // above.
    ASSERT_EQ(rv.Count(), 4u);
    EXPECT_STREQ(rv[0].m_sName.GetText(), "Static");
    EXPECT_STREQ(rv[1].m_sName.GetText(), "Walk");
    EXPECT_STREQ(rv[2].m_sName.GetText(), "Idle");
    EXPECT_STREQ(rv[3].m_sName.GetText(), "Walk");
    EXPECT_FALSE(rv[3].m_bReserved);
    // Asked through HasEntry, the removal itself takes the first entry of
    // the name: the reserved one.
    oSettings.RemoveAnimationName(oCString("Walk"));
    // The unreserved "Walk" at index 3 made HasEntry answer true, but the entry taken was the
    // reserved one at index 1. "Idle" and the other "Walk" each move down by one.
    ASSERT_EQ(rv.Count(), 3u);
    EXPECT_STREQ(rv[1].m_sName.GetText(), "Idle");
    EXPECT_STREQ(rv[2].m_sName.GetText(), "Walk");
    EXPECT_FALSE(rv[2].m_bReserved);
}
