// Fuzzes the stored settings of the particle effectors (forces, motion,
// orientation, colour, alpha, size, texture frames, fading, the stop plane
// and the constraint zone) in an effector group through the binary and text object-file
// loaders (the first byte picks the format). A file that loads must save,
// load back and save again to the same bytes; then every setting makes its
// runtime, which applies to a 64-particle tank for a few steps (with a scene
// that has wind, a camera, a parent particle and a target), new particles
// first initialised, the tank ageing and moving its particles after each
// step, and draws its guide. With bit 1 of the first byte set, the last
// five bytes write one float into a field of every setting after the load,
// as the tools write fields (past the readers' bound, NaN included): the
// effectors bound what they use, so every particle stays finite.
#include "../../Common/Files/oObjectFileFuzz.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oCControlPointCurve.h"
#include "Common/Reflection/oCVariant.h"
#include "Common/Reflection/oIMetaField.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Application/oCrashHandler.h"
#include "Engine/Terrain/oCWeatherSceneContext.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectSetting.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorApplyParentSpeed.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorDamping.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorForceField.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorForceOrient.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorForcePosition.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorForceSpeedNorm.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorGravityAxis.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorGravityPoint.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorMoveToOrigin.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorNoise.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorOrientWithSpeed.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorRandomForce.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorRandomOrient.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorSelfRotate.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorWind.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorAlphaRamp.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorColorRamp.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorColorConstant.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorAlphaConstant.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorSizeRamp.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorSizeConstant.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorUvRamp.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorSubImageIndex.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorFadeWithLife.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorFadeNearCam.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorApplyParentColor.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorCameraOffset.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorCollisionPlane.h"
#include "Engine/Vfx/Particles/oC3dParticleEffectorConstraintZone.h"
#include "Engine/Vfx/Particles/oCQ13dParticleEffectorScaleIgnoreParticlesParticles.h"
#include "Engine/Vfx/Particles/oCPartHolder3dObject.h"
#include "Engine/World/Scene/oISceneCameraView.h"
#include "Engine/Camera/oCCamera.h"
#include "Engine/World/Scene/oCGameScene.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace oParticleEffectorFuzz
{
// Takes the guides; every point drawn is finite where the settings were.
struct oSGuideDrawer : oIDebugDrawer
{
    // The three draw calls drop their arguments and only raise the counter, so a guide can be
    // built and drawn with no renderer behind it.
    void DrawLine(const oCVec3&, const oCVec3&, const oCColor&, float) override { ++m_uDrawn; }
    void DrawLineStrip(const oCVec3*, uint32_t, const oCColor&, float) override { ++m_uDrawn; }
    void DrawSphere(const oCVec3&, float, const oCColor&) override { ++m_uDrawn; }
    uint32_t m_uDrawn = 0;
};

// A scene context that offers a camera view (the fade near the camera).
class oCFuzzCameraView : public oIGameSceneContext, public oISceneCameraView
{
public:
    // Hands out a reference to the view's own camera, so the view must stay alive while a scene
    // holds it. RunOne takes it out of the scene before it goes out of scope.
    const oCCamera& GetSceneCamera() const override { return m_oCamera; }
    oCCamera m_oCamera;
};

// The minor version a settings class saves at.
uint32_t MinorOf(oIMetaClass* a_pClass)
{
    // The minor sits in the upper 16 bits of the packed version: 0x00030001 >> 16 gives 3.
    return a_pClass->GetVersion() >> 16;
}

using namespace oObjectFileFuzz;

// Makes a settings object through its meta class, the route by which a class is created from its
// registration, and casts it back to the asked type. LLVMFuzzerInitialize calls it after the init
// hooks have run.
template <class T> T* New()
{
    return static_cast<T*>(oCreateSerializable(T::GetStaticMetaClass()));
}

// A field write after the load, as the tools make one (through the field's
// own write path, which holds no reader's check): the field's place in the
// class's list (taken modulo its length) and the float pattern written.
struct oSFieldWrite
{
    // False means that the input carries no write and RunOne leaves the loaded settings as they
    // are.
    bool m_bWrite = false;
    // One byte is enough for lists of up to 256 fields. The same number picks a different field in
    // each class, since the lists differ.
    uint8_t m_uField = 0;
    // Any bit pattern is allowed here, infinities and NaN too. It comes straight from the input's
    // bytes.
    float m_f = 0.0f;
};

// Declared ahead because LLVMFuzzerTestOneInput calls it and its body stands at the end.
void RunOne(const std::string& a_sInput, bool a_bText, const oSFieldWrite& a_rWrite);

// Writes a_rWrite's float into one field of a_rSetting: a float as it is, a
// vector, colour or quaternion with it in every component, a curve flat at
// it. Fields of other types are left.
void WriteThroughField(oI3dParticleEffectorSetting& a_rSetting, const oSFieldWrite& a_rWrite)
{
    // Works by reflection, so it needs no knowledge of the single settings classes. The steps are:
    // collect the fields, pick one, learn its type from its present value, build a value of that
    // type and set it.
    oCTVector<oIMetaField*> vpFields;
    a_rSetting.GetMetaClass()->CollectFields(vpFields, true);
    // An empty list has to leave here, or the modulo below would divide by zero.
    if (vpFields.IsEmpty())
        return;
    // The modulo makes each byte value valid: with five fields, byte 13 picks index 3, the fourth
    // field.
    oIMetaField* pField = vpFields[a_rWrite.m_uField % vpFields.Count()];
    if (!pField->IsWritable())
        return;
    // The present value is read only for its type. Setting a value of that same type means that
    // the write is of a kind the field can take.
    oCVariant oCurrent;
    pField->GetValue(&a_rSetting, oCurrent, -1, 0);
    oIMetaType* pType = oCurrent.GetType();
    const float f = a_rWrite.m_f;
    oCVariant oValue;
    if (pType == oGetValueMetaType<float>())
        oValue.SetCopyOf(f);
    else if (pType == oGetValueMetaType<oCVec3>())
        oValue.SetCopyOf(oCVec3(f, f, f));
    else if (pType == oGetValueMetaType<oCQuaternion>())
        oValue.SetCopyOf(oCQuaternion(f, f, f, f));
    else if (pType == oGetValueMetaType<oCColor>())
        oValue.SetCopyOf(oCColor(f, f, f, f));
    else if (pType == oGetValueMetaType<oCControlPointCurve>())
    {
        // A curve cannot be filled from a bare float, so a new one is made flat at the value, with
        // the same helper that the hostile seeds use.
        oCControlPointCurve oCurve;
        oI3dParticleEffectorSetting::SetFlatCurve(oCurve, f);
        oValue.SetCopyOf(oCurve);
    }
    else
        return;
    // Reached only with one of the five types handled above; a field of another type has returned
    // by now, unchanged.
    pField->SetValueConstrained(&a_rSetting, oValue, -1, 0);
}

// Speeds, positions and turns stay finite: the stored values are bounded so
// that no force, factor or curve makes them overflow.
void TrapOnUnboundedMotion(oCParticleTank& a_rTank)
{
    // Only live particles are looked at. Slots past the live count may hold stale values that say
    // nothing about the effector.
    for (uint32_t u = 0; u < a_rTank.GetLiveCount(); ++u)
    {
        const oSParticle& r = a_rTank.GetParticles()[u];
        // The eight values that motion and turning feed on. Colour, size and texture frame are
        // left out, as RunOne checks those apart and only for NaN.
        const float afValues[] = {r.m_v3Speed.m_fX,    r.m_v3Speed.m_fY,    r.m_v3Speed.m_fZ, r.m_v3Position.m_fX,
                                  r.m_v3Position.m_fY, r.m_v3Position.m_fZ, r.m_fAngle,       r.m_fAngleSpeed};
        for (float f : afValues)
            if (!std::isfinite(f))
                __builtin_trap();
    }
}
} // namespace oParticleEffectorFuzz

