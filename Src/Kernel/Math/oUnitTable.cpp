// The categories and units of measure registered at start-up. Each category
// is followed by its units; the first one is the base unit. Factors are
// single-precision floats.

#include "Kernel/Threads/oSInitHook.h"
#include "Kernel/Math/oSUnit.h"

namespace
{
// Objects at namespace scope are constructed in the order written here, so a category must stay
// above the units that take it by reference.
oSUnitCategory s_oDuration("Duration");
oSUnit s_oSeconds(s_oDuration, "s", "seconds");
// A factor is the number of these units in one base unit: 2 s x 1000 is 2000 ms.
oSUnit s_oMilliseconds(s_oDuration, "ms", "milli-seconds", 1000.0f);

oSUnitCategory s_oDistance("Distance");
oSUnit s_oMeters(s_oDistance, "m", "meters");
// Units larger than the base have a factor below 1: 1500 m x 0.001 is 1.5 km.
oSUnit s_oKilometers(s_oDistance, "km", "kilometers", 0.001f);
oSUnit s_oCentimeters(s_oDistance, "cm", "centimeters", 100.0f);

oSUnitCategory s_oSpeed("Speed");
oSUnit s_oMetersPerSecond(s_oSpeed, "m/s", "meters per second");
// 3600 seconds per hour over 1000 metres per kilometre, so 10 m/s is 36 km/h.
oSUnit s_oKilometersPerHour(s_oSpeed, "km/h", "kilometers per hour", 3.6f);

oSUnitCategory s_oAcceleration("Acceleration");
oSUnit s_oMetersPerSquareSecond(s_oAcceleration, "m/s2", "meters per square seconds");
// 19.62 m/s2 comes out as 2 g.
oSUnit s_oEarthGravity(s_oAcceleration, "g", "earth gravity units", 1.0f / 9.81f);
oSUnit s_oKilometersPerHourPerSecond(s_oAcceleration, "km/h/s", "kilometers per hour per second", 3.6f);

oSUnitCategory s_oAngle("Angle");
oSUnit s_oRadians(s_oAngle, "rad", "radians");
// 180 / pi, used again for the angular rates in degrees below.
oSUnit s_oDegrees(s_oAngle, "deg", "degrees", 57.2957802f);

oSUnitCategory s_oAngularSpeed("Angular speed");
oSUnit s_oRadiansPerSecond(s_oAngularSpeed, "rad/s", "radians per second");
oSUnit s_oDegreesPerSecond(s_oAngularSpeed, "deg/s", "degrees per second", 57.2957802f);
// 1 / (2 x pi), as one turn is about 6.2832 radians.
oSUnit s_oRotationsPerSecond(s_oAngularSpeed, "r/s", "rotations per second", 0.159154937f);
// 60 / (2 x pi): one turn per second is 60 r/m.
oSUnit s_oRotationsPerMinute(s_oAngularSpeed, "r/m", "rotations per minute", 9.54929638f);

// The base unit and "r/s2" share their long name; the symbols tell them apart.
oSUnitCategory s_oAngularAcceleration("Angular acceleration");
oSUnit s_oRadiansPerSquareSecond(s_oAngularAcceleration, "rad/s2", "rotation per square seconds");
oSUnit s_oDegreesPerSquareSecond(s_oAngularAcceleration, "deg/s2", "degree per square seconds", 57.2957802f);
oSUnit s_oRotationsPerSquareSecond(s_oAngularAcceleration, "r/s2", "rotation per square seconds", 0.159154937f);
// About 3600 / (2 x pi). The minute is squared, so the factor from seconds is 60 x 60, not 60.
oSUnit s_oRotationsPerSquareMinute(s_oAngularAcceleration, "r/m2", "rotation per square minutes", 572.957764f);

oSUnitCategory s_oFrequency("Frequency");
oSUnit s_oPerSecond(s_oFrequency, "/s", "per second");
oSUnit s_oFramesPerSecond(s_oFrequency, "fps", "frames per second", 1.0f);
// Same scale as the base unit and "fps"; only the label differs.
oSUnit s_oHertz(s_oFrequency, "Hz", "Hertz", 1.0f);

oSUnitCategory s_oRatio("Ratio");
oSUnit s_oRatioUnit(s_oRatio, "x", "ratio");
oSUnit s_oPercents(s_oRatio, "%", "percents", 100.0f);

oSUnitCategory s_oRatioSpeed("Ratio speed");
oSUnit s_oRatioPerSecond(s_oRatioSpeed, "x/s", "ratio per second");
oSUnit s_oPercentsPerSecond(s_oRatioSpeed, "%/s", "percents per second", 100.0f);

oSUnitCategory s_oMemorySize("Memory size");
oSUnit s_oBytes(s_oMemorySize, "B", "byte");
// Binary multiples: 1024 bytes to the kilobyte and 1024 x 1024 = 1048576 to the megabyte.
oSUnit s_oKilobytes(s_oMemorySize, "KB", "Kilobyte", 1.0f / 1024.0f);
oSUnit s_oMegabytes(s_oMemorySize, "MB", "Megabyte", 1.0f / 1048576.0f);

oSUnitCategory s_oWeight("Weight");
oSUnit s_oKilograms(s_oWeight, "kg", "Kilogram");

oSUnitCategory s_oPixels("Pixels");
oSUnit s_oPixelUnit(s_oPixels, "px", "pixels");

oSUnitCategory s_oSamples("Samples");
oSUnit s_oSamplesPerPixel(s_oSamples, "spp", "samples per pixels");

oSUnitCategory s_oTemperature("Temperature");
oSUnit s_oCelsius(s_oTemperature, "degC", "Celsius degree");
// A degree is the same size in both units, so the factor is 1 and the last argument carries the
// shift: 20 degC is 293.15 K.
oSUnit s_oKelvin(s_oTemperature, "K", "Kelvin", 1.0f, 273.15f);

oSUnitCategory s_oLuminance("Luminance");
oSUnit s_oNits(s_oLuminance, "nt", "Nit (cd/m2)");
// One foot-lambert is about 3.426 nits, so 100 nt is about 29.19 fL.
oSUnit s_oFootLamberts(s_oLuminance, "fL", "foot-lambert", 0.291885585f);

oSUnitCategory s_oNoDimension("No dimension");
oSUnit s_oNoUnit(s_oNoDimension, "", "No unit");

oSUnitCategory s_oAreaDensity("AreaDensity");
oSUnit s_oUnitPerSquareMeter(s_oAreaDensity, "", "Unit/m2");

oSUnitCategory s_oPitch("Pitch");
oSUnit s_oTones(s_oPitch, "t", "tones");

// Acts on the start call only; with false it does nothing.
void DefaultDisplayUnitsHook(bool a_bStart)
{
    if (a_bStart)
        oSetDefaultDisplayUnits();
}

// Runs after the kernel's own hooks and before the reflection registration,
// so members registered with units find the defaults set.
oSInitHook s_oDefaultDisplayUnitsHook(&DefaultDisplayUnitsHook, 9000);
} // namespace

const oSUnit* oGetNoUnit()
{
    // Points at a static object of this file, so the caller neither owns nor frees it.
    return &s_oNoUnit;
}

// Duration and distance are given their base unit, the other seven categories a different one.
// Categories not named here, such as Acceleration and Frequency, are left as they are.
void oSetDefaultDisplayUnits()
{
    s_oDuration.SetDefaultUnit(&s_oSeconds);
    s_oDistance.SetDefaultUnit(&s_oMeters);
    s_oSpeed.SetDefaultUnit(&s_oKilometersPerHour);
    s_oAngle.SetDefaultUnit(&s_oDegrees);
    // Angular rates are set to turns although plain angles are set to degrees: 6.2832 rad/s
    // corresponds to about 1 r/s.
    s_oAngularSpeed.SetDefaultUnit(&s_oRotationsPerSecond);
    s_oAngularAcceleration.SetDefaultUnit(&s_oRotationsPerSquareSecond);
    s_oRatio.SetDefaultUnit(&s_oPercents);
    s_oRatioSpeed.SetDefaultUnit(&s_oPercentsPerSecond);
    // 524288 bytes corresponds to 0.5 MB.
    s_oMemorySize.SetDefaultUnit(&s_oMegabytes);
}
