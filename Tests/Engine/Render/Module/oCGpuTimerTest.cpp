#include "Engine/Render/Module/oCGpuTimer.h"

#include "oCLeastRenderModule.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace
{
enum class oEGpuTreeAct
{
    None,
    UnlinkSelf,
    UnlinkNext,
    DestroySelf,
    DestroyNext,
    LinkNew,            // N under C2, not reached yet
    RebuildNextInPlace, // destroys C2 and builds R in its storage, linked under P
    DestroyTop,
};

// A module that resolves a timer to the time its name has here, or hears a
// release, and calls the hook once the timer named C1 is handed to it.
class oCActingGpuModule : public oCLeastRenderModule
{
public:
    void ResolveGpuTimer(oCGpuTimer* a_pTimer) override
    {
        const std::string sName = a_pTimer->GetName().GetText();
        m_sSeen += " " + sName;
        a_pTimer->m_dElapsed = m_mTimes[sName];
        a_pTimer->m_bResolved = true;
        Hook(sName);
    }
    void ReleaseGpuTimer(oCGpuTimer* a_pTimer) override
    {
        const std::string sName = a_pTimer->GetName().GetText();
        m_sSeen += " " + sName;
        Hook(sName);
    }
    void Hook(const std::string& a_rsName)
    {
        if (a_rsName == "C1")
            if (auto fn = std::exchange(m_fnOnC1, nullptr))
                fn();
    }

    std::map<std::string, double> m_mTimes{{"P", 0.0},  {"C1", 1.0}, {"C2", 0.0}, {"G", 2.0},
                                           {"C3", 4.0}, {"N", 8.0},  {"R", 16.0}};
    std::string m_sSeen;
    std::function<void()> m_fnOnC1;
};

// P > (C1, C2 > G, C3), each timer with storage of its own on the heap, so
// that a walk reading a destroyed one is caught.
struct oSGpuTreeFixture
{
    using oPTimer = std::unique_ptr<std::optional<oCGpuTimer>>;
    oCActingGpuModule m_oModule;
    oPTimer m_pP, m_pC1, m_pC2, m_pC3, m_pG, m_pN;

    static oPTimer Make(const char* a_pName, oCGpuTimer* a_pParent)
    {
        oPTimer p = std::make_unique<std::optional<oCGpuTimer>>();
        p->emplace(oCString(a_pName));
        (*p)->m_uStartQuery = 1; // held: a reset releases it
        if (a_pParent)
            a_pParent->AddChild(&**p);
        return p;
    }
    oSGpuTreeFixture()
    {
        m_pP = Make("P", nullptr);
        m_pC1 = Make("C1", &**m_pP);
        m_pC2 = Make("C2", &**m_pP);
        m_pG = Make("G", &**m_pC2);
        m_pC3 = Make("C3", &**m_pP);
    }
    void Act(oEGpuTreeAct a_eAct)
    {
        switch (a_eAct)
        {
        case oEGpuTreeAct::None: break;
        case oEGpuTreeAct::UnlinkSelf: (*m_pP)->RemoveChild(&**m_pC1); break;
        case oEGpuTreeAct::UnlinkNext: (*m_pP)->RemoveChild(&**m_pC2); break;
        case oEGpuTreeAct::DestroySelf: m_pC1.reset(); break;
        case oEGpuTreeAct::DestroyNext: m_pC2.reset(); break;
        case oEGpuTreeAct::LinkNew: m_pN = Make("N", &**m_pC2); break;
        case oEGpuTreeAct::RebuildNextInPlace:
            m_pC2->reset();
            m_pC2->emplace(oCString("R"));
            (*m_pC2)->m_uStartQuery = 1;
            (*m_pP)->AddChild(&**m_pC2);
            break;
        case oEGpuTreeAct::DestroyTop: m_pP.reset(); break;
        }
    }
    // The timers still holding their query after a reset, by name.
    std::string NotReset() const
    {
        std::string s;
        for (const oPTimer* p : {&m_pP, &m_pC1, &m_pC2, &m_pG, &m_pC3, &m_pN})
            if (*p && (*p)->has_value() && (**p)->m_uStartQuery != 0)
                s += " " + std::string((**p)->GetName().GetText());
        return s;
    }
};
} // namespace

// The module changes the tree while a time is read or the tree is reset: a
// timer destroyed, unlinked or built in a destroyed one's storage is passed
// over with what lay below it (a time read before stays summed), one linked
// waits, and a destroyed top ends the walk.
TEST(oCGpuTimer, TheModuleChangingTheTreeWhileItIsReadOrResetKeepsTheWalkOnTrack)
{
    struct oSCase
    {
        const char* m_pName;
        oEGpuTreeAct m_eAct;
        const char* m_pResolved;
        float m_fTime;
        const char* m_pReleased;
        const char* m_pNotReset;
    };
    const oSCase aCases[] = {
        {"nothing", oEGpuTreeAct::None, " P C1 C2 G C3", 7.0f, " P C1 C2 G C3", ""},
        {"unlink self", oEGpuTreeAct::UnlinkSelf, " P C1 C2 G C3", 6.0f, " P C1 C2 G C3", " C1"},
        {"unlink the next", oEGpuTreeAct::UnlinkNext, " P C1 C3", 5.0f, " P C1 C3", " C2 G"},
        {"destroy self", oEGpuTreeAct::DestroySelf, " P C1 C2 G C3", 6.0f, " P C1 C2 G C3", ""},
        {"destroy the next", oEGpuTreeAct::DestroyNext, " P C1 C3", 5.0f, " P C1 C3", " G"},
        {"link a new one", oEGpuTreeAct::LinkNew, " P C1 C2 G C3", 7.0f, " P C1 C2 G C3", " N"},
        {"rebuild the next in place", oEGpuTreeAct::RebuildNextInPlace, " P C1 C3", 5.0f, " P C1 C3", " R G"},
        {"destroy the top", oEGpuTreeAct::DestroyTop, " P C1", 0.0f, " P C1", " C1 C2 G C3"},
    };
    for (const oSCase& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        {
            oSGpuTreeFixture oTree;
            oTree.m_oModule.m_fnOnC1 = [&oTree, &rCase] { oTree.Act(rCase.m_eAct); };
            oCGpuTimer* pTop = &**oTree.m_pP;
            EXPECT_FLOAT_EQ(pTop->GetTime(), rCase.m_fTime);
            EXPECT_EQ(oTree.m_oModule.m_sSeen, rCase.m_pResolved);
        }
        {
            oSGpuTreeFixture oTree;
            oTree.m_oModule.m_fnOnC1 = [&oTree, &rCase] { oTree.Act(rCase.m_eAct); };
            oCGpuTimer* pTop = &**oTree.m_pP;
            pTop->ResetTree();
            EXPECT_EQ(oTree.m_oModule.m_sSeen, rCase.m_pReleased);
            EXPECT_EQ(oTree.NotReset(), rCase.m_pNotReset);
        }
    }
}
