/*
 * Classifies Unicode code points, decodes UTF-8 one byte at a time and looks up simpler characters
 * that can replace ones a target cannot show. The work rests on constant tables: two drive the
 * decoder, a block list serves the block queries, and a sorted map serves the multi-character and
 * single-character fallbacks. The single-character look-up applies its own exceptions before the
 * map, and the search for a printable character repeats it until it reaches ASCII. The narrow
 * fallbacks follow separate rules and do not use the map. Nothing here allocates or keeps state;
 * the decoder's state lives with the caller.
 */
#include "Kernel/Text/oSUnicode.h"

#include <cstring>

namespace
{
// Höhrmann's UTF-8 decoder, compact form: byte classes, then the next state
// for state x 16 + class.
constexpr uint8_t s_auByteClass[256] = {
    // 00-7F
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // 80-8F
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    // 90-9F
    9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9,
    // A0-BF
    7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7,
    // C0-C1, C2-DF
    8, 8, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2,
    // E0, E1-EC, ED, EE-EF
    10, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 4, 3, 3,
    // F0, F1-F3, F4, F5-FF
    11, 6, 6, 6, 5, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8,
};

// Rows are states, columns are byte classes. The classes stop at 11, so the last four columns only
// pad each row to 16, which the index arithmetic in DecodeStep relies on. States 2, 3 and 7 wait
// for one, two and three more continuation bytes. States 4, 5, 6 and 8 follow the lead bytes E0,
// ED, F0 and F4 and accept only part of the continuation range, which shuts out overlong forms,
// surrogates and values above 10FFFF. Row 1 leads only to itself, so an error sticks.
constexpr uint8_t s_auTransition[9 * 16] = {
    0, 1, 2, 3, 5, 8, 7, 1, 1, 1, 4, 6, 1, 1, 1, 1, // 0
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, // 1
    1, 0, 1, 1, 1, 1, 1, 0, 1, 0, 1, 1, 1, 1, 1, 1, // 2
    1, 2, 1, 1, 1, 1, 1, 2, 1, 2, 1, 1, 1, 1, 1, 1, // 3
    1, 1, 1, 1, 1, 1, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1, // 4
    1, 2, 1, 1, 1, 1, 1, 1, 1, 2, 1, 1, 1, 1, 1, 1, // 5
    1, 1, 1, 1, 1, 1, 1, 3, 1, 3, 1, 1, 1, 1, 1, 1, // 6
    1, 3, 1, 1, 1, 1, 1, 3, 1, 3, 1, 1, 1, 1, 1, 1, // 7
    1, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, // 8
};

// A named range of code points, inclusive at both ends. Its position in s_aBlocks is the block
// index that callers receive and pass back, so reordering the rows changes what an index means.
struct oSBlock
{
    const char* m_pcName;
    uint32_t m_uFirst;
    uint32_t m_uLast;
};

// The size is kNoBlock, so that constant is both the row count and the index for "no block". A new
// row needs the constant raised with it; one row too few would leave a zeroed entry with a null
// name that matches code point 0. The ranges do not overlap but leave gaps, such as 0080 to 009F.
constexpr oSBlock s_aBlocks[oSUnicode::kNoBlock] = {
    {"LatinPrintable", 0x0020, 0x007F},
    {"LatinSupplement", 0x00A0, 0x00FF},
    {"LatinExtendedA", 0x0100, 0x017F},
    {"LatinExtendedB", 0x0180, 0x024F},
    {"IpaExtensions", 0x0250, 0x02AF},
    {"SpacingModifierLetters", 0x02B0, 0x02FF},
    {"CombiningDiacriticalMarks", 0x0300, 0x036F},
    {"GreekAndCoptic", 0x0370, 0x03FF},
    {"Cyrillic", 0x0400, 0x04FF},
    {"CyrillicSupplementary", 0x0500, 0x052F},
    {"HangulJamo", 0x1100, 0x11FF},
    {"LatinExtendedAdditional", 0x1E00, 0x1EFF},
    {"GreekExtended", 0x1F00, 0x1FFF},
    {"GeneralPunctuation", 0x2000, 0x206F},
    {"SuperscriptsAndSubscripts", 0x2070, 0x209F},
    {"CurrencySymbols", 0x20A0, 0x20CF},
    {"CjkSymbolsAndPunctuation", 0x3000, 0x303F},
    {"Hiragana", 0x3040, 0x309F},
    {"Katakana", 0x30A0, 0x30FF},
};

// One row of the fallback map: the code points first..last all stand for the
// same text. Sorted by first code point so the look-up can stop early.
struct oSFallback
{
    // Both bounds are inclusive and 16 bits wide, so a code point above FFFF can have no row.
    uint16_t m_uFirst;
    uint16_t m_uLast;
    // Zero-terminated and never empty. The longest text in the map has four characters, the size
    // of the buffer that FallbackChar fills.
    const char16_t* m_pcText;
};

// Rows must stay sorted and must not overlap, because FindFallback gives up at the first row that
// starts beyond the wanted code point. A text may hold a non-ASCII letter with a row of its own:
// 0416 maps to 017D, and 017D maps to Z.
constexpr oSFallback s_aFallbacks[] = {
    {0x0022, 0x0022, u"''"},
    {0x0060, 0x0060, u"'"},
    {0x00A0, 0x00A0, u" "},
    {0x00A1, 0x00A1, u"!"},
    {0x00A2, 0x00A2, u"c"},
    {0x00A3, 0x00A3, u"L"},
    {0x00A5, 0x00A5, u"Y"},
    {0x00A9, 0x00A9, u"(c)"},
    {0x00AB, 0x00AB, u"<<"},
    {0x00AE, 0x00AE, u"(r)"},
    {0x00AF, 0x00B0, u"o"},
    {0x00B1, 0x00B1, u"+-"},
    {0x00B2, 0x00B2, u"^2"},
    {0x00B3, 0x00B3, u"^3"},
    {0x00B4, 0x00B4, u"'"},
    {0x00B5, 0x00B5, u"u"},
    {0x00B9, 0x00B9, u"^1"},
    {0x00BB, 0x00BB, u">>"},
    {0x00BC, 0x00BC, u"1/4"},
    {0x00BD, 0x00BD, u"1/2"},
    {0x00BE, 0x00BE, u"3/4"},
    {0x00BF, 0x00BF, u"?"},
    {0x00C0, 0x00C5, u"A"},
    {0x00C6, 0x00C6, u"AE"},
    {0x00C7, 0x00C7, u"C"},
    {0x00C8, 0x00CB, u"E"},
    {0x00CC, 0x00CF, u"I"},
    {0x00D1, 0x00D1, u"N"},
    {0x00D2, 0x00D6, u"O"},
    {0x00D7, 0x00D7, u"x"},
    {0x00D8, 0x00D8, u"O"},
    {0x00D9, 0x00DC, u"U"},
    {0x00DD, 0x00DD, u"Y"},
    {0x00DF, 0x00DF, u"ss"},
    {0x00E0, 0x00E5, u"a"},
    {0x00E6, 0x00E6, u"ae"},
    {0x00E7, 0x00E7, u"c"},
    {0x00E8, 0x00EB, u"e"},
    {0x00EC, 0x00EF, u"i"},
    {0x00F1, 0x00F1, u"n"},
    {0x00F2, 0x00F6, u"o"},
    {0x00F7, 0x00F7, u"/"},
    {0x00F8, 0x00F8, u"o"},
    {0x00F9, 0x00FC, u"u"},
    {0x00FD, 0x00FD, u"y"},
    {0x00FF, 0x00FF, u"y"},
    {0x0100, 0x0100, u"A"},
    {0x0101, 0x0101, u"a"},
    {0x0102, 0x0102, u"A"},
    {0x0103, 0x0103, u"a"},
    {0x0104, 0x0104, u"A"},
    {0x0105, 0x0105, u"a"},
    {0x0106, 0x0106, u"C"},
    {0x0107, 0x0107, u"c"},
    {0x0108, 0x0108, u"C"},
    {0x0109, 0x0109, u"c"},
    {0x010A, 0x010A, u"C"},
    {0x010B, 0x010B, u"c"},
    {0x010C, 0x010C, u"C"},
    {0x010D, 0x010D, u"c"},
    {0x010E, 0x010E, u"D"},
    {0x010F, 0x010F, u"d"},
    {0x0110, 0x0110, u"D"},
    {0x0111, 0x0111, u"d"},
    {0x0112, 0x0112, u"E"},
    {0x0113, 0x0113, u"e"},
    {0x0114, 0x0114, u"E"},
    {0x0115, 0x0115, u"e"},
    {0x0116, 0x0116, u"E"},
    {0x0117, 0x0117, u"e"},
    {0x0118, 0x0118, u"E"},
    {0x0119, 0x0119, u"e"},
    {0x011A, 0x011A, u"E"},
    {0x011B, 0x011B, u"e"},
    {0x011C, 0x011C, u"G"},
    {0x011D, 0x011D, u"g"},
    {0x011E, 0x011E, u"G"},
    {0x011F, 0x011F, u"g"},
    {0x0120, 0x0120, u"G"},
    {0x0121, 0x0121, u"g"},
    {0x0122, 0x0122, u"G"},
    {0x0123, 0x0123, u"g"},
    {0x0124, 0x0124, u"H"},
    {0x0125, 0x0125, u"h"},
    {0x0126, 0x0126, u"H"},
    {0x0127, 0x0127, u"h"},
    {0x0128, 0x0128, u"I"},
    {0x0129, 0x0129, u"i"},
    {0x012A, 0x012A, u"I"},
    {0x012B, 0x012B, u"i"},
    {0x012C, 0x012C, u"I"},
    {0x012D, 0x012D, u"i"},
    {0x012E, 0x012E, u"I"},
    {0x012F, 0x012F, u"i"},
    {0x0130, 0x0130, u"I"},
    {0x0131, 0x0131, u"i"},
    {0x0132, 0x0132, u"IJ"},
    {0x0133, 0x0133, u"ij"},
    {0x0134, 0x0134, u"J"},
    {0x0135, 0x0135, u"j"},
    {0x0136, 0x0136, u"K"},
    {0x0137, 0x0137, u"k"},
    {0x0139, 0x0139, u"L"},
    {0x013A, 0x013A, u"l"},
    {0x013B, 0x013B, u"L"},
    {0x013C, 0x013C, u"l"},
    {0x013D, 0x013D, u"L"},
    {0x013E, 0x013E, u"l"},
    {0x013F, 0x013F, u"L"},
    {0x0140, 0x0140, u"l"},
    {0x0141, 0x0141, u"L"},
    {0x0142, 0x0142, u"l"},
    {0x0143, 0x0143, u"N"},
    {0x0144, 0x0144, u"n"},
    {0x0145, 0x0145, u"N"},
    {0x0146, 0x0146, u"n"},
    {0x0147, 0x0147, u"N"},
    {0x0148, 0x0149, u"n"},
    {0x014C, 0x014C, u"O"},
    {0x014D, 0x014D, u"o"},
    {0x014E, 0x014E, u"O"},
    {0x014F, 0x014F, u"o"},
    {0x0150, 0x0150, u"O"},
    {0x0151, 0x0151, u"o"},
    {0x0152, 0x0152, u"OE"},
    {0x0153, 0x0153, u"oe"},
    {0x0154, 0x0154, u"R"},
    {0x0155, 0x0155, u"r"},
    {0x0156, 0x0156, u"R"},
    {0x0157, 0x0157, u"r"},
    {0x0158, 0x0158, u"R"},
    {0x0159, 0x0159, u"r"},
    {0x015A, 0x015A, u"S"},
    {0x015B, 0x015B, u"s"},
    {0x015C, 0x015C, u"S"},
    {0x015D, 0x015D, u"s"},
    {0x015E, 0x015E, u"S"},
    {0x015F, 0x015F, u"s"},
    {0x0160, 0x0160, u"S"},
    {0x0161, 0x0161, u"s"},
    {0x0162, 0x0162, u"T"},
    {0x0163, 0x0163, u"t"},
    {0x0164, 0x0164, u"T"},
    {0x0165, 0x0165, u"t"},
    {0x0166, 0x0166, u"T"},
    {0x0167, 0x0167, u"t"},
    {0x0168, 0x0168, u"U"},
    {0x0169, 0x0169, u"u"},
    {0x016A, 0x016A, u"U"},
    {0x016B, 0x016B, u"u"},
    {0x016C, 0x016C, u"U"},
    {0x016D, 0x016D, u"u"},
    {0x016E, 0x016E, u"U"},
    {0x016F, 0x016F, u"u"},
    {0x0170, 0x0170, u"U"},
    {0x0171, 0x0171, u"u"},
    {0x0172, 0x0172, u"U"},
    {0x0173, 0x0173, u"u"},
    {0x0174, 0x0174, u"W"},
    {0x0175, 0x0175, u"w"},
    {0x0176, 0x0176, u"Y"},
    {0x0177, 0x0177, u"y"},
    {0x0178, 0x0178, u"Y"},
    {0x0179, 0x0179, u"Z"},
    {0x017A, 0x017A, u"z"},
    {0x017B, 0x017B, u"Z"},
    {0x017C, 0x017C, u"z"},
    {0x017D, 0x017D, u"Z"},
    {0x017E, 0x017E, u"z"},
    {0x017F, 0x017F, u"s"},
    {0x0180, 0x0180, u"b"},
    // Cyrillic
    {0x0401, 0x0401, u"\u00CB"},
    {0x0410, 0x0410, u"A"},
    {0x0411, 0x0411, u"B"},
    {0x0412, 0x0412, u"V"},
    {0x0413, 0x0413, u"G"},
    {0x0414, 0x0414, u"D"},
    {0x0415, 0x0415, u"E"},
    {0x0416, 0x0416, u"\u017D"},
    {0x0417, 0x0417, u"Z"},
    {0x0418, 0x0418, u"I"},
    {0x0419, 0x0419, u"J"},
    {0x041A, 0x041A, u"K"},
    {0x041B, 0x041B, u"L"},
    {0x041C, 0x041C, u"M"},
    {0x041D, 0x041D, u"N"},
    {0x041E, 0x041E, u"O"},
    {0x041F, 0x041F, u"P"},
    {0x0420, 0x0420, u"R"},
    {0x0421, 0x0421, u"S"},
    {0x0422, 0x0422, u"T"},
    {0x0423, 0x0423, u"U"},
    {0x0424, 0x0424, u"F"},
    {0x0426, 0x0426, u"C"},
    {0x0427, 0x0427, u"\u010C"},
    {0x0428, 0x0428, u"\u0160"},
    {0x042A, 0x042A, u"\""},
    {0x042B, 0x042B, u"Y"},
    {0x042C, 0x042C, u"'"},
    {0x042D, 0x042D, u"\u00C8"},
    {0x042E, 0x042E, u"\u00DB"},
    {0x042F, 0x042F, u"\u00C2"},
    {0x0430, 0x0430, u"a"},
    {0x0431, 0x0431, u"b"},
    {0x0432, 0x0432, u"v"},
    {0x0433, 0x0433, u"g"},
    {0x0434, 0x0434, u"d"},
    {0x0435, 0x0435, u"e"},
    {0x0436, 0x0436, u"\u017E"},
    {0x0437, 0x0437, u"z"},
    {0x0438, 0x0438, u"i"},
    {0x0439, 0x0439, u"j"},
    {0x043A, 0x043A, u"k"},
    {0x043B, 0x043B, u"l"},
    {0x043C, 0x043C, u"m"},
    {0x043D, 0x043D, u"n"},
    {0x043E, 0x043E, u"o"},
    {0x043F, 0x043F, u"p"},
    {0x0440, 0x0440, u"r"},
    {0x0441, 0x0441, u"s"},
    {0x0442, 0x0442, u"t"},
    {0x0443, 0x0443, u"u"},
    {0x0444, 0x0444, u"f"},
    {0x0446, 0x0446, u"c"},
    {0x0447, 0x0447, u"\u010D"},
    {0x0448, 0x0448, u"\u0161"},
    {0x044A, 0x044A, u"\""},
    {0x044B, 0x044B, u"y"},
    {0x044C, 0x044C, u"'"},
    {0x044D, 0x044D, u"\u00E8"},
    {0x044E, 0x044E, u"\u00FB"},
    {0x044F, 0x044F, u"\u00E2"},
    {0x0451, 0x0451, u"\u00EB"},
    // General punctuation
    {0x2002, 0x2006, u" "},
    {0x2009, 0x2009, u" "},
    {0x2012, 0x2015, u"-"},
    {0x2018, 0x201B, u"'"},
    {0x201C, 0x201F, u"\""},
    {0x2020, 0x2020, u"+"},
    {0x2021, 0x2021, u"++"},
    {0x2022, 0x2024, u"."},
    {0x2025, 0x2025, u".."},
    {0x2026, 0x2026, u"..."},
    {0x202F, 0x202F, u" "},
    {0x2030, 0x2030, u"\u00B0/oo"},
    {0x2032, 0x2032, u"'"},
    {0x2033, 0x2033, u"\""},
    {0x2039, 0x2039, u"<"},
    {0x203A, 0x203A, u">"},
};

// Walks the map in order and returns the row whose range holds the code point, or null. For 00C3
// it finds the row 00C0 to 00C5, which gives A. For 00A4 it passes 00A3, meets the row for 00A5
// and stops there without reading the rest.
const oSFallback* FindFallback(uint32_t a_uCodePoint)
{
    for (const oSFallback& rRow : s_aFallbacks)
    {
        if (a_uCodePoint < rRow.m_uFirst)
            return nullptr;
        // The check above has ruled out code points below this row, so the upper bound alone
        // decides.
        if (a_uCodePoint <= rRow.m_uLast)
            return &rRow;
    }
    return nullptr;
}

bool InRange(uint32_t a_u, uint32_t a_uFirst, uint32_t a_uLast)
{
    return a_u >= a_uFirst && a_u <= a_uLast;
}
} // namespace