using namespace oParticleEffectorFuzz;

namespace oParticleEffectorFuzz
{
// Values a damaged file may hold that are finite but overflow a particle's
// speed within a few steps: each a group of one effector, binary. No record
// past the bound saves, so each is saved with marker values that are then
// replaced: 1234567 by 1e30, 7654321 by 3e38.
void WriteHostileSeeds(const char* a_pFolder)
{
    // Wraps one setting in a group of its own, so that a failing seed points at a single effector.
    // The markers must be replaced after the save and before the format byte is put in front and
    // the seed is written.
    auto fnWrite = [a_pFolder](const char* a_pName, oI3dParticleEffectorSetting* a_pSetting)
    {
        oCParticleModifiersSettings oRoot;
        oRoot.AddSettings(a_pSetting);
        std::string sBytes = Save(oRoot, false);
        // Both markers are whole numbers below 2^24 (16777216), so a float holds them exactly and
        // their byte patterns are well defined. They also differ from each other, which lets one
        // file carry both replacements.
        ReplaceFloat(sBytes, 1234567.0f, 1e30f);
        ReplaceFloat(sBytes, 7654321.0f, 3e38f);
        WriteSeed(a_pFolder, a_pName, std::string(1, '\0') + sBytes);
    };
    auto* pPoint = New<oC3dParticleEffectorGravityPointSettings>();
    pPoint->m_fForceFactor = 1234567.0f;
    // Factor and curve are both huge on purpose: each 1e30 is finite alone, but their product
    // would be 1e60, far past a float's limit of about 3.4e38.
    oI3dParticleEffectorSetting::SetFlatCurve(pPoint->m_oForceOverTime, 1234567.0f);
    fnWrite("hostile_gravitypoint_factor_and_curve_1e30", pPoint);
    auto* pAxis = New<oC3dParticleEffectorGravityAxisSettings>();
    pAxis->m_fForceFactor = 7654321.0f;
    // At 3e38 each value lies just under a float's limit, so even adding two of them (6e38)
    // overflows.
    oI3dParticleEffectorSetting::SetFlatCurve(pAxis->m_oForceOverTime, 7654321.0f);
    fnWrite("hostile_gravityaxis_factor_and_curve_3e38", pAxis);
    auto* pField = New<oC3dParticleEffectorForceFieldSettings>();
    // All three components are large, so the vector's squared length overflows as well, not only
    // its sum with a speed.
    pField->m_v3ForceDir = oCVec3(7654321.0f, -7654321.0f, 7654321.0f);
    fnWrite("hostile_forcefield_3e38", pField);
    auto* pRandom = New<oC3dParticleEffectorRandomForceSettings>();
    pRandom->m_fAverageTime = 0.1f;
    // Force and bias are set together so that a force at the end of its spread, 3e38 + 3e38, is
    // already past what a float holds. The rotation speed and its bias below repeat this for the
    // turn.
    pRandom->m_v3Force = oCVec3(7654321.0f, 7654321.0f, 7654321.0f);
    pRandom->m_v3ForceBias = oCVec3(7654321.0f, 7654321.0f, 7654321.0f);
    pRandom->m_fRotationSpeed = 7654321.0f;
    pRandom->m_fRotationSpeedBias = 7654321.0f;
    fnWrite("hostile_randomforce_3e38", pRandom);
    auto* pDamping = New<oC3dParticleEffectorDampingSettings>();
    // This value is no marker, so it goes into the file as it stands. It is negative to reach the
    // case where damping would speed a particle up instead of slowing it.
    oI3dParticleEffectorSetting::SetFlatCurve(pDamping->m_oForceOverTime, -1e7f);
    fnWrite("hostile_damping_negative_at_the_bound", pDamping);
    auto* pRotate = New<oC3dParticleEffectorSelfRotateSettings>();
    // Speed and acceleration are both extreme, so the angle speed and the angle it drives are each
    // put to the test; TrapOnUnboundedMotion looks at both.
    pRotate->m_fSpeed = 7654321.0f;
    pRotate->m_fAcceleration = 7654321.0f;
    fnWrite("hostile_selfrotate_3e38", pRotate);
}
} // namespace oParticleEffectorFuzz

