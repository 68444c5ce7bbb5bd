#pragma once

// Characters that CP932 writes with the bytes of another character: a word book
// made on Windows holds the second (FULLWIDTH TILDE for the wave dash, ...), while
// an input method here may type the first. Answers compare as their CP932 bytes
// would, so both are the same character; this gives the one that stands for both.
// Characters CP932 cannot hold stay as they are.
char32_t sameInCp932(char32_t c);

// The one character a full-width or half-width form stands for (Ａ → A, ｶ → カ, the
// ideographic space → a space), or c itself.
char32_t widthFolded(char32_t c);

// Whether c is a full-width form (Ａ, １, the ideographic space) or a half-width one
// (ｶ): a form that stands for another character.
bool isWideForm(char32_t c);
bool isNarrowForm(char32_t c);
