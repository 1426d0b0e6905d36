// The JPEG and PNG pictures a metafile's DIBs may carry (BI_JPEG, BI_PNG),
// decoded by the library's own codecs for the metafile player.
#pragma once

namespace ZAV {

// Hands the decoder to the metafile player; called before a metafile plays.
void UseCodecsForCompressedDibs();

}  // namespace ZAV