// Feeds one byte to the decoder. The caller keeps state and code point between calls and may use
// the code point only when the state is kAccept; the next byte then starts a new one by itself.
// For C3 A9 the first byte leaves 3 with state 2, and the second adds its low six bits to make
// 00E9 and returns to state 0. Input that ends in any other state is cut short or malformed. The
// state indexes the table unchecked, so it must be within 0 to 8.
uint32_t oSUnicode::DecodeStep(uint8_t a_uByte, uint32_t& a_ruState, uint32_t& a_ruCodePoint)
{
    const uint32_t uClass = s_auByteClass[a_uByte];
    // For a lead byte the class doubles as the shift that builds its payload mask: class 3 gives
    // 1F, so E2 contributes 2. A continuation byte adds its low six bits instead. This must run
    // before the state is replaced, since the old state tells the two cases apart.
    a_ruCodePoint = (a_ruState != kAccept) ? (a_ruCodePoint << 6) | (a_uByte & 0x3Fu) : (0xFFu >> uClass) & a_uByte;
    a_ruState = s_auTransition[a_ruState * 16 + uClass];
    return a_ruState;
}

// Copies the map text as it stands and does not follow further fallbacks, so the result can be
// non-ASCII: 0427 gives 010C. No terminating zero is written, and without a row the buffer stays
// untouched, so only the returned number of characters may be read.
uint32_t oSUnicode::FallbackChar(uint32_t a_uCodePoint, char16_t a_acOut[4])
{
    const oSFallback* pRow = FindFallback(a_uCodePoint);
    if (!pRow)
        return 0;
    uint32_t uCount = 0;
    // The limit keeps the copy inside the caller's four characters even if a longer text is added
    // to the map; the rest would be cut off.
    for (const char16_t* pc = pRow->m_pcText; *pc && uCount < 4; ++pc)
        a_acOut[uCount++] = *pc;
    return uCount;
}

