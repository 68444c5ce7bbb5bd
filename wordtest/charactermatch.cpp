/*
 * Folds nine characters onto one twin each; no result is itself a case, so a second call changes
 * nothing.
 */
#include "wordtest/charactermatch.h"

char32_t sameInCp932(char32_t c)
{
    switch (c) {
    case 0x00A2: return 0xFFE0;
    case 0x00A3: return 0xFFE1;
    case 0x00A5: return 0x005C;
    case 0x00AC: return 0xFFE2;
    case 0x2014: return 0x2015;
    case 0x2016: return 0x2225;
    case 0x203E: return 0x007E;
    case 0x2212: return 0xFF0D;
    case 0x301C: return 0xFF5E;
    default: return c;
    }
}
