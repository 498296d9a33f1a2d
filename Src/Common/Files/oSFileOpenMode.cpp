/*
 * Turns a combination of creation, access and position into the mode string of the C file
 * functions, as narrow or 16-bit text. Both lookups share ModeIndex, so the two tables must keep
 * the same order and the same null slots.
 */
#include "Common/Files/oSFileOpenMode.h"

// The constructor is not constexpr, so static initialisers in other source files must not count on
// this object being ready.
const oSFileOpenMode oFileModeReadBinary(oEFileCreation::Existing, oEFileAccess::Read, oEFilePosition::Begin, true);

namespace
{
// Indexed by creation * 6 + access * 2 + position; text then binary.
constexpr const char* kModes[18][2] = {
    {nullptr, nullptr}, {nullptr, nullptr}, // New Read
    {"wt", "wb"},       {"at", "ab"},       // New Write
    {"wt+", "wb+"},     {"wt+", "wb+"},     // New Both
    {"rt", "rb"},       {nullptr, nullptr}, // Existing Read
    {"wt", "wb"},       {"at", "ab"},       // Existing Write
    {"rt+", "rb+"},     {nullptr, nullptr}, // Existing Both
    {nullptr, nullptr}, {nullptr, nullptr}, // Any Read
    {"wt", "wb"},       {"at", "ab"},       // Any Write
    {"wt+", "wb+"},     {"at+", "ab+"},     // Any Both
};
// Each line here holds four combinations, the same as two lines of kModes.
constexpr const char16_t* kWideModes[18][2] = {
    {nullptr, nullptr}, {nullptr, nullptr}, {u"wt", u"wb"},     {u"at", u"ab"},
    {u"wt+", u"wb+"},   {u"wt+", u"wb+"},   {u"rt", u"rb"},     {nullptr, nullptr},
    {u"wt", u"wb"},     {u"at", u"ab"},     {u"rt+", u"rb+"},   {nullptr, nullptr},
    {nullptr, nullptr}, {nullptr, nullptr}, {u"wt", u"wb"},     {u"at", u"ab"},
    {u"wt+", u"wb+"},   {u"at+", u"ab+"},
};

// Existing, Read, Begin gives 1 * 6 + 0 * 2 + 0 = 6, the slot of "rt" and "rb"; the highest index
// is 2 * 6 + 2 * 2 + 1 = 17.
int ModeIndex(oEFileCreation a_eCreation, oEFileAccess a_eAccess, oEFilePosition a_ePosition)
{
    int iCreation = int(a_eCreation), iAccess = int(a_eAccess), iPosition = int(a_ePosition);
    // An enum with a fixed underlying type can hold any int32_t through a cast, so each value is
    // checked before it can index outside the tables.
    if (iCreation < 0 || iCreation > 2 || iAccess < 0 || iAccess > 2 || iPosition < 0 || iPosition > 1)
        return -1;
    return iCreation * 6 + iAccess * 2 + iPosition;
}
} // namespace

const char* oFileModeString(oEFileCreation a_eCreation, oEFileAccess a_eAccess, oEFilePosition a_ePosition,
                            bool a_bBinary)
{
    int iIndex = ModeIndex(a_eCreation, a_eAccess, a_ePosition);
    return iIndex < 0 ? nullptr : kModes[iIndex][a_bBinary ? 1 : 0];
}

const char16_t* oFileModeStringWide(oEFileCreation a_eCreation, oEFileAccess a_eAccess, oEFilePosition a_ePosition,
                                    bool a_bBinary)
{
    int iIndex = ModeIndex(a_eCreation, a_eAccess, a_ePosition);
    return iIndex < 0 ? nullptr : kWideModes[iIndex][a_bBinary ? 1 : 0];
}
