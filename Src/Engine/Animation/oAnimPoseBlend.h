#pragma once

#include "Engine/Render/Resources/Meshes/oSAnimPose.h"

#include <cstdint>

// a_rInOut = a_rInOut blended toward a_rOther by a_fWeight (0 keeps it, 1
// takes a_rOther), rotations by slerp, translations and root deltas
// linearly. An empty side takes the other whole; a bone count that differs
// keeps the fuller pose. a_pfBoneWeights (a_uBoneWeights entries) scales the
// weight bone by bone when given.
void oBlendAnimPose(oSAnimPose& a_rInOut, const oSAnimPose& a_rOther, float a_fWeight,
                    const float* a_pfBoneWeights = nullptr, std::uint32_t a_uBoneWeights = 0);