// Applies exceptions before the map, because the first character of a longer text can be a poor
// substitute on its own. Otherwise it takes the first character of the map text, so 00E9 gives e.
// The result may itself be non-ASCII and need another look-up, which ToPrintableChar does.
char16_t oSUnicode::FallbackSingleChar(uint32_t a_uCodePoint)
{
    switch (a_uCodePoint)
    {
    // For "(c)" and "(r)" the first character would be just a bracket, and for "^2" just a caret,
    // so these cases name the telling character themselves.
    case 0x00A9: return u'c';
    case 0x00AB:
    case 0x00BB: return u'"';
    case 0x00AE: return u'r';
    case 0x00B2: return u'2';
    case 0x00B3: return u'3';
    case 0x00B9: return u'1';
    case 0x00DF: return u'B';
    // This is a no-break space, which the map turns into a plain space on the next look-up.
    case 0x202F: return 0x00A0;
    case 0x2039:
    case 0x203A: return u'\'';
    // These four letters have no row in the map, so FallbackChar finds nothing for them although
    // this method does. The last two go through 015C and 015D and end as S and s.
    case 0x0425: return u'H';
    case 0x0445: return u'h';
    case 0x0429: return 0x015C;
    case 0x0449: return 0x015D;
    // No single character stands for these. Taking the first of the map text would turn 00BD into
    // 1 and 00C6 into A, so the answer is 0.
    case 0x00B1:
    case 0x00BC:
    case 0x00BD:
    case 0x00BE:
    case 0x00C6:
    case 0x00E6:
    case 0x0132:
    case 0x0133:
    case 0x0152:
    case 0x0153:
    case 0x2020:
    case 0x2021:
    case 0x2025:
    case 0x2026:
    case 0x2030: return 0;
    default: break;
    }
    const oSFallback* pRow = FindFallback(a_uCodePoint);
    return pRow ? pRow->m_pcText[0] : char16_t(0);
}

