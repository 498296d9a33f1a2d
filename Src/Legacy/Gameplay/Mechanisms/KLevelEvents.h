#pragma once

#include "Legacy/Core/KMath.h"

#include <cstdint>

// What the level objects do with the level's events and the path-finding
// grids: raising and clearing an event of the registry's event service, and
// blocking or freeing the path-finding cells under a box so that agents walk
// around a mechanism while it stands there.

// Raise and clear an event; ids 0xFFF8 and above name no event, and nothing
// happens without an event service.
void KSetEventFlag(std::uint16_t a_uEventId);
void KClearEventFlag(std::uint16_t a_uEventId);

// Blocks (true) or frees (false) the cells under the box {minimum, maximum}
// in the path-finding sector whose box holds the position. False, with
// nothing marked, when no sector holds it or there is no path-finding
// service.
bool KMarkPathBox(const KV3d& a_rPosition, const KV3d& a_rMin, const KV3d& a_rMax, bool a_bBlocked);

// A mover's box: where it blocks the path-finding cells.
struct KPathBlock
{
    KV3d m_vPosition;
    KV3d m_vMin;
    KV3d m_vMax;
};
// A mover moves: the box it blocked is freed, then the new one blocked.
void KMovePathBlock(const KPathBlock& a_rFrom, const KPathBlock& a_rTo);
