#pragma once

#include "bookwindow/aboutbox.h"
#include "bookwindow/tdform2.h"
#include "wordtest/tdform1.h"
#include "wordtest/tdform3.h"
#include "wordtest/wordtest.h"

#include <memory>

// The program's four windows, each made once at start-up and destroyed only at
// shut-down, and the test state that the direction dialog and the test window share.
struct Windows
{
    WordTest test;
    std::unique_ptr<TDForm2> DForm2;
    std::unique_ptr<TDForm1> DForm1;
    std::unique_ptr<TDForm3> DForm3;
    std::unique_ptr<TAboutBox> AboutBox;
};
