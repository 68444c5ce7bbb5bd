/*
 * The text colour is 255 minus each component of the background, so blue 128 gives 127 in the
 * text.
 */
#include "bookwindow/editorcolour.h"

#include <gtest/gtest.h>

TEST(EditorColour, TextColourInvertsEachComponent)
{
    EXPECT_EQ(textColourFor(QColor(0, 0, 128)), QColor(255, 255, 127));
    EXPECT_EQ(textColourFor(QColor(0, 0, 0)), QColor(255, 255, 255));
    EXPECT_EQ(textColourFor(QColor(128, 128, 128)), QColor(127, 127, 127));
    EXPECT_EQ(textColourFor(QColor(255, 255, 255)), QColor(0, 0, 0));
}
