/*
 * Turns the icon characters of localised texts into an index, and that index back into the
 * character or the bridge's name of its action; one constant table serves all three lookups, and a
 * row's position in it is the icon index.
 */
#include "Game/FrontEnd/oQ1FrontEndTexts.h"

#include "Game/World/oCQ1LegacyInputBridge.h"

namespace
{
struct oSIconCharacter
{
    std::uint8_t m_uCharacter;
    std::uint8_t m_uGroup;
    std::uint8_t m_uAction;
};
// Several characters may share an action: 188, 164 and 165 all carry group 0, action 5.
constexpr oSIconCharacter s_aIconCharacters[] = {
    {188, 0, 5},  {189, 0, 10}, {190, 0, 4},  {176, 0, 12}, {177, 0, 14}, {178, 0, 16}, {179, 0, 17}, {181, 0, 19},
    {182, 0, 18}, {185, 0, 7},  {186, 0, 6},  {162, 0, 11}, {164, 0, 5},  {165, 0, 5},  {172, 8, 0},
};
// Keeps the lookup loops, which run to the header's count, inside the table.
static_assert(sizeof(s_aIconCharacters) / sizeof(s_aIconCharacters[0]) == oQ1Menu::IconCharacterCount);
} // namespace

std::uint32_t oQ1Menu::GetIconIndex(std::uint32_t a_uCharacter)
{
    for (std::uint32_t i = 0; i < IconCharacterCount; ++i)
        if (s_aIconCharacters[i].m_uCharacter == a_uCharacter)
            return i;
    return IconCharacterCount;
}

std::uint32_t oQ1Menu::GetIconCharacter(std::uint32_t a_uIndex)
{
    return a_uIndex < IconCharacterCount ? s_aIconCharacters[a_uIndex].m_uCharacter : 0;
}

oCString oQ1Menu::GetIconActionName(std::uint32_t a_uIndex)
{
    const oSIconCharacter& rIcon = s_aIconCharacters[a_uIndex < IconCharacterCount ? a_uIndex : 0];
    return oCQ1LegacyInputBridge::GetDisplayName(rIcon.m_uGroup, rIcon.m_uAction);
}
