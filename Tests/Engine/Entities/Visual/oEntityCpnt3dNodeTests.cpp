/*
 * Checks node components by spawning small entities, activating their nodes, and reading back
 * parents, world matrices, visibility and what bound receivers heard. The first tests build
 * transform matrices directly, and save and load settings, including text edited to look like
 * older stored versions. The others share one course: settings are filled first, Spawn creates the
 * components from them, RequestActivate starts the node, and Frame or Push drives changes into it.
 * Bone cases pass their bone index and palette through static members of a derived component, so
 * those are set before Spawn and put back afterwards.
 */
#include "oVisualTestEntity.h"

#include "Common/Files/ObjectFileTestHelpers.h"
#include "Engine/Entities/Visual/oCEntityCpnt3dNode.h"
#include "Engine/Entities/oCEntityCpntConstantValue.h"
#include "Engine/Scene/oCSceneGraph.h"
#include "Engine/World/Scene/oIGameScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace oEntityTestKit;
using namespace oVisualTest;

namespace
{
constexpr float s_fHalfPi = 1.5707963f;

// A node component whose reference is a bone of a palette the test holds
// (no mesh kind needed to place a node on a bone).
class oCBoneNodeCpnt : public oCEntityCpnt3dNode
{
public:
    using oCEntityCpnt3dNode::oCEntityCpnt3dNode;
    // Shared by all instances because the component is created from its settings and the test has
    // no other way in. The index is copied when links resolve, so it has to be set before Spawn;
    // -1 stands for no bone and is what the tests leave behind.
    static inline std::int32_t s_iBone = -1;
    // Read through a pointer, so a matrix replaced after Spawn is seen without resolving the links
    // again.
    static inline oCTVector<oCMatrix4> s_vPalette;

protected:
    void _ResolveLinks() override
    {
        // The base runs first, so whatever it stores in m_oAttachRef, the bone and palette
        // assigned below are the ones that remain.
        oCEntityCpnt3dNode::_ResolveLinks();
        m_oAttachRef.m_iBone = s_iBone;
        m_oAttachRef.m_pPalette = &s_vPalette;
    }
};

// Exists so that an entity can be given an oCBoneNodeCpnt: CreateCpnt is the only behaviour that
// differs from the base. It adds no stored member, hence the empty RegisterMembers.
class oCBoneNodeCpntSettings : public oCEntityCpnt3dNodeSettings
{
    oMETA_CLASS_DECLARE(oCBoneNodeCpntSettings);

public:
    // Has to differ from the ids of the other registered classes, the base settings included.
    static constexpr std::uint32_t ClassId = 0x7E5E7184;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass*) {}
    oIEntityCpnt* CreateCpnt() const override { return new oCBoneNodeCpnt(this); }
};
} // namespace

oMETA_CLASS_DEFINE_CONCRETE(oCBoneNodeCpntSettings, oCBoneNodeCpntSettings::ClassId, oCEntityCpnt3dNodeSettings,
                            oEMetaRoute::Virtual)

namespace
{
// The node tests' entity: Add and Named default to the node kinds.
struct oSNodeEntity : oSVisualEntity
{
    // Hides the base template of the same name to supply the default type. The call must stay
    // qualified: a plain Add<T> would find this function again and recurse without end.
    template <class T = oCEntityCpnt3dNodeSettings> T* Add(const char* a_pName) { return oSVisualEntity::Add<T>(a_pName); }
    template <class T = oCEntityCpnt3dNode> T* Named(const char* a_pName) const
    {
        return oSVisualEntity::Named<T>(a_pName);
    }
};

// Builds a palette matrix that only moves: all but the translation stays as the default
// constructor leaves it.
oCMatrix4 Translation(float a_fX, float a_fY, float a_fZ)
{
    oCMatrix4 m4;
    m4.SetTranslation(oCVec3(a_fX, a_fY, a_fZ));
    return m4;
}
} // namespace

// Pins the layout of the nine values and of the result. Values 0 to 2 land in row 3 as the
// translation, value 3 is the angle about x in radians, and values 6 to 8 scale rows 0 to 2.
TEST(oCEntity3dTransformPicker, TheMatrixOfNineValues)
{
    struct oSCase
    {
        const char* m_pWhat;
        float m_afValues[9];
        bool m_bUniform;
        oCVec3 m_av3Rows[4];
    };
    // With a quarter turn about x, row 1 is (0, cos, sin) = (0, 0, 1) and row 2 is (0, -sin, cos)
    // = (0, -1, 0). A scale below 0.01 is raised to it, negative ones too: 0, -3, 0.5 gives 0.01,
    // 0.01, 0.5. In uniform mode only the x scale counts, so -1, 5, 7 gives 0.01 on all three
    // axes.
    const oSCase aCases[] = {
        {"defaults", {0, 0, 0, 0, 0, 0, 1, 1, 1}, true, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}}},
        {"angle x", {1, 2, 3, s_fHalfPi, 0, 0, 1, 1, 1}, true, {{1, 0, 0}, {0, 0, 1}, {0, -1, 0}, {1, 2, 3}}},
        {"uniform takes x", {0, 0, 0, 0, 0, 0, 2, 5, 7}, true, {{2, 0, 0}, {0, 2, 0}, {0, 0, 2}, {0, 0, 0}}},
        {"per axis", {0, 0, 0, 0, 0, 0, 2, 5, 7}, false, {{2, 0, 0}, {0, 5, 0}, {0, 0, 7}, {0, 0, 0}}},
        {"floor", {0, 0, 0, 0, 0, 0, 0, -3, 0.5f}, false, {{0.01f, 0, 0}, {0, 0.01f, 0}, {0, 0, 0.5f}, {0, 0, 0}}},
        {"uniform floor", {0, 0, 0, 0, 0, 0, -1, 5, 7}, true, {{0.01f, 0, 0}, {0, 0.01f, 0}, {0, 0, 0.01f}, {0, 0, 0}}},
    };
    for (const oSCase& c : aCases)
    {
        oCMatrix4 m4;
        oCEntity3dTransformPicker::BuildMatrix(c.m_afValues, c.m_bUniform, m4);
        for (int i = 0; i < 4; ++i)
            ExpectNear(m4.GetRow(i), c.m_av3Rows[i], std::string(c.m_pWhat) + " row " + std::to_string(i));
        // The row comparison does not cover the homogeneous corner, so it is checked on its own.
        EXPECT_EQ(m4.At(3, 3), 1.0f) << c.m_pWhat;
    }
}

