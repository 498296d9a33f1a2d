/*
 * Adds the answer's flag to those already set and ends the modal state.
 */
#include "Game/FrontEnd/GameLayerGalleryDialog.h"

void GameLayerGalleryDialog::Answer(bool a_bConfirmed)
{
    m_uAnswer |= a_bConfirmed ? Confirmed : Declined;
    m_u8Modal = 0;
}