// For 0416 the first pass gives 017D, the second Z, and the third returns Z. Control characters
// have no row and end in the default at once. The default is handed back unchecked, so the caller
// must choose a printable one if it needs that.
char16_t oSUnicode::ToPrintableChar(uint32_t a_uCodePoint, char16_t a_cDefault)
{
    // Every chain in the map is at most three steps long; the bound only
    // guards against a cycle should the map ever gain one.
    for (int i = 0; i < 8; ++i)
    {
        // Tested before the look-up so that printable characters with a row of their own, such as
        // 0022 and 0060, stay as they are.
        if (IsPrintableAscii(a_uCodePoint))
            return char16_t(a_uCodePoint);
        a_uCodePoint = FallbackSingleChar(a_uCodePoint);
        if (a_uCodePoint == 0)
            return a_cDefault;
    }
    return a_cDefault;
}

// Works from its own rules and not from the map, so the two can differ: 2039 becomes an apostrophe
// here but < in the map, and 0100 has no narrow form although the map gives A. The output is not
// zero-terminated. Callers must keep 0 and -1 apart, since 0 means handled with no output and -1
// means not representable.
int32_t oSUnicode::NarrowFallback(uint32_t a_uCodePoint, char a_acOut[4])
{
    // Copies without a limit, so a text passed in may have at most four characters, the size of
    // a_acOut. The longest ones used below have exactly four.
    auto Fill = [&](const char* a_pcText) {
        int32_t iCount = 0;
        for (; a_pcText[iCount]; ++iCount)
            a_acOut[iCount] = a_pcText[iCount];
        return iCount;
    };
    // Latin-1 numbers its characters like the first 256 code points, so the value is the byte.
    // Control characters and 0 pass through here too.
    if (a_uCodePoint <= 0xFF)
    {
        a_acOut[0] = char(uint8_t(a_uCodePoint));
        return 1;
    }
    if (a_uCodePoint == 0x0152)
        return Fill("OE");
    if (a_uCodePoint == 0x0153)
        return Fill("oe");
    // These spaces of various widths all become one plain space. 200B to 200D are kept out of the
    // range because they have no width to show.
    if (InRange(a_uCodePoint, 0x2002, 0x200A) || a_uCodePoint == 0x202F)
        return Fill(" ");
    if (InRange(a_uCodePoint, 0x200B, 0x200D))
        return 0;
    if (InRange(a_uCodePoint, 0x2012, 0x2015))
        return Fill("-");
    if (InRange(a_uCodePoint, 0x2018, 0x201B) || a_uCodePoint == 0x2032 || a_uCodePoint == 0x2039 ||
        a_uCodePoint == 0x203A)
        return Fill("'");
    if (InRange(a_uCodePoint, 0x201C, 0x201F) || a_uCodePoint == 0x2033)
        return Fill("\"");
    if (InRange(a_uCodePoint, 0x2022, 0x2024))
        return Fill(".");
    if (a_uCodePoint == 0x2025)
        return Fill("..");
    if (a_uCodePoint == 0x2026)
        return Fill("...");
    if (a_uCodePoint == 0x2034 || a_uCodePoint == 0x2037)
        return Fill("'''");
    if (a_uCodePoint == 0x2030)
        return Fill("o/oo");
    if (a_uCodePoint == 0x2057)
        return Fill("....");
    return -1;
}

