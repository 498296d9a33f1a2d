#pragma once

#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oCColorRamp.h"
#include "Kernel/Math/oCControlPointCurve.h"
#include "Kernel/Math/oCVec2.h"
#include "Engine/Vfx/Trails/oI3dTrailEffector.h"
#include "Engine/Vfx/Trails/oTrailForceEffectors.h"

#include <cstdint>

// The trail effectors that change how trails look, never where their nodes
// are: node colours, alphas, widths and texture offsets over the node's age,
// whole-trail alpha over the trail's age, and smooth drawing. The mesh
// builder reads what they write later in the same frame. Stored keyless in
// the order of the members below; a stored value that is not finite fails
// the read.

// "Color ramp" (class 290416858): node colour over its age. The ramp's x
// range is always 0 to 1 (set again after every read and write).
class oC3dTrailEffectorColorRampSettings : public oI3dTrailEffectorSetting
{
    oMETA_CLASS_DECLARE(oC3dTrailEffectorColorRampSettings);

public:
    static constexpr uint32_t ClassId = 290416858;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);
    // Opaque red at 0 to transparent black at 1.
    oC3dTrailEffectorColorRampSettings();
    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetRuntimeMetaClass() const override;

    oCColorRamp m_oColorOverAge;
};

// "Color constant" (class 290416897): the colour of every new trail; the
// runtime keeps a copy taken when a different record is applied.
class oC3dTrailEffectorColorConstantSettings : public oI3dTrailEffectorSetting
{
    oMETA_CLASS_DECLARE(oC3dTrailEffectorColorConstantSettings);

public:
    static constexpr uint32_t ClassId = 290416897;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);
    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetRuntimeMetaClass() const override;

    oCColor m_oColor{1.0f, 0.0f, 0.0f, 1.0f};
};

// "Alpha ramp" (class 290416874, version 1.0): node alpha over its age.
class oC3dTrailEffectorAlphaRampSettings : public oI3dTrailEffectorSetting
{
    oMETA_CLASS_DECLARE(oC3dTrailEffectorAlphaRampSettings);

public:
    static constexpr uint32_t ClassId = 290416874;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);
    oC3dTrailEffectorAlphaRampSettings();
    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetRuntimeMetaClass() const override;

    oCControlPointCurve m_oAlphaOverAge; // constant 1
};

// "Size ramp" (class 290416866, version 1.0): node width = curve at its age
// x factor x the width it was emitted with.
class oC3dTrailEffectorSizeRampSettings : public oI3dTrailEffectorSetting
{
    oMETA_CLASS_DECLARE(oC3dTrailEffectorSizeRampSettings);

public:
    static constexpr uint32_t ClassId = 290416866;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);
    oC3dTrailEffectorSizeRampSettings();
    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetRuntimeMetaClass() const override;

    oCControlPointCurve m_oSizeOverAge; // constant 1
    float m_fSizeFactor = 1.0f;
};

// "Fade with age" (class 293644220, version 1.0): a trail's alpha = curve at
// the fraction of the duration since its start, and after its release at
// the fraction of the duration left. A duration of 0 or below switches at
// once: the curve at 1 once started, at 0 once released.
class oC3dTrailEffectorFadeWithAgeSettings : public oI3dTrailEffectorSetting
{
    oMETA_CLASS_DECLARE(oC3dTrailEffectorFadeWithAgeSettings);

public:
    static constexpr uint32_t ClassId = 293644220;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);
    oC3dTrailEffectorFadeWithAgeSettings();
    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetRuntimeMetaClass() const override;

    oCControlPointCurve m_oFadeOverTime; // rising from (0, 0) to (1, 1)
    float m_fFadeDuration = 1.0f;
};

