// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/training/trainer_window.h"

#include "ui/about_dlg.h"
#include "ui/color_button.h"
#include "ui/help_html_dlg.h"
#include "wave/wave_writer.h"

#include <QApplication>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <climits>
#include <functional>

namespace {

// Checks the trainer window as it first appears: its texts, colours, focus and hidden controls,
// the message boxes for unusable settings, and the dialogs reached from its menu and buttons.
// Tests write any settings they need before OpenWindow, then look controls up by number and read
// the texts of message boxes from the shared list `boxes`. ModalDialogShownBy lets a test pass
// through a modal dialog without a user to close it.
const QString kPressStart = QStringLiteral(
    "First tick one or more tones under \"Tone Selection\", or turn on \"Course\" under "
    "\"Menu\"; then press \"Start\".");
const QString kWaveFileError = QStringLiteral("Error opening wave files!");

using StartUp = TrainerWindowTest;

TEST_F(StartUp, EnglishTextsScoreStatusAndExitFocused) {
    OpenWindow();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Audelo v1.0"));

    struct Caption {
        int id;
        const char* text;
    };
    // "Todas" and "Ciclo" are expected even in the English window; both buttons are among the
    // hidden controls checked further down.
    for (const Caption& c : std::initializer_list<Caption>{{1007, "Start"},
                                                           {1009, "Test"},
                                                           {1, "Exit"},
                                                           {1113, "About..."},
                                                           {1105, "Language"},
                                                           {1114, "Help..."},
                                                           {1115, "&Menu"},
                                                           {1010, "1 - 2"},
                                                           {1015, "Todas"},
                                                           {1031, "Ciclo"}}) {
        EXPECT_EQ(Item<QPushButton>(c.id)->text(), QString::fromUtf8(c.text)) << c.id;
    }
    const char* const englishTones[] = {"C",     "C#/Db", "D",     "D#/Eb", "E",     "F",
                                        "F#/Gb", "G",     "G#/Ab", "A",     "A#/Bb", "B"};
    for (int group = 0; group < kToneGroupCount; ++group) {
        EXPECT_EQ(Item<QCheckBox>(kToneGroups[group].checkBoxId)->text(), englishTones[group]);
        EXPECT_FALSE(Item<QCheckBox>(kToneGroups[group].checkBoxId)->isChecked());
        EXPECT_EQ(Item<QLineEdit>(kToneGroups[group].labelBoxId)->text(), englishTones[group]);
    }
    QStringList groupBoxTitles;
    for (const QGroupBox* box : window->findChildren<QGroupBox*>()) {
        groupBoxTitles << box->title();
    }
    // findChildren returns the boxes in the order of the object tree, so sorting keeps the
    // comparison free of the order in which they were created.
    groupBoxTitles.sort();
    EXPECT_EQ(groupBoxTitles, (QStringList{"Frequency Options", "Program Options",
                                           "Right at first (retries)", "Tone Selection"}));

    EXPECT_EQ(Status(), kPressStart);
    EXPECT_EQ(Score(), QStringLiteral("0 / 0"));
    EXPECT_EQ(window->focusWidget(), window->GetDlgItem(1));

    auto* intervals = Item<QComboBox>(1021);
    QStringList intervalNames;
    for (int item = 0; item < intervals->count(); ++item) {
        intervalNames << intervals->itemText(item);
    }
    EXPECT_EQ(intervalNames,
              (QStringList{"Do/Do#", "Do#/Re", "Re/Re#", "Re#/Mi", "Mi/Fa", "Fa/Fa#", "Fa#/Sol",
                           "Sol/Sol#", "Sol#/La", "La/La#", "La#/Si", "Si/Do"}))
        << "positions as inserted despite the sort style";
    // Index 9 counts from zero and is "La/La#", which agrees with the "La" and "La#" expected in
    // the two edit boxes below.
    EXPECT_EQ(intervals->currentIndex(), 9);
    EXPECT_EQ(Item<QLineEdit>(1017)->text(), QStringLiteral("La"));
    EXPECT_EQ(Item<QLineEdit>(1018)->text(), QStringLiteral("La#"));
    // isVisible is also false for a child of a hidden window, so this check means something only
    // while the window itself is shown.
    for (int hiddenId : {1015, 1021, 1031, 1105, 1017, 1018}) {
        EXPECT_FALSE(window->GetDlgItem(hiddenId)->isVisible()) << hiddenId;
    }

    EXPECT_EQ(QDir::currentPath(), savedCurrentDir) << "the current folder is left alone";
}

TEST_F(StartUp, FrequencyButtonsTellToneAndSubStepApart) {
    OpenWindow();
    struct Case {
        int id;
        const char* name;
    };
    // The ids do not follow the order of the tones: 1085 is the sixth B while 1086 is the first E.
    // Each case therefore states its id outright instead of computing it.
    for (const Case& c : std::initializer_list<Case>{
             {1000, "C, 1"}, {1001, "C, 2"}, {1006, "C#/Db, 1"}, {1086, "E, 1"}, {1085, "B, 6"}}) {
        EXPECT_EQ(window->GetDlgItem(c.id)->accessibleName(), c.name) << c.id;
    }
}

TEST_F(StartUp, FrequencyButtonColours) {
    OpenWindow();
    struct Case {
        int id;
        ColorRef text, face;
    };
    // In these cases the first key of a tone is black with white text, and the later keys are
    // coloured with black text. Both colours are checked, since a wrong pairing could leave a
    // caption unreadable.
    for (const Case& c :
         std::initializer_list<Case>{{1000, Rgb(255, 255, 255), Rgb(0, 0, 0)},    // Do 1
                                     {1001, Rgb(0, 0, 0), Rgb(254, 106, 48)},     // Do 2
                                     {1006, Rgb(255, 255, 255), Rgb(0, 0, 0)},    // Do# 1
                                     {1019, Rgb(0, 0, 0), Rgb(248, 130, 30)},     // Do# 2
                                     {1087, Rgb(0, 0, 0), Rgb(234, 255, 56)},     // Mi 2
                                     {1085, Rgb(0, 0, 0), Rgb(216, 134, 144)}}) { // Si 6
        auto* button = Item<CColorButton>(c.id);
        EXPECT_EQ(button->TextColor(), c.text) << c.id;
        EXPECT_EQ(button->FaceColor(), c.face) << c.id;
    }
}

// No settings file or no "Settings" group: a box for the key and one for the value. The group
// without a usable "Path": one box, which says whether it is missing or longer than a path can
// be. The window opens normally either way.
TEST_F(StartUp, SettingsFailuresShowTheWaveFileBox) {
    struct Case {
        const char* what;
        QByteArray settings;
        std::size_t boxes;
        QString cause; // of the last box
    };
    const QString noPath = QStringLiteral("no folder of sounds: no Path in the [Settings] group");
    // The "/" put in front of these bytes below makes the path exactly PATH_MAX bytes, one more
    // than fits beside the terminating null. With a PATH_MAX of 4096, that is 4095 + 1 = 4096
    // bytes against a limit of 4095.
    const QByteArray tooLong(PATH_MAX - 1, 'x');
    for (const Case& c : std::initializer_list<Case>{
             {"no settings file", "", 2, noPath},
             {"an empty Settings group", "[Settings]\n", 2, noPath},
             {"Path in another group", "[Other]\nPath=/tmp\n", 2, noPath},
             {"no Path in the group", "[Settings]\nFolder=/tmp\n", 1, noPath},
             {"a Path longer than a path can be", "[Settings]\nPath=/" + tooLong + "\n", 1,
              QStringLiteral("the Path in the [Settings] group is %1 bytes long, longer than the "
                             "%2 bytes a path can have on this system")
                  .arg(PATH_MAX)
                  .arg(PATH_MAX - 1)}}) {
        SCOPED_TRACE(c.what);
        // The list outlives a single case, so it is emptied first; otherwise the boxes of the
        // previous case would be counted again.
        boxes.clear();
        WriteSettings(c.settings);
        const QString before = QDir::currentPath();
        OpenWindow();
        // Comparing with a vector of `c.boxes` equal texts checks the number of boxes and the
        // first line of each in one step.
        EXPECT_EQ(FirstLines(boxes), std::vector<QString>(c.boxes, kWaveFileError));
        for (const QString& box : boxes) {
            EXPECT_TRUE(LineOf(box, 1).startsWith(
                settingsDir.filePath(QStringLiteral("Corvane/Audelo.conf: "))))
                << box.toStdString();
        }
        // back() on an empty vector is undefined, so the test stops here if no box was shown.
        ASSERT_FALSE(boxes.empty());
        EXPECT_EQ(LineOf(boxes.back(), 1),
                  settingsDir.filePath(QStringLiteral("Corvane/Audelo.conf: ")) + c.cause);
        EXPECT_EQ(Status(), kPressStart);
        EXPECT_EQ(Score(), QStringLiteral("0 / 0"));
        EXPECT_EQ(QDir::currentPath(), before);
        // The window is destroyed before the next case writes its settings and opens another.
        window.reset();
    }
}

// A folder written by hand is read whole at any length a path can have: here 300 bytes, beyond
// the 260 that a fixed buffer once allowed.
TEST_F(StartUp, ALongWaveFolderIsReadWhole) {
    constexpr qsizetype kLength = 300;
    QString folder = QDir(waveDir.path()).canonicalPath() + QStringLiteral("/");
    while (folder.size() < kLength) {
        // Each part is at most 100 characters, well below the usual limit of 255 bytes for one
        // name, and the last part takes what is left. From a start of 20 characters the length
        // goes to 120, 121 with the slash, 221, 222, and then 78 more make 300.
        folder += QString(std::min<qsizetype>(100, kLength - folder.size()), u'f');
        if (folder.size() < kLength) {
            folder += u'/';
        }
    }
    // The loop counts UTF-16 units but the file system counts bytes; the two agree only if the
    // temporary folder's own path is plain ASCII.
    ASSERT_EQ(folder.toUtf8().size(), kLength);
    ASSERT_TRUE(QDir().mkpath(folder));
    WriteWaveFolderSetting(folder);
    {
        // The writer lives only in this block, so it is gone before the window opens and the file
        // is needed.
        CWaveWriter writer((folder + QStringLiteral("/do1.wav")).toStdString(), 8000, 8, 1);
        std::vector<std::uint8_t> samples(800, 7);
        auto length = static_cast<std::uint32_t>(samples.size());
        writer.Write(samples.data(), length);
    }
    OpenWindow();
    EXPECT_TRUE(boxes.empty());
    Click(1009);
    ClickFrequency(0);
    // Playing is not immediate, so the test waits for the first buffer at the output, up to 20
    // seconds, and goes on as soon as one arrives.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !output->Written().empty(); }, 20000))
        << "do1.wav plays from the folder read whole";
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(QDir::currentPath(), savedCurrentDir);
}

// Runs `open` and reports the class of the modal dialog it showed, closing that dialog.
QString ModalDialogShownBy(const std::function<void()>& open) {
    QString shown;
    QTimer poll;
    // The function runs no event loop of its own, so `open` has to block in the dialog's loop,
    // where this timer fires and rejects the dialog so that `open` can return. If no modal widget
    // is seen, the result stays empty. The cast requires the modal widget to be a QDialog.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            shown = QString::fromLatin1(modal->metaObject()->className());
            static_cast<QDialog*>(modal)->reject();
        }
    });
    poll.start(20);
    open();
    return shown;
}