// Runs the real conversion into a scratch buffer, so the length cannot drift from what
// NarrowFallback writes.
int32_t oSUnicode::NarrowFallbackLength(uint32_t a_uCodePoint)
{
    char acOut[4];
    return NarrowFallback(a_uCodePoint, acOut);
}

// Only the size of the value counts. Surrogates are not singled out, so D800 also gives 1.
int32_t oSUnicode::WideFallbackLength(uint32_t a_uCodePoint)
{
    return a_uCodePoint <= 0xFFFF ? 1 : -1;
}

// Surrogates are halves of UTF-16 pairs and not characters, so they are ruled out although they
// lie below the upper limit.
bool oSUnicode::IsValidCodePoint(uint32_t a_uCodePoint)
{
    return a_uCodePoint <= 0x10FFFF && !IsSurrogate(a_uCodePoint);
}

bool oSUnicode::IsSurrogate(uint32_t a_uCodePoint)
{
    return InRange(a_uCodePoint, 0xD800, 0xDFFF);
}

// Leaves out 127, the delete character, although the block LatinPrintable includes it.
bool oSUnicode::IsPrintableAscii(uint32_t a_uCodePoint)
{
    return InRange(a_uCodePoint, 32, 126);
}

bool oSUnicode::IsDigit(uint32_t a_uCodePoint)
{
    return InRange(a_uCodePoint, '0', '9');
}

