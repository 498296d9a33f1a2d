#pragma once

#include "Engine/Render/Resources/Meshes/oSAnimPose.h"

#include <cstdint>

// The in-place blend the inner nodes use: a_rInOut blended toward a_rOther
// by a_fWeight (oSAnimPose::Blend, or BlendMasked with a_pfBoneWeights'
// a_uBoneWeights entries). An empty a_rOther changes nothing; an empty
// a_rInOut takes a_rOther whole (its root index too). Bones a_rOther lacks
// keep a_rInOut's; bones past a_rInOut's count are not added.
void oBlendAnimPose(oSAnimPose& a_rInOut, const oSAnimPose& a_rOther, float a_fWeight,
                    const float* a_pfBoneWeights = nullptr, std::uint32_t a_uBoneWeights = 0);
