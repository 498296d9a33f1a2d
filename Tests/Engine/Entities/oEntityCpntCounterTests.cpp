/*
 * Tests an entity counter through what can be observed from outside: its value, the end components
 * it activates and the values its outputs publish. A fixture builds the entity template, and Start
 * then spawns it, attaches the receivers and activates the counter. Tests send named events or
 * push a new maximum, then compare text gathered from the shared journal and from the receivers.
 * Settings must be changed before Start, because spawning reads the template.
 */
#include "oEntityFlowTestKit.h"

#include "Engine/Entities/oCEntityCpntCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace oEntityFlowTestKit;

namespace oCounterTest
{
// A counter "C" with end components "Max" and "Zero" (auto-deactivating, so
// that every activation shows in the journal), its maximum picked from the
// Int constant "M", and receivers on its four outputs.
struct oSCounterEntity : oSFlowEntity
{
    oCEntityCpntCounterSettings* m_pSettings = nullptr;
    std::vector<std::string> m_vsOutputs;

    oSCounterEntity(std::int32_t a_iInitial, std::int32_t a_iMax, bool a_bLoop)
    {
        AddTest("Max", true);
        AddTest("Zero", true);
        AddConstant("M", oCEntityValueUnion(a_iMax));
        m_pSettings = Add<oCEntityCpntCounterSettings>("C");
        m_pSettings->m_bLoop = a_bLoop;
        m_pSettings->m_oInitialValue.m_oDefaultValue.SetInt(a_iInitial);
        // The maximum comes from "M", so a test can change it later by pushing to that constant;
        // the default holds the same number, so both sources agree at the start.
        m_pSettings->m_oMaxValue = ValuePicker("M", IntOutput, oCEntityValueUnion(a_iMax));
        Pick(m_pSettings->m_oMaxReachedCpnt, "Max");
        Pick(m_pSettings->m_oZeroReachedCpnt, "Zero");
    }
    // Valid only after Start, since the lookup goes through the spawned entity.
    oCEntityCpntCounter& Counter() const { return *Named<oCEntityCpntCounter>("C"); }
    void Start()
    {
        Spawn();
        // The outputs belong to the spawned component, so receivers can only be added after Spawn.
        // They must be in place before activation, or the first four published values would be
        // missed.
        for (std::uint32_t u : {oCEntityCpntCounter::ValueOutputId, oCEntityCpntCounter::MaxOutputId,
                                oCEntityCpntCounter::RatioOutputId, oCEntityCpntCounter::TextOutputId})
            Counter().GetOutput(u)->Add(oSEntityCpntOutputReceiver{this, &Hear});
        Counter().RequestActivate();
    }
    static void Hear(void* a_p, const oCEntityValueUnion& a_rValue)
    {
        auto* p = static_cast<oSCounterEntity*>(a_p);
        // Values become text so that one list can hold mixed types in publishing order. Four
        // decimals make ratios comparable as strings: 2/3 is kept as "0.6667".
        switch (a_rValue.GetTag())
        {
        case oCEntityValueUnion::oEType::Int:
            p->m_vsOutputs.push_back(std::to_string(a_rValue.AsInt()));
            break;
        case oCEntityValueUnion::oEType::Float:
        {
            char ac[32];
            std::snprintf(ac, sizeof ac, "%.4f", double(a_rValue.AsFloat()));
            p->m_vsOutputs.push_back(ac);
            break;
        }
        default:
            p->m_vsOutputs.push_back(a_rValue.GetText().GetText());
        }
    }
    // The events, then what was activated and the value.
    std::string Run(const std::string& a_rsEvents)
    {
        // Drops whatever Start recorded, so the result shows only activations caused by these
        // events.
        Journal().clear();
        for (char c : a_rsEvents)
            m_pEntity->SendNamedEvent(oCString(c == '+' ? "COUNTER_INC" : c == '-' ? "COUNTER_DEC" : "OTHER"));
        std::string s;
        // Keeps entries that begin with "activate " and cuts those nine characters, leaving the
        // component name. Three increments from 0 with maximum 3 give "Max 3".
        for (const std::string& r : Journal())
            if (r.rfind("activate ", 0) == 0)
                s += r.substr(9) + " ";
        return s + std::to_string(Counter().GetValue());
    }
};
} // namespace oCounterTest

using namespace oCounterTest;

