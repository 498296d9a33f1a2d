/*
 * Moves matrices and names between a scene file and memory, one field at a time. The matrix pair
 * goes through sixteen 32-bit words, so the read and the write must keep the same word order. Both
 * reads fill a local first and hand it over only after the last check, so a failed read leaves the
 * caller's object as it was, though the file position may have moved.
 */
#include "Legacy/Scene/KSceneRecords.h"

#include <cmath>
#include <cstring>

bool KSceneReadMatrix(IKFile* a_pFile, GfxMatrix& a_rMatrix)
{
    std::uint32_t auWords[16] = {};
    if (a_pFile->ReadValues(auWords, 4, 16) != 64)
        return false;
    const auto Float = [&auWords](int a_i) {
        float f = 0.0f;
        std::memcpy(&f, &auWords[a_i], 4);
        return f;
    };
    // The three axes and the position: a record whose matrix holds a value
    // that is not finite is damaged (no save writes one, and every product,
    // bound and draw of the node would carry it on).
    for (int i : {0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14})
        if (!std::isfinite(Float(i)))
            return false;
    // Words 3, 7, 11 and 15 are carried as raw integers and skip the finite test, since they are
    // not coordinates.
    a_rMatrix.m_vRight = {Float(0), Float(1), Float(2)};
    a_rMatrix.m_uFlags = auWords[3];
    a_rMatrix.m_vUp = {Float(4), Float(5), Float(6)};
    a_rMatrix.m_uPad1 = auWords[7];
    a_rMatrix.m_vAt = {Float(8), Float(9), Float(10)};
    a_rMatrix.m_uPad2 = auWords[11];
    a_rMatrix.m_vPos = {Float(12), Float(13), Float(14)};
    a_rMatrix.m_uPad3 = auWords[15];
    return true;
}

void KSceneWriteMatrix(IKFile* a_pFile, const GfxMatrix& a_rMatrix)
{
    std::uint32_t auWords[16] = {};
    const auto Put = [&auWords](int a_i, float a_f) { std::memcpy(&auWords[a_i], &a_f, 4); };
    Put(0, a_rMatrix.m_vRight.x), Put(1, a_rMatrix.m_vRight.y), Put(2, a_rMatrix.m_vRight.z);
    auWords[3] = a_rMatrix.m_uFlags;
    Put(4, a_rMatrix.m_vUp.x), Put(5, a_rMatrix.m_vUp.y), Put(6, a_rMatrix.m_vUp.z);
    auWords[7] = a_rMatrix.m_uPad1;
    Put(8, a_rMatrix.m_vAt.x), Put(9, a_rMatrix.m_vAt.y), Put(10, a_rMatrix.m_vAt.z);
    auWords[11] = a_rMatrix.m_uPad2;
    Put(12, a_rMatrix.m_vPos.x), Put(13, a_rMatrix.m_vPos.y), Put(14, a_rMatrix.m_vPos.z);
    auWords[15] = a_rMatrix.m_uPad3;
    a_pFile->WriteValues(auWords, 4, 16);
}

bool KSceneReadName(IKFile* a_pFile, int a_iLimit, std::string& a_rName)
{
    std::int16_t iLength = 0;
    // The length is signed and compared before anything is allocated: with a limit of 32, 31
    // passes and 32 fails.
    if (!KSceneReadValue(a_pFile, iLength) || iLength >= a_iLimit)
        return false;
    std::string sText;
    if (iLength > 0)
    {
        sText.assign(std::size_t(iLength), '\0');
        if (a_pFile->ReadValues(sText.data(), 1, iLength) != iLength)
            return false;
        // The file has moved past all iLength characters even when the text is cut: five bytes
        // holding "ab", a zero and "cd" give "ab".
        sText.resize(std::char_traits<char>::length(sText.c_str()));
    }
    a_rName = sText;
    return true;
}
