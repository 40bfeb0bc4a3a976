// Writes the traces of the reference table (reference_cases.h) into a
// directory, one file per sample, and the metafiles and bitmaps that
// BarToWmf and BarToBmp write for it, for the Windows tests to compare with.
//
//   quillmark_reference DIRECTORY
#include <cstdio>
#include <string>

#include "quillmark.h"
#include "reference_cases.h"

namespace {

// The metafiles and bitmaps our platform layer writes for the sample.
bool WritePictures(const char *directory, const qmref::Sample &sample) {
    for (const qmref::Variant &variant : qmref::Variants()) {
        char text[300];
        BarParams params;
        qmref::FillParams(sample, variant, text, &params);
        const std::string stem = std::string(directory) + "/" + qmref::PictureStem(sample, variant);
        const int wmf = BarToWmf((stem + ".wmf").c_str(), qmref::kPictureWidth,
                                 qmref::kPictureHeight, qmref::kMetafileResolution, &params);
        if (wmf != BAR_OK && wmf != BAR_ERR_DRAW) {
            std::fprintf(stderr, "%s.wmf: BarToWmf gave %d\n", stem.c_str(), wmf);
            return false;
        }
        if (qmref::DrawsText(sample, variant)) continue;
        const int bmp = BarToBmp((stem + ".bmp").c_str(), qmref::kPictureWidth,
                                 qmref::kPictureHeight, qmref::kBitmapResolution, &params);
        if (bmp != BAR_OK && bmp != BAR_ERR_DRAW) {
            std::fprintf(stderr, "%s.bmp: BarToBmp gave %d\n", stem.c_str(), bmp);
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: quillmark_reference DIRECTORY\n");
        return 2;
    }
    for (const qmref::Sample &sample : qmref::kSamples) {
        if (!WritePictures(argv[1], sample)) return 1;
        const std::string path = std::string(argv[1]) + "/" + sample.name + ".trace";
        std::FILE *file = std::fopen(path.c_str(), "wb");
        if (file == nullptr) {
            std::perror(path.c_str());
            return 1;
        }
        const std::string trace = qmref::TraceAll(sample);
        const bool written = std::fwrite(trace.data(), 1, trace.size(), file) == trace.size();
        if (std::fclose(file) != 0 || !written) {
            std::fprintf(stderr, "%s: not written\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
