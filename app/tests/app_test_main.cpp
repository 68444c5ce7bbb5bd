/*
 * Runs the linked GoogleTest cases inside one Application object, made before the first starts.
 */
#include "app/application.h"
#include "platform/fonts.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    Application app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    installFontSubstitutions();
    return RUN_ALL_TESTS();
}