TEST(oCEntity3dTransformPicker, EveryStoredVersionReads)
{
    // Values unlike the ones expected after an old version loads: a loader that skips or misplaces
    // a field shows up as a wrong 4, 3 or switch.
    oCEntity3dTransformPicker oOut;
    oOut.m_oPositionY.m_oDefaultValue.SetFloat(4.0f);
    oOut.m_oScaleZ.m_oDefaultValue.SetFloat(3.0f);
    oOut.m_bUniformScale = false;
    const std::string sText = oSaveText(&oOut);
    // The older texts below are made by replacing this version mark, so the test stops here if the
    // current version is another one.
    ASSERT_NE(sText.find("(1.3)"), std::string::npos) << sText;
    {
        oCEntity3dTransformPicker oIn;
        ASSERT_TRUE(oLoadTextBothForms(sText, &oIn)) << sText;
        // Saving what was loaded and comparing texts covers all stored fields at once, without
        // listing them.
        EXPECT_EQ(oSaveText(&oIn), sText);
        oCEntity3dTransformPicker oBinary;
        ASSERT_TRUE(oLoadBinary(oSaveBinary(&oOut), &oBinary));
        EXPECT_EQ(oSaveText(&oBinary), sText);
    }
    // The text at the top level: the six pickers, the switch, the three
    // scale pickers, the object's end.
    const std::string sSwitch = "}\n}\nb|(null)=0\n(null)=C1\n";
    // The match starts with two closing braces, "}\n}\n", which are 4 characters and belong to the
    // pickers before the switch. The switch line "b|(null)=0\n" after them is 11 characters long.
    // The offsets 4 and 11 below come from these lengths and must change with the text format.
    const std::size_t uSwitch = sText.find(sSwitch);
    ASSERT_NE(uSwitch, std::string::npos) << sText;
    const std::string sHead = sText.substr(0, uSwitch + 4);
    // Starts after the switch line and leaves out the last 2 characters, the object's own closing
    // "}\n", which each rebuilt text appends again.
    const std::string sScales = sText.substr(uSwitch + 4 + 11, sText.size() - (uSwitch + 4 + 11) - 2);
    // The scales begin with this same header, so the search starts at 1 to find the second
    // picker's header; the text before it is exactly one picker.
    const std::string sOnePicker = sScales.substr(0, sScales.find("(null)=C1\n", 1));
    // 1.2 has no switch; 1.1 no scales but four pickers read and dropped;
    // 1.0 neither.
    const std::string s12 = oReplaceFirst(sHead, "(1.3)", "(1.2)") + sScales + "}\n";
    const std::string s11 =
        oReplaceFirst(sHead, "(1.3)", "(1.1)") + sOnePicker + sOnePicker + sOnePicker + sOnePicker + "}\n";
    const std::string s10 = oReplaceFirst(sHead, "(1.3)", "(1.0)") + "}\n";
    oCEntity3dTransformPicker oIn12;
    // Set to false beforehand because a 1.2 text has no switch to read: the check shows that
    // loading leaves the member as it was.
    oIn12.m_bUniformScale = false;
    ASSERT_TRUE(oLoadTextBothForms(s12, &oIn12)) << s12;
    EXPECT_FALSE(oIn12.m_bUniformScale);
    EXPECT_EQ(oIn12.m_oScaleZ.m_oDefaultValue.AsFloat(), 3.0f);
    for (const std::string* ps : {&s11, &s10})
    {
        oCEntity3dTransformPicker oIn;
        ASSERT_TRUE(oLoadTextBothForms(*ps, &oIn)) << *ps;
        // The saved object had uniform scale off and a z scale of 3. Neither can come from these
        // two texts, so the switch reads true and the scale 1, while the y position of 4, stored
        // in the head, still arrives.
        EXPECT_TRUE(oIn.m_bUniformScale);
        EXPECT_EQ(oIn.m_oPositionY.m_oDefaultValue.AsFloat(), 4.0f) << *ps;
        EXPECT_EQ(oIn.m_oScaleZ.m_oDefaultValue.AsFloat(), 1.0f) << *ps;
    }
    // A 1.1 file cut inside its dropped pickers fails.
    oCEntity3dTransformPicker oCut;
    // One picker stands where version 1.1 reads four, so the reader meets the object's end too
    // early and has to report failure.
    EXPECT_FALSE(oLoadTextBothForms(oReplaceFirst(sHead, "(1.3)", "(1.1)") + sOnePicker + "}\n", &oCut));
}

