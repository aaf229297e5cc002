// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/settings/settings_store.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Checks a store that reads Path from the [Settings] group of Corvane/Audelo.conf, the user's file
// winning over the machine-wide one. The fixture points QSettings at two temporary folders; tests
// that loop over files give most cases a fresh user folder, so that no case sees another's file.
// Reading takes two steps: OpenKey, which fails without the group, then QueryValue, which gives
// nothing for a missing or unusable value. WriteUserValue is static and writes the user's file
// without an open store. This size is the limit the reads are given, terminating zero included.
constexpr std::size_t kPathBufferSize = 260;

// Points the user and machine-wide settings folders at fresh folders of the test's own, as
// $XDG_CONFIG_HOME and $XDG_CONFIG_DIRS do for the program.
class SettingsStore : public ::testing::Test {
protected:
    // QSettings takes these paths up when an object is created, so they are set before a test
    // makes its store.
    void SetUp() override {
        ASSERT_TRUE(userDir.isValid() && machineDir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, userDir.path());
        QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, machineDir.path());
    }

    // Creates the folder if needed and replaces any earlier file. The file is closed on return, so
    // a store made afterwards reads the full contents.
    static void WriteFile(const QTemporaryDir& dir, const QByteArray& contents) {
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Corvane")));
        QFile file(dir.filePath(QStringLiteral("Corvane/Audelo.conf")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
    }

    QTemporaryDir userDir;
    QTemporaryDir machineDir;
};

TEST_F(SettingsStore, ReadsThePathFromTheUserFile) {
    WriteFile(userDir, "[Settings]\nPath=/home/me/Audelo sounds\n");
    CSettingsStore store;
    ASSERT_TRUE(store.OpenKey());
    EXPECT_EQ(store.QueryValue("Path", kPathBufferSize), "/home/me/Audelo sounds");
}

TEST_F(SettingsStore, FallsBackToTheMachineWideFile) {
    WriteFile(machineDir, "[Settings]\nPath=/usr/share/audelo/sounds\n");
    CSettingsStore store;
    ASSERT_TRUE(store.OpenKey());
    EXPECT_EQ(store.QueryValue("Path", kPathBufferSize), "/usr/share/audelo/sounds");
}

TEST_F(SettingsStore, UserFileWinsOverTheMachineWideFile) {
    WriteFile(machineDir, "[Settings]\nPath=/usr/share/audelo/sounds\n");
    WriteFile(userDir, "[Settings]\nPath=/home/me/sounds\n");
    CSettingsStore store;
    ASSERT_TRUE(store.OpenKey());
    EXPECT_EQ(store.QueryValue("Path", kPathBufferSize), "/home/me/sounds");
}

TEST_F(SettingsStore, NoKeyWithoutFileOrGroup) {
    struct Case {
        const char* what;
        QByteArray contents; // empty: no file at all
    };
    const Case cases[] = {
        {"no file", {}},
        {"another group only", "[Other]\nPath=/somewhere\n"},
        {"the value outside the group", "Path=/somewhere\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        // Empty contents leave the folder without a file, which is not the same case as an empty
        // file.
        if (!c.contents.isEmpty()) {
            WriteFile(dir, c.contents);
        }
        CSettingsStore store;
        EXPECT_FALSE(store.OpenKey());
        // QueryValue may be called even after OpenKey has failed, and then gives nothing.
        EXPECT_EQ(store.QueryValue("Path", kPathBufferSize), std::nullopt);
    }
}

TEST_F(SettingsStore, OpenKeyWithoutTheValueGivesNothing) {
    WriteFile(userDir, "[Settings]\nFolder=/somewhere\n");
    CSettingsStore store;
    // The group alone is enough to open the key; the missing value shows only when it is queried.
    ASSERT_TRUE(store.OpenKey());
    EXPECT_EQ(store.QueryValue("Path", kPathBufferSize), std::nullopt);
}

TEST_F(SettingsStore, ValueMustFitTheBufferWithItsTerminatingZero) {
    // 202 bytes, filled up with 'b' to the length wanted. A value of 259 bytes plus its zero just
    // fills the 260; one of 260 would need 261 and is refused, not cut short.
    const std::string folder = "/" + std::string(200, 'a') + "/";
    struct Case {
        std::size_t length;
        bool fits;
    };
    for (const Case c : {Case{258, true}, Case{259, true}, Case{260, false}, Case{400, false}}) {
        SCOPED_TRACE(c.length);
        std::string value = folder + std::string(c.length - folder.size(), 'b');
        QTemporaryDir dir;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        WriteFile(dir, QByteArray("[Settings]\nPath=") + value.c_str() + "\n");
        CSettingsStore store;
        ASSERT_TRUE(store.OpenKey());
        const auto read = store.QueryValue("Path", kPathBufferSize);
        if (c.fits) {
            EXPECT_EQ(read, value);
        } else {
            EXPECT_EQ(read, std::nullopt);
        }
    }
}

TEST_F(SettingsStore, LengthIsCountedInUtf8Bytes) {
    // 129 two-byte letters: 258 bytes fit; one more letter makes 260 bytes, which do not.
    QString fits(129, QChar(u'\u00E9'));
    QString tooLong(130, QChar(u'\u00E9'));
    for (const auto& [text, expectFits] : {std::pair{fits, true}, std::pair{tooLong, false}}) {
        QTemporaryDir dir;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        WriteFile(dir, "[Settings]\nPath=" + text.toUtf8() + "\n");
        CSettingsStore store;
        ASSERT_TRUE(store.OpenKey());
        const auto read = store.QueryValue("Path", kPathBufferSize);
        // Stops here on a mismatch, so that the value is not read below when there is none.
        ASSERT_EQ(read.has_value(), expectFits) << text.size();
        if (expectFits) {
            EXPECT_EQ(*read, text.toStdString());
        }
    }
}

// Each case's text goes into the file exactly as written. Unquoted, a semicolon starts a comment
// and a comma splits the value into a list; inside quotes both are kept, and a backslash escapes
// the next character.
TEST_F(SettingsStore, QuotedValuesKeepCharactersTheFileFormatTreatsSpecially) {
    struct Case {
        QByteArray written;
        std::optional<std::string> read;
    };
    const Case cases[] = {
        {R"("/sounds; take 2")", "/sounds; take 2"},
        {R"("/sounds, 2026")", "/sounds, 2026"},
        {R"("C:\\Audelo\\Sounds")", R"(C:\Audelo\Sounds)"},
        {R"("/sounds \"quoted\"")", R"(/sounds "quoted")"},
        {"/sounds/#1", "/sounds/#1"},
        {"/sounds ; a comment", "/sounds"},
        // An unquoted comma makes a list, not a folder: treated as no usable value.
        {"/sounds, 2026", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written.toStdString());
        QTemporaryDir dir;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        WriteFile(dir, "[Settings]\nPath=" + c.written + "\n");
        CSettingsStore store;
        // The key opens in every case, even for the list, so a refusal comes from QueryValue
        // alone.
        ASSERT_TRUE(store.OpenKey());
        EXPECT_EQ(store.QueryValue("Path", kPathBufferSize), c.read);
    }
}

TEST_F(SettingsStore, ValueStopsAtItsFirstZero) {
    // The file holds a backslash and a 0, which the settings format reads as a zero character
    // inside the quoted value. The text after it is dropped.
    WriteFile(userDir, "[Settings]\nPath=\"/sounds\\0/rest\"\n");
    CSettingsStore store;
    ASSERT_TRUE(store.OpenKey());
    EXPECT_EQ(store.QueryValue("Path", kPathBufferSize), "/sounds");
}

} // namespace

namespace {

// What the program writes, it reads back byte for byte, however long the folder name and
// whatever its encoding.
TEST_F(SettingsStore, WrittenPathsReadBackByteForByte) {
    // 502 bytes, well past the 260 that limit a plain value in the file, yet a path the program
    // wrote must come back whole.
    const std::string longPath = "/" + std::string(300, 'l') + "/" + std::string(200, 'm');
    const std::string notUtf8 = "/home/me/sons\xE9\xFF/caf\xE9 2";
    // 146 bytes as it stands, but 286 if each \xE9 became two bytes of UTF-8, so re-encoding would
    // take it over the limit.
    const std::string latin1Long = "/" + std::string(140, '\xE9') + "/sets";
    // Every path is written to the same user file, so each write also has to replace the one
    // before. The shortest comes last.
    for (const std::string& path : {longPath, notUtf8, latin1Long, std::string("/sounds")}) {
        ASSERT_TRUE(CSettingsStore::WriteUserValue("Path", path));
        CSettingsStore store;
        ASSERT_TRUE(store.OpenKey());
        EXPECT_EQ(store.QueryValue("Path", kPathBufferSize), path) << path.size() << " bytes";
    }
}

} // namespace

namespace {

// Writing: the value is in the file on disk when the write returns, and a file that cannot be
// written is known then, not when the program ends.
TEST_F(SettingsStore, AWrittenValueIsOnDiskWhenTheWriteReturns) {
    ASSERT_TRUE(CSettingsStore::WriteUserValue("Path", "/home/me/strings"));
    // Read as a plain file, because another QSettings object in the same process could show a
    // value that has not reached the disk.
    QFile file(userDir.filePath(QStringLiteral("Corvane/Audelo.conf")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("/home/me/strings"));
}

TEST_F(SettingsStore, AFileThatCannotBeWrittenFailsTheWrite) {
    // Neither can be written by anyone, root included: a folder where the file should be, and a
    // plain file where its folder should be (the file then reads as missing, so only writing
    // it shows the fault).
    const QString folder = userDir.filePath(QStringLiteral("Corvane"));
    struct Case {
        const char* what;
        // Sets up the obstacle and tells whether that worked, so a failed setup is not taken for a
        // failed write.
        std::function<bool()> make;
    };
    const Case cases[] = {
        {"a folder in the file's place",
         [&] { return QDir(folder).mkpath(QStringLiteral("Audelo.conf")); }},
        {"a file in its folder's place",
         [&] {
             QFile file(folder);
             return file.open(QIODevice::WriteOnly);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The last case may have left a folder or a plain file under this name. Each of the two
        // calls removes one kind, so the next obstacle starts from a free name.
        QDir(folder).removeRecursively();
        QFile::remove(folder);
        ASSERT_TRUE(c.make());
        EXPECT_FALSE(CSettingsStore::WriteUserValue("Path", "/home/me/strings"));
    }
}

} // namespace