// libFuzzer calls this once, before the first input. It brings the engine's registrations up and,
// only when the environment variable names a folder, writes the seed files; the run then goes on
// as usual.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The hooks are sorted first because the next call runs them in the order they then have.
    // Creating settings by meta class comes after both.
    oSortInitHooks();
    oRunInitHooks(true);
    // The checks here end in __builtin_trap, which has to reach the fuzzer as a signal for it to
    // keep the input that caused it.
    oCrashHandlerHook(false);
    // Seeds: a group with one setting of every class (defaults), in both
    // formats, and the binary form at every minor of each class.
    if (const char* pFolder = std::getenv("KORVEL_FUZZ_SEED_FOLDER"))
    {
        // This one group is the source of nearly all the seeds below. A class must be in it for
        // WithMinor to find its record by name in the saved bytes.
        oCParticleModifiersSettings oRoot;
        // The list holds 30 settings, and RunOne stops after the round trip for groups of more
        // than 32. With three more classes in this group, its seeds would no longer run any
        // effector, so the two numbers have to be kept in step.
        oRoot.AddSettings(New<oC3dParticleEffectorGravityPointSettings>());
        oRoot.AddSettings(New<oC3dParticleEffectorGravityAxisSettings>());
        oRoot.AddSettings(New<oC3dParticleEffectorForcePositionSettings>());
        oRoot.AddSettings(New<oC3dParticleEffectorForceFieldSettings>());
        oRoot.AddSettings(New<oC3dParticleEffectorForceSpeedNormSettings>());
        oRoot.AddSettings(New<oC3dParticleEffectorRandomForceSettings>());
        oRoot.AddSettings(New<oC3dParticleEffectorDampingSettings>());
        oRoot.AddSettings(New<oC3dParticleEffectorNoiseSettings>());
        oRoot.AddSettings(New<oC3dParticleEffectorWindSettings>());
        oRoot.AddSettings(New<oC3dParticleEffectorMoveToOriginSettings>());
        oRoot.AddSettings(New<oC3dParticleEffectorApplyParentSpeedSettings>());
        oRoot.AddSettings(New<oC3dParticleEffectorForceOrientSettings>());
        oRoot.AddSettings(New<oC3dParticleEffectorRandomOrientSettings>());
        oRoot.AddSettings(New<oC3dParticleEffectorOrientWithSpeedSettings>());
        oRoot.AddSettings(New<oC3dParticleEffectorSelfRotateSettings>());
        oRoot.AddSettings(New<oC3dParticleEffectorAlphaRampSettings>());
        oRoot.AddSettings(New<oC3dParticleEffectorColorRampSettings>());
        oRoot.AddSettings(New<oC3dParticleEffectorColorConstantSettings>());
        oRoot.AddSettings(New<oC3dParticleEffectorAlphaConstantSettings>());
        oRoot.AddSettings(New<oC3dParticleEffectorSizeRampSettings>());
        oRoot.AddSettings(New<oC3dParticleEffectorSizeConstantSettings>());
        oRoot.AddSettings(New<oC3dParticleEffectorUvRampSettings>());
        oRoot.AddSettings(New<oC3dParticleEffectorSubImageIndexSettings>());
        oRoot.AddSettings(New<oC3dParticleEffectorFadeWithLifeSettings>());
        oRoot.AddSettings(New<oC3dParticleEffectorFadeNearCamSettings>());
        oRoot.AddSettings(New<oC3dParticleEffectorApplyParentColorSettings>());
        oRoot.AddSettings(New<oC3dParticleEffectorCameraOffsetSettings>());
        oRoot.AddSettings(New<oC3dParticleEffectorCollisionPlaneSettings>());
        oRoot.AddSettings(New<oC3dParticleEffectorConstraintZoneSettings>());
        oRoot.AddSettings(New<oCQ13dParticleEffectorScaleIgnoreParticlesParticlesSettings>());
        // Kept without a format byte, so that each seed below can put its own in front: 0 for
        // binary, 2 for binary with a field write.
        const std::string sBinary = Save(oRoot, false);
        // The count-and-character constructor is needed: a string made from the literal "\0" would
        // be empty, and the format byte would be lost.
        WriteSeed(pFolder, "effectors_binary", std::string(1, '\0') + sBinary);
        WriteSeed(pFolder, "effectors_text", std::string(1, '\1') + Save(oRoot, true));
        // These use groups of their own and leave oRoot and sBinary untouched.
        WriteHostileSeeds(pFolder);
        // Field writes of values no file holds into every setting.
        const struct
        {
            // The name becomes the end of the seed's file name, since the values themselves (NaN
            // above all) make poor ones.
            const char* m_szName;
            float m_f;
        } aWrites[] = {{"3e38", 3.4028235e38f}, {"minus_1e30", -1e30f}, {"nan", std::nanf("")}};
        // Four field numbers by three values give 12 seeds. A class with fewer than four fields
        // wraps around: with three, number 3 writes field 0 again.
        for (uint8_t uField = 0; uField < 4; ++uField)
            for (const auto& r : aWrites)
            {
                // Byte 2 has bit 1 set and bit 0 clear, which means a binary file followed by a
                // field write.
                std::string sSeed = std::string(1, '\2') + sBinary;
                // The order matters: the field number comes first and the float's four bytes last,
                // as LLVMFuzzerTestOneInput reads them back from the end.
                sSeed += char(uField);
                // The float's bytes go out in the machine's own order, which matches the memcpy
                // that reads them.
                sSeed.append(reinterpret_cast<const char*>(&r.m_f), 4);
                WriteSeed(pFolder, "field_write_" + std::to_string(uField) + "_" + r.m_szName, sSeed);
            }
        // The top minor is included, so a class at minor 2 gives three seeds (0, 1 and 2) and a
        // class at minor 0 still gives one. Only the named class's version changes; the other
        // records keep theirs. The loops that follow do the same for their classes.
        for (uint32_t u = 0; u <= oC3dParticleEffectorGravityPointSettings::VersionMinor; ++u)
            WriteSeed(pFolder, "gravitypoint_minor_" + std::to_string(u),
                      std::string(1, '\0') +
                          WithMinor(sBinary, "oC3dParticleEffectorGravityPointSettings", u));
        for (uint32_t u = 0; u <= oC3dParticleEffectorGravityAxisSettings::VersionMinor; ++u)
            WriteSeed(pFolder, "gravityaxis_minor_" + std::to_string(u),
                      std::string(1, '\0') +
                          WithMinor(sBinary, "oC3dParticleEffectorGravityAxisSettings", u));
        for (uint32_t u = 0; u <= oC3dParticleEffectorForcePositionSettings::VersionMinor; ++u)
            WriteSeed(pFolder, "forceposition_minor_" + std::to_string(u),
                      std::string(1, '\0') +
                          WithMinor(sBinary, "oC3dParticleEffectorForcePositionSettings", u));
        for (uint32_t u = 0; u <= oC3dParticleEffectorForceFieldSettings::VersionMinor; ++u)
            WriteSeed(pFolder, "forcefield_minor_" + std::to_string(u),
                      std::string(1, '\0') + WithMinor(sBinary, "oC3dParticleEffectorForceFieldSettings", u));
        for (uint32_t u = 0; u <= oC3dParticleEffectorForceSpeedNormSettings::VersionMinor; ++u)
            WriteSeed(pFolder, "forcespeednorm_minor_" + std::to_string(u),
                      std::string(1, '\0') +
                          WithMinor(sBinary, "oC3dParticleEffectorForceSpeedNormSettings", u));
        for (uint32_t u = 0; u <= oC3dParticleEffectorRandomForceSettings::VersionMinor; ++u)
            WriteSeed(pFolder, "randomforce_minor_" + std::to_string(u),
                      std::string(1, '\0') +
                          WithMinor(sBinary, "oC3dParticleEffectorRandomForceSettings", u));
        for (uint32_t u = 0; u <= oC3dParticleEffectorDampingSettings::VersionMinor; ++u)
            WriteSeed(pFolder, "damping_minor_" + std::to_string(u),
                      std::string(1, '\0') + WithMinor(sBinary, "oC3dParticleEffectorDampingSettings", u));
        for (uint32_t u = 0; u <= oC3dParticleEffectorNoiseSettings::VersionMinor; ++u)
            WriteSeed(pFolder, "noise_minor_" + std::to_string(u),
                      std::string(1, '\0') + WithMinor(sBinary, "oC3dParticleEffectorNoiseSettings", u));
        for (uint32_t u = 0; u <= oC3dParticleEffectorWindSettings::VersionMinor; ++u)
            WriteSeed(pFolder, "wind_minor_" + std::to_string(u),
                      std::string(1, '\0') + WithMinor(sBinary, "oC3dParticleEffectorWindSettings", u));
        for (uint32_t u = 0; u <= oC3dParticleEffectorMoveToOriginSettings::VersionMinor; ++u)
            WriteSeed(pFolder, "movetoorigin_minor_" + std::to_string(u),
                      std::string(1, '\0') +
                          WithMinor(sBinary, "oC3dParticleEffectorMoveToOriginSettings", u));
        for (uint32_t u = 0; u <= oC3dParticleEffectorApplyParentSpeedSettings::VersionMinor; ++u)
            WriteSeed(pFolder, "applyparentspeed_minor_" + std::to_string(u),
                      std::string(1, '\0') +
                          WithMinor(sBinary, "oC3dParticleEffectorApplyParentSpeedSettings", u));
        for (uint32_t u = 0; u <= oC3dParticleEffectorForceOrientSettings::VersionMinor; ++u)
            WriteSeed(pFolder, "forceorient_minor_" + std::to_string(u),
                      std::string(1, '\0') +
                          WithMinor(sBinary, "oC3dParticleEffectorForceOrientSettings", u));
        for (uint32_t u = 0; u <= oC3dParticleEffectorRandomOrientSettings::VersionMinor; ++u)
            WriteSeed(pFolder, "randomorient_minor_" + std::to_string(u),
                      std::string(1, '\0') +
                          WithMinor(sBinary, "oC3dParticleEffectorRandomOrientSettings", u));
        for (uint32_t u = 0; u <= oC3dParticleEffectorOrientWithSpeedSettings::VersionMinor; ++u)
            WriteSeed(pFolder, "orientwithspeed_minor_" + std::to_string(u),
                      std::string(1, '\0') +
                          WithMinor(sBinary, "oC3dParticleEffectorOrientWithSpeedSettings", u));
        for (uint32_t u = 0; u <= oC3dParticleEffectorSelfRotateSettings::VersionMinor; ++u)
            WriteSeed(pFolder, "selfrotate_minor_" + std::to_string(u),
                      std::string(1, '\0') + WithMinor(sBinary, "oC3dParticleEffectorSelfRotateSettings", u));
        // From here on the top minor is read from the class's registered version through MinorOf
        // instead of a VersionMinor constant. The bound follows the class when its version is
        // raised.
        for (uint32_t u = 0; u <= MinorOf(oC3dParticleEffectorAlphaRampSettings::GetStaticMetaClass()); ++u)
            WriteSeed(pFolder, "alpharamp_minor_" + std::to_string(u),
                      std::string(1, '\0') + WithMinor(sBinary, "oC3dParticleEffectorAlphaRampSettings", u));
        for (uint32_t u = 0; u <= MinorOf(oC3dParticleEffectorColorRampSettings::GetStaticMetaClass()); ++u)
            WriteSeed(pFolder, "colorramp_minor_" + std::to_string(u),
                      std::string(1, '\0') + WithMinor(sBinary, "oC3dParticleEffectorColorRampSettings", u));
        for (uint32_t u = 0; u <= MinorOf(oC3dParticleEffectorColorConstantSettings::GetStaticMetaClass()); ++u)
            WriteSeed(pFolder, "colorconstant_minor_" + std::to_string(u),
                      std::string(1, '\0') + WithMinor(sBinary, "oC3dParticleEffectorColorConstantSettings", u));
        for (uint32_t u = 0; u <= MinorOf(oC3dParticleEffectorAlphaConstantSettings::GetStaticMetaClass()); ++u)
            WriteSeed(pFolder, "alphaconstant_minor_" + std::to_string(u),
                      std::string(1, '\0') + WithMinor(sBinary, "oC3dParticleEffectorAlphaConstantSettings", u));
        for (uint32_t u = 0; u <= MinorOf(oC3dParticleEffectorSizeRampSettings::GetStaticMetaClass()); ++u)
            WriteSeed(pFolder, "sizeramp_minor_" + std::to_string(u),
                      std::string(1, '\0') + WithMinor(sBinary, "oC3dParticleEffectorSizeRampSettings", u));
        for (uint32_t u = 0; u <= MinorOf(oC3dParticleEffectorSizeConstantSettings::GetStaticMetaClass()); ++u)
            WriteSeed(pFolder, "sizeconstant_minor_" + std::to_string(u),
                      std::string(1, '\0') + WithMinor(sBinary, "oC3dParticleEffectorSizeConstantSettings", u));
        for (uint32_t u = 0; u <= MinorOf(oC3dParticleEffectorUvRampSettings::GetStaticMetaClass()); ++u)
            WriteSeed(pFolder, "uvramp_minor_" + std::to_string(u),
                      std::string(1, '\0') + WithMinor(sBinary, "oC3dParticleEffectorUvRampSettings", u));
        for (uint32_t u = 0; u <= MinorOf(oC3dParticleEffectorSubImageIndexSettings::GetStaticMetaClass()); ++u)
            WriteSeed(pFolder, "subimage_minor_" + std::to_string(u),
                      std::string(1, '\0') + WithMinor(sBinary, "oC3dParticleEffectorSubImageIndexSettings", u));
        for (uint32_t u = 0; u <= MinorOf(oC3dParticleEffectorFadeWithLifeSettings::GetStaticMetaClass()); ++u)
            WriteSeed(pFolder, "fadewithlife_minor_" + std::to_string(u),
                      std::string(1, '\0') + WithMinor(sBinary, "oC3dParticleEffectorFadeWithLifeSettings", u));
        for (uint32_t u = 0; u <= MinorOf(oC3dParticleEffectorFadeNearCamSettings::GetStaticMetaClass()); ++u)
            WriteSeed(pFolder, "fadenearcam_minor_" + std::to_string(u),
                      std::string(1, '\0') + WithMinor(sBinary, "oC3dParticleEffectorFadeNearCamSettings", u));
        for (uint32_t u = 0; u <= MinorOf(oC3dParticleEffectorApplyParentColorSettings::GetStaticMetaClass()); ++u)
            WriteSeed(pFolder, "applyparentcolor_minor_" + std::to_string(u),
                      std::string(1, '\0') + WithMinor(sBinary, "oC3dParticleEffectorApplyParentColorSettings", u));
        for (uint32_t u = 0; u <= MinorOf(oC3dParticleEffectorCameraOffsetSettings::GetStaticMetaClass()); ++u)
            WriteSeed(pFolder, "cameraoffset_minor_" + std::to_string(u),
                      std::string(1, '\0') + WithMinor(sBinary, "oC3dParticleEffectorCameraOffsetSettings", u));
        for (uint32_t u = 0; u <= MinorOf(oC3dParticleEffectorCollisionPlaneSettings::GetStaticMetaClass()); ++u)
            WriteSeed(pFolder, "collisionplane_minor_" + std::to_string(u),
                      std::string(1, '\0') + WithMinor(sBinary, "oC3dParticleEffectorCollisionPlaneSettings", u));
        for (uint32_t u = 0; u <= MinorOf(oC3dParticleEffectorConstraintZoneSettings::GetStaticMetaClass()); ++u)
            WriteSeed(pFolder, "constraintzone_minor_" + std::to_string(u),
                      std::string(1, '\0') + WithMinor(sBinary, "oC3dParticleEffectorConstraintZoneSettings", u));
    }
    return 0;
}

