/*
 * Computes 3D gradient noise by skewing the point so that the tetrahedral grid around it lines up
 * with unit cubes, taking the cube from FastFloor and one of its six tetrahedra from the order of
 * the offsets. Each of the four corners is hashed through the permutation table, Grad turns the
 * hash into a slope and Corner fades it with distance. The scaled sum of the four is the result.
 */
#include "Kernel/Math/oSimplexNoise.h"

#include <cstdint>

namespace
{
// The permutation of 0..255 published with the improved Perlin noise. Indices
// wrap at 256, so the table is not doubled.
const uint8_t g_au8Perm[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,  69,  142,
    8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,  94,  252, 219, 203,
    117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136, 171, 168, 68,  175, 74,  165,
    71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,
    55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,
    18,  169, 200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250,
    124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189,
    28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,
    129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,
    242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114,
    67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

constexpr float g_fF = 0.33333334f;
constexpr float g_fG = 0.16666667f;
// Two and three times g_fG, because a corner n lattice steps from the first has its offset
// corrected by n sixths.
constexpr float g_fG2 = 0.33333334f;
constexpr float g_fG3 = 0.5f;

// Conversion truncates towards zero, so -1.5 gives -1 and is lowered to -2, while -2.0 stays. The
// negated tests also hold for NaN, which becomes -2.0e9.
inline int32_t FastFloor(float a_f)
{
    // Truncation, one lower where it rounded up. Coordinates beyond the int
    // range are clamped so the conversion stays defined.
    if (!(a_f > -2.0e9f))
        a_f = -2.0e9f;
    if (!(a_f < 2.0e9f))
        a_f = 2.0e9f;
    const int32_t i = int32_t(a_f);
    return (float(i) > a_f) ? i - 1 : i;
}

inline uint32_t Perm(int32_t a_i)
{
    return g_au8Perm[uint32_t(a_i) & 255u];
}

// The low four bits pick one of twelve directions, each a sum of two signed components: hash 5
// gives -u + w. Values 12 to 15 repeat 0, 9, 1 and 11.
inline float Grad(uint32_t a_uHash, float a_fU, float a_fV, float a_fW)
{
    const uint32_t g = a_uHash & 15u;
    const float p = g < 8 ? a_fU : a_fV;
    const float q = g < 4 ? a_fV : (g == 12 || g == 14) ? a_fU : a_fW;
    return ((g & 1u) ? -p : p) + ((g & 2u) ? -q : q);
}

inline float Corner(uint32_t a_uHash, float a_fU, float a_fV, float a_fW)
{
    float r = 0.6f - a_fU * a_fU - a_fV * a_fV - a_fW * a_fW;
    // This has to come before the squaring, which would turn a negative r into a positive weight
    // far from the corner.
    if (r < 0.0f)
        return 0.0f;
    r *= r;
    return r * r * Grad(a_uHash, a_fU, a_fV, a_fW);
}
} // namespace

float oSimplexNoise3(float a_fX, float a_fY, float a_fZ)
{
    const float s = (a_fX + a_fY + a_fZ) * g_fF;
    const int32_t i = FastFloor(a_fX + s);
    const int32_t j = FastFloor(a_fY + s);
    const int32_t k = FastFloor(a_fZ + s);
    // Summed in 64 bits because three indices near 2.0e9 overflow an int32_t. For (0.9, 0.6, 0.3)
    // the cell is (1, 1, 0), t is 1/3 and the offsets are about (0.23, -0.07, 0.63).
    const float t = float(int64_t(i) + j + k) * g_fG;
    const float x0 = a_fX - (float(i) - t);
    const float y0 = a_fY - (float(j) - t);
    const float z0 = a_fZ - (float(k) - t);

    int i1, j1, k1, i2, j2, k2;
    // The path from (0, 0, 0) to (1, 1, 1) steps along the largest offset first, then the second
    // largest. The offsets above step z, then x, giving corners (0, 0, 1) and (1, 0, 1).
    if (x0 >= y0)
    {
        if (y0 >= z0)
        {
            i1 = 1, j1 = 0, k1 = 0, i2 = 1, j2 = 1, k2 = 0;
        }
        else if (x0 >= z0)
        {
            i1 = 1, j1 = 0, k1 = 0, i2 = 1, j2 = 0, k2 = 1;
        }
        else
        {
            i1 = 0, j1 = 0, k1 = 1, i2 = 1, j2 = 0, k2 = 1;
        }
    }
    else
    {
        if (y0 < z0)
        {
            i1 = 0, j1 = 0, k1 = 1, i2 = 0, j2 = 1, k2 = 1;
        }
        else if (x0 < z0)
        {
            i1 = 0, j1 = 1, k1 = 0, i2 = 0, j2 = 1, k2 = 1;
        }
        else
        {
            i1 = 0, j1 = 1, k1 = 0, i2 = 1, j2 = 1, k2 = 0;
        }
    }

    const float x1 = x0 - float(i1) + g_fG, y1 = y0 - float(j1) + g_fG, z1 = z0 - float(k1) + g_fG;
    const float x2 = x0 - float(i2) + g_fG2, y2 = y0 - float(j2) + g_fG2, z2 = z0 - float(k2) + g_fG2;
    const float x3 = x0 - 1.0f + g_fG3, y3 = y0 - 1.0f + g_fG3, z3 = z0 - 1.0f + g_fG3;

    auto Hash = [&](int a, int b, int c) {
        return Perm(int32_t(uint32_t(i) + uint32_t(a) +
                            Perm(int32_t(uint32_t(j) + uint32_t(b) + Perm(int32_t(uint32_t(k) + uint32_t(c)))))));
    };
    const float n = Corner(Hash(0, 0, 0), x0, y0, z0) + Corner(Hash(i1, j1, k1), x1, y1, z1) +
                    Corner(Hash(i2, j2, k2), x2, y2, z2) + Corner(Hash(1, 1, 1), x3, y3, z3);
    return 32.0f * n;
}
