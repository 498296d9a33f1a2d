/*
 * Holds the zero vector that the base getters return by reference.
 */
#include "Legacy/Gameplay/Mechanisms/IKGrpLeader.h"

const KV3d& IKGrpLeader::ZeroVector()
{
    static const KV3d s_oZero{};
    return s_oZero;
}

static_assert(IKGrpLeader::ClassWord == 3140u);
