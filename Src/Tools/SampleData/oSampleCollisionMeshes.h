#pragma once

#include <string>

// Writes the sample collision meshes below the resource root.
bool oSampleWriteCollisionMeshes(const std::string& a_sRoot);
