#pragma once

#include <QString>

#include <exception>

class Error;
struct FileReason;
class QFileDevice;

// Every text the learner is shown for an error of the core's, in one place: the core
// throws Error, the windows (and the tests) word it here.

// The learner's text for error, by its kind: "ファイル \"<path>\". <reason> は開けません",
// "ファイル \"<path>\". <reason> を作成できません", "ストリームからの読み込みに失敗しました",
// "ストリームへの書き込みに失敗しました", "RichEdit での行の挿入エラー",
// "<path> に書き込めません" ("<path>. <reason> に書き込めません" when the reason is known).
QString errorText(const Error& error);

// The text the error box shows for an exception: an Error's text, else a Japanese
// one; never the library's own English (such as "std::bad_alloc").
QString messageOf(const std::exception& error);

// The words for a file operation's reason (FileReason).
QString reasonText(const FileReason& reason);
// The system's reason for a failed file operation, as file messages show it: in
// Japanese whatever the locale for the reasons the program meets (no permission, not
// found, a folder, read-only file system, disk full, file too large, ...), in the C
// library's Japanese wording; the system's own text for any other.
QString systemReason(int errorNumber);
// The same for the last error of file (the system error behind the text Qt gives).
QString systemReason(const QFileDevice& file);
// The system's error number behind the last error of file, found again by its text
// among the reasons worded here; EACCES for Qt's own permission error, 0 when unknown.
int systemErrorNumber(const QFileDevice& file);

// What the learner is advised to do, before closing again, when the word book could be
// saved nowhere, by the system's reason for the failed save (errorNumber; 0 when
// unknown): room on the disk only when the disk is full.
QString saveFailureAdvice(int errorNumber);