TEST_F(StartUp, AboutAndHelpOpenTheirDialogs) {
    OpenWindow();
    QMenu* systemMenu = window->GetSystemMenu();
    ASSERT_NE(systemMenu, nullptr);
    const QList<QAction*> entries = systemMenu->actions();
    ASSERT_GE(entries.size(), 2);
    // Counted from the end, the menu runs separator, About, separator, Close. Indexing from the
    // back keeps these checks independent of how many entries come before them.
    EXPECT_EQ(entries.back()->data().toUInt(), kScClose) << "Close comes last";
    EXPECT_TRUE(entries[entries.size() - 2]->isSeparator());
    EXPECT_TRUE(entries[entries.size() - 4]->isSeparator());
    QAction* about = entries[entries.size() - 3];
    EXPECT_EQ(about->text(), QStringLiteral("&About Audelo..."));
    EXPECT_EQ(about->data().toUInt(), 16u);

    EXPECT_EQ(ModalDialogShownBy([&] { about->trigger(); }), "CAboutDlg");
    EXPECT_EQ(ModalDialogShownBy([&] { Click(1113); }), "CAboutDlg");
    EXPECT_EQ(ModalDialogShownBy([&] { Click(1114); }), "CHelpHtmlDlg");
    EXPECT_TRUE(window->isVisible());
}

