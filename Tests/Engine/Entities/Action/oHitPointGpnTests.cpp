/*
 * Checks the filter and the score computer that judge a candidate by its hit point ratio, along
 * with their saved forms. One scene serves both: it spawns targets at known ratios, one with
 * inactive hit points and one with none, and a watcher for which the filters and computers are
 * created. Each is then prepared, asked about the scene's nodes and unbound before it is
 * destroyed. The stored form cases need no scene and go through text only.
 */
#include "Engine/Entities/Perception/oGpnQueryTestKit.h"
#include "Engine/Entities/oEntityFlowTestKit.h"

#include "Engine/Entities/Action/oCEntityGpnHitPointFilter.h"
#include "Engine/Entities/Action/oCEntityGpnHitPointScoreComputer.h"
#include "Engine/Entities/oCEntityCpntHitPoint.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace oGpnQueryKit;

namespace
{
// Targets with hit points at a ratio of the maximum 100 ("Dead" at 0),
// one whose hit points are not active and one without any.
struct oSHitPointScene : oSScene
{
    // The settings have to be in place before SpawnAll, and the ratios are set after it, because
    // they are written to the spawned components and not to the settings.
    oSHitPointScene()
    {
        for (const auto& r : Ratios())
        {
            AddTarget(r.first.c_str(), oCVec3());
            // "Asleep" is the one target whose component is not activated on start. It still gets
            // full hit points below, so a refusal comes from its being inactive and not from its
            // value.
            Add<oCEntityCpntHitPointSettings>(r.first.c_str(), "Life")->m_bActivatedOnStart = r.first != "Asleep";
        }
        // Not in Ratios(), so it gets no hit point component and the loop after the spawn does not
        // look for one.
        AddTarget("None", oCVec3());
        Template("Watcher");
        m_pWatcher = SpawnAll("Watcher");
        for (const auto& r : Ratios())
            Named<oCEntityCpntHitPoint>(r.first.c_str(), "Life")->SetHitPoint(r.second * 100.0f);
    }
    // Both loops of the constructor read this one list, so each target given a component also gets
    // its value.
    static const std::vector<std::pair<std::string, float>>& Ratios()
    {
        static const std::vector<std::pair<std::string, float>> s_v = {
            {"Dead", 0.0f}, {"Fifth", 0.2f}, {"Quarter", 0.25f}, {"Half", 0.5f},
            {"Sixty", 0.6f}, {"Full", 1.0f}, {"Asleep", 1.0f}};
        return s_v;
    }
    // Returns the names the filter keeps, in the order of the list below. The expected vectors are
    // compared whole and must use the same order.
    std::vector<std::string> Accepted(const oCEntityGpnHitPointFilterSettings& a_rSettings)
    {
        // The unique_ptr takes over the filter that CreateFilter returns. Prepare comes before the
        // first Accept, and Unbind while the filter and the watcher still exist.
        std::unique_ptr<oIEntityGpnFilter> pFilter(a_rSettings.CreateFilter(m_pWatcher));
        pFilter->Prepare();
        std::vector<std::string> v;
        for (const char* p : {"Dead", "Fifth", "Quarter", "Half", "Sixty", "Full", "Asleep", "None"})
            if (pFilter->Accept(Node(p)))
                v.push_back(p);
        pFilter->Unbind();
        return v;
    }
    oCEntity* m_pWatcher = nullptr;
};
} // namespace

TEST(oCEntityGpnHitPointFilter, KeepsTheRatiosWithinItsBounds)
{
    oSHitPointScene o;
    struct oSCase
    {
        float m_fMin, m_fMax;
        bool m_bIncludeMin, m_bIncludeMax, m_bEnabled;
        // The bounds 0.25 and 0.5 have exact float values, so "Quarter" and "Half" lie right on
        // them and the include flags alone decide. With both flags off nothing is left, as no
        // target has a ratio strictly between the two.
        std::vector<std::string> m_vAccepted;
    } const aCases[] = {
        {0.0f, 1.0f, true, true, true, {"Dead", "Fifth", "Quarter", "Half", "Sixty", "Full"}},
        {0.0f, 1.0f, false, true, true, {"Fifth", "Quarter", "Half", "Sixty", "Full"}},
        {0.0f, 1.0f, true, false, true, {"Dead", "Fifth", "Quarter", "Half", "Sixty"}},
        {0.25f, 0.5f, true, true, true, {"Quarter", "Half"}},
        {0.25f, 0.5f, false, false, true, {}},
        {0.25f, 0.5f, false, true, true, {"Half"}},
        // Disabled, it keeps every candidate.
        {0.25f, 0.5f, true, true, false, {"Dead", "Fifth", "Quarter", "Half", "Sixty", "Full", "Asleep", "None"}},
    };
    for (const oSCase& r : aCases)
    {
        oCEntityGpnHitPointFilterSettings oSettings;
        // The bounds and the enabled switch are value pickers with no source named here, so their
        // default values are what the filter reads.
        oSettings.m_oMinRatio.m_oDefaultValue.SetFloat(r.m_fMin);
        oSettings.m_oMaxRatio.m_oDefaultValue.SetFloat(r.m_fMax);
        oSettings.m_bIncludeMin = r.m_bIncludeMin;
        oSettings.m_bIncludeMax = r.m_bIncludeMax;
        oSettings.m_oEnabled.m_oDefaultValue.SetBool(r.m_bEnabled);
        EXPECT_EQ(o.Accepted(oSettings), r.m_vAccepted)
            << r.m_fMin << " " << r.m_fMax << " " << r.m_bIncludeMin << r.m_bIncludeMax << r.m_bEnabled;
    }
}