// Splits the input into its parts and hands them to RunOne. The first byte holds the flags, the
// file follows, and with bit 1 set the last five bytes are the field write. Returning 0 tells
// libFuzzer that the input may be kept in the corpus, whether or not it loaded.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    // An empty input has no flag byte to read. The upper limit is 1 MiB (1048576 bytes), which
    // keeps the cost of one run down.
    if (a_uSize == 0 || a_uSize > (1u << 20))
        return 0;
    // Only bits 0 and 1 have a meaning, so first bytes of 0 and 4 lead to the same run.
    const bool bText = (a_pData[0] & 1) != 0;
    // Bit 1 of the first byte: the last five bytes are a field write (see
    // oSFieldWrite), not part of the file.
    oSFieldWrite oWrite;
    // What is left after the flag byte. An input of one byte gives an empty file, which goes to
    // the loader like any other.
    size_t uFileSize = a_uSize - 1;
    // Six is the flag byte plus the five of the write. A shorter input with bit 1 set is run as a
    // plain file, so the reads from the end cannot reach back into the flag byte.
    if ((a_pData[0] & 2) != 0 && a_uSize >= 6)
    {
        oWrite.m_bWrite = true;
        // For an input of 20 bytes the field number is byte 15, the float is bytes 16 to 19 and
        // the file is bytes 1 to 14, which is 19 - 5 = 14 bytes.
        oWrite.m_uField = a_pData[a_uSize - 5];
        // Copied rather than read through a float pointer, because the four bytes may lie at any
        // alignment.
        std::memcpy(&oWrite.m_f, a_pData + a_uSize - 4, 4);
        uFileSize -= 5;
    }
    const std::string sInput(reinterpret_cast<const char*>(a_pData + 1), uFileSize);
    RunOne(sInput, bText, oWrite);
    return 0;
}