TEST_F(StartUp, EnterPressesTheFocusedExitButton) {
    OpenWindow();
    // The key goes to the window rather than to the button, so the test also covers the window
    // passing Return on to Exit, which has the focus at start.
    QTest::keyClick(window.get(), Qt::Key_Return);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->result(), kIdOk);
}

TEST_F(StartUp, ScreenshotOfTheWholeWindow) {
    OpenWindow();
    Tick(0);
    Tick(9);
    const QImage image = window->grab().toImage();
    // grab() renders in device pixels while size() is in logical ones: at a ratio of 2, an 800 x
    // 600 window gives a 1600 x 1200 image.
    EXPECT_EQ(image.size(), window->size() * window->devicePixelRatio());
    // mkpath also succeeds when the folder already exists, so repeated runs pass.
    ASSERT_TRUE(QDir().mkpath(QStringLiteral(AUDELO_ARTIFACT_DIR)));
    EXPECT_TRUE(image.save(QStringLiteral(AUDELO_ARTIFACT_DIR "/main_window.png")));

    // Each key's face, sampled mid-width a quarter down, above its centred caption.
    struct Key {
        const char* name;
        int id;
        QColor face;
    };
    for (const Key& key :
         {Key{"Do 1", 1000, QColor(0, 0, 0)}, Key{"Do 2", 1001, QColor(254, 106, 48)},
          Key{"Si 6", 1085, QColor(216, 134, 144)}}) {
        const QRect place = window->GetDlgItem(key.id)->geometry();
        // A key with top 100 and height 40 is sampled at y = 110, while its centre, where the
        // caption lies, is at 119.
        const QPoint sample(place.center().x(), place.top() + place.height() / 4);
        // The point is scaled to the image's device pixels, so x = 50 becomes 100 at a ratio of 2.
        // Comparing names, such as "#fe6a30" for Do 2, leaves alpha out and makes a mismatch
        // readable.
        EXPECT_EQ(QColor(image.pixel(sample * window->devicePixelRatio())).name(), key.face.name())
            << key.name;
    }
}

} // namespace
