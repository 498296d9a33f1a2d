#include "Tools/LegacyRecords/oLegacySampleHeroMechanisms.h"

#include "Tools/LegacyRecords/oLegacyCollisionRecords.h"
#include "Tools/LegacyRecords/oLegacyFrameworkRecords.h"
#include "Tools/LegacyRecords/oLegacyFxNodeRecords.h"
#include "Tools/LegacyRecords/oLegacyHeroMecaRecords.h"
#include "Tools/LegacyRecords/oLegacyMecaRecords.h"
#include "Tools/LegacyRecords/oLegacyPathRecords.h"
#include "Tools/LegacyRecords/oLegacySceneRecords.h"
#include "Tools/LegacyRecords/oLegacySoundRecords.h"
#include "Tools/LegacyRecords/oLegacyVolumeRecords.h"

namespace
{
constexpr int SampleCarsNoSector = 254;

// A sound list of three entries of the level dictionary's chirp (rolling,
// handle released, tension).
std::uint32_t SampleCarSounds(std::vector<oSLegacyClassRecords>& a_rLevel)
{
    std::vector<oSLegacySoundObjectRecord> vSounds(3);
    for (oSLegacySoundObjectRecord& o : vSounds)
        o.m_uRef = 0x00000001;
    return oLegacyAddClassObject(a_rLevel, 9, 4, 1, oLegacySoundTableData(vSounds));
}

// The car's floor: a dynamic ground 2 x 2 on the car's node.
std::uint32_t SampleCarFloor(std::vector<oSLegacyClassRecords>& a_rLevel, std::uint32_t a_uNode)
{
    oSLegacyMesh oFloor = oLegacyFlatGround(-1.0f, -1.0f, 1.0f, 1.0f, 0.0f);
    oFloor.m_uNode = a_uNode;
    return oLegacyAddClassObject(a_rLevel, 12, 19, 1, oLegacyDynamicGroundData(oFloor));
}

// The common tuning: no slope force, some friction, a pendulum that
// settles, smooth turns.
oSLegacyTelepherRecord SampleCar(std::uint32_t a_uNode, std::uint32_t a_uLife, std::uint32_t a_uPath,
                                 std::uint32_t a_uFloor, std::uint32_t a_uSounds)
{
    oSLegacyTelepherRecord o;
    o.m_oHook = {oLegacyNoRef, 0, a_uLife, a_uNode};
    o.m_uPath = a_uPath;
    o.m_uFloor = a_uFloor;
    o.m_uSounds = a_uSounds;
    // Slope force, friction, motor, rider pull, swing damping, stiffness,
    // limit, least slope, drag.
    o.m_afTuning = {0.0f, 0.5f, oLegacySampleCableCarMotor, 1.0f, 2.0f, -8.0f, 0.5f, 0.01f, 1.0f};
    o.m_fUpTurnSpeed = 4.0f;
    o.m_fDirTurnSpeed = 4.0f;
    o.m_fAcceleration = 4.0f;
    return o;
}
} // namespace

