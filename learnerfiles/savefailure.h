#pragma once

#include <QString>

// What the learner is advised to do, before closing again, when the word book could be
// saved nowhere, by the system's reason for the failed save (errorNumber; 0 when
// unknown): room on the disk only when the disk is full.
QString saveFailureAdvice(int errorNumber);
