// Decodes one metafile through the codec, as the program's -i does, and
// prints the picture's width, height and a hash of its pixel rows: the
// process whose peak memory the render's memory test measures on its own.
// Usage: MetafileDecodeProbe FILE. Exit 0, or 2 with the error text.
// Built apart from the test programs (a .cc file, so their glob leaves it
// out) so that nothing but the decode shares its memory.
#include "formats/registry/ImgFormat.h"
#include "foundation/text/TextException.h"
#include "image/object/ZAVImg.h"

#include <cinttypes>
#include <cstdio>

namespace {

// FNV-1a over the rows, top to bottom.
uint64_t RowsHash(ZAV::CZAVImg& image)
{
    uint64_t hash = 14695981039346656037ull;
    BYTE** lines = image.GetLineArray();
    const size_t rowBytes = static_cast<size_t>(image.GetWidth()) * 3;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (size_t i = 0; i < rowBytes; ++i)
            hash = (hash ^ lines[y][i]) * 1099511628211ull;
    return hash;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: MetafileDecodeProbe FILE\n");
        return 2;
    }
    try {
        ZAV::CZAVImg image;
        image.LoadFromFile(argv[1], ZAV::zavifWMF);
        std::printf("%d %d %016" PRIx64 "\n", image.GetWidth(), image.GetHeight(), RowsHash(image));
        return 0;
    } catch (const CTextException& e) {
        std::fprintf(stderr, "error: %s\n", e.GetText());
        return 2;
    }
}