void oLegacyAddSampleHeroMechanisms(std::vector<oSLegacyClassRecords>& a_rLevel)
{
    if (!oLegacyClassObject(a_rLevel, 1, 1))
        return;
    const std::uint32_t uCarLife = oLegacyNextClassRef(a_rLevel, 3, 59);
    const std::uint32_t uTowedLife = uCarLife + (1u << 17);
    const std::uint32_t uCar = oLegacyNextClassRef(a_rLevel, 2, 158);
    const std::uint32_t uTowed = oLegacyNextClassRef(a_rLevel, 2, 159);

    // The cable car: the motor on at the level start, the swing on; its path
    // a three-point spline with two flags (no events).
    const auto& p = oLegacySampleCableCarPoints;
    const std::uint32_t uCarNode =
        oLegacyAddClassObject(a_rLevel, 11, 8, 2, oLegacyLeafData(oLegacyLeafAt(p[0][0], p[0][1], p[0][2])));
    const std::vector<oLegacyPoint> vPoints = {{p[0][0], p[0][1], p[0][2]}, {p[1][0], p[1][1], p[1][2]},
                                               {p[2][0], p[2][1], p[2][2]}};
    const std::uint32_t uSpline = oLegacyAddClassObject(a_rLevel, 12, 31, 1, oLegacySpline4LData(vPoints, -1.0f, vPoints));
    const std::uint32_t uPath = oLegacyAddClassObject(
        a_rLevel, 12, 23, 1,
        oLegacyFlaggedPathData(uSpline, 0.0f, {{oLegacySampleCableCarFlags[0], 0xFFFF}, {oLegacySampleCableCarFlags[1], 0xFFFF}}));
    oSLegacyTelepherRecord oCar =
        SampleCar(uCarNode, uCarLife, uPath, SampleCarFloor(a_rLevel, uCarNode), SampleCarSounds(a_rLevel));
    oCar.m_iExitMarker = oLegacySampleCableCarExitMarker;
    // Motor and swing on; the level values: the motor (bit 11).
    oCar.m_uFlags = 0x2u | 0x10u | (0x2u << 10);
    oLegacyAddClassObject(a_rLevel, 2, 158, 1, oLegacyTelepherData(oCar));

    // The towed car: no motor, nothing pulls it until a hero holds the
    // handle; its handle on the heroes' floor under the cabin.
    const auto& t = oLegacySampleTowedCarPath;
    const std::uint32_t uTowedNode =
        oLegacyAddClassObject(a_rLevel, 11, 8, 2, oLegacyLeafData(oLegacyLeafAt(t[0][0], t[0][1], t[0][2])));
    const std::uint32_t uLine =
        oLegacyAddClassObject(a_rLevel, 12, 30, 1, oLegacyLineData({{t[0][0], t[0][1], t[0][2]}, {t[1][0], t[1][1], t[1][2]}}));
    const std::uint32_t uTowedPath = oLegacyAddClassObject(a_rLevel, 12, 23, 1, oLegacyFlaggedPathData(uLine, 0.0f, {}));
    oSLegacyTowedTelepherRecord oTowed;
    oTowed.m_oCar = SampleCar(uTowedNode, uTowedLife, uTowedPath, SampleCarFloor(a_rLevel, uTowedNode),
                              SampleCarSounds(a_rLevel));
    oTowed.m_oCar.m_afTuning[2] = 0.0f;
    oTowed.m_oCar.m_fStartDistance = oLegacySampleTowedCarStart;
    oTowed.m_oCar.m_uFlags = 0x10u;
    const float fUnder = t[0][2] + oLegacySampleTowedCarStart;
    oTowed.m_uHandle = oLegacyAddClassObject(
        a_rLevel, 11, 8, 2, oLegacyLeafData(oLegacyLeafAt(t[0][0], oLegacySampleTowedHandleHeight, fUnder)));
    oTowed.m_uRope = oLegacyAddClassObject(
        a_rLevel, 11, 3, 2,
        oLegacyNodeData(oLegacyLeafAt(t[0][0], oLegacySampleTowedHandleHeight, fUnder), oLegacyNoRef, oLegacyNoRef,
                        "TOWED ROPE"));
    oSLegacyParticlesRecord oTension;
    oTension.m_oLeaf = oLegacyLeafAt(t[0][0], 1.0f, fUnder, oLegacyNoRef, 0x18);
    oTension.m_sNodeName = "Towed Tension";
    oTension.m_sFxName = "Towed Tension";
    oTowed.m_uTensionFx = oLegacyAddClassObject(a_rLevel, 11, 19, 2, oLegacyParticlesData(oTension));
    // Handle height, tension and break distances (squared: 3 and 6),
    // handle stiffness and damping, pull on the pendulum, pull gain and
    // damping, the rope's offset.
    oTowed.m_afTow = {oLegacySampleTowedHandleHeight, 9.0f, 36.0f, 6.0f, 3.0f, 1.0f, 4.0f, 2.0f,
                      oLegacySampleTowedRopeOffset};
    oSLegacyVolumeRecord oBox;
    oBox.m_oLeaf = oLegacyLeafAt(t[0][0], oLegacySampleTowedHandleHeight, fUnder);
    oBox.m_fRadius = 0.5f;
    oBox.m_uOwner = uTowed;
    const float afHalf[3] = {0.3f, 0.3f, 0.3f};
    oTowed.m_uHandleVolume = oLegacyAddClassObject(a_rLevel, 11, 17, 1, oLegacyBoxData(oBox, afHalf));
    oLegacyAddClassObject(a_rLevel, 2, 159, 1, oLegacyTowedTelepherData(oTowed));

    // Their lives, in a bundle of their own at the head of the life
    // service's list.
    oLegacyAddClassObject(a_rLevel, 3, 59, 1, oLegacyMecaLifeData(uCar, uTowedLife, SampleCarsNoSector));
    oLegacyAddClassObject(a_rLevel, 3, 59, 1, oLegacyMecaLifeData(uTowed, oLegacyNoRef, SampleCarsNoSector));
    const std::uint32_t uOldFirst = oLegacyRecordWord(*oLegacyClassObject(a_rLevel, 1, 1), 0);
    const std::uint32_t uBundle =
        oLegacyAddClassObject(a_rLevel, 12, 3, 1, oLegacyBundleData(uOldFirst, 100, oLegacyNoRef, uCarLife, oLegacyNoRef));
    oLegacySetRecordWord(*oLegacyClassObject(a_rLevel, 1, 1), 0, uBundle);
}
