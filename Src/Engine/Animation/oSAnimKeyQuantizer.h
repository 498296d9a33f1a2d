#pragma once

#include "Kernel/Math/oSBoneTransform.h"
#include "Kernel/Math/oSLinearQuantizer.h"

#include <cstdint>

class oISerializer;

// Size of one packed key: time code, translation codes x, y, z, angle code,
// rotation-axis codes x, y, z, each an unsigned 16-bit little-endian word.
constexpr uint32_t oAnimPackedKeySize = 16;

// The axis and angle a packed key keeps of a rotation: a unit axis and an
// angle in (-pi, pi) (an angle of pi or more is taken as the equivalent
// negative one); a rotation too close to the identity (squared vector part
// not above 3e-6) gives the axis (0, 0, 1) and the angle 0.
void oAnimRotationToAxisAngle(const oCQuaternion& a_q, oCVec3& a_rv3Axis, float& a_rfAngle);

// The key quantiser's boxes: one range per axis, stored as a reserved byte
// then each range in axis order.
using oSQuantBox2 = oSLinearQuantizer2;
using oSQuantBox3 = oSLinearQuantizer3;

// Packs animation keys into 16 bytes each over ranges measured from the
// track: key times over [0, duration], translations and rotation axes per
// axis over the keys' own minimum and maximum, rotation angles likewise;
// every range has 65535 codes (largest 65534). A plain value, set up when a
// track is saved and read back before its packed keys.
struct oSAnimKeyQuantizer
{
    oSLinearQuantizer m_oTime;
    oSQuantBox3 m_oTranslation;
    oSQuantBox3 m_oAxis;
    oSLinearQuantizer m_oAngle;

    void Setup(const float* a_pfTimes, const oSBoneTransform* a_pKeys, uint32_t a_uCount, float a_fDuration);
    // Setup, then every key packed into a_pu8Out (a_uCount x 16 bytes); each
    // rotation's axis and angle are found once for both.
    void SetupAndPack(const float* a_pfTimes, const oSBoneTransform* a_pKeys, uint32_t a_uCount, float a_fDuration,
                      uint8_t* a_pu8Out);
    void Encode(float a_fTime, const oSBoneTransform& a_rKey, uint8_t (&a_au8Out)[oAnimPackedKeySize]) const;
    // Times and translations decode as code x step + min, held to their
    // range's maximum. The decoded axis is not renormalised: the rotation is
    // (axis x sin(a / 2), cos(a / 2)) with a negative decoded angle turned
    // positive by 2 pi.
    void Decode(const uint8_t* a_pu8In, float& a_rfTime, oSBoneTransform& a_rKey) const;
    // Decode of a_uCount keys stored one after the other: the sines and
    // cosines of four keys' half turns are found together (four-lane sine
    // and cosine, within 2 units in the last place of Decode's); times and
    // translations are Decode's exactly.
    void DecodeKeys(const uint8_t* a_pu8In, uint32_t a_uCount, float* a_pfTimes, oSBoneTransform* a_pKeys) const;
    // A word 0 (ignored when read), the time range, the translation ranges
    // (a byte 0, then x, y, z), the axis ranges (likewise), the angle range;
    // a range is a byte 0 (ignored), min, max and largest code, its step
    // recomputed after reading.
    bool Serialize(oISerializer& a_rSerializer);
};
