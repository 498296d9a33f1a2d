/*
 * Splits a transform in place into unit rows and their lengths: rows (2, 0, 0), (0, 3, 0), (0, 0,
 * 1) become the identity with scale (2, 3, 1).
 */
#include "Engine/Entities/Action/oSplitMatrixScale.h"

void oSplitMatrixScale(oCMatrix4& a_rm4, oCVec3& a_rv3Scale)
{
    float afScale[3];
    for (int iRow = 0; iRow < 3; ++iRow)
    {
        const oCVec3 v3Row = a_rm4.GetRow(iRow);
        float fLength = v3Row.Length();
        // The negated test also catches a length that is not a number.
        if (!(fLength >= oMinSplitScale))
            fLength = oMinSplitScale;
        a_rm4.SetRow(iRow, v3Row * (1.0f / fLength));
        afScale[iRow] = fLength;
    }
    a_rv3Scale = oCVec3(afScale[0], afScale[1], afScale[2]);
}