TEST(oCEntityCpnt3dNodeSettings, EveryStoredVersionReadsAndAModeOutsideTheTwoFails)
{
    oCEntityCpnt3dNodeSettings oOut;
    oOut.m_eAttachMode = oSEntityCpnt3dNodeAttachMode::WorldAttach;
    oOut.m_oVisibilityPicker.m_oDefaultValue.SetBool(false);
    const std::string sText = oSaveText(&oOut);
    // The mode line followed by the header of the next member. Including that header ties the
    // match to this one integer line, so the replacements below cannot hit another integer that
    // also holds 1.
    const std::string sMode = "i|(null)=1\n(null)=C5\n";
    ASSERT_NE(sText.find(sMode), std::string::npos) << sText;
    oCEntityCpnt3dNodeSettings oText;
    ASSERT_TRUE(oLoadTextBothForms(sText, &oText));
    EXPECT_EQ(oText.m_eAttachMode, oSEntityCpnt3dNodeAttachMode::WorldAttach);
    EXPECT_FALSE(oText.m_oVisibilityPicker.m_oDefaultValue.AsBool());
    oCEntityCpnt3dNodeSettings oBinary;
    ASSERT_TRUE(oLoadBinary(oSaveBinary(&oOut), &oBinary));
    EXPECT_EQ(oSaveText(&oBinary), sText);
    // Version 0 stores no mode: Local attach.
    std::string s0 = oReplaceFirst(sText, "oCEntityCpnt3dNodeSettings[323552108](1.2)",
                                   "oCEntityCpnt3dNodeSettings[323552108](1.0)");
    s0 = oReplaceFirst(s0, sMode, "(null)=C5\n");
    oCEntityCpnt3dNodeSettings o0;
    // Starts from the other mode, so that LocalAttach afterwards proves the loader assigns it for
    // version 0 and does not just leave the member alone.
    o0.m_eAttachMode = oSEntityCpnt3dNodeAttachMode::WorldAttach;
    ASSERT_TRUE(oLoadTextBothForms(s0, &o0)) << s0;
    EXPECT_EQ(o0.m_eAttachMode, oSEntityCpnt3dNodeAttachMode::LocalAttach);
    EXPECT_FALSE(o0.m_oVisibilityPicker.m_oDefaultValue.AsBool());
    // Only 0 and 1 name a mode. 2 is the first value past the end and -1 the first below the
    // start; a load with either has to fail, not store an unknown mode.
    for (const char* pMode : {"0", "1", "2", "-1", "7"})
    {
        const std::string sRead = oReplaceFirst(sText, sMode, std::string("i|(null)=") + pMode + "\n(null)=C5\n");
        oCEntityCpnt3dNodeSettings oIn;
        const bool bKnown = std::string(pMode) == "0" || std::string(pMode) == "1";
        EXPECT_EQ(oLoadTextBothForms(sRead, &oIn), bKnown) << pMode;
    }
    EXPECT_EQ(oOut.GetSortPriority(), 1200);
    // The pickers and the locator are nested members, yet their owner has to be the settings
    // object itself, however deep they sit.
    EXPECT_EQ(oOut.m_oTransformPicker.m_oScaleY.m_pOwner, &oOut);
    EXPECT_EQ(oOut.m_oNodeCpntLocator.m_oCpnt.m_pOwner, &oOut);
}

// A local node hangs under its reference in the graph and moves along with it, so it needs no
// update of its own. A bone is only a matrix in a palette, and a world attached node hangs under
// the root, so both have to be placed again each frame.
TEST(oCEntityCpnt3dNode, AttachModesPlaceTheNodeAndSayWhetherItUpdatesEveryFrame)
{
    struct oSCase
    {
        const char* m_pWhat;
        oSEntityCpnt3dNodeAttachMode m_eMode;
        const char* m_pReference;
        std::int32_t m_iBone;
        bool m_bNeedsUpdate;
    };
    const oSCase aCases[] = {
        {"local to the entity", oSEntityCpnt3dNodeAttachMode::LocalAttach, "", -1, false},
        {"local to another node", oSEntityCpnt3dNodeAttachMode::LocalAttach, "Ref", -1, false},
        {"local to a bone", oSEntityCpnt3dNodeAttachMode::LocalAttach, "", 0, true},
        {"world", oSEntityCpnt3dNodeAttachMode::WorldAttach, "", -1, true},
        {"world, a bone named", oSEntityCpnt3dNodeAttachMode::WorldAttach, "Ref", 0, true},
    };
    for (const oSCase& c : aCases)
    {
        oSNodeEntity e;
        e.Add("Ref");
        auto* pSettings = e.Add<oCBoneNodeCpntSettings>("Node");
        pSettings->m_eAttachMode = c.m_eMode;
        pSettings->m_oNodeCpntLocator.m_oCpnt.m_sSelection = oCHashId(oSStringRef(c.m_pReference));
        // Both statics are written before Spawn, which resolves the links. The palette holds one
        // matrix, so bone 0 is its only valid index.
        oCBoneNodeCpnt::s_iBone = c.m_iBone;
        oCBoneNodeCpnt::s_vPalette.Clear();
        oCBoneNodeCpnt::s_vPalette.Add(oCMatrix4());
        e.Spawn();
        oCEntityCpnt3dNode* pNode = e.Named("Node");
        ASSERT_NE(pNode, nullptr) << c.m_pWhat;
        // World attach is tested first and wins: in the last case a reference is named and a bone
        // is set, yet the parent is the root. For local attach the parent is the named node, or
        // the entity's own node when none is named.
        oI3dGraphNode* pExpected = c.m_eMode == oSEntityCpnt3dNodeAttachMode::WorldAttach ? e.m_oEntities.GetRootNode()
                                   : *c.m_pReference                                    ? &e.Named("Ref")->GetNode()
                                                                                        : &e.m_pEntity->GetNode();
        // The world parent is the root in local mode too; only the graph parent depends on the
        // mode.
        EXPECT_EQ(pNode->GetWorldParent(), e.m_oEntities.GetRootNode()) << c.m_pWhat;
        EXPECT_EQ(pNode->GetNode().GetParent(), pExpected) << c.m_pWhat;
        EXPECT_FALSE(pNode->GetNode().IsEnabled()) << c.m_pWhat;
        EXPECT_EQ(pNode->NeedsTransformUpdate(), c.m_bNeedsUpdate) << c.m_pWhat;
        // The node is disabled and registered for nothing until this call. Activation enables it,
        // and puts it in the post phase only when it needs the update.
        pNode->RequestActivate();
        EXPECT_EQ(pNode->IsInPostUpdate(), c.m_bNeedsUpdate) << c.m_pWhat;
        EXPECT_EQ(pNode->IsInPhase(oIEntityCpnt::oEPhase::Post), c.m_bNeedsUpdate) << c.m_pWhat;
        EXPECT_TRUE(pNode->GetNode().IsEnabled()) << c.m_pWhat;
        pNode->RequestDeactivate();
        EXPECT_FALSE(pNode->IsInPhase(oIEntityCpnt::oEPhase::Post)) << c.m_pWhat;
        EXPECT_FALSE(pNode->GetNode().IsEnabled()) << c.m_pWhat;
    }
    // The static outlives this test, and a bone left set would reach the next oCBoneNodeCpnt that
    // resolves its links.
    oCBoneNodeCpnt::s_iBone = -1;
}

