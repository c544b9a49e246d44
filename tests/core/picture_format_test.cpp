// The picture file a saved matrix or chart goes to: its format by the name's suffix, else the
// one chosen in the dialog, whose suffix is then added.

#include "base/picture_format.h"

#include <gtest/gtest.h>

namespace tavlon {
namespace {

TEST(PictureFile, TakesItsFormatFromTheNameElseFromTheDialog) {
    struct Case {
        const char* name;
        PictureFormat chosen;
        PictureFormat format;
        const char* written;
    };
    const Case cases[] = {
        {"/tmp/chart.png", PictureFormat::kSvg, PictureFormat::kPng, "/tmp/chart.png"},
        {"/tmp/chart.SVG", PictureFormat::kPng, PictureFormat::kSvg, "/tmp/chart.SVG"},
        {"matrix.Pdf", PictureFormat::kPng, PictureFormat::kPdf, "matrix.Pdf"},
        {"/tmp/chart", PictureFormat::kSvg, PictureFormat::kSvg, "/tmp/chart.svg"},
        {"/tmp/chart.v2", PictureFormat::kPdf, PictureFormat::kPdf, "/tmp/chart.v2.pdf"},
        {"/tmp/chart.jpg", PictureFormat::kPng, PictureFormat::kPng, "/tmp/chart.jpg.png"},
        // A suffix belongs to the file's own name, after some of it.
        {"/tmp/.png", PictureFormat::kSvg, PictureFormat::kSvg, "/tmp/.png.svg"},
        {"/tmp/x.png/chart", PictureFormat::kSvg, PictureFormat::kSvg, "/tmp/x.png/chart.svg"},
        {"/tmp/chart.pngs", PictureFormat::kPng, PictureFormat::kPng, "/tmp/chart.pngs.png"},
    };
    for (const Case& c : cases) {
        const auto [format, written] = PictureFileFor(c.name, c.chosen);
        EXPECT_EQ(format, c.format) << c.name;
        EXPECT_EQ(written, c.written);
    }
}

} // namespace
} // namespace tavlon
