// LibreOffice as the independent renderer of metafiles: renders kept in the
// build folder under a hash of each file's bytes, so a file is rendered once
// however many tests and shards ask for it; all the files missing a render
// are drawn in one run of soffice (its start-up costs seconds), under a lock
// so that shards running at once do not draw them twice.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ZAVTest {

// The metafile's bytes as a file of the cache folder (NAME.emf or NAME.wmf,
// NAME the bytes' hash); written when missing.
std::string CachedMetafile(const std::vector<uint8_t>& bytes, bool enhanced);

// Renders each cached metafile that has no PNG beside it yet, all in one run.
void RenderWithLibreOffice(const std::vector<std::string>& cachedMetafiles);

// The PNG LibreOffice made of a cached metafile ("" when there is none).
std::string LibreOfficeRender(const std::string& cachedMetafile);

// Our picture against LibreOffice's (tests/support/metafile_ink.py): both
// cropped to their ink, ours scaled to LibreOffice's crop, the share of each
// side's ink within distance pixels of the other's.
struct InkAgreement {
    bool ran = false;
    double aspect = 0;  // horizontal over vertical scale between the crops
    double oursNear = 0;
    double theirsNear = 0;
    std::string report;  // the comparer's own output
};

InkAgreement CompareWithLibreOffice(const std::vector<uint8_t>& rgb, int width, int height,
                                    const std::string& libreOfficePng, int distance);

}  // namespace ZAVTest
