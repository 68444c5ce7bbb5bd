// Where the word book and the settings lie: beside the executable in a folder of the
// program's own that the user may write, else in the user's folders.
#include "learnerfiles/filelocations.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include "testsupport/childprocess.h"
#endif

// GoogleTest finds this by argument-dependent lookup in QString's own namespace, the global one,
// so it must stay outside the unnamed namespace below. Failures then show the path as text.
void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Starts from an empty environment, not the one of the test process, so the HOME and XDG variables
// of the machine running the tests have no influence.
QProcessEnvironment environmentOf(std::initializer_list<std::pair<const char*, const char*>> variables)
{
    QProcessEnvironment environment;
    for (const auto& [name, value] : variables)
        environment.insert(QString::fromLatin1(name), QString::fromUtf8(value));
    return environment;
}

// The XDG folders lie outside HOME, so a result shows which variable was followed.
const QProcessEnvironment userFolders =
    environmentOf({{"HOME", "/home/learner"}, {"XDG_DATA_HOME", "/x/data"}, {"XDG_CONFIG_HOME", "/x/config"}});
// Under each base folder the program is expected to use a folder "mimi" of its own.
const QString xdgWordBook = QStringLiteral("/x/data/mimi/mimi.ttk");
const QString xdgSettings = QStringLiteral("/x/config/mimi/mimi.ini");

// --- the path rule ---

struct PathCase
{
    const char* executable;
    // Given with its dot, as the expected paths show.
    const char* extension;
    const char* expected;
};

// Gives the table below its own suite; each row runs as a separate test.
class PathRule : public testing::TestWithParam<PathCase> {};

TEST_P(PathRule, ReplacesTheExtensionOfTheFileName)
{
    EXPECT_EQ(pathWithExtension(QString::fromUtf8(GetParam().executable), QString::fromUtf8(GetParam().extension)),
              QString::fromUtf8(GetParam().expected));
}

// Only the last "." of the file name counts: "x.tar.gz" becomes "x.tar.ini" and the folder
// "my.tools" stays whole. "mimi." ends in an empty extension, which is replaced, while ".mimi" is
// nothing but extension, so just ".ttk" is left.
INSTANTIATE_TEST_SUITE_P(Table, PathRule, testing::Values(
    PathCase{"/home/u/.local/share/mimi/mimi", ".ttk", "/home/u/.local/share/mimi/mimi.ttk"},
    PathCase{"/home/u/.local/share/mimi/mimi", ".ini", "/home/u/.local/share/mimi/mimi.ini"},
    PathCase{"/opt/tools/wordbook.exe", ".ttk", "/opt/tools/wordbook.ttk"},
    PathCase{"/opt/my.tools/wordbook", ".ttk", "/opt/my.tools/wordbook.ttk"},
    PathCase{"/opt/x.tar.gz", ".ini", "/opt/x.tar.ini"},
    PathCase{"/opt/mimi.", ".ttk", "/opt/mimi.ttk"},
    PathCase{"/opt/.mimi", ".ttk", "/opt/.ttk"},
    PathCase{"/opt/単語帳.bin", ".ttk", "/opt/単語帳.ttk"}));

TEST(FileLocations, WritableFolderOfItsOwnKeepsTheFilesBesideTheExecutable)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // A portable copy may sit in a folder of any name, bin included.
    ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("run/bin")));
    // "mimi.bin" must give the same two names as "mimi", since its extension is replaced and not
    // added to.
    for (const char* name : {"mimi", "mimi.bin", "run/bin/mimi"}) {
        SCOPED_TRACE(name);
        const QString program = folder.filePath(QString::fromLatin1(name));
        const QString programFolder = QFileInfo(program).absolutePath();
        const FileLocations locations = fileLocations(program, userFolders);
        EXPECT_EQ(locations.wordBook, programFolder + QStringLiteral("/mimi.ttk"));
        EXPECT_EQ(locations.settings, programFolder + QStringLiteral("/mimi.ini"));
        // The environment does name user folders; the empty list shows that none is needed when
        // both files lie beside the program.
        EXPECT_TRUE(locations.userFolders.isEmpty());
    }
}

