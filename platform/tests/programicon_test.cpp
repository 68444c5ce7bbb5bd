// The program icon drawn from its SVG.
#include "platform/programicon.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {
int countPixels(const QImage& image, const std::function<bool(QColor)>& test)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += test(image.pixelColor(x, y)) ? 1 : 0;
    }
    return count;
}

TEST(ProgramIcon, HasEverySizeDrawnOnATransparentBackground)
{
    const QIcon icon = programIcon();
    for (int size : {16, 32, 48, 64}) {
        SCOPED_TRACE(size);
        // QIcon may give a smaller pixmap than asked for, so the size check comes first; the
        // corner pixels are then read at the size meant.
        const QImage image = icon.pixmap(QSize(size, size)).toImage();
        ASSERT_EQ(image.size(), QSize(size, size));
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
        EXPECT_EQ(image.pixelColor(size - 1, size - 1).alpha(), 0);
    }
}

TEST(ProgramIcon, ShowsTheBookInItsColours)
{
    // The counts and pixel positions below hold for 32 by 32 only, 1024 pixels in all.
    const QImage image = programIconPixmap(32).toImage();
    auto opaque = [](QColor c) { return c.alpha() == 255; };
    // The limits allow slight shading but drop edge blends: (20, 30, 230) counts as blue, a half
    // blend with white such as (128, 128, 255) does not.
    auto blue = [](QColor c) { return c.alpha() > 200 && c.blue() > 200 && c.red() < 80 && c.green() < 80; };
    auto red = [](QColor c) { return c.alpha() > 200 && c.red() > 200 && c.green() < 80 && c.blue() < 80; };
    auto white = [](QColor c) { return c.alpha() == 255 && c.red() > 240 && c.green() > 240 && c.blue() > 240; };
    EXPECT_GT(countPixels(image, white), 150);  // the pages
    EXPECT_GT(countPixels(image, red), 30);     // their outline
    EXPECT_GT(countPixels(image, blue), 40);    // "E" and "ng"
    // The blue letters lie on both pages, the spine between them is dark.
    const QImage left = image.copy(0, 0, 15, 32);
    // Starts at column 17, while the left part ends at column 14: columns 15 and 16 are left to
    // the spine.
    const QImage right = image.copy(17, 0, 15, 32);
    EXPECT_GT(countPixels(left, blue), 20);
    EXPECT_GT(countPixels(right, blue), 20);
    const QColor spine = image.pixelColor(16, 18);
    EXPECT_TRUE(opaque(spine));
    // Dark means a sum under 200 of at most 765: (60, 60, 60) gives 180 and passes.
    EXPECT_LT(spine.red() + spine.green() + spine.blue(), 200);
}
}
