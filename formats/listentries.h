#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

// A file read as a list of entries to append to the word book: a spreadsheet's
// or a flash-card program's export (tab- or comma-separated), a list typed in any
// editor, or another word book.
//
// - A word book (RTF, also after a UTF-8 byte-order mark) gives its lines.
// - Plain text is decoded by decodePlainText (plaintext.h): a byte-order mark decides,
//   else valid UTF-8 with a multi-byte sequence, else code page 932.
// - Plain text that already is a word book (no TAB, and every line that is not
//   blank holds "_") gives its lines as they are; except a well-formed
//   comma-separated table (see below) of records of two fields or more whose every
//   "_" stands in a quoted field, which is a table.
// - Any other plain text is a table: when a TAB stands outside quotes anywhere in
//   the file, TAB separates the fields, else the comma. A text that reads as a
//   well-formed comma-separated table (every quote opens a field and closes it
//   right before a comma or a line end) with every TAB in a quoted field is
//   comma-separated. Quoting is RFC 4180's: a
//   field that begins with '"' ends at the next lone '"', "" in it is one '"', and
//   separators and line breaks in it are text (a line break becomes one space).
//   Each record becomes one line: the first field, "_", and the other fields joined
//   by the separator; empty fields at the end beyond the second are dropped. A
//   record of one field is that field (a heading stays a line). A header row is an
//   entry like any other; the learner deletes it.
// - Lines that are blank (empty or only white space, separators included) are
//   skipped. No line holds a CR or LF.

// The entries of a list file's bytes, by these rules. Throws
// Error ReadFailed for data that is no text (a NUL or
// another control character than TAB, CR and LF; a final DOS end mark 0x1A is
// allowed). No data gives no entries and no error.
QStringList listEntries(QByteArrayView data);