// Goes through letter and digit ranges and leaves out symbols and marks that lie between them. The
// highest range ends at FF5A, so anything beyond it, including every code point above FFFF, gives
// false.
bool oSUnicode::IsAlphaNumeric(uint32_t a_uCodePoint)
{
    const uint32_t u = a_uCodePoint;
    // ASCII is settled here, so the ranges below only deal with 80 and above.
    if (u < 0x80)
        return InRange(u, '0', '9') || InRange(u, 'A', 'Z') || InRange(u, 'a', 'z');
    // Letters of Latin-1 and the Latin extensions.
    if (u == 0xAA || u == 0xB5 || u == 0xBA)
        return true;
    // D7 and F7 are the multiplication and division signs, which sit among the accented letters.
    if (InRange(u, 0xC0, 0x24F))
        return u != 0xD7 && u != 0xF7;
    if (InRange(u, 0x250, 0x2AF) || InRange(u, 0x1E00, 0x1EFF))
        return true;
    // Greek, Cyrillic.
    if (u == 0x386 || InRange(u, 0x388, 0x3FF))
        return u != 0x38B && u != 0x38D && u != 0x3A2 && u != 0x3F6;
    // The gap from 482 to 489 holds a Cyrillic thousands sign and combining marks, which are not
    // letters.
    if (InRange(u, 0x400, 0x481) || InRange(u, 0x48A, 0x52F) || InRange(u, 0x1F00, 0x1FBC))
        return true;
    // Kana, CJK ideographs, Hangul, full-width letters and digits.
    if (InRange(u, 0x3041, 0x3096) || InRange(u, 0x309D, 0x309F) || InRange(u, 0x30A1, 0x30FA) ||
        InRange(u, 0x30FC, 0x30FF))
        return true;
    if (InRange(u, 0x3400, 0x4DBF) || InRange(u, 0x4E00, 0x9FFF) || InRange(u, 0xF900, 0xFAFF))
        return true;
    if (InRange(u, 0x1100, 0x11FF) || InRange(u, 0x3131, 0x318E) || InRange(u, 0xAC00, 0xD7A3))
        return true;
    if (InRange(u, 0xFF10, 0xFF19) || InRange(u, 0xFF21, 0xFF3A) || InRange(u, 0xFF41, 0xFF5A))
        return true;
    // Thai letters and digits.
    if (InRange(u, 0x0E01, 0x0E30) || InRange(u, 0x0E40, 0x0E46) || InRange(u, 0x0E50, 0x0E59))
        return true;
    return false;
}

