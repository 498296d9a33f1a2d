/*
 * Checks the record that keeps a component's name and activation flag: how it is saved, copied,
 * compared, switched by reflected script methods and linked to an owner. RoundTrip drives the save
 * tests with a filled record and one to load into. The other tests attach two small helpers, one
 * logging the callbacks a bound component would get and one logging the names an owner is asked
 * for. Saved state (name, flag) and runtime links (owner, binding) are checked apart, because a
 * copy carries the first and not the second.
 */
#include "Engine/Entities/oCEntityCpntPersistentData.h"

#include "Common/Files/oCBinaryLoader.h"
#include "Common/Files/oCBinarySaver.h"
#include "Common/Files/oCMemoryBinaryStream.h"
#include "Common/Files/oCMemoryTextStream.h"
#include "Common/Files/oCTextLoader.h"
#include "Common/Files/oCTextSaver.h"
#include "Common/Reflection/oCVariant.h"
#include "Common/Reflection/oIMetaCall.h"
#include "Common/Reflection/oIMetaClass.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Writes the record with one saver and reads it into a fresh one with the
// matching loader.
bool RoundTrip(bool a_bBinary, oCEntityCpntPersistentData& a_rOut, oCEntityCpntPersistentData& a_rIn)
{
    if (a_bBinary)
    {
        oCMemoryBinaryStream oStream;
        oCBinarySaver oSaver;
        if (!oSaver.WriteHeader(oStream) || !oSaver.Process(&a_rOut, "Object"))
            return false;
        // The binary branch reads from the stream it has just written, so the position must return
        // to the start before ReadHeader.
        oStream.Rewind();
        oCBinaryLoader oLoader;
        return oLoader.ReadHeader(oStream) && oLoader.Process(&a_rIn, "Object");
    }
    oCMemoryTextStream oStream;
    oCTextSaver oSaver;
    if (!oSaver.WriteHeader(oStream) || !oSaver.Process(&a_rOut, "Object"))
        return false;
    oCMemoryTextStream oRead;
    // Only the characters move to the second stream, so nothing but the saved text can help the
    // loader.
    oRead.Text.Assign(oStream.Text);
    oCTextLoader oLoader;
    return oLoader.ReadHeader(oRead) && oLoader.Process(&a_rIn, "Object");
}

// Stands in for a bound component. The log keeps every call in order, so a missing, repeated or
// wrong notification shows up as a different vector.
struct oSBound
{
    std::vector<bool> m_vCalls;
    // Bind takes a plain function and an untyped pointer, so the pointer bound with it must be an
    // oSBound.
    static void On(void* a_p, bool a_b) { static_cast<oSBound*>(a_p)->m_vCalls.push_back(a_b); }
};

// A kind with more saved state: its class differs from the base's.
class oCOtherPersistentData : public oCEntityCpntPersistentData
{
public:
    std::uint32_t GetClassId() const override { return 0x1234; }
};

class oCOwner : public oIGoPtrOwner
{
public:
    // Neither this list nor FindGo ever yields an object, so tests check what was asked, not what
    // was found.
    const oCTVector<oCGameObject*>& GetScopeRoot(const oSStringRef&) override
    {
        return oSharedEmptyGoArray();
    }
    oCGameObject* FindGo(const oSStringRef& a_rName, const oSStringRef&) override
    {
        // Copies the characters by length, so the log doesn't depend on the caller's string
        // staying alive.
        m_sAsked.assign(a_rName.c_str(), a_rName.Length());
        return nullptr;
    }
    void ListContexts(oIGoPtrOwnerContextLister&) override {}
    std::string m_sAsked;
};
} // namespace

TEST(oCEntityCpntPersistentData, SavesTheNameAndTheFlagThroughBothObjectFiles)
{
    for (const bool bBinary : {true, false})
        for (const bool bActivated : {true, false})
        {
            oCEntityCpntPersistentData oOut(oSStringRef("Door Timer"));
            oOut.m_bActivated = bActivated;
            oCEntityCpntPersistentData oIn;
            // Starts from the opposite flag, so a load that left the flag untouched would fail for
            // both values.
            oIn.m_bActivated = !bActivated;
            ASSERT_TRUE(RoundTrip(bBinary, oOut, oIn)) << bBinary;
            EXPECT_EQ(oIn.m_oName.GetNameString(), oSStringRef("Door Timer")) << bBinary;
            EXPECT_EQ(oIn.GetNameId(), oOut.GetNameId()) << bBinary;
            // Two ids of 0 would also compare equal above, so this rules out a name that was never
            // hashed.
            EXPECT_NE(oIn.GetNameId(), 0u);
            EXPECT_EQ(oIn.m_bActivated, bActivated) << bBinary;
        }
    EXPECT_EQ(oCEntityCpntPersistentData::GetStaticMetaClass()->GetLabel(),
              oSStringRef("Entity cpnt persistent data"));
}

