/*
 * Runs pointed-to floats through the serializer one by one; those handled before a failure are not
 * rolled back.
 */
#include "Engine/Editor/oEditorTestDrawing.h"

#include "Kernel/Serialize/oISerializer.h"

bool oEditorTestDrawing::SerializeFloats(oISerializer& a_rSerializer, float* const* a_ppfValues, std::uint32_t a_uCount)
{
    for (std::uint32_t i = 0; i < a_uCount; ++i)
        if (!a_rSerializer.SerializeFloat(a_ppfValues[i], nullptr))
            return false;
    return true;
}