// Tab and line breaks do not count as spaces here, so callers that split lines must test for them
// separately.
bool oSUnicode::IsSpace(uint32_t a_uCodePoint)
{
    return a_uCodePoint == 0x20 || a_uCodePoint == 0xA0 || InRange(a_uCodePoint, 0x2002, 0x200B) ||
           a_uCodePoint == 0x202F;
}

// The set of IsSpace without 00A0 and 202F, the no-break spaces at which a line must not be
// wrapped.
bool oSUnicode::IsBreakingSpace(uint32_t a_uCodePoint)
{
    return a_uCodePoint == 0x20 || InRange(a_uCodePoint, 0x2002, 0x200B);
}

// Besides straight and typographic quotes this takes in the backtick, the primes 2032 to 2037, the
// angle quotes and the East Asian corner brackets.
bool oSUnicode::IsQuote(uint32_t a_uCodePoint)
{
    const uint32_t u = a_uCodePoint;
    return u == 0x22 || u == 0x27 || u == 0x60 || u == 0xAB || u == 0xBB || InRange(u, 0x2018, 0x201F) ||
           InRange(u, 0x2032, 0x2037) || u == 0x2039 || u == 0x203A || InRange(u, 0x300C, 0x300F);
}

// Full-width and ideographic marks, such as the full stop 3002, give false.
bool oSUnicode::IsSentencePunctuation(uint32_t a_uCodePoint)
{
    switch (a_uCodePoint)
    {
    case '!':
    case ',':
    case '.':
    case ':':
    case ';':
    case '?':
    case 0xA1:
    case 0xBF:
    case 0x2026: return true;
    default: return false;
    }
}

