// The look records (older files, blends, resets) and the holders and value
// records they reach the shaders through.
#include "../../../Engine/Render/Pipeline/RenderSettingsTestSupport.h"

#include "Engine/Render/Resources/Shaders/oCShaderParamSet.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"
#include "Engine/Resources/oILibrary.h"
#include "Game/World/Render/oQ1LookSettings.h"
#include "Game/World/Render/oQ1ShaderParamHolders.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using oRenderSettingsTest::oCVersionedTape;

namespace oQ1LookSettingsTest
{
// A new dynamic texture, held.
oCTResourcePtr<oCTexture> NewTexture()
{
    // The library hands the texture back through the base resource type, so it is cast down and
    // taken by a second holder before the first one goes out of scope. Only the returned holder is
    // left, which the reference count check in the ambient test relies on.
    oCTResourcePtr<oIResource> pHolder;
    oCTexture::GetLibrary().CreateDynamic(pHolder);
    oCTResourcePtr<oCTexture> pTexture;
    pTexture.Assign(static_cast<oCTexture*>(pHolder.Get()));
    return pTexture;
}

// Restores the directional class's remembered values after a test.
class oCLitValuesGuard
{
public:
    // LastLitValues returns a reference to state shared by all directional records, so the whole
    // struct is copied here and assigned back in the destructor. That way the state is also
    // restored when a failing ASSERT leaves the test early.
    oCLitValuesGuard() : m_oSaved(oCQ1DirectionalSettings::LastLitValues()) {}
    ~oCLitValuesGuard() { oCQ1DirectionalSettings::LastLitValues() = m_oSaved; }

private:
    oCQ1DirectionalSettings::oSLitValues m_oSaved;
};

// Writes the record, drops the tape items [a_uFrom, a_uFrom + a_uCount) as
// a file of the older minor lacks them, and reads it back into a_rRead
// with that minor stored for the class.
template<class TRecord>
bool ReadAsMinor(TRecord& a_rWritten, TRecord& a_rRead, std::uint16_t a_uMinor, std::size_t a_uFrom,
                 std::size_t a_uCount)
{
    oCTapeSerializer oWriter;
    if (!a_rWritten.Serialize(oWriter))
        return false;
    oCVersionedTape oTape;
    // The current versions are stored first and then one class's minor is overridden; in the other
    // order the override would be lost.
    oTape.StoreCurrentVersions(TRecord::GetStaticMetaClass());
    oTape.SetStoredVersion(TRecord::ClassId, 1, a_uMinor);
    oTape.m_vTape = oWriter.m_vTape;
    // A count of 0 erases nothing, so the full record is read back under the given minor.
    oTape.m_vTape.erase(oTape.m_vTape.begin() + std::ptrdiff_t(a_uFrom),
                        oTape.m_vTape.begin() + std::ptrdiff_t(a_uFrom + a_uCount));
    oTape.StartReading();
    // A successful read is not enough: the position must also stand at the tape's end. A reader
    // that wrongly skips a value present in that minor would leave items over and fail here.
    return a_rRead.Serialize(oTape) && oTape.m_uPosition == oTape.m_vTape.size();
}
} // namespace oQ1LookSettingsTest

using namespace oQ1LookSettingsTest;