TEST(oCEntityCpntPersistentData, ScriptMethodsChangeTheFlagThenTellTheBoundComponent)
{
    struct oSCase
    {
        std::uint32_t m_uId;
        const char* m_pName;
        bool m_bBefore, m_bAfter, m_bTells;
    };
    // The second row activates a record that is already active and still expects a call: the
    // component is told of each request, not just of changes. The query in the last row changes
    // nothing and tells nobody.
    const oSCase aCases[] = {
        {8106, "Sc_Activate", false, true, true},         {8106, "Sc_Activate", true, true, true},
        {8107, "Sc_Deactivate", true, false, true},       {8108, "Sc_ToggleActivation", false, true, true},
        {8108, "Sc_ToggleActivation", true, false, true}, {8109, "Sc_IsActivated", true, true, false},
    };
    for (const oSCase& c : aCases)
        for (const bool bBound : {true, false})
        {
            oCEntityCpntPersistentData oData(oSStringRef("Lamp"));
            oData.m_bActivated = c.m_bBefore;
            oSBound oCpnt;
            if (bBound)
                oData.Bind(&oCpnt, &oSBound::On);
            oIMetaMethod* pMethod = oData.GetMetaClass()->FindMethodById(c.m_uId, false);
            ASSERT_NE(pMethod, nullptr) << c.m_pName;
            EXPECT_EQ(std::string(pMethod->GetName().c_str()), c.m_pName);
            oCVariant oResult;
            // The methods take no arguments, hence the null. The result is read back for 8109
            // alone.
            pMethod->Invoke(&oData, nullptr, &oResult);
            EXPECT_EQ(oData.m_bActivated, c.m_bAfter) << c.m_pName;
            if (c.m_uId == 8109)
                EXPECT_EQ(oResult.As<bool>(), c.m_bBefore);
            // At most one call is expected, carrying the new flag value: toggling from true gives
            // {false}. Unbound records must run the same methods and leave the log empty.
            const std::vector<bool> vExpected =
                bBound && c.m_bTells ? std::vector<bool>{c.m_bAfter} : std::vector<bool>{};
            EXPECT_EQ(oCpnt.m_vCalls, vExpected) << c.m_pName << " bound " << bBound;
        }
}

TEST(oCEntityCpntPersistentData, CopiesTheRecordAndComparesNameAndClass)
{
    oCEntityCpntPersistentData oA(oSStringRef("Lamp")), oB(oSStringRef("Lamp")), oC(oSStringRef("Door"));
    oCOtherPersistentData oOther;
    // Gives the other class the same name, so the class id is the one thing that can make
    // IsSameRecord fail here.
    oOther.m_oName.SetNameString(oSStringRef("Lamp"));
    EXPECT_TRUE(oA.IsSameRecord(oB));
    EXPECT_FALSE(oA.IsSameRecord(oC));
    EXPECT_FALSE(oA.IsSameRecord(oOther));

    oSBound oCpnt;
    oCOwner oOwner;
    // Links oC before the copy, while oA has no links, so CopyFrom would visibly lose them if it
    // copied more than saved state.
    oC.Bind(&oCpnt, &oSBound::On);
    oC.SetOwner(&oOwner);
    oA.m_bActivated = true;
    oC.CopyFrom(oA);
    EXPECT_EQ(oC.m_oName.GetNameString(), oSStringRef("Lamp"));
    EXPECT_EQ(oC.GetNameId(), oA.GetNameId());
    EXPECT_TRUE(oC.m_bActivated);
    // Owner and binding stay with the record copied into, and a copy made
    // anew has neither.
    EXPECT_EQ(oC.GetOwner(), &oOwner);
    EXPECT_TRUE(oC.IsBound());
    const oCEntityCpntPersistentData oD(oC);
    EXPECT_EQ(oD.GetOwner(), nullptr);
    EXPECT_FALSE(oD.IsBound());
    EXPECT_TRUE(oD.m_bActivated);

    oCString sName;
    oA.GetDisplayName(sName);
    EXPECT_EQ(sName, oSStringRef("Lamp"));
    // A record without a name shows its class label. The string still holds "Lamp", so the call
    // must replace it, not append.
    oCEntityCpntPersistentData().GetDisplayName(sName);
    EXPECT_EQ(sName, oSStringRef("Entity cpnt persistent data"));
}

TEST(oCEntityCpntPersistentData, PointersItHoldsAskTheOwnerItIsGiven)
{
    oCEntityCpntPersistentData oData(oSStringRef("Lamp"));
    // Without an owner the lookup gives null instead of failing.
    EXPECT_EQ(oData.FindGo(oSStringRef("Sector"), oSStringRef("level")), nullptr);
    oCOwner oOwner;
    oData.SetOwner(&oOwner);
    EXPECT_EQ(oData.GetRelayTarget(), &oOwner);
    oData.FindGo(oSStringRef("Sector"), oSStringRef("level"));
    EXPECT_EQ(oOwner.m_sAsked, "Sector");
    // oOwner is declared after oData and so destroyed first; clearing the link leaves oData with
    // no pointer to it.
    oData.SetOwner(nullptr);
    EXPECT_EQ(oData.GetRelayTarget(), nullptr);
}
