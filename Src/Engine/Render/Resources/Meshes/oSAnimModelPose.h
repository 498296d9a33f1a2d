#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oCMatrix4.h"

// A pose in model space: one matrix per skeleton bone (bone order; row
// vectors, model = local x parent's model), the root motion of the step
// that produced it as one matrix, and the box of the bones' translations
// (empty until a pose was converted into it).
struct oSAnimModelPose
{
    oCTVector<oCMatrix4> m_vBoneMatrices;
    oCMatrix4 m_m4Transform;
    oCBox3 m_b3Bounds = oCBox3::Empty();
};