// The palette holds two matrices: 1 is the last valid index, 2 the first one past the end, and 5
// lies well past it.
TEST(oCEntityCpnt3dNode, ABoneMovesTheNodeEachFrameAndABonePastThePaletteReadsAsNone)
{
    for (std::int32_t iBone : {1, 2, 5})
    {
        oSNodeEntity e;
        auto* pSettings = e.Add<oCBoneNodeCpntSettings>("Node");
        pSettings->m_oTransformPicker.m_oPositionX.m_oDefaultValue.SetFloat(1.0f);
        oCBoneNodeCpnt::s_iBone = iBone;
        oCBoneNodeCpnt::s_vPalette.Clear();
        oCBoneNodeCpnt::s_vPalette.Add(Translation(0.0f, 0.0f, 0.0f));
        oCBoneNodeCpnt::s_vPalette.Add(Translation(0.0f, 5.0f, 0.0f));
        e.Spawn();
        oCEntityCpnt3dNode* pNode = e.Named("Node");
        pNode->RequestActivate();
        const bool bInPalette = iBone < 2;
        // Already placed by the activation, before any frame: the local x of 1 plus the bone's y
        // of 5 gives (1, 5, 0). For bones 2 and 5 only the local part is left, (1, 0, 0).
        ExpectNear(pNode->GetNode().GetTranslation(), oCVec3(1.0f, bInPalette ? 5.0f : 0.0f, 0.0f),
                   "bone " + std::to_string(iBone));
        // Replaces the matrix in place, as an animation would. The node holds only a pointer to
        // the palette, so the next frame reads 7 with no new activation.
        oCBoneNodeCpnt::s_vPalette[1] = Translation(0.0f, 7.0f, 0.0f);
        e.Frame(0.1f);
        ExpectNear(pNode->GetNode().GetTranslation(), oCVec3(1.0f, bInPalette ? 7.0f : 0.0f, 0.0f),
                   "bone " + std::to_string(iBone) + " after a frame");
        pNode->RequestDeactivate();
    }
    oCBoneNodeCpnt::s_iBone = -1;
    oCBoneNodeCpnt::s_vPalette.Clear();
}

TEST(oCEntityCpnt3dNode, WorldAttachFollowsTheEntityAndPublishesItsAxes)
{
    struct oSCase
    {
        const char* m_pWhat;
        oCQuaternion m_qOrientation;
        oCVec3 m_v3Forward;
        oCVec3 m_v3Horizontal;
    };
    // Sine and cosine of 45 degrees, the half angle that a quaternion for a 90 degree turn needs.
    const float fH = std::sqrt(0.5f);
    // The horizontal forward is the forward without its y part. Looking straight up or down leaves
    // nothing of it, (0, 1, 0) becoming (0, 0, 0), and the published value is then (0, 0, 1), not
    // a zero vector.
    const oSCase aCases[] = {
        {"identity", oCQuaternion(0.0f, 0.0f, 0.0f, 1.0f), oCVec3(0, 0, 1), oCVec3(0, 0, 1)},
        {"yaw 90", oCQuaternion(0.0f, fH, 0.0f, fH), oCVec3(1, 0, 0), oCVec3(1, 0, 0)},
        {"straight up", oCQuaternion(-fH, 0.0f, 0.0f, fH), oCVec3(0, 1, 0), oCVec3(0, 0, 1)},
        {"straight down", oCQuaternion(fH, 0.0f, 0.0f, fH), oCVec3(0, -1, 0), oCVec3(0, 0, 1)},
    };
    for (const oSCase& c : aCases)
    {
        oSNodeEntity e;
        e.Add("Node")->m_eAttachMode = oSEntityCpnt3dNodeAttachMode::WorldAttach;
        e.Spawn(oCVec3(1.0f, 2.0f, 3.0f));
        EXPECT_TRUE(e.m_pEntity->SetOrientation(c.m_qOrientation));
        oCEntityCpnt3dNode* pNode = e.Named("Node");
        oSVec3Log oPosition, oForward, oHorizontal;
        pNode->GetOutput(oCEntityCpnt3dNode::WorldPositionOutputId)->Add({&oPosition, &oSVec3Log::On});
        pNode->GetOutput(oCEntityCpnt3dNode::WorldForwardOutputId)->Add({&oForward, &oSVec3Log::On});
        pNode->GetOutput(oCEntityCpnt3dNode::HorizontalForwardOutputId)->Add({&oHorizontal, &oSVec3Log::On});
        // An id that matches no output gives null, so a caller has to check before binding.
        EXPECT_EQ(pNode->GetOutput(0x13324D48), nullptr);
        pNode->RequestActivate();
        // Activation publishes once by itself, with no frame run. The assert guards the indexing
        // below.
        ASSERT_EQ(oPosition.m_v.size(), 1u) << c.m_pWhat;
        ExpectNear(oPosition.m_v[0], oCVec3(1.0f, 2.0f, 3.0f), c.m_pWhat);
        ExpectNear(oForward.m_v[0], c.m_v3Forward, c.m_pWhat);
        ExpectNear(oHorizontal.m_v[0], c.m_v3Horizontal, c.m_pWhat);
        EXPECT_TRUE(e.m_pEntity->SetPosition(oCVec3(4.0f, 0.0f, 0.0f)));
        e.Frame(0.1f);
        // Exactly one more value for the one frame, with the entity's new position.
        ASSERT_EQ(oPosition.m_v.size(), 2u) << c.m_pWhat;
        ExpectNear(oPosition.m_v[1], oCVec3(4.0f, 0.0f, 0.0f), c.m_pWhat);
        ExpectNear(pNode->GetWorldMatrix().GetTranslation(), oCVec3(4.0f, 0.0f, 0.0f), c.m_pWhat);
        pNode->RequestDeactivate();
    }
}

