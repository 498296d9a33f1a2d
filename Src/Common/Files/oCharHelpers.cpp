#include "Common/Files/oCharHelpers.h"

const char* oBoolToText(bool a_bValue)
{
    return a_bValue ? "true" : "false";
}

bool oIsQuoteCharacter(uint32_t a_uCodePoint)
{
    switch (a_uCodePoint)
    {
    case 0x22:
    case 0x27:
    case 0x60:
    case 0xAB:
    case 0xBB: return true;
    default:
        return (a_uCodePoint >= 0x2018 && a_uCodePoint <= 0x201F) || (a_uCodePoint >= 0x2039 && a_uCodePoint <= 0x203A);
    }
}

uint32_t oPrintableOr(uint32_t a_uCodePoint, uint32_t a_uReplacement)
{
    if ((a_uCodePoint >= 32 && a_uCodePoint <= 126) || (a_uCodePoint >= 160 && a_uCodePoint <= 383))
        return a_uCodePoint;
    return a_uReplacement;
}
