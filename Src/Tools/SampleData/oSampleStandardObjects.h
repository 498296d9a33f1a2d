#pragma once

#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oCVec3.h"

#include <cstdint>
#include <string>

class oCSkeleton;

// Writes the meshes that the sample's standard game objects show, below the
// resource root, each as the engine's own geometry file (a binary object
// file, the form ".ogeo" files are read in) and its cooked form: the unit
// cube "Meshes\\Samples\\Cube.ogeo" (white, standing on the origin), the
// rock "Meshes\\Samples\\Rock.ogeo" (a grey uneven octahedron about 1 m across), the
// floor "Meshes\\Samples\\Floor.ogeo" of two parts (a grey and a sand-
// coloured half, 4 x 4 m at y = 0) and the skinned post
// "Meshes\\Samples\\TwoBones.ogeo" (a white box 2 m tall whose skeleton
// has "root" at the origin and its child "tip" 1 m up) and the skinned
// walker "Meshes\\Samples\\Walker.ogeo" (a torso and two legs on the
// walker's skeleton) and the skinned arm "Meshes\\Samples\\arm.ogeo" (a
// bar 2 m along x whose near end follows the shoulder and whose far end
// the elbow and the wrist, weighted in the compact skinning form), all drawn by the stock deferred pipeline's
// geometry-buffer shader in their vertex colours. The resource libraries
// must be started.
bool oSampleWriteStandardMeshes(const std::string& a_sRoot);

// Writes one faceted box from a_v3Min to a_v3Max in the colour as the
// geometry "Meshes\\<a_sEntry>" and its cooked form, drawn like the
// standard meshes above.
bool oSampleWriteBoxMesh(const std::string& a_sRoot, const std::string& a_sEntry, const oCVec3& a_v3Min,
                         const oCVec3& a_v3Max, const oCColor& a_cColor);

// Rebuilds a skeleton whose bones hold their local matrices: each bone's
// model matrix and inverse bind, then the bounds.
void oSampleFinishSkeleton(oCSkeleton& a_rSkeleton);

// The arm of "Meshes\\Samples\\arm.ogeo": "shoulder" at the origin, "elbow"
// one metre along x under it, "wrist" one more metre along under the elbow.
inline constexpr std::uint32_t oSampleArmBoneCount = 3;
inline constexpr const char* oSampleArmBoneNames[oSampleArmBoneCount] = {"shoulder", "elbow", "wrist"};
void oSampleBuildArmSkeleton(oCSkeleton& a_rSkeleton);

// The sample walker's skeleton, bone by bone: "hips" (the root, 1 m up),
// "spine" (half a metre above the hips) and the legs "legL" and "legR"
// hanging from the hips 0.15 m to either side; bind matrices computed.
inline constexpr std::uint32_t oSampleWalkerBoneCount = 4;
inline constexpr const char* oSampleWalkerBoneNames[oSampleWalkerBoneCount] = {"hips", "spine", "legL", "legR"};
// Where each bone stands in its parent (the hips in the model).
oCVec3 oSampleWalkerBoneOffset(std::uint32_t a_uBone);
void oSampleBuildWalkerSkeleton(oCSkeleton& a_rSkeleton);

// The material of the sample 3D text, "Meshes\\Samples\\Title.mat.ot" and its
// cooked form: the text material the 3D text would make (blended, the
// vertex-colour shader, the system font's page "Ui\\SystemFont_0.png" as its
// texture) drawn by the remaster look's blended pass of its forward layer
// ("Remaster Forward.Transparent"); the original look, which has no such
// layer, draws it as it draws the made one. The resource libraries must be
// started.
bool oSampleWriteTitleMaterial(const std::string& a_sRoot);
