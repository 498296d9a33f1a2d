/*
 * Adds the answer's flag to those not yet cleared and ends the modal state.
 */
#include "Game/FrontEnd/oCGameLayerGalleryDialog.h"

void oCGameLayerGalleryDialog::Answer(bool a_bConfirmed)
{
    m_uAnswer |= a_bConfirmed ? Confirmed : Declined;
    m_u8Modal = 0;
}