TEST(oQ1LookSettingsTest, OlderFilesFillWhatTheirMinorLacks)
{
    // The base's two flags come first on the tape.
    oCQ1AmbientSettings oAmbient;
    // The two intensities differ, so a forward intensity filled from the plain one (0.25) can be
    // told from one read off the tape (0.75).
    oAmbient.m_fIntensity = 0.25f;
    oAmbient.m_fForwardIntensity = 0.75f;
    oCQ1AmbientSettings oAmbientRead;
    // 2 flags, 2 references (category and path each, as their form gives).
    oCTapeSerializer oProbe;
    // The probe is written only to learn the tape's length. The forward intensity is the last
    // item, so for minor 0 the cut starts at size - 1 and takes one item.
    ASSERT_TRUE(oAmbient.Serialize(oProbe));
    ASSERT_TRUE(ReadAsMinor(oAmbient, oAmbientRead, 0, oProbe.m_vTape.size() - 1, 1));
    EXPECT_FLOAT_EQ(oAmbientRead.m_fForwardIntensity, 0.25f) << "set to Intensity";
    oCQ1AmbientSettings oAmbientNow;
    ASSERT_TRUE(ReadAsMinor(oAmbient, oAmbientNow, 1, 0, 0));
    EXPECT_FLOAT_EQ(oAmbientNow.m_fForwardIntensity, 0.75f);

    oCQ1FogSettings oFog;
    oFog.m_cColor = oCColor(0.1f, 0.2f, 0.3f, 1.0f);
    oFog.m_cHeightColor = oCColor(0.9f, 0.8f, 0.7f, 1.0f);
    oFog.m_v2FalloffPower = oCVec2(3.0f, 4.0f);
    // The cut and the two values expected after reading. A value missing from the tape falls back
    // to the fog colour for the height colour, and to (1, 1) for the falloff.
    struct oSCase
    {
        std::uint16_t m_uMinor;
        std::size_t m_uFrom, m_uCount;
        oCColor m_cHeight;
        oCVec2 m_v2Falloff;
    };
    // Tape: 2 flags, colour 4, far, near, heights 2, height colour 4, falloff 2.
    for (const oSCase& rCase : {oSCase{2, 0, 0, oFog.m_cHeightColor, oCVec2(3.0f, 4.0f)},
                                oSCase{1, 10, 4, oFog.m_cColor, oCVec2(3.0f, 4.0f)},
                                oSCase{0, 10, 6, oFog.m_cColor, oCVec2(1.0f, 1.0f)}})
    {
        oCQ1FogSettings oRead;
        ASSERT_TRUE(ReadAsMinor(oFog, oRead, rCase.m_uMinor, rCase.m_uFrom, rCase.m_uCount)) << rCase.m_uMinor;
        EXPECT_EQ(oRead.m_cHeightColor, rCase.m_cHeight) << rCase.m_uMinor;
        EXPECT_EQ(oRead.m_v2FalloffPower, rCase.m_v2Falloff) << rCase.m_uMinor;
        EXPECT_EQ(oRead.m_cColor, oFog.m_cColor);
    }

    oCLitValuesGuard oGuard;
    oCQ1DirectionalSettings oSun;
    oSun.m_fExtent = 12.0f;
    oSun.m_fIntensity = 2.0f;
    oCQ1DirectionalSettings oSunRead;
    // Item 11 is the extent. A fresh directional record starts from the remembered lit values, so
    // the 40 expected below holds only while no other test leaves its own extent behind; hence the
    // guards.
    ASSERT_TRUE(ReadAsMinor(oSun, oSunRead, 0, 11, 1));
    EXPECT_FLOAT_EQ(oSunRead.m_fExtent, 40.0f) << "keeps its default";
    EXPECT_FLOAT_EQ(oSunRead.m_fIntensity, 2.0f);
}

TEST(oQ1LookSettingsTest, AFailingValueEndsTheRecordWithFalse)
{
    oCQ1LoDSettings oLoD;
    oCTapeSerializer oWriter;
    ASSERT_TRUE(oLoD.Serialize(oWriter));
    oCVersionedTape oTape;
    oTape.StoreCurrentVersions(oCQ1LoDSettings::GetStaticMetaClass());
    oTape.m_vTape = oWriter.m_vTape;
    // Dropping the last item leaves the start distance at the end of the tape. It is replaced by
    // 9, and the value after it then finds nothing to read. Serialize has to return false without
    // rolling back the 9 already taken.
    oTape.m_vTape.pop_back();
    oTape.m_vTape.back() = oCTapeSerializer::MakeFloat(9.0f);
    oTape.StartReading();
    oCQ1LoDSettings oRead;
    EXPECT_FALSE(oRead.Serialize(oTape));
    EXPECT_FLOAT_EQ(oRead.m_fStartDistance, 9.0f) << "what was read stays";
}