// "UV ramp" (class 290416914, version 1.0): node texture offset = the two
// curves at its age plus the offsets, or plus offsets drawn in [x, y] anew
// every frame when random.
class oC3dTrailEffectorUvRampSettings : public oI3dTrailEffectorSetting
{
    oMETA_CLASS_DECLARE(oC3dTrailEffectorUvRampSettings);

public:
    static constexpr uint32_t ClassId = 290416914;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);
    oC3dTrailEffectorUvRampSettings();
    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetRuntimeMetaClass() const override;

    oCControlPointCurve m_oUOverAge; // constant 1
    oCControlPointCurve m_oVOverAge; // constant 1
    oCVec2 m_v2Offset;
    bool m_bRandomOffset = false;
};

// "Smooth Draw (De Casteljau)" (class 318328491, version 1.0): every trail
// is drawn as a smooth curve with these counts (0 points: no cap). Stores
// the two counts only: a loaded record is always active.
class oC3dTrailEffectorSplineDrawSettings : public oI3dTrailEffectorSetting
{
    oMETA_CLASS_DECLARE(oC3dTrailEffectorSplineDrawSettings);

public:
    static constexpr uint32_t ClassId = 318328491;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);
    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetRuntimeMetaClass() const override;

    uint32_t m_uMaxPoints = 200;
    uint32_t m_uSubdivisions = 5;
};

oTRAIL_EFFECTOR_RUNTIME(oC3dTrailEffectorColorRamp, 290416855,
                        void OnEmitPointStarted(oCTrailEmitPoint& a_rPoint) override;)
oTRAIL_EFFECTOR_RUNTIME(oC3dTrailEffectorAlphaRamp, 290416871,
                        void OnEmitPointStarted(oCTrailEmitPoint& a_rPoint) override;)
oTRAIL_EFFECTOR_RUNTIME(oC3dTrailEffectorSizeRamp, 290416862,
                        void OnEmitPointStarted(oCTrailEmitPoint& a_rPoint) override;)
oTRAIL_EFFECTOR_RUNTIME(oC3dTrailEffectorFadeWithAge, 293644203, )
oTRAIL_EFFECTOR_RUNTIME(oC3dTrailEffectorUvRamp, 290416910, )

// Colours new trails with the colour copied from the record it was given
// last; its Apply does nothing.
class oC3dTrailEffectorColorConstant : public oI3dTrailEffector
{
    oMETA_CLASS_DECLARE(oC3dTrailEffectorColorConstant);

public:
    static constexpr uint32_t ClassId = 290416891;
    static void RegisterMembers(oCMetaClass*) {}
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    uint32_t GetClassHash() const override { return ClassId; }
    void OnEmitPointStarted(oCTrailEmitPoint& a_rPoint) override;
    void Apply(oCTrailTank&, const oSTrailEffectorContext&) override {}
    const oCColor& GetCachedColour() const { return m_oCachedColour; }

protected:
    void OnSettingsSet() override;

private:
    oCColor m_oCachedColour{1.0f, 1.0f, 1.0f, 1.0f};
};

// Flags every trail for smooth drawing with the counts copied from the
// record it was given last (it never clears them).
class oC3dTrailEffectorSplineDraw : public oI3dTrailEffector
{
    oMETA_CLASS_DECLARE(oC3dTrailEffectorSplineDraw);

public:
    static constexpr uint32_t ClassId = 318328490;
    static void RegisterMembers(oCMetaClass*) {}
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    uint32_t GetClassHash() const override { return ClassId; }
    void Apply(oCTrailTank& a_rTank, const oSTrailEffectorContext& a_rContext) override;

protected:
    void OnSettingsSet() override;

private:
    uint32_t m_uSubdivisions = 5;
    uint32_t m_uMaxPoints = 200;
};

// A trail's alpha factor from its age (seconds since its start, or after its
// release -1 minus the seconds since) and the fade's duration: the fraction
// the curve is sampled at, in [0, 1].
float oTrailFadeFraction(float a_fAge, float a_fDuration);

// A curve stored keyless; a loaded curve with a sample that is not finite
// or beyond +/- 1e7 fails the read.
bool oSerializeFiniteCurve(oISerializer& a_rSerializer, oCControlPointCurve& a_rCurve);
