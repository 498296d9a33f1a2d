/*
 * Checks the scene lights: default values, limits applied when fields are set through reflection,
 * membership in the graph's light lists, derived shapes, and storage. Storage is tried against a
 * tape that is written, rewound and read, and through whole object files with a holder class that
 * embeds one omni light. Both ways go through a subject made from the light's address and meta
 * class, whose text access writes or reads depending on the serializer.
 */
#include "Engine/Scene/oC3dLights.h"
#include "Engine/Scene/oCSceneGraph.h"

#include "Common/Files/oISerializable.h"
#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/oCTapeSerializer.h"
#include "Common/Reflection/oCSubject.h"
#include "Common/Reflection/oCMetaFieldsTextSerializationAccess.h"
#include "Common/Reflection/oCVariant.h"
#include "Common/Reflection/oIMetaAttribute.h"
#include "Common/Reflection/oIMetaClass.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

// An object that stores an omni light field by field, as light objects do
// (a named namespace: the meta-class glue of a class in an anonymous one is
// unused).
namespace oC3dLightsTestObjects
{
class oCTestLightHolder : public oISerializable
{
    oMETA_CLASS_DECLARE(oCTestLightHolder);

public:
    oMETA_CLASS_VIRTUALS()
    bool Serialize(oISerializer& a_rSerializer) override
    {
        // The subject points at the member itself, so loading writes straight into m_oLight; a
        // missing access makes Serialize answer false.
        oCSubject oSubject(oCVariant(&m_oLight, oC3dOmniLight::GetStaticMetaClass()), nullptr, 0);
        oITextSerializationAccess* pAccess = oGetSubjectAccess<oITextSerializationAccess>(oSubject);
        return pAccess && pAccess->Process(a_rSerializer, oSubject, "Light");
    }
    oC3dOmniLight m_oLight;
};
} // namespace oC3dLightsTestObjects
using oC3dLightsTestObjects::oCTestLightHolder;
oMETA_CLASS_DEFINE_CONCRETE(oCTestLightHolder, 0x7E570C3D, oISerializable, oEMetaRoute::Virtual)

