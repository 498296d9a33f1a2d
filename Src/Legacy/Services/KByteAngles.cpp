/*
 * Turns a heading and an elevation in byte steps into a unit direction; 0 and 0 give (1, 0, 0).
 */
#include "Legacy/Services/KByteAngles.h"

#include <cmath>

KV3d DecodeByteAngles(std::int8_t a_iHeading, std::int8_t a_iElevation)
{
    const float fHeading = float(a_iHeading) * KByteAngleUnit;
    const float fElevation = float(a_iElevation) * KByteAngleUnit;
    const float fFlat = std::cos(fElevation);
    return {std::cos(fHeading) * fFlat, std::sin(fElevation), -std::sin(fHeading) * fFlat};
}
