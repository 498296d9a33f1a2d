#pragma once

#include "Tools/LegacyRecords/oSampleRig.h"

#include <string>

class oCAnimation;
class oCSkeleton;
struct oSTriangleMesh;

// The engine forms of a sample character (oSSampleRig,
// Src/Tools/LegacyRecords/oSampleRig.h, which also writes its legacy
// skeleton and clips): its skeleton, its skinned mesh and its clips.

// The engine name of bone i: "<rig name>:Bone<i>" (the remaster bridge poses
// it from legacy bone "Bone<i>").
std::string oSampleRigEngineBoneName(const oSSampleRig& a_rRig, std::uint32_t a_uBone);
// The rig's bones in order, each at its offset in its parent, its skin
// binding named as the bone; bind matrices and bounds computed.
void oSampleBuildRigSkeleton(const oSSampleRig& a_rRig, oCSkeleton& a_rSkeleton);
// Appends the rig's parts to the mesh as boxes in their colours (times
// a_fBrightness, each channel at most 1), each vertex following its part's bone alone,
// and lists the bones' engine names as the mesh's bone names (the rig's
// bone indices are the skinning indices: the mesh must hold no bone names
// before).
void oSampleFillRigMesh(const oSSampleRig& a_rRig, float a_fBrightness, oSTriangleMesh& a_rMesh);
// Clip a_uClip as an engine clip: one track per bone, named by its engine
// name, keyed at its track's times (a bone without a track: its bind pose
// at 0 and at the end); the clip's display name is the rig clip's.
void oSampleBuildRigClip(const oSSampleRig& a_rRig, std::size_t a_uClip, oCAnimation& a_rClip);

// Writes the rig's model as "Meshes\\<a_sEntry>" of the sample root (its FBX
// source and cooked geometry, oSampleWriteLookMesh): the mesh of
// oSampleFillRigMesh under the entry's look's material, with the rig's
// skeleton. The resource libraries must be started.
bool oSampleWriteRigModel(const std::string& a_sRoot, const std::string& a_sEntry, const oSSampleRig& a_rRig,
                          float a_fBrightness = 1.0f);