TEST(oQ1LookSettingsTest, ADirectionalBlendKeepsTheLitSunsColourRotationAndExtent)
{
    oCLitValuesGuard oGuard;
    oCQ1DirectionalSettings oLit;
    oLit.m_cColor = oCColor(1.0f, 0.5f, 0.25f, 1.0f);
    oLit.m_qRotation = oCQuaternion(0.0f, 0.70710677f, 0.0f, 0.70710677f);
    oLit.m_fExtent = 80.0f;
    oLit.m_fIntensity = 0.5f;

    // From a dark record: the lit one's values exactly, the intensity
    // lerped; a reset starts from them with intensity 0.
    oCQ1DirectionalSettings oDark;
    oDark.m_fIntensity = 0.0f;
    oDark.m_cColor = oCColor(0.0f, 0.0f, 1.0f, 1.0f);
    // The intensity goes from 0 a quarter of the way to 0.5, which is 0.125. Colour, rotation and
    // extent are not mixed, so none of the dark record's blue may show.
    oDark.BlendFrom(oLit, 0.25f);
    EXPECT_FLOAT_EQ(oDark.m_fIntensity, 0.125f);
    EXPECT_EQ(oDark.m_cColor, oLit.m_cColor);
    EXPECT_EQ(oDark.m_qRotation.m_fY, oLit.m_qRotation.m_fY);
    EXPECT_EQ(oDark.m_qRotation.m_fW, oLit.m_qRotation.m_fW);
    EXPECT_EQ(oDark.m_fExtent, 80.0f);
    // This record has to be constructed after the blend above, since it picks up the values
    // remembered by then.
    oCQ1DirectionalSettings oFresh;
    EXPECT_EQ(oFresh.m_cColor, oLit.m_cColor);
    EXPECT_EQ(oFresh.m_fExtent, 80.0f);
    EXPECT_EQ(oFresh.m_fIntensity, 0.0f);

    // Towards a dark record: its own values stay while the intensity falls.
    oCQ1DirectionalSettings oFading = oLit;
    oCQ1DirectionalSettings oOff;
    oOff.m_cColor = oCColor(0.0f, 1.0f, 0.0f, 1.0f);
    oOff.m_fExtent = 5.0f;
    oOff.m_fIntensity = 0.0f;
    // The mirrored case: 0.5 falls halfway to 0, giving 0.25, while the green and the extent of 5
    // from the dark record are ignored.
    oFading.BlendFrom(oOff, 0.5f);
    EXPECT_FLOAT_EQ(oFading.m_fIntensity, 0.25f);
    EXPECT_EQ(oFading.m_cColor, oLit.m_cColor);
    EXPECT_EQ(oFading.m_fExtent, 80.0f);

    // Two lit records: colour and extent lerped, rotation slerped.
    oCQ1DirectionalSettings oOther;
    oOther.m_cColor = oCColor(0.0f, 0.5f, 0.25f, 1.0f);
    oOther.m_fExtent = 40.0f;
    // The rotation is set explicitly because a record constructed at this point starts with the
    // remembered lit rotation, which would leave nothing to interpolate.
    oOther.m_qRotation = oCQuaternion();
    oOther.m_fIntensity = 1.5f;
    oCQ1DirectionalSettings oBoth = oLit;
    oBoth.BlendFrom(oOther, 0.5f);
    EXPECT_FLOAT_EQ(oBoth.m_cColor.m_fR, 0.5f);
    EXPECT_FLOAT_EQ(oBoth.m_fExtent, 60.0f);
    EXPECT_FLOAT_EQ(oBoth.m_fIntensity, 1.0f);
    // The lit rotation is 90 degrees about Y and the other is the identity, so halfway is 45
    // degrees and Y is sin(22.5°) = 0.38268. A plain lerp without normalising would give about
    // 0.354 and fail.
    EXPECT_NEAR(oBoth.m_qRotation.m_fY, 0.38268343f, 1e-5f);
}

