// Outputs whose receivers change the output while it publishes: value
// listeners that unbind themselves or others, bind new ones, publish again
// or destroy the output's owner.
#include "Engine/Entities/oCEntityCpntValueListener.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
enum class oEOutputAct
{
    None,
    UnbindSelf,
    UnbindNext,
    UnbindPrevious,
    BindNew,     // binds listener D
    DestroyOwner,
    Republish,   // publishes value + 10 from inside (once)
};

// An output owned by a heap object and four listeners A..D; A, B and C are
// bound; one of them acts on the output when it hears a value.
struct oSOutputFixture
{
    struct oSOwner
    {
        oCEntityCpntOutput m_oOutput;
    };
    struct oSCell
    {
        oSOutputFixture* m_pFixture;
        int m_iIndex;
        oCEntityCpntValueListener m_oListener;
    };

    std::unique_ptr<oSOwner> m_pOwner = std::make_unique<oSOwner>();
    oSCell m_aCells[4];
    std::string m_oHeard;
    int m_iActor = -1;
    oEOutputAct m_eAct = oEOutputAct::None;
    bool m_bActed = false;

    oSOutputFixture()
    {
        for (int i = 0; i < 4; ++i)
        {
            m_aCells[i].m_pFixture = this;
            m_aCells[i].m_iIndex = i;
            m_aCells[i].m_oListener.m_oValue.SetFloat(0.0f);
            m_aCells[i].m_oListener.SetHandler(&m_aCells[i], &Heard);
        }
        for (int i = 0; i < 3; ++i)
            BindCell(i);
    }
    ~oSOutputFixture()
    {
        if (m_pOwner)
            for (oSCell& rCell : m_aCells)
                rCell.m_oListener.Unbind();
    }
    // What Bind does once it found the output.
    void BindCell(int a_iIndex)
    {
        oCEntityCpntValueListener& rListener = m_aCells[a_iIndex].m_oListener;
        rListener.m_pOutput = &m_pOwner->m_oOutput;
        rListener.m_bBound = true;
        m_pOwner->m_oOutput.Add(oSEntityCpntOutputReceiver{&rListener, &oCEntityCpntValueListener::OnValueChanged});
    }
    bool Publish(float a_fValue) { return m_pOwner->m_oOutput.PublishFloat(a_fValue); }

    static void Heard(void* a_pCell, const oCEntityValueUnion& a_rValue)
    {
        oSCell& rCell = *static_cast<oSCell*>(a_pCell);
        oSOutputFixture& rF = *rCell.m_pFixture;
        rF.m_oHeard += char('A' + rCell.m_iIndex);
        rF.m_oHeard += std::to_string(int(a_rValue.AsFloat()));
        if (rCell.m_iIndex != rF.m_iActor || rF.m_bActed)
            return;
        rF.m_bActed = true;
        switch (rF.m_eAct)
        {
        case oEOutputAct::None: break;
        case oEOutputAct::UnbindSelf: rCell.m_oListener.Unbind(); break;
        case oEOutputAct::UnbindNext: rF.m_aCells[rCell.m_iIndex + 1].m_oListener.Unbind(); break;
        case oEOutputAct::UnbindPrevious: rF.m_aCells[rCell.m_iIndex - 1].m_oListener.Unbind(); break;
        case oEOutputAct::BindNew: rF.BindCell(3); break;
        case oEOutputAct::DestroyOwner:
            for (oSCell& rOther : rF.m_aCells)
                rOther.m_oListener.m_pOutput = nullptr;
            rF.m_pOwner.reset();
            break;
        case oEOutputAct::Republish: rF.Publish(a_rValue.AsFloat() + 10.0f); break;
        }
    }
};
} // namespace

// Every listener bound when a publication starts and still bound when its
// turn comes hears the value; one bound meanwhile hears the next one; a
// destroyed owner ends the publication, and the publisher learns it.
TEST(oCEntityCpntOutput, ReceiversChangingTheOutputWhilePublished)
{
    struct oSCase
    {
        const char* m_pName;
        int m_iActor;
        oEOutputAct m_eAct;
        const char* m_pHeard; // after publishing 1 then 2
        bool m_bOwnerAlive;
    };
    const oSCase aCases[] = {
        {"nothing", 0, oEOutputAct::None, "A1B1C1A2B2C2", true},
        {"A unbinds itself: B still hears", 0, oEOutputAct::UnbindSelf, "A1B1C1B2C2", true},
        {"B unbinds itself: C still hears", 1, oEOutputAct::UnbindSelf, "A1B1C1A2C2", true},
        {"A unbinds B before its turn", 0, oEOutputAct::UnbindNext, "A1C1A2C2", true},
        {"B unbinds A", 1, oEOutputAct::UnbindPrevious, "A1B1C1B2C2", true},
        {"A binds D: D hears the next value", 0, oEOutputAct::BindNew, "A1B1C1A2B2C2D2", true},
        {"A destroys the owner", 0, oEOutputAct::DestroyOwner, "A1", false},
        {"B destroys the owner", 1, oEOutputAct::DestroyOwner, "A1B1", false},
        // The nested publication reaches all three; the outer one then goes
        // on to C with the older value, a change again for C.
        {"B publishes again from inside", 1, oEOutputAct::Republish, "A1B1A11B11C11C1A2B2C2", true},
    };
    for (const oSCase& r : aCases)
    {
        oSOutputFixture oF;
        oF.m_iActor = r.m_iActor;
        oF.m_eAct = r.m_eAct;
        const bool bFirst = oF.Publish(1.0f);
        EXPECT_EQ(bFirst, r.m_bOwnerAlive) << r.m_pName;
        if (oF.m_pOwner)
            EXPECT_TRUE(oF.Publish(2.0f)) << r.m_pName;
        EXPECT_EQ(oF.m_oHeard, r.m_pHeard) << r.m_pName;
    }
}

// A handler that unbinds and destroys its own listener (its holder going)
// ends the notification without touching the freed listener; the next
// receiver still hears the value.
TEST(oCEntityCpntValueListener, HandlerDestroyingItsListener)
{
    struct oSHolder
    {
        oCEntityCpntValueListener m_oListener;
        std::unique_ptr<oSHolder>* m_ppSelf = nullptr;
        static void Heard(void* a_pThis, const oCEntityValueUnion&)
        {
            oSHolder* pThis = static_cast<oSHolder*>(a_pThis);
            pThis->m_oListener.Unbind();
            pThis->m_ppSelf->reset();
        }
    };
    oCEntityCpntOutput oOutput;
    auto pHolder = std::make_unique<oSHolder>();
    pHolder->m_ppSelf = &pHolder;
    oCEntityCpntValueListener oOther;
    for (oCEntityCpntValueListener* p : {&pHolder->m_oListener, &oOther})
    {
        p->m_oValue.SetFloat(0.0f);
        p->m_pOutput = &oOutput;
        p->m_bBound = true;
        oOutput.Add(oSEntityCpntOutputReceiver{p, &oCEntityCpntValueListener::OnValueChanged});
    }
    pHolder->m_oListener.SetHandler(pHolder.get(), &oSHolder::Heard);
    EXPECT_TRUE(oOutput.PublishFloat(3.0f));
    EXPECT_EQ(pHolder, nullptr);
    EXPECT_EQ(oOther.GetFloat(), 3.0f);
    EXPECT_EQ(oOutput.Count(), 1u);
    oOther.Unbind();
}