namespace
{
struct oSTransformCount
{
    int m_iCalls = 0;
    oCEntityCpnt3dNode* m_pLast = nullptr;
    // A static function taking the receiver as a void pointer: a callback is the pair of both, and
    // removing it takes the same pair that was added.
    static void On(void* a_pThis, oCEntityCpnt3dNode& a_rCpnt)
    {
        auto& r = *static_cast<oSTransformCount*>(a_pThis);
        ++r.m_iCalls;
        r.m_pLast = &a_rCpnt;
    }
};
} // namespace

TEST(oCEntityCpnt3dNode, LocalAttachUpdatesOnActivationAndPickedChangesOnly)
{
    oSNodeEntity e;
    e.AddConstant("X", oCEntityValueUnion(2.0f));
    auto* pSettings = e.Add("Node");
    // The position follows the constant "X"; 0 is the picker's own default value.
    pSettings->m_oTransformPicker.m_oPositionX = NodePicker("X", oCEntityValueUnion(0.0f));
    e.Spawn();
    EXPECT_TRUE(e.m_pEntity->SetPosition(oCVec3(10.0f, 0.0f, 0.0f)));
    oCEntityCpnt3dNode* pNode = e.Named("Node");
    oSTransformCount oCount;
    pNode->AddTransformChangedCallback(&oCount, &oSTransformCount::On);
    oSVec3Log oPosition;
    pNode->GetOutput(oCEntityCpnt3dNode::WorldPositionOutputId)->Add({&oPosition, &oSVec3Log::On});
    pNode->RequestActivate();
    ASSERT_EQ(oCount.m_iCalls, 1);
    EXPECT_EQ(oCount.m_pLast, pNode);
    ASSERT_EQ(oPosition.m_v.size(), 1u);
    // The constant has not sent yet after spawning; it sent on activation
    // of the entity's components.
    const float fX = pNode->GetNode().GetTranslation().m_fX;
    // Compares against the local x read back from the node, so the check holds whichever value the
    // picker had at activation: the entity's 10 plus the local part.
    ExpectNear(oPosition.m_v[0], oCVec3(10.0f + fX, 0.0f, 0.0f), "first");
    // The reference moving moves the node through the graph, without calls.
    EXPECT_TRUE(e.m_pEntity->SetPosition(oCVec3(20.0f, 0.0f, 0.0f)));
    // A world attached node would publish in this frame. Here both counts stay at 1.
    e.Frame(0.1f);
    EXPECT_EQ(oCount.m_iCalls, 1);
    EXPECT_EQ(oPosition.m_v.size(), 1u);
    // Takes effect inside the call, without a frame: the entity at 20 plus the new 3 gives 23.
    e.Push("X", oCEntityValueUnion(3.0f));
    EXPECT_EQ(oCount.m_iCalls, 2);
    ASSERT_EQ(oPosition.m_v.size(), 2u);
    ExpectNear(oPosition.m_v[1], oCVec3(23.0f, 0.0f, 0.0f), "after the picked change");
    // Inactive: a picked change moves nothing and calls nobody.
    pNode->RequestDeactivate();
    e.Push("X", oCEntityValueUnion(4.0f));
    EXPECT_EQ(oCount.m_iCalls, 2);
    pNode->RemoveTransformChangedCallback(&oCount, &oSTransformCount::On);
    // The callback is gone, so the count stays 2, but activation applies the value pushed while
    // the node was inactive: the local x is now 4.
    pNode->RequestActivate();
    EXPECT_EQ(oCount.m_iCalls, 2);
    EXPECT_EQ(pNode->GetNode().GetTranslation().m_fX, 4.0f);
}