TEST(oC3dLights, ANewOmniLightHoldsItsDefaults)
{
    oC3dOmniLight oLight;
    EXPECT_EQ(oLight.m_iKind, oC3dLightBase::KindOmni);
    EXPECT_EQ(oLight.m_fDistMax, 20.0f);
    EXPECT_EQ(oLight.m_fDistMin, 0.0f);
    EXPECT_EQ(oLight.m_fFalloff, 2.0f);
    EXPECT_EQ(oLight.m_cColor, oCColor(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_EQ(oLight.m_fAmbientIntensity, 0.0f);
    EXPECT_EQ(oLight.m_fDiffuseIntensity, 1.0f);
    EXPECT_EQ(oLight.m_uPipelineMask, 3u);
    EXPECT_EQ(oLight.GetClassHash(), 5804u);
    // 0.98174775 radians are 56.25 degrees, measured from the axis to the edge of the cone.
    EXPECT_EQ(oC3dSpotLight().m_fHalfAngle, 0.98174775f);
    EXPECT_EQ(oC3dAmbientLight().m_iKind, oC3dLightBase::KindAmbient);
    EXPECT_EQ(oC3dDirectionalLight().m_iKind, oC3dLightBase::KindDirectional);
}

TEST(oC3dLights, TheFalloffControlWritesTheMaximumDistanceWithItsOwnMinimum)
{
    oIMetaClass* pClass = oC3dOmniLight::GetStaticMetaClass();
    ASSERT_NE(pClass, nullptr);
    oIMetaAttribute* pFalloff = pClass->FindAttributeById(315147448, true);
    ASSERT_NE(pFalloff, nullptr);
    oC3dOmniLight oLight;
    float fIn = 0.05f;
    oCVariant oValue;
    // oValue refers to fIn instead of copying it, so the later change of fIn reaches the second
    // call without another SetRefTo.
    oValue.SetRefTo(fIn);
    pFalloff->SetValueConstrained(&oLight, oValue, -1, 0);
    // The falloff control raises 0.05 to its minimum of 0.1 and stores it in m_fDistMax; the
    // attribute of the distance itself has the minimum 0, so -3 becomes 0 further down.
    EXPECT_FLOAT_EQ(oLight.m_fDistMax, 0.1f);
    EXPECT_EQ(oLight.m_fFalloff, 2.0f) << "the falloff field itself is not reflected";
    oIMetaAttribute* pMax = pClass->FindAttributeById(2577171, true);
    ASSERT_NE(pMax, nullptr);
    fIn = -3.0f;
    pMax->SetValueConstrained(&oLight, oValue, -1, 0);
    EXPECT_EQ(oLight.m_fDistMax, 0.0f);
    EXPECT_NE(pClass->FindMemberById(2577589, true), nullptr) << "the position property";
    EXPECT_NE(pClass->FindAttributeById(2577169, true), nullptr) << "the base's diffuse intensity";
}

TEST(oC3dLights, LightsSitInTheirKindsListWhileInAGraph)
{
    oCSceneGraph oGraph;
    auto* pFirst = new oC3dSpotLight();
    auto* pSecond = new oC3dSpotLight();
    auto* pOmni = new oC3dOmniLight();
    auto* pParent = new oCBasic3dGraphNode();
    // The omni light gets its parent before the parent joins the graph, so entering must walk the
    // subtree to list it.
    ASSERT_TRUE(pParent->AddChild(pOmni));
    ASSERT_TRUE(oGraph.AddNode(pFirst));
    ASSERT_TRUE(oGraph.AddNode(pSecond));
    ASSERT_TRUE(oGraph.AddNode(pParent)); // a light deeper in an entering subtree
    oSSceneVisibilityLists& rLists = oGraph.GetLists();
    ASSERT_EQ(rLists.m_lSpotLights.GetCount(), 2u);
    EXPECT_EQ(rLists.m_lSpotLights.GetFirst(), pSecond) << "newest first";
    EXPECT_EQ(rLists.m_lOmniLights.GetFirst(), pOmni);
    ASSERT_TRUE(oGraph.RemoveNode(pFirst));
    EXPECT_EQ(rLists.m_lSpotLights.GetCount(), 1u);
    EXPECT_FALSE(pFirst->IsInLightList());
    // RemoveNode takes the light out of the graph without deleting it, so it is deleted here.
    delete pFirst;
    delete pParent; // deletes the omni light with it
    EXPECT_EQ(rLists.m_lOmniLights.GetCount(), 0u);
    delete pSecond; // a light deleted while in the graph leaves its list
    EXPECT_EQ(rLists.m_lSpotLights.GetCount(), 0u);
    oGraph.Run(oSTime());
}

TEST(oC3dLights, ShapesAndFilters)
{
    oC3dSpotLight oSpot;
    oSpot.m_fRange = 10.0f;
    oSpot.m_fHalfAngle = 0.5f;
    const float fCos = std::cos(0.5f);
    // Radius of the sphere through the tip and the rim of a cone of height 10: 10 / (2 * 0.7702)
    // is about 6.49.
    EXPECT_NEAR(oSpot.GetBoundingSphere(), 10.0f / (2.0f * fCos * fCos), 1e-4f);

    oC3dDirectionalLight oSun;
    oSun.m_fShadowWidth = 40.0f;
    oSun.m_fShadowHeight = 20.0f;
    // Width and height are halved around the axis: 40 gives -20 and 20 gives -10. Depth starts at
    // 1 and ends at 100 until the override is enabled.
    EXPECT_EQ(oSun.GetShadowBox().m_v3Min, oCVec3(-20.0f, -10.0f, 1.0f));
    EXPECT_EQ(oSun.GetShadowBox().m_v3Max.m_fZ, 100.0f);
    oSun.m_bFarOverrideEnabled = true;
    oSun.m_fFarOverride = 7.0f;
    EXPECT_EQ(oSun.GetShadowBox().m_v3Max.m_fZ, 7.0f);

    oC3dOmniLight oOmni;
    // An empty filter lets the layer through; a set one needs the same text, so a longer name or
    // another case fails.
    EXPECT_TRUE(oOmni.MatchesLayerFilter(oCString("scene")));
    oOmni.m_sLayerFilter = oCString("scene");
    EXPECT_TRUE(oOmni.MatchesLayerFilter(oCString("scene")));
    EXPECT_FALSE(oOmni.MatchesLayerFilter(oCString("scenes")));
    EXPECT_FALSE(oOmni.MatchesLayerFilter(oCString("Scene")));
}

TEST(oC3dLights, AnOmniLightIsStoredFieldByField)
{
    oC3dOmniLight oLight;
    oLight.SetTranslation(oCVec3(1.0f, 2.0f, 3.0f));
    oLight.m_fDistMin = 0.5f;
    oLight.m_fDistMax = 12.0f;
    oLight.m_fDiffuseIntensity = 0.25f;
    oLight.m_cColor = oCColor(1.0f, 0.5f, 0.25f, 1.0f);
    oCTapeSerializer oTape;
    // One flag decides the direction: the same Process call first records the light, then, after
    // the flag is cleared and the position set to 0, plays it back into another.
    oTape.m_bWriting = true;
    const auto Process = [](oISerializer& a_rSerializer, oC3dOmniLight& a_rLight)
    {
        oCSubject oSubject(oCVariant(&a_rLight, oC3dOmniLight::GetStaticMetaClass()), nullptr, 0);
        oITextSerializationAccess* pAccess = oGetSubjectAccess<oITextSerializationAccess>(oSubject);
        return pAccess && pAccess->Process(a_rSerializer, oSubject, "Light");
    };
    ASSERT_TRUE(Process(oTape, oLight));
    oTape.m_bWriting = false;
    oTape.m_uPosition = 0;
    oC3dOmniLight oLoaded;
    // The stored red and alpha equal the defaults, so a cleared colour is needed to show that they
    // were read.
    oLoaded.m_cColor = oCColor(0.0f, 0.0f, 0.0f, 0.0f);
    ASSERT_TRUE(Process(oTape, oLoaded));
    // The position is written through its getter (a field of its own).
    bool bPositionWritten = false;
    for (const oCTapeSerializer::oSItem& rItem : oTape.m_vTape)
        bPositionWritten |= rItem.m_sKey == "Field id" && rItem.m_dValue == 2577589.0;
    EXPECT_TRUE(bPositionWritten);
    EXPECT_EQ(oLoaded.GetTranslation(), oCVec3(1.0f, 2.0f, 3.0f));
    EXPECT_TRUE(oLoaded.IsDirty());
    EXPECT_EQ(oLoaded.m_fDistMin, 0.5f);
    EXPECT_EQ(oLoaded.m_fDistMax, 12.0f);
    EXPECT_EQ(oLoaded.m_fDiffuseIntensity, 0.25f);
    EXPECT_EQ(oLoaded.m_cColor, oCColor(1.0f, 0.5f, 0.25f, 1.0f));
}

// A level saved and loaded again puts its omni lights back where they were,
// in either object-file form. Files written while a vector's field list was
// empty still load: such a light keeps the position it had.
TEST(oC3dLights, ASavedAndReloadedOmniLightKeepsItsPosition)
{
    oCTestLightHolder oSource;
    oSource.m_oLight.SetTranslation(oCVec3(-4.5f, 2.25f, 100.0f));
    oSource.m_oLight.m_fDistMax = 7.0f;
    for (const bool bBinary : {false, true})
    {
        SCOPED_TRACE(bBinary ? "binary" : "text");
        oCTestLightHolder oRead;
        if (bBinary)
        {
            oCTVector<uint8_t> vBytes;
            ASSERT_TRUE(SaveToBinaryBuffer(&oSource, vBytes));
            ASSERT_TRUE(LoadFromBinaryBuffer(vBytes, &oRead));
        }
        else
        {
            oCString sText;
            ASSERT_TRUE(SaveToText(&oSource, sText));
            ASSERT_TRUE(LoadFromText(sText, &oRead));
        }
        EXPECT_EQ(oRead.m_oLight.GetTranslation(), oCVec3(-4.5f, 2.25f, 100.0f));
        EXPECT_EQ(oRead.m_oLight.m_fDistMax, 7.0f);

        oCSceneGraph oGraph;
        ASSERT_TRUE(oGraph.AddNode(&oRead.m_oLight));
        // The run brings the world transform up to date with the loaded position before the two
        // are compared.
        oGraph.Run(oSTime());
        EXPECT_EQ(oRead.m_oLight.GetWorldTransform().GetTranslation(), oCVec3(-4.5f, 2.25f, 100.0f));
        // The light is a member of oRead and not a heap object, so it has to leave the graph
        // before the graph is destroyed.
        ASSERT_TRUE(oRead.m_oLight.RemoveFromParent());
    }

    // The stored form of older files: the position's field list is empty.
    oCString sText;
    ASSERT_TRUE(SaveToText(&oSource, sText));
    std::string sOld(sText.GetText());
    const std::string sPosition = "u|Field id=2577589\n";
    const size_t uAt = sOld.find(sPosition);
    ASSERT_NE(uAt, std::string::npos);
    // Searching from uAt finds the count belonging to the position, whose three fields are its
    // coordinates, and not an earlier count of 3.
    const size_t uCount = sOld.find("u|Fields count=3\n", uAt);
    const size_t uNext = sOld.find("u|Field id=2577170\n", uAt);
    ASSERT_NE(uCount, std::string::npos);
    ASSERT_NE(uNext, std::string::npos);
    // Keeps everything up to the count, writes a count of 0 and goes on at the next field, which
    // drops the three coordinates with their values.
    sOld = sOld.substr(0, uCount) + "u|Fields count=0\n" + sOld.substr(uNext);
    oCTestLightHolder oOld;
    // A position unlike both the stored one and the origin shows that loading leaves it alone.
    oOld.m_oLight.SetTranslation(oCVec3(9.0f, 9.0f, 9.0f));
    ASSERT_TRUE(LoadFromText(oCString(oSStringRef(sOld.c_str())), &oOld));
    EXPECT_EQ(oOld.m_oLight.GetTranslation(), oCVec3(9.0f, 9.0f, 9.0f));
    // The maximum distance still loads, so the emptied list does not upset the other fields.
    EXPECT_EQ(oOld.m_oLight.m_fDistMax, 7.0f);
}