TEST(oQ1LookSettingsTest, AmbientBlendsMixTheMapsOfTheLastTwoContributions)
{
    oCTResourcePtr<oCTexture> apTextures[4] = {NewTexture(), NewTexture(), NewTexture(), NewTexture()};
    oCQ1AmbientSettings oFirst, oSecond;
    // Only the From maps of the two sources are filled, because a blend takes its maps from there.
    // Four distinct textures show exactly which source ended up in which slot.
    oFirst.m_pIrradianceMapFrom = apTextures[0];
    oFirst.m_pRadianceMapFrom = apTextures[1];
    oSecond.m_pIrradianceMapFrom = apTextures[2];
    oSecond.m_pRadianceMapFrom = apTextures[3];
    oSecond.m_fIntensity = 3.0f;

    oCQ1AmbientSettings oBlended;
    EXPECT_EQ(oBlended.m_fMapMix, 0.0f) << "never blended";
    oBlended.ResetToDefaults();
    oBlended.BlendFrom(oFirst, 1.0f);
    // The second blend moves the first source's maps to the From side and puts its own on the To
    // side, with its weight as the mix. The intensity is lerped as usual: 1 + (3 - 1) * 0.3 = 1.6.
    oBlended.BlendFrom(oSecond, 0.3f);
    EXPECT_EQ(oBlended.m_pIrradianceMapFrom.Get(), apTextures[0].Get());
    EXPECT_EQ(oBlended.m_pRadianceMapFrom.Get(), apTextures[1].Get());
    EXPECT_EQ(oBlended.m_pIrradianceMapTo.Get(), apTextures[2].Get());
    EXPECT_EQ(oBlended.m_pRadianceMapTo.Get(), apTextures[3].Get());
    EXPECT_FLOAT_EQ(oBlended.m_fMapMix, 0.3f);
    EXPECT_FLOAT_EQ(oBlended.m_fIntensity, 1.6f);

    // A reset keeps the maps and the mix and re-points the references.
    oBlended.m_rRadianceMap.Set(oSStringRef("shaders"), oSStringRef("Other.tga"));
    oBlended.ResetToDefaults();
    EXPECT_EQ(oBlended.m_pIrradianceMapTo.Get(), apTextures[2].Get());
    EXPECT_FLOAT_EQ(oBlended.m_fMapMix, 0.3f);
    EXPECT_STREQ(oBlended.m_rRadianceMap.GetPath().GetText(), oCQ1AmbientSettings::DefaultRadianceMap);

    // The values a light component copies keep their maps alive.
    oCQ1AmbientParamValues oValues;
    oValues.Fill(oBlended);
    oCQ1AmbientParamValues oCopy = oValues;
    // A raw pointer adds no reference. Everything else that holds the texture is let go below,
    // including the value record the copy was made from, so a count of 1 shows both that the copy
    // owns a reference and that nothing else kept one.
    oCTexture* pKept = apTextures[2].Get();
    for (oCTResourcePtr<oCTexture>& rpTexture : apTextures)
        rpTexture.Release();
    oBlended.ReleaseResources();
    oFirst.ReleaseResources();
    oSecond.ReleaseResources();
    oValues = oCQ1AmbientParamValues();
    // This must be an ASSERT: the next line dereferences the raw pointer, which is valid only if
    // the copy still holds the texture.
    ASSERT_EQ(oCopy.m_pIrradianceTo.Get(), pKept);
    EXPECT_EQ(pKept->GetRefCount(), 1) << "the copy's own reference";
}

TEST(oQ1LookSettingsTest, FreshValueRecordsHoldDefinedValues)
{
    // Fill is not called on either record, so the values come from construction alone.
    const oCQ1AmbientParamValues oAmbient;
    EXPECT_EQ(oAmbient.m_fMapMix, 0.0f);
    EXPECT_EQ(oAmbient.m_fIntensity, 1.0f);
    EXPECT_EQ(oAmbient.m_fForwardIntensity, 1.0f);
    EXPECT_EQ(oAmbient.m_pIrradianceFrom.Get(), nullptr);
    const oCQ1DirectionalParamValues oDirectional;
    EXPECT_EQ(oDirectional.m_fIntensity, 1.0f);
    EXPECT_EQ(oDirectional.m_fExtent, 1.0f);
}