// Transform callbacks that remove themselves, remove another or add one
// while called: every callback still added when its turn comes is called,
// one added meanwhile is called from the next change on.
TEST(oCEntityCpnt3dNode, TransformCallbacksThatRemoveOrAddCallbacksWhileCalled)
{
    enum class oEAct
    {
        None,
        RemoveSelf,
        RemoveNext,
        AddNew,
    };
    struct oSCell
    {
        char m_cName;
        std::string* m_pCalls;
        oEAct m_eAct;
        oCEntityCpnt3dNode* m_pNode;
        oSCell* m_pOther;
        static void On(void* a_p, oCEntityCpnt3dNode&)
        {
            oSCell& r = *static_cast<oSCell*>(a_p);
            *r.m_pCalls += r.m_cName;
            // Copied and cleared before acting, so a cell acts on the first change only and on the
            // second just adds its letter.
            const oEAct eAct = r.m_eAct;
            r.m_eAct = oEAct::None;
            switch (eAct)
            {
            case oEAct::None: break;
            case oEAct::RemoveSelf: r.m_pNode->RemoveTransformChangedCallback(&r, &On); break;
            case oEAct::RemoveNext: r.m_pNode->RemoveTransformChangedCallback(r.m_pOther, &On); break;
            case oEAct::AddNew: r.m_pNode->AddTransformChangedCallback(r.m_pOther, &On); break;
            }
        }
    };
    struct oSCase
    {
        const char* m_pName;
        oEAct m_eAct; // A's, at the first change
        const char* m_pCalls; // two changes
    };
    // A removing itself must not make the walk skip B: the first change still gives ABC, the
    // second BC. B removed by A before its turn is missing from both changes, AC and AC. D, added
    // during the first change, is first heard in the second: ABC, then ABCD.
    const oSCase aCases[] = {
        {"nothing", oEAct::None, "ABCABC"},
        {"A removes itself", oEAct::RemoveSelf, "ABCBC"},
        {"A removes B", oEAct::RemoveNext, "ACAC"},
        {"A adds D", oEAct::AddNew, "ABCABCD"},
    };
    for (const oSCase& r : aCases)
    {
        oSNodeEntity e;
        e.Add("Node");
        e.Spawn();
        oCEntityCpnt3dNode* pNode = e.Named("Node");
        std::string sCalls;
        oSCell aCells[4];
        for (int i = 0; i < 4; ++i)
            aCells[i] = oSCell{char('A' + i), &sCalls, oEAct::None, pNode, nullptr};
        aCells[0].m_eAct = r.m_eAct;
        // The target of A's act: D, which is not added yet, when A adds a callback, otherwise B,
        // the next in line.
        aCells[0].m_pOther = r.m_eAct == oEAct::AddNew ? &aCells[3] : &aCells[1];
        for (int i = 0; i < 3; ++i)
            pNode->AddTransformChangedCallback(&aCells[i], &oSCell::On);
        // Called directly, on a node that was not activated: the callbacks are called once for
        // each of the two updates.
        EXPECT_TRUE(pNode->UpdateTransform());
        EXPECT_TRUE(pNode->UpdateTransform());
        EXPECT_EQ(sCalls, r.m_pCalls) << r.m_pName;
        // Goes over all four cells although some were removed already and D was mostly not added,
        // so removing an unknown pair has to be harmless.
        for (oSCell& rCell : aCells)
            pNode->RemoveTransformChangedCallback(&rCell, &oSCell::On);
    }
}

namespace oNodeActivationReceiversTest
{
// What the receiver of the world position does while the activation is still publishing. That
// output is published before the horizontal forward, so each act can still change who hears the
// latter.
enum class oENodeAct
{
    Nothing,
    UnbindSelf,
    BindOnHorizontal, // binds a new receiver on the horizontal forward output
    RebuildInPlace,   // rebuilds the horizontal receiver in its storage and binds it again
    DestroyEntity,
};

struct oSNodeCase;

struct oSNodeReceiver
{
    oSNodeCase* m_pCase = nullptr;
    int m_iHeard = 0;
    // Only counts, while First also triggers the act. First is defined further down because it
    // calls Act, which needs the complete oSNodeCase.
    static void Heard(void* a_p, const oCEntityValueUnion&) { ++static_cast<oSNodeReceiver*>(a_p)->m_iHeard; }
    static void First(void* a_p, const oCEntityValueUnion&);
};

struct oSNodeCase
{
    oSNodeEntity* m_pEntity = nullptr;
    oCEntityCpnt3dNode* m_pNode = nullptr;
    oENodeAct m_eAct = oENodeAct::Nothing;
    bool m_bActed = false;
    oSNodeReceiver m_oFirst, m_oHorizontal, m_oAdded;
    oCEntityCpntOutput& Output(std::uint32_t a_uId) { return *m_pNode->GetOutput(a_uId); }
    void Act()
    {
        oCEntityCpntOutput& rHorizontal = Output(oCEntityCpnt3dNode::HorizontalForwardOutputId);
        switch (m_eAct)
        {
        case oENodeAct::Nothing: break;
        case oENodeAct::UnbindSelf:
            Output(oCEntityCpnt3dNode::WorldPositionOutputId).Remove({&m_oFirst, &oSNodeReceiver::First});
            break;
        case oENodeAct::BindOnHorizontal: rHorizontal.Add({&m_oAdded, &oSNodeReceiver::Heard}); break;
        case oENodeAct::RebuildInPlace:
            // The order matters: unbind, destroy, build in the same storage, bind. The new
            // receiver has the address of the old one, so the pair looks the same, but its count
            // starts again at 0.
            rHorizontal.Remove({&m_oHorizontal, &oSNodeReceiver::Heard});
            m_oHorizontal.~oSNodeReceiver();
            new (&m_oHorizontal) oSNodeReceiver{this};
            rHorizontal.Add({&m_oHorizontal, &oSNodeReceiver::Heard});
            break;
        case oENodeAct::DestroyEntity:
            // This runs inside the component's own activation, which still has to return through
            // the destroyed object. The node pointer is cleared because it would otherwise dangle.
            m_pEntity->m_pEntity->Despawn();
            m_pEntity->m_pEntity.reset();
            m_pNode = nullptr;
            break;
        }
    }
};

void oSNodeReceiver::First(void* a_p, const oCEntityValueUnion&)
{
    oSNodeReceiver& r = *static_cast<oSNodeReceiver*>(a_p);
    ++r.m_iHeard;
    // The flag is set before Act runs, so a second value, such as the one from the later frame,
    // only raises the count.
    if (!std::exchange(r.m_pCase->m_bActed, true))
        r.m_pCase->Act();
}
} // namespace oNodeActivationReceiversTest

