#pragma once

#include "Kernel/Text/oCTString.h"

#include <cstdint>

// The icon characters of the front end's localised texts (the texts'
// keys are the game's common texts, oCQ1Game::GetCommonTextKey).
namespace oQ1Menu
{
// Localised texts mark a button icon with one of 15 characters (code page
// bytes); each stands for an input action of the legacy bridge.
constexpr std::uint32_t IconCharacterCount = 15;
// The icon index of a character; IconCharacterCount for any other.
std::uint32_t GetIconIndex(std::uint32_t a_uCharacter);
// The character of an icon index; 0 outside the table.
std::uint32_t GetIconCharacter(std::uint32_t a_uIndex);
// The name of the action the icon stands for (the bridge's naming, so
// actions the player group does not name read "KI_P0_A16" and so on); an
// index outside the table reads as 0.
oCString GetIconActionName(std::uint32_t a_uIndex);
} // namespace oQ1Menu