// A system-wide install keeps the learner's files in the user's folders even for a
// user who may write there (root): decided by the place, not by the write bit.
TEST(FileLocations, SystemWideInstallUsesTheUserFolders)
{
    // "/usr/lib/mimi" and "/opt/mimi" are folders of the program's own, yet they must count as
    // system-wide too.
    for (const char* program : {"/usr/bin/mimi", "/usr/local/bin/mimi", "/usr/games/mimi", "/usr/lib/mimi/mimi",
                                "/bin/mimi", "/opt/mimi/mimi", "/opt/mimi/bin/mimi"}) {
        SCOPED_TRACE(program);
        const FileLocations locations = fileLocations(QString::fromLatin1(program), userFolders);
        EXPECT_EQ(locations.wordBook, xdgWordBook);
        EXPECT_EQ(locations.settings, xdgSettings);
        // The word book's folder comes first, then the settings' folder; the comparison depends on
        // this order.
        EXPECT_EQ(locations.userFolders, (QStringList{"/x/data/mimi", "/x/config/mimi"}));
    }
}

TEST(FileLocations, FolderLeadingIntoTheSystemUsesTheUserFolders)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // A link into /usr is judged by where it leads (the test may run as root, who
    // can write /usr/bin).
    ASSERT_TRUE(QFile::link(QStringLiteral("/usr/bin"), folder.filePath(QStringLiteral("system"))));
    const FileLocations locations = fileLocations(folder.filePath(QStringLiteral("system/mimi")), userFolders);
    EXPECT_EQ(locations.wordBook, xdgWordBook);
    EXPECT_EQ(locations.settings, xdgSettings);
}

// The folder "gone" is never made, so no file could be written beside the program.
TEST(FileLocations, MissingFolderUsesTheUserFolders)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const FileLocations locations = fileLocations(folder.filePath(QStringLiteral("gone/mimi")), userFolders);
    EXPECT_EQ(locations.wordBook, xdgWordBook);
}