// The activation publishes the node's axes, then shows the node and
// registers its update: a receiver of the first axis may change the
// receivers or destroy the component.
TEST(oCEntityCpnt3dNode, ActivationReceiversChangingTheReceiversOrDestroyingTheNode)
{
    using oNodeActivationReceiversTest::oENodeAct;
    using oNodeActivationReceiversTest::oSNodeCase;
    using oNodeActivationReceiversTest::oSNodeReceiver;
    struct oSRow
    {
        const char* m_pName;
        oENodeAct m_eAct;
        int m_iHorizontal; // what the horizontal receiver heard
        int m_iAdded;
    };
    // The receiver bound during the act already hears this activation, as the horizontal forward
    // is published after the position. The rebuilt one also shows 1, counted after its rebuild.
    // Once the entity is destroyed nothing more is published, so the horizontal receiver stays at
    // 0.
    const oSRow aRows[] = {
        {"nothing", oENodeAct::Nothing, 1, 0},
        {"unbinds itself", oENodeAct::UnbindSelf, 1, 0},
        {"binds on the horizontal forward", oENodeAct::BindOnHorizontal, 1, 1},
        {"rebuilds the horizontal receiver in place", oENodeAct::RebuildInPlace, 1, 0},
        {"destroys the entity", oENodeAct::DestroyEntity, 0, 0},
    };
    for (const oSRow& r : aRows)
    {
        SCOPED_TRACE(r.m_pName);
        oSNodeCase oCase; // outlives the entity
        oSNodeEntity e;
        e.Add("Node")->m_eAttachMode = oSEntityCpnt3dNodeAttachMode::WorldAttach;
        e.Spawn();
        oCase.m_pEntity = &e;
        oCase.m_pNode = e.Named("Node");
        oCase.m_eAct = r.m_eAct;
        oCase.m_oFirst.m_pCase = oCase.m_oHorizontal.m_pCase = oCase.m_oAdded.m_pCase = &oCase;
        oCase.Output(oCEntityCpnt3dNode::WorldPositionOutputId).Add({&oCase.m_oFirst, &oSNodeReceiver::First});
        oCase.Output(oCEntityCpnt3dNode::HorizontalForwardOutputId).Add({&oCase.m_oHorizontal, &oSNodeReceiver::Heard});
        oCase.m_pNode->RequestActivate();
        EXPECT_TRUE(oCase.m_bActed);
        EXPECT_EQ(oCase.m_oFirst.m_iHeard, 1);
        EXPECT_EQ(oCase.m_oHorizontal.m_iHeard, r.m_iHorizontal);
        EXPECT_EQ(oCase.m_oAdded.m_iHeard, r.m_iAdded);
        if (r.m_eAct == oENodeAct::DestroyEntity)
        {
            EXPECT_EQ(e.m_pEntity, nullptr);
            // The component is gone, so nothing below may touch the node pointer.
            continue;
        }
        EXPECT_TRUE(oCase.m_pNode->IsActive());
        // World attach: the node follows the entity each frame, the
        // receivers still bound hear it.
        e.Frame(0.1f);
        // The first receiver hears the activation and the frame, 2 in all, unless it unbound
        // itself during the activation and stays at 1.
        EXPECT_EQ(oCase.m_oFirst.m_iHeard, r.m_eAct == oENodeAct::UnbindSelf ? 1 : 2);
        EXPECT_EQ(oCase.m_oHorizontal.m_iHeard, r.m_iHorizontal + 1);
        oCase.m_pNode->RequestDeactivate();
    }
}

TEST(oCEntityCpnt3dNode, TheNodeShowsWhileTheEntityIsEnabledAndTheValueIsTrue)
{
    struct oSCase
    {
        bool m_bVisible;
    };
    for (const oSCase c : {oSCase{true}, oSCase{false}})
    {
        oSNodeEntity e;
        e.AddConstant("Show", oCEntityValueUnion(c.m_bVisible));
        auto* pSettings = e.Add("Node");
        pSettings->m_oVisibilityPicker = NodePicker("Show", oCEntityValueUnion(true));
        // The component becomes active with the spawn, so no RequestActivate is needed here.
        pSettings->m_bActivatedOnStart = true;
        e.Spawn();
        oCEntityCpnt3dNode* pNode = e.Named("Node");
        ASSERT_TRUE(pNode->IsActive());
        // The constant sends once active: the value follows.
        e.Push("Show", oCEntityValueUnion(c.m_bVisible));
        EXPECT_EQ(pNode->GetNode().IsEnabled(), c.m_bVisible) << c.m_bVisible;
        // Detaching hides the node even where the picked value is true: both conditions have to
        // hold. Attaching again makes the component active, after which the value decides once
        // more.
        e.m_pEntity->DetachFromScene();
        EXPECT_FALSE(pNode->GetNode().IsEnabled()) << c.m_bVisible;
        e.m_pEntity->AttachToScene();
        ASSERT_TRUE(pNode->IsActive());
        e.Push("Show", oCEntityValueUnion(c.m_bVisible));
        EXPECT_EQ(pNode->GetNode().IsEnabled(), c.m_bVisible) << c.m_bVisible;
        // The opposite value flips the node within the call, with the entity still attached, so
        // each case covers both directions.
        e.Push("Show", oCEntityValueUnion(!c.m_bVisible));
        EXPECT_EQ(pNode->GetNode().IsEnabled(), !c.m_bVisible) << c.m_bVisible;
    }
}

