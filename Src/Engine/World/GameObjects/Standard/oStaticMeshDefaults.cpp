/*
 * Holds one process-wide flag behind a setter and a getter, without locking.
 */
#include "Engine/World/GameObjects/Standard/oStaticMeshDefaults.h"

namespace
{
bool s_bStaticMeshDefaultFlag = true;
} // namespace

void oSetStaticMeshDefaultFlag(bool a_bOn)
{
    s_bStaticMeshDefaultFlag = a_bOn;
}

bool oGetStaticMeshDefaultFlag()
{
    return s_bStaticMeshDefaultFlag;
}
