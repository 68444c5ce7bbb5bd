/*
 * Pins down how the choice of drawing questions is kept in an ini file. The reader gives Random
 * wherever it finds no value it knows, and the writer sets one key and leaves the other bytes
 * alone. Both work on real files in a temporary folder, and what was written is compared byte for
 * byte.
 */
#include "learnerfiles/settings.h"
#include "testsupport/filebytes.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(QuestionDraw, ReadsTheTestSectionsDrawKey)
{
    struct Case
    {
        QByteArray file;
        QuestionDraw draw;
    };
    // Section, key and value match in either case, and spaces around the equals sign and quotes
    // around the value are dropped. An unknown word such as heavy counts as no value.
    const Case cases[] = {
        {"", QuestionDraw::Random},
        {"[Form]\r\nTop=1\r\n", QuestionDraw::Random},
        {"[Test]\r\nDraw=random\r\n", QuestionDraw::Random},
        {"[Test]\r\nDraw=weighted\r\n", QuestionDraw::Weighted},
        {"[test]\r\ndraw = \"Weighted\"\r\n", QuestionDraw::Weighted},
        {"[Test]\r\nDraw=heavy\r\n", QuestionDraw::Random},
        {"[Other]\r\nDraw=weighted\r\n", QuestionDraw::Random},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mimi.ini"));
    for (const Case& c : cases) {
        writeBytes(path, c.file);
        EXPECT_EQ(readQuestionDraw(path), c.draw) << c.file.toStdString();
    }
    EXPECT_EQ(readQuestionDraw(dir.filePath(QStringLiteral("none.ini"))), QuestionDraw::Random);
}

TEST(QuestionDraw, WritingKeepsEveryOtherLineAndTheLineEnds)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mimi.ini"));
    const QByteArray described = "[Form]\r\nTop=10\r\nLeft=20\r\n[M1]\r\nMR=255\r\nMG=255\r\nMB=255\r\n";
    writeBytes(path, described);
    writeQuestionDraw(path, QuestionDraw::Weighted);
    EXPECT_EQ(readBytes(path), described + "[Test]\r\nDraw=weighted\r\n");
    writeQuestionDraw(path, QuestionDraw::Random);
    EXPECT_EQ(readBytes(path), described + "[Test]\r\nDraw=random\r\n");
    EXPECT_EQ(readQuestionDraw(path), QuestionDraw::Random);

    // A file with LF line ends and a comment keeps them.
    const QByteArray own = "; mine\n[Test]\nOther=1\n\n[M1]\nMR=1\n";
    writeBytes(path, own);
    // Draw goes after Other=1, before the empty line that ends the section.
    writeQuestionDraw(path, QuestionDraw::Weighted);
    EXPECT_EQ(readBytes(path), "; mine\n[Test]\nOther=1\nDraw=weighted\n\n[M1]\nMR=1\n");
}
