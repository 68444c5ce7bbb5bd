/*
 * Builds the Japanese message for a speech problem: a sentence for the cause, then the package
 * list and a closing line, which are the same for every cause.
 */
#include "speech/speechproblem.h"

namespace {
const QString packages =
    QStringLiteral("読み上げには次のパッケージが要ります。\n"
                   "qt6-speech-speechd-plugin、speech-dispatcher、speech-dispatcher-espeak-ng");
const QString goesOn = QStringLiteral("\nこのまま読み上げなしで続けられます。");
}

QString speechProblemText(SpeechProblem problem)
{
    QString what;
    // There is no default case, so a compiler can warn when a new SpeechProblem has no sentence
    // here; its message would begin with the bare line break.
    switch (problem) {
    case SpeechProblem::NoPlugin:
        what = QStringLiteral("英語を読み上げられません。Qt の読み上げ部品（qt6-speech-speechd-plugin）がありません。");
        break;
    case SpeechProblem::NoService:
        what = QStringLiteral("英語を読み上げられません。音声合成サービス speech-dispatcher がありません。");
        break;
    case SpeechProblem::NoConnection:
        what = QStringLiteral("英語を読み上げられません。音声合成サービス speech-dispatcher につながりません。");
        break;
    case SpeechProblem::NoAnswer:
        what = QStringLiteral("英語を読み上げられません。音声合成サービス speech-dispatcher が応答しません。");
        break;
    case SpeechProblem::NoEnglishVoice:
        what = QStringLiteral("英語を読み上げられません。英語の声（speech-dispatcher-espeak-ng）がありません。");
        break;
    }
    return what + QLatin1Char('\n') + packages + goesOn;
}