TEST(oCEntityGpnHitPointScoreComputer, ScoresTheRatioBetweenItsTwoValues)
{
    oSHitPointScene o;
    struct oSCase
    {
        float m_fFull, m_fZero;
        const char* m_pTarget;
        float m_fScore;
    } const aCases[] = {
        {1.0f, 0.0f, "Quarter", 0.25f}, {1.0f, 0.0f, "Full", 1.0f},  {0.0f, 1.0f, "Quarter", 0.75f},
        {0.0f, 1.0f, "Full", 0.0f},     {0.5f, 0.5f, "Quarter", 0.0f}, {0.5f, 0.0f, "Sixty", 1.0f},
        {1.0f, 0.0f, "Asleep", 0.0f},   {1.0f, 0.0f, "None", 0.0f},
    };
    for (const oSCase& r : aCases)
    {
        // New settings and a new computer for each row, so no row sees the values of the one
        // before.
        oCEntityGpnHitPointScoreComputerSettings oSettings;
        oSettings.m_oFullScoreRatio.m_oDefaultValue.SetFloat(r.m_fFull);
        oSettings.m_oZeroScoreRatio.m_oDefaultValue.SetFloat(r.m_fZero);
        std::unique_ptr<oIEntityGpnScoreComputer> p(oSettings.CreateScoreComputer(o.m_pWatcher));
        p->Prepare();
        EXPECT_FLOAT_EQ(p->ComputeScore(o.Node(r.m_pTarget)), r.m_fScore)
            << r.m_fFull << " " << r.m_fZero << " " << r.m_pTarget;
        p->Unbind();
    }
}

TEST(oCEntityGpnHitPointFilterSettings, StoredFormsReadBackAndTheOldNamesLoad)
{
    using namespace oEntityFlowTestKit;
    oCEntityGpnHitPointFilterSettings oSaved;
    oSaved.m_bIncludeMin = false;
    oSaved.m_oMinRatio.m_oDefaultValue.SetFloat(0.3f);
    oSaved.m_oMaxRatio.m_oDefaultValue.SetFloat(0.7f);
    const std::string sText = SaveText(oSaved);
    oCEntityGpnHitPointFilterSettings oBack;
    ASSERT_TRUE(LoadText(sText, oBack));
    EXPECT_EQ(SaveText(oBack), sText);
    EXPECT_FALSE(oBack.m_bIncludeMin);
    // Left at its default before saving, so this shows that clearing one flag does not touch the
    // other.
    EXPECT_TRUE(oBack.m_bIncludeMax);
    EXPECT_EQ(oBack.m_oMaxRatio.m_oDefaultValue.AsFloat(), 0.7f);

    // Both the class name and the name of its base section are replaced, since the saved text
    // carries the two and a text under the old names has both of them old.
    std::string sOld = Replaced(sText, "=oCEntityGpnHitPointFilterSettings[", "=oCGpnDetectorHitPointFilterSettings[");
    sOld = Replaced(sOld, "=oIEntityGpnFilterSettings[", "=oIGpnDetectorFilterSettings[");
    oCEntityGpnHitPointFilterSettings oOld;
    ASSERT_TRUE(LoadText(sOld, oOld)) << sOld;
    EXPECT_EQ(oOld.m_oMinRatio.m_oDefaultValue.AsFloat(), 0.3f);

    // The owner types the bounds' defaults Float.
    oCEntityGpnHitPointFilterSettings oTyped;
    // The tag is set to Int first so that the retyping shows. SetOwner has to restore Float even
    // when the owner given is null.
    oTyped.m_oMinRatio.m_oDefaultValue.SetTag(oCEntityValueUnion::oEType::Int);
    oTyped.SetOwner(nullptr);
    EXPECT_EQ(oTyped.m_oMinRatio.m_oDefaultValue.GetTag(), oCEntityValueUnion::oEType::Float);

    oCEntityGpnHitPointScoreComputerSettings oScore;
    // The full score lies at 0 here and the zero score at 1, so two fields read back in the wrong
    // order would not go unnoticed.
    oScore.m_oFullScoreRatio.m_oDefaultValue.SetFloat(0.0f);
    oScore.m_oZeroScoreRatio.m_oDefaultValue.SetFloat(1.0f);
    const std::string sScore = SaveText(oScore);
    oCEntityGpnHitPointScoreComputerSettings oScoreBack;
    ASSERT_TRUE(LoadText(sScore, oScoreBack));
    EXPECT_EQ(SaveText(oScoreBack), sScore);
    EXPECT_EQ(oScoreBack.m_oZeroScoreRatio.m_oDefaultValue.AsFloat(), 1.0f);
}