TEST(oQ1LookSettingsTest, FogRangesHaveTheirEdgesAndSkiesLeaveTheCloudTime)
{
    oCShaderParamSet oSet;
    oCQ1FogShaderParamHolder oFog;
    oFog.m_oRange.SetValue(oCVec2(1.0f, 2.0f));
    EXPECT_EQ(oFog.m_oRange.m_pParam, nullptr) << "before Create, writes are ignored";
    oFog.Create(oSet);
    ASSERT_NE(oFog.m_oRange.m_pParam, nullptr);
    // The (1, 2) written before Create is not kept for later; the parameter starts with its own
    // default.
    EXPECT_EQ(oFog.m_oRange.m_pParam->GetValue(), oCVec2(5000.0f, 0.0f)) << "before any record";

    struct oSCase
    {
        const char* m_pWhat;
        std::function<void(oCQ1FogSettings&)> m_fnSet;
        // The range is the far distance and -1 / (far - near): the defaults give -1 / 5000 =
        // -0.0002. With near at far the second part is 0 instead of a division by zero. Equal
        // heights are spread by 0.001, so 7 and 7 become 7 and 7.001.
        oCVec2 m_v2Range, m_v2Heights;
    };
    const oSCase aCases[] = {
        {"defaults", [](oCQ1FogSettings&) {}, oCVec2(5000.0f, -0.0002f), oCVec2(-1000.0f, -100.0f)},
        {"near at far", [](oCQ1FogSettings& r) { r.m_fNearDistance = r.m_fFarDistance = 50.0f; },
         oCVec2(50.0f, 0.0f), oCVec2(-1000.0f, -100.0f)},
        {"equal heights", [](oCQ1FogSettings& r) { r.m_v2HeightRange = oCVec2(7.0f, 7.0f); },
         oCVec2(5000.0f, -0.0002f), oCVec2(7.0f, 7.001f)},
    };
    for (const oSCase& rCase : aCases)
    {
        oCQ1FogSettings oRecord;
        rCase.m_fnSet(oRecord);
        // One holder serves all cases, so Apply has to overwrite what the case before left: the
        // third expects 5000 again after the second's 50.
        oFog.Apply(oRecord);
        EXPECT_FLOAT_EQ(oFog.m_oRange.m_pParam->GetValue().m_fX, rCase.m_v2Range.m_fX) << rCase.m_pWhat;
        EXPECT_FLOAT_EQ(oFog.m_oRange.m_pParam->GetValue().m_fY, rCase.m_v2Range.m_fY) << rCase.m_pWhat;
        EXPECT_FLOAT_EQ(oFog.m_oHeightRange.m_pParam->GetValue().m_fX, rCase.m_v2Heights.m_fX) << rCase.m_pWhat;
        EXPECT_FLOAT_EQ(oFog.m_oHeightRange.m_pParam->GetValue().m_fY, rCase.m_v2Heights.m_fY) << rCase.m_pWhat;
    }
    // Release both clears the holder's pointer and takes the parameter out of the set, which the
    // sky holder then reuses.
    oFog.Release(oSet);
    EXPECT_EQ(oFog.m_oRange.m_pParam, nullptr);
    EXPECT_EQ(oSet.FindParamLinear(oCHashId("s_FogRange")), nullptr);

    oCQ1RemasterSkyShaderParamHolder oSky;
    oSky.Create(oSet);
    // The cloud time is set before Apply on purpose: the record's colour must arrive while 0.625
    // stays untouched.
    oSky.m_oCloudTime.SetValue(0.625f);
    oCQ1RemasterSkySettings oRecord;
    oRecord.m_cSkyColor = oCColor(0.5f, 0.25f, 0.125f, 1.0f);
    oSky.Apply(oRecord);
    EXPECT_EQ(oSky.m_oSkyColor.m_pParam->GetValue(), oCVec4(0.5f, 0.25f, 0.125f, 1.0f));
    EXPECT_EQ(oSky.m_oCloudTime.m_pParam->GetValue(), 0.625f);
    EXPECT_NE(oSet.FindParamLinear(oCHashId("s_RemCloudTime")), nullptr);
    oSky.Release(oSet);
}