#ifdef Q_OS_UNIX
// A folder this user cannot write sends the files to the user's folders; one that
// is open to all keeps them beside. As root the check runs as another user, for whom
// the permission bits count.
TEST(FileLocations, FolderTheUserCannotWriteUsesTheUserFolders)
{
    // beside tells whether the word book is expected next to the program, and not in the user's
    // data folder.
    struct Case { const char* name; QFile::Permissions permissions; bool beside; };
    // These are the bits 0555; with the write bits added below they become 0777.
    const QFile::Permissions readAndEnter = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                                            QFile::ReadOther | QFile::ExeOther;
    const QFile::Permissions openToAll = readAndEnter | QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    const Case cases[] = {{"read-only", readAndEnter, false}, {"open to all", openToAll, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString programFolder = folder.filePath(QStringLiteral("mimi"));
        ASSERT_TRUE(QDir().mkdir(programFolder));
        // QTemporaryDir makes its folder for the owner alone (0700). Without read and enter rights
        // for others, another user could not reach the program folder inside, and the "open to
        // all" case would fail.
        ASSERT_TRUE(QFile::setPermissions(folder.path(), readAndEnter | QFile::WriteOwner));
        ASSERT_TRUE(QFile::setPermissions(programFolder, c.permissions));
        const QString program = programFolder + QStringLiteral("/mimi");
        const QString beside = programFolder + QStringLiteral("/mimi.ttk");
        // The answer comes back as an exit code: 0 when the word book lies where this case expects
        // it, 1 when it lies elsewhere.
        EXPECT_EQ(childprocess::exitCodeAsOrdinaryUser([&] {
                      const FileLocations locations = fileLocations(program, userFolders);
                      const QString expected = c.beside ? beside : xdgWordBook;
                      return locations.wordBook == expected ? 0 : 1;
                  }),
                  0)
            << "1: another place; " << childprocess::outcomeLegend;
        // The test's own user may write the folder again to let it be removed.
        QFile::setPermissions(programFolder, openToAll);
    }
}
#endif

// The program path is system-wide in each case, so the environment alone decides the result.
TEST(FileLocations, UserFoldersFollowTheBaseDirectoryRules)
{
    struct Case
    {
        const char* name;
        QProcessEnvironment environment;
        const char* wordBook;
        const char* settings;
    };
    // As the XDG base directory rules ask, an empty or relative value counts as unset and the
    // default under HOME applies. The last row has no HOME, so its paths can only come from the
    // XDG variables, with surplus slashes removed.
    const Case cases[] = {
        {"both set", userFolders, "/x/data/mimi/mimi.ttk", "/x/config/mimi/mimi.ini"},
        {"unset", environmentOf({{"HOME", "/home/learner"}}), "/home/learner/.local/share/mimi/mimi.ttk",
         "/home/learner/.config/mimi/mimi.ini"},
        {"empty", environmentOf({{"HOME", "/home/learner"}, {"XDG_DATA_HOME", ""}, {"XDG_CONFIG_HOME", ""}}),
         "/home/learner/.local/share/mimi/mimi.ttk", "/home/learner/.config/mimi/mimi.ini"},
        {"relative, so ignored",
         environmentOf({{"HOME", "/home/learner"}, {"XDG_DATA_HOME", "data"}, {"XDG_CONFIG_HOME", "./config"}}),
         "/home/learner/.local/share/mimi/mimi.ttk", "/home/learner/.config/mimi/mimi.ini"},
        {"trailing slash", environmentOf({{"XDG_DATA_HOME", "/x/data/"}, {"XDG_CONFIG_HOME", "/x//config/"}}),
         "/x/data/mimi/mimi.ttk", "/x/config/mimi/mimi.ini"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FileLocations locations = fileLocations(QStringLiteral("/usr/bin/mimi"), c.environment);
        EXPECT_EQ(locations.wordBook, QString::fromUtf8(c.wordBook));
        EXPECT_EQ(locations.settings, QString::fromUtf8(c.settings));
    }
}

// Each argument is tried with a program in a writable folder and with one in /usr/bin, because the
// argument must move the word book only and leave the settings to the usual rule.
TEST(FileLocations, WordBookNamedOnTheCommandLineGetsTtkOnlyWithoutAnExtension)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString ownProgram = folder.filePath(QStringLiteral("mimi"));
    // wordBook is a QString and not a literal because the relative rows depend on the current
    // directory, known only at run time.
    struct Case { const char* argument; QString wordBook; };
    // An extension already given is kept, even one other than ".ttk", and "/w/../w/words" shows
    // that the path is cleaned as well.
    const Case cases[] = {
        {"/w/words", "/w/words.ttk"},
        {"/w/words.rtf", "/w/words.rtf"},
        {"/w/words.ttk", "/w/words.ttk"},
        {"/w/v1.0/words", "/w/v1.0/words.ttk"},  // a "." in a folder name does not count
        {"/w/../w/words", "/w/words.ttk"},
        {"words", QDir::current().absoluteFilePath(QStringLiteral("words.ttk"))},
        {"単語帳", QDir::current().absoluteFilePath(QStringLiteral("単語帳.ttk"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.argument);
        const QString argument = QString::fromUtf8(c.argument);
        // The settings stay where the rule puts them.
        const FileLocations own = fileLocations(ownProgram, userFolders, argument);
        EXPECT_EQ(own.wordBook, c.wordBook);
        EXPECT_EQ(own.settings, folder.filePath(QStringLiteral("mimi.ini")));
        // Empty although the word book may lie elsewhere: the settings are beside the program, so
        // there is no folder to make.
        EXPECT_TRUE(own.userFolders.isEmpty());
        const FileLocations system = fileLocations(QStringLiteral("/usr/bin/mimi"), userFolders, argument);
        EXPECT_EQ(system.wordBook, c.wordBook);
        EXPECT_EQ(system.settings, xdgSettings);
        // The word book's folder is the learner's choice: only the settings' is made.
        EXPECT_EQ(system.userFolders, QStringList{"/x/config/mimi"});
    }
}

TEST(FileLocations, UserFoldersAreMadeWhenMissing)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // With HOME alone set, both defaults fall inside the temporary folder and the real home stays
    // untouched. The toUtf8() bytes last until the end of this statement, and environmentOf has
    // copied them by then.
    const QProcessEnvironment environment = environmentOf({{"HOME", home.path().toUtf8().constData()}});
    const FileLocations locations = fileLocations(QStringLiteral("/usr/bin/mimi"), environment);
    EXPECT_TRUE(makeUserFolders(locations));
    EXPECT_TRUE(QDir(home.filePath(QStringLiteral(".local/share/mimi"))).exists());
    EXPECT_TRUE(QDir(home.filePath(QStringLiteral(".config/mimi"))).exists());
    EXPECT_TRUE(makeUserFolders(locations));  // already there

    // A file where a folder should be.
    QTemporaryDir blocked;
    // Only ".config" is blocked. The data folder can still be made, so the false below shows that
    // one failing folder is enough to fail the whole call.
    QFile file(blocked.filePath(QStringLiteral(".config")));
    // Opening for writing creates the empty file that stands in the folder's way.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QProcessEnvironment blockedEnvironment = environmentOf({{"HOME", blocked.path().toUtf8().constData()}});
    EXPECT_FALSE(makeUserFolders(fileLocations(QStringLiteral("/usr/bin/mimi"), blockedEnvironment)));
}
}