// The marker 0 needs no test of its own because it is below 128. The other two lie far above
// 10FFFF, so no real code point can be mistaken for them.
bool oSUnicode::IsAsciiOrMarker(uint32_t a_uCodePoint)
{
    return a_uCodePoint < 128 || a_uCodePoint == 0xFEEEFEEEu || a_uCodePoint == 0xFFFFFFFFu;
}

// Stops at the first hit; an empty text gives false. In UTF-8 every byte of a multi-byte character
// has its top bit set, so one such byte settles the question.
bool oSUnicode::HasNonAscii(const char* a_pcText)
{
    for (const char* pc = a_pcText; *pc; ++pc)
    {
        if (static_cast<unsigned char>(*pc) & 0x80)
            return true;
    }
    return false;
}

// Stricter than HasNonAscii: tabs, line breaks and byte 127 count as well.
bool oSUnicode::HasNonPrintableAscii(const char* a_pcText)
{
    for (const char* pc = a_pcText; *pc; ++pc)
    {
        if (!IsPrintableAscii(static_cast<unsigned char>(*pc)))
            return true;
    }
    return false;
}

// Scans the table in order; as no two ranges overlap, the first hit is the only one. 0416 gives 8,
// the Cyrillic row, while 0085 lies in a gap and gives kNoBlock.
uint32_t oSUnicode::GetBlock(uint32_t a_uCodePoint)
{
    for (uint32_t u = 0; u < kNoBlock; ++u)
    {
        if (InRange(a_uCodePoint, s_aBlocks[u].m_uFirst, s_aBlocks[u].m_uLast))
            return u;
    }
    return kNoBlock;
}

// The index test comes first and cuts off the rest, so kNoBlock or anything larger gives false
// instead of reading past the table.
bool oSUnicode::IsInBlock(uint32_t a_uCodePoint, uint32_t a_uBlock)
{
    return a_uBlock < kNoBlock && InRange(a_uCodePoint, s_aBlocks[a_uBlock].m_uFirst, s_aBlocks[a_uBlock].m_uLast);
}

// Returns a string literal in both cases, so the pointer stays valid and must not be freed.
const char* oSUnicode::GetBlockName(uint32_t a_uBlock)
{
    return a_uBlock < kNoBlock ? s_aBlocks[a_uBlock].m_pcName : "<unknown>";
}