// A connection left behind by a deactivation would show as a count of 2 in the next round.
TEST(oCEntityCpnt3dNode, RepeatedActivationRegistersOnce)
{
    oSNodeEntity e;
    e.Add("Node")->m_eAttachMode = oSEntityCpnt3dNodeAttachMode::WorldAttach;
    e.Spawn();
    oCEntityCpnt3dNode* pNode = e.Named("Node");
    for (int i = 0; i < 3; ++i)
    {
        pNode->RequestActivate();
        EXPECT_EQ(e.m_pEntity->m_oEnabledSignal.Count(), 1u) << i;
        EXPECT_EQ(e.m_pEntity->m_oDisabledSignal.Count(), 1u) << i;
        EXPECT_TRUE(pNode->IsInPhase(oIEntityCpnt::oEPhase::Post)) << i;
        pNode->RequestDeactivate();
        EXPECT_EQ(e.m_pEntity->m_oEnabledSignal.Count(), 0u) << i;
        EXPECT_FALSE(pNode->IsInPostUpdate()) << i;
    }
    pNode->RequestActivate();
    // Done while the node is still active: undoing the links has to take it out of the graph and
    // drop its connection to the entity, although no deactivation was requested.
    e.m_pEntity->UnresolveAllLinks();
    EXPECT_EQ(pNode->GetNode().GetParent(), nullptr);
    EXPECT_EQ(e.m_pEntity->m_oEnabledSignal.Count(), 0u);
}

TEST(oCEntityCpnt3dNode, AnEntityDestroyedWithItsNodesStillLinkedFreesEachNodeOnce)
{
    // The reference first, then the follower, and the other way round:
    // whichever node goes first, the other is not freed with it.
    for (bool bReferenceFirst : {true, false})
    {
        oSNodeEntity e;
        if (bReferenceFirst)
            e.Add("Ref");
        auto* pSettings = e.Add("Node");
        // A reference is stored as a hashed name and looked up when the links resolve, so it can
        // be set here before "Ref" has been added.
        pSettings->m_oNodeCpntLocator.m_oCpnt.m_sSelection = oCHashId(oSStringRef("Ref"));
        if (!bReferenceFirst)
            e.Add("Ref");
        e.Spawn();
        ASSERT_EQ(e.Named("Node")->GetNode().GetParent(), &e.Named("Ref")->GetNode()) << bReferenceFirst;
        e.Named("Node")->RequestActivate();
        // Destroys the entity with the node active and still parented to the other one. No check
        // follows: a node freed twice would show as a crash or in a memory checker.
        e.m_pEntity.reset();
    }
}

TEST(oCEntityCpnt3dNode, WorldAttachPlacesByTheLocatorsPickedValuesAndReference)
{
    oSNodeEntity e;
    e.AddConstant("Target", oCEntityValueUnion(1.0f, 2.0f, 3.0f));
    e.AddConstant("Lift", oCEntityValueUnion(0.5f));
    auto* pRef = e.Add("Ref");
    pRef->m_oTransformPicker.AddPosition(0.0f, 0.0f, 4.0f);
    auto* pSettings = e.Add("Node");
    pSettings->m_eAttachMode = oSEntityCpnt3dNodeAttachMode::WorldAttach;
    oCEntity3dLocatorSettings& rLocator = pSettings->m_oLocator;
    // The reference is the other node component; the local transform is
    // lifted by a picked value.
    rLocator.m_oPositionRef.m_oCpnt.m_sSelection = oCHashId(oSStringRef("Ref"));
    rLocator.m_oLocalTransform.m_oPositionY = NodePicker("Lift", oCEntityValueUnion(0.0f));
    e.Spawn(oCVec3(10.0f, 0.0f, 0.0f));
    e.Named("Ref")->RequestActivate();
    oCEntityCpnt3dNode* pNode = e.Named("Node");
    pNode->RequestActivate();
    e.Frame(0.1f);
    // The entity's x of 10 and the reference's z of 4 come through the reference node, and the
    // picked lift of 0.5 is added on y. A new lift changes y alone.
    ExpectNear(pNode->GetWorldMatrix().GetTranslation(), oCVec3(10.0f, 0.5f, 4.0f), "reference and lift");
    e.Push("Lift", oCEntityValueUnion(1.5f));
    e.Frame(0.1f);
    ExpectNear(pNode->GetWorldMatrix().GetTranslation(), oCVec3(10.0f, 1.5f, 4.0f), "a new lift");
    pNode->RequestDeactivate();
    e.Named("Ref")->RequestDeactivate();

    // A world position picked from a constant replaces the translation, and
    // follows what the constant sends.
    oSNodeEntity f;
    f.AddConstant("Target", oCEntityValueUnion(1.0f, 2.0f, 3.0f));
    auto* pWorld = f.Add("Node");
    pWorld->m_eAttachMode = oSEntityCpnt3dNodeAttachMode::WorldAttach;
    // The picked value is the world position itself, not an offset: the entity stands at x 10, and
    // the result is (5, 6, 7), not (15, 6, 7).
    pWorld->m_oLocator.m_ePositionMode = oSEntityLocatorPositionOverride::WorldPositionValue;
    pWorld->m_oLocator.m_oPositionValue = NodePicker("Target", oCEntityValueUnion(0.0f, 0.0f, 0.0f));
    f.Spawn(oCVec3(10.0f, 0.0f, 0.0f));
    oCEntityCpnt3dNode* pWorldNode = f.Named("Node");
    pWorldNode->RequestActivate();
    f.Push("Target", oCEntityValueUnion(5.0f, 6.0f, 7.0f));
    f.Frame(0.1f);
    ExpectNear(pWorldNode->GetWorldMatrix().GetTranslation(), oCVec3(5.0f, 6.0f, 7.0f), "picked world position");
    pWorldNode->RequestDeactivate();
}
