#pragma once

#include "Engine/Physics/oPhysicLimits.h"

#include <cstdint>

class oCMatrix4;
class oCVec3;
class oIPhysicObject;
struct oSTriangleMesh;

// The one check in front of Bullet. Every size, placement, scale, mesh and
// motion the engine hands the library goes through it first, from the
// world's factories and from every object's setters: a value that is not
// finite or lies beyond +/- oPhysicPositionLimit is refused before Bullet
// sees it. A refused move leaves the object where it was; a refused size
// makes the object empty (every size 0), so callers that rely on getting an
// object still get one. A refusal is said on the console with the object
// (its kind, or the owner's name given for a mesh): an object says only its
// first refusal, so a caller that keeps handing the same bad placement
// every frame is said once.
struct oSPhysicGuard
{
    // True when each of the values is finite and within the bound.
    static bool Accepts(const float* a_pfValues, std::uint32_t a_uCount);

    // The checks of an existing object: true to go on, false (said once for
    // the object) to leave Bullet untouched. a_pWhat names the setter.
    static bool Values(oIPhysicObject& a_rObject, const char* a_pWhat, const float* a_pfValues,
                       std::uint32_t a_uCount);
    static bool Vector(oIPhysicObject& a_rObject, const char* a_pWhat, const oCVec3& a_v3Value);
    static bool Value(oIPhysicObject& a_rObject, const char* a_pWhat, float a_fValue)
    {
        return Values(a_rObject, a_pWhat, &a_fValue, 1);
    }
    // A placement as Bullet reads it: the three axes and the translation
    // (elements 0-2, 4-6, 8-10 and 12-14; the others Bullet ignores).
    static bool Transform(oIPhysicObject& a_rObject, const char* a_pWhat, const oCMatrix4& a_m4Transform);

    // The points, sizes and placements of a query of the world (a ray, box,
    // sweep or bounds test) and the world's own settings: false when one is
    // refused, and the query then finds nothing (the setting is kept); said
    // once for the world (a_rbSaid is its flag), as a query is asked again
    // every frame.
    static bool Query(bool& a_rbSaid, const char* a_pWhat, const float* a_pfValues, std::uint32_t a_uCount);
    static bool Query(bool& a_rbSaid, const char* a_pWhat, const oCMatrix4& a_m4Start, const oCMatrix4& a_m4End);

    // The sizes of an object about to be made, of that kind ("Static box"):
    // false, said, and every size set to 0 (an empty object) when one is
    // refused.
    static bool Sizes(const char* a_pKind, float* a_pfSizes, std::uint32_t a_uCount);
    // Each vertex position of a mesh about to be made into a shape: false,
    // when one is refused, said with the owner and the first refused vertex
    // when a_bSay (an owner that makes many meshes says its first only).
    static bool Mesh(const char* a_pOwner, const oSTriangleMesh& a_rMesh, bool a_bSay = true);
};
