#pragma once

#include "learnerfiles/filelocations.h"
#include "record/learningrecord.h"
#include "study/reviewsettings.h"

#include <QByteArray>
#include <QStringList>

#include <cstdio>

// `mimi --memory` and `mimi --fit`: what the memory model knows of the word book's
// items, and a fit of its parameters to the learner's answers, for scripts and
// reminders. Neither opens a window.

// The TSV that --memory prints: the header, then one line per item of the word book
// that has answers (English, Japanese, EJ or JE, stability, difficulty, recall on
// the learning day of now, the learning day it is due), most overdue first (then
// the lowest recall, then the word book's order). Texts are escaped as in the record
// ("\t", "\\", ...).
QByteArray memoryTable(const QStringList& wordBookLines, LearningRecord& record, const ReviewSettings& settings,
                       qint64 nowUtc, int nowUtcOffset);

// The two commands on the learner's files: output on out, messages and the progress
// on err. Give the exit code: 0, or 1 when a file cannot be read or written.
int printMemory(const FileLocations& files, std::FILE* out, std::FILE* err);
int fitMemory(const FileLocations& files, std::FILE* out, std::FILE* err);