namespace oParticleEffectorFuzz
{
// Does the whole check for one input: load, save round trip, then each setting's effector on a
// tank of its own. Input that is merely refused returns quietly; a trap means that a rule of the
// engine was broken.
void RunOne(const std::string& sInput, bool bText, const oSFieldWrite& a_rWrite)
{
    oCParticleModifiersSettings oLoaded;
    // A file that does not load is an ordinary result for a fuzzer, not a failure.
    if (!LoadBytes(sInput, bText, oLoaded))
        return;
    // The comparison starts from this save and not from the input, because a loader may accept
    // bytes that a save would write differently. Once saved, the form must no longer change.
    const std::string sFirst = Save(oLoaded, bText);
    {
        oCParticleModifiersSettings oAgain;
        // The load comes first in the condition, so a group that failed to load back is not saved
        // and compared.
        if (!LoadBytes(sFirst, bText, oAgain) || Save(oAgain, bText) != sFirst)
            __builtin_trap();
    }
    // Limits the cost to 32 settings, each with up to 64 particles over 16 steps. It stands after
    // the round trip, so larger groups still have that checked.
    if (oLoaded.GetCount() > 32)
        return;

    // The scene gets the addresses of the two contexts declared after it. Locals are destroyed in
    // reverse order, so the contexts would go first, and both are therefore removed by hand at the
    // end.
    oCGameScene oScene;
    oCWeatherSceneContext oWeather;
    // The wind is switched on with a direction, force and frequency that are not zero, so that an
    // effector that reads it has something to work with.
    oWeather.m_bWindEnabled = true;
    oWeather.m_v3WindDirection = oCVec3(1.0f, 0.0f, 0.5f);
    oWeather.m_fWindForce = 0.2f;
    oWeather.m_fWindFrequency = 1.5f;
    oScene.AddContext(&oWeather);
    oCFuzzCameraView oView;
    // The camera stands inside the grid of particles made below: the one at (2, 2, 1) is only 0.5
    // away, while the far corner at (7, 7, 1) is about 7 away. Effectors that depend on distance
    // thus meet near and far cases.
    oView.m_oCamera.m_v3Position = oCVec3(2.0f, 2.0f, 1.5f);
    oScene.AddContext(&oView);
    oSParticle oParent;
    // A speed that is not zero, so that taking over the parent's speed changes the particles.
    oParent.m_v3Speed = oCVec3(0.0f, 2.0f, 0.0f);
    oSParticleUpdateContext oContext;
    oContext.m_pScene = &oScene;
    oContext.m_pParentParticle = &oParent;
    oContext.m_v3TargetPosition = oCVec3(1.0f, 2.0f, 3.0f);
    // Moved off the zero point, so that mixing up world and local positions does not go unnoticed
    // in the numbers.
    oContext.m_m4World.SetTranslation(oCVec3(0.5f, 0.0f, -0.5f));
    oSGuideDrawer oDrawer;
    // Starts at the same value in each run, so an input gives the same result when it is replayed.
    // The effectors share this one state by address, so it must outlive them.
    std::uint32_t uState = 1;
    for (oIRsSettings* pSettings : oLoaded.GetSettingsList())
    {
        auto* pSetting = static_cast<oI3dParticleEffectorSetting*>(pSettings);
        // The write comes after the round trip, whose bytes it must not touch, and before the
        // runtime is made, so both the extent check and the effector meet the written value.
        if (a_rWrite.m_bWrite)
            WriteThroughField(*pSetting, a_rWrite);
        // The extent is computed by the setting itself and needs no effector, so it is checked
        // even for a setting that then makes no runtime.
        if (!std::isfinite(pSetting->AdjustMaxParticleExtent(1.0f)))
            __builtin_trap();
        auto* pEffector = static_cast<oI3dParticleEffector*>(pSetting->CreateRuntime());
        if (pEffector == nullptr)
            continue;
        // Set before any particle is initialised, since InitParticle may already draw random
        // numbers.
        pEffector->SetRandomState(&uState);
        // A new holder for each setting keeps the effectors apart: what one does to its particles
        // cannot hide or cause a failure in the next.
        oCPartHolder3dObject oHolder;
        for (int i = 0; i < 64; ++i)
        {
            // An 8 by 8 grid in the plane z = 1: particle 13 stands at x = 5, y = 1. A refused add
            // traps, since the loop relies on having all 64.
            const uint32_t u = oHolder.AddParticleAt(oCVec3(float(i % 8), float(i / 8), 1.0f), 0.25f);
            if (u == oCParticleTank::NoParticle)
                __builtin_trap();
            oSParticle& r = *oHolder.GetParticle(u);
            r.m_fLifeTime = 2.0f;
            // Every third particle starts with its full life. The steps add up to 1.5 seconds, so
            // a life of 2 outlasts them while a life of 1 can run out on the way, which lets the
            // live count fall between steps.
            r.m_fLife = i % 3 == 0 ? 2.0f : 1.0f; // some just emitted, some live through every step
            // Speeds run from -2 to 2 along x and 0 or 1 along z. Particles such as number 2 and
            // number 12 stand quite still, which tries the code that divides by a speed's length.
            r.m_v3Speed = oCVec3(float(i % 5) - 2.0f, 0.0f, float(i % 2));
            r.m_uId = uint32_t(i * 7);
            r.m_fRandom = float(i % 4) * 0.25f;
            // FLT_MAX is a finite number, so a particle whose frame is left alone still passes the
            // NaN check below.
            if (i % 3 == 0)
                r.m_fSubImage = FLT_MAX;
            // Particle 5 is not one of the fresh ones above, yet with both values at 0 it passes
            // the test below and is initialised too.
            if (i == 5)
                r.m_fLifeTime = r.m_fLife = 0.0f; // a particle of no life
            // Comparing floats for equality is sound here, as both were just set from the same
            // constants. It comes last so that InitParticle sees a fully set particle.
            if (r.m_fLife == r.m_fLifeTime)
                pEffector->InitParticle(r);
        }
        // Enough steps for a force or a factor that grows the speed at every
        // step to overflow, were its stored value not bounded.
        for (int iStep = 0; iStep < 16; ++iStep)
        {
            // The odd cases come one at a time: no scene at step 1, no time passing at step 2, no
            // parent at step 3. A failure at one of these steps thus has one likely cause, and the
            // other steps run with everything present.
            oContext.m_oTime.m_fDelta = iStep == 2 ? 0.0f : 0.1f;
            oContext.m_oTime.m_fTotal = 0.1f * float(iStep);
            oContext.m_pParentParticle = iStep == 3 ? nullptr : &oParent;
            oContext.m_pScene = iStep == 1 ? nullptr : &oScene;
            oCParticleTank& rTank = oHolder.GetTank();
            // Read again at each step because Update, at the end of the last one, may have removed
            // particles.
            const uint32_t uCount = rTank.GetLiveCount();
            // Set back to 1 each time, so that a size effector's result does not build on that of
            // the step before.
            for (uint32_t u = 0; u < uCount; ++u)
                rTank.GetParticles()[u].m_v2SizeFactor = oCVec2(1.0f, 1.0f);
            // The storage works on the tank's own particles, so what the effector writes is what
            // the checks below read. It is built again in each step to carry the present count.
            oSParticleStorage oStorage{rTank.GetParticles(), uCount, &rTank.m_v3CameraOffset};
            oContext.m_m4ParticleFrame = oContext.m_m4World;
            // An inactive effector is passed over, but the tank still ages and is still checked.
            if (pEffector->IsActive())
                pEffector->Apply(oStorage, oContext);
            // What the look effectors write reaches the renderers: it stays
            // a number (the inputs are numbers; a particle of no life time
            // is at its end, not at 0 / 0).
            for (uint32_t u = 0; u < uCount; ++u)
            {
                // Only NaN is caught here, so large values such as the FLT_MAX frame pass. Motion
                // is held to the stricter rule of being finite just after.
                const oSParticle& r = rTank.GetParticles()[u];
                if (std::isnan(r.m_oColor.m_fA) || std::isnan(r.m_v2SizeFactor.m_fX) ||
                    std::isnan(r.m_v2SizeFactor.m_fY) || std::isnan(r.m_fSubImage))
                    __builtin_trap();
            }
            // No effector adds or removes particles.
            if (rTank.GetLiveCount() != uCount)
                __builtin_trap();
            // Checked before and after the update, because the two can fail apart: a speed may be
            // finite after Apply and still carry the position past a float's range when the
            // particle moves.
            TrapOnUnboundedMotion(rTank);
            rTank.Update(oContext.m_oTime.m_fDelta);
            TrapOnUnboundedMotion(rTank);
        }
        // The guide is drawn after the steps, so it is built from a runtime that has already been
        // used, with the same written or extreme values.
        pEffector->DebugDraw(oDrawer, 0, nullptr, oContext.m_m4World);
        // Stopped before it is destroyed, and destroyed while its holder is still alive; the
        // holder goes at the end of this turn of the loop.
        pEffector->OnStop(true);
        oDestroyRsRuntime(pEffector);
    }
    // Both leave the scene while all three objects still exist, in the reverse of the order in
    // which they were added.
    oScene.RemoveContext(&oView);
    oScene.RemoveContext(&oWeather);
}
} // namespace oParticleEffectorFuzz