TEST(oCEntityCpntCounter, EventsMoveTheValueWithinItsBoundsOrWrapAndActivateTheEnds)
{
    struct oSCase
    {
        std::int32_t m_iInitial, m_iMax;
        bool m_bLoop;
        const char* m_pEvents; // + increment, - decrement, x another name
        const char* m_pResult; // activated components in order, then the value
    };
    // An end component is activated on arrival at its bound, not on staying there: without
    // looping, a fourth "+" at 3 adds no second "Max". With looping and maximum 1, "+++" goes 0,
    // 1, 0, 1 and gives "Max Zero Max 1".
    const oSCase aCases[] = {
        {0, 3, false, "", "0"},
        {0, 3, false, "+", "1"},
        {0, 3, false, "+++", "Max 3"},
        {0, 3, false, "++++", "Max 3"},
        {0, 3, true, "++++", "Max Zero 0"},
        {5, 3, false, "", "3"},
        {-2, 3, false, "", "0"},
        {0, 3, false, "-", "0"},
        {0, 3, true, "-", "Max 3"},
        {1, 3, false, "-", "Zero 0"},
        {2, 3, false, "x", "2"},
        {3, 3, false, "---", "Zero 0"},
        {0, 1, true, "+++", "Max Zero Max 1"},
        // A maximum of 0: an increment at 0 stays (or wraps to 0).
        {0, 0, false, "+", "0"},
        {0, 0, true, "+", "Zero 0"},
    };
    for (const oSCase& c : aCases)
    {
        oSCounterEntity oEntity(c.m_iInitial, c.m_iMax, c.m_bLoop);
        oEntity.Start();
        EXPECT_EQ(oEntity.Run(c.m_pEvents), c.m_pResult)
            << c.m_iInitial << " " << c.m_iMax << " " << c.m_bLoop << " " << c.m_pEvents;
    }
}

TEST(oCEntityCpntCounter, EveryHandledEventPublishesTheFourOutputsAndAZeroMaximumGivesRatioZero)
{
    struct oSCase
    {
        std::int32_t m_iInitial, m_iMax;
        const char* m_pEvents;
        std::vector<std::string> m_vsOutputs; // after activation
    };
    // Each list starts with the group from activation: value, maximum, ratio, text. An increment
    // already at the maximum still publishes a second group, while an unknown event publishes
    // none. With maximum -1 the upper bound wins over zero, so 4 becomes -1.
    const oSCase aCases[] = {
        {2, 3, "", {"2", "3", "0.6667", "2/3"}},
        {3, 3, "+", {"3", "3", "1.0000", "3/3", "3", "3", "1.0000", "3/3"}},
        {0, 3, "x", {"0", "3", "0.0000", "0/3"}},
        {0, 0, "", {"0", "0", "0.0000", "0/0"}},
        {4, -1, "", {"-1", "-1", "0.0000", "-1/-1"}},
    };
    for (const oSCase& c : aCases)
    {
        oSCounterEntity oEntity(c.m_iInitial, c.m_iMax, false);
        oEntity.Start();
        oEntity.Run(c.m_pEvents);
        EXPECT_EQ(oEntity.m_vsOutputs, c.m_vsOutputs) << c.m_iInitial << " " << c.m_iMax;
    }
}

TEST(oCEntityCpntCounter, AChangedMaximumClampsTheValueOnlyWhileActive)
{
    oSCounterEntity oEntity(4, 5, false);
    oEntity.Start();
    EXPECT_EQ(oEntity.Counter().GetValue(), 4);
    oEntity.m_vsOutputs.clear();
    Journal().clear();
    oEntity.Push("M", oCEntityValueUnion(std::int32_t(2)));
    EXPECT_EQ(oEntity.Counter().GetValue(), 2);
    EXPECT_EQ(oEntity.m_vsOutputs, (std::vector<std::string>{"2", "2", "1.0000", "2/2"}));
    // The clamp from 4 to 2 lands on the maximum, yet only events activate "Max".
    EXPECT_TRUE(Journal().empty()) << "no end component is activated";

    oEntity.Counter().RequestDeactivate();
    oEntity.m_vsOutputs.clear();
    oEntity.Push("M", oCEntityValueUnion(std::int32_t(1)));
    oEntity.m_pEntity->SendNamedEvent(oCString("COUNTER_DEC"));
    EXPECT_TRUE(oEntity.m_vsOutputs.empty());
    EXPECT_EQ(oEntity.Counter().GetValue(), 2);
    // A new activation starts again from the initial value.
    oEntity.Counter().RequestActivate();
    // The initial value 4 is limited by the maximum of 1 pushed while the counter was inactive.
    EXPECT_EQ(oEntity.Counter().GetValue(), 1);
}

TEST(oCEntityCpntCounter, TheSameNameForBothEventsIncrements)
{
    oSCounterEntity oEntity(1, 3, false);
    oEntity.m_pSettings->m_sIncrementEvent = oEntity.m_pSettings->m_sDecrementEvent = oCString("STEP");
    oEntity.Start();
    oEntity.m_pEntity->SendNamedEvent(oCString("STEP"));
    EXPECT_EQ(oEntity.Counter().GetValue(), 2);
    // The default name no longer matches once replaced, so the value stays at 2.
    oEntity.m_pEntity->SendNamedEvent(oCString("COUNTER_INC"));
    EXPECT_EQ(oEntity.Counter().GetValue(), 2);
}
